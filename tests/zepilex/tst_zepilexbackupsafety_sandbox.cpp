#include "support/zeconsolefixture.h"
#include "support/zefaketool.h"
#include "support/zesandboxsystem.h"
#include "zedefine.h"
#include "zeinstalljournal.h"

#include <QtTest>

#include <sys/stat.h>

using zemo::ZeDefine;
using zemo::ZeInstallJournal;
using zemo::ZeMetaType;
using zesandbox::Run;
using zesandbox::as_nobody;
using zesandbox::entries_of;
using State = zesandbox::SystemState;

namespace {

const QString patch_uuid = QLatin1String(ZeConsoleFixture::patch_uuid);

}

// The backups of console installations belong to root alone, and only what is provably a
// useless backup is deleted, checked the way a user would find it broken: every path under
// /etc, /opt and /root and the package set compared, in the throwaway root with a
// loop-mounted /backup.
class TestZePilexBackupSafetySandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void damagedHistoryCostsNoBackup_data();
    void damagedHistoryCostsNoBackup();
    void backupInAFolderOthersMayChangeIsNotRestored_data();
    void backupInAFolderOthersMayChangeIsNotRestored();
    void snapshotIsRootsAlone();
    void rollbackKilledOnceRecordedIsFinished_data();
    void rollbackKilledOnceRecordedIsFinished();
    void rootsWorkLeavesTheUsersTemporaryDirectoryAlone_data();
    void rootsWorkLeavesTheUsersTemporaryDirectoryAlone();
    void cleanUpLeavesWhatIsMountedInsideAlone_data();
    void cleanUpLeavesWhatIsMountedInsideAlone();
    void restoreNeedsNoRoomOthersMayTake();

private:
    // Installs the fixture's patch; empty when it succeeded, else its output.
    QString install();
    QString run_directory() const;

    QTemporaryDir m_dir;
    QScopedPointer<ZeConsoleFixture> m_fixture;
};

void TestZePilexBackupSafetySandbox::initTestCase()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QFAIL("installs packages and restores /etc as root: run it through tests/sandbox.sh");
    QVERIFY(m_dir.isValid());
    m_fixture.reset(new ZeConsoleFixture(m_dir.path()));
    QCOMPARE(m_fixture->set_up(), QString());
}

void TestZePilexBackupSafetySandbox::init()
{
    QCOMPARE(m_fixture->reset(), QString());
}

QString TestZePilexBackupSafetySandbox::install()
{
    const Run run = zesandbox::run_console({"--skip-env-check", "--install", m_fixture->patch()});
    return run.status == 0 ? QString() : run.describe();
}

QString TestZePilexBackupSafetySandbox::run_directory() const
{
    const QStringList runs = entries_of(m_fixture->snapshots());
    return runs.size() == 1 ? m_fixture->snapshots() + '/' + runs.first() : QString();
}

// A power loss may leave the history's blocks full of NUL bytes, or its record lost: a
// complete backup that no record names is kept (and said so), so that the rollback still
// works once the history is put back.
void TestZePilexBackupSafetySandbox::damagedHistoryCostsNoBackup_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("told");
    QTest::newRow("history full of NUL bytes") << "nul" << "cannot be read: no backup is deleted";
    QTest::newRow("record lost from the history") << "empty" << ": a backup that no installation record names.";
}

void TestZePilexBackupSafetySandbox::damagedHistoryCostsNoBackup()
{
    QFETCH(QString, damage);
    QFETCH(QString, told);
    const State before = State::capture();
    QCOMPARE(install(), QString());
    const QString history = ZeDefine::instance()->patchinfo_path();
    const QByteArray record = zesandbox::file_content(history);
    const QString run = run_directory();
    QVERIFY(!run.isEmpty());
    QVERIFY(zesandbox::write_file(history, damage == "nul" ? QByteArray(record.size(), '\0') : QByteArray()));

    // Any start that takes the guard cleans up.
    const Run start = zesandbox::run_console({"--restore", "00000000-0000-4000-8000-000000000000"});
    QVERIFY2(QFileInfo::exists(run + "/data/.zemo-manifest"), qPrintable(start.describe()));
    QVERIFY2(start.output().contains(told), qPrintable(start.describe()));

    QVERIFY(zesandbox::write_file(history, record));
    const Run restore = zesandbox::run_console({"--restore", patch_uuid});
    QVERIFY2(restore.status == 0, qPrintable(restore.describe()));
    const QString differences = before.differences(State::capture());
    QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + restore.describe()));
}

