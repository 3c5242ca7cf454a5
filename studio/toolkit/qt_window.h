#pragma once

// The Qt widgets behind a window; only the toolkit's sources include this.

#include "toolkit/window.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QWidget>

// The client area of a top-level window: paints through the window's
// paint operation, draws its caret, and turns Qt events into the window's
// notifications.
class client_area : public QWidget {
public:
    explicit client_area(::window& target);

    void caret_moved(const QRect& before, const QRect& after);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool event(QEvent* event) override;

private:
    ::window& target_;
    QTimer blink_;
    bool blink_on_ = true;
};

// The frame of a top-level window; closing it asks the window first.
class frame_window : public QMainWindow {
public:
    explicit frame_window(::window& target) : target_(target) {}

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ::window& target_;
};

struct window::native {
    QPointer<QWidget> top;         // the frame, or a dialog while shown
    client_area* client = nullptr; // null for dialogs
    bool owns_top = true;
};

// The widget that child controls and owned dialogs of `w` belong to.
QWidget* parent_widget(const window* w);
