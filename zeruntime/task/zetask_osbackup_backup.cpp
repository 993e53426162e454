#include "zetask_osbackup_p.h"

#include "partition.h"
#include "zedefine.h"
#include "zehistory.h"
#include "zeprivilege.h"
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
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <limits>

namespace zemo {

namespace {

// Not among the definitions' programs: only this task runs it.
const QString df_program = QStringLiteral("df");
const QString snapshot_list_time_format = QStringLiteral("yy-MM-dd hh:mm:ss");
// The uuid the OS backup tool gives an entry that holds no snapshot of its own.
const QString placeholder_snapshot_uuid = QStringLiteral("{01234567-0123-0123-0123-0123456789ab}");
const QList<int> usable_snapshot_types = {0, 1, 10, 11};
const int snapshot_position_unusable = 3;

}

bool ZeTask_OsBackup::probe_capacity(QString &message, QString &suggestion)
{
    return probe_location(d->path, message, suggestion);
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
    if (!osbackup::parse_rsync_transferred_size(rsync.standard_output(), d->needed_size)) {
        log(ZeMetaType::Error, QString::fromUtf8(rsync.standard_output()));
        message = tr("rsync returned unexpected results.");
        suggestion = tr("Please check the rsync command and its arguments to ensure they are correct. If the issue persists, "
                        "consider reinstalling rsync or contacting support for help.");
        return false;
    }
    const quint64 reserved = d->reserved_space;
    const quint64 needed = d->needed_size > std::numeric_limits<quint64>::max() - reserved
                               ? std::numeric_limits<quint64>::max()
                               : d->needed_size + reserved;
    log(ZeMetaType::Info, tr("The space needed for backup is: ") + define->human_size_text(define->human_size_from_bytes(double(needed))));

    log(ZeMetaType::Info, tr("Calculating the remaining space on the target partition path."));
    ZeTaskProcess df(this);
    df.set_log_output(false);
    const int df_status =
        df.run(df_program, {QStringLiteral("-k"), QStringLiteral("--output=avail"), destination}, ZeTaskProcess::minimal_environment());
    if (finish_if_interrupted())
        return false;
    if (df_status != 0) {
        message = osbackup::process_error_text(df).trimmed();
        suggestion = tr("The 'df' command encountered an error. Please ensure that the command is supported on your system and "
                        "that the path provided is valid. If the problem continues, contact support for assistance.");
        return false;
    }
    if (!osbackup::parse_df_available(df.standard_output(), d->available_kib)) {
        log(ZeMetaType::Error, QString::fromUtf8(df.standard_output()));
        message = tr("df returned unexpected results.");
        suggestion = tr("Please try the operation again. If the issue persists, it may be due to a system configuration issue. "
                        "Contact support for further assistance.");
        return false;
    }
    log(ZeMetaType::Info, tr("The space left in the partition is: ") + define->human_size_text(define->human_size_from_kib(double(d->available_kib))));

    const quint64 available = d->available_kib > std::numeric_limits<quint64>::max() / 1024
                                  ? std::numeric_limits<quint64>::max()
                                  : d->available_kib * 1024;
    if (available < needed) {
        message = tr("There is not enough backup space in the current location, please select another backup location");
        suggestion = destination;
        return false;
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
    if (!QFileInfo(d->path).isDir() && (d->path.isEmpty() || !QDir().mkpath(d->path))) {
        message = tr("Failed to create a backup save directory.");
        suggestion = tr("Please check the provided backup path and ensure it is correct and writable. If the directory cannot "
                        "be created, contact support for further assistance.");
        return false;
    }
    if (!probe_location(d->path, message, suggestion))
        return false;
    log(ZeMetaType::Info, tr("Begin the backup process for critical system data."));

    const QString temp_suggestion = tr("Please ensure there is enough disk space and proper permissions to create temporary "
                                       "files. If the issue persists, contact support for further assistance.");
    if (work_dir(message, suggestion, temp_suggestion).isEmpty())
        return false;
    osbackup::TransferLists lists;
    if (!build_transfer_lists(lists, d->path, QStringList(), define->backup_exclude_paths()))
        return false;
    QTemporaryFile include_file;
    QTemporaryFile exclude_file;
    if (!write_list_files(lists, include_file, exclude_file, message, suggestion, temp_suggestion))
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
    if (!osbackup::is_rsync_success(status)) {
        message = osbackup::process_error_text(rsync).trimmed();
        suggestion = tr("The rsync process did not complete successfully. Please try running the backup process again. If the "
                        "problem continues, contact support for assistance.");
        return false;
    }
    log_partial_transfer(rsync);
    // Without its record a restore could not tell what this backup holds.
    const QString manifest = osbackup::manifest_path(d->path);
    if (!write_file_atomically(manifest, osbackup::manifest_text(lists))) {
        message = tr("Unable to write the backup's record of its contents: %1").arg(manifest);
        suggestion = tr("Please check that the backup location is writable and has enough free space, and then retry this "
                        "procedure.");
        return false;
    }
    const QString needed = define->human_size_text(define->human_size_from_bytes(double(d->needed_size)));
    log(ZeMetaType::Info, tr("[%1%] Backing up... (%2 / %3)").arg(osbackup::progress_percent(1, 1), needed, needed));
    log(ZeMetaType::Info, tr("Backup is complete."));
    return true;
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

bool ZeTask_OsBackup::write_image_manifest(const osbackup::TransferLists &lists, QString &source, QString &message,
                                           QString &suggestion)
{
    const QString failure_suggestion = tr("Please ensure there is enough disk space and proper permissions to create temporary "
                                          "files. If the issue persists, contact support for further assistance.");
    const QString directory = work_dir(message, suggestion, failure_suggestion);
    if (directory.isEmpty())
        return false;
    source = osbackup::manifest_path(directory);
    // mksquashfs hands the pseudo file's command to the shell: the path goes there quoted.
    if (source.contains(QLatin1Char('\'')) || !write_file_atomically(source, osbackup::manifest_text(lists))) {
        message = tr("Unable to write to temporary cache.");
        suggestion = failure_suggestion;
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
    if (!QFileInfo(directory).isDir() && !QDir().mkpath(directory)) {
        message = tr("Failed to create a backup save directory.");
        suggestion = tr("Please check the provided backup path and ensure it is correct and writable. If the directory cannot "
                        "be created, contact support for further assistance.");
        return false;
    }
    const QFileInfo existing(image_path);
    if ((existing.exists() || existing.isSymLink()) && (existing.isDir() || !QFile::remove(image_path))) {
        message = tr("The existing backup image cannot be replaced: %1").arg(image_path);
        suggestion = tr("Please remove the file or choose another backup location, and then retry this procedure.");
        return false;
    }
    if (!probe_location(directory, message, suggestion))
        return false;
    log(ZeMetaType::Info, tr("Begin the backup process for critical system data."));

    osbackup::TransferLists lists;
    if (!build_transfer_lists(lists, image_path, QStringList(), define->backup_exclude_paths()))
        return false;

    // The image holds the system's secrets (shadow file, host keys): it is made readable to the
    // invoking user's group only before mksquashfs writes a byte, which then writes into it.
    const int fd = ::open(QFile::encodeName(image_path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        message = tr("The existing backup image cannot be replaced: %1").arg(image_path);
        suggestion = tr("Please remove the file or choose another backup location, and then retry this procedure.");
        return false;
    }
    const InvokingUser user = invoking_user();
    const bool permissions_set = ::fchown(fd, uid_t(-1), user.known ? gid_t(user.gid) : gid_t(0)) == 0 && ::fchmod(fd, 0660) == 0;
    ::close(fd);
    if (!permissions_set)
        log(ZeMetaType::Warning, tr("Unable to modify file permissions."));

    QStringList arguments = lists.includes;
    arguments << image_path << QStringLiteral("-noappend") << QStringLiteral("-progress") << QStringLiteral("-quiet");
    // An image laid out like the system records its own shape; one that packs a snapshot tree
    // (its sources' contents become the root) carries that tree's record.
    if (d->keep_as_directory) {
        QString manifest_source;
        if (!write_image_manifest(lists, manifest_source, message, suggestion))
            return false;
        arguments << QStringLiteral("-no-strip") << QStringLiteral("-keep-as-directory") << QStringLiteral("-p")
                  << QStringLiteral("%1 f 0644 0 0 cat -- '%2'").arg(define->backup_manifest_name(), manifest_source);
    }
    if (!lists.excludes.isEmpty())
        arguments << QStringLiteral("-e") << lists.excludes;

    ZeTaskProcess mksquashfs(this);
    mksquashfs.set_log_output(false);
    mksquashfs.set_output_handler([this](const QByteArray &chunk) { parse_mksquashfs_progress(chunk); });
    const int status = mksquashfs.run(program, arguments, ZeTaskProcess::inherited_environment());
    // This run made the file: half an image must not pass for a backup later on.
    if ((status != 0 || is_interruption_requested()) && !QFile::remove(image_path))
        log(ZeMetaType::Warning, tr("Unable to remove the incomplete backup image: %1").arg(image_path));
    if (finish_if_interrupted())
        return false;
    if (status != 0) {
        message = osbackup::process_error_text(mksquashfs).trimmed();
        suggestion = tr("The mksquashfs process did not complete successfully. Please try running the backup process again. If "
                        "the problem continues, contact support for assistance.");
        return false;
    }
    log(ZeMetaType::Info, tr("Backup is complete."));
    return true;
}

}
