#include "zetask_osbackup_p.h"

#include "deb822/deb822config.h"
#include "files/zebackupmedium.h"
#include "files/zeloopdevice.h"
#include "files/zerootdirectory.h"
#include "zedefine.h"
#include "zeruntime.h"
#include "zesecuritywindow.h"
#include "zetaskprocess.h"
#include "zeutility.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QUuid>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zemo {

namespace {

// Not among the definitions' programs: only this task runs them.
const QString rsync_resource_prefix = QStringLiteral(":/zemo/resource/rsync/rsync-");
const QString mksquashfs_resource_prefix = QStringLiteral(":/zemo/resource/mksquashfs/mksquashfs-");
const QString rsync_copy_name = QStringLiteral("rsync-zemo");
const QString mksquashfs_copy_name = QStringLiteral("mksquashfs-zemo");
const QString image_mount_name = QStringLiteral("image");

bool has_parent_segment(const QString &path)
{
    return path.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

// A source that is a symbolic link, written with or without a trailing "/", is the link itself
// and what it leads to: rsync would otherwise copy the directory in the link's place, and the
// restore would put a directory where the link was and leave the link's target as it found it.
QStringList linked_sources(const QString &path)
{
    const QString link = QDir::cleanPath(path);
    const QFileInfo info(link);
    if (!info.isSymLink())
        return {path};
    QStringList sources{link};
    const QString target = info.canonicalFilePath();
    if (!target.isEmpty() && osbackup::is_acceptable_include(target))
        sources << target;
    return sources;
}

}

ZeTask_OsBackup::ZeTask_OsBackup(ZeMetaType::BackupAction action, const QString &path, QObject *parent)
    : ZeTask(QStringLiteral("OsBackup"), parent)
    , d(new ZeTask_OsBackupPrivate)
{
    static const QMap<int, ZeTask_OsBackupPrivate::Handler> handler_table = {
        {ZeMetaType::BA_Probe, &ZeTask_OsBackup::probe_capacity},
        {ZeMetaType::BA_Backup, &ZeTask_OsBackup::backup_with_rsync},
        {ZeMetaType::BA_CustomBackup, &ZeTask_OsBackup::backup_with_mksquashfs},
        {ZeMetaType::BA_Restore, &ZeTask_OsBackup::restore_from_backup},
        {ZeMetaType::BA_RestoreSkipSensitiveFiles, &ZeTask_OsBackup::restore_skip_sensitive_files},
        {ZeMetaType::BA_Clean, &ZeTask_OsBackup::clean_backup},
        {ZeMetaType::BA_MountBackupPartition, &ZeTask_OsBackup::mount_default_backup_partition},
    };
    d->handlers = handler_table;
    d->action = action;
    // Everything below is decided from the clean absolute path, and a path that climbs with
    // ".." is refused outright: "/backup/../etc" must never pass for a place under /backup/.
    d->path_refused = has_parent_segment(path);
    if (!path.isEmpty() && !d->path_refused)
        d->path = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString mount_point = QDir::cleanPath(ZeDefine::instance()->backup_mount_point());
    d->under_backup_mount = !d->path.isEmpty() && osbackup::is_path_within(d->path, mount_point);
    init_debconf();
}

void ZeTask_OsBackup::init_debconf()
{
    // Served on a thread of its own, so maintainer scripts are answered even while the thread
    // that created this task blocks waiting for it.
    d->debconf.reset(new Deb822Config);
    d->debconf->set_auto_answer(true);
    d->debconf->set_preset_answers(ZeDefine::instance()->debconf_preset_answers());
}

ZeTask_OsBackup::~ZeTask_OsBackup()
{
    if (isRunning()) {
        quit();
        wait();
    }
}

void ZeTask_OsBackup::set_reserved_space(quint64 bytes)
{
    d->reserved_space = bytes;
}

void ZeTask_OsBackup::set_extra_only(bool extra_only)
{
    d->extra_only = extra_only;
}

void ZeTask_OsBackup::set_keep_as_directory(bool keep)
{
    d->keep_as_directory = keep;
}

void ZeTask_OsBackup::set_extra_filepaths(const QMap<QString, bool> &paths)
{
    d->extra_filepaths = paths;
}

void ZeTask_OsBackup::set_clean_after_restore(bool clean)
{
    d->clean_after_restore = clean;
}

void ZeTask_OsBackup::set_way_back_uuid(const QString &uuid)
{
    d->way_back_uuid = uuid;
}

void ZeTask_OsBackup::set_packages_before(const ZeDpkgStates &states)
{
    d->packages_before = states;
}

quint64 ZeTask_OsBackup::reserved_space() const
{
    return d->reserved_space;
}

bool ZeTask_OsBackup::extra_only() const
{
    return d->extra_only;
}

bool ZeTask_OsBackup::keep_as_directory() const
{
    return d->keep_as_directory;
}

QMap<QString, bool> ZeTask_OsBackup::extra_filepaths() const
{
    return d->extra_filepaths;
}

bool ZeTask_OsBackup::clean_after_restore() const
{
    return d->clean_after_restore;
}

bool ZeTask_OsBackup::restored_packages() const
{
    return d->restored_packages;
}

QStringList ZeTask_OsBackup::packages_left_broken() const
{
    return d->packages_left_broken;
}

bool ZeTask_OsBackup::restored_files() const
{
    return d->restored_files;
}

bool ZeTask_OsBackup::restored_without_deleting() const
{
    return d->restored_without_deleting;
}

QStringList ZeTask_OsBackup::restore_notes() const
{
    QStringList notes;
    if (!d->restored_packages)
        notes << tr("The backup holds no software packages: the packages installed or changed by this update stay as they are.");
    if (!d->restored_files && d->restored_packages)
        notes << tr("The software packages installed or changed by this update were taken back, but no file: the backup holds "
                    "no files, so the changes made by the update's scripts stay as they are.");
    else if (!d->restored_files)
        notes << tr("The backup holds no files: the changes made by the update's scripts stay as they are.");
    if (d->restored_packages && d->dpkg_records_missing)
        notes << tr("The backup keeps no record of dpkg's own of the software packages it put back: dpkg now takes their "
                    "configuration files as they are for the maintainer's versions, and a later upgrade may replace the changes "
                    "made to them.");
    if (d->restored_without_deleting)
        notes << tr("The backup carries no record of what it copied: everything it holds was brought back, but files added "
                    "since it was taken were kept.");
    if (!d->packages_left_broken.isEmpty())
        notes << tr("Warning: these installed packages are left with unmet dependencies, and stay as they are: %1")
                     .arg(d->packages_left_broken.join(QStringLiteral("; ")));
    if (!d->packages_beyond_backup.isEmpty())
        notes << d->packages_beyond_backup;
    return notes;
}

bool ZeTask_OsBackup::backup_refused() const
{
    return d->backup_refused;
}

void ZeTask_OsBackup::run()
{
    const ZeDefine *define = ZeDefine::instance();
    log(ZeMetaType::Info, tr("Initialize task..."));
    log(ZeMetaType::Info, define->backup_action_text(d->action));
    QString message;
    QString suggestion;

    if (d->under_backup_mount) {
        if (!mount_default_backup_partition(message, suggestion)) {
            log(ZeMetaType::Error, message);
            set_progress(100);
            finish(-1, tr("Unable to initialize system default backup partition: ") + message, suggestion);
            return;
        }
    }

    const ZeTask_OsBackupPrivate::Handler handler = d->handlers.value(d->action, nullptr);
    if (!handler) {
        set_progress(100);
        finish(-2, tr("Internal error: program to which the process points is missing."),
               tr("An internal error has occurred. Please restart the application and try the operation again. If the "
                  "problem persists, contact support for assistance."));
        return;
    }
    const int failure_code = -3 - int(d->action);
    if (d->path_refused) {
        set_progress(100);
        finish(failure_code, tr("The backup path must not contain \"..\"."),
               tr("Please specify the backup location as a plain absolute path and try again."));
        return;
    }

    bool succeeded;
    {
        // Said only where the module is: on a system without it nothing is switched.
        ZeSecurityWindow window(ZeSecurityWindow::SWS_OsBackup);
        if (window.switched())
            log(ZeMetaType::Info, tr("Temporarily disable Dravi Security's file protection."));
        succeeded = (this->*handler)(message, suggestion);
        if (d->path.endsWith(define->image_suffix())) {
            QString unmount_message;
            QString unmount_suggestion;
            if (!unmount_backup_image(unmount_message, unmount_suggestion) && succeeded) {
                succeeded = false;
                message = unmount_message;
                suggestion = unmount_suggestion;
            }
        }
        if (window.switched())
            log(ZeMetaType::Info, tr("Restore Dravi Security File Protection Configuration."));
        window.close();
    }
    remove_work_dir();

    set_progress(100);
    finish(succeeded ? 0 : failure_code, message, suggestion);
}

QString ZeTask_OsBackup::work_dir(QString &message, QString &suggestion, const QString &failure_suggestion)
{
    if (!d->work_dir) {
        // Root's work lies where other users' files cannot take its room: a rollback that any
        // user could deny by filling the temporary directory would be no way back.
        const QString parent = geteuid() == 0 ? ZeRootDirectory::root_work_dir() : temp_dir().path();
        QSharedPointer<QTemporaryDir> dir;
        if (!parent.isEmpty())
            dir.reset(new QTemporaryDir(private_temp_template(QStringLiteral("zemo-osbackup"), parent)));
        if (!dir || !dir->isValid()) {
            message = unwritable_work_text(parent.isEmpty() ? ZeDefine::instance()->root_work_dir() : parent);
            if (dir)
                message += QLatin1Char(' ') + dir->errorString();
            suggestion = failure_suggestion;
            return QString();
        }
        // Removed by remove_work_dir(), which never descends into a mount left behind.
        dir->setAutoRemove(false);
        d->work_dir = dir;
    }
    return d->work_dir->path();
}

QString ZeTask_OsBackup::unwritable_work_text(const QString &directory)
{
    return tr("Unable to write to the temporary cache in %1.").arg(directory);
}

void ZeTask_OsBackup::remove_work_dir()
{
    if (!d->work_dir)
        return;
    force_remove_path(d->work_dir->path());
    d->work_dir.reset();
}

QString ZeTask_OsBackup::image_mount_dir() const
{
    return d->work_dir ? QDir(d->work_dir->path()).filePath(image_mount_name) : QString();
}

bool ZeTask_OsBackup::build_transfer_lists(osbackup::TransferLists &lists, const QString &location,
                                           const QStringList &leading_excludes, const QStringList &default_excludes)
{
    for (auto it = d->extra_filepaths.cbegin(); it != d->extra_filepaths.cend(); ++it) {
        if (it.key().trimmed().isEmpty())
            continue;
        // One unusable entry of a patch's list must not cost the system its whole backup.
        if (!(it.value() ? osbackup::is_acceptable_include(it.key()) : osbackup::is_acceptable_extra_path(it.key()))) {
            log(ZeMetaType::Warning, tr("Skipping an extra backup path that is not a plain absolute path: %1").arg(it.key()));
            continue;
        }
        if (it.value())
            lists.includes << linked_sources(it.key());
        else
            lists.excludes << it.key();
        if (finish_if_interrupted())
            return false;
    }
    lists.excludes << leading_excludes;
    if (!d->extra_only) {
        const ZeDefine *define = ZeDefine::instance();
        lists.includes << define->backup_source_dirs();
        lists.excludes << default_excludes;
    }
    exclude_own_places(lists, location);
    return true;
}

void ZeTask_OsBackup::exclude_own_places(osbackup::TransferLists &lists, const QString &location) const
{
    // A backup kept inside one of the sources would copy itself, and a restore with --delete
    // would delete it; the same holds for this run's own directory.
    QStringList own_places{location};
    if (d->work_dir)
        own_places << d->work_dir->path();
    for (const QString &place : qAsConst(own_places)) {
        if (place.isEmpty())
            continue;
        const QString clean_place = QDir::cleanPath(place);
        for (const QString &include : qAsConst(lists.includes)) {
            if (osbackup::is_path_within(clean_place, QDir::cleanPath(include.trimmed()))) {
                lists.excludes << clean_place;
                break;
            }
        }
    }
}

bool ZeTask_OsBackup::write_list_files(const osbackup::TransferLists &lists, QTemporaryFile &include_file,
                                       QTemporaryFile &exclude_file, QString &message, QString &suggestion,
                                       const QString &failure_suggestion)
{
    const QString directory = work_dir(message, suggestion, failure_suggestion);
    if (directory.isEmpty())
        return false;
    const auto write = [&directory](QTemporaryFile &file, const QStringList &entries) {
        file.setFileTemplate(QDir(directory).filePath(QStringLiteral("list-XXXXXX")));
        if (!file.open())
            return false;
        const QByteArray content = entries.join(QLatin1Char('\n')).toUtf8();
        const bool written = file.write(content) == content.size() && file.flush();
        file.close();
        return written;
    };
    for (const auto &list : {qMakePair(&include_file, &lists.includes), qMakePair(&exclude_file, &lists.excludes)}) {
        if (!write(*list.first, *list.second)) {
            message = unwritable_work_text(directory);
            suggestion = failure_suggestion;
            return false;
        }
        if (finish_if_interrupted())
            return false;
    }
    return true;
}

bool ZeTask_OsBackup::provide_tool(osbackup::CopyTool tool, QString &program, QString &message, QString &suggestion)
{
    const bool squashfs = tool == osbackup::CopyTool::Mksquashfs;
    const ZeDefine *define = ZeDefine::instance();
    program = squashfs ? define->mksquashfs_program() : define->rsync_program();
    if (!squashfs)
        log(ZeMetaType::Info, tr("Releasing the rsync backup tool..."));
    const ZeMetaType::ArchType arch = define->arch_type_from_string(processor_architecture());
    if (arch == ZeMetaType::AT_Any || arch == ZeMetaType::AT_Other)
        return true;
    // The system's tool serves whenever the program carries no prebuilt copy for this
    // processor.
    const QString resource = (squashfs ? mksquashfs_resource_prefix : rsync_resource_prefix) + define->arch_type_name(arch);
    if (!QFile::exists(resource))
        return true;

    const QString copy_suggestion = tr("Please check if you have the necessary permissions to write to the target location. If "
                                       "the problem persists, please contact support for assistance.");
    const QString directory = work_dir(message, suggestion, copy_suggestion);
    if (directory.isEmpty())
        return false;
    const QString copy = QDir(directory).filePath(squashfs ? mksquashfs_copy_name : rsync_copy_name);
    QFile::remove(copy);
    if (!QFile::copy(resource, copy)) {
        message = squashfs ? tr("mksquashfs builder fails to copy to target location.")
                           : tr("rsync backup tool fails to copy to target location.");
        suggestion = copy_suggestion;
        return false;
    }
    if (!QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                         | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther)) {
        message = squashfs ? tr("Unable to grant executable permissions to the mksquashfs builder.")
                           : tr("Unable to grant executable permissions to the rsync backup tool.");
        suggestion = tr("Please check the file permissions to ensure that the process has the necessary permissions to "
                        "modify the file. If the problem persists, please contact support for further assistance.");
        return false;
    }
    program = copy;
    return true;
}

