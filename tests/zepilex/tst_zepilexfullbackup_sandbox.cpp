#include "support/zebackupdisk.h"
#include "support/zefaketool.h"
#include "support/zerollbackfixture.h"
#include "support/zetestinstallation.h"
#include "zedefine.h"
#include "zepatch.h"
#include "zeutility.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include <sys/statvfs.h>

using zemo::ZeMetaType;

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

// The task's message and the end of its log: a failure message holds a thousand characters.
QString log_text(const zemo::ZeTask &task)
{
    QStringList lines;
    for (const zemo::ZeTaskLog &entry : task.logs())
        lines << QString::number(entry.level) + QLatin1Char(' ') + entry.text;
    return task.message() + "\n...\n" + lines.mid(qMax(0, lines.size() - 8)).join('\n').right(700);
}

bool write_file(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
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
    const QString log = log_text(install);
    const qint64 installed = clock.restart();
    QVERIFY2(install.code() == (console ? 0 : -(ZeMetaType::IF_ExecutingPostConfigurationScript + 1)), qPrintable(log));

    // Written once the backup was taken: the user's files outside the sources stay whatever
    // the rollback does.
    QVERIFY(write_file("/home/zefull-user/later.txt", "written after the backup\n"));
    QVERIFY(write_file("/backup/user-files/later.raw", "written after the backup\n"));
    const QMap<QString, QByteArray> kept = user_files();

    QString output;
    if (console) {
        QProcess rollback;
        rollback.start(QStringLiteral(ZEPILEX_BINARY), {"--nogui", "--restore", zemo::uuid_text(patch->uuid())});
        QVERIFY(rollback.waitForFinished(590000));
        output = QString::fromUtf8(rollback.readAllStandardOutput() + rollback.readAllStandardError());
        QVERIFY2(rollback.exitCode() == 0 && output.endsWith("Successful, System will reboot in 5 seconds.\n"),
                 qPrintable(output + "\n--- installation ---\n" + log));
        // The backup holds dpkg's database: the packages come back, and no line says otherwise.
        QVERIFY2(!output.contains("stay as they are"), qPrintable(output));
    } else {
        QVERIFY2(log.contains(ZeRollbackFixture::closing_line(ZeMetaType::BS_Full)), qPrintable(log));
    }
    const qint64 restored = clock.elapsed();

    // The extra directory lies in /etc, which a full backup holds whole.
    const QString trouble = m_fixture->check_rolled_back(before, ZeRollbackFixture::capture(), ZeMetaType::BS_Full, true, false);
    QVERIFY2(trouble.isEmpty(), qPrintable(trouble + "\n--- console ---\n" + output + "\n--- installation ---\n" + log));
    QCOMPARE(user_files(), kept);
    qInfo("installation %lld ms, console rollback %lld ms", installed, console ? restored : 0LL);
}

QTEST_GUILESS_MAIN(TestZePilexFullBackupSandbox)
#include "tst_zepilexfullbackup_sandbox.moc"
