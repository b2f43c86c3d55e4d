// The presenter's one object per process: it watches the model, keeps the
// peers, runs the UI thread's waiting on Qt's event loop, turns Qt input on
// a peer into the model's input and answers the choices only a person makes
// with Qt dialogs.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "Peers.h"
#include "qtpresenter/Presenter.h"
#include "win32ui/Presenter.h"

namespace qtpresenter
{

class Host final : public QObject,
                   public win32ui::IWindowObserver,
                   public win32ui::IEventPump,
                   public win32ui::ISystemDialogs
{
public:
    static Host* Instance();

    bool Start(const Options& options);
    void Stop();
    void End();
    bool Running() const { return running_; }
    // The thread Qt's widgets live on.
    bool OnQtThread() const;
    void Flush();
    bool Syncing() const { return syncing_ > 0; }

    Peer* Find(HWND hwnd) const;
    bool IsTopPeer(HWND hwnd) const;
    HWND WindowOfWidget(const QWidget* widget) const;

    // win32ui::IWindowObserver
    void OnWindowChange(HWND hwnd, win32ui::Change what) override;
    // win32ui::IEventPump
    void WaitForEvents(int timeoutMs) override;
    void Wake() override;
    // win32ui::ISystemDialogs
    bool ChooseFile(HWND owner, bool save, const std::string& title, const std::string& filter, DWORD& filterIndex,
                    std::string& path, DWORD flags) override;
    bool ChooseFolder(HWND owner, const std::string& title, const std::string& initial, std::string& path) override;
    UINT ChooseMenuCommand(HWND owner, HMENU menu, POINT at, UINT flags) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Peer* Ensure(HWND hwnd);
    void Destroy(HWND hwnd);
    void Rebuild(Peer* peer);
    void Apply(HWND hwnd, unsigned changes);
    void ShowState(Peer* peer);
    void Watch(QWidget* widget, HWND hwnd);
    void Schedule();
    // A change told on the presenter's thread, taken at once.
    void Take(HWND hwnd, win32ui::Change what);
    // The changes other threads told, taken in the order they came.
    void TakeForeign();
    QWidget* DialogParent(HWND owner) const;
    bool ForwardMouse(Peer* peer, QWidget* receiver, QMouseEvent* e);
    // A key Qt delivered to the window (nullptr: to one the model has
    // destroyed) given to the model's window that takes it.
    bool ForwardKey(HWND delivered, QKeyEvent* e);
    HWND KeyTarget(HWND delivered) const;
    // The peers of destroyed windows deleted, but a top-level one Qt's
    // focus window still is.
    void Bury();
    // The model's screen from the display's primary screen, kept up to date
    // with its work area; what the model had is given back at Stop.
    void TakeScreen();
    // Qt's active window and focus widget after the model's focus: once
    // every change of a flush is shown, so that the focus control's peer
    // and its window are there and visible.
    void FollowModelFocus();

    // Read by other threads' change notices; the rest is the Qt thread's.
    std::atomic<bool> running_{false};
    // Whether the Qt application is the presenter's own, for End.
    bool madeApplication_ = false;
    Options options_;
    std::atomic<DWORD> threadId_{0};
    int syncing_ = 0;
    bool scheduled_ = false;
    std::atomic<bool> woken_{false};
    QAbstractEventDispatcher* dispatcher_ = nullptr;
    std::map<HWND, std::unique_ptr<Peer>> peers_;
    // Peers of destroyed windows, deleted at the next flush: a window may be
    // destroyed from inside a call its own peer made. Beside each, whether
    // its window was this thread's: only those may be kept for the keys
    // queued to them (Bury); another thread's window never had them.
    std::vector<std::pair<std::unique_ptr<Peer>, bool>> graveyard_;
    // The windows of this thread that have peers.
    std::set<HWND> ownThreadWindows_;
    // Changes told and not yet shown, in the order they came.
    std::vector<std::pair<HWND, unsigned>> pending_;
    // The window a left button went down on, for the click its release makes.
    HWND pressed_ = nullptr;
    bool skipRelease_ = false;
    // Where it went down; once the mouse moves with the button held the
    // press is given to the model there (a drag), and the release on its own.
    POINT pressPoint_{};
    bool pressGiven_ = false;
    // Changes of other threads' windows: a widget is touched only on the
    // Qt thread, so they wait here until its loop takes them.
    std::mutex foreignMutex_;
    std::vector<std::pair<HWND, win32ui::Change>> foreign_;
    bool foreignPosted_ = false;
    // The focus control whose window was last asked to become active, and
    // whether the model moved its focus since the last flush.
    HWND activationAsked_ = nullptr;
    bool focusMoved_ = false;
    bool screenTaken_ = false;
    RECT modelScreen_{};
    RECT modelWorkArea_{};
    QMetaObject::Connection screenWatch_;
};

QMenu* BuildPopup(HWND owner, HMENU source);
// Scroll bars a person moves scroll the model's window (WM_VSCROLL,
// WM_HSCROLL); the model then says where it stands.
void ForwardScrollBars(QAbstractScrollArea* area, HWND hwnd);
// One bar's actions as that message (WM_VSCROLL or WM_HSCROLL) to hwnd.
void ForwardScrollBar(QScrollBar* bar, HWND hwnd, UINT message);
// The model's bar of hwnd (SB_VERT or SB_HORZ) on a Qt bar: the range up to
// the model's last position (the range's end less the page but one, the
// end itself without a page), the page and, unless a person is dragging
// the thumb, the position.
void ShowModelBar(QScrollBar* bar, HWND hwnd, int which);

} // namespace qtpresenter
