#ifndef ZEMODALSCRIPT_H
#define ZEMODALSCRIPT_H

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

class MessageBox;
class QWidget;

// What a test saw of one message box.
struct SeenBox
{
    int type = -1;
    QString message;
    QString submessage;
    QString detail;
    QStringList buttons;
};
SeenBox seen_box(const MessageBox *box);
// The messages of the boxes seen, in order.
QStringList messages_of(const QList<SeenBox> &seen);

// Plays a test's part in the modal dialogs that the code under test runs with exec() or
// open(), as a user would: every few milliseconds the active modal widget is offered to the
// next step, which returns true once it has acted on it, or false to be offered the widget
// again later (a busy box that has not got its buttons yet, another dialog). Steps run in the
// order they were added. A test that must not hang on a box it did not expect adds one more
// answer at the end and checks afterwards that it is still pending.
//
//     QList<SeenBox> seen;
//     ModalScript script;
//     script.answer_box(1, &seen).answer_box(0, &seen);   // "Copy", then "OK"
//     view->do_something();
//     QCOMPARE(script.pending(), 0);
class ModalScript : public QObject
{
    Q_OBJECT

public:
    using Step = std::function<bool(QWidget *modal)>;

    ModalScript();

    ModalScript &then(Step step);
    // The next message box: recorded, then the button of that index clicked once it exists
    // (-255: the box is closed as a window manager would).
    ModalScript &answer_box(int button, QList<SeenBox> *seen = nullptr);
    // The next message box with buttons, after it has had time to show busy states.
    ModalScript &answer_box_with_buttons(int button, QList<SeenBox> *seen = nullptr);

    int pending() const { return steps.size() + (dispatched ? 1 : 0); }

private:
    void poll();

    QList<Step> steps;
    QTimer timer;
    bool dispatched = false;
};

#endif // ZEMODALSCRIPT_H
