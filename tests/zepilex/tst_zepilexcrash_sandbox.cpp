#include "support/zeconsolefixture.h"
#include "support/zepowercutdisk.h"
#include "support/zesandboxsystem.h"
#include "task/backup/zetask_osbackup.h"
#include "task/zeinstalljournal.h"
#include "zedefine.h"
#include "zeutility.h"

#include <QDirIterator>
#include <QtTest>

using zemo::ZeDefine;
using zemo::ZeInstallJournal;
using zemo::ZeMetaType;
using zesandbox::Run;
using zesandbox::command;
using zesandbox::entries_of;
using State = zesandbox::SystemState;

namespace {

const QString patch_uuid = QLatin1String(ZeConsoleFixture::patch_uuid);
const QString image_folder = QLatin1String(ZeConsoleFixture::image_folder);
const char *const kill_in_preinst_variable = ZeConsoleFixture::kill_in_preinst_variable;
constexpr int inside_dpkg = -1;

// The private temporary directories of the process, which a later start must have removed.
QStringList private_directories_of(qint64 pid)
{
    QStringList found;
    for (const QString &name : entries_of(zemo::temp_dir().path())) {
        if (zemo::private_temp_owner(name) == pid)
            found << name;
    }
    return found;
}

// The files of that name anywhere below the directory.
QStringList files_named(const QString &directory, const QString &name)
{
    QStringList found;
    QDirIterator it(directory, {name}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

}

// A console installation killed as a power loss would kill it (the whole process group, at the
// start of each flow one at a time, or inside dpkg) must leave its way back: --restore takes the
// system back to where it was before, and the start removes what the killed run left. Run as
// root in the throwaway root with a loop-mounted /backup.
class TestZePilexCrashSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void restoreAfterAKillBringsTheSystemBack_data();
    void restoreAfterAKillBringsTheSystemBack();
    void restoreKilledInsideItsPurgeIsFinishedByTheNext_data();
    void restoreKilledInsideItsPurgeIsFinishedByTheNext();
    void restoreAfterAPowerCutBringsTheSystemBack_data();
    void restoreAfterAPowerCutBringsTheSystemBack();

private:
    QString m_patch;
    QString m_snapshots;
    QTemporaryDir m_dir;
    QScopedPointer<ZeConsoleFixture> m_fixture;
};

void TestZePilexCrashSandbox::initTestCase()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QFAIL("installs packages and restores /etc as root: run it through tests/sandbox.sh");
    QVERIFY(m_dir.isValid());
    m_fixture.reset(new ZeConsoleFixture(m_dir.path()));
    QCOMPARE(m_fixture->set_up(), QString());
    m_patch = m_fixture->patch();
    m_snapshots = m_fixture->snapshots();
}

void TestZePilexCrashSandbox::init()
{
    QCOMPARE(m_fixture->reset(), QString());
}

void TestZePilexCrashSandbox::restoreAfterAKillBringsTheSystemBack_data()
{
    QTest::addColumn<int>("flow");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("value");
    const QString at_flow = QStringLiteral("ZEPILEX_TEST_KILL_AT_FLOW");
    for (int flow = ZeMetaType::IF_ExecutingOSBackup; flow <= ZeMetaType::IF_Accomplished; ++flow)
        QTest::newRow(qPrintable("killed at the start of: " + ZeDefine::instance()->install_flow_text(flow)))
            << flow << QString() << at_flow << QString::number(flow);
    QTest::newRow("killed inside dpkg") << inside_dpkg << QString() << kill_in_preinst_variable << QStringLiteral("1");
    // The interested package is left half configured with its trigger pending: the restore
    // finishes it rather than call the system as before.
    QTest::newRow("killed inside the final trigger pass") << inside_dpkg << QString() << QString(ZeConsoleFixture::trigger_variable)
                                                          << QStringLiteral("kill");
    // The image is packed from the snapshot tree before the packages change: both must go.
    QTest::newRow("killed before its record, backed up to an image")
        << int(ZeMetaType::IF_GeneratingReport) << image_folder << at_flow << QString::number(ZeMetaType::IF_GeneratingReport);
}

