#ifndef DIALOGCHROME_H
#define DIALOGCHROME_H

#include <QList>
#include <QMargins>

class QHBoxLayout;
class QString;
class QWidget;
class RaisedButton;

// The buttons of the program's own frameless dialogs, which take their face and their drag
// from WindowChrome.
class DialogChrome
{
public:
    // A 30-pixel button whose tool and status tips repeat its text.
    static RaisedButton *make_button(const QString &text, QWidget *parent);
    // A make_button in plain grey with white text: the dialog's way out.
    static RaisedButton *make_dismiss_button(const QString &text, QWidget *parent);
    // The buttons side by side, centred between two stretches.
    static QHBoxLayout *button_row(const QList<QWidget *> &buttons, const QMargins &margins, int spacing);
    // Every button of the window takes no keyboard focus and shows the pointing hand.
    static void point_buttons(QWidget *window);
    // Puts the dialog in the middle of its parent's window, within that window's screen.
    static void centre_on_parent_window(QWidget *dialog);
};

#endif // DIALOGCHROME_H