bool ZeTask_OsBackup::mount_default_backup_partition(QString &message, QString &suggestion)
{
    const ZeDefine *define = ZeDefine::instance();
    const QString mount_point = define->backup_mount_point();
    ZeTaskProcess process(this);
    process.set_log_output(false);
    const QProcessEnvironment environment = ZeTaskProcess::inherited_environment();
    // Mounted or not, a partition that users may mount or unmount is never root's backup disk.
    const QString table_point = QDir::cleanPath(mount_point);
    const QString handed = ZeBackupMedium::table_refusal(table_point, ZeBackupMedium::table_options(table_point));
    if (!handed.isEmpty()) {
        message = tr("The backup partition at %1 is refused: %2.").arg(table_point, handed);
        suggestion = partition_suggestion();
        return false;
    }

    const int mounted = process.run(define->findmnt_program(),
                                    {QStringLiteral("--kernel"), QStringLiteral("--noheadings"), QStringLiteral("--output"),
                                     QStringLiteral("SOURCE"), mount_point},
                                    environment);
    if (finish_if_interrupted())
        return false;
    // Whoever mounted it, the partition is used only while it is root's own.
    if (mounted == 0)
        return is_root_partition(QString::fromLocal8Bit(process.standard_output()).trimmed(), message, suggestion);

    const int listed = process.run(define->findmnt_program(),
                                   {QStringLiteral("--fstab"), QStringLiteral("--noheadings"), QStringLiteral("--output"),
                                    QStringLiteral("SOURCE"), mount_point},
                                   environment);
    if (finish_if_interrupted())
        return false;
    if (listed != 0) {
        message = tr("No default backup partition in the system or other errors.");
        suggestion = tr("The system is unable to locate a default backup partition. Please contact support for assistance "
                        "with this issue.");
        return false;
    }
    // Only a KEY=value source (UUID=, LABEL=...) names the partition whatever device it sits
    // on; several fstab lines for the mount point leave it ambiguous.
    const QString source = QString::fromLocal8Bit(process.standard_output()).trimmed();
    if (source.isEmpty() || source.contains(QLatin1Char('\n')) || source.section(QLatin1Char('='), 1, 1).isEmpty()) {
        message = tr("Backup partition is not properly configured.");
        suggestion = tr("The backup partition configuration appears to be incorrect. Please contact support for further "
                        "assistance.");
        return false;
    }
    // Only a partition that is there and not yet mounted is prepared: anything else is said
    // by the failure or needs no word.
    log(ZeMetaType::Info, tr("Initializing system default backup partition..."));
    dev_t device = 0;
    QString device_path;
    if (!find_backup_partition(source, device, device_path, message, suggestion))
        return false;
    if (!QDir().mkpath(mount_point)) {
        message = tr("Unable to create system default backup partition directory.");
        suggestion = tr("The system is unable to create the backup partition directory. Please contact support for help "
                        "with this issue.");
        return false;
    }
    if (finish_if_interrupted())
        return false;
    // The device checked, never the tag again (another device may carry it by now), and
    // nothing on it runs or opens a device with root's rights, whatever the file-system table
    // says: the backup is data to copy.
    const int status = process.run(define->mount_program(),
                                   {QStringLiteral("-o"), QStringLiteral("nosuid,nodev,noexec"), QStringLiteral("--"), device_path,
                                    mount_point},
                                   environment);
    if (finish_if_interrupted())
        return false;
    if (status != 0) {
        message = tr("'mount' returns an error: ") + osbackup::process_error_text(process);
        suggestion = tr("The mount operation failed. Please contact support for assistance as there may be an issue with "
                        "the backup partition or system configuration.");
        return false;
    }
    // The run leaves the system as it found it: unmounted once it ends.
    ZeRuntime::instance()->declare_temporary_resource(mount_point, ZeMetaType::TRT_MOUNT);
    // What is mounted now is what was checked, or nothing stays.
    const int found = process.run(define->findmnt_program(),
                                  {QStringLiteral("--kernel"), QStringLiteral("--nofsroot"), QStringLiteral("--noheadings"),
                                   QStringLiteral("--output"), QStringLiteral("SOURCE"), mount_point},
                                  environment);
    const QString mounted_source = QString::fromLocal8Bit(process.standard_output()).trimmed().section(QLatin1Char('\n'), -1);
    struct stat mounted_device;
    const bool checked = found == 0 && ::stat(QFile::encodeName(mounted_source).constData(), &mounted_device) == 0
                         && S_ISBLK(mounted_device.st_mode) && mounted_device.st_rdev == device;
    if (checked && is_root_partition(source, message, suggestion))
        return true;
    if (!checked) {
        message = tr("The backup partition %1 is refused: the device mounted is not the one checked.").arg(source);
        suggestion = partition_suggestion();
    }
    ZeTaskProcess umount(nullptr);
    umount.run(define->umount_program(), {QStringLiteral("--"), mount_point}, environment);
    ZeRuntime::instance()->withdraw_temporary_resource(mount_point);
    return false;
}

