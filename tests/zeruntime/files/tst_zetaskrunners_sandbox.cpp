#include "files/zetaskrunners.h"
#include "support/scriptedtask.h"
#include "support/zefaketool.h"
#include "zedefine.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

enum class LockHolder { RecordLock, OpenSocket };
Q_DECLARE_METATYPE(LockHolder)

// Real holders of dpkg's and apt's locks inside the throwaway root: a process holding a record
// lock on the lock file as dpkg and apt do, and, for the lock the kernel cannot be asked about,
// a process keeping a socket open at its path, which only lsof sees.
class TestZeTaskRunnersSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void waitEndsAfterTheHolderReleasesTheLock_data();
    void waitEndsAfterTheHolderReleasesTheLock();
    void interruptionEndsTheWaitWhileTheLockIsHeld();

private:
    bool start_holder(QProcess &holder, LockHolder kind, const QString &lock, int seconds);
    // Runs wait_for_dpkg_unlock in a task; the waiting lines it logged go to *waitingLines.
    bool wait_for_unlock(qint64 *elapsed, int *waitingLines);

    QStringList m_locks;
    QTemporaryDir m_tools;
    QString m_record;
    QByteArray m_path;
};

void TestZeTaskRunnersSandbox::initTestCase()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QSKIP("takes dpkg's and apt's locks: runs only inside tests/sandbox.sh");
    const zemo::ZeDefine *define = zemo::ZeDefine::instance();
    m_locks = QStringList { define->apt_archives_lock_path(), define->dpkg_frontend_lock_path(), define->dpkg_lock_path() };
    QVERIFY(m_tools.isValid());
    m_record = m_tools.filePath(QStringLiteral("lsof-calls"));
    m_path = qgetenv("PATH");
}

void TestZeTaskRunnersSandbox::init()
{
    qputenv("PATH", m_path);
    QFile::remove(m_record);
    for (const QString &lock : qAsConst(m_locks)) {
        QFile::remove(lock);
        QFile file(lock);
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(lock));
    }
}

bool TestZeTaskRunnersSandbox::start_holder(QProcess &holder, LockHolder kind, const QString &lock, int seconds)
{
    // The holder says "held" once it has the lock, so the wait never starts before it.
    const QString script = kind == LockHolder::RecordLock ? QStringLiteral("import fcntl, sys, time\n"
                                                               "f = open(sys.argv[1], 'r+')\n"
                                                               "fcntl.lockf(f, fcntl.LOCK_EX)\n"
                                                               "print('held', flush=True)\n"
                                                               "time.sleep(float(sys.argv[2]))\n")
                                              : QStringLiteral("import os, socket, sys, time\n"
                                                               "os.remove(sys.argv[1])\n"
                                                               "s = socket.socket(socket.AF_UNIX)\n"
                                                               "s.bind(sys.argv[1])\n"
                                                               "print('held', flush=True)\n"
                                                               "time.sleep(float(sys.argv[2]))\n");
    holder.start(QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), script, lock, QString::number(seconds) });
    return holder.waitForStarted() && holder.waitForReadyRead(5000) && holder.readAll().startsWith("held");
}

bool TestZeTaskRunnersSandbox::wait_for_unlock(qint64 *elapsed, int *waitingLines)
{
    bool unlocked = false;
    ScriptedTask task(QStringLiteral("Runner"), [&](ScriptedTask &self) { unlocked = zemo::wait_for_dpkg_unlock(&self); });
    QElapsedTimer timer;
    timer.start();
    task.start();
    task.wait();
    *elapsed = timer.elapsed();
    *waitingLines = 0;
    for (const zemo::ZeTaskLog &entry : task.logs())
        *waitingLines += entry.text == zemo::ZeDefine::instance()->dpkg_lock_waiting_text();
    return unlocked;
}

void TestZeTaskRunnersSandbox::waitEndsAfterTheHolderReleasesTheLock_data()
{
    QTest::addColumn<int>("lock");
    QTest::addColumn<LockHolder>("holder");
    QTest::newRow("apt's archive lock") << 0 << LockHolder::RecordLock;
    QTest::newRow("dpkg's front-end lock") << 1 << LockHolder::RecordLock;
    QTest::newRow("dpkg's database lock") << 2 << LockHolder::RecordLock;
    QTest::newRow("a socket in place of the front-end lock, seen by lsof") << 1 << LockHolder::OpenSocket;
}

void TestZeTaskRunnersSandbox::waitEndsAfterTheHolderReleasesTheLock()
{
    QFETCH(int, lock);
    QFETCH(LockHolder, holder);
    // A record lock is asked of the kernel: an lsof that ran would leave its arguments here.
    if (holder == LockHolder::RecordLock) {
        QVERIFY(!write_fake_tool(m_tools.path(), QStringLiteral("lsof"), QStringLiteral("echo \"$*\" >>\"$ZE_FAKE_RECORD\"\nexit 1"))
                     .isEmpty());
        qputenv("ZE_FAKE_RECORD", QFile::encodeName(m_record));
        prepend_to_path(m_tools.path());
    }

    QProcess process;
    QVERIFY(start_holder(process, holder, m_locks.at(lock), 3));
    qint64 waited = 0;
    int waitingLines = 0;
    QVERIFY(wait_for_unlock(&waited, &waitingLines));
    QVERIFY2(waited >= 1500, "returned while the lock was still held");
    QCOMPARE(waitingLines, 1);
    QVERIFY(process.waitForFinished(5000));

    // Free again: the next wait finds nothing held, so it says nothing (how long the check of
    // the lock files takes depends on the machine's load, not on the lock).
    QVERIFY(wait_for_unlock(&waited, &waitingLines));
    QCOMPARE(waitingLines, 0);
    QCOMPARE(read_lines(m_record), QStringList());
}

void TestZeTaskRunnersSandbox::interruptionEndsTheWaitWhileTheLockIsHeld()
{
    QProcess holder;
    QVERIFY(start_holder(holder, LockHolder::RecordLock, m_locks.at(2), 30));
    bool unlocked = true;
    ScriptedTask task(QStringLiteral("Runner"), [&](ScriptedTask &self) { unlocked = zemo::wait_for_dpkg_unlock(&self); });
    task.start();
    // The wait has found the lock held and said so.
    const auto waiting = [&task] {
        for (const zemo::ZeTaskLog &entry : task.logs()) {
            if (entry.text == zemo::ZeDefine::instance()->dpkg_lock_waiting_text())
                return true;
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(waiting(), 60000);
    task.quit();
    QVERIFY(task.wait(5000));
    QVERIFY(!unlocked);
    holder.kill();
    holder.waitForFinished();
}

QTEST_GUILESS_MAIN(TestZeTaskRunnersSandbox)
#include "tst_zetaskrunners_sandbox.moc"
