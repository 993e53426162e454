#include "zebackupmedium.h"

#include "zedefine.h"
#include "zetaskprocess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <fcntl.h>
#include <linux/loop.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace zemo {

namespace {

const QString system_sysfs = QStringLiteral("/sys");
// Devices stacked deeper than this (a loop over a file on a mapped device over a loop...) are
// not followed to their end, and so not trusted.
constexpr int depth_limit = 6;
// Where the desktop's disk service mounts a user's media: one folder per user.
const QStringList media_roots = {QStringLiteral("/media/"), QStringLiteral("/run/media/")};
// Options of the file-system table that hand a mount point to users other than root: with
// "user" any user mounts a device there, with "users" any user also unmounts whatever is
// mounted there, root's running backup included; with "owner" or "group" the device's owner
// or group does.
const QStringList user_mount_options = {QStringLiteral("user"), QStringLiteral("users"), QStringLiteral("owner"),
                                        QStringLiteral("group")};

QString first_line(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray line = file.readLine();
    if (line.endsWith('\n'))
        line.chop(1);
    return QFile::decodeName(line);
}

// "major:minor" as sysfs writes a device's number.
bool parse_device_number(const QString &text, dev_t &device)
{
    const QStringList parts = text.trimmed().split(QLatin1Char(':'));
    bool major_ok = false;
    bool minor_ok = false;
    const uint major_number = parts.value(0).toUInt(&major_ok);
    const uint minor_number = parts.value(1).toUInt(&minor_ok);
    if (parts.size() != 2 || !major_ok || !minor_ok)
        return false;
    device = makedev(major_number, minor_number);
    return true;
}

QString user_name(uid_t uid)
{
    const struct passwd *entry = ::getpwuid(uid);
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(uid);
}

// The option's value when the options hold "name=value".
bool option_value(const QStringList &options, const QString &name, QString &value)
{
    const QString prefix = name + QLatin1Char('=');
    for (const QString &option : options) {
        if (option.startsWith(prefix)) {
            value = option.mid(prefix.size());
            return true;
        }
    }
    return false;
}

// The user whose media folder holds the mount point, when it lies in one.
bool media_user(const QString &target, QString &name)
{
    for (const QString &root : media_roots) {
        if (!target.startsWith(root))
            continue;
        const QString candidate = target.mid(root.size()).section(QLatin1Char('/'), 0, 0);
        const struct passwd *entry = candidate.isEmpty() ? nullptr : ::getpwnam(QFile::encodeName(candidate).constData());
        if (entry && entry->pw_uid != 0) {
            name = candidate;
            return true;
        }
    }
    return false;
}

QString nearest_existing(const QString &path)
{
    QString directory = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    struct stat status;
    while (::lstat(QFile::encodeName(directory).constData(), &status) != 0 && directory != QLatin1String("/"))
        directory = QFileInfo(directory).path();
    return directory;
}

}

ZeBackupMedium::ZeBackupMedium(const QString &sysfs)
    : m_sysfs(sysfs.isEmpty() ? system_sysfs : QDir::cleanPath(sysfs))
{
}

QString ZeBackupMedium::device_refusal(dev_t device) const
{
    return device_refusal(device, 0);
}

QString ZeBackupMedium::location_refusal(const QString &path) const
{
    return location_refusal(path, 0);
}

