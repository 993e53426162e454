#include "support/zebackupdisk.h"
#include "model/zehistory.h"
#include "support/zefaketool.h"
#include "support/zepatchbuilder.h"
#include "support/zesandboxsystem.h"
#include "task/backup/zetask_osbackup.h"
#include "zedefine.h"

#include <QDirIterator>
#include <QProcess>
#include <QtTest>

using zemo::ZeMetaType;
using zesandbox::Run;
using zesandbox::command;
using zesandbox::file_content;
using zesandbox::write_file;

namespace {

const QString patch_key = QStringLiteral("ext:ract key");
const QString backup_mount = QStringLiteral("/backup");
const QString tree = QStringLiteral("/srv/zeconsole");
const QString reboot_marker = QStringLiteral("/var/tmp/zeconsole-rebooted");
const QString restored_uuid = QStringLiteral("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");
const QString replaced_uuid = QStringLiteral("66666666-7777-8888-9999-aaaaaaaaaaaa");

QStringList entries(const QString &directory)
{
    QStringList names;
    QDirIterator it(directory, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(directory).relativeFilePath(it.next());
    names.sort();
    return names;
}

zemo::ZeHistoryUnitData record(const QString &uuid, const QString &name, const QString &backup)
{
    zemo::ZeHistoryUnitData unit;
    unit.values = { { "name", name }, { "version", "1.0" }, { "uuid", uuid }, { "type", "BAT_SecurityFixPatch" } };
    if (!backup.isNull())
        unit.values.insert("backupsavepath", backup);
    return unit;
}

}

// The console's extraction and restore end to end: the built program run as root in the
// throwaway root, on patches from the patch builder and on a backup that the backup task made
// of a fixture tree on a loop-mounted ext4 partition at /backup. The reboot that a restore
// schedules is a stand-in written over the system's reboot inside the throwaway root.
class TestZePilexExtractRestoreSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void extractionWritesThePatchData_data();
    void extractionWritesThePatchData();
    void extractionRefusals_data();
    void extractionRefusals();
    void extractionOfAPatchThatCannotBeLoaded();
    void replacedOutputLeavesWhatIsMountedInIt_data();
    void replacedOutputLeavesWhatIsMountedInIt();
    void restoreRefusals_data();
    void restoreRefusals();
    void restoreBringsTheTreeBackAndReboots();

private:
    QString build_patch(const QString &key);

    QTemporaryDir m_dir;
    QString m_deb;
    QScopedPointer<ZeBackupDisk> m_disk;
    int m_count = 0;
};

void TestZePilexExtractRestoreSandbox::initTestCase()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QFAIL("mounts /backup and replaces reboot as root: run it through tests/sandbox.sh");
    QVERIFY(m_dir.isValid());
    m_deb = ZePatchBuilder::make_deb(m_dir.filePath("debs"), "hello", "1.0-1", "all");
    QVERIFY(!m_deb.isEmpty());

    QVERIFY(record_reboots(reboot_marker));

    // The security module's marker directory, as on the systems the program serves.
    QVERIFY(QDir().mkpath(QFileInfo(zemo::ZeDefine::instance()->nosign_marker_path()).path()));

    m_disk.reset(new ZeBackupDisk(backup_mount, m_dir.path()));
    QCOMPARE(m_disk->set_up(), QString());
}

void TestZePilexExtractRestoreSandbox::cleanupTestCase()
{
    // Loop devices outlive the sandbox's mount namespace: the image is let go explicitly.
    m_disk.reset();
}

QString TestZePilexExtractRestoreSandbox::build_patch(const QString &key)
{
    ZePatchBuilder builder;
    builder.project().name = "Console fix";
    builder.project().version = "2.1";
    builder.project().arch = ZeMetaType::AT_Any;
    builder.project().passwd = key;
    builder.add_package(m_deb);
    const QString root = m_dir.filePath(QStringLiteral("patch-%1").arg(++m_count));
    return builder.build(root) ? root : QString();
}

