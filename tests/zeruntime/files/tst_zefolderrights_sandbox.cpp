#include "support/zesandboxsystem.h"
#include "files/zefolderrights.h"
#include "support/zesilentfuse.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using zemo::ZeFolderRights;

namespace {

constexpr uid_t user = 65534;
constexpr gid_t group = 65534;

}

// Root's child with a user's rights that the user holds up beyond SIGKILL: it waits in the
// kernel on the user's FUSE server, which read the request and never answers. Runs as root in
// the throwaway root, where the test may mount.
class TestZeFolderRightsSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void childThatOutlivesItsKillIsLeftBehind();
};

void TestZeFolderRightsSandbox::initTestCase()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QFAIL("mounts a FUSE file system as root: run it through tests/sandbox.sh");
    // Read once, when the definitions are first asked.
    qputenv("ZEPILEX_TEST_USER_RIGHTS_WAIT_MSECS", "300");
    qputenv("ZEPILEX_TEST_KILL_WAIT_MSECS", "300");
}

// Root's wait ends within its bounds, with the child named; once the server goes, so does the
// child, which nobody reaps.
void TestZeFolderRightsSandbox::childThatOutlivesItsKillIsLeftBehind()
{
    QTemporaryDir base;
    const QString folder = base.filePath("user");
    QVERIFY(QDir().mkpath(folder + "/mnt"));
    QCOMPARE(::chown(QFile::encodeName(folder).constData(), user, group), 0);
    ZeSilentFuse mount(folder + "/mnt", user, group);
    QVERIFY2(mount.is_mounted(), qPrintable(mount.error()));
    const int folder_fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(folder_fd >= 0);
    const auto close_folder = qScopeGuard([folder_fd] { ::close(folder_fd); });
    const ZeFolderRights rights = ZeFolderRights::of(folder_fd);
    QCOMPARE(rights.user(), user);

    int result = 0;
    QVERIFY2(mount.ends_within([&] {
        result = rights.run([folder_fd] {
            struct stat status;
            return ::fstatat(folder_fd, "mnt/anything", &status, 0) == 0 ? 0 : 1;
        });
    }),
             "root's wait did not end");
    QCOMPARE(result, int(ZeFolderRights::LeftBehind));
    const qint64 child = ZeFolderRights::left_behind().toLongLong();
    QVERIFY2(child > 0, qPrintable(ZeFolderRights::left_behind()));
    QCOMPARE(zesandbox::process_state(child), 'D');

    mount.stop();
    QElapsedTimer waited;
    waited.start();
    while (zesandbox::process_state(child) != 'Z' && waited.elapsed() < 30000)
        QThread::msleep(10);
    QCOMPARE(zesandbox::process_state(child), 'Z');
}

QTEST_GUILESS_MAIN(TestZeFolderRightsSandbox)
#include "tst_zefolderrights_sandbox.moc"
