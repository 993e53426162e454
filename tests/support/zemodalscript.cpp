#include "zemodalscript.h"

#include "controls/flatbutton.h"
#include "controls/messagebox.h"

#include <QApplication>

SeenBox seen_box(const MessageBox *box)
{
    SeenBox seen;
    seen.type = box->message_type();
    seen.message = box->message();
    seen.submessage = box->submessage();
    seen.detail = box->detail();
    for (int i = 0; FlatButton *button = box->button(i); ++i)
        seen.buttons << button->text();
    return seen;
}

QStringList messages_of(const QList<SeenBox> &seen)
{
    QStringList messages;
    for (const SeenBox &box : seen)
        messages << box.message;
    return messages;
}

ModalScript::ModalScript()
{
    timer.setInterval(10);
    connect(&timer, &QTimer::timeout, this, &ModalScript::poll);
    timer.start();
}

ModalScript &ModalScript::then(Step step)
{
    steps << step;
    return *this;
}

namespace {

bool answer(QWidget *modal, int button, bool wait_for_buttons, QList<SeenBox> *seen)
{
    auto *box = qobject_cast<MessageBox *>(modal);
    if (!box || !box->isVisible())
        return false;
    if (wait_for_buttons && !box->button(0))
        return false;
    if (seen)
        *seen << seen_box(box);
    if (button == -255) {
        box->close();
        return true;
    }
    FlatButton *target = box->button(button);
    if (!target)
        return false;
    target->click();
    return true;
}

}

ModalScript &ModalScript::answer_box(int button, QList<SeenBox> *seen)
{
    return then([button, seen](QWidget *modal) { return answer(modal, button, false, seen); });
}

ModalScript &ModalScript::answer_box_with_buttons(int button, QList<SeenBox> *seen)
{
    return then([button, seen](QWidget *modal) { return answer(modal, button, true, seen); });
}

void ModalScript::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (dispatched || !modal || steps.isEmpty())
        return;
    // A step may open a nested modal loop of its own (a click that runs exec()), in which the
    // following steps must already be next; the timer does not fire again while its own
    // handler runs, so the step runs from an event of its own.
    const Step step = steps.takeFirst();
    dispatched = true;
    QPointer<QWidget> target(modal);
    QMetaObject::invokeMethod(this, [this, step, target] {
        dispatched = false;
        if (!target || !step(target))
            steps.prepend(step);
    }, Qt::QueuedConnection);
}
