// The client program on the window model: its settings, the log-on dialog,
// a failed connection, and plug-ins loaded into its main window.
#include <commctrl.h>

#include <gtest/gtest.h>

#include <fstream>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "Alert.h"
#include "LogOn.h"
#include "Options.h"
#include "PeerTestSupport.h"
#include "Program.h"
#include "Settings.h"
#include "TarvelIds.h"
#include "Texts.h"
#include "Win32Linux.h"
#include "parlink/parlink.h"
#include "win32ui/Input.h"
#include "win32ui/SystemState.h"
#include "win32ui/testing/TestKit.h"

namespace tarvel
{
namespace
{

using win32ui::testing::ClickControl;
using win32ui::testing::ExpectMessageBox;
using win32ui::testing::RunModal;
using win32ui::testing::TypeInto;

// The program's English texts, unless a test chooses otherwise.
class TarvelTest : public win32ui::testing::ModelTest
{
protected:
    // The base fixture comes first, then the language. Every test gets a fresh run of this, so a
    // test that switches to 1049 does not pass that on to the next one's English texts.
    void SetUp() override
    {
        ModelTest::SetUp();
        UseLanguage(1033);
    }
};

TEST_F(TarvelTest, TheIniFileIsReadAsTheHomeProfileCallsReadIt)
{
    // One text mixes line endings, blanks around the equals sign, sections and keys in varying
    // letter case, a repeated key and a line without a value. The address shows the trimming: the
    // blank after it and the CR must both go, or the comparison below fails.
    const IniFile ini = IniFile::Parse("; the client's settings\n"
                                       "[Connect]\r\n"
                                       "Address = 127.0.0.1 \r\n"
                                       "port=7001\n"
                                       "PORT=9\n"
                                       "auth-name=admin\n"
                                       "[general]\n"
                                       "Plugins = korrin; auditor ,, ../evil, /abs/path ,x\n"
                                       "Language=abc\n"
                                       "key without value\n");
    EXPECT_EQ(ini.Get("CONNECT", "address"), "127.0.0.1");
    // "port" and "PORT" are one key, as names are matched without regard to case. The 7001 stands
    // first in the section and wins over the later 9; the default 0 would show only if the key
    // were absent.
    EXPECT_EQ(ini.GetInt("Connect", "Port", 0), 7001) << "the first value counts";
    EXPECT_EQ(ini.Get("Connect", "Missing", "fallback"), "fallback");
    EXPECT_EQ(ini.Get("Nowhere", "Address", "x"), "x");
    // "abc" yields the caller's default of 1049, not the 0 that a plain atoi would give.
    EXPECT_EQ(ini.GetInt("General", "Language", 1049), 1049) << "not a number";

    const std::string path = win32ui::testing::TestFolder() + "/Tarvel.ini";
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    // This text goes through ReadSettings, which judges values as well as reading them: 70000 is
    // above 65535, the highest TCP port. The plug-in list mixes both separators with an empty
    // entry and two names that hold a slash, and of the three plug-in sections one has no value
    // and one belongs to a name that was dropped.
    std::fputs("[Connect]\nAddress=hestor.local\nPort=70000\nauth-name=cert\n[General]\n"
               "Plugins=korrin; auditor ,, ../evil, /abs/path ,x\nUser=admin\nLanguage=1033\n"
               "[Plugin auditor]\nDatabase= MIVO_AUDIT \n[Plugin x]\nDatabase=\n[Plugin ../evil]\nDatabase=EVIL\n",
               f);
    std::fclose(f);
    const Settings s = ReadSettings(path);
    EXPECT_EQ(s.address, "hestor.local");
    EXPECT_EQ(s.port, 0) << "a port out of range is none";
    EXPECT_EQ(s.authName, "cert");
    EXPECT_EQ(s.user, "admin");
    EXPECT_EQ(s.language, 1033);
    // Names only: a path that leaves the program's folder is not loaded.
    EXPECT_EQ(s.plugins, (std::vector<std::string>{"korrin", "auditor", "x"}));
    // Only a listed plug-in's own section names its server module; an empty
    // value is none.
    EXPECT_EQ(s.pluginDatabases, (std::map<std::string, std::string>{{"auditor", "MIVO_AUDIT"}}));
    // A file that is not there gives the same 0 as a port out of range, so a caller needs only one
    // test for "no port".
    EXPECT_EQ(ReadSettings("/nonexistent/Tarvel.ini").port, 0);
}

TEST_F(TarvelTest, TheLanguageIsTheSettingsElseTheDesktopsLocale)
{
    const std::string path = win32ui::testing::TestFolder() + "/Tarvel.ini";
    struct Case
    {
        const char* ini;
        // A null in this or the next two fields means the variable is taken out of the
        // environment, which is not the same as setting it to an empty text.
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        int language;
    };
    // The rows fix the order of precedence. In the first the file's 1033 beats a Russian LC_ALL;
    // in the fourth LC_MESSAGES beats LANG; in the fifth LC_ALL beats both. In the sixth 7 is no
    // language the program has, so the locale is asked, and German, like no locale at all in the
    // last row, ends at 1033.
    const Case cases[] = {
        {"[General]\nLanguage=1033\n", "ru_RU.UTF-8", nullptr, nullptr, 1033},
        {"[General]\nLanguage=1049\n", nullptr, nullptr, "en_US.UTF-8", 1049},
        {"[General]\n", nullptr, nullptr, "ru_RU.CP1251", 1049},
        {"[General]\n", nullptr, "ru_RU.UTF-8", "en_US.UTF-8", 1049},
        {"[General]\n", "en_GB.UTF-8", "ru_RU.UTF-8", "ru_RU.UTF-8", 1033},
        {"[General]\nLanguage=7\n", nullptr, nullptr, "de_DE.UTF-8", 1033},
        {"", nullptr, nullptr, nullptr, 1033},
    };
    for (const Case& c : cases)
    {
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(c.ini, f);
        std::fclose(f);
        // Every variable is either overwritten or removed in each round, so neither the row before
        // nor the desktop the tests run on can decide the result.
        const auto set = [](const char* name, const char* value)
        {
            if (value != nullptr)
                setenv(name, value, 1);
            else
                unsetenv(name);
        };
        set("LC_ALL", c.lcAll);
        set("LC_MESSAGES", c.lcMessages);
        set("LANG", c.lang);
        // c.lang is null in some rows; gtest's message stream prints a null pointer as a word of
        // its own, so it may be passed on unchecked.
        EXPECT_EQ(ReadSettings(path).language, c.language) << c.ini << c.lang;
    }
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("LANG");
}

TEST_F(TarvelTest, TheProgramsOwnTextsAreInTheChosenLanguage)
{
    struct Case
    {
        int language;
        const char* file;
        const char* exit;
        const char* caption;
        const char* notConnected;
        const char* noPort;
    };
    // The texts of the 1049 row are written as escaped bytes because the A functions hand back
    // bytes, which are compared one by one. The encoding of this source file then plays no part.
    const Case cases[] = {
        {1033, "&File", "E&xit", "Tarvel: log on", "Not connected", "Enter the server's port"},
        {1049, "&\xD4\xE0\xE9\xEB", "\xC2&\xFB\xF5\xEE\xE4", "Tarvel: \xE2\xF5\xEE\xE4",
         "\xCD\xE5\xF2 \xF1\xEE\xE5\xE4\xE8\xED\xE5\xED\xE8\xFF", "\xC2\xE2\xE5\xE4\xE8\xF2\xE5 \xEF\xEE\xF0\xF2"},
    };
    for (const Case& c : cases)
    {
        // The language is chosen before the menu, the text and the dialog are asked for, as all
        // three are compared with the same row.
        UseLanguage(c.language);
        HMENU menu = LoadMenuA(nullptr, MAKEINTRESOURCEA(IDR_MAINMENU));
        ASSERT_NE(menu, nullptr);
        char text[128] = {};
        // The first entry is a popup, which has no command id to ask for, so it is read by its
        // position. The exit item sits inside a popup and is found by id, since MF_BYCOMMAND
        // searches the submenus too.
        GetMenuStringA(menu, 0, text, sizeof text, MF_BYPOSITION);
        EXPECT_STREQ(text, c.file) << c.language;
        GetMenuStringA(menu, ID_FILE_EXIT, text, sizeof text, MF_BYCOMMAND);
        EXPECT_STREQ(text, c.exit) << c.language;
        // This menu was never given to a window, and only a window's own menu is destroyed with
        // it, so each round has to free its own.
        DestroyMenu(menu);
        EXPECT_EQ(Text(IDS_NOT_CONNECTED), c.notConnected);
        // The log-on dialog and its boxes.
        LogOnData data;
        // The port is left out on purpose: the click on OK then brings up the box with c.noPort
        // and leaves the dialog open, and the click on Cancel ends it.
        data.server = "127.0.0.1";
        data.user = "admin";
        ExpectMessageBox(IDOK, "Tarvel", c.noPort);
        RunModal([&data] { return RunLogOnDialog(nullptr, data); }, {[&c](HWND modal)
                                                                     {
                                                                         char caption[64] = {};
                                                                         GetWindowTextA(modal, caption, sizeof caption);
                                                                         EXPECT_STREQ(caption, c.caption);
                                                                     },
                                                                     ClickControl(IDOK), ClickControl(IDCANCEL)});
    }
}

// Settings files a person may leave beside the program: read whole, or not
// used at all with a text that names the file and the line.
TEST_F(TarvelTest, ASettingsFileIsReadWholeOrNotAtAllAndSaysWhy)
{
    const std::string path = win32ui::testing::TestFolder() + "/Tarvel.ini";
    const std::string good = "[Connect]\nAddress=h\nPort=7001\n[General]\nUser=";
    // Rows with a NUL in them give std::string a length, as a plain literal would end at the first
    // NUL: "ad\0min\n" is 7 bytes. The literal "\x7f" is kept apart from "ELF" because the E would
    // otherwise be read as one more hex digit.
    const struct
    {
        const char* name;
        std::string bytes;
        const char* address;
        int port;
        std::string user;
        // The UTF-16 row has an empty text here, not a null: it still expects a fault, but the
        // search below is then for a single blank and asks for no line number.
        const char* line; // of the fault; null when the file is used
    } cases[] = {
        {"empty", "", "", 0, "", nullptr},
        {"cut inside a line", "[Connect]\nAddress=h\nPo", "h", 0, "", nullptr},
        {"a UTF-8 byte order mark", "\xEF\xBB\xBF" + good + "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\n", "h", 7001,
         "\xC8\xE2\xE0\xED", nullptr},
        {"code page 1251", good + "\xC8\xE2\xE0\xED\n", "h", 7001, "\xC8\xE2\xE0\xED", nullptr},
        {"binary",
         std::string("\x7f"
                     "ELF\x02\x01\x01\0\0\0",
                     10) +
             good,
         "", 0, "", "1"},
        {"a NUL inside", good + std::string("ad\0min\n", 7), "", 0, "", "5"},
        {"a line of 1 MB", good + "admin\n" + std::string(1 << 20, 'x') + "\n", "", 0, "", "6"},
        {"UTF-16", std::string("\xFF\xFE[\0C\0]\0", 8), "", 0, "", ""},
        {"UTF-8 a code page lacks", "\xEF\xBB\xBF" + good + "\xE4\xB8\xAD\n", "", 0, "", "5"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        {
            // The inner block closes the stream, so the bytes are on disk before ReadSettings
            // opens the file. Binary mode keeps them exactly as the row gives them.
            std::ofstream file(path, std::ios::binary | std::ios::trunc);
            file << c.bytes;
        }
        const Settings s = ReadSettings(path);
        EXPECT_EQ(s.address, c.address);
        EXPECT_EQ(s.port, c.port);
        EXPECT_EQ(s.user, c.user);
        if (c.line == nullptr)
        {
            EXPECT_EQ(s.fileFault, "");
            continue;
        }
        EXPECT_NE(s.fileFault.find("\"" + path + "\""), std::string::npos) << s.fileFault;
        // The blank in front asks for the number as the start of a word, so a digit in the middle
        // of some other word does not pass for the line.
        EXPECT_NE(s.fileFault.find(std::string(" ") + c.line), std::string::npos) << s.fileFault;
    }
    EXPECT_EQ(ReadSettings("/nonexistent/Tarvel.ini").fileFault, "") << "a missing file is no fault";
}

TEST_F(TarvelTest, TheLogOnDialogChecksWhatAPersonEnteredAndHandsItBack)
{
    LogOnData data;
    data.server = "127.0.0.1";
    data.user = "admin";
    // The expectation has to stand before the dialog runs, because the box opens inside RunModal,
    // at the first click on OK.
    ExpectMessageBox(IDOK, "Tarvel", "port");
    const INT_PTR result = RunModal([&data] { return RunLogOnDialog(nullptr, data); },
                                    {
                                        ClickControl(IDOK), // no port yet: refused, the dialog stays
                                        TypeInto(IDC_LOGON_PORT, "7001"),
                                        TypeInto(IDC_LOGON_PASSWORD, "secret"),
                                        ClickControl(IDOK),
                                    });
    // The dialog writes into the data it was given by reference. Port and password were typed;
    // server and user were not touched and must survive the trip through the edit controls
    // unchanged.
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(data.server, "127.0.0.1");
    EXPECT_EQ(data.port, 7001);
    EXPECT_EQ(data.user, "admin");
    EXPECT_EQ(data.password, "secret");
    EXPECT_TRUE(data.keyFile.empty());
}

TEST_F(TarvelTest, CancellingTheLogOnLeavesTheDataAsItWas)
{
    LogOnData data;
    data.server = "kept";
    // The typed text reaches only the dialog's control. With Cancel nothing is copied back, so
    // "kept" must still be there although the control held "typed".
    EXPECT_EQ(RunModal([&data] { return RunLogOnDialog(nullptr, data); },
                       {TypeInto(IDC_LOGON_SERVER, "typed"), ClickControl(IDCANCEL)}),
              IDCANCEL);
    EXPECT_EQ(data.server, "kept");
}

TEST_F(TarvelTest, AConnectionNobodyAnswersFailsWithTheLibrarysText)
{
    Settings settings;
    LogOnData data;
    data.server = "127.0.0.1";
    data.port = 1; // nothing listens there
    data.user = "admin";
    data.password = "wrong";
    std::string error;
    // A failure is told in two ways that belong together: the answer is false and error holds a
    // text to show. The empty braces mean that no further options are passed.
    EXPECT_FALSE(Connect(settings, data, {}, error));
    EXPECT_FALSE(error.empty());
    MA_Destroy();
}

// The main window starts inside the screen's work area, whatever its size:
// on a small screen its title bar buttons and borders stay within reach.
TEST_F(TarvelTest, TheMainWindowStartsInsideTheWorkArea)
{
    struct Case
    {
        RECT screen, workArea, frame;
    };
    // The frame wants 1000 by 680 at (80, 60). On the first screen that fits. On the second it
    // keeps its size and is moved back: 1024 - 1000 gives left 24 and 728 - 680 gives top 48. The
    // third work area is only 800 by 580, so the frame takes all of it, starting at 20 and not at
    // the top of the screen.
    const Case cases[] = {
        {{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, {80, 60, 1080, 740}},
        {{0, 0, 1024, 768}, {0, 0, 1024, 728}, {24, 48, 1024, 728}},
        {{0, 0, 800, 600}, {0, 20, 800, 600}, {0, 20, 800, 600}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.screen.right);
        // The screen must be set before CreateFrame, which places the window. The Program is local
        // to the round, so its window is gone before the next screen is set.
        win32ui::SetScreen(c.screen, c.workArea);
        Settings settings;
        settings.address = "127.0.0.1";
        Program program(settings);
        ASSERT_TRUE(program.CreateFrame());
        RECT frame{};
        GetWindowRect(program.Frame(), &frame);
        EXPECT_EQ(frame.left, c.frame.left);
        EXPECT_EQ(frame.top, c.frame.top);
        EXPECT_EQ(frame.right, c.frame.right);
        EXPECT_EQ(frame.bottom, c.frame.bottom);
    }
}

// Gives each test a Program whose main window is created and shown, without a connection. Tests
// drive it through window messages and look at the result through its accessors or through
// functions the test plug-in exports.
class TarvelProgramTest : public win32ui::testing::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        UseLanguage(1033);
        settings_.address = "127.0.0.1";
        program_ = std::make_unique<Program>(settings_);
        // A failed ASSERT in SetUp keeps gtest from running the test body, so the tests may use
        // Frame() without checking it.
        ASSERT_TRUE(program_->CreateFrame());
        program_->Show();
        // What creating and showing the window posted is delivered here, so a test begins with
        // nothing of that left in the queue.
        win32ui::testing::PumpMessages();
    }
    void TearDown() override
    {
        // The program goes while the window model is still up, and the pump then delivers what its
        // end has posted. Some tests have already reset it; a second reset of an empty pointer
        // does nothing.
        program_.reset();
        win32ui::testing::PumpMessages();
        ModelTest::TearDown();
    }
    std::string Folder() const { return ProgramFolder(); }
    // The item of the main menu's popup titled title, by position; -1.
    static int PopupIndex(HMENU bar, const std::string& title)
    {
        // Titles are compared whole, with the ampersand: "&Reference" is found, "Reference" is
        // not. Where two popups share a title, the first one counts.
        for (int i = 0; i < GetMenuItemCount(bar); ++i)
        {
            char text[128] = {};
            GetMenuStringA(bar, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            if (title == text)
                return i;
        }
        return -1;
    }
    // Looks up an exported function of the good test plug-in by name. GetModuleHandle finds a
    // library only once it is loaded, so this gives null before LoadPlugin. A pointer from here is
    // good only while the library stays loaded; a test that replaces the program has to ask again.
    template <class F>
    F PluginCall(const char* name)
    {
        HMODULE lib = GetModuleHandle((Folder() + "/libtarvel_test_plugin_good.so").c_str());
        return lib != nullptr ? GetProcAddressAs<F>(lib, name) : nullptr;
    }

    // A test that needs other settings resets program_, changes these and builds a new Program;
    // none of them changes the settings under a living one.
    Settings settings_;
    std::unique_ptr<Program> program_;
};

TEST_F(TarvelProgramTest, TheMainWindowIsTheOneTheClientCoreLooksFor)
{
    char name[64] = {};
    GetClassNameA(program_->Frame(), name, sizeof name);
    EXPECT_NE(std::strstr(name, "Afx"), nullptr);
    char title[64] = {};
    GetWindowTextA(program_->Frame(), title, sizeof title);
    EXPECT_NE(std::strstr(title, "Tarvel"), nullptr);
    EXPECT_TRUE(IsWindowVisible(program_->Frame()));
}

TEST_F(TarvelProgramTest, APluginsMenuJoinsTheMainMenuAndItsCatalogOpensAsATab)
{
    // LoadPlugin takes the bare name from the settings; the file behind it is "lib", the name and
    // ".so" in that folder, as PluginCall spells it out.
    ASSERT_TRUE(program_->LoadPlugin(Folder(), "tarvel_test_plugin_good"));
    ASSERT_EQ(program_->Plugins().size(), 1u);
    HMENU bar = GetMenu(program_->Frame());
    const int at = PopupIndex(bar, "&Reference");
    ASSERT_GE(at, 0);
    HMENU popup = GetSubMenu(bar, at);
    ASSERT_EQ(GetMenuItemCount(popup), 1);
    const UINT id = GetMenuItemID(popup, 0);
    // Ids for plug-in items are given out from ID_PLUGIN_FIRST upwards, so the test takes the id
    // from the menu and does not assume one.
    EXPECT_GE(id, static_cast<UINT>(ID_PLUGIN_FIRST));

    // The module record the plug-in got: field 4 and the two windows.
    auto module = PluginCall<const _MODULE* (*)()>("TestPluginModule");
    ASSERT_NE(module, nullptr);
    EXPECT_STREQ(module()->exeName, "tarvel");
    EXPECT_EQ(module()->firstWindow, program_->View());
    EXPECT_EQ(module()->secondWindow, program_->Frame());

    // The menu choice reaches the plug-in, whose catalog becomes a tab.
    PostMessageA(program_->Frame(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
    // The command was only posted; the plug-in is called, and the tab made, inside this pump.
    win32ui::testing::PumpMessages();
    ASSERT_EQ(program_->TabCount(), 1);
    EXPECT_EQ(program_->TabAt(0)->title, "News agencies");
    auto catalog = PluginCall<HWND (*)()>("TestPluginCatalog");
    ASSERT_NE(catalog, nullptr);
    HWND list = catalog();
    EXPECT_EQ(program_->ActiveWindow(), list);
    EXPECT_TRUE(IsWindowVisible(list));
    EXPECT_EQ(ListView_GetItemCount(list), 3);
    // Window 1 of the module answers WM_MDIGETACTIVE with the active tab.
    BOOL maximised = TRUE;
    // maximised starts as TRUE, so the FALSE found afterwards proves that the view filled it in
    // and did not just return the window.
    EXPECT_EQ(reinterpret_cast<HWND>(
                  SendMessageA(program_->View(), WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximised))),
              list);
    EXPECT_FALSE(maximised);
    // The catalog's title is unique among the tabs.
    char title[128] = "News agencies";
    // The title is changed in place. 127 is one less than the array, which leaves room for the
    // closing NUL; the open tab already has the plain title, so the next free one ends in "(2)".
    Program::Services().CLIENT_MakeUniqueTitle(title, 127);
    EXPECT_STREQ(title, "News agencies (2)");
}

TEST_F(TarvelProgramTest, ACommandReachesThePluginWhoseMenuHoldsItWhateverTheOrder)
{
    // The first plug-in answers every command it is offered; the second's
    // item still opens the second's catalog, and the first's its own.
    ASSERT_TRUE(program_->LoadPlugin(Folder(), "tarvel_test_plugin_greedy"));
    // The order matters: the greedy plug-in comes first and would swallow the command if commands
    // were simply offered round in the order of loading.
    ASSERT_TRUE(program_->LoadPlugin(Folder(), "tarvel_test_plugin_good"));
    HMODULE greedy = GetModuleHandle((Folder() + "/libtarvel_test_plugin_greedy.so").c_str());
    ASSERT_NE(greedy, nullptr);
    auto greedyCommands = GetProcAddressAs<int (*)()>(greedy, "TestPluginGreedyCommands");
    ASSERT_NE(greedyCommands, nullptr);
    HMENU bar = GetMenu(program_->Frame());
    const UINT news = GetMenuItemID(GetSubMenu(bar, PopupIndex(bar, "&Reference")), 0);
    const UINT everything = GetMenuItemID(GetSubMenu(bar, PopupIndex(bar, "&Greedy")), 0);
    // The id alone tells whose command it is, so items of two plug-ins must never share one.
    ASSERT_NE(news, everything);

    PostMessageA(program_->Frame(), WM_COMMAND, MAKEWPARAM(news, 0), 0);
    win32ui::testing::PumpMessages();
    EXPECT_EQ(program_->TabCount(), 1) << "the news plug-in's command reached it";
    EXPECT_EQ(greedyCommands(), 0) << "and no other plug-in";

    PostMessageA(program_->Frame(), WM_COMMAND, MAKEWPARAM(everything, 0), 0);
    // An id no menu holds goes nowhere.
    PostMessageA(program_->Frame(), WM_COMMAND, MAKEWPARAM(ID_PLUGIN_FIRST + 999, 0), 0);
    win32ui::testing::PumpMessages();
    // Of the two commands just posted only the plug-in's own is counted. The stray id adds nothing
    // here and opens no tab.
    EXPECT_EQ(greedyCommands(), 1);
    EXPECT_EQ(program_->TabCount(), 1);
}

TEST_F(TarvelProgramTest, APluginsMenuIsBuiltAgainOnAConnectionInItsPlace)
{
    // A plug-in of the client core offers its items only while connected,
    // so the program builds the menus again when the connection comes.
    ASSERT_TRUE(program_->LoadPlugin(Folder(), "tarvel_test_plugin_good"));
    HMENU bar = GetMenu(program_->Frame());
    const int at = PopupIndex(bar, "&Reference");
    ASSERT_GE(at, 0);
    const int popups = GetMenuItemCount(bar);
    program_->OnConnection(true);
    EXPECT_EQ(GetMenuItemCount(bar), popups) << "the menu is there once";
    ASSERT_EQ(PopupIndex(bar, "&Reference"), at);
    // The popup and its item id are read anew after the rebuild, as handles taken from the menu
    // before it may no longer be valid.
    HMENU popup = GetSubMenu(bar, at);
    ASSERT_EQ(GetMenuItemCount(popup), 1);
    // The item of the menu built again reaches the plug-in.
    PostMessageA(program_->Frame(), WM_COMMAND, MAKEWPARAM(GetMenuItemID(popup, 0), 0), 0);
    win32ui::testing::PumpMessages();
    EXPECT_EQ(program_->TabCount(), 1);
}

// What the modeless dialog of the next test heard.
std::vector<UINT>* g_dialogCommands = nullptr;

// Notes the control id of each command while a test is listening and otherwise leaves everything
// to the dialog manager: FALSE means not handled, and TRUE for WM_INITDIALOG lets it set the first
// focus.
INT_PTR CALLBACK ModelessProc(HWND, UINT msg, WPARAM wParam, LPARAM)
{
    if (msg == WM_COMMAND && g_dialogCommands != nullptr)
        g_dialogCommands->push_back(LOWORD(wParam));
    return msg == WM_INITDIALOG ? TRUE : FALSE;
}

TEST_F(TarvelProgramTest, AModelessDialogGetsItsKeysAsADialogInTheProgramsLoop)
{
    // As the catalogs' find dialog: a top-level dialog of its own, owned by
    // the main window, whose Enter is its OK.
    std::vector<UINT> commands;
    g_dialogCommands = &commands;
    // Only the log-on dialog's template is borrowed. Its own procedure is not used, so its checks
    // do not run and an OK arrives here as a bare command.
    HWND dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(IDD_LOGON), program_->Frame(), &ModelessProc, 0);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOW);
    HWND edit = GetDlgItem(dialog, IDC_LOGON_USER);
    ASSERT_NE(edit, nullptr);
    SetFocus(edit);
    PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
    // A key for the main window's own view is no dialog's.
    PostMessageA(program_->View(), WM_KEYDOWN, VK_RETURN, 0);
    int taken = 0;
    int passed = 0;
    MSG msg;
    // PumpMessages would not do here: the program's loop shows each message to PreTranslate first,
    // and this loop does the same. A message it took must not be dispatched as well, or the key
    // would be handled twice.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        if (program_->PreTranslate(&msg))
        {
            ++taken;
            continue;
        }
        if (msg.message == WM_KEYDOWN)
            ++passed;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    EXPECT_NE(std::find(commands.begin(), commands.end(), static_cast<UINT>(IDOK)), commands.end());
    // Other messages of the dialog may be taken as well as the key, so this is a lower bound. Of
    // the two Enter keys posted one is taken for the dialog, which leaves exactly one to pass.
    EXPECT_GE(taken, 1);
    EXPECT_EQ(passed, 1) << "the view's key went to the view";
    // The pointer leads to a vector on this test's stack, so it is cleared before the test ends,
    // and before DestroyWindow can send the procedure anything more.
    g_dialogCommands = nullptr;
    DestroyWindow(dialog);
}

TEST_F(TarvelProgramTest, APluginCommandsHostGoesWhenNoCatalogWentIntoIt)
{
    ASSERT_TRUE(program_->LoadPlugin(Folder(), "tarvel_test_plugin_good"));
    HMENU bar = GetMenu(program_->Frame());
    HMENU popup = GetSubMenu(bar, PopupIndex(bar, "&Reference"));
    ASSERT_NE(popup, nullptr);
    // The test plug-in puts its list under the view itself, not in the host.
    PostMessageA(program_->Frame(), WM_COMMAND, MAKEWPARAM(GetMenuItemID(popup, 0), 0), 0);
    win32ui::testing::PumpMessages();
    ASSERT_EQ(program_->TabCount(), 1);
    // Goes through the direct children of the view, where the plug-in's list itself also sits. A
    // host made for the command and then left empty would turn up among them.
    for (HWND c = GetWindow(program_->View(), GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
    {
        char name[64] = {};
        GetClassNameA(c, name, sizeof name);
        EXPECT_STRNE(name, kHostClass) << "an unused host is left in the view";
    }
}

TEST_F(TarvelProgramTest, ConnectionEventsAndAlertsReachThePlugin)
{
    ASSERT_TRUE(program_->LoadPlugin(Folder(), "tarvel_test_plugin_good"));
    auto count = PluginCall<int (*)(int)>("TestPluginCount");
    ASSERT_NE(count, nullptr);
    PostMessageA(program_->Frame(), WM_TARVEL_STATUS, 1, 0);
    PostMessageA(program_->Frame(), WM_TARVEL_STATUS, 1, 0); // no change: told once
    // A block the library never gave away: delivered all the same, and
    // giving it back leaves it alone.
    std::vector<char> alert(17, 'x');
    // The size travels in wParam and the address in lParam. The message only points at the vector,
    // so the vector must live until the pump below has delivered it.
    PostMessageA(program_->Frame(), WM_TARVEL_ALERT, alert.size(), reinterpret_cast<LPARAM>(alert.data()));
    // The server's disconnect notice with an odd reason code is no connection.
    PostMessageA(program_->Frame(), WM_TARVEL_STATUS, 3, 0);
    PostMessageA(program_->Frame(), WM_TARVEL_STATUS, 0, 0);
    win32ui::testing::PumpMessages();
    // Traced through the posts 1, 1, 3, 0: the first is a connection, the second no change, 3 ends
    // the connection and 0 changes nothing more. So one connect in count(0) and one disconnect in
    // count(1), then one alert in count(2), with its 17 bytes in count(3).
    EXPECT_EQ(count(0), 1);
    EXPECT_EQ(count(1), 1);
    EXPECT_EQ(count(2), 1);
    EXPECT_EQ(count(3), 17);
    // A neighbour's data comes from the plug-in that has it.
    void* data = nullptr;
    EXPECT_EQ(Program::Services().CLIENT_GetDataFromNeighbor(nullptr, 3, &data), 1);
    EXPECT_STREQ(static_cast<const char*>(data), "from the test plug-in");
    EXPECT_EQ(Program::Services().CLIENT_GetDataFromNeighbor(nullptr, 4, &data), 0);
}

namespace
{
// The program's received-alert callback behind one that notes where the
// library handed each alert over, once the program's own has run.
class SeenAlerts
{
public:
    // The library takes a plain function without any context pointer, so the static callback needs
    // one shared object to find its list in.
    static SeenAlerts& Instance()
    {
        static SeenAlerts seen;
        return seen;
    }
    static void OnRecived(void* data, std::int32_t size)
    {
        // The program's own callback runs before the address is noted. Once WaitFor returns, the
        // alert has therefore already been posted to the window, or the failed post dealt with,
        // and a test may pump or check without a further wait.
        MainWindowCallbacks().received(data, size);
        SeenAlerts& s = Instance();
        std::lock_guard<std::mutex> lock(s.m_mutex);
        s.m_data.push_back(data);
        s.m_changed.notify_all();
    }
    // To be called before the next alert is sent, or an address from an earlier round satisfies
    // WaitFor at once.
    void Reset()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_data.clear();
    }
    // The first count alerts handed over; fewer when they did not come.
    std::vector<void*> WaitFor(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The condition also covers alerts that came before the wait began, and wake-ups without
        // cause. After 20 seconds the list is returned as it is, so a lost alert shows as a wrong
        // size in the caller and does not hang the run. The caller gets a copy, which later alerts
        // cannot change.
        m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return m_data.size() >= count; });
        return m_data;
    }

private:
    // Guards m_data, which the connection's thread fills while the test's thread reads and clears
    // it.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Addresses only: by the time a test looks at them the blocks may have been given back, so
    // they are compared or passed to MA_FreeKept but never read through.
    std::vector<void*> m_data;
};

// The program on a connection to the library's test peer, its window
// getting what the connection thread posts.
class TarvelAlertTest : public TarvelProgramTest
{
protected:
    void SetUp() override
    {
        TarvelProgramTest::SetUp();
        // The list outlives each test, so what an earlier one left in it goes before the peer can
        // send anything.
        SeenAlerts::Instance().Reset();
        server_ = peer_test::StartPeer(dir_, keys_, {});
        ASSERT_TRUE(peer_test::ConnectTo(dir_, keys_, *server_));
        ASSERT_EQ(MA_SetRecived(&SeenAlerts::OnRecived), 1);
        // Last, once the connection stands and the noting callback is in place: from here on what
        // the connection thread receives is posted to this frame.
        SetConnectionWindow(program_->Frame());
    }
    void TearDown() override
    {
        // Taken down from the window inwards: first nothing more is posted to the frame, then the
        // library's side ends, then the peer, and only then does the base class destroy the
        // window.
        SetConnectionWindow(nullptr);
        MA_Destroy();
        server_.reset();
        TarvelProgramTest::TearDown();
    }
    // A pushed alert whose binary field holds size bytes of a pattern.
    static std::string Pushed(std::size_t size, int seed)
    {
        // Each byte is i * 13 + seed, cut to 8 bits: with seed 1, byte 20 is 261 - 256 = 5. As 13
        // is odd, 256 bytes in a row run through every value, NUL included, and the seed makes
        // each alert differ from the next.
        std::vector<unsigned char> bytes(size);
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<unsigned char>(i * 13 + static_cast<std::size_t>(seed));
        CAlert alert;
        alert << std::string("MIVO") << std::string("Pushed") << seed << bytes;
        // The length is passed along because the data holds NUL bytes, at which a plain C string
        // would end.
        return std::string(alert.get_data(), alert.get_size());
    }

