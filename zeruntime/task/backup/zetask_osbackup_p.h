#ifndef ZETASK_OSBACKUP_P_H
#define ZETASK_OSBACKUP_P_H

#include "zebackupseal.h"
#include "deb822/zedpkgstates.h"
#include "zetask_osbackup.h"

#include <QMap>
#include <QSharedData>
#include <QSharedPointer>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>

// Shared by the files of zemo::ZeTask_OsBackup: its private record, the transfer lists and the
// parsers of the copy tools' output (pure functions, so their tables can be tested alone).
namespace zemo {

class Deb822Config;
class ZeTaskProcess;

class ZeTask_OsBackupPrivate : public QSharedData
{
public:
    using Handler = bool (ZeTask_OsBackup::*)(QString &, QString &);

    QMap<int, Handler> handlers;
    ZeMetaType::BackupAction action = ZeMetaType::BA_Probe;
    // Absolute and clean; empty when the caller gave none.
    QString path;
    // The caller's path held a ".." segment: nothing may be decided from it.
    bool path_refused = false;
    bool under_backup_mount = false;
    quint64 reserved_space = 0;
    quint64 needed_size = 0;
    quint64 available_kib = 0;
    bool extra_only = false;
    bool keep_as_directory = true;
    bool clean_after_restore = true;
    // The uuid that rolls the update back again, for the way out of a restore that fell short.
    QString way_back_uuid;
    // dpkg's states before the installation the restore takes back, when its record kept them.
    ZeDpkgStates packages_before;
    // What the last restore's ending measures the packages beyond the backup's store against:
    // the states before the installation, else (found_by_restore) those before the restore.
    ZeDpkgStates ending_reference;
    bool ending_reference_found_by_restore = false;
    // What the last restore left otherwise than before beyond what its backup holds.
    QString packages_beyond_backup;
    QMap<QString, bool> extra_filepaths;
    QSharedPointer<Deb822Config> debconf;