// Whoever may rename entries of the folder may put a tree of their own in the backup's place:
// root must not copy it onto the system, and says which folder is the trouble.
void TestZePilexBackupSafetySandbox::backupInAFolderOthersMayChangeIsNotRestored_data()
{
    QTest::addColumn<QString>("opening");
    QTest::newRow("backup location owned by a user") << "chown nobody \"$1\"";
    QTest::newRow("backup location writable by all") << "chmod 0777 \"$1\"";
}

void TestZePilexBackupSafetySandbox::backupInAFolderOthersMayChangeIsNotRestored()
{
    QFETCH(QString, opening);
    QCOMPARE(install(), QString());
    const QString run = run_directory();
    QVERIFY(!run.isEmpty());
    const QString folder = m_fixture->snapshots();
    QCOMPARE(zesandbox::command("sh", {"-c", opening, "-", folder}), QByteArray());
    const QString planting = QStringLiteral("mv \"$1\" \"$1.away\" && mkdir -p \"$1/data/etc/profile.d\" && "
                                            "echo 'echo owned' > \"$1/data/etc/profile.d/zeplanted.sh\"");
    QCOMPARE(as_nobody(planting, {run}), 0);
    const State planted = State::capture();

    const Run restore = zesandbox::run_console({"--restore", patch_uuid});
    QVERIFY2(restore.status == 1 && restore.output().contains("The backup folder is not root's alone: " + folder)
                 && !restore.output().contains("Successful"),
             qPrintable(restore.describe()));
    QVERIFY(!QFileInfo::exists("/etc/profile.d/zeplanted.sh"));
    const QString differences = planted.differences(State::capture());
    QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + restore.describe()));
}

// Whatever modes a snapshot copies, no other user reaches into it: not to read the system's
// secrets, not to change what a rollback brings back, not to fill the backup disk through a
// copy of a directory anybody may write to.
void TestZePilexBackupSafetySandbox::snapshotIsRootsAlone()
{
    const QString open_to_all = QLatin1String(ZeConsoleFixture::extra_etc) + "/nested";
    QCOMPARE(::chmod(QFile::encodeName(open_to_all).constData(), 01777), 0);
    QCOMPARE(install(), QString());
    const QString run = run_directory();
    QVERIFY(!run.isEmpty());
    const QString copy = run + "/data" + open_to_all;
    QCOMPARE(zesandbox::mode_of(copy), mode_t(01777));

    QCOMPARE(zesandbox::mode_of(run), mode_t(0700));
    QVERIFY(as_nobody("touch '" + copy + "/zefill'") != 0);
    QVERIFY(as_nobody("cat '" + run + "/data/.zemo-manifest'") != 0);
    QVERIFY(!QFileInfo::exists(copy + "/zefill"));
}

// A rollback goes on record before its backup is deleted. Killed right after that, it is done:
// the next rollback says so and finishes the deletion rather than restore from what is left,
// and no directory of the installation stays behind.
void TestZePilexBackupSafetySandbox::rollbackKilledOnceRecordedIsFinished_data()
{
    QTest::addColumn<bool>("interrupted");
    QTest::newRow("installed patch") << false;
    QTest::newRow("interrupted installation") << true;
}

