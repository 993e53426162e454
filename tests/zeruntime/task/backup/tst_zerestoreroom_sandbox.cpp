#include "support/scriptedtask.h"
#include "support/zedebfixture.h"
#include "support/zesandboxsystem.h"
#include "task/backup/zerestoreroom.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// A file system of its own, small enough to run short: what the restore writes lands there.
const QString target = QStringLiteral("/srv/zerestoreroom");

enum class Kind { None, Bytes, Inodes };

enum class FileSystem {
    // tmpfs of 1 MiB and 31 inodes.
    Small,
    // tmpfs of 1 MiB that counts no inodes, as btrfs counts none.
    Uncounted,
    // ext4 of 2 MiB that keeps half its blocks for root.
    HalfReserved
};

// What the system holds where each backed-up file goes back.
enum class Held {
    Nothing,
    // The file as backed up, its time copied as rsync keeps it.
    Same,
    // The same file, changed since the backup began: it is written again.
    Changed,
    // That, with a second name elsewhere on the file system.
    ChangedAndLinked
};

struct Found
{
    bool short_of_room = false;
    QString directory;
    bool inodes = false;
    QString unmeasured;
};

quint64 available_bytes(const QString &path)
{
    struct statvfs room {};
    return ::statvfs(QFile::encodeName(path).constData(), &room) == 0 ? quint64(room.f_bavail) * room.f_frsize : 0;
}

}

Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Held)
Q_DECLARE_METATYPE(FileSystem)

// The room a restore needs is measured from what it writes, on the file system it writes to:
// a file the system already holds as backed up costs nothing, one changed since the backup
// began is written again beside the old one, a package's files are unpacked whole, and many
// small files run out of inodes before bytes. What the check says is held against what rsync
// and dpkg then do in the same room. Run as root in the throwaway root: it mounts a small file
// system on /srv.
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
    bool m_installing = false;
};

void TestZeRestoreRoomSandbox::initTestCase()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QFAIL("mounts a file system on /srv: run it through tests/sandbox.sh");
    QVERIFY(m_dir.isValid());
}

void TestZeRestoreRoomSandbox::cleanup()
{
    if (m_installing)
        zesandbox::command("dpkg", {"--purge", "--force-all", "--", "zerestoreroom"});
    m_installing = false;
    zesandbox::command("umount", {"--", target});
}

void TestZeRestoreRoomSandbox::measuresWhatTheRestoreWrites_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("kib");
    QTest::addColumn<QString>("below");
    QTest::addColumn<Held>("held");
    QTest::addColumn<int>("smallFiles");
    QTest::addColumn<bool>("package");
    QTest::addColumn<int>("freeKib");
    QTest::addColumn<Kind>("shortage");
    QTest::addColumn<FileSystem>("fileSystem");
    // The file system of the last column, filled up to the room given (-1: not filled).
    QTest::newRow("a file to copy anew") << 1 << 600 << QString() << Held::Nothing << 0 << false << 200 << Kind::Bytes
                                         << FileSystem::Small;
    QTest::newRow("a file the system holds as backed up") << 1 << 600 << QString() << Held::Same << 0 << false << 200 << Kind::None
                                                          << FileSystem::Small;
    QTest::newRow("a file changed since the backup began") << 1 << 600 << QString() << Held::Changed << 0 << false << 200
                                                           << Kind::Bytes << FileSystem::Small;
    // A backed-up directory three levels below the nearest one the system still has: measured
    // where its directories would be made, not on the file system of "/".
    QTest::newRow("a directory the system no longer has")
        << 1 << 600 << QStringLiteral("gone/deep/down") << Held::Nothing << 0 << false << 200 << Kind::Bytes << FileSystem::Small;
    // Each copy is renamed over its old file, whose room is then free for the next.
    QTest::newRow("changed files, each replaced in turn") << 2 << 300 << QString() << Held::Changed << 0 << false << 400
                                                          << Kind::None << FileSystem::Small;
    QTest::newRow("changed files with a second name, whose room stays taken")
        << 2 << 300 << QString() << Held::ChangedAndLinked << 0 << false << 400 << Kind::Bytes << FileSystem::Small;
    QTest::newRow("a package's file, unpacked beside the system's") << 1 << 600 << QString() << Held::Same << 0 << true << 200
                                                                    << Kind::Bytes << FileSystem::Small;
    // dpkg unpacks every file beside the one it replaces before the first old one goes.
    QTest::newRow("a package's files, unpacked beside the system's all at once")
        << 2 << 300 << QString() << Held::Changed << 0 << true << 400 << Kind::Bytes << FileSystem::Small;
    QTest::newRow("small files that fit") << 1 << 600 << QString() << Held::Nothing << 20 << false << -1 << Kind::None
                                          << FileSystem::Small;
    QTest::newRow("more small files than inodes are left") << 1 << 600 << QString() << Held::Nothing << 40 << false << -1
                                                           << Kind::Inodes << FileSystem::Small;
    // rsync and dpkg run as root, for whom the blocks the file system keeps back are free too.
    QTest::newRow("a file that fits only in root's reserve") << 1 << 1200 << QString() << Held::Nothing << 0 << false << -1
                                                             << Kind::None << FileSystem::HalfReserved;
    QTest::newRow("small files where no inodes are counted") << 1 << 600 << QString() << Held::Nothing << 40 << false << -1
                                                             << Kind::None << FileSystem::Uncounted;
}

