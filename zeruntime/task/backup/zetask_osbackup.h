#ifndef ZETASK_OSBACKUP_H
#define ZETASK_OSBACKUP_H

#include "zetask.h"

#include <QByteArray>
#include <QMap>
#include <QSharedDataPointer>
#include <QString>
#include <QStringList>

#include <functional>

#include <sys/types.h>

class QTemporaryFile;

namespace zemo {

class ZeDpkgStates;
class ZeReinstallOrder;
class ZeRollbackEnding;
class ZeRootDirectory;
class ZeTask_OsBackupPrivate;
class ZeTaskProcess;
namespace osbackup {
struct TransferLists;
struct BackupRecord;
enum class ManifestState;
enum class CopyTool;
}

// Measures, makes, restores and deletes backups of the operating system: rsync snapshot trees
// (linked to the previous snapshot on the default backup partition "/backup/") and squashfs
// ".zeimg" images. Construct it with the action and the backup location, set the options,
// start it, and read code(), message() and suggestion() once its thread has finished.
class ZeTask_OsBackup : public ZeTask
{
    Q_OBJECT

public:
    ZeTask_OsBackup(ZeMetaType::BackupAction action, const QString &path, QObject *parent = nullptr);
    ~ZeTask_OsBackup() override;

    // Bytes added to what the backup itself needs when the free space is checked.
    void set_reserved_space(quint64 bytes);
    // Leaves the built-in source and exclude lists out: only the extra paths are transferred.
    void set_extra_only(bool extra_only);
    // Images keep every source under its own path below the image root (the restore reads
    // that layout); without it the sources' contents become the root.
    void set_keep_as_directory(bool keep);
    // Absolute paths: true adds a source, false an exclude.
    void set_extra_filepaths(const QMap<QString, bool> &paths);
    // Deletes the backup once a restore from it has succeeded.
    void set_clean_after_restore(bool clean);
    // The uuid a restore that leaves the system short of where it was names as its way out
    // (--restore UUID); blank for the generic words.
    void set_way_back_uuid(const QString &uuid);
    // dpkg's states before the installation the restore takes back (kept by the record of an
    // unfinished installation, or by the installation itself): the restore's ending names every
    // package not as they were. Without them it takes those the backup's package store kept;
    // a backup of an earlier version kept none, and the ending then names what the store speaks
    // for, what dpkg left unfinished, and what else the restore itself changed.
    void set_packages_before(const ZeDpkgStates &states);

    // Writes the record a backup keeps of what it copied at the backup's root, for a backup that
    // holds no files (a package store alone): a restore from it then touches no file. False
    // when it could not be written, or not so that root alone may change it, or not proved.
    static bool write_empty_manifest(const QString &backup_root);
    // Before the package store, complete and on the disk at staging, moves to the backup's root:
    // lets the backup's proof take the store and the record that will name it (see
    // record_package_store()), so that the backup stays provably root's at every step.
    static bool admit_package_store(const QString &staging, const QString &backup_root, QString &message, QString &suggestion);
    // Adds what the package store at the backup's root holds, once moved there, to the backup's
    // record, so that a restore refuses the backup when the store is lost or changed, and proves
    // the backup so. False, with texts that name the record, when it cannot be read or written.
    static bool record_package_store(const QString &backup_root, QString &message, QString &suggestion);
    // Makes the directory of a snapshot tree, and the directory of its installation when it is
    // "<folder>/{uuid}/data", root's alone (0700), in a folder root alone may change; false
    // with texts that name the trouble otherwise.
    static bool make_snapshot_directory(const QString &tree, QString &message, QString &suggestion);
    // Whether the snapshot tree's own record says it is unfinished: cut short while it was
    // made, or while it was deleted.
    static bool is_unfinished_tree(const QString &tree);
    // Writes what the file system of the backup directory (one inside a backup, reached as
    // make_snapshot_directory() leaves it) still holds in memory to the disk, so that the backup
    // outlasts a power cut before a record counts on it; false with texts that name the trouble.
    static bool make_durable(const QString &directory, QString &message, QString &suggestion);

