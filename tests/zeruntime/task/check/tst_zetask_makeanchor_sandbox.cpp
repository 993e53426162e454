#include "task/check/zetask_makeanchor.h"
#include "zetaskprocess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>

using zemo::ZeAnchorData;
using zemo::ZeMetaType;
using zemo::ZeTask_MakeAnchor;

namespace
{
const QByteArray df_command = "df -h | awk '$6 == \"/\"{print $1}'";

bool write_file(const QString &path, const QByteArray &content, bool executable = false)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(content);
    file.close();
    return !executable || file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Writes the file, or removes it when the content is null.
bool place(const QString &path, const QVariant &content)
{
    if (content.isNull()) {
        QFile::remove(path);
        return !QFile::exists(path);
    }
    return write_file(path, content.toByteArray());
}

QStringList entries_at(const zemo::ZeTask &task, int level)
{
    QStringList texts;
    for (const zemo::ZeTaskLog &entry : task.logs()) {
        if (entry.level == level)
            texts << entry.text;
    }
    return texts;
}

const QByteArray dravi_v10 = "PRETTY_NAME=\"Dravi OS V10 (Desktop)\"\nNAME=\"Dravi\"\nVERSION=\"V10\"\nVERSION_ID=\"10\"\n";
}

// Every field of the snapshot against fixture files in the throwaway root: the OS files are
// written in /etc, the kernel's files are bind-mounted over /proc, and the commands are
// stand-ins found first on the search path.
class TestZeTaskMakeAnchorSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void snapshotFields_data();
    void snapshotFields();
    void readsInstalledPackagesAndHistory();
    void quitKillsTheRunningCommand();

private:
    void arrange(const QVariantMap &setup);
    ZeAnchorData run_task(ZeTask_MakeAnchor &task);

    QTemporaryDir work;
    QString bin;
    QByteArray saved_path;
    QStringList mounted;
};

void TestZeTaskMakeAnchorSandbox::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("ZE_IN_SANDBOX"))
        QSKIP("runs only inside tests/sandbox.sh");
    QVERIFY(work.isValid());
    bin = work.filePath("bin");
    QVERIFY(QDir().mkpath(bin));
    saved_path = qgetenv("PATH");
    qputenv("PATH", bin.toUtf8() + ":" + saved_path);

    for (const QString &name : { QStringLiteral("cmdline"), QStringLiteral("version") }) {
        QVERIFY(write_file(work.filePath(name), "placeholder"));
        QCOMPARE(QProcess::execute("mount", { "--bind", work.filePath(name), "/proc/" + name }), 0);
        mounted << "/proc/" + name;
    }
}

void TestZeTaskMakeAnchorSandbox::cleanupTestCase()
{
    for (const QString &target : qAsConst(mounted))
        QProcess::execute("umount", { target });
    qputenv("PATH", saved_path);
}

// Each command of the snapshot is a stand-in that checks its arguments and answers from the
// setup; unknown arguments exit 9 so a wrong command line shows up as a wrong field.
void TestZeTaskMakeAnchorSandbox::arrange(const QVariantMap &setup)
{
    const auto value = [&setup](const QString &key, const QVariant &fallback) { return setup.value(key, fallback); };

    QVERIFY(place("/etc/os-release", value("os_release", dravi_v10)));
    QVERIFY(place("/etc/.drinfo", value("drinfo", QByteArray("[dist]\ndist_id=Desktop-SP1\n"))));
    QVERIFY(place("/etc/dravi-build", value("build", QByteArray("build-2024\n"))));
    QVERIFY(place("/etc/.patchinfo", value("patchinfo", QByteArray(""))));
    QVERIFY(write_file(work.filePath("cmdline"), value("cmdline", QByteArray("BOOT_IMAGE=/vmlinuz quiet\n")).toByteArray()));
    QVERIFY(write_file(work.filePath("version"), value("version", QByteArray("Linux version 6.1.0 (gcc)\n")).toByteArray()));

    const QByteArray env_file = work.filePath("uname.env").toUtf8();
    const QByteArray command_file = work.filePath("df_command").toUtf8();
    QVERIFY(write_file(command_file, df_command));
    QVERIFY(write_file(bin + "/bash",
                       "#!/bin/sh\n[ \"$1\" = -c ] && [ \"$2\" = \"$(cat " + command_file + ")\" ] || exit 9\nprintf '%s' '"
                           + value("df_out", "/dev/vda1\n").toByteArray() + "'\necho df-error >&2\nexit "
                           + value("df_status", 0).toByteArray() + "\n",
                       true));
    QVERIFY(write_file(bin + "/findmnt",
                       "#!/bin/sh\n[ \"$*\" = '--fstab --noheadings --output SOURCE /backup/' ] || exit 9\nprintf '%s' '"
                           + value("findmnt_out", "").toByteArray() + "'\nexit "
                           + value("findmnt_status", 1).toByteArray() + "\n",
                       true));
    QVERIFY(write_file(bin + "/uname",
                       "#!/bin/sh\nenv > " + env_file + "\ncase \"$*\" in\n-p) printf '%s\\n' '"
                           + value("uname_p", "unknown").toByteArray() + "'; echo uname-error >&2; exit "
                           + value("uname_p_status", 0).toByteArray() + ";;\n-m) echo '"
                           + value("uname_m", "x86_64").toByteArray() + "';;\n*) exit 9;;\nesac\n",
                       true));
    for (const QString &tool : { QStringLiteral("rpm"), QStringLiteral("prandel") }) {
        QFile::remove(bin + "/" + tool);
        if (setup.value(tool).toBool())
            QVERIFY(write_file(bin + "/" + tool, "#!/bin/sh\nexit 0\n", true));
    }
}

