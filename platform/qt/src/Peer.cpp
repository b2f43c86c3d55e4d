// The peer base, the classes that get peers and the factory of each kind.
#include "Peers.h"

#include <cstring>
#include <map>
#include <vector>

#include "Host.h"

namespace qtpresenter
{

namespace
{

// Decides which peer a window gets and carries what the peers share: widget ownership, placement
// and clipping. A class name becomes a Kind, with registered classes looked up before the built-in
// table, and MakePeer turns the Kind into a peer through its factory. Place then sets the widget's
// geometry and renews the masks of the widget and its children. The registries are function-local
// statics, so they exist even when a library registers during its own static initialisation.
std::map<std::string, PeerFactory>& CustomClasses()
{
    static std::map<std::string, PeerFactory> classes;
    return classes;
}

PeerFactory CustomFactory(const std::string& className)
{
    // The map's own lookup is case-sensitive while window class names are not, hence the walk with
    // strcasecmp.
    for (const auto& [name, factory] : CustomClasses())
        if (strcasecmp(name.c_str(), className.c_str()) == 0)
            return factory;
    return nullptr;
}

} // namespace

void RegisterPeerClass(const std::string& className, PeerFactory factory)
{
    // Registering the same spelling again replaces the earlier factory.
    CustomClasses()[className] = factory;
}

namespace
{

std::vector<void (*)()>& EndSteps()
{
    static std::vector<void (*)()> steps;
    return steps;
}

} // namespace

void RegisterEndStep(void (*step)())
{
    EndSteps().push_back(step);
}

void RunEndSteps()
{
    // Steps run in the order they were registered.
    for (void (*step)() : EndSteps())
        step();
}

Kind KindOfClass(const std::string& className)
{
    // Asked first, so a registered class takes precedence over a built-in row of the same name.
    if (CustomFactory(className) != nullptr)
        return Kind::Custom;
    struct Row
    {
        const char* name;
        Kind kind;
    };
    static const Row rows[] = {
#define PEER_CLASS(name, kind) {name, Kind::kind},
#include "PeerClasses.def"
#undef PEER_CLASS
    };
    for (const Row& r : rows)
        if (strcasecmp(r.name, className.c_str()) == 0)
            return r.kind;
    return Kind::Window;
}

Peer::~Peer()
{
    // widget_ is a QPointer: when a parent widget has already deleted this one it reads null, and
    // nothing is deleted twice.
    if (widget_ != nullptr)
    {
        QWidget* w = widget_;
        // Cleared before the delete, so code reached during the widget's destruction finds no
        // widget here.
        widget_ = nullptr;
        delete w;
    }
}

void Peer::Adopt(QWidget* widget)
{
    widget->setProperty(kWindowProperty, QVariant::fromValue(reinterpret_cast<quintptr>(hwnd_)));
    // Focus is the model's: Qt moves none by clicks or Tab, the presenter
    // sets it where the model has it.
    widget->setFocusPolicy(Qt::NoFocus);
    widget->setFont(FontOf(hwnd_));
    // The first widget adopted becomes the peer's own; a later one is only marked and given the
    // font.
    if (widget_ == nullptr)
        widget_ = widget;
}

void Peer::Place()
{
    if (widget_ == nullptr)
        return;
    HWND parent = GetParent(hwnd_);
    RECT wr{};
    GetWindowRect(hwnd_, &wr);
    POINT origin{wr.left, wr.top};
    // GetParent also answers the owner of a popup, so WS_CHILD decides whether the position is
    // relative or stays in screen coordinates.
    if (parent != nullptr && (StyleOf(hwnd_) & WS_CHILD))
    {
        // The parent's peer widget starts at its client origin when it is a
        // top-level window, at its window rectangle otherwise.
        POINT p{0, 0};
        if (Host::Instance()->IsTopPeer(parent))
            ClientToScreen(parent, &p);
        else
        {
            RECT pr{};
            GetWindowRect(parent, &pr);
            p = POINT{pr.left, pr.top};
        }
        // With the parent's origin at (100, 100), a window at (110, 130) is placed at (10, 30).
        origin = POINT{wr.left - p.x, wr.top - p.y};
    }
    widget_->setGeometry(origin.x, origin.y, wr.right - wr.left, wr.bottom - wr.top);
    // Both follow setGeometry, since the masks are worked out from the widget's new geometry.
    ClipToParent();
    ClipChildren();
}

void Peer::ClipToParent()
{
    if (widget_ == nullptr)
        return;
    HWND parent = GetParent(hwnd_);
    const Peer* parentPeer =
        parent != nullptr && (StyleOf(hwnd_) & WS_CHILD) ? Host::Instance()->Find(parent) : nullptr;
    // A top-level window's container is its client area already.
    if (parentPeer == nullptr || parentPeer->TopLevel() || widget_->parentWidget() != parentPeer->Container())
        return;
    RECT client{};
    GetClientRect(parent, &client);
    // The parent's client area in its widget's coordinates, which start at the window rectangle,
    // border included.
    const QRect inside(ClientOffset(parent), QSize(client.right - client.left, client.bottom - client.top));
    const QRect placed = widget_->geometry();
    if (inside.contains(placed))
    {
        if (!widget_->mask().isEmpty())
            widget_->clearMask();
        return;
    }
    // An empty mask would show the whole widget: one wholly outside gets a
    // mask that holds none of it.
    const QRect shown = inside.intersected(placed).translated(-placed.topLeft());
    widget_->setMask(shown.isEmpty() ? QRegion(-1, -1, 1, 1) : QRegion(shown));
}

void Peer::ClipChildren()
{
    for (HWND c = GetWindow(hwnd_, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
        if (Peer* child = Host::Instance()->Find(c))
            child->ClipToParent();
}

bool Peer::MapClick(QPoint at, POINT& client) const
{
    const QPoint offset = ClientOffset(hwnd_);
    // A click on the border gives negative coordinates: x 1 with an offset of 2 becomes -1.
    client = POINT{at.x() - offset.x(), at.y() - offset.y()};
    return true;
}

std::unique_ptr<Peer> MakePeer(HWND hwnd, Kind kind)
{
    switch (kind)
    {
#define PEER_KIND(k, factory)                                                                                          \
    case Kind::k:                                                                                                      \
        return factory(hwnd, kind);
#include "PeerKinds.def"
#undef PEER_KIND
    }
    return nullptr;
}

std::unique_ptr<Peer> MakeWindowPeer(HWND hwnd, Kind kind)
{
    // The style alone is not enough: without a parent the window gets a top-level peer.
    const bool child = (StyleOf(hwnd) & WS_CHILD) != 0 && GetParent(hwnd) != nullptr;
    if (!child)
        return MakeTopPeer(hwnd, kind);
    return MakeContainerPeer(hwnd, kind);
}

std::unique_ptr<Peer> MakeCustomPeer(HWND hwnd, Kind)
{
    // The kind says only that some library registered the class, so the factory is looked up again
    // by name.
    if (PeerFactory factory = CustomFactory(ClassOf(hwnd)))
        return factory(hwnd);
    return MakeContainerPeer(hwnd, Kind::Window);
}

std::unique_ptr<Peer> MakeNoPeer(HWND, Kind)
{
    return nullptr;
}

} // namespace qtpresenter
