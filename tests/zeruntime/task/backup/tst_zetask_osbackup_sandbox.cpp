#include "support/zefaketool.h"
#include "support/zesandboxsystem.h"
#include "support/zesilentfuse.h"
#include "support/zesmalldpkgdatabase.h"
#include "task/backup/zebackupseal.h"
#include "task/backup/zetask_osbackup.h"
#include "task/backup/zetask_osbackup_p.h"
#include "zedefine.h"
#include "zeruntime.h"
#include "zeutility.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QResource>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <memory>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

using zemo::ZeMetaType;
using zemo::ZeTask_OsBackup;
using zesandbox::file_content;
using zesandbox::write_file;

Q_DECLARE_METATYPE(ZeMetaType::BackupAction)

namespace {

const QString backup_mount = QStringLiteral("/backup");
const QString custom_mount = QStringLiteral("/media/ze custom");
const QString tree = QStringLiteral("/srv/zetree");
const QString security_fs = QStringLiteral("/sys/kernel/security");
const QString file_protection = QStringLiteral("/sys/kernel/security/drsec/fpro");
const QString nosign_marker = QStringLiteral("/etc/drsec/tmp/nosign");
const QString signing_tool = QStringLiteral("/usr/bin/dravisigntool");
const QString snapshot_list = QStringLiteral("/backup/snapshots/backuplist.xml");
const QString history_file = QStringLiteral("/etc/.patchinfo");

const QString recorder = QStringLiteral("{ printf '%s' \"$(basename \"$0\")\"; for a in \"$@\"; do printf ' <%s>' \"$a\"; done; echo; } "
                                        ">>\"$ZE_FAKE_RECORD\"");

struct Outcome
{
    int code = 0;
    QString message;
    QString suggestion;
    QStringList logs;
    bool restored_packages = false;
    bool restored_without_deleting = false;
};

Outcome run_task(ZeMetaType::BackupAction action, const QString &path, const QMap<QString, bool> &extra,
                 const std::function<void(ZeTask_OsBackup &)> &configure = {})
{
    ZeTask_OsBackup task(action, path);
    task.set_extra_only(true);
    task.set_extra_filepaths(extra);
    if (configure)
        configure(task);
    task.start();
    Outcome outcome;
    if (!task.wait(300000)) {
        outcome.code = 1;
        return outcome;
    }
    outcome.code = task.code();
    outcome.message = task.message();
    outcome.suggestion = task.suggestion();
    for (const zemo::ZeTaskLog &entry : task.logs())
        outcome.logs << entry.text;
    outcome.restored_packages = task.restored_packages();
    outcome.restored_without_deleting = task.restored_without_deleting();
    return outcome;
}

QString describe(const Outcome &outcome)
{
    return QStringLiteral("code %1: %2 / %3\n%4").arg(outcome.code).arg(outcome.message, outcome.suggestion, outcome.logs.join('\n'));
}

ino_t inode_of(const QString &path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

QString human(quint64 bytes, bool kib = false)
{
    const QPair<double, QString> size = kib ? zemo::ZeDefine::instance()->human_size_from_kib(double(bytes))
                                            : zemo::ZeDefine::instance()->human_size_from_bytes(double(bytes));
    return QString::number(size.first, 'f', 2) + size.second;
}

quint64 available_kib(const QString &path)
{
    const QStringList lines = QString::fromLocal8Bit(zesandbox::standard_output("df", {"-k", "--output=avail", path})).split('\n', Qt::SkipEmptyParts);
    return lines.size() == 2 ? lines.at(1).trimmed().toULongLong() : 0;
}

quint64 tree_bytes(const QString &root)
{
    quint64 total = 0;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += quint64(it.fileInfo().size());
    }
    return total;
}

// What a first snapshot of the tree takes on the file system at path: its bytes, and a block for
// every entry it creates (the tree itself, everything below it and the directories above it).
quint64 snapshot_room(const QString &root, const QString &path)
{
    quint64 entries = quint64(root.count('/'));
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++entries;
    }
    struct statvfs room;
    return ::statvfs(QFile::encodeName(path).constData(), &room) == 0 ? tree_bytes(root) + entries * room.f_frsize : 0;
}

bool mounted_below(const QString &prefix)
{
    return QString::fromLocal8Bit(file_content(QStringLiteral("/proc/self/mountinfo"))).contains(prefix);
}

bool run_dpkg(const QStringList &arguments)
{
    QProcess dpkg;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DEBIAN_FRONTEND", "noninteractive");
    dpkg.setProcessEnvironment(environment);
    dpkg.start("dpkg", arguments);
    return dpkg.waitForFinished(120000) && dpkg.exitStatus() == QProcess::NormalExit && dpkg.exitCode() == 0;
}

QString installed_version(const QString &package)
{
    int status = 0;
    const QString version = QString::fromLocal8Bit(zesandbox::standard_output("dpkg-query", {"-W", "-f=${Version}", package}, &status));
    return status == 0 ? version : QString();
}

// A package built from the files given (path -> content); names under "DEBIAN/" are its control
// files, maintainer scripts made executable.
QString build_package(const QString &directory, const QString &name, const QString &version,
                      const QMap<QString, QByteArray> &files)
{
    const QString root = directory + "/" + name + "-" + version;
    QDir(root).removeRecursively();
    const QByteArray control = QStringLiteral("Package: %1\nVersion: %2\nArchitecture: all\nMaintainer: Test "
                                              "<test@example.invalid>\nDescription: backup fixture\n")
                                   .arg(name, version)
                                   .toUtf8();
    if (!write_file(root + "/DEBIAN/control", control))
        return QString();
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (!write_file(root + "/" + it.key(), it.value()))
            return QString();
        if (it.key().startsWith("DEBIAN/") && it.key() != "DEBIAN/templates")
            QFile::setPermissions(root + "/" + it.key(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                                             | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    }
    const QString deb = directory + "/" + name + "_" + version + "_all.deb";
    int status = 0;
    zesandbox::standard_output("dpkg-deb", {"--root-owner-group", "--build", root, deb}, &status);
    return status == 0 ? deb : QString();
}

// Puts a package store into the backup as an installation does: made beside it, then moved in
// and added to its record, so that the backup stays the one root wrote.
bool add_package_store(const QString &backup, const QMap<QString, QByteArray> &files)
{
    const QString staging = backup + QStringLiteral(".store");
    if (!QDir(staging).removeRecursively() || !QDir().mkpath(staging))
        return false;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (!write_file(staging + '/' + it.key(), it.value()))
            return false;
    }
    QString message;
    QString suggestion;
    return ZeTask_OsBackup::admit_package_store(staging, backup, message, suggestion)
           && QDir().rename(staging, backup + QStringLiteral("/.zemo-package"))
           && ZeTask_OsBackup::record_package_store(backup, message, suggestion);
}

// Lets go the loop devices over the image, and no other: the host's devices are shared.
void detach_loops_over(const QString &image)
{
    const QStringList devices =
        QString::fromLocal8Bit(zesandbox::standard_output("losetup", {"--noheadings", "--output", "NAME", "--associated", image}))
            .split('\n', Qt::SkipEmptyParts);
    for (const QString &device : devices)
        zesandbox::standard_output("losetup", {"--detach", device.trimmed()});
}

} // namespace

// Backs fixture trees up onto a loop-mounted ext4 image at /backup and a second one at a custom
// location whose name holds a blank, with the real rsync and mksquashfs. lsblk reports no file
// system types here, so a fake one describes the custom device; the security module is fake
// tools and files.
class TestZeTaskOsBackupSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void actionOutsideTheTableOpensNothing();
    void missingDefaultPartitionEndsBeforeTheWindow();
    void defaultPartitionIsMountedFromAKeyedFstabSource();
    void deviceThatNeverAnswersTheProbeIsLeftOut();
    void partitionOthersControlIsNotUsed_data();
    void partitionOthersControlIsNotUsed();
    void probeMeasuresWithRsyncAndTheFileSystem();
    void probeComparesSizesExactly();
    void carriedCopyRunsFromAPrivateDirectory();
    void customLocationChecks_data();
    void customLocationChecks();
    void squashfsImageAtACustomLocation();
    void squashfsTargetMustBeAnImageName();
    void imageThatCannotTakeItsRecordIsNoBackup();
    void secondSnapshotHardLinksUnchangedFiles();
    void destinationInsideASourceIsNotCopiedIntoItself();
    void stopRequestClosesEverything_data();
    void stopRequestClosesEverything();
    void restoreBringsPackagesAndTreesBack_data();
    void restoreBringsPackagesAndTreesBack();
    void failedRestoreKeepsTheBackup();
    void restoreEdgeCases_data();
    void restoreEdgeCases();
    void restoreRefusesAnUntrustedBackup_data();
    void restoreRefusesAnUntrustedBackup();
    void backupFoundMissingStaysMissing();
    void backupInsideItsOwnSourceOutlivesAFailedRestore_data();
    void backupInsideItsOwnSourceOutlivesAFailedRestore();
    void snapshotOnAFileSystemThatIgnoresOwnersFails_data();
    void snapshotOnAFileSystemThatIgnoresOwnersFails();
    void recordDatesTheCopyASecondEarly();
    void restoreWithoutAUsableRecordBringsBackAllItHolds_data();
    void restoreWithoutAUsableRecordBringsBackAllItHolds();
    void usersMountAmongTheSourcesIsLeftAlone_data();
    void usersMountAmongTheSourcesIsLeftAlone();
    void restoreBringsBackContentWhateverItsSizeAndTime_data();
    void restoreBringsBackContentWhateverItsSizeAndTime();
    void symlinkedSourceComesBackAsALink_data();
    void symlinkedSourceComesBackAsALink();
    void restoreFailsWhenThePackagesCannotBeTakenBack_data();
    void restoreFailsWhenThePackagesCannotBeTakenBack();
    void incompleteBackupNamesTheCause_data();
    void incompleteBackupNamesTheCause();
    void cleanRemovesOnlyBackups_data();
    void cleanRemovesOnlyBackups();
    void cutDeletionKeepsTheRecordLast();

private:
    void expect_window_closed();
    void build_packages();

    QString m_fixture_v1;
    QString m_fixture_v2;
    QString m_new_package;

    QTemporaryDir m_work;
    QString m_record;
    QString m_backup_image;
    QString m_backup_device;
    QString m_custom_device;
};

void TestZeTaskOsBackupSandbox::initTestCase()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QSKIP("mounts images and writes system paths: runs only inside tests/sandbox.sh");
    // Read once, when the definitions are first asked; long enough for a busy machine's probes.
    qputenv("ZEPILEX_TEST_DEVICE_PROBE_WAIT_MSECS", "10000");
    qputenv("ZEPILEX_TEST_KILL_WAIT_MSECS", "2000");
    QVERIFY(m_work.isValid());
    const QString tools = m_work.filePath("tools");
    QVERIFY(QDir().mkpath(tools));
    m_record = m_work.filePath("calls");
    qputenv("ZE_FAKE_RECORD", QFile::encodeName(m_record));

    // The security module: its switch file on a private security file system, its tools on PATH.
    QCOMPARE(::mount("zesecurityfs", QFile::encodeName(security_fs).constData(), "tmpfs", 0, "mode=0755"), 0);
    QVERIFY(!write_fake_tool(tools, "getstatus", recorder + "\necho 'Execution control: enabled'").isEmpty());
    QVERIFY(!write_fake_tool(tools, "setstatus", recorder).isEmpty());

    m_backup_image = m_work.filePath("backup.ext4");
    const QString custom_image = m_work.filePath("custom.ext4");
    for (const QString &image : {m_backup_image, custom_image}) {
        int status = 0;
        zesandbox::standard_output("truncate", {"-s", "96M", image}, &status);
        QCOMPARE(status, 0);
        // A backup disk is root's alone: nobody else reads root's backups off its image.
        QCOMPARE(::chmod(QFile::encodeName(image).constData(), 0600), 0);
        zesandbox::standard_output("mkfs.ext4", {"-q", "-F", image}, &status);
        QCOMPARE(status, 0);
    }
    QVERIFY(QDir().mkpath(backup_mount));
    QVERIFY(QDir().mkpath(custom_mount));
    int status = 0;
    zesandbox::standard_output("mount", {"-o", "loop", m_backup_image, backup_mount}, &status);
    QCOMPARE(status, 0);
    zesandbox::standard_output("mount", {"-o", "loop", custom_image, custom_mount}, &status);
    QCOMPARE(status, 0);
    m_backup_device = QString::fromLocal8Bit(zesandbox::standard_output("findmnt", {"-n", "-o", "SOURCE", backup_mount})).trimmed();
    m_custom_device = QString::fromLocal8Bit(zesandbox::standard_output("findmnt", {"-n", "-o", "SOURCE", custom_mount})).trimmed();
    QVERIFY(m_custom_device.startsWith("/dev/loop"));

    const QString lsblk = QStringLiteral(
        "cat <<EOF\n{\"blockdevices\": [\n"
        " {\"label\":null, \"type\":\"loop\", \"fstype\":\"ext4\", \"path\":\"%1\", \"mountpoint\":\"/backup\", \"uuid\":\"0000-fake\", "
        "\"ro\":false, \"rm\":false, \"hotplug\":false},\n"
        " {\"label\":null, \"type\":\"loop\", \"fstype\":\"${ZE_FAKE_FSTYPE:-ext4}\", \"path\":\"%2\", \"mountpoint\":\"%3\", "
        "\"uuid\":\"0000-fake\", \"ro\":false, \"rm\":false, \"hotplug\":false}\n]}\nEOF")
                                 .arg(m_backup_device, m_custom_device, custom_mount);
    QVERIFY(!write_fake_tool(tools, "lsblk", lsblk).isEmpty());
    prepend_to_path(tools);
}

