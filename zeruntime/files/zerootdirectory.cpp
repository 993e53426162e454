#include "zerootdirectory.h"

#include "zedefine.h"
#include "zesamemount.h"
#include "zefolderrights.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zemo {

namespace {

constexpr int directory_flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

bool is_own(const struct stat &status, uid_t trusted)
{
    return status.st_uid == 0 || status.st_uid == geteuid() || status.st_uid == trusted;
}

// Nobody else may rename, replace or add an entry: a sticky directory lets others add their
// own entries, but never touch root's.
bool is_root_only(const struct stat &status, bool strict, uid_t trusted)
{
    if (!S_ISDIR(status.st_mode) || !is_own(status, trusted))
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
    const int fd = ZeSameMount::open_entry(parent, name, O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return;
    struct stat opened {};
    if (::fstat(fd, &opened) == 0 && opened.st_dev == status.st_dev && opened.st_ino == status.st_ino)
        clear_protection(fd);
    ::close(fd);
}

// The mount the open file lies on. Two mounts may show one file system (a bind mount of a
// folder of the same disk), so the device number alone cannot tell them apart. 0 when unknown.
// Kernels before 5.8 tell it only in the descriptor's own record, which is read as a file when
// that may be done.
quint64 mount_id(int fd, bool read_record)
{
    struct statx status {};
    if (::statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_MNT_ID, &status) == 0 && (status.stx_mask & STATX_MNT_ID) != 0)
        return status.stx_mnt_id;
    if (!read_record)
        return 0;
    QFile info(QStringLiteral("/proc/self/fdinfo/%1").arg(fd));
    if (!info.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : info.readAll().split('\n')) {
        if (line.startsWith("mnt_id:"))
            return line.mid(7).trimmed().toULongLong();
    }
    return 0;
}

// How a removal goes: root's clears protection attributes and logs the mounts it leaves; one
// with a user's rights, in a child process, does neither and keeps to system calls.
struct Removal
{
    dev_t device = 0;
    std::function<bool()> interrupted;
    bool as_root = true;
};

// What another mount holds is not this tree's to remove, even where it shows the same file
// system: it stays, and root's removal logs why it did.
bool is_other_mount(int parent, int fd, const struct stat &status, const Removal &removal, const QByteArray &path)
{
    const quint64 own = mount_id(fd, removal.as_root);
    if (status.st_dev == removal.device && own != 0 && own == mount_id(parent, removal.as_root))
        return false;
    if (removal.as_root)
        qInfo("%s", qPrintable(ZeRootDirectory::left_mount_text(QFile::decodeName(path))));
    return true;
}

bool unlink_entry(int parent, const char *name, const struct stat &status, const Removal &removal)
{
    const int flags = S_ISDIR(status.st_mode) ? AT_REMOVEDIR : 0;
    if (::unlinkat(parent, name, flags) == 0 || errno == ENOENT)
        return true;
    if (!removal.as_root)
        return false;
    clear_protection_at(parent, name, status);
    return ::unlinkat(parent, name, flags) == 0 || errno == ENOENT;
}

bool remove_at(int parent, const QByteArray &name, const QByteArray &path, const Removal &removal, bool reached,
               const QByteArray &last = QByteArray());

// Whether root hands the entries of the open directory to the rights of whoever else may
// write to it: what they could have put there (a hard link to a file of root's, which root's
// removal would free of its protection attributes) then goes only as far as they could remove
// it. Only where they could reach it: a directory below one that only root may enter was
// written by root alone, whatever its mode (a backup's copy of /var/tmp).
bool is_others_to_remove(int directory, const Removal &removal, bool reached)
{
    return removal.as_root && reached && !ZeFolderRights::of(directory).is_own();
}

// Removes the entries of the open directory, the one named last after all others.
bool remove_entries(int directory, const QByteArray &path, const Removal &removal, bool reached, const QByteArray &last)
{
    if (is_others_to_remove(directory, removal, reached)) {
        const Removal theirs { removal.device, {}, false };
        return ZeFolderRights::of(directory).run([&] { return remove_entries(directory, QByteArray(), theirs, false, last) ? 0 : 1; }) == 0;
    }
    struct stat status {};
    const bool passable = ::fstat(directory, &status) == 0 && (status.st_mode & (S_IXGRP | S_IXOTH)) != 0;
    QByteArrayList names;
    bool removed = ZeHeldDirectory::names_in(directory, names);
    const bool has_last = !last.isEmpty() && names.removeAll(last) > 0;
    for (const QByteArray &entry : qAsConst(names))
        removed = remove_at(directory, entry, path + '/' + entry, removal, reached && passable) && removed;
    // The last entry marks what is left as unfinished: it stays while anything else does.
    if (removed && has_last)
        removed = remove_at(directory, last, path + '/' + last, removal, reached && passable);
    return removed;
}

bool remove_at(int parent, const QByteArray &name, const QByteArray &path, const Removal &removal, bool reached, const QByteArray &last)
{
    if (removal.interrupted && removal.interrupted())
        return false;
    struct stat status {};
    if (!ZeSameMount::status_of(parent, name.constData(), status)) {
        const int error = errno;
        // Not even looked at: a user's file system mounted there may never answer.
        if (error == EXDEV && removal.as_root)
            qInfo("%s", qPrintable(ZeRootDirectory::left_mount_text(QFile::decodeName(path))));
        return error == ENOENT;
    }
    if (!S_ISDIR(status.st_mode))
        return unlink_entry(parent, name.constData(), status, removal);
    const int fd = ZeSameMount::open_entry(parent, name.constData(), directory_flags);
    if (fd < 0)
        return false;
    struct stat opened {};
    bool removed = ::fstat(fd, &opened) == 0 && opened.st_dev == status.st_dev && opened.st_ino == status.st_ino
                   && !is_other_mount(parent, fd, opened, removal, path);
    if (removed) {
        if (!is_others_to_remove(fd, removal, reached) && removal.as_root)
            clear_protection(fd);
        removed = remove_entries(fd, path, removal, reached, last);
    }
    ::close(fd);
    return removed && unlink_entry(parent, name.constData(), status, removal);
}

// A name of one entry: never a path, "." or "..".
bool is_entry_name(const QByteArray &name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/');
}

}

