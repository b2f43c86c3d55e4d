// The rights-import tool window over the real connection library, against
// its test peer answering "CommandOnTable" from a script and keeping what
// it was sent: the request of a one-record file, the batch sizes and the
// session options of each request, cancelling, the busy and the failed
// replies, the report of failed codes and the right to start.
#include "kit/DlgEditBase.h"
#include "rights/RightsImportDialogs.h"
#include "tests/KorrinTestSupport.h"
#include "tests/RefCatTestSupport.h"
#include "tests/RightsImportTestSupport.h"
#include "tests/TableReadSupport.h"

#include "velcore/rights/MyRolePerms.h"

#include "PeerTestSupport.h"

#include "commctrl.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>

using namespace korrin_test;
using namespace korrin::rightsimport;
using korrin::edit::WindowText;
using win32ui::testing::ExpectMessageBox;

namespace
{
// How the peer answers an import step.
enum class Answer
{
    AsTheServer, // done when the session is not kept, every code succeeded
    Busy,        // refused as the server refuses a second run
    Failed,      // a failure that is not "busy"
    Refused,     // an error frame, as the server answers a request it could not run
};

// One request the peer received.
struct Step
{
    std::string command;
    std::string data; // the DATA alert
    bool keepAlive = false;
    bool abort = false;
    bool unique = false;
    int codes = 0; // codes in its entries
    std::string described;
};

struct Peer
{
    std::mutex lock;
    std::vector<Step> steps;
    Answer answer = Answer::AsTheServer;
    std::vector<std::string> failedCodes; // reported with the first reply
    std::vector<std::string> rights{"1=3", "2=3", "136=3"};

    std::vector<Step> Steps()
    {
        std::lock_guard<std::mutex> guard(lock);
        return steps;
    }
};

// The codes of one list of a DATA alert: entries of user, class, count and
// codes.
int CountCodes(CAlert& list)
{
    int codes = 0;
    while (list.get_fields_count() > 0)
    {
        CAlert entry;
        list >> entry;
        int user = 0;
        int classId = 0;
        int count = 0;
        entry >> user >> classId >> count;
        codes += count;
    }
    return codes;
}

Step ReadStep(const CAlert& params)
{
    Step step;
    CAlert copy(params.get_data(), params.get_size());
    step.described = refcat_test::Describe(copy);
    CAlert all(params.get_data(), params.get_size());
    korrin_test::ForEachPair(
        all,
        [&step](const std::string& name, CAlert& pair)
        {
            if (name == "COMMAND")
                pair >> step.command;
            else if (name == "DATA")
            {
                CAlert data;
                pair >> data;
                step.data.assign(data.get_data(), data.get_size());
                for (int list = 0; list < 3 && data.get_field_type() == CAlert::FT_ALERT; ++list)
                {
                    CAlert entries;
                    data >> entries;
                    step.codes += CountCodes(entries);
                }
            }
            else if (name == "SESSIONOPTIONS")
            {
                CAlert options;
                pair >> options;
                while (options.get_fields_count() > 0)
                {
                    CAlert option;
                    options >> option;
                    std::string key;
                    bool value = false;
                    option >> key >> value;
                    (key == "KEEPALIVE" ? step.keepAlive : key == "ABORT" ? step.abort : step.unique) = value;
                }
            }
        });
    return step;
}

parlink_test::ScriptedAnswer ImportAnswer(Peer& peer)
{
    return [&peer](const std::string& target, std::int32_t number, CAlert& params)
    {
        const Step step = ReadStep(params);
        std::lock_guard<std::mutex> guard(peer.lock);
        const bool first = peer.steps.empty();
        peer.steps.push_back(step);
        CAlert body;
        CAlert result;
        if (peer.answer == Answer::Refused)
        {
            body << std::string("CommandOnTable") << std::string("IMPORT") << 4 << std::string("State not recoverable");
            return Reply(target, "CommandOnTable", number, 1, body);
        }
        if (peer.answer == Answer::AsTheServer)
        {
            body << std::string("IMPORT") << 1 << std::string() << std::string() << -1 << -1;
            const std::vector<std::string> failed = first ? peer.failedCodes : std::vector<std::string>{};
            result << std::string("OK") << step.codes - static_cast<int>(failed.size()) << 0
                   << static_cast<unsigned>(failed.size());
            for (const std::string& code : failed)
                result << code;
            result << (!step.keepAlive || step.abort);
        }
        else
        {
            // As the server refuses: success 0 with the text, then the text
            // alone as the data.
            const std::string text = peer.answer == Answer::Busy ? "Database is busy" : "import broke";
            body << std::string("IMPORT") << 0 << text << std::string() << -1 << -1;
            result << text;
        }
        body << result;
        return Reply(target, "CommandOnTable", number, 0, body);
    };
}

parlink_test::ScriptedAnswer RightsAnswer(Peer& peer)
{
    return [&peer](const std::string& target, std::int32_t number, CAlert&)
    {
        std::lock_guard<std::mutex> guard(peer.lock);
        CAlert list;
        for (const std::string& row : peer.rights)
            list << row;
        CAlert body;
        body << "MY_ROLE" << 0 << static_cast<int>(peer.rights.size()) << 0 << list;
        return Reply(target, "GetTable", number, 0, body);
    };
}

// The client-code import with the table's catalogs.
class TableImport : public CDlgImportUserClientCodesPerms
{
public:
    using CDlgImportUserClientCodesPerms::CDlgImportUserClientCodesPerms;

protected:
    std::unique_ptr<ImportLookups> MakeLookups() override
    {
        return std::make_unique<rightsimport_test::TableLookups>();
    }
};

class RightsImportPeer : public KorrinModelTest
{
protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        std::filesystem::create_directories(m_folder);
        m_keys = std::make_unique<peer_test::Keys>(m_dir);
        std::map<std::string, parlink_test::ScriptedAnswer> script;
        script["CommandOnTable"] = ImportAnswer(m_peer);
        script["GetTable"] = RightsAnswer(m_peer);
        script["CheckBase"] = korrin_test::CheckBaseAnswer(1);
        m_server = peer_test::StartPeer(m_dir, *m_keys, std::move(script));
        ASSERT_TRUE(peer_test::ConnectTo(m_dir, *m_keys, *m_server));
        m_plugin.StartOffline();
        SetThePlugin(&m_plugin);
        PushedAlerts::Install();
    }