void TestZeTaskOsBackupSandbox::init()
{
    QFile::remove(m_record);
    QVERIFY(QDir().mkpath(QFileInfo(nosign_marker).path()));
    QVERIFY(write_file(signing_tool, "tool"));
    QVERIFY(write_file(file_protection, "1"));
    QVERIFY(write_file(tree + "/a", QByteArray(1000, 'a')));
    QVERIFY(write_file(tree + "/sub/b", QByteArray(2000, 'b')));
    QVERIFY(write_file(tree + "/sub/.c", QByteArray(50000, 'c')));
}

void TestZeTaskOsBackupSandbox::cleanup()
{
    QDir(tree).removeRecursively();
    for (const QString &dir : QDir(backup_mount).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (dir != QLatin1String("lost+found"))
            QDir(backup_mount + '/' + dir).removeRecursively();
    }
    for (const QString &dir : QDir(custom_mount).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (dir != QLatin1String("lost+found"))
            QDir(custom_mount + '/' + dir).removeRecursively();
    }
    QFile::remove(history_file);
    qunsetenv("ZE_FAKE_FSTYPE");
}

void TestZeTaskOsBackupSandbox::cleanupTestCase()
{
    // Loop devices outlive the sandbox's mount namespace: the images are let go explicitly.
    zesandbox::standard_output("umount", {custom_mount});
    zesandbox::standard_output("umount", {backup_mount});
    detach_loops_over(m_backup_image);
}

void TestZeTaskOsBackupSandbox::expect_window_closed()
{
    const QStringList calls = read_lines(m_record);
    QCOMPARE(calls, (QStringList{"getstatus", "setstatus <disable>", "setstatus <enable>"}));
    QCOMPARE(file_content(file_protection), QByteArray("1"));
    QVERIFY(!QFile::exists(nosign_marker));
    QCOMPARE(file_content(signing_tool), QByteArray("tool"));
}

void TestZeTaskOsBackupSandbox::actionOutsideTheTableOpensNothing()
{
    const Outcome outcome = run_task(static_cast<ZeMetaType::BackupAction>(42), "/var/tmp/zebackup", {});
    QCOMPARE(outcome.code, -2);
    QCOMPARE(outcome.message, QStringLiteral("Internal error: program to which the process points is missing."));
    QVERIFY(read_lines(m_record).isEmpty());
}

void TestZeTaskOsBackupSandbox::missingDefaultPartitionEndsBeforeTheWindow()
{
    QVERIFY(write_file("/etc/fstab", "# nothing for the backup partition\n"));
    int status = 0;
    zesandbox::standard_output("umount", {backup_mount}, &status);
    QCOMPARE(status, 0);
    const Outcome missing = run_task(ZeMetaType::BA_Backup, "/backup/zemo-snapshots/one", {{tree, true}});
    QVERIFY(write_file("/etc/fstab", "/dev/vdz9 /backup ext4 defaults 0 2\n"));
    const Outcome plain_device = run_task(ZeMetaType::BA_Probe, "/backup/", {{tree, true}});
    zesandbox::standard_output("mount", {"-o", "loop", m_backup_image, backup_mount}, &status);
    QCOMPARE(status, 0);
    m_backup_device = QString::fromLocal8Bit(zesandbox::standard_output("findmnt", {"-n", "-o", "SOURCE", backup_mount})).trimmed();

    QCOMPARE(missing.code, -1);
    QCOMPARE(missing.message, QStringLiteral("Unable to initialize system default backup partition: No default backup partition in "
                                             "the system or other errors."));
    QCOMPARE(plain_device.code, -1);
    QCOMPARE(plain_device.message, QStringLiteral("Unable to initialize system default backup partition: Backup partition is not "
                                                  "properly configured."));
    QVERIFY(read_lines(m_record).isEmpty());
}

void TestZeTaskOsBackupSandbox::defaultPartitionIsMountedFromAKeyedFstabSource()
{
    const QString uuid = QString::fromLocal8Bit(zesandbox::standard_output("blkid", {"-o", "value", "-s", "UUID", m_backup_image})).trimmed();
    QVERIFY(!uuid.isEmpty());
    int status = 0;
    zesandbox::standard_output("umount", {backup_mount}, &status);
    QCOMPARE(status, 0);
    // Unmounting released the loop device; the keyed source needs one to find the file system on.
    m_backup_device = QString::fromLocal8Bit(zesandbox::standard_output("losetup", {"-f", "--show", m_backup_image})).trimmed();
    // Whatever the table says, nothing on the backup partition runs, opens a device or gains rights.
    QVERIFY(write_file("/etc/fstab", QStringLiteral("UUID=%1 /backup ext4 defaults,suid,dev,exec 0 2\n").arg(uuid).toUtf8()));

    const Outcome outcome = run_task(ZeMetaType::BA_MountBackupPartition, "/var/tmp/elsewhere", {});
    QCOMPARE(outcome.code, 0);
    QCOMPARE(QString::fromLocal8Bit(zesandbox::standard_output("findmnt", {"-n", "-o", "SOURCE", backup_mount})).trimmed(), m_backup_device);
    const QStringList options = QString::fromLocal8Bit(zesandbox::standard_output("findmnt", {"-n", "-o", "OPTIONS", backup_mount}))
                                    .trimmed()
                                    .split(',');
    QVERIFY2(options.contains("nosuid") && options.contains("nodev") && options.contains("noexec"), qPrintable(options.join(',')));
    expect_window_closed();

    // The program leaves the partition as it found it when it ends.
    zemo::ZeRuntime::instance()->clean_temporary_resources();
    const bool unmounted = !mounted_below(QStringLiteral(" /backup "));
    zesandbox::standard_output("mount", {m_backup_device, backup_mount}, &status);
    QCOMPARE(status, 0);
    QVERIFY(unmounted);
}

// A device never answers blkid (a loop device over a file on a user's FUSE mount would not):
// its probe waits in the kernel, past SIGKILL, on a FUSE mount of the user's that never
// answers. It is left behind and named, and the partition is found on the other devices all
// the same.
void TestZeTaskOsBackupSandbox::deviceThatNeverAnswersTheProbeIsLeftOut()
{
    const QString uuid = QString::fromLocal8Bit(zesandbox::standard_output("blkid", {"-o", "value", "-s", "UUID", m_backup_image})).trimmed();
    const QString blkid = QStandardPaths::findExecutable("blkid");
    QVERIFY(!uuid.isEmpty() && !blkid.isEmpty());
    int status = 0;
    zesandbox::standard_output("umount", {backup_mount}, &status);
    QCOMPARE(status, 0);
    // One device carries the partition: a loop device an earlier test attached goes. The silent
    // device is a spare loop device of its own, never the one that carries the partition.
    detach_loops_over(m_backup_image);
    m_backup_device = QString::fromLocal8Bit(zesandbox::standard_output("losetup", {"-f", "--show", m_backup_image})).trimmed();
    const QString spare = m_work.filePath("spare.img");
    zesandbox::standard_output("truncate", {"-s", "1M", spare}, &status);
    QCOMPARE(status, 0);
    const QString hung = QString::fromLocal8Bit(zesandbox::standard_output("losetup", {"-f", "--show", spare})).trimmed();
    QVERIFY2(!hung.isEmpty() && hung != m_backup_device, qPrintable(hung + " beside " + m_backup_device));
    const QString silent = m_work.filePath("silent");
    QVERIFY(QDir().mkpath(silent));
    ZeSilentFuse mount(silent, 65534, 65534);
    QVERIFY2(mount.is_mounted(), qPrintable(mount.error()));
    const QString tools = m_work.filePath("hung-tools");
    const QString path = QString::fromLocal8Bit(qgetenv("PATH"));
    QVERIFY(QDir().mkpath(tools));
    QVERIFY(!write_fake_tool(tools, "blkid",
                             QStringLiteral("for a in \"$@\"; do last=$a; done\n"
                                            "[ \"$last\" = %1 ] && exec stat -- %2/anything\n"
                                            "exec %3 \"$@\"\n")
                                 .arg(hung, silent, blkid))
                 .isEmpty());
    prepend_to_path(tools);
    QVERIFY(write_file("/etc/fstab", QStringLiteral("UUID=%1 /backup ext4 defaults 0 2\n").arg(uuid).toUtf8()));

    Outcome outcome;
    QVERIFY2(mount.ends_within([&outcome] { outcome = run_task(ZeMetaType::BA_MountBackupPartition, "/var/tmp/elsewhere", {}); }),
             "the probe held the task up");
    mount.stop();
    qputenv("PATH", path.toLocal8Bit());
    detach_loops_over(spare);
    zemo::ZeRuntime::instance()->clean_temporary_resources();
    zesandbox::standard_output("mount", {m_backup_device, backup_mount}, &status);
    QCOMPARE(status, 0);
    QVERIFY2(outcome.code == 0, qPrintable(describe(outcome)));
    const QString logs = outcome.logs.join('\n');
    QVERIFY2(logs.contains(hung + " did not answer the probe for the backup partition within 10 seconds and was left out."), qPrintable(logs));
    QVERIFY2(logs.contains(QRegularExpression("blkid \\(process [0-9]+\\) did not end when it was killed")), qPrintable(logs));
}

// The backup partition named by its uuid is used only from a fixed disk of root's: here loop
// devices over files, the only devices one can attach in the throwaway root.
void TestZeTaskOsBackupSandbox::partitionOthersControlIsNotUsed_data()
{
    QTest::addColumn<QString>("medium");
    QTest::newRow("image others may read") << "readable";
    QTest::newRow("image its group may read") << "group-readable";
    QTest::newRow("image of a user's") << "user's";
    QTest::newRow("second device with the same uuid") << "clone";
    QTest::newRow("mounted already from a user's image") << "mounted";
}

