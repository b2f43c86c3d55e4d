// tarvel: the client program. Reads "Tarvel.ini" beside itself, asks for
// the log-on, connects, loads the plug-ins its settings list and runs the
// main window on the presenter's real windows.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <commctrl.h>
#include <iconv.h>

#include "LogOn.h"
#include "Program.h"
#include "Settings.h"
#include "TarvelIds.h"
#include "Texts.h"
#include "parlink/parlink.h"
#include "qtpresenter/Peers.h"
#include "qtpresenter/Presenter.h"
#include "rowvane.h"
#include "win32ui/Presenter.h"

namespace
{

// TARVEL_QUIT_AT_LOGON=1 (the start-up benchmark sets it): the log-on
// dialog, once shown and drawn, is cancelled at once and the program ends as
// when a person cancels; so a run measures the start to the first window a
// person can use. Nothing else changes.
void QuitAtLogOnWhenAsked()
{
    const char* asked = std::getenv("TARVEL_QUIT_AT_LOGON");
    if (asked == nullptr || std::strcmp(asked, "1") != 0)
        return;
    win32ui::SetModalIdleHandler(
        [](HWND modal)
        {
            qtpresenter::Sync();
            EndDialog(modal, IDCANCEL);
            return true;
        });
}

// TARVEL_TEST_LOGON=<file> (the log-on benchmark sets it): the log-on
// dialog gets the password that file holds (the run folder's password file,
// read when the dialog shows) and OK, once, as a person types it; every
// message box is answered with its first button. TARVEL_QUIT_WHEN_READY=1:
// once the plug-ins have started, the program ends as by File > Exit. So a
// run measures one whole log-on of the program and its end. Nothing else
// changes.
void LogOnWhenAsked()
{
    const char* file = std::getenv("TARVEL_TEST_LOGON");
    if (file == nullptr || *file == '\0')
        return;
    const std::string path = file;
    win32ui::SetModalIdleHandler(
        [path, typed = false](HWND modal) mutable
        {
            if (win32ui::IsMessageBoxWindow(modal))
            {
                const std::vector<int> buttons = win32ui::MessageBoxButtons(modal);
                EndDialog(modal, buttons.empty() ? IDOK : buttons.front());
                return true;
            }
            if (GetDlgItem(modal, IDC_LOGON_PASSWORD) == nullptr)
                return false;
            if (typed)
            {
                // Refused once: a second try would be the same password.
                EndDialog(modal, IDCANCEL);
                return true;
            }
            typed = true;
            std::ifstream in(path);
            std::string password;
            std::getline(in, password);
            SetDlgItemTextA(modal, IDC_LOGON_PASSWORD, password.c_str());
            SendMessageA(modal, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return true;
        });
}

void QuitWhenReadyIfAsked(HWND frame)
{
    const char* asked = std::getenv("TARVEL_QUIT_WHEN_READY");
    if (asked != nullptr && std::strcmp(asked, "1") == 0)
        PostMessageA(frame, WM_COMMAND, MAKEWPARAM(ID_FILE_EXIT, 0), 0);
}

// TARVEL_TEST_REPORT=<file> (the menu walk on an X server sets it): a few
// times a second the program writes what is on screen to that file, in
// UTF-8: each visible top-level window ("top", its class and caption), the
// main window's tabs ("tab", the active one marked), and each rule of the
// presenter's layout a visible window breaks ("fault"), the titles of the
// menu bar with the screen point of each ("bar"), and the items of each open
// menu (under its title) with theirs and whether they can be chosen
// ("item"), the status line's parts ("status"), and for the active tab each
// visible control with its id, class, text, the screen point of the middle
// of its visible part and that part's width and height ("control"), and each list's rows ("row", the
// cells of a row joined by "|") with the screen point of its first data row
// ("first"). The windows of the plug-ins' own form library (their dialogs
// and editing windows, top-level beside the main one) have no ids to tell
// their controls by: each such control that is visible is written with its
// window's caption, its component name, class, text, screen point, size
// and check state (a button's; 0 for others) ("named"). The file is
// written whole under another name and renamed, so a reader never sees half
// of it. Nothing else changes.
std::string ToUtf8(const std::string& ansi)
{
    iconv_t cd = iconv_open("UTF-8", "CP1251");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return ansi;
    std::string out(ansi.size() * 3 + 4, '\0');
    char* in = const_cast<char*>(ansi.data());
    std::size_t inLeft = ansi.size();
    char* to = out.data();
    std::size_t toLeft = out.size();
    iconv(cd, &in, &inLeft, &to, &toLeft);
    iconv_close(cd);
    out.resize(out.size() - toLeft);
    return out;
}

std::string TextOf(HWND hwnd)
{
    char text[512] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    return ToUtf8(text);
}

std::string ClassNameOf(HWND hwnd)
{
    char name[128] = {};
    GetClassNameA(hwnd, name, sizeof name);
    return name;
}

const tarvel::Program* g_reported = nullptr;
std::string g_reportPath;

BOOL CALLBACK ReportTop(HWND hwnd, LPARAM out)
{
    if (!IsWindowVisible(hwnd))
        return TRUE;
    auto& file = *reinterpret_cast<std::ofstream*>(out);
    file << "top " << ClassNameOf(hwnd) << " \"" << TextOf(hwnd) << "\"\n";
    for (const qtpresenter::LayoutFault& fault : qtpresenter::CheckLayout(hwnd))
        file << "fault in \"" << TextOf(hwnd) << "\": " << qtpresenter::Describe(fault) << "\n";
    return TRUE;
}

// The part of the widget's rect (in its own coordinates) that its ancestors
// leave visible, on the screen; false when none is.
bool VisiblePart(QWidget* widget, const QRect& rect, QRect& visible)
{
    visible = QRect(widget->mapToGlobal(rect.topLeft()), rect.size());
    for (QWidget* w = widget->parentWidget(); w != nullptr; w = w->parentWidget())
        visible &= QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    return !visible.isEmpty();
}

constexpr int kReportedRows = 400;

// A text on one line of the report.
std::string OneLine(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

BOOL CALLBACK ReportControl(HWND hwnd, LPARAM out)
{
    auto& file = *reinterpret_cast<std::ofstream*>(out);
    QWidget* peer = qtpresenter::PeerOf(hwnd);
    if (!IsWindowVisible(hwnd) || peer == nullptr || !peer->isVisible())
        return TRUE;
    const std::string cls = ClassNameOf(hwnd);
    QRect part;
    if (VisiblePart(peer, peer->rect(), part))
        file << "control " << GetDlgCtrlID(hwnd) << " " << cls << " \"" << OneLine(TextOf(hwnd)) << "\" "
             << part.center().x() << " " << part.center().y() << " " << part.width() << " " << part.height() << "\n";
    if (cls != "MultiList")
        return TRUE;
    const int id = GetDlgCtrlID(hwnd);
    const int columns = GetNColumns(hwnd);
    const int rows = std::min(GetNRows(hwnd), GetNFixedRows(hwnd) + kReportedRows);
    for (int row = GetNFixedRows(hwnd); row < rows; ++row)
    {
        std::string cells;
        for (int column = 0; column < columns; ++column)
        {
            char cell[512] = {};
            GetCellText(hwnd, row, column, cell, sizeof cell);
            cells += (column > 0 ? "|" : "") + OneLine(ToUtf8(cell));
        }
        file << "row " << id << " \"" << cells << "\"\n";
    }
    auto* view = qobject_cast<QAbstractItemView*>(peer);
    if (view != nullptr && view->model() != nullptr && view->model()->rowCount() > 0)
    {
        const QRect first = view->visualRect(view->model()->index(0, 0));
        if (VisiblePart(view->viewport(), first, part))
            file << "first " << id << " " << part.center().x() << " " << part.center().y() << "\n";
    }
    return TRUE;
}

// The window property the plug-ins' form library keeps a control's
// component name in.
constexpr const char* kComponentNameProperty = "ComponentName";

struct NamedReport
{
    std::ofstream* file;
    std::string top;
};

BOOL CALLBACK ReportNamed(HWND hwnd, LPARAM out)
{
    const auto& report = *reinterpret_cast<const NamedReport*>(out);
    const auto* name = static_cast<const char*>(GetPropA(hwnd, kComponentNameProperty));
    QWidget* peer = qtpresenter::PeerOf(hwnd);
    if (name == nullptr || *name == '\0' || !IsWindowVisible(hwnd) || peer == nullptr || !peer->isVisible())
        return TRUE;
    // The part its ancestors leave visible, up to its own window (a dialog's
    // window may have a hidden owner widget above it).
    QRect part(peer->mapToGlobal(QPoint(0, 0)), peer->size());
    for (QWidget* w = peer; !w->isWindow() && w->parentWidget() != nullptr;)
    {
        w = w->parentWidget();
        part &= QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    }
    if (!part.isEmpty())
        *report.file << "named \"" << report.top << "\" \"" << name << "\" " << ClassNameOf(hwnd) << " \""
                     << OneLine(TextOf(hwnd)) << "\" " << part.center().x() << " " << part.center().y() << " "
                     << part.width() << " " << part.height() << " "
                     << (ClassNameOf(hwnd) == "Button" ? SendMessageA(hwnd, BM_GETCHECK, 0, 0) : 0) << "\n";
    return TRUE;
}

BOOL CALLBACK ReportNamedOfTop(HWND hwnd, LPARAM out)
{
    if (!IsWindowVisible(hwnd) || (g_reported != nullptr && hwnd == g_reported->Frame()))
        return TRUE;
    NamedReport report{reinterpret_cast<std::ofstream*>(out), OneLine(TextOf(hwnd))};
    EnumChildWindows(hwnd, &ReportNamed, reinterpret_cast<LPARAM>(&report));
    return TRUE;
}

void CALLBACK WriteTestReport(HWND, UINT, UINT_PTR, DWORD)
{
    const std::string temporary = g_reportPath + ".new";
    {
        std::ofstream file(temporary, std::ios::trunc);
        EnumWindows(&ReportTop, reinterpret_cast<LPARAM>(&file));
        if (g_reported != nullptr)
        {
            const int active = g_reported->ActiveTab();
            for (int i = 0; i < g_reported->TabCount(); ++i)
                file << "tab " << (i == active ? "* " : "  ") << "\"" << ToUtf8(g_reported->TabAt(i)->title) << "\"\n";
            for (int part = 0; part < 3; ++part)
            {
                char text[512] = {};
                if (g_reported->Status() != nullptr)
                    SendMessageA(g_reported->Status(), SB_GETTEXTA, static_cast<WPARAM>(part),
                                 reinterpret_cast<LPARAM>(text));
                file << "status " << part << " \"" << ToUtf8(text) << "\"\n";
            }
            if (HWND window = g_reported->ActiveWindow(); window != nullptr && IsWindowVisible(window))
                EnumChildWindows(window, &ReportControl, reinterpret_cast<LPARAM>(&file));
        }
        EnumWindows(&ReportNamedOfTop, reinterpret_cast<LPARAM>(&file));
        for (QWidget* top : QApplication::topLevelWidgets())
        {
            if (!top->isVisible())
                continue;
            for (QMenuBar* bar : top->findChildren<QMenuBar*>())
                for (QAction* action : bar->actions())
                {
                    const QPoint centre = bar->mapToGlobal(bar->actionGeometry(action).center());
                    file << "bar \"" << action->text().remove(QLatin1Char('&')).toStdString() << "\" " << centre.x()
                         << " " << centre.y() << "\n";
                }
        }
        for (QWidget* top : QApplication::topLevelWidgets())
        {
            auto* menu = qobject_cast<QMenu*>(top);
            if (menu == nullptr || !menu->isVisible())
                continue;
            for (QAction* action : menu->actions())
            {
                if (action->isSeparator() || !action->isVisible())
                    continue;
                const QPoint centre = menu->mapToGlobal(menu->actionGeometry(action).center());
                file << "item \"" << menu->title().remove(QLatin1Char('&')).toStdString() << "\" \""
                     << action->text().remove(QLatin1Char('&')).toStdString() << "\" " << centre.x() << " "
                     << centre.y() << " " << (action->isEnabled() ? 1 : 0) << "\n";
            }
        }
        file << "end\n";
    }
    std::rename(temporary.c_str(), g_reportPath.c_str());
}

void ReportWhenAsked(const tarvel::Program* program)
{
    const char* path = std::getenv("TARVEL_TEST_REPORT");
    if (path == nullptr || *path == '\0')
        return;
    g_reportPath = path;
    g_reported = program;
    SetTimer(nullptr, 0, 250, &WriteTestReport);
}

} // namespace

int main()
{
    const std::string folder = tarvel::ProgramFolder();
    const tarvel::Settings settings = tarvel::ReadSettings(folder + "/Tarvel.ini");
    // One language for the program and every plug-in, before any window or
    // plug-in is made.
    tarvel::UseLanguage(settings.language);
    if (!qtpresenter::Start())
    {
        std::fprintf(stderr, "tarvel: no display to show windows on (set DISPLAY or WAYLAND_DISPLAY, or "
                             "QT_QPA_PLATFORM=offscreen)\n");
        return 2;
    }
    if (!settings.fileFault.empty())
        MessageBoxA(nullptr, settings.fileFault.c_str(), "Tarvel", MB_OK | MB_ICONERROR);
    int code = 0;
    {
        tarvel::Program program(settings);
        if (!program.CreateFrame())
        {
            std::fprintf(stderr, "tarvel: the main window cannot be made\n");
            qtpresenter::Stop();
            return 1;
        }
        tarvel::SetConnectionWindow(program.Frame());
        tarvel::LogOnData logon;
        logon.server = settings.address;
        logon.port = settings.port;
        logon.user = settings.user;
        const tarvel::ConnectionCallbacks callbacks = tarvel::MainWindowCallbacks();
        QuitAtLogOnWhenAsked();
        LogOnWhenAsked();
        ReportWhenAsked(&program);
        if (!tarvel::LogOnAndConnect(nullptr, settings, logon, callbacks))
        {
            tarvel::SetConnectionWindow(nullptr);
            MA_Destroy();
            qtpresenter::Stop();
            return 0;
        }
        program.SetLogOn(logon);
        program.Show();
        program.StartPlugins(folder);
        QuitWhenReadyIfAsked(program.Frame());
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0)
        {
            if (program.PreTranslate(&msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        code = static_cast<int>(msg.wParam);
        g_reported = nullptr;
        tarvel::SetConnectionWindow(nullptr);
        // The plug-ins end while the connection library they use still
        // stands; nothing of theirs waits for the exit handlers.
        program.EndPlugins();
        tarvel::Disconnect();
    }
    MA_Destroy();
    qtpresenter::Stop();
    return code;
}
