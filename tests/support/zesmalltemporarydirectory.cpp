#include "zesmalltemporarydirectory.h"

#include <QDir>
#include <QFile>

#include <sys/mount.h>
#include <sys/statvfs.h>

ZeSmallTemporaryDirectory::ZeSmallTemporaryDirectory(const QString &path, const QString &size)
    : m_path(path)
    , m_saved(qgetenv("TMPDIR"))
{
    const QByteArray options = "size=" + size.toLatin1() + ",mode=1777";
    m_mounted = QDir().mkpath(path)
                && ::mount("zesmalltmp", QFile::encodeName(path).constData(), "tmpfs", 0, options.constData()) == 0;
    qputenv("TMPDIR", QFile::encodeName(path));
}

ZeSmallTemporaryDirectory::~ZeSmallTemporaryDirectory()
{
    if (m_saved.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", m_saved);
    if (m_mounted)
        ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
}

qint64 ZeSmallTemporaryDirectory::free_bytes() const
{
    struct statvfs status;
    if (::statvfs(QFile::encodeName(m_path).constData(), &status) != 0)
        return -1;
    return qint64(status.f_bfree) * qint64(status.f_frsize);
}
