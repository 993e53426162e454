#include "support/zeconsolefixture.h"
#include "support/zefaketool.h"
#include "support/zemodelessdisk.h"
#include "support/zesandboxsystem.h"
#include "task/zeinstalljournal.h"
#include "zedefine.h"

#include <QUuid>
#include <QtTest>

#include <functional>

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
const QString user_home = QStringLiteral("/home/zenobody");
const QString sudoers_entry = QStringLiteral("/etc/sudoers.d/zz-zp");
// Where the desktop's disk service mounts a stick of the user nobody's.
const QString users_media = QStringLiteral("/media/nobody/ZESTICK");

// Shell commands that pack a squashfs image at target whose every file is root's and which gives
// the user nobody root's rights through sudo.
QString sudoers_image(const QString &target)
{
    return "d=$(mktemp -d) && mkdir -p \"$d/etc/sudoers.d\" && echo 'nobody ALL=(ALL) NOPASSWD: ALL' > \"$d" + sudoers_entry
           + "\" && mksquashfs \"$d\" " + target + " -noappend -quiet -no-progress -all-root && rm -r \"$d\"";
}

bool is_mounted(const QString &path)
{
    int status = -1;
    zesandbox::command("mountpoint", {"-q", "--", path}, &status);
    return status == 0;
}

// A USB stick of the user nobody's, stood in for by a loop device over a file of theirs, which
// they make with their own tools (debugfs writes root's files on it as well as any other) and
// the desktop's disk service attaches for them. Loop devices are the host's: the stick is let
// go, whatever the test's outcome.
class UserStick
{
public:
    // make runs as the user in their home, the stick's file as "$1" and its file system made.
    explicit UserStick(const QString &make, const QString &uuid = QString())
    {
        const QString file = user_home + "/stick.img";
        const QString script = "truncate -s 32M \"$1\" && /sbin/mkfs.ext4 -q -F " + (uuid.isEmpty() ? QString() : "-U " + uuid + ' ')
                               + "\"$1\"" + (make.isEmpty() ? QString() : " && " + make);
        if (as_nobody(script, {file}) != 0)
            return;
        m_file = file;
        m_device = QString::fromLocal8Bit(zesandbox::standard_output("losetup", {"--find", "--show", "--", file})).trimmed();
    }
    ~UserStick()
    {
        if (!m_mount_point.isEmpty())
            zesandbox::command("umount", {"--", m_mount_point});
        if (m_device.startsWith("/dev/loop"))
            zesandbox::command("losetup", {"-d", m_device});
    }
    UserStick(const UserStick &) = delete;
    UserStick &operator=(const UserStick &) = delete;

    QString file() const { return m_file; }
    // Empty when the user could not make it or it was not attached.
    QString device() const { return m_device.startsWith("/dev/loop") ? m_device : QString(); }
    // Mounted as the desktop's disk service mounts a user's stick.
    bool mount(const QString &mount_point)
    {
        int status = -1;
        zesandbox::command("mount", {"-o", "nosuid,nodev,uhelper=udisks2", "--", m_device, mount_point}, &status);
        if (status == 0)
            m_mount_point = mount_point;
        return status == 0;
    }

private:
    QString m_file;
    QString m_device;
    QString m_mount_point;
};

// debugfs commands that write a file as root's on the stick ("$1").
QString plant_as_root(const QString &source, const QString &target, const QString &mode)
{
    return QStringLiteral("/sbin/debugfs -w -R 'write %1 %2' \"$1\" && /sbin/debugfs -w -R 'set_inode_field %2 uid 0' \"$1\" && "
                          "/sbin/debugfs -w -R 'set_inode_field %2 gid 0' \"$1\" && /sbin/debugfs -w -R 'set_inode_field %2 mode %3' \"$1\"")
        .arg(source, target, mode);
}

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
    void cleanup();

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
    void usersDeviceWithThePartitionsUuidIsNotMounted();
    void usersDeviceIsNotRestoredFrom();
    void partitionOfRootsIsMountedForTheRunAlone();
    void partitionTheTableHandsToUsersIsRefused_data();
    void partitionTheTableHandsToUsersIsRefused();
    void backupChangedSinceItWasMadeIsNotRestored_data();
    void backupChangedSinceItWasMadeIsNotRestored();
    void backupOnAUsersMediumIsRefused();
    void backupOnNtfsIsRootsAloneOrRefused_data();
    void backupOnNtfsIsRootsAloneOrRefused();
    void restoreFromAUsersMediumIsRefused();

