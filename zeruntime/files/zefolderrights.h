#ifndef ZEFOLDERRIGHTS_H
#define ZEFOLDERRIGHTS_H

#include <QString>
#include <QVector>

#include <functional>

#include <sys/types.h>

namespace zemo {

// The rights of whoever may change a folder, for root to act on what lies in it with no more
// than theirs. A user may move into a folder of theirs whatever they may rename, root's files
// and other users' among them, or a link to anything; root reading or removing what it finds
// there would read or remove those for the user. Done with the owner's rights instead, it
// reaches only what the owner could read or remove themselves, whatever the folder holds and
// whenever it changes.
//
//     const ZeFolderRights rights = ZeFolderRights::of(folder_fd);
//     if (rights.is_own())
//         ... act as this process
//     else
//         status = rights.run([&] { return act_through_descriptors() ? 0 : 1; });
class ZeFolderRights
{
public:
    // The folder's owner's rights, with the owner's groups from the user database (none but
    // the kernel's overflow group for an owner it does not know). This process's own when the
    // folder is this user's and nobody else may write to it. When it is this user's but others
    // may write to it (/tmp, a group's folder), nobody can tell who put what there: the rights
    // are the kernel's overflow user's, which owns nothing, with the folder's group when that
    // group alone may write to it besides this user (not sticky), else the overflow group. The
    // same for a folder that cannot be examined.
    static ZeFolderRights of(int folder);

    bool is_own() const;
    uid_t user() const;
    gid_t group() const;

    // What run() gives when the work gave no result.
    enum Failure {
        // The child could not be made, could not take the rights, or was ended by a signal.
        Failed = -1,
        // The child stopped, or did not end within the definitions' wait: the user whose rights
        // it has may stop it or hold it up (a file of theirs that never answers). It was killed.
        Stalled = -2,
        // Stalled, and it did not end when it was killed either: it waits in the kernel on a
        // file system of its user's that does not answer, which not even SIGKILL ends. It is
        // left behind, unreaped (left_behind() names it), rather than waited for without end.
        LeftBehind = -3,
    };

    // Runs the work in a child process forked from this one, which takes these rights first,
    // and gives the work's result (0 to 254), else a Failure. The child keeps this process's
    // descriptors, which are how the work reaches what it acts on, and is killed when the
    // thread that waits for it ends. Only the thread that forks lives on in the child, while
    // the locks that other threads held stay taken: the work keeps to system calls and plain
    // memory (no logging, no Qt file or text functions).
    int run(const std::function<int()> &work) const;

    // The process ids of the children left behind so far, for messages: "4711, 4712".
    static QString left_behind();

private:
    bool m_own = true;
    uid_t m_user = 0;
    QVector<gid_t> m_groups; // the primary group first
};

}

#endif // ZEFOLDERRIGHTS_H
