// The presenter's host: peers kept in step with the model, waiting on Qt's
// event loop, Qt input turned into the model's input, Qt dialogs for the
// choices only a person makes.
#include "Host.h"

#include <commdlg.h>

#include <algorithm>
#include <cstdlib>
#include <dlfcn.h>
#include <string>
#include <strings.h>
#include <utility>
#include <vector>

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QFileInfo>
#include <QOpenGLContext>
#include <QScreen>
#include <QSurfaceFormat>

#include "qtpresenter/Peers.h"
#include "win32ui/Input.h"
#include "win32ui/SystemState.h"

// Qt GUI's setter of the global share context, the one QGuiApplication
// calls when told at start to share contexts; exported, but declared only
// in Qt's private headers.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace qtpresenter
{
namespace
{

unsigned Bit(win32ui::Change what)
{
    return 1u << static_cast<unsigned>(what);
}

bool Has(unsigned changes, win32ui::Change what)
{
    return (changes & Bit(what)) != 0;
}

// What a layered window asked for (SetLayeredWindowAttributes): its
// opacity, 1 without LWA_ALPHA; and whether a colour is see-through.
struct Layering
{
    qreal opacity = 1.0;
    bool keyed = false;
    COLORREF key = 0;
};

Layering LayeringOf(HWND hwnd)
{
    Layering out;
    COLORREF key = 0;
    BYTE alpha = 255;
    DWORD flags = 0;
    if (!(ExStyleOf(hwnd) & WS_EX_LAYERED) || !GetLayeredWindowAttributes(hwnd, &key, &alpha, &flags))
        return out;
    if (flags & LWA_ALPHA)
        out.opacity = alpha / 255.0;
    out.keyed = (flags & LWA_COLORKEY) != 0;
    out.key = key;
    return out;
}

UINT VirtualKeyOf(const QKeyEvent* e)
{
    struct Row
    {
        int key;
        UINT vk;
    };
    static const Row rows[] = {
#define PRESENTER_KEY(key, vk) {key, vk},
#include "Keys.def"
#undef PRESENTER_KEY
    };
    for (const Row& r : rows)
        if (r.key == e->key())
            return r.vk;
    if (e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
        return static_cast<UINT>('A' + (e->key() - Qt::Key_A));
    if (e->key() >= Qt::Key_0 && e->key() <= Qt::Key_9)
        return static_cast<UINT>('0' + (e->key() - Qt::Key_0));
    return 0;
}

// The home filter string (pairs of NUL-terminated texts) as Qt's name
// filters: "Text files (*.txt;*.log)" becomes "Text files (*.txt *.log)".
QStringList NameFilters(const std::string& filter)
{
    QStringList out;
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (at < filter.size())
    {
        const std::size_t end = filter.find('\0', at);
        const std::size_t stop = end == std::string::npos ? filter.size() : end;
        if (stop == at)
            break;
        parts.push_back(filter.substr(at, stop - at));
        at = stop + 1;
    }
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
    {
        QString patterns = FromAnsi(parts[i + 1]);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // A description that shows its patterns already ("XML (*.xml)")
        // shows the ones Qt filters by instead.
        QString description = FromAnsi(parts[i]).trimmed();
        if (description.endsWith(QLatin1Char(')')) && description.lastIndexOf(QLatin1Char('(')) > 0)
            description = description.left(description.lastIndexOf(QLatin1Char('('))).trimmed();
        out << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return out;
}

} // namespace

Host* Host::Instance()
{
    static Host* host = new Host();
    return host;
}

bool Host::OnQtThread() const
{
    return static_cast<DWORD>(GetCurrentThreadId()) == threadId_;
}

namespace
{

// The peers built only where their Qt module is found live in libraries
// beside this one; each registers its classes when it loads. They are
// heavy (the browser's brings Qt WebEngine, Quick and Qml), so each is
// loaded only when the first window of its class gets a peer.
struct PeerLibrary
{
    const char* windowClass;
    const char* file;
    // Qt WebEngine draws through OpenGL contexts shared with the widgets'.
    bool sharesGL;
};
const PeerLibrary kPeerLibraries[] = {
    {"BrowserControl", "libqtwebpeer.so", true},
};

// What Qt makes at start when it is told to share contexts, made now: a
// global share context and the attribute that says there is one. Qt
// WebEngine takes it as its own when it loads after the application.
void ShareGLContexts()
{
    if (QOpenGLContext::globalShareContext() == nullptr)
    {
        // Kept as long as the process, as the application is.
        auto* context = new QOpenGLContext;
        context->setFormat(QSurfaceFormat::defaultFormat());
        context->create();
        qt_gl_set_global_share_context(context);
    }
    // Set after the application, as Qt WebEngine sets it itself when it
    // starts after one; Qt's warning that it belongs before the application
    // is about the context made above, so it is left out.
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& text)
        {
            if (type == QtWarningMsg && text.contains(QLatin1String("AA_ShareOpenGLContexts")))
                return;
            if (previous != nullptr)
                previous(type, context, text);
        });
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qInstallMessageHandler(previous);
}

void LoadPeerLibrary(const std::string& windowClass)
{
    static std::vector<const PeerLibrary*> tried;
    for (const PeerLibrary& library : kPeerLibraries)
    {
        if (strcasecmp(library.windowClass, windowClass.c_str()) != 0 ||
            std::find(tried.begin(), tried.end(), &library) != tried.end())
            continue;
        tried.push_back(&library);
        Dl_info self{};
        if (dladdr(reinterpret_cast<const void*>(&LoadPeerLibrary), &self) == 0 || self.dli_fname == nullptr)
            return;
        const QString folder = QFileInfo(QString::fromLocal8Bit(self.dli_fname)).absolutePath();
        const QString path = folder + QLatin1Char('/') + QString::fromLatin1(library.file);
        if (!QFileInfo::exists(path))
            return;
        if (library.sharesGL)
            ShareGLContexts();
        dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_GLOBAL);
    }
}

} // namespace

