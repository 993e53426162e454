#include "zetask_osbackup_p.h"

#include "deb822/deb822.h"
#include "deb822/deb822config.h"
#include "deb822/deb822records.h"
#include "deb822/zepackagefiles.h"
#include "files/zerootdirectory.h"
#include "files/zetaskrunners.h"
#include "task/fitting/zetask_deb822dependencyfittingv2.h"
#include "task/zerollbackending.h"
#include "zedefine.h"
#include "zereinstallorder.h"
#include "zerestoreroom.h"
#include "zetaskprocess.h"
#include "zeutility.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

namespace zemo {

using RestoreStage = ZeTask_OsBackupPrivate::RestoreStage;

namespace {

// Directories that a backup can never be, whatever they hold.
const QStringList system_roots = {QStringLiteral("/"),     QStringLiteral("/etc"),  QStringLiteral("/usr"),
                                  QStringLiteral("/var"),  QStringLiteral("/boot"), QStringLiteral("/opt"),
                                  QStringLiteral("/srv"),  QStringLiteral("/home"), QStringLiteral("/root"),
                                  QStringLiteral("/bin"),  QStringLiteral("/sbin")};

QString first_component(const QString &path)
{
    return QDir::cleanPath(path.trimmed()).section(QLatin1Char('/'), 1, 1);
}

// A file that lives in memory alone, to be opened anew by its name while this process holds it:
// it needs no room on any disk.
class MemoryFile
{
public:
    explicit MemoryFile(const QByteArray &content)
        : m_fd(::memfd_create("zemo-restore-list", MFD_CLOEXEC))
    {
        qint64 written = 0;
        while (m_fd >= 0 && written < content.size()) {
            const ssize_t count = ::write(m_fd, content.constData() + written, size_t(content.size() - written));
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0) {
                m_error = errno;
                ::close(m_fd);
                m_fd = -1;
                break;
            }
            written += count;
        }
        if (m_fd < 0 && m_error == 0)
            m_error = errno;
    }
    ~MemoryFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    MemoryFile(const MemoryFile &) = delete;
    MemoryFile &operator=(const MemoryFile &) = delete;

    bool is_valid() const { return m_fd >= 0; }
    QString error_text() const { return QString::fromLocal8Bit(std::strerror(m_error)); }
    // Opening it anew starts at its beginning.
    QString path() const { return QStringLiteral("/proc/%1/fd/%2").arg(QCoreApplication::applicationPid()).arg(m_fd); }

private:
    int m_fd = -1;
    int m_error = 0;
};

}

bool ZeTask_OsBackup::restore_from_backup(QString &message, QString &suggestion)
{
    return restore(false, message, suggestion);
}

bool ZeTask_OsBackup::restore_skip_sensitive_files(QString &message, QString &suggestion)
{
    return restore(true, message, suggestion);
}

bool ZeTask_OsBackup::restore(bool skip_sensitive_files, QString &message, QString &suggestion)
{
    const ZeDefine *define = ZeDefine::instance();
    d->restore_stage = RestoreStage::Unchanged;
    d->restored_packages = false;
    d->restored_files = false;
    d->restored_without_deleting = false;
    d->backup_refused = false;
    d->packages_left_broken.clear();
    d->packages_beyond_backup.clear();
    d->restored_dpkg_database = false;
    d->dpkg_records_left.clear();
    d->dpkg_records_missing = false;
    d->full_directory.clear();
    // Only root may have chosen what a restore copies onto the system as root: a backup in a
    // folder that anyone else may change is no way back, whatever it holds. The tree is used
    // by its path only once the walk has opened it, for then nobody else may lead that path
    // elsewhere; a folder the walk found missing stays missing even if it is there a moment
    // later, since whoever may write the directory above it (a temporary directory) may have
    // just made it.
    const bool image_path = d->path.endsWith(define->image_suffix());
    const ZeRootDirectory folder(image_path ? QFileInfo(d->path).path() : d->path, osbackup::backup_location_of(d->path));
    log(ZeMetaType::Info, tr("Checking the backup: %1").arg(d->path));
    // The default partition was checked as it was mounted.
    if (!d->under_backup_mount && !is_root_medium(folder.path(), true, message, suggestion)) {
        d->backup_refused = true;
        return false;
    }
    if (!folder.is_open())
        return refuse_unopened_backup(folder, image_path, message, suggestion);
    QString source;
    if (image_path) {
        if (!QFileInfo(d->path).isFile())
            return refuse_missing_backup(true, message, suggestion);
        // The mount point lies in root's work directory: where that has no room, the image is
        // not at fault and the way back stays for once there is. Past it, an image others may
        // change, or one unlike the image root wrote, is refused.
        if (!mount_backup_image(message, suggestion)) {
            const bool mount_point_made = QFileInfo(image_mount_dir()).isDir();
            d->backup_refused = mount_point_made && !is_interruption_requested();
            if (!mount_point_made)
                message = unchanged_text(message, is_out_of_room(message) ? ZeDefine::instance()->root_work_dir() : QString());
            return false;
        }
        if (finish_if_interrupted())
            return false;
        source = image_mount_dir() + QLatin1Char('/');
    } else {
        if (finish_if_interrupted())
            return false;
        source = folder.path();
        if (!osbackup::is_as_written(ZeBackupSeal().check_tree(source), d->path, message, suggestion)) {
            d->backup_refused = true;
            return false;
        }
    }

    // Nothing changes before the backup has shown that it holds what its record says.
    osbackup::BackupRecord record;
    const osbackup::ManifestState manifest = osbackup::read_manifest(source, record);
    if (!is_trusted_record(source, manifest, record, message, suggestion)) {
        d->backup_refused = true;
        return false;
    }
    const bool recorded = manifest == osbackup::ManifestState::Valid;
    if (manifest == osbackup::ManifestState::Missing && !directory_has_entries(source))
        return true;

    const QString store = QDir(source).filePath(define->package_store_name());
    const osbackup::BackupRecord *used_record = recorded ? &record : nullptr;
    const osbackup::TransferLists lists = restore_lists(source, used_record, skip_sensitive_files);
    QString rsync;
    if (!check_before_restore(source, store, lists, used_record, rsync, message, suggestion))
        return false;
    note_ending_reference(store);
    if (finish_if_interrupted())
        return false;
    if (!restore_package_environment(store, message, suggestion) || !restore_files(source, lists, used_record, rsync, message, suggestion)
        || !run_sync(message, suggestion)) {
        if (!is_interruption_requested())
            describe_unfinished_restore(store, !lists.includes.isEmpty(), message, suggestion);
        return false;
    }
    // What dpkg and the package set show decides, not the way the restore went: a package the
    // installation added that is still there, or one dpkg left unfinished, keeps the backup
    // for another try. A backup without packages never promised them, but a system with a
    // package dpkg left unfinished is no restored system either: what was put back is told
    // beside it. What differs beyond the backup's store is told too; another try would not
    // change it.
    ZeRollbackEnding ending(this, store);
    measure_packages(ending);
    if (finish_if_interrupted())
        return false;
    // Once dpkg has finished what it left pending, its records of the packages put back are
    // as they were before the installation.
    if (d->restored_packages) {
        put_back_dpkg_records(store);
        if (finish_if_interrupted())
            return false;
    }
    if (ending.left_undone()) {
        // What was put back, then what is not as before and the way out.
        QStringList told;
        if (!d->restored_packages) {
            if (d->restored_files)
                told << tr("The files were put back.");
            told << restore_notes();
        }
        message = (told << ending.message(d->way_back_uuid)).join(QLatin1Char(' '));
        suggestion = ZeRollbackEnding::suggestion();
        return false;
    }
    // dpkg's records decide what its next upgrade does with the administrator's edits: without
    // them the system is not as before, and the backup, which keeps them, stays for another try.
    if (!d->dpkg_records_left.isEmpty()) {
        message = tr("The software packages were put back, but not dpkg's records of them. %1 %2")
                      .arg(d->dpkg_records_left, way_out_text(QString()));
        suggestion = unfinished_suggestion();
        return false;
    }
    d->packages_beyond_backup = ending.message(d->way_back_uuid);
    if (d->restored_packages)
        note_packages_left_broken();
    log(ZeMetaType::Info, tr("Restore is complete, please restart the operating system as soon as possible for the changes to take "
                             "effect."));

    if (d->clean_after_restore) {
        QString clean_message;
        QString clean_suggestion;
        // The system is restored whatever happens to the backup now: a backup that stays is
        // reported, not turned into a failed restore.
        if (!clean_backup(clean_message, clean_suggestion)) {
            if (is_interruption_requested())
                return false;
            log(ZeMetaType::Warning, clean_message);
        }
    }
    return true;
}

