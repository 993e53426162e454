// The installation run: the lock, the last question, the task and the installing page that
// follows it, then the finish page, the report, the log and the reboot offer.

#include "installer.h"

#include "installer_p.h"

#include "fileviewer.h"
#include "rebootwatch.h"

#include "controls/messagebox.h"
#include "controls/modularviewunit.h"
#include "controls/progress.h"
#include "controls/radiobutton.h"
#include "controls/textfield.h"
#include "frames/technicaldetails.h"
#include "task/legacy/zetask_installpppatch.h"
#include "zedefine.h"
#include "zepilex.h"
#include "zeruntime.h"
#include "zeutility.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMetaEnum>
#include <QStackedWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <unistd.h>

using zemo::ZeDefine;
using zemo::ZeMetaType;
using zemo::ZeTask;
using zemo::ZeTask_InstallPatch;
using zemo::ZeTaskLog;

void Installer::start_installation()
{
    if (!zemo::ZeRuntime::instance()->acquire_single_instance()) {
        MessageBox busy(MessageBox::Info, tr("Detection of other processes performing system update installation actions"),
                        QString(), QString(), { MessageBoxButton { tr("Back"), 0, true } }, this);
        busy.set_submessage(tr("There is another system update task currently in progress, to avoid inconsistent system status "
                               "or file corruption, please wait for its completion first."));
        busy.exec();
        return;
    }

    MessageBox confirmation(MessageBox::Info, tr("Important Reminder"), QString(), QString(),
                            { MessageBoxButton { tr("Back"), 0, true }, MessageBoxButton { tr("Start Installation"), 3, true } },
                            this);
    confirmation.set_submessage(tr("It is very important that you read and understand the following."));
    confirmation.set_detail(tr("Before installation, please make sure to close all applications running in the background to "
                               "avoid potential conflicts or interference. Please also check and make sure that all files, "
                               "workspaces, etc. that you are currently editing or working on have been saved to prevent data "
                               "loss due to unexpected device interruptions during installation."));
    // Only the affirmative answer starts anything; closing the box counts as going back.
    if (confirmation.exec() != 1 || !d->patch) {
        zemo::ZeRuntime::instance()->release_single_instance();
        return;
    }

    page_stack->setCurrentWidget(page_installing);

    // The last run's task is kept for its report and log until now; its thread has ended.
    if (d->install_task)
        d->install_task->wait();
    const QSharedPointer<zemo::ZePatch> patch = d->patch;
    ZeTask_InstallPatch *task = patch->legacy_format() ? new zemo::ZeTask_InstallPPPatch(patch) : new ZeTask_InstallPatch(patch);
    d->install_task.reset(task);
    task->set_package_groups(d->selected_groups.values());
    task->set_backup_savepath(default_backup_radio->isChecked() ? QString() : backup_path_field->text());
    task->set_backup_enabled(!no_backup_radio->isChecked());

    qRegisterMetaType<ZeMetaType::InstallFlow>("zemo::ZeMetaType::InstallFlow");
    qRegisterMetaType<ZeMetaType::InstallStep>("zemo::ZeMetaType::InstallStep");
    connect(task, &ZeTask::started, this, [] { ZePilex::instance()->set_close_button_visible(false); });
    connect(task, &ZeTask::progress_changed, progress_bar, [this](double value) { progress_bar->setProgress(int(value)); },
            Qt::BlockingQueuedConnection);
    connect(task, &ZeTask::log_changed, this, &Installer::show_install_log, Qt::BlockingQueuedConnection);
    connect(task, &ZeTask_InstallPatch::flow_changed, this, &Installer::show_install_flow, Qt::BlockingQueuedConnection);
    connect(task, &ZeTask_InstallPatch::step_changed, this, &Installer::show_install_step, Qt::BlockingQueuedConnection);
    connect(task, &ZeTask::finished, this, [this, task] { installation_finished(task); });

    task->start(QThread::InheritPriority);
}