QString ZeBackupMedium::device_refusal(dev_t device, int depth) const
{
    const QString number = QStringLiteral("%1:%2").arg(major(device)).arg(minor(device));
    const QString described = QFileInfo(QStringLiteral("%1/dev/block/%2").arg(m_sysfs, number)).canonicalFilePath();
    if (described.isEmpty())
        return tr("the device %1 is not one the system describes").arg(number);
    const QString node = QStringLiteral("/dev/") + QFileInfo(described).fileName();
    if (depth > depth_limit)
        return tr("%1 stands on more devices than can be checked").arg(node);
    // The disk of a partition, and the bus and ports the disk hangs on, say what the
    // partition's own entry does not: a stick's partition is no less removable than the stick.
    const QString devices = m_sysfs + QStringLiteral("/devices/");
    for (QString directory = described; directory.startsWith(devices); directory = QFileInfo(directory).path()) {
        const QString removable = first_line(directory + QStringLiteral("/removable")).trimmed();
        // "1" on a disk; "removable" on the USB or PCI port it hangs on (Thunderbolt, say).
        if (removable == QLatin1String("1") || removable == QLatin1String("removable"))
            return tr("%1 is a removable device").arg(node);
        if (QFileInfo(QFileInfo(directory + QStringLiteral("/subsystem")).symLinkTarget()).fileName() == QLatin1String("usb"))
            return tr("%1 is a device on the USB bus").arg(node);
        if (QFileInfo::exists(directory + QStringLiteral("/loop/backing_file"))) {
            const QString refusal = loop_refusal(directory, QStringLiteral("/dev/") + QFileInfo(directory).fileName(), depth);
            if (!refusal.isEmpty())
                return refusal;
        }
        // A mapped device (LVM, an encrypted volume) or an array is only as much root's as
        // every device it is made of.
        const QFileInfoList slaves = QDir(directory + QStringLiteral("/slaves")).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot);
        for (const QFileInfo &slave : slaves) {
            dev_t slave_device = 0;
            if (!parse_device_number(first_line(slave.filePath() + QStringLiteral("/dev")), slave_device))
                return tr("%1 stands on a device the system does not describe").arg(node);
            const QString refusal = device_refusal(slave_device, depth + 1);
            if (!refusal.isEmpty())
                return refusal;
        }
    }
    return QString();
}

QString ZeBackupMedium::loop_refusal(const QString &directory, const QString &node, int depth) const
{
    // The backing file is known by its device and inode, which the loop device keeps whatever
    // becomes of the name sysfs shows: the name counts only while it still leads to that file.
    const QString backing = first_line(directory + QStringLiteral("/loop/backing_file"));
    const QString unknown = tr("%1 is a loop device over a file that cannot be checked (%2)").arg(node, backing);
    dev_t device = 0;
    if (!parse_device_number(first_line(directory + QStringLiteral("/dev")), device))
        return unknown;
    const int fd = ::open(QFile::encodeName(node).constData(), O_RDONLY | O_CLOEXEC);
    struct stat node_status;
    struct loop_info64 info {};
    const bool described = fd >= 0 && ::fstat(fd, &node_status) == 0 && S_ISBLK(node_status.st_mode)
                           && node_status.st_rdev == device && ::ioctl(fd, LOOP_GET_STATUS64, &info) == 0;
    if (fd >= 0)
        ::close(fd);
    struct stat file;
    if (!described || backing.isEmpty() || ::lstat(QFile::encodeName(backing).constData(), &file) != 0 || !S_ISREG(file.st_mode)
        || file.st_ino != info.lo_inode || major(file.st_dev) != major(info.lo_device) || minor(file.st_dev) != minor(info.lo_device))
        return unknown;
    // Whoever may read the file reads the file system on it, root's backups included.
    if (file.st_uid != 0 || (file.st_mode & 0077) != 0)
        return tr("%1 is a loop device over %2, a file that is not root's alone").arg(node, backing);
    const QString medium = location_refusal(backing, depth + 1);
    return medium.isEmpty() ? QString() : tr("%1 is a loop device over %2, and %3").arg(node, backing, medium);
}

QString ZeBackupMedium::location_refusal(const QString &path, int depth) const
{
    const QString existing = nearest_existing(path);
    Mount mount;
    if (!find_mount(existing, mount))
        return tr("the file system that holds %1 cannot be identified").arg(existing);
    QString refusal = mount_refusal(mount);
    if (refusal.isEmpty())
        refusal = table_refusal(mount.target, table_options(mount.target));
    if (!refusal.isEmpty())
        return refusal;
    struct stat source;
    if (mount.source.startsWith(QLatin1Char('/')) && ::stat(QFile::encodeName(mount.source).constData(), &source) == 0
        && S_ISBLK(source.st_mode))
        return device_refusal(source.st_rdev, depth);
    return QString();
}

