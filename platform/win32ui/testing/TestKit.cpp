// The test kit: the per-test reset, pumping, modal scripts, scripted
// answers for message boxes and system dialogs, and window-tree dumps.
#include "win32ui/testing/TestKit.h"

#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <sstream>

#include "win32ui/Input.h"
#include "win32ui/Presenter.h"
#include "win32ui/SystemSettings.h"
#include "win32ui/SystemState.h"
#include "windows.h"

namespace win32ui::testing
{

namespace
{

// One queued reply to a message box. The two parts are substrings to look for in the box's caption
// and text, and an empty part is not checked.
struct BoxAnswer
{
    int answer = 0;
    std::string captionPart;
    std::string textPart;
};

// One queued reply to a system dialog or popup menu. A default-made one is a cancel, which is how
// ExpectCancelledDialog builds its answer.
struct DialogAnswer
{
    enum class Kind
    {
        File,
        Folder,
        Menu,
        Cancel
    } kind = Kind::Cancel;
    std::string path;
    // Zero leaves the filter index the caller passed in as it was.
    DWORD filterIndex = 0;
    UINT command = 0;
};

// The steps of one RunModal call. "next" counts the steps already started, so steps.size() - next
// are still to run.
struct Script
{
    std::vector<Step> steps;
    std::size_t next = 0;
};

// What the kit shares between threads; the mutex guards all the other fields. It is not recursive,
// so no function that takes it may be called while it is held.
struct KitState
{
    std::mutex mutex;
    std::deque<BoxAnswer> boxes;
    std::map<HWND, int> answeredBoxes; // the answer posted to each box
    std::deque<DialogAnswer> dialogs;
    std::vector<SystemDialogCall> calls;
    // -1 until PumpMessages meets a WM_QUIT after a reset.
    int quitCode = -1;
};

KitState& State()
{
    // Made on first use and never deleted, so it can still be used while other static objects are
    // being destroyed at exit.
    static KitState* s = new KitState;
    return *s;
}

ManualClock& TheClock()
{
    static ManualClock* c = new ManualClock;
    return *c;
}

// Scripts of this thread's modal runs, innermost last.
thread_local std::vector<Script*> t_scripts;

std::string Describe(const MessageBoxRecord& r)
{
    return "caption \"" + r.caption + "\", text \"" + r.text + "\"";
}

// Answers a message box in two stages. The first visit takes the front answer, checks it against
// the box, records it and posts it as a button click. If the same box comes back here, the click
// did not close it, and it is ended directly with the recorded answer. Returns false only when the
// window gives no message box information.
bool AnswerBox(HWND box)
{
    MessageBoxRecord info;
    if (!GetMessageBoxInfo(box, info))
        return false;
    const std::vector<int> buttons = MessageBoxButtons(box);
    KitState& s = State();
    BoxAnswer a;
    bool queued = false;
    int told = 0;
    {
        // The record is looked up before the queue, so a box that comes back does not use up the
        // answer meant for the next box. A told of 0 means this box has no answer yet.
        std::lock_guard<std::mutex> lock(s.mutex);
        auto it = s.answeredBoxes.find(box);
        if (it != s.answeredBoxes.end())
            told = it->second;
        else if (!s.boxes.empty())
        {
            a = s.boxes.front();
            s.boxes.pop_front();
            queued = true;
        }
    }
    if (told != 0)
    {
        // The answer was posted but something kept it from the box (a hook
        // that ate it): the box ends as it was told to.
        EndDialog(box, told);
        return true;
    }
    // A box nobody expected is still cancelled after the failure is reported, so the test goes on
    // to its end instead of waiting in the box.
    int answer = IDCANCEL;
    if (!queued)
        ADD_FAILURE() << "A message box was raised with no answer queued: " << Describe(info);
    else
    {
        answer = a.answer;
        if (!a.captionPart.empty() && info.caption.find(a.captionPart) == std::string::npos)
            ADD_FAILURE() << "The message box's caption lacks \"" << a.captionPart << "\": " << Describe(info);
        if (!a.textPart.empty() && info.text.find(a.textPart) == std::string::npos)
            ADD_FAILURE() << "The message box's text lacks \"" << a.textPart << "\": " << Describe(info);
        bool offered = false;
        for (int b : buttons)
            offered = offered || b == answer;
        // IDCANCEL is let through even when the box shows no such button. Any other answer without
        // a button, say IDYES for a box with just OK, fails the test and becomes IDCANCEL.
        if (!offered && answer != IDCANCEL)
        {
            ADD_FAILURE() << "The message box has no button for answer " << answer << ": " << Describe(info);
            answer = IDCANCEL;
        }
    }
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.answeredBoxes[box] = answer;
    }
    // The same message a real button click sends. BN_CLICKED is 0, so for IDCANCEL, which is 2,
    // wParam is simply 2. Being posted, it passes through the message queue, where a hook can see
    // it.
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, answer)));
    return true;
}