    // After a successful restore: whether it took the package set back (from the backup's
    // package store, or with dpkg's database among the paths restored); an extra-only backup
    // leaves the packages as they are.
    bool restored_packages() const;
    // After a successful restore: whether it took any path back; a backup that is a package
    // store alone (a legacy patch's, above all) leaves every file as it is.
    bool restored_files() const;
    // After a successful restore: whether the backup carried no record of what it copied, so
    // that everything it holds was brought back but nothing added since was deleted.
    bool restored_without_deleting() const;
    // After a successful restore that took the package set back: the installed packages left
    // with an unmet dependency, each as "name (needs ...)", sorted.
    QStringList packages_left_broken() const;
    // After a successful restore, what it could not take back, one sentence each in the words
    // every front end ends a rollback with (the packages or the files that stay as the update
    // made them, files kept, packages left broken), so that a success never claims more than it
    // brought back; empty when it took everything back.
    QStringList restore_notes() const;
    // After a failed restore: whether it stopped before changing anything because the backup
    // cannot be used (missing, writable by others than root, unreadable, or not holding what its
    // record names), so that trying again from it cannot help.
    bool backup_refused() const;

    quint64 reserved_space() const;
    bool extra_only() const;
    bool keep_as_directory() const;
    QMap<QString, bool> extra_filepaths() const;
    bool clean_after_restore() const;

protected:
    void run() override;

private:
    // Handlers: each leaves a message and a suggestion on failure, or has already finished the
    // task with the interruption code.
    bool probe_capacity(QString &message, QString &suggestion);
    bool backup_with_rsync(QString &message, QString &suggestion);
    bool backup_with_mksquashfs(QString &message, QString &suggestion);
    bool restore_from_backup(QString &message, QString &suggestion);
    bool restore_skip_sensitive_files(QString &message, QString &suggestion);
    bool clean_backup(QString &message, QString &suggestion);
    bool mount_default_backup_partition(QString &message, QString &suggestion);
    // The one device that carries the partition's tag and is root's own (device number and
    // node); false, with texts naming the tag and the reason, for none or more than one.
    bool find_backup_partition(const QString &source, dev_t &device, QString &path, QString &message, QString &suggestion);
    // The devices whose labels match the fstab source (KEY=value), each probed within its
    // wait; false when the task was ended meanwhile.
    bool probe_devices_for(const QString &source, QStringList &carriers);
    // Whether the partition mounted at the backup mount point is root's own; source names it.
    static bool is_root_partition(const QString &source, QString &message, QString &suggestion);
    static QString partition_suggestion();