void TestZeRestoreRoomSandbox::measuresWhatTheRestoreWrites()
{
    QFETCH(int, files);
    QFETCH(int, kib);
    QFETCH(QString, below);
    QFETCH(Held, held);
    QFETCH(int, smallFiles);
    QFETCH(bool, package);
    QFETCH(int, freeKib);
    QFETCH(Kind, shortage);
    QFETCH(FileSystem, fileSystem);
    const QString backup = m_dir.filePath(QString::number(++m_runs));
    const QString directory = below.isEmpty() ? target : target + '/' + below;
    QMap<QString, QByteArray> written;
    for (int i = 0; i < files; ++i)
        written.insert(directory + QStringLiteral("/big-%1").arg(i), QByteArray(kib * 1024, char('b' + i)));
    for (auto it = written.cbegin(); it != written.cend(); ++it)
        QVERIFY(zesandbox::write_file(backup + it.key(), it.value()));
    for (int i = 0; i < smallFiles; ++i)
        QVERIFY(zesandbox::write_file(backup + directory + QStringLiteral("/small-%1").arg(i), "s"));

    QVERIFY(QDir().mkpath(target));
    int status = -1;
    QStringList mount{"-t", "tmpfs", "-o", fileSystem == FileSystem::Small ? "size=1m,nr_inodes=32" : "size=1m,nr_inodes=0",
                      "zerestoreroom"};
    if (fileSystem == FileSystem::HalfReserved) {
        const QString image = m_dir.filePath(QString::number(m_runs) + ".ext4");
        const QByteArray made = zesandbox::command(
            "sh", {"-c", "truncate -s 2M \"$1\" && mkfs.ext4 -q -F -b 1024 -m 50 -O ^has_journal \"$1\"", "sh", image}, &status);
        QVERIFY2(status == 0, made.constData());
        mount = QStringList{"-o", "loop", image};
    }
    const QByteArray mounted = zesandbox::command("mount", mount << target, &status);
    QVERIFY2(status == 0, mounted.constData());
    // What the row is about: the room a user has does not hold the file.
    if (fileSystem == FileSystem::HalfReserved)
        QVERIFY(available_bytes(target) < quint64(kib) * 1024);
    for (auto it = written.cbegin(); held != Held::Nothing && it != written.cend(); ++it) {
        QVERIFY(zesandbox::write_file(it.key(), it.value()));
        QCOMPARE(zesandbox::command("touch", {"-r", backup + it.key(), "--", it.key()}), QByteArray());
        if (held == Held::ChangedAndLinked) {
            QVERIFY(QDir().mkpath(target + "/links"));
            QVERIFY(::link(QFile::encodeName(it.key()).constData(),
                           QFile::encodeName(target + "/links/" + QFileInfo(it.key()).fileName()).constData())
                    == 0);
        }
    }
    const bool changed = held == Held::Changed || held == Held::ChangedAndLinked;
    // Taken after the system's files last changed, unless they changed since.
    const qint64 taken = changed ? 1 : QDateTime::currentSecsSinceEpoch() + 1;
    if (freeKib >= 0) {
        zesandbox::command("sh", {"-c", "head -c $(( ($(df --output=avail -k \"$1\" | tail -n 1) - $2) * 1024 )) /dev/zero > \"$1/fill\"",
                                  "sh", target, QString::number(freeKib)});
        QCOMPARE(available_bytes(target), quint64(freeKib) * 1024);
    }
    QMap<QString, QByteArray> contents;
    for (auto it = written.cbegin(); it != written.cend(); ++it)
        contents.insert(it.key().mid(1), it.value());
    const QString deb = package ? zefixture::build_deb(m_dir.filePath(QString::number(m_runs) + "-deb"), "zerestoreroom", contents)
                                : QString();
    QVERIFY(!package || !deb.isEmpty());

    bool measured = false;
    Found found;
    ScriptedTask task(QStringLiteral("Room"), [&](ScriptedTask &self) {
        zemo::ZeRestoreRoom room(&self);
        QString error;
        measured = package ? room.add_package(deb, error)
                           : room.add_files(backup, {directory + '/'}, [](const QString &) { return false; }, taken);
        zemo::ZeRestoreRoom::Shortage shortage;
        found.short_of_room = room.find_shortage(shortage);
        found.directory = shortage.directory;
        found.inodes = shortage.inodes;
        found.unmeasured = shortage.unmeasured;
    });
    task.start();
    QVERIFY(task.wait(120000));
    QVERIFY(measured);
    QCOMPARE(found.unmeasured, QString());
    QCOMPARE(found.short_of_room, shortage != Kind::None);
    if (shortage != Kind::None) {
        QCOMPARE(found.directory, target);
        QCOMPARE(found.inodes, shortage == Kind::Inodes);
    }

    // What the restore then runs finds the same room, or the lack of it.
    m_installing = package;
    const QByteArray done = package ? zesandbox::command("dpkg", {"--install", "--", deb}, &status)
                                    : zesandbox::command("rsync", QStringList{"-aAHXR"} + (changed ? QStringList{"--ignore-times"} : QStringList())
                                                                      + QStringList{"--", backup + "/." + directory + '/', "/"},
                                                         &status);
    QVERIFY2((status != 0) == (shortage != Kind::None), done.constData());
}

QTEST_GUILESS_MAIN(TestZeRestoreRoomSandbox)
#include "tst_zerestoreroom_sandbox.moc"
