// A widget whose drawing is another's: a painted peer draws on it.
#pragma once

#include <functional>

#include "QtPch.h"

namespace qtpresenter
{

class Canvas : public QWidget
{
public:
    Canvas(QWidget* parent, std::function<void(QPainter&)> paint);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::function<void(QPainter&)> paint_;
};

} // namespace qtpresenter
