// The peer of a button: push, check with three states, radio, group or
// owner-drawn, as its style says.
#include "Peers.h"

#include "PictureWidget.h"
#include "qtpresenter/Peers.h"

namespace qtpresenter
{
namespace
{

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

// A group box lets the mouse through to the controls beside it that it is
// drawn over, as a dialog's group box does; once it holds child windows of
// its own (a form library's group box is their parent) it takes the mouse,
// so that those children can be clicked.
class GroupBoxWidget : public QGroupBox
{
public:
    explicit GroupBoxWidget(QWidget* parent) : QGroupBox(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded && static_cast<QChildEvent*>(event)->child()->isWidgetType())
            setAttribute(Qt::WA_TransparentForMouseEvents, false);
        return QGroupBox::event(event);
    }
};

// A multi-line button's text as the platform draws it: its own line breaks
// (CR LF, CR or LF) kept, and each line broken at blanks into the lines its
// label's room holds; Qt does not wrap a button's text itself.
QString WrappedLabel(QAbstractButton& button, const QString& text)
{
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStyleOptionButton o;
    o.initFrom(&button);
    o.text = lines;
    const QStyle::SubElement room = qobject_cast<QPushButton*>(&button) != nullptr  ? QStyle::SE_PushButtonContents
                                    : qobject_cast<QRadioButton*>(&button) != nullptr ? QStyle::SE_RadioButtonContents
                                                                                     : QStyle::SE_CheckBoxContents;
    const int width = button.style()->subElementRect(room, &o, &button).width();
    if (width <= 0)
        return lines;
    const QFontMetrics fm(button.font());
    QStringList wrapped;
    for (const QString& paragraph : lines.split(QLatin1Char('\n')))
    {
        QString line;
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (!line.isEmpty() && fm.horizontalAdvance(longer) > width)
            {
                wrapped.append(line);
                line = word;
            }
            else
                line = longer;
        }
        wrapped.append(line);
    }
    return wrapped.join(QLatin1Char('\n'));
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
            widget = new GroupBoxWidget(parent);
            break;
        case ButtonShape::OwnerDraw:
            widget = new PictureWidget(parent);
            break;
        }
        Adopt(widget);
    }
    bool NeedsRebuild() const override { return ShapeOf(StyleOf(hwnd_)) != shape_; }
    void Place() override
    {
        Peer::Place();
        // The lines of a multi-line label follow the button's width.
        WrapLabel();
    }
    void WrapLabel()
    {
        auto* b = qobject_cast<QAbstractButton*>(widget);
        if (b == nullptr || (StyleOf(hwnd_) & BS_MULTILINE) == 0)
            return;
        b->setText(WrappedLabel(*b, FromAnsi(TextOf(hwnd_))));
    }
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
            WrapLabel();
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

} // namespace

std::unique_ptr<Peer> MakeButtonPeer(HWND hwnd, Kind kind)
{
    return std::make_unique<ButtonPeer>(hwnd, kind);
}

} // namespace qtpresenter
