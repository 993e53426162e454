#include "support/zeconsolefixture.h"
#include "model/zehistory.h"
#include "support/zefaketool.h"
#include "support/zegoneinstaller.h"
#include "support/zesandboxsystem.h"
#include "task/backup/zebackupseal.h"
#include "task/backup/zetask_osbackup_p.h"
#include "task/zeinstalljournal.h"
#include "zedefine.h"
#include "zeutility.h"

#include <QProcess>
#include <QtTest>

using zemo::ZeDefine;
using zemo::ZeInstallJournal;
using zemo::ZeMetaType;
using zesandbox::Run;
using zesandbox::command;
using zesandbox::entries_of;
using zesandbox::write_file;
using State = zesandbox::SystemState;

namespace {

const QString patch_uuid = QLatin1String(ZeConsoleFixture::patch_uuid);
const QString later_uuid = QLatin1String(ZeConsoleFixture::later_uuid);
const QString image_folder = QLatin1String(ZeConsoleFixture::image_folder);

// An entry of a killed installation of the patch, its backup at the stage.
ZeInstallJournal::Entry killed_installation(const QString &id, ZeInstallJournal::Stage stage, const QString &backup)
{
    ZeInstallJournal::Entry entry;
    entry.id = id;
    entry.stage = stage;
    entry.backup = backup;
    entry.record.values = {{"name", "Planted"}, {"uuid", id}, {"installdatetime", "2026-01-01 00:00:00.000"}};
    return entry;
}

}

// What follows a console installation killed as a power loss would kill it: installing again
// keeps its way back, an unusable backup is kept and no longer blocks, a failed restore keeps
// the way back, later patches are rolled back first, two installations never run at once, and
// the start removes what killed runs left. Run as root in the throwaway root with a
// loop-mounted /backup.
class TestZePilexInterruptedSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void installingAgainAfterAKillKeepsTheWayBack();
    void unusableBackupOfAKillIsKeptAndNoLongerBlocks_data();
    void unusableBackupOfAKillIsKeptAndNoLongerBlocks();
    void failedRestoreOfAKillKeepsTheWayBack();
    void backupThatLostPartOfItsPackageStoreIsRefused_data();
    void backupThatLostPartOfItsPackageStoreIsRefused();
    void restoreThatLeavesAPackageUnfinishedIsNoSuccess();
    void patchRolledBackFromTheConsoleInstallsAgain();
    void secondRestoreOfAnInterruptedInstallationIsRefusedAsDone();
    void installationWithoutBackupIsNotRestored();
    void laterPatchIsRolledBackFirst();
    void secondConsoleInstallIsRefused();
    void startRemovesWhatKilledRunsLeft();
    void backupOfACutRollbackIsNotCalledKept_data();
    void backupOfACutRollbackIsNotCalledKept();

private:
    QString m_patch;
    QString m_later_patch;
    QString m_snapshots;
    QTemporaryDir m_dir;
    QScopedPointer<ZeConsoleFixture> m_fixture;
};

void TestZePilexInterruptedSandbox::initTestCase()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QFAIL("installs packages and restores /etc as root: run it through tests/sandbox.sh");
    QVERIFY(m_dir.isValid());
    m_fixture.reset(new ZeConsoleFixture(m_dir.path()));
    QCOMPARE(m_fixture->set_up(), QString());
    m_patch = m_fixture->patch();
    m_later_patch = m_fixture->later_patch();
    m_snapshots = m_fixture->snapshots();
}

void TestZePilexInterruptedSandbox::init()
{
    QCOMPARE(m_fixture->reset(), QString());
}

