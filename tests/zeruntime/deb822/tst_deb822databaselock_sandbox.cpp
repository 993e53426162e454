#include "deb822/deb822databaselock.h"
#include "zedefine.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Whether any process holds a record lock on the file, as dpkg and apt test it.
bool is_locked(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const bool asked = ::fcntl(fd, F_OFD_GETLK, &lock) == 0;
    ::close(fd);
    return !asked || lock.l_type != F_UNLCK;
}

}

// dpkg's locks are taken as apt takes them, against another process that holds one of them as
// dpkg or apt holds it (a record lock). apt keeps lock-frontend for the whole of its run and
// lets go of dpkg's own lock between its dpkg runs: then only the front end's lock tells that
// the database is not free. Run as root in the throwaway root: it locks dpkg's database.
class TestDeb822DatabaseLockSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void heldWhileNoOtherProcessHoldsALock();
    void busyWhileAnotherProcessHoldsALock_data();
    void busyWhileAnotherProcessHoldsALock();

private:
    QString m_frontend;
    QString m_database;
};

void TestDeb822DatabaseLockSandbox::initTestCase()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QFAIL("locks dpkg's database: run it through tests/sandbox.sh");
    m_frontend = zemo::ZeDefine::instance()->dpkg_frontend_lock_path();
    m_database = zemo::ZeDefine::instance()->dpkg_lock_path();
    for (const QString &path : {m_frontend, m_database}) {
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadWrite), qPrintable(path));
    }
}

void TestDeb822DatabaseLockSandbox::heldWhileNoOtherProcessHoldsALock()
{
    {
        const zemo::Deb822DatabaseLock lock;
        QVERIFY2(lock.is_held(), qPrintable(lock.error_text()));
        QVERIFY(is_locked(m_frontend) && is_locked(m_database));
    }
    QVERIFY(!is_locked(m_frontend) && !is_locked(m_database));
}

void TestDeb822DatabaseLockSandbox::busyWhileAnotherProcessHoldsALock_data()
{
    QTest::addColumn<bool>("frontend");
    QTest::newRow("another front end between its dpkg runs") << true;
    QTest::newRow("dpkg") << false;
}

void TestDeb822DatabaseLockSandbox::busyWhileAnotherProcessHoldsALock()
{
    QFETCH(bool, frontend);
    const QString held = frontend ? m_frontend : m_database;
    // The holder says so once it has the lock, and keeps it until its input closes.
    QProcess holder;
    holder.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import fcntl, sys\n"
                                                                                            "f = open(sys.argv[1], 'r+')\n"
                                                                                            "fcntl.lockf(f, fcntl.LOCK_EX)\n"
                                                                                            "print('held', flush=True)\n"
                                                                                            "sys.stdin.read()\n"),
                                                      held});
    QVERIFY(holder.waitForStarted() && holder.waitForReadyRead(30000) && holder.readAll().startsWith("held"));
    const auto release = qScopeGuard([&holder] {
        holder.closeWriteChannel();
        holder.waitForFinished(30000);
    });

    const zemo::Deb822DatabaseLock lock;
    QVERIFY(!lock.is_held());
    QVERIFY2(lock.is_busy(), qPrintable(lock.error_text()));
    QVERIFY2(lock.error_text().startsWith(held), qPrintable(lock.error_text()));
    // Nothing is taken past the lock another front end holds.
    if (frontend)
        QVERIFY(!is_locked(m_database));
}

QTEST_GUILESS_MAIN(TestDeb822DatabaseLockSandbox)
#include "tst_deb822databaselock_sandbox.moc"