void TestZeTaskOsBackupSandbox::partitionOthersControlIsNotUsed()
{
    QFETCH(QString, medium);
    const QString uuid = QString::fromLocal8Bit(zesandbox::standard_output("blkid", {"-o", "value", "-s", "UUID", m_backup_image})).trimmed();
    QVERIFY(!uuid.isEmpty());
    int status = 0;
    zesandbox::standard_output("umount", {backup_mount}, &status);
    QCOMPARE(status, 0);
    // A device attached by an earlier test stays after the unmount and would carry the uuid too.
    detach_loops_over(m_backup_image);
    QStringList attached;
    // Loop devices are the host's: every one attached here goes, whatever the outcome.
    const auto restore = qScopeGuard([&] {
        zesandbox::standard_output("umount", {backup_mount});
        for (const QString &device : qAsConst(attached))
            zesandbox::standard_output("losetup", {"-d", device});
        ::chown(QFile::encodeName(m_backup_image).constData(), 0, 0);
        ::chmod(QFile::encodeName(m_backup_image).constData(), 0600);
        zesandbox::standard_output("mount", {"-o", "loop", m_backup_image, backup_mount});
        m_backup_device = QString::fromLocal8Bit(zesandbox::standard_output("findmnt", {"-n", "-o", "SOURCE", backup_mount})).trimmed();
    });
    if (medium == "readable" || medium == "group-readable")
        QCOMPARE(::chmod(QFile::encodeName(m_backup_image).constData(), medium == "readable" ? 0644 : 0640), 0);
    if (medium == "user's" || medium == "mounted")
        QCOMPARE(::chown(QFile::encodeName(m_backup_image).constData(), 65534, 65534), 0);
    const QString clone = m_work.filePath("clone.ext4");
    if (medium == "clone") {
        zesandbox::standard_output("cp", {"--sparse=always", "--", m_backup_image, clone}, &status);
        QCOMPARE(status, 0);
    }
    for (const QString &image : medium == "clone" ? QStringList{m_backup_image, clone} : QStringList{m_backup_image}) {
        attached << QString::fromLocal8Bit(zesandbox::standard_output("losetup", {"-f", "--show", image})).trimmed();
        QVERIFY(attached.last().startsWith("/dev/loop"));
    }
    if (medium == "mounted") {
        zesandbox::standard_output("mount", {attached.first(), backup_mount}, &status);
        QCOMPARE(status, 0);
    }
    QVERIFY(write_file("/etc/fstab", QStringLiteral("UUID=%1 /backup ext4 nosuid,nodev,noauto 0 2\n").arg(uuid).toUtf8()));

    const Outcome outcome = run_task(ZeMetaType::BA_Probe, "/backup/zemo-snapshots/probe", {{tree, true}});
    const bool mounted = mounted_below(QStringLiteral(" /backup "));
    QFile::remove(clone);

    QVERIFY2(outcome.code == -1, qPrintable(describe(outcome)));
    const QString refused = QStringLiteral("Unable to initialize system default backup partition: The backup partition %1 is refused: ")
                                .arg(medium == "mounted" ? attached.first() : "UUID=" + uuid);
    if (medium == "clone") {
        QVERIFY2(outcome.message.startsWith(refused + "more than one device carries it (") && outcome.message.contains(attached.first())
                     && outcome.message.contains(attached.last()),
                 qPrintable(outcome.message));
    } else {
        QCOMPARE(outcome.message, refused + QStringLiteral("%1 is a loop device over %2, a file that is not root's alone.")
                                                .arg(attached.first(), m_backup_image));
    }
    QCOMPARE(mounted, medium == "mounted");
    QVERIFY(read_lines(m_record).isEmpty());
}

void TestZeTaskOsBackupSandbox::probeMeasuresWithRsyncAndTheFileSystem()
{
    QCOMPARE(tree_bytes(tree), quint64(53000));
    const quint64 needed = snapshot_room(tree, backup_mount);

    // A path of the patch's list that is not absolute is passed over, not a reason to fail.
    const Outcome on_partition =
        run_task(ZeMetaType::BA_Probe, "/backup/zemo-snapshots/probe", {{tree, true}, {"srv/relative", true}});
    QVERIFY2(on_partition.code == 0, qPrintable(describe(on_partition)));
    QVERIFY(on_partition.logs.contains("Skipping an extra backup path that is not a plain absolute path: srv/relative"));
    QVERIFY(on_partition.logs.contains("The space needed for backup is: " + human(needed)));
    QVERIFY(on_partition.logs.contains("The space left in the partition is: " + human(available_kib(backup_mount), true)));
    expect_window_closed();

    // Outside /backup the location itself is measured, blanks and all.
    const QString location = custom_mount + "/target dir";
    QVERIFY(QDir().mkpath(location));
    const Outcome custom = run_task(ZeMetaType::BA_Probe, location, {{tree, true}});
    QVERIFY2(custom.code == 0, qPrintable(describe(custom)));
    QVERIFY(custom.logs.contains("The space needed for backup is: " + human(snapshot_room(tree, location))));
    QVERIFY(custom.logs.contains("The space left in the partition is: " + human(available_kib(location), true)));
}

void TestZeTaskOsBackupSandbox::probeComparesSizesExactly()
{
    const quint64 room = available_kib(backup_mount) * 1024 - snapshot_room(tree, backup_mount);
    const auto reserve = [](quint64 bytes) { return [bytes](ZeTask_OsBackup &task) { task.set_reserved_space(bytes); }; };

    const Outcome equal = run_task(ZeMetaType::BA_Probe, "/backup/zemo-snapshots/x", {{tree, true}}, reserve(room));
    QVERIFY2(equal.code == 0, qPrintable(describe(equal)));
    const Outcome short_by_one = run_task(ZeMetaType::BA_Probe, "/backup/zemo-snapshots/x", {{tree, true}}, reserve(room + 1));
    QCOMPARE(short_by_one.code, -3);
    QCOMPARE(short_by_one.message,
             QStringLiteral("There is not enough backup space in the current location, please select another backup location"));
    QCOMPARE(short_by_one.suggestion, QStringLiteral("/backup/"));
}

void TestZeTaskOsBackupSandbox::carriedCopyRunsFromAPrivateDirectory()
{
    const zemo::ZeDefine *define = zemo::ZeDefine::instance();
    const ZeMetaType::ArchType arch = define->arch_type_from_string(zemo::processor_architecture());
    if (arch == ZeMetaType::AT_Any || arch == ZeMetaType::AT_Other)
        QSKIP("no copy is carried for this processor");
    // The program carries no prebuilt tools; a resource registered here stands for one.
    const QString staging = m_work.filePath("carried");
    QVERIFY(QDir().mkpath(staging));
    const QString name = "rsync-" + define->arch_type_name(arch);
    // rsync runs with nothing of our environment: the record's path is written into the script.
    QVERIFY(!write_fake_tool(staging, name,
                             QStringLiteral("echo \"$0 $(stat -c %a \"$(dirname \"$0\")\") $(stat -c %a \"$0\")\" >>'%1'\n"
                                            "exec /usr/bin/rsync \"$@\"")
                                 .arg(m_record))
                 .isEmpty());
    QVERIFY(write_file(staging + "/tools.qrc", QStringLiteral("<RCC><qresource prefix=\"/zemo/resource\"><file alias=\"rsync/%1\">%1"
                                                              "</file></qresource></RCC>")
                                                   .arg(name)
                                                   .toUtf8()));
    int status = 0;
    zesandbox::standard_output("rcc", {"-binary", staging + "/tools.qrc", "-o", staging + "/tools.rcc"}, &status);
    QCOMPARE(status, 0);
    QVERIFY(QResource::registerResource(staging + "/tools.rcc"));
    const Outcome outcome = run_task(ZeMetaType::BA_Probe, "/backup/zemo-snapshots/p", {{tree, true}});
    QResource::unregisterResource(staging + "/tools.rcc");
    QVERIFY2(outcome.code == 0, qPrintable(describe(outcome)));

    const QStringList runs = read_lines(m_record).filter("rsync-zemo");
    QCOMPARE(runs.size(), 1);
    const QStringList fields = runs.first().split(' ');
    // Root's work lies in root's own work directory.
    QVERIFY2(fields.at(0).startsWith(QDir(zemo::ZeDefine::instance()->root_work_dir()).filePath("zemo-osbackup-")), qPrintable(fields.at(0)));
    QCOMPARE(fields.mid(1), (QStringList{"700", "755"}));
    QVERIFY(!QFileInfo::exists(QFileInfo(fields.at(0)).path()));
}

void TestZeTaskOsBackupSandbox::customLocationChecks_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("fstype");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("suggestion");
    const QString target = custom_mount + "/target";
    QTest::newRow("ext4 device") << target << "ext4" << false << 0 << QString() << QString();
    QTest::newRow("NTFS device named in capitals") << target << "NTFS" << false << 0 << QString() << QString();
    QTest::newRow("vfat device") << target << "vfat" << false << -3
                                 << "The file system type of the device on which the directory resides is not supported"
                                 << "The device where the catalog is located uses ext4 and cannot perform or complete the backup "
                                    "process. Please replace the storage device with a exfat/ext3/ext4/ntfs format.";
    QTest::newRow("read-only device") << target << "ext4" << true << -3 << "The selected catalog is read-only"
                                      << "Make sure that the selected directory is writable, and then retry this procedure.";
    QTest::newRow("not on a block device") << "/var/tmp" << "ext4" << false << -3 << "Catalog does not exist or device is not ready"
                                           << "Please check if the selected directory exists, or if the device where the directory "
                                              "is located is mounted correctly, and then retry this procedure.";
    QTest::newRow("missing directory") << custom_mount + "/nowhere" << "ext4" << false << -3
                                       << "Catalog does not exist or device is not ready"
                                       << "Please check if the selected directory exists, or if the device where the directory "
                                          "is located is mounted correctly, and then retry this procedure.";
    QTest::newRow("empty path") << QString() << "ext4" << false << -3 << "Backup path is empty"
                                << "Please specify a backup path and try again.";
}

void TestZeTaskOsBackupSandbox::customLocationChecks()
{
    QFETCH(QString, path);
    QFETCH(QString, fstype);
    QFETCH(bool, readOnly);
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(QString, suggestion);
    QVERIFY(QDir().mkpath(custom_mount + "/target"));
    qputenv("ZE_FAKE_FSTYPE", fstype.toUtf8());
    int status = 0;
    if (readOnly) {
        zesandbox::standard_output("mount", {"-o", "remount,ro", custom_mount}, &status);
        QCOMPARE(status, 0);
    }
    const Outcome outcome = run_task(ZeMetaType::BA_Probe, path, {{tree, true}});
    if (readOnly) {
        zesandbox::standard_output("mount", {"-o", "remount,rw", custom_mount}, &status);
        QCOMPARE(status, 0);
    }
    QVERIFY2(outcome.code == code, qPrintable(describe(outcome)));
    QCOMPARE(outcome.message, message);
    QCOMPARE(outcome.suggestion, suggestion);
}

void TestZeTaskOsBackupSandbox::squashfsImageAtACustomLocation()
{
    // Started through pkexec for a user, the program still keeps the image root's alone.
    qputenv("PKEXEC_UID", "65534");
    const QString image = custom_mount + "/images/system.zeimg";
    QVERIFY(write_file(image, "an older image that must be replaced"));
    const Outcome outcome = run_task(ZeMetaType::BA_CustomBackup, image, {{tree, true}, {tree + "/sub/b", false}});
    qunsetenv("PKEXEC_UID");
    QVERIFY2(outcome.code == 0, qPrintable(describe(outcome)));

    int status = 0;
    QStringList listing = QString::fromLocal8Bit(zesandbox::standard_output("unsquashfs", {"-l", image}, &status)).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(status, 0);
    listing = listing.filter(QRegularExpression("^squashfs-root"));
    QCOMPARE(listing, (QStringList{"squashfs-root", "squashfs-root/.zemo-manifest", "squashfs-root/srv", "squashfs-root/srv/zetree",
                                   "squashfs-root/srv/zetree/a", "squashfs-root/srv/zetree/sub", "squashfs-root/srv/zetree/sub/.c"}));
    // The image records what it holds, for the restore to transfer exactly that.
    const QJsonObject manifest = QJsonDocument::fromJson(zesandbox::standard_output("unsquashfs", {"-cat", image, ".zemo-manifest"})).object();
    QCOMPARE(manifest.value("includes").toVariant().toStringList(), QStringList{tree});
    QVERIFY(manifest.value("excludes").toVariant().toStringList().contains(tree + "/sub/b"));
    struct stat info;
    QCOMPARE(::stat(QFile::encodeName(image).constData(), &info), 0);
    QCOMPARE(info.st_mode & 07777, mode_t(0600));
    QCOMPARE(info.st_uid, uid_t(0));
    QCOMPARE(info.st_gid, gid_t(0));
    QVERIFY(outcome.logs.contains("Backup is complete."));
    expect_window_closed();
}

