#include "zebackupdisk.h"

#include "zefaketool.h"

#include <QDir>
#include <QProcess>

namespace {

bool run(const QString &program, const QStringList &arguments, QByteArray *output, QString &error)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(-1);
    if (output)
        *output = process.readAllStandardOutput();
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    error = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) + QStringLiteral(": ")
            + QString::fromLocal8Bit(process.readAllStandardError());
    return false;
}

}

ZeBackupDisk::~ZeBackupDisk()
{
    if (!m_mount_point.isEmpty()) {
        QString ignored;
        run(QStringLiteral("umount"), {m_mount_point}, nullptr, ignored);
    }
}

bool ZeBackupDisk::mount(const QString &work_dir, const QString &mount_point, int size_mib)
{
    const QString image = QDir(work_dir).filePath(QStringLiteral("backup.ext4"));
    const QString tools = QDir(work_dir).filePath(QStringLiteral("backup-disk-tools"));
    QByteArray device;
    if (!run(QStringLiteral("truncate"), {QStringLiteral("-s"), QStringLiteral("%1M").arg(size_mib), image}, nullptr, m_error)
        || !run(QStringLiteral("mkfs.ext4"), {QStringLiteral("-q"), QStringLiteral("-F"), image}, nullptr, m_error)
        || !QDir().mkpath(mount_point)
        || !run(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("loop"), image, mount_point}, nullptr, m_error))
        return false;
    m_mount_point = mount_point;
    if (!run(QStringLiteral("findmnt"), {QStringLiteral("-n"), QStringLiteral("-o"), QStringLiteral("SOURCE"), mount_point}, &device,
             m_error))
        return false;
    const QString lsblk = QStringLiteral("cat <<EOF\n{\"blockdevices\": [\n"
                                         " {\"label\":null, \"type\":\"loop\", \"fstype\":\"ext4\", \"path\":\"%1\", \"mountpoint\":\"%2\", "
                                         "\"uuid\":\"0000-fake\", \"ro\":false, \"rm\":false, \"hotplug\":false}\n]}\nEOF")
                              .arg(QString::fromLocal8Bit(device).trimmed(), mount_point);
    if (!QDir().mkpath(tools) || write_fake_tool(tools, QStringLiteral("lsblk"), lsblk).isEmpty()) {
        m_error = QStringLiteral("cannot write the fake lsblk into ") + tools;
        return false;
    }
    prepend_to_path(tools);
    return true;
}

QString ZeBackupDisk::error() const
{
    return m_error;
}
