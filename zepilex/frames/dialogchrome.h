#ifndef DIALOGCHROME_H
#define DIALOGCHROME_H

#include <QPoint>

class QMouseEvent;
class QWidget;

// What the program's own frameless dialogs share: the light-blue gradient window with its
// one-pixel outline, and dragging the window by a left-button press on its free area. One
// DialogChrome value is the drag state of one kind of dialog; the dialogs keep it static, so
// every dialog of a kind shares it.
class DialogChrome
{
public:
    // Fills the whole window with the gradient and draws its outline: grey while a compositing
    // manager runs, else the gradient turned upside down.
    static void paint_window(QWidget *window);

    void press(QWidget *window, QMouseEvent *event);
    void move(QWidget *window, QMouseEvent *event);
    void release(QMouseEvent *event);
    bool dragging() const { return active; }

private:
    bool active = false;
    QPoint offset;
};

#endif // DIALOGCHROME_H