void TestZeTaskOsBackupSandbox::squashfsTargetMustBeAnImageName()
{
    const QString target = custom_mount + "/images/system.img";
    QVERIFY(write_file(target, "someone's file"));
    const Outcome outcome = run_task(ZeMetaType::BA_CustomBackup, target, {{tree, true}});
    QCOMPARE(outcome.code, -5);
    QCOMPARE(file_content(target), QByteArray("someone's file"));
}

// The record goes into the image once mksquashfs has written it: an image it cannot be added to
// is no backup, and the task says so instead of reporting one made.
void TestZeTaskOsBackupSandbox::imageThatCannotTakeItsRecordIsNoBackup()
{
    const QString tools = m_work.filePath("sealing");
    QVERIFY(QDir().mkpath(tools));
    QVERIFY(!write_fake_tool(tools, "mksquashfs",
                             "case \"$1\" in */.zemo-manifest) echo 'FATAL ERROR: Failed to write to output filesystem' >&2; "
                             "exit 1;; esac\nexec /usr/bin/mksquashfs \"$@\"")
                 .isEmpty());
    const QByteArray path_before = qgetenv("PATH");
    prepend_to_path(tools);
    const QString image = custom_mount + "/images/unsealed.zeimg";
    const Outcome outcome = run_task(ZeMetaType::BA_CustomBackup, image, {{tree, true}});
    qputenv("PATH", path_before);

    QVERIFY2(outcome.code != 0, qPrintable(describe(outcome)));
    QCOMPARE(outcome.message,
             QStringLiteral("The backup is incomplete: some files could not be copied. FATAL ERROR: Failed to write to output filesystem"));
    QVERIFY(!QFileInfo::exists(image));
    QVERIFY(!outcome.logs.contains("Backup is complete."));
}

void TestZeTaskOsBackupSandbox::secondSnapshotHardLinksUnchangedFiles()
{
    const QString first = QStringLiteral("/backup/snapshots/{11111111-1111-1111-1111-111111111111}/data");
    const Outcome made = run_task(ZeMetaType::BA_Backup, first, {{tree, true}});
    QVERIFY2(made.code == 0, qPrintable(describe(made)));
    QCOMPARE(file_content(first + tree + "/sub/.c"), QByteArray(50000, 'c'));
    QVERIFY(made.logs.contains(QStringLiteral("[100.00%] Backing up... (%1 / %1)").arg(human(53000))));

    // Copies with inodes of their own stand for snapshots that must not be linked against.
    for (const QString &uuid : {QStringLiteral("{22222222-2222-2222-2222-222222222222}"),
                                QStringLiteral("{33333333-3333-3333-3333-333333333333}")}) {
        QVERIFY(QDir().mkpath("/backup/snapshots/" + uuid));
        int status = 0;
        zesandbox::standard_output("cp", {"-a", first, "/backup/snapshots/" + uuid + "/data"}, &status);
        QCOMPARE(status, 0);
    }
    QVERIFY(write_file(snapshot_list, "<?xml version=\"1.0\"?>\n<Snapshots>\n"
                                      " <Snapshot><Type>0</Type><Uuid>{11111111-1111-1111-1111-111111111111}</Uuid>"
                                      "<State>backup finished</State><Time>24-01-01 10:00:00</Time></Snapshot>\n"
                                      " <Snapshot><Type>2</Type><Uuid>{22222222-2222-2222-2222-222222222222}</Uuid>"
                                      "<State>backup finished</State><Time>24-01-02 10:00:00</Time></Snapshot>\n"
                                      " <Snapshot><Type>1</Type><Uuid>{33333333-3333-3333-3333-333333333333}</Uuid>"
                                      "<State>backup finished</State><Position>3</Position><Time>24-01-03 10:00:00</Time></Snapshot>\n"
                                      "</Snapshots>\n"));
    QVERIFY(write_file(tree + "/sub/b", "changed"));

    const QString second = QStringLiteral("/backup/zemo-snapshots/second");
    const Outcome linked = run_task(ZeMetaType::BA_Backup, second, {{tree, true}});
    QVERIFY2(linked.code == 0, qPrintable(describe(linked)));
    QCOMPARE(inode_of(second + tree + "/a"), inode_of(first + tree + "/a"));
    QCOMPARE(inode_of(second + tree + "/sub/.c"), inode_of(first + tree + "/sub/.c"));
    QVERIFY(inode_of(second + tree + "/sub/b") != inode_of(first + tree + "/sub/b"));
    QCOMPARE(file_content(second + tree + "/sub/b"), QByteArray("changed"));

    // A newer installation's snapshot in the history wins over the list; a later record whose
    // backup is an image is passed over.
    const QString recorded = QStringLiteral("/backup/zemo-snapshots/recorded");
    int status = 0;
    zesandbox::standard_output("cp", {"-a", second, recorded}, &status);
    QCOMPARE(status, 0);
    QVERIFY(write_file("/backup/zemo-snapshots/later.zeimg", "image"));
    QVERIFY(write_file(history_file, "name=Recorded\nuuid=aaaaaaaa-0000-0000-0000-000000000001\ntype=BAT_SecurityFixPatch\n"
                                     "backupsavepath=/backup/zemo-snapshots/recorded\ninstalldatetime=2025-06-01 10:00:00.000\n\n"
                                     "name=Imaged\nuuid=aaaaaaaa-0000-0000-0000-000000000002\ntype=BAT_SecurityFixPatch\n"
                                     "backupsavepath=/backup/zemo-snapshots/later.zeimg\ninstalldatetime=2025-07-01 10:00:00.000\n"));
    const QString third = QStringLiteral("/backup/zemo-snapshots/third");
    const Outcome from_history = run_task(ZeMetaType::BA_Backup, third, {{tree, true}});
    QVERIFY2(from_history.code == 0, qPrintable(describe(from_history)));
    QCOMPARE(inode_of(third + tree + "/a"), inode_of(recorded + tree + "/a"));
    QVERIFY(inode_of(third + tree + "/a") != inode_of(first + tree + "/a"));
}

void TestZeTaskOsBackupSandbox::destinationInsideASourceIsNotCopiedIntoItself()
{
    const QString source = custom_mount + "/tree";
    QVERIFY(write_file(source + "/file", "data"));
    const QString destination = source + "/snap";
    for (int round = 0; round < 2; ++round) {
        const Outcome outcome = run_task(ZeMetaType::BA_Backup, destination, {{source, true}});
        QVERIFY2(outcome.code == 0, qPrintable(describe(outcome)));
    }
    QCOMPARE(file_content(destination + source + "/file"), QByteArray("data"));
    QVERIFY(!QFileInfo::exists(destination + source + "/snap"));
}

void TestZeTaskOsBackupSandbox::stopRequestClosesEverything_data()
{
    QTest::addColumn<ZeMetaType::BackupAction>("action");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("tool");
    QTest::newRow("snapshot") << ZeMetaType::BA_Backup << "/backup/zemo-snapshots/stopped" << "rsync";
    QTest::newRow("image") << ZeMetaType::BA_CustomBackup << custom_mount + "/images/stopped.zeimg" << "mksquashfs";
    QTest::newRow("restore from an image") << ZeMetaType::BA_Restore << "/backup/images/stopped.zeimg" << "rsync";
}

void TestZeTaskOsBackupSandbox::stopRequestClosesEverything()
{
    QFETCH(ZeMetaType::BackupAction, action);
    QFETCH(QString, path);
    QFETCH(QString, tool);
    // The tool hangs once the probe's dry run is over, until the stop request kills it.
    const QString tools = m_work.filePath("hanging");
    const QString started = m_work.filePath("started");
    QFile::remove(started);
    QVERIFY(QDir().mkpath(tools));
    QVERIFY(!write_fake_tool(tools, tool,
                             QStringLiteral("case \" $* \" in *\" -aAHXrn \"*) exec /usr/bin/rsync \"$@\";; esac\n"
                                            "touch '%1'\nexec sleep 120")
                                 .arg(started))
                 .isEmpty());
    if (action == ZeMetaType::BA_Restore) {
        int status = 0;
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        zesandbox::standard_output("mksquashfs", {tree, path, "-quiet"}, &status);
        QCOMPARE(status, 0);
    }
    const QByteArray path_before = qgetenv("PATH");
    prepend_to_path(tools);

    ZeTask_OsBackup task(action, path);
    task.set_extra_only(true);
    task.set_extra_filepaths({{tree, true}});
    task.start();
    QElapsedTimer clock;
    clock.start();
    while (!QFileInfo::exists(started) && clock.elapsed() < 60000 && !task.isFinished())
        QTest::qWait(50);
    QVERIFY(QFileInfo::exists(started));
    task.quit();
    QVERIFY(task.wait(10000));
    qputenv("PATH", path_before);

    QCOMPARE(task.code(), -254);
    QCOMPARE(task.message(), zemo::ZeDefine::instance()->task_terminated_text());
    QStringList texts;
    for (const zemo::ZeTaskLog &entry : task.logs())
        texts << entry.text;
    QVERIFY(texts.contains("Restore Dravi Security File Protection Configuration."));
    expect_window_closed();
    QVERIFY(!mounted_below(QStringLiteral("zemo-osbackup-")));
    QVERIFY(QDir(zemo::ZeDefine::instance()->root_work_dir())
                .entryList({QStringLiteral("zemo-osbackup-*")}, QDir::AllEntries | QDir::Hidden)
                .isEmpty());
    // The image the stopped run had begun is no backup.
    if (action == ZeMetaType::BA_CustomBackup)
        QVERIFY(!QFileInfo::exists(path));
    if (action == ZeMetaType::BA_Restore)
        QVERIFY(QFileInfo(path).isFile());
}

void TestZeTaskOsBackupSandbox::build_packages()
{
    if (!m_new_package.isEmpty())
        return;
    const QString directory = m_work.filePath("packages");
    m_fixture_v1 = build_package(directory, "zefixture", "1.0", {{"opt/zefixture/data.txt", "v1"}});
    m_fixture_v2 = build_package(directory, "zefixture", "2.0", {{"opt/zefixture/data.txt", "v2"}, {"opt/zefixture/extra.txt", "v2"}});
    // Its purge asks a question that the definitions answer in advance; the answer it gets is
    // kept where the test can read it.
    m_new_package = build_package(
        directory, "zenewpkg", "1.0",
        {{"usr/share/zenewpkg/file", "new"},
         {"DEBIAN/templates", "Template: linux-base/removing-running-kernel\nType: boolean\nDefault: true\n"
                              "Description: fixture question\n"},
         {"DEBIAN/postinst", "#!/bin/sh\nset -e\n. /usr/share/debconf/confmodule\nexit 0\n"},
         {"DEBIAN/postrm", "#!/bin/sh\nset -e\nif [ \"$1\" = purge ]; then\n    . /usr/share/debconf/confmodule\n"
                           "    db_fset linux-base/removing-running-kernel seen false || true\n"
                           "    db_input critical linux-base/removing-running-kernel || true\n    db_go || true\n"
                           "    db_get linux-base/removing-running-kernel\n    echo \"$RET\" > /var/tmp/zenewpkg.answer\n"
                           "    db_purge || true\nfi\n"}});
    QVERIFY(!m_fixture_v1.isEmpty() && !m_fixture_v2.isEmpty() && !m_new_package.isEmpty());
}

void TestZeTaskOsBackupSandbox::restoreBringsPackagesAndTreesBack_data()
{
    QTest::addColumn<ZeMetaType::BackupAction>("action");
    QTest::addColumn<bool>("fromImage");
    QTest::addColumn<QByteArray>("hostname");
    QTest::addColumn<QByteArray>("connection");
    QTest::newRow("snapshot") << ZeMetaType::BA_Restore << false << QByteArray("original-host\n") << QByteArray("psk=before\n");
    QTest::newRow("snapshot, sensitive files kept") << ZeMetaType::BA_RestoreSkipSensitiveFiles << false
                                                    << QByteArray("changed-host\n") << QByteArray("psk=after\n");
    QTest::newRow("image") << ZeMetaType::BA_Restore << true << QByteArray("original-host\n") << QByteArray("psk=before\n");
}

