#include "zemodelessdisk.h"

#include "zesandboxsystem.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

QString ZeModelessDisk::vfat_missing()
{
    if (!zesandbox::file_content("/proc/filesystems").contains("\tvfat\n"))
        return "this kernel has no vfat file system (/proc/filesystems)";
    if (QStandardPaths::findExecutable("mkfs.vfat", {"/usr/sbin", "/sbin"}).isEmpty())
        return "mkfs.vfat is missing (Debian's dosfstools)";
    return QString();
}

ZeModelessDisk::ZeModelessDisk(const QString &image, const QString &mount_point, const QString &options, Kind kind)
    : m_image(image)
    , m_mount_point(mount_point)
{
    int status = -1;
    const QString format = kind == Ntfs ? "mkntfs -F -f -q \"$1\"" : "mkfs.vfat -F 32 \"$1\"";
    const QByteArray made = zesandbox::command("sh", {"-c", "rm -f -- \"$1\" && truncate -s 256M -- \"$1\" && chmod 0600 -- \"$1\""
                                                            " && " + format, "-", image}, &status);
    if (status != 0) {
        m_error = "cannot make " + image + ": " + QString::fromLocal8Bit(made);
        return;
    }
    m_device = QString::fromLocal8Bit(zesandbox::standard_output("losetup", {"--find", "--show", "--", image})).trimmed();
    if (!m_device.startsWith("/dev/loop") || !QDir().mkpath(mount_point)) {
        m_error = "cannot attach " + image + " or make " + mount_point;
        m_device.clear();
        return;
    }
    QStringList arguments{"-t", kind == Ntfs ? "ntfs-3g" : "vfat"};
    if (!options.isEmpty())
        arguments << "-o" << options;
    const QByteArray mounted = zesandbox::command("mount", arguments << "--" << m_device << mount_point, &status);
    m_mounted = status == 0;
    if (!m_mounted)
        m_error = "cannot mount " + m_device + ": " + QString::fromLocal8Bit(mounted);
}

bool ZeModelessDisk::unmount()
{
    int status = 0;
    if (m_mounted)
        zesandbox::command("umount", {"--", m_mount_point}, &status);
    m_mounted = m_mounted && status != 0;
    return !m_mounted;
}

ZeModelessDisk::~ZeModelessDisk()
{
    unmount();
    if (!m_device.isEmpty())
        zesandbox::command("losetup", {"-d", m_device});
    QFile::remove(m_image);
}
