#ifndef MESSAGEBOXDRIVER_H
#define MESSAGEBOXDRIVER_H

#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

class MessageBox;

// Answers the message boxes a view runs modally, as a user would, and records what each box
// said. A box counts once it is the active modal window and has buttons (busy boxes have
// none and end by themselves). Each box takes the next answer of the queue; with the queue
// empty it gets its first button.
//
//     MessageBoxDriver boxes;
//     boxes.answer(1);                      // the second button of the first box
//     boxes.answer_with([](MessageBox *box) { ... });
//     view->start_installation();
//     QCOMPARE(boxes.seen().first().message, ...);
class MessageBoxDriver : public QObject
{
    Q_OBJECT

public:
    struct Seen
    {
        int type = -1;
        QString message;
        QString submessage;
        QString detail;
        QStringList buttons;
    };

    // The result a close request of the window manager gives.
    static constexpr int close_request = -255;

    MessageBoxDriver();

    // A button index, or close_request.
    void answer(int result);
    void answer_with(std::function<void(MessageBox *)> action);

    QList<Seen> seen() const;
    QStringList messages() const;
    int pending_answers() const;

private:
    void poll();

    QTimer m_timer;
    QList<std::function<void(MessageBox *)>> m_answers;
    QList<Seen> m_seen;
    MessageBox *m_candidate = nullptr;
};

#endif // MESSAGEBOXDRIVER_H