    // The keys are made from this folder, so it has to be declared before them; members are built
    // in order of declaration and destroyed in reverse.
    crypto_test::TempDir dir_{"tarvel-alerts"};
    peer_test::Keys keys_{dir_};
    std::unique_ptr<parlink_test::TestServer> server_;
};
} // namespace

TEST_F(TarvelAlertTest, AnAlertReachesThePluginInTheLibrarysOwnBlockAndIsGivenBackOnceDelivered)
{
    ASSERT_TRUE(program_->LoadPlugin(Folder(), "tarvel_test_plugin_good"));
    auto count = PluginCall<int (*)(int)>("TestPluginCount");
    auto last = PluginCall<const void* (*)(const std::string**)>("TestPluginLastAlert");
    ASSERT_NE(count, nullptr);
    ASSERT_NE(last, nullptr);
    // A notice, and a page of records as large as a first page of users.
    const std::size_t sizes[] = {200, std::size_t{4} << 20};
    int seed = 0;
    // The second size is 4 << 20, or 4194304 bytes. The seeds run 1, 2 and so also serve as the
    // number of alerts the plug-in should have counted by the end of each round.
    for (std::size_t size : sizes)
    {
        ++seed;
        SeenAlerts::Instance().Reset();
        const std::string sent = Pushed(size, seed);
        server_->SendToAll(0, sent, true);
        const std::vector<void*> seen = SeenAlerts::Instance().WaitFor(1);
        ASSERT_EQ(seen.size(), 1u) << size;
        win32ui::testing::PumpMessages();
        ASSERT_EQ(count(2), seed) << size;
        const std::string* bytes = nullptr;
        EXPECT_EQ(last(&bytes), seen[0]) << size << ": the library's block itself, not a copy of it";
        ASSERT_NE(bytes, nullptr);
        // The content is compared through the plug-in's own string, not through seen[0], since the
        // block has been given back by now.
        EXPECT_EQ(*bytes, sent) << size;
        EXPECT_EQ(MA_FreeKept(seen[0]), 0) << size << ": given back once delivered";
    }
}

TEST_F(TarvelAlertTest, AlertsStillQueuedWhenTheWindowGoesOrPostedToNoWindowAreGivenBack)
{
    // Posted, never delivered: the window goes first.
    for (int seed = 1; seed <= 3; ++seed)
        server_->SendToAll(0, Pushed(1000, seed), true);
    // Waits until all three are posted, and deliberately does not pump: the messages must still be
    // in the queue when the window goes.
    std::vector<void*> queued = SeenAlerts::Instance().WaitFor(3);
    ASSERT_EQ(queued.size(), 3u);
    // The handle is kept before the reset, as afterwards there is no Program to ask, and the
    // second half needs a window that no longer exists.
    const HWND gone = program_->Frame();
    program_.reset();
    for (void* block : queued)
        EXPECT_EQ(MA_FreeKept(block), 0) << "given back with the window";

    // The window the connection posts to is gone: the post fails.
    SetConnectionWindow(gone);
    SeenAlerts::Instance().Reset();
    server_->SendToAll(0, Pushed(1000, 4), true);
    // No pump is needed here: an address is noted only after the program's callback has returned,
    // so the failed post is already behind it.
    const std::vector<void*> failed = SeenAlerts::Instance().WaitFor(1);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(MA_FreeKept(failed[0]), 0) << "given back when the post failed";
}

TEST_F(TarvelProgramTest, APluginsStatusTextGoesToTheLastPartOfTheStatusLine)
{
    ASSERT_NE(Program::Services().CLIENT_SetStatusText, nullptr);
    const auto partText = [this](int part)
    {
        // SB_GETTEXTA carries no buffer size, so the array has to be longer than any text the
        // tests put into the status line.
        char text[128] = {};
        SendMessageA(program_->Status(), SB_GETTEXTA, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text));
        return std::string(text);
    };
    program_->SetStatus(0, "Connected to 127.0.0.1");
    Program::Services().CLIENT_SetStatusText("Audit log: Events found: 3");
    EXPECT_EQ(partText(2), "Audit log: Events found: 3");
    EXPECT_EQ(partText(0), "Connected to 127.0.0.1");
    // A null clears the plug-ins' part and is not taken for a text.
    Program::Services().CLIENT_SetStatusText(nullptr);
    EXPECT_EQ(partText(2), "");
}

