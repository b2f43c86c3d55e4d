// The settings editor end to end: editor_server_test.sh starts hestor with
// the dealer-library module offering "A" and "B" and runs these once per
// phase; elsewhere they are skipped. The back office's code (korrin_core)
// loads the real libscrivelin.so from its folder and opens it for command
// 40066; the chooser is driven by modal steps and the main window is the
// tests' recording one.
//   EDITOR_E2E_PHASE=view   the viewer (rights 1) opens "A" by a double click
//   EDITOR_E2E_PHASE=hold   the second administrator holds "A" until his
//                           standard input closes, then gives it back
//   EDITOR_E2E_PHASE=held   the first asks to edit "A" while it is held
//   EDITOR_E2E_PHASE=edit   the first edits "A" and saves, then cancels
//   EDITOR_E2E_PHASE=take   the second may take "A" again
//   EDITOR_E2E_PHASE=roundtrip  the writer's file of the fixture library
//                           (EDITOR_E2E_FIXTURE) stored as "A" and fetched
//                           again, twice: the second time it reads back to a
//                           model that writes the bytes it was stored with;
//                           then a library of deviations of -200 and -1,
//                           an empty base currency, a zero maximum with its
//                           currency and a stray trade commission, which the
//                           server's file keeps (the script checks)
//   EDITOR_E2E_PHASE=empty  the port offers no libraries
//   EDITOR_E2E_PHASE=window the editor's own window (not the recording
//                           one) edits "A" and accepts, then opens it again
//                           and cancels
//   EDITOR_E2E_PHASE=window-held  the same window while the second holds
//                           "A": it only views, and OK stores nothing
#include "KorrinTestSupport.h"
#include "ServerTestSupport.h"
#include "ServerLogText.h"
#include "plugin/SettingsEditor.h"

#include "RecordingEditorWindow.h"
#include "dialogs/Dialogs.h"
#include "dialogs/ErrorsOnLoading.h"
#include "host/HostCallbacks.h"
#include "host/HostServices.h"
#include "reader/ReadOptDealer.h"
#include "shell/DealerLibs.h"
#include "text/MemIniFile.h"
#include "vcl/testing/FormKit.h"
#include "velcore/rights/MyRolePerms.h"
#include "win32ui/Input.h"
#include "window/DealerEditor.h"
#include "writer/WriteOptDealer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <thread>

using namespace korrin_test;
using scrivel::TformDealerLibs;
using scrivel::testing::EditSession;
using scrivel::testing::TRecordingEditorWindow;
using server_test::Env;
using win32ui::testing::FileBytes;
using win32ui::testing::Step;

namespace
{
// The server's log holds the line.
bool LogHas(const std::string& text)
{
    return server_test::LogFileHas(Env("EDITOR_E2E_LOG"), text);
}

// The settings text read as a load reads it (its rows collected, no box)
// and written again by the editor's writer, with the host's classes.
std::string ReadAndWrite(const std::string& text)
{
    std::vector<scrivel::TDEClassRecord> classes;
    scrivel::LoadClassList(classes);
    scrivel::TMemIniFileEx file("");
    vcl::TStringList lines;
    lines.SetText(text);
    file.ParseLines(lines);
    scrivel::TOptDealer dealer;
    vcl::AnsiString limitKinds;
    scrivel::TformErrorsOnLoading errors(vcl::Application);
    scrivel::BeginLoadingMode();
    scrivel::ReadAllSections(file, dealer, limitKinds);
    scrivel::EndLoadingMode();
    scrivel::TMemIniFileEx out("");
    vcl::TStringList codes;
    for (const auto& record : classes)
        codes.Add(record.Code);
    scrivel::WriteOptDealer(out, dealer, codes);
    vcl::TStringList built;
    out.BuildLines(built);
    std::string written;
    for (int i = 0; i < built.Count(); ++i)
        written += built.Strings(i) + "\r\n";
    return written;
}

TformDealerLibs* Chooser(HWND modal)
{
    auto* chooser = dynamic_cast<TformDealerLibs*>(vcl::TControl::FromHandle(modal));
    EXPECT_NE(chooser, nullptr) << win32ui::testing::WindowTree(modal);
    return chooser;
}

class EditorEndToEnd : public KorrinModelTest
{
protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        if (Env("EDITOR_E2E_PHASE").empty())
            GTEST_SKIP() << "runs under editor_server_test.sh";
        ASSERT_TRUE(server_test::ConnectToServer());
        SetThePlugin(&m_plugin);
        m_plugin.StartOffline();
        // The logged-on administrator's rights, as the start-up reads them.
        MyRolePerms::Instance().RequestServer();
    }

