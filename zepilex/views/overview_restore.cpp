#include "overview.h"

#include "rebootwatch.h"

#include "controls/messagebox.h"
#include "model/zehistory.h"
#include "task/backup/zetask_osbackup.h"
#include "task/zeinstalljournal.h"
#include "task/zerollbackorder.h"
#include "zedefine.h"
#include "zeruntime.h"

#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QListWidget>
#include <QScopedPointer>

using zemo::ZeDefine;
using zemo::ZeHistoryUnitData;
using zemo::ZeMetaType;

namespace {

// The rollback's box says the system restarts in this many seconds.
constexpr int reboot_delay_secs = 5;

struct RestoringEnd
{
    static void cleanup(bool *restoring)
    {
        if (restoring)
            *restoring = false;
    }
};

struct GuardRelease
{
    static void cleanup(zemo::ZeRuntime *runtime)
    {
        if (runtime)
            runtime->release_single_instance();
    }
};

}

QString Overview::record_rollback(const ZeHistoryUnitData &installed, const zemo::ZeTask &task)
{
    // On record before the backup goes: a run ended while it deletes the backup leaves a
    // rollback known as done, whose deletion the next start finishes.
    zemo::ZeHistory *history = zemo::ZeHistory::instance();
    if (history->commit(zemo::ZeHistory::rollback_record(installed, task)))
        return delete_backups({installed.values.value(QStringLiteral("backupsavepath"))});
    const QPair<QString, QString> error = history->last_error();
    return tr("The rollback could not be recorded in the installed-patch history: %1 (%2)")
        .arg(error.second.toHtmlEscaped(), error.first.toHtmlEscaped());
}

QString Overview::delete_backups(const QStringList &backups)
{
    QStringList trouble;
    for (const QString &backup : backups) {
        QSharedPointer<zemo::ZeTask_OsBackup> clean(new zemo::ZeTask_OsBackup(ZeMetaType::BA_Clean, backup, this));
        QEventLoop loop;
        connect(clean.data(), &zemo::ZeTask::finished, &loop, &QEventLoop::quit);
        clean->start(QThread::InheritPriority);
        loop.exec();
        if (clean->code() != 0)
            trouble << tr("The backup could not be deleted: %1").arg(clean->message().toHtmlEscaped());
    }
    return trouble.join(QStringLiteral("<br>"));
}

QString Overview::refuse_interrupted_installation(const QString &id, const zemo::ZeTask_OsBackup &task)
{
    // Nothing was changed and no later try can use this backup: the installation no longer keeps
    // the patch from being installed again, and the backup stays for whoever can still use it.
    if (id.isEmpty() || !task.backup_refused())
        return QString();
    const zemo::ZeInstallJournal journal;
    zemo::ZeInstallJournal::Entry entry;
    if (!journal.find(id, entry) || !journal.mark_refused(entry))
        return QString();
    return tr("The system cannot be rolled back from this backup, and nothing was changed. The backup is kept where it is: %1. "
              "The patch may now be installed again: that installation backs up the system as the interrupted one left it.")
        .arg(entry.backup.toHtmlEscaped());
}

QString Overview::close_interrupted_installation(const QString &id, const zemo::ZeTask &task)
{
    // The installation never reached the history: its own record says the rollback is done
    // before the backup goes, so that none points to a backup half deleted as a way back, and
    // goes once the backup is gone. The history then says the patch was rolled back.
    const zemo::ZeInstallJournal journal;
    zemo::ZeInstallJournal::Entry entry;
    if (journal.find(id, entry)) {
        entry.stage = zemo::ZeInstallJournal::Stage::RolledBack;
        if (journal.write(entry)) {
            zemo::ZeHistory *history = zemo::ZeHistory::instance();
            QStringList trouble;
            if (!history->commit_interrupted_rollback(entry.record, task)) {
                const QPair<QString, QString> error = history->last_error();
                trouble << tr("The rollback could not be recorded in the installed-patch history: %1 (%2)")
                               .arg(error.second.toHtmlEscaped(), error.first.toHtmlEscaped());
            }
            const QString deleted = delete_backups(entry.backups());
            if (!deleted.isEmpty())
                trouble << deleted;
            if (!deleted.isEmpty() || journal.remove(id))
                return trouble.join(QStringLiteral("<br>"));
        }
    }
    return tr("The record of the interrupted installation could not be removed from %1.").arg(journal.directory().toHtmlEscaped());
}