// Installing the patch again after the kill would back up the half-changed system: the
// installation is refused, changing nothing, and the rollback still finds the first backup.
void TestZePilexInterruptedSandbox::installingAgainAfterAKillKeepsTheWayBack()
{
    const State before = State::capture();
    const Run killed = zesandbox::run_console({"--skip-env-check", "--install", m_patch},
                                   {{"ZEPILEX_TEST_KILL_AT_FLOW", QString::number(ZeMetaType::IF_ExecutingPostConfigurationScript)}});
    QVERIFY2(killed.killed, qPrintable(killed.output()));
    const State crashed = State::capture();
    QVERIFY(!before.differences(crashed).isEmpty());

    const Run again = zesandbox::run_console({"--skip-env-check", "--install", m_patch});
    QVERIFY2(!again.killed && again.status != 0 && again.output().contains("was interrupted and the system has not been rolled back yet")
                 && again.output().contains("--restore " + patch_uuid),
             qPrintable(again.output()));
    const QString changed = crashed.differences(State::capture());
    QVERIFY2(changed.isEmpty(), qPrintable(changed + '\n' + again.output()));

    const Run restore = zesandbox::run_console({"--restore", patch_uuid});
    QVERIFY2(restore.status == 0, qPrintable(restore.output()));
    const QString differences = before.differences(State::capture());
    QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + again.output() + '\n' + restore.output()));
}

// A backup deleted or damaged by hand after the kill cannot take the system back. The restore
// says so and changes nothing, the backup that is left stays, and installing the patch again is
// no longer refused: that installation is then the one rolled back.
void TestZePilexInterruptedSandbox::unusableBackupOfAKillIsKeptAndNoLongerBlocks_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("backup deleted") << QStringLiteral("rm -r -- \"$1\"");
    QTest::newRow("record damaged") << QStringLiteral("echo damaged > \"$1/.zemo-manifest\"");
}

void TestZePilexInterruptedSandbox::unusableBackupOfAKillIsKeptAndNoLongerBlocks()
{
    QFETCH(QString, damage);
    const Run killed = zesandbox::run_console({"--skip-env-check", "--install", m_patch},
                                   {{"ZEPILEX_TEST_KILL_AT_FLOW", QString::number(ZeMetaType::IF_ExecutingPostConfigurationScript)}});
    QVERIFY2(killed.killed, qPrintable(killed.output()));
    const QList<ZeInstallJournal::Entry> entries = ZeInstallJournal().entries();
    QCOMPARE(entries.size(), 1);
    const QString backup = entries.first().backup;
    int status = -1;
    const QByteArray damaged = command("sh", {"-c", damage, "damage", backup}, &status);
    QVERIFY2(status == 0, damaged.constData());
    const QStringList left = entries_of(backup);
    const State crashed = State::capture();

    const Run restore = zesandbox::run_console({"--restore", patch_uuid});
    QVERIFY2(restore.status == 1 && restore.output().contains("The system cannot be rolled back from this backup, and nothing was changed.")
                 && restore.output().contains(backup),
             qPrintable(restore.output()));
    QCOMPARE(crashed.differences(State::capture()), QString());

    const Run again = zesandbox::run_console({"--skip-env-check", "--install", m_patch});
    QVERIFY2(again.status == 0 && again.output().contains("The patch has been installed on your system."), qPrintable(again.output()));
    const Run back = zesandbox::run_console({"--restore", patch_uuid});
    QVERIFY2(back.status == 0, qPrintable(back.output()));
    const QString differences = crashed.differences(State::capture());
    QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + again.output() + '\n' + back.output()));
    QCOMPARE(entries_of(backup), left);
}

// A restore that fails once it has begun changing the system is no refusal of the backup: the
// interrupted installation keeps its way back, installing the patch again is still refused, and
// the next restore takes the system back.
void TestZePilexInterruptedSandbox::failedRestoreOfAKillKeepsTheWayBack()
{
    const State before = State::capture();
    const Run killed = zesandbox::run_console({"--skip-env-check", "--install", m_patch},
                                   {{"ZEPILEX_TEST_KILL_AT_FLOW", QString::number(ZeMetaType::IF_ExecutingPostConfigurationScript)}});
    QVERIFY2(killed.killed, qPrintable(killed.output()));
    const QString tools = m_dir.filePath("failing-rsync");
    QVERIFY(QDir().mkpath(tools));
    QVERIFY(!write_fake_tool(tools, "rsync", "echo 'rsync: write failed: Input/output error (5)' >&2\nexit 11").isEmpty());

    const Run failed = zesandbox::run_console({"--restore", patch_uuid}, {{"PATH", tools + ':' + QString::fromLocal8Bit(qgetenv("PATH"))}});
    QVERIFY2(failed.status == 1 && failed.output().contains("Input/output error")
                 && !failed.output().contains("The system cannot be rolled back from this backup"),
             qPrintable(failed.output()));
    const Run again = zesandbox::run_console({"--skip-env-check", "--install", m_patch});
    QVERIFY2(again.status != 0 && again.output().contains("was interrupted and the system has not been rolled back yet"),
             qPrintable(again.output()));
    const Run restore = zesandbox::run_console({"--restore", patch_uuid});
    QVERIFY2(restore.status == 0, qPrintable(restore.output()));
    const QString differences = before.differences(State::capture());
    QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + failed.output() + '\n' + restore.output()));
}