// Called for the modal window on top. A message box is answered from its own queue and uses up no
// script step; any other window gets the next step of the innermost script. With no step left, a
// window still open is reported and closed, so a short script cannot leave the test stuck.
bool KitIdle(HWND modal)
{
    if (IsMessageBoxWindow(modal))
        return AnswerBox(modal);
    // Just the innermost script is looked at. A modal window opened by a step without a RunModal
    // of its own goes on with the steps of the enclosing script.
    Script* script = t_scripts.empty() ? nullptr : t_scripts.back();
    if (script != nullptr && script->next < script->steps.size())
    {
        // The count moves on before the step runs, because a step may open another modal window
        // and come back here before it returns. Otherwise the same step would run again inside
        // itself.
        Step step = script->steps[script->next++];
        step(modal);
        return true;
    }
    // The window is already gone, so running out of steps is no failure.
    if (!IsWindow(modal))
        return true;
    if (script != nullptr)
        ADD_FAILURE() << "The modal script ran out with the window still open:\n" << WindowTree(modal);
    else
        ADD_FAILURE() << "A modal window opened with no script to answer it:\n" << WindowTree(modal);
    // EndDialog fails for a modal window that is not a dialog; such a window is destroyed instead.
    if (!EndDialog(modal, IDCANCEL))
        DestroyWindow(modal);
    return true;
}

// Stands in for the system dialogs. Each request is recorded and answered through Take, and when
// Take refuses, the caller's path and filter index stay untouched.
class ScriptedDialogs final : public ISystemDialogs
{
public:
    bool ChooseFile(HWND owner, bool save, const std::string& title, const std::string& filter, DWORD& filterIndex,
                    std::string& path, DWORD flags) override
    {
        SystemDialogCall call;
        call.kind = save ? SystemDialogCall::Kind::SaveFile : SystemDialogCall::Kind::OpenFile;
        call.owner = owner;
        call.title = title;
        call.filter = filter;
        call.flags = flags;
        DialogAnswer a;
        if (!Take(call, DialogAnswer::Kind::File, a))
            return false;
        path = a.path;
        if (a.filterIndex != 0)
            filterIndex = a.filterIndex;
        return true;
    }

    bool ChooseFolder(HWND owner, const std::string& title, const std::string&, std::string& path) override
    {
        SystemDialogCall call;
        call.kind = SystemDialogCall::Kind::Folder;
        call.owner = owner;
        call.title = title;
        DialogAnswer a;
        if (!Take(call, DialogAnswer::Kind::Folder, a))
            return false;
        path = a.path;
        return true;
    }

    UINT ChooseMenuCommand(HWND owner, HMENU, POINT at, UINT flags) override
    {
        SystemDialogCall call;
        call.kind = SystemDialogCall::Kind::Menu;
        call.owner = owner;
        call.at = at;
        call.flags = flags;
        DialogAnswer a;
        if (!Take(call, DialogAnswer::Kind::Menu, a))
            return 0;
        return a.command;
    }

private:
    static const char* Name(SystemDialogCall::Kind k)
    {
        switch (k)
        {
        case SystemDialogCall::Kind::OpenFile:
            return "an open-file dialog";
        case SystemDialogCall::Kind::SaveFile:
            return "a save-file dialog";
        case SystemDialogCall::Kind::Folder:
            return "a folder dialog";
        case SystemDialogCall::Kind::Menu:
            return "a popup menu";
        }
        return "a dialog";
    }