// The rollback runs at once, while the killed installer is still a zombie that its parent has
// not reaped (the first process of a container may never reap it): it runs no more.
void TestZePilexCrashSandbox::restoreAfterAKillBringsTheSystemBack()
{
    QFETCH(int, flow);
    QFETCH(QString, location);
    QFETCH(QString, variable);
    QFETCH(QString, value);
    const State before = State::capture();
    zesandbox::UnreapedRun install(QStringList{"--skip-env-check", "--install", m_patch}
                                       + (location.isEmpty() ? QStringList() : QStringList{"--backup-savepath", location}),
                                   {{variable, value}});
    QVERIFY2(install.wait_for_end() && install.killed(), qPrintable(install.output()));

    const Run restore = zesandbox::run_console({"--restore", patch_uuid});
    const QString told = "--- installation ---\n" + install.output() + "\n--- restore ---\n" + restore.output();
    // Killed before its backup began, the installation had changed nothing: there is nothing
    // to roll back. Any later, the rollback must succeed.
    if (flow == ZeMetaType::IF_ExecutingOSBackup)
        QVERIFY2(restore.status == 1 && restore.output().contains("No Update Record Found."), qPrintable(told));
    else
        QVERIFY2(restore.status == 0 && restore.output().contains("Successful, System will reboot in 5 seconds."), qPrintable(told));

    const QString differences = before.differences(State::capture());
    QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + told));
    // Nothing is left half installed or half configured, with no `dpkg --configure -a` run by hand.
    QCOMPARE(QString::fromUtf8(command("dpkg", {"--audit"})), QString());
    // Nothing of the killed run is left: no record of it, no cache, no backup, no scratch.
    QCOMPARE(entries_of(ZeInstallJournal().directory()), QStringList());
    QCOMPARE(entries_of(ZeDefine::instance()->cache_dir()), QStringList());
    QCOMPARE(entries_of(m_snapshots), QStringList());
    QCOMPARE(entries_of(image_folder), QStringList());
    QCOMPARE(private_directories_of(install.pid()), QStringList());
}

void TestZePilexCrashSandbox::restoreKilledInsideItsPurgeIsFinishedByTheNext_data()
{
    // Whether the backup keeps dpkg's states from before the installation, and what the next
    // restore says of the package it finished.
    QTest::addColumn<bool>("statesKept");
    QTest::addColumn<QString>("told");
    QTest::newRow("a backup that keeps dpkg's states before the installation") << true << QString();
    // It knows only what the killed restore left, and says so.
    QTest::newRow("a backup of an earlier version")
        << false
        << "These packages are not as the rollback found them, and the backup does not hold them: zcr-watch (installed 1.0, "
           "was half-configured 1.0).";
}

// A restore killed while dpkg runs the trigger handler its purge set off leaves the interested
// package half configured: the next restore must finish it and say so only once it is done.
// Finished, the package is as it was before the installation, which is no news.
void TestZePilexCrashSandbox::restoreKilledInsideItsPurgeIsFinishedByTheNext()
{
    QFETCH(bool, statesKept);
    QFETCH(QString, told);
    const State before = State::capture();
    const Run install = zesandbox::run_console({"--skip-env-check", "--install", m_patch});
    QVERIFY2(install.status == 0, qPrintable(install.describe()));
    zesandbox::UnreapedRun killed({"--restore", patch_uuid}, {{ZeConsoleFixture::trigger_variable, "kill"}});
    QVERIFY2(killed.wait_for_end() && killed.killed(), qPrintable(killed.output()));
    const QString left = QString::fromUtf8(command("dpkg-query", {"-W", "-f=${db:Status-Status}", "zcr-watch"}));
    const QStringList kept = files_named(m_snapshots, ZeDefine::instance()->package_states_name());
    QCOMPARE(kept.size(), 1);
    if (!statesKept) {
        // As an earlier version made the backup: its record and proof hold the store without them.
        const QString tree = QFileInfo(QFileInfo(kept.first()).path()).path();
        QString message;
        QString suggestion;
        QVERIFY(QFile::remove(kept.first()));
        QVERIFY2(zemo::ZeTask_OsBackup::record_package_store(tree, message, suggestion), qPrintable(message));
    }

    const Run restore = zesandbox::run_console({"--restore", patch_uuid});
    const QString output = "--- killed restore ---\n" + killed.output() + "\n--- restore ---\n" + restore.output();
    QVERIFY2(left == "half-configured", qPrintable(left + '\n' + output));
    QVERIFY2(restore.status == 0 && restore.output().contains("Successful, System will reboot in 5 seconds."), qPrintable(output));
    QVERIFY2(told.isEmpty() ? !restore.output().contains("zcr-watch (installed") : restore.output().contains(told), qPrintable(output));
    QVERIFY2(!restore.output().contains("before the installation"), qPrintable(output));
    const QString differences = before.differences(State::capture());
    QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + output));
    QCOMPARE(QString::fromUtf8(command("dpkg", {"--audit"})), QString());
    QCOMPARE(entries_of(ZeInstallJournal().directory()), QStringList());
    QCOMPARE(entries_of(m_snapshots), QStringList());
}

