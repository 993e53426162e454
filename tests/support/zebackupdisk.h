#ifndef ZEBACKUPDISK_H
#define ZEBACKUPDISK_H

#include <QString>

// A backup location the backup task accepts, for the tests in the throwaway root: an ext4
// image loop-mounted at a mount point, and a fake lsblk first on PATH that describes it (lsblk
// knows no file system types inside the sandbox). The image is let go by the destructor, as
// loop devices outlive the sandbox's mount namespace.
//
//     ZeBackupDisk disk;
//     QVERIFY2(disk.mount(m_dir.path(), "/media/zebackup"), qPrintable(disk.error()));
class ZeBackupDisk
{
public:
    ZeBackupDisk() = default;
    ~ZeBackupDisk();
    ZeBackupDisk(const ZeBackupDisk &) = delete;
    ZeBackupDisk &operator=(const ZeBackupDisk &) = delete;

    // Writes the image and the fake tool into work_dir; size in MiB.
    bool mount(const QString &work_dir, const QString &mount_point, int size_mib = 64);
    QString error() const;

private:
    QString m_mount_point;
    QString m_error;
};

#endif // ZEBACKUPDISK_H