    void TearDown() override
    {
        PushedAlerts::Uninstall();
        m_dialog.reset();
        if (m_host != nullptr)
            DestroyWindow(m_host);
        SetThePlugin(nullptr);
        MA_Destroy();
        m_server.reset();
        std::filesystem::remove_all(m_folder);
        KorrinModelTest::TearDown();
    }

    // The window shown as the plug-in shows a tool, with the rights the
    // peer gives, on the file of that text.
    HWND Open(const std::string& text)
    {
        MyRolePerms::Instance().RequestServer();
        m_host = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr,
                                 nullptr, nullptr);
        m_dialog = std::make_unique<TableImport>(m_plugin.GetPluginGlobalInfo());
        _SHOW_TOOL_PARAMS params;
        params.parent = m_host;
        m_plugin.ShowToolDlg(m_dialog.get(), &params);
        HWND window = m_dialog->GetHwnd();
        EXPECT_NE(window, nullptr);
        const std::string path = (m_folder / "codes.txt").string();
        std::ofstream(path, std::ios::binary) << text;
        SetDlgItemTextA(window, IDC_PATH, path.c_str());
        return window;
    }

    void Click(int id)
    {
        SendMessageA(m_dialog->GetHwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(m_dialog->GetHwnd(), id)));
    }

    // Hands the plug-in the replies that came, one request's reply at a
    // time, until the run ends (or after at most steps replies).
    void Deliver(int steps = 1000)
    {
        for (int i = 0; i < steps && m_dialog->IsImporting(); ++i)
        {
            const std::vector<std::string> replies = PushedAlerts::TakeReplyOf("CommandOnTable");
            ASSERT_FALSE(replies.empty()) << "no reply came";
            for (std::string reply : replies)
                m_plugin.ParseAlert(reply.data(), static_cast<int>(reply.size()), nullptr);
        }
    }

    std::string Results() { return WindowText(GetDlgItem(m_dialog->GetHwnd(), IDC_RESULTS)); }
    std::string StartText() { return WindowText(GetDlgItem(m_dialog->GetHwnd(), IDC_START)); }
    bool StartEnabled() { return IsWindowEnabled(GetDlgItem(m_dialog->GetHwnd(), IDC_START)) != 0; }

    crypto_test::TempDir m_dir{"korrin-import-peer"};
    std::unique_ptr<peer_test::Keys> m_keys;
    std::unique_ptr<parlink_test::TestServer> m_server;
    Peer m_peer;
    TestMivo m_plugin;
    std::unique_ptr<TableImport> m_dialog;
    HWND m_host = nullptr;
    std::filesystem::path m_folder = TestFolder("rights-import-peer");
};
} // namespace

