#include "zefoldercopy.h"

#include "zefolderrights.h"
#include "zehelddirectory.h"
#include "zesamemount.h"
#include "zeutility.h"

#include <QByteArrayList>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <new>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace zemo {

namespace {

// A pipe or a device opened for reading must not wait for a writer or act on the device.
constexpr int read_flags = O_RDONLY | O_NONBLOCK | O_NOCTTY;
constexpr int folder_flags = O_RDONLY | O_DIRECTORY;
constexpr int write_flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
// Root's alone while the output is made; the output's own mode is given afterwards.
constexpr mode_t private_mode = 0700;
constexpr mode_t file_mode = 0600;

// What the folder holds as measured, and what is left of that while it is copied. It lies in
// memory shared with the child processes that read with other rights, which add to it or draw
// on it one after the other.
struct Tally
{
    // The files' apparent sizes: a sparse file is copied whole.
    qint64 bytes = 0;
    // What the copies take on the destination, a block at least for each entry.
    qint64 room = 0;
    qint64 entries = 0;
};

// One walk through the folder: measuring it, or copying it within what was measured, so that a
// folder that grows after it was measured cannot take more.
class Walk
{
public:
    Walk(Tally *tally, qint64 block, bool copying)
        : m_tally(tally)
        , m_block(block)
        , m_copying(copying)
    {
    }

    // The copied folder lies in the folder: it is opened with that folder's rights.
    int folder(int parent, const QByteArray &name, int destination)
    {
        if (!take_entry(0))
            return ZeFolderCopy::Failed;
        if (!m_copying)
            return with_rights_of(parent, -1, [this, parent, &name] { return opened(parent, name, -1); });
        if (::mkdirat(destination, name.constData(), private_mode) != 0)
            return ZeFolderCopy::Failed;
        const int to = ZeSameMount::open_entry(destination, name.constData(), folder_flags);
        if (to < 0)
            return ZeFolderCopy::Failed;
        const int result = with_rights_of(parent, to, [this, parent, &name, to] { return opened(parent, name, to); });
        ::close(to);
        return result;
    }

private:
    // Runs the work here, or, as root reading a folder that others may change, in a child
    // process with the rights of whoever may change it, to whom the destination is given
    // first. Only root can take another user's rights: below the first such folder all is read
    // with them.
    int with_rights_of(int folder, int destination, const std::function<int()> &work) const
    {
        const ZeFolderRights rights = ZeFolderRights::of(folder);
        if (rights.is_own() || ::geteuid() != 0)
            return work();
        if (m_copying && ::fchown(destination, rights.user(), rights.group()) != 0)
            return ZeFolderCopy::Failed;
        const int result = rights.run(work);
        if (result == ZeFolderRights::Stalled)
            return ZeFolderCopy::Stalled;
        if (result == ZeFolderRights::LeftBehind)
            return ZeFolderCopy::LeftBehind;
        return result < 0 ? ZeFolderCopy::Failed : result;
    }

    int opened(int parent, const QByteArray &name, int to)
    {
        const int from = ZeSameMount::open_entry(parent, name.constData(), folder_flags);
        if (from < 0)
            return ZeFolderCopy::PartlyCopied;
        const int result = entries(from, to);
        ::close(from);
        return result;
    }

    // The entries lie in the folder: they are read with its rights.
    int entries(int from, int to)
    {
        return with_rights_of(from, to, [this, from, to] {
            QByteArrayList names;
            int result = ZeHeldDirectory::names_in(from, names) ? ZeFolderCopy::Copied : ZeFolderCopy::PartlyCopied;
            for (const QByteArray &name : qAsConst(names))
                result = std::max(result, entry(from, name, to));
            return result;
        });
    }

    int entry(int folder, const QByteArray &name, int destination)
    {
        // A mount point stays out, unasked: what is mounted there is no part of the folder.
        struct stat status {};
        if (!ZeSameMount::status_of(folder, name.constData(), status))
            return ZeFolderCopy::PartlyCopied;
        if (S_ISDIR(status.st_mode))
            return this->folder(folder, name, destination);
        if (!S_ISLNK(status.st_mode) && !S_ISREG(status.st_mode))
            return ZeFolderCopy::PartlyCopied;
        if (!take_entry(S_ISREG(status.st_mode) ? status.st_size : 0))
            return ZeFolderCopy::Failed;
        if (!m_copying)
            return ZeFolderCopy::Copied;
        return S_ISLNK(status.st_mode) ? link(folder, name.constData(), status, destination) : file(folder, name.constData(), destination);
    }

    int file(int folder, const char *name, int destination)
    {
        const int from = ZeSameMount::open_entry(folder, name, read_flags);
        struct stat status {};
        if (from >= 0 && (::fstat(from, &status) != 0 || !S_ISREG(status.st_mode))) {
            ::close(from);
            return ZeFolderCopy::PartlyCopied;
        }
        if (from < 0)
            return ZeFolderCopy::PartlyCopied;
        const int to = ::openat(destination, name, write_flags, file_mode);
        const int result = to < 0 ? int(ZeFolderCopy::Failed) : content(from, to, status);
        ::close(from);
        if (to >= 0)
            ::close(to);
        // Half a file is none.
        if (to >= 0 && result != ZeFolderCopy::Copied)
            ::unlinkat(destination, name, 0);
        return result;
    }

    int content(int from, int to, const struct stat &status)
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
            // More than was measured: the folder grew since.
            if (size > m_tally->bytes)
                return ZeFolderCopy::Failed;
            m_tally->bytes -= size;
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

    int link(int folder, const char *name, const struct stat &status, int destination)
    {
        QByteArray target(int(status.st_size) + 1, '\0');
        const ssize_t size = ::readlinkat(folder, name, target.data(), size_t(target.size()));
        if (size < 0 || size >= target.size())
            return ZeFolderCopy::PartlyCopied;
        target.truncate(int(size));
        return ::symlinkat(target.constData(), destination, name) == 0 ? ZeFolderCopy::Copied : ZeFolderCopy::Failed;
    }

    // Measuring, counts an entry of that apparent size; copying, draws an entry from what was
    // measured: false when none is left (the folder grew since).
    bool take_entry(qint64 bytes)
    {
        if (m_copying) {
            if (m_tally->entries <= 0)
                return false;
            --m_tally->entries;
            return true;
        }
        ++m_tally->entries;
        m_tally->bytes += bytes;
        m_tally->room += std::max<qint64>(1, (bytes + m_block - 1) / m_block) * m_block;
        return true;
    }

    Tally *m_tally;
    qint64 m_block;
    bool m_copying;
};

}

ZeFolderCopy::Result ZeFolderCopy::copy(int folder, const QString &name, int destination, qint64 limit)
{
    struct statvfs target {};
    if (::fstatvfs(destination, &target) != 0)
        return Failed;
    void *shared = ::mmap(nullptr, sizeof(Tally), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED)
        return Failed;
    Tally *tally = new (shared) Tally;
    const qint64 block = std::max<qint64>(qint64(target.f_frsize), 1);
    const QByteArray bytes = QFile::encodeName(name);
    const qint64 inodes = spare_inodes_of(target);
    int result = Walk(tally, block, false).folder(folder, bytes, -1);
    if (result < Failed) {
        if (tally->bytes > limit)
            result = OverLimit;
        else if (tally->room > spare_bytes_of(target) || (inodes >= 0 && tally->entries > inodes))
            result = NoRoom;
        else
            result = std::clamp(Walk(tally, block, true).folder(folder, bytes, destination), int(Copied), int(LeftBehind));
    }
    ::munmap(shared, sizeof(Tally));
    return Result(result);
}

}