QString ZeBackupMedium::mount_refusal(const Mount &mount)
{
    QString value;
    if (option_value(mount.options, QStringLiteral("uhelper"), value))
        return tr("the file system at %1 was mounted for a user by the desktop's disk service (uhelper=%2)").arg(mount.target, value);
    if (option_value(mount.options, QStringLiteral("user"), value))
        return tr("the file system at %1 was mounted by the user %2").arg(mount.target, value);
    if (media_user(mount.target, value))
        return tr("the file system at %1 lies among the removable media of the user %2").arg(mount.target, value);
    // fuse, fuseblk, fuse.sshfs...
    if (mount.fstype.startsWith(QLatin1String("fuse"))) {
        bool ok = false;
        const uint server = option_value(mount.options, QStringLiteral("user_id"), value) ? value.toUInt(&ok) : 0;
        if (!ok)
            return tr("the file system at %1 is a FUSE file system whose server is not known").arg(mount.target);
        if (server != 0)
            return tr("the file system at %1 is served by the user %2 (FUSE)").arg(mount.target, user_name(uid_t(server)));
    }
    if (mount.root_owner != 0)
        return tr("the root of the file system at %1 belongs to the user %2").arg(mount.target, user_name(mount.root_owner));
    return QString();
}

QString ZeBackupMedium::table_refusal(const QString &target, const QStringList &options)
{
    for (const QString &option : options) {
        if (user_mount_options.contains(option.section(QLatin1Char('='), 0, 0)))
            return tr("the file-system table lets users other than root mount or unmount %1 (option %2)").arg(target, option);
    }
    return QString();
}

QStringList ZeBackupMedium::table_options(const QString &target)
{
    ZeTaskProcess findmnt(nullptr);
    const int status = findmnt.run(ZeDefine::instance()->findmnt_program(),
                                   {QStringLiteral("--fstab"), QStringLiteral("--noheadings"), QStringLiteral("--raw"),
                                    QStringLiteral("--output"), QStringLiteral("OPTIONS"), QStringLiteral("--mountpoint"), target},
                                   ZeTaskProcess::english_environment());
    if (status != 0)
        return QStringList();
    return QString::fromLocal8Bit(findmnt.standard_output()).simplified().split(QRegularExpression(QStringLiteral("[ ,]")), Qt::SkipEmptyParts);
}

bool ZeBackupMedium::find_mount(const QString &path, Mount &mount)
{
    // findmnt's mount table (--mtab) adds what the mount program keeps of its own options, the
    // desktop's uhelper= among them, to the kernel's.
    ZeTaskProcess findmnt(nullptr);
    const int status = findmnt.run(ZeDefine::instance()->findmnt_program(),
                                   {QStringLiteral("--mtab"), QStringLiteral("--json"), QStringLiteral("--nofsroot"),
                                    QStringLiteral("--output"), QStringLiteral("TARGET,SOURCE,FSTYPE,OPTIONS"),
                                    QStringLiteral("--target"), path},
                                   ZeTaskProcess::english_environment());
    const QJsonArray found = QJsonDocument::fromJson(findmnt.standard_output()).object().value(QStringLiteral("filesystems")).toArray();
    if (status != 0 || found.isEmpty())
        return false;
    const QJsonObject entry = found.first().toObject();
    mount.target = entry.value(QStringLiteral("target")).toString();
    mount.source = entry.value(QStringLiteral("source")).toString();
    mount.fstype = entry.value(QStringLiteral("fstype")).toString();
    mount.options = entry.value(QStringLiteral("options")).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
    struct stat root;
    if (mount.target.isEmpty() || ::stat(QFile::encodeName(mount.target).constData(), &root) != 0)
        return false;
    mount.root_owner = root.st_uid;
    return true;
}

}