// A backup whose package store was lost after a kill inside dpkg cannot put the packages back:
// the restore refuses it before any change rather than restore the files, leave the package dpkg
// half installed, and call that a success.
void TestZePilexInterruptedSandbox::backupThatLostPartOfItsPackageStoreIsRefused_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("store removed") << QStringLiteral("rm -r -- \"$1/.zemo-package\"");
    QTest::newRow("store emptied") << QStringLiteral("rm -r -- \"$1\"/.zemo-package/*");
    QTest::newRow("package of the store removed") << QStringLiteral("rm -- \"$1\"/.zemo-package/*.deb");
}

void TestZePilexInterruptedSandbox::backupThatLostPartOfItsPackageStoreIsRefused()
{
    QFETCH(QString, damage);
    const Run killed = zesandbox::run_console({"--skip-env-check", "--install", m_patch},
                                              {{ZeConsoleFixture::kill_in_preinst_variable, "1"}});
    QVERIFY2(killed.killed, qPrintable(killed.output()));
    const QList<ZeInstallJournal::Entry> entries = ZeInstallJournal().entries();
    QCOMPARE(entries.size(), 1);
    const QString backup = entries.first().backup;
    // A backup root sealed is refused as changed; the store's own check is what is left for
    // one an earlier version made, which has no seal.
    QVERIFY(zemo::ZeBackupSeal().remove(backup));
    int status = -1;
    const QByteArray damaged = command("sh", {"-c", damage, "damage", backup}, &status);
    QVERIFY2(status == 0, damaged.constData());
    const State crashed = State::capture();

    const Run restore = zesandbox::run_console({"--restore", patch_uuid});
    QVERIFY2(restore.status == 1 && restore.output().contains("The backup does not hold all that its record names: " + backup)
                 && restore.output().contains("The system cannot be rolled back from this backup, and nothing was changed.")
                 && !restore.output().contains("Successful"),
             qPrintable(QStringLiteral("status %1: %2\n%3").arg(restore.status).arg(restore.err, restore.out.section("Just a moment...", 1))));
    const QString changed = crashed.differences(State::capture());
    QVERIFY2(changed.isEmpty(), qPrintable(changed + '\n' + restore.output()));
}

// A record written before records named their store says nothing of it: such a backup that lost
// its store still puts the files back, but the package dpkg left half installed stays so, and the
// restore says that, and that only its reinstallation finishes it, and keeps the way back, rather
// than call it a success.
void TestZePilexInterruptedSandbox::restoreThatLeavesAPackageUnfinishedIsNoSuccess()
{
    const Run killed = zesandbox::run_console({"--skip-env-check", "--install", m_patch},
                                              {{ZeConsoleFixture::kill_in_preinst_variable, "1"}});
    QVERIFY2(killed.killed, qPrintable(killed.output()));
    const QList<ZeInstallJournal::Entry> entries = ZeInstallJournal().entries();
    QCOMPARE(entries.size(), 1);
    const QString backup = entries.first().backup;
    zemo::osbackup::BackupRecord record;
    QVERIFY(zemo::osbackup::read_manifest(backup, record) == zemo::osbackup::ManifestState::Valid);
    record.store = zemo::osbackup::PathStamp();
    QVERIFY(zemo::osbackup::write_manifest(backup, record));
    QVERIFY(zemo::ZeBackupSeal().remove(backup));
    QVERIFY(QDir(backup + "/.zemo-package").removeRecursively());

    const Run restore = zesandbox::run_console({"--restore", patch_uuid});
    QVERIFY2(restore.status == 1 && restore.output().contains("these packages are not: zcr-new (installed 1.0, was not installed); zcr-old (half-installed")
                 && restore.output().contains("The backup holds no software packages")
                 && restore.output().contains("does not finish a package left half installed: reinstall zcr-old, then roll")
                 && !restore.output().contains("Successful"),
             qPrintable(QStringLiteral("status %1: %2\n%3").arg(restore.status).arg(restore.err, restore.out.section("Just a moment...", 1))));
    QCOMPARE(QString::fromUtf8(command("dpkg-query", {"-W", "-f=${db:Status-Status}", "zcr-old"})), QStringLiteral("half-installed"));
    QCOMPARE(ZeInstallJournal().entries().size(), 1);
    QVERIFY(QFileInfo::exists(backup + "/.zemo-manifest"));
}

