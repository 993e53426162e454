#ifndef ZENTFSDISK_H
#define ZENTFSDISK_H

#include <QString>

// An NTFS file system mounted by root through ntfs-3g with the given options, for tests in the
// throwaway root: NTFS keeps no Unix modes, and what its files show comes from those options.
// Its image is root's alone, on a loop device, as a fixed disk of root's would be, and sparse,
// large enough for the room the program leaves free on a target; the mount and the loop
// device go with the object.
//
//     ZeNtfsDisk disk(m_dir.filePath("ntfs.img"), "/mnt/zentfs", "uid=0,gid=0,umask=077");
//     QVERIFY2(disk.error().isEmpty(), qPrintable(disk.error()));
class ZeNtfsDisk
{
public:
    ZeNtfsDisk(const QString &image, const QString &mount_point, const QString &options);
    ~ZeNtfsDisk();
    ZeNtfsDisk(const ZeNtfsDisk &) = delete;
    ZeNtfsDisk &operator=(const ZeNtfsDisk &) = delete;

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

#endif // ZENTFSDISK_H
