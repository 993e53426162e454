#include "zetask_osbackup_p.h"

#include "files/partition.h"
#include "files/zebackupmedium.h"
#include "files/zeprivatemode.h"
#include "files/zerootdirectory.h"
#include "model/zehistory.h"
#include "zedefine.h"
#include "zetaskprocess.h"
#include "zeutility.h"

#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <QTimer>

#include <fcntl.h>
#include <sys/statvfs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace zemo {

namespace {

const QString snapshot_list_time_format = QStringLiteral("yy-MM-dd hh:mm:ss");
// The uuid the OS backup tool gives an entry that holds no snapshot of its own.
const QString placeholder_snapshot_uuid = QStringLiteral("{01234567-0123-0123-0123-0123456789ab}");
const QList<int> usable_snapshot_types = {0, 1, 10, 11};
const int snapshot_position_unusable = 3;

quint64 saturating_product(quint64 left, quint64 right)
{
    return right != 0 && left > std::numeric_limits<quint64>::max() / right ? std::numeric_limits<quint64>::max() : left * right;
}

quint64 saturating_sum(std::initializer_list<quint64> terms)
{
    quint64 total = 0;
    for (const quint64 term : terms)
        total = term > std::numeric_limits<quint64>::max() - total ? std::numeric_limits<quint64>::max() : total + term;
    return total;
}

}

bool ZeTask_OsBackup::probe_capacity(QString &message, QString &suggestion)
{
    if (!probe_location(d->path, message, suggestion))
        return false;
    const ZeRootDirectory folder(d->path, d->path);
    return is_root_folder(folder, true, message, suggestion);
}

namespace {

bool fail_to_create_directory(QString &message, QString &suggestion)
{
    message = ZeTask_OsBackup::tr("Failed to create a backup save directory.");
    suggestion = ZeTask_OsBackup::tr("Please check the provided backup path and ensure it is correct and writable. If the "
                                     "directory cannot be created, contact support for further assistance.");
    return false;
}

}

bool ZeTask_OsBackup::make_snapshot_directory(const QString &tree, QString &message, QString &suggestion)
{
    // The tree is root's alone whatever modes it copies: a copy of a world-writable directory
    // (/var/tmp) must give no other user room on the backup disk or a say in the rollback.
    if (!tree.isEmpty() && !is_root_medium(osbackup::backup_location_of(tree), false, message, suggestion))
        return false;
    const ZeRootDirectory folder(tree, osbackup::backup_location_of(tree), true);
    if (tree.isEmpty() || folder.is_missing()) {
        return fail_to_create_directory(message, suggestion);
    }
    if (!is_root_folder(folder, false, message, suggestion))
        return false;
    const QString run_directory = osbackup::run_directory_of(tree);
    const ZeRootDirectory run(run_directory.isEmpty() ? tree : run_directory, osbackup::backup_location_of(tree));
    QString refusal = run.is_open() ? ZePrivateMode::make_private(run.descriptor(), 0700, run.path())
                                    : tr("%1 cannot be opened").arg(run.path());
    if (refusal.isEmpty())
        refusal = ZePrivateMode::make_private(folder.descriptor(), 0700, tree);
    if (!refusal.isEmpty()) {
        describe_not_private(refusal, message, suggestion);
        return false;
    }
    return true;
}

void ZeTask_OsBackup::describe_not_private(const QString &refusal, QString &message, QString &suggestion)
{
    // The backup holds the system's secrets (shadow file, host keys): nothing is copied where
    // another user could read it.
    message = tr("The backup location cannot keep the backup root's alone: %1").arg(refusal);
    suggestion = tr("Nothing was changed. Please choose a backup location on a file system that keeps the owners and permissions "
                    "of files (ext4, for one), or one mounted so that its files are root's alone, and then retry this procedure.");
}

bool ZeTask_OsBackup::is_root_folder(const ZeRootDirectory &folder, bool may_be_missing, QString &message, QString &suggestion)
{
    if (folder.is_open() || (may_be_missing && folder.is_missing()))
        return true;
    if (folder.is_missing()) {
        message = tr("Missing Backup Data.");
        suggestion = tr("The backup directory is missing. This could be due to accidental deletion or disk removal. Please check "
                        "if the backup disk is properly connected or if the backup directory was accidentally deleted. If you "
                        "are unsure, contact support for assistance.");
        return false;
    }
    // Whoever may rename, replace or add entries there may choose what root backs up into,
    // restores from or deletes.
    message = tr("The backup folder is not root's alone: %1").arg(folder.refused_folder()) + ZePrivateMode::folder_note(folder.refused_folder());
    suggestion = tr("Nothing was changed. Backups are made, restored and deleted only in folders that belong to root and that "
                    "no other user may write to, and never through a link. Please choose such a location, or give this folder "
                    "to root and take other users' write permission away, and then retry this procedure.");
    return false;
}