TEST_F(TarvelProgramTest, APluginLoadedAfterTheConnectionCameHearsItOnce)
{
    // The connection's notice comes while the log-on still runs, before
    // any plug-in is loaded; the program then tells what it knows.
    PostMessageA(program_->Frame(), WM_TARVEL_STATUS, 1, 0);
    win32ui::testing::PumpMessages();
    ASSERT_TRUE(program_->Connected());
    ASSERT_TRUE(program_->LoadPlugin(Folder(), "tarvel_test_plugin_good"));
    auto count = PluginCall<int (*)(int)>("TestPluginCount");
    ASSERT_NE(count, nullptr);
    // Loading alone tells the plug-in nothing, even though the program is connected by then.
    EXPECT_EQ(count(0), 0);
    // For the program this is no change, as it is connected already. What decides is whether this
    // plug-in has heard of it, so the call still reaches it; a repeat, by call or by message, does
    // not.
    program_->OnConnection(true);
    EXPECT_EQ(count(0), 1) << "told at last";
    program_->OnConnection(true);
    PostMessageA(program_->Frame(), WM_TARVEL_STATUS, 1, 0);
    win32ui::testing::PumpMessages();
    EXPECT_EQ(count(0), 1) << "and only once";
    program_->OnConnection(false);
    EXPECT_EQ(count(1), 1);
}