ZeRootDirectory::ZeRootDirectory(const QString &path, const QString &strict_from, bool create, uid_t trusted)
    : m_path(QDir::cleanPath(path))
{
    const QString strict = QDir::cleanPath(strict_from.isEmpty() ? m_path : strict_from);
    if (!QDir::isAbsolutePath(m_path)) {
        m_refused = m_path;
        return;
    }
    const auto root_only = [&strict, trusted](const struct stat &status, const QString &reached) {
        return is_root_only(status, is_within(reached, strict), trusted);
    };
    QString reached;
    const int error = m_directory.open(m_path, root_only, create, &reached);
    if (error != 0) {
        m_missing = error == ENOENT;
        m_refused = reached;
    }
}

bool ZeRootDirectory::remove_entry(const QString &name, const std::function<bool()> &interrupted, const QString &last) const
{
    return is_open() && remove_entry_at(descriptor(), name, QDir(m_path).filePath(name), interrupted, last);
}

bool ZeRootDirectory::remove_entry_at(int directory, const QString &name, const QString &path, const std::function<bool()> &interrupted,
                                      const QString &last)
{
    struct stat status {};
    if (!is_entry_name(QFile::encodeName(name)) || ::fstat(directory, &status) != 0)
        return false;
    const Removal removal { status.st_dev, interrupted, true };
    // Who may reach the directory is not known here: whoever may write to it counts.
    if (is_others_to_remove(directory, removal, true)) {
        const QByteArray entry = QFile::encodeName(name);
        const Removal theirs { status.st_dev, {}, false };
        return ZeFolderRights::of(directory).run([&] { return remove_at(directory, entry, QByteArray(), theirs, false) ? 0 : 1; }) == 0;
    }
    return remove_at(directory, QFile::encodeName(name), QFile::encodeName(path), removal, true, QFile::encodeName(last));
}

bool ZeRootDirectory::remove_entry_quietly_at(int directory, const QByteArray &name)
{
    struct stat status {};
    if (!is_entry_name(name) || ::fstat(directory, &status) != 0)
        return false;
    return remove_at(directory, name, QByteArray(), Removal { status.st_dev, {}, false }, false);
}

bool ZeRootDirectory::remove_empty_directory(const QString &name) const
{
    if (!is_open() || !is_entry_name(QFile::encodeName(name)))
        return false;
    return ::unlinkat(descriptor(), QFile::encodeName(name).constData(), AT_REMOVEDIR) == 0 || errno == ENOENT;
}

bool ZeRootDirectory::sync_file_system() const
{
    if (!is_open()) {
        errno = EBADF;
        return false;
    }
    return ::syncfs(descriptor()) == 0;
}

namespace {

// A directory whose own entries must be root's: the directory itself may be sticky.
QString refused_temp_folder(const QString &path)
{
    const ZeRootDirectory folder(path, QDir(path).filePath(QStringLiteral("zemo")));
    return folder.is_open() ? QString() : folder.refused_folder();
}

}

QString ZeRootDirectory::left_mount_text(const QString &path)
{
    return tr("Left %1 as it is: another file system is mounted there.").arg(path);
}

bool ZeRootDirectory::settle_temp_dir(QString &notice)
{
    notice.clear();
    if (geteuid() != 0)
        return true;
    const QString requested = qEnvironmentVariable("TMPDIR");
    const QString first = requested.isEmpty() ? QDir::cleanPath(QDir::tempPath()) : requested;
    // The children resolve the text themselves, following links before "..": /tmp/zz/.. is
    // the folder above wherever /tmp/zz leads. What is checked, and handed on, is that folder.
    const QString resolved = QDir::isAbsolutePath(first) ? QFileInfo(first).canonicalFilePath() : QString();
    const QString refused = resolved.isEmpty() ? first : refused_temp_folder(resolved);
    if (refused.isEmpty())
        return qputenv("TMPDIR", QFile::encodeName(resolved));
    QStringList candidates = ZeDefine::instance()->system_temp_dirs();
    candidates << root_work_dir();
    for (const QString &candidate : qAsConst(candidates)) {
        if (candidate.isEmpty() || candidate == resolved || !refused_temp_folder(candidate).isEmpty())
            continue;
        notice = tr("The temporary directory %1 is not root's alone (%2 may be changed by other users): using %3 instead.")
                     .arg(first, refused, candidate);
        return qputenv("TMPDIR", QFile::encodeName(candidate));
    }
    notice = tr("No temporary directory is root's alone (%1 may be changed by other users): nothing is done.").arg(refused);
    return false;
}

uid_t ZeRootDirectory::owner_of(const QString &directory)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(directory).constData(), &status) == 0 && S_ISDIR(status.st_mode) ? status.st_uid : 0;
}

QString ZeRootDirectory::root_work_dir()
{
    const QString path = QDir::cleanPath(ZeDefine::instance()->root_work_dir());
    const ZeRootDirectory folder(path, path, true);
    return folder.is_open() ? path : QString();
}

}