void Overview::restore()
{
    QListWidgetItem *item = installed_list->currentItem();
    if (!item)
        return;
    // The records decide, not the lists as they were read: a rollback elsewhere (the console's
    // above all) may have taken the entry back meanwhile, and its backup with it.
    const QString key = item->data(entry_key_role).toString();
    const QHash<QString, QString> gone = reread();
    item = installed_entry(key);
    if (!item) {
        show_notice({ gone.value(key) });
        MessageBox box(MessageBox::Info, gone.value(key), QString(), QString(), { { tr("Back"), 0, true } }, this);
        box.exec();
        return;
    }
    // Until the lists are read again at its end, the rollback's own changes are no news.
    restoring = true;
    QScopedPointer<bool, RestoringEnd> restoring_end(&restoring);
    const ZeHistoryUnitData unit = item->data(Qt::UserRole).value<ZeHistoryUnitData>();
    const QString interrupted_id = item->data(interrupted_installation_role).toString();
    const QString backup = unit.values.value(QStringLiteral("backupsavepath"));
    if (installed_list->row(item) != 0 || backup.isEmpty()) {
        MessageBox box(MessageBox::Info, tr("This update does not support rollback."), QString(), QString(),
                       { { tr("Back"), 0, true } }, this);
        box.exec();
        return;
    }
    // The record of a patch that supports rollback but was installed without a backup.
    if (backup == QLatin1String("#")) {
        MessageBox box(MessageBox::Info, tr("This installation cannot be rolled back because: it was made without a backup."),
                       QString(), QString(), { { tr("Back"), 0, true } }, this);
        box.exec();
        return;
    }
    // What was installed after it stands on what this rollback would take away.
    ZeHistoryUnitData later;
    if (zemo::ZeRollbackOrder::later_installation(unit, later)) {
        MessageBox box(MessageBox::Info,
                       tr("Please roll back \"%1\" (%2) first: it was installed after this update.")
                           .arg(later.values.value(QStringLiteral("name")).toHtmlEscaped(),
                                later.values.value(QStringLiteral("uuid")).toHtmlEscaped()),
                       QString(), QString(), { { tr("Back"), 0, true } }, this);
        box.exec();
        return;
    }
    {
        MessageBox question(MessageBox::Warning, tr("Attention please"),
                            tr("This operation will restore the system to the state before this update, your personal user "
                               "data will not be restored, do you want to continue?"),
                            QString(), { { tr("Cancel"), 0, true }, { tr("Continue"), 5, true } }, this);
        if (question.exec() != 1)
            return;
    }

    // A rollback changes the system as an installation does: never two at a time.
    zemo::ZeRuntime *runtime = zemo::ZeRuntime::instance();
    if (!runtime->acquire_single_instance()) {
        MessageBox busy(MessageBox::Info, tr("Detection of other processes performing system update installation actions"),
                        tr("There is another system update task currently in progress, to avoid inconsistent system status "
                           "or file corruption, please wait for its completion first."),
                        QString(), { { tr("Back"), 0, true } }, this);
        busy.exec();
        return;
    }
    QScopedPointer<zemo::ZeRuntime, GuardRelease> guard(runtime);

    MessageBox box(MessageBox::Waiting, tr("Restoring"), tr("Just a moment..."), QString(), {}, this);
    box.open();

    QSharedPointer<zemo::ZeTask_OsBackup> task(new zemo::ZeTask_OsBackup(ZeMetaType::BA_RestoreSkipSensitiveFiles, backup, this));
    // The backup goes once the rollback is on record.
    task->set_clean_after_restore(false);
    task->set_way_back_uuid(unit.values.value(QStringLiteral("uuid")));
    // An interrupted installation's record keeps dpkg's states from before it: the ending is
    // measured against them.
    zemo::ZeInstallJournal::Entry interrupted;
    if (!interrupted_id.isEmpty() && zemo::ZeInstallJournal().find(interrupted_id, interrupted))
        task->set_packages_before(interrupted.packages_before);
    task->set_log_printing(ZeMetaType::TLPPT_LogFile);
    qRegisterMetaType<zemo::ZeTaskLog>("zemo::ZeTaskLog");
    QEventLoop loop;
    connect(task.data(), &zemo::ZeTask::progress_changed, &box, &MessageBox::set_progress, Qt::BlockingQueuedConnection);
    connect(task.data(), &zemo::ZeTask::log_changed, &box, [&box](const zemo::ZeTaskLog &entry) {
        box.add_log_detail(entry);
    }, Qt::BlockingQueuedConnection);
    connect(task.data(), &zemo::ZeTask::finished, &loop, &QEventLoop::quit);
    task->start(QThread::InheritPriority);
    loop.exec();

    const bool succeeded = task->code() == 0;
    if (succeeded) {
        // The system is restored either way and needs its reboot; what did not work out is
        // told in the box rather than passed over.
        const QString trouble =
            interrupted_id.isEmpty() ? record_rollback(unit, *task) : close_interrupted_installation(interrupted_id, *task);
        // What the restore could not take back comes first: the packages that stay as they are.
        QStringList notes;
        for (const QString &note : task->restore_notes())
            notes << note.toHtmlEscaped();
        if (!trouble.isEmpty())
            notes << trouble;
        box.set_message_type(MessageBox::Success);
        box.set_message(tr("Rollback Successful"));
        box.set_detail(notes.join(QStringLiteral("<br>")));
        box.set_detail_visiable(!notes.isEmpty());
        box.set_submessage(tr("System will reboot in 5 seconds."));
        // The box owns the watch: closed, it leaves the restart to the shell.
        (new RebootWatch(&box))->start(reboot_delay_secs);
    } else {
        box.set_message_type(MessageBox::Error);
        box.set_message(tr("Error Occurred"));
        box.set_submessage(task->message());
        const QString refused = refuse_interrupted_installation(interrupted_id, *task);
        if (!refused.isEmpty())
            box.add_detail(refused);
        box.set_buttons({ { tr("Close"), 0, true }, { tr("Copy to Clipboard"), 3, true } });
        box.set_detail_visiable(true);
    }
    // The lists show what the rollback left: a patch rolled back, or an interrupted installation
    // whose backup was refused, is not offered again.
    update_installed_patches();
    update_operation_logs();
    restoring_end.reset();
    // The rollback has ended: whatever the box still shows, the next installation or restore may
    // run.
    guard.reset();
    if (box.exec() != 0 && !succeeded) {
        QGuiApplication::clipboard()->setText(box.detail());
        MessageBox copied(MessageBox::Success, tr("Successful"), tr("The information has been copied to the clipboard"), QString(),
                          { { tr("OK"), 3, true } }, this);
        copied.exec();
    }
}
