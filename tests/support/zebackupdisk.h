#ifndef ZEBACKUPDISK_H
#define ZEBACKUPDISK_H

#include <QString>

// A local disk that the backup accepts, for tests in the throwaway root: a small ext4 image
// mounted at the mount point and described by a fake lsblk, which set_up() puts first on PATH.
// The description can be changed (a read-only or hot-pluggable disk), and lsblk keeps whoever
// asks waiting while the hold file exists. Loop devices outlive the sandbox's mount
// namespace, so the image is unmounted when the disk goes. The image is root's alone, as a
// backup disk must be.
//
//     ZeBackupDisk disk("/media/zetest-backup", work_directory);
//     QCOMPARE(disk.set_up(), QString());
//
// A disk for a whole system's backup needs room the throwaway root's memory does not have: its
// sparse image then lives at image_path, on the disk of the build directory, and goes with it.
class ZeBackupDisk
{
public:
    ZeBackupDisk(const QString &mount_point, const QString &work_directory, const QString &size = QStringLiteral("64M"),
                 const QString &image_path = QString());
    ~ZeBackupDisk();

    // Empty when the disk is mounted and described, else what went wrong.
    QString set_up();
    bool describe(bool read_only, bool hotplug) const;
    // Describes another mounted device too, a file system of the type (a user's stick), in
    // place of the one described before; an empty device leaves it out again.
    bool describe_also(const QString &device, const QString &mount_point, const QString &fstype = QStringLiteral("ext4"));
    // Takes the disk off its mount point and puts it back; empty when done, else what went wrong.
    QString unmount();
    QString mount();

    QString mount_point() const { return m_mount_point; }
    QString hold_file() const;

private:
    QString m_mount_point;
    QString m_work;
    QString m_size;
    QString m_image;
    bool m_own_image = false;
    QString m_device;
    bool m_mounted = false;
    mutable bool m_read_only = false;
    mutable bool m_hotplug = false;
    QString m_other_device;
    QString m_other_mount_point;
    QString m_other_fstype;
};

#endif // ZEBACKUPDISK_H