void TestZePilexBackupSafetySandbox::rollbackKilledOnceRecordedIsFinished()
{
    QFETCH(bool, interrupted);
    const State before = State::capture();
    if (interrupted) {
        const Run killed = zesandbox::run_console({"--skip-env-check", "--install", m_fixture->patch()},
                                                  {{"ZEPILEX_TEST_KILL_AT_FLOW",
                                                    QString::number(ZeMetaType::IF_ExecutingPostConfigurationScript)}});
        QVERIFY2(killed.killed, qPrintable(killed.describe()));
    } else {
        QCOMPARE(install(), QString());
    }
    QVERIFY(!run_directory().isEmpty());

    // The security module's status is asked as each backup task opens its window: the one of
    // the deletion, once the rollback is on record, is where the power goes.
    const QString tools = m_dir.filePath("killing-getstatus");
    QVERIFY(QDir().mkpath(tools));
    const QString script = QStringLiteral("if grep -qs '^rollbackdatetime=' '%1' || grep -qs rolled-back '%2'/*.json; then kill -s KILL 0; fi\n"
                                          "echo 'Execution control: disabled'")
                               .arg(ZeDefine::instance()->patchinfo_path(), ZeInstallJournal().directory());
    QVERIFY(!write_fake_tool(tools, "getstatus", script).isEmpty());
    const Run killed = zesandbox::run_console({"--restore", patch_uuid},
                                              {{"PATH", tools + ':' + QString::fromLocal8Bit(qgetenv("PATH"))}});
    QVERIFY2(killed.killed && killed.output().contains("Restoring, Just a moment..."), qPrintable(killed.describe()));
    const QString restored = before.differences(State::capture());
    QVERIFY2(restored.isEmpty(), qPrintable(restored + '\n' + killed.describe()));

    const Run again = zesandbox::run_console({"--restore", patch_uuid});
    QVERIFY2(again.status == 0 && again.output().contains("This update has already been rolled back")
                 && !again.output().contains("Restoring, Just a moment...") && !again.output().contains("stay as they are"),
             qPrintable(again.describe()));
    const QString differences = before.differences(State::capture());
    QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + again.describe()));
    QCOMPARE(entries_of(m_fixture->snapshots()), QStringList());
    QCOMPARE(entries_of(ZeInstallJournal().directory()), QStringList());
}

// Root run with a user's TMPDIR (su without "-", sudo -E): none of root's private directories
// or temporary files, nor those of the programs it starts, lies where that user may rename or
// replace them. The user watches the folder through an installation and its rollback, and
// every dpkg run says which temporary directory it was given.
void TestZePilexBackupSafetySandbox::rootsWorkLeavesTheUsersTemporaryDirectoryAlone_data()
{
    QTest::addColumn<QString>("requested");
    QTest::newRow("the user's folder") << "/home/zenobody/tmp";
    // The cleaned text names /tmp; the programs follow the link first, into the user's folder.
    QTest::newRow("up from the user's link in /tmp") << "/tmp/zenobody-link/..";
}

void TestZePilexBackupSafetySandbox::rootsWorkLeavesTheUsersTemporaryDirectoryAlone()
{
    QFETCH(QString, requested);
    const QString home = "/home/zenobody";
    const QString temp = home + "/tmp";
    const QString seen = home + "/seen";
    const QString link = "/tmp/zenobody-link";
    QCOMPARE(zesandbox::command("sh", {"-c", "rm -rf \"$1\" \"$2\" && mkdir -p \"$1/tmp/inner\" && touch \"$1/seen\" && chown -R nobody \"$1\"",
                                       "-", home, link}),
             QByteArray());
    QCOMPARE(as_nobody("ln -s \"$1\" \"$2\"", {temp + "/inner", link}), 0);
    const QString tools = m_dir.filePath("tmpdir-tools");
    const QString given = m_dir.filePath("tmpdir-given");
    QFile::remove(given);
    QVERIFY(QDir().mkpath(tools));
    QVERIFY(!write_fake_tool(tools, "dpkg", "printf '%s\\n' \"$TMPDIR\" >> '" + given + "'\nexec /usr/bin/dpkg \"$@\"").isEmpty());
    QProcess watcher;
    watcher.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", "--", "sh", "-c",
                              "while :; do ls -A -- \"$1\" >> \"$2\"; sleep 0.01; done", "-", temp, seen});
    QVERIFY(watcher.waitForStarted());
    const QMap<QString, QString> environment{{"TMPDIR", requested}, {"PATH", tools + ':' + qEnvironmentVariable("PATH")}};
    const Run install = zesandbox::run_console({"--skip-env-check", "--install", m_fixture->patch()}, environment);
    const Run restore = zesandbox::run_console({"--restore", patch_uuid}, environment);
    watcher.kill();
    watcher.waitForFinished();
    QFile::remove(link);
    // The watcher lists the folder's one entry of its own.
    QStringList listed = read_lines(seen);
    listed.removeDuplicates();
    QCOMPARE(listed, QStringList{"inner"});
    QStringList given_runs = read_lines(given);
    given_runs.removeDuplicates();
    QCOMPARE(given_runs, QStringList{"/tmp"});
    QVERIFY2(install.status == 0 && restore.status == 0, qPrintable(install.describe() + '\n' + restore.describe()));
    const QString notice = "The temporary directory " + requested + " is not root's alone (" + home
                           + " may be changed by other users): using /tmp instead.";
    QVERIFY2(install.err.contains(notice) && restore.err.contains(notice), qPrintable(install.err + '\n' + restore.err));
}