private:
    // Installs the fixture's patch; empty when it succeeded, else its output.
    QString install();
    QString run_directory() const;
    // Takes the backup disk off /backup and names the partition in the file-system table by the
    // uuid instead, with the options, until the test's end puts both back.
    bool partition_by_uuid(const QString &uuid, const QString &options = QStringLiteral("nosuid,nodev,noauto"));
    // Empty home of the user nobody's.
    void make_user_home();

    // Outside /tmp, which a test covers with a file system of its own: the backup disk's image
    // stays where its loop device names it, as a backup partition's root-only file must.
    QTemporaryDir m_dir{QStringLiteral("/var/tmp/zebackupsafety-XXXXXX")};
    QScopedPointer<ZeConsoleFixture> m_fixture;
    std::function<void()> m_put_partition_back;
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

void TestZePilexBackupSafetySandbox::cleanup()
{
    QFile::remove(sudoers_entry);
    if (m_put_partition_back)
        m_put_partition_back();
    m_put_partition_back = nullptr;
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

bool TestZePilexBackupSafetySandbox::partition_by_uuid(const QString &uuid, const QString &options)
{
    const QByteArray fstab = zesandbox::file_content("/etc/fstab");
    m_put_partition_back = [this, fstab] {
        if (is_mounted("/backup"))
            zesandbox::command("umount", {"--", "/backup"});
        zesandbox::write_file("/etc/fstab", fstab == "<missing>" ? QByteArray() : fstab);
        m_fixture->disk().mount();
    };
    return m_fixture->disk().unmount().isEmpty()
           && zesandbox::write_file("/etc/fstab", QStringLiteral("UUID=%1 /backup ext4 %2 0 2\n").arg(uuid, options).toUtf8());
}

void TestZePilexBackupSafetySandbox::make_user_home()
{
    QCOMPARE(zesandbox::command("sh", {"-c", "rm -rf \"$1\" && mkdir -p \"$1\" && chown nobody:nogroup \"$1\"", "-", user_home}),
             QByteArray());
}

// A user may bring a device of their own that carries the backup partition's uuid (a USB stick,
// here a loop device over the user's file) with root's set-uid shell on it, while the partition
// is not attached: the installation neither mounts it nor backs up onto it, and so the shell
// never runs with root's rights.
void TestZePilexBackupSafetySandbox::usersDeviceWithThePartitionsUuidIsNotMounted()
{
    make_user_home();
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    UserStick stick(plant_as_root("/bin/bash", "zsh", "0104755"), uuid);
    QVERIFY(!stick.device().isEmpty());
    QVERIFY(partition_by_uuid(uuid));
    const State before = State::capture();

    const Run install = zesandbox::run_console({"--skip-env-check", "--install", m_fixture->patch()});
    const bool mounted = is_mounted("/backup");
    const int root_shell = as_nobody("/backup/zsh -p -c 'test \"$(id -u)\" = 0'");
    QByteArray backed_up;
    as_nobody("/sbin/debugfs -R 'ls /' \"$1\" > \"$2\" 2>&1", {stick.file(), user_home + "/listing"});
    backed_up = zesandbox::file_content(user_home + "/listing");

    QVERIFY2(root_shell != 0, "the user's shell ran with root's rights");
    QVERIFY2(!backed_up.contains("zemo-snapshots"), backed_up.constData());
    QVERIFY(!mounted);
    QVERIFY2(install.status != 0
                 && install.output().contains(QStringLiteral("The backup partition UUID=%1 is refused: %2 is a loop device over %3, a "
                                                              "file that is not root's alone.")
                                                  .arg(uuid, stick.device(), stick.file())),
             qPrintable(install.describe()));
    const QString differences = before.differences(State::capture());
    QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + install.describe()));
}

