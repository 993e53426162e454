#include "files/zetaskrunners.h"
#include "support/scriptedtask.h"
#include "support/zefaketool.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <sys/stat.h>

namespace {

bool make_file(const QString &path, QFile::Permissions permissions)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1 && file.setPermissions(permissions);
}

int run_command(const QString &program, const QStringList &arguments)
{
    return QProcess::execute(program, arguments);
}

struct Status
{
    gid_t group;
    mode_t mode;
};

Status status_of(const QString &path)
{
    struct stat st = {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return Status { st.st_gid, st.st_mode & 07777 };
}

// Runs body as the thread of a task, calls quit() once quitWhen holds (never without one) and
// waits for the thread; returns the body's result.
bool run_in_task(const std::function<bool(zemo::ZeTask *)> &body, const std::function<bool()> &quitWhen,
                 QStringList *logs = nullptr)
{
    bool result = false;
    ScriptedTask task(QStringLiteral("Runner"), [&](ScriptedTask &self) { result = body(&self); });
    task.start();
    if (quitWhen) {
        (void)QTest::qWaitFor([&] { return quitWhen() || task.isFinished(); }, 60000);
        task.quit();
    }
    task.wait();
    if (logs) {
        for (const zemo::ZeTaskLog &entry : task.logs())
            logs->append(entry.text);
    }
    return result;
}

} // namespace

// Program stand-ins live first on PATH; the removals and the group change work in private
// temporary directories. The dpkg wait takes real locks and is tested in the throwaway root.
class TestZeTaskRunners : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void quitKillsTheRunningRemovalStep_data();
    void quitKillsTheRunningRemovalStep();
    void removalsRefuseSystemRoots_data();
    void removalsRefuseSystemRoots();
    void clearingKeepsTheDirectoryAndItsHiddenEntries();
    void clearingUnlinksFilesAndLinksWithoutAProcess();
    void groupAndModeChangeGoesOnAfterAFailureAndNeverFollowsLinks();

private:
    QByteArray m_path;
    QTemporaryDir m_tools;
    QString m_record;
};

void TestZeTaskRunners::initTestCase()
{
    m_path = qgetenv("PATH");
    QVERIFY(m_tools.isValid());
    m_record = m_tools.filePath(QStringLiteral("calls"));
    qputenv("ZE_FAKE_RECORD", QFile::encodeName(m_record));
}

void TestZeTaskRunners::init()
{
    qputenv("PATH", m_path);
    QFile::remove(m_record);
    for (const QString &name : QDir(m_tools.path()).entryList(QDir::Files))
        QFile::remove(m_tools.filePath(name));
}

void TestZeTaskRunners::quitKillsTheRunningRemovalStep_data()
{
    QTest::addColumn<QString>("slowStep");
    QTest::addColumn<bool>("removed");
    QTest::newRow("attribute step killed, removal still runs") << "chattr" << true;
    QTest::newRow("removal step killed") << "rm" << false;
}

void TestZeTaskRunners::quitKillsTheRunningRemovalStep()
{
    QFETCH(QString, slowStep);
    QFETCH(bool, removed);
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString target = work.filePath(QStringLiteral("tree"));
    QVERIFY(QDir().mkpath(target + QStringLiteral("/sub")));
    const QString started = work.filePath(QStringLiteral("started"));
    QVERIFY(!write_fake_tool(m_tools.path(), slowStep, QStringLiteral("touch '%1'\nexec /bin/sleep 30").arg(started)).isEmpty());
    prepend_to_path(m_tools.path());

    QElapsedTimer timer;
    const bool result = run_in_task([&](zemo::ZeTask *task) { return zemo::force_remove_path_interruptible(target, task); },
                                    [&] {
                                        if (!QFileInfo::exists(started))
                                            return false;
                                        timer.start();
                                        return true;
                                    });
    QVERIFY2(timer.isValid() && timer.elapsed() < 10000, "the interruption did not end the wait");
    QCOMPARE(result, removed);
    QCOMPARE(QFileInfo::exists(target), !removed);
}

void TestZeTaskRunners::removalsRefuseSystemRoots_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("empty") << "";
    QTest::newRow("root") << "/";
    QTest::newRow("root with dots") << "/./";
    QTest::newRow("usr") << "/usr";
    QTest::newRow("etc with slash") << "/etc/";
}

void TestZeTaskRunners::removalsRefuseSystemRoots()
{
    QFETCH(QString, path);
    for (const QString &tool : { QStringLiteral("chattr"), QStringLiteral("rm") })
        QVERIFY(!write_fake_tool(m_tools.path(), tool, QStringLiteral("echo \"$0 $*\" >>\"$ZE_FAKE_RECORD\"")).isEmpty());
    prepend_to_path(m_tools.path());

    QVERIFY(!run_in_task([&](zemo::ZeTask *task) { return zemo::force_remove_path_interruptible(path, task); }, nullptr));
    QVERIFY(!run_in_task([&](zemo::ZeTask *task) { return zemo::force_clear_directory_interruptible(path, task); }, nullptr));
    QCOMPARE(read_lines(m_record), QStringList());
}

