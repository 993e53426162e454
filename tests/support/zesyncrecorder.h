#ifndef ZESYNCRECORDER_H
#define ZESYNCRECORDER_H

#include <QString>

// Stands in for fsync(2) and syncfs(2) in the test program that uses it, the runtime's calls and
// Qt's among them: every call still syncs, and while a recorder lives it also notes, in order,
// what was synced, and makes the fsync of a directory fail with EIO when asked to, as a failing
// disk reports it under the file system.
//
//     ZeSyncRecorder syncs;
//     QVERIFY(write_file_atomically(path, data));
//     QVERIFY(syncs.synced(QFileInfo(path).path()));
//     syncs.fail_directories();
class ZeSyncRecorder
{
public:
    ZeSyncRecorder();
    ~ZeSyncRecorder();
    ZeSyncRecorder(const ZeSyncRecorder &) = delete;
    ZeSyncRecorder &operator=(const ZeSyncRecorder &) = delete;

    // Whether the file or directory the path names now was synced since the recorder began, by
    // itself or with its whole file system through it.
    bool synced(const QString &path) const;
    // Whether its whole file system was synced through the directory the path names now, and,
    // when a record is named, before the file that path names now was first synced.
    bool synced_whole(const QString &directory, const QString &record = QString()) const;
    // From now on a directory's fsync fails; a file's still succeeds.
    void fail_directories();
};

#endif // ZESYNCRECORDER_H