bool ZeTask_OsBackup::is_root_medium(const QString &location, bool restoring, QString &message, QString &suggestion)
{
    const QString reason = ZeBackupMedium().location_refusal(location);
    if (reason.isEmpty())
        return true;
    if (restoring) {
        message = tr("The backup %1 is refused: %2, so the backup may not be the one root wrote.").arg(location, reason);
        suggestion = tr("Nothing was restored. A backup is restored only from a fixed disk of this computer that only root "
                        "mounts. Please contact support for assistance.");
    } else {
        message = tr("The backup location %1 is refused: %2, and a backup there would hold root's secrets where another user "
                     "can read them.")
                      .arg(location, reason);
        suggestion = tr("Nothing was changed. Please choose a backup location on a fixed disk of this computer that only root "
                        "mounts, and then retry this procedure.");
    }
    return false;
}

bool ZeTask_OsBackup::probe_location(const QString &location, QString &message, QString &suggestion)
{
    const ZeDefine *define = ZeDefine::instance();
    log(ZeMetaType::Info, tr("Initializing the capacity probing process..."));
    if (location.isEmpty()) {
        message = tr("Backup path is empty");
        suggestion = tr("Please specify a backup path and try again.");
        return false;
    }

    if (!d->under_backup_mount) {
        if (!is_root_medium(location, false, message, suggestion))
            return false;
        const QStorageInfo storage(location);
        Partition partition;
        if (!storage.isValid() || !storage.isReady()
            || !Partition::find_by_device_path(QString::fromLocal8Bit(storage.device()), partition)) {
            message = tr("Catalog does not exist or device is not ready");
            suggestion = tr("Please check if the selected directory exists, or if the device where the directory is located is "
                            "mounted correctly, and then retry this procedure.");
            return false;
        }
        if (storage.isReadOnly()) {
            message = tr("The selected catalog is read-only");
            suggestion = tr("Make sure that the selected directory is writable, and then retry this procedure.");
            return false;
        }
        const QSet<QString> supported = define->supported_filesystems();
        if (!supported.contains(partition.fstype().toLower())) {
            QStringList names = supported.values();
            std::sort(names.begin(), names.end());
            message = tr("The file system type of the device on which the directory resides is not supported");
            suggestion = tr("The device where the catalog is located uses %1 and cannot perform or complete the backup process. "
                            "Please replace the storage device with a %2 format.")
                             .arg(QString::fromLocal8Bit(storage.fileSystemType()).toLower(), names.join(QLatin1Char('/')));
            return false;
        }
    }

    const QString temp_suggestion = tr("Please ensure there is enough disk space and try the operation again.");
    const QString destination = d->under_backup_mount ? define->backup_mount_point() : location;
    if (work_dir(message, suggestion, temp_suggestion).isEmpty())
        return false;
    osbackup::TransferLists lists;
    if (!build_transfer_lists(lists, destination, QStringList(), define->backup_exclude_paths()))
        return false;
    QTemporaryFile include_file;
    QTemporaryFile exclude_file;
    if (!write_list_files(lists, include_file, exclude_file, message, suggestion, temp_suggestion))
        return false;

    QStringList arguments = {QStringLiteral("-aAHXrn"), QStringLiteral("--stats"), QStringLiteral("--ignore-missing-args"),
                             QStringLiteral("--delete"), QStringLiteral("--files-from=") + include_file.fileName(),
                             QStringLiteral("--exclude-from=") + exclude_file.fileName()};
    QString previous;
    if (d->under_backup_mount && find_previous_snapshot(previous))
        arguments << QStringLiteral("--link-dest=") + previous;
    arguments << define->root_dir() << destination;

    QString program;
    if (!provide_tool(osbackup::CopyTool::Rsync, program, message, suggestion))
        return false;
    if (finish_if_interrupted())
        return false;
    log(ZeMetaType::Info, tr("Calculating the amount of space needed."));
    ZeTaskProcess rsync(this);
    rsync.set_without_users_mounts(true);
    rsync.set_log_output(false);
    const int status = rsync.run(program, arguments, ZeTaskProcess::minimal_environment());
    if (finish_if_interrupted())
        return false;
    if (!osbackup::is_rsync_success(status)) {
        message = osbackup::process_error_text(rsync).trimmed();
        suggestion = tr("The rsync process encountered an error. Please check the error message and ensure that rsync is "
                        "properly installed and configured on your system. If the problem persists, contact support for "
                        "further assistance.");
        return false;
    }
    log_partial_transfer(rsync);
    quint64 new_entries = 0;
    if (!osbackup::parse_rsync_transferred_size(rsync.standard_output(), d->needed_size)
        || !osbackup::parse_rsync_new_entries(rsync.standard_output(), new_entries)) {
        log(ZeMetaType::Error, QString::fromUtf8(rsync.standard_output()));
        message = tr("rsync returned unexpected results.");
        suggestion = tr("Please check the rsync command and its arguments to ensure they are correct. If the issue persists, "
                        "consider reinstalling rsync or contacting support for help.");
        return false;
    }

    log(ZeMetaType::Info, tr("Calculating the remaining space on the target partition path."));
    struct statvfs room;
    if (::statvfs(QFile::encodeName(destination).constData(), &room) != 0) {
        message = tr("Unable to read the free space of the backup location: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        suggestion = tr("Please try the operation again. If the issue persists, it may be due to a system configuration issue. "
                        "Contact support for further assistance.");
        return false;
    }
    // The file system's own share stays out of reach: what it keeps back (f_bavail, f_favail
    // leave out root's reserve) and a block for every entry the copy creates, since a
    // directory or a file's last bytes take a block of their own.
    const quint64 block = room.f_frsize ? quint64(room.f_frsize) : quint64(room.f_bsize);
    const quint64 needed = saturating_sum({d->needed_size, saturating_product(new_entries, block), d->reserved_space});
    const quint64 available = saturating_product(quint64(room.f_bavail), block);
    d->available_kib = available / 1024;
    log(ZeMetaType::Info, tr("The space needed for backup is: ") + define->human_size_text(define->human_size_from_bytes(double(needed))));
    log(ZeMetaType::Info, tr("The space left in the partition is: ") + define->human_size_text(define->human_size_from_kib(double(d->available_kib))));
    if (available < needed) {
        message = tr("There is not enough backup space in the current location, please select another backup location");
        suggestion = destination;
        return false;
    }
    // A file system without a fixed number of inodes reports none at all.
    if (room.f_files > 0) {
        log(ZeMetaType::Info, tr("Files, directories and links the backup creates: %1; the partition has room for: %2")
                                  .arg(new_entries)
                                  .arg(quint64(room.f_favail)));
        if (quint64(room.f_favail) < new_entries) {
            message = tr("The backup location cannot hold as many files as the backup needs (too few free inodes), please "
                         "select another backup location");
            suggestion = destination;
            return false;
        }
    }
    log(ZeMetaType::Info, tr("The backup path's partition has sufficient capacity to complete the backup."));
    return true;
}

