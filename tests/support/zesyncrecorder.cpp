#include "zesyncrecorder.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using Identity = std::pair<dev_t, ino_t>;

// One sync: of a file or directory alone, or of the whole file system through it.
struct Sync
{
    Identity identity;
    bool whole;
};

// Shared with whatever thread syncs: Qt's lock files and the runtime's tasks do.
std::mutex guard;
bool recording = false;
bool directories_fail = false;
std::vector<Sync> syncs;

bool identity_of(const QString &path, Identity &identity)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    identity = { status.st_dev, status.st_ino };
    return true;
}

// Notes the sync through the descriptor and tells whether it is to fail instead.
bool note(int descriptor, bool whole)
{
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        return false;
    const std::lock_guard<std::mutex> lock(guard);
    if (!recording)
        return false;
    if (!whole && directories_fail && S_ISDIR(status.st_mode))
        return true;
    syncs.push_back({ { status.st_dev, status.st_ino }, whole });
    return false;
}

}

// The one fsync and syncfs of the program: the runtime is linked in statically, and Qt's own
// calls reach them through the program's exported symbols.
extern "C" int fsync(int descriptor)
{
    if (note(descriptor, false)) {
        errno = EIO;
        return -1;
    }
    return int(::syscall(SYS_fsync, descriptor));
}

extern "C" int syncfs(int descriptor)
{
    note(descriptor, true);
    return int(::syscall(SYS_syncfs, descriptor));
}

ZeSyncRecorder::ZeSyncRecorder()
{
    const std::lock_guard<std::mutex> lock(guard);
    recording = true;
    directories_fail = false;
    syncs.clear();
}

ZeSyncRecorder::~ZeSyncRecorder()
{
    const std::lock_guard<std::mutex> lock(guard);
    recording = false;
    directories_fail = false;
    syncs.clear();
}

bool ZeSyncRecorder::synced(const QString &path) const
{
    Identity identity;
    if (!identity_of(path, identity))
        return false;
    const std::lock_guard<std::mutex> lock(guard);
    return std::any_of(syncs.cbegin(), syncs.cend(), [&](const Sync &sync) { return sync.identity == identity; });
}

bool ZeSyncRecorder::synced_whole(const QString &directory, const QString &record) const
{
    Identity identity;
    Identity record_identity;
    if (!identity_of(directory, identity) || (!record.isEmpty() && !identity_of(record, record_identity)))
        return false;
    const std::lock_guard<std::mutex> lock(guard);
    const auto end = record.isEmpty() ? syncs.cend() : std::find_if(syncs.cbegin(), syncs.cend(), [&](const Sync &sync) {
        return sync.identity == record_identity;
    });
    return std::any_of(syncs.cbegin(), end, [&](const Sync &sync) { return sync.whole && sync.identity == identity; });
}

void ZeSyncRecorder::fail_directories()
{
    const std::lock_guard<std::mutex> lock(guard);
    directories_fail = true;
}
