#include "zerootdirectory.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zemo {

namespace {

constexpr int directory_flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

bool is_own(const struct stat &status)
{
    return status.st_uid == 0 || status.st_uid == geteuid();
}

// Nobody else may rename, replace or add an entry: a sticky directory lets others add their
// own entries, but never touch root's.
bool is_root_only(const struct stat &status, bool strict)
{
    if (!S_ISDIR(status.st_mode) || !is_own(status))
        return false;
    const bool others_write = (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    return !others_write || (!strict && (status.st_mode & S_ISVTX) != 0);
}

bool is_within(const QString &path, const QString &directory)
{
    if (directory == QLatin1String("/"))
        return true;
    return path == directory || path.startsWith(directory + QLatin1Char('/'));
}

// Immutable and append-only files and directories refuse to be removed, or to lose entries,
// until the attributes are gone. Only files and directories are opened for that: opening a
// device may do something of its own.
void clear_protection(int fd)
{
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0 || (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) == 0)
        return;
    flags &= ~(FS_IMMUTABLE_FL | FS_APPEND_FL);
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
}

void clear_protection_at(int parent, const char *name, const struct stat &status)
{
    if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode))
        return;
    const int fd = ::openat(parent, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat opened {};
    if (::fstat(fd, &opened) == 0 && opened.st_dev == status.st_dev && opened.st_ino == status.st_ino)
        clear_protection(fd);
    ::close(fd);
}

QList<QByteArray> names_in(int fd)
{
    QList<QByteArray> names;
    const int copy = ::dup(fd);
    DIR *directory = copy < 0 ? nullptr : ::fdopendir(copy);
    if (!directory) {
        if (copy >= 0)
            ::close(copy);
        return names;
    }
    while (const dirent *entry = ::readdir(directory)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << name;
    }
    ::closedir(directory);
    return names;
}

bool remove_at(int parent, const QByteArray &name, dev_t device, const std::function<bool()> &interrupted,
               const QByteArray &last = QByteArray())
{
    if (interrupted && interrupted())
        return false;
    struct stat status {};
    if (::fstatat(parent, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(status.st_mode)) {
        if (::unlinkat(parent, name.constData(), 0) == 0 || errno == ENOENT)
            return true;
        clear_protection_at(parent, name.constData(), status);
        return ::unlinkat(parent, name.constData(), 0) == 0 || errno == ENOENT;
    }
    // What another file system holds is not this tree's to remove.
    if (status.st_dev != device)
        return false;
    const int fd = ::openat(parent, name.constData(), directory_flags);
    if (fd < 0)
        return false;
    struct stat opened {};
    bool removed = ::fstat(fd, &opened) == 0 && opened.st_dev == status.st_dev && opened.st_ino == status.st_ino;
    if (removed) {
        clear_protection(fd);
        QList<QByteArray> names = names_in(fd);
        const bool has_last = !last.isEmpty() && names.removeAll(last) > 0;
        for (const QByteArray &entry : qAsConst(names))
            removed = remove_at(fd, entry, device, interrupted) && removed;
        // The last entry marks what is left as unfinished: it stays while anything else does.
        if (removed && has_last)
            removed = remove_at(fd, last, device, interrupted);
    }
    ::close(fd);
    if (!removed)
        return false;
    if (::unlinkat(parent, name.constData(), AT_REMOVEDIR) == 0 || errno == ENOENT)
        return true;
    clear_protection_at(parent, name.constData(), status);
    return ::unlinkat(parent, name.constData(), AT_REMOVEDIR) == 0 || errno == ENOENT;
}

// A name of one entry: never a path, "." or "..".
bool is_entry_name(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(QLatin1Char('/'));
}

}

ZeRootDirectory::ZeRootDirectory(const QString &path, const QString &strict_from, bool create)
    : m_path(QDir::cleanPath(path))
{
    const QString strict = QDir::cleanPath(strict_from.isEmpty() ? m_path : strict_from);
    if (!QDir::isAbsolutePath(m_path)) {
        m_refused = m_path;
        return;
    }
    int fd = ::open("/", directory_flags);
    QString reached = QStringLiteral("/");
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0 || !is_root_only(status, is_within(reached, strict))) {
        if (fd >= 0)
            ::close(fd);
        m_refused = reached;
        return;
    }
    const QStringList names = m_path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &name : names) {
        reached = reached == QLatin1String("/") ? reached + name : reached + QLatin1Char('/') + name;
        const QByteArray encoded = QFile::encodeName(name);
        int next = ::openat(fd, encoded.constData(), directory_flags);
        if (next < 0 && errno == ENOENT && create && (::mkdirat(fd, encoded.constData(), 0700) == 0 || errno == EEXIST))
            next = ::openat(fd, encoded.constData(), directory_flags);
        const bool missing = next < 0 && errno == ENOENT;
        ::close(fd);
        fd = next;
        if (fd < 0 || ::fstat(fd, &status) != 0 || !is_root_only(status, is_within(reached, strict))) {
            if (fd >= 0)
                ::close(fd);
            m_missing = missing;
            m_refused = reached;
            return;
        }
    }
    m_fd = fd;
}

ZeRootDirectory::~ZeRootDirectory()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool ZeRootDirectory::remove_entry(const QString &name, const std::function<bool()> &interrupted, const QString &last) const
{
    struct stat status {};
    if (!is_open() || !is_entry_name(name) || ::fstat(m_fd, &status) != 0)
        return false;
    return remove_at(m_fd, QFile::encodeName(name), status.st_dev, interrupted, QFile::encodeName(last));
}

bool ZeRootDirectory::remove_empty_directory(const QString &name) const
{
    if (!is_open() || !is_entry_name(name))
        return false;
    return ::unlinkat(m_fd, QFile::encodeName(name).constData(), AT_REMOVEDIR) == 0 || errno == ENOENT;
}

bool ZeRootDirectory::set_mode(mode_t mode) const
{
    return is_open() && ::fchmod(m_fd, mode) == 0;
}

}