void TestZeTaskRunners::clearingKeepsTheDirectoryAndItsHiddenEntries()
{
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QDir dir(work.path());
    QVERIFY(dir.mkpath(QStringLiteral("a/deep")));
    QVERIFY(make_file(dir.filePath(QStringLiteral("b")), QFile::ReadOwner));
    QVERIFY(make_file(dir.filePath(QStringLiteral(".hidden")), QFile::ReadOwner));
    QCOMPARE(run_command(QStringLiteral("chattr"), { QStringLiteral("+i"), dir.filePath(QStringLiteral("b")) }), 0);

    QVERIFY(run_in_task([&](zemo::ZeTask *task) { return zemo::force_clear_directory_interruptible(work.path(), task); }, nullptr));
    QCOMPARE(dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), QStringList { ".hidden" });

    QVERIFY(QFile::remove(dir.filePath(QStringLiteral(".hidden"))));
    QVERIFY(run_in_task([&](zemo::ZeTask *task) { return zemo::force_clear_directory_interruptible(work.path(), task); }, nullptr));
    QVERIFY(dir.exists());
}

// A directory of package files, as the installation's batch directory holds, is cleared
// without a process; a link goes, what it points to stays.
void TestZeTaskRunners::clearingUnlinksFilesAndLinksWithoutAProcess()
{
    for (const QString &tool : { QStringLiteral("chattr"), QStringLiteral("rm") })
        QVERIFY(!write_fake_tool(m_tools.path(), tool, QStringLiteral("echo \"$0 $*\" >>\"$ZE_FAKE_RECORD\"\nexit 1")).isEmpty());
    prepend_to_path(m_tools.path());
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QDir dir(work.path());
    QVERIFY(dir.mkdir(QStringLiteral("batch")));
    const QString batch = dir.filePath(QStringLiteral("batch"));
    const QString outside = dir.filePath(QStringLiteral("outside.deb"));
    QVERIFY(make_file(outside, QFile::ReadOwner));
    QVERIFY(make_file(batch + QStringLiteral("/a_1.0_all.deb"), QFile::ReadOwner));
    QVERIFY(make_file(batch + QStringLiteral("/b_2.0_amd64.deb"), QFile::ReadOwner | QFile::WriteOwner));
    QVERIFY(QFile::link(outside, batch + QStringLiteral("/link.deb")));

    QVERIFY(run_in_task([&](zemo::ZeTask *task) { return zemo::force_clear_directory_interruptible(batch, task); }, nullptr));
    QCOMPARE(QDir(batch).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), QStringList());
    QVERIFY(QFileInfo::exists(outside));
    QCOMPARE(read_lines(m_record), QStringList());
}

void TestZeTaskRunners::groupAndModeChangeGoesOnAfterAFailureAndNeverFollowsLinks()
{
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QDir dir(work.path());
    const QString tree = dir.filePath(QStringLiteral("tree"));
    const QString outside = dir.filePath(QStringLiteral("outside"));
    const QString locked = tree + QStringLiteral("/sub/locked");
    QVERIFY(dir.mkpath(QStringLiteral("tree/sub/deeper")));
    QVERIFY(make_file(outside, QFile::ReadOwner | QFile::WriteOwner));
    const QStringList changed { tree, tree + "/sub", tree + "/sub/deeper", tree + "/sub/deeper/file", tree + "/.hidden" };
    QVERIFY(make_file(tree + "/sub/deeper/file", QFile::ReadOwner));
    QVERIFY(make_file(tree + "/.hidden", QFile::ReadOwner));
    QVERIFY(make_file(locked, QFile::ReadOwner));
    QVERIFY(QFile::link(outside, tree + "/sub/link"));
    QVERIFY(QFile::link(dir.path(), tree + "/dirlink"));
    QCOMPARE(run_command(QStringLiteral("chattr"), { QStringLiteral("+i"), locked }), 0);
    const Status outsideBefore = status_of(outside);
    const Status workBefore = status_of(dir.path());
    const Status lockedBefore = status_of(locked);

    const gid_t group = 4242;
    const bool result = zemo::change_group_and_mode(tree, group, 0775);
    QCOMPARE(run_command(QStringLiteral("chattr"), { QStringLiteral("-i"), locked }), 0);

    QVERIFY(!result);
    for (const QString &path : changed) {
        QCOMPARE(status_of(path).group, group);
        QCOMPARE(status_of(path).mode, mode_t(0775));
    }
    QCOMPARE(status_of(locked).group, lockedBefore.group);
    QCOMPARE(status_of(locked).mode, lockedBefore.mode);
    QCOMPARE(status_of(outside).group, outsideBefore.group);
    QCOMPARE(status_of(outside).mode, outsideBefore.mode);
    QCOMPARE(status_of(dir.path()).group, workBefore.group);
    QCOMPARE(status_of(dir.path()).mode, workBefore.mode);

    QVERIFY(zemo::change_group_and_mode(tree, 0, 0700));
    QVERIFY(!zemo::change_group_and_mode(tree + "/dirlink", group, 0775));
    QCOMPARE(status_of(dir.path()).mode, workBefore.mode);
}

QTEST_GUILESS_MAIN(TestZeTaskRunners)
#include "tst_zetaskrunners.moc"