    void TearDown() override
    {
        SetThePlugin(nullptr);
        MA_Destroy();
        KorrinModelTest::TearDown();
    }

    // The real editor beside the plug-in, bound as the plug-in binds it at
    // its start; the recording main window is the one the chooser makes.
    // The recording window hands its results to the host through this
    // program's own copy of the host services, bound to the same callbacks.
    void BindEditor(bool recordingWindow = true)
    {
        const std::filesystem::path folder =
            std::filesystem::path(Env("EDITOR_E2E_WORK")) / ("plugin-" + Env("EDITOR_E2E_PHASE"));
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(SCRIVELIN_LIBRARY, folder / "libscrivelin.so",
                                   std::filesystem::copy_options::overwrite_existing);
        m_plugin.SetModulePaths(folder.string(), "");
        m_temporaryFile = (folder / "temp" / "DLFile.tmp").string();
        ASSERT_TRUE(m_plugin.BindSettingsEditor("libscrivelin.so"));
        ASSERT_TRUE(m_plugin.HasSettingsEditor());
        // Without the recording window the chooser makes the library's own,
        // which it registered when it was loaded.
        if (recordingWindow)
            TRecordingEditorWindow::Install();
#define SCRIVEL_REGISTER_HERE(name, result, parameters)                                                                \
    scrivel::RegisterHostCallback(reinterpret_cast<void*>(static_cast<DL_##name##_Callback>(&korrin::editor::name)),   \
                                  #name);
        scrivel::ClearHostCallbacks();
        DL_HOST_CALLBACKS(SCRIVEL_REGISTER_HERE)
#undef SCRIVEL_REGISTER_HERE
        int rights = 0;
        scrivel::ResolveHostCallbacks(rights);
    }

    // Command 40066 with the steps, the chooser closed at their end.
    void RunEditor(std::vector<Step> steps, bool temporaryFileGone = true)
    {
        steps.push_back(vcl::testing::Click("bBtnCancel"));
        win32ui::testing::RunModal(
            [this]
            {
                m_plugin.OnPluginMenuCommand(nullptr, 40066);
                return 0;
            },
            std::move(steps));
        if (temporaryFileGone)
        {
            EXPECT_FALSE(std::filesystem::exists(m_temporaryFile)) << "the temporary file goes with the editor";
        }
    }

    // Takes "A" for editing as the plug-in's file request does; answers the
    // read-only flag of the reply.
    int TakeA()
    {
        DL_FILE_DATA record;
        record.name = "A";
        record.requestFlag = 0;
        CBRLRequestInfo request(korrin::CATALOG_DL_FILE);
        request.SetData(&record);
        EXPECT_TRUE(m_plugin.GetDLFile(&request));
        return record.libraryFlag;
    }
    void GiveABack()
    {
        EXPECT_EQ(korrin::editor::UnlockDL("A"), 1);
    }

    TestMivo m_plugin;
    std::string m_temporaryFile;
};

Step DoubleClickFirst()
{
    return [](HWND modal)
    {
        if (TformDealerLibs* chooser = Chooser(modal))
            win32ui::input::DoubleClickAt(chooser->listDealers->Handle(), POINT{10, 6});
    };
}

} // namespace

TEST_F(EditorEndToEnd, Phase)
{
    const std::string phase = Env("EDITOR_E2E_PHASE");
    if (phase == "hold")
    {
        ASSERT_EQ(TakeA(), 0) << "the library was free";
        std::cout << "HOLDING A" << std::endl;
        std::string line;
        while (std::getline(std::cin, line))
        {
        }
        GiveABack();
        return;
    }
    if (phase == "take")
    {
        EXPECT_EQ(TakeA(), 0) << "the first administrator gave the library back";
        GiveABack();
        return;
    }

    // The editor window of the library, seen through the VCL surface the
    // library and this program share.
    const auto editor = [](HWND modal)
    {
        auto* window = dynamic_cast<scrivel::TformDealerEditor*>(vcl::TControl::FromHandle(modal));
        EXPECT_NE(window, nullptr) << win32ui::testing::WindowTree(modal);
        return window;
    };
    const std::filesystem::path stored = std::filesystem::path(Env("EDITOR_E2E_LIBS")) / "a.ini";
    // A library the earlier phases left with settings the reader reports:
    // the load-errors window is answered "OK", keeping them.
    const Step keepAfterLoadErrors = [](HWND modal)
    {
        if (dynamic_cast<scrivel::TformErrorsOnLoading*>(vcl::TControl::FromHandle(modal)) != nullptr)
            vcl::testing::Click("bBtnClose")(modal);
    };
    if (phase == "window-held")
    {
        BindEditor(false);
        win32ui::testing::ExpectMessageBox(IDOK, "",
                                           "Settings for a firm A being edited by another user!\rEditing not "
                                           "allowed. Settings will be opened for viewing only.");
        win32ui::testing::ExpectMessageBox(IDOK, "", "Editing results are ignored!");
        std::string caption;
        RunEditor({vcl::testing::Click("bBtnOK"), keepAfterLoadErrors,
                   [&](HWND modal)
                   {
                       if (scrivel::TformDealerEditor* window = editor(modal))
                       {
                           caption = window->Caption();
                           ASSERT_NE(window->OptDealer(), nullptr);
                           window->OptDealer()->CheckUser = !window->OptDealer()->CheckUser;
                       }
                   },
                   vcl::testing::Click("bBtnOK")},
                  false);
        EXPECT_EQ(caption, "Viewing the settings of dealer library A (no modifications allowed)");
        return;
    }
    if (phase == "window")
    {
        BindEditor(false);
        std::string caption;
        std::string afterAccept;
        bool reloaded = false;
        RunEditor({vcl::testing::Click("bBtnOK"), keepAfterLoadErrors,
                   [&](HWND modal)
                   {
                       if (scrivel::TformDealerEditor* window = editor(modal))
                       {
                           caption = window->Caption();
                           ASSERT_NE(window->OptDealer(), nullptr);
                           EXPECT_FALSE(window->OptDealer()->CheckUser);
                       }
                   },
                   // The general page's "check users" box, ticked as a
                   // person ticks it.
                   vcl::testing::Click("cBoxCheckUser"),
                   [&](HWND modal)
                   {
                       if (scrivel::TformDealerEditor* window = editor(modal))
                       {
                           EXPECT_TRUE(window->OptDealer()->CheckUser);
                       }
                   },
                   vcl::testing::Click("bBtnOK"), [&](HWND) { afterAccept = FileBytes(stored); },
                   vcl::testing::Click("bBtnOK"), keepAfterLoadErrors,
                   [&](HWND modal)
                   {
                       if (scrivel::TformDealerEditor* window = editor(modal))
                       {
                           ASSERT_NE(window->OptDealer(), nullptr);
                           reloaded = window->OptDealer()->CheckUser;
                       }
                   },
                   vcl::testing::Click("bBtnCancel")},
                  false);
        EXPECT_EQ(caption, "Editing dealer library settings A");
        std::string lowered = afterAccept;
        for (char& c : lowered)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_NE(lowered.find("[general]"), std::string::npos) << afterAccept;
        EXPECT_NE(afterAccept.find("CheckUser=1"), std::string::npos) << afterAccept;
        EXPECT_TRUE(reloaded) << "the second session reads what the first stored";
        EXPECT_EQ(FileBytes(stored), afterAccept) << "the cancelled session stores nothing";
        EXPECT_TRUE(LogHas("library name[A]cancel[1]size[0]."));
        return;
    }

    BindEditor();
    const auto& sessions = TRecordingEditorWindow::Sessions();
    if (phase == "view")
    {
        // Permission 137 is 1: Open is off, a double click opens for viewing.
        std::string items;
        bool open = true;
        bool view = false;
        RunEditor({[&](HWND modal)
                   {
                       TformDealerLibs* chooser = Chooser(modal);
                       ASSERT_NE(chooser, nullptr);
                       char caption[64] = {};
                       GetWindowTextA(modal, caption, sizeof caption);
                       EXPECT_STREQ(caption, "Dealer libraries");
                       for (int i = 0; i < chooser->listDealers->Items().Count(); ++i)
                           items += (i ? "|" : "") + chooser->listDealers->Items().Strings(i);
                       open = chooser->bBtnOK->Enabled();
                       view = chooser->bBtnView->Enabled();
                   },
                   DoubleClickFirst()});
        EXPECT_EQ(items, "A|B");
        EXPECT_FALSE(open);
        EXPECT_TRUE(view);
        ASSERT_EQ(sessions.size(), 1u);
        EXPECT_EQ(sessions[0].name, "A");
        EXPECT_FALSE(sessions[0].held);
        EXPECT_TRUE(sessions[0].viewOnly);
        EXPECT_EQ(sessions[0].file, "[Zeta]\r\nB=2\r\nA=1\r\n");
        EXPECT_EQ(sessions[0].libraryBox, "A|B");
    }
    else if (phase == "held")
    {
        win32ui::testing::ExpectMessageBox(IDOK, "",
                                           "Settings for a firm A being edited by another user!\rEditing not "
                                           "allowed. Settings will be opened for viewing only.");
        RunEditor({vcl::testing::Click("bBtnOK")});
        ASSERT_EQ(sessions.size(), 1u);
        EXPECT_FALSE(sessions[0].held);
        EXPECT_FALSE(sessions[0].viewOnly);
        EXPECT_EQ(sessions[0].file, "[Zeta]\r\nB=2\r\nA=1\r\n");
    }
    else if (phase == "edit")
    {
        // The first session accepts an edit, the second cancels.
        TRecordingEditorWindow::Decide() = [](const EditSession&) -> std::optional<std::string>
        {
            if (TRecordingEditorWindow::Sessions().empty())
                return std::string("[Zeta]\r\nB=2\r\nA=7\r\n");
            return std::nullopt;
        };
        RunEditor({vcl::testing::Click("bBtnOK"), vcl::testing::Click("bBtnOK")});
        ASSERT_EQ(sessions.size(), 2u);
        EXPECT_TRUE(sessions[0].held);
        EXPECT_TRUE(sessions[0].accepted);
        EXPECT_EQ(sessions[0].saved, std::optional<bool>(true));
        const std::string stored = FileBytes(std::filesystem::path(Env("EDITOR_E2E_LIBS")) / "a.ini");
        EXPECT_NE(stored.find("A=7"), std::string::npos) << stored;
        EXPECT_TRUE(sessions[1].held);
        EXPECT_FALSE(sessions[1].accepted);
        EXPECT_EQ(sessions[1].file.find("A=7") != std::string::npos, true) << sessions[1].file;
        EXPECT_TRUE(LogHas("library name[A]cancel[1]size[0]."));
    }
    else if (phase == "roundtrip")
    {
        // Held for editing as an editing session holds it, stored, fetched.
        const auto storeAndFetch = [](const std::string& text)
        {
            char path[DL_PATH_BUFFER] = {};
            int readOnly = 0;
            EXPECT_EQ(korrin::editor::FindDL("A", path, &readOnly), 1);
            EXPECT_EQ(readOnly, 0) << "the library was free";
            std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
            EXPECT_EQ(korrin::editor::SaveDL("A", path), 1);
            readOnly = 1;
            EXPECT_EQ(korrin::editor::FindDL("A", path, &readOnly), 1);
            const std::string fetched = FileBytes(path);
            std::filesystem::remove(path);
            return fetched;
        };
        // The server keeps a library in its own form (one line of a repeated
        // key, the main firm's derivatives codes under the firm's name): the
        // editor's file of a library it has stored is stored as it stands.
        const std::string first = ReadAndWrite(FileBytes(Env("EDITOR_E2E_FIXTURE")));
        const std::string stored = ReadAndWrite(storeAndFetch(first));
        ASSERT_NE(stored.find("[clC1_Margin_LimitKind_3]"), std::string::npos) << stored;
        EXPECT_EQ(ReadAndWrite(storeAndFetch(stored)), stored);
        // Deviations of -200 and -1 are values of their own, and so are an
        // empty base currency, a zero maximum with its currency or alone, an
        // amount the commission type does not charge, a tariff plan and
        // jump under a type other than the scale and a minimum discount rate
        // of 0 (the base's or the global rate when absent): saved, stored and
        // fetched, the editor reads them as they were.
        const std::string deviations =
            ReadAndWrite(storeAndFetch(ReadAndWrite("[GENERAL]\r\nLimitKinds=0,1\r\nBaseCurrency=\r\n"
                                                    "OrderMaxValue=0, USD\r\n"
                                                    "[clC2]\r\nTradeCommission=5\r\nTPName=TP1\r\n"
                                                    "CommissionScaleJump=1\r\n"
                                                    "[u9003]\r\nOrderMaxValue=0\r\n"
                                                    "[ShortCheck]\r\nCurrPricePercent=-200\r\n"
                                                    "[clC1_Margin]\r\nCurrPricePercent=-1\r\nMinDiscRateLong=0\r\n"
                                                    "[clT1_Margin_Template]\r\nClients=C2\r\n"
                                                    "[clT1_Margin_Template_LimitKind_1]\r\nClients=C2\r\n"
                                                    "LastPricePercent=-200\r\nMinDiscRateShort=0\r\n")));
        scrivel::TMemIniFileEx read("");
        vcl::TStringList lines;
        lines.SetText(deviations);
        read.ParseLines(lines);
        const struct
        {
            const char* section;
            const char* key;
            const char* value;
        } kept[] = {{"ShortCheck", "CurrPricePercent", "-200"},
                    {"clC1_Margin", "CurrPricePercent", "-1"},
                    {"clC1_Margin", "MinDiscRateLong", "0"},
                    {"clT1_Margin_Template_LimitKind_1", "LastPricePercent", "-200"},
                    {"clT1_Margin_Template_LimitKind_1", "MinDiscRateShort", "0"},
                    {"GENERAL", "BaseCurrency", ""},
                    {"GENERAL", "OrderMaxValue", "0, USD"},
                    {"clC2", "TradeCommission", "5"},
                    {"clC2", "TPName", "TP1"},
                    {"clC2", "CommissionScaleJump", "1"},
                    {"u9003", "OrderMaxValue", "0"}};
        for (const auto& k : kept)
            EXPECT_EQ(read.ReadString(k.section, k.key, "<missing>"), k.value) << k.section << " in\n" << deviations;
    }
    else if (phase == "empty")
    {
        win32ui::testing::ExpectMessageBox(IDOK, "", "Dealer libraries are absent at the server!");
        bool enabled = true;
        RunEditor({[&](HWND modal)
                   {
                       if (TformDealerLibs* chooser = Chooser(modal))
                           enabled = chooser->listDealers->Enabled() || chooser->bBtnOK->Enabled() ||
                                     chooser->bBtnView->Enabled();
                   }});
        EXPECT_FALSE(enabled);
        EXPECT_TRUE(sessions.empty());
    }
    else
    {
        FAIL() << "no phase " << phase;
    }
}
