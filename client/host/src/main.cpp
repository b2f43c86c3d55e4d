// tarvel: the client program. Reads "Tarvel.ini" beside itself, asks for
// the log-on, connects, loads the plug-ins its settings list and runs the
// main window on the presenter's real windows.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <commctrl.h>
#include <iconv.h>

#include "LogOn.h"
#include "Program.h"
#include "Settings.h"
#include "TarvelIds.h"
#include "Texts.h"
#include "parlink/parlink.h"
#include "qtpresenter/Presenter.h"
#include "qtpresenter/ScreenReport.h"
#include "rowvane.h"
#include "win32ui/Presenter.h"
#include "win32ui/Timers.h"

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

// TARVEL_TEST_REPORT=<file> (the menu walk on an X server sets it): the program
// writes what is on screen to that file, in UTF-8, when it differs from what
// the file holds (looked at every kLookEveryMs) and when a test asks for it
// (qtpresenter::OnScreenReportAsked), once the input the ask came behind has
// been handled. Its first line is "asked" and the number of the latest ask
// answered (0 before any): a report that gives a number was written after the
// input sent before that ask; then "written" and the count of its writings (two
// writings can leave the file with the same size and time). Then each visible
// top-level window ("top", its class and caption), the main window's tabs
// ("tab", the active one marked), and each rule of the presenter's layout a
// visible window breaks ("fault"), the titles of the menu bar with the screen
// point of each ("bar"), and the items of each open menu (under its title) with
// theirs and whether they can be chosen ("item"), the status line's parts
// ("status"), and for the active tab each visible control with its id, class,
// text, the screen point of the middle of its visible part and that part's
// width and height ("control"), and each list's rows ("row", the cells of a row
// joined by "|") with the screen point of its first data row ("first"). The
// windows of the plug-ins' own form library (their dialogs and editing windows,
// top-level beside the main one) have no ids to tell their controls by: each
// such control that is visible is written with its window's caption, its
// component name, class, text, screen point, size and check state (a button's;
// 0 for others) ("named"), one that is shown but lies wholly outside what its
// parents show (below a scroll box's fold) with its window's caption, name and
// class and the name of the nearest named scroll box it lies in (empty in none)
// ("unseen"), and each item of a tree among them ("node": the window's caption,
// the tree's name, the item's depth, whether it has children, is expanded and
// is selected, and its text), each string grid's current cell and whether its
// editor is open ("grid": the caption, the grid's name, column, row, 1 or 0)
// and its cells in sight ("cell": the caption, the name, column, row, screen
// point and text), each tab of a page control in sight ("sheettab": the
// caption, the control's name, the tab's index, whether it is current, its
// screen point and text); a top-level window of theirs that is cut down to
// the screen and scrolls has its own scroll bars written with its caption, "h"
// or "v", the bar's screen rectangle and its position, page and maximum
// ("scrollbar"), and a named scroll box its own bars with the caption and its
// name before the same and, after them, whether the box takes a person's input
// (1) or is disabled with itself or a container of its own (0) ("boxbar"). The
// parts of a message box (its text and buttons) are written with the box's
// caption, their class, text, screen point and size ("boxpart"). The file is
// written whole under another name and renamed, so a reader never sees half of
// it. Nothing else changes.
constexpr UINT kLookEveryMs = 50;

