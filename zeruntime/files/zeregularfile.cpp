#include "zeregularfile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zemo {

namespace {

constexpr qint64 block_size = 1 << 20;

// An open of its own for each attempt: the descriptor is closed on every path but success.
class Descriptor
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

bool write_all(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

}

ZeRegularFile::Result ZeRegularFile::open(QFile &file, const QString &path, Links links)
{
    // A path descriptor opens nothing: it only names the entry, which is judged first, and that
    // same entry alone is then opened for reading. Whatever takes the path's place meanwhile,
    // no device is ever opened (opening some has effects of its own) and no FIFO waits.
    Descriptor entry(::open(QFile::encodeName(path).constData(), O_PATH | O_CLOEXEC | (links == RefuseLinks ? O_NOFOLLOW : 0)));
    if (entry.get() < 0)
        return errno == ENOENT || errno == ENOTDIR ? Missing : Unreadable;
    struct stat status;
    if (::fstat(entry.get(), &status) != 0)
        return Unreadable;
    // With RefuseLinks a link is named itself, and is no regular file.
    if (!S_ISREG(status.st_mode))
        return NotRegular;
    const QByteArray same_entry = "/proc/self/fd/" + QByteArray::number(entry.get());
    Descriptor fd(::open(same_entry.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0)
        return Unreadable;
    if (!file.open(fd.get(), QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle))
        return Unreadable;
    fd.release();
    return Opened;
}

QString ZeRegularFile::refusal_text(const QString &path)
{
    return tr("%1 is not a regular file and was not read.").arg(QDir::cleanPath(path));
}

bool ZeRegularFile::copy(QFile &source, const QString &destination, QByteArray &md5, const std::function<bool()> &stop,
                         QString &error)
{
    const QByteArray name = QFile::encodeName(destination);
    Descriptor out(::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (out.get() < 0) {
        error = tr("Unable to create %1: %2").arg(destination, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    QCryptographicHash hash(QCryptographicHash::Md5);
    QByteArray block(int(block_size), Qt::Uninitialized);
    qint64 count = 0;
    bool failed = false;
    while (!failed && (count = source.read(block.data(), block_size)) > 0) {
        if (!write_all(out.get(), block.constData(), count)) {
            error = tr("Unable to write %1: %2").arg(destination, QString::fromLocal8Bit(std::strerror(errno)));
            failed = true;
        }
        hash.addData(block.constData(), int(count));
        if (!failed && stop && stop()) {
            error = tr("The copy of %1 was stopped.").arg(destination);
            failed = true;
        }
    }
    if (!failed && count < 0) {
        error = tr("Unable to read the file copied to %1.").arg(destination);
        failed = true;
    }
    if (!failed && ::close(out.release()) != 0) {
        error = tr("Unable to write %1: %2").arg(destination, QString::fromLocal8Bit(std::strerror(errno)));
        failed = true;
    }
    if (failed) {
        ::unlink(name.constData());
        return false;
    }
    md5 = hash.result();
    return true;
}

bool ZeRegularFile::md5(QFile &source, QByteArray &digest, const std::function<bool()> &stop)
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    QByteArray block(int(block_size), Qt::Uninitialized);
    qint64 count = 0;
    while ((count = source.read(block.data(), block_size)) > 0) {
        hash.addData(block.constData(), int(count));
        if (stop && stop())
            return false;
    }
    if (count < 0)
        return false;
    digest = hash.result();
    return true;
}

}