bool ZeTask_OsBackup::refuse_unopened_backup(const ZeRootDirectory &folder, bool image, QString &message, QString &suggestion)
{
    // A backup that is not there is missing, whatever folder it was to lie in: its path is asked
    // for the words alone.
    if (folder.is_missing() || !QFileInfo::exists(d->path))
        return refuse_missing_backup(image, message, suggestion);
    is_root_folder(folder, false, message, suggestion);
    suggestion = tr("Nothing was restored. A backup is used only from folders that belong to root and that no other user may "
                    "write to. Please contact support for assistance.");
    d->backup_refused = true;
    return false;
}

bool ZeTask_OsBackup::refuse_missing_backup(bool image, QString &message, QString &suggestion)
{
    message = tr("Missing Backup Data.");
    suggestion = image ? tr("The backup data is missing. This could be due to accidental deletion or disk removal. Please check if "
                            "the backup disk is properly connected or if the backup data was accidentally deleted. If you are "
                            "unsure, contact support for assistance.")
                       : tr("The backup directory is missing. This could be due to accidental deletion or disk removal. Please "
                            "check if the backup disk is properly connected or if the backup directory was accidentally "
                            "deleted. If you are unsure, contact support for assistance.");
    d->backup_refused = true;
    return false;
}

bool osbackup::is_as_written(ZeBackupSeal::Check check, const QString &backup, QString &message, QString &suggestion)
{
    switch (check) {
    case ZeBackupSeal::Check::Unsealed:
    case ZeBackupSeal::Check::Matches:
        return true;
    case ZeBackupSeal::Check::RecordMissing:
        message = ZeTask_OsBackup::tr("The backup has lost the record of its contents that it had when root made it: %1")
                      .arg(manifest_path(backup));
        break;
    case ZeBackupSeal::Check::Changed:
        message = ZeTask_OsBackup::tr("The backup is not the one root wrote: it was changed after it was made: %1").arg(backup);
        break;
    case ZeBackupSeal::Check::Unreadable:
        message = ZeTask_OsBackup::tr("The backup cannot be checked against what root keeps of it: %1").arg(backup);
        break;
    }
    suggestion = ZeTask_OsBackup::tr("Nothing was restored. Root keeps, apart from every backup it makes, what the backup then "
                                     "held; a backup that no longer holds just that may bring back files of someone else's "
                                     "with root's rights. Please contact support for assistance.");
    return false;
}