std::string ToUtf8(const std::string& ansi)
{
    // One converter for every text of every report (the code page keeps no
    // state between texts).
    static const iconv_t cd = iconv_open("UTF-8", "CP1251");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return ansi;
    std::string out(ansi.size() * 3 + 4, '\0');
    char* in = const_cast<char*>(ansi.data());
    std::size_t inLeft = ansi.size();
    char* to = out.data();
    std::size_t toLeft = out.size();
    iconv(cd, &in, &inLeft, &to, &toLeft);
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

// A text on one line of the report.
std::string OneLine(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

struct BoxReport
{
    std::ostream* file;
    std::string top;
};

// A part of a message box (its text, a button), as a person reads and
// clicks it.
BOOL CALLBACK ReportBoxPart(HWND hwnd, LPARAM out)
{
    const auto& report = *reinterpret_cast<const BoxReport*>(out);
    qtpresenter::ScreenPart part;
    if (!IsWindowVisible(hwnd) || !qtpresenter::VisiblePart(hwnd, part, true))
        return TRUE;
    *report.file << "boxpart \"" << report.top << "\" " << ClassNameOf(hwnd) << " \"" << OneLine(TextOf(hwnd)) << "\" "
                 << part.CentreX() << " " << part.CentreY() << " " << part.width << " " << part.height << "\n";
    return TRUE;
}

BOOL CALLBACK ReportTop(HWND hwnd, LPARAM out)
{
    if (!IsWindowVisible(hwnd))
        return TRUE;
    auto& file = *reinterpret_cast<std::ostream*>(out);
    file << "top " << ClassNameOf(hwnd) << " \"" << TextOf(hwnd) << "\"\n";
    for (const qtpresenter::LayoutFault& fault : qtpresenter::CheckLayout(hwnd))
        file << "fault in \"" << TextOf(hwnd) << "\": " << qtpresenter::Describe(fault) << "\n";
    if (win32ui::IsMessageBoxWindow(hwnd))
    {
        BoxReport report{&file, TextOf(hwnd)};
        EnumChildWindows(hwnd, &ReportBoxPart, reinterpret_cast<LPARAM>(&report));
    }
    return TRUE;
}

constexpr int kReportedRows = 400;

BOOL CALLBACK ReportControl(HWND hwnd, LPARAM out)
{
    auto& file = *reinterpret_cast<std::ostream*>(out);
    if (!IsWindowVisible(hwnd) || !qtpresenter::PeerShown(hwnd))
        return TRUE;
    const std::string cls = ClassNameOf(hwnd);
    qtpresenter::ScreenPart part;
    if (qtpresenter::VisiblePart(hwnd, part))
        file << "control " << GetDlgCtrlID(hwnd) << " " << cls << " \"" << OneLine(TextOf(hwnd)) << "\" "
             << part.CentreX() << " " << part.CentreY() << " " << part.width << " " << part.height << "\n";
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
    if (qtpresenter::FirstRowPart(hwnd, part))
        file << "first " << id << " " << part.CentreX() << " " << part.CentreY() << "\n";
    return TRUE;
}

// The window property the plug-ins' form library keeps a control's
// component name in.
constexpr const char* kComponentNameProperty = "ComponentName";

struct NamedReport
{
    std::ostream* file;
    std::string top;
};

// Every item of a tree, depth first: its depth, whether it has children,
// is expanded and is the selected one, and its text.
void ReportNodes(std::ostream& file, const std::string& top, const char* name, HWND tree)
{
    auto item = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    const auto selected = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    int depth = 0;
    while (item != nullptr)
    {
        char text[512] = {};
        TVITEMA info{};
        info.mask = TVIF_TEXT | TVIF_STATE | TVIF_CHILDREN;
        info.hItem = item;
        info.stateMask = TVIS_EXPANDED;
        info.pszText = text;
        info.cchTextMax = sizeof text;
        SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&info));
        file << "node \"" << top << "\" \"" << name << "\" " << depth << " " << (info.cChildren > 0 ? 1 : 0) << " "
             << ((info.state & TVIS_EXPANDED) != 0 ? 1 : 0) << " " << (item == selected ? 1 : 0) << " \""
             << OneLine(ToUtf8(text)) << "\"\n";
        auto next = reinterpret_cast<HTREEITEM>(
            SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
        if (next != nullptr)
        {
            ++depth;
            item = next;
            continue;
        }
        // The next sibling of the item or of its nearest ancestor that has
        // one.
        while (item != nullptr)
        {
            next = reinterpret_cast<HTREEITEM>(
                SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)));
            if (next != nullptr)
                break;
            item = reinterpret_cast<HTREEITEM>(
                SendMessageA(tree, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(item)));
            --depth;
        }
        item = next;
    }
}

// A string grid as a person reads it: its current cell and whether its
// in-place editor is open ("grid"), and each cell in sight with its
// screen point and text ("cell").
void ReportGrid(std::ostream& file, const std::string& top, const char* name, HWND grid)
{
    qtpresenter::GridPart shown;
    if (!qtpresenter::GridShown(grid, shown))
        return;
    const std::string head = "\"" + top + "\" \"" + name + "\" ";
    file << "grid " << head << shown.col << " " << shown.row << " " << (shown.editing ? 1 : 0) << "\n";
    for (const qtpresenter::GridCellPart& cell : shown.cells)
        file << "cell " << head << cell.col << " " << cell.row << " " << cell.part.CentreX() << " "
             << cell.part.CentreY() << " \"" << OneLine(ToUtf8(cell.text)) << "\"\n";
}

