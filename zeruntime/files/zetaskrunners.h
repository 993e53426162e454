#ifndef ZETASKRUNNERS_H
#define ZETASKRUNNERS_H

#include <QString>

#include <sys/types.h>

// System chores that a task runs from its own thread and that its interruption cuts short:
// quit() kills the running child and ends the wait at once, the runner then returns. They
// report by their result only; the calling task words the failure.

namespace zemo {

class ZeTask;

// force_remove_path / force_clear_directory whose waits the task's interruption ends. An
// interruption kills the step that runs; the removal step that follows still runs and decides
// the result, and a killed removal gives false. System roots and empty paths are refused.
// The clearing unlinks files and links itself and runs the two steps only for what remains.
bool force_remove_path_interruptible(const QString &path, ZeTask *task);
bool force_clear_directory_interruptible(const QString &directory, ZeTask *task);

// Sets the group (the owner stays) and the permission bits of everything below path, then of
// path itself: a directory that is out of others' reach stays so until all in it is done.
// Symbolic links are never followed nor changed, also when an entry is swapped for one during
// the walk. Goes on after a failed change and gives false at the end; an interruption of the
// task stops the walk with false, and leaves path itself as it was.
bool change_group_and_mode(const QString &path, gid_t group, mode_t mode, ZeTask *task = nullptr);
// The same for the open directory and everything below it.
bool change_group_and_mode(int directory, gid_t group, mode_t mode, ZeTask *task = nullptr);

// Returns true once no process holds dpkg's or apt's lock files, logging the waiting text to
// the task once while they are held; false when the task's interruption came first. The
// kernel is asked about the record locks dpkg and apt take; lsof only where it cannot tell.
bool wait_for_dpkg_unlock(ZeTask *task);

} // namespace zemo

#endif // ZETASKRUNNERS_H
