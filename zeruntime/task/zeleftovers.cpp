#include "zeleftovers.h"

#include "files/zerootdirectory.h"
#include "model/zehistory.h"
#include "task/backup/zetask_osbackup.h"
#include "zedefine.h"
#include "zeinstalljournal.h"
#include "zetaskprocess.h"
#include "zeutility.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QUuid>

#include <algorithm>

namespace zemo {

namespace {

const QString key_uuid = QStringLiteral("uuid");
const QString key_install_time = QStringLiteral("installdatetime");

// The name of the directory an installation keeps its snapshot tree in: its task's uuid in braces.
bool is_run_directory_name(const QString &name)
{
    return name.startsWith(QLatin1Char('{')) && !QUuid(name).isNull();
}

// The installation's directory of a snapshot tree "<folder>/{uuid}/data", else empty.
QString run_directory_of(const QString &backup)
{
    const QFileInfo tree(QDir::cleanPath(backup));
    if (tree.fileName() != QDir(ZeDefine::instance()->data_root()).dirName() || !is_run_directory_name(QFileInfo(tree.path()).fileName()))
        return QString();
    return tree.path();
}

// The backup task decides what is a backup of its own; it deletes nothing else.
bool clean_backup(const QString &path)
{
    ZeTask_OsBackup clean(ZeMetaType::BA_Clean, path);
    clean.start();
    clean.wait();
    return clean.code() == 0;
}

bool is_recorded(const ZeInstallJournal::Entry &entry, const ZeHistoryMimeData &units)
{
    return std::any_of(units.cbegin(), units.cend(), [&entry](const ZeHistoryUnitData &unit) {
        return unit.action == ZeMetaType::HAT_InstallByZemo && unit.values.value(key_uuid) == entry.record.values.value(key_uuid)
               && unit.values.value(key_install_time) == entry.record.values.value(key_install_time);
    });
}

// The backup an installation was making when it was killed: its own directory, named after its
// task, or its own image, named after it too. Nothing else is taken from the record.
bool remove_unfinished_backup(const ZeInstallJournal::Entry &entry)
{
    const ZeDefine *define = ZeDefine::instance();
    const QString run_directory = run_directory_of(entry.backup);
    const QString image_name = define->backup_file_prefix() + uuid_hex(QUuid(entry.id)) + define->image_suffix();
    QString own;
    if (QFileInfo(run_directory).fileName() == QUuid(entry.id).toString(QUuid::WithBraces))
        own = run_directory;
    else if (QFileInfo(entry.backup).fileName() == image_name)
        own = QDir::cleanPath(entry.backup);
    if (own.isEmpty())
        return true;
    // Through the folder held open, in a folder root alone may change: nothing another user
    // swapped in after a look leads elsewhere.
    const QString folder_path = QFileInfo(own).path();
    const ZeRootDirectory folder(folder_path, folder_path);
    return folder.is_missing() || folder.remove_entry(QFileInfo(own).fileName());
}

bool exists_or_dangles(const QString &path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && (info.exists() || info.isSymLink());
}

QString tree_name()
{
    return QDir(ZeDefine::instance()->data_root()).dirName();
}

// The backups that the history's installation records name, each with whether a later record
// rolled that installation back. A rollback record names its installation by the patch and the
// installation's time; it keeps no backup path of its own.
QHash<QString, bool> backups_in_history()
{
    QHash<QString, bool> rolled_back;
    QHash<QString, QString> backup_of;
    const ZeHistoryMimeData units = ZeHistory::instance()->units();
    for (const ZeHistoryUnitData &unit : units) {
        const QString installation = unit.values.value(key_uuid) + QLatin1Char('\n') + unit.values.value(key_install_time);
        const QString backup = unit.values.value(QStringLiteral("backupsavepath"));
        if (unit.action == ZeMetaType::HAT_InstallByZemo && !backup.isEmpty()) {
            rolled_back.insert(backup, false);
            backup_of.insert(installation, backup);
        } else if (unit.action == ZeMetaType::HAT_RestoreByZemo && backup_of.contains(installation)) {
            rolled_back.insert(backup_of.value(installation), true);
        }
    }
    return rolled_back;
}

QStringList rolled_back_in_history()
{
    return backups_in_history().keys(true);
}

// A run directory holds a half-made backup when its record says the tree is unfinished (cut
// short while it was made or deleted), or when it holds no tree with anything in it: only
// empty directories and a package store left half-built.
bool is_half_made(const QString &run_directory)
{
    const QString tree = QDir(run_directory).filePath(tree_name());
    if (directory_has_entries(tree))
        return ZeTask_OsBackup::is_unfinished_tree(tree);
    const QStringList names = QDir(run_directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return std::all_of(names.cbegin(), names.cend(), [&](const QString &name) {
        return name == tree_name() || name == ZeDefine::instance()->package_store_staging_name();
    });
}

}

QStringList ZeLeftovers::remove_all()
{
    QStringList removed = remove_private_directories() + remove_patch_caches();
    // What the history does not name may be named by records a damaged history lost.
    ZeHistory *history = ZeHistory::instance();
    history->update();
    if (!history->is_intact()) {
        qInfo("%s", qPrintable(QCoreApplication::translate("zemo::ZeLeftovers", "The installed-patch history %1 cannot be read: no "
                                                                                "backup is deleted.")
                                   .arg(history->path())));
        return removed;
    }
    // One after the other, in this order: a snapshot is judged orphaned only once the deletions
    // that records ask for are done.
    removed << remove_rolled_back_backups();
    removed << remove_unfinished_backups();
    removed << remove_orphaned_snapshots();
    return removed;
}

QStringList ZeLeftovers::remove_private_directories()
{
    QStringList removed;
    const qint64 own = QCoreApplication::applicationPid();
    QFileInfoList entries = temp_dir().entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    const QString work = ZeDefine::instance()->root_work_dir();
    if (ZeRootDirectory(work, work).is_open())
        entries << QDir(work).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : qAsConst(entries)) {
        const qint64 owner = private_temp_owner(entry.fileName());
        const QString path = entry.absoluteFilePath();
        if (entry.isSymLink() || owner == 0 || owner == own || process_start_time(owner) != 0 || !is_private_directory(path))
            continue;
        // An image a killed restore was reading from is still mounted there.
        for (const QString &mount : mounts_at_or_below(path)) {
            ZeTaskProcess umount(nullptr);
            umount.run(ZeDefine::instance()->umount_program(), {QStringLiteral("--"), mount}, ZeTaskProcess::inherited_environment());
        }
        if (mounts_at_or_below(path).isEmpty() && force_remove_path(path))
            removed << path;
    }
    return removed;
}

QStringList ZeLeftovers::remove_patch_caches()
{
    QStringList removed;
    const QFileInfoList entries = QDir(ZeDefine::instance()->cache_dir()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &entry : entries) {
        if (!entry.isSymLink() && !QUuid(entry.fileName()).isNull() && force_remove_path(entry.absoluteFilePath()))
            removed << entry.absoluteFilePath();
    }
    return removed;
}

QStringList ZeLeftovers::unfinished_rollback_backups(const QString &patch_uuid)
{
    QStringList backups;
    const QList<ZeInstallJournal::Entry> interrupted = ZeInstallJournal().interrupted();
    for (const ZeInstallJournal::Entry &entry : interrupted) {
        if (entry.stage == ZeInstallJournal::Stage::RolledBack && entry.record.values.value(key_uuid) == patch_uuid)
            backups << entry.backups();
    }
    ZeHistory *history = ZeHistory::instance();
    history->update();
    const ZeHistoryMimeData units = history->units();
    const auto newest = std::find_if(units.crbegin(), units.crend(),
                                     [&](const ZeHistoryUnitData &unit) { return unit.values.value(key_uuid) == patch_uuid; });
    if (newest == units.crend() || newest->action != ZeMetaType::HAT_RestoreByZemo)
        return backups;
    // Its installation's record names the backup.
    const auto installation = std::find_if(newest, units.crend(), [&](const ZeHistoryUnitData &unit) {
        return unit.action == ZeMetaType::HAT_InstallByZemo && unit.values.value(key_uuid) == patch_uuid
               && unit.values.value(key_install_time) == newest->values.value(key_install_time);
    });
    const QString backup = installation == units.crend() ? QString() : installation->values.value(QStringLiteral("backupsavepath"));
    if (QDir::isAbsolutePath(backup) && (exists_or_dangles(backup) || exists_or_dangles(run_directory_of(backup))))
        backups << backup;
    return backups;
}

QStringList ZeLeftovers::remove_rolled_back_backups()
{
    // The system was restored and the record says so: the rollback was cut short while it
    // deleted the backup, which is no way back any more.
    QStringList removed;
    const ZeInstallJournal journal;
    const QList<ZeInstallJournal::Entry> interrupted = journal.interrupted();
    for (const ZeInstallJournal::Entry &entry : interrupted) {
        if (entry.stage != ZeInstallJournal::Stage::RolledBack)
            continue;
        const QStringList backups = entry.backups();
        if (std::all_of(backups.cbegin(), backups.cend(), clean_backup) && journal.remove(entry.id))
            removed << backups;
    }
    for (const QString &backup : rolled_back_in_history()) {
        if (exists_or_dangles(backup) || exists_or_dangles(run_directory_of(backup))) {
            if (clean_backup(backup))
                removed << backup;
        }
    }
    return removed;
}

QStringList ZeLeftovers::remove_unfinished_backups()
{
    QStringList removed;
    const ZeHistoryMimeData units = ZeHistory::instance()->units();
    const ZeInstallJournal journal;
    const QList<ZeInstallJournal::Entry> interrupted = journal.interrupted();
    for (const ZeInstallJournal::Entry &entry : interrupted) {
        if (entry.stage == ZeInstallJournal::Stage::RolledBack)
            continue;
        // Killed after its record was written: the history shows its way back.
        if (is_recorded(entry, units)) {
            journal.remove(entry.id);
            continue;
        }
        // Killed before its backup was complete, and so before it changed the system.
        if (!entry.has_way_back() && remove_unfinished_backup(entry) && journal.remove(entry.id))
            removed << entry.backup;
    }
    return removed;
}

QStringList ZeLeftovers::remove_orphaned_snapshots()
{
    QStringList removed;
    // The folders to look into, and the installations' directories something still points to:
    // an unfinished installation, or one the history holds as installed.
    // A backup that a rolled-back record still names is one whose deletion failed: the records'
    // own clean-up and the rollback deal with it, and it is no orphan.
    QSet<QString> folders{QDir::cleanPath(ZeDefine::instance()->default_backup_savepath())};
    QSet<QString> kept;
    QStringList backups = backups_in_history().keys();
    const QList<ZeInstallJournal::Entry> entries = ZeInstallJournal().entries();
    for (const ZeInstallJournal::Entry &entry : entries)
        backups << entry.backup;
    for (const QString &backup : qAsConst(backups)) {
        const QString run_directory = run_directory_of(backup);
        if (run_directory.isEmpty())
            continue;
        kept << run_directory;
        folders << QFileInfo(run_directory).path();
    }

    for (const QString &folder : qAsConst(folders)) {
        const QFileInfoList runs = QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
        for (const QFileInfo &run : runs) {
            const QString run_directory = run.absoluteFilePath();
            if (run.isSymLink() || !is_run_directory_name(run.fileName()) || kept.contains(run_directory))
                continue;
            if (is_half_made(run_directory)) {
                // The backup task removes the directory with its tree, and only what it holds
                // for a backup of its own.
                if (clean_backup(QDir(run_directory).filePath(tree_name())) && !QFileInfo::exists(run_directory))
                    removed << run_directory;
            } else {
                qInfo("%s", qPrintable(QCoreApplication::translate("zemo::ZeLeftovers",
                                                                   "Kept %1: a backup that no installation record names. Delete it "
                                                                   "once it is no longer needed.")
                                           .arg(run_directory)));
            }
        }
    }
    return removed;
}

}