ZeAnchorData TestZeTaskMakeAnchorSandbox::run_task(ZeTask_MakeAnchor &task)
{
    task.start();
    if (!task.wait(120000))
        qFatal("the snapshot task did not end");
    return task.anchor_data();
}

void TestZeTaskMakeAnchorSandbox::snapshotFields_data()
{
    QTest::addColumn<QVariantMap>("setup");
    QTest::addColumn<QVariantMap>("expect");

    QTest::newRow("Dravi V10 with every file")
        << QVariantMap()
        << QVariantMap { { "name", "Dravi OS V10 (Desktop)" }, { "ostype", ZeMetaType::OST_DraviOSV10 },
                         { "distid", "Desktop-SP1" }, { "buildid", "2024" }, { "kernel", "Linux version 6.1.0 (gcc)" },
                         { "cmdline", "BOOT_IMAGE=/vmlinuz quiet" }, { "oslive", false }, { "pdp", false },
                         { "backup", false }, { "arch", ZeMetaType::AT_Amd64 }, { "platforms", 0 },
                         { "warnings", QStringList() } };
    QTest::newRow("cedrin is the fourth generation")
        << QVariantMap { { "os_release", QByteArray("PRETTY_NAME=\"Dravi Cedrin\"\nVERSION=\"V10\"\n") } }
        << QVariantMap { { "name", "Dravi Cedrin" }, { "ostype", ZeMetaType::OST_DraviOSV4 } };
    QTest::newRow("a 4. version is the fourth generation")
        << QVariantMap { { "os_release", QByteArray("PRETTY_NAME=\"Dravi OS\"\nVERSION_ID=\"4.0\"\n") } }
        << QVariantMap { { "ostype", ZeMetaType::OST_DraviOSV4 } };
    QTest::newRow("Dravi of no known generation")
        << QVariantMap { { "os_release", QByteArray("PRETTY_NAME=\"Dravi OS\"\nVERSION_ID=\"12\"\n") } }
        << QVariantMap { { "ostype", ZeMetaType::OST_Any } };
    QTest::newRow("not Dravi whatever the version")
        << QVariantMap { { "os_release", QByteArray("PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nVERSION=\"v10 4.\"\n") } }
        << QVariantMap { { "name", "Debian GNU/Linux 12 (bookworm)" }, { "ostype", ZeMetaType::OST_Any } };
    QTest::newRow("unquoted name with a comma")
        << QVariantMap { { "os_release", QByteArray("PRETTY_NAME=Dravi V10, Desktop\n") } }
        << QVariantMap { { "name", "Dravi V10, Desktop" }, { "ostype", ZeMetaType::OST_DraviOSV10 } };
    QTest::newRow("missing OS files")
        << QVariantMap { { "os_release", QVariant() }, { "drinfo", QVariant() }, { "build", QVariant() } }
        << QVariantMap { { "code", 0 }, { "name", "" }, { "ostype", ZeMetaType::OST_Any }, { "distid", "" },
                         { "buildid", "" }, { "warnings", QStringList { "File not fount.", "File not fount.", "File not fount." } } };
    QTest::newRow("build id without trailing digits")
        << QVariantMap { { "build", QByteArray("2024 Desktop edition") } }
        << QVariantMap { { "buildid", "" }, { "warnings", QStringList { "Dravi BuildID match failed." } } };
    QTest::newRow("live word on the command line")
        << QVariantMap { { "cmdline", QByteArray("boot=casper live quiet\n") } }
        << QVariantMap { { "oslive", true }, { "cmdline", "boot=casper live quiet" } };
    QTest::newRow("boot=live alone is no live system")
        << QVariantMap { { "cmdline", QByteArray("boot=live LIVE quiet") } } << QVariantMap { { "oslive", false } };
    QTest::newRow("overlay root") << QVariantMap { { "df_out", "overlay\n" } } << QVariantMap { { "pdp", true } };
    QTest::newRow("overlay in capitals") << QVariantMap { { "df_out", "OVERLAY\n" } } << QVariantMap { { "pdp", true } };
    QTest::newRow("df fails")
        << QVariantMap { { "df_status", 2 } }
        << QVariantMap { { "code", -4 }, { "message", "'df -h' command returned an error: \ndf-error" } };
    QTest::newRow("backup partition by uuid")
        << QVariantMap { { "findmnt_out", "UUID=1234-ABCD\n" }, { "findmnt_status", 0 } } << QVariantMap { { "backup", true } };
    QTest::newRow("backup partition by device path")
        << QVariantMap { { "findmnt_out", "/dev/sda5\n" }, { "findmnt_status", 0 } } << QVariantMap { { "backup", false } };
    QTest::newRow("backup partition printing nothing")
        << QVariantMap { { "findmnt_status", 0 } } << QVariantMap { { "backup", false } };
    QTest::newRow("no fstab entry for the backup partition")
        << QVariantMap { { "findmnt_out", "UUID=1234\n" }, { "findmnt_status", 1 } } << QVariantMap { { "backup", false }, { "code", 0 } };
    QTest::newRow("uname -p names the processor")
        << QVariantMap { { "uname_p", "aarch64" }, { "uname_m", "x86_64" } } << QVariantMap { { "arch", ZeMetaType::AT_Arm64 } };
    QTest::newRow("uname -p unknown falls back to uname -m")
        << QVariantMap { { "uname_p", "unknown" }, { "uname_m", "x86_64" } } << QVariantMap { { "arch", ZeMetaType::AT_Amd64 } };
    QTest::newRow("processor the parser does not know")
        << QVariantMap { { "uname_p", "sparc64" } } << QVariantMap { { "arch", ZeMetaType::AT_Other }, { "code", 0 } };
    QTest::newRow("uname fails")
        << QVariantMap { { "uname_p_status", 1 } }
        << QVariantMap { { "code", -4 }, { "message", "'uname -p' command returned an error: \nuname-error" } };
    QTest::newRow("rpm and prandel answer")
        << QVariantMap { { "rpm", true }, { "prandel", true } }
        << QVariantMap { { "platforms", int(ZeMetaType::PP_Rpm | ZeMetaType::PP_Prandel) } };
    QTest::newRow("prandel alone") << QVariantMap { { "prandel", true } } << QVariantMap { { "platforms", int(ZeMetaType::PP_Prandel) } };
}

