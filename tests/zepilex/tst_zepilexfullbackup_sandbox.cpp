#include "support/zebackupdisk.h"
#include "support/zefaketool.h"
#include "support/zerollbackfixture.h"
#include "support/zesandboxsystem.h"
#include "support/zetestinstallation.h"
#include "support/zewholeoutput.h"
#include "zedefine.h"
#include "zepatch.h"
#include "zeutility.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include <sys/statvfs.h>

using zemo::ZeMetaType;
using zesandbox::write_file;

namespace {

// The default backup partition, on a sparse image beside the test programs: the whole system's
// backup does not fit the throwaway root's memory.
const QString backup_mount = QStringLiteral("/backup");
const QString backup_location = QStringLiteral("/backup/zemo-full");
const QString image_path = QStringLiteral(ZE_TEST_BUILD_DIR "/zefullbackup.ext4");
const QString reboot_marker = QStringLiteral("/var/tmp/zefullbackup-rebooted");
// What the user keeps outside the directories a full backup holds.
const QStringList user_places = {QStringLiteral("/home/zefull-user"), QStringLiteral("/root/zefull-notes"),
                                 QStringLiteral("/backup/user-files")};

// Bulky trees of this machine that no program of the test reads: below these folders, each
// directory larger than this is hidden under an empty file system of its own in the throwaway
// root, so the full backup copies the system the test runs on and little else. What the test's
// programs load stays: the shared libraries and the locales.
const QStringList bulky_parents = {QStringLiteral("/usr/lib"), QStringLiteral("/usr/lib/x86_64-linux-gnu"),
                                   QStringLiteral("/usr/share"), QStringLiteral("/usr/local"), QStringLiteral("/opt"),
                                   QStringLiteral("/var/cache")};
const QStringList kept_trees = {QStringLiteral("/usr/lib/x86_64-linux-gnu"), QStringLiteral("/usr/lib/locale")};
const QStringList bulky_trees = {QStringLiteral("/usr/include")};
constexpr quint64 bulky_kib = 32 * 1024;

// Empty when the bulky trees are hidden, else what failed.
QString hide_bulky_trees()
{
    QStringList candidates = bulky_trees;
    for (const QString &parent : bulky_parents) {
        for (const QString &name : QDir(parent).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
            candidates << parent + '/' + name;
    }
    QString sizes;
    QProcess du;
    du.start("du", QStringList{"-s", "-k", "--one-file-system", "--"} + candidates);
    if (!du.waitForFinished(-1))
        return QStringLiteral("du did not end");
    for (const QString &line : QString::fromLocal8Bit(du.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const QString tree = line.section('\t', 1);
        if (line.section('\t', 0, 0).toULongLong() < bulky_kib || kept_trees.contains(tree) || QFileInfo(tree).isSymLink())
            continue;
        int status = -1;
        const QByteArray output = zesandbox::command("mount", {"-t", "tmpfs", "-o", "mode=0755,size=1m", "zefull-hidden", tree}, &status);
        if (status != 0)
            return QString::fromUtf8(output);
    }
    return QString();
}

// Every file below the user's places with its content.
QMap<QString, QByteArray> user_files()
{
    QMap<QString, QByteArray> files;
    for (const QString &place : user_places) {
        QDirIterator it(place, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            files.insert(file.fileName(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
        }
    }
    return files;
}

// The bytes the built-in sources hold, as du counts them.
quint64 system_bytes()
{
    QProcess du;
    du.start("du", {"-sbc", "/etc", "/var", "/boot", "/opt", "/srv", "/usr"});
    du.waitForFinished(-1);
    const QStringList lines = QString::fromLocal8Bit(du.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    return lines.isEmpty() ? 0 : lines.last().section('\t', 0, 0).toULongLong();
}

}

// The default strategy end to end: a full backup (/etc, /var, /boot, /opt, /srv and /usr
// copied with rsync) made by the installation, taken back by its own undo and by the console's
// rollback. The patch upgrades a package whose file keeps its size and modification time, so
// only its content tells the versions apart. Slow by nature: it has a test program of its own.
class TestZePilexFullBackupSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void fullBackupTakesTheSystemBack_data();
    void fullBackupTakesTheSystemBack();

private:
    QTemporaryDir m_dir;
    QScopedPointer<ZeBackupDisk> m_disk;
    QScopedPointer<ZeRollbackFixture> m_fixture;
};

void TestZePilexFullBackupSandbox::initTestCase()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QFAIL("backs the whole system up and restores it as root: run it through tests/sandbox.sh");
    qRegisterMetaType<ZeMetaType::InstallFlow>();
    qRegisterMetaType<ZeMetaType::InstallStep>();
    QVERIFY(m_dir.isValid());

    QCOMPARE(hide_bulky_trees(), QString());
    // Room for one backup of the system, with a quarter to spare for the file system's share.
    const quint64 needed = system_bytes() / 4 * 5;
    struct statvfs room;
    QCOMPARE(::statvfs(ZE_TEST_BUILD_DIR, &room), 0);
    const quint64 available = quint64(room.f_bavail) * room.f_frsize;
    if (available < needed)
        QFAIL(qPrintable(QStringLiteral("a full backup needs %1 GiB free on the disk of %2, which has %3 GiB")
                             .arg(double(needed) / (1 << 30), 0, 'f', 1)
                             .arg(ZE_TEST_BUILD_DIR)
                             .arg(double(available) / (1 << 30), 0, 'f', 1)));
    m_disk.reset(new ZeBackupDisk(backup_mount, m_dir.path(), QString::number(needed / (1 << 20) + 1024) + "M", image_path));
    QCOMPARE(m_disk->set_up(), QString());
    m_fixture.reset(new ZeRollbackFixture(m_dir.path(), backup_location));
    QCOMPARE(m_fixture->set_up(), QString());

    QVERIFY(record_reboots(reboot_marker));
}

void TestZePilexFullBackupSandbox::init()
{
    QCOMPARE(m_fixture->reset(), QString());
    for (const QString &place : user_places)
        QVERIFY(QDir(place).removeRecursively());
    QVERIFY(write_file("/home/zefull-user/notes.txt", "the user's notes\n"));
    QVERIFY(write_file("/root/zefull-notes/todo.txt", "root's notes\n"));
    QVERIFY(write_file("/backup/user-files/photo.raw", QByteArray(4096, 'p')));
}

void TestZePilexFullBackupSandbox::cleanupTestCase()
{
    // The image is several gigabytes on the build directory's disk: it goes with the test.
    m_disk.reset();
}

void TestZePilexFullBackupSandbox::fullBackupTakesTheSystemBack_data()
{
    QTest::addColumn<bool>("console");
    QTest::newRow("the installation's undo") << false;
    QTest::newRow("the console's rollback") << true;
}

void TestZePilexFullBackupSandbox::fullBackupTakesTheSystemBack()
{
    QFETCH(bool, console);
    const QSharedPointer<zemo::ZePatch> patch = m_fixture->build_patch(ZeMetaType::BS_Full, false, false, !console);
    QVERIFY(patch);
    const ZeRollbackFixture::State before = ZeRollbackFixture::capture();
    QElapsedTimer clock;
    clock.start();

    ZeTestInstallation install(patch);
    install.start();
    QVERIFY(install.wait(590000));
    const QString log = task_output(&install);
    const qint64 installed = clock.restart();
    ZE_VERIFY_OUTPUT(install.code() == (console ? 0 : -(ZeMetaType::IF_ExecutingPostConfigurationScript + 1)), log);

    // Written once the backup was taken: the user's files outside the sources stay whatever
    // the rollback does.
    QVERIFY(write_file("/home/zefull-user/later.txt", "written after the backup\n"));
    QVERIFY(write_file("/backup/user-files/later.raw", "written after the backup\n"));
    const QMap<QString, QByteArray> kept = user_files();

    QString output;
    if (console) {
        const zesandbox::Run rollback = zesandbox::run_console({"--restore", zemo::uuid_text(patch->uuid())}, {}, 590000);
        output = rollback.describe();
        ZE_VERIFY_OUTPUT(rollback.status == 0 && rollback.out.endsWith("Successful, System will reboot in 5 seconds.\n"),
                         output + "\n--- installation ---\n" + log);
        // The backup holds dpkg's database: the packages come back, and no line says otherwise.
        ZE_VERIFY_OUTPUT(!rollback.out.contains("stay as they are"), output);
    } else {
        ZE_VERIFY_OUTPUT(log.contains(ZeRollbackFixture::closing_line(ZeMetaType::BS_Full)), log);
    }
    const qint64 restored = clock.elapsed();

    // The extra directory lies in /etc, which a full backup holds whole.
    const QString trouble = m_fixture->check_rolled_back(before, ZeRollbackFixture::capture(), ZeMetaType::BS_Full, true, false);
    ZE_VERIFY_OUTPUT(trouble.isEmpty(), trouble + "\n--- console ---\n" + output + "\n--- installation ---\n" + log);
    QCOMPARE(user_files(), kept);
    qInfo("installation %lld ms, console rollback %lld ms", installed, console ? restored : 0LL);
}

QTEST_GUILESS_MAIN(TestZePilexFullBackupSandbox)
#include "tst_zepilexfullbackup_sandbox.moc"
