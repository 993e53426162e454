#include "support/zebackupdisk.h"
#include "support/zepatchbuilder.h"
#include "support/zewholeoutput.h"

#include <QProcess>
#include <QtTest>

#include <sys/stat.h>

namespace {

const QString backup_disk = QStringLiteral("/media/zeinstall-console");
const QString guarded_dir = QStringLiteral("/opt/zemo-console");
const QString patch_uuid = QStringLiteral("6a0b1c2d-3e4f-4a5b-8c6d-7e8f9a0b1c2d");

QByteArray command(const QString &program, const QStringList &arguments, int *status = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(120000);
    if (status)
        *status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return process.readAllStandardOutput();
}

QString package_status(const QString &name)
{
    return QString::fromUtf8(command("dpkg-query", {"-W", "-f=${Status}", name})).trimmed();
}

}

// The console installation end to end: the built program installs real patches with the real
// dpkg as root inside the throwaway root.
class TestZePilexInstallSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void checksRefuseBeforeInstalling_data();
    void checksRefuseBeforeInstalling();
    void installsPackagesAndRecordsThem();
    void failingPostInstallationScriptRollsBack();

private:
    struct Run
    {
        int status = -1;
        QString out;
        QString err;
    };
    Run run(const QStringList &arguments) const;
    QString build_patch(const QString &name, const std::function<void(ZeProjectData &)> &edit);

    QTemporaryDir m_dir;
    QString m_program;
    QString m_hello;
    QScopedPointer<ZeBackupDisk> m_disk;
};

void TestZePilexInstallSandbox::initTestCase()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QFAIL("installs packages as root: run it through tests/sandbox.sh");
    QVERIFY(m_dir.isValid());
    m_program = m_dir.filePath("zepilex");
    QVERIFY(QFile::copy(QStringLiteral(ZEPILEX_BINARY), m_program));
    QCOMPARE(chmod(QFile::encodeName(m_program).constData(), 0755), 0);
    m_hello = ZePatchBuilder::make_deb(m_dir.filePath("debs"), "zemo-hello", "1.0-1", "all");
    QVERIFY(!m_hello.isEmpty());

    m_disk.reset(new ZeBackupDisk(backup_disk, m_dir.path()));
    QCOMPARE(m_disk->set_up(), QString());
}

void TestZePilexInstallSandbox::init()
{
    QFile::remove("/etc/.patchinfo");
    command("dpkg", {"--purge", "--", "zemo-hello"});
    QDir(guarded_dir).removeRecursively();
    QVERIFY(QDir().mkpath(guarded_dir));
    QFile file(guarded_dir + "/settings.conf");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("original\n");
}

TestZePilexInstallSandbox::Run TestZePilexInstallSandbox::run(const QStringList &arguments) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LANG", "C.UTF-8");
    process.setProcessEnvironment(environment);
    // The throwaway root looks like power-down protection (its root is an overlay).
    process.start(m_program, QStringList { "--nogui", "--skip-env-check" } + arguments);
    Run result;
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.status = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

QString TestZePilexInstallSandbox::build_patch(const QString &name, const std::function<void(ZeProjectData &)> &edit)
{
    ZePatchBuilder builder;
    builder.project().name = "Console fix";
    builder.project().version = "1.2";
    builder.project().uuid = QUuid(patch_uuid);
    builder.project().arch = zemo::ZeMetaType::AT_Any;
    builder.project().need_os_backup = false;
    builder.project().need_os_reboot = false;
    builder.project().backup_config.default_savepath = backup_disk + "/snapshots/";
    if (!builder.add_package(m_hello))
        return QString();
    if (edit)
        edit(builder.project());
    const QString root = m_dir.filePath(name);
    QString error;
    if (!builder.build(root, &error))
        qWarning("%s", qPrintable(error));
    return root;
}

void TestZePilexInstallSandbox::checksRefuseBeforeInstalling_data()
{
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");
    QTest::newRow("other architecture") << "arch" << 1
                                        << "Error Occurred: Patch Architecture Mismatch\nThis patch cannot be installed on the current "
                                           "system environment.\n";
    QTest::newRow("installed already") << "installed" << 0
                                       << "Tip: This update has been installed on the current system.\nInstallation Time: "
                                          "2026-03-05 08:00:00.000\n";
}

