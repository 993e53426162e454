#ifndef DIALOGCHROME_H
#define DIALOGCHROME_H

#include <QList>
#include <QMargins>
#include <QPoint>

class QHBoxLayout;
class QMouseEvent;
class QString;
class QWidget;
class RaisedButton;

// What the program's own frameless dialogs share: the light-blue gradient window with its
// one-pixel outline, their row of buttons, and dragging the window by a left-button press on
// its free area. One
// DialogChrome value is the drag state of one kind of dialog; the dialogs keep it static, so
// every dialog of a kind shares it.
class DialogChrome
{
public:
    // Fills the whole window with the gradient and draws its outline: grey while a compositing
    // manager runs, else the gradient turned upside down.
    static void paint_window(QWidget *window);

    // A 30-pixel button whose tool and status tips repeat its text.
    static RaisedButton *make_button(const QString &text, QWidget *parent);
    // A make_button in plain grey with white text: the dialog's way out.
    static RaisedButton *make_dismiss_button(const QString &text, QWidget *parent);
    // The buttons side by side, centred between two stretches.
    static QHBoxLayout *button_row(const QList<QWidget *> &buttons, const QMargins &margins, int spacing);
    // Every button of the window takes no keyboard focus and shows the pointing hand.
    static void point_buttons(QWidget *window);

    void press(QWidget *window, QMouseEvent *event);
    void move(QWidget *window, QMouseEvent *event);
    void release(QMouseEvent *event);

private:
    bool active = false;
    QPoint offset;
};

#endif // DIALOGCHROME_H
