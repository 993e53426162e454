#ifndef ZESYNCRECORDER_H
#define ZESYNCRECORDER_H

#include <QString>

// Stands in for fsync(2) in the test program that uses it, the runtime's calls and Qt's among
// them: every call still syncs, and while a recorder lives it also notes what was synced, and
// makes the sync of a directory fail with EIO when asked to, as a failing disk reports it under
// the file system.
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

    // Whether the file or directory the path names now was synced since the recorder began.
    bool synced(const QString &path) const;
    // From now on a directory's sync fails; a file's still succeeds.
    void fail_directories();
};

#endif // ZESYNCRECORDER_H
