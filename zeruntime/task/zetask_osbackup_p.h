#ifndef ZETASK_OSBACKUP_P_H
#define ZETASK_OSBACKUP_P_H

#include "zetask_osbackup.h"

#include <QMap>
#include <QSharedData>
#include <QSharedPointer>
#include <QStringList>
#include <QTemporaryDir>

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
    QMap<QString, bool> extra_filepaths;
    QSharedPointer<Deb822Config> debconf;

    // Private 0700 directory of one run: list files, copied tools and the image mount point.
    QSharedPointer<QTemporaryDir> work_dir;
    // rsync's progress output not yet looked at by the once-a-second sampling.
    QByteArray pending_progress;
};

namespace osbackup {

// The sources and excludes handed to rsync (as list files) or mksquashfs (as arguments).
struct TransferLists
{
    QStringList includes;
    QStringList excludes;
};

enum class CopyTool { Rsync, Mksquashfs };

// A backup keeps at its root a record of its transfer lists: a restore that finds it transfers
// exactly those paths again, deleting only inside them; an older backup without it is restored
// without deleting anything.
enum class ManifestState { Missing, Valid, Damaged };
QString manifest_path(const QString &backup_root);
QByteArray manifest_text(const TransferLists &lists);
ManifestState read_manifest(const QString &backup_root, TransferLists &lists);

// An extra path from a patch is used only when it is absolute and a single line: it then
// can neither read as an option nor break a list file.
bool is_acceptable_extra_path(const QString &path);

// True when path is directory itself or lies below it; both absolute and clean.
bool is_path_within(const QString &path, const QString &directory);

// The child's standard error in the local encoding up to a NUL byte, else why it did not start.
QString process_error_text(const ZeTaskProcess &process);

// rsync's exit status when some files were not transferred.
constexpr int rsync_partial_transfer = 23;
// rsync counts a partial transfer (23) and files that vanished meanwhile (24) as done.
bool is_rsync_success(int status);

// rsync's dry-run statistics: the bytes of "Total transferred file size:".
bool parse_rsync_transferred_size(const QByteArray &output, quint64 &bytes);
// df -k --output=avail: the KiB of the line below the header.
bool parse_df_available(const QByteArray &output, quint64 &kib);

// The log line for rsync's --info=progress2 output, empty when its last record holds no count.
QString rsync_progress_line(const QByteArray &output, quint64 needed_size);
// The log line for mksquashfs's -progress bar, empty when its last record holds no "done/total".
QString mksquashfs_progress_line(const QByteArray &output);
// done * 100 / total with two decimals; 100 once done reaches total, and for a zero total.
QString progress_percent(quint64 done, quint64 total);

}

}

#endif