bool ZeTask_OsBackup::is_trusted_record(const QString &source, osbackup::ManifestState state, const osbackup::BackupRecord &record,
                                        QString &message, QString &suggestion)
{
    const QString manifest = osbackup::manifest_path(source);
    const QString untouched = tr("Nothing was restored. The backup may be damaged or may not have been made by this program. "
                                 "Please contact support for assistance.");
    switch (state) {
    case osbackup::ManifestState::Damaged:
        message = tr("The backup's record of its contents cannot be read: %1").arg(manifest);
        suggestion = untouched;
        return false;
    case osbackup::ManifestState::Incomplete:
        message = tr("The backup was never completed: %1").arg(d->path);
        suggestion = tr("Nothing was restored. The backup was cut short while it was being made and holds only part of what it "
                        "was to hold. Please contact support for assistance.");
        return false;
    case osbackup::ManifestState::Valid: {
        QString unconfirmed = osbackup::first_unconfirmed_include(source, record);
        // Without its store the backup cannot put the packages back.
        if (unconfirmed.isEmpty() && !osbackup::holds_recorded_store(source, record))
            unconfirmed = QDir::cleanPath(d->path + record.store.path);
        if (unconfirmed.isEmpty())
            return true;
        // Restoring a path deletes there whatever the backup lacks.
        message = tr("The backup does not hold all that its record names: %1").arg(unconfirmed);
        suggestion = untouched;
        return false;
    }
    default:
        return true;
    }
}

osbackup::TransferLists ZeTask_OsBackup::restore_lists(const QString &source, const osbackup::BackupRecord *record,
                                                       bool skip_sensitive_files) const
{
    const ZeDefine *define = ZeDefine::instance();
    osbackup::TransferLists lists;
    if (record) {
        lists = record->lists;
    } else {
        // Without a record nothing tells what the backup copied whole: all it holds comes back,
        // and nothing is deleted.
        const QStringList held = QDir(source).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                        QDir::Name);
        for (const QString &name : held) {
            if (name != define->package_store_name() && name != define->backup_manifest_name())
                lists.includes << QLatin1Char('/') + name;
        }
    }
    if (lists.includes.isEmpty())
        return lists;
    // Patterns are matched from the root of the transfer, which is the backup itself: its
    // package store and its record lie there. The protective excludes hold whatever the backup
    // holds, so a rollback never rewinds the history, the logs or, when asked, the system's
    // accounts and identity; excluded paths are also never deleted.
    lists.excludes << QLatin1Char('/') + define->package_store_name() << QLatin1Char('/') + define->backup_manifest_name()
                   << (skip_sensitive_files ? define->sensitive_exclude_paths() : define->backup_exclude_paths());
    exclude_own_places(lists, d->path);
    return lists;
}

bool ZeTask_OsBackup::check_before_restore(const QString &source, const QString &store, const osbackup::TransferLists &lists,
                                           const osbackup::BackupRecord *record, QString &rsync, QString &message,
                                           QString &suggestion)
{
    const ZeDefine *define = ZeDefine::instance();
    const bool packages = directory_has_entries(store);
    if (!lists.includes.isEmpty() && !provide_tool(osbackup::CopyTool::Rsync, rsync, message, suggestion))
        return false;
    // The programs the restore runs, found before the first change rather than missed after it,
    // and before dpkg reads the backup's packages: a dpkg that cannot run tells nothing of them.
    QStringList programs{osbackup::sync_program()};
    if (packages)
        programs << define->dpkg_program() << define->dpkg_query_program();
    if (!lists.includes.isEmpty())
        programs << rsync;
    for (const QString &program : qAsConst(programs)) {
        if (QStandardPaths::findExecutable(program).isEmpty() && !QFileInfo(program).isExecutable()) {
            message = unchanged_text(tr("The program %1 that the restore runs cannot be found.").arg(program));
            suggestion = unfinished_suggestion();
            return false;
        }
    }
    ZeRestoreRoom room(this);
    if (packages) {
        QString list_error;
        const QString list = QDir(store).filePath(define->new_package_list_name());
        ZeRollbackEnding::added_packages(list, nullptr, &list_error);
        if (!list_error.isEmpty()) {
            message = tr("File cannot be opened: ") + list;
            suggestion = tr("Installation program cannot read the target location file. Please check the read/write permissions "
                            "for this location file and try rebuilding.");
            return false;
        }
        // dpkg must be able to read every package whole before the first one goes.
        for (const QString &file : QDir(store).entryList({QStringLiteral("*.deb")}, QDir::Files | QDir::Hidden, QDir::Name)) {
            const QString deb = QDir(store).filePath(file);
            ZePackageData package;
            QString error;
            // Its control data read as the ending reads it (a template that cannot be read is
            // no fault), then read whole by dpkg.
            const bool readable = Deb822::parse_deb_file(deb, &package, &error);
            if (readable)
                error.clear();
            if (!readable || !room.add_package(deb, error)) {
                if (finish_if_interrupted())
                    return false;
                message = tr("The backup's package cannot be read: %1 (%2)").arg(deb, error);
                suggestion = tr("Nothing was restored. The backup may be damaged. Please contact support for assistance.");
                d->backup_refused = true;
                return false;
            }
        }
        // And dpkg's records of them, which the restore puts back once they are reinstalled.
        QList<Deb822Record> records;
        QString records_error;
        if (!Deb822Records::load(QDir(store).filePath(define->package_records_name()), &records, &records_error)) {
            message = tr("The backup's record of dpkg's database cannot be read: %1").arg(records_error);
            suggestion = tr("Nothing was restored. The backup may be damaged. Please contact support for assistance.");
            d->backup_refused = true;
            return false;
        }
        if (!d->debconf->is_listening()) {
            message = unchanged_text(tr("The questions of the packages' scripts cannot be answered: no socket could be made in "
                                        "%1.")
                                         .arg(QFileInfo(QFileInfo(d->debconf->socket_path()).path()).path()));
            suggestion = unfinished_suggestion();
            return false;
        }
    }
    if (!lists.includes.isEmpty()) {
        if (!room.add_files(source, lists.includes, exclusion_test(lists), record ? record->taken : 0)) {
            if (finish_if_interrupted())
                return false;
            message = unchanged_text(tr("The room the restore needs could not be measured: the backup %1 or the system could not "
                                        "be read whole.")
                                         .arg(d->path));
            suggestion = unfinished_suggestion();
            return false;
        }
    }
    ZeRestoreRoom::Shortage shortage;
    if (!room.find_shortage(shortage))
        return true;
    const auto size_text = [define](quint64 bytes) { return define->human_size_text(define->human_size_from_bytes(double(bytes))); };
    if (!shortage.unmeasured.isEmpty())
        message = tr("The room on %1 could not be measured: %2.").arg(shortage.directory, shortage.unmeasured);
    else if (shortage.inodes)
        message = tr("No space left to restore the system in %1: the restore makes up to %2 files there, and %3 more fit.")
                      .arg(shortage.directory)
                      .arg(shortage.needed)
                      .arg(shortage.available);
    else
        message = tr("No space left to restore the system in %1: the restore writes up to %2 there, and %3 are free.")
                      .arg(shortage.directory, size_text(shortage.needed), size_text(shortage.available));
    message = unchanged_text(message, shortage.directory);
    suggestion = unfinished_suggestion();
    log(ZeMetaType::Error, message);
    return false;
}