// Rolled back from the console, the patch is no longer installed: the history says so, it
// installs again, and a second rollback of the same installation is refused as done.
void TestZePilexInterruptedSandbox::patchRolledBackFromTheConsoleInstallsAgain()
{
    const Run first = zesandbox::run_console({"--skip-env-check", "--install", m_patch});
    QVERIFY2(first.status == 0, qPrintable(first.output()));
    const Run restore = zesandbox::run_console({"--restore", patch_uuid});
    QVERIFY2(restore.status == 0, qPrintable(restore.output()));
    const Run twice = zesandbox::run_console({"--restore", patch_uuid});
    QVERIFY2(twice.status == 1 && twice.output().contains("This update has already been rolled back."), qPrintable(twice.output()));

    const Run again = zesandbox::run_console({"--skip-env-check", "--install", m_patch});
    QVERIFY2(again.status == 0 && again.output().contains("The patch has been installed on your system."), qPrintable(again.output()));
    const State installed = State::capture();
    const Run back = zesandbox::run_console({"--restore", patch_uuid});
    QVERIFY2(back.status == 0, qPrintable(back.output()));
    QVERIFY(!installed.differences(State::capture()).isEmpty());
}

// Rolled back after a kill, the interrupted installation is done with: a second rollback is
// refused as done, as that of a finished one, changing nothing, and the patch installs again.
void TestZePilexInterruptedSandbox::secondRestoreOfAnInterruptedInstallationIsRefusedAsDone()
{
    const State before = State::capture();
    const Run killed = zesandbox::run_console({"--skip-env-check", "--install", m_patch},
                                   {{"ZEPILEX_TEST_KILL_AT_FLOW", QString::number(ZeMetaType::IF_ExecutingPostConfigurationScript)}});
    QVERIFY2(killed.killed, qPrintable(killed.output()));
    const Run restore = zesandbox::run_console({"--restore", patch_uuid});
    QVERIFY2(restore.status == 0, qPrintable(restore.output()));

    const Run twice = zesandbox::run_console({"--restore", patch_uuid});
    QVERIFY2(twice.status == 1 && twice.output().contains("This update has already been rolled back."), qPrintable(twice.output()));
    QCOMPARE(before.differences(State::capture()), QString());
    const Run again = zesandbox::run_console({"--skip-env-check", "--install", m_patch});
    QVERIFY2(again.status == 0 && again.output().contains("The patch has been installed on your system."), qPrintable(again.output()));
}

// The record of a patch that supports rollback but was installed without a backup has no
// backup to name: the rollback says why it cannot be made instead of looking for one.
void TestZePilexInterruptedSandbox::installationWithoutBackupIsNotRestored()
{
    const Run install = zesandbox::run_console({"--skip-env-check", "--install", m_later_patch});
    QVERIFY2(install.status == 0, qPrintable(install.output()));
    const Run restore = zesandbox::run_console({"--restore", later_uuid});
    QVERIFY2(restore.status == 1 && restore.output().contains("it was made without a backup.")
                 && !restore.output().contains("Missing Backup Data."),
             qPrintable(restore.output()));
}

// A patch installed after the killed installation stands on what its rollback would take away:
// it is rolled back first, as under any other rollback.
void TestZePilexInterruptedSandbox::laterPatchIsRolledBackFirst()
{
    const Run killed = zesandbox::run_console({"--skip-env-check", "--install", m_patch},
                                   {{"ZEPILEX_TEST_KILL_AT_FLOW", QString::number(ZeMetaType::IF_ExecutingPostConfigurationScript)}});
    QVERIFY2(killed.killed, qPrintable(killed.output()));
    const Run later = zesandbox::run_console({"--skip-env-check", "--install", m_later_patch});
    QVERIFY2(later.status == 0, qPrintable(later.output()));
    const State crashed = State::capture();

    const Run restore = zesandbox::run_console({"--restore", patch_uuid});
    QVERIFY2(restore.status == 1 && restore.output().contains("Please roll back \"Later fixture\" (" + later_uuid + ") first"),
             qPrintable(restore.output()));
    QCOMPARE(crashed.differences(State::capture()), QString());
    QCOMPARE(entries_of(ZeInstallJournal().directory()).size(), 1);
}

