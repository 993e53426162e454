// Short tasks under the wizard's busy box, and the first of them: loading the patch.

#include "installer.h"

#include "installer_p.h"

#include "controls/messagebox.h"
#include "task/load/zetask_loadpatch.h"
#include "zepilex.h"
#include "zetask.h"

#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QStackedWidget>
#include <QTextDocument>

using zemo::ZeTask;
using zemo::ZeTaskLog;

bool Installer::load_patch(const QString &path)
{
    Installer *view = instance();
    zemo::ZeTask_LoadPatch task(path, QString());
    ModalTaskRun run;
    run.start_text = tr("Loading Data");
    run.failed = [&task] { return task.patch().isNull(); };
    run.error_message = [] { return tr("File Open Failed"); };
    run.error_submessage = [&task] { return task.message(); };
    run.log_lines_as_detail = true;
    run.copy_button_text = tr("Cpoy Detail");
    if (!view->run_task_modally(&task, run))
        return false;

    view->d->patch = task.patch();
    view->init_mimedata();
    ZePilex::instance()->view_stack()->setCurrentWidget(view);
    return true;
}

bool Installer::run_task_modally(ZeTask *task, const ModalTaskRun &run)
{
    QEventLoop loop;
    MessageBox *box = new MessageBox(MessageBox::Waiting, QObject::tr("Loading..."), QString(), QString(),
                                     QList<MessageBoxButton>(), run.box_parent);
    bool failed = false;

    // Closing the busy box asks the task to stop; the error box no longer does (see below).
    connect(box, &QDialog::finished, task, &ZeTask::quit);
    connect(task, &ZeTask::started, box, [box, &run] {
        box->open();
        box->set_message(run.start_text);
        if (!run.start_submessage.isEmpty())
            box->set_submessage(run.start_submessage);
    });
    if (run.log_lines_to_submessage) {
        // The task's thread waits at each line until the box has shown it.
        connect(
            task, &ZeTask::log_changed, box, [box](const ZeTaskLog &entry) { box->set_submessage(entry.text); },
            Qt::BlockingQueuedConnection);
    }
    connect(task, &ZeTask::finished, box, [&] {
        failed = run.failed();
        if (!failed) {
            box->accept();
            box->deleteLater();
        }
        loop.quit();
    });

    task->start(QThread::InheritPriority);
    loop.exec();
    // finished is emitted just before the thread ends; the caller deletes the task next.
    task->wait();
    if (!failed)
        return true;

    // The busy box becomes the error box only now, right before it waits for an answer: with
    // its buttons shown any earlier, a click would end it with nobody waiting.
    disconnect(box, nullptr, nullptr, nullptr);
    box->set_message_type(MessageBox::Error);
    box->set_message(run.error_message());
    box->set_submessage(run.error_submessage());
    box->set_buttons({ MessageBoxButton { tr("Close"), 0, true }, MessageBoxButton { run.copy_button_text, 3, true } });
    if (run.log_lines_as_detail) {
        // The detail editor reads markup; the task's lines are shown as they are.
        for (const ZeTaskLog &entry : task->logs())
            box->add_detail(Qt::convertFromPlainText(entry.text));
    }
    // Anything but "Close", a close request included, copies.
    if (box->exec() != 0) {
        QGuiApplication::clipboard()->setText(run.copy_detail ? box->detail() : box->submessage(), QClipboard::Clipboard);
        MessageBox copied(MessageBox::Success, tr("Successful"), tr("The log has been copied to the clipboard"), QString(),
                          { MessageBoxButton { tr("OK"), 3, true } }, run.success_parent);
        copied.exec();
    }
    box->deleteLater();
    return false;
}
