// The peers: one Qt widget per model window of a known class, made, placed
// and refreshed from what the model answers. A peer keeps no state of its
// own that the model does not have; input on it goes back to the model
// (Host.cpp) and the peer shows the result when the model tells a change.
#pragma once

#include <memory>
#include <string>

#include "QtPch.h"
#include "windows.h"

#include <commctrl.h>

namespace qtpresenter
{

// The kinds of peer; PeerClasses.def names the classes of each, and
// PeerKinds.def the factory that makes a peer of each kind.
enum class Kind
{
#define PEER_KIND(k, factory) k,
#include "PeerKinds.def"
#undef PEER_KIND
};

// The kind of peer a window of this class gets.
Kind KindOfClass(const std::string& className);

// ------------------------------------------------------------ model reads

std::string ClassOf(HWND hwnd);
std::string TextOf(HWND hwnd);
DWORD StyleOf(HWND hwnd);
DWORD ExStyleOf(HWND hwnd);
// A text with its '&' marks taken out ("&&" is one '&'), for widgets that
// show no mnemonics.
QString PlainLabel(const std::string& text);
// The font the window draws with (WM_GETFONT; the default GUI font when it
// has none) as a Qt font.
QFont FontOf(HWND hwnd);
QFont DefaultFont();
// The style the presenter gives the application it makes (Look.cpp).
QStyle* MakePresenterStyle();
QColor ColorOf(COLORREF c);
// A bitmap of the model as an image of its size; null for a bad handle.
QImage BitmapImage(HBITMAP bitmap);
// The colours the parent gives a control through WM_CTLCOLOR*: text and
// background, each invalid when the parent left the system's own.
struct CtlColors
{
    QColor text;
    QColor back;
};
CtlColors AskColors(HWND hwnd, UINT message);
// The text of a tab control's item and of a header's item (its format in
// item), as the model holds them.
std::string TabItemText(HWND tab, int index);
std::string HeaderItemText(HWND header, int index, HDITEMA& item);
// The model's client origin within the window rectangle (its non-client
// border), in pixels.
QPoint ClientOffset(HWND hwnd);

// A model rectangle as a Qt one.
QRect ToQt(const RECT& r);
// Gives a widget the colours its parent answered (the platform's where it
// left them), backRole being the role its background fills.
void ApplyColors(QWidget* w, const CtlColors& c, QPalette::ColorRole backRole);
// What an owner-drawn control draws for itself: WM_DRAWITEM to its parent
// on a memory bitmap of its size, read back as a picture.
QImage DrawOwnerItem(HWND hwnd, UINT ctlType, UINT itemState);

class Peer
{
public:
    Peer(HWND hwnd, Kind kind) : hwnd_(hwnd), kind_(kind) {}
    virtual ~Peer();
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    HWND Window() const { return hwnd_; }
    Kind PeerKind() const { return kind_; }
    QWidget* Widget() const { return widget_; }
    // Where the peers of child windows go.
    virtual QWidget* Container() const { return widget_; }
    virtual bool TopLevel() const { return false; }

    // Makes the widget under parent (null for a window of its own).
    virtual void Build(QWidget* parent) = 0;
    // Shows what the model holds now: text, state, style, colours.
    virtual void Refresh() {}
    // Moves and sizes the widget as the model places the window.
    virtual void Place();
    // Shows the widget only within its parent's client area, as the model
    // clips a child window: one reaching past it (a scroll box's contents
    // scrolled under its border and bars) is masked there.
    void ClipToParent();
    // The same for the peers of the child windows, after this window's
    // client area changed (moved, sized, a scroll bar shown or hidden).
    void ClipChildren();
    // A point on the widget (its own coordinates) as the client point of
    // the model's window that a click there means; false for no window.
    virtual bool MapClick(QPoint at, POINT& client) const;
    // When the style changes so much that another widget is needed.
    virtual bool NeedsRebuild() const { return false; }
    // A child window's peer was made or restacked under this one.
    virtual void ChildrenStacked() {}
    // Wheel turns on the window go to the model (false: the widget scrolls
    // what it shows itself).
    virtual bool TakesWheel() const { return true; }

protected:
    // Marks the widget as this peer's and gives it the window's font.
    void Adopt(QWidget* widget);

    HWND hwnd_;
    Kind kind_;
    QPointer<QWidget> widget_;
};

std::unique_ptr<Peer> MakePeer(HWND hwnd, Kind kind);
// The factory of each kind (the painted peers share one), and the two a
// window of no class of its own gets: a top-level one, or a plain area
// that shows its children.
#define PEER_KIND(k, factory) std::unique_ptr<Peer> factory(HWND hwnd, Kind kind);
#include "PeerKinds.def"
#undef PEER_KIND
std::unique_ptr<Peer> MakeTopPeer(HWND hwnd, Kind kind);
std::unique_ptr<Peer> MakeContainerPeer(HWND hwnd, Kind kind);

// Peers that live in libraries of their own (built only where their Qt
// module is found): the library registers its classes when it is loaded,
// and windows of those classes get their peers from its factory.
using PeerFactory = std::unique_ptr<Peer> (*)(HWND hwnd);
void RegisterPeerClass(const std::string& className, PeerFactory factory);
// What such a library ends of its own before the application goes (End).
void RegisterEndStep(void (*step)());
void RunEndSteps();

// The widget property that names a peer's window.
inline constexpr const char* kWindowProperty = "win32ui.hwnd";
// Set on a peer's widget that handles a person's input itself: the
// presenter then forwards none of it to the model.
inline constexpr const char* kOwnInputProperty = "win32ui.ownInput";

} // namespace qtpresenter
