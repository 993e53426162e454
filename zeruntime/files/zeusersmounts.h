#ifndef ZEUSERSMOUNTS_H
#define ZEUSERSMOUNTS_H

#include <QString>

#include <sys/stat.h>

namespace zemo {

// Takes the FUSE file systems that users serve out of the calling process's sight, for a child
// of root's that walks the system's trees (a backup's copy, a restore's): a user may mount one
// in a folder of theirs among those trees (below /var/tmp, say), and whatever asks it anything
// either is refused (a mount only its user may enter) or waits in the kernel for as long as its
// server likes, where not even SIGKILL ends the wait. Nor may root copy a user's files into its
// backup, or a backup into a user's file system.
//
// The process gets a mount namespace of its own, private so that nothing done in it reaches
// the system's, and every FUSE mount whose server is not root is detached there. The folder it
// was mounted on is then seen as the file system below has it. The system keeps every mount.
//
//     // in the child, right before it runs its program
//     if (!ZeUsersMounts::detach_in_own_namespace())
//         ... write why, and end the child with a failure
//
// detach_in_own_namespace() makes system calls alone, on memory of its own: fit for a child
// forked from a process with threads. The program itself, which shares its mounts with the
// system, reaches entries through open_entry() and status_of(), which never ask a user's
// server anything. A mount is detached through the descriptor of its own top, reached from /
// one name at a time, and only once the kernel shows it is a user's: a user who renames or
// links folders meanwhile makes it fail, never detach another one.
class ZeUsersMounts
{
public:
    // False, with errno set, when the namespace cannot be made private or a user's mount
    // cannot be detached; the process must then not go on with its walk.
    static bool detach_in_own_namespace();

    // Who serves a mount, as the kernel's records of the mounts tell: nobody but root (the
    // kernel's own file systems among them), a user (FUSE), or that cannot be read.
    enum class Server { System, User, Unknown };
    // Opens the entry of the directory (one name, never a path) with O_PATH, a link as itself;
    // a mount's top only when nobody but root serves it: -1 with errno EREMOTE for a user's,
    // EIO when that cannot be told.
    static int open_entry(int directory, const char *name);
    // User when the path, as the mount table writes paths, is a user's mount or lies below one.
    static Server server_above(const QString &path);
    // The entry's own status (a link's, not its target's), reached from / one name after the
    // other without ever asking a user's FUSE server anything: a mount's top is entered only
    // when no user serves it, and no link on the way is followed. False with errno set:
    // EREMOTE when the path is a user's mount or lies below one, EIO when that cannot be told,
    // ENOTDIR when a link or a file stands on the way.
    static bool status_of(const QString &path, struct stat &status);

private:
    // The mount a descriptor lies on, opened with O_PATH on its top. The file system is asked
    // nothing.
    static Server server_of(int fd);
};

}

#endif // ZEUSERSMOUNTS_H