void TestZeTaskOsBackupSandbox::restoreBringsPackagesAndTreesBack()
{
    QFETCH(ZeMetaType::BackupAction, action);
    QFETCH(bool, fromImage);
    QFETCH(QByteArray, hostname);
    QFETCH(QByteArray, connection);
    build_packages();
    run_dpkg({"-P", "zefixture", "zenewpkg"});
    QFile::remove("/var/tmp/zenewpkg.answer");
    QVERIFY(run_dpkg({"-i", m_fixture_v1}));

    const QString trees = QStringLiteral("/srv/zerestore");
    QDir(trees).removeRecursively();
    QVERIFY(write_file(trees + "/keep.txt", "keep"));
    QVERIFY(write_file(trees + "/change.txt", "before"));
    QVERIFY(write_file(trees + "/remove.txt", "remove me"));
    QVERIFY(write_file(trees + "/sub/deep.txt", "deep"));
    QVERIFY(write_file(trees + "/excluded.txt", "excluded before"));
    QVERIFY(write_file("/etc/hostname", "original-host\n"));
    QVERIFY(write_file(history_file, "history before\n"));
    // A file changed since the backup, below a directory the restore keeps as the system has it.
    const QString wifi = QStringLiteral("/etc/NetworkManager/system-connections/zewifi.nmconnection");
    QVERIFY(write_file(wifi, "psk=before\n"));
    // A whole top-level directory among the sources, as the built-in list has them.
    const QMap<QString, bool> extra = {{"/srv/", true}, {trees + "/excluded.txt", false}, {"/etc/hostname", true},
                                       {history_file, true}, {"/opt/zefixture", true}, {"/etc/NetworkManager", true}};

    const QString snapshot = QStringLiteral("/backup/zemo-snapshots/restore");
    const Outcome backup = run_task(ZeMetaType::BA_Backup, snapshot, extra);
    QVERIFY2(backup.code == 0, qPrintable(describe(backup)));
    // What the installation leaves in the backup: the package it added, the one it replaced.
    QVERIFY(add_package_store(snapshot, {{"newpackage.list", "zenewpkg\n\n--admindir=/tmp/elsewhere\n"},
                                         {"zefixture_1.0_all.deb", file_content(m_fixture_v1)}}));
    QString backup_path = snapshot;
    if (fromImage) {
        backup_path = QStringLiteral("/backup/images/system.zeimg");
        const Outcome image = run_task(ZeMetaType::BA_CustomBackup, backup_path, {{snapshot, true}},
                                       [](ZeTask_OsBackup &task) { task.set_keep_as_directory(false); });
        QVERIFY2(image.code == 0, qPrintable(describe(image)));
        QVERIFY(QDir(snapshot).removeRecursively());
    }

    QVERIFY(run_dpkg({"-i", m_fixture_v2, m_new_package}));
    QVERIFY(write_file(trees + "/change.txt", "after"));
    QVERIFY(QFile::remove(trees + "/remove.txt"));
    QVERIFY(write_file(trees + "/added.txt", "added"));
    QVERIFY(write_file(trees + "/sub/new/file", "new"));
    QVERIFY(write_file(trees + "/excluded.txt", "excluded after"));
    QVERIFY(write_file("/etc/hostname", "changed-host\n"));
    QVERIFY(write_file(history_file, "history after\n"));
    QVERIFY(write_file(wifi, "psk=after\n"));

    QFile::remove(m_record);
    const Outcome restore = run_task(action, backup_path, extra);
    QVERIFY2(restore.code == 0, qPrintable(describe(restore)));

    QCOMPARE(installed_version("zefixture"), QStringLiteral("1.0"));
    QCOMPARE(installed_version("zenewpkg"), QString());
    QCOMPARE(file_content("/var/tmp/zenewpkg.answer"), QByteArray("false\n"));
    QVERIFY(restore.logs.contains("[100.00%] Uninstalling software package: zenewpkg"));
    QVERIFY(!restore.logs.filter("--admindir=/tmp/elsewhere").isEmpty());
    QCOMPARE(file_content("/opt/zefixture/data.txt"), QByteArray("v1"));
    QVERIFY(!QFileInfo::exists("/opt/zefixture/extra.txt"));
    QCOMPARE(file_content(trees + "/keep.txt"), QByteArray("keep"));
    QCOMPARE(file_content(trees + "/change.txt"), QByteArray("before"));
    QCOMPARE(file_content(trees + "/remove.txt"), QByteArray("remove me"));
    QCOMPARE(file_content(trees + "/sub/deep.txt"), QByteArray("deep"));
    QVERIFY(!QFileInfo::exists(trees + "/added.txt"));
    QVERIFY(!QFileInfo::exists(trees + "/sub/new"));
    QCOMPARE(file_content(trees + "/excluded.txt"), QByteArray("excluded after"));
    QCOMPARE(file_content("/etc/hostname"), hostname);
    QCOMPARE(file_content(wifi), connection);
    QCOMPARE(file_content(history_file), QByteArray("history after\n"));
    QVERIFY(QFile::remove(wifi));
    QVERIFY(!QFileInfo::exists(backup_path));
    QVERIFY(!mounted_below(QStringLiteral("zemo-osbackup-")));
    expect_window_closed();

    run_dpkg({"-P", "zefixture"});
    QDir(trees).removeRecursively();
}

void TestZeTaskOsBackupSandbox::failedRestoreKeepsTheBackup()
{
    const QString snapshot = QStringLiteral("/backup/zemo-snapshots/broken");
    QVERIFY(write_file(snapshot + "/srv/zetree/a", "backed up"));
    QVERIFY(write_file(snapshot + "/.zemo-package/zefixture_1.0_all.deb", "not really"));
    const Outcome outcome = run_task(ZeMetaType::BA_Restore, snapshot, {{tree, true}});
    QCOMPARE(outcome.code, -6);
    QCOMPARE(outcome.message, "File cannot be opened: " + snapshot + "/.zemo-package/newpackage.list");
    QCOMPARE(file_content(snapshot + "/srv/zetree/a"), QByteArray("backed up"));
    QCOMPARE(file_content(tree + "/a"), QByteArray(1000, 'a'));
}

void TestZeTaskOsBackupSandbox::restoreEdgeCases_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("rsyncStatus");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("rsyncRuns");
    QTest::addColumn<bool>("backupRemains");
    QTest::newRow("empty snapshot") << "/backup/zemo-snapshots/empty" << "0" << 0 << QString() << false << true;
    QTest::newRow("image name on a directory") << "/backup/zemo-snapshots/dir.zeimg" << "0" << -6 << "Missing Backup Data." << false
                                               << true;
    QTest::newRow("rsync: files vanished meanwhile") << "/backup/zemo-snapshots/vanished" << "24" << 0 << QString() << true << false;
    // The cause, what was put back and the way out.
    const QString stopped = QStringLiteral("rsync: protocol data stream error. The files were not put back, or not all. Once the "
                                           "cause is dealt with, try the rollback again.");
    QTest::newRow("rsync: error") << "/backup/zemo-snapshots/error" << "12" << -6 << stopped << true << true;
    // Some files were not transferred: the system is only half restored.
    QTest::newRow("rsync: partial transfer") << "/backup/zemo-snapshots/partial" << "23" << -6 << stopped << true << true;
}

void TestZeTaskOsBackupSandbox::restoreEdgeCases()
{
    QFETCH(QString, path);
    QFETCH(QString, rsyncStatus);
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(bool, rsyncRuns);
    QFETCH(bool, backupRemains);
    QVERIFY(QDir().mkpath(path));
    if (rsyncRuns)
        QVERIFY(write_file(path + "/srv/zetree/a", "backed up"));
    const QString tools = m_work.filePath("counting");
    QVERIFY(QDir().mkpath(tools));
    QVERIFY(!write_fake_tool(tools, "rsync", recorder + "\necho 'rsync: protocol data stream error' >&2\nexit " + rsyncStatus).isEmpty());
    const QByteArray path_before = qgetenv("PATH");
    prepend_to_path(tools);
    const Outcome outcome = run_task(ZeMetaType::BA_Restore, path, {{tree, true}});
    qputenv("PATH", path_before);

    QVERIFY2(outcome.code == code, qPrintable(describe(outcome)));
    QCOMPARE(outcome.message, message);
    QCOMPARE(read_lines(m_record).filter(QRegularExpression("^rsync ")).size(), rsyncRuns ? 1 : 0);
    QCOMPARE(QFileInfo::exists(path), backupRemains);
    if (code == 0 && rsyncRuns)
        QVERIFY(outcome.logs.contains("Restore is complete, please restart the operating system as soon as possible for the changes "
                                      "to take effect."));
}

void TestZeTaskOsBackupSandbox::restoreRefusesAnUntrustedBackup_data()
{
    QTest::addColumn<bool>("image");
    QTest::addColumn<bool>("sealed");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("message");
    // A backup of the version before, which kept no proof of it apart from the backup: its record
    // alone tells what it holds.
    const QString unreadable = "The backup's record of its contents cannot be read: /backup/zemo-snapshots/trust/.zemo-manifest";
    QTest::newRow("record not JSON") << false << false << "garbage" << unreadable;
    QTest::newRow("record widened by hand") << false << false << "widen" << unreadable;
    QTest::newRow("exclude dropped by hand") << false << false << "narrow" << unreadable;
    QTest::newRow("entry with a line break") << false << false << "include:/srv/zetree\n/" << unreadable;
    QTest::newRow("entry climbing out") << false << false << "include:/srv/zetree/../.." << unreadable;
    QTest::newRow("empty entry") << false << false << "include:" << unreadable;
    QTest::newRow("relative entry") << false << false << "include:srv/zetree" << unreadable;
    QTest::newRow("the whole system") << false << false << "include:/" << unreadable;
    QTest::newRow("source without its stamp") << false << false << "unstamped" << unreadable;
    QTest::newRow("record writable by its group") << false << false << "chmod" << unreadable;
    QTest::newRow("record owned by a user") << false << false << "chown" << unreadable;
    // A store named anywhere but at the backup's root would be checked where it is not.
    QTest::newRow("store named elsewhere") << false << false << "store-elsewhere" << unreadable;
    QTest::newRow("store lost from the backup") << false << false << "store-lost"
                                                << "The backup does not hold all that its record names: "
                                                   "/backup/zemo-snapshots/trust/.zemo-package";
    QTest::newRow("copy never completed") << false << false << "incomplete"
                                          << "The backup was never completed: /backup/zemo-snapshots/trust";
    QTest::newRow("file lost from the backup") << false << false << "lose"
                                               << "The backup does not hold all that its record names: /srv/zetree";
    QTest::newRow("file cut short in the backup") << false << false << "shrink"
                                                  << "The backup does not hold all that its record names: /srv/zetree";
    // Entries without bytes: the --delete pass would remove them from the system.
    QTest::newRow("empty file lost from the backup") << false << false << "lose-empty"
                                                     << "The backup does not hold all that its record names: /srv/zetree";
    QTest::newRow("empty directory lost from the backup") << false << false << "lose-directory"
                                                          << "The backup does not hold all that its record names: /srv/zetree";
    QTest::newRow("link lost from the backup") << false << false << "lose-link"
                                               << "The backup does not hold all that its record names: /srv/zetree";
    const QString image = "The backup image may have been changed by someone other than root: /backup/images/trust.zeimg";
    QTest::newRow("image writable by its group") << true << true << "chmod" << image;
    QTest::newRow("image owned by a user") << true << true << "chown" << image;
    // What root keeps apart from the backup sees what the backup's own record cannot.
    const QString changed = "The backup is not the one root wrote: it was changed after it was made: ";
    QTest::newRow("file changed, its size and time kept") << false << true << "same-size" << changed + "/backup/zemo-snapshots/trust";
    QTest::newRow("package list changed, its size kept") << false << true << "same-size-list" << changed + "/backup/zemo-snapshots/trust";
    // rsync -a gives the file the owner the backup holds it with.
    QTest::newRow("file given to a user, its content and time kept") << false << true << "chown-file"
                                                                     << changed + "/backup/zemo-snapshots/trust";
    QTest::newRow("record lost from a backup that had one")
        << false << true << "lose-record"
        << "The backup has lost the record of its contents that it had when root made it: "
           "/backup/zemo-snapshots/trust/.zemo-manifest";
    QTest::newRow("image replaced by another") << true << true << "replace-image" << changed + "/backup/images/trust.zeimg";
    QTest::newRow("proof others may change") << false << true << "open-seals"
                                             << "The backup cannot be checked against what root keeps of it: "
                                                "/backup/zemo-snapshots/trust";
}

