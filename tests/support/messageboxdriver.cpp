#include "messageboxdriver.h"

#include "controls/flatbutton.h"
#include "controls/messagebox.h"

#include <QApplication>

MessageBoxDriver::MessageBoxDriver()
{
    connect(&m_timer, &QTimer::timeout, this, &MessageBoxDriver::poll);
    m_timer.start(15);
}

void MessageBoxDriver::answer(int result)
{
    answer_with([result](MessageBox *box) {
        if (result == close_request)
            box->close();
        else
            box->button(result)->click();
    });
}

void MessageBoxDriver::answer_with(std::function<void(MessageBox *)> action)
{
    m_answers.append(std::move(action));
}

QList<MessageBoxDriver::Seen> MessageBoxDriver::seen() const
{
    return m_seen;
}

QStringList MessageBoxDriver::messages() const
{
    QStringList texts;
    for (const Seen &box : m_seen)
        texts << box.message;
    return texts;
}

int MessageBoxDriver::pending_answers() const
{
    return m_answers.size();
}

void MessageBoxDriver::poll()
{
    auto *box = qobject_cast<MessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || !box->button(0)) {
        m_candidate = nullptr;
        return;
    }
    // A box that got its buttons while opened without exec() is run by exec() right after;
    // answering it on the second sight leaves that time.
    if (box != m_candidate) {
        m_candidate = box;
        return;
    }
    m_candidate = nullptr;
    Seen seen;
    seen.type = box->message_type();
    seen.message = box->message();
    seen.submessage = box->submessage();
    seen.detail = box->detail();
    for (int i = 0; box->button(i); ++i)
        seen.buttons << box->button(i)->text();
    m_seen << seen;
    if (m_answers.isEmpty())
        box->button(0)->click();
    else
        m_answers.takeFirst()(box);
}