// The first installation holds the guard while it is held in its backup probe, the dry run of
// rsync, before it changes anything; the second, started meanwhile, is refused before it changes
// anything either.
void TestZePilexInterruptedSandbox::secondConsoleInstallIsRefused()
{
    const QString tools = m_dir.filePath("held-tools");
    const QString hold = m_dir.filePath("rsync.hold");
    const QString reached = m_dir.filePath("rsync.reached");
    QFile::remove(reached);
    QVERIFY(write_file(hold, "") && QDir().mkpath(tools));
    QVERIFY(!write_fake_tool(tools, "rsync",
                             QStringLiteral("touch '%1'\nwhile [ -e '%2' ]; do sleep 0.05; done\nexec /usr/bin/rsync \"$@\"")
                                 .arg(reached, hold))
                 .isEmpty());
    QProcess first;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH", tools + ':' + environment.value("PATH"));
    first.setProcessEnvironment(environment);
    first.setProcessChannelMode(QProcess::MergedChannels);
    first.start(QStringLiteral(ZEPILEX_BINARY), {"--nogui", "--skip-env-check", "--install", m_patch});
    QDeadlineTimer deadline(120000);
    while (!QFile::exists(reached) && first.state() != QProcess::NotRunning && !deadline.hasExpired())
        first.waitForReadyRead(50);
    QByteArray first_output = first.readAll();
    QVERIFY2(QFile::exists(reached), first_output.constData());

    const State before = State::capture();
    // Refused at once; one that waited for the first would wait as long as the hold.
    const Run second = zesandbox::run_console({"--skip-env-check", "--install", m_patch}, {}, 60000);
    const State after_second = State::capture();
    QFile::remove(hold);
    QVERIFY(first.waitForFinished(300000));
    first_output += first.readAll();

    QVERIFY2(second.status == 1 && second.output().contains("Error Occurred: Another installation or restore is running."),
             qPrintable(second.output()));
    QVERIFY2(!second.output().contains("Dravi Zemo Patch Installer Engine"), qPrintable(second.output()));
    QCOMPARE(before.differences(after_second), QString());
    QVERIFY2(first.exitStatus() == QProcess::NormalExit && first.exitCode() == 0, first_output.constData());
    QFile history(ZeDefine::instance()->patchinfo_path());
    QVERIFY(history.open(QIODevice::ReadOnly));
    QCOMPARE(history.readAll().count(("uuid=" + patch_uuid).toUtf8()), 1);
}

