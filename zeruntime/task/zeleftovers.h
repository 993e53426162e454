#ifndef ZELEFTOVERS_H
#define ZELEFTOVERS_H

#include <QStringList>

namespace zemo {

// What runs of this program left behind when they were killed, removed by a later start that
// holds the single-installation guard, so that no installation or restore runs meanwhile:
// - the private temporary directories of processes that are gone, once what is still mounted
//   in them (an image being restored, a legacy patch's image) is unmounted;
// - the patch caches;
// - the record of an installation killed before its backup was complete, with that backup
//   (the system was not changed yet);
// - the backups of rollbacks killed while they deleted them (the record of the rollback says
//   the system is restored);
// - in the snapshot folders, the half-made snapshot trees (their own record says so) that
//   neither the history nor an interrupted installation points to, and the empty directories
//   of their installations.
// Nothing complete is deleted on a guess: a backup that no record names is kept and said so,
// and while the history cannot be read, no backup is deleted at all. Only what this program
// recognises as its own is touched: a directory the backup task does not take for one of its
// snapshots stays.
//
//     if (ZeRuntime::instance()->acquire_single_instance())
//         ZeLeftovers::remove_all();
class ZeLeftovers
{
public:
    // The paths removed.
    static QStringList remove_all();
    // The backups that rollbacks of the patch (its uuid) left when they were cut short while
    // they deleted them, once the system was restored; remove_all() finishes those deletions.
    static QStringList unfinished_rollback_backups(const QString &patch_uuid);

private:
    static QStringList remove_private_directories();
    static QStringList remove_patch_caches();
    static QStringList remove_rolled_back_backups();
    static QStringList remove_unfinished_backups();
    static QStringList remove_orphaned_snapshots();
};

}

#endif // ZELEFTOVERS_H