// The installation's backup lies on a device a user brings with the partition's uuid (written
// there by an earlier version, which mounted such a device): the user takes the stick home,
// deletes the backup's record and adds a sudoers entry. The rollback does not mount it again.
void TestZePilexBackupSafetySandbox::usersDeviceIsNotRestoredFrom()
{
    QCOMPARE(install(), QString());
    const QString tree = run_directory() + "/data";
    QVERIFY(QFileInfo::exists(tree + "/.zemo-manifest"));
    make_user_home();
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    UserStick stick(QString(), uuid);
    QVERIFY(!stick.device().isEmpty());
    const QString copying = m_dir.filePath("copying");
    QVERIFY(QDir().mkpath(copying));
    int status = -1;
    zesandbox::command("mount", {"--", stick.device(), copying}, &status);
    QCOMPARE(status, 0);
    zesandbox::command("cp", {"-a", "--", "/backup/zemo-snapshots", copying + '/'}, &status);
    zesandbox::command("umount", {"--", copying});
    QCOMPARE(status, 0);
    const QString on_stick = tree.mid(QStringLiteral("/backup").size());
    QVERIFY(zesandbox::write_file(user_home + "/zz-zp", "nobody ALL=(ALL) NOPASSWD: ALL\n"));
    QCOMPARE(as_nobody(QStringLiteral("/sbin/debugfs -w -R 'rm %1/.zemo-manifest' \"$1\" && /sbin/debugfs -w -R 'mkdir %1/etc/sudoers.d' "
                                      "\"$1\" && ")
                           .arg(on_stick)
                           + plant_as_root(user_home + "/zz-zp", on_stick + "/etc/sudoers.d/zz-zp", "0100440"),
                       {stick.file()}),
             0);
    QVERIFY(partition_by_uuid(uuid));
    const State installed = State::capture();

    const Run restore = zesandbox::run_console({"--restore", patch_uuid});
    const bool mounted = is_mounted("/backup");

    QVERIFY2(!QFileInfo::exists(sudoers_entry), qPrintable(restore.describe()));
    QVERIFY(!mounted);
    QVERIFY2(restore.status == 1 && !restore.output().contains("Successful")
                 && restore.output().contains(QStringLiteral("The backup partition UUID=%1 is refused: %2 is a loop device over %3")
                                                  .arg(uuid, stick.device(), stick.file())),
             qPrintable(restore.describe()));
    const QString differences = installed.differences(State::capture());
    QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + restore.describe()));
}

// The partition the table names by its uuid, on a disk of root's: mounted for the run so that
// nothing on it runs, opens a device or gains rights, whatever the table says, and unmounted
// when the run ends, as it was found.
void TestZePilexBackupSafetySandbox::partitionOfRootsIsMountedForTheRunAlone()
{
    const QString device = QString::fromLocal8Bit(zesandbox::standard_output("findmnt", {"-n", "-o", "SOURCE", "/backup"})).trimmed();
    const QString uuid = QString::fromLocal8Bit(zesandbox::standard_output("blkid", {"-o", "value", "-s", "UUID", device})).trimmed();
    QVERIFY(!uuid.isEmpty());
    const QString image = QString::fromLocal8Bit(zesandbox::file_content("/sys/block/" + QFileInfo(device).fileName() + "/loop/backing_file")).trimmed();
    QVERIFY(partition_by_uuid(uuid));
    const QString attached = QString::fromLocal8Bit(zesandbox::standard_output("losetup", {"--find", "--show", "--", image})).trimmed();
    QVERIFY(attached.startsWith("/dev/loop"));
    const auto detach = qScopeGuard([&attached] { zesandbox::command("losetup", {"-d", attached}); });
    // The security module's status is asked as each backup task opens its window.
    const QString tools = m_dir.filePath("mount-options");
    const QString seen = m_dir.filePath("mount-options-seen");
    QFile::remove(seen);
    QVERIFY(QDir().mkpath(tools));
    QVERIFY(!write_fake_tool(tools, "getstatus", "findmnt -n -o OPTIONS /backup >> '" + seen + "'\necho 'Execution control: disabled'").isEmpty());

    const Run install = zesandbox::run_console({"--skip-env-check", "--install", m_fixture->patch()},
                                               {{"PATH", tools + ':' + qEnvironmentVariable("PATH")}});
    const bool mounted = is_mounted("/backup");

    QVERIFY2(install.status == 0, qPrintable(install.describe()));
    const QStringList options = read_lines(seen);
    QVERIFY2(!options.isEmpty(), qPrintable(install.describe()));
    for (const QString &line : options) {
        const QStringList set = line.split(',');
        QVERIFY2(set.contains("nosuid") && set.contains("nodev") && set.contains("noexec"), qPrintable(line));
    }
    QVERIFY(!mounted);
}

