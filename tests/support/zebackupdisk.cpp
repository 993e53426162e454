#include "zebackupdisk.h"

#include "zefaketool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

bool run(const QString &program, const QStringList &arguments, QString *output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(120000);
    if (output)
        *output = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

}

ZeBackupDisk::ZeBackupDisk(const QString &mount_point, const QString &work_directory, const QString &size,
                           const QString &image_path)
    : m_mount_point(mount_point)
    , m_work(work_directory)
    , m_size(size)
    , m_image(image_path.isEmpty() ? QDir(work_directory).filePath("backup.ext4") : image_path)
    , m_own_image(!image_path.isEmpty())
{
}

ZeBackupDisk::~ZeBackupDisk()
{
    if (m_mounted)
        run("umount", { m_mount_point });
    if (m_own_image)
        QFile::remove(m_image);
}

QString ZeBackupDisk::hold_file() const
{
    return QDir(m_work).filePath("lsblk.hold");
}

QString ZeBackupDisk::set_up()
{
    const QString image = m_image;
    const QString tools = QDir(m_work).filePath("disk-tools");
    if (!QDir().mkpath(tools) || !QDir().mkpath(m_mount_point) || !QDir().mkpath(QFileInfo(image).path()))
        return "cannot make " + tools + ", " + m_mount_point + " or the directory of " + image;
    if (!run("truncate", { "-s", m_size, image }) || !run("chmod", { "0600", image }) || !run("mkfs.ext4", { "-q", "-F", image }))
        return "cannot make the image " + image;
    const QString mounted = mount();
    if (!mounted.isEmpty())
        return mounted;
    const QString answer = QDir(m_work).filePath("lsblk.json");
    if (write_fake_tool(tools, "lsblk", "while [ -e '" + hold_file() + "' ]; do sleep 0.05; done\ncat '" + answer + "'").isEmpty())
        return "cannot write the fake lsblk";
    if (!describe(false, false))
        return "cannot write " + answer;
    prepend_to_path(tools);
    return QString();
}

bool ZeBackupDisk::describe(bool read_only, bool hotplug) const
{
    QFile file(QDir(m_work).filePath("lsblk.json"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QString entry = QStringLiteral(" {\"label\":null, \"type\":\"loop\", \"fstype\":\"%5\", \"path\":\"%1\", "
                                         "\"mountpoint\":\"%2\", \"uuid\":\"0000-fake\", \"ro\":%3, \"rm\":false, \"hotplug\":%4}");
    QStringList entries{ entry.arg(m_device, m_mount_point, read_only ? "true" : "false", hotplug ? "true" : "false", "ext4") };
    if (!m_other_device.isEmpty())
        entries << entry.arg(m_other_device, m_other_mount_point, "false", "false", m_other_fstype);
    const QByteArray text = ("{\"blockdevices\": [\n" + entries.join(",\n") + "\n]}\n").toUtf8();
    m_read_only = read_only;
    m_hotplug = hotplug;
    return file.write(text) == text.size();
}

bool ZeBackupDisk::describe_also(const QString &device, const QString &mount_point, const QString &fstype)
{
    m_other_device = device;
    m_other_mount_point = mount_point;
    m_other_fstype = fstype;
    return describe(m_read_only, m_hotplug);
}

QString ZeBackupDisk::unmount()
{
    if (m_mounted && !run("umount", { m_mount_point }))
        return "cannot unmount " + m_mount_point;
    m_mounted = false;
    return QString();
}

QString ZeBackupDisk::mount()
{
    if (!run("mount", { "-o", "loop", m_image, m_mount_point }))
        return "cannot mount " + m_image;
    m_mounted = true;
    QString device;
    if (!run("findmnt", { "-n", "-o", "SOURCE", m_mount_point }, &device) || device.isEmpty())
        return "cannot find the device of " + m_mount_point;
    // Mounted again, the image may sit on another loop device.
    if (!m_device.isEmpty() && device != m_device) {
        m_device = device;
        return describe(m_read_only, m_hotplug) ? QString() : QStringLiteral("cannot describe ") + device;
    }
    m_device = device;
    return QString();
}