bool ZeTask_OsBackup::find_previous_snapshot(QString &path)
{
    const ZeDefine *define = ZeDefine::instance();
    QString candidate;
    QDateTime candidate_time;

    QFile list(define->snapshot_list_path());
    QDomDocument document;
    if (list.open(QIODevice::ReadOnly) && document.setContent(&list)) {
        for (QDomNode node = document.documentElement().firstChild(); !node.isNull(); node = node.nextSibling()) {
            const QDomElement entry = node.toElement();
            if (entry.isNull())
                continue;
            bool ok = false;
            const int type = entry.firstChildElement(QStringLiteral("Type")).text().toInt(&ok);
            if (!ok || !usable_snapshot_types.contains(type))
                continue;
            const QString uuid = entry.firstChildElement(QStringLiteral("Uuid")).text().trimmed();
            if (uuid.isEmpty() || uuid == placeholder_snapshot_uuid)
                continue;
            if (entry.firstChildElement(QStringLiteral("State")).text().trimmed() != QLatin1String("backup finished"))
                continue;
            const QDomElement position = entry.firstChildElement(QStringLiteral("Position"));
            if (!position.isNull()) {
                const int value = position.text().toInt(&ok);
                if (!ok || value == snapshot_position_unusable)
                    continue;
            }
            // The uuid comes from a file: it must name one directory below the snapshot root.
            if (uuid.contains(QLatin1Char('/')) || uuid == QLatin1String(".."))
                continue;
            const QString data_dir = define->snapshot_root() + uuid + QStringLiteral("/data/");
            if (!directory_has_entries(data_dir))
                continue;
            const QString time_text = entry.firstChildElement(QStringLiteral("Time")).text().trimmed();
            if (time_text.isEmpty())
                continue;
            candidate = QFileInfo(data_dir).absoluteFilePath();
            if (candidate.endsWith(QLatin1Char('/')) && candidate.size() > 1)
                candidate.chop(1);
            candidate_time = QDateTime::fromString(time_text, snapshot_list_time_format);
            // The tool wrote a time this system cannot read: the snapshot's own directory dates it.
            if (!candidate_time.isValid())
                candidate_time = QFileInfo(data_dir).lastModified();
        }
    }

    ZeHistory *history = ZeHistory::instance();
    history->update();
    const ZeHistoryMimeData records = history->installed_patches();
    for (auto it = records.crbegin(); it != records.crend(); ++it) {
        const QString saved = it->values.value(QStringLiteral("backupsavepath"));
        if (saved.isEmpty() || QFileInfo(saved).isFile() || !directory_has_entries(saved))
            continue;
        const QDateTime installed = QDateTime::fromString(it->values.value(QStringLiteral("installdatetime")), define->history_time_format());
        if (installed.isValid() && (!candidate_time.isValid() || candidate_time < installed)) {
            candidate = saved;
            candidate_time = installed;
        }
        break;
    }

    if (candidate.isEmpty() || !candidate_time.isValid())
        return false;
    path = candidate;
    return true;
}

