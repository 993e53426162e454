#include "zepowercutdisk.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

// ext4 commits its journal every five seconds of its own accord; an hour keeps everything that
// nothing synced out of the image for as long as a test runs.
const QString volatile_options = QStringLiteral("loop,commit=3600");
const QString disk_size = QStringLiteral("64M");
// e2fsck's exit status: 1 when it repaired the file system (a replayed journal among that), 4 and
// above when it could not.
constexpr int fsck_repaired = 1;

// The exit status, -1 when the program did not end normally; its output goes to output.
int run(const QString &program, const QStringList &arguments, QString *output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    process.waitForFinished(120000);
    if (output)
        *output = QString::fromLocal8Bit(process.readAll()).trimmed();
    return process.exitStatus() == QProcess::NormalExit && process.error() == QProcess::UnknownError ? process.exitCode() : -1;
}

}

ZePowerCutDisk::ZePowerCutDisk(const QString &mount_point, const QString &work_directory)
    : m_mount_point(mount_point)
    , m_image(QDir(work_directory).filePath(QDir(mount_point).dirName() + QStringLiteral("-powercut.ext4")))
    , m_copy(m_image + QStringLiteral(".after-cut"))
{
}

ZePowerCutDisk::~ZePowerCutDisk()
{
    if (m_mounted)
        run("umount", {"--", m_mount_point});
    QFile::remove(m_image);
    QFile::remove(m_copy);
}

QString ZePowerCutDisk::set_up()
{
    QString output;
    QFile::remove(m_image);
    QFile::remove(m_copy);
    if (!QDir().mkpath(m_mount_point) || run("truncate", {"-s", disk_size, "--", m_image}, &output) != 0
        || run("chmod", {"0600", "--", m_image}, &output) != 0 || run("mkfs.ext4", {"-q", "-F", "-d", m_mount_point, "--", m_image}, &output) != 0)
        return "cannot make the image " + m_image + ": " + output;
    if (run("mount", {"-o", volatile_options, "--", m_image, m_mount_point}, &output) != 0)
        return "cannot mount " + m_image + " on " + m_mount_point + ": " + output;
    m_mounted = true;
    return QString();
}

QString ZePowerCutDisk::cut()
{
    QString output;
    // The image file is what the loop device wrote: read as it is, not synced first.
    if (run("cp", {"--sparse=always", "--", m_image, m_copy}, &output) != 0)
        return "cannot copy " + m_image + ": " + output;
    if (run("umount", {"--", m_mount_point}, &output) != 0)
        return "cannot unmount " + m_mount_point + ": " + output;
    m_mounted = false;
    const int checked = run("e2fsck", {"-f", "-y", "--", m_copy}, &output);
    if (checked < 0 || checked > fsck_repaired)
        return QStringLiteral("e2fsck cannot repair what the power cut left (status %1): %2").arg(checked).arg(output);
    if (run("mount", {"-o", "loop", "--", m_copy, m_mount_point}, &output) != 0)
        return "cannot mount " + m_copy + " on " + m_mount_point + ": " + output;
    m_mounted = true;
    return QString();
}