void TestZeTaskMakeAnchorSandbox::snapshotFields()
{
    QFETCH(QVariantMap, setup);
    QFETCH(QVariantMap, expect);
    arrange(setup);

    ZeTask_MakeAnchor task;
    task.set_skip_dpkg_database(true);
    const ZeAnchorData anchor = run_task(task);

    QVERIFY2(task.code() == expect.value("code", 0).toInt(), qPrintable(task.message()));
    if (expect.contains("message"))
        QCOMPARE(task.message(), expect.value("message").toString());
    if (task.code() != 0) {
        QVERIFY(!entries_at(task, ZeMetaType::Info).contains("Anchor data collection complete."));
        return;
    }
    QCOMPARE(task.progress(), 100.0);
    QVERIFY(anchor.package_list.isEmpty());

    const auto check_text = [&](const char *key, const QString &actual) {
        if (expect.contains(key))
            QCOMPARE(actual, expect.value(key).toString());
    };
    const auto check_int = [&](const char *key, int actual) {
        if (expect.contains(key))
            QCOMPARE(actual, expect.value(key).toInt());
    };
    const auto check_flag = [&](const char *key, bool actual) {
        if (expect.contains(key))
            QCOMPARE(actual, expect.value(key).toBool());
    };
    check_text("name", anchor.name);
    check_int("ostype", anchor.ostype);
    check_text("distid", anchor.distid);
    check_text("buildid", anchor.buildid);
    check_text("kernel", anchor.kernel);
    check_text("cmdline", anchor.cmdline);
    check_flag("oslive", anchor.oslive);
    check_flag("pdp", anchor.pdp);
    check_flag("backup", anchor.backup_partition_ready);
    check_int("arch", anchor.arch);
    check_int("platforms", int(anchor.platforms));
    if (expect.contains("warnings"))
        QCOMPARE(entries_at(task, ZeMetaType::Warning), expect.value("warnings").toStringList());

    // The commands other than findmnt see nothing of the program's environment but the
    // English locale and an explicit search path.
    QFile env(work.filePath("uname.env"));
    QVERIFY(env.open(QIODevice::ReadOnly));
    const QByteArray environment = env.readAll();
    const QByteArrayList lines = environment.split('\n');
    QVERIFY(lines.contains("LANG=" + zemo::ZeTaskProcess::english_locale().toUtf8()));
    QVERIFY(lines.contains("PATH=" + qgetenv("PATH")));
    QVERIFY(!environment.contains("ZE_IN_SANDBOX"));
}