void TestZePilexBackupSafetySandbox::partitionTheTableHandsToUsersIsRefused_data()
{
    QTest::addColumn<QString>("option");
    // Any user may unmount it under root's running backup, whoever mounted it.
    QTest::newRow("users") << "users";
    QTest::newRow("user") << "user";
    QTest::newRow("owner") << "owner";
    QTest::newRow("group") << "group";
}

// The table lets users mount or unmount the backup partition: root's disk or not, it is no
// place for root's backups, and the installation is refused before anything changes.
void TestZePilexBackupSafetySandbox::partitionTheTableHandsToUsersIsRefused()
{
    QFETCH(QString, option);
    const QString device = QString::fromLocal8Bit(zesandbox::standard_output("findmnt", {"-n", "-o", "SOURCE", "/backup"})).trimmed();
    const QString uuid = QString::fromLocal8Bit(zesandbox::standard_output("blkid", {"-o", "value", "-s", "UUID", device})).trimmed();
    QVERIFY(!uuid.isEmpty());
    QVERIFY(partition_by_uuid(uuid, "nosuid,nodev,noauto," + option));
    QVERIFY(m_fixture->disk().mount().isEmpty());
    const State before = State::capture();

    const Run install = zesandbox::run_console({"--skip-env-check", "--install", m_fixture->patch()});

    QVERIFY2(install.status != 0
                 && install.output().contains("The backup partition at /backup is refused: the file-system table lets users other "
                                              "than root mount or unmount /backup (option " + option + ")."),
             qPrintable(install.describe()));
    QCOMPARE(entries_of(m_fixture->snapshots()), QStringList());
    const QString differences = before.differences(State::capture());
    QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + install.describe()));
}

// Root keeps, apart from the backup, the proof of what each backup held when it was made: a
// backup changed since (the disk taken to another computer, say) is not restored from, whatever
// its own record says, or that it has none any more.
void TestZePilexBackupSafetySandbox::backupChangedSinceItWasMadeIsNotRestored_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("record removed, a sudoers entry added")
        << QString() << "rm \"$1/.zemo-manifest\" && mkdir -p \"$1/etc/sudoers.d\" && echo 'nobody ALL=(ALL) NOPASSWD: ALL' > \"$1"
               + sudoers_entry + "\""
        << "The backup has lost the record of its contents that it had when root made it: ";
    QTest::newRow("file changed, its size and time kept")
        << QString() << "f=\"$1/etc/zcr-extra/settings.conf\" && touch -r \"$f\" \"$f.time\" && echo ORIGINAL > \"$f\" && touch -r "
                        "\"$f.time\" \"$f\" && rm \"$f.time\""
        << "The backup is not the one root wrote: it was changed after it was made: ";
    QTest::newRow("image replaced by another")
        << QString(ZeConsoleFixture::image_folder)
        << sudoers_image("\"$1.other\"") + " && chmod 0600 \"$1.other\" && mv \"$1.other\" \"$1\""
        << "The backup is not the one root wrote: it was changed after it was made: ";
}

