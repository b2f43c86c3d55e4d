// Where the model meets whoever shows it: a presenter that draws real
// windows, or a test that answers in its place. Nothing here draws; it says
// what changed and asks for what only a person can give (an answer to a
// message box, a file name, a menu choice).
//
// Without a presenter and without a test kit, a modal loop with nothing to
// do waits for posted messages, a message box answers its default button and
// a file, folder or menu choice is cancelled.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win32ui/windef.h"

namespace win32ui
{

// What about a window changed, for a presenter to redraw.
enum class Change
{
    Created,   // after WM_CREATE succeeded
    Destroyed, // before the handle goes (WM_NCDESTROY)
    Text,      // the window text
    Geometry,  // position or size
    Visibility,
    Enabled,
    Style, // style or extended style
    ZOrder,
    Parent,
    Focus,  // the window got or lost the focus
    State,  // a control's own state (check, selection, items, range, ...)
    Redraw, // InvalidateRect / RedrawWindow / WM_SETREDRAW on
};

class IWindowObserver
{
public:
    virtual ~IWindowObserver() = default;
    // Called on the thread that changed the window, after the change, with
    // no lock of the model held: the observer may call into the model.
    virtual void OnWindowChange(HWND hwnd, Change what) = 0;
};

void AddWindowObserver(IWindowObserver* observer);
void RemoveWindowObserver(IWindowObserver* observer);
// Controls and the class libraries call this when state they keep themselves
// (not the registry's) changes in a way a person would see.
void NotifyChange(HWND hwnd, Change what);

// The event source of a thread's waiting loops (GetMessage, WaitMessage,
// modal loops). A presenter sets one on its UI thread so that waiting runs
// its own event loop; Wake is called from any thread when a message is
// posted to that thread or the clock moves.
class IEventPump
{
public:
    virtual ~IEventPump() = default;
    // Runs the presenter's events until input arrived or Wake was called, or
    // for at most timeoutMs (-1: no limit). A Wake that came before the call
    // makes it return at once.
    virtual void WaitForEvents(int timeoutMs) = 0;
    // Called with the model's lock held: it must not call into the model.
    virtual void Wake() = 0;
};
// For the calling thread; null removes it.
void SetEventPump(IEventPump* pump);

// Called by a modal loop (dialog, message box, popup menu) of the calling
// thread when its queue is empty, with the modal window. Answers true when
// it acted (the loop looks at the queue again), false when it had nothing to
// do (the loop then waits). The test kit sets one to type, click and answer.
using ModalIdleHandler = std::function<bool(HWND modal)>;
void SetModalIdleHandler(ModalIdleHandler handler); // for the calling thread
const ModalIdleHandler& GetModalIdleHandler();

// Every message box raised, as the client code raised it, kept for tests.
struct MessageBoxRecord
{
    HWND owner = nullptr;
    std::string caption;
    std::string text;
    UINT type = 0;
    std::vector<std::string> buttons; // the labels when the box was answered
    int answer = 0;
};
std::vector<MessageBoxRecord> MessageBoxLog();
void ClearMessageBoxLog();

// A running message box as it stands: owner, caption, text, type and the
// buttons' current labels (answer 0). False for any other window.
bool IsMessageBoxWindow(HWND hwnd);
bool GetMessageBoxInfo(HWND box, MessageBoxRecord& out);
// The answers a running box offers, one per button in order (IDOK, ...).
std::vector<int> MessageBoxButtons(HWND box);
// Whether the window was made by the dialog manager (CreateDialog*,
// DialogBox*, MessageBox): such a window wants IsDialogMessage in the
// message loop that serves it.
bool IsDialogWindow(HWND hwnd);

// The choices only a person makes. A presenter installs real dialogs; the
// test kit installs scripted answers. Each answers false / empty / 0 for
// "cancelled".
class ISystemDialogs
{
public:
    virtual ~ISystemDialogs() = default;
    // A file to open or to save as. filter is the home filter string (pairs
    // of NUL-terminated texts); filterIndex is 1-based in and out.
    virtual bool ChooseFile(HWND owner, bool save, const std::string& title, const std::string& filter,
                            DWORD& filterIndex, std::string& path, DWORD flags) = 0;
    // A folder; initial is preselected.
    virtual bool ChooseFolder(HWND owner, const std::string& title, const std::string& initial, std::string& path) = 0;
    // A command of a popup menu at a screen point; 0 for none.
    virtual UINT ChooseMenuCommand(HWND owner, HMENU menu, POINT at, UINT flags) = 0;
};
void SetSystemDialogs(ISystemDialogs* dialogs); // null: cancel everything
ISystemDialogs* GetSystemDialogs();

// Whether a presenter shows windows (some code sizes itself differently
// when nothing is on screen). Set by the presenter.
bool PresenterRunning();
void SetPresenterRunning(bool running);

// For the test kit between tests: destroys every window of the calling
// thread and drops every hook, timer and observer, the message-box log,
// the system dialogs, the presenter flag, the cursor and key state, the
// calling thread's queue, focus, idle handler and event pump, and puts the
// process and thread languages back to 1049. Windows of other live threads
// stay: only their own thread may destroy them.
void ResetModelState();

} // namespace win32ui
