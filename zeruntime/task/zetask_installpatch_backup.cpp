#include "zetask_installpatch_p.h"

#include "zedefine.h"
#include "zepatch.h"
#include "task/zetask_makeanchor.h"
#include "task/zetask_osbackup.h"

#include <QDir>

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
    if (!d->patch->need_os_backup() || !d->backup_enabled) {
        log(ZeMetaType::Info, tr("No need to backup system data"));
        return true;
    }
    const ZeMetaType::BackupStrategy strategy = d->patch->backup_strategy();
    const QMap<QString, bool> extra_paths = d->patch->backup_extra_filepath();
    if (is_extra_strategy(strategy) && extra_paths.isEmpty())
        return true;

    const QString tree = backup_base() + ZeDefine::instance()->data_root();
    QSharedPointer<ZeTask_OsBackup> backup;
    if (d->backup_savepath.isEmpty() || strategy == ZeMetaType::BS_Minimum)
        backup.reset(new ZeTask_OsBackup(ZeMetaType::BA_Backup, tree));
    else
        backup.reset(new ZeTask_OsBackup(ZeMetaType::BA_CustomBackup, d->backup_savepath));
    backup->set_extra_only(is_extra_strategy(strategy));
    backup->set_extra_filepaths(extra_paths);
    if (strategy == ZeMetaType::BS_Minimum)
        backup->set_reserved_space(quint64(d->patch->total_size(false) * 1024));
    const int code = run_child_task(backup.data());
    if (finish_if_interrupted())
        return false;
    error = backup->message();
    suggestion = backup->suggestion();
    return code == 0;
}

bool ZeTask_InstallPatch::clean_os_backup(QString &, QString &)
{
    if (!d->patch->need_os_backup() || !d->backup_enabled) {
        log(ZeMetaType::Info, tr("No system data is backed up, skip the cleanup step."));
        return true;
    }
    const QString path = d->backup_savepath.isEmpty() ? backup_base() + ZeDefine::instance()->data_root() : d->backup_savepath;
    // A backup that cannot be removed does not fail the rollback.
    return clean_backup_at(path, true);
}

bool ZeTask_InstallPatch::clean_backup_at(const QString &path, bool relay_log)
{
    QSharedPointer<ZeTask_OsBackup> clean(new ZeTask_OsBackup(ZeMetaType::BA_Clean, path));
    // The backup task removes only what it recognises as a backup: the extra paths are part of it.
    clean->set_extra_filepaths(d->patch->backup_extra_filepath());
    run_child_task(clean.data(), relay_log);
    if (finish_if_interrupted())
        return false;
    const QString data_root = ZeDefine::instance()->data_root();
    // rmdir leaves a directory that still holds anything.
    if (path.endsWith(data_root))
        QDir().rmdir(path.left(path.size() - data_root.size()));
    return true;
}

bool ZeTask_InstallPatch::restore_os_backup(QString &error, QString &suggestion)
{
    if (!d->patch->need_os_backup() || !d->backup_enabled) {
        log(ZeMetaType::Info, tr("No system data is backed up, skip the restore step."));
        return true;
    }
    const ZeMetaType::BackupStrategy strategy = d->patch->backup_strategy();
    const QMap<QString, bool> extra_paths = d->patch->backup_extra_filepath();
    if (is_extra_strategy(strategy) && extra_paths.isEmpty())
        return true;

    const QString path = d->backup_savepath.isEmpty() || strategy == ZeMetaType::BS_Minimum
                             ? backup_base() + ZeDefine::instance()->data_root()
                             : d->backup_savepath;
    QSharedPointer<ZeTask_OsBackup> restore(new ZeTask_OsBackup(ZeMetaType::BA_Restore, path));
    restore->set_extra_only(strategy == ZeMetaType::BS_Minimum);
    restore->set_extra_filepaths(extra_paths);
    const int code = run_child_task(restore.data());
    if (finish_if_interrupted())
        return false;
    error = restore->message();
    suggestion = restore->suggestion();
    return code == 0;
}

bool ZeTask_InstallPatch::capture_package_snapshot(QString &error, QString &suggestion)
{
    return acquire_system_anchor(d->snapshot, error, suggestion);
}

bool ZeTask_InstallPatch::acquire_system_anchor(ZeAnchorData &target, QString &error, QString &suggestion)
{
    log(ZeMetaType::Info, tr("Acquiring System Information"));
    QSharedPointer<ZeTask_MakeAnchor> anchor(new ZeTask_MakeAnchor);
    const int code = run_child_task(anchor.data(), false);
    if (finish_if_interrupted())
        return false;
    if (code != 0) {
        error = tr("Unable to Acquire System Information: ") + anchor->message();
        suggestion = anchor->suggestion();
        return false;
    }
    target = anchor->anchor_data();
    return true;
}

}