void TestZePilexInstallSandbox::checksRefuseBeforeInstalling()
{
    QFETCH(QString, refusal);
    QFETCH(int, status);
    QFETCH(QString, error);
    const QString root = build_patch("refused-" + refusal, [&](ZeProjectData &project) {
        if (refusal == "arch")
            project.arch = QSysInfo::currentCpuArchitecture() == "arm64" ? zemo::ZeMetaType::AT_Amd64 : zemo::ZeMetaType::AT_Arm64;
    });
    if (refusal == "installed") {
        QFile file("/etc/.patchinfo");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("name=Console fix\nversion=1.2\nuuid=%1\ntype=BAT_SecurityFixPatch\nformat=x\nsize=1KB\n"
                                  "publishdatetime=2026-03-04 05:06:07.000\ninstalldatetime=2026-03-05 08:00:00.000\n"
                                  "backupsavepath=#\nlogsavepath=\nreportsavepath=#\nlasterror=\nwhatsnew=\n")
                       .arg(patch_uuid)
                       .toUtf8());
    }
    const Run result = run({"--install", root});
    ZE_VERIFY_OUTPUT(result.status == status && result.err == error, result.out + result.err);
    QVERIFY(result.out.contains("Name: Console fix"));
    QVERIFY(!result.out.contains("Dravi Zemo Patch Installer Engine"));
    QVERIFY(package_status("zemo-hello") != "install ok installed");
}

void TestZePilexInstallSandbox::installsPackagesAndRecordsThem()
{
    const QString root = build_patch("installs", [](ZeProjectData &project) {
        project.script_post_installation = "dpkg-query -W zemo-hello > '" + guarded_dir + "/seen'";
    });
    const Run result = run({"--install", root});
    ZE_VERIFY_OUTPUT(result.status == 0, result.out + result.err);
    QCOMPARE(package_status("zemo-hello"), QString("install ok installed"));
    QCOMPARE(QString::fromUtf8(command("cat", {guarded_dir + "/seen"})), QString("zemo-hello\t1.0-1\n"));
    QVERIFY(result.out.contains("--- Deploy Environment | Deploying engine environment ---")
            || result.out.contains("| Deploying engine environment ---"));
    QVERIFY(result.out.contains("| Complete the install task ---"));
    QVERIFY(!result.out.contains("[ROLLBACK] "));
    QVERIFY(result.out.contains("The patch has been installed on your system.\n"));

    QFile history("/etc/.patchinfo");
    QVERIFY(history.open(QIODevice::ReadOnly));
    const QString record = QString::fromUtf8(history.readAll());
    QVERIFY(record.contains("uuid=" + patch_uuid));
    QVERIFY(record.contains("name=Console fix"));

    const QStringList reports = QDir("/var/cache/zemo/report").entryList({patch_uuid + "_*.html"}, QDir::Files);
    QCOMPARE(reports.size(), 1);
    QVERIFY(result.out.contains("The report has been generated and located: /var/cache/zemo/report/" + reports.first()));
    QVERIFY(record.contains("reportsavepath=/var/cache/zemo/report/" + reports.first()));
    QVERIFY(!QFileInfo::exists("/var/cache/zemo/cache/" + patch_uuid));
    QVERIFY(QFileInfo::exists("/usr/bin/zepilex"));
}

void TestZePilexInstallSandbox::failingPostInstallationScriptRollsBack()
{
    const QString root = build_patch("rolls-back", [](ZeProjectData &project) {
        project.need_os_backup = true;
        project.backup_config.strategy = zemo::ZeMetaType::BS_Minimum;
        project.backup_config.extra_filepath.insert(guarded_dir, true);
        project.script_post_installation = "echo changed > '" + guarded_dir + "/settings.conf'; exit 1";
    });
    const Run result = run({"--install", root, "--backup-savepath", backup_disk});
    ZE_VERIFY_OUTPUT(result.status == 256 - 11, result.out + result.err);
    ZE_VERIFY_OUTPUT(result.err.contains("Error Occurred: The patch install fails to be installed because: The post-installation "
                                         "script returns an error.\n"),
                     result.out + result.err);
    QVERIFY(result.out.contains("[ROLLBACK] --- "));
    QVERIFY(result.out.contains("| Executing os backup ---"));
    QVERIFY(package_status("zemo-hello") != "install ok installed");
    QCOMPARE(QString::fromUtf8(command("cat", {guarded_dir + "/settings.conf"})), QString("original\n"));
    // Nothing of the run's snapshot tree stays beside the chosen location, and no history record is made.
    QCOMPARE(QDir(backup_disk).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList { "lost+found" });
    QVERIFY(!QFileInfo::exists("/etc/.patchinfo"));
}

QTEST_GUILESS_MAIN(TestZePilexInstallSandbox)
#include "tst_zepilexinstall_sandbox.moc"
