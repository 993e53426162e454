#include "support/zesilentfuse.h"
#include "files/zefoldercopy.h"
#include "files/zehelddirectory.h"
#include "files/zerootdirectory.h"
#include "files/zesamemount.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using zemo::ZeFolderCopy;
using zemo::ZeHeldDirectory;
using zemo::ZeRootDirectory;
using zemo::ZeSameMount;

namespace {

// The local user nobody, whose folder holds the mount.
constexpr uid_t user = 65534;
constexpr gid_t group = 65534;

}

// What root walks through in a folder that a user may write (a removal, with root's rights or
// the user's, and a copy, which measures first) never enters a file system mounted there: the
// user's own FUSE mount that never answers would hold it for good, past SIGKILL. Runs as root
// in the throwaway root, where the test may mount.
class TestZeSameMountSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void mountPointIsToldWithoutAskingIt();
    void walksLeaveAMountThatNeverAnswers_data();
    void walksLeaveAMountThatNeverAnswers();

private:
    // Under a folder of root's: the user's folder "user" with a file, a folder and the mount
    // point "mnt", the silent mount on it, and root's folder "copy".
    QScopedPointer<QTemporaryDir> m_base;
    QScopedPointer<ZeSilentFuse> m_mount;
    int m_base_fd = -1;
};

void TestZeSameMountSandbox::initTestCase()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QFAIL("mounts a FUSE file system as root: run it through tests/sandbox.sh");
}

void TestZeSameMountSandbox::init()
{
    m_base.reset(new QTemporaryDir);
    QVERIFY(m_base->isValid());
    const QString folder = m_base->filePath("user");
    QVERIFY(QDir().mkpath(folder + "/sub") && QDir().mkpath(folder + "/mnt") && QDir().mkpath(m_base->filePath("copy")));
    QFile file(folder + "/sub/file");
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("the user's\n") > 0);
    file.close();
    for (const QString &path : { folder, folder + "/sub", folder + "/sub/file", folder + "/mnt" })
        QCOMPARE(::chown(QFile::encodeName(path).constData(), user, group), 0);
    m_mount.reset(new ZeSilentFuse(folder + "/mnt", user, group));
    QVERIFY2(m_mount->is_mounted(), qPrintable(m_mount->error()));
    m_base_fd = ::open(QFile::encodeName(m_base->path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(m_base_fd >= 0);
}

void TestZeSameMountSandbox::cleanup()
{
    // Gone before the folder is: its removal would ask the mount.
    m_mount.reset();
    if (m_base_fd >= 0)
        ::close(m_base_fd);
    m_base_fd = -1;
    m_base.reset();
}

void TestZeSameMountSandbox::mountPointIsToldWithoutAskingIt()
{
    struct stat status {};
    bool told = false;
    int error = 0;
    bool folder_read = false;
    QVERIFY(m_mount->ends_within([&] {
        ZeHeldDirectory folder;
        if (folder.open_entry(m_base_fd, "user") != 0)
            return;
        folder_read = ZeSameMount::status_of(folder.descriptor(), "sub", status) && S_ISDIR(status.st_mode);
        told = !ZeSameMount::status_of(folder.descriptor(), "mnt", status);
        error = errno;
        told = told && ZeSameMount::open_entry(folder.descriptor(), "mnt", O_RDONLY | O_DIRECTORY) < 0 && errno == EXDEV;
    }));
    QVERIFY(folder_read);
    QVERIFY2(told && error == EXDEV, qPrintable(QString::fromLocal8Bit(std::strerror(error))));
}

void TestZeSameMountSandbox::walksLeaveAMountThatNeverAnswers_data()
{
    QTest::addColumn<QString>("walk");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("root's removal") << "root" << QStringList { "mnt" };
    QTest::newRow("removal with the user's rights") << "user" << QStringList { "mnt" };
    QTest::newRow("copy with the user's rights") << "copy" << QStringList { "mnt", "sub" };
}

// Each walk ends, leaves the mount point (the removals: and what holds it) and does the rest.
void TestZeSameMountSandbox::walksLeaveAMountThatNeverAnswers()
{
    QFETCH(QString, walk);
    QFETCH(QStringList, left);
    int result = -1;
    QVERIFY2(m_mount->ends_within([&] {
        if (walk == "root") {
            result = ZeRootDirectory::remove_entry_at(m_base_fd, "user", m_base->filePath("user"));
        } else if (walk == "user") {
            ZeHeldDirectory folder;
            result = folder.open_entry(m_base_fd, "user") == 0 && folder.remove_with_rights_of(folder.descriptor());
        } else {
            const int copy = ::open(QFile::encodeName(m_base->filePath("copy")).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            result = ZeFolderCopy::copy(m_base_fd, "user", copy, qint64(1) << 20);
            ::close(copy);
        }
    }),
             "held by the mount");
    m_mount->stop();
    QCOMPARE(result, walk == "copy" ? int(ZeFolderCopy::PartlyCopied) : 0);
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    QCOMPARE(QDir(m_base->filePath("user")).entryList(all, QDir::Name), left);
    if (walk == "copy") {
        QCOMPARE(QDir(m_base->filePath("copy/user")).entryList(all, QDir::Name), QStringList { "sub" });
        QVERIFY(QFileInfo(m_base->filePath("copy/user/sub/file")).isFile());
    }
}

QTEST_GUILESS_MAIN(TestZeSameMountSandbox)
#include "tst_zesamemount_sandbox.moc"
