// A top-level window: its menu bar above, its client area below, as the
// model measures them, and the window's own scroll bars right of and below
// the client area when it has them (a form cut down to the screen scrolls
// its controls). The frame and caption are the desktop's.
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
    // The strips the window's own scroll bars take right of and below the
    // client area (0 without them).
    int VerticalStrip() const;
    int HorizontalStrip() const;
    // Shows the bars as the model has them.
    void ShowScrollBars();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Lay();

    HWND hwnd_;
    QWidget* client_ = nullptr;
    QPointer<QMenuBar> bar_;
    QPointer<QScrollBar> vert_;
    QPointer<QScrollBar> horz_;
    QPointer<QWidget> corner_;
};

} // namespace qtpresenter