bool ZeTask_OsBackup::probe_devices_for(const QString &source, QStringList &carriers)
{
    const ZeDefine *define = ZeDefine::instance();
    QFile partitions(define->proc_partitions_path());
    const QList<QByteArray> lines = partitions.open(QIODevice::ReadOnly) ? partitions.readAll().split('\n') : QList<QByteArray>();
    // Every device is read afresh for the tag: a user's stick may carry the partition's uuid
    // as well, and blkid's cache or the first match would not tell. One at a time, each within
    // its wait: a loop device over a file on a user's FUSE mount may never answer, and holds
    // up none of the others.
    ZeTaskProcess blkid(this);
    blkid.set_log_output(false);
    blkid.set_time_limit(define->device_probe_wait_msecs());
    // Lines of "major minor blocks name" after a heading; a "/" in a name is written "!".
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        bool numbered = false;
        fields.value(0).toUInt(&numbered);
        if (fields.size() != 4 || !numbered)
            continue;
        const QString device = QStringLiteral("/dev/") + QString::fromLocal8Bit(fields.at(3)).replace(QLatin1Char('!'), QLatin1Char('/'));
        const int status = blkid.run(define->blkid_program(),
                                     {QStringLiteral("-c"), QStringLiteral("/dev/null"), QStringLiteral("-o"), QStringLiteral("device"),
                                      QStringLiteral("-t"), source, QStringLiteral("--"), device},
                                     ZeTaskProcess::english_environment());
        if (finish_if_interrupted())
            return false;
        if (status == ZeTaskProcess::timed_out)
            log(ZeMetaType::Warning, tr("%1 did not answer the probe for the backup partition within %2 seconds and was left out.")
                                         .arg(device)
                                         .arg(define->device_probe_wait_msecs() / 1000.0));
        else if (status == 0)
            carriers << QString::fromLocal8Bit(blkid.standard_output()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    return true;
}

bool ZeTask_OsBackup::find_backup_partition(const QString &source, dev_t &device, QString &path, QString &message,
                                            QString &suggestion)
{
    QStringList candidates;
    if (!probe_devices_for(source, candidates))
        return false;
    suggestion = partition_suggestion();
    if (candidates.isEmpty()) {
        message = tr("No device carries the backup partition %1.").arg(source);
        return false;
    }
    const ZeBackupMedium medium;
    QStringList accepted;
    QString refusal;
    for (const QString &candidate : candidates) {
        struct stat info;
        const QString reason = ::stat(QFile::encodeName(candidate).constData(), &info) != 0 || !S_ISBLK(info.st_mode)
                                   ? tr("%1 is not a block device").arg(candidate)
                                   : medium.device_refusal(info.st_rdev);
        if (!reason.isEmpty()) {
            log(ZeMetaType::Warning, tr("Not the backup partition %1: %2.").arg(source, reason));
            if (refusal.isEmpty())
                refusal = reason;
            continue;
        }
        accepted << candidate;
        device = info.st_rdev;
    }
    if (accepted.size() > 1) {
        message = tr("The backup partition %1 is refused: more than one device carries it (%2).").arg(source, accepted.join(QStringLiteral(", ")));
        return false;
    }
    if (accepted.isEmpty()) {
        message = tr("The backup partition %1 is refused: %2.").arg(source, refusal);
        return false;
    }
    path = accepted.first();
    message.clear();
    suggestion.clear();
    return true;
}

bool ZeTask_OsBackup::is_root_partition(const QString &source, QString &message, QString &suggestion)
{
    const QString reason = ZeBackupMedium().location_refusal(ZeDefine::instance()->backup_mount_point());
    if (reason.isEmpty())
        return true;
    message = tr("The backup partition %1 is refused: %2.").arg(source, reason);
    suggestion = partition_suggestion();
    return false;
}

QString ZeTask_OsBackup::partition_suggestion()
{
    return tr("Nothing was changed. The backup partition must be a fixed disk of this computer that only root attaches and "
              "mounts: on a medium another user controls, that user could read root's backups, or bring files that would "
              "run with root's rights. Please contact support for assistance.");
}

bool ZeTask_OsBackup::mount_backup_image(QString &message, QString &suggestion)
{
    const QString retry_suggestion = tr("Please restart the system and try to install again. If the problem persists, please "
                                        "contact support for assistance.");
    if (work_dir(message, suggestion, retry_suggestion).isEmpty())
        return false;
    const QString directory = image_mount_dir();
    if (::mkdir(QFile::encodeName(directory).constData(), 0700) != 0 && errno != EEXIST) {
        message = tr("The temporary mount directory cannot be created: %1: %2")
                      .arg(directory, QString::fromLocal8Bit(std::strerror(errno)));
        suggestion = retry_suggestion;
        return false;
    }
    if (finish_if_interrupted())
        return false;
    // The image is checked, proved and mounted as one open file: whatever becomes of its name
    // meanwhile, the loop device reads the file that was looked at. Whoever may change the
    // image may choose what root copies onto the system.
    const int image = ::open(QFile::encodeName(d->path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    struct stat info;
    if (image < 0 || ::fstat(image, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != 0
        || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        if (image >= 0)
            ::close(image);
        message = tr("The backup image may have been changed by someone other than root: %1").arg(d->path);
        suggestion = tr("Nothing was restored. A backup image must belong to root and be writable by root alone. Please contact "
                        "support for assistance.");
        return false;
    }
    const ZeBackupSeal::Check proof = ZeBackupSeal().check_image(image, d->path);
    if (!osbackup::is_as_written(proof, d->path, message, suggestion)) {
        ::close(image);
        return false;
    }
    ZeLoopDevice device;
    const int failure = device.attach(image);
    ::close(image);
    if (failure != 0) {
        message = tr("No loop device could be set up for the image: %1").arg(QString::fromLocal8Bit(std::strerror(failure)));
        suggestion = tr("The mount operation failed. Please contact support for assistance.");
        return false;
    }
    ZeTaskProcess process(this);
    process.set_log_output(false);
    // Read-only, and nothing on it can gain privileges: the image is data to copy from.
    const int status = process.run(ZeDefine::instance()->mount_program(),
                                   {QStringLiteral("-t"), QStringLiteral("squashfs"), QStringLiteral("-o"),
                                    QStringLiteral("ro,nosuid,nodev,noexec"), QStringLiteral("--"), device.path(), directory},
                                   ZeTaskProcess::inherited_environment());
    if (finish_if_interrupted())
        return false;
    if (status != 0) {
        message = tr("'mount' returns an error: ") + osbackup::process_error_text(process);
        suggestion = tr("The mount operation failed. Please contact support for assistance.");
        return false;
    }
    return true;
}

bool ZeTask_OsBackup::unmount_backup_image(QString &message, QString &suggestion)
{
    const QString directory = image_mount_dir();
    if (directory.isEmpty() || !QFileInfo(directory).isDir())
        return true;
    // Runs also after a stop request, so its commands are not bound to the task: an
    // interrupted run must still leave nothing mounted.
    const ZeDefine *define = ZeDefine::instance();
    ZeTaskProcess process(nullptr);
    const QProcessEnvironment environment = ZeTaskProcess::inherited_environment();
    const int mounted = process.run(define->findmnt_program(),
                                    {QStringLiteral("--kernel"), QStringLiteral("--noheadings"), QStringLiteral("--output"),
                                     QStringLiteral("SOURCE"), directory},
                                    environment);
    if (mounted == 0 && process.run(define->umount_program(), {QStringLiteral("--"), directory}, environment) != 0) {
        message = tr("'umount' returns an error: ") + osbackup::process_error_text(process);
        suggestion = tr("The umount operation failed. Please contact support for assistance.");
        return false;
    }
    // rmdir, not a recursive removal: should the unmount have left anything there, it stays.
    if (!QDir().rmdir(directory)) {
        message = tr("The old temporary mount directory cannot be deleted.");
        suggestion = tr("Please restart the system and try to install again. If the problem persists, please contact "
                        "support for assistance.");
        return false;
    }
    return true;
}

bool ZeTask_OsBackup::run_sync(QString &message, QString &suggestion)
{
    ZeTaskProcess process(this);
    const int status = process.run(osbackup::sync_program(), QStringList(), ZeTaskProcess::inherited_environment());
    if (finish_if_interrupted())
        return false;
    if (status != 0) {
        message = tr("'sync' returns an error: ") + osbackup::process_error_text(process);
        suggestion = tr("The sync command failed to complete successfully. Please try running the 'sync' command manually or "
                        "contact support for further assistance.");
        return false;
    }
    return true;
}

void ZeTask_OsBackup::log_partial_transfer(const ZeTaskProcess &rsync)
{
    const QString error = QString::fromLocal8Bit(rsync.standard_error()).trimmed();
    if (!error.isEmpty())
        log(ZeMetaType::Warning, error);
}

namespace osbackup {

QString sync_program()
{
    return QStringLiteral("sync");
}

QString process_error_text(const ZeTaskProcess &process)
{
    QByteArray bytes = process.standard_error();
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    const QString error = QString::fromLocal8Bit(bytes);
    return error.trimmed().isEmpty() ? process.error_text() : error;
}

QString run_directory_of(const QString &tree)
{
    const QFileInfo info(QDir::cleanPath(tree));
    const QString run_name = QFileInfo(info.path()).fileName();
    if (info.fileName() != QDir(ZeDefine::instance()->data_root()).dirName() || !run_name.startsWith(QLatin1Char('{'))
        || QUuid(run_name).isNull())
        return QString();
    return info.path();
}

QString backup_location_of(const QString &path)
{
    const QString run_directory = run_directory_of(path);
    return QFileInfo(run_directory.isEmpty() ? QDir::cleanPath(path) : run_directory).path();
}

bool is_path_within(const QString &path, const QString &directory)
{
    if (directory == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    return path == directory || path.startsWith(directory + QLatin1Char('/'));
}

bool is_rsync_success(int status)
{
    return status == 0 || status == rsync_partial_transfer || status == 24;
}

bool parse_rsync_transferred_size(const QByteArray &output, quint64 &bytes)
{
    const QStringList lines = QString::fromLocal8Bit(output).trimmed().split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (!line.startsWith(QLatin1String("Total transferred file size:")))
            continue;
        const QString value = line.section(QLatin1Char(':'), 1, 1, QString::SectionSkipEmpty).trimmed();
        bool ok = false;
        bytes = value.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty).remove(QLatin1Char(',')).toULongLong(&ok);
        return ok;
    }
    return false;
}

bool parse_rsync_new_entries(const QByteArray &output, quint64 &entries)
{
    const QStringList lines = QString::fromLocal8Bit(output).split(QLatin1Char('\n'));
    // The number behind a label, its thousands separated by commas: "reg: 1,234".
    const auto count_after = [](const QString &text, const QString &label, quint64 &count) {
        static const QRegularExpression number(QStringLiteral("^\\s*([0-9][0-9,]*)"));
        const int start = text.indexOf(label);
        const QRegularExpressionMatch match = start < 0 ? QRegularExpressionMatch() : number.match(text.mid(start + label.size()));
        bool ok = false;
        count = match.captured(1).remove(QLatin1Char(',')).toULongLong(&ok);
        return ok;
    };
    quint64 files = 0;
    quint64 regular = 0;
    quint64 transferred = 0;
    bool files_found = false;
    bool transferred_found = false;
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("Number of files:"))) {
            files_found = count_after(line, QStringLiteral("Number of files:"), files);
            if (!count_after(line, QStringLiteral("reg:"), regular))
                regular = 0;
        } else if (line.startsWith(QLatin1String("Number of regular files transferred:"))) {
            transferred_found = count_after(line, QStringLiteral("Number of regular files transferred:"), transferred);
        }
    }
    if (!files_found || !transferred_found || regular > files)
        return false;
    // A regular file left unchanged since the snapshot linked against becomes a hard link, which
    // takes no inode; everything else takes one.
    entries = files - regular + transferred;
    return true;
}

QString progress_percent(quint64 done, quint64 total)
{
    if (total == 0 || done >= total)
        return QStringLiteral("100.00");
    return QString::number(double(done) * 100.0 / double(total), 'f', 2);
}

// Both tools redraw their counters with carriage returns and end with a line feed, so the
// newest record is the last non-empty piece between either.
static QString last_record(const QByteArray &output)
{
    const QStringList records = QString::fromLocal8Bit(output).split(QRegularExpression(QStringLiteral("[\r\n]")),
                                                                     Qt::SkipEmptyParts);
    for (auto it = records.crbegin(); it != records.crend(); ++it) {
        const QString record = it->trimmed();
        if (!record.isEmpty())
            return record;
    }
    return QString();
}

QString rsync_progress_line(const QByteArray &output, quint64 needed_size)
{
    const QString record = last_record(output);
    if (record.isEmpty())
        return QString();
    bool ok = false;
    const quint64 done = record.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty).remove(QLatin1Char(',')).toULongLong(&ok);
    if (!ok)
        return QString();
    const ZeDefine *define = ZeDefine::instance();
    return ZeTask_OsBackup::tr("[%1%] Backing up... (%2 / %3)")
        .arg(progress_percent(done, needed_size), define->human_size_text(define->human_size_from_bytes(double(done))),
             define->human_size_text(define->human_size_from_bytes(double(needed_size))));
}

QString mksquashfs_progress_line(const QByteArray &output)
{
    const QString record = last_record(output);
    if (record.isEmpty())
        return QString();
    const int start = record.indexOf(QLatin1String("] "));
    if (start < 0)
        return QString();
    QString counter = record.mid(start + 2);
    const int end = counter.indexOf(QLatin1String("] "));
    if (end >= 0)
        counter.truncate(end);
    const QStringList parts = counter.trimmed().section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty)
                                  .split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.size() != 2)
        return QString();
    bool done_ok = false;
    bool total_ok = false;
    const quint64 done = parts.at(0).toULongLong(&done_ok);
    const quint64 total = parts.at(1).toULongLong(&total_ok);
    if (!done_ok || !total_ok)
        return QString();
    return ZeTask_OsBackup::tr("[%1%] Backing up... (%2 / %3)")
        .arg(progress_percent(done, total), QString::number(done), QString::number(total));
}

}

}