void TestZePilexCrashSandbox::restoreAfterAPowerCutBringsTheSystemBack_data()
{
    QTest::addColumn<QString>("disk");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("value");
    const QString backup_disk = QStringLiteral("/backup");
    const QString journal_disk = QFileInfo(ZeInstallJournal().directory()).path();
    const QString history_disk = QFileInfo(ZeDefine::instance()->patchinfo_path()).path();
    const QString in_dpkg = QLatin1String(kill_in_preinst_variable);
    // The extra directories are changed, the package store not yet made: the record counts on
    // the snapshot tree alone.
    const QString at_flow = QStringLiteral("ZEPILEX_TEST_KILL_AT_FLOW");
    const QString after_script = QString::number(ZeMetaType::IF_FitDependencyCompatibility);
    QTest::newRow("backup disk, snapshot tree, killed after the pre-installation script")
        << backup_disk << QString() << at_flow << after_script;
    QTest::newRow("backup disk, snapshot tree and package store, killed inside dpkg")
        << backup_disk << QString() << in_dpkg << QStringLiteral("1");
    QTest::newRow("backup disk, snapshot tree beside an image, killed inside dpkg")
        << backup_disk << image_folder << in_dpkg << QStringLiteral("1");
    // Once the installation has ended, its image is the way back.
    QTest::newRow("backup disk, image of a finished installation") << backup_disk << image_folder << QString() << QString();
    QTest::newRow("journal's disk, killed after the pre-installation script") << journal_disk << QString() << at_flow << after_script;
    QTest::newRow("journal's disk, killed inside dpkg") << journal_disk << QString() << in_dpkg << QStringLiteral("1");
    // The record of the unfinished installation was taken back once the history held the
    // installation: the history's record must be on the disk by then.
    QTest::newRow("history's disk, image of a finished installation") << history_disk << image_folder << QString() << QString();
}

// A power cut right after the installer was killed (or had finished) leaves of each disk only
// what was synced: the backup and the record of the unfinished installation that promises it must
// be among that, so that --restore after the restart takes the system back to where it was.
void TestZePilexCrashSandbox::restoreAfterAPowerCutBringsTheSystemBack()
{
    QFETCH(QString, disk);
    QFETCH(QString, location);
    QFETCH(QString, variable);
    QFETCH(QString, value);
    ZePowerCutDisk cut_disk(disk, m_dir.path());
    QCOMPARE(cut_disk.set_up(), QString());
    QVERIFY(QDir().mkpath(image_folder) && QFile::setPermissions(image_folder, QFile::Permissions(0x7755)));
    const State before = State::capture();
    const QStringList arguments = QStringList{"--skip-env-check", "--install", m_patch}
                                  + (location.isEmpty() ? QStringList() : QStringList{"--backup-savepath", location});
    QString installation;
    QScopedPointer<zesandbox::UnreapedRun> killed;
    if (variable.isEmpty()) {
        const Run install = zesandbox::run_console(arguments);
        QVERIFY2(install.status == 0, qPrintable(install.describe()));
        installation = install.output();
    } else {
        killed.reset(new zesandbox::UnreapedRun(arguments, {{variable, value}}));
        QVERIFY2(killed->wait_for_end() && killed->killed(), qPrintable(killed->output()));
        installation = killed->output();
    }

    QCOMPARE(cut_disk.cut(), QString());
    const Run restore = zesandbox::run_console({"--restore", patch_uuid});
    // The restore's error first: a failure's message is cut after a thousand characters or so.
    const QString told = QStringLiteral("--- restore: status %1 ---\n").arg(restore.status) + restore.err + restore.out.right(300)
                         + "\n--- installation ---\n" + installation.right(300);
    QVERIFY2(restore.status == 0 && restore.output().contains("Successful, System will reboot in 5 seconds."), qPrintable(told));
    const QString differences = before.differences(State::capture());
    QVERIFY2(differences.isEmpty(), qPrintable(told + '\n' + differences));
    QCOMPARE(QString::fromUtf8(command("dpkg", {"--audit"})), QString());
    QCOMPARE(entries_of(ZeInstallJournal().directory()), QStringList());
}

QTEST_GUILESS_MAIN(TestZePilexCrashSandbox)
#include "tst_zepilexcrash_sandbox.moc"
