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
    void Set(const QString& text, bool dropped, bool editable);
    // The colours the combo box's parent answers for it (none: the style's).
    void SetColors(const CtlColors& colors);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString text_;
    bool dropped_ = false;
    bool editable_ = false;
    CtlColors colors_;
};

} // namespace qtpresenter