void TestZePilexExtractRestoreSandbox::extractionWritesThePatchData_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("packages of an open patch") << "--extract-to-package" << QString() << "package"
                                               << QStringList { "hello_1.0-1_all.deb" };
    QTest::newRow("project of a protected patch") << "--extract-to-project" << patch_key << "project"
                                                  << QStringList { "Console fix.zeproj", "container", "container/hello_1.0-1_all.deb" };
}

void TestZePilexExtractRestoreSandbox::extractionWritesThePatchData()
{
    QFETCH(QString, option);
    QFETCH(QString, key);
    QFETCH(QString, word);
    QFETCH(QStringList, files);
    const QString patch = build_patch(key);
    QVERIFY(!patch.isEmpty());
    const QString save = QStringLiteral("/root/zeextract-%1").arg(++m_count);
    QVERIFY(QDir().mkpath(save));
    QStringList arguments { option, patch, "--extract-savepath", save };
    if (!key.isEmpty())
        arguments << "--extract-key" << key;
    const Run result = zesandbox::run_console(arguments);
    QVERIFY2(result.status == 0, qPrintable(result.out + result.err));
    const QString dirname = word + "_Console fix_2.1_" + zemo::ZeDefine::instance()->arch_type_text(ZeMetaType::AT_Any);
    QVERIFY(result.out.startsWith("-\nName: Console fix\n"));
    QVERIFY(result.out.contains("\nExtracting internal data.\n"));
    QVERIFY(result.out.endsWith("The extract is complete, located at: " + save + "/" + dirname + "\n"));
    QCOMPARE(result.err, QString());
    QCOMPARE(entries(save + "/" + dirname), files);
    QCOMPARE(file_content(save + "/" + dirname + "/" + files.last()), file_content(m_deb));
    if (!key.isEmpty())
        QVERIFY(!result.out.contains(key));
}

void TestZePilexExtractRestoreSandbox::extractionRefusals_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("save");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");
    QTest::newRow("wrong key") << "not the key" << "/root/zerefused" << 254
                               << "Error Occurred: Incorrect extraction key or corrupted file\n";
    QTest::newRow("no key for a protected patch") << QString() << "/root/zerefused" << 254
                                                  << "Error Occurred: Incorrect extraction key or corrupted file\n";
    QTest::newRow("system root") << patch_key << "/" << 255 << "Error Occurred: The save path is a system directory.\n";
    QTest::newRow("read-only save path") << patch_key << "/root/zereadonly" << 255 << "Error Occurred: The save path is not writable.\n";
    QTest::newRow("missing save path") << patch_key << "/root/zemissing" << 255
                                       << "Error Occurred: The save path for extracted data does not exist.\n";
}

void TestZePilexExtractRestoreSandbox::extractionRefusals()
{
    QFETCH(QString, key);
    QFETCH(QString, save);
    QFETCH(int, status);
    QFETCH(QString, error);
    const QString patch = build_patch(patch_key);
    QVERIFY(!patch.isEmpty());
    if (save == "/root/zereadonly") {
        QVERIFY(QDir().mkpath(save));
        QCOMPARE(command("mount", { "-t", "tmpfs", "-o", "ro", "zereadonly", save }), QByteArray());
    } else if (save != "/root/zemissing") {
        QVERIFY(QDir().mkpath(save));
    }
    const QStringList before = save == "/" ? QDir("/").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                                           : entries(save);
    QStringList arguments { "--extract-to-project", patch, "--extract-savepath", save };
    if (!key.isEmpty())
        arguments << "--extract-key" << key;
    const Run result = zesandbox::run_console(arguments);
    if (save == "/root/zereadonly")
        command("umount", { save });
    QCOMPARE(result.status, status);
    QCOMPARE(result.err, error);
    QVERIFY(result.out.contains("\nExtracting internal data.\n"));
    QVERIFY(!result.out.contains(patch_key) && !result.err.contains(patch_key));
    const QStringList after = save == "/" ? QDir("/").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                                          : entries(save);
    QCOMPARE(after, before);
}

