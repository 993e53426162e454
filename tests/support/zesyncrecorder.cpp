#include "zesyncrecorder.h"

#include <QFile>

#include <cerrno>
#include <mutex>
#include <set>
#include <utility>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using Identity = std::pair<dev_t, ino_t>;

// Shared with whatever thread syncs: Qt's lock files and the runtime's tasks do.
std::mutex guard;
bool recording = false;
bool directories_fail = false;
std::set<Identity> synced_files;

}

// The one fsync of the program: the runtime is linked in statically, and Qt's own calls reach
// it through the program's exported symbol.
extern "C" int fsync(int descriptor)
{
    struct stat status {};
    const bool known = ::fstat(descriptor, &status) == 0;
    {
        const std::lock_guard<std::mutex> lock(guard);
        if (recording && known && directories_fail && S_ISDIR(status.st_mode)) {
            errno = EIO;
            return -1;
        }
        if (recording && known)
            synced_files.insert({status.st_dev, status.st_ino});
    }
    return int(::syscall(SYS_fsync, descriptor));
}

ZeSyncRecorder::ZeSyncRecorder()
{
    const std::lock_guard<std::mutex> lock(guard);
    recording = true;
    directories_fail = false;
    synced_files.clear();
}

ZeSyncRecorder::~ZeSyncRecorder()
{
    const std::lock_guard<std::mutex> lock(guard);
    recording = false;
    directories_fail = false;
    synced_files.clear();
}

bool ZeSyncRecorder::synced(const QString &path) const
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    const std::lock_guard<std::mutex> lock(guard);
    return synced_files.count({status.st_dev, status.st_ino}) > 0;
}

void ZeSyncRecorder::fail_directories()
{
    const std::lock_guard<std::mutex> lock(guard);
    directories_fail = true;
}
