#include "zetask_installpatch_p.h"

#include "deb822/deb822.h"
#include "model/zepatch.h"
#include "task/backup/zetask_osbackup.h"
#include "zedefine.h"
#include "zeutility.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace zemo {

namespace {

bool is_extra_strategy(ZeMetaType::BackupStrategy strategy)
{
    return strategy == ZeMetaType::BS_Minimum || strategy == ZeMetaType::BS_ExtraOnly;
}

}

QSharedPointer<ZeTask_OsBackup> ZeTask_InstallPatch::make_backup_probe(const ZePatch &patch, const QString &location)
{
    QSharedPointer<ZeTask_OsBackup> probe(
        new ZeTask_OsBackup(ZeMetaType::BA_Probe, location.isEmpty() ? patch.backup_default_savepath() : location));
    probe->set_extra_filepaths(patch.backup_extra_filepath());
    probe->set_extra_only(is_extra_strategy(patch.backup_strategy()));
    if (patch.backup_strategy() == ZeMetaType::BS_Minimum)
        probe->set_reserved_space(quint64(patch.total_size(false) * 1024));
    return probe;
}

bool ZeTask_InstallPatch::execute_os_backup(QString &error, QString &suggestion)
{
    d->backup_restore_path.clear();
    if (!d->patch->need_os_backup() || !d->backup_enabled) {
        log(ZeMetaType::Info, tr("No need to backup system data"));
        return true;
    }
    // From here on the system changes: should the run be killed, the way back must be on disk.
    if (!journal_installation(ZeInstallJournal::Stage::BackingUp, error, suggestion))
        return false;
    const ZeMetaType::BackupStrategy strategy = d->patch->backup_strategy();
    const QMap<QString, bool> extra_paths = d->patch->backup_extra_filepath();
    // Nothing to copy: a minimum backup then consists of the package store alone, which the
    // repackaging flow makes.
    if (is_extra_strategy(strategy) && extra_paths.isEmpty())
        return true;

    const QString path = backup_restore_path();
    QSharedPointer<ZeTask_OsBackup> backup;
    if (path.endsWith(ZeDefine::instance()->image_suffix()))
        backup.reset(new ZeTask_OsBackup(ZeMetaType::BA_CustomBackup, path));
    else
        backup.reset(new ZeTask_OsBackup(ZeMetaType::BA_Backup, path));
    backup->set_extra_only(is_extra_strategy(strategy));
    backup->set_extra_filepaths(extra_paths);
    if (strategy == ZeMetaType::BS_Minimum)
        backup->set_reserved_space(quint64(d->patch->total_size(false) * 1024));
    const int code = run_child_task(backup.data());
    if (finish_if_interrupted())
        return false;
    error = backup->message();
    suggestion = backup->suggestion();
    if (code != 0) {
        // What a failed backup left is no way back, only room taken on the backup disk.
        clean_backup_at(path, false);
        return false;
    }
    d->backup_restore_path = path;
    return journal_installation(ZeInstallJournal::Stage::BackedUp, error, suggestion);
}

bool ZeTask_InstallPatch::journal_installation(ZeInstallJournal::Stage stage, QString &error, QString &suggestion)
{
    ZeInstallJournal::Entry entry;
    entry.id = uuid_text(uuid());
    entry.stage = stage;
    entry.backup = d->backup_restore_path.isEmpty() ? backup_restore_path() : d->backup_restore_path;
    entry.record = history_record();
    entry.record.values.insert(QStringLiteral("backupsavepath"), entry.backup);
    entry.packages_before = d->packages_before;
    const ZeInstallJournal journal;
    if (!journal.write(entry)) {
        error = tr("Unable to record the unfinished installation in %1.").arg(journal.directory());
        suggestion = tr("Nothing of the system was changed. Please check that the directory belongs to root and the disk is "
                        "writable, then try the installation again.");
        return false;
    }
    d->journaled = true;
    d->journal_stage = stage;
    return true;
}

void ZeTask_InstallPatch::close_journal_entry()
{
    const ZeInstallJournal journal;
    if (d->journaled && !journal.remove(uuid_text(uuid())))
        log(ZeMetaType::Warning, tr("Unable to remove the record of the unfinished installation from %1.").arg(journal.directory()));
}

bool ZeTask_InstallPatch::journal_offers_way_back() const
{
    ZeInstallJournal::Entry entry;
    return d->journaled && ZeInstallJournal().find(uuid_text(uuid()), entry) && entry.has_way_back();
}

void ZeTask_InstallPatch::settle_journal(bool rolled_back)
{
    if (!d->journaled)
        return;
    if (rolled_back && d->rollback_outcome == RollbackOutcome::RestoreFailed) {
        log(ZeMetaType::Warning, tr("The system can still be rolled back from its backup: %1")
                                     .arg(ZeDefine::instance()->restore_command(uuid_text(d->patch->uuid()))));
        return;
    }
    close_journal_entry();
}

QString ZeTask_InstallPatch::backup_restore_path() const
{
    if (d->backup_savepath.isEmpty() || d->patch->backup_strategy() == ZeMetaType::BS_Minimum)
        return backup_base() + ZeDefine::instance()->data_root();
    return d->backup_savepath;
}

