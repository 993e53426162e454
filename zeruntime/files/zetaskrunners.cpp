#include "zetaskrunners.h"

#include "zetask.h"
#include "zetaskprocess.h"
#include "zedefine.h"
#include "zemetatype.h"
#include "zehelddirectory.h"
#include "zerootdirectory.h"
#include "zeutility.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QVector>

#include <algorithm>
#include <memory>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zemo {

namespace {

bool interrupted(ZeTask *task)
{
    return task && task->is_interruption_requested();
}

// The removal step decides the result. An interruption kills the step that runs; a removal
// that follows an interrupted attribute step still runs, detached from the task, so that a
// cancelled clean-up still takes away whatever is not immutable.
bool remove_interruptible(const QStringList &targets, ZeTask *task)
{
    const ZeDefine *define = ZeDefine::instance();
    const QProcessEnvironment environment = removal_environment();
    ZeTaskProcess attributes(task);
    attributes.set_log_output(false);
    attributes.run(define->chattr_program(), QStringList { QStringLiteral("-iR"), QStringLiteral("--") } + targets,
                   environment);
    ZeTaskProcess removal(interrupted(task) ? nullptr : task);
    removal.set_log_output(false);
    return removal.run(define->rm_program(),
                       QStringList { QStringLiteral("-rf"), QStringLiteral("--one-file-system"), QStringLiteral("--") } + targets,
                       environment) == 0;
}

// Closes the descriptor when the last entry that needs it as its parent is done.
using SharedFd = std::shared_ptr<int>;

SharedFd share_fd(int fd)
{
    return SharedFd(new int(fd), [](int *descriptor) {
        ::close(*descriptor);
        delete descriptor;
    });
}

struct WalkEntry
{
    SharedFd parent; // null for the starting path, which is then opened from the working directory
    QByteArray name;
};

bool change_through_descriptor(int fd, gid_t group, mode_t mode)
{
    const bool group_changed = ::fchownat(fd, "", static_cast<uid_t>(-1), group, AT_EMPTY_PATH) == 0;
    // fchmod refuses an O_PATH descriptor; its /proc link reaches the very inode it holds, so
    // an entry swapped for a link after it was opened is still not followed.
    const QByteArray fd_link = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd);
    const bool mode_changed = ::chmod(fd_link.constData(), mode) == 0;
    return group_changed && mode_changed;
}

