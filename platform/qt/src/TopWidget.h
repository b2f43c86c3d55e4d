// A top-level window: its menu bar above, its client area below, as the
// model measures them. The frame and caption are the desktop's.
#pragma once

#include "Peers.h"

namespace qtpresenter
{

class TopWidget : public QWidget
{
public:
    TopWidget(HWND hwnd, QWidget* owner);

    QWidget* Client() const { return client_; }
    QMenuBar* Bar() const { return bar_; }
    void SetBar(QMenuBar* bar);
    int BarHeight() const { return bar_ != nullptr ? bar_->sizeHint().height() : 0; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Lay();

    HWND hwnd_;
    QWidget* client_ = nullptr;
    QPointer<QMenuBar> bar_;
};

} // namespace qtpresenter