std::function<bool(const QString &)> ZeTask_OsBackup::exclusion_test(const osbackup::TransferLists &lists)
{
    QStringList excluded;
    for (const QString &exclude : lists.excludes)
        excluded << QDir::cleanPath(exclude);
    return [excluded](const QString &path) {
        return std::any_of(excluded.cbegin(), excluded.cend(),
                           [&path](const QString &exclude) { return osbackup::is_path_within(path, exclude); });
    };
}

bool ZeTask_OsBackup::restore_files(const QString &source, const osbackup::TransferLists &lists,
                                    const osbackup::BackupRecord *record, const QString &program, QString &message,
                                    QString &suggestion)
{
    if (lists.includes.isEmpty()) {
        d->restore_stage = RestoreStage::FilesPutBack;
        return true;
    }
    d->restored_files = true;
    log(ZeMetaType::Info, tr("Begin the restore process for critical system data."));
    if (!record) {
        d->restored_without_deleting = true;
        log(ZeMetaType::Warning, tr("The backup carries no record of its contents: everything it holds is restored, and nothing "
                                    "is deleted."));
    }
    // dpkg's database among the paths brings the package set back with it.
    const QString dpkg_database = QFileInfo(ZeDefine::instance()->dpkg_status_path()).path();
    if (std::any_of(lists.includes.cbegin(), lists.includes.cend(),
                    [&](const QString &include) { return osbackup::is_path_within(dpkg_database, QDir::cleanPath(include)); })) {
        d->restored_packages = true;
        d->restored_dpkg_database = true;
    }
    if (finish_if_interrupted())
        return false;
    log(ZeMetaType::Info, tr("Data restoration in progress..."));
    d->restore_stage = RestoreStage::CopyingFiles;

    // rsync takes a file of the same size and modification time for unchanged, which a
    // reproducible build or a careful tool may well give a changed file. The kernel alone sets
    // a change time: whatever changed since the copy began is copied back regardless. A backup
    // that does not say when it was taken is compared by content instead.
    if (record) {
        bool complete = true;
        const QStringList changed = changed_files_since(lists, record->taken, complete);
        // What could not be read is compared by content.
        QStringList mode{QStringLiteral("-aAHXr"), QStringLiteral("--delete")};
        if (!complete) {
            log(ZeMetaType::Warning, tr("Not every file could be told changed or not since the backup: the files are compared by "
                                        "their content."));
            mode << QStringLiteral("--checksum");
        }
        if (!changed.isEmpty()) {
            const osbackup::TransferLists changed_lists{changed, lists.excludes};
            if (!run_restore_transfer(program, changed_lists, {QStringLiteral("-aAHX"), QStringLiteral("--ignore-times")}, source,
                                      QLatin1Char('\0'), message, suggestion))
                return false;
        }
        if (!run_restore_transfer(program, lists, mode, source, QLatin1Char('\n'), message, suggestion))
            return false;
    } else if (!run_restore_transfer(program, lists, {QStringLiteral("-aAHXr"), QStringLiteral("--checksum")}, source,
                                     QLatin1Char('\n'), message, suggestion)) {
        return false;
    }
    d->restore_stage = RestoreStage::FilesPutBack;
    return true;
}

QStringList ZeTask_OsBackup::changed_files_since(const osbackup::TransferLists &lists, qint64 taken, bool &complete) const
{
    const std::function<bool(const QString &)> is_excluded = exclusion_test(lists);
    // rsync names a file of the list even below an excluded directory: the list leaves such
    // files out itself.
    QStringList changed;
    for (const QString &include : lists.includes) {
        const bool walked = osbackup::walk_tree(include, [&](const QString &path, const struct stat &info) {
            if (is_excluded(path))
                return false;
            if (!S_ISDIR(info.st_mode) && info.st_ctime >= taken)
                changed << path;
            return true;
        });
        complete = complete && walked;
    }
    return changed;
}

bool ZeTask_OsBackup::run_restore_transfer(const QString &program, const osbackup::TransferLists &lists, const QStringList &mode,
                                           const QString &source, QChar separator, QString &message, QString &suggestion)
{
    // The sources reach rsync on its standard input from memory, the excludes as arguments: a
    // restore that has begun to change the system must not stop for want of room in a
    // directory. rsync resolves the names of the files it reads itself, so a file in memory
    // reaches it only as its input.
    const MemoryFile include_file(lists.includes.join(separator).toUtf8());
    if (!include_file.is_valid()) {
        message = tr("The list of what to restore could not be handed to rsync: %1").arg(include_file.error_text());
        suggestion = unfinished_suggestion();
        return false;
    }
    QStringList arguments = mode;
    arguments << QStringLiteral("--info=progress2") << QStringLiteral("--ignore-missing-args");
    if (separator == QLatin1Char('\0'))
        arguments << QStringLiteral("--from0");
    arguments << QStringLiteral("--files-from=-");
    for (const QString &exclude : lists.excludes)
        arguments << QStringLiteral("--exclude=") + exclude;
    arguments << source << ZeDefine::instance()->root_dir();

    ZeTaskProcess rsync(this);
    rsync.set_without_users_mounts(true);
    rsync.set_log_output(false);
    rsync.set_standard_input_file(include_file.path());
    const int status = rsync.run(program, arguments, ZeTaskProcess::english_environment());
    if (finish_if_interrupted())
        return false;
    // A partial transfer left files of the system as they were: that is no restore.
    if (!osbackup::is_rsync_success(status) || status == osbackup::rsync_partial_transfer) {
        message = osbackup::process_error_text(rsync).trimmed();
        suggestion = tr("The rsync process encountered an error. Please try running the backup or restore process again. If the "
                        "issue continues, contact support for further assistance.");
        return false;
    }
    log_partial_transfer(rsync);
    return true;
}