    // Records the request, then takes the front answer. The request is recorded even when it
    // fails, and an answer of the wrong kind is used up too: with a file and then a menu answer
    // queued, a folder request fails on the first, and a menu request after it still gets the
    // second.
    static bool Take(const SystemDialogCall& call, DialogAnswer::Kind want, DialogAnswer& out)
    {
        KitState& s = State();
        bool have = false;
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            s.calls.push_back(call);
            if (!s.dialogs.empty())
            {
                out = s.dialogs.front();
                s.dialogs.pop_front();
                have = true;
            }
        }
        if (!have)
        {
            ADD_FAILURE() << "Unexpected " << Name(call.kind) << " (title \"" << call.title << "\")";
            return false;
        }
        // Tested before the kind, since a cancel fits every sort of dialog.
        if (out.kind == DialogAnswer::Kind::Cancel)
            return false;
        if (out.kind != want)
        {
            ADD_FAILURE() << Name(call.kind) << " was asked for where another kind of answer was queued";
            return false;
        }
        return true;
    }
};

ScriptedDialogs& Dialogs()
{
    static ScriptedDialogs* d = new ScriptedDialogs;
    return *d;
}

// Resets the model before each test, also for tests that do not use the ModelTest fixture.
class ResetListener final : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override { ResetModel(); }
};

// Installs the reset for every test of the program before main runs.
struct ListenerInstaller
{
    // Append hands the listener over to the test framework, which deletes it.
    ListenerInstaller() { ::testing::UnitTest::GetInstance()->listeners().Append(new ResetListener); }
};
const ListenerInstaller g_installer;

// Takes the mnemonic marks out of a caption: "&File" gives "File", "A && B" gives "A & B", and a
// single mark at the end is dropped.
std::string StripMarks(const std::string& s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        if (s[i] == '&')
        {
            if (i + 1 < s.size() && s[i + 1] == '&')
                out.push_back('&'), ++i;
            continue;
        }
        out.push_back(s[i]);
    }
    return out;
}

