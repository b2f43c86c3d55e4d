// The peers of top-level windows, dialogs, containers and the basic
// controls (button, static, edit, list box, combo box), and what they read
// of the model.
#include "Peers.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "Host.h"
#include "qtpresenter/Peers.h"
#include "win32ui/Metrics.h"

namespace qtpresenter
{

void FillMenu(QMenu* menu, HWND owner, HMENU source);

// ----------------------------------------------------------- model reads

namespace
{

std::map<std::string, PeerFactory>& CustomClasses()
{
    static std::map<std::string, PeerFactory> classes;
    return classes;
}

PeerFactory CustomFactory(const std::string& className)
{
    for (const auto& [name, factory] : CustomClasses())
        if (strcasecmp(name.c_str(), className.c_str()) == 0)
            return factory;
    return nullptr;
}

} // namespace

void RegisterPeerClass(const std::string& className, PeerFactory factory)
{
    CustomClasses()[className] = factory;
}

Kind KindOfClass(const std::string& className)
{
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

std::string ClassOf(HWND hwnd)
{
    char buffer[256] = {};
    GetClassNameA(hwnd, buffer, sizeof buffer);
    return buffer;
}

std::string TextOf(HWND hwnd)
{
    const int n = GetWindowTextLengthA(hwnd);
    if (n <= 0)
        return {};
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    const int got = GetWindowTextA(hwnd, text.data(), n + 1);
    text.resize(static_cast<std::size_t>(std::max(got, 0)));
    return text;
}

DWORD StyleOf(HWND hwnd)
{
    return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
}

DWORD ExStyleOf(HWND hwnd)
{
    return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE));
}

QString PlainLabel(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '&')
        {
            if (i + 1 < text.size() && text[i + 1] == '&')
                out += '&', ++i;
            continue;
        }
        out += text[i];
    }
    return FromAnsi(out);
}

QFont DefaultFont()
{
    // The model's default GUI font: 8 points at 96 DPI, 11 px characters.
    // The model lays dialogs out on base units of 6 px a character, as the
    // home dialog font's average width gives them; PT Sans at 11 px has that
    // average (5.8 px over the Latin letters, 6.3 over the Cyrillic ones,
    // where DejaVu Sans has 6.8 and 7.6), so texts laid out by the model fit
    // when drawn. Without its files fontconfig falls back to another sans.
    QFont f(QStringLiteral("PT Sans"));
    f.setPixelSize(11);
    return f;
}

QFont FontOf(HWND hwnd)
{
    auto font = reinterpret_cast<HFONT>(SendMessageA(hwnd, WM_GETFONT, 0, 0));
    LOGFONTA lf{};
    if (font == nullptr || GetObjectA(font, sizeof lf, &lf) != static_cast<int>(sizeof lf))
        return DefaultFont();
    QFont f = DefaultFont();
    const std::string face(lf.lfFaceName);
    // The faces the Parts name have no files here: the fixed-pitch ones map
    // to the mono face, every other one to the sans face.
    if ((lf.lfPitchAndFamily & 0x03) == FIXED_PITCH || face.find("Courier") != std::string::npos ||
        face.find("Consol") != std::string::npos || face.find("Mono") != std::string::npos)
        f.setFamily(QStringLiteral("DejaVu Sans Mono"));
    // A negative height is the character height, a positive one the cell's.
    int px = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight * 85 / 100;
    if (px > 0)
        f.setPixelSize(px);
    if (lf.lfWeight >= FW_SEMIBOLD)
        f.setBold(true);
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    return f;
}