TEST_F(RightsImportPeer, AOneRecordFileGoesInOneRequestAndEndsCompleted)
{
    HWND window = Open("[add]\n12345_CLS1=A1, A2,,A1\n");
    EXPECT_NE(WindowText(window).find("Import of user rights by client codes"), std::string::npos)
        << WindowText(window);
    EXPECT_EQ(StartText(), "Start import");
    ASSERT_TRUE(StartEnabled());
    Click(IDC_START);
    EXPECT_TRUE(m_dialog->IsImporting());
    EXPECT_EQ(m_dialog->GetTotalCount(), 2);
    Deliver();

    const std::vector<Step> steps = m_peer.Steps();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].described, "{TABLENAME:\"IMPORT\"},{COMMAND:\"CLIENT_CODES\"},"
                                  "{DATA:{{},{},{{12345,7,2,\"A1\",\"A2\"}},1s}},"
                                  "{SESSIONOPTIONS:{{KEEPALIVE:0s},{ABORT:0s},{ISUNIQUE:1s}}}");
    EXPECT_FALSE(m_dialog->IsImporting());
    EXPECT_EQ(Results(), "2 codes processed successfully.\r\nFailed processing \x96 0 codes.");
    EXPECT_EQ(StartText(), "Start import");
    EXPECT_EQ(win32ui::MessageBoxLog().size(), 0u) << "no report and no box";
}