void TestZeTaskOsBackupSandbox::restoreRefusesAnUntrustedBackup()
{
    QFETCH(bool, image);
    QFETCH(bool, sealed);
    QFETCH(QString, damage);
    QFETCH(QString, message);
    const QString path = image ? QStringLiteral("/backup/images/trust.zeimg") : QStringLiteral("/backup/zemo-snapshots/trust");
    QVERIFY(write_file(tree + "/empty", QByteArray()) && QDir().mkpath(tree + "/empty-directory")
            && QFile::link("a", tree + "/link"));
    const Outcome backup =
        run_task(image ? ZeMetaType::BA_CustomBackup : ZeMetaType::BA_Backup, path, {{tree, true}, {tree + "/sub/b", false}});
    QVERIFY2(backup.code == 0, qPrintable(describe(backup)));
    const QString damaged = image ? path : path + "/.zemo-manifest";
    if (!image)
        QVERIFY(add_package_store(path, {{"newpackage.list", "zefixture\n"}}));
    if (!sealed)
        QVERIFY(zemo::ZeBackupSeal().remove(path));
    const QString seals = zemo::ZeDefine::instance()->backup_seal_dir();

    zemo::osbackup::BackupRecord record;
    record.lists.includes = QStringList{tree};
    record.taken = QDateTime::currentSecsSinceEpoch();
    record.complete = true;
    record.stamps = {{tree, 7, 53000}};
    if (damage == "garbage") {
        QVERIFY(write_file(damaged, "{ not a record"));
    } else if (damage == "widen" || damage == "narrow") {
        // Dropping the exclude would have the restore delete the file the backup left out.
        QJsonObject object = QJsonDocument::fromJson(file_content(damaged)).object();
        object.insert(damage == "widen" ? "includes" : "excludes", damage == "widen" ? QJsonArray{tree, "/srv"} : QJsonArray{});
        QVERIFY(write_file(damaged, QJsonDocument(object).toJson()));
    } else if (damage.startsWith("include:")) {
        record.lists.includes = QStringList{damage.mid(8)};
        record.stamps = {{damage.mid(8), 0, 0}};
        QVERIFY(write_file(damaged, zemo::osbackup::manifest_text(record)));
    } else if (damage == "unstamped") {
        record.lists.includes << "/srv";
        QVERIFY(write_file(damaged, zemo::osbackup::manifest_text(record)));
    } else if (damage == "store-elsewhere") {
        record.store = {tree, 7, 53000};
        QVERIFY(write_file(damaged, zemo::osbackup::manifest_text(record)));
    } else if (damage == "store-lost") {
        QVERIFY(QFile::remove(path + "/.zemo-package/newpackage.list"));
    } else if (damage == "chmod") {
        QVERIFY(QFile::setPermissions(damaged, QFile::permissions(damaged) | QFile::WriteGroup));
    } else if (damage == "chown") {
        QCOMPARE(::chown(QFile::encodeName(damaged).constData(), 65534, 65534), 0);
    } else if (damage == "chown-file") {
        QCOMPARE(::lchown(QFile::encodeName(path + tree + "/sub/.c").constData(), 65534, 65534), 0);
    } else if (damage == "incomplete") {
        record.complete = false;
        record.stamps.clear();
        QVERIFY(write_file(damaged, zemo::osbackup::manifest_text(record)));
    } else if (damage == "lose") {
        QVERIFY(QFile::remove(path + tree + "/sub/.c"));
    } else if (damage == "shrink") {
        QVERIFY(write_file(path + tree + "/sub/.c", "c"));
    } else if (damage == "lose-empty") {
        QVERIFY(QFile::remove(path + tree + "/empty"));
    } else if (damage == "lose-directory") {
        QVERIFY(QDir().rmdir(path + tree + "/empty-directory"));
    } else if (damage == "lose-link") {
        QVERIFY(QFile::remove(path + tree + "/link"));
    } else if (damage == "same-size" || damage == "same-size-list") {
        const QString file = damage == "same-size" ? path + tree + "/sub/.c" : path + "/.zemo-package/newpackage.list";
        struct stat before;
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &before), 0);
        QVERIFY(write_file(file, damage == "same-size" ? QByteArray(50000, 'x') : QByteArray("zeplanted\n")));
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
    } else if (damage == "lose-record") {
        QVERIFY(QFile::remove(damaged));
    } else if (damage == "replace-image") {
        int status = 0;
        zesandbox::standard_output("mksquashfs", {tree, path + ".other", "-noappend", "-quiet"}, &status);
        QCOMPARE(status, 0);
        QVERIFY(QFile::setPermissions(path + ".other", QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(::rename(QFile::encodeName(path + ".other").constData(), QFile::encodeName(path).constData()), 0);
    } else if (damage == "open-seals") {
        QCOMPARE(::chmod(QFile::encodeName(seals).constData(), 0770), 0);
    }
    QVERIFY(write_file(tree + "/a", "changed"));
    QVERIFY(write_file(tree + "/added", "added"));

    // Nothing may run that changes the system: no copy, no package purged.
    const QString tools = m_work.filePath("refusing");
    QVERIFY(QDir().mkpath(tools));
    QVERIFY(!write_fake_tool(tools, "rsync", recorder).isEmpty());
    QVERIFY(!write_fake_tool(tools, "dpkg", recorder).isEmpty());
    const QByteArray path_before = qgetenv("PATH");
    prepend_to_path(tools);
    QFile::remove(m_record);
    const Outcome outcome = run_task(ZeMetaType::BA_Restore, path, {});
    qputenv("PATH", path_before);
    QCOMPARE(::chmod(QFile::encodeName(seals).constData(), 0700), 0);

    QVERIFY2(outcome.code == -6, qPrintable(describe(outcome)));
    QCOMPARE(outcome.message, message);
    QCOMPARE(read_lines(m_record).filter(QRegularExpression("^(rsync|dpkg) ")), QStringList());
    QCOMPARE(file_content(tree + "/a"), QByteArray("changed"));
    QVERIFY(QFileInfo::exists(tree + "/added"));
    QVERIFY(QFileInfo::exists(path));
    QVERIFY(!mounted_below(QStringLiteral("zemo-osbackup-")));
}

// A backup's folder may be gone while its record stays, as in a temporary directory emptied at
// boot. Any user may then make a folder of that name there, and make it appear right after the
// restore looked for it: what the restore found missing stays missing, and nothing of that
// user's comes onto the system.
void TestZeTaskOsBackupSandbox::backupFoundMissingStaysMissing()
{
    const QString location = "/var/tmp/zevanished-" + QUuid::createUuid().toString(QUuid::Id128);
    const QString snapshot = location + '/' + QUuid::createUuid().toString() + "/data";
    const QString planting = QStringLiteral("mkdir -p \"$1/srv/zetree\" && echo planted > \"$1/srv/zetree/planted\"");
    int planted = -1;
    const Outcome outcome = run_task(ZeMetaType::BA_Restore, snapshot, {}, [&](ZeTask_OsBackup &task) {
        QObject::connect(&task, &zemo::ZeTask::log_changed, &task, [&](const zemo::ZeTaskLog &entry) {
            if (entry.text == "Checking the backup: " + snapshot)
                planted = zesandbox::as_nobody(planting, {snapshot});
        }, Qt::DirectConnection);
    });
    const bool planted_tree = QFileInfo::exists(snapshot + "/srv/zetree/planted");
    QVERIFY(QDir(location).removeRecursively());

    QVERIFY2(planted == 0 && planted_tree, qPrintable(describe(outcome)));
    QVERIFY2(outcome.code == -6 && outcome.message == "Missing Backup Data.", qPrintable(describe(outcome)));
    QVERIFY(!QFileInfo::exists(tree + "/planted"));
    QCOMPARE(QFileInfo(tree).ownerId(), uint(0));
}

// The backup lies inside a source it copied: the restore's --delete pass must leave it alone,
// so that a restore that fails after the file pass still has its way back. An image packed
// from a snapshot tree elsewhere (a minimum backup at a custom location) carries the tree's
// record, which knows nothing of where the image lies.
void TestZeTaskOsBackupSandbox::backupInsideItsOwnSourceOutlivesAFailedRestore_data()
{
    QTest::addColumn<bool>("packed");
    QTest::newRow("snapshot") << false;
    QTest::newRow("image packed from a snapshot") << true;
}

void TestZeTaskOsBackupSandbox::backupInsideItsOwnSourceOutlivesAFailedRestore()
{
    QFETCH(bool, packed);
    const QString source = QStringLiteral("/backup/zesource");
    const QString snapshot = packed ? QStringLiteral("/backup/zemo-snapshots/{44444444-4444-4444-8444-444444444444}/data")
                                    : source + "/snap";
    const QString backup = packed ? source + "/packed.zeimg" : snapshot;
    QVERIFY(write_file(source + "/file", "original"));
    const Outcome made = run_task(ZeMetaType::BA_Backup, snapshot, {{source, true}});
    QVERIFY2(made.code == 0, qPrintable(describe(made)));
    if (packed) {
        const Outcome image = run_task(ZeMetaType::BA_CustomBackup, backup, {{snapshot + '/', true}},
                                       [](ZeTask_OsBackup &task) { task.set_keep_as_directory(false); });
        QVERIFY2(image.code == 0, qPrintable(describe(image)));
    }
    QVERIFY(write_file(source + "/file", "changed"));

    const QString tools = m_work.filePath("failing-sync");
    QVERIFY(QDir().mkpath(tools));
    QVERIFY(!write_fake_tool(tools, "sync", "echo 'sync: I/O error' >&2\nexit 1").isEmpty());
    const QByteArray path_before = qgetenv("PATH");
    prepend_to_path(tools);
    const Outcome restore = run_task(ZeMetaType::BA_Restore, backup, {});
    qputenv("PATH", path_before);

    QVERIFY2(restore.code == -6 && restore.message.startsWith("'sync' returns an error: "), qPrintable(describe(restore)));
    QCOMPARE(file_content(source + "/file"), QByteArray("original"));
    QVERIFY(QFileInfo(backup).size() > 0);
    if (!packed)
        QVERIFY(QFileInfo::exists(snapshot + "/.zemo-manifest"));
}

// A file system that keeps no owners (NTFS, exFAT: whoever mounts it owns everything) cannot
// keep a backup root's alone unless its mount options do: the backup fails then, rather than
// the rollback that would refuse it, saying what the file system kept.
void TestZeTaskOsBackupSandbox::snapshotOnAFileSystemThatIgnoresOwnersFails_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("message");
    const QString modeless = " keeps no Unix modes of its own, or its mount options open it to other users.";
    QTest::newRow("mounted as it comes") << QString()
                                         << "The backup folder is not root's alone: /backup/zentfs (its file system (fuse)" + modeless;
    // Nobody else may write there, but anybody may read the system's secrets.
    QTest::newRow("open to read") << "umask=022"
                                  << "The backup location cannot keep the backup root's alone: /backup/zentfs/snap is not root's "
                                     "alone (mode 0755, owner 0): its file system (fuse)" + modeless;
    QTest::newRow("folders private, files open to all") << "dmask=077,fmask=000"
                                                        << "Unable to write the backup's record of its contents: "
                                                           "/backup/zentfs/snap/.zemo-manifest";
    QTest::newRow("root's alone by its options") << "uid=0,gid=0,umask=077" << QString();
}

