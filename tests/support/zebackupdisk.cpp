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
    if (!run("truncate", { "-s", m_size, image }) || !run("mkfs.ext4", { "-q", "-F", image }))
        return "cannot make the image " + image;
    if (!run("mount", { "-o", "loop", image, m_mount_point }))
        return "cannot mount " + image;
    m_mounted = true;
    if (!run("findmnt", { "-n", "-o", "SOURCE", m_mount_point }, &m_device) || m_device.isEmpty())
        return "cannot find the device of " + m_mount_point;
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
    const QByteArray text = QStringLiteral("{\"blockdevices\": [\n {\"label\":null, \"type\":\"loop\", \"fstype\":\"ext4\", \"path\":\"%1\", "
                                           "\"mountpoint\":\"%2\", \"uuid\":\"0000-fake\", \"ro\":%3, \"rm\":false, \"hotplug\":%4}\n]}\n")
                                .arg(m_device, m_mount_point, read_only ? "true" : "false", hotplug ? "true" : "false")
                                .toUtf8();
    return file.write(text) == text.size();
}
