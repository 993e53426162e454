#ifndef ZEPOWERCUTDISK_H
#define ZEPOWERCUTDISK_H

#include <QString>

// A disk that a power cut can be taken from, for the sandbox tests: an ext4 image mounted at the
// mount point (over whatever is mounted there, whose files it starts with, as a disk long in use
// holds them on its platters) through a loop device, with a journal commit
// interval far longer than any test, so that nothing the programs write reaches the image before
// something syncs it (fsync, syncfs, sync), as within the few seconds before a real power cut.
// cut() leaves what the power cut would: the image is copied as the loop device holds it (what
// ext4 keeps in memory never got there), the disk is unmounted, and the copy is checked by
// e2fsck, as the next boot would, and mounted in its place.
//
//     ZePowerCutDisk disk("/backup", m_dir.path());
//     QCOMPARE(disk.set_up(), QString());
//     ... the installer is killed ...
//     QCOMPARE(disk.cut(), QString());
//     ... the next start finds what the copy holds ...
//
// The destructor unmounts whichever is mounted; mounted with "-o loop", the loop device goes with
// its mount, in the test's mount namespace or with it.
class ZePowerCutDisk
{
public:
    ZePowerCutDisk(const QString &mount_point, const QString &work_directory);
    ~ZePowerCutDisk();
    ZePowerCutDisk(const ZePowerCutDisk &) = delete;
    ZePowerCutDisk &operator=(const ZePowerCutDisk &) = delete;

    // Empty when the disk is mounted, else what went wrong.
    QString set_up();
    // Empty when the copy is mounted in the disk's place, else what went wrong (with e2fsck's
    // words when it found what it could not repair).
    QString cut();

private:
    QString m_mount_point;
    QString m_image;
    QString m_copy;
    bool m_mounted = false;
};

#endif // ZEPOWERCUTDISK_H
