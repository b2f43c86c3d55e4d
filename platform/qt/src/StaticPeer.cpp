// The peer of a static: a text, a frame or rectangle, a system icon, a
// bitmap or what its owner draws.
#include "Peers.h"

#include "PictureWidget.h"
#include "qtpresenter/Peers.h"

namespace qtpresenter
{
namespace
{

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

} // namespace

std::unique_ptr<Peer> MakeStaticPeer(HWND hwnd, Kind kind)
{
    return std::make_unique<StaticPeer>(hwnd, kind);
}

} // namespace qtpresenter