// The text of a window of the calling thread, cut to 511 characters by the buffer. In Win32,
// asking for the text of another thread's window in the same process sends it a message and can
// wait for that thread, so such a window gets a fixed note instead.
std::string TextOf(HWND hwnd)
{
    DWORD thread = GetWindowThreadProcessId(hwnd, nullptr);
    if (thread != static_cast<DWORD>(GetCurrentThreadId()))
        return "(another thread's)";
    char text[512];
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

struct StyleName
{
    DWORD bit;
    const char* name;
};

// Listed in the order a dump prints them. WS_GROUP and WS_TABSTOP are absent because their bits
// mean something else on a top-level window; Dump handles them itself.
constexpr StyleName kStyles[] = {
    {WS_POPUP, "WS_POPUP"},
    {WS_CHILD, "WS_CHILD"},
    {WS_MINIMIZE, "WS_MINIMIZE"},
    {WS_VISIBLE, "WS_VISIBLE"},
    {WS_DISABLED, "WS_DISABLED"},
    {WS_CLIPSIBLINGS, "WS_CLIPSIBLINGS"},
    {WS_CLIPCHILDREN, "WS_CLIPCHILDREN"},
    {WS_MAXIMIZE, "WS_MAXIMIZE"},
    {WS_BORDER, "WS_BORDER"},
    {WS_DLGFRAME, "WS_DLGFRAME"},
    {WS_VSCROLL, "WS_VSCROLL"},
    {WS_HSCROLL, "WS_HSCROLL"},
    {WS_SYSMENU, "WS_SYSMENU"},
    {WS_THICKFRAME, "WS_THICKFRAME"},
};

// Writes one line for the window and then its children in z-order, two spaces deeper per level. A
// default button one level down may read: Button id=1 "OK" WS_CHILD|WS_VISIBLE|WS_TABSTOP|0x0001
// visible enabled (10,20)-(85,43).
void Dump(HWND hwnd, int depth, std::ostringstream& out)
{
    char cls[128] = {};
    GetClassNameA(hwnd, cls, sizeof cls);
    const auto style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    RECT r{};
    GetWindowRect(hwnd, &r);
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << cls;
    // A class library's name for the window (a form's component name).
    if (const auto* name = static_cast<const char*>(GetPropA(hwnd, "ComponentName")); name != nullptr && *name != '\0')
        out << " name=" << name;
    if (style & WS_CHILD)
        out << " id=" << GetDlgCtrlID(hwnd);
    out << " \"" << TextOf(hwnd) << "\" ";
    bool first = true;
    auto mark = [&](const char* name)
    {
        out << (first ? "" : "|") << name;
        first = false;
    };
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so the whole mask must match; testing for
    // a nonzero result would call a window with a plain border captioned.
    const bool caption = (style & WS_CAPTION) == WS_CAPTION;
    for (const StyleName& s : kStyles)
    {
        if (caption && (s.bit == WS_BORDER || s.bit == WS_DLGFRAME))
        {
            // The pair is printed once, at the turn of WS_BORDER, and WS_DLGFRAME is passed over.
            if (s.bit == WS_BORDER)
                mark("WS_CAPTION");
            continue;
        }
        if (style & s.bit)
            mark(s.name);
    }
    // WS_GROUP shares its bit with WS_MINIMIZEBOX, and WS_TABSTOP with WS_MAXIMIZEBOX. WS_CHILD
    // decides which name is printed.
    const bool child = (style & WS_CHILD) != 0;
    if (style & WS_GROUP)
        mark(child ? "WS_GROUP" : "WS_MINIMIZEBOX");
    if (style & WS_TABSTOP)
        mark(child ? "WS_TABSTOP" : "WS_MAXIMIZEBOX");
    char low[16];
    // The low 16 bits depend on the window class, so they are given as a number, even when zero.
    std::snprintf(low, sizeof low, "0x%04X", static_cast<unsigned>(style & 0xFFFF));
    mark(low);
    out << (IsWindowVisible(hwnd) ? " visible" : " hidden") << (IsWindowEnabled(hwnd) ? " enabled" : " disabled");
    out << " (" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")\n";
    for (HWND c = GetWindow(hwnd, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
        Dump(c, depth + 1, out);
}

// Searches below root depth first and never tests root itself. A match deep inside the first child
// wins over a later sibling of that child.
HWND FindBy(HWND root, const std::function<bool(HWND)>& match)
{
    for (HWND c = GetWindow(root, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
    {
        if (match(c))
            return c;
        if (HWND d = FindBy(c, match))
            return d;
    }
    return nullptr;
}

} // namespace

ManualClock& Clock()
{
    return TheClock();
}

namespace
{

// One fresh folder per test, so the registry file and the special folders a
// test writes never reach the user's own or the next test.
struct Sandbox
{
    std::string folder;
    std::vector<std::pair<std::string, std::string>> launches;
    // Guards launches only.
    std::mutex mutex;

    ~Sandbox() { Remove(); }
    // Clearing the name makes a second call do nothing. The error code form of remove_all reports
    // a failed delete there instead of throwing, which matters because the destructor calls this.
    void Remove()
    {
        if (folder.empty())
            return;
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        folder.clear();
    }
    void Renew()
    {
        Remove();
        // mkdtemp creates the folder and writes its unique name over the X's in place, so it needs
        // a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "win32ui-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            folder = pattern;
        std::lock_guard<std::mutex> lock(mutex);
        launches.clear();
    }
};

// A plain static object, unlike the kit's state, so that its destructor runs at exit and removes
// the last test's folder.
Sandbox& TheSandbox()
{
    static Sandbox sandbox;
    return sandbox;
}

void ResetSystemState()
{
    Sandbox& box = TheSandbox();
    // Must come first: the registry and shell folder paths below are built from the new folder's
    // name.
    box.Renew();
    SetRegistryDirectory(box.folder + "/registry");
    SetShellFolderRoot(box.folder + "/home");
    // Launches are noted and reported as successful without starting anything.
    SetShellLauncher(
        [](const std::string& verb, const std::string& path)
        {
            Sandbox& b = TheSandbox();
            std::lock_guard<std::mutex> lock(b.mutex);
            b.launches.emplace_back(verb, path);
            return true;
        });
    ResetRegionalSettings();
    // Times in tests come out the same on every machine.
    SetLocalTimeZone(MoscowTimeZone());
    SetDpi(0);
    ClearBeepLog();
    ClearFolderBrowseLog();
}

} // namespace

const std::string& TestFolder()
{
    return TheSandbox().folder;
}

std::vector<std::pair<std::string, std::string>> ShellLaunches()
{
    Sandbox& box = TheSandbox();
    std::lock_guard<std::mutex> lock(box.mutex);
    return box.launches;
}

// Puts the model, the system state and the kit back to their start and installs the kit's clock,
// dialogs and idle handler again. Queued answers and recorded calls are lost, so a test queues its
// answers after this. Only the calling thread's script list is cleared, as it is thread-local.
void ResetModel()
{
    ResetModelState();
    ResetSystemState();
    TheClock().Reset();
    SetClock(&TheClock());
    SetSystemDialogs(&Dialogs());
    ServeThisThread();
    t_scripts.clear();
    KitState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.boxes.clear();
    s.answeredBoxes.clear();
    s.dialogs.clear();
    s.calls.clear();
    s.quitCode = -1;
}

void ServeThisThread()
{
    SetModalIdleHandler(&KitIdle);
}

// Handles messages until the queue is empty, without waiting for more, and returns how many it
// removed, WM_QUIT included.
int PumpMessages()
{
    int n = 0;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        // Stops a test whose messages post new ones without end. Message 100001 trips it and is
        // not dispatched.
        if (++n > 100000)
        {
            ADD_FAILURE() << "Messages keep coming: " << std::hex << msg.message << " to " << msg.hwnd;
            break;
        }
        // The exit code is kept for QuitCode and pumping goes on, so messages behind the quit are
        // still handled. A later WM_QUIT replaces the code.
        if (msg.message == WM_QUIT)
        {
            std::lock_guard<std::mutex> lock(State().mutex);
            State().quitCode = static_cast<int>(msg.wParam);
            continue;
        }
        // A message posted to the thread has no window and skips the dialog step. For a dialog's
        // messages IsDialogMessageA deals with keys such as Tab and Enter, and what it has handled
        // must not be dispatched again.
        HWND root = msg.hwnd != nullptr ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
        if (root != nullptr && IsDialogWindow(root) && IsDialogMessageA(root, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return n;
}

// The clock moves the whole way in one jump, and only then are messages handled.
void AdvanceClock(std::uint64_t ms)
{
    TheClock().Advance(ms);
    PumpMessages();
}

int QuitCode()
{
    std::lock_guard<std::mutex> lock(State().mutex);
    return State().quitCode;
}

// Runs "open", which is expected to block in a modal loop, while KitIdle feeds it the steps. The
// list holds a pointer to the local script, so it has to come off before this returns.
INT_PTR RunModal(const std::function<INT_PTR()>& open, std::vector<Step> steps)
{
    Script script;
    script.steps = std::move(steps);
    t_scripts.push_back(&script);
    // A model reset inside "open" empties the list, which is why its end is checked before
    // popping.
    INT_PTR result = open();
    // Nested runs have popped themselves; this one is on top again.
    if (!t_scripts.empty() && t_scripts.back() == &script)
        t_scripts.pop_back();
    // If the window closes after the first of three steps, this reports 2 that did not run.
    if (script.next < script.steps.size())
        ADD_FAILURE() << (script.steps.size() - script.next) << " step(s) of the modal script did not run";
    return result;
}

namespace
{

// The control a step acts on; a failure naming what the step meant to do
// when the modal window has none of that id.
HWND StepControl(HWND modal, int controlId, const char* purpose)
{
    // After a missing control the step does nothing more, and the script goes on with its next
    // step.
    HWND c = FindControl(modal, controlId);
    if (c == nullptr)
        ADD_FAILURE() << "No control " << controlId << " to " << purpose << ":\n" << WindowTree(modal);
    return c;
}

void QueueDialogAnswer(DialogAnswer a)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    State().dialogs.push_back(std::move(a));
}

} // namespace

Step TypeInto(int controlId, std::string text)
{
    // The values are captured by copy because the step runs later, when TypeInto's arguments are
    // gone.
    return [controlId, text](HWND modal)
    {
        if (HWND c = StepControl(modal, controlId, "type into"))
            input::Type(c, text);
    };
}

Step ClickControl(int controlId)
{
    return [controlId](HWND modal)
    {
        if (HWND c = StepControl(modal, controlId, "click"))
            input::Click(c);
    };
}

Step PressKey(UINT vk, bool shift, bool control)
{
    return [vk, shift, control](HWND modal) { input::PressKey(modal, vk, shift, control, false); };
}

// Ends the dialog directly, so no button's own handler runs.
Step EndWith(INT_PTR result)
{
    return [result](HWND modal) { EndDialog(modal, result); };
}

// Answers are used in the order they were queued, one for each box, so this has to come before the
// box is raised.
void ExpectMessageBox(int answer, std::string captionPart, std::string textPart)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    State().boxes.push_back(BoxAnswer{answer, std::move(captionPart), std::move(textPart)});
}

std::size_t PendingMessageBoxAnswers()
{
    std::lock_guard<std::mutex> lock(State().mutex);
    return State().boxes.size();
}

void ExpectFileDialog(std::string path, DWORD filterIndex)
{
    DialogAnswer a;
    a.kind = DialogAnswer::Kind::File;
    a.path = std::move(path);
    a.filterIndex = filterIndex;
    QueueDialogAnswer(std::move(a));
}

void ExpectFolderDialog(std::string path)
{
    DialogAnswer a;
    a.kind = DialogAnswer::Kind::Folder;
    a.path = std::move(path);
    QueueDialogAnswer(std::move(a));
}

void ExpectMenuCommand(UINT command)
{
    DialogAnswer a;
    a.kind = DialogAnswer::Kind::Menu;
    a.command = command;
    QueueDialogAnswer(std::move(a));
}

void ExpectCancelledDialog()
{
    QueueDialogAnswer(DialogAnswer{});
}

std::size_t PendingSystemDialogAnswers()
{
    std::lock_guard<std::mutex> lock(State().mutex);
    return State().dialogs.size();
}

// A copy of the requests since the last reset, refused and cancelled ones included.
std::vector<SystemDialogCall> SystemDialogCalls()
{
    std::lock_guard<std::mutex> lock(State().mutex);
    return State().calls;
}

// WS_CHILD is checked first because only a child window has a control id.
HWND FindControl(HWND root, int id)
{
    return FindBy(root, [id](HWND c) { return (GetWindowLongA(c, GWL_STYLE) & WS_CHILD) && GetDlgCtrlID(c) == id; });
}

// Marks are taken out on both sides, so "OK" finds a button captioned "&OK". Empty text matches
// the first control that has none.
HWND FindControlByText(HWND root, const std::string& text)
{
    const std::string want = StripMarks(text);
    return FindBy(root, [&](HWND c) { return StripMarks(TextOf(c)) == want; });
}

// The caption must match as a whole, not in part; a null class name accepts any class.
HWND FindTopWindow(const std::string& caption, const char* className)
{
    return FindWindowA(className, caption.c_str());
}

// With a null root all top-level windows are dumped in z-order; a handle that is no longer a
// window gives a note instead of a tree.
std::string WindowTree(HWND root)
{
    std::ostringstream out;
    if (root != nullptr)
    {
        if (IsWindow(root))
            Dump(root, 0, out);
        else
            out << "(no window)\n";
        return out.str();
    }
    for (HWND top = GetTopWindow(nullptr); top != nullptr; top = GetWindow(top, GW_HWNDNEXT))
        Dump(top, 0, out);
    return out.str();
}

// Runs after the fixture's constructor, so answers queued there are dropped. A derived SetUp
// should call this one before queueing its own.
void ModelTest::SetUp()
{
    ResetModel();
}

void ModelTest::TearDown()
{
    std::size_t boxes, dialogs;
    {
        // The counts are copied out and the lock let go before ResetModel, which takes the same
        // lock and would otherwise wait for itself forever.
        std::lock_guard<std::mutex> lock(State().mutex);
        boxes = State().boxes.size();
        dialogs = State().dialogs.size();
    }
    EXPECT_EQ(boxes, 0u) << "message-box answers queued but never asked for";
    EXPECT_EQ(dialogs, 0u) << "system-dialog answers queued but never asked for";
    ResetModel();
}

} // namespace win32ui::testing
