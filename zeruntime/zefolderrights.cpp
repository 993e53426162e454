#include "zefolderrights.h"

#include "zeprivilege.h"

#include <cerrno>

#include <grp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zemo {

namespace {

// The kernel's overflow user and group (Debian's nobody and nogroup), which own nothing.
constexpr uid_t overflow_user = 65534;
constexpr gid_t overflow_group = 65534;
// The child's status when it could not take the rights: no work's result.
constexpr int refused_status = 255;

}

ZeFolderRights ZeFolderRights::of(int folder)
{
    ZeFolderRights rights;
    struct stat status {};
    const bool examined = ::fstat(folder, &status) == 0 && S_ISDIR(status.st_mode);
    const bool others_write = (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    if (examined && status.st_uid == ::geteuid() && !others_write)
        return rights;
    rights.m_own = false;
    if (examined && status.st_uid != ::geteuid()) {
        rights.m_user = status.st_uid;
        for (const uint group : groups_of(status.st_uid))
            rights.m_groups.append(gid_t(group));
    } else {
        rights.m_user = overflow_user;
    }
    if (rights.m_groups.isEmpty())
        rights.m_groups.append(overflow_group);
    return rights;
}

bool ZeFolderRights::is_own() const
{
    return m_own;
}

uid_t ZeFolderRights::user() const
{
    return m_own ? ::geteuid() : m_user;
}

gid_t ZeFolderRights::group() const
{
    return m_own ? ::getegid() : m_groups.constFirst();
}

int ZeFolderRights::run(const std::function<int()> &work) const
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        // Nothing of it outlives the thread that waits for it.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        const gid_t group = this->group();
        const bool taken = m_own
                           || (::setgroups(size_t(m_groups.size()), m_groups.constData()) == 0
                               && ::setresgid(group, group, group) == 0 && ::setresuid(m_user, m_user, m_user) == 0);
        ::_exit(taken ? qBound(0, work(), refused_status - 1) : refused_status);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) != refused_status ? WEXITSTATUS(status) : -1;
}

}
