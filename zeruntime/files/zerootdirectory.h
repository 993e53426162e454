#ifndef ZEROOTDIRECTORY_H
#define ZEROOTDIRECTORY_H

#include "zehelddirectory.h"

#include <QCoreApplication>
#include <QString>

#include <functional>

class QFile;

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
    Q_DECLARE_TR_FUNCTIONS(ZeRootDirectory)

public:
    // Opens the directory; directories at or below strict_from must not be writable by others
    // even when sticky. With create, missing directories are made, root's alone (0700). A
    // directory on the way may also belong to the trusted user besides root (0: root alone).
    ZeRootDirectory(const QString &path, const QString &strict_from, bool create = false, uid_t trusted = 0);
    ZeRootDirectory(const ZeRootDirectory &) = delete;
    ZeRootDirectory &operator=(const ZeRootDirectory &) = delete;

    bool is_open() const { return m_directory.is_open(); }
    // When not open: whether the path, or a directory on the way, does not exist (nothing was
    // refused), and the folder that is missing or that others may change.
    bool is_missing() const { return m_missing; }
    QString refused_folder() const { return m_refused; }
    QString path() const { return m_path; }
    // The open directory, for reaching what lies below it (openat and its kin); it stays the
    // object's, valid while the object lives.
    int descriptor() const { return m_directory.descriptor(); }

    // Removes the entry and everything below it, following no link and leaving whatever is
    // mounted below it as it is (a bind mount of the same disk too), which the log names, and
    // which keeps the entry from going; protection attributes (immutable,
    // append-only) are cleared on the way. An entry of the removed directory named last goes
    // after everything else in it. True when the entry is gone, or was never there.
    bool remove_entry(const QString &name, const std::function<bool()> &interrupted = {},
                      const QString &last = QString()) const;
    // The same for an entry of any open directory; path names the entry in the log.
    static bool remove_entry_at(int directory, const QString &name, const QString &path,
                                const std::function<bool()> &interrupted = {}, const QString &last = QString());
    // The same as it can be done with a user's rights, in a child process that took them
    // (ZeFolderRights::run): protection attributes stay as they are, which only root may change,
    // and nothing is logged, which that child must not do.
    static bool remove_entry_quietly_at(int directory, const QByteArray &name);
    // Removes the entry only when it is an empty directory; true when it is gone.
    bool remove_empty_directory(const QString &name) const;
    // Writes all that the directory's file system still holds in memory to the disk (syncfs):
    // what lies below the directory, the directory and its entries then outlast a power cut.
    // False, with errno set, when the directory is not open or the disk reports a failure.
    bool sync_file_system() const;

    // Running as root, every private directory and temporary file of this program and of the
    // programs it starts goes into the temporary directory ($TMPDIR, else /tmp): a name there
    // that another user could rename or replace would let that user choose what root reads,
    // runs, unmounts or deletes. $TMPDIR is resolved as those programs would resolve it (its
    // links followed, then its ".."), and the directory it leads to is kept, set in that
    // resolved form, when it passes the check above (a sticky directory will do, as /tmp is);
    // else TMPDIR is set to the first of the system's temporary directories and root's work
    // directory that passes it. False when none does. The notice, for the user, names a
    // refused $TMPDIR and the directory used instead.
    static bool settle_temp_dir(QString &notice);
    // What the log says of a mount that a removal left where it was.
    static QString left_mount_text(const QString &path);
    // Root's work directory, made when missing, root's alone; empty when it cannot be.
    static QString root_work_dir();
    // The owner of the directory, whom a folder on the way to it may belong to as well (see the
    // constructor's trusted user): what lies there is then what its owner put there. Root when
    // the directory cannot be read.
    static uid_t owner_of(const QString &directory);

private:
    ZeHeldDirectory m_directory;
    bool m_missing = false;
    QString m_path;
    QString m_refused;
};

}

#endif // ZEROOTDIRECTORY_H