TEST_F(TarvelProgramTest, StartedPluginsRunTheirStartUpStepOnceConnectedAndAgainAfterConnect)
{
    // As the program starts them after the log-on: loaded, database
    // checked, connection told, then the start-up step.
    program_.reset();
    win32ui::testing::PumpMessages();
    // StartPlugins takes its names from the settings, so they are set before the new Program is
    // built. Both must load, and the log checked below is that of the second.
    settings_.plugins = {"tarvel_test_plugin_greedy", "tarvel_test_plugin_good"};
    program_ = std::make_unique<Program>(settings_);
    ASSERT_TRUE(program_->CreateFrame());
    program_->Show();
    LogOnData typed;
    typed.server = "hestor.example";
    typed.port = 7001;
    typed.user = "admin";
    typed.password = "secret";
    program_->SetLogOn(typed);
    program_->StartPlugins(Folder());
    ASSERT_EQ(program_->Plugins().size(), 2u);
    auto calls = PluginCall<const char* (*)()>("TestPluginCalls");
    ASSERT_NE(calls, nullptr);
    // The log shows the order: the database is checked before the plug-in hears of the connection,
    // and its start-up step runs last, when it may rely on both.
    EXPECT_STREQ(calls(), "check connect run ");
    const auto partText = [this](int part)
    {
        char text[128] = {};
        SendMessageA(program_->Status(), SB_GETTEXTA, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text));
        return std::string(text);
    };
    // The server typed into the log-on dialog, not the settings' one.
    EXPECT_EQ(partText(0), "Connected to hestor.example");
    EXPECT_TRUE(program_->LastLogOn().password.empty()) << "the password is not kept";
    HMENU bar = GetMenu(program_->Frame());
    EXPECT_EQ(GetMenuState(bar, ID_FILE_CONNECT, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(GetMenuState(bar, ID_FILE_DISCONNECT, MF_BYCOMMAND) & MF_GRAYED, 0u);

    // File > Disconnect: told at once, the status line cleared.
    program_->SetStatus(1, "Database checked");
    program_->SetStatus(2, "Audit log: Events found: 3");
    // Sent and not posted, so the command is done when the call returns and the state can be
    // checked without a pump.
    SendMessageA(program_->Frame(), WM_COMMAND, MAKEWPARAM(ID_FILE_DISCONNECT, 0), 0);
    EXPECT_FALSE(program_->Connected());
    EXPECT_STREQ(calls(), "check connect run disconnect ");
    EXPECT_EQ(partText(0), "Not connected");
    EXPECT_EQ(partText(1), "");
    EXPECT_EQ(partText(2), "");
    EXPECT_EQ(GetMenuState(bar, ID_FILE_CONNECT, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(GetMenuState(bar, ID_FILE_DISCONNECT, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));

    // File > Connect... offers the last log-on; cancelled, nothing changes.
    EXPECT_EQ(RunModal(
                  [this]
                  {
                      SendMessageA(program_->Frame(), WM_COMMAND, MAKEWPARAM(ID_FILE_CONNECT, 0), 0);
                      // The menu command has no result that tells how the dialog ended, so a fixed
                      // value is returned. The proof lies in the steps run inside the dialog and
                      // in the checks after it.
                      return INT_PTR{IDCANCEL};
                  },
                  {[](HWND modal)
                   {
                       char text[64] = {};
                       GetDlgItemTextA(modal, IDC_LOGON_SERVER, text, sizeof text);
                       EXPECT_STREQ(text, "hestor.example");
                       GetDlgItemTextA(modal, IDC_LOGON_PORT, text, sizeof text);
                       EXPECT_STREQ(text, "7001");
                       GetDlgItemTextA(modal, IDC_LOGON_USER, text, sizeof text);
                       EXPECT_STREQ(text, "admin");
                       GetDlgItemTextA(modal, IDC_LOGON_PASSWORD, text, sizeof text);
                       EXPECT_STREQ(text, "");
                   },
                   ClickControl(IDCANCEL)}),
              IDCANCEL);
    EXPECT_FALSE(program_->Connected());
    // Connected again, the plug-ins hear it as at start.
    program_->PluginsConnected();
    EXPECT_STREQ(calls(), "check connect run disconnect check connect run ");
}

TEST_F(TarvelProgramTest, APluginGetsANameRecordOnlyWhenTheSettingsNameItsServerModule)
{
    ASSERT_TRUE(program_->LoadPlugin(Folder(), "tarvel_test_plugin_good"));
    auto database = PluginCall<const char* (*)()>("TestPluginDatabase");
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(database(), nullptr) << "without a setting the plug-in keeps the module it was built for";
    // The module's name is handed over when the plug-in is loaded, so the old program must go
    // before a new setting can show.
    program_.reset();
    win32ui::testing::PumpMessages();

    // The key is the plug-in's bare name, the same as in the plug-in list and in its "[Plugin
    // name]" section.
    settings_.pluginDatabases["tarvel_test_plugin_good"] = "MIVO_AUDIT";
    program_ = std::make_unique<Program>(settings_);
    ASSERT_TRUE(program_->CreateFrame());
    ASSERT_TRUE(program_->LoadPlugin(Folder(), "tarvel_test_plugin_good"));
    // Looked up a second time because the library went with the first program and may now lie at
    // another address.
    database = PluginCall<const char* (*)()>("TestPluginDatabase");
    ASSERT_NE(database, nullptr);
    ASSERT_NE(database(), nullptr);
    EXPECT_STREQ(database(), "MIVO_AUDIT");
}

TEST_F(TarvelProgramTest, APluginThatThrowsOrIsMissingIsShownAndLeftOut)
{
    // A plug-in's exception must not leave LoadPlugin: it becomes a box with the exception's text
    // and the answer false. The missing library takes the same way with another text, and neither
    // may leave an entry or a menu behind.
    ExpectMessageBox(IDOK, "Tarvel", "access is not granted");
    EXPECT_FALSE(program_->LoadPlugin(Folder(), "tarvel_test_plugin_throwing"));
    ExpectMessageBox(IDOK, "Tarvel", "cannot be loaded");
    EXPECT_FALSE(program_->LoadPlugin(Folder(), "no_such_plugin"));
    EXPECT_TRUE(program_->Plugins().empty());
    EXPECT_EQ(PopupIndex(GetMenu(program_->Frame()), "&Reference"), -1);
}

TEST_F(TarvelProgramTest, APluginThatAsksToBeUnloadedLeavesWithItsMenuAndTabs)
{
    ASSERT_TRUE(program_->LoadPlugin(Folder(), "tarvel_test_plugin_good"));
    HMENU bar = GetMenu(program_->Frame());
    const UINT id = GetMenuItemID(GetSubMenu(bar, PopupIndex(bar, "&Reference")), 0);
    PostMessageA(program_->Frame(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
    win32ui::testing::PumpMessages();
    ASSERT_EQ(program_->TabCount(), 1);
    Program::Services().CLIENT_Notify(program_->Plugins()[0]->module.programHandle, 9, 0, 0, 0);
    win32ui::testing::PumpMessages();
    // The entry stays in the list and is only marked as inactive, so Plugins()[0] can still be
    // read. Code that walks the list has to look at this flag.
    EXPECT_FALSE(program_->Plugins()[0]->active);
    EXPECT_EQ(program_->TabCount(), 0);
    EXPECT_EQ(PopupIndex(bar, "&Reference"), -1);
}

// ------------------------------------------------------------ the options window

// A click on the list's entry index, as a person chooses a page.
win32ui::testing::Step ChoosePage(int index)
{
    // The index is captured by value, as the step runs later, inside the modal loop, when the
    // arguments of ChoosePage are gone.
    return [index](HWND modal)
    {
        HWND list = GetDlgItem(modal, IDC_OPTIONS_PAGES);
        ASSERT_NE(list, nullptr);
        RECT item{};
        ASSERT_NE(SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)),
                  LB_ERR);
        // A real click in the middle of the entry is used because LB_SETCURSEL would move the
        // selection without sending LBN_SELCHANGE, and the dialog would not learn of the change.
        win32ui::input::ClickAt(list, POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2});
        win32ui::testing::PumpMessages();
    };
}

std::vector<std::string> PageTitles(HWND modal)
{
    std::vector<std::string> titles;
    HWND list = GetDlgItem(modal, IDC_OPTIONS_PAGES);
    for (LRESULT i = 0; i < SendMessageA(list, LB_GETCOUNT, 0, 0); ++i)
    {
        char text[128] = {};
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        titles.emplace_back(text);
    }
    return titles;
}

// The page windows of the options window: the direct children that are neither the list, the area nor a button.
std::vector<HWND> PageWindows(HWND modal)
{
    std::vector<HWND> pages;
    for (HWND c = GetWindow(modal, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
    {
        // Pages are recognised by what they are not. A new control placed directly on the options
        // window must be added to this condition, or the tests will count it as a page.
        const int id = GetDlgCtrlID(c);
        if (id != IDC_OPTIONS_PAGES && id != IDC_OPTIONS_AREA && id != IDOK && id != IDCANCEL)
            pages.push_back(c);
    }
    return pages;
}

// Also checks that no second page is visible. Null when none is, so callers assert on the result
// before they use it.
HWND VisiblePage(HWND modal)
{
    HWND shown = nullptr;
    for (HWND page : PageWindows(modal))
        if (IsWindowVisible(page))
        {
            EXPECT_EQ(shown, nullptr) << "two pages shown at once";
            shown = page;
        }
    return shown;
}

// The edit of a test plug-in's page.
HWND PageEdit(HWND page)
{
    return GetDlgItem(page, 100);
}

// Adds the good test plug-in, which brings two pages, numbered 1 and 2 in its log, and keeps a log
// of the calls made to them.
class TarvelOptionsTest : public TarvelProgramTest
{
protected:
    void SetUp() override
    {
        TarvelProgramTest::SetUp();
        ASSERT_TRUE(program_->LoadPlugin(Folder(), "tarvel_test_plugin_good"));
        takeLog_ = PluginCall<const char* (*)()>("TestPluginTakePageLog");
        saved_ = PluginCall<const char* (*)(int)>("TestPluginSaved");
        ASSERT_NE(takeLog_, nullptr);
        ASSERT_NE(saved_, nullptr);
    }
    // Reading the log also empties it, so each check sees only the calls since the last one. A
    // step that leaves out its check passes those lines on to the next.
    std::string Log() { return takeLog_(); }
    INT_PTR Run(std::vector<win32ui::testing::Step> steps)
    {
        return RunModal([this] { return program_->RunOptions(); }, std::move(steps));
    }
    const char* (*takeLog_)() = nullptr;
    const char* (*saved_)(int) = nullptr;
};

TEST_F(TarvelOptionsTest, PluginPagesAreShownOneAtATimeFilledOnceAndCheckedBeforeAnySave)
{
    // The page handles are kept outside the steps so that later steps can tell that the same
    // window is shown again and not a new one.
    HWND fonts = nullptr;
    HWND news = nullptr;
    HWND limits = nullptr;
    ExpectMessageBox(IDOK, "Limits", "not given");
    const INT_PTR result = Run({
        [&](HWND modal)
        {
            EXPECT_EQ(PageTitles(modal), (std::vector<std::string>{"Fonts", "News sources", "Limits"}));
            const std::vector<HWND> pages = PageWindows(modal);
            EXPECT_EQ(pages.size(), 3u);
            for (HWND page : pages)
            {
                EXPECT_EQ(GetParent(page), modal);
                EXPECT_TRUE(GetWindowLongPtrA(page, GWL_STYLE) & WS_CHILD);
            }
            fonts = VisiblePage(modal);
            ASSERT_NE(fonts, nullptr);
            EXPECT_NE(GetDlgItem(fonts, IDC_FONT_TEXT_FACE), nullptr) << "the program's own page comes first";
            // A page is filled when it is first chosen, so only the program's own page has been
            // set up at this point.
            EXPECT_EQ(Log(), "") << "no plug-in page is filled before it is shown";
        },
        ChoosePage(1),
        [&](HWND modal)
        {
            news = VisiblePage(modal);
            ASSERT_NE(news, nullptr);
            EXPECT_NE(win32ui::testing::FindControlByText(news, "News sources"), nullptr);
            EXPECT_EQ(Log(), "fill 1\n");
            char text[32] = {};
            GetWindowTextA(PageEdit(news), text, sizeof text);
            EXPECT_STREQ(text, "Wire") << "filled from what the plug-in keeps";
            SetWindowTextA(PageEdit(news), "Telegraph");
        },
        ChoosePage(2),
        [&](HWND modal)
        {
            limits = VisiblePage(modal);
            ASSERT_NE(limits, nullptr);
            EXPECT_NE(win32ui::testing::FindControlByText(limits, "Limits"), nullptr);
            SetWindowTextA(PageEdit(limits), "25");
        },
        ChoosePage(1),
        [&](HWND modal)
        {
            EXPECT_EQ(VisiblePage(modal), news);
            EXPECT_EQ(Log(), "fill 2\nrefresh 1\n") << "shown again: refreshed, not filled";
        },
        // The second page refuses: the window stays, on that page, and
        // nothing is saved.
        ClickControl(IDOK),
        [&](HWND modal)
        {
            EXPECT_TRUE(IsWindow(modal));
            EXPECT_EQ(VisiblePage(modal), limits);
            EXPECT_EQ(SendDlgItemMessageA(modal, IDC_OPTIONS_PAGES, LB_GETCURSEL, 0, 0), 2);
            // Both pages are checked and the second refuses, so no save follows. The window then
            // turns from the first page to the refusing one, which counts as showing it again and
            // brings the refresh. The plug-in still holds "Wire" although the control already says
            // "Telegraph".
            EXPECT_EQ(Log(), "check 1 1\ncheck 2 1\nrefresh 2\n");
            EXPECT_STREQ(saved_(1), "Wire");
        },
        ClickControl(IDOK),
    });
    EXPECT_EQ(result, IDOK);
    // Nothing was changed between the two clicks; this time the test page agrees. All checks come
    // before the first save, so a refusal can never leave one page saved and another not.
    EXPECT_EQ(Log(), "check 1 1\ncheck 2 1\nsave 1\nsave 2\n");
    EXPECT_STREQ(saved_(1), "Telegraph");
    EXPECT_STREQ(saved_(2), "25");
    EXPECT_FALSE(IsWindow(news)) << "the pages go with the options window";
}

TEST_F(TarvelOptionsTest, CancelSavesNothingAndAPageNeverShownIsNeitherCheckedNorSaved)
{
    EXPECT_EQ(Run({ChoosePage(1), [](HWND modal) { SetWindowTextA(PageEdit(VisiblePage(modal)), "Changed"); },
                   ClickControl(IDCANCEL)}),
              IDCANCEL);
    // Page 1 was filled and edited, but Cancel brings neither a check nor a save; page 2 was never
    // opened and is missing from the log altogether.
    EXPECT_EQ(Log(), "fill 1\n");
    EXPECT_STREQ(saved_(1), "Wire");

    // Filled only when shown: the unseen pages keep what they hold, and
    // the refusing page is never asked.
    EXPECT_EQ(Run({ClickControl(IDOK)}), IDOK);
    EXPECT_EQ(Log(), "");
    auto fontOf = PluginCall<const char* (*)()>("TestPluginTextFont");
    ASSERT_NE(fontOf, nullptr);
    EXPECT_STREQ(fontOf(), "") << "unchanged fonts are not handed round";
    EXPECT_STREQ(saved_(1), "Wire");
    EXPECT_STREQ(saved_(2), "10");
}

TEST_F(TarvelOptionsTest, APluginWhoseCallFailsOrAnswersNoPagesAddsNone)
{
    auto setAnswer = PluginCall<void (*)(int)>("TestPluginSetPagesAnswer");
    ASSERT_NE(setAnswer, nullptr);
    struct Case
    {
        int answer;
        std::vector<std::string> titles;
    };
    // 0 and -1 both mean no pages, whatever the plug-in set up before answering. In each row the
    // program's own Fonts page remains and the window still opens and closes with OK, so one
    // plug-in cannot keep a person from the options.
    const Case cases[] = {
        {0, {"Fonts"}},
        {-1, {"Fonts"}},
        {2, {"Fonts"}},           // it threw: shown, and no page of it
        {3, {"Fonts", "Limits"}}, // a page without a window is left out
    };
    for (const Case& c : cases)
    {
        setAnswer(c.answer);
        // Only the answer that makes the plug-in throw brings up a box; in the other rows nothing
        // is shown.
        if (c.answer == 2)
            ExpectMessageBox(IDOK, "Tarvel", "cannot be built");
        EXPECT_EQ(Run({[&c](HWND modal) { EXPECT_EQ(PageTitles(modal), c.titles) << c.answer; }, ClickControl(IDOK)}),
                  IDOK)
            << c.answer;
    }
}

TEST_F(TarvelOptionsTest, APluginLeftOutWhileTheWindowIsOpenIsCalledNoMore)
{
    EXPECT_EQ(Run({ChoosePage(1),
                   [this](HWND)
                   {
                       // Takes the entry of the first fill away, so that the empty log at the end
                       // speaks only of the time after the plug-in was left out.
                       EXPECT_EQ(Log(), "fill 1\n");
                       Program::Services().CLIENT_Notify(program_->Plugins()[0]->module.programHandle, 9, 0, 0, 0);
                       win32ui::testing::PumpMessages();
                       ASSERT_FALSE(program_->Plugins()[0]->active);
                   },
                   ChoosePage(2), ClickControl(IDOK)}),
              IDOK);
    // The log is read through a function inside the plug-in's library, so leaving a plug-in out
    // must not unload that library while its pages are still on the screen.
    EXPECT_EQ(Log(), "") << "neither filled, checked nor saved";
}

TEST_F(TarvelOptionsTest, TheFontsPageRefusesABadSizeAndHandsTheNewFontsToThePlugins)
{
    // Opened from the program's own menu.
    HMENU file = GetSubMenu(GetMenu(program_->Frame()), 0);
    char text[64] = {};
    GetMenuStringA(file, ID_FILE_OPTIONS, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&Options...");
    auto fontOf = PluginCall<const char* (*)()>("TestPluginTextFont");
    ASSERT_NE(fontOf, nullptr);

    // Read before the window opens, to be compared with what the page shows in its first step.
    const FontChoice before = DescribeFont(program_->Fonts().FontTextData());
    EXPECT_FALSE(before.face.empty());
    // Makes a step that fills one edit. The edits sit on the page and not directly on the options
    // window, so FindControl is given the window and looks below it.
    auto set = [](int id, const char* value)
    { return [id, value](HWND modal) { SetWindowTextA(win32ui::testing::FindControl(modal, id), value); }; };
    // The two boxes are expected in the order they come: size 3 is below the least of 6, and once
    // that is set to 12 the next OK stops at a title font name made only of blanks.
    ExpectMessageBox(IDOK, "Options", "6 to 72");
    ExpectMessageBox(IDOK, "Options", "name of the font");
    EXPECT_EQ(
        RunModal(
            [this]
            {
                SendMessageA(program_->Frame(), WM_COMMAND, MAKEWPARAM(ID_FILE_OPTIONS, 0), 0);
                return INT_PTR{IDOK};
            },
            {
                [&](HWND modal)
                {
                    char face[64] = {};
                    GetWindowTextA(win32ui::testing::FindControl(modal, IDC_FONT_TEXT_FACE), face, sizeof face);
                    EXPECT_EQ(face, before.face) << "filled with the fonts in use";
                },
                set(IDC_FONT_TEXT_FACE, "DejaVu Sans"),
                set(IDC_FONT_TEXT_SIZE, "3"),
                ClickControl(IDOK),
                set(IDC_FONT_TEXT_SIZE, "12"),
                set(IDC_FONT_TITLE_FACE, "   "),
                ClickControl(IDOK),
                [](HWND modal) { EXPECT_EQ(GetFocus(), win32ui::testing::FindControl(modal, IDC_FONT_TITLE_FACE)); },
                set(IDC_FONT_TITLE_FACE, "DejaVu Serif"),
                set(IDC_FONT_TITLE_SIZE, "9"),
                ClickControl(IDOK),
            }),
        IDOK);
    // Read back after the window has closed: the values of the last OK are in force, and nothing
    // of the two refused tries, neither the 3 nor the blank name, has stayed.
    const FontChoice textFont = DescribeFont(program_->Fonts().FontTextData());
    EXPECT_EQ(textFont.face, "DejaVu Sans");
    EXPECT_EQ(textFont.points, 12);
    const FontChoice titleFont = DescribeFont(program_->Fonts().FontColHeaders());
    EXPECT_EQ(titleFont.face, "DejaVu Serif");
    EXPECT_EQ(titleFont.points, 9);
    EXPECT_STREQ(fontOf(), "DejaVu Sans 12") << "the plug-in got the new set";
}

} // namespace
} // namespace tarvel