bool ZeTask_OsBackup::backup_with_rsync(QString &message, QString &suggestion)
{
    const ZeDefine *define = ZeDefine::instance();
    if (!make_snapshot_directory(d->path, message, suggestion))
        return false;
    // Held open from here on: the copy is synced through the directory checked now.
    const ZeRootDirectory tree(d->path, osbackup::backup_location_of(d->path));
    if (!is_root_folder(tree, false, message, suggestion) || !probe_location(d->path, message, suggestion))
        return false;
    log(ZeMetaType::Info, tr("Begin the backup process for critical system data."));

    const QString temp_suggestion = tr("Please ensure there is enough disk space and proper permissions to create temporary "
                                       "files. If the issue persists, contact support for further assistance.");
    if (work_dir(message, suggestion, temp_suggestion).isEmpty())
        return false;
    osbackup::BackupRecord record;
    if (!build_transfer_lists(record.lists, d->path, QStringList(), define->backup_exclude_paths()))
        return false;
    QTemporaryFile include_file;
    QTemporaryFile exclude_file;
    if (!write_list_files(record.lists, include_file, exclude_file, message, suggestion, temp_suggestion))
        return false;
    // On record before the copy begins: a backup cut short is known for what it is, and its
    // clean-up can tell it for one. A second less allows for the kernel's coarse clock, which
    // may date a change made right after this moment a little before it.
    record.taken = QDateTime::currentSecsSinceEpoch() - 1;
    if (!write_record(record, message, suggestion))
        return false;

    QStringList arguments = {QStringLiteral("-aAHXr"), QStringLiteral("--info=progress2"), QStringLiteral("--ignore-missing-args"),
                             QStringLiteral("--delete"), QStringLiteral("--files-from=") + include_file.fileName(),
                             QStringLiteral("--exclude-from=") + exclude_file.fileName()};
    QString previous;
    if (d->under_backup_mount && find_previous_snapshot(previous))
        arguments << QStringLiteral("--link-dest=") + previous;
    arguments << define->root_dir() << d->path;

    QString program;
    if (!provide_tool(osbackup::CopyTool::Rsync, program, message, suggestion))
        return false;
    if (finish_if_interrupted())
        return false;
    log(ZeMetaType::Info, tr("Data backup in progress..."));

    ZeTaskProcess rsync(this);
    rsync.set_without_users_mounts(true);
    rsync.set_log_output(false);
    d->pending_progress.clear();
    rsync.set_output_handler([this](const QByteArray &chunk) { d->pending_progress.append(chunk); });
    // Sampled once a second: rsync redraws its counter far more often than that.
    QTimer timer;
    timer.setInterval(1000);
    QObject::connect(&timer, &QTimer::timeout, &timer, [this] { parse_rsync_progress(); });
    timer.start();
    const int status = rsync.run(program, arguments, ZeTaskProcess::minimal_environment());
    timer.stop();
    if (finish_if_interrupted())
        return false;
    // Some files not copied make no backup: a restore from it would delete them.
    const QString error = osbackup::process_error_text(rsync).trimmed();
    if (status == osbackup::rsync_partial_transfer || (!osbackup::is_rsync_success(status) && is_out_of_room(error))) {
        describe_incomplete_backup(d->path, error, message, suggestion);
        return false;
    }
    if (!osbackup::is_rsync_success(status)) {
        message = error;
        suggestion = tr("The rsync process did not complete successfully. Please try running the backup process again. If the "
                        "problem continues, contact support for assistance.");
        return false;
    }
    log_partial_transfer(rsync);
    // What the copy left is recorded, for a restore to check the backup against.
    record.complete = true;
    if (!osbackup::stamp_includes(d->path, record)) {
        message = tr("The backup cannot be read back: %1").arg(d->path);
        suggestion = tr("Please check the backup location and its device, and then retry this procedure.");
        return false;
    }
    if (!write_record(record, message, suggestion) || !make_durable(tree, message, suggestion) || !seal_tree(d->path, message, suggestion))
        return false;
    const QString needed = define->human_size_text(define->human_size_from_bytes(double(d->needed_size)));
    log(ZeMetaType::Info, tr("[%1%] Backing up... (%2 / %3)").arg(osbackup::progress_percent(1, 1), needed, needed));
    log(ZeMetaType::Info, tr("Backup is complete."));
    return true;
}

