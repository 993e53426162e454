#ifndef WINDOWCHROME_H
#define WINDOWCHROME_H

#include <QPoint>

class QBrush;
class QEvent;
class QMouseEvent;
class QWidget;

// What the program's frameless windows draw and do instead of a window manager's frame: the
// light-blue gradient face with its one-pixel outline, and moving the window by a left-button
// drag. Call a paint operation from the window's paint handling, before the base class paints
// its children. One WindowChrome value is the drag state of one kind of window; keep it static
// where every window of the kind shares it, and hand follow() the mouse events of the part
// that moves the window: the whole window, or its title bar.
class WindowChrome
{
public:
    // Fills the whole window with the gradient, white at the top and blue at the bottom, and
    // draws its outline.
    static void paint_window(QWidget *window);
    // Draws only the outline, over the window's own background.
    static void paint_outline(QWidget *window);

    // A left-button press starts a drag, a move while it lasts moves the window unless the
    // window is minimized or maximized, and the left button's release ends it. Other events
    // are let be. True when the event started a drag.
    bool follow(QWidget *window, const QEvent *event);

private:
    static void paint(QWidget *window, const QBrush &face);
    bool press(QWidget *window, const QMouseEvent *event);
    void move(QWidget *window, const QMouseEvent *event) const;
    void release(const QMouseEvent *event);

    bool active = false;
    QPoint offset;
};

#endif // WINDOWCHROME_H