TEST_F(RightsImportPeer, BatchesOfAThousandOrTenThousandKeepTheSessionUntilTheLast)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::vector<int> codes;
    };
    std::vector<int> thousands(10, 1000);
    const Case cases[] = {
        {"10000 codes", rightsimport_test::ManyCodes(100, 100), thousands},
        // The extra user sorts last: the first request takes the 100 entries.
        {"10001 codes", rightsimport_test::ManyCodes(100, 100) + "2000_CLS1=X\n", {10000, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        {
            std::lock_guard<std::mutex> guard(m_peer.lock);
            m_peer.steps.clear();
        }
        Open(c.text);
        Click(IDC_START);
        Deliver();
        const std::vector<Step> steps = m_peer.Steps();
        std::vector<int> codes;
        for (std::size_t i = 0; i < steps.size(); ++i)
        {
            codes.push_back(steps[i].codes);
            EXPECT_EQ(steps[i].keepAlive, i + 1 < steps.size()) << "request " << i;
            EXPECT_FALSE(steps[i].abort);
            EXPECT_TRUE(steps[i].unique);
        }
        EXPECT_EQ(codes, c.codes);
        const int total = c.codes.size() == 2 ? 10001 : 10000;
        EXPECT_EQ(Results(),
                  std::to_string(total) + " codes processed successfully.\r\nFailed processing \x96 0 codes.");
        m_dialog.reset();
        DestroyWindow(m_host);
        m_host = nullptr;
    }
}

TEST_F(RightsImportPeer, CancellingEndsTheRunAsCancelledWhenTheNextReplyComes)
{
    struct Case
    {
        const char* name;
        int users; // of 500 codes each: two per request
        int repliesBeforeCancel;
        std::vector<bool> aborts;
    };
    const Case cases[] = {
        // Asked after the last batch went: that batch's reply ends the run.
        {"after the last batch", 4, 1, {false, false}},
        // Asked mid-run: the next request carries nothing and aborts.
        {"mid-run", 6, 0, {false, true}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        {
            std::lock_guard<std::mutex> guard(m_peer.lock);
            m_peer.steps.clear();
        }
        Open(rightsimport_test::ManyCodes(c.users, 500));
        Click(IDC_START);
        Deliver(c.repliesBeforeCancel);
        // The button may be disabled once nothing is left to send; the
        // command reaches the window all the same.
        Click(IDC_START);
        EXPECT_TRUE(m_dialog->IsCancelRequested());
        Deliver();
        const std::vector<Step> steps = m_peer.Steps();
        std::vector<bool> aborts;
        for (const Step& step : steps)
            aborts.push_back(step.abort);
        EXPECT_EQ(aborts, c.aborts);
        EXPECT_EQ(steps.back().codes, c.aborts.back() ? 0 : 1000);
        EXPECT_FALSE(steps.back().keepAlive);
        EXPECT_EQ(Results(), "Client codes import was cancelled by user.");
        EXPECT_EQ(SendDlgItemMessageA(m_dialog->GetHwnd(), IDC_PROGRESS, PBM_GETPOS, 0, 0), 0);
        EXPECT_EQ(StartText(), "Start import");
        EXPECT_FALSE(m_dialog->IsImporting());
        m_dialog.reset();
        DestroyWindow(m_host);
        m_host = nullptr;
    }
}

TEST_F(RightsImportPeer, ABusyServerIsToldUnderTheToolsTitleAndTheButtonComesBack)
{
    m_peer.answer = Answer::Busy;
    Open(rightsimport_test::ManyCodes(4, 500));
    Click(IDC_START);
    // Asked to cancel before the busy reply: that pending wish goes with it.
    Click(IDC_START);
    ASSERT_FALSE(StartEnabled());
    ExpectMessageBox(IDOK, "Import of user rights by client codes",
                     "Operation of the same type already pending on server. Try again later.");
    Deliver();
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
    ASSERT_EQ(win32ui::MessageBoxLog().size(), 1u) << "the general error box stays away";
    EXPECT_FALSE(m_dialog->IsImporting());
    EXPECT_FALSE(m_dialog->IsCancelRequested());
    EXPECT_TRUE(StartEnabled());
    EXPECT_EQ(StartText(), "Start import");
    EXPECT_EQ(Results(), "");
    EXPECT_TRUE(m_dialog->GetImportData().Empty());
}

TEST_F(RightsImportPeer, AFailedReplyIsShownAndEndsTheRun)
{
    const std::pair<Answer, const char*> cases[] = {{Answer::Failed, "IMPORT"},
                                                    {Answer::Refused, "State not recoverable"}};
    for (const auto& [answer, text] : cases)
    {
        SCOPED_TRACE(text);
        {
            std::lock_guard<std::mutex> guard(m_peer.lock);
            m_peer.steps.clear();
            m_peer.answer = answer;
        }
        Open(rightsimport_test::ManyCodes(4, 500));
        Click(IDC_START);
        ExpectMessageBox(IDOK, "Error", text);
        Deliver();
        EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
        EXPECT_FALSE(m_dialog->IsImporting());
        EXPECT_EQ(m_peer.Steps().size(), 1u) << "nothing more is sent after the failure";
        EXPECT_EQ(Results(), "Client codes import was cancelled by user.");
        EXPECT_TRUE(StartEnabled());
        m_dialog.reset();
        DestroyWindow(m_host);
        m_host = nullptr;
    }
}

TEST_F(RightsImportPeer, FailedCodesAreListedInTheReport)
{
    m_peer.failedCodes = {"A2", "A1"};
    Open("[ADD]\n12345_CLS1=A1,A2,A3\n");
    std::string report;
    std::string title;
    win32ui::testing::RunModal(
        [&]
        {
            Click(IDC_START);
            Deliver();
            return INT_PTR{0};
        },
        {[&](HWND modal)
         {
             title = WindowText(modal);
             report = WindowText(GetDlgItem(modal, IDC_REPORT));
         },
         win32ui::testing::ClickControl(IDOK)});
    EXPECT_EQ(title, "Import results");
    EXPECT_EQ(report, "Upload was completed successfully\r\n1 codes processed successfully.\r\n"
                      "Failed processing \x96 2 codes:\r\nA1, A2");
    EXPECT_EQ(Results(), "1 codes processed successfully.\r\nFailed processing \x96 2 codes.");
}

TEST_F(RightsImportPeer, ReadingErrorsSendNothing)
{
    struct Case
    {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"[ADD]\n1_CLS1=ABCDEFGHIJKLM\n", "Value \"ABCDEFGHIJKLM\" of parameter \"Client code\" is incorrect."},
        {"[ADD]\n1_CLS1=A B\n", "Value \"A B\" of parameter \"Client code\" is incorrect."},
        {"[ADD]\n1_ABCDEFGHIJKLM=A\n", "Value \"ABCDEFGHIJKLM\" of parameter \"Class code\" is incorrect."},
        {"[ADD]\n1=A\n", "Value \"\" of parameter \"Class code\" is incorrect."},
        {"[ADD]\n99_CLS1=A\n", "User with UID 99 not found."},
        {"[OTHER]\n1_CLS1=A\n", "not contain import sections"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        Open(c.text);
        ExpectMessageBox(IDOK, "Error", c.message);
        Click(IDC_START);
        EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
        EXPECT_FALSE(m_dialog->IsImporting());
        EXPECT_TRUE(m_dialog->GetImportData().Empty());
        EXPECT_EQ(Results(), "");
        m_dialog.reset();
        DestroyWindow(m_host);
        m_host = nullptr;
    }
    EXPECT_TRUE(m_peer.Steps().empty());
}

TEST_F(RightsImportPeer, ReadingTheRightsOnlyKeepsStartDisabled)
{
    m_peer.rights = {"1=3", "2=3", "136=1"};
    Open("[ADD]\n1_CLS1=A\n");
    EXPECT_FALSE(StartEnabled());
    Click(IDC_START);
    EXPECT_FALSE(m_dialog->IsImporting());
    EXPECT_TRUE(m_peer.Steps().empty());
}

TEST_F(RightsImportPeer, ClosingTheWindowMidRunAbortsTheSession)
{
    Open(rightsimport_test::ManyCodes(6, 500));
    Click(IDC_START);
    DestroyWindow(m_dialog->GetHwnd());
    EXPECT_FALSE(m_dialog->IsImporting());
    ASSERT_TRUE(parlink_test::TestServer::WaitFor([&] { return m_peer.Steps().size() == 2; }, 10000));
    // The peer's workers may take the two requests in either order.
    std::vector<Step> steps = m_peer.Steps();
    std::sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.codes > b.codes; });
    EXPECT_EQ(steps[0].codes, 1000);
    EXPECT_FALSE(steps[0].abort);
    const Step& last = steps[1];
    EXPECT_TRUE(last.abort);
    EXPECT_FALSE(last.keepAlive);
    EXPECT_EQ(last.codes, 0);
}