void TestZeTaskMakeAnchorSandbox::readsInstalledPackagesAndHistory()
{
    arrange({ { "patchinfo",
                QByteArray("stray line\nname=First\nversion=1.0\ninstalldatetime=2024-01-01\n\n[rollback]\npatch=Old\n"
                           "md5sum=abc\n") } });
    QVERIFY(write_file("/var/lib/dpkg/status",
                       "Package: alpha\nStatus: install ok installed\nVersion: 1.0\nArchitecture: amd64\n"
                       "Description: first\n\nPackage: beta\nStatus: install ok installed\nVersion: 2.0\n"
                       "Architecture: all\nDescription: second\n"));

    ZeTask_MakeAnchor task;
    QVERIFY(!task.skip_dpkg_database());
    const ZeAnchorData anchor = run_task(task);
    QCOMPARE(task.code(), 0);

    QStringList names;
    for (const zemo::ZePackageData &package : anchor.package_list)
        names << package.name;
    QCOMPARE(names, QStringList({ "alpha", "beta" }));
    const QStringList info = entries_at(task, ZeMetaType::Info);
    QVERIFY(info.contains("Loading Dpkg Database: /var/lib/dpkg/status"));
    QVERIFY(info.contains("Reading Dpkg Database..."));
    QVERIFY(!info.contains("Skip checking the dpkg database."));

    QCOMPARE(anchor.patchinfo.size(), 2);
    QCOMPARE(anchor.patchinfo.at(0).action, ZeMetaType::HAT_InstallByZemo);
    QCOMPARE(anchor.patchinfo.at(0).values.value("name"), QString("First"));
    QCOMPARE(anchor.patchinfo.at(1).action, ZeMetaType::HAT_RestoreByZaredaver);
    QCOMPARE(anchor.patchinfo.at(1).values.value("patch"), QString("Old"));
    QVERIFY(!anchor.patchinfo.at(0).values.contains("stray line"));

    task.set_skip_dpkg_database(true);
    const ZeAnchorData skipped = run_task(task);
    QVERIFY(skipped.package_list.isEmpty());
    QCOMPARE(skipped.patchinfo.size(), 2);
    QVERIFY(entries_at(task, ZeMetaType::Info).contains("Skip checking the dpkg database."));
    QVERIFY(!entries_at(task, ZeMetaType::Info).contains("Reading Dpkg Database..."));
}

void TestZeTaskMakeAnchorSandbox::quitKillsTheRunningCommand()
{
    arrange({});
    const QByteArray pid_file = work.filePath("uname.pid").toUtf8();
    QVERIFY(write_file(bin + "/uname", "#!/bin/sh\necho $$ > " + pid_file + "\nexec sleep 60\n", true));

    ZeTask_MakeAnchor task;
    task.set_skip_dpkg_database(true);
    QElapsedTimer clock;
    clock.start();
    task.start();
    QTRY_VERIFY_WITH_TIMEOUT(QFile(pid_file).size() > 0, 120000);
    task.quit();
    QVERIFY(task.wait(20000));
    QVERIFY(clock.elapsed() < 20000);
    QCOMPARE(task.code(), -254);
    QCOMPARE(task.message(), QString("The task has been terminated intentionally."));
    QVERIFY(!entries_at(task, ZeMetaType::Info).contains("Anchor data collection complete."));

    QFile pid(pid_file);
    QVERIFY(pid.open(QIODevice::ReadOnly));
    QVERIFY(kill(pid.readAll().trimmed().toInt(), 0) != 0);
}

QTEST_GUILESS_MAIN(TestZeTaskMakeAnchorSandbox)
#include "tst_zetask_makeanchor_sandbox.moc"
