#ifndef ZESILENTFUSE_H
#define ZESILENTFUSE_H

#include <QString>

#include <functional>

#include <sys/types.h>

// A FUSE file system that a local user serves and that never answers, mounted on a directory
// for as long as the object lives. It is mounted as fusermount3 mounts one for its user (the
// user owns the connection; allow_other, which /etc/fuse.conf may let users ask for, lets root
// in as well), and its server, running with the user's rights, answers the kernel's greeting
// and then reads every request without ever replying. Whatever asks it anything waits in the
// kernel, where not even SIGKILL ends the wait. Ending the server fails every such request, so
// that no process stays stuck once the object is gone. For tests in the throwaway root only.
//
//     ZeSilentFuse mount(user_home + "/patch/config", 65534, 65534);
//     QVERIFY2(mount.is_mounted(), qPrintable(mount.error()));
//     ... never stat the mount point itself meanwhile ...
class ZeSilentFuse
{
public:
    ZeSilentFuse(const QString &mount_point, uid_t user, gid_t group);
    ~ZeSilentFuse();
    ZeSilentFuse(const ZeSilentFuse &) = delete;
    ZeSilentFuse &operator=(const ZeSilentFuse &) = delete;

    bool is_mounted() const { return m_mounted; }
    QString error() const { return m_error; }
    // Ends the server, which fails whatever waits on the mount, and unmounts it; once only.
    void stop();
    // Runs the work in a thread of its own and waits for it to end; when the mount still
    // holds it after the wait, the server is ended so that it gets free, and the result is
    // false.
    bool ends_within(const std::function<void()> &work, int msecs = 60000);

private:
    QString m_mount_point;
    QString m_error;
    pid_t m_server = -1;
    bool m_mounted = false;
};

#endif // ZESILENTFUSE_H
