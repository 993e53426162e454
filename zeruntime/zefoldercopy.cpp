#include "zefoldercopy.h"

#include "zefolderrights.h"
#include "zehelddirectory.h"

#include <QByteArrayList>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zemo {

namespace {

// A pipe or a device opened for reading must not wait for a writer or act on the device.
constexpr int read_flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
constexpr int folder_flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr int write_flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
// Root's alone while the output is made; the output's own mode is given afterwards.
constexpr mode_t private_mode = 0700;
constexpr mode_t file_mode = 0600;

int copy_folder(int folder, const QByteArray &name, int destination);

// Runs the work here, or, as root reading a folder that others may change, in a child process
// with the rights of whoever may change it, to whom the destination is given first. Only root
// can take another user's rights: below the first such folder all is read with them.
int with_rights_of(int folder, int destination, const std::function<int()> &work)
{
    const ZeFolderRights rights = ZeFolderRights::of(folder);
    if (rights.is_own() || ::geteuid() != 0)
        return work();
    if (::fchown(destination, rights.user(), rights.group()) != 0)
        return ZeFolderCopy::Failed;
    const int result = rights.run(work);
    if (result == ZeFolderRights::Stalled)
        return ZeFolderCopy::Stalled;
    return result < 0 ? ZeFolderCopy::Failed : result;
}

int copy_content(int from, int to, const struct stat &status)
{
    char buffer[65536];
    for (;;) {
        const ssize_t size = ::read(from, buffer, sizeof(buffer));
        if (size < 0 && errno == EINTR)
            continue;
        if (size < 0)
            return ZeFolderCopy::PartlyCopied;
        if (size == 0)
            break;
        for (ssize_t written = 0; written < size;) {
            const ssize_t step = ::write(to, buffer + written, size_t(size - written));
            if (step < 0 && errno != EINTR)
                return ZeFolderCopy::Failed;
            written += std::max<ssize_t>(step, 0);
        }
    }
    const struct timespec times[2] = { status.st_atim, status.st_mtim };
    ::futimens(to, times);
    return ZeFolderCopy::Copied;
}

int copy_file(int folder, const char *name, int destination)
{
    const int from = ::openat(folder, name, read_flags);
    struct stat status {};
    if (from >= 0 && (::fstat(from, &status) != 0 || !S_ISREG(status.st_mode))) {
        ::close(from);
        return ZeFolderCopy::PartlyCopied;
    }
    if (from < 0)
        return ZeFolderCopy::PartlyCopied;
    const int to = ::openat(destination, name, write_flags, file_mode);
    const int result = to < 0 ? int(ZeFolderCopy::Failed) : copy_content(from, to, status);
    ::close(from);
    if (to >= 0)
        ::close(to);
    // Half a file is none.
    if (to >= 0 && result == ZeFolderCopy::PartlyCopied)
        ::unlinkat(destination, name, 0);
    return result;
}

int copy_link(int folder, const char *name, const struct stat &status, int destination)
{
    QByteArray target(int(status.st_size) + 1, '\0');
    const ssize_t size = ::readlinkat(folder, name, target.data(), size_t(target.size()));
    if (size < 0 || size >= target.size())
        return ZeFolderCopy::PartlyCopied;
    target.truncate(int(size));
    return ::symlinkat(target.constData(), destination, name) == 0 ? ZeFolderCopy::Copied : ZeFolderCopy::Failed;
}

int copy_entry(int folder, const QByteArray &name, int destination)
{
    struct stat status {};
    if (::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return ZeFolderCopy::PartlyCopied;
    if (S_ISDIR(status.st_mode))
        return copy_folder(folder, name, destination);
    if (S_ISLNK(status.st_mode))
        return copy_link(folder, name.constData(), status, destination);
    if (S_ISREG(status.st_mode))
        return copy_file(folder, name.constData(), destination);
    return ZeFolderCopy::PartlyCopied;
}

// The entries lie in the folder: they are read with its rights.
int copy_entries(int from, int to)
{
    return with_rights_of(from, to, [from, to] {
        QByteArrayList names;
        int result = ZeHeldDirectory::names_in(from, names) ? ZeFolderCopy::Copied : ZeFolderCopy::PartlyCopied;
        for (const QByteArray &name : qAsConst(names))
            result = std::max(result, copy_entry(from, name, to));
        return result;
    });
}

// The copied folder lies in the folder: it is opened with that folder's rights.
int copy_folder(int folder, const QByteArray &name, int destination)
{
    if (::mkdirat(destination, name.constData(), private_mode) != 0)
        return ZeFolderCopy::Failed;
    const int to = ::openat(destination, name.constData(), folder_flags);
    if (to < 0)
        return ZeFolderCopy::Failed;
    const int result = with_rights_of(folder, to, [folder, &name, to] {
        const int from = ::openat(folder, name.constData(), folder_flags);
        if (from < 0)
            return int(ZeFolderCopy::PartlyCopied);
        const int copied = copy_entries(from, to);
        ::close(from);
        return copied;
    });
    ::close(to);
    return result;
}

}

ZeFolderCopy::Result ZeFolderCopy::copy(int folder, const QString &name, int destination)
{
    return Result(std::clamp(copy_folder(folder, QFile::encodeName(name), destination), int(Copied), int(Stalled)));
}

}
