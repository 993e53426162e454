#ifndef ZERUNMARK_H
#define ZERUNMARK_H

namespace zemo {

// The mark of the run of this program that fills a directory: an extended attribute of the
// trusted namespace, which only root may set (no other user can forge it, whatever they name
// their folders), naming the process, when it started and the boot. By it a directory that a
// killed run left is told from one that someone else put under the same kind of name.
//
//     ZeRunMark::set(staging_fd);          // right after making it, still root's alone
//     ...
//     ZeRunMark::clear(staging_fd);        // done with it: no run's work any more
//     if (ZeRunMark::of(found_fd) == ZeRunMark::Gone) ... what a killed run left
class ZeRunMark
{
public:
    enum State { Unmarked, Running, Gone };

    // Marks the open directory as this run's; false where the file system keeps no such
    // attributes (FUSE and NFS mostly do not).
    static bool set(int directory);
    static void clear(int directory);
    // Whether the open directory is marked, and whether the run that marked it still runs.
    static State of(int directory);
};

}

#endif // ZERUNMARK_H
