#ifndef ZEMODELESSDISK_H
#define ZEMODELESSDISK_H

#include <QString>

// A file system that keeps no Unix modes, mounted by root with the given options, for tests in
// the throwaway root: NTFS through ntfs-3g, or vfat where this system has it (vfat_missing()
// tells why not); what its files show comes from those options.
// Its image is root's alone, on a loop device, as a fixed disk of root's would be, and sparse,
// large enough for the room the program leaves free on a target; the mount and the loop
// device go with the object.
//
//     ZeModelessDisk disk(m_dir.filePath("ntfs.img"), "/mnt/zentfs", "uid=0,gid=0,umask=077");
//     QVERIFY2(disk.error().isEmpty(), qPrintable(disk.error()));
class ZeModelessDisk
{
public:
    enum Kind { Ntfs, Vfat };
    ZeModelessDisk(const QString &image, const QString &mount_point, const QString &options, Kind kind = Ntfs);
    // Empty when this system can make and mount vfat, else why not.
    static QString vfat_missing();
    ~ZeModelessDisk();
    ZeModelessDisk(const ZeModelessDisk &) = delete;
    ZeModelessDisk &operator=(const ZeModelessDisk &) = delete;

    // Empty when it is mounted, else what went wrong.
    QString error() const { return m_error; }
    QString device() const { return m_device; }
    QString mount_point() const { return m_mount_point; }
    // Unmounts it, its image kept until the object goes; true when done.
    bool unmount();
    QString image() const { return m_image; }

private:
    QString m_image;
    QString m_mount_point;
    QString m_device;
    QString m_error;
    bool m_mounted = false;
};

#endif // ZEMODELESSDISK_H
