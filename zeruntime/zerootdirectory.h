#ifndef ZEROOTDIRECTORY_H
#define ZEROOTDIRECTORY_H

#include <QString>

#include <functional>

#include <sys/types.h>

namespace zemo {

// A directory that nobody but root can change, held open by its descriptor. It is reached
// from "/" one name at a time without following a link, and every directory on the way must
// belong to root and be writable by root alone; above the part that is to be root's alone a
// sticky directory (as /tmp is) will do, since nobody may rename root's entries there. What is
// made or removed below it then goes through descriptors, so a name changed after the check
// cannot lead anywhere else.
//
//     ZeRootDirectory folder(QStringLiteral("/backup/zemo-snapshots"), QStringLiteral("/backup/zemo-snapshots"));
//     if (!folder.is_open())
//         ... refuse, naming folder.refused_folder();
//     folder.remove_entry(QStringLiteral("{uuid}"));
class ZeRootDirectory
{
public:
    // Opens the directory; directories at or below strict_from must not be writable by others
    // even when sticky. With create, missing directories are made, root's alone (0700).
    ZeRootDirectory(const QString &path, const QString &strict_from, bool create = false);
    ~ZeRootDirectory();
    ZeRootDirectory(const ZeRootDirectory &) = delete;
    ZeRootDirectory &operator=(const ZeRootDirectory &) = delete;

    bool is_open() const { return m_fd >= 0; }
    // When not open: whether the path, or a directory on the way, does not exist (nothing was
    // refused), and the folder that is missing or that others may change.
    bool is_missing() const { return m_missing; }
    QString refused_folder() const { return m_refused; }
    QString path() const { return m_path; }

    // Removes the entry and everything below it, following no link and leaving what another
    // file system holds (mounted below it) as it is; protection attributes (immutable,
    // append-only) are cleared on the way. An entry of the removed directory named last goes
    // after everything else in it. True when the entry is gone, or was never there.
    bool remove_entry(const QString &name, const std::function<bool()> &interrupted = {},
                      const QString &last = QString()) const;
    // Removes the entry only when it is an empty directory; true when it is gone.
    bool remove_empty_directory(const QString &name) const;
    // Gives the directory itself the mode (0700 for one that is to be root's alone).
    bool set_mode(mode_t mode) const;

private:
    int m_fd = -1;
    bool m_missing = false;
    QString m_path;
    QString m_refused;
};

}

#endif // ZEROOTDIRECTORY_H
