#ifndef ZESAMEMOUNT_H
#define ZESAMEMOUNT_H

#include <sys/stat.h>

namespace zemo {

// Reaches the entries of an open directory without ever entering what is mounted on one. A
// user may mount a file system of their own (FUSE) in a folder of theirs that never answers:
// whatever asks it anything, a stat of its top included, waits in the kernel for good, where
// not even SIGKILL ends the wait. So a mount point is told before anything is asked of it, and
// left as it is.
//
//     struct stat status;
//     if (!ZeSameMount::status_of(folder, name, status))
//         ... errno == EXDEV: something is mounted there
//     const int fd = ZeSameMount::open_entry(folder, name, O_RDONLY | O_DIRECTORY);
//
// Plain system calls only: fit for a child process forked to work with a user's rights.
class ZeSameMount
{
public:
    // Opens the entry (one name, never a path) with the flags, O_NOFOLLOW and O_CLOEXEC added
    // (no O_CREAT); a link is opened itself with O_PATH and refused (ELOOP) otherwise. -1 with
    // errno EXDEV when it is a mount point.
    static int open_entry(int directory, const char *name, int flags);
    // The entry's own status (a link's, not its target's); false with errno set, EXDEV for a
    // mount point.
    static bool status_of(int directory, const char *name, struct stat &status);
};

}

#endif // ZESAMEMOUNT_H