// What killed runs left, planted as they leave it, goes at the next start; what is not the
// program's own, or is still somebody's way back, stays.
void TestZePilexInterruptedSandbox::startRemovesWhatKilledRunsLeft()
{
    QProcess finished;
    finished.start("true", QStringList());
    QVERIFY(finished.waitForStarted());
    const qint64 gone = finished.processId();
    QVERIFY(finished.waitForFinished());
    QProcess running;
    running.start("sleep", {"300"});
    QVERIFY(running.waitForStarted());
    const QString temp = zemo::temp_dir().path();

    // A restore from an image killed while the image was mounted in its scratch directory.
    const QString restore_scratch = QStringLiteral("%1/zemo-osbackup-%2-AbCdEf").arg(temp).arg(gone);
    const QString image = m_dir.filePath("leftover.zeimg");
    QVERIFY(write_file(m_dir.filePath("image-source/etc/file"), "x"));
    QVERIFY2(command("mksquashfs", {m_dir.filePath("image-source"), image, "-noappend", "-quiet"}).isEmpty() || QFile::exists(image),
             "mksquashfs");
    QVERIFY(QDir().mkpath(restore_scratch + "/image"));
    int status = -1;
    const QByteArray mounted = command("mount", {"-t", "squashfs", "-o", "loop,ro", image, restore_scratch + "/image"}, &status);
    QVERIFY2(status == 0, mounted.constData());
    const QString debconf_scratch = QStringLiteral("%1/zemo-debconf-%2-GhIjKl").arg(temp).arg(gone);
    const QString live_scratch = QStringLiteral("%1/zemo-check-%2-MnOpQr").arg(temp).arg(running.processId());
    QVERIFY(QDir().mkpath(debconf_scratch) && QDir().mkpath(live_scratch));
    const QString cache = ZeDefine::instance()->cache_dir() + "/" + patch_uuid;
    QVERIFY(write_file(cache + "/zcr-old_2.0_all.deb", "deb"));

    // Snapshots: one nothing points to, one the history points to, an empty run directory,
    // one of foreign shape, a directory not named as ours, and two of killed installations.
    const QString manifest = R"({"includes": ["/etc/zcr-extra/"], "excludes": []})";
    auto snapshot = [this, &manifest](const QString &uuid) {
        const QString tree = m_snapshots + "/{" + uuid + "}/data";
        return write_file(tree + "/.zemo-manifest", manifest.toUtf8()) && write_file(tree + "/etc/zcr-extra/settings.conf", "original\n")
               ? tree : QString();
    };
    const QString orphan = snapshot("11111111-1111-4111-8111-111111111111");
    // One whose own record says it was cut short, as a copy or a deletion leaves it.
    zemo::osbackup::BackupRecord unfinished_record;
    unfinished_record.lists.includes = QStringList{"/etc/zcr-extra/"};
    unfinished_record.taken = QDateTime::currentSecsSinceEpoch();
    const QString unfinished = m_snapshots + "/{99999999-9999-4999-8999-999999999999}/data";
    QVERIFY(write_file(unfinished + "/.zemo-manifest", zemo::osbackup::manifest_text(unfinished_record))
            && write_file(unfinished + "/etc/zcr-extra/settings.conf", "original\n"));
    const QString recorded = snapshot("22222222-2222-4222-8222-222222222222");
    QVERIFY(!orphan.isEmpty() && !recorded.isEmpty());
    const QString empty_run = m_snapshots + "/{33333333-3333-4333-8333-333333333333}";
    const QString foreign = m_snapshots + "/{44444444-4444-4444-8444-444444444444}/data/README";
    const QString not_ours = m_snapshots + "/not-ours/file";
    QVERIFY(QDir().mkpath(empty_run) && write_file(foreign, "mine") && write_file(not_ours, "mine"));
    QVERIFY(write_file(ZeDefine::instance()->patchinfo_path(),
                       "name=Recorded\nuuid=" + patch_uuid.toUtf8() + "\ntype=BAT_SecurityFixPatch\n"
                       "installdatetime=2026-01-01 00:00:00.000\nbackupsavepath=" + recorded.toUtf8() + "\n"));
    const QString half_id = QStringLiteral("55555555-5555-4555-8555-555555555555");
    const QString half_made = m_snapshots + "/{" + half_id + "}/data";
    QVERIFY(write_file(half_made + "/etc/zcr-extra/settings.conf", "original\n"));
    QVERIFY(zegone::write_entry_of_a_gone_installer(killed_installation(half_id, ZeInstallJournal::Stage::BackingUp, half_made)));
    const QString way_back_id = QStringLiteral("66666666-6666-4666-8666-666666666666");
    const QString way_back = snapshot(way_back_id);
    QVERIFY(zegone::write_entry_of_a_gone_installer(killed_installation(way_back_id, ZeInstallJournal::Stage::BackedUp, way_back)));
    // Killed once its record was in the history, which is then its way back.
    ZeInstallJournal::Entry committed =
        killed_installation("77777777-7777-4777-8777-777777777777", ZeInstallJournal::Stage::BackedUp, recorded);
    committed.record.values.insert("uuid", patch_uuid);
    QVERIFY(zegone::write_entry_of_a_gone_installer(committed));
    // An entry naming a file that is not its own image.
    const QString foreign_image = image_folder + "/foreign.zeimg";
    QVERIFY(write_file(foreign_image, "mine"));
    QVERIFY(zegone::write_entry_of_a_gone_installer(
        killed_installation("88888888-8888-4888-8888-888888888888", ZeInstallJournal::Stage::BackingUp, foreign_image)));

    const Run start = zesandbox::run_console({"--restore", "00000000-0000-4000-8000-000000000000"});
    running.kill();
    running.waitForFinished();
    QVERIFY2(start.status == 1 && start.output().contains("No corresponding backup found."), qPrintable(start.output()));

    QVERIFY(!command("findmnt", {"-n", restore_scratch + "/image"}).contains("image"));
    QVERIFY(!QFileInfo::exists(restore_scratch));
    QVERIFY(!QFileInfo::exists(debconf_scratch));
    QVERIFY(QFileInfo::exists(live_scratch));
    QVERIFY(QDir(live_scratch).removeRecursively());
    QVERIFY(!QFileInfo::exists(cache));
    // A complete backup that nothing names is kept: only a half-made one is known for useless.
    QCOMPARE(entries_of(m_snapshots), (QStringList{"not-ours", "{11111111-1111-4111-8111-111111111111}",
                                                   "{22222222-2222-4222-8222-222222222222}",
                                                   "{44444444-4444-4444-8444-444444444444}", "{" + way_back_id + "}"}));
    QVERIFY2(start.output().contains("Kept " + QFileInfo(orphan).path() + ": a backup that no installation record names."),
             qPrintable(start.output()));
    QVERIFY(QFileInfo::exists(recorded + "/etc/zcr-extra/settings.conf"));
    QVERIFY(QFileInfo::exists(foreign) && QFileInfo::exists(not_ours) && QFileInfo::exists(way_back + "/.zemo-manifest"));
    QVERIFY(QFileInfo::exists(foreign_image));
    QCOMPARE(entries_of(ZeInstallJournal().directory()), QStringList{way_back_id + ".json"});
}