void TestZePilexBackupSafetySandbox::backupChangedSinceItWasMadeIsNotRestored()
{
    QFETCH(QString, location);
    QFETCH(QString, change);
    QFETCH(QString, refusal);
    QStringList arguments{"--skip-env-check", "--install", m_fixture->patch()};
    if (!location.isEmpty())
        arguments << "--backup-savepath" << location;
    const Run install = zesandbox::run_console(arguments);
    QVERIFY2(install.status == 0, qPrintable(install.describe()));
    const QStringList images = entries_of(location);
    const QString backup = location.isEmpty() ? run_directory() + "/data" : location + '/' + images.value(0);
    QVERIFY2(QFileInfo::exists(backup), qPrintable(backup));
    const State installed = State::capture();
    QCOMPARE(zesandbox::command("sh", {"-c", change, "-", backup}), QByteArray());

    const Run restore = zesandbox::run_console({"--restore", patch_uuid});

    QVERIFY2(!QFileInfo::exists(sudoers_entry), qPrintable(restore.describe()));
    QVERIFY2(restore.status == 1 && !restore.output().contains("Successful") && restore.output().contains(refusal + backup),
             qPrintable(restore.describe()));
    const QString differences = installed.differences(State::capture());
    QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + restore.describe()));
}

// A stick the user mounted through the desktop, in their folder of removable media: an image
// of root's there would give the user root's secrets (here /etc/zcr-extra/secret) to read off
// the stick's file, and a backup of their own making to swap in. It is refused before anything
// changes, the disk service's mount and the device each saying why.
void TestZePilexBackupSafetySandbox::backupOnAUsersMediumIsRefused()
{
    make_user_home();
    UserStick stick{QString()};
    QVERIFY(!stick.device().isEmpty());
    const QString mount_point = users_media;
    QVERIFY(QDir().mkpath(mount_point));
    QVERIFY(stick.mount(mount_point));
    QVERIFY(m_fixture->disk().describe_also(stick.device(), mount_point));
    const auto undescribe = qScopeGuard([this] { m_fixture->disk().describe_also(QString(), QString()); });
    QVERIFY(zesandbox::write_file(QLatin1String(ZeConsoleFixture::extra_etc) + "/secret", "root's alone\n"));
    QCOMPARE(::chmod(QFile::encodeName(QLatin1String(ZeConsoleFixture::extra_etc) + "/secret").constData(), 0600), 0);
    const State before = State::capture();

    const Run install = zesandbox::run_console({"--skip-env-check", "--install", m_fixture->patch(), "--backup-savepath", mount_point});

    QCOMPARE(entries_of(mount_point), QStringList{"lost+found"});
    QVERIFY2(install.status != 0
                 && install.output().contains(QStringLiteral("The backup location %1 is refused: the file system at %1 was mounted for a "
                                                             "user by the desktop's disk service (uhelper=udisks2), and a backup there would "
                                                             "hold root's secrets where another user can read them.")
                                                  .arg(mount_point)),
             qPrintable(install.describe()));
    const QString differences = before.differences(State::capture());
    QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + install.describe()));
}

void TestZePilexBackupSafetySandbox::backupOnNtfsIsRootsAloneOrRefused_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("refusal");
    const QString modeless = " keeps no Unix modes of its own, or its mount options open it to other users.";
    // Every file and folder there anybody's to change.
    QTest::newRow("as it comes") << QString() << "The backup folder is not root's alone: /mnt/zentfs (its file system (fuse)" + modeless;
    // chmod succeeds there and changes nothing: the image would be anybody's to read.
    QTest::newRow("open to read") << "umask=022" << "is not root's alone (mode 0755, owner 0): its file system (fuse)" + modeless;
    // The installation's package store is built there too, by dpkg-deb, which wants its folders
    // to show 0755 as they are made: of the options that keep files root's alone, only these do.
    QTest::newRow("modes kept") << "permissions" << QString();
}

