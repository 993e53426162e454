#include "zesamemount.h"

#include <QByteArray>
#include <QByteArrayList>

#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace zemo {

namespace {

// The kernel refuses to cross into another mount (bind mounts of the same disk included) while
// it resolves the name, before the file system mounted there is asked anything.
int open_without_crossing(int directory, const char *name, int flags)
{
    struct open_how how {};
    how.flags = quint64(flags);
    how.resolve = RESOLVE_NO_XDEV | RESOLVE_NO_MAGICLINKS | RESOLVE_BENEATH;
    return int(::syscall(SYS_openat2, directory, name, &how, sizeof(how)));
}

// A field of /proc/self/mountinfo with its blanks, tabs, line feeds and backslashes written as
// three octal digits behind a backslash.
QByteArray decoded_field(const QByteArray &field)
{
    QByteArray text;
    for (int i = 0; i < field.size(); ++i) {
        bool ok = false;
        const int code = field.at(i) == '\\' && i + 3 < field.size() ? field.mid(i + 1, 3).toInt(&ok, 8) : 0;
        text.append(ok ? char(code) : field.at(i));
        i += ok ? 3 : 0;
    }
    return text;
}

// Kernels before 5.6 lack openat2: the mount table decides instead, read with system calls
// alone. A mount made after the table was read goes unseen there, which the kernel's own
// refusal above does not allow.
bool is_listed_mount_point(int directory, const char *name)
{
    char buffer[PATH_MAX];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(directory);
    const ssize_t size = ::readlink(link.constData(), buffer, sizeof(buffer));
    if (size <= 0 || size >= ssize_t(sizeof(buffer)))
        return true;
    QByteArray path(buffer, int(size));
    path += (path.endsWith('/') ? "" : "/") + QByteArray(name);
    const int table = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (table < 0)
        return true;
    QByteArray text;
    ssize_t got;
    while ((got = ::read(table, buffer, sizeof(buffer))) > 0 || (got < 0 && errno == EINTR))
        text.append(buffer, int(qMax<ssize_t>(got, 0)));
    ::close(table);
    if (got < 0)
        return true;
    for (const QByteArray &line : text.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() > 4 && decoded_field(fields.at(4)) == path)
            return true;
    }
    return false;
}

}

int ZeSameMount::open_entry(int directory, const char *name, int flags)
{
    flags |= O_NOFOLLOW | O_CLOEXEC;
    const int fd = open_without_crossing(directory, name, flags);
    if (fd >= 0 || errno != ENOSYS)
        return fd;
    if (is_listed_mount_point(directory, name)) {
        errno = EXDEV;
        return -1;
    }
    return ::openat(directory, name, flags);
}

bool ZeSameMount::status_of(int directory, const char *name, struct stat &status)
{
    const int fd = open_entry(directory, name, O_PATH);
    if (fd < 0)
        return false;
    const bool read = ::fstat(fd, &status) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return read;
}

}