// The window's own scroll bars on the screen, where they are and how far
// they stand: "scrollbar CAPTION" of a top-level window, "boxbar CAPTION
// NAME" of a named child, which adds whether it takes input (a walk tells
// a disabled box's bar, which does not move, from one that fails to).
void ReportScrollBars(std::ostream& file, const std::string& head, HWND hwnd, bool withInput)
{
    for (const bool horizontal : {true, false})
    {
        qtpresenter::ScreenPart part;
        if (!qtpresenter::WindowScrollBarPart(hwnd, horizontal, part))
            continue;
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_ALL;
        GetScrollInfo(hwnd, horizontal ? SB_HORZ : SB_VERT, &si);
        file << head << " " << (horizontal ? "h" : "v") << " " << part.x << " " << part.y << " " << part.width << " "
             << part.height << " " << si.nPos << " " << si.nPage << " " << si.nMax;
        if (withInput)
            file << " " << (qtpresenter::TakesInput(hwnd) ? 1 : 0);
        file << "\n";
    }
}

// The component name of the nearest named scroll box the child lies in,
// or "".
std::string EnclosingBox(HWND hwnd)
{
    for (HWND w = hwnd; (GetWindowLongA(w, GWL_STYLE) & WS_CHILD) != 0;)
    {
        w = GetParent(w);
        if (w == nullptr)
            break;
        const auto* name = static_cast<const char*>(GetPropA(w, kComponentNameProperty));
        if (name != nullptr && *name != '\0' && ClassNameOf(w) == "TScrollBox")
            return name;
    }
    return "";
}

BOOL CALLBACK ReportNamed(HWND hwnd, LPARAM out)
{
    const auto& report = *reinterpret_cast<const NamedReport*>(out);
    const auto* name = static_cast<const char*>(GetPropA(hwnd, kComponentNameProperty));
    if (name == nullptr || *name == '\0' || !IsWindowVisible(hwnd))
        return TRUE;
    // The part its ancestors leave visible, up to its own window (a dialog's
    // window may have a hidden owner widget above it).
    qtpresenter::ScreenPart part;
    const std::string cls = ClassNameOf(hwnd);
    if (qtpresenter::VisiblePart(hwnd, part, true))
        *report.file << "named \"" << report.top << "\" \"" << name << "\" " << cls << " \"" << OneLine(TextOf(hwnd))
                     << "\" " << part.CentreX() << " " << part.CentreY() << " " << part.width << " " << part.height
                     << " " << (cls == "Button" ? SendMessageA(hwnd, BM_GETCHECK, 0, 0) : 0) << "\n";
    else if (qtpresenter::PeerShown(hwnd))
        *report.file << "unseen \"" << report.top << "\" \"" << name << "\" " << cls << " \"" << EnclosingBox(hwnd)
                     << "\"\n";
    if (cls == "TScrollBox")
        ReportScrollBars(*report.file, "boxbar \"" + report.top + "\" \"" + name + "\"", hwnd, true);
    if (cls == "SysTreeView32")
        ReportNodes(*report.file, report.top, name, hwnd);
    if (cls == "TStringGrid")
        ReportGrid(*report.file, report.top, name, hwnd);
    if (cls == "SysTabControl32")
        for (const qtpresenter::TabPart& tab : qtpresenter::TabParts(hwnd))
            *report.file << "sheettab \"" << report.top << "\" \"" << name << "\" " << tab.index << " "
                         << (tab.current ? 1 : 0) << " " << tab.part.CentreX() << " " << tab.part.CentreY() << " \""
                         << OneLine(ToUtf8(tab.text)) << "\"\n";
    return TRUE;
}

BOOL CALLBACK ReportNamedOfTop(HWND hwnd, LPARAM out)
{
    if (!IsWindowVisible(hwnd) || (g_reported != nullptr && hwnd == g_reported->Frame()))
        return TRUE;
    NamedReport report{reinterpret_cast<std::ostream*>(out), OneLine(TextOf(hwnd))};
    // A window cut down to the screen: its own scroll bars.
    ReportScrollBars(*report.file, "scrollbar \"" + report.top + "\"", hwnd, false);
    EnumChildWindows(hwnd, &ReportNamed, reinterpret_cast<LPARAM>(&report));
    return TRUE;
}