    void init_debconf();
    // False, with texts that name the folder, when the folder is not one that root alone may
    // change; one that only does not exist yet passes when it may be made.
    static bool is_root_folder(const ZeRootDirectory &folder, bool may_be_missing, QString &message, QString &suggestion);
    // False, with texts that name the location and the reason, when the location lies on a medium
    // that another user controls (the words of a restore from there, or of a backup there).
    static bool is_root_medium(const QString &location, bool restoring, QString &message, QString &suggestion);
    bool probe_location(const QString &location, QString &message, QString &suggestion);
    bool find_previous_snapshot(QString &path);
    void parse_rsync_progress();
    void parse_mksquashfs_progress(const QByteArray &output);
    bool restore(bool skip_sensitive_files, QString &message, QString &suggestion);
    // Refuse a restore (false) from a backup whose folder the walk did not open, or that is not
    // in it: it is missing, or it lies where others may change it.
    bool refuse_unopened_backup(const ZeRootDirectory &folder, bool image, QString &message, QString &suggestion);
    bool refuse_missing_backup(bool image, QString &message, QString &suggestion);
    // A damaged or unfinished record, or one naming what the backup does not hold as recorded,
    // refuses the restore before anything changes.
    bool is_trusted_record(const QString &source, osbackup::ManifestState state, const osbackup::BackupRecord &record,
                           QString &message, QString &suggestion);
    // What a restore copies back: exactly the backup's recorded transfer lists, deleting inside
    // them, or, for a backup without a usable record (null), everything it holds without
    // deleting; with the excludes that keep the system's own places.
    osbackup::TransferLists restore_lists(const QString &source, const osbackup::BackupRecord *record,
                                          bool skip_sensitive_files) const;
    // All that the restore needs, checked before it changes anything: the package store read
    // whole, the answering of the packages' questions, the copy tool (given back in rsync) and
    // every program it runs, and the room on each file system it writes to. False with texts
    // that say nothing was changed and what to do.
    bool check_before_restore(const QString &source, const QString &store, const osbackup::TransferLists &lists,
                              const osbackup::BackupRecord *record, QString &rsync, QString &message, QString &suggestion);
    // Whether a path lies in what the lists exclude.
    static std::function<bool(const QString &)> exclusion_test(const osbackup::TransferLists &lists);
    bool restore_files(const QString &source, const osbackup::TransferLists &lists, const osbackup::BackupRecord *record,
                       const QString &program, QString &message, QString &suggestion);
    // The files below the includes, excludes left out, whose change time is not older than taken.
    QStringList changed_files_since(const osbackup::TransferLists &lists, qint64 taken, bool &complete) const;
    // One rsync run from the backup onto the system; mode holds the options that differ.
    bool run_restore_transfer(const QString &program, const osbackup::TransferLists &lists, const QStringList &mode,
                              const QString &source, QChar separator, QString &message, QString &suggestion);
    // Only a ".zeimg" file or a directory shaped like a snapshot of this task is ever deleted.
    bool is_removable_backup(const QString &path, QString &message, QString &suggestion) const;
    // Marks the snapshot tree as half deleted, then deletes it, its record last; then the
    // directory of the installation it lay in, when nothing else is left there.
    bool remove_snapshot_tree(const ZeRootDirectory &folder, const QString &tree);
    void remove_run_directory(const QString &tree);
    // What stays of a deleted backup goes: its proof, and the directory of its installation.
    void forget_backup();
    void remove_proof(const QString &backup);
    bool is_snapshot_shaped(const QString &path) const;
    // Purges the packages an installation added and reinstalls the ones it changed; what dpkg
    // could not purge is left for the ending's reading of the package set.
    bool restore_package_environment(const QString &directory, QString &message, QString &suggestion);
    // Once dpkg has reinstalled the store's packages and finished its work: dpkg's records of
    // them (their selections among them) as the store keeps them, from before the installation.
    // What is left otherwise, and why, is kept for the ending.
    void put_back_dpkg_records(const QString &store);
    // The store's packages (file names in the store, dpkg's working directory) unpacked, then
    // configured.
    bool reinstall_packages(ZeTaskProcess &dpkg, const QString &store, const QStringList &packages, QString &message,
                            QString &suggestion);
    ZeReinstallOrder reinstall_order(const QString &store, const QStringList &packages);
    // Where dpkg cannot put a Multi-Arch: same package back as it left it, it finishes the
    // configuration it began first, and the order is taken anew. False when interrupted.
    bool finish_unrecorded_configuration(ZeTaskProcess &dpkg, const QString &store, const QStringList &packages,
                                         ZeReinstallOrder &order);
    // dpkg --unpack of the archives, again of those it refused while it puts back more each run;
    // the last run's status, the archives it unpacked, and its output.
    int unpack_packages(ZeTaskProcess &dpkg, const QStringList &archives, QStringList &unpacked, QByteArray &output);
    // dpkg with the arguments, answered by the task's debconf front end; its output kept.
    int run_dpkg(ZeTaskProcess &dpkg, const QStringList &arguments, QByteArray &output);
    // Names in the log, and keeps for packages_left_broken(), the packages the restore left
    // with an unmet dependency.
    void note_packages_left_broken();
    // The way out of a restore that fell short: free the room in the directory (when one ran
    // full), then the rollback again.
    QString way_out_text(const QString &full_directory) const;
    // The cause of a restore refused before its first change, that nothing was changed, and
    // the way out.
    QString unchanged_text(const QString &cause, const QString &full_directory = QString()) const;
    static QString unfinished_suggestion();
    // Reads what the restore's ending measures the packages beyond the store against: dpkg's
    // states before the installation, as the caller or the package store kept them, else those
    // before the restore.
    void note_ending_reference(const QString &store);
    // Measures the packages after the restore, every one against what was before.
    void measure_packages(ZeRollbackEnding &ending);
    // Turns the cause of a restore that failed once it had begun into what was put back and what
    // not (the packages as dpkg shows them), where room ran out, and the way out.
    void describe_unfinished_restore(const QString &store, bool holds_files, QString &message, QString &suggestion);

