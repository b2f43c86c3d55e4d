/*
 * Keeps a copy of the last image set and paints it unscaled from the top left corner; a null image
 * paints nothing.
 */
#include "PictureWidget.h"

namespace qtpresenter
{

void PictureWidget::SetImage(const QImage& image)
{
    image_ = image;
    update();
}

void PictureWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!image_.isNull())
        p.drawImage(0, 0, image_);
}

} // namespace qtpresenter