bool is_walked_entry(int directory_fd, const QByteArray &name)
{
    struct stat status;
    if (::fstatat(directory_fd, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (!S_ISDIR(status.st_mode) && !S_ISREG(status.st_mode))
        return false;
    return ::faccessat(directory_fd, name.constData(), R_OK, AT_EACCESS) == 0;
}

// True when the entry is no directory and is gone; one already gone counts, as rm -f has it.
bool unlink_non_directory(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat status;
    if (::lstat(native.constData(), &status) != 0)
        return errno == ENOENT;
    if (S_ISDIR(status.st_mode))
        return false;
    return ::unlink(native.constData()) == 0 || errno == ENOENT;
}

enum class LockState { Free, Held, Unknown };

// dpkg and apt lock their lock files with fcntl record locks, so the kernel answers whether
// one is held without a process per question. The test is made through an open file
// description of its own, which sees the locks of every process, this one included. A lock
// file that does not exist is held by no one.
LockState record_lock_state(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT ? LockState::Free : LockState::Unknown;
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    int tested = ::fcntl(fd, F_OFD_GETLK, &lock);
    if (tested != 0 && errno == EINVAL) {
        // A kernel without open file description locks still knows the other processes'.
        lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        tested = ::fcntl(fd, F_GETLK, &lock);
    }
    ::close(fd);
    if (tested != 0)
        return LockState::Unknown;
    return lock.l_type == F_UNLCK ? LockState::Free : LockState::Held;
}

// True, with the log naming it, when something is mounted below the path (an absolute path
// without links), or at it unless that is the mount the removal works on. rm keeps to one file
// system by its device number alone, and a bind mount of a folder of the same disk shows the
// same number: whatever is mounted there stays, and the tree with it.
bool holds_a_mount(const QString &path, bool mounted_at_path_too)
{
    QStringList mounts = mounts_at_or_below(path);
    if (!mounted_at_path_too)
        mounts.removeAll(path);
    if (mounts.isEmpty())
        return false;
    qInfo("%s", qPrintable(ZeRootDirectory::left_mount_text(mounts.constLast())));
    return true;
}

} // namespace

bool force_remove_path_interruptible(const QString &path, ZeTask *task)
{
    if (is_protected_path(path))
        return false;
    // The last component is what rm acts on: a link there goes, not what it leads to.
    const QFileInfo info(path);
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (!parent.isEmpty() && holds_a_mount(QDir(parent).filePath(info.fileName()), true))
        return false;
    // An empty directory, as a private one mostly is by its end, goes without a process.
    if (::rmdir(QFile::encodeName(path).constData()) == 0)
        return true;
    return remove_interruptible(QStringList { path }, task);
}

bool force_clear_directory_interruptible(const QString &directory, ZeTask *task)
{
    if (is_protected_path(directory))
        return false;
    // Clearing a mount point's entries stays on that mount.
    const QString resolved = QFileInfo(directory).canonicalFilePath();
    if (!resolved.isEmpty() && holds_a_mount(resolved, false))
        return false;
    const QDir dir(directory);
    QStringList targets;
    for (const QString &name : dir.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString target = dir.filePath(name);
        if (is_protected_path(target))
            return false;
        targets.append(target);
    }
    // Files and links go with a plain unlink, as rm would take them; directories, immutable
    // files and whatever else refuses are left to the two removal steps.
    QStringList rest;
    for (const QString &target : qAsConst(targets)) {
        if (!unlink_non_directory(target))
            rest.append(target);
    }
    if (rest.isEmpty())
        return true;
    return remove_interruptible(rest, task);
}

namespace {

bool change_group_and_mode_from(const WalkEntry &start, gid_t group, mode_t mode, ZeTask *task)
{
    bool result = true;
    // The starting directory opens up last, once all below it is done: until then nobody whom
    // only the new group or mode lets in can enter and put something there to be changed along
    // (a hard link to a file of someone else's would be given the group and mode too).
    SharedFd start_fd;
    QVector<WalkEntry> work { start };
    for (bool at_start = true; !work.isEmpty(); at_start = false) {
        if (interrupted(task))
            return false;
        const WalkEntry entry = work.takeLast();
        const int fd = ::openat(entry.parent ? *entry.parent : AT_FDCWD, entry.name.constData(),
                                O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            result = false;
            continue;
        }
        const SharedFd self = share_fd(fd);
        struct stat status;
        if (::fstat(fd, &status) != 0) {
            result = false;
            continue;
        }
        // A link is never changed: one given as the path itself is a refusal, one met in the
        // walk is left out, like anything but directories and files that took an entry's place
        // after the listing.
        if (S_ISLNK(status.st_mode)) {
            if (!entry.parent)
                result = false;
            continue;
        }
        if (entry.parent && !S_ISDIR(status.st_mode) && !S_ISREG(status.st_mode))
            continue;
        if (at_start)
            start_fd = self;
        else if (!change_through_descriptor(fd, group, mode))
            result = false;
        if (!S_ISDIR(status.st_mode))
            continue;
        QByteArrayList names;
        ZeHeldDirectory::names_in(fd, names);
        for (const QByteArray &name : qAsConst(names)) {
            if (!is_walked_entry(fd, name))
                continue;
            if (interrupted(task))
                return false;
            work.append(WalkEntry { self, name });
        }
    }
    if (interrupted(task))
        return false;
    return start_fd && change_through_descriptor(*start_fd, group, mode) && result;
}

}

bool change_group_and_mode(const QString &path, gid_t group, mode_t mode, ZeTask *task)
{
    return change_group_and_mode_from(WalkEntry { SharedFd(), QFile::encodeName(path) }, group, mode, task);
}

bool change_group_and_mode(int directory, gid_t group, mode_t mode, ZeTask *task)
{
    const int own = ::fcntl(directory, F_DUPFD_CLOEXEC, 0);
    return own >= 0 && change_group_and_mode_from(WalkEntry { share_fd(own), QByteArrayLiteral(".") }, group, mode, task);
}

bool wait_for_dpkg_unlock(ZeTask *task)
{
    const ZeDefine *define = ZeDefine::instance();
    const QStringList locks { define->apt_archives_lock_path(), define->dpkg_frontend_lock_path(),
                              define->dpkg_lock_path() };
    ZeTaskProcess probe(task);
    probe.set_log_output(false);
    // lsof answers only where the kernel cannot: then whether any process has the file open
    // stands for whether one holds it. Without a working lsof the lock counts as free, as the
    // wait must end; dpkg itself still refuses to run while it is held.
    const auto held = [&](const QString &lock) {
        const LockState state = record_lock_state(lock);
        if (state != LockState::Unknown)
            return state == LockState::Held;
        return probe.run(define->lsof_program(), QStringList { QStringLiteral("--"), lock },
                         ZeTaskProcess::inherited_environment())
            == 0;
    };
    bool logged = false;
    for (;;) {
        if (interrupted(task))
            return false;
        const bool locked = std::any_of(locks.cbegin(), locks.cend(), held);
        if (interrupted(task))
            return false;
        if (!locked)
            return true;
        if (!logged && task) {
            task->log(ZeMetaType::Info, define->dpkg_lock_waiting_text());
            logged = true;
        }
        QThread::msleep(1000);
    }
}

} // namespace zemo
