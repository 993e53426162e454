#ifndef ZEHELDDIRECTORY_H
#define ZEHELDDIRECTORY_H

#include <QByteArrayList>
#include <QString>
#include <QStringList>

#include <functional>

#include <sys/stat.h>
#include <sys/types.h>

namespace zemo {

// A directory held open, for root to act on the directory it checked rather than on whatever a
// path names later: entries are made, moved and removed relative to its descriptor, so renaming
// it or a folder above it, or putting a link where its name was, redirects nothing. Nothing is
// ever held that a link led to: opening follows none.
//
//     ZeHeldDirectory save;
//     if (save.open(canonical_path) != 0) ...             // every component a real directory
//     ZeHeldDirectory staging;
//     if (staging.make_private(save.descriptor(), ".out") != 0) ...   // ".out-XXXXXX", 0700
//     ::openat(staging.descriptor(), "file", O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
//     staging.remove();                                     // wherever it was moved to in save
class ZeHeldDirectory
{
public:
    ZeHeldDirectory();
    ~ZeHeldDirectory();
    ZeHeldDirectory(const ZeHeldDirectory &) = delete;
    ZeHeldDirectory &operator=(const ZeHeldDirectory &) = delete;

    // Whether a directory met on the way is one to go on through: its status, and the path up
    // to it ("/" for the first).
    using Passage = std::function<bool(const struct stat &status, const QString &reached)>;

    // Each gives 0 or the errno of the failure: ENOENT for a missing entry, ELOOP or ENOTDIR
    // for a link or something else than a directory where a directory was expected.
    // The absolute path, from "/" one component at a time. Every directory on the way, "/" and
    // the last included, must pass the check when one is given (else EACCES); with create, a
    // missing directory is made on the way, this user's alone (0700). reached, when given,
    // names the path up to the directory the walk stopped at, or the whole path.
    int open(const QString &path, const Passage &passes = {}, bool create = false, QString *reached = nullptr);
    // The entry of the open parent directory; EXDEV when something is mounted there, which is
    // never entered.
    int open_entry(int parent, const QString &name);
    // A new directory in the parent that only this user may enter (0700), named the prefix,
    // "-" and six random letters. What is opened is checked to be what was made, this user's
    // and empty, so that nothing else slipped in under the name meanwhile: ESTALE when the name
    // led elsewhere by then (nowhere, to a link, or to a directory with entries); EPERM when
    // its file system does not keep it this user's alone (see ZePrivateMode): another owner,
    // as some file systems give every entry, or group or other bits, and refusal, when given,
    // then says why. A directory opened and refused is taken away again when empty, never what
    // is inside one.
    int make_private(int parent, const QString &prefix, QString *refusal = nullptr);

    bool is_open() const;
    int descriptor() const;
    // The name it was opened or made under in its parent.
    QString name() const;
    // Its entries' names; complete false when it could not be read to its end.
    QStringList entries(bool &complete) const;
    // True while the directory's entry of that name is this very directory.
    bool is_entry_of(int directory, const QString &name) const;
    // Where the kernel finds it now, which may differ from where it was opened; empty when it
    // was removed or lies outside this process's view.
    QString current_path() const;
    // The same for any open directory.
    static QString path_of(int descriptor);
    // The names in the open directory (an O_PATH descriptor will do), "." and ".." left out;
    // false when it could not be read to its end.
    static bool names_in(int directory, QByteArrayList &names);

    // Removes the entry of this directory and everything below it, through descriptors: a link
    // is removed itself, never followed, and nothing mounted below is touched, a bind mount of
    // the same disk included (false). True when the entry is gone, or was never there.
    bool remove_entry(const QString &name) const;
    // Removes this directory, opened or made in a parent, with everything in it, wherever it
    // was renamed to in that parent, and lets it go. False when something stays.
    bool remove();
    // The same with the rights of whoever may change the folder (ZeFolderRights::of): only what
    // they could remove themselves goes, in a child process that took their rights, and
    // nothing else (no link followed, no other mount entered, no protection attribute
    // changed). With this process's own rights, remove(). The emptied directory itself goes
    // as the parent's rights allow. False when something stays.
    bool remove_with_rights_of(int folder);
    // Lets the directory go as it is.
    void close();

private:
    // Holds the descriptor, opened from the parent (-1: from "/") under the name.
    int hold(int descriptor, int parent, const QString &name);
    // The checks of make_private on the directory just made under the name.
    int take_made(int parent, const QString &name, QString *refusal);
    // The name in the parent that is this directory now, wherever it was renamed to there;
    // empty when there is none.
    QByteArray entry_in_parent() const;
    QByteArray entry_in_parent(const QByteArray &name) const;
    // Removes the directory's entries, then its entry in the parent; true when it is gone. Fit
    // for a child process of other rights: system calls only, the name given encoded.
    bool remove_quietly(const QByteArray &name) const;
    bool is_entry_of(int directory, const QByteArray &name) const;

    int m_descriptor = -1;
    int m_parent = -1; // a duplicate, for remove()
    QString m_name;
    dev_t m_device = 0;
    ino_t m_inode = 0;
};

}

#endif // ZEHELDDIRECTORY_H
