#include "support/scriptedtask.h"
#include "support/zedebfixture.h"
#include "support/zesandboxsystem.h"
#include "task/zerestoreroom.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// A file system of its own, small enough to run short: what the restore writes lands there.
const QString target = QStringLiteral("/srv/zerestoreroom");

enum class Kind { None, Bytes, Inodes };

struct Found
{
    bool short_of_room = false;
    QString directory;
    bool inodes = false;
};

}

Q_DECLARE_METATYPE(Kind)

// The room a restore needs is measured from what it writes, on the file system it writes to:
// a file the system already holds as backed up costs nothing, one changed since the backup
// began is written again beside the old one, a package's files are unpacked whole, and many
// small files run out of inodes before bytes. Run as root in the throwaway root: it mounts a
// small file system on /srv.
class TestZeRestoreRoomSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void measuresWhatTheRestoreWrites_data();
    void measuresWhatTheRestoreWrites();

private:
    QTemporaryDir m_dir;
    int m_runs = 0;
};

void TestZeRestoreRoomSandbox::initTestCase()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QFAIL("mounts a file system on /srv: run it through tests/sandbox.sh");
    QVERIFY(m_dir.isValid());
}

void TestZeRestoreRoomSandbox::cleanup()
{
    zesandbox::command("umount", {"--", target});
}

void TestZeRestoreRoomSandbox::measuresWhatTheRestoreWrites_data()
{
    QTest::addColumn<bool>("onTheSystem");
    QTest::addColumn<bool>("changedSince");
    QTest::addColumn<int>("smallFiles");
    QTest::addColumn<bool>("package");
    QTest::addColumn<Kind>("shortage");
    // A 600 KiB file, with 200 KiB free on the file system that holds it, or where it goes;
    // with small files beside it, 1 MiB free and 31 inodes.
    QTest::newRow("a file to copy anew") << false << false << 0 << false << Kind::Bytes;
    QTest::newRow("a file the system holds as backed up") << true << false << 0 << false << Kind::None;
    QTest::newRow("a file changed since the backup began") << true << true << 0 << false << Kind::Bytes;
    QTest::newRow("a package's file, unpacked beside the system's") << true << false << 0 << true << Kind::Bytes;
    QTest::newRow("small files that fit") << false << false << 20 << false << Kind::None;
    QTest::newRow("more small files than inodes are left") << false << false << 40 << false << Kind::Inodes;
}

void TestZeRestoreRoomSandbox::measuresWhatTheRestoreWrites()
{
    QFETCH(bool, onTheSystem);
    QFETCH(bool, changedSince);
    QFETCH(int, smallFiles);
    QFETCH(bool, package);
    QFETCH(Kind, shortage);
    const QString backup = m_dir.filePath(QString::number(++m_runs));
    const QByteArray big(600 * 1024, 'b');
    QVERIFY(zesandbox::write_file(backup + target + "/big", big));
    for (int i = 0; i < smallFiles; ++i)
        QVERIFY(zesandbox::write_file(backup + target + QStringLiteral("/small-%1").arg(i), "s"));

    QVERIFY(QDir().mkpath(target));
    int status = -1;
    const QByteArray mounted = zesandbox::command("mount", {"-t", "tmpfs", "-o", "size=1m,nr_inodes=32", "zerestoreroom", target}, &status);
    QVERIFY2(status == 0, mounted.constData());
    if (onTheSystem) {
        // The same file, its time copied as rsync keeps it.
        QVERIFY(zesandbox::write_file(target + "/big", big));
        QCOMPARE(zesandbox::command("touch", {"-r", backup + target + "/big", "--", target + "/big"}), QByteArray());
    }
    // Taken after the system's file last changed, unless it changed since.
    const qint64 taken = changedSince ? 1 : QDateTime::currentSecsSinceEpoch() + 1;
    if (smallFiles == 0)
        zesandbox::command("sh", {"-c", "head -c $(( ($(df --output=avail -k \"$1\" | tail -n 1) - 200) * 1024 )) /dev/zero > \"$1/fill\"",
                                  "sh", target});
    const QString deb = package ? zefixture::build_deb(m_dir.filePath(QString::number(m_runs) + "-deb"), "zerestoreroom",
                                                       {{target.mid(1) + "/big", big}})
                                : QString();
    QVERIFY(!package || !deb.isEmpty());

    bool measured = false;
    Found found;
    ScriptedTask task(QStringLiteral("Room"), [&](ScriptedTask &self) {
        zemo::ZeRestoreRoom room(&self);
        QString error;
        measured = package ? room.add_package(deb, error)
                           : room.add_files(backup, {target + '/'}, [](const QString &) { return false; }, taken);
        zemo::ZeRestoreRoom::Shortage shortage;
        found.short_of_room = room.find_shortage(shortage);
        found.directory = shortage.directory;
        found.inodes = shortage.inodes;
    });
    task.start();
    QVERIFY(task.wait(120000));
    QVERIFY(measured);
    QCOMPARE(found.short_of_room, shortage != Kind::None);
    if (shortage == Kind::None)
        return;
    QCOMPARE(found.directory, target);
    QCOMPARE(found.inodes, shortage == Kind::Inodes);
}

QTEST_GUILESS_MAIN(TestZeRestoreRoomSandbox)
#include "tst_zerestoreroom_sandbox.moc"
