#ifndef ZERESTOREROOM_H
#define ZERESTOREROOM_H

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

namespace zemo {

class ZeTask;

// The room a restore needs on each file system it writes to, measured before it changes
// anything, against the room there. It counts what the restore writes: every file it copies
// back as large as the backup holds it, less what the file it replaces frees, and once more the
// most that one replaced file keeps taken while rsync writes its new copy beside it; every
// file of each package it reinstalls, which dpkg unpacks beside the old one before either goes,
// and dpkg's records of the package. What the restore deletes or purges is never counted as
// room, so the bound errs toward refusing.
//
//     ZeRestoreRoom room(task);
//     room.add_files(backup_root, lists.includes, is_excluded, record.taken);
//     room.add_package(store + "/foo_1.0_all.deb", error);
//     ZeRestoreRoom::Shortage shortage;
//     if (room.find_shortage(shortage))
//         ... refuse, naming shortage.directory
class ZeRestoreRoom
{
public:
    struct Shortage
    {
        // Where the file system that lacks the room is mounted.
        QString directory;
        // Bytes, or files when inodes is set.
        quint64 needed = 0;
        quint64 available = 0;
        bool inodes = false;
        // The room there could not be read: the error, and nothing may be assumed.
        QString unmeasured;
    };

    explicit ZeRestoreRoom(ZeTask *task);

    // What copying the includes from the backup at backup_root back onto the system writes;
    // excluded tells a path that is not copied. taken is when the backup's copy began (0 when
    // unknown): a file changed since then is written again whatever its size and time. False
    // when the backup or the system could not be read whole, or the task was interrupted.
    bool add_files(const QString &backup_root, const QStringList &includes, const std::function<bool(const QString &)> &excluded,
                   qint64 taken);
    // What dpkg writes to install the package file; false, with dpkg's words, when it cannot
    // read the file whole.
    bool add_package(const QString &deb, QString &error);

    // The first file system (in the order they were met) without the room, or whose room could
    // not be read; false when every one has the room.
    bool find_shortage(Shortage &shortage) const;

private:
    struct Usage
    {
        QString directory; // a directory on the file system, to measure it by
        quint64 block = 4096;
        quint64 bytes = 0;
        quint64 inodes = 0;
        quint64 held = 0; // the most that a file being replaced keeps taken meanwhile
    };

    // The usage of the file system that a new entry at the path lands on.
    Usage &usage_for(const QString &path);
    // A regular file of the size written at the path, replacing a file that held the allocation
    // (0 when its blocks stay taken) or, unless replaces_file, taking an inode of its own.
    void add_written_file(const QString &path, quint64 size, quint64 replaced_allocation, bool replaces_file);
    // A directory, a link or a special file made at the path.
    void add_new_entry(const QString &path);
    void add_dpkg_records(quint64 bytes, int files);

    ZeTask *m_task;
    QMap<quint64, Usage> m_usage;
    QList<quint64> m_order;
    QString m_last_parent;
    quint64 m_last_device = 0;
    bool m_status_counted = false;
};

}

#endif // ZERESTOREROOM_H