// What is on screen now, as the report writes it (after its first line).
std::string ScreenNow()
{
    std::ostringstream file;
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
    for (const qtpresenter::MenuPoint& title : qtpresenter::MenuBarTitles())
        file << "bar \"" << title.text << "\" " << title.x << " " << title.y << "\n";
    for (const qtpresenter::MenuPoint& item : qtpresenter::OpenMenuItems())
        file << "item \"" << item.menu << "\" \"" << item.text << "\" " << item.x << " " << item.y << " "
             << (item.enabled ? 1 : 0) << "\n";
    file << "end\n";
    return file.str();
}

// The latest ask answered and the latest one seen (and when), and the screen
// the file holds.
unsigned long g_answered = 0;
unsigned long g_asked = 0;
DWORD g_askedAt = 0;
std::string g_written;
unsigned long g_writings = 0;
bool g_writing = false;
unsigned long g_answerNext = 0;
UINT_PTR g_askTimer = 0;

// The reactions to input that come on the program's timers (a tree shows
// its node's page a moment after the node was chosen) are waited for when
// they come within this much of the ask.
constexpr DWORD kReactionsWithinMs = 1000;

// The file written whole under another name and renamed, when the screen
// differs from what it holds or the ask number is still to be answered.
void WriteTestReport(unsigned long answering)
{
    // Looking at the windows can run the presenter's events, and with them
    // an ask answered at once while a menu is open: the writing under way
    // writes again for it, and the number never goes back.
    if (g_writing)
    {
        g_answerNext = std::max(g_answerNext, answering);
        return;
    }
    g_writing = true;
    for (answering = std::max(answering, g_answered);; answering = std::max(g_answerNext, g_answered))
    {
        std::string screen = ScreenNow();
        if (screen != g_written || g_answered != answering)
        {
            const std::string temporary = g_reportPath + ".new";
            {
                std::ofstream file(temporary, std::ios::trunc);
                file << "asked " << answering << " written " << ++g_writings << "\n" << screen;
            }
            std::rename(temporary.c_str(), g_reportPath.c_str());
            g_written = std::move(screen);
            g_answered = answering;
        }
        if (g_answerNext <= g_answered)
            break;
    }
    g_writing = false;
}

void CALLBACK LookAtScreen(HWND, UINT, UINT_PTR, DWORD)
{
    WriteTestReport(g_answered);
}

// A timer's message comes once the queue holds no other: the input the ask
// came behind has been handled by then. What it set off on timers is waited
// for, then the windows are brought up to date on the screen; an ask that
// comes meanwhile (through the presenter's events) is the next one's to
// answer.
void CALLBACK AnswerAsk(HWND, UINT, UINT_PTR, DWORD)
{
    UINT inMs = 0;
    if (win32ui::NextTimerToCome(inMs, g_askTimer) && GetTickCount() - g_askedAt + inMs <= kReactionsWithinMs)
    {
        g_askTimer = SetTimer(nullptr, g_askTimer, inMs, &AnswerAsk);
        return;
    }
    KillTimer(nullptr, g_askTimer);
    g_askTimer = 0;
    const unsigned long answering = g_asked;
    qtpresenter::Sync();
    WriteTestReport(answering);
}

void ReportWhenAsked(const tarvel::Program* program)
{
    const char* path = std::getenv("TARVEL_TEST_REPORT");
    if (path == nullptr || *path == '\0')
        return;
    g_reportPath = path;
    g_reported = program;
    SetTimer(nullptr, 0, kLookEveryMs, &LookAtScreen);
    if (!qtpresenter::OnScreenReportAsked(
            [](unsigned long number)
            {
                g_asked = number;
                g_askedAt = GetTickCount();
                if (qtpresenter::MenuOpen())
                {
                    // The menu's loop has taken the input; the model's loop,
                    // which the timer needs, waits until the menu closes.
                    if (g_askTimer != 0)
                        KillTimer(nullptr, g_askTimer);
                    g_askTimer = 0;
                    WriteTestReport(number);
                    return;
                }
                g_askTimer = SetTimer(nullptr, g_askTimer, 0, &AnswerAsk);
            }))
        std::fprintf(stderr, "tarvel: the screen report answers no asks on this display\n");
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
            qtpresenter::End();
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
            qtpresenter::End();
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
    qtpresenter::End();
    return code;
}