QString ZeTask_OsBackup::way_out_text(const QString &full_directory) const
{
    const QString command = ZeDefine::instance()->restore_command(d->way_back_uuid);
    if (d->way_back_uuid.isEmpty())
        return full_directory.isEmpty() ? tr("Once the cause is dealt with, try the rollback again.")
                                        : tr("Free room in %1, then try the rollback again.").arg(full_directory);
    return full_directory.isEmpty() ? tr("Once the cause is dealt with, roll the update back again: %1").arg(command)
                                    : tr("Free room in %1, then roll the update back again: %2").arg(full_directory, command);
}

QString ZeTask_OsBackup::unchanged_text(const QString &cause, const QString &full_directory) const
{
    return tr("%1 Nothing was changed. %2").arg(cause, way_out_text(full_directory));
}

QString ZeTask_OsBackup::unfinished_suggestion()
{
    return tr("The record of the update and its backup are kept, so that the rollback can be made again. If the problem "
              "persists, contact support for assistance.");
}

void ZeTask_OsBackup::note_ending_reference(const QString &store)
{
    d->ending_reference = d->packages_before;
    d->ending_reference_found_by_restore = false;
    if (!d->ending_reference.is_empty())
        return;
    // What dpkg shows now is what an installation, or a restore cut short, left: where the
    // installation kept what was before it, that is what the ending goes by.
    const QString kept = QDir(store).filePath(ZeDefine::instance()->package_states_name());
    QString error;
    if (QFileInfo::exists(kept)) {
        if (d->ending_reference.load(kept, &error) && !d->ending_reference.is_empty())
            return;
        if (error.isEmpty())
            error = tr("%1 names no package").arg(kept);
        log(ZeMetaType::Warning, tr("The backup's record of dpkg's states before the installation cannot be read: %1").arg(error));
    }
    d->ending_reference_found_by_restore = true;
    if (!d->ending_reference.read(&error) && !is_interruption_requested())
        log(ZeMetaType::Warning, tr("dpkg's states before the restore could not be read: %1").arg(error));
}

void ZeTask_OsBackup::measure_packages(ZeRollbackEnding &ending)
{
    // dpkg's database brought back with the files is the backup's own: what the restore found
    // before says nothing of it.
    if (!d->ending_reference_found_by_restore)
        ending.set_before(d->ending_reference, ZeRollbackEnding::Before::Installation);
    else if (!d->restored_dpkg_database)
        ending.set_before(d->ending_reference, ZeRollbackEnding::Before::WayBack);
    ending.measure(ZeTaskProcess::dpkg_environment(d->debconf->socket_path()));
}

void ZeTask_OsBackup::describe_unfinished_restore(const QString &store, bool holds_files, QString &message, QString &suggestion)
{
    // dpkg's failure names the full file system itself.
    const bool named = !d->full_directory.isEmpty();
    const QString full_directory = named ? d->full_directory : full_file_system(message.toUtf8(), {});
    QString cause = message.trimmed();
    if (!cause.endsWith(QLatin1Char('.')))
        cause += QLatin1Char('.');
    QStringList told{cause};
    if (!named && !full_directory.isEmpty())
        told << tr("No space left in %1.").arg(full_directory);
    QString packages;
    if (d->restore_stage == RestoreStage::Unchanged) {
        told << tr("Nothing was changed.");
    } else {
        // What the packages are is read from dpkg, whatever step failed; the files are told only
        // of a backup that holds some.
        ZeRollbackEnding ending(this, store);
        measure_packages(ending);
        if (is_interruption_requested())
            return;
        const bool unsynced = d->restore_stage == RestoreStage::FilesPutBack;
        const QString files = unsynced ? tr("The files were put back, but may not all be on the disk yet.")
                                       : tr("The files were not put back, or not all.");
        if (!ending.as_before()) {
            if (holds_files)
                told << files;
            packages = ending.message(d->way_back_uuid, false);
        } else if (d->restored_packages && holds_files) {
            told << (unsynced ? tr("The software packages and the files were put back, but may not all be on the disk yet.")
                              : tr("The software packages were put back; the files were not, or not all."));
        } else if (d->restored_packages) {
            told << (unsynced ? tr("The software packages were put back, but may not all be on the disk yet.")
                              : tr("The software packages were put back."));
        } else if (holds_files) {
            told << files;
        }
    }
    if (!packages.isEmpty())
        told << packages;
    // After a way out that ends with a command, the next one starts a line of its own.
    message = told.join(QLatin1Char(' ')) + (packages.contains(QLatin1Char('\n')) ? QLatin1Char('\n') : QLatin1Char(' '))
              + way_out_text(full_directory);
    suggestion = unfinished_suggestion();
}