void Installer::show_install_log(const ZeTaskLog &entry)
{
    QString line = entry.text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    show_elided(step_detail_label, line);

    // The log is the task's own text: inserted as plain text, never read as markup.
    QTextCursor cursor(log_view->document());
    cursor.movePosition(QTextCursor::End);
    if (!log_view->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(QStringLiteral("[%1] %2").arg(ZeDefine::instance()->log_level_text(entry.level), entry.text));
    log_view->setTextCursor(cursor);
    log_view->ensureCursorVisible();
}

void Installer::show_install_flow(bool rollback, ZeMetaType::InstallFlow flow)
{
    const QString text = ZeDefine::instance()->install_flow_text(flow);
    step_title_label->setText(rollback ? tr("Rollback: ") + text : text);
}

void Installer::show_install_step(bool rollback, ZeMetaType::InstallStep step)
{
    const QMetaEnum steps = QMetaEnum::fromType<ZeMetaType::InstallStep>();
    for (int i = 0; i < steps.keyCount(); ++i) {
        const int value = steps.value(i);
        ModularViewUnit *unit = step_units.value(value);
        if (!unit)
            continue;
        if (value == step)
            unit->set_state(rollback ? ModularViewUnit::MVUS_RollingBack : ModularViewUnit::MVUS_Running);
        else
            unit->set_state(value < step ? ModularViewUnit::MVUS_Completed : ModularViewUnit::MVUS_Pending);
    }
}

void Installer::installation_finished(ZeTask_InstallPatch *task)
{
    dismiss_interruption_warning();
    zemo::ZeRuntime::instance()->release_single_instance();
    export_report(false);
    ZePilex::instance()->set_close_button_visible(true);

    const int code = task->code();
    step_title_label->setText(code == 0 ? tr("Installation Successful") : tr("Installation Failure"));
    for (ModularViewUnit *unit : qAsConst(step_units))
        unit->set_state(code == 0 ? ModularViewUnit::MVUS_Completed : ModularViewUnit::MVUS_Pending);
    next_page();

    tell_ending(*task);
}

void Installer::tell_ending(const ZeTask_InstallPatch &task)
{
    const bool reboot = d->patch && d->patch->need_os_reboot();
    const bool succeeded = task.code() == 0;
    if (succeeded && !reboot)
        return;

    MessageBox ending(this);
    if (succeeded) {
        ending.set_message_type(MessageBox::Success);
        ending.set_message(tr("Installation successful"));
        ending.set_submessage(tr("Update requires a reboot to take effect."));
    } else {
        ending.set_message_type(MessageBox::Error);
        ending.set_message(tr("Installation failed"));
        ending.set_submessage(failure_text(task));
    }
    ending.set_detail(QString());
    // A run that changed nothing leaves nothing to restart for.
    if (!reboot || (!succeeded && task.system_unchanged())) {
        ending.set_buttons({ MessageBoxButton { tr("Close"), 0, true } });
        ending.set_escape_button(0);
        ending.exec();
        return;
    }
    ending.set_buttons({ MessageBoxButton { tr("Reboot Later"), 0, true }, MessageBoxButton { tr("Reboot Now"), 5, true } });
    if (ending.exec() != 1)
        return;

    ::sync();
    MessageBox waiting(MessageBox::Waiting, tr("Rebooting"), tr("just a moment..."), QString(), {}, this);
    RebootWatch watch(&waiting);
    watch.start(0);
    waiting.exec();
}

QString Installer::failure_text(const ZeTask_InstallPatch &task) const
{
    QStringList lines = task.rollback_notes();
    const QString cause = task.failure_cause();
    // The cause stands apart from the ending, which may run over several lines.
    if (!cause.isEmpty())
        lines << (lines.isEmpty() ? QString() : QStringLiteral("\n")) + tr("Cause: %1").arg(cause);
    return lines.join(QLatin1Char('\n'));
}

QString Installer::finish_note(const ZeTask_InstallPatch &task) const
{
    return task.code() == 0 ? task.way_back_note() : failure_text(task);
}

void Installer::export_report()
{
    export_report(false);
}

void Installer::export_report(bool need_openfile)
{
    if (!d->patch || !d->install_task)
        return;

    const QString directory = ZeDefine::instance()->report_dir();
    if (!QDir().mkpath(directory)) {
        MessageBox failed(MessageBox::Error, tr("Error Occurred"), tr("Unable to initialize update report directory.\n") + directory,
                          QString(), { MessageBoxButton { tr("Close"), 0, true } }, this);
        failed.exec();
        return;
    }

    // A run's report is written once; later requests only open it.
    // The name the overview finds reports by, and the one the history record points at.
    const QString path = d->install_task->report_file_path();
    if (!QFileInfo::exists(path)) {
        QString error;
        if (!d->install_task->export_installation_report(error)) {
            MessageBox failed(this);
            failed.set_message_type(MessageBox::Error);
            failed.set_message(tr("Error Occurred"));
            failed.set_submessage(tr("Report Export Failed."));
            failed.set_detail(Qt::convertFromPlainText(error));
            failed.set_buttons({ MessageBoxButton { tr("Close"), 0, true } });
            failed.exec();
            return;
        }
    }
    if (need_openfile)
        FileViewer::open(this, path, tr("There is no HTML viewer available on the current system, you can check this file yourself."),
                         tr("The report path has been copied to the clipboard."));
}

void Installer::display_log()
{
    if (!d->install_task) {
        MessageBox lost(MessageBox::Error, tr("Internal Error"), tr("Corrupted or lost installation data"), QString(),
                        { MessageBoxButton { tr("Close"), 0, true } }, this);
        lost.exec();
        return;
    }
    FileViewer::open(this, d->install_task->log_file_path(),
                     tr("There is no text viewer available on the current system, you can check this file yourself."),
                     tr("The log path has been copied to the clipboard."));
}

void Installer::show_technical_details()
{
    // A snapshot without the package database is enough here; when it fails the last one shows.
    acquire_system_info(true);
    TechnicalDetails details(d->anchor, d->patch, this);
    details.exec();
}
