#include "zeleftovers.h"

#include "task/zetask_osbackup.h"
#include "task/zetaskprocess.h"
#include "zedefine.h"
#include "zehistory.h"
#include "zeinstalljournal.h"
#include "zeutility.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUuid>

#include <algorithm>

namespace zemo {

namespace {

const QString key_uuid = QStringLiteral("uuid");
const QString key_install_time = QStringLiteral("installdatetime");

// A mount point as /proc/self/mountinfo writes it: blanks, tabs, line feeds and backslashes
// as three octal digits behind a backslash.
QString decoded_mount_point(const QByteArray &field)
{
    QByteArray path;
    for (int i = 0; i < field.size(); ++i) {
        if (field.at(i) == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                path.append(char(code));
                i += 3;
                continue;
            }
        }
        path.append(field.at(i));
    }
    return QFile::decodeName(path);
}

// What is mounted at or below the directory, deepest first.
QStringList mounts_below(const QString &directory)
{
    QStringList mounts;
    QFile mountinfo(QStringLiteral("/proc/self/mountinfo"));
    if (!mountinfo.open(QIODevice::ReadOnly))
        return mounts;
    const QList<QByteArray> lines = mountinfo.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5)
            continue;
        const QString mount_point = decoded_mount_point(fields.at(4));
        if (mount_point == directory || mount_point.startsWith(directory + QLatin1Char('/')))
            mounts << mount_point;
    }
    std::sort(mounts.begin(), mounts.end(), [](const QString &left, const QString &right) { return left.size() > right.size(); });
    return mounts;
}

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
    if (QFileInfo(run_directory).fileName() == QUuid(entry.id).toString(QUuid::WithBraces))
        return force_remove_path(run_directory);
    const QString image_name = define->backup_file_prefix() + uuid_hex(QUuid(entry.id)) + define->image_suffix();
    const QFileInfo image(entry.backup);
    if (image.fileName() == image_name && !image.isSymLink())
        return !image.exists() || QFile::remove(entry.backup);
    return true;
}

}

QStringList ZeLeftovers::remove_all()
{
    return remove_private_directories() + remove_patch_caches() + remove_unfinished_backups() + remove_orphaned_snapshots();
}

QStringList ZeLeftovers::remove_private_directories()
{
    QStringList removed;
    const qint64 own = QCoreApplication::applicationPid();
    const QFileInfoList entries = temp_dir().entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        const qint64 owner = private_temp_owner(entry.fileName());
        const QString path = entry.absoluteFilePath();
        if (entry.isSymLink() || owner == 0 || owner == own || process_start_time(owner) != 0 || !is_private_directory(path))
            continue;
        // An image a killed restore was reading from is still mounted there.
        for (const QString &mount : mounts_below(path)) {
            ZeTaskProcess umount(nullptr);
            umount.run(ZeDefine::instance()->umount_program(), {QStringLiteral("--"), mount}, ZeTaskProcess::inherited_environment());
        }
        if (mounts_below(path).isEmpty() && force_remove_path(path))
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

QStringList ZeLeftovers::remove_unfinished_backups()
{
    QStringList removed;
    ZeHistory *history = ZeHistory::instance();
    history->update();
    const ZeHistoryMimeData units = history->units();
    const ZeInstallJournal journal;
    const QList<ZeInstallJournal::Entry> interrupted = journal.interrupted();
    for (const ZeInstallJournal::Entry &entry : interrupted) {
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
    // The folders to look into, and the installations' directories something still points to.
    QSet<QString> folders{QDir::cleanPath(ZeDefine::instance()->default_backup_savepath())};
    QSet<QString> kept;
    QStringList backups;
    const ZeHistoryMimeData units = ZeHistory::instance()->units();
    for (const ZeHistoryUnitData &unit : units)
        backups << unit.values.value(QStringLiteral("backupsavepath"));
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

    const QString tree_name = QDir(ZeDefine::instance()->data_root()).dirName();
    for (const QString &folder : qAsConst(folders)) {
        const QFileInfoList runs = QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
        for (const QFileInfo &run : runs) {
            const QString run_directory = run.absoluteFilePath();
            if (run.isSymLink() || !is_run_directory_name(run.fileName()) || kept.contains(run_directory))
                continue;
            // The backup task removes the directory with its tree; without a tree, only a store
            // left half-built may be in it.
            const QString tree = QDir(run_directory).filePath(tree_name);
            if (QFileInfo::exists(tree) && !clean_backup(tree))
                continue;
            const QString staging = QDir(run_directory).filePath(ZeDefine::instance()->package_store_staging_name());
            if (QFileInfo::exists(staging))
                force_remove_path(staging);
            if (!QFileInfo::exists(run_directory) || QDir().rmdir(run_directory))
                removed << run_directory;
        }
    }
    return removed;
}

}
