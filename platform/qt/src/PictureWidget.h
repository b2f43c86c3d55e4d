// A picture shown as it is, for owner-drawn controls.
#pragma once

#include "QtPch.h"

namespace qtpresenter
{

class PictureWidget : public QWidget
{
public:
    using QWidget::QWidget;
    void SetImage(const QImage& image);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage image_;
};

} // namespace qtpresenter
