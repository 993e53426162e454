#include "zehelddirectory.h"

#include "zefolderrights.h"
#include "zeprivatemode.h"
#include "zerootdirectory.h"
#include "zesamemount.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zemo {

namespace {

constexpr int directory_flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// Enough to pass through a directory, even one this user may not list.
constexpr int passage_flags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr int private_mode = 0700;
constexpr int name_attempts = 100;

int last_error()
{
    return errno != 0 ? errno : EIO;
}

QByteArray random_letters()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray text(6, Qt::Uninitialized);
    for (char &letter : text)
        letter = letters[QRandomGenerator::system()->bounded(int(sizeof(letters) - 1))];
    return text;
}

// The descriptor when it is a directory, else closed and -1 with errno set.
int directory_or_close(int descriptor)
{
    struct stat status;
    if (descriptor >= 0 && (::fstat(descriptor, &status) != 0 || !S_ISDIR(status.st_mode))) {
        ::close(descriptor);
        errno = ENOTDIR;
        return -1;
    }
    return descriptor;
}

}

ZeHeldDirectory::ZeHeldDirectory() = default;

ZeHeldDirectory::~ZeHeldDirectory()
{
    close();
}

int ZeHeldDirectory::open(const QString &path, const Passage &passes, bool create, QString *reached)
{
    close();
    QString at = path;
    const auto stop = [&reached, &at](int error) {
        if (reached)
            *reached = at;
        return error;
    };
    const QByteArray bytes = QFile::encodeName(path);
    if (!bytes.startsWith('/'))
        return stop(EINVAL);
    QByteArrayList components = bytes.split('/');
    components.removeAll(QByteArray());
    components.removeAll(QByteArray("."));
    if (components.contains(".."))
        return stop(EINVAL);
    at = QStringLiteral("/");
    const auto passed = [&passes, &at](int descriptor) {
        struct stat status;
        if (::fstat(descriptor, &status) != 0)
            return last_error();
        return !passes || passes(status, at) ? 0 : EACCES;
    };
    int current = directory_or_close(::open("/", components.isEmpty() ? directory_flags : passage_flags));
    int error = current < 0 ? last_error() : passed(current);
    for (int n = 0; error == 0 && n < components.size(); ++n) {
        const char *name = components.at(n).constData();
        const int flags = n + 1 == components.size() ? directory_flags : passage_flags;
        at = (n == 0 ? at : at + QLatin1Char('/')) + QFile::decodeName(components.at(n));
        int next = ::openat(current, name, flags);
        if (next < 0 && errno == ENOENT && create && (::mkdirat(current, name, private_mode) == 0 || errno == EEXIST))
            next = ::openat(current, name, flags);
        next = directory_or_close(next);
        error = next < 0 ? last_error() : passed(next);
        ::close(current);
        current = next;
    }
    if (error != 0) {
        if (current >= 0)
            ::close(current);
        return stop(error);
    }
    return stop(hold(current, -1, components.isEmpty() ? QStringLiteral("/") : QFile::decodeName(components.last())));
}

int ZeHeldDirectory::open_entry(int parent, const QString &name)
{
    close();
    const int descriptor = directory_or_close(ZeSameMount::open_entry(parent, QFile::encodeName(name).constData(), directory_flags));
    return descriptor < 0 ? last_error() : hold(descriptor, parent, name);
}

int ZeHeldDirectory::hold(int descriptor, int parent, const QString &name)
{
    struct stat status;
    if (::fstat(descriptor, &status) != 0) {
        const int error = last_error();
        ::close(descriptor);
        return error;
    }
    m_descriptor = descriptor;
    m_parent = parent < 0 ? -1 : ::fcntl(parent, F_DUPFD_CLOEXEC, 0);
    m_name = name;
    m_device = status.st_dev;
    m_inode = status.st_ino;
    return 0;
}

int ZeHeldDirectory::make_private(int parent, const QString &prefix, QString *refusal)
{
    close();
    for (int attempt = 0; attempt < name_attempts; ++attempt) {
        const QString name = prefix + QLatin1Char('-') + QString::fromLatin1(random_letters());
        if (::mkdirat(parent, QFile::encodeName(name).constData(), private_mode) == 0)
            return take_made(parent, name, refusal);
        if (errno != EEXIST)
            return last_error();
    }
    return EEXIST;
}

int ZeHeldDirectory::take_made(int parent, const QString &name, QString *why)
{
    const int opened = open_entry(parent, name);
    // Only someone who may rename entries of the parent leaves anything else under the name.
    if (opened == ENOENT || opened == ELOOP || opened == ENOTDIR)
        return ESTALE;
    if (opened != 0)
        return opened;
    struct stat status;
    QByteArrayList names;
    int refusal = 0;
    if (::fstat(m_descriptor, &status) != 0)
        refusal = last_error();
    else if (!names_in(m_descriptor, names))
        refusal = last_error();
    else if (!names.isEmpty())
        refusal = ESTALE; // nobody else may write into what was made: another directory took its name
    else if (::fchmod(m_descriptor, private_mode) != 0)
        refusal = last_error();
    if (refusal == 0) {
        // A file system without Unix modes may take the mode and keep its own, and give every
        // entry an owner of its mount options' choosing.
        const QString kept = ZePrivateMode::refusal(m_descriptor, path_of(parent) + QLatin1Char('/') + name);
        if (kept.isEmpty())
            return 0;
        refusal = EPERM;
        if (why)
            *why = kept;
    }
    // Only an empty directory goes: whatever is in one is not this call's to remove.
    const QByteArray entry = entry_in_parent();
    if (!entry.isEmpty())
        ::unlinkat(m_parent, entry.constData(), AT_REMOVEDIR);
    close();
    return refusal;
}