void TestZeTaskOsBackupSandbox::snapshotOnAFileSystemThatIgnoresOwnersFails()
{
    QFETCH(QString, options);
    QFETCH(QString, message);
    const QString image = m_work.filePath("ntfs.img");
    const QString mount_point = QStringLiteral("/backup/zentfs");
    int status = 0;
    zesandbox::standard_output("truncate", {"-s", "16M", image}, &status);
    QCOMPARE(status, 0);
    zesandbox::standard_output("mkntfs", {"-F", "-f", "-q", image}, &status);
    QCOMPARE(status, 0);
    QVERIFY(QDir().mkpath(mount_point));
    QStringList arguments{"-t", "ntfs-3g"};
    if (!options.isEmpty())
        arguments << "-o" << options;
    zesandbox::standard_output("mount", arguments << image << mount_point, &status);
    QCOMPARE(status, 0);
    const Outcome backup = run_task(ZeMetaType::BA_Backup, mount_point + "/snap", {{tree, true}});
    const bool readable = zesandbox::as_nobody("cat \"$1\"/snap/.zemo-manifest", {mount_point}) == 0;
    zesandbox::standard_output("umount", {mount_point});

    QVERIFY(!readable);
    if (message.isEmpty()) {
        QVERIFY2(backup.code == 0, qPrintable(describe(backup)));
        return;
    }
    QVERIFY2(backup.code == -4 && backup.message.startsWith(message), qPrintable(describe(backup)));
}

// The change-time pass of a restore copies back whatever changed since the copy began; the
// kernel's coarse clock may date a change made right after that moment into the second before
// it, so the record says the copy began a second earlier than the clock read.
void TestZeTaskOsBackupSandbox::recordDatesTheCopyASecondEarly()
{
    const QString snapshot = QStringLiteral("/backup/zemo-snapshots/dated");
    // The clock is read between these two lines of the log; a run whose two lines fall into two
    // seconds cannot tell which one it read, and is made again.
    qint64 second = -1;
    for (int attempt = 0; attempt < 8 && second < 0; ++attempt) {
        ZeTask_OsBackup task(ZeMetaType::BA_Backup, snapshot);
        task.set_extra_only(true);
        task.set_extra_filepaths({{tree, true}});
        task.start();
        QVERIFY(task.wait(300000));
        QVERIFY2(task.code() == 0, qPrintable(task.message()));
        qint64 begun = -1;
        qint64 released = -2;
        for (const zemo::ZeTaskLog &entry : task.logs()) {
            if (entry.text == QLatin1String("Begin the backup process for critical system data."))
                begun = entry.time.toSecsSinceEpoch();
            else if (entry.text == QLatin1String("Releasing the rsync backup tool..."))
                released = entry.time.toSecsSinceEpoch();
        }
        if (begun == released)
            second = begun;
    }
    QVERIFY2(second > 0, "no run read the clock within one second");
    zemo::osbackup::BackupRecord record;
    QCOMPARE(int(zemo::osbackup::read_manifest(snapshot, record)), int(zemo::osbackup::ManifestState::Valid));
    QCOMPARE(record.taken, second - 1);
}

void TestZeTaskOsBackupSandbox::restoreWithoutAUsableRecordBringsBackAllItHolds_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::newRow("no record") << QByteArray();
    QTest::newRow("record of an earlier version") << QByteArray("{\"includes\": [\"/srv/zetree\"], \"excludes\": []}");
}

void TestZeTaskOsBackupSandbox::restoreWithoutAUsableRecordBringsBackAllItHolds()
{
    QFETCH(QByteArray, record);
    // A path outside the built-in sources, which a restore by those would pass over.
    const QString extra = QStringLiteral("/root/zeextra");
    QVERIFY(write_file(extra + "/file", "original"));
    const QString snapshot = QStringLiteral("/backup/zemo-snapshots/unrecorded");
    const Outcome backup = run_task(ZeMetaType::BA_Backup, snapshot, {{tree, true}, {extra, true}});
    QVERIFY2(backup.code == 0, qPrintable(describe(backup)));
    // As an earlier version left it: with no proof kept apart from the backup.
    QVERIFY(zemo::ZeBackupSeal().remove(snapshot));
    QVERIFY(QFile::remove(snapshot + "/.zemo-manifest"));
    if (!record.isEmpty())
        QVERIFY(write_file(snapshot + "/.zemo-manifest", record));
    QVERIFY(write_file(extra + "/file", "modified"));
    QVERIFY(write_file(tree + "/sub/b", QByteArray(2000, 'x')));
    QVERIFY(write_file(tree + "/added", "added"));

    const Outcome restore = run_task(ZeMetaType::BA_RestoreSkipSensitiveFiles, snapshot, {});
    const QByteArray extra_content = file_content(extra + "/file");
    QDir(extra).removeRecursively();
    QVERIFY2(restore.code == 0, qPrintable(describe(restore)));
    QCOMPARE(file_content(tree + "/sub/b"), QByteArray(2000, 'b'));
    QVERIFY(QFileInfo::exists(tree + "/added"));
    QVERIFY(restore.restored_without_deleting);
    QVERIFY(!restore.restored_packages);
    QVERIFY(restore.logs.contains("The backup carries no record of its contents: everything it holds is restored, and nothing is "
                                  "deleted."));
    QCOMPARE(extra_content, QByteArray("original"));
}

void TestZeTaskOsBackupSandbox::restoreBringsBackContentWhateverItsSizeAndTime_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("snapshot") << "/backup/zemo-snapshots/content";
    QTest::newRow("image") << "/backup/images/content.zeimg";
}

void TestZeTaskOsBackupSandbox::restoreBringsBackContentWhateverItsSizeAndTime()
{
    QFETCH(QString, path);
    const QString file = tree + "/sub/b";
    const QDateTime modified = QFileInfo(file).lastModified();
    const bool image = path.endsWith(".zeimg");
    const Outcome backup = run_task(image ? ZeMetaType::BA_CustomBackup : ZeMetaType::BA_Backup, path, {{tree, true}});
    QVERIFY2(backup.code == 0, qPrintable(describe(backup)));

    // A reproducible build, say: new content of the same size, dated as the old.
    QVERIFY(write_file(file, QByteArray(2000, 'n')));
    QFile changed(file);
    QVERIFY(changed.open(QIODevice::ReadWrite) && changed.setFileTime(modified, QFileDevice::FileModificationTime));
    changed.close();

    const Outcome restore = run_task(ZeMetaType::BA_Restore, path, {});
    QVERIFY2(restore.code == 0, qPrintable(describe(restore)));
    QCOMPARE(file_content(file), QByteArray(2000, 'b'));
    QCOMPARE(file_content(tree + "/a"), QByteArray(1000, 'a'));
}

void TestZeTaskOsBackupSandbox::symlinkedSourceComesBackAsALink_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("without a trailing slash") << "/srv/zelink";
    QTest::newRow("with a trailing slash") << "/srv/zelink/";
}

void TestZeTaskOsBackupSandbox::symlinkedSourceComesBackAsALink()
{
    QFETCH(QString, source);
    const QString link = QStringLiteral("/srv/zelink");
    const QString target = QStringLiteral("/srv/zetarget");
    QVERIFY(write_file(target + "/settings.conf", "original"));
    QVERIFY(QFile::link(target, link));
    const QString snapshot = QStringLiteral("/backup/zemo-snapshots/linked");
    const Outcome backup = run_task(ZeMetaType::BA_Backup, snapshot, {{source, true}});
    QVERIFY2(backup.code == 0, qPrintable(describe(backup)));
    QVERIFY(write_file(link + "/settings.conf", "changed"));
    QVERIFY(write_file(link + "/added.conf", "added"));

    const Outcome restore = run_task(ZeMetaType::BA_Restore, snapshot, {});
    const QString restored = QFile::symLinkTarget(link);
    const QByteArray settings = file_content(target + "/settings.conf");
    const bool added = QFileInfo::exists(target + "/added.conf");
    QFile::remove(link);
    QDir(link).removeRecursively();
    QDir(target).removeRecursively();
    QVERIFY2(restore.code == 0, qPrintable(describe(restore)));
    QCOMPARE(restored, target);
    QCOMPARE(settings, QByteArray("original"));
    QVERIFY(!added);
}

void TestZeTaskOsBackupSandbox::restoreFailsWhenThePackagesCannotBeTakenBack_data()
{
    QTest::addColumn<bool>("purge");
    QTest::addColumn<bool>("databaseFull");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("filesRestored");
    QTest::newRow("an added package cannot be purged") << true << false
                                                       << "these packages are not: zestubborn (installed 1.0, added by the "
                                                          "installation)"
                                                       << true;
    QTest::newRow("a changed package cannot be reinstalled") << false << false << "An error occurred in the dpkg program." << false;
    // The full file system is named once, with the way out that frees it.
    QTest::newRow("dpkg's database full while a changed package is reinstalled")
        << false << true
        << "An error occurred in the dpkg program. No space left on device in /var/lib/dpkg. The files were not put back, or "
           "not all. The system is not as it was before the installation; these packages are not: zestubborn (not installed, was "
           "0.9). Free room in /var/lib/dpkg, then try the rollback again."
        << false;
}

void TestZeTaskOsBackupSandbox::restoreFailsWhenThePackagesCannotBeTakenBack()
{
    QFETCH(bool, purge);
    QFETCH(bool, databaseFull);
    QFETCH(QString, message);
    QFETCH(bool, filesRestored);
    const QString directory = m_work.filePath("failing");
    const QString failing = QStringLiteral("#!/bin/sh\nexit 1\n");
    const QString deb = purge ? build_package(directory, "zestubborn", "1.0", {{"DEBIAN/prerm", failing.toUtf8()}})
                              : build_package(directory, "zestubborn", "0.9", {{"DEBIAN/preinst", failing.toUtf8()}});
    QVERIFY(!deb.isEmpty());
    const QString snapshot = QStringLiteral("/backup/zemo-snapshots/packages");
    const Outcome backup = run_task(ZeMetaType::BA_Backup, snapshot, {{tree, true}});
    QVERIFY2(backup.code == 0, qPrintable(describe(backup)));
    QMap<QString, QByteArray> store{{"newpackage.list", purge ? "zestubborn\n" : ""}};
    if (purge)
        QVERIFY(run_dpkg({"-i", deb}));
    else
        store.insert("zestubborn_0.9_all.deb", file_content(deb));
    QVERIFY(add_package_store(snapshot, store));
    QVERIFY(write_file(tree + "/a", "changed"));

    QScopedPointer<ZeSmallDpkgDatabase> database;
    const QByteArray path_before = qgetenv("PATH");
    if (databaseFull) {
        database.reset(new ZeSmallDpkgDatabase(m_work.path()));
        QCOMPARE(database->set_up(), QString());
        const QString tools = m_work.filePath("filling-dpkg");
        QVERIFY(QDir().mkpath(tools));
        QVERIFY(!write_fake_tool(tools, "dpkg",
                                 QStringLiteral("case \" $* \" in *\" --install \"*|*\" --unpack \"*) %1;; esac\nexec /usr/bin/dpkg \"$@\"")
                                     .arg(ZeSmallDpkgDatabase::fill_command))
                     .isEmpty());
        prepend_to_path(tools);
    }
    const Outcome restore = run_task(ZeMetaType::BA_Restore, snapshot, {});
    qputenv("PATH", path_before);
    database.reset();
    const QString left = installed_version("zestubborn");
    QFile::remove("/var/lib/dpkg/info/zestubborn.prerm");
    run_dpkg({"-P", "--force-all", "zestubborn"});

    QVERIFY2(restore.code == -6, qPrintable(describe(restore)));
    QVERIFY2(restore.message.contains(message), qPrintable(describe(restore)));
    QCOMPARE(left, purge ? QStringLiteral("1.0") : QString());
    QCOMPARE(file_content(tree + "/a"), filesRestored ? QByteArray(1000, 'a') : QByteArray("changed"));
    // The backup stays for another try.
    QVERIFY(QFileInfo::exists(snapshot + tree + "/a"));
}