void ZeTask_OsBackup::note_packages_left_broken()
{
    // Packages installed since the backup may depend on one the restore took away: they stay,
    // and the restore names them rather than claim a sound system.
    QList<ZePackageData> installed;
    QString error;
    if (!Deb822::parse_status_file(ZeDefine::instance()->dpkg_status_path(), &installed, &error)) {
        log(ZeMetaType::Warning, tr("The dependencies of the installed packages could not be checked: %1").arg(error));
        return;
    }
    const ZePackageRelations unmet = ZeTask_Deb822DependencyFittingV2::unmet_dependencies(installed, *this);
    for (auto it = unmet.cbegin(); it != unmet.cend(); ++it) {
        QStringList needs;
        for (const QList<ZeLimitData> &group : it.value())
            needs << or_group_fault_text(group);
        d->packages_left_broken << tr("%1 (needs %2)").arg(it.key().name, needs.join(QStringLiteral(", ")));
    }
    d->packages_left_broken.sort();
    if (!d->packages_left_broken.isEmpty())
        log(ZeMetaType::Warning, tr("These packages are left with unmet dependencies: %1")
                                     .arg(d->packages_left_broken.join(QStringLiteral("; "))));
}

bool ZeTask_OsBackup::restore_package_environment(const QString &directory, QString &message, QString &suggestion)
{
    const ZeDefine *define = ZeDefine::instance();
    if (!directory_has_entries(directory))
        return true;
    d->restored_packages = true;
    log(ZeMetaType::Info, tr("Begin restoring the package environment."));
    log(ZeMetaType::Info, tr("Initialize the dpkg process..."));
    const QString store = QFileInfo(directory).absoluteFilePath();
    ZeTaskProcess dpkg(this);
    dpkg.set_working_directory(store);
    const QProcessEnvironment environment = ZeTaskProcess::dpkg_environment(d->debconf->socket_path());
    const QString dpkg_error = tr("An error occurred in the dpkg program.");
    const QString lock_suggestion = tr("dpkg frontend lock is locked by another process.");
    if (finish_if_interrupted())
        return false;

    log(ZeMetaType::Info, tr("Uninstalling newly added software packages..."));
    const QString list = QDir(store).filePath(define->new_package_list_name());
    QStringList rejected;
    QString list_error;
    const QStringList names = ZeRollbackEnding::added_packages(list, &rejected, &list_error);
    if (!list_error.isEmpty()) {
        message = tr("File cannot be opened: ") + list;
        suggestion = tr("Installation program cannot read the target location file. Please check the read/write permissions for "
                        "this location file and try rebuilding.");
        return false;
    }
    if (finish_if_interrupted())
        return false;
    for (const QString &line : rejected)
        log(ZeMetaType::Warning, tr("Skipping a line of the package list that is not a package name: %1").arg(line));

    if (names.isEmpty()) {
        log(ZeMetaType::Info, tr("No newly installed software packages found."));
    } else {
        if (finish_if_interrupted())
            return false;
        log(ZeMetaType::Info, tr("Execute uninstallation..."));
        d->restore_stage = RestoreStage::RemovingAdded;
        for (int i = 0; i < names.size(); ++i) {
            if (finish_if_interrupted())
                return false;
            log(ZeMetaType::Info, tr("[%1%] Uninstalling software package: %2")
                                      .arg(osbackup::progress_percent(quint64(i + 1), quint64(names.size())), names.at(i)));
            if (!wait_for_dpkg_unlock(this)) {
                message = dpkg_error;
                suggestion = lock_suggestion;
                return false;
            }
            // A package that cannot be purged does not stop the restore: the ending's reading of
            // the package set fails it. dpkg that cannot run stops it.
            const int status = dpkg.run(define->dpkg_program(),
                                        {QStringLiteral("-P"), QStringLiteral("--force-all"), QStringLiteral("--"), names.at(i)},
                                        environment);
            if (finish_if_interrupted())
                return false;
            if (status == ZeTaskProcess::not_started) {
                message = dpkg_failure_text(QByteArray(), &d->full_directory) + QLatin1Char(' ') + dpkg.error_text();
                suggestion = tr("Please try running the installation again. If the issue persists, you may need to check the "
                                "installation log for more details or contact support for assistance.");
                return false;
            }
            if (status != 0)
                log(ZeMetaType::Error, tr("The software package could not be uninstalled: %1").arg(names.at(i)));
        }
        if (finish_if_interrupted())
            return false;
    }

    if (finish_if_interrupted())
        return false;
    log(ZeMetaType::Info, tr("Reinstalling changed packages..."));
    const QStringList packages = QDir(store).entryList({QStringLiteral("*.deb")}, QDir::Files | QDir::Hidden, QDir::Name);
    if (packages.isEmpty()) {
        log(ZeMetaType::Info, tr("No deb record."));
        d->restore_stage = RestoreStage::PackagesPutBack;
        return true;
    }
    if (!wait_for_dpkg_unlock(this)) {
        message = dpkg_error;
        suggestion = lock_suggestion;
        return false;
    }
    d->restore_stage = RestoreStage::ReinstallingChanged;
    if (!reinstall_packages(dpkg, store, packages, message, suggestion))
        return false;
    // One run puts a replaced package back before the package that replaces it, when the names
    // sort so: dpkg leaves the file to the newer replacing package, whose downgrade then deletes
    // it. Now nothing newer claims such a file, and a second run writes it back.
    QStringList incomplete;
    // A package that cannot be read is the ending's to name.
    for (const QString &package : packages) {
        if (!ZePackageFiles::missing_files(this, QDir(store).filePath(package), nullptr).isEmpty())
            incomplete << package;
        if (finish_if_interrupted())
            return false;
    }
    if (!incomplete.isEmpty()) {
        log(ZeMetaType::Info, tr("Reinstalling packages with missing files: %1").arg(incomplete.join(QStringLiteral(", "))));
        if (!wait_for_dpkg_unlock(this)) {
            message = dpkg_error;
            suggestion = lock_suggestion;
            return false;
        }
        if (!reinstall_packages(dpkg, store, incomplete, message, suggestion))
            return false;
    }
    d->restore_stage = RestoreStage::PackagesPutBack;
    return true;
}

