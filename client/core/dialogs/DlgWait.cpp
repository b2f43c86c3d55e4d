// The wait dialog and the wait callback that shows it on its own thread.
#include "velcore/dialogs/DlgWait.h"
#include "velcore/helpers/Helpers.h"

#include "../plugin/Connection.h"

#include "commctrl.h"

#include <memory>
#include <mutex>
#include <thread>

namespace
{

// The first ten empty seconds show nothing.
constexpr int kQuietSlices = 10;
// The dialog thread looks at its flag this often.
constexpr DWORD kPollMs = 10;
// The marquee's step period.
constexpr UINT kMarqueeMs = 10;

// Shared by every plug-in thread of the process; one request shows the
// dialog at a time.
struct WaitState
{
    std::mutex mutex;
    std::unique_ptr<CDlgWait> dialog;
    std::thread thread;
    int slices = 0;
};

WaitState& State()
{
    static WaitState state;
    return state;
}

void RunWaitDialog(CDlgWait* dialog, RECT mainWindow, LCID locale)
{
    SetThreadLocale(locale);
    HWND window = dialog->CreateDlg(GetDesktopWindow(), 1);
    if (window != nullptr)
        CenterWindowOnMonitor(window, &mainWindow);
    while (dialog->IsRunning())
    {
        MSG message{};
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        {
            // Escape and Enter reach the dialog's buttons as in any dialog.
            if (window == nullptr || !IsWindow(window) || !IsDialogMessageA(window, &message))
            {
                TranslateMessage(&message);
                DispatchMessageA(&message);
            }
        }
        Sleep(kPollMs);
    }
    dialog->EndDialog(1);
}

} // namespace

CDlgWait::CDlgWait(CGlobalInfo* globalInfo) : CDlg(TEMPLATE_ID, globalInfo)
{
}

CDlgWait::~CDlgWait() = default;

int CDlgWait::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    if (HWND progress = GetDlgItem(ID_PROGRESS))
    {
        SetWindowLongA(progress, GWL_STYLE, GetWindowLongA(progress, GWL_STYLE) | PBS_MARQUEE);
        SendMessageA(progress, PBM_SETMARQUEE, TRUE, kMarqueeMs);
    }
    return CDlg::OnInitDialog(wparam, lparam);
}

int CDlgWait::OnCancel()
{
    m_cancelled.store(true);
    m_running.store(false);
    return CDlg::OnCancel();
}

bool AskCallback(void* argument, bool done)
{
    WaitState& state = State();
    std::unique_lock<std::mutex> lock(state.mutex);
    const bool cancelled = !done && state.dialog != nullptr && state.dialog->IsCancelled();
    if (done || cancelled)
    {
        state.slices = 0;
        if (state.dialog != nullptr)
        {
            state.dialog->Stop();
            if (state.thread.joinable())
                state.thread.join();
            state.dialog.reset();
        }
        if (cancelled)
        {
            lock.unlock();
            velcore::connection::Disconnect();
            return false;
        }
        return true;
    }
    if (state.dialog != nullptr)
        return true;
    if (state.slices++ < kQuietSlices)
        return true;
    RECT mainWindow{};
    if (HWND main = FindClientMainWindow())
        GetWindowRect(main, &mainWindow);
    state.dialog = std::make_unique<CDlgWait>(static_cast<CGlobalInfo*>(argument));
    state.thread = std::thread(RunWaitDialog, state.dialog.get(), mainWindow, GetThreadLocale());
    return true;
}
