// The field of a combo box: its text (or its edit child's, which has its
// own peer) and the drop button, drawn by the style. The dropped list is
// the model's own "ComboLBox" window with its own peer.
#pragma once

#include "Peers.h"

namespace qtpresenter
{

class ComboField : public QWidget
{
public:
    using QWidget::QWidget;
    // focused: the model's focus is on the combo box; a drop-down list then
    // shows its text selected, as at home (an editable one's edit shows
    // its own selection).
    void Set(const QString& text, bool dropped, bool editable, bool focused);
    // The colours the combo box's parent answers for it (none: the style's).
    void SetColors(const CtlColors& colors);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString text_;
    bool dropped_ = false;
    bool editable_ = false;
    bool focused_ = false;
    CtlColors colors_;
};

} // namespace qtpresenter
