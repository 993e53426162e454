#include "zesilentfuse.h"

#include <QFile>
#include <QScopedPointer>
#include <QThread>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <grp.h>
#include <linux/fuse.h>
#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The kernel reads requests only into a buffer of at least this size.
constexpr size_t request_buffer_size = 1 << 17;
constexpr int greeting_wait_msecs = 30000;

// The server: the greeting answered (a request that comes before it waits killably; after it,
// not), then every request read and left unanswered. System calls only: it is forked from a
// test that runs threads.
[[noreturn]] void serve(int device, int greeted, uid_t user, gid_t group)
{
    if (::setgroups(0, nullptr) != 0 || ::setresgid(group, group, group) != 0 || ::setresuid(user, user, user) != 0)
        ::_exit(1);
    static char buffer[request_buffer_size];
    for (;;) {
        const ssize_t size = ::read(device, buffer, sizeof(buffer));
        if (size < 0 && (errno == EINTR || errno == ENOENT || errno == EAGAIN))
            continue;
        if (size < ssize_t(sizeof(fuse_in_header)))
            ::_exit(0);
        fuse_in_header header;
        std::memcpy(&header, buffer, sizeof(header));
        if (header.opcode != FUSE_INIT)
            continue;
        fuse_init_in init;
        std::memcpy(&init, buffer + sizeof(header), sizeof(init));
        struct
        {
            fuse_out_header header;
            fuse_init_out init;
        } reply;
        std::memset(&reply, 0, sizeof(reply));
        reply.header.len = sizeof(reply);
        reply.header.unique = header.unique;
        reply.init.major = FUSE_KERNEL_VERSION;
        reply.init.minor = init.minor < FUSE_KERNEL_MINOR_VERSION ? init.minor : FUSE_KERNEL_MINOR_VERSION;
        reply.init.max_readahead = init.max_readahead;
        reply.init.max_background = 16;
        reply.init.congestion_threshold = 12;
        reply.init.max_write = 4096;
        reply.init.time_gran = 1;
        if (::write(device, &reply, sizeof(reply)) != ssize_t(sizeof(reply)))
            ::_exit(1);
        ::write(greeted, "g", 1);
        ::close(greeted);
    }
}

}

ZeSilentFuse::ZeSilentFuse(const QString &mount_point, uid_t user, gid_t group)
    : m_mount_point(mount_point)
{
    const int device = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    int greeted[2] = { -1, -1 };
    if (device < 0 || ::pipe2(greeted, O_CLOEXEC) != 0) {
        m_error = QStringLiteral("/dev/fuse: ") + QString::fromLocal8Bit(std::strerror(errno));
        if (device >= 0)
            ::close(device);
        return;
    }
    // Its top is of the mount point's kind: a user may mount on a file of theirs as well.
    struct stat point {};
    const bool on_file = ::lstat(QFile::encodeName(mount_point).constData(), &point) == 0 && S_ISREG(point.st_mode);
    const QByteArray options = QStringLiteral("fd=%1,rootmode=%2,user_id=%3,group_id=%4,allow_other")
                                   .arg(device)
                                   .arg(on_file ? QStringLiteral("100000") : QStringLiteral("40000"))
                                   .arg(user)
                                   .arg(group)
                                   .toLatin1();
    if (::mount("zesilent", QFile::encodeName(mount_point).constData(), "fuse", MS_NOSUID | MS_NODEV, options.constData()) != 0) {
        m_error = QStringLiteral("mount: ") + QString::fromLocal8Bit(std::strerror(errno));
    } else {
        m_mounted = true;
        m_server = ::fork();
        if (m_server == 0) {
            ::close(greeted[0]);
            serve(device, greeted[1], user, group);
        }
    }
    ::close(device);
    ::close(greeted[1]);
    struct pollfd answer { greeted[0], POLLIN, 0 };
    char byte = 0;
    if (m_mounted && m_server < 0)
        m_error = QStringLiteral("fork: ") + QString::fromLocal8Bit(std::strerror(errno));
    if (m_server > 0 && (::poll(&answer, 1, greeting_wait_msecs) != 1 || ::read(greeted[0], &byte, 1) != 1))
        m_error = QStringLiteral("the server did not answer the kernel's greeting");
    ::close(greeted[0]);
    if (!m_error.isEmpty())
        stop();
}

ZeSilentFuse::~ZeSilentFuse()
{
    stop();
}

void ZeSilentFuse::stop()
{
    if (m_server > 0) {
        ::kill(m_server, SIGKILL);
        while (::waitpid(m_server, nullptr, 0) < 0 && errno == EINTR) {
        }
        m_server = -1;
    }
    if (m_mounted)
        ::umount2(QFile::encodeName(m_mount_point).constData(), MNT_DETACH);
    m_mounted = false;
}

bool ZeSilentFuse::ends_within(const std::function<void()> &work, int msecs)
{
    const QScopedPointer<QThread> thread(QThread::create(work));
    thread->start();
    if (thread->wait(msecs))
        return true;
    stop();
    thread->wait();
    return false;
}