bool Host::Start(const Options& options)
{
    if (running_)
        return static_cast<DWORD>(GetCurrentThreadId()) == threadId_;
    if (QApplication::instance() == nullptr)
    {
        // Without a display Qt ends the process; say no instead.
        if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr &&
            std::getenv("WAYLAND_DISPLAY") == nullptr)
            return false;
        static int argc = 1;
        static char name[] = "tarvel";
        static char* argv[] = {name, nullptr};
        // No OpenGL at start: the contexts the browser's drawing peer
        // shares are made when it loads (ShareGLContexts).
        new QApplication(argc, argv);
        madeApplication_ = true;
        if (std::getenv("QT_STYLE_OVERRIDE") == nullptr)
            QApplication::setStyle(MakePresenterStyle());
        QApplication::setFont(DefaultFont());
    }
    else if (QThread::currentThread() != QApplication::instance()->thread())
        return false;
    options_ = options;
    threadId_ = static_cast<DWORD>(GetCurrentThreadId());
    dispatcher_ = QAbstractEventDispatcher::instance();
    running_ = true;
    woken_ = false;
    win32ui::AddWindowObserver(this);
    win32ui::SetEventPump(this);
    if (options_.systemDialogs)
        win32ui::SetSystemDialogs(this);
    win32ui::SetPresenterRunning(true);
    TakeScreen();
    // The windows that stand already, each after its parent and owner.
    EnumThreadWindows(
        threadId_,
        [](HWND hwnd, LPARAM self) -> BOOL
        {
            auto* host = reinterpret_cast<Host*>(self);
            std::vector<HWND> stack{hwnd};
            while (!stack.empty())
            {
                HWND h = stack.back();
                stack.pop_back();
                host->Ensure(h);
                for (HWND c = GetWindow(h, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
                    stack.push_back(c);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(this));
    return true;
}

void Host::TakeScreen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr ||
        (QGuiApplication::platformName() == QLatin1String("offscreen") && !options_.offscreenScreen))
        return;
    modelScreen_ = win32ui::GetScreen();
    modelWorkArea_ = win32ui::GetWorkArea();
    screenTaken_ = true;
    auto give = [](QScreen* s)
    {
        const QRect g = s->geometry(), a = s->availableGeometry();
        win32ui::SetScreen(RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()},
                           RECT{a.left(), a.top(), a.left() + a.width(), a.top() + a.height()});
    };
    give(screen);
    // A panel that comes or goes changes the work area.
    screenWatch_ = QObject::connect(screen, &QScreen::availableGeometryChanged, screen,
                                    [screen, give](const QRect&) { give(screen); });
}

void Host::Stop()
{
    if (!running_)
        return;
    win32ui::RemoveWindowObserver(this);
    win32ui::SetEventPump(nullptr);
    if (options_.systemDialogs && win32ui::GetSystemDialogs() == this)
        win32ui::SetSystemDialogs(nullptr);
    win32ui::SetPresenterRunning(false);
    if (screenTaken_)
    {
        QObject::disconnect(screenWatch_);
        win32ui::SetScreen(modelScreen_, modelWorkArea_);
        screenTaken_ = false;
    }
    running_ = false;
    pending_.clear();
    {
        std::lock_guard<std::mutex> lock(foreignMutex_);
        foreign_.clear();
    }
    graveyard_.clear();
    // Top-level peers first: their widgets take their children's along.
    for (auto& [hwnd, peer] : peers_)
        if (peer->TopLevel())
            peer.reset();
    peers_.clear();
    ownThreadWindows_.clear();
    pressed_ = nullptr;
    activationAsked_ = nullptr;
    focusMoved_ = false;
    QCoreApplication::processEvents();
}

Peer* Host::Find(HWND hwnd) const
{
    auto it = peers_.find(hwnd);
    return it != peers_.end() ? it->second.get() : nullptr;
}

bool Host::IsTopPeer(HWND hwnd) const
{
    Peer* p = Find(hwnd);
    return p != nullptr && p->TopLevel();
}

