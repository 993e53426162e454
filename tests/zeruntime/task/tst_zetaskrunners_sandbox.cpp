#include "task/zetaskrunners.h"
#include "zedefine.h"
#include "support/zefaketool.h"
#include "support/scriptedtask.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Real holders of dpkg's front-end lock inside the throwaway root: flock(1) for the lsof
// probe, a POSIX record lock as dpkg takes it for the probe that stands in when lsof is gone.
class TestZeTaskRunnersSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void waitEndsAfterTheHolderReleasesTheLock_data();
    void waitEndsAfterTheHolderReleasesTheLock();
    void interruptionEndsTheWaitWhileTheLockIsHeld();

private:
    bool start_holder(QProcess &holder, bool recordLock, int seconds);

    QString m_lock;
};

void TestZeTaskRunnersSandbox::initTestCase()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QSKIP("takes dpkg's lock: runs only inside tests/sandbox.sh");
    m_lock = zemo::ZeDefine::instance()->dpkg_frontend_lock_path();
    QFile lock(m_lock);
    QVERIFY(lock.open(QIODevice::WriteOnly | QIODevice::Append));
}

bool TestZeTaskRunnersSandbox::start_holder(QProcess &holder, bool recordLock, int seconds)
{
    // The holder says "held" once it has the lock, so the wait never starts before it.
    if (recordLock) {
        holder.start(QStringLiteral("/usr/bin/python3"),
                     { QStringLiteral("-c"),
                       QStringLiteral("import fcntl, sys, time\n"
                                      "f = open(sys.argv[1], 'r+')\n"
                                      "fcntl.lockf(f, fcntl.LOCK_EX)\n"
                                      "print('held', flush=True)\n"
                                      "time.sleep(float(sys.argv[2]))\n"),
                       m_lock, QString::number(seconds) });
    } else {
        holder.start(QStringLiteral("/usr/bin/flock"),
                     { m_lock, QStringLiteral("/bin/sh"), QStringLiteral("-c"), QStringLiteral("echo held; exec sleep %1").arg(seconds) });
    }
    return holder.waitForStarted() && holder.waitForReadyRead(5000) && holder.readAll().startsWith("held");
}

void TestZeTaskRunnersSandbox::waitEndsAfterTheHolderReleasesTheLock_data()
{
    QTest::addColumn<bool>("withoutLsof");
    QTest::newRow("lsof sees the holder") << false;
    QTest::newRow("lsof missing, the record lock is asked") << true;
}

void TestZeTaskRunnersSandbox::waitEndsAfterTheHolderReleasesTheLock()
{
    QFETCH(bool, withoutLsof);
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    QProcess holder;
    QVERIFY(start_holder(holder, withoutLsof, 3));
    if (withoutLsof)
        replace_path(empty.path());

    bool unlocked = false;
    ScriptedTask task(QStringLiteral("Runner"), [&](ScriptedTask &self) { unlocked = zemo::wait_for_dpkg_unlock(&self); });
    QElapsedTimer timer;
    timer.start();
    task.start();
    task.wait();
    const qint64 waited = timer.elapsed();
    qputenv("PATH", path);

    QVERIFY(unlocked);
    QVERIFY2(waited >= 1500, "returned while the lock was still held");
    QVERIFY(waited < 8000);
    QVERIFY(holder.waitForFinished(5000));
    int waitingLines = 0;
    for (const zemo::ZeTaskLog &entry : task.logs())
        waitingLines += entry.text == zemo::ZeDefine::instance()->dpkg_lock_waiting_text();
    QCOMPARE(waitingLines, 1);
}

void TestZeTaskRunnersSandbox::interruptionEndsTheWaitWhileTheLockIsHeld()
{
    QProcess holder;
    QVERIFY(start_holder(holder, false, 30));
    bool unlocked = true;
    ScriptedTask task(QStringLiteral("Runner"), [&](ScriptedTask &self) { unlocked = zemo::wait_for_dpkg_unlock(&self); });
    task.start();
    QTest::qWait(1500);
    task.quit();
    QVERIFY(task.wait(5000));
    QVERIFY(!unlocked);
    holder.kill();
    holder.waitForFinished();
}

QTEST_GUILESS_MAIN(TestZeTaskRunnersSandbox)
#include "tst_zetaskrunners_sandbox.moc"