namespace {

// The archives of a dpkg run that dpkg names as not processed, as they were given.
QStringList unprocessed_archives(const QByteArray &output, const QStringList &given)
{
    const QStringList lines = QString::fromUtf8(output).split(QLatin1Char('\n'));
    QStringList archives;
    const int list = lines.indexOf(QStringLiteral("Errors were encountered while processing:"));
    for (int i = list + 1; list >= 0 && i < lines.size() && lines.at(i).startsWith(QLatin1Char(' ')); ++i) {
        if (given.contains(lines.at(i).trimmed()))
            archives << lines.at(i).trimmed();
    }
    return archives;
}

const QStringList reinstall_options = {QStringLiteral("--auto-deconfigure"), QStringLiteral("--no-debsig"),
                                       QStringLiteral("--force-configure-any"), QStringLiteral("--force-hold"),
                                       QStringLiteral("--force-bad-verify"), QStringLiteral("--force-confdef"),
                                       QStringLiteral("--force-confold"), QStringLiteral("--force-confmiss"),
                                       QStringLiteral("--force-confask"), QStringLiteral("--force-depends"),
                                       QStringLiteral("--force-depends-version"), QStringLiteral("--")};

}

// What was unpacked is configured in a run of its own, in the order the instances of a
// Multi-Arch: same package need.
bool ZeTask_OsBackup::reinstall_packages(ZeTaskProcess &dpkg, const QString &store, const QStringList &packages, QString &message,
                                         QString &suggestion)
{
    ZeReinstallOrder order = reinstall_order(store, packages);
    if (finish_if_interrupted() || !finish_unrecorded_configuration(dpkg, store, packages, order))
        return false;
    QStringList unpacked;
    QByteArray output;
    int status = unpack_packages(dpkg, order.unpack_order(), unpacked, output);
    if (finish_if_interrupted())
        return false;
    const QStringList instances = order.configure_order(unpacked);
    if (status != ZeTaskProcess::not_started && !instances.isEmpty()) {
        QByteArray configure_output;
        const int configured = run_dpkg(dpkg, QStringList{QStringLiteral("--configure")} + reinstall_options + instances,
                                        configure_output);
        if (finish_if_interrupted())
            return false;
        if (status == 0) {
            status = configured;
            output = configure_output;
        }
    }
    if (status != 0) {
        message = dpkg_failure_text(output, &d->full_directory);
        if (status == ZeTaskProcess::not_started)
            message += QLatin1Char(' ') + dpkg.error_text();
        suggestion = tr("Please try running the installation again. If the issue persists, you may need to check the installation "
                        "log for more details or contact support for assistance.");
        return false;
    }
    return true;
}

bool ZeTask_OsBackup::finish_unrecorded_configuration(ZeTaskProcess &dpkg, const QString &store, const QStringList &packages,
                                                      ZeReinstallOrder &order)
{
    const QStringList unfinished = order.unfinished_configuration();
    if (unfinished.isEmpty())
        return true;
    log(ZeMetaType::Info, tr("Letting dpkg finish the configuration it began of %1: it puts the instances of a Multi-Arch: same "
                             "package back only from a configuration it recorded.")
                              .arg(unfinished.join(QStringLiteral(", "))));
    // What dpkg could not finish, it refuses to put back: that refusal is the one told.
    QByteArray output;
    run_dpkg(dpkg, QStringList{QStringLiteral("--configure")} + reinstall_options + unfinished, output);
    if (finish_if_interrupted())
        return false;
    order = reinstall_order(store, packages);
    return !finish_if_interrupted();
}

// dpkg puts the packages back in the order given and does not look ahead: a package whose
// version in the store conflicts with one that comes back only later in the run is refused.
// The packages dpkg could not unpack go again, as long as each run puts back some more.
int ZeTask_OsBackup::unpack_packages(ZeTaskProcess &dpkg, const QStringList &archives, QStringList &unpacked, QByteArray &output)
{
    QStringList left = archives;
    QStringList refused;
    int status = 0;
    forever {
        status = run_dpkg(dpkg, QStringList{QStringLiteral("--unpack")} + reinstall_options + left, output);
        if (is_interruption_requested())
            break;
        refused = status > 0 ? unprocessed_archives(output, left) : QStringList();
        if (refused.isEmpty() || refused.size() == left.size())
            break;
        log(ZeMetaType::Info, tr("Reinstalling the packages dpkg could not put back before the others: %1")
                                  .arg(refused.join(QStringLiteral(", "))));
        left = refused;
    }
    unpacked = archives;
    for (const QString &archive : qAsConst(refused))
        unpacked.removeAll(archive);
    return status;
}

int ZeTask_OsBackup::run_dpkg(ZeTaskProcess &dpkg, const QStringList &arguments, QByteArray &output)
{
    const int status = dpkg.run(ZeDefine::instance()->dpkg_program(), arguments,
                                ZeTaskProcess::dpkg_environment(d->debconf->socket_path()));
    output = dpkg.standard_output() + dpkg.standard_error();
    return status;
}

ZeReinstallOrder ZeTask_OsBackup::reinstall_order(const QString &store, const QStringList &packages)
{
    // Each package was read whole before the first change.
    QList<ZeReinstallOrder::Package> listed;
    for (const QString &package : packages) {
        Deb822Control control;
        Deb822::read_control(QDir(store).filePath(package), &control);
        listed << ZeReinstallOrder::Package{QStringLiteral("./") + package, control.package};
    }
    // Without dpkg's states the packages go in the order given.
    ZeDpkgStates now;
    QString error;
    if (!now.read(&error))
        log(ZeMetaType::Warning, tr("dpkg's states could not be read to order the packages put back: %1").arg(error));
    return ZeReinstallOrder(listed, now);
}

