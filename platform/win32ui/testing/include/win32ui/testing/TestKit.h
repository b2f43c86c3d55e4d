// The window model's test kit: every test of a program that links it starts
// on a clean model (no windows of the test thread, no hooks, timers,
// observers or logs, a manual clock at 0, Russian as the thread and process
// language), with message boxes, modal dialogs and the system dialogs
// answered from what the test scripted. Derive a fixture from ModelTest to
// have answers the test queued but nothing asked for reported as failures.
//
// All of it is for the test's own thread (the thread that runs the test
// body); ServeThisThread() lets a second UI thread's modal loops be
// answered the same way.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "win32ui/Clock.h"
#include "win32ui/windef.h"

namespace win32ui::testing
{

// ------------------------------------------------------------------ model

// The manual clock every test runs on.
ManualClock& Clock();
// What runs before each test (and may run inside one to start over): the
// window model, the clock, the scripted answers, and the system state a
// test could otherwise leak into the next one or into the user's own
// files: the registry and the special folders live in a fresh folder of
// the test's own, the regional settings, time zone and DPI are the
// defaults, and ShellExecute opens nothing (it is recorded).
void ResetModel();
// The fresh folder of the running test (removed when the next test starts
// and when the program ends).
const std::string& TestFolder();
// What ShellExecute was asked to open since the test started: verb and path.
std::vector<std::pair<std::string, std::string>> ShellLaunches();
// Answers this thread's modal loops (message boxes, scripted dialogs) as
// the test thread's are answered; for a second UI thread of a test.
void ServeThisThread();

// Runs every message the calling thread's queue holds or makes (posted
// messages, input, due timers) until none is left; modeless dialogs get
// IsDialogMessage as a program's loop gives it. Answers how many ran.
int PumpMessages();
// Moves the clock forward and pumps. A timer fires once per call however
// far the clock moves; advance in steps to see it fire each period.
void AdvanceClock(std::uint64_t ms);
// The exit code of the last WM_QUIT PumpMessages took off the queue, -1
// for none since the test began.
int QuitCode();

// ------------------------------------------------------------ modal runs

// One step of a modal script: runs when the innermost modal loop of the
// thread has nothing left to do, with that loop's window (a dialog, or a
// nested dialog a previous step opened). A step usually posts input and
// returns; the loop runs it before the next step.
using Step = std::function<void(HWND modal)>;

// Calls open (DialogBoxParam, CDialog::DoModal, anything that runs a
// modal loop) with the steps as its script and answers what open answers.
// A dialog still open when the script has run out fails the test with the
// window tree printed and is ended with IDCANCEL, so nothing hangs; steps
// left over when open returns fail the test too.
INT_PTR RunModal(const std::function<INT_PTR()>& open, std::vector<Step> steps);

// Steps for the common cases; any lambda will do as well.
Step TypeInto(int controlId, std::string text);                   // focus the control, type the 1251 text
Step ClickControl(int controlId);                                 // a left click on the control's centre
Step PressKey(UINT vk, bool shift = false, bool control = false); // on the focus window
Step EndWith(INT_PTR result);                                     // EndDialog(modal, result)

// ---------------------------------------------------------- message boxes

// The answer for the next message box (IDOK, IDYES, ...). Given caption or
// text parts must occur in the box's caption and text. A box with nothing
// queued fails the test with its caption and text and answers IDCANCEL (a
// box with a lone OK takes that as OK, as Esc does at home).
void ExpectMessageBox(int answer, std::string captionPart = {}, std::string textPart = {});
std::size_t PendingMessageBoxAnswers();

// --------------------------------------------------------- system dialogs

// Scripted answers for the file, folder and popup-menu choices
// (win32ui::ISystemDialogs), taken in order; a choice asked for with
// nothing queued, or of another kind than queued, fails the test and is
// cancelled.
void ExpectFileDialog(std::string path, DWORD filterIndex = 0); // 0: keep the index
void ExpectFolderDialog(std::string path);
void ExpectMenuCommand(UINT command);
void ExpectCancelledDialog(); // the next choice, of any kind, is cancelled
std::size_t PendingSystemDialogAnswers();

struct SystemDialogCall
{
    enum class Kind
    {
        OpenFile,
        SaveFile,
        Folder,
        Menu
    } kind = Kind::OpenFile;
    HWND owner = nullptr;
    std::string title;  // file and folder dialogs
    std::string filter; // file dialogs: the NUL-separated pairs
    DWORD flags = 0;
    POINT at{}; // menus
};
// Every choice asked for since the test began.
std::vector<SystemDialogCall> SystemDialogCalls();

// -------------------------------------------------------- finding windows

// A descendant of root (depth-first) by control id, or null.
HWND FindControl(HWND root, int id);
// A descendant of root whose text is text once '&' marks are taken out.
HWND FindControlByText(HWND root, const std::string& text);
// A top-level window of the given caption (and class, when given).
HWND FindTopWindow(const std::string& caption, const char* className = nullptr);
// The tree under root (every top-level window when null): class, the name
// a class library keeps in the window's "ComponentName" property, id, text,
// style flags, visible/enabled, rectangle; one window a line.
std::string WindowTree(HWND root = nullptr);

// --------------------------------------------------------------- fixture

class ModelTest : public ::testing::Test
{
protected:
    void SetUp() override;
    // Fails the test for message-box and system-dialog answers queued but
    // not taken.
    void TearDown() override;
};

} // namespace win32ui::testing