    // Private 0700 directory of one run: list files, copied tools and the image mount point.
    QSharedPointer<QTemporaryDir> work_dir;
    // rsync's progress output not yet looked at by the once-a-second sampling.
    QByteArray pending_progress;
    // How far the last restore got: what a failure leaves put back.
    enum class RestoreStage { Unchanged, RemovingAdded, ReinstallingChanged, PackagesPutBack, CopyingFiles, FilesPutBack };
    RestoreStage restore_stage = RestoreStage::Unchanged;
    // What the last restore took back.
    bool restored_packages = false;
    bool restored_files = false;
    // dpkg's database was among the paths restored: the packages are as the backup's database has them.
    bool restored_dpkg_database = false;
    QStringList packages_left_broken;
    // Why dpkg's records of the packages put back are not as the store keeps them; empty when
    // they are. And whether the store kept none (made by an older version).
    QString dpkg_records_left;
    bool dpkg_records_missing = false;
    // The file system a failed dpkg run of the restore found full, already named in its message.
    QString full_directory;
    bool restored_without_deleting = false;
    bool backup_refused = false;
};

namespace osbackup {

// The sources and excludes handed to rsync (as list files) or mksquashfs (as arguments).
struct TransferLists
{
    QStringList includes;
    QStringList excludes;
};

enum class CopyTool { Rsync, Mksquashfs };

// A backup keeps at its root a record of its transfer lists, of when its copy began and of what
// it held below each source once the copy was done. A restore trusts the record only as far as
// the backup confirms it: then it transfers exactly those paths, deleting only inside them. A
// backup without a usable record is restored for everything it holds, without deleting.
struct PathStamp
{
    QString path;
    quint64 entries = 0; // the path itself and everything below it, links not followed
    quint64 bytes = 0;   // the sizes of its regular files
};

struct BackupRecord
{
    TransferLists lists;
    // Seconds since the epoch, a little before the copy began: a file whose change time is not
    // older may differ from its copy whatever its size and modification time say.
    qint64 taken = 0;
    // False while the copy runs: such a backup is no way back.
    bool complete = false;
    QList<PathStamp> stamps;
    // The package store at the backup's root (its path from there), as it was once complete; an
    // empty path when the record names none. A backup that lost its store cannot put the
    // packages back, whatever its files still hold.
    PathStamp store;
};

// Missing: no record. Legacy: a record of an earlier version, which lists the paths only.
enum class ManifestState { Missing, Legacy, Incomplete, Valid, Damaged };
QString manifest_path(const QString &backup_root);
QByteArray manifest_text(const BackupRecord &record);
ManifestState read_manifest(const QString &backup_root, BackupRecord &record);
// Writes the record at the backup's root, readable by all and writable by root alone; false
// when it could not be written so (a file system that keeps no owners, above all).
bool write_manifest(const QString &backup_root, const BackupRecord &record);
// True for a file of root's that no one else may change.
bool is_root_only(const QString &path);

// Calls visit for the path and, when it is a directory, for everything below it, links not
// followed; visit returns false to leave a directory out. A path that does not exist is
// visited not at all. What a user mounted (FUSE) below the path is passed over unasked. False
// when something could not be read, when the path lies in a user's mount, or when whose a
// mount on the way is cannot be told.
bool walk_tree(const QString &path, const std::function<bool(const QString &, const struct stat &)> &visit);
// What the backup at backup_root holds below the path; false when it could not be read.
bool stamp_path(const QString &backup_root, const QString &path, PathStamp &stamp);
// The record's stamps, taken afresh of the backup at backup_root.
bool stamp_includes(const QString &backup_root, BackupRecord &record);
// The first include of the record that the backup does not hold as recorded; empty when it
// holds every one.
QString first_unconfirmed_include(const QString &backup_root, const BackupRecord &record);
// Whether the backup at backup_root holds the package store its record names as recorded; true
// for a record that names none.
bool holds_recorded_store(const QString &backup_root, const BackupRecord &record);

// A path from a patch or a record is used only when it is absolute, clean (no "." or ".."
// segments, no doubled "/", one trailing "/" at most) and free of control characters: it then
// can neither read as an option nor break a list file, and names what it seems to name.
bool is_acceptable_extra_path(const QString &path);
// A source besides: never "/" itself, whose restore would delete whatever the backup lacks.
bool is_acceptable_include(const QString &path);

// True when path is directory itself or lies below it; both absolute and clean.
bool is_path_within(const QString &path, const QString &directory);

// The directory of the installation that made the snapshot tree "<folder>/{uuid}/data", named
// after its task; empty for a tree of another shape.
QString run_directory_of(const QString &tree);
// Where a backup lies: the folder that holds an image, or the folder that holds the tree or
// its installation's directory. From there down every folder must be root's alone.
QString backup_location_of(const QString &path);

// The program that writes what the file systems hold in memory to their disks.
QString sync_program();

// The child's standard error in the local encoding up to a NUL byte, else why it did not start.
QString process_error_text(const ZeTaskProcess &process);

// Whether the backup is as root wrote it, or was made by an earlier version that kept no proof of
// it; false with texts that say why it is refused.
bool is_as_written(ZeBackupSeal::Check check, const QString &backup, QString &message, QString &suggestion);

// rsync's exit status when some files were not transferred.
constexpr int rsync_partial_transfer = 23;
// rsync counts a partial transfer (23) and files that vanished meanwhile (24) as done.
bool is_rsync_success(int status);

// rsync's dry-run statistics: the bytes of "Total transferred file size:".
bool parse_rsync_transferred_size(const QByteArray &output, quint64 &bytes);
// rsync's dry-run statistics: the entries the copy will create, each taking an inode and, at
// least, a block of its own.
bool parse_rsync_new_entries(const QByteArray &output, quint64 &entries);

// The log line for rsync's --info=progress2 output, empty when its last record holds no count.
QString rsync_progress_line(const QByteArray &output, quint64 needed_size);
// The log line for mksquashfs's -progress bar, empty when its last record holds no "done/total".
QString mksquashfs_progress_line(const QByteArray &output);
// done * 100 / total with two decimals; 100 once done reaches total, and for a zero total.
QString progress_percent(quint64 done, quint64 total);

}

}

#endif