void TestZePilexExtractRestoreSandbox::extractionOfAPatchThatCannotBeLoaded()
{
    const Run result = zesandbox::run_console({ "--extract-to-package", m_dir.filePath("no-such-patch"), "--extract-savepath", "/root" });
    QCOMPARE(result.status, 1);
    QVERIFY(result.err.startsWith("Error Occurred: "));
    QVERIFY2(result.err.count('\n') == 1 && !result.err.contains("Patch metadata is null."), qPrintable(result.err));
    QCOMPARE(result.out, QString());
}

void TestZePilexExtractRestoreSandbox::replacedOutputLeavesWhatIsMountedInIt_data()
{
    QTest::addColumn<QStringList>("mount");
    QTest::newRow("another file system") << QStringList { "-t", "tmpfs", "zeextract" };
    // Only the mount tells a folder of the same disk apart.
    QTest::newRow("bind mount of the same file system") << QStringList { "--bind", "/opt/zeextract-kept" };
}

// An earlier output is replaced by the new one and then removed: whatever is mounted in it is
// another file system's, not the output's, and stays as it is.
void TestZePilexExtractRestoreSandbox::replacedOutputLeavesWhatIsMountedInIt()
{
    QFETCH(QStringList, mount);
    const QString patch = build_patch(QString());
    QVERIFY(!patch.isEmpty());
    const QString save = QStringLiteral("/root/zeextract-%1").arg(++m_count);
    const QString earlier = save + "/package_Console fix_2.1_" + zemo::ZeDefine::instance()->arch_type_text(ZeMetaType::AT_Any);
    QVERIFY(QDir().mkpath(earlier + "/mounted") && QDir().mkpath("/opt/zeextract-kept"));
    QCOMPARE(command("mount", mount + QStringList { earlier + "/mounted" }), QByteArray());
    QVERIFY(write_file(earlier + "/mounted/kept", "not the output's\n"));
    const Run result = zesandbox::run_console({ "--extract-to-package", patch, "--extract-savepath", save });
    // The earlier output, swapped out under a hidden name, stays there as long as the mount does.
    const QStringList aside = QDir(save).entryList({ ".package_*" }, QDir::Dirs | QDir::Hidden);
    const QString mountpoint = save + "/" + aside.value(0) + "/mounted";
    const QStringList mounted = entries(mountpoint);
    const QByteArray kept = file_content(mountpoint + "/kept");
    command("umount", { mountpoint });
    QVERIFY2(result.status == 0, qPrintable(result.describe()));
    QCOMPARE(file_content(earlier + "/hello_1.0-1_all.deb"), file_content(m_deb));
    QCOMPARE(aside.size(), 1);
    QCOMPARE(mounted, QStringList { "kept" });
    QCOMPARE(kept, QByteArray("not the output's\n"));
}

void TestZePilexExtractRestoreSandbox::restoreRefusals_data()
{
    QTest::addColumn<QString>("uuid");
    QTest::addColumn<bool>("history");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("no history") << restored_uuid << false << QString() << "Error Occurred: No Update Record Found.\n";
    QTest::newRow("unknown uuid") << "99999999-2222-3333-4444-555555555555" << true << QString()
                                  << "Error Occurred: No corresponding backup found.\n";
    QTest::newRow("upper-case uuid") << restored_uuid.toUpper() << true << QString()
                                     << "Error Occurred: No corresponding backup found.\n";
    QTest::newRow("newest record has no backup") << replaced_uuid << true << "Tip: This update does not support rollback.\n"
                                                 << QString();
    QTest::newRow("a patch installed later is still there")
        << restored_uuid << true << QString()
        << "Error Occurred: Please roll back \"newer\" (" + replaced_uuid + ") first: it was installed after this update.\n";
}

