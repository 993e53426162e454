#ifndef BOXANSWERS_H
#define BOXANSWERS_H

#include "controls/flatbutton.h"
#include "controls/messagebox.h"

#include <QApplication>
#include <QTimer>

// Answers the message boxes that the code under test runs, one after the other, as a user
// would: the next answer is the index of the button to click, or MessageBox::closed_result to
// close the window. Busy boxes (no buttons) are left alone. What each answered box showed is
// kept in seen.
class BoxAnswers : public QObject
{
public:
    struct Seen
    {
        MessageBox::MessageType type;
        QString message;
        QString submessage;
        QString detail;
        QStringList buttons;
    };

    explicit BoxAnswers(const QList<int> &answers)
        : m_answers(answers)
    {
        connect(&m_timer, &QTimer::timeout, this, &BoxAnswers::answer);
        m_timer.start(20);
    }

    QList<Seen> seen;

private:
    void answer()
    {
        MessageBox *box = qobject_cast<MessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !box->button(0) || m_answers.isEmpty())
            return;
        Seen entry { box->message_type(), box->message(), box->submessage(), box->detail(), {} };
        for (int i = 0; box->button(i); ++i)
            entry.buttons.append(box->button(i)->text());
        seen.append(entry);
        const int answer = m_answers.takeFirst();
        if (answer == MessageBox::closed_result)
            box->close();
        else
            box->button(answer)->click();
    }

    QList<int> m_answers;
    QTimer m_timer;
};

#endif // BOXANSWERS_H
