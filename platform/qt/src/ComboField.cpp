/*
 * Draws a combo box's closed field through the current Qt style, from text, state and colours
 * pushed in beforehand. Set and SetColors store their values and ask for a repaint; paintEvent
 * later turns them into a style option and paints in layers: control, background, selection,
 * label.
 */
#include "ComboField.h"

namespace qtpresenter
{

void ComboField::Set(const QString& text, bool dropped, bool editable, bool focused)
{
    text_ = text;
    dropped_ = dropped;
    editable_ = editable;
    focused_ = focused;
    update();
}

void ComboField::SetColors(const CtlColors& colors)
{
    colors_ = colors;
    update();
}

void ComboField::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QStyleOptionComboBox o;
    // initFrom fills in state, palette and rectangle, so it has to come before the changes below,
    // which it would overwrite.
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
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, this);
    if (colors_.back.isValid())
        p.fillRect(field, colors_.back);
    // The focused drop-down list shows its text selected, the others none.
    if (!editable_ && focused_ && !dropped_ && !text_.isEmpty())
    {
        p.fillRect(field.adjusted(0, 1, 0, -1), o.palette.color(QPalette::Highlight));
        o.palette.setColor(QPalette::ButtonText, o.palette.color(QPalette::HighlightedText));
        o.palette.setColor(QPalette::Text, o.palette.color(QPalette::HighlightedText));
    }
    // The label goes on last because the fills above cover the edit field.
    if (!editable_ || colors_.back.isValid())
        style()->drawControl(QStyle::CE_ComboBoxLabel, &o, &p, this);
}

} // namespace qtpresenter