void TestZePilexExtractRestoreSandbox::restoreRefusals()
{
    QFETCH(QString, uuid);
    QFETCH(bool, history);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const QString history_file = zemo::ZeDefine::instance()->patchinfo_path();
    QFile::remove(history_file);
    if (history) {
        zemo::ZeHistory *records = zemo::ZeHistory::instance();
        QVERIFY(records->commit(record(restored_uuid, "restored", "/backup/zemo-snapshots/none")));
        QVERIFY(records->commit(record(replaced_uuid, "older", "/backup/zemo-snapshots/older")));
        QVERIFY(records->commit(record(replaced_uuid, "newer", QString())));
    }
    const Run result = zesandbox::run_console({ "--restore", uuid });
    QCOMPARE(result.status, 1);
    QCOMPARE(result.out, out);
    QCOMPARE(result.err, err);
}

void TestZePilexExtractRestoreSandbox::restoreBringsTheTreeBackAndReboots()
{
    QVERIFY(write_file(tree + "/keep.txt", "keep"));
    QVERIFY(write_file(tree + "/change.txt", "before"));
    const QString snapshot = QStringLiteral("/backup/zemo-snapshots/console");
    {
        zemo::ZeTask_OsBackup backup(ZeMetaType::BA_Backup, snapshot);
        backup.set_extra_only(true);
        backup.set_extra_filepaths({ { tree, true } });
        backup.start();
        QVERIFY(backup.wait(300000));
        QVERIFY2(backup.code() == 0, qPrintable(backup.message()));
    }
    QFile::remove(zemo::ZeDefine::instance()->patchinfo_path());
    QVERIFY(zemo::ZeHistory::instance()->commit(record(restored_uuid, "Console fix", "/backup/zemo-snapshots/older")));
    QVERIFY(zemo::ZeHistory::instance()->commit(record(restored_uuid, "Console fix", snapshot)));
    const QByteArray history = file_content(zemo::ZeDefine::instance()->patchinfo_path());

    QVERIFY(write_file(tree + "/change.txt", "after"));
    QVERIFY(write_file(tree + "/added.txt", "added"));
    QFile::remove(reboot_marker);

    // A backup that is gone fails the restore with 1 and schedules nothing.
    QVERIFY(zemo::ZeHistory::instance()->commit(record(replaced_uuid, "Gone", "/backup/zemo-snapshots/gone")));
    const Run failed = zesandbox::run_console({ "--restore", replaced_uuid });
    QCOMPARE(failed.status, 1);
    QCOMPARE(failed.err, QString("Error Occurred: Missing Backup Data.\n"));
    // Gone again, so that the console fix is the newest installed patch.
    QVERIFY(write_file(zemo::ZeDefine::instance()->patchinfo_path(), history));

    const Run result = zesandbox::run_console({ "--restore", restored_uuid });
    QVERIFY2(result.status == 0, qPrintable(result.out + result.err));
    QCOMPARE(result.err, QString());
    QVERIFY(result.out.startsWith("\nName: Console fix\nVersion: 1.0\nUUID: " + restored_uuid + "\n"));
    QVERIFY(result.out.contains("Backup Save Path: " + snapshot + "\n"));
    QVERIFY(result.out.contains("Restoring, Just a moment...\n"));
    // The backup held paths only: the console does not let "Successful" claim the packages.
    QVERIFY(result.out.endsWith("The backup holds no software packages: the packages installed or changed by this update stay as "
                                "they are.\nSuccessful, System will reboot in 5 seconds.\n"));
    QCOMPARE(file_content(tree + "/keep.txt"), QByteArray("keep"));
    QCOMPARE(file_content(tree + "/change.txt"), QByteArray("before"));
    QVERIFY(!QFileInfo::exists(tree + "/added.txt"));
    QCOMPARE(file_content(zemo::ZeDefine::instance()->patchinfo_path()).left(history.size()), history);

    // The reboot comes from a shell left behind, about five seconds after the program ended.
    QVERIFY(!QFileInfo::exists(reboot_marker));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(reboot_marker), 120000);
}

QTEST_GUILESS_MAIN(TestZePilexExtractRestoreSandbox)
#include "tst_zepilexextractrestore_sandbox.moc"
