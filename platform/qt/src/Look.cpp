// The look of the peers: Qt's Fusion, but for the thumb of a scroll bar and
// the menu bar's title the keyboard stands on.
#include "Peers.h"

#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <QWidget>

namespace qtpresenter
{
namespace
{

// Fusion draws a scroll bar's thumb lighter than its track, in nearly the
// face colour of the window around it: the track beside the thumb is what
// a person sees, and reads it as a short thumb at the wrong end. Here the
// track stays Fusion's and the thumb is darker than it, outlined, as on
// the system the windows come from, darker still while held.
class PresenterStyle : public QProxyStyle
{
public:
    PresenterStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    // Fusion marks a menu bar's title only while its menu is open. A person
    // who pressed Alt and walks the bar with the arrow keys would see no
    // title marked and not know which menu Down or Enter opens: while the
    // bar holds the keyboard, its current title is drawn as an open one, as
    // the system the windows come from marks it.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuBarItem && item != nullptr && (item->state & State_Selected) &&
            !(item->state & State_Sunken) && widget != nullptr && widget->hasFocus())
        {
            QStyleOptionMenuItem marked(*item);
            marked.state |= State_Sunken;
            QProxyStyle::drawControl(element, &marked, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_ScrollBar || bar == nullptr || !(bar->subControls & SC_ScrollBarSlider))
        {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        QStyleOptionSlider rest(*bar);
        rest.subControls &= ~SC_ScrollBarSlider;
        QProxyStyle::drawComplexControl(control, &rest, painter, widget);
        const QRect thumb = subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget);
        if (!thumb.isValid())
            return;
        const QColor face = bar->palette.color(QPalette::Button);
        const bool held = (bar->state & State_Sunken) && (bar->activeSubControls & SC_ScrollBarSlider);
        const bool hovered = (bar->state & State_MouseOver) && (bar->activeSubControls & SC_ScrollBarSlider);
        QColor fill = face.darker(held ? 150 : hovered ? 135 : 122);
        if (!(bar->state & State_Enabled))
            fill = face.darker(110);
        const bool across = bar->orientation == Qt::Horizontal;
        painter->save();
        painter->setPen(face.darker(165));
        painter->setBrush(fill);
        // One pixel off the track's edges across the bar, the outline inside
        // the thumb's own rectangle.
        painter->drawRect(thumb.adjusted(across ? 0 : 1, across ? 1 : 0, across ? -1 : -2, across ? -2 : -1));
        painter->restore();
    }
};

} // namespace

QStyle* MakePresenterStyle()
{
    return new PresenterStyle();
}

} // namespace qtpresenter