void TestZePilexInterruptedSandbox::backupOfACutRollbackIsNotCalledKept_data()
{
    QTest::addColumn<bool>("on_record");
    QTest::newRow("the unfinished installation's record says rolled back") << false;
    QTest::newRow("the history says rolled back") << true;
}

// A rollback killed once its record said the system was restored, before it began to delete the
// backup: the next --restore finishes the deletion, and never first calls that backup one that
// no record names, kept.
void TestZePilexInterruptedSandbox::backupOfACutRollbackIsNotCalledKept()
{
    QFETCH(bool, on_record);
    const QString id = QStringLiteral("abababab-abab-4bab-8bab-abababababab");
    const QString tree = m_snapshots + "/{" + id + "}/data";
    QVERIFY(write_file(tree + "/.zemo-manifest", R"({"includes": ["/etc/zcr-extra/"], "excludes": []})")
            && write_file(tree + "/etc/zcr-extra/settings.conf", "original\n"));
    ZeInstallJournal::Entry rolled_back = killed_installation(id, ZeInstallJournal::Stage::RolledBack, tree);
    rolled_back.record.values.insert("uuid", patch_uuid);
    if (on_record) {
        zemo::ZeHistoryUnitData installation = rolled_back.record;
        installation.action = ZeMetaType::HAT_InstallByZemo;
        installation.values.insert("type", "BAT_SecurityFixPatch");
        installation.values.insert("backupsavepath", tree);
        zemo::ZeHistoryUnitData rollback = installation;
        rollback.action = ZeMetaType::HAT_RestoreByZemo;
        rollback.values.insert("rollbackdatetime", "2026-01-01 00:10:00.000");
        QVERIFY(zemo::ZeHistory::instance()->commit(installation) && zemo::ZeHistory::instance()->commit(rollback));
    } else {
        QVERIFY(zegone::write_entry_of_a_gone_installer(rolled_back));
    }

    const Run restore = zesandbox::run_console({"--restore", patch_uuid});
    QVERIFY2(restore.status == 0 && restore.output().contains("This update has already been rolled back")
                 && !restore.output().contains("Kept "),
             qPrintable(restore.describe()));
    QCOMPARE(entries_of(m_snapshots), QStringList());
    QCOMPARE(entries_of(ZeInstallJournal().directory()), QStringList());
}

int main(int argc, char *argv[])
{
    if (zegone::is_writer())
        return zegone::write_entry(argc, argv);
    QCoreApplication application(argc, argv);
    TestZePilexInterruptedSandbox test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zepilexinterrupted_sandbox.moc"