// A disk of root's formatted NTFS, mounted by root through ntfs-3g, keeps no Unix modes: what
// its files show comes from the mount options. The image holds root's secrets (here
// /etc/zcr-extra/secret): it is made there only where the options keep it root's alone, and
// otherwise refused before anything changes, saying why.
void TestZePilexBackupSafetySandbox::backupOnNtfsIsRootsAloneOrRefused()
{
    QFETCH(QString, options);
    QFETCH(QString, refusal);
    ZeModelessDisk ntfs(m_dir.filePath("ntfs.img"), "/mnt/zentfs", options);
    QVERIFY2(ntfs.error().isEmpty(), qPrintable(ntfs.error()));
    // As the administrator would: only where modes are kept does this change anything.
    ::chmod(QFile::encodeName(ntfs.mount_point()).constData(), 0755);
    QVERIFY(m_fixture->disk().describe_also(ntfs.device(), ntfs.mount_point(), "ntfs"));
    const auto undescribe = qScopeGuard([this] { m_fixture->disk().describe_also(QString(), QString()); });
    QVERIFY(zesandbox::write_file(QLatin1String(ZeConsoleFixture::extra_etc) + "/secret", "root's alone\n"));
    QCOMPARE(::chmod(QFile::encodeName(QLatin1String(ZeConsoleFixture::extra_etc) + "/secret").constData(), 0600), 0);
    const State before = State::capture();

    const Run install = zesandbox::run_console({"--skip-env-check", "--install", m_fixture->patch(), "--backup-savepath", ntfs.mount_point()});

    const QStringList images = QDir(ntfs.mount_point()).entryList({"*.zeimg"}, QDir::Files | QDir::Hidden);
    if (!refusal.isEmpty()) {
        QVERIFY2(install.status != 0 && install.output().contains(refusal), qPrintable(install.describe()));
        QCOMPARE(images, QStringList());
        const QString differences = before.differences(State::capture());
        QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + install.describe()));
        return;
    }
    QVERIFY2(install.status == 0 && images.size() == 1, qPrintable(install.describe()));
    const QString image = ntfs.mount_point() + '/' + images.first();
    QCOMPARE(zesandbox::mode_of(image) & 077, mode_t(0));
    QVERIFY2(as_nobody("cat -- \"$1\" > /dev/null", {image}) != 0, "the user read root's backup image");
}

// The record of an earlier version's installation names an image on the user's stick, which the
// user has replaced with one of their own, marked root's on their file system: the rollback does
// not read it.
void TestZePilexBackupSafetySandbox::restoreFromAUsersMediumIsRefused()
{
    make_user_home();
    const QString image_name = QStringLiteral("pmu-backup-0123456789abcdef0123456789abcdef.zeimg");
    const QString own = user_home + "/own.sqfs";
    UserStick stick(sudoers_image(own) + " && " + plant_as_root(own, image_name, "0100600"));
    QVERIFY(!stick.device().isEmpty());
    const QString mount_point = users_media;
    QVERIFY(QDir().mkpath(mount_point));
    QVERIFY(stick.mount(mount_point));
    QVERIFY(QFileInfo::exists(mount_point + '/' + image_name));
    const QString record = QStringLiteral("name=Crash fixture\nversion=1.0\nuuid=%1\ntype=BAT_SecurityFixPatch\nformat=BTT_Native\nsize=1KB\n"
                                          "publishdatetime=2025-01-01 10:00:00.000\ninstalldatetime=2025-01-02 10:00:00.000\n"
                                          "backupsavepath=%2\nlogsavepath=#\nreportsavepath=#\nlasterror=\nwhatsnew=\n")
                               .arg(patch_uuid, mount_point + '/' + image_name);
    QVERIFY(zesandbox::write_file(ZeDefine::instance()->patchinfo_path(), record.toUtf8()));
    const State before = State::capture();

    const Run restore = zesandbox::run_console({"--restore", patch_uuid});

    QVERIFY2(!QFileInfo::exists(sudoers_entry), qPrintable(restore.describe()));
    QVERIFY2(restore.status == 1 && !restore.output().contains("Successful")
                 && restore.output().contains(QStringLiteral("The backup %1 is refused: the file system at %1 was mounted for a user by "
                                                             "the desktop's disk service (uhelper=udisks2), so the backup may not be the "
                                                             "one root wrote.")
                                                  .arg(mount_point)),
             qPrintable(restore.describe()));
    const QString differences = before.differences(State::capture());
    QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + restore.describe()));
}

QTEST_GUILESS_MAIN(TestZePilexBackupSafetySandbox)
#include "tst_zepilexbackupsafety_sandbox.moc"