TEST_F(RightsImportPeer, TheMenuCommandsShowOneWindowOfEachKind)
{
    MyRolePerms::Instance().RequestServer();
    m_host = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr, nullptr,
                             nullptr);
    m_plugin.OnPluginMenuCommand(m_host, 2022);
    CDlg* codes = m_plugin.GetImportDialog(CPluginMivo::IMPORT_CLIENT_CODES);
    ASSERT_NE(codes->GetHwnd(), nullptr);
    EXPECT_EQ(codes->GetID(), 203u);
    EXPECT_EQ(m_plugin.OnPluginMenuCommand(m_host, 2022), 1);
    EXPECT_EQ(m_plugin.GetImportDialog(CPluginMivo::IMPORT_CLIENT_CODES), codes) << "the one window is kept";

    m_plugin.OnPluginMenuCommand(m_host, 40068);
    auto* news = dynamic_cast<CDlgImportUserNewsPerms*>(m_plugin.GetImportDialog(CPluginMivo::IMPORT_NEWS));
    ASSERT_NE(news, nullptr);
    ASSERT_NE(news->GetHwnd(), nullptr);
    EXPECT_EQ(news->GetID(), 212u);
    EXPECT_EQ(news->GetTitle(), "Import of user rights on news agencies");
    EXPECT_EQ(news->GetCommandName(), "NEWS_AGENCIES");
    EXPECT_EQ(news->GetCatalogType(), 59);
}
