// The program end to end, as a person meets it: hestor on the test cluster
// (catalog_e2e_test.sh starts it and passes its facts in the environment;
// elsewhere the test skips), the program's windows under the presenter
// with no display, the log-on typed into the dialog's peers (first a wrong
// password, then the first administrator's), the news plug-in built on the
// client core loaded, its menu item chosen on the Qt menu bar, and its
// catalog tab showing one row per row of dbo.NEWS_AGENCY.
#include <commctrl.h>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <strings.h>

#include "LogOn.h"
#include "Program.h"
#include "TarvelIds.h"
#include "parlink/parlink.h"
#include "qtpresenter/Peers.h"
#include "qtpresenter/Presenter.h"
#include "rowvane.h"
#include "win32ui/Presenter.h"
#include "win32ui/testing/TestKit.h"

extern "C" const char* __lsan_default_suppressions()
{
    // Fontconfig's cache lives as long as the process; not ours.
    return "leak:libfontconfig.so\n";
}

namespace tarvel
{
namespace
{

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The texts of a "|"-separated list.
std::multiset<std::string> SplitBars(const std::string& text)
{
    std::multiset<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, '|');)
        if (!part.empty())
            parts.insert(part);
    return parts;
}

// The one "MultiList" under root, or null.
HWND FindList(HWND root)
{
    HWND found = nullptr;
    EnumChildWindows(
        root,
        [](HWND hwnd, LPARAM out) -> BOOL
        {
            char name[32] = {};
            GetClassNameA(hwnd, name, sizeof name);
            if (std::string(name) == "MultiList")
            {
                *reinterpret_cast<HWND*>(out) = hwnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

class TarvelCatalog : public win32ui::testing::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        if (Env("TARVEL_E2E_RUN").empty())
            GTEST_SKIP() << "runs under catalog_e2e_test.sh";
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        qtpresenter::Options options;
        options.systemDialogs = false;
        ASSERT_TRUE(qtpresenter::Start(options));
    }
    void TearDown() override
    {
        if (qtpresenter::Running())
            qtpresenter::Stop();
        ModelTest::TearDown();
    }
    // known: faults of this window that are still open (the menu walk's
    // list of known faults holds the same), printed rather than failed.
    static void Shot(HWND top, const char* name, std::initializer_list<const char*> known = {})
    {
        EXPECT_TRUE(qtpresenter::SaveScreenshot(top, std::string(TARVEL_SCREENSHOTS) + "/" + name + ".png"));
        // What a person would see broken in it: a cut text, a child outside
        // its parent, a list without room for rows.
        for (const qtpresenter::LayoutFault& fault : qtpresenter::CheckLayout(top))
        {
            const std::string text = qtpresenter::Describe(fault);
            bool isKnown = false;
            for (const char* k : known)
                isKnown = isKnown || text.find(k) != std::string::npos;
            if (isKnown)
                std::printf("KNOWN %s: %s\n", name, text.c_str());
            else
                ADD_FAILURE() << name << ": " << text;
        }
    }
    // Types text into the control's peer as a person would.
    static void TypeIntoPeer(HWND dialog, int id, const std::string& text)
    {
        QWidget* peer = qtpresenter::PeerOf(GetDlgItem(dialog, id));
        ASSERT_NE(peer, nullptr);
        QTest::mouseClick(peer, Qt::LeftButton);
        if (auto* edit = qobject_cast<QLineEdit*>(peer))
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(peer, Qt::Key_Delete);
        QTest::keyClicks(peer, QString::fromStdString(text));
    }
    static void ClickPeer(HWND window)
    {
        QWidget* peer = qtpresenter::PeerOf(window);
        ASSERT_NE(peer, nullptr);
        QTest::mouseClick(peer, Qt::LeftButton);
    }
    // As the program starts plug-ins once connected: each loaded from the
    // program's folder, then started as a log-on starts them.
    static void StartPlugins(Program& program, const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            EXPECT_TRUE(program.LoadPlugin(Env("TARVEL_E2E_PROGRAM"), name)) << name;
        program.PluginsConnected();
        win32ui::testing::PumpMessages();
        qtpresenter::Sync();
    }
    // The action of that text in the list (null: none), with every text
    // seen for a failure's message.
    static QAction* Find(const QList<QAction*>& actions, const QString& text, QStringList& seen)
    {
        QAction* found = nullptr;
        for (QAction* a : actions)
        {
            seen << a->text();
            if (a->text() == text)
                found = a;
        }
        return found;
    }
    // The windows the back office's start shows once connected, answered
    // as a person does: the notice of expiring authorizations (Close) and
    // the box of changed administrators (OK). False for any other: the
    // settings editor is beside the program, so the box that it is off is
    // a failure.
    static bool AnswerStartWindow(HWND modal)
    {
        char caption[256] = {};
        GetWindowTextA(modal, caption, sizeof caption);
        const bool box = win32ui::IsMessageBoxWindow(modal);
        if (box && std::string(caption) == "The list of administrators has been changed")
        {
            EndDialog(modal, IDOK);
            return true;
        }
        if (!box && std::string(caption) == "Expiring authorizations" && GetDlgItem(modal, 40250) != nullptr)
        {
            SendMessageA(modal, WM_COMMAND, MAKEWPARAM(40250, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(modal, 40250)));
            return true;
        }
        return false;
    }
    static QList<QAction*> MenuBarActions(Program& program)
    {
        auto* bar = qtpresenter::PeerOf(program.Frame())->findChild<QMenuBar*>();
        return bar != nullptr ? bar->actions() : QList<QAction*>();
    }
    // The menu of that title on the menu bar, shown as a person opens it;
    // null where it is not there (titles: what the bar holds).
    static QMenu* OpenMenu(Program& program, const QString& title, QStringList& titles)
    {
        QAction* top = Find(MenuBarActions(program), title, titles);
        if (top == nullptr || top->menu() == nullptr)
            return nullptr;
        emit top->menu()->aboutToShow();
        return top->menu();
    }
    static std::string Joined(const QStringList& texts)
    {
        return texts.join(QStringLiteral(", ")).toStdString();
    }
    // The first administrator's password, as the script wrote it in the run
    // folder (empty where it did not).
    static std::string AdminPassword()
    {
        std::ifstream file(Env("TARVEL_E2E_RUN") + "/admin/password");
        std::string password;
        std::getline(file, password);
        return password;
    }
    // The run folder's settings, the program in English.
    static Settings EnglishSettings()
    {
        Settings settings = ReadSettings(Env("TARVEL_E2E_RUN") + "/Tarvel.ini");
        settings.language = 1033;
        SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
        return settings;
    }
    // The log-on of the settings' server, port and user.
    static LogOnData LogOnOf(const Settings& settings)
    {
        LogOnData logon;
        logon.server = settings.address;
        logon.port = settings.port;
        logon.user = settings.user;
        return logon;
    }
    // Once connected: the start's windows answered, any other a failure
    // (answered too, so that nothing hangs).
    static bool OnlyStartWindows(HWND modal)
    {
        if (AnswerStartWindow(modal))
            return true;
        ADD_FAILURE() << "an unexpected modal window:\n" << win32ui::testing::WindowTree(modal);
        EndDialog(modal, IDOK);
        return true;
    }
    // Messages pumped and the presenter synced until done, or about five
    // seconds.
    static void Settle(const std::function<bool()>& done)
    {
        for (int round = 0; round < 200 && !done(); ++round)
        {
            win32ui::testing::PumpMessages();
            qtpresenter::Sync();
            Sleep(25);
        }
    }
    // The list's peer is a visible table of that many rows.
    static void ExpectPeerRows(HWND list, int rows)
    {
        auto* view = qobject_cast<QTableView*>(qtpresenter::PeerOf(list));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->model()->rowCount(), rows);
        EXPECT_TRUE(view->isVisible());
    }
    // Connected as the log-on dialog connects, then started as the program
    // starts once connected: its plug-ins from its folder, the start's
    // windows answered and any other a failure.
    static void ConnectAndStart(Program& program, const Settings& settings, const LogOnData& logon)
    {
        SetConnectionWindow(program.Frame());
        std::string error;
        ASSERT_TRUE(Connect(settings, logon, MainWindowCallbacks(), error)) << error;
        win32ui::SetModalIdleHandler(OnlyStartWindows);
        program.SetLogOn(logon);
        program.Show();
        program.StartPlugins(Env("TARVEL_E2E_PROGRAM"));
    }
    // As File > Exit ends the program once the plug-ins are started.
    static void EndProgram(std::unique_ptr<Program>& program)
    {
        SetConnectionWindow(nullptr);
        program->EndPlugins();
        win32ui::SetModalIdleHandler({});
        Disconnect();
        program.reset();
        MA_Destroy();
    }
};

TEST_F(TarvelCatalog, TheFirstAdministratorOpensTheNewsAgenciesOfTheServer)
{
    const std::string password = AdminPassword();
    ASSERT_FALSE(password.empty());

    Settings settings = EnglishSettings();
    ASSERT_FALSE(settings.user.empty());
    Program program(settings);
    ASSERT_TRUE(program.CreateFrame());

    LogOnData logon = LogOnOf(settings);
    std::size_t step = 0;
    win32ui::SetModalIdleHandler(
        [&](HWND modal)
        {
            qtpresenter::Sync();
            switch (step++)
            {
            case 0:
                TypeIntoPeer(modal, IDC_LOGON_PASSWORD, "not-the-password");
                ClickPeer(GetDlgItem(modal, IDOK));
                return true;
            case 1:
                // The refusal is a real box; its OK peer closes it.
                EXPECT_TRUE(win32ui::IsMessageBoxWindow(modal));
                Shot(modal, "tarvel-logon-refused");
                ClickPeer(GetDlgItem(modal, IDOK));
                return true;
            case 2:
                EXPECT_FALSE(win32ui::IsMessageBoxWindow(modal));
                TypeIntoPeer(modal, IDC_LOGON_PASSWORD, password);
                ClickPeer(GetDlgItem(modal, IDOK));
                return true;
            default:
                ADD_FAILURE() << "a modal window is still open:\n" << win32ui::testing::WindowTree(modal);
                EndDialog(modal, IDCANCEL);
                return true;
            }
        });
    const bool connected = LogOnAndConnect(nullptr, settings, logon, {});
    // From here on no box is expected: one that comes fails the test with
    // its text (the message-box log) and is answered, so nothing hangs.
    win32ui::SetModalIdleHandler(
        [](HWND modal)
        {
            ADD_FAILURE() << "an unexpected modal window:\n" << win32ui::testing::WindowTree(modal);
            EndDialog(modal, IDOK);
            return true;
        });
    ASSERT_TRUE(connected);
    EXPECT_EQ(step, 3u);
    const auto boxes = win32ui::MessageBoxLog();
    ASSERT_GE(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Connection is not established");
    EXPECT_EQ(boxes[0].answer, IDOK);

    program.Show();
    // The program folder the script laid out: the program and the plug-in.
    StartPlugins(program, {"tarvel_test_plugin_news"});

    // The plug-in's menu is on the Qt menu bar; its item opens the catalog.
    QStringList titles;
    QMenu* reference = OpenMenu(program, QStringLiteral("&Reference"), titles);
    ASSERT_NE(reference, nullptr) << "the plug-in's menu is not on the menu bar: " << Joined(titles);
    QStringList items;
    QAction* news = Find(reference->actions(), QStringLiteral("&News agencies"), items);
    ASSERT_NE(news, nullptr);
    EXPECT_TRUE(news->isEnabled());
    news->trigger();
    win32ui::testing::PumpMessages();
    qtpresenter::Sync();

    ASSERT_EQ(program.TabCount(), 1);
    EXPECT_NE(program.TabAt(0)->title.find("News agencies"), std::string::npos) << program.TabAt(0)->title;
    HWND list = FindList(program.ActiveWindow());
    if (list == nullptr)
        list = FindList(program.View());
    ASSERT_NE(list, nullptr) << win32ui::testing::WindowTree(program.Frame());
    // One row per news agency (row 0 is the title row), each agency's name
    // in the second column.
    const std::multiset<std::string> expected = SplitBars(Env("TARVEL_E2E_AGENCIES"));
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(GetNRows(list) - 1, static_cast<int>(expected.size()));
    std::multiset<std::string> shown;
    for (int row = 1; row < GetNRows(list); ++row)
    {
        char name[256] = {};
        GetCellText(list, row, 1, name, sizeof name);
        // The list holds code page 1251; the database's names came as UTF-8.
        shown.insert(qtpresenter::FromAnsi(name).toStdString());
    }
    EXPECT_EQ(shown, expected);
    // The peer shows the same rows.
    ExpectPeerRows(list, static_cast<int>(expected.size()));
    Shot(program.Frame(), "tarvel-news-catalog");
    const auto all = win32ui::MessageBoxLog();
    for (std::size_t i = 1; i < all.size(); ++i)
        ADD_FAILURE() << "a box after the log-on: " << all[i].caption << ": " << all[i].text;
    win32ui::SetModalIdleHandler({});

    Disconnect();
    MA_Destroy();
}

// The back office as an administrator starts it: the plug-ins the run
// folder's Tarvel.ini lists, loaded from the program's folder, their menus
// merged; "News agencies" chosen in the "MIVO server" menu opens the
// plug-in's own catalog of the server's agencies as a tab.
TEST_F(TarvelCatalog, TheBackOfficeFromTheSettingsOpensTheNewsAgenciesFromItsMenu)
{
    const std::string password = AdminPassword();
    ASSERT_FALSE(password.empty());

    Settings settings = EnglishSettings();
    ASSERT_EQ(settings.plugins, (std::vector<std::string>{"korrin", "auditor"}));
    Program program(settings);
    ASSERT_TRUE(program.CreateFrame());

    LogOnData logon = LogOnOf(settings);
    bool typed = false;
    win32ui::SetModalIdleHandler(
        [&](HWND modal)
        {
            qtpresenter::Sync();
            if (typed || win32ui::IsMessageBoxWindow(modal))
            {
                ADD_FAILURE() << "a modal window is still open:\n" << win32ui::testing::WindowTree(modal);
                EndDialog(modal, IDCANCEL);
                return true;
            }
            typed = true;
            TypeIntoPeer(modal, IDC_LOGON_PASSWORD, password);
            ClickPeer(GetDlgItem(modal, IDOK));
            return true;
        });
    // As the program connects: replies and notices reach its main window.
    SetConnectionWindow(program.Frame());
    const bool connected = LogOnAndConnect(nullptr, settings, logon, MainWindowCallbacks());
    // The dealer-library settings editor is beside the program at the
    // server's version: the back office's box that its editor is off must
    // not come.
    int editorBoxes = 0;
    win32ui::SetModalIdleHandler(
        [&](HWND modal)
        {
            char text[256] = {};
            GetDlgItemTextA(modal, 0xFFFF, text, sizeof text);
            if (win32ui::IsMessageBoxWindow(modal) &&
                std::string(text) == "Limits Calculation Library is disabled because its version is not correct")
            {
                ++editorBoxes;
                ClickPeer(GetDlgItem(modal, IDOK));
                return true;
            }
            return OnlyStartWindows(modal);
        });
    ASSERT_TRUE(connected);

    program.Show();
    // As the program starts them: every listed plug-in from its folder.
    StartPlugins(program, settings.plugins);

    QStringList titles;
    QMenu* server = OpenMenu(program, QStringLiteral("MIVO server"), titles);
    ASSERT_NE(server, nullptr) << "the back office's menu is not on the menu bar: " << Joined(titles);
    EXPECT_TRUE(titles.contains(QStringLiteral("&Audit"))) << Joined(titles);
    QStringList items;
    QAction* news = Find(server->actions(), QStringLiteral("News agencies"), items);
    ASSERT_NE(news, nullptr) << Joined(items);
    EXPECT_TRUE(news->isEnabled()) << "the administrator's role reads news agencies";
    // The editor's command, on for the administrator who may edit libraries.
    QStringList all;
    QAction* editor = Find(server->actions(), QStringLiteral("Limits calculation libraries..."), all);
    ASSERT_NE(editor, nullptr) << Joined(all);
    EXPECT_TRUE(editor->isEnabled()) << "the settings editor is beside the program";
    news->trigger();
    // The catalog asks the server and fills its list when the reply comes.
    HWND list = nullptr;
    const std::multiset<std::string> expected = SplitBars(Env("TARVEL_E2E_AGENCIES"));
    ASSERT_FALSE(expected.empty());
    Settle(
        [&]
        {
            list = program.TabCount() == 1 ? FindList(program.TabAt(0)->window) : nullptr;
            return list != nullptr && GetNRows(list) - 1 == static_cast<int>(expected.size());
        });
    ASSERT_EQ(program.TabCount(), 1);
    EXPECT_NE(program.TabAt(0)->title.find("News agencies"), std::string::npos) << program.TabAt(0)->title;
    ASSERT_NE(list, nullptr) << win32ui::testing::WindowTree(program.Frame());
    ASSERT_EQ(GetNRows(list) - 1, static_cast<int>(expected.size()));
    std::multiset<std::string> shown;
    for (int row = 1; row < GetNRows(list); ++row)
        for (int column = 0; column < 3; ++column)
        {
            char text[256] = {};
            GetCellText(list, row, column, text, sizeof text);
            const std::string cell = qtpresenter::FromAnsi(text).toStdString();
            if (expected.count(cell) != 0)
                shown.insert(cell);
        }
    EXPECT_EQ(shown, expected) << "each agency's name is in its row";
    ExpectPeerRows(list, static_cast<int>(expected.size()));
    Shot(program.Frame(), "tarvel-backoffice-news");
    EXPECT_EQ(editorBoxes, 0);
    win32ui::SetModalIdleHandler({});

    Disconnect();
    SetConnectionWindow(nullptr);
    MA_Destroy();
}

// The one control with that id under root whose class is cls, or null.
HWND FindControlOfClass(HWND root, int id, const char* cls)
{
    struct Search
    {
        int id;
        const char* cls;
        HWND found;
    } search{id, cls, nullptr};
    EnumChildWindows(
        root,
        [](HWND hwnd, LPARAM out) -> BOOL
        {
            auto* s = reinterpret_cast<Search*>(out);
            char name[32] = {};
            GetClassNameA(hwnd, name, sizeof name);
            if (GetDlgCtrlID(hwnd) == s->id && strcasecmp(name, s->cls) == 0)
            {
                s->found = hwnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Both plug-ins as the settings list them, windows of both opened, then
// File > Exit: the plug-ins end in order while all they use still lives
// (the users catalog holds the shared firms catalog, which unsubscribes from
// the back office's change hub as it goes), and the process ends cleanly
// (catalog_e2e_test.sh checks its exit code). The audit plug-in's start-up
// step reads the filter a previous run saved (a file of an older build),
// the new log window offers it, and the exit saves it again as one
// document.
TEST_F(TarvelCatalog, WindowsOfBothPluginsThenExitEndsThePluginsAndKeepsTheAuditFilter)
{
    const std::string password = AdminPassword();
    ASSERT_FALSE(password.empty());
    // The audit plug-in's settings, as a run before this one left them.
    const std::string data = Env("TARVEL_E2E_RUN") + "/xdg-data";
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    const std::string folder = data + "/Telm Technologies/Tarvel";
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
    const std::string auditSettings = folder + "/MAudit_2.0_settings.xml";
    {
        std::ofstream saved(auditSettings, std::ios::binary | std::ios::trunc);
        saved << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<LastFilter>\r\n\t<CInfoAuditLogFilter>\r\n"
                 "\t\t<BeginTime>2024.01.02 03:04:05</BeginTime>\r\n\t\t<EndTime>2024.01.31 00:00:00</EndTime>\r\n"
                 "\t\t<UserUid>-1</UserUid>\r\n\t\t<AdminUid>-1</AdminUid>\r\n\t\t<DbUser/>\r\n"
                 "\t\t<SearchText>needle of the last run</SearchText>\r\n\t\t<Actions/>\r\n\t\t<Parameters/>\r\n"
                 "\t</CInfoAuditLogFilter>\r\n</LastFilter>\r\n<Tabs/>\r\n";
    }

    Settings settings = EnglishSettings();
    ASSERT_EQ(settings.plugins, (std::vector<std::string>{"korrin", "auditor"}));
    auto program = std::make_unique<Program>(settings);
    ASSERT_TRUE(program->CreateFrame());
    LogOnData logon = LogOnOf(settings);
    logon.password = password;
    ASSERT_NO_FATAL_FAILURE(ConnectAndStart(*program, settings, logon));
    win32ui::testing::PumpMessages();
    qtpresenter::Sync();

    // Users from the back office's menu, the log from the audit plug-in's.
    auto choose = [&](const QString& menu, const QString& item)
    {
        QStringList titles;
        QMenu* top = OpenMenu(*program, menu, titles);
        ASSERT_NE(top, nullptr) << Joined(titles);
        QStringList items;
        QAction* action = Find(top->actions(), item, items);
        ASSERT_NE(action, nullptr) << Joined(items);
        ASSERT_TRUE(action->isEnabled()) << item.toStdString();
        action->trigger();
        for (int round = 0; round < 40; ++round)
        {
            win32ui::testing::PumpMessages();
            qtpresenter::Sync();
            Sleep(25);
        }
    };
    choose(QStringLiteral("MIVO server"), QStringLiteral("Users"));
    ASSERT_EQ(program->TabCount(), 1) << "the users catalog opened";
    choose(QStringLiteral("&Audit"), QStringLiteral("Log"));
    ASSERT_EQ(program->TabCount(), 2) << "the audit log opened beside it";
    // The new log window offers the filter the last run saved.
    HWND search = FindControlOfClass(program->TabAt(1)->window, 1008, "Edit");
    ASSERT_NE(search, nullptr) << win32ui::testing::WindowTree(program->TabAt(1)->window);
    char text[128] = {};
    GetWindowTextA(search, text, sizeof text);
    EXPECT_STREQ(text, "needle of the last run");
    Shot(program->Frame(), "tarvel-both-plugins");

    // File > Exit, as the program runs it to its end.
    SendMessageA(program->Frame(), WM_COMMAND, MAKEWPARAM(ID_FILE_EXIT, 0), 0);
    MSG msg{};
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
    {
        if (program->PreTranslate(&msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    EXPECT_EQ(msg.wParam, 0u);
    EndProgram(program);

    // Saved at exit: the filter it started with, in one document.
    std::ifstream again(auditSettings, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
    EXPECT_NE(written.find("<SearchText>needle of the last run</SearchText>"), std::string::npos) << written;
    EXPECT_NE(written.find("<AuditorSettings>"), std::string::npos) << written;
}

// File > Disconnect, then File > Connect...: the log-on dialog offers the
// last server, port and user, the person gives the password, and the
// program is connected again as at start; the catalog open before is filled
// again. The status line says so at each step.
TEST_F(TarvelCatalog, DisconnectThenConnectLogsOnAgainAndFillsTheOpenCatalog)
{
    const std::string password = AdminPassword();
    ASSERT_FALSE(password.empty());
    Settings settings = EnglishSettings();
    auto program = std::make_unique<Program>(settings);
    ASSERT_TRUE(program->CreateFrame());
    LogOnData logon = LogOnOf(settings);
    // Typed in the dialog: the settings' server by its other name.
    logon.server = settings.address == "127.0.0.1" ? "localhost" : settings.address;
    logon.password = password;
    ASSERT_NO_FATAL_FAILURE(ConnectAndStart(*program, settings, logon));
    const auto status = [&](int part)
    {
        char text[256] = {};
        SendMessageA(program->Status(), SB_GETTEXTA, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text));
        return std::string(text);
    };
    Settle([] { return false; });
    EXPECT_EQ(status(0), "Connected to " + logon.server) << "the server typed, not the settings' one";
    EXPECT_EQ(status(1), "Database checked");

    QStringList titles;
    QMenu* server = OpenMenu(*program, QStringLiteral("MIVO server"), titles);
    ASSERT_NE(server, nullptr) << Joined(titles);
    QStringList items;
    QAction* news = Find(server->actions(), QStringLiteral("News agencies"), items);
    ASSERT_NE(news, nullptr);
    news->trigger();
    const int agencies = static_cast<int>(SplitBars(Env("TARVEL_E2E_AGENCIES")).size());
    const auto rows = [&]
    {
        HWND list = program->TabCount() == 1 ? FindList(program->TabAt(0)->window) : nullptr;
        return list != nullptr ? GetNRows(list) - 1 : -1;
    };
    Settle([&] { return rows() == agencies; });
    ASSERT_EQ(rows(), agencies);

    SendMessageA(program->Frame(), WM_COMMAND, MAKEWPARAM(ID_FILE_DISCONNECT, 0), 0);
    Settle([] { return false; });
    EXPECT_FALSE(program->Connected());
    EXPECT_EQ(status(0), "Not connected");
    EXPECT_EQ(status(1), "") << "the database check was the connection's";
    ASSERT_EQ(program->TabCount(), 1) << "the catalog stays open";

    // File > Connect...: the dialog as the last log-on left it.
    int dialogs = 0;
    win32ui::SetModalIdleHandler(
        [&](HWND modal)
        {
            qtpresenter::Sync();
            if (AnswerStartWindow(modal))
                return true;
            if (win32ui::IsMessageBoxWindow(modal) || dialogs > 0)
                return OnlyStartWindows(modal);
            ++dialogs;
            char text[128] = {};
            GetDlgItemTextA(modal, IDC_LOGON_SERVER, text, sizeof text);
            EXPECT_EQ(std::string(text), logon.server);
            GetDlgItemTextA(modal, IDC_LOGON_PORT, text, sizeof text);
            EXPECT_EQ(std::string(text), std::to_string(logon.port));
            GetDlgItemTextA(modal, IDC_LOGON_USER, text, sizeof text);
            EXPECT_EQ(std::string(text), logon.user);
            TypeIntoPeer(modal, IDC_LOGON_PASSWORD, password);
            ClickPeer(GetDlgItem(modal, IDOK));
            return true;
        });
    SendMessageA(program->Frame(), WM_COMMAND, MAKEWPARAM(ID_FILE_CONNECT, 0), 0);
    win32ui::SetModalIdleHandler(OnlyStartWindows);
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(program->Connected());
    Settle([&] { return rows() == agencies; });
    EXPECT_EQ(rows(), agencies) << "the open catalog is filled again";
    EXPECT_EQ(status(0), "Connected to " + logon.server);
    EXPECT_EQ(status(1), "Database checked");
    Shot(program->Frame(), "tarvel-connected-again");

    EndProgram(program);
}

} // namespace
} // namespace tarvel
