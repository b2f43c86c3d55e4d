// The wait dialog: while a plug-in thread waits for a server reply, the
// connection library calls AskCallback once per empty second. After ten such
// seconds a small "Waiting for server reply" dialog with a running marquee
// opens on a thread of its own; its Cancel gives the wait up and disconnects
// the client from the server.
#pragma once

#include "velcore/dialogs/Dlg.h"
#include "velcore/dialogs/DlgWaitIds.h"

#include <atomic>

class VELCORE_API CDlgWait : public CDlg, public DlgWaitIds
{
public:
    explicit CDlgWait(CGlobalInfo* globalInfo);
    ~CDlgWait() override;
    CDlgWait(const CDlgWait&) = delete;
    CDlgWait& operator=(const CDlgWait&) = delete;

    // Cancel, Escape or the close box: the wait is to be given up.
    int OnCancel() override;
    // The progress bar becomes a running marquee.
    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;

    // Written by one thread, read by the other.
    bool IsRunning() const { return m_running.load(); }
    bool IsCancelled() const { return m_cancelled.load(); }
    void Stop() { m_running.store(false); }

private:
    std::atomic<bool> m_running{true};
    std::atomic<bool> m_cancelled{false};
};

// The connection library's wait callback; the argument is the plug-in's
// CGlobalInfo. False after the user cancelled (the waiting request gives
// up), true otherwise.
VELCORE_API bool AskCallback(void* argument, bool done);
