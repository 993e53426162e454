#ifndef ZETASK_OSBACKUP_H
#define ZETASK_OSBACKUP_H

#include "zetask.h"

#include <QByteArray>
#include <QMap>
#include <QSharedDataPointer>
#include <QString>
#include <QStringList>

class QTemporaryFile;

namespace zemo {

class ZeTask_OsBackupPrivate;
class ZeTaskProcess;
namespace osbackup {
struct TransferLists;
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

    // The record a backup keeps of what it copied, for a backup that holds no files (a package
    // store alone): a restore from it then touches no file.
    static QByteArray empty_manifest_text();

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

    void init_debconf();
    bool probe_location(const QString &location, QString &message, QString &suggestion);
    bool find_previous_snapshot(QString &path);
    void parse_rsync_progress();
    void parse_mksquashfs_progress(const QByteArray &output);
    bool restore(bool skip_sensitive_files, QString &message, QString &suggestion);
    // Copies the backup's files back: exactly its recorded transfer lists, deleting inside them,
    // or, for a backup without a record (recorded null), the lists of the task's settings
    // without deleting anything.
    bool restore_files(const QString &source, const osbackup::TransferLists *recorded, bool skip_sensitive_files,
                       QString &message, QString &suggestion);
    // Only a ".zeimg" file or a directory shaped like a snapshot of this task is ever deleted.
    bool is_removable_backup(const QString &path, QString &message, QString &suggestion) const;
    // After a snapshot tree was deleted: the directory of the installation it lay in, when
    // nothing else is left there.
    void remove_run_directory(const QString &tree);
    bool is_snapshot_shaped(const QString &path) const;
    // Purges the packages an installation added and reinstalls the ones it changed; the names
    // dpkg could not purge are added to unpurged.
    bool restore_package_environment(const QString &directory, QStringList &unpurged, QString &message, QString &suggestion);

    bool mount_backup_image(QString &message, QString &suggestion);
    bool unmount_backup_image(QString &message, QString &suggestion);
    bool run_sync(QString &message, QString &suggestion);

    // The run's private directory, made on first use; empty, with the texts set, when it
    // cannot be made.
    QString work_dir(QString &message, QString &suggestion, const QString &failure_suggestion);
    void remove_work_dir();
    QString image_mount_dir() const;
    // The extra paths (unusable ones skipped), then leading_excludes, then (unless extra only)
    // the built-in lists, then the run's own places; false only when interrupted.
    bool build_transfer_lists(osbackup::TransferLists &lists, const QString &location, const QStringList &leading_excludes,
                              const QStringList &default_excludes);
    // location and the run's directory are excluded when a source holds them.
    void exclude_own_places(osbackup::TransferLists &lists, const QString &location) const;
    // The image's record, written to the run's directory for mksquashfs to take in.
    bool write_image_manifest(const osbackup::TransferLists &lists, QString &source, QString &message, QString &suggestion);
    bool write_list_files(const osbackup::TransferLists &lists, QTemporaryFile &include_file, QTemporaryFile &exclude_file,
                          QString &message, QString &suggestion, const QString &failure_suggestion);
    // rsync's standard error after a transfer it counts as done (some files not copied).
    void log_partial_transfer(const ZeTaskProcess &rsync);
    // The program to start: the copy carried for this processor, else the system's tool.
    bool provide_tool(osbackup::CopyTool tool, QString &program, QString &message, QString &suggestion);

    QSharedDataPointer<ZeTask_OsBackupPrivate> d;
};

}

#endif