bool ZeHeldDirectory::is_open() const
{
    return m_descriptor >= 0;
}

int ZeHeldDirectory::descriptor() const
{
    return m_descriptor;
}

QString ZeHeldDirectory::name() const
{
    return m_name;
}

bool ZeHeldDirectory::is_entry_of(int directory, const QString &name) const
{
    return is_entry_of(directory, QFile::encodeName(name));
}

bool ZeHeldDirectory::is_entry_of(int directory, const QByteArray &name) const
{
    struct stat status;
    return is_open() && ZeSameMount::status_of(directory, name.constData(), status) && S_ISDIR(status.st_mode)
           && status.st_dev == m_device && status.st_ino == m_inode;
}

QByteArray ZeHeldDirectory::entry_in_parent() const
{
    return entry_in_parent(QFile::encodeName(m_name));
}

QByteArray ZeHeldDirectory::entry_in_parent(const QByteArray &name) const
{
    if (!is_open() || m_parent < 0)
        return QByteArray();
    if (is_entry_of(m_parent, name))
        return name;
    QByteArrayList names;
    names_in(m_parent, names);
    for (const QByteArray &other : qAsConst(names)) {
        if (is_entry_of(m_parent, other))
            return other;
    }
    return QByteArray();
}

QStringList ZeHeldDirectory::entries(bool &complete) const
{
    QByteArrayList names;
    complete = is_open() && names_in(m_descriptor, names);
    QStringList entries;
    for (const QByteArray &name : qAsConst(names))
        entries.append(QFile::decodeName(name));
    return entries;
}

bool ZeHeldDirectory::names_in(int directory, QByteArrayList &names)
{
    // A description of its own: reading moves no offset that the caller's descriptor shares.
    const int listing_descriptor = ::openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing_descriptor < 0)
        return false;
    DIR *listing = ::fdopendir(listing_descriptor);
    if (!listing) {
        ::close(listing_descriptor);
        return false;
    }
    errno = 0;
    while (const dirent *entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    const bool complete = errno == 0;
    ::closedir(listing);
    return complete;
}

QString ZeHeldDirectory::current_path() const
{
    return is_open() ? path_of(m_descriptor) : QString();
}

QString ZeHeldDirectory::path_of(int descriptor)
{
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(descriptor);
    QByteArray target(PATH_MAX, Qt::Uninitialized);
    const ssize_t size = ::readlink(link.constData(), target.data(), size_t(target.size()));
    if (size <= 0 || size >= target.size())
        return QString();
    const QString path = QFile::decodeName(target.left(int(size)));
    // The kernel marks a removed directory so, and one outside this process's root has no path.
    if (!path.startsWith(QLatin1Char('/')) || path.endsWith(QLatin1String(" (deleted)")))
        return QString();
    return path;
}

bool ZeHeldDirectory::remove_entry(const QString &name) const
{
    return is_open() && ZeRootDirectory::remove_entry_at(m_descriptor, name, current_path() + QLatin1Char('/') + name);
}

bool ZeHeldDirectory::remove()
{
    if (!is_open())
        return true;
    bool removed = false;
    const QStringList inside = entries(removed);
    for (const QString &name : inside)
        removed = remove_entry(name) && removed;
    if (removed) {
        const QByteArray entry = entry_in_parent();
        removed = !entry.isEmpty() && ::unlinkat(m_parent, entry.constData(), AT_REMOVEDIR) == 0;
    }
    close();
    return removed;
}

bool ZeHeldDirectory::remove_with_rights_of(int folder)
{
    const ZeFolderRights rights = ZeFolderRights::of(folder);
    if (rights.is_own())
        return remove();
    if (!is_open())
        return true;
    const QByteArray name = QFile::encodeName(m_name);
    rights.run([this, &name] { return remove_quietly(name) ? 0 : 1; });
    // Emptied, a directory in a folder that only this process may change goes as it would.
    struct stat status {};
    if (::fstat(m_descriptor, &status) == 0 && status.st_nlink > 0 && m_parent >= 0 && ZeFolderRights::of(m_parent).is_own()) {
        const QByteArray entry = entry_in_parent(name);
        if (!entry.isEmpty())
            ::unlinkat(m_parent, entry.constData(), AT_REMOVEDIR);
    }
    const bool removed = ::fstat(m_descriptor, &status) == 0 && status.st_nlink == 0;
    close();
    return removed;
}

bool ZeHeldDirectory::remove_quietly(const QByteArray &name) const
{
    QByteArrayList names;
    bool removed = names_in(m_descriptor, names);
    for (const QByteArray &entry : qAsConst(names))
        removed = ZeRootDirectory::remove_entry_quietly_at(m_descriptor, entry) && removed;
    const QByteArray entry = removed ? entry_in_parent(name) : QByteArray();
    return !entry.isEmpty() && ::unlinkat(m_parent, entry.constData(), AT_REMOVEDIR) == 0;
}

void ZeHeldDirectory::close()
{
    for (int *descriptor : { &m_descriptor, &m_parent }) {
        if (*descriptor >= 0)
            ::close(*descriptor);
        *descriptor = -1;
    }
    m_name.clear();
    m_device = 0;
    m_inode = 0;
}

}