    bool mount_backup_image(QString &message, QString &suggestion);
    bool unmount_backup_image(QString &message, QString &suggestion);
    bool run_sync(QString &message, QString &suggestion);

    // The run's private directory, made on first use; empty, with the texts set, when it
    // cannot be made.
    QString work_dir(QString &message, QString &suggestion, const QString &failure_suggestion);
    // The failure to write a work file, naming the directory whose room ran out.
    static QString unwritable_work_text(const QString &directory);
    void remove_work_dir();
    QString image_mount_dir() const;
    // The extra paths (unusable ones skipped), then leading_excludes, then (unless extra only)
    // the built-in lists, then the run's own places; false only when interrupted.
    bool build_transfer_lists(osbackup::TransferLists &lists, const QString &location, const QStringList &leading_excludes,
                              const QStringList &default_excludes);
    // location and the run's directory are excluded when a source holds them.
    void exclude_own_places(osbackup::TransferLists &lists, const QString &location) const;
    static bool make_durable(const ZeRootDirectory &folder, QString &message, QString &suggestion);
    // Keeps, apart from the backup, the proof of the tree or of the image (in the folder) as it
    // is now, for a restore to check it against.
    static bool seal_tree(const QString &tree, QString &message, QString &suggestion);
    bool seal_image_file(const ZeRootDirectory &folder, QString &message, QString &suggestion);
    static void describe_unsealed(const QString &backup, QString &message, QString &suggestion);
    // The texts of a backup location whose file system does not keep the backup root's alone.
    static void describe_not_private(const QString &refusal, QString &message, QString &suggestion);
    // Writes the backup's record at its root.
    bool write_record(const osbackup::BackupRecord &record, QString &message, QString &suggestion);
    static void describe_unwritable_record(const QString &backup_root, QString &message, QString &suggestion);
    // Takes the record of the image just made from the image itself and appends it there.
    bool seal_image(osbackup::BackupRecord &record, const QString &program, QString &message, QString &suggestion);
    // The texts of a backup that a copy tool could not complete at location, naming the cause.
    void describe_incomplete_backup(const QString &location, const QString &error, QString &message, QString &suggestion);
    bool write_list_files(const osbackup::TransferLists &lists, QTemporaryFile &include_file, QTemporaryFile &exclude_file,
                          QString &message, QString &suggestion, const QString &failure_suggestion);
    // rsync's standard error after a transfer it counts as done (files vanished meanwhile).
    void log_partial_transfer(const ZeTaskProcess &rsync);
    // The program to start: the copy carried for this processor, else the system's tool.
    bool provide_tool(osbackup::CopyTool tool, QString &program, QString &message, QString &suggestion);

    QSharedDataPointer<ZeTask_OsBackupPrivate> d;
};

}

#endif