bool ZeTask_OsBackup::make_durable(const QString &directory, QString &message, QString &suggestion)
{
    const ZeRootDirectory folder(directory, osbackup::backup_location_of(directory));
    return is_root_folder(folder, false, message, suggestion) && make_durable(folder, message, suggestion);
}

bool ZeTask_OsBackup::make_durable(const ZeRootDirectory &folder, QString &message, QString &suggestion)
{
    // Until then the file system may hold the copy in memory alone: a power cut would leave a
    // backup short of what its record names, behind a record that promises it as the way back.
    if (folder.sync_file_system())
        return true;
    const QString cause = QString::fromLocal8Bit(std::strerror(errno));
    message = tr("The backup could not be written to the disk: %1 (%2)").arg(folder.path(), cause);
    suggestion = tr("Please check that the backup disk is connected and works, and then retry this procedure.");
    return false;
}

bool ZeTask_OsBackup::seal_tree(const QString &tree, QString &message, QString &suggestion)
{
    if (ZeBackupSeal().seal_tree(tree))
        return true;
    describe_unsealed(tree, message, suggestion);
    return false;
}

bool ZeTask_OsBackup::seal_image_file(const ZeRootDirectory &folder, QString &message, QString &suggestion)
{
    const int image = ::openat(folder.descriptor(), QFile::encodeName(QFileInfo(d->path).fileName()).constData(),
                               O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    const bool sealed = image >= 0 && ZeBackupSeal().seal_image(image, d->path);
    if (image >= 0)
        ::close(image);
    if (!sealed)
        describe_unsealed(d->path, message, suggestion);
    return sealed;
}

void ZeTask_OsBackup::describe_unsealed(const QString &backup, QString &message, QString &suggestion)
{
    message = tr("Unable to keep the proof of the backup %1 in %2.").arg(backup, ZeDefine::instance()->backup_seal_dir());
    suggestion = tr("Nothing was changed on the system. Please check that the directory belongs to root and that its disk is "
                    "writable and has room, and then retry this procedure.");
}

bool ZeTask_OsBackup::write_record(const osbackup::BackupRecord &record, QString &message, QString &suggestion)
{
    if (osbackup::write_manifest(d->path, record))
        return true;
    describe_unwritable_record(d->path, message, suggestion);
    return false;
}

void ZeTask_OsBackup::describe_unwritable_record(const QString &backup_root, QString &message, QString &suggestion)
{
    message = tr("Unable to write the backup's record of its contents: %1").arg(osbackup::manifest_path(backup_root));
    suggestion = tr("Please check that the backup location is writable, has enough free space and keeps the owners and "
                    "permissions of files (ext4, for one), and then retry this procedure.");
}

void ZeTask_OsBackup::describe_incomplete_backup(const QString &location, const QString &error, QString &message,
                                                 QString &suggestion)
{
    log(ZeMetaType::Error, error);
    // Running out of inodes and of blocks both read "No space left on device"; the file system
    // tells which of the two is nearer its end, even once the tool has let go of a few.
    struct statvfs room;
    const bool measured = ::statvfs(QFile::encodeName(location).constData(), &room) == 0;
    const bool inodes_out = measured && room.f_files > 0
                            && (room.f_favail == 0
                                || double(room.f_favail) / double(room.f_files)
                                       < (room.f_blocks > 0 ? double(room.f_bavail) / double(room.f_blocks) : 1.0));
    const bool full = is_out_of_room(error);
    if (inodes_out && (full || room.f_favail == 0)) {
        message = tr("The backup is incomplete: the backup location has run out of inodes and can hold no more files.");
    } else if (full) {
        message = tr("The backup is incomplete: the backup location has run out of free space.");
    } else {
        message = tr("The backup is incomplete: some files could not be copied. %1").arg(error);
    }
    suggestion = tr("Nothing was changed on the system. Please free some room on the backup location or choose another one, "
                    "and then retry this procedure.");
}

void ZeTask_OsBackup::parse_rsync_progress()
{
    const QByteArray output = d->pending_progress;
    d->pending_progress.clear();
    const QString line = osbackup::rsync_progress_line(output, d->needed_size);
    if (!line.isEmpty())
        log(ZeMetaType::Info, line);
}

void ZeTask_OsBackup::parse_mksquashfs_progress(const QByteArray &output)
{
    const QString line = osbackup::mksquashfs_progress_line(output);
    if (!line.isEmpty())
        log(ZeMetaType::Info, line);
}

bool ZeTask_OsBackup::seal_image(osbackup::BackupRecord &record, const QString &program, QString &message, QString &suggestion)
{
    // The image's record is taken of the image itself, once mksquashfs has written it, and
    // then appended to it.
    if (!mount_backup_image(message, suggestion))
        return false;
    const bool stamped = osbackup::stamp_includes(image_mount_dir(), record);
    if (!unmount_backup_image(message, suggestion))
        return false;
    const QString failure_suggestion = tr("Please ensure there is enough disk space and proper permissions to create temporary "
                                          "files. If the issue persists, contact support for further assistance.");
    const QString work = work_dir(message, suggestion, failure_suggestion);
    if (work.isEmpty())
        return false;
    const QString directory = QDir(work).filePath(QStringLiteral("record"));
    if (!stamped || !QDir().mkpath(directory) || !osbackup::write_manifest(directory, record)) {
        message = tr("Unable to write the backup's record of its contents: %1").arg(d->path);
        suggestion = failure_suggestion;
        return false;
    }
    ZeTaskProcess mksquashfs(this);
    mksquashfs.set_log_output(false);
    const int status = mksquashfs.run(program,
                                      {osbackup::manifest_path(directory), d->path, QStringLiteral("-quiet"), QStringLiteral("-no-progress"),
                                       QStringLiteral("-no-recovery"), QStringLiteral("-root-mode"), QStringLiteral("0755")},
                                      ZeTaskProcess::english_environment());
    if (finish_if_interrupted())
        return false;
    if (status != 0) {
        describe_incomplete_backup(QFileInfo(d->path).absolutePath(), osbackup::process_error_text(mksquashfs).trimmed(), message,
                                   suggestion);
        return false;
    }
    return true;
}

bool ZeTask_OsBackup::backup_with_mksquashfs(QString &message, QString &suggestion)
{
    const ZeDefine *define = ZeDefine::instance();
    log(ZeMetaType::Info, tr("Generating mksquashfs builder..."));
    // mksquashfs replaces whatever its target names, so only an image name is accepted.
    if (!d->path.endsWith(define->image_suffix()) || QFileInfo(d->path).fileName() == define->image_suffix()) {
        message = tr("The backup image name must end with \"%1\".").arg(define->image_suffix());
        suggestion = tr("Please choose a file name ending with \"%1\" for the backup image and try again.").arg(define->image_suffix());
        return false;
    }
    QString program;
    if (!provide_tool(osbackup::CopyTool::Mksquashfs, program, message, suggestion))
        return false;
    if (finish_if_interrupted())
        return false;

    const QString image_path = d->path;
    const QString directory = QFileInfo(image_path).absolutePath();
    if (!is_root_medium(directory, false, message, suggestion))
        return false;
    const ZeRootDirectory folder(directory, directory, true);
    if (folder.is_missing()) {
        return fail_to_create_directory(message, suggestion);
    }
    if (!is_root_folder(folder, false, message, suggestion))
        return false;
    const QFileInfo existing(image_path);
    if (((existing.exists() || existing.isSymLink()) && (existing.isDir() || !QFile::remove(image_path)))
        || !ZeBackupSeal().remove(image_path)) {
        message = tr("The existing backup image cannot be replaced: %1").arg(image_path);
        suggestion = tr("Please remove the file or choose another backup location, and then retry this procedure.");
        return false;
    }
    if (!probe_location(directory, message, suggestion))
        return false;
    log(ZeMetaType::Info, tr("Begin the backup process for critical system data."));

    osbackup::BackupRecord record;
    if (!build_transfer_lists(record.lists, image_path, QStringList(), define->backup_exclude_paths()))
        return false;

    // The image holds the system's secrets (shadow file, host keys) and a restore copies it back
    // as root, owners and set-id bits included: it is root's alone before mksquashfs writes a
    // byte into it. A location that cannot keep it so gets no image a restore would refuse.
    const int fd = ::open(QFile::encodeName(image_path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        message = tr("The existing backup image cannot be replaced: %1").arg(image_path);
        suggestion = tr("Please remove the file or choose another backup location, and then retry this procedure.");
        return false;
    }
    const QString refusal = ZePrivateMode::make_private(fd, 0600, image_path);
    ::close(fd);
    if (!refusal.isEmpty()) {
        QFile::remove(image_path);
        describe_not_private(refusal, message, suggestion);
        return false;
    }

    QStringList arguments = record.lists.includes;
    arguments << image_path << QStringLiteral("-noappend") << QStringLiteral("-progress") << QStringLiteral("-quiet");
    // An image laid out like the system records its own shape; one that packs a snapshot tree
    // (its sources' contents become the root) carries that tree's record.
    if (d->keep_as_directory)
        arguments << QStringLiteral("-no-strip") << QStringLiteral("-keep-as-directory");
    if (!record.lists.excludes.isEmpty())
        arguments << QStringLiteral("-e") << record.lists.excludes;

    ZeTaskProcess mksquashfs(this);
    mksquashfs.set_without_users_mounts(true);
    mksquashfs.set_log_output(false);
    mksquashfs.set_output_handler([this](const QByteArray &chunk) { parse_mksquashfs_progress(chunk); });
    record.taken = QDateTime::currentSecsSinceEpoch() - 1;
    record.complete = true;
    // Its complaint about a full disk is read: in English, whatever the user's language.
    const int status = mksquashfs.run(program, arguments, ZeTaskProcess::english_environment());
    bool sealed = status == 0 && !is_interruption_requested();
    if (sealed && d->keep_as_directory)
        sealed = seal_image(record, program, message, suggestion);
    // This run made the file: half an image must not pass for a backup later on.
    if (!sealed && !QFile::remove(image_path))
        log(ZeMetaType::Warning, tr("Unable to remove the incomplete backup image: %1").arg(image_path));
    if (finish_if_interrupted())
        return false;
    if (status != 0) {
        const QString error = osbackup::process_error_text(mksquashfs).trimmed();
        message = error;
        suggestion = tr("The mksquashfs process did not complete successfully. Please try running the backup process again. If "
                        "the problem continues, contact support for assistance.");
        if (is_out_of_room(error))
            describe_incomplete_backup(directory, error, message, suggestion);
        return false;
    }
    if (!sealed)
        return false;
    if (!make_durable(folder, message, suggestion) || !seal_image_file(folder, message, suggestion)) {
        if (!folder.remove_entry(QFileInfo(image_path).fileName()))
            log(ZeMetaType::Warning, tr("Unable to remove the incomplete backup image: %1").arg(image_path));
        return false;
    }
    log(ZeMetaType::Info, tr("Backup is complete."));
    return true;
}

}