bool ZeTask_OsBackup::is_removable_backup(const QString &path, QString &message, QString &suggestion) const
{
    const ZeDefine *define = ZeDefine::instance();
    const QFileInfo info(path);
    bool removable = false;
    if (!path.isEmpty() && info.canonicalFilePath() == path && !system_roots.contains(path) && !is_protected_path(path)
        && !path.section(QLatin1Char('/'), 1, 1).startsWith(QLatin1String("lib"))) {
        if (info.isFile()) {
            removable = path.endsWith(define->image_suffix());
        } else if (info.isDir()) {
            removable = is_snapshot_shaped(path);
        }
    }
    if (!removable) {
        message = tr("Refusing to delete %1: it is neither a backup image nor a backup snapshot.").arg(path);
        suggestion = tr("Nothing was deleted. Please check the backup path and try again. If the problem persists, contact support "
                        "for assistance.");
    }
    return removable;
}

bool ZeTask_OsBackup::is_snapshot_shaped(const QString &path) const
{
    // A snapshot holds, at its top, only the first components of the paths it copied, its
    // package store and its record. Its own record says what it copied; an older snapshot
    // without one is judged by the built-in sources alone, whatever patch asks now.
    const ZeDefine *define = ZeDefine::instance();
    osbackup::BackupRecord record;
    const osbackup::ManifestState manifest = osbackup::read_manifest(path, record);
    if (manifest == osbackup::ManifestState::Damaged)
        return false;
    const bool recorded = manifest != osbackup::ManifestState::Missing;
    const QStringList sources = recorded ? record.lists.includes : define->backup_source_dirs();
    QStringList known = {define->package_store_name()};
    for (const QString &source : sources)
        known << first_component(source);
    const QString manifest_name = recorded ? define->backup_manifest_name() : QString();
    const QFileInfoList entries = QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return std::all_of(entries.cbegin(), entries.cend(), [&](const QFileInfo &entry) {
        if (entry.isSymLink())
            return false;
        if (entry.fileName() == manifest_name)
            return entry.isFile();
        return (entry.isDir() || entry.isFile()) && known.contains(entry.fileName());
    });
}

bool ZeTask_OsBackup::clean_backup(QString &message, QString &suggestion)
{
    log(ZeMetaType::Info, tr("Cleaning up useless backup data..."));
    log(ZeMetaType::Info, tr("Remove ") + d->path);
    const QFileInfo info(d->path);
    if (d->path.isEmpty() || info.path() == d->path)
        return is_removable_backup(d->path, message, suggestion);
    // Every step goes through the folder held open: a name swapped for a link after the checks
    // leads nowhere else.
    const ZeRootDirectory folder(info.path(), osbackup::backup_location_of(d->path));
    if (folder.is_missing()) {
        forget_backup();
        return true;
    }
    if (!is_root_folder(folder, false, message, suggestion))
        return false;
    if (!info.exists() && !info.isSymLink()) {
        forget_backup();
        return true;
    }
    if (!is_removable_backup(d->path, message, suggestion))
        return false;
    const bool removed = info.isDir() ? remove_snapshot_tree(folder, d->path)
                                      : folder.remove_entry(info.fileName(), [this] { return is_interruption_requested(); });
    if (finish_if_interrupted())
        return false;
    if (!removed) {
        message = tr("The backup could not be deleted completely: %1").arg(d->path);
        suggestion = tr("Please check that the backup medium is writable and delete the backup manually. If the problem persists, "
                        "contact support for assistance.");
        return false;
    }
    forget_backup();
    return true;
}

void ZeTask_OsBackup::forget_backup()
{
    // The proof goes once the backup is gone: a backup in its place later is a new one.
    remove_proof(d->path);
    remove_run_directory(d->path);
}

void ZeTask_OsBackup::remove_proof(const QString &backup)
{
    if (!ZeBackupSeal().remove(backup))
        log(ZeMetaType::Warning, tr("Unable to remove the proof of the deleted backup %1 from %2.")
                                     .arg(backup, ZeDefine::instance()->backup_seal_dir()));
}

bool ZeTask_OsBackup::remove_snapshot_tree(const ZeRootDirectory &folder, const QString &tree)
{
    // A tree cut short while it is deleted must not pass for a backup: its record says it is
    // unfinished until the rest is gone, so a later start finishes the deletion rather than
    // keep the remains, and a restore refuses them.
    osbackup::BackupRecord record;
    const osbackup::ManifestState state = osbackup::read_manifest(tree, record);
    if (state == osbackup::ManifestState::Missing)
        record.lists.includes = ZeDefine::instance()->backup_source_dirs();
    record.complete = false;
    record.stamps.clear();
    record.store = osbackup::PathStamp();
    record.taken = QDateTime::currentSecsSinceEpoch();
    if (!osbackup::write_manifest(tree, record))
        log(ZeMetaType::Warning, tr("Unable to mark the backup as being deleted: %1").arg(tree));
    // Marked so, the tree is no way back any more, and so no proof of it stays.
    remove_proof(tree);
    return folder.remove_entry(QFileInfo(tree).fileName(), [this] { return is_interruption_requested(); },
                               ZeDefine::instance()->backup_manifest_name());
}

void ZeTask_OsBackup::remove_run_directory(const QString &tree)
{
    // A snapshot tree lies in a directory of the installation that made it, named after its
    // task; with the tree gone, that directory holds nothing of worth: at most a package store
    // left half-built when the installation was killed.
    const QString run_directory = osbackup::run_directory_of(tree);
    if (run_directory.isEmpty())
        return;
    const QString location = osbackup::backup_location_of(tree);
    const ZeRootDirectory run(run_directory, location);
    if (!run.is_open() || !run.remove_entry(ZeDefine::instance()->package_store_staging_name()))
        return;
    // Only an empty directory goes.
    const ZeRootDirectory folder(location, location);
    folder.remove_empty_directory(QFileInfo(run_directory).fileName());
}

}