HWND Host::WindowOfWidget(const QWidget* widget) const
{
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget())
    {
        const QVariant v = w->property(kWindowProperty);
        if (v.isValid())
        {
            auto hwnd = reinterpret_cast<HWND>(v.value<quintptr>());
            if (Find(hwnd) != nullptr)
                return hwnd;
        }
        if (w->isWindow())
            break;
    }
    return nullptr;
}

// ------------------------------------------------------------- the model

Peer* Host::Ensure(HWND hwnd)
{
    if (Peer* p = Find(hwnd))
        return p;
    // A window of any thread: its peer lives here, what it shows is read
    // through the model's calls (each takes the model's lock; a message to
    // another thread's window waits until that thread pumps).
    if (hwnd == nullptr || !IsWindow(hwnd))
        return nullptr;
    const std::string windowClass = ClassOf(hwnd);
    LoadPeerLibrary(windowClass);
    const Kind kind = KindOfClass(windowClass);
    // A tooltip shows itself only where the pointer rests; none here.
    if (kind == Kind::Tooltip)
        return nullptr;
    const bool child = (StyleOf(hwnd) & WS_CHILD) != 0 && GetParent(hwnd) != nullptr;
    QWidget* parent = nullptr;
    if (child)
    {
        Peer* p = Ensure(GetParent(hwnd));
        if (p == nullptr || p->Container() == nullptr)
            return nullptr;
        parent = p->Container();
    }
    else if (HWND owner = GetWindow(hwnd, GW_OWNER))
    {
        if (Peer* p = Ensure(owner); p != nullptr && p->Widget() != nullptr)
            parent = p->Widget()->window();
    }
    std::unique_ptr<Peer> peer = MakePeer(hwnd, kind);
    if (peer == nullptr)
        return nullptr;
    ++syncing_;
    peer->Build(parent);
    // A control made as a window of its own (the lock splash's timer over
    // its owner) stands where the model places it on the screen, not inside
    // its owner's client area.
    if (!child && !peer->TopLevel() && peer->Widget() != nullptr && !peer->Widget()->isWindow())
        peer->Widget()->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    Peer* raw = peer.get();
    peers_[hwnd] = std::move(peer);
    if (GetWindowThreadProcessId(hwnd, nullptr) == threadId_)
        ownThreadWindows_.insert(hwnd);
    if (raw->Widget() != nullptr)
        Watch(raw->Widget(), hwnd);
    raw->Place();
    raw->Refresh();
    ShowState(raw);
    if (child)
        if (Peer* p = Find(GetParent(hwnd)))
            p->ChildrenStacked();
    --syncing_;
    return raw;
}

void Host::ShowState(Peer* peer)
{
    QWidget* w = peer->Widget();
    if (w == nullptr)
        return;
    const DWORD style = StyleOf(peer->Window());
    // A disabled top-level window is one a modal dialog waits over: at home
    // it looks as before, it only takes no input (the model refuses it).
    if (!peer->TopLevel())
        w->setEnabled((style & WS_DISABLED) == 0);
    if (w->isWindow())
        w->setWindowOpacity(LayeringOf(peer->Window()).opacity);
    w->setVisible((style & WS_VISIBLE) != 0);
}

void Host::Watch(QWidget* widget, HWND)
{
    // The peer's widget and what it is made of, but not its scroll bars
    // (they scroll the model's window through ForwardScrollBars) nor the
    // peers of child windows (they watch themselves).
    std::vector<QWidget*> stack{widget};
    while (!stack.empty())
    {
        QWidget* w = stack.back();
        stack.pop_back();
        if (qobject_cast<QScrollBar*>(w) || qobject_cast<QMenuBar*>(w) || qobject_cast<QMenu*>(w))
            continue;
        // A peer that takes a person's input itself (the browser's page).
        if (w->property(kOwnInputProperty).toBool())
            continue;
        w->installEventFilter(this);
        for (QObject* o : w->children())
            if (auto* c = qobject_cast<QWidget*>(o))
            {
                const QVariant v = c->property(kWindowProperty);
                if (v.isValid() && v != w->property(kWindowProperty))
                    continue;
                stack.push_back(c);
            }
    }
}

void Host::Destroy(HWND hwnd)
{
    auto it = peers_.find(hwnd);
    if (it == peers_.end())
        return;
    std::unique_ptr<Peer> peer = std::move(it->second);
    peers_.erase(it);
    if (pressed_ == hwnd)
        pressed_ = nullptr;
    // Children of the window that are still there (a window's children go
    // first at home, so this is rare) keep their peers out of harm's way.
    if (QWidget* container = peer->Container())
        for (auto& [h, p] : peers_)
            if (p->Widget() != nullptr && p->Widget()->parentWidget() == container)
                p->Widget()->setParent(nullptr);
    if (peer->Widget() != nullptr)
        peer->Widget()->hide();
    const bool ownThread = ownThreadWindows_.erase(hwnd) != 0;
    graveyard_.emplace_back(std::move(peer), ownThread);
    Schedule();
}

