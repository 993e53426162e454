#ifndef ZEBACKUPMEDIUM_H
#define ZEBACKUPMEDIUM_H

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace zemo {

// Tells whether a device or a file system is root's own, so that root may keep its backups
// there, mount it or restore from it: a backup holds the system's secrets (password hashes,
// keys), and whoever controls its medium may read them, or put a backup of their own in its
// place for root to copy onto the system. Refused are a removable device or one on the USB bus
// (or a device standing on one), a loop device over a file that is not root's alone, or that
// lies on such a medium, and a file system a user mounted: the desktop's mounts in /media/USER,
// a "uhelper=" or "user=" mount, a FUSE file system another user serves, one whose root
// belongs to a user. Each check gives an empty text when it passes, else the reason, naming
// the device or the mount. The file-system table's line for a mount point counts too: its
// user, users, owner and group options let other users mount a device of theirs there, or
// unmount root's file system under a running backup.
//
//     const QString reason = ZeBackupMedium().location_refusal(path);
//     if (!reason.isEmpty())
//         ... refuse, saying reason
class ZeBackupMedium
{
    Q_DECLARE_TR_FUNCTIONS(ZeBackupMedium)

public:
    // What a file system's mount shows of who mounted it.
    struct Mount
    {
        QString target;
        QString source;
        QString fstype;
        // The kernel's options and the mount program's own (uhelper=, user=).
        QStringList options;
        uid_t root_owner = 0;
    };

    // Over the system's sysfs, or a tree laid out like it (the tests').
    explicit ZeBackupMedium(const QString &sysfs = QString());

    // The block device, and every device it stands on.
    QString device_refusal(dev_t device) const;
    // The file system that holds the path (or its nearest existing directory), and its device.
    QString location_refusal(const QString &path) const;
    // What the mount shows of a user.
    static QString mount_refusal(const Mount &mount);
    // What the options of the file-system table's line for the mount point let users do.
    static QString table_refusal(const QString &target, const QStringList &options);
    // The mount that holds the path, as findmnt reads it with the mount program's own options;
    // false when it cannot be read.
    static bool find_mount(const QString &path, Mount &mount);
    // The options of the file-system table's lines for the mount point, joined; empty when it
    // has none.
    static QStringList table_options(const QString &target);

private:
    QString device_refusal(dev_t device, int depth) const;
    QString location_refusal(const QString &path, int depth) const;
    // The loop device described by the sysfs directory.
    QString loop_refusal(const QString &directory, const QString &node, int depth) const;

    QString m_sysfs;
};

}

#endif // ZEBACKUPMEDIUM_H