void TestZeTaskOsBackupSandbox::incompleteBackupNamesTheCause_data()
{
    QTest::addColumn<QString>("filler");
    QTest::addColumn<bool>("duringCopy");
    QTest::addColumn<QString>("message");
    QTest::newRow("too few inodes before the copy") << "inodes" << false
                                                    << "The backup location cannot hold as many files as the backup needs (too "
                                                       "few free inodes), please select another backup location";
    QTest::newRow("inodes run out during the copy")
        << "inodes" << true << "The backup is incomplete: the backup location has run out of inodes and can hold no more files.";
    QTest::newRow("space runs out during the copy") << "space" << true
                                                    << "The backup is incomplete: the backup location has run out of free space.";
}

void TestZeTaskOsBackupSandbox::incompleteBackupNamesTheCause()
{
    QFETCH(QString, filler);
    QFETCH(bool, duringCopy);
    QFETCH(QString, message);
    // A small partition with few inodes, laid over /backup for this test alone.
    const QString image = m_work.filePath("small.ext4");
    int status = 0;
    zesandbox::standard_output("truncate", {"-s", "16M", image}, &status);
    QCOMPARE(status, 0);
    zesandbox::standard_output("mkfs.ext4", {"-q", "-F", "-N", "64", image}, &status);
    QCOMPARE(status, 0);
    zesandbox::standard_output("mount", {"-o", "loop", image, backup_mount}, &status);
    QCOMPARE(status, 0);
    const QString snapshot = QStringLiteral("/backup/zemo-snapshots/partial");
    QVERIFY(QDir().mkpath(snapshot));
    const QString fill = filler == "inodes" ? QStringLiteral("mkdir -p /backup/zefill && cd /backup/zefill && seq 1 1000 | xargs touch")
                                            : QStringLiteral("dd if=/dev/zero of=/backup/zefill bs=64k");
    // Either the partition is full before the backup begins (but for the few inodes the probe
    // must count), or something else fills it while the copy runs.
    const QString tools = m_work.filePath("filling");
    QVERIFY(QDir().mkpath(tools));
    QVERIFY(!write_fake_tool(tools, "rsync",
                             QStringLiteral("case \" $* \" in *\" -aAHXrn \"*) ;; *) { %1; } >/dev/null 2>&1;; esac\n"
                                            "exec /usr/bin/rsync \"$@\"")
                                 .arg(fill))
                 .isEmpty());
    const QByteArray path_before = qgetenv("PATH");
    if (duringCopy) {
        prepend_to_path(tools);
    } else {
        zesandbox::standard_output("bash", {"-c", fill + " >/dev/null 2>&1; rm -f /backup/zefill/1 /backup/zefill/2"});
    }
    const Outcome backup = run_task(ZeMetaType::BA_Backup, snapshot, {{tree, true}});
    qputenv("PATH", path_before);
    // What the copy left is no way back.
    const Outcome restore = run_task(ZeMetaType::BA_Restore, snapshot, {});
    // The copy tool's own children may still be letting go of the partition.
    QElapsedTimer clock;
    clock.start();
    QString unmounted;
    do {
        unmounted = QString::fromLocal8Bit(zesandbox::standard_output("bash", {"-c", "umount /backup 2>&1"}, &status));
    } while (status != 0 && clock.elapsed() < 10000 && (QTest::qWait(100), true));
    QVERIFY2(status == 0, qPrintable(unmounted));

    QVERIFY2(backup.code == -4, qPrintable(describe(backup)));
    QCOMPARE(backup.message, message);
    if (duringCopy) {
        QCOMPARE(restore.code, -6);
        QCOMPARE(restore.message, "The backup was never completed: " + snapshot);
    }
}

void TestZeTaskOsBackupSandbox::cleanRemovesOnlyBackups_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("survivor");
    QTest::newRow("root") << "/" << QStringList() << -8 << "/etc/hostname";
    QTest::newRow("system directory") << "/etc" << QStringList() << -8 << "/etc/hostname";
    QTest::newRow("climbing out of the backup partition") << "/backup/../etc" << QStringList() << -8 << "/etc/hostname";
    QTest::newRow("user data") << "/srv/zeuserdata" << QStringList{"/srv/zeuserdata/notes.txt", "/srv/zeuserdata/etc/x"} << -8
                               << "/srv/zeuserdata/notes.txt";
    QTest::newRow("link to a snapshot") << "/backup/zemo-snapshots/link" << QStringList{"/backup/zemo-snapshots/real/etc/x"} << -8
                                        << "/backup/zemo-snapshots/real/etc/x";
    QTest::newRow("file without the image ending") << "/backup/system.img" << QStringList{"/backup/system.img"} << -8
                                                   << "/backup/system.img";
    QTest::newRow("snapshot") << "/backup/zemo-snapshots/old"
                              << QStringList{"/backup/zemo-snapshots/old/etc/x", "/backup/zemo-snapshots/old/srv/zetree/a",
                                             "/backup/zemo-snapshots/old/.zemo-package/newpackage.list"}
                              << 0 << QString();
    QTest::newRow("image") << "/backup/old.zeimg" << QStringList{"/backup/old.zeimg"} << 0 << QString();
    QTest::newRow("nothing there") << "/backup/zemo-snapshots/none" << QStringList() << 0 << QString();
}

void TestZeTaskOsBackupSandbox::cleanRemovesOnlyBackups()
{
    QFETCH(QString, path);
    QFETCH(QStringList, files);
    QFETCH(int, code);
    QFETCH(QString, survivor);
    for (const QString &file : files)
        QVERIFY(write_file(file, "data"));
    if (path.endsWith("/link"))
        QVERIFY(QFile::link("/backup/zemo-snapshots/real", path));
    const Outcome outcome = run_task(ZeMetaType::BA_Clean, path, {{tree, true}});
    const bool survived = QFileInfo::exists(survivor);
    QDir("/srv/zeuserdata").removeRecursively();

    QVERIFY2(outcome.code == code, qPrintable(describe(outcome)));
    if (code == 0) {
        QVERIFY(!QFileInfo::exists(path));
    } else {
        QVERIFY(!outcome.message.isEmpty());
        QVERIFY(survived);
    }
}

// A deletion cut short (here by a file system mounted inside the tree, which is not the tree's to
// remove) must leave the remains with their record, marked unfinished: without it they would be
// trusted as an old backup and restored without deleting anything.
void TestZeTaskOsBackupSandbox::cutDeletionKeepsTheRecordLast()
{
    QDir(tree).removeRecursively();
    QVERIFY(write_file(tree + "/a.txt", "a"));
    QVERIFY(write_file(tree + "/sub/b.txt", "b"));
    const QString snapshot = QStringLiteral("/backup/zemo-snapshots/cut");
    const Outcome backup = run_task(ZeMetaType::BA_Backup, snapshot, {{tree, true}});
    QVERIFY2(backup.code == 0, qPrintable(describe(backup)));
    const QString mount_point = snapshot + tree + "/sub";
    QCOMPARE(::mount("zecut", QFile::encodeName(mount_point).constData(), "tmpfs", 0, "mode=0755"), 0);

    const Outcome clean = run_task(ZeMetaType::BA_Clean, snapshot, {});
    zemo::osbackup::BackupRecord record;
    const zemo::osbackup::ManifestState state = zemo::osbackup::read_manifest(snapshot, record);
    const Outcome restore = run_task(ZeMetaType::BA_Restore, snapshot, {});
    QCOMPARE(::umount(QFile::encodeName(mount_point).constData()), 0);
    const Outcome finish = run_task(ZeMetaType::BA_Clean, snapshot, {});
    QDir(tree).removeRecursively();

    QVERIFY2(clean.code != 0, qPrintable(describe(clean)));
    QCOMPARE(int(state), int(zemo::osbackup::ManifestState::Incomplete));
    QVERIFY2(restore.code != 0 && restore.message.contains("never completed"), qPrintable(describe(restore)));
    QVERIFY2(finish.code == 0 && !QFileInfo::exists(snapshot), qPrintable(describe(finish)));
}

// A user may mount a FUSE file system of theirs on a folder or a file of theirs among the trees
// a backup copies (below /var/tmp, say), and lay one over a folder that holds another; these
// never answer. The measuring, the copies and the restore neither wait on them nor copy from
// them or into them, and they stay mounted.
void TestZeTaskOsBackupSandbox::usersMountAmongTheSourcesIsLeftAlone_data()
{
    QTest::addColumn<ZeMetaType::BackupAction>("action");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("shape");
    const QString snapshot = QStringLiteral("/backup/zemo-snapshots/users-mount");
    QTest::newRow("measuring") << ZeMetaType::BA_Probe << snapshot << "folder";
    QTest::newRow("snapshot") << ZeMetaType::BA_Backup << snapshot << "folder";
    QTest::newRow("image") << ZeMetaType::BA_CustomBackup << custom_mount + "/images/users-mount.zeimg" << "folder";
    QTest::newRow("restore") << ZeMetaType::BA_Restore << snapshot << "folder";
    QTest::newRow("snapshot, on a file") << ZeMetaType::BA_Backup << snapshot << "file";
    QTest::newRow("snapshot, laid over another") << ZeMetaType::BA_Backup << snapshot << "laid over";
    QTest::newRow("restore, laid over another") << ZeMetaType::BA_Restore << snapshot << "laid over";
}

void TestZeTaskOsBackupSandbox::usersMountAmongTheSourcesIsLeftAlone()
{
    QFETCH(ZeMetaType::BackupAction, action);
    QFETCH(QString, location);
    QFETCH(QString, shape);
    const QString folder = tree + "/users-folder";
    const QString point = shape == "file" ? folder + "/file" : folder;
    QVERIFY(QDir().mkpath(folder + "/sub"));
    QVERIFY(write_file(folder + "/file", "the user's"));
    for (const QString &owned : {folder, folder + "/sub", folder + "/file"})
        QCOMPARE(::chown(QFile::encodeName(owned).constData(), 65534, 65534), 0);
    if (action == ZeMetaType::BA_Restore) {
        // Backed up before the user mounted over it: the restore finds the mount on its way.
        QVERIFY(write_file(folder + "/sub/held", "held before the mount"));
        const Outcome backup = run_task(ZeMetaType::BA_Backup, location, {{tree, true}});
        QVERIFY2(backup.code == 0, qPrintable(describe(backup)));
        QVERIFY(write_file(tree + "/a", "changed since the backup"));
    }
    std::unique_ptr<ZeSilentFuse> below;
    if (shape == "laid over") {
        below = std::make_unique<ZeSilentFuse>(folder + "/sub", 65534, 65534);
        QVERIFY2(below->is_mounted(), qPrintable(below->error()));
    }
    ZeSilentFuse mount(point, 65534, 65534);
    QVERIFY2(mount.is_mounted(), qPrintable(mount.error()));

    Outcome outcome;
    const bool ended = mount.ends_within([&] { outcome = run_task(action, location, {{tree, true}}); }, 300000);
    const bool still_mounted = mounted_below(point);
    mount.stop();
    if (below)
        below->stop();
    QVERIFY2(ended, "the user's mount held the task up");
    QVERIFY2(outcome.code == 0, qPrintable(describe(outcome)));
    QVERIFY(still_mounted);
    // The copy holds what the file system below the mounts holds.
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot;
    if (action == ZeMetaType::BA_Backup) {
        QCOMPARE(QDir(location + folder).entryList(all), (QStringList{"file", "sub"}));
        QCOMPARE(QDir(location + folder + "/sub").entryList(all), QStringList());
        QCOMPARE(file_content(location + folder + "/file"), QByteArray("the user's"));
    }
    if (action == ZeMetaType::BA_Restore)
        QCOMPARE(file_content(tree + "/a"), QByteArray(1000, 'a'));
}

QTEST_GUILESS_MAIN(TestZeTaskOsBackupSandbox)
#include "tst_zetask_osbackup_sandbox.moc"
