/*
 * Runs a stored paint callback with a fresh painter on each paint event.
 */
#include "Canvas.h"

namespace qtpresenter
{

Canvas::Canvas(QWidget* parent, std::function<void(QPainter&)> paint) : QWidget(parent), paint_(std::move(paint))
{
}

void Canvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint_(p);
}

} // namespace qtpresenter
