#include "support/zebackupdisk.h"
#include "support/zelegacypatchtree.h"
#include "support/zepatchbuilder.h"
#include "support/zesandboxsystem.h"
#include "support/zewholeoutput.h"
#include "zedefine.h"

#include <QProcess>
#include <QtTest>

#include <sys/stat.h>

namespace {

using zesandbox::standard_output;

const QString backup_disk = QStringLiteral("/media/zeinstall-console");
const QString guarded_dir = QStringLiteral("/opt/zemo-console");
const QString patch_uuid = QStringLiteral("6a0b1c2d-3e4f-4a5b-8c6d-7e8f9a0b1c2d");
const QString log_dir = QStringLiteral("/var/log/zemo");


QString package_status(const QString &name)
{
    return QString::fromUtf8(standard_output("dpkg-query", {"-W", "-f=${Status}", name})).trimmed();
}

// Every package dpkg knows, with its version and state.
QString package_set()
{
    return QString::fromUtf8(standard_output("dpkg-query", {"-W", "-f=${Package} ${Version} ${db:Status-Abbrev}\n"}));
}

// The lines of the run's installation log that a user would read as trouble: any entry at
// Error level, and any complaint about the locale.
QStringList install_log_trouble()
{
    const QStringList logs = QDir(log_dir).entryList({"InstallPatch_*.log"}, QDir::Files, QDir::Name);
    if (logs.size() != 1)
        return {QStringLiteral("<%1 installation logs>").arg(logs.size())};
    QFile log(QDir(log_dir).filePath(logs.first()));
    if (!log.open(QIODevice::ReadOnly))
        return {QStringLiteral("<unreadable log>")};
    const QRegularExpression error_entry(QStringLiteral("^\\d{8} [0-9:.]+ Error "));
    QStringList trouble;
    for (const QString &line : QString::fromUtf8(log.readAll()).split('\n')) {
        if (error_entry.match(line).hasMatch() || line.contains("locale", Qt::CaseInsensitive))
            trouble << line;
    }
    return trouble;
}

// What the user nobody gets from running the program: its output, or -1 as status when
// the program fails.
QByteArray as_nobody(const QStringList &command, int *status)
{
    return zesandbox::standard_output("setpriv", QStringList { "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--" } + command, status);
}

QString read_text(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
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
    void keyAndFilesStayPrivate_data();
    void keyAndFilesStayPrivate();
    void missingDependencyIsNamedAndNothingChanges();

    void legacyPatchInformation_data();
    void legacyPatchInformation();
    void installsALegacyPatchReachedThroughALink();
    void failingLegacyModuleWalksBack_data();
    void failingLegacyModuleWalksBack();
    void legacyModulesLeftOutAsTheWindowWould_data();
    void legacyModulesLeftOutAsTheWindowWould();

private:
    struct Run
    {
        int status = -1;
        QString out;
        QString err;
    };
    Run run(const QStringList &arguments) const;
    QString build_patch(const QString &name, const std::function<void(zemo::ZeProjectData &)> &edit,
                        const QStringList &more_debs = QStringList());
    // A ".pprom" legacy tree under the name: a module "core" with a package and its scripts,
    // and a module "settings" of scripts alone whose post-installation script is given.
    QString build_legacy_tree(const QString &name, const QByteArray &settings_after_install);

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
    // The history goes with every test, and so do the backups it named: kept, they would be
    // backups that no record names, which every start reports.
    QFile::remove("/etc/.patchinfo");
    QVERIFY(QDir(QDir::cleanPath(zemo::ZeDefine::instance()->default_backup_savepath())).removeRecursively());
    QDir(log_dir).removeRecursively();
    QDir("/var/cache/zemo/report").removeRecursively();
    standard_output("dpkg", {"--purge", "--", "zemo-hello"});
    standard_output("dpkg", {"--purge", "--", "zemo-legacy-hello"});
    standard_output("dpkg", {"--purge", "--", "zemo-legacy-refused"});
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

QString TestZePilexInstallSandbox::build_patch(const QString &name, const std::function<void(zemo::ZeProjectData &)> &edit,
                                              const QStringList &more_debs)
{
    return ZePatchBuilder::build_plain_patch(m_dir.filePath(name), "Console fix", QUuid(patch_uuid), QStringList{m_hello} + more_debs,
                                             [&edit](zemo::ZeProjectData &project) {
                                                 project.version = "1.2";
                                                 project.need_os_reboot = false;
                                                 project.backup_config.default_savepath = backup_disk + "/snapshots/";
                                                 if (edit)
                                                     edit(project);
                                             });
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
    const QString root = build_patch("refused-" + refusal, [&](zemo::ZeProjectData &project) {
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
    const QString root = build_patch("installs", [](zemo::ZeProjectData &project) {
        project.script_post_installation = "dpkg-query -W zemo-hello > '" + guarded_dir + "/seen'";
    });
    const Run result = run({"--install", root});
    ZE_VERIFY_OUTPUT(result.status == 0, result.out + result.err);
    QCOMPARE(package_status("zemo-hello"), QString("install ok installed"));
    QCOMPARE(QString::fromUtf8(standard_output("cat", {guarded_dir + "/seen"})), QString("zemo-hello\t1.0-1\n"));
    QVERIFY2(result.out.contains("\n--- Deploy Environment | Deploying engine environment ---\n"), qPrintable(result.out));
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
    // On a system without the security module and without en_US.UTF-8 all went well, and
    // nothing says otherwise.
    QCOMPARE(result.err, QString());
    QCOMPARE(install_log_trouble(), QStringList());
}

void TestZePilexInstallSandbox::failingPostInstallationScriptRollsBack()
{
    const QString root = build_patch("rolls-back", [](zemo::ZeProjectData &project) {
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
    QCOMPARE(QString::fromUtf8(standard_output("cat", {guarded_dir + "/settings.conf"})), QString("original\n"));
    // Nothing of the run's snapshot tree stays beside the chosen location, and no history record is made.
    QCOMPARE(QDir(backup_disk).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList { "lost+found" });
    QVERIFY(!QFileInfo::exists("/etc/.patchinfo"));
}

void TestZePilexInstallSandbox::keyAndFilesStayPrivate_data()
{
    QTest::addColumn<bool>("key_on_stdin");
    QTest::addColumn<bool>("report_for_user");
    QTest::addColumn<int>("mask");
    QTest::newRow("key as an argument, report for the user") << false << true << 022;
    // pkexec hands on the mask of whoever started the window.
    QTest::newRow("key on standard input, report for root alone, started with a mask of 000") << true << false << 0;
}

// Other users of the machine learn neither the patch key nor what a protected patch installs:
// not from the running installation's command line, not from its log, and not from its report
// unless the patch lets the user who ran the installation view it.
void TestZePilexInstallSandbox::keyAndFilesStayPrivate()
{
    QFETCH(bool, key_on_stdin);
    QFETCH(bool, report_for_user);
    QFETCH(int, mask);
    const QByteArray key = "private:key one";
    const QString ready = m_dir.filePath("ready");
    const QString go = m_dir.filePath("go");
    QFile::remove(ready);
    QFile::remove(go);
    // The installation waits in its first script until the test has looked at it.
    const QString root = build_patch(QStringLiteral("private-%1").arg(key_on_stdin), [&](zemo::ZeProjectData &project) {
        project.passwd = QString::fromUtf8(key);
        project.allow_user_to_view_report = report_for_user;
        project.script_initialization_controller = "touch '" + ready + "'\nwhile [ ! -e '" + go + "' ]; do sleep 0.1; done\n";
    });

    // Made afresh by the installation, which puts root's cache in it.
    QVERIFY(QDir("/var/cache/zemo").removeRecursively());
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LANG", "C.UTF-8");
    // Run on behalf of the user nobody, as pkexec would have started it.
    environment.insert("PKEXEC_UID", "65534");
    process.setProcessEnvironment(environment);
    QStringList arguments { "--nogui", "--skip-env-check", "--install", root };
    arguments << (key_on_stdin ? QStringList { "--keys-on-stdin" } : QStringList { "--patch-key", QString::fromUtf8(key) });
    const mode_t test_mask = ::umask(mode_t(mask));
    process.start(m_program, arguments);
    ::umask(test_mask);
    QVERIFY(process.waitForStarted());
    if (key_on_stdin)
        process.write(QByteArray("--patch-key") + '\0' + key + '\0');
    process.closeWriteChannel();
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(ready) || process.state() == QProcess::NotRunning, 240000);
    ZE_VERIFY_OUTPUT(process.state() == QProcess::Running,
                     QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError()));

    int status = -1;
    const QByteArray command_line = as_nobody({ "cat", QStringLiteral("/proc/%1/cmdline").arg(process.processId()) }, &status);
    QCOMPARE(status, 0);
    QVERIFY(command_line.contains("--install"));
    QVERIFY2(!command_line.contains(key), command_line.constData());
    const QStringList logs = QDir(log_dir).entryList({ "InstallPatch_*.log" }, QDir::Files);
    QCOMPARE(logs.size(), 1);
    const QString log = QDir(log_dir).filePath(logs.first());
    as_nobody({ "cat", "--", log }, &status);
    QVERIFY(status != 0);

    QVERIFY(QFile(go).open(QIODevice::WriteOnly));
    QVERIFY(process.waitForFinished(300000));
    const QString output = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    ZE_VERIFY_OUTPUT(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0, output);

    const QStringList reports = QDir("/var/cache/zemo/report").entryList({ patch_uuid + "_*.html" }, QDir::Files);
    QCOMPARE(reports.size(), 1);
    const QString report = "/var/cache/zemo/report/" + reports.first();
    struct stat log_status {};
    struct stat report_status {};
    QCOMPARE(stat(QFile::encodeName(log).constData(), &log_status), 0);
    QCOMPARE(stat(QFile::encodeName(report).constData(), &report_status), 0);
    QCOMPARE(int(log_status.st_mode & 07777), 0640);
    QCOMPARE(log_status.st_gid, gid_t(4));
    QCOMPARE(int(report_status.st_mode & 07777), 0600);
    QCOMPARE(report_status.st_uid, uid_t(report_for_user ? 65534 : 0));
    const QByteArray seen = as_nobody({ "cat", "--", report }, &status);
    QCOMPARE(status == 0, report_for_user);
    QCOMPARE(seen.contains("<html"), report_for_user);
    for (const QString &directory : { log_dir, QString("/var/cache/zemo"), QString("/var/cache/zemo/report") })
        QVERIFY2(int(QFileInfo(directory).permissions() & 0x7777) == 0x7755, qPrintable(directory));
    for (const QString &file : { log, report })
        QVERIFY2(!read_text(file).toUtf8().contains(key), qPrintable(file));
    QVERIFY(!output.toUtf8().contains(key));
}

// The fitting refuses before any package or script of the patch reaches the system: the console
// names what is missing, for which package, and says that nothing was changed.
void TestZePilexInstallSandbox::missingDependencyIsNamedAndNothingChanges()
{
    const QString needs = ZePatchBuilder::make_deb(m_dir.filePath("debs"), "zpneeds", "1.0", "all", {"Depends: zpnothere (>= 1.0)"});
    QVERIFY(!needs.isEmpty());
    const QString root = build_patch("missing-dependency", {}, {needs});
    const QString packages_before = package_set();

    const Run result = run({"--install", root});
    const QString output = result.out + result.err;
    ZE_VERIFY_OUTPUT(result.status == 256 - 8, output);
    ZE_VERIFY_OUTPUT(result.out.contains("zpneeds 1.0: Dependency not found: zpnothere(\u2265 1.0)\n"), output);
    ZE_VERIFY_OUTPUT(result.out.contains("Nothing was changed: the installation stopped before it installed a package or ran a "
                                         "script of the patch.\n"),
                     output);
    QVERIFY(!output.contains("not restored"));
    QVERIFY(!output.contains("The system has been rolled back"));
    QCOMPARE(result.err, QString("Error Occurred: The patch install fails to be installed because: Some packages cannot be fitted.\n"));
    QCOMPARE(package_set(), packages_before);
    QCOMPARE(read_text(guarded_dir + "/settings.conf"), QString("original\n"));
    QVERIFY(!QFileInfo::exists("/etc/.patchinfo"));
}

QString TestZePilexInstallSandbox::build_legacy_tree(const QString &name, const QByteArray &settings_after_install)
{
    const QByteArray trace = (guarded_dir + "/trace").toUtf8();
    ZeLegacyPatchTree tree(m_dir.filePath(name));
    // A maintainer script in perl shows whether the children's locale exists.
    const bool written = tree.write("update.pprom", "Legacy console fix\n3.1\nFor the console.")
                         && !tree.add_package("core", "zemo-legacy-hello", "1.0").isEmpty()
                         && tree.write("core/shell", "echo core-shell >> " + trace + "\nperl -e 1\n")
                         && tree.write("core/a.after_install", "dpkg-query -W zemo-legacy-hello >> " + trace + "\n")
                         && tree.write("settings/shell", "echo settings-shell >> " + trace + "\n")
                         && tree.write("settings/a.after_install", settings_after_install);
    return written ? tree.root() : QString();
}

void TestZePilexInstallSandbox::legacyPatchInformation_data()
{
    QTest::addColumn<QString>("form");
    QTest::newRow("pp image") << "pp";
    QTest::newRow("pprom declaration") << "pprom";
}

void TestZePilexInstallSandbox::legacyPatchInformation()
{
    QFETCH(QString, form);
    const QString root = build_legacy_tree("info-" + form, "true\n");
    QVERIFY(!root.isEmpty());
    QString patch = root + "/update.pprom";
    if (form == "pp") {
        QVERIFY(QFile::rename(patch, root + "/info"));
        patch = m_dir.filePath("info.pp");
        QString error;
        QVERIFY2(ZeLegacyPatchTree::pack(ZeLegacyPatchTree::Squashfs, root, patch, &error), qPrintable(error));
    }
    const Run result = run({"--info", patch});
    QVERIFY2(result.status == 0, qPrintable(result.out + result.err));
    QCOMPARE(result.err, QString());
    const QStringList lines = result.out.split('\n');
    for (const QString &line : {QStringLiteral("Name: Legacy console fix"), QStringLiteral("Version: 3.1"), QStringLiteral("Encrypted: no"),
                                QStringLiteral("Description: For the console.")})
        QVERIFY2(lines.contains(line), qPrintable(result.out));
    QVERIFY(!lines.filter(QRegularExpression("^Type: .+")).isEmpty());
}

// The console installs a legacy patch like the window: the same checks and backup probe first,
// then every module, each with its scripts; a module of scripts alone installs no package.
void TestZePilexInstallSandbox::installsALegacyPatchReachedThroughALink()
{
    const QString root = build_legacy_tree("legacy", "echo settings-after >> '" + (guarded_dir + "/trace").toUtf8() + "'\n");
    QVERIFY(!root.isEmpty());
    const QString link = m_dir.filePath("legacy-link.pprom");
    QVERIFY(QFile::link(root + "/update.pprom", link));

    const Run result = run({"--install", link, "--backup-savepath", backup_disk});
    QVERIFY2(result.status == 0, qPrintable(result.out + result.err));
    QCOMPARE(result.err, QString());
    QCOMPARE(package_status("zemo-legacy-hello"), QString("install ok installed"));
    QCOMPARE(read_text(guarded_dir + "/trace"),
             QString("core-shell\nzemo-legacy-hello\t1.0\nsettings-shell\nsettings-after\n"));
    QVERIFY(result.out.contains("Checking for free space in backup directory.\n"));
    QVERIFY(result.out.contains("| Complete the install task ---"));
    QVERIFY(!result.out.contains("[ROLLBACK] "));
    QVERIFY(result.out.contains("The patch has been installed on your system.\n"));
    QVERIFY(result.out.contains("The update requires a reboot to take effect"));
    QCOMPARE(install_log_trouble(), QStringList());

    const QString history = read_text("/etc/.patchinfo");
    QVERIFY2(history.contains("name=Legacy console fix\n"), qPrintable(history));
    // The replaced packages were kept in an image at the chosen location.
    QVERIFY(!QDir(backup_disk).entryList({"pmu-backup-*.zeimg"}, QDir::Files).isEmpty());
}

void TestZePilexInstallSandbox::failingLegacyModuleWalksBack_data()
{
    QTest::addColumn<bool>("backup");
    QTest::newRow("with a backup") << true;
    QTest::newRow("without a backup") << false;
}

// The module's package goes back out with its package store, which is the legacy run's backup;
// without a backup the console says so instead of claiming a rollback.
void TestZePilexInstallSandbox::failingLegacyModuleWalksBack()
{
    QFETCH(bool, backup);
    const QString root = build_legacy_tree("legacy-failing", "exit 3\n");
    QVERIFY(!root.isEmpty());
    QStringList arguments = {"--install", root + "/update.pprom"};
    if (backup)
        arguments << "--backup-savepath" << backup_disk;
    else
        QVERIFY(ZeLegacyPatchTree(root).write("nobackup", QByteArray()));

    const Run result = run(arguments);
    QVERIFY2(result.status == 256 - 10, qPrintable(result.out + result.err));
    QCOMPARE(result.err, QString("Error Occurred: The patch install fails to be installed because: The post-installation script returns "
                                 "an error.\n"));
    QCOMPARE(result.out.contains("Checking for free space in backup directory."), backup);
    QVERIFY(result.out.contains("[ROLLBACK] --- "));
    QVERIFY(!result.out.contains("The patch has been installed on your system."));
    QVERIFY(!QFileInfo::exists("/etc/.patchinfo"));
    if (backup) {
        // A legacy patch's backup holds its packages alone: what the scripts changed stays, and
        // the closing line says so.
        QVERIFY(package_status("zemo-legacy-hello") != "install ok installed");
        QVERIFY2(result.out.contains("The packages installed or changed by this installation were rolled back, but no file")
                     && !result.out.contains("The system has been rolled back"),
                 qPrintable(result.out));
    } else {
        QCOMPARE(package_status("zemo-legacy-hello"), QString("install ok installed"));
        QVERIFY2(result.out.contains("The packages and files changed by this installation were not restored"), qPrintable(result.out));
        QVERIFY(!result.out.contains("The system has been rolled back"));
    }
}

void TestZePilexInstallSandbox::legacyModulesLeftOutAsTheWindowWould_data()
{
    QTest::addColumn<bool>("scripts_module");
    QTest::newRow("a module left to install") << true;
    QTest::newRow("nothing left to install") << false;
}

// The window's module page leaves out a module already in place and one whose constraint
// refuses this system; the console, which installs what the page selects by default, too.
void TestZePilexInstallSandbox::legacyModulesLeftOutAsTheWindowWould()
{
    QFETCH(bool, scripts_module);
    const QByteArray trace = (guarded_dir + "/trace").toUtf8();
    ZeLegacyPatchTree tree(m_dir.filePath(QStringLiteral("legacy-left-out-%1").arg(scripts_module)));
    const QString hello = tree.add_package("core", "zemo-legacy-hello", "1.0");
    QVERIFY(!hello.isEmpty());
    QVERIFY(tree.write("update.pprom", "Legacy console fix\n3.1\nFor the console.") && tree.write("nobackup", QByteArray())
            && tree.write("core/shell", "echo core-shell >> " + trace + "\n")
            && !tree.add_package("refused", "zemo-legacy-refused", "1.0").isEmpty()
            && tree.write("refused/constraint", "echo 'not on this model'\nexit 1\n")
            && tree.write("refused/shell", "echo refused-shell >> " + trace + "\n"));
    if (scripts_module)
        QVERIFY(tree.write("settings/shell", "echo settings-shell >> " + trace + "\n"));
    int status = -1;
    standard_output("dpkg", {"-i", "--", hello}, &status);
    QCOMPARE(status, 0);

    const Run result = run({"--install", tree.path("update.pprom")});
    QVERIFY2(result.status == 0, qPrintable(result.out + result.err));
    QCOMPARE(package_status("zemo-legacy-hello"), QString("install ok installed"));
    QVERIFY(package_status("zemo-legacy-refused") != "install ok installed");
    if (scripts_module) {
        QCOMPARE(result.err, QString());
        QCOMPARE(read_text(guarded_dir + "/trace"), QString("settings-shell\n"));
        QVERIFY(result.out.contains("The patch has been installed on your system.\n"));
    } else {
        QCOMPARE(result.err, QString("Tip: All available modules have been installed in the current system environment.\n"));
        QCOMPARE(read_text(guarded_dir + "/trace"), QString("<missing>"));
        QVERIFY(!QFileInfo::exists("/etc/.patchinfo"));
    }
}

QTEST_GUILESS_MAIN(TestZePilexInstallSandbox)
#include "tst_zepilexinstall_sandbox.moc"