// A folder mounted into what a killed installation left half-made (a bind mount of the backup
// disk's own folder shows the same device) is not the installation's to delete: the start's
// clean-up leaves it, and says so.
void TestZePilexBackupSafetySandbox::cleanUpLeavesWhatIsMountedInsideAlone_data()
{
    QTest::addColumn<QString>("kept");
    QTest::newRow("bind mount of the same file system") << "/backup/zekeep";
    QTest::newRow("bind mount of another file system") << "/var/zekeep";
}

void TestZePilexBackupSafetySandbox::cleanUpLeavesWhatIsMountedInsideAlone()
{
    QFETCH(QString, kept);
    QVERIFY(zesandbox::write_file(kept + "/file", "not the backup's"));
    const QString run = m_fixture->snapshots() + "/{0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9}";
    const QString inside = run + '/' + ZeDefine::instance()->package_store_staging_name() + "/m";
    QVERIFY(QDir().mkpath(inside));
    int status = -1;
    const QByteArray mounted = zesandbox::command("mount", {"--bind", "--", kept, inside}, &status);
    QVERIFY2(status == 0, mounted.constData());

    const Run start = zesandbox::run_console({"--restore", "00000000-0000-4000-8000-000000000000"});
    const bool file_kept = QFile::exists(kept + "/file");
    zesandbox::command("umount", {"--", inside});
    QDir(kept).removeRecursively();
    QVERIFY2(file_kept, qPrintable(start.describe()));
    QVERIFY2(start.output().contains("Left " + inside + " as it is: another file system is mounted there."), qPrintable(start.describe()));
    QVERIFY(QFileInfo::exists(inside));
}

// Any user may fill the shared temporary directory: a rollback that needed room there could be
// denied at will. Here /tmp is a file system of its own, as on many systems, and full.
void TestZePilexBackupSafetySandbox::restoreNeedsNoRoomOthersMayTake()
{
    if (QStringLiteral(ZEPILEX_BINARY).startsWith(QLatin1String("/tmp/")))
        QSKIP("the program is built under /tmp, which this test covers with a full file system");
    const State before = State::capture();
    QCOMPARE(install(), QString());
    int status = -1;
    const QByteArray mounted = zesandbox::command("mount", {"-t", "tmpfs", "-o", "size=1m,mode=1777", "zefulltmp", "/tmp"}, &status);
    QVERIFY2(status == 0, mounted.constData());
    as_nobody("cat /dev/zero > /tmp/zefill");

    const Run restore = zesandbox::run_console({"--restore", patch_uuid});
    zesandbox::command("umount", {"--", "/tmp"});
    QVERIFY2(restore.status == 0, qPrintable(restore.describe()));
    const QString differences = before.differences(State::capture());
    QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + restore.describe()));
}

QTEST_GUILESS_MAIN(TestZePilexBackupSafetySandbox)
#include "tst_zepilexbackupsafety_sandbox.moc"
