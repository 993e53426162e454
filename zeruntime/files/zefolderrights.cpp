#include "zefolderrights.h"

#include "zedefine.h"
#include "zeprivilege.h"
#include "zetestseam.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QStringList>

#include <cerrno>

#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zemo {

namespace {

// The kernel's overflow user and group (Debian's nobody and nogroup), which own nothing.
constexpr uid_t overflow_user = 65534;
constexpr gid_t overflow_group = 65534;
// The child's status when it could not take the rights: no work's result.
constexpr int refused_status = 255;
// How often a child that has not ended yet is looked at for whether it stopped; its end wakes
// the wait at once.
constexpr qint64 stop_check_msecs = 50;

enum class Ending { Ended, Stopped, Outlasted, Lost };

QMutex left_behind_lock;
QList<qint64> left_behind_children;

// How the child ended, or stopped when that is watched for too, within the wait, left
// unreaped: until it is reaped, its pid names nothing else to kill.
Ending watch(pid_t child, qint64 wait_msecs, int watched = WEXITED | WSTOPPED)
{
    const int end = int(::syscall(SYS_pidfd_open, child, 0));
    QElapsedTimer waited;
    waited.start();
    Ending ending = Ending::Lost;
    for (;;) {
        siginfo_t info {};
        if (::waitid(P_PID, id_t(child), &info, watched | WNOHANG | WNOWAIT) != 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (info.si_pid == child) {
            ending = info.si_code == CLD_STOPPED || info.si_code == CLD_TRAPPED ? Ending::Stopped : Ending::Ended;
            break;
        }
        const qint64 left = wait_msecs - waited.elapsed();
        if (left <= 0) {
            ending = Ending::Outlasted;
            break;
        }
        // Without a pidfd (kernels before 5.3) this only waits.
        struct pollfd ended { end, POLLIN, 0 };
        ::poll(&ended, 1, int(qMin(left, stop_check_msecs)));
    }
    if (end >= 0)
        ::close(end);
    return ending;
}

}

QString ZeFolderRights::left_behind()
{
    const QMutexLocker locker(&left_behind_lock);
    QStringList pids;
    for (const qint64 pid : qAsConst(left_behind_children))
        pids << QString::number(pid);
    return pids.join(QStringLiteral(", "));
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
        // A folder of this user's that its group alone may write to besides: its members'.
        if (examined && (status.st_mode & (S_IWOTH | S_ISVTX)) == 0)
            rights.m_groups.append(status.st_gid);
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
    const qint64 wait_msecs = ZeDefine::instance()->user_rights_wait_msecs();
    // Lets a test hold the child once it has taken the rights, as its user may hold it up.
    const bool held_by_test = ZeTestSeam::holds(ZeTestSeam::RightsChildHolds);
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0)
        return Failed;
    if (child == 0) {
        const gid_t group = this->group();
        const bool taken = m_own
                           || (::setgroups(size_t(m_groups.size()), m_groups.constData()) == 0
                               && ::setresgid(group, group, group) == 0 && ::setresuid(m_user, m_user, m_user) == 0);
        // Nothing of it outlives the thread that waits for it. Set only now, as a change of ids
        // clears it; a parent that ended before leaves nobody to wait.
        if (!taken || ::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent)
            ::_exit(refused_status);
        if (held_by_test)
            ::pause();
        ::_exit(qBound(0, work(), refused_status - 1));
    }
    const Ending ending = watch(child, wait_msecs);
    const bool stalled = ending == Ending::Stopped || ending == Ending::Outlasted;
    if (stalled) {
        ::kill(child, SIGKILL);
        // Waiting on a file system whose server read the request and never answers, the child
        // outlives SIGKILL until that server goes: it is left behind, never waited for.
        if (watch(child, ZeDefine::instance()->kill_wait_msecs(), WEXITED) == Ending::Outlasted) {
            const QMutexLocker locker(&left_behind_lock);
            left_behind_children.append(child);
            return LeftBehind;
        }
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return Failed;
    }
    if (stalled)
        return Stalled;
    return WIFEXITED(status) && WEXITSTATUS(status) != refused_status ? WEXITSTATUS(status) : Failed;
}

}