void Host::Rebuild(Peer* old)
{
    const HWND hwnd = old->Window();
    std::vector<HWND> children;
    for (HWND c = GetWindow(hwnd, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
        children.push_back(c);
    Destroy(hwnd);
    Peer* peer = Ensure(hwnd);
    if (peer == nullptr || peer->Container() == nullptr)
        return;
    for (HWND c : children)
        if (Peer* p = Find(c); p != nullptr && p->Widget() != nullptr)
        {
            p->Widget()->setParent(peer->Container());
            Watch(p->Widget(), c);
            p->Place();
            ShowState(p);
        }
}

void Host::OnWindowChange(HWND hwnd, win32ui::Change what)
{
    if (!running_)
        return;
    if (OnQtThread())
    {
        Take(hwnd, what);
        return;
    }
    // Another thread's window (the wait dialog runs on a thread of its
    // own): Qt's widgets live on the Qt thread, so the notice waits for
    // its loop. One posted event takes every notice gathered meanwhile.
    std::lock_guard<std::mutex> lock(foreignMutex_);
    foreign_.emplace_back(hwnd, what);
    if (foreignPosted_)
        return;
    foreignPosted_ = true;
    QMetaObject::invokeMethod(
        this, [this] { TakeForeign(); }, Qt::QueuedConnection);
}

void Host::TakeForeign()
{
    std::vector<std::pair<HWND, win32ui::Change>> now;
    {
        std::lock_guard<std::mutex> lock(foreignMutex_);
        now.swap(foreign_);
        foreignPosted_ = false;
    }
    if (!running_)
        return;
    // A window made and destroyed before its notices came here has none:
    // Ensure finds no window and Destroy no peer.
    for (auto& [hwnd, what] : now)
        Take(hwnd, what);
    Flush();
}

void Host::Take(HWND hwnd, win32ui::Change what)
{
    switch (what)
    {
    case win32ui::Change::Created:
        Ensure(hwnd);
        return;
    case win32ui::Change::Destroyed:
        Destroy(hwnd);
        return;
    default:
        break;
    }
    for (auto& [h, changes] : pending_)
        if (h == hwnd)
        {
            changes |= Bit(what);
            return;
        }
    pending_.emplace_back(hwnd, Bit(what));
    Schedule();
}

void Host::Schedule()
{
    if (scheduled_)
        return;
    scheduled_ = true;
    QTimer::singleShot(0, this, [this] { Flush(); });
}

void Host::Flush()
{
    scheduled_ = false;
    if (!running_)
    {
        if (syncing_ == 0)
            graveyard_.clear();
        return;
    }
    // Other threads' notices first, so that a flush (Sync) shows them; the
    // event posted for them then finds none left.
    if (syncing_ == 0)
    {
        std::vector<std::pair<HWND, win32ui::Change>> now;
        {
            std::lock_guard<std::mutex> lock(foreignMutex_);
            now.swap(foreign_);
        }
        for (auto& [hwnd, what] : now)
            Take(hwnd, what);
    }
    if (syncing_ == 0)
        Bury();
    // What the model answers while being read may tell more changes; they
    // are shown in the next round.
    for (int round = 0; round < 4 && !pending_.empty(); ++round)
    {
        std::vector<std::pair<HWND, unsigned>> now;
        now.swap(pending_);
        for (auto& [hwnd, changes] : now)
            Apply(hwnd, changes);
    }
    if (syncing_ == 0)
        FollowModelFocus();
}

void Host::Bury()
{
    // A window that Qt still has as its focus window stays, hidden, while
    // the model has a focus here to give keys to and until Qt's focus has
    // moved on (to the model's, FollowModelFocus): the keys the X server
    // gave the window before it was hidden come after it, and a window gone
    // would drop them unseen. Its children's peers go now.
    const QWindow* focusWindow = GetFocus() != nullptr ? QGuiApplication::focusWindow() : nullptr;
    std::erase_if(graveyard_,
                  [focusWindow](const std::pair<std::unique_ptr<Peer>, bool>& buried)
                  {
                      const auto& [peer, ownThread] = buried;
                      const QWidget* w = peer->Widget();
                      return focusWindow == nullptr || !ownThread || !peer->TopLevel() || w == nullptr ||
                             w->windowHandle() != focusWindow;
                  });
}

void Host::FollowModelFocus()
{
    // The focus the model answers is this thread's own; another thread's
    // window keeps Qt's focus where it is. A control drawn by its parent's
    // peer has that one.
    HWND focus = GetFocus();
    Peer* peer = Find(focus);
    for (HWND h = focus; peer == nullptr && h != nullptr && (StyleOf(h) & WS_CHILD) != 0;)
    {
        h = GetParent(h);
        peer = Find(h);
    }
    QWidget* widget = peer != nullptr ? peer->Widget() : nullptr;
    if (widget == nullptr || !widget->isVisible())
    {
        // Followed once it shows: a window made and focused in one go.
        activationAsked_ = nullptr;
        return;
    }
    QWidget* top = widget->window();
    // Only a move of the model's focus moves Qt's: Qt's own (the menu bar
    // Alt hands the keyboard, a dialog of its own) stand.
    if (std::exchange(focusMoved_, false) || activationAsked_ != focus)
    {
        // The model shows its focus cues at all times (WM_QUERYUISTATE
        // answers none hidden); Fusion draws a check box's or a button's
        // focus mark only in a window whose focus moved by a key Qt handled
        // itself, and here the model moves it.
        top->setAttribute(Qt::WA_KeyboardFocusChange);
        widget->setFocus(Qt::OtherFocusReason);
    }
    if (top->isActiveWindow())
        activationAsked_ = focus;
    else if (activationAsked_ != focus)
    {
        activationAsked_ = focus;
        top->activateWindow();
    }
}

void Host::Apply(HWND hwnd, unsigned changes)
{
    using win32ui::Change;
    Peer* peer = Find(hwnd);
    if (peer == nullptr)
    {
        // A window that had no peer (its parent came later, or a change of
        // parent put it under a window with one).
        if (IsWindow(hwnd))
            Ensure(hwnd);
        return;
    }
    if (!IsWindow(hwnd))
        return;
    ++syncing_;
    if (Has(changes, Change::Style) && peer->NeedsRebuild())
    {
        Rebuild(peer);
        --syncing_;
        return;
    }
    if (Has(changes, Change::Parent))
    {
        // A new parent: the peer is made again under the new parent's peer,
        // and the window's children go along with it.
        Rebuild(peer);
        --syncing_;
        return;
    }
    if (Has(changes, Change::Geometry) || Has(changes, Change::Style))
    {
        peer->Place();
        // Children are placed from the parent's rectangle.
        for (HWND c = GetWindow(hwnd, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
            if (Peer* p = Find(c))
                p->Place();
    }
    if (changes & (Bit(Change::Text) | Bit(Change::State) | Bit(Change::Style) | Bit(Change::Redraw) |
                   Bit(Change::Enabled) | Bit(Change::Focus) | Bit(Change::Geometry)))
        peer->Refresh();
    // A layered window's attributes tell a redraw.
    if (Has(changes, Change::Visibility) || Has(changes, Change::Enabled) || Has(changes, Change::Style) ||
        (Has(changes, Change::Redraw) && (ExStyleOf(hwnd) & WS_EX_LAYERED)))
        ShowState(peer);
    if (Has(changes, Change::ZOrder) && peer->Widget() != nullptr)
    {
        // At home the first child is on top; in Qt the last one raised.
        HWND parent = GetParent(hwnd);
        if (parent != nullptr && (StyleOf(hwnd) & WS_CHILD))
        {
            std::vector<HWND> order;
            for (HWND c = GetWindow(parent, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
                order.push_back(c);
            for (auto it = order.rbegin(); it != order.rend(); ++it)
                if (Peer* p = Find(*it); p != nullptr && p->Widget() != nullptr)
                    p->Widget()->raise();
            if (Peer* p = Find(parent))
                p->ChildrenStacked();
        }
        else
            peer->Widget()->raise();
    }
    if (Has(changes, Change::Focus))
        focusMoved_ = true;
    --syncing_;
}

// ------------------------------------------------------------ event pump

void Host::WaitForEvents(int timeoutMs)
{
    Flush();
    if (woken_.exchange(false) || timeoutMs == 0)
    {
        QCoreApplication::processEvents();
        Flush();
        return;
    }
    bool timedOut = false;
    QTimer timer;
    if (timeoutMs > 0)
    {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&timedOut] { timedOut = true; });
        timer.start(timeoutMs);
    }
    while (!woken_.exchange(false) && !timedOut && running_)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    Flush();
}

void Host::Wake()
{
    // Called with the model's lock held, from any thread: no model calls.
    woken_ = true;
    if (dispatcher_ != nullptr)
        dispatcher_->wakeUp();
}

// ----------------------------------------------------------------- input

bool Host::ForwardMouse(Peer* peer, QWidget* receiver, QMouseEvent* e)
{
    QWidget* own = peer->Widget();
    if (own == nullptr)
        return false;
    const QPoint at = receiver->mapTo(own, e->position().toPoint());
    POINT client{};
    if (!peer->MapClick(at, client))
        return true;
    const HWND hwnd = peer->Window();
    switch (e->type())
    {
    case QEvent::MouseButtonPress:
        if (e->button() == Qt::LeftButton)
        {
            pressed_ = hwnd;
            pressPoint_ = client;
            pressGiven_ = false;
        }
        return true;
    case QEvent::MouseButtonRelease:
        if (e->button() == Qt::LeftButton)
        {
            const bool same = pressed_ == hwnd;
            pressed_ = nullptr;
            if (pressGiven_)
            {
                // The end of a drag: the press went to the model already.
                pressGiven_ = false;
                win32ui::input::ReleaseAt(hwnd, client);
                return true;
            }
            if (skipRelease_)
            {
                skipRelease_ = false;
                return true;
            }
            // A press and its release on one window are a click on it.
            if (same)
                win32ui::input::ClickAt(hwnd, client);
        }
        else if (e->button() == Qt::RightButton)
            win32ui::input::RightClickAt(hwnd, client);
        return true;
    case QEvent::MouseButtonDblClick:
        if (e->button() == Qt::LeftButton)
        {
            win32ui::input::DoubleClickAt(hwnd, client);
            skipRelease_ = true;
        }
        return true;
    default:
        return false;
    }
}

HWND Host::KeyTarget(HWND delivered) const
{
    // The keys belong to the focus window of this thread, as at home,
    // whichever of its windows Qt gave them to: a window Qt activates again
    // (a modal form closed over it) restores a focus of Qt's own, and the
    // X server gives the keys typed right after a prompt closes to the
    // prompt or to the window under the pointer until the window the model
    // made active has the X focus. Another thread's window keeps its keys;
    // a window that is gone gives them to the active one when nothing has
    // the focus.
    if (HWND focus = GetFocus())
        if (delivered == nullptr || GetWindowThreadProcessId(delivered, nullptr) == threadId_)
            return focus;
    return delivered != nullptr ? delivered : GetActiveWindow();
}

bool Host::ForwardKey(HWND delivered, QKeyEvent* e)
{
    const HWND hwnd = KeyTarget(delivered);
    if (hwnd == nullptr)
        return true;
    const Qt::KeyboardModifiers m = e->modifiers();
    const bool shift = m & Qt::ShiftModifier;
    const bool control = m & Qt::ControlModifier;
    const bool alt = m & Qt::AltModifier;
    if (e->key() == Qt::Key_Shift || e->key() == Qt::Key_Control || e->key() == Qt::Key_Alt)
        return true;
    const QString text = e->text();
    const bool printable = !text.isEmpty() && text.at(0).isPrint() && !control && !alt;
    if (printable && e->key() != Qt::Key_Space)
    {
        win32ui::input::Type(hwnd, ToAnsi(text));
        return true;
    }
    if (const UINT vk = VirtualKeyOf(e))
        win32ui::input::PressKey(hwnd, vk, shift || e->key() == Qt::Key_Backtab, control, alt);
    return true;
}

bool Host::eventFilter(QObject* watched, QEvent* event)
{
    if (!running_)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr)
        return false;
    const HWND hwnd = WindowOfWidget(widget);
    Peer* peer = Find(hwnd);
    if (peer == nullptr)
    {
        // A widget of a window the model destroyed, kept until Qt's focus
        // left it (see Bury): the keys queued for it are a person's, typed
        // after the window closed, and go where the model's focus is.
        if (!widget->property(kWindowProperty).isValid() && !widget->window()->property(kWindowProperty).isValid())
            return false;
        switch (event->type())
        {
        case QEvent::KeyPress:
            return ForwardKey(nullptr, static_cast<QKeyEvent*>(event));
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            return true;
        default:
            return false;
        }
    }
    switch (event->type())
    {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return ForwardMouse(peer, widget, static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove:
    {
        // Only the moves that drag matter to the model's controls here.
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->buttons() != Qt::NoButton && peer->Widget() != nullptr)
        {
            POINT client{};
            if (peer->MapClick(widget->mapTo(peer->Widget(), e->position().toPoint()), client))
            {
                // A move with the left button held on the window it went down
                // on: the model hears the press first, as a drag begins.
                if ((e->buttons() & Qt::LeftButton) && pressed_ == hwnd && !pressGiven_)
                {
                    pressGiven_ = true;
                    win32ui::input::PressAt(hwnd, pressPoint_);
                }
                win32ui::input::MoveMouse(hwnd, client);
            }
        }
        return true;
    }
    case QEvent::Wheel:
    {
        // Every turn goes to the model's window under the pointer (past a
        // disabled one to its parent); a window that does not use it passes
        // it up its parents to the first that scrolls, as at home. Qt's own
        // passing on would skip the model's windows that do not scroll.
        if (!peer->TakesWheel())
            return false;
        auto* e = static_cast<QWheelEvent*>(event);
        const int delta = e->angleDelta().y();
        POINT client{};
        if (delta != 0 && peer->MapClick(widget->mapTo(peer->Widget(), e->position().toPoint()), client))
            win32ui::input::TurnWheel(hwnd, client, delta);
        return true;
    }
    case QEvent::KeyPress:
        return ForwardKey(hwnd, static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

void ForwardScrollBar(QScrollBar* bar, HWND hwnd, UINT message)
{
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar,
                     [bar, hwnd, message](int action)
                     {
                         WORD code = 0xFFFF;
                         switch (action)
                         {
                         case QAbstractSlider::SliderSingleStepAdd:
                             code = SB_LINEDOWN;
                             break;
                         case QAbstractSlider::SliderSingleStepSub:
                             code = SB_LINEUP;
                             break;
                         case QAbstractSlider::SliderPageStepAdd:
                             code = SB_PAGEDOWN;
                             break;
                         case QAbstractSlider::SliderPageStepSub:
                             code = SB_PAGEUP;
                             break;
                         case QAbstractSlider::SliderToMinimum:
                             code = SB_TOP;
                             break;
                         case QAbstractSlider::SliderToMaximum:
                             code = SB_BOTTOM;
                             break;
                         case QAbstractSlider::SliderMove:
                             // The whole position, past 16 bits, rides
                             // on the bar's track position.
                             win32ui::input::DragThumb(hwnd, message == WM_VSCROLL ? SB_VERT : SB_HORZ,
                                                       std::max(0, bar->sliderPosition()), false);
                             return;
                         default:
                             return;
                         }
                         SendMessageA(hwnd, message, MAKEWPARAM(code, 0), 0);
                     });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, bar,
                     [bar, hwnd, message]
                     {
                         win32ui::input::DragThumb(hwnd, message == WM_VSCROLL ? SB_VERT : SB_HORZ,
                                                   std::max(0, bar->sliderPosition()), true);
                     });
}

void ForwardScrollBars(QAbstractScrollArea* area, HWND hwnd)
{
    ForwardScrollBar(area->verticalScrollBar(), hwnd, WM_VSCROLL);
    ForwardScrollBar(area->horizontalScrollBar(), hwnd, WM_HSCROLL);
}

void ShowModelBar(QScrollBar* bar, HWND hwnd, int which)
{
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    GetScrollInfo(hwnd, which, &si);
    const int page = std::max(1, static_cast<int>(si.nPage));
    const QSignalBlocker quiet(bar);
    bar->setRange(si.nMin, std::max(si.nMin, si.nMax - page + 1));
    bar->setPageStep(page);
    if (!bar->isSliderDown())
        bar->setValue(si.nPos);
}

// ------------------------------------------------------- system dialogs

QWidget* Host::DialogParent(HWND owner) const
{
    Peer* p = Find(owner);
    while (p == nullptr && owner != nullptr)
    {
        owner = GetParent(owner);
        p = Find(owner);
    }
    return p != nullptr && p->Widget() != nullptr ? p->Widget()->window() : nullptr;
}

bool Host::ChooseFile(HWND owner, bool save, const std::string& title, const std::string& filter, DWORD& filterIndex,
                      std::string& path, DWORD flags)
{
    // Qt's dialogs and menus live on the Qt thread only; another thread's
    // ask is answered as a person's dismissal.
    if (!OnQtThread())
        return false;
    QFileDialog dialog(DialogParent(owner), FromAnsi(title));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (save && !(flags & OFN_OVERWRITEPROMPT))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = NameFilters(filter);
    if (!filters.isEmpty())
    {
        dialog.setNameFilters(filters);
        if (filterIndex >= 1 && filterIndex <= static_cast<DWORD>(filters.size()))
            dialog.selectNameFilter(filters.at(static_cast<int>(filterIndex) - 1));
    }
    if (!path.empty())
    {
        const QFileInfo initial(FromAnsi(path));
        if (initial.isDir())
            dialog.setDirectory(initial.absoluteFilePath());
        else
        {
            dialog.setDirectory(initial.absolutePath());
            dialog.selectFile(initial.fileName());
        }
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    path = ToAnsi(dialog.selectedFiles().first());
    const int index = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
    if (index >= 0)
        filterIndex = static_cast<DWORD>(index + 1);
    return true;
}

bool Host::ChooseFolder(HWND owner, const std::string& title, const std::string& initial, std::string& path)
{
    // Qt's dialogs and menus live on the Qt thread only; another thread's
    // ask is answered as a person's dismissal.
    if (!OnQtThread())
        return false;
    QFileDialog dialog(DialogParent(owner), FromAnsi(title));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (!initial.empty())
        dialog.setDirectory(FromAnsi(initial));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    path = ToAnsi(dialog.selectedFiles().first());
    return true;
}

UINT Host::ChooseMenuCommand(HWND owner, HMENU menu, POINT at, UINT)
{
    // Qt's dialogs and menus live on the Qt thread only; another thread's
    // ask is answered as a person's dismissal.
    if (!OnQtThread())
        return 0;
    std::unique_ptr<QMenu> popup(BuildPopup(owner, menu));
    QAction* chosen = popup->exec(QPoint(at.x, at.y));
    return chosen != nullptr ? chosen->data().toUInt() : 0;
}

void Host::End()
{
    Stop();
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || !madeApplication_ || QThread::currentThread() != app->thread())
        return;
    RunEndSteps();
    madeApplication_ = false;
    delete app;
}

// ------------------------------------------------------------ public face

bool Start(const Options& options)
{
    return Host::Instance()->Start(options);
}

void Stop()
{
    Host::Instance()->Stop();
}

void End()
{
    Host::Instance()->End();
}

bool Running()
{
    return Host::Instance()->Running();
}

void Sync()
{
    Host* host = Host::Instance();
    if (!host->Running())
        return;
    host->Flush();
    QCoreApplication::processEvents();
    host->Flush();
}

QWidget* PeerOf(HWND hwnd)
{
    Peer* p = Host::Instance()->Find(hwnd);
    return p != nullptr ? p->Widget() : nullptr;
}

QWidget* ClientOf(HWND hwnd)
{
    Peer* p = Host::Instance()->Find(hwnd);
    return p != nullptr ? p->Container() : nullptr;
}

HWND WindowOf(const QWidget* widget)
{
    return Host::Instance()->WindowOfWidget(widget);
}

namespace
{

// A top-level window's picture as a person sees it: its client area with
// the caption and frame as the model measures them (the offscreen platform
// draws none, and a picture without a title says little). inner is where
// the client area sits in the picture.
QImage FramedPicture(HWND hwnd, QWidget* window, QPoint& inner)
{
    const QImage client = window->grab().toImage();
    const QPoint offset = ClientOffset(hwnd);
    const bool caption = (StyleOf(hwnd) & WS_CAPTION) == WS_CAPTION;
    // A popup without a frame (an overlay, a timer) is drawn without one.
    const bool framed = caption || (StyleOf(hwnd) & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME)) != 0 ||
                        (ExStyleOf(hwnd) & (WS_EX_DLGMODALFRAME | WS_EX_CLIENTEDGE | WS_EX_WINDOWEDGE)) != 0;
    const int border = framed ? std::max(1, static_cast<int>(offset.x())) : static_cast<int>(offset.x());
    // The model's caption is 23 px; the menu bar is in the picture already.
    const int captionHeight = caption ? 23 : 0;
    QImage image(client.width() + 2 * border, client.height() + captionHeight + 2 * border, QImage::Format_RGB32);
    image.fill(QColor(0x6d, 0x83, 0x9c));
    QPainter painter(&image);
    if (caption)
    {
        QLinearGradient g(0, 0, 0, captionHeight);
        g.setColorAt(0, QColor(0x3a, 0x5f, 0x8f));
        g.setColorAt(1, QColor(0x2b, 0x4a, 0x73));
        painter.fillRect(QRect(border, border, client.width(), captionHeight), g);
        QFont f = DefaultFont();
        f.setBold(true);
        f.setPixelSize(12);
        painter.setFont(f);
        painter.setPen(Qt::white);
        painter.drawText(QRect(border + 8, border, client.width() - 40, captionHeight),
                         Qt::AlignVCenter | Qt::AlignLeft, window->windowTitle());
        if (StyleOf(hwnd) & WS_SYSMENU)
        {
            const QRect close(border + client.width() - captionHeight + 3, border + 3, captionHeight - 6,
                              captionHeight - 6);
            painter.fillRect(close, QColor(0xc4, 0x2b, 0x1c));
            painter.setPen(QPen(Qt::white, 1.5));
            painter.drawLine(close.adjusted(5, 5, -5, -5).topLeft(), close.adjusted(5, 5, -5, -5).bottomRight());
            painter.drawLine(close.adjusted(5, 5, -5, -5).topRight(), close.adjusted(5, 5, -5, -5).bottomLeft());
        }
    }
    inner = QPoint(border, border + captionHeight);
    painter.drawImage(inner, client);
    painter.end();
    return image;
}

} // namespace

bool SaveScreenshot(HWND top, const std::string& path)
{
    Sync();
    Peer* p = Host::Instance()->Find(top);
    if (p == nullptr || !p->TopLevel() || p->Widget() == nullptr)
        return false;
    QWidget* window = p->Widget();
    QPoint inner;
    QImage image = FramedPicture(top, window, inner);
    // Owned windows shown over it (an open message box, a find dialog, the
    // overlay of a lock) are in the picture too, where they stand, with
    // their own captions, the lowest in the model's z-order first; a
    // layered one with its opacity and without its see-through colour.
    QPainter painter(&image);
    auto over = [&](QWidget* w) { return w != window && w->isVisible() && w->parentWidget() == window; };
    std::vector<HWND> order; // the top first
    EnumThreadWindows(
        GetWindowThreadProcessId(top, nullptr),
        [](HWND hwnd, LPARAM list) -> BOOL
        {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&order));
    for (auto it = order.rbegin(); it != order.rend(); ++it)
    {
        Peer* q = Host::Instance()->Find(*it);
        QWidget* w = q != nullptr ? q->Widget() : nullptr;
        if (w == nullptr || !w->isWindow() || !over(w))
            continue;
        QPoint ownedInner;
        QImage picture = FramedPicture(*it, w, ownedInner);
        const Layering layering = LayeringOf(*it);
        if (layering.keyed)
        {
            picture = picture.convertToFormat(QImage::Format_ARGB32);
            const QRgb key = qRgb(GetRValue(layering.key), GetGValue(layering.key), GetBValue(layering.key));
            for (int y = 0; y < picture.height(); ++y)
            {
                auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
                for (int x = 0; x < picture.width(); ++x)
                    if ((line[x] | 0xFF000000u) == key)
                        line[x] = 0;
            }
        }
        painter.setOpacity(layering.opacity);
        painter.drawImage(inner + w->geometry().topLeft() - window->geometry().topLeft() - ownedInner, picture);
        painter.setOpacity(1.0);
    }
    // Qt's own windows over it, which the model does not know, on top.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (over(w) && WindowOf(w) == nullptr)
            painter.drawImage(inner + w->geometry().topLeft() - window->geometry().topLeft(), w->grab().toImage());
    painter.end();
    const QString file = QString::fromStdString(path);
    QDir().mkpath(QFileInfo(file).absolutePath());
    return image.save(file, "PNG");
}

} // namespace qtpresenter