bool ZeTask_InstallPatch::clean_os_backup(QString &, QString &)
{
    if (!d->patch->need_os_backup() || !d->backup_enabled) {
        log(ZeMetaType::Info, tr("No system data is backed up, skip the cleanup step."));
        return true;
    }
    const QString path = d->backup_savepath.isEmpty() ? backup_base() + ZeDefine::instance()->data_root() : d->backup_savepath;
    // After a failed restore the backup is the only way back left: it stays.
    if (d->rollback_outcome == RollbackOutcome::RestoreFailed) {
        log(ZeMetaType::Warning, tr("The backup is kept, as the system could not be restored from it: %1").arg(d->backup_restore_path));
        return true;
    }
    // No record may point to a backup half deleted: a restore from it would delete what it
    // lacks. Once the system is restored, the record says so until the backup is gone, so that
    // a run killed meanwhile has its deletion finished, not its restore made again.
    const bool restored = d->journaled && d->journal_stage == ZeInstallJournal::Stage::RolledBack;
    if (!restored)
        close_journal_entry();
    // A backup that cannot be removed does not fail the rollback.
    const bool cleaned = clean_backup_at(path, true);
    if (restored && cleaned)
        close_journal_entry();
    return cleaned;
}

bool ZeTask_InstallPatch::clean_backup_at(const QString &path, bool relay_log)
{
    // The backup task removes only what its own record, or its shape, shows to be a backup.
    QSharedPointer<ZeTask_OsBackup> clean(new ZeTask_OsBackup(ZeMetaType::BA_Clean, path));
    run_child_task(clean.data(), relay_log);
    return !finish_if_interrupted();
}

bool ZeTask_InstallPatch::restore_os_backup(QString &error, QString &suggestion)
{
    if (d->backup_restore_path.isEmpty()) {
        d->rollback_outcome = RollbackOutcome::NothingRestored;
        log(ZeMetaType::Info, tr("No system data is backed up, skip the restore step."));
        return true;
    }
    // The backup's own record of what it copied decides what the restore transfers.
    QSharedPointer<ZeTask_OsBackup> restore(new ZeTask_OsBackup(ZeMetaType::BA_Restore, d->backup_restore_path));
    // The backup goes with the undo of the backup flow, once the restore is on record.
    restore->set_clean_after_restore(false);
    restore->set_way_back_uuid(uuid_text(d->patch->uuid()));
    // What the installation changed before it failed is not what the restore is to go back to.
    restore->set_packages_before(d->packages_before);
    const int code = run_child_task(restore.data());
    if (finish_if_interrupted())
        return false;
    error = restore->message();
    suggestion = restore->suggestion();
    if (code == 0 && d->journaled && !journal_installation(ZeInstallJournal::Stage::RolledBack, error, suggestion))
        log(ZeMetaType::Warning, error);
    if (code != 0)
        d->rollback_outcome = RollbackOutcome::RestoreFailed;
    else if (d->patch->backup_strategy() == ZeMetaType::BS_ExtraOnly)
        d->rollback_outcome = RollbackOutcome::FilesRestored;
    else if (!restore->restored_files())
        d->rollback_outcome = RollbackOutcome::PackagesRestored;
    else
        d->rollback_outcome = RollbackOutcome::SystemRestored;
    return code == 0;
}

bool ZeTask_InstallPatch::capture_package_snapshot(QString &error, QString &suggestion)
{
    return shared_system_anchor(d->snapshot, error, suggestion);
}

bool ZeTask_InstallPatch::shared_system_anchor(ZeAnchorData &target, QString &error, QString &suggestion)
{
    if (shared_anchor_is_current()) {
        log(ZeMetaType::Info, tr("Acquiring System Information"));
    } else {
        // Taken before the reading: a change while it is read makes the next flow read again.
        const QByteArray status = package_status_identity();
        if (!acquire_system_anchor(d->shared_anchor, error, suggestion))
            return false;
        d->shared_anchor_status = status;
    }
    target = d->shared_anchor;
    return true;
}

QByteArray ZeTask_InstallPatch::package_status_identity()
{
    struct stat status;
    if (::stat(QFile::encodeName(ZeDefine::instance()->dpkg_status_path()).constData(), &status) != 0)
        return QByteArray();
    const QList<qint64> fields{ qint64(status.st_dev),          qint64(status.st_ino),         qint64(status.st_size),
                                qint64(status.st_mtim.tv_sec),  qint64(status.st_mtim.tv_nsec), qint64(status.st_ctim.tv_sec),
                                qint64(status.st_ctim.tv_nsec) };
    QByteArray identity;
    for (const qint64 field : fields)
        identity += QByteArray::number(field) + ':';
    return identity;
}

bool ZeTask_InstallPatch::shared_anchor_is_current() const
{
    return !d->shared_anchor_status.isEmpty() && d->shared_anchor_status == package_status_identity();
}

bool ZeTask_InstallPatch::acquire_system_anchor(ZeAnchorData &target, QString &error, QString &suggestion)
{
    // The flows look at nothing of a snapshot but its packages: dpkg's database is read alone,
    // without the programs a full snapshot runs to probe the rest of the system.
    log(ZeMetaType::Info, tr("Acquiring System Information"));
    ZeAnchorData anchor;
    QString failure;
    const bool read = Deb822::parse_status_file(ZeDefine::instance()->dpkg_status_path(), &anchor.package_list, &failure);
    if (finish_if_interrupted())
        return false;
    if (!read) {
        error = tr("Unable to Acquire System Information: ") + failure;
        suggestion = retry_suggestion();
        return false;
    }
    target = anchor;
    return true;
}

}
