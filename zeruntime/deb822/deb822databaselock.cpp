#include "deb822databaselock.h"

#include "zedefine.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace zemo {

Deb822DatabaseLock::Deb822DatabaseLock()
{
    const ZeDefine *define = ZeDefine::instance();
    m_frontend = lock_file(define->dpkg_frontend_lock_path());
    if (m_frontend >= 0)
        m_database = lock_file(define->dpkg_lock_path());
}

Deb822DatabaseLock::~Deb822DatabaseLock()
{
    // The database's lock goes first, as dpkg and apt release theirs.
    if (m_database >= 0)
        ::close(m_database);
    if (m_frontend >= 0)
        ::close(m_frontend);
}

bool Deb822DatabaseLock::is_held() const
{
    return m_database >= 0;
}

bool Deb822DatabaseLock::is_busy() const
{
    return m_busy;
}

QString Deb822DatabaseLock::error_text() const
{
    return m_error;
}

int Deb822DatabaseLock::lock_file(const QString &path)
{
    // Locked for writing as dpkg locks it (fcntl record locks, which dpkg and apt test). The lock
    // belongs to the open file description: no other file of this process that closes
    // releases it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0640);
    if (fd < 0) {
        m_error = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return -1;
    }
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        m_busy = errno == EAGAIN || errno == EACCES;
        m_error = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        ::close(fd);
        return -1;
    }
    return fd;
}

}