QColor ColorOf(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

CtlColors AskColors(HWND hwnd, UINT message)
{
    CtlColors out;
    HWND parent = message == WM_CTLCOLORDLG ? hwnd : GetParent(hwnd);
    if (parent == nullptr)
        return out;
    HDC dc = GetDC(hwnd);
    if (dc == nullptr)
        return out;
    const COLORREF textBefore = GetTextColor(dc);
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessageA(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
    const COLORREF text = GetTextColor(dc);
    ReleaseDC(hwnd, dc);
    if (text != textBefore && text != GetSysColor(COLOR_WINDOWTEXT) && text != GetSysColor(COLOR_BTNTEXT))
        out.text = ColorOf(text);
    LOGBRUSH lb{};
    if (brush != nullptr && GetObjectA(brush, sizeof lb, &lb) == static_cast<int>(sizeof lb) && lb.lbStyle == BS_SOLID)
    {
        // The system's own face and window colours are the platform look.
        if (lb.lbColor != GetSysColor(COLOR_BTNFACE) && lb.lbColor != GetSysColor(COLOR_WINDOW))
            out.back = ColorOf(lb.lbColor);
    }
    return out;
}

QPoint ClientOffset(HWND hwnd)
{
    RECT wr{};
    GetWindowRect(hwnd, &wr);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    return QPoint(origin.x - wr.left, origin.y - wr.top);
}

namespace
{

void ApplyColors(QWidget* w, const CtlColors& c, QPalette::ColorRole backRole)
{
    QPalette p = w->palette();
    const QPalette base = QApplication::palette(w);
    p.setColor(QPalette::WindowText, c.text.isValid() ? c.text : base.color(QPalette::WindowText));
    p.setColor(QPalette::Text, c.text.isValid() ? c.text : base.color(QPalette::Text));
    p.setColor(QPalette::ButtonText, c.text.isValid() ? c.text : base.color(QPalette::ButtonText));
    p.setColor(backRole, c.back.isValid() ? c.back : base.color(backRole));
    w->setPalette(p);
    w->setAutoFillBackground(c.back.isValid() || backRole == QPalette::Base);
}

// What an owner-drawn control draws for itself: WM_DRAWITEM to its parent
// on a memory bitmap of its size, read back as a picture.
QImage DrawOwnerItem(HWND hwnd, UINT ctlType, UINT itemState)
{
    RECT rc{};
    GetClientRect(hwnd, &rc);
    const int w = rc.right - rc.left;
    const int h = rc.bottom - rc.top;
    if (w <= 0 || h <= 0)
        return {};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    QImage image;
    if (dc != nullptr && bitmap != nullptr && bits != nullptr)
    {
        HGDIOBJ old = SelectObject(dc, bitmap);
        FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(hwnd, WM_GETFONT, 0, 0)));
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ctlType;
        dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = itemState;
        dis.hwndItem = hwnd;
        dis.hDC = dc;
        dis.rcItem = rc;
        SendMessageA(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        image = QImage(static_cast<const uchar*>(bits), w, h, w * 4, QImage::Format_RGB32).copy();
        SelectObject(dc, old);
    }
    if (bitmap != nullptr)
        DeleteObject(bitmap);
    if (dc != nullptr)
        DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return image;
}

// A picture shown as it is, for owner-drawn controls.
class PictureWidget : public QWidget
{
public:
    using QWidget::QWidget;
    void SetImage(const QImage& image)
    {
        image_ = image;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (!image_.isNull())
            p.drawImage(0, 0, image_);
    }

private:
    QImage image_;
};

// ------------------------------------------------------------- top level

// A top-level window: its menu bar above, its client area below, as the
// model measures them. The frame and caption are the desktop's.
class TopWidget : public QWidget
{
public:
    explicit TopWidget(HWND hwnd, QWidget* owner)
        : QWidget(owner, owner != nullptr ? Qt::Dialog : Qt::Window), hwnd_(hwnd)
    {
        client_ = new QWidget(this);
    }

    QWidget* Client() const { return client_; }
    QMenuBar* Bar() const { return bar_; }
    void SetBar(QMenuBar* bar)
    {
        // The old bar may have a menu open (the refresh came from its
        // owner's WM_INITMENUPOPUP): it goes when Qt's loop turns.
        if (bar_ != nullptr)
        {
            bar_->hide();
            bar_->setParent(nullptr);
            bar_->deleteLater();
        }
        bar_ = bar;
        Lay();
    }
    int BarHeight() const { return bar_ != nullptr ? bar_->sizeHint().height() : 0; }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        Lay();
        // A person resized the window: the model's window takes the size,
        // with its own non-client area around the new client area.
        // Only for the Qt thread's own windows: the model would run
        // another thread's window procedure here.
        if (e->spontaneous() && !Host::Instance()->Syncing() &&
            GetWindowThreadProcessId(hwnd_, nullptr) == static_cast<DWORD>(GetCurrentThreadId()))
        {
            RECT wr{}, cr{};
            GetWindowRect(hwnd_, &wr);
            GetClientRect(hwnd_, &cr);
            const int ncx = (wr.right - wr.left) - (cr.right - cr.left);
            const int ncy = (wr.bottom - wr.top) - (cr.bottom - cr.top);
            SetWindowPos(hwnd_, nullptr, 0, 0, width() + ncx, height() - BarHeight() + ncy,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    void moveEvent(QMoveEvent* e) override
    {
        QWidget::moveEvent(e);
        // The window manager moved the window: the model's window moves as
        // well, or the next placing (after a resize) would put it back.
        if (e->spontaneous() && !Host::Instance()->Syncing() &&
            GetWindowThreadProcessId(hwnd_, nullptr) == static_cast<DWORD>(GetCurrentThreadId()))
        {
            RECT wr{};
            GetWindowRect(hwnd_, &wr);
            POINT origin{0, 0};
            ClientToScreen(hwnd_, &origin);
            const int dx = geometry().x() - origin.x;
            const int dy = geometry().y() + BarHeight() - origin.y;
            if (dx != 0 || dy != 0)
                SetWindowPos(hwnd_, nullptr, wr.left + dx, wr.top + dy, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    void closeEvent(QCloseEvent* e) override
    {
        // Closing is the model's to decide (WM_CLOSE may refuse).
        e->ignore();
        PostMessageA(hwnd_, WM_SYSCOMMAND, SC_CLOSE, 0);
    }

private:
    void Lay()
    {
        const int bar = BarHeight();
        if (bar_ != nullptr)
            bar_->setGeometry(0, 0, width(), bar);
        client_->setGeometry(0, bar, width(), height() - bar);
    }

    HWND hwnd_;
    QWidget* client_ = nullptr;
    QPointer<QMenuBar> bar_;
};

// The items of a model menu as actions. On a menu bar a popup fills itself
// when it opens, after its owner had WM_INITMENUPOPUP, and a choice posts
// WM_COMMAND, as at home; in a popup menu the model asked for (its own
// WM_INITMENUPOPUP went already) everything is filled at once and the
// choice is answered, each action carrying its command in its data.
void AddMenuItems(QWidget* target, HWND owner, HMENU source, bool bar)
{
    const int n = GetMenuItemCount(source);
    for (int i = 0; i < n; ++i)
    {
        char text[512] = {};
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = sizeof text - 1;
        if (!GetMenuItemInfoA(source, static_cast<UINT>(i), TRUE, &info))
            continue;
        if (info.fType & MFT_SEPARATOR)
        {
            if (auto* m = qobject_cast<QMenu*>(target))
                m->addSeparator();
            continue;
        }
        const QString label = FromAnsi(text);
        const bool grayed = (info.fState & MFS_GRAYED) != 0;
        if (info.hSubMenu != nullptr)
        {
            auto* sub = new QMenu(label, target);
            HMENU handle = info.hSubMenu;
            const int position = i;
            if (bar)
            {
                const bool top = qobject_cast<QMenuBar*>(target) != nullptr;
                QObject::connect(sub, &QMenu::aboutToShow, sub,
                                 [sub, owner, handle, position, top]
                                 {
                                     if (top)
                                         SendMessageA(owner, WM_INITMENU, reinterpret_cast<WPARAM>(GetMenu(owner)), 0);
                                     SendMessageA(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(handle),
                                                  MAKELPARAM(position, FALSE));
                                     FillMenu(sub, owner, handle);
                                 });
                // An empty menu does not open; one placeholder until it fills.
                sub->addAction(QString());
            }
            else
                AddMenuItems(sub, owner, handle, false);
            sub->setEnabled(!grayed);
            if (auto* m = qobject_cast<QMenu*>(target))
                m->addMenu(sub);
            else if (auto* b = qobject_cast<QMenuBar*>(target))
                b->addMenu(sub);
            continue;
        }
        auto* action = new QAction(label, target);
        action->setEnabled(!grayed);
        if (info.fState & MFS_CHECKED)
        {
            action->setCheckable(true);
            action->setChecked(true);
        }
        const UINT id = info.wID;
        action->setData(static_cast<uint>(id));
        if (bar)
            QObject::connect(action, &QAction::triggered, action,
                             [owner, id] { PostMessageA(owner, WM_COMMAND, MAKEWPARAM(id, 0), 0); });
        target->addAction(action);
    }
}

class TopPeer : public Peer
{
public:
    using Peer::Peer;
    bool TopLevel() const override { return true; }
    QWidget* Container() const override { return top_ != nullptr ? top_->Client() : nullptr; }

    void Build(QWidget* owner) override
    {
        top_ = new TopWidget(hwnd_, owner);
        Adopt(top_);
        Adopt(top_->Client());
        dialog_ = ClassOf(hwnd_) == "#32770";
    }
    void Refresh() override
    {
        if (top_ == nullptr)
            return;
        top_->setWindowTitle(FromAnsi(TextOf(hwnd_)));
        // The bar is made again only when the model's bar changed.
        HMENU menu = GetMenu(hwnd_);
        const std::string shape = MenuShape(menu);
        if (menu != nullptr && (shape != barShape_ || top_->Bar() == nullptr))
        {
            auto* bar = new QMenuBar(top_);
            bar->setFont(DefaultFont());
            AddMenuItems(bar, hwnd_, menu, true);
            top_->SetBar(bar);
            bar->show();
        }
        else if (menu == nullptr && top_->Bar() != nullptr)
            top_->SetBar(nullptr);
        barShape_ = shape;
        if (dialog_)
            ApplyColors(top_->Client(), AskColors(hwnd_, WM_CTLCOLORDLG), QPalette::Window);
        Place();
    }
    void Place() override
    {
        if (top_ == nullptr)
            return;
        RECT cr{};
        GetClientRect(hwnd_, &cr);
        POINT origin{0, 0};
        ClientToScreen(hwnd_, &origin);
        const int bar = top_->BarHeight();
        top_->setGeometry(origin.x, origin.y - bar, cr.right - cr.left, cr.bottom - cr.top + bar);
    }
    bool MapClick(QPoint at, POINT& client) const override
    {
        if (top_ == nullptr)
            return false;
        client = POINT{at.x(), at.y() - top_->BarHeight()};
        return true;
    }
    bool TakesWheel() const override { return false; }

private:
    // What the bar shows: its items' texts, states and popups.
    static std::string MenuShape(HMENU menu)
    {
        std::string shape;
        const int n = menu != nullptr ? GetMenuItemCount(menu) : 0;
        for (int i = 0; i < n; ++i)
        {
            char text[256] = {};
            GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            shape += text;
            shape += '\x01' + std::to_string(GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION)) + '\x01' +
                     std::to_string(reinterpret_cast<std::uintptr_t>(GetSubMenu(menu, i))) + '\x02';
        }
        return shape;
    }

    QPointer<TopWidget> top_;
    bool dialog_ = false;
    std::string barShape_;
};

// A child window of a class without a peer of its own: a plain area that
// shows its children, framed as its style says.
class ContainerPeer : public Peer
{
public:
    using Peer::Peer;
    void Build(QWidget* parent) override
    {
        frame_ = new QFrame(parent);
        Adopt(frame_);
    }
    void Refresh() override
    {
        const DWORD ex = ExStyleOf(hwnd_);
        if (ex & WS_EX_CLIENTEDGE)
            frame_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        else if ((StyleOf(hwnd_) & WS_BORDER) || (ex & WS_EX_STATICEDGE))
            frame_->setFrameStyle(QFrame::Box | QFrame::Plain);
        else
            frame_->setFrameStyle(QFrame::NoFrame);
        // A dialog, or a container of a class library that paints itself
        // in a colour of its own (a panel), answers WM_CTLCOLORDLG for
        // itself; others answer the system's face, the platform look.
        ApplyColors(frame_, AskColors(hwnd_, WM_CTLCOLORDLG), QPalette::Window);
        ShowScrollBar();
    }
    void Place() override
    {
        Peer::Place();
        ShowScrollBar();
    }
    // A window that scrolls its children (WS_VSCROLL) takes the wheel.
    bool TakesWheel() const override { return (StyleOf(hwnd_) & WS_VSCROLL) != 0; }

private:
    // The window's own vertical scroll bar, in the strip the model keeps for
    // it right of the client area; a person's moves go to the model as
    // WM_VSCROLL, and the bar shows where the model says it stands.
    void ShowScrollBar()
    {
        if (frame_ == nullptr)
            return;
        if (!(StyleOf(hwnd_) & WS_VSCROLL))
        {
            if (bar_ != nullptr)
                bar_->hide();
            return;
        }
        if (bar_ == nullptr)
        {
            bar_ = new QScrollBar(Qt::Vertical, frame_);
            ForwardScrollBar(bar_, hwnd_, WM_VSCROLL);
        }
        RECT client{};
        GetClientRect(hwnd_, &client);
        const QPoint offset = ClientOffset(hwnd_);
        bar_->setGeometry(offset.x() + client.right, offset.y(), GetSystemMetrics(SM_CXVSCROLL), client.bottom);
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_ALL;
        GetScrollInfo(hwnd_, SB_VERT, &si);
        const QSignalBlocker quiet(bar_);
        bar_->setRange(si.nMin, std::max(si.nMin, si.nMax - static_cast<int>(si.nPage) + 1));
        bar_->setPageStep(static_cast<int>(std::max<UINT>(1, si.nPage)));
        bar_->setSingleStep(20);
        if (!bar_->isSliderDown())
            bar_->setValue(si.nPos);
        bar_->show();
        bar_->raise();
    }

    QPointer<QFrame> frame_;
    QPointer<QScrollBar> bar_;
};

// ---------------------------------------------------------------- button

enum class ButtonShape
{
    Push,
    Check,
    Radio,
    Group,
    OwnerDraw
};

ButtonShape ShapeOf(DWORD style)
{
    switch (style & BS_TYPEMASK)
    {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
        return (style & BS_PUSHLIKE) ? ButtonShape::Push : ButtonShape::Check;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return (style & BS_PUSHLIKE) ? ButtonShape::Push : ButtonShape::Radio;
    case BS_GROUPBOX:
        return ButtonShape::Group;
    case BS_OWNERDRAW:
        return ButtonShape::OwnerDraw;
    default:
        return ButtonShape::Push;
    }
}

class ButtonPeer : public Peer
{
public:
    using Peer::Peer;
    void Build(QWidget* parent) override
    {
        shape_ = ShapeOf(StyleOf(hwnd_));
        switch (shape_)
        {
        case ButtonShape::Push:
            widget = new QPushButton(parent);
            break;
        case ButtonShape::Check:
            widget = new QCheckBox(parent);
            break;
        case ButtonShape::Radio:
        {
            auto* radio = new QRadioButton(parent);
            // The model groups radio buttons; Qt must not.
            radio->setAutoExclusive(false);
            widget = radio;
            break;
        }
        case ButtonShape::Group:
            widget = new QGroupBox(parent);
            widget->setAttribute(Qt::WA_TransparentForMouseEvents);
            break;
        case ButtonShape::OwnerDraw:
            widget = new PictureWidget(parent);
            break;
        }
        Adopt(widget);
    }
    bool NeedsRebuild() const override { return ShapeOf(StyleOf(hwnd_)) != shape_; }
    void Refresh() override
    {
        if (widget == nullptr)
            return;
        const std::string text = TextOf(hwnd_);
        const DWORD style = StyleOf(hwnd_);
        const auto check = SendMessageA(hwnd_, BM_GETCHECK, 0, 0);
        const auto state = SendMessageA(hwnd_, BM_GETSTATE, 0, 0);
        if (auto* b = qobject_cast<QAbstractButton*>(widget))
        {
            b->setText(FromAnsi(text));
            b->setDown((state & BST_PUSHED) != 0);
        }
        if (auto* push = qobject_cast<QPushButton*>(widget))
        {
            // A push button asks for its colours as a button does at home.
            ApplyColors(push, AskColors(hwnd_, WM_CTLCOLORBTN), QPalette::Button);
            push->setDefault((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
            if (style & BS_PUSHLIKE)
            {
                push->setCheckable(true);
                push->setChecked(check == BST_CHECKED);
            }
        }
        else if (auto* box = qobject_cast<QCheckBox*>(widget))
        {
            const DWORD type = style & BS_TYPEMASK;
            box->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
            box->setCheckState(check == BST_CHECKED         ? Qt::Checked
                               : check == BST_INDETERMINATE ? Qt::PartiallyChecked
                                                            : Qt::Unchecked);
            if (style & BS_LEFTTEXT)
                box->setLayoutDirection(Qt::RightToLeft);
            ApplyColors(box, AskColors(hwnd_, WM_CTLCOLORSTATIC), QPalette::Window);
        }
        else if (auto* radio = qobject_cast<QRadioButton*>(widget))
        {
            radio->setChecked(check == BST_CHECKED);
            ApplyColors(radio, AskColors(hwnd_, WM_CTLCOLORSTATIC), QPalette::Window);
        }
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
        {
            group->setTitle(PlainLabel(text));
            ApplyColors(group, AskColors(hwnd_, WM_CTLCOLORSTATIC), QPalette::Window);
        }
        else if (auto* picture = dynamic_cast<PictureWidget*>(widget.data()))
        {
            UINT itemState = 0;
            if (state & BST_PUSHED)
                itemState |= ODS_SELECTED;
            if (GetFocus() == hwnd_)
                itemState |= ODS_FOCUS;
            if (!IsWindowEnabled(hwnd_))
                itemState |= ODS_DISABLED;
            picture->SetImage(DrawOwnerItem(hwnd_, ODT_BUTTON, itemState));
        }
    }

private:
    QPointer<QWidget>& widget = widget_;
    ButtonShape shape_ = ButtonShape::Push;
};

// ---------------------------------------------------------------- static

class StaticPeer : public Peer
{
public:
    using Peer::Peer;
    void Build(QWidget* parent) override
    {
        type_ = StyleOf(hwnd_) & SS_TYPEMASK;
        if (type_ == SS_OWNERDRAW)
            widget_ = new PictureWidget(parent);
        else
            widget_ = new QLabel(parent);
        Adopt(widget_);
    }
    bool NeedsRebuild() const override
    {
        return ((StyleOf(hwnd_) & SS_TYPEMASK) == SS_OWNERDRAW) != (type_ == SS_OWNERDRAW);
    }
    void Refresh() override
    {
        if (auto* picture = dynamic_cast<PictureWidget*>(widget_.data()))
        {
            picture->SetImage(DrawOwnerItem(hwnd_, ODT_STATIC, 0));
            return;
        }
        auto* label = qobject_cast<QLabel*>(widget_);
        if (label == nullptr)
            return;
        const DWORD style = StyleOf(hwnd_);
        type_ = style & SS_TYPEMASK;
        const std::string text = TextOf(hwnd_);
        label->setFrameStyle(QFrame::NoFrame);
        label->clear();
        label->setAutoFillBackground(false);
        Qt::Alignment vertical = (style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop;
        switch (type_)
        {
        case SS_ICON:
            ShowIcon(label, text, reinterpret_cast<HICON>(SendMessageA(hwnd_, STM_GETICON, 0, 0)));
            return;
        case SS_BITMAP:
        {
            auto bitmap = reinterpret_cast<HBITMAP>(SendMessageA(hwnd_, STM_GETIMAGE, IMAGE_BITMAP, 0));
            const QImage image = BitmapImage(bitmap);
            if (!image.isNull())
                label->setPixmap(QPixmap::fromImage(image));
            label->setAlignment((style & SS_CENTERIMAGE) ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
            return;
        }
        case SS_BLACKRECT:
        case SS_GRAYRECT:
        case SS_WHITERECT:
        {
            const int color = type_ == SS_BLACKRECT  ? COLOR_WINDOWFRAME
                              : type_ == SS_GRAYRECT ? COLOR_BTNSHADOW
                                                     : COLOR_WINDOW;
            QPalette p = label->palette();
            p.setColor(QPalette::Window, ColorOf(GetSysColor(color)));
            label->setPalette(p);
            label->setAutoFillBackground(true);
            return;
        }
        case SS_BLACKFRAME:
        case SS_GRAYFRAME:
        case SS_WHITEFRAME:
            label->setFrameStyle(QFrame::Box | QFrame::Plain);
            return;
        case SS_ETCHEDHORZ:
            label->setFrameStyle(QFrame::HLine | QFrame::Sunken);
            return;
        case SS_ETCHEDVERT:
            label->setFrameStyle(QFrame::VLine | QFrame::Sunken);
            return;
        case SS_ETCHEDFRAME:
            label->setFrameStyle(QFrame::Box | QFrame::Sunken);
            return;
        default:
            break;
        }
        label->setText((style & SS_NOPREFIX) ? FromAnsi(text) : PlainLabel(text));
        label->setTextFormat(Qt::PlainText);
        // SS_LEFT, SS_CENTER and SS_RIGHT wrap words at home; the simple
        // kinds do not.
        label->setWordWrap(type_ == SS_LEFT || type_ == SS_CENTER || type_ == SS_RIGHT);
        const Qt::Alignment horizontal = type_ == SS_CENTER  ? Qt::AlignHCenter
                                         : type_ == SS_RIGHT ? Qt::AlignRight
                                                             : Qt::AlignLeft;
        label->setAlignment(horizontal | vertical);
        if (style & SS_SUNKEN)
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        ApplyColors(label, AskColors(hwnd_, WM_CTLCOLORSTATIC), QPalette::Window);
        // In the window's own font, never a smaller one: the dialog font's
        // average width is the model's, so what the model laid out fits.
        label->setFont(FontOf(hwnd_));
        Elide(label);
    }
    void Place() override
    {
        Peer::Place();
        if (auto* label = qobject_cast<QLabel*>(widget_); label != nullptr && (StyleOf(hwnd_) & SS_ELLIPSISMASK))
            Refresh();
    }

private:
    // A static that asks for an ellipsis shows one line, cut with "…" where
    // it does not fit: at its end, or in its middle for a path.
    void Elide(QLabel* label)
    {
        const DWORD style = StyleOf(hwnd_);
        if (!(style & SS_ELLIPSISMASK) || label->text().isEmpty())
            return;
        label->setWordWrap(false);
        const Qt::TextElideMode mode = (style & SS_ELLIPSISMASK) == SS_PATHELLIPSIS ? Qt::ElideMiddle : Qt::ElideRight;
        label->setText(QFontMetrics(label->font()).elidedText(label->text(), mode, label->contentsRect().width()));
    }
    void ShowIcon(QLabel* label, const std::string& name, HICON icon)
    {
        // The system icons (the model's message boxes show them), by the
        // handle the static holds or the name it was made with.
        struct System
        {
            const char* name;
            WORD id;
            QStyle::StandardPixmap pixmap;
        };
        static const System systems[] = {{"#32513", 32513, QStyle::SP_MessageBoxCritical},
                                         {"#32514", 32514, QStyle::SP_MessageBoxQuestion},
                                         {"#32515", 32515, QStyle::SP_MessageBoxWarning},
                                         {"#32516", 32516, QStyle::SP_MessageBoxInformation}};
        QStyle::StandardPixmap which = QStyle::SP_CustomBase;
        for (const System& s : systems)
            if (name == s.name || (icon != nullptr && icon == LoadIconA(nullptr, MAKEINTRESOURCEA(s.id))))
                which = s.pixmap;
        if (which == QStyle::SP_CustomBase)
            return;
        label->setPixmap(label->style()->standardIcon(which).pixmap(32, 32));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

    DWORD type_ = SS_LEFT;
};

// ------------------------------------------------------------------ edit

class EditPeer : public Peer
{
public:
    using Peer::Peer;
    void Build(QWidget* parent) override
    {
        multiLine_ = (StyleOf(hwnd_) & ES_MULTILINE) != 0 || ClassOf(hwnd_).rfind("Rich", 0) == 0 ||
                     ClassOf(hwnd_).rfind("RICH", 0) == 0;
        if (multiLine_)
        {
            auto* edit = new QPlainTextEdit(parent);
            edit->setContextMenuPolicy(Qt::NoContextMenu);
            ForwardScrollBars(edit, hwnd_);
            widget_ = edit;
        }
        else
        {
            auto* edit = new QLineEdit(parent);
            edit->setContextMenuPolicy(Qt::NoContextMenu);
            widget_ = edit;
        }
        Adopt(widget_);
    }
    bool NeedsRebuild() const override
    {
        return ClassOf(hwnd_) == "Edit" && ((StyleOf(hwnd_) & ES_MULTILINE) != 0) != multiLine_;
    }
    void Refresh() override
    {
        const DWORD style = StyleOf(hwnd_);
        const QString text = FromAnsi(TextOf(hwnd_));
        DWORD start = 0, end = 0;
        SendMessageA(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        const bool readOnly = (style & ES_READONLY) != 0;
        // The model's formatting margins: text starts where the model puts
        // its first character.
        const auto margins = SendMessageA(hwnd_, EM_GETMARGINS, 0, 0);
        const int leftMargin = LOWORD(margins);
        if (auto* line = qobject_cast<QLineEdit*>(widget_))
        {
            // A line edit keeps a fixed inner margin of its own before its
            // text margins.
            constexpr int kLineEditInner = 2;
            line->setTextMargins(std::max(0, leftMargin - kLineEditInner), 0,
                                 std::max(0, HIWORD(margins) - kLineEditInner), 0);
            const auto password = SendMessageA(hwnd_, EM_GETPASSWORDCHAR, 0, 0);
            line->setEchoMode(password != 0 ? QLineEdit::Password : QLineEdit::Normal);
            if (line->text() != text)
                line->setText(text);
            line->setReadOnly(readOnly);
            line->setFrame((style & WS_BORDER) || (ExStyleOf(hwnd_) & WS_EX_CLIENTEDGE));
            line->setAlignment((style & ES_RIGHT)    ? Qt::AlignRight
                               : (style & ES_CENTER) ? Qt::AlignHCenter
                                                     : Qt::AlignLeft);
            // The caret stands at the end of the selection the model keeps.
            if (start == end)
                line->setCursorPosition(static_cast<int>(end));
            else
                line->setSelection(static_cast<int>(start), static_cast<int>(end - start));
        }
        else if (auto* box = qobject_cast<QPlainTextEdit*>(widget_))
        {
            // The model's lines end in "\r\n", Qt's in "\n": positions count
            // the model's bytes.
            QString shown = text;
            shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            if (box->toPlainText() != shown)
                box->setPlainText(shown);
            box->setReadOnly(readOnly);
            // Qt has one margin for every side of the document.
            if (box->document()->documentMargin() != leftMargin)
                box->document()->setDocumentMargin(leftMargin);
            auto toShown = [&text](DWORD at)
            {
                const int n = std::min<int>(static_cast<int>(at), static_cast<int>(text.size()));
                return n - static_cast<int>(text.left(n).count(QStringLiteral("\r\n")));
            };
            QTextCursor c = box->textCursor();
            c.setPosition(toShown(start));
            c.setPosition(toShown(end), QTextCursor::KeepAnchor);
            box->setTextCursor(c);
        }
        ApplyColors(widget_, AskColors(hwnd_, readOnly ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT), QPalette::Base);
    }

private:
    bool multiLine_ = false;
};

// -------------------------------------------------------------- list box

class ListBoxPeer : public Peer
{
public:
    using Peer::Peer;
    void Build(QWidget* parent) override
    {
        auto* list = new QListWidget(parent);
        list->setUniformItemSizes(true);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        list->setSelectionMode(QAbstractItemView::NoSelection);
        ForwardScrollBars(list, hwnd_);
        widget_ = list;
        if (ClassOf(hwnd_) == "ComboLBox")
        {
            // A combo box's dropped list floats above everything.
            list->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        }
        Adopt(widget_);
    }
    void Refresh() override
    {
        auto* list = qobject_cast<QListWidget*>(widget_);
        if (list == nullptr)
            return;
        const DWORD style = StyleOf(hwnd_);
        const int n = static_cast<int>(SendMessageA(hwnd_, LB_GETCOUNT, 0, 0));
        const int height = std::max(1, static_cast<int>(SendMessageA(hwnd_, LB_GETITEMHEIGHT, 0, 0)));
        const bool multi = (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
        const int current = static_cast<int>(SendMessageA(hwnd_, LB_GETCURSEL, 0, 0));
        const bool strings = (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) == 0 || (style & LBS_HASSTRINGS);
        list->clear();
        for (int i = 0; i < n; ++i)
        {
            std::string text;
            if (strings)
            {
                const auto len = SendMessageA(hwnd_, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
                if (len > 0)
                {
                    text.assign(static_cast<std::size_t>(len) + 1, '\0');
                    const auto got =
                        SendMessageA(hwnd_, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
                    text.resize(static_cast<std::size_t>(std::max<LRESULT>(got, 0)));
                }
            }
            auto* item = new QListWidgetItem(FromAnsi(text), list);
            item->setSizeHint(QSize(0, height));
            const bool selected = multi ? SendMessageA(hwnd_, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0 : i == current;
            if (selected)
            {
                item->setBackground(list->palette().brush(QPalette::Highlight));
                item->setForeground(list->palette().brush(QPalette::HighlightedText));
            }
        }
        const int top = static_cast<int>(SendMessageA(hwnd_, LB_GETTOPINDEX, 0, 0));
        if (top >= 0 && top < n)
            list->scrollToItem(list->item(top), QAbstractItemView::PositionAtTop);
        ApplyColors(list, AskColors(hwnd_, WM_CTLCOLORLISTBOX), QPalette::Base);
    }
    bool MapClick(QPoint at, POINT& client) const override
    {
        auto* list = qobject_cast<QListWidget*>(widget_);
        if (list == nullptr)
            return false;
        // The item under the point, clicked where the model has it.
        const QPoint inView = list->viewport()->mapFrom(list, at);
        const int row = list->row(list->itemAt(inView));
        RECT r{};
        if (row >= 0 &&
            SendMessageA(hwnd_, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r)) != LB_ERR)
        {
            client = POINT{std::min<LONG>(r.left + inView.x(), r.right - 1), (r.top + r.bottom) / 2};
            return true;
        }
        return Peer::MapClick(at, client);
    }
};

// ------------------------------------------------------------- combo box

// The field of a combo box: its text (or its edit child's, which has its
// own peer) and the drop button, drawn by the style. The dropped list is
// the model's own "ComboLBox" window with its own peer.
class ComboField : public QWidget
{
public:
    using QWidget::QWidget;
    void Set(const QString& text, bool dropped, bool editable)
    {
        text_ = text;
        dropped_ = dropped;
        editable_ = editable;
        update();
    }
    // The colours the combo box's parent answers for it (none: the style's).
    void SetColors(const CtlColors& colors)
    {
        colors_ = colors;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QStyleOptionComboBox o;
        o.initFrom(this);
        o.editable = editable_;
        o.currentText = text_;
        o.frame = true;
        if (dropped_)
            o.state |= QStyle::State_On | QStyle::State_Sunken;
        if (colors_.text.isValid())
        {
            o.palette.setColor(QPalette::Text, colors_.text);
            o.palette.setColor(QPalette::ButtonText, colors_.text);
        }
        style()->drawComplexControl(QStyle::CC_ComboBox, &o, &p, this);
        // The field part on the parent's brush; the arrow stays as it is.
        if (colors_.back.isValid())
            p.fillRect(style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, this),
                       colors_.back);
        if (!editable_ || colors_.back.isValid())
            style()->drawControl(QStyle::CE_ComboBoxLabel, &o, &p, this);
    }

private:
    QString text_;
    bool dropped_ = false;
    bool editable_ = false;
    CtlColors colors_;
};

class ComboPeer : public Peer
{
public:
    using Peer::Peer;
    void Build(QWidget* parent) override
    {
        widget_ = new ComboField(parent);
        Adopt(widget_);
    }
    void Refresh() override
    {
        auto* field = dynamic_cast<ComboField*>(widget_.data());
        if (field == nullptr)
            return;
        const DWORD type = StyleOf(hwnd_) & 0x3;
        std::string text = TextOf(hwnd_);
        const int current = static_cast<int>(SendMessageA(hwnd_, CB_GETCURSEL, 0, 0));
        if (type == CBS_DROPDOWNLIST && current >= 0)
        {
            const auto len = SendMessageA(hwnd_, CB_GETLBTEXTLEN, static_cast<WPARAM>(current), 0);
            if (len >= 0)
            {
                text.assign(static_cast<std::size_t>(len) + 1, '\0');
                const auto got = SendMessageA(hwnd_, CB_GETLBTEXT, static_cast<WPARAM>(current),
                                              reinterpret_cast<LPARAM>(text.data()));
                text.resize(static_cast<std::size_t>(std::max<LRESULT>(got, 0)));
            }
        }
        field->Set(FromAnsi(text), SendMessageA(hwnd_, CB_GETDROPPEDSTATE, 0, 0) != 0, type != CBS_DROPDOWNLIST);
        field->SetColors(AskColors(hwnd_, IsWindowEnabled(hwnd_) ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC));
    }
    void Place() override
    {
        // The model's combo box is as tall as its dropped list is; the field
        // is the part above it.
        Peer::Place();
        if (widget_ == nullptr)
            return;
        RECT r{};
        GetClientRect(hwnd_, &r);
        const int item = static_cast<int>(SendMessageA(hwnd_, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
        if (item > 0 && (StyleOf(hwnd_) & 0x3) != CBS_SIMPLE)
            widget_->resize(widget_->width(), std::min<int>(r.bottom - r.top, item + 6));
    }
};

} // namespace

QImage BitmapImage(HBITMAP bitmap)
{
    BITMAP bm{};
    if (bitmap == nullptr || GetObjectA(bitmap, sizeof bm, &bm) == 0 || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return {};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = bm.bmWidth;
    info.bmiHeader.biHeight = -bm.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    QImage image(bm.bmWidth, bm.bmHeight, QImage::Format_RGB32);
    HDC screen = GetDC(nullptr);
    const int lines = GetDIBits(screen, bitmap, 0, static_cast<UINT>(bm.bmHeight), image.bits(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return lines > 0 ? image : QImage();
}

// ------------------------------------------------------------------ base

Peer::~Peer()
{
    if (widget_ != nullptr)
    {
        QWidget* w = widget_;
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
        origin = POINT{wr.left - p.x, wr.top - p.y};
    }
    widget_->setGeometry(origin.x, origin.y, wr.right - wr.left, wr.bottom - wr.top);
}

bool Peer::MapClick(QPoint at, POINT& client) const
{
    const QPoint offset = ClientOffset(hwnd_);
    client = POINT{at.x() - offset.x(), at.y() - offset.y()};
    return true;
}

std::unique_ptr<Peer> MakePeer(HWND hwnd, Kind kind)
{
    const bool child = (StyleOf(hwnd) & WS_CHILD) != 0 && GetParent(hwnd) != nullptr;
    switch (kind)
    {
    case Kind::Window:
        if (!child)
            return std::make_unique<TopPeer>(hwnd, kind);
        return std::make_unique<ContainerPeer>(hwnd, kind);
    case Kind::Button:
        return std::make_unique<ButtonPeer>(hwnd, kind);
    case Kind::Static:
        return std::make_unique<StaticPeer>(hwnd, kind);
    case Kind::Edit:
        return std::make_unique<EditPeer>(hwnd, kind);
    case Kind::ListBox:
        return std::make_unique<ListBoxPeer>(hwnd, kind);
    case Kind::ComboBox:
        return std::make_unique<ComboPeer>(hwnd, kind);
    case Kind::MultiList:
        return MakeMultiListPeer(hwnd);
    case Kind::Grid:
        return MakeGridPeer(hwnd);
    case Kind::Custom:
        if (PeerFactory factory = CustomFactory(ClassOf(hwnd)))
            return factory(hwnd);
        return std::make_unique<ContainerPeer>(hwnd, Kind::Window);
    default:
        return MakeCommonPeer(hwnd, kind);
    }
}

void FillMenu(QMenu* menu, HWND owner, HMENU source)
{
    menu->clear();
    AddMenuItems(menu, owner, source, true);
}

QMenu* BuildPopup(HWND owner, HMENU source)
{
    auto* menu = new QMenu();
    menu->setFont(DefaultFont());
    AddMenuItems(menu, owner, source, false);
    return menu;
}

} // namespace qtpresenter
