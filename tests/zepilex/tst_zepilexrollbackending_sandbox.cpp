#include "support/zeconsolefixture.h"
#include "model/zehistory.h"
#include "support/zedebfixture.h"
#include "support/zefaketool.h"
#include "support/zelegacypatchtree.h"
#include "support/zepatchbuilder.h"
#include "support/zesandboxsystem.h"
#include "support/zewholeoutput.h"
#include "task/zeinstalljournal.h"
#include "zedefine.h"

#include <QtTest>

using zemo::ZeInstallJournal;
using zesandbox::Run;
using zesandbox::command;
using zesandbox::entries_of;
using State = zesandbox::SystemState;

namespace {

const QString patch_uuid = QLatin1String(ZeConsoleFixture::patch_uuid);
const QString back_before = QStringLiteral("The system has been rolled back to the state before installation");
const QString initialization_stays = QStringLiteral("what the patch's initialization script changed was not taken back");
// While it is there, zpc 1.0's postinst fails.
const QString broken_setting = QStringLiteral("/etc/zpc-broken");
const QString no_backup = QStringLiteral("The packages and files changed by this installation were not restored: there was no "
                                         "backup to go back to.");

QString package_state(const QString &name)
{
    return QString::fromUtf8(command("dpkg-query", {"-W", "-f=${Version} ${db:Status-Status}", "--", name}));
}

// The line of the output that begins so, without its beginning; empty when there is none.
QString line_after(const QString &output, const QString &beginning)
{
    for (const QString &line : output.split('\n')) {
        const int at = line.indexOf(beginning);
        if (at >= 0)
            return line.mid(at + beginning.size()).trimmed();
    }
    return QString();
}

}

// The ending of an undo is read from dpkg, not told by the path the undo took: a trigger
// handler that fails in the installation's final trigger pass leaves its package half
// configured; the undo finishes what dpkg left pending once, and says the system is as before
// only when dpkg and the package set show it. Run as root in the throwaway root with a
// loop-mounted /backup.
class TestZePilexRollbackEndingSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void failedTriggerPassEndsInWhatDpkgShows_data();
    void failedTriggerPassEndsInWhatDpkgShows();
    void installsAndRollsBackWhateverTheLanguage_data();
    void installsAndRollsBackWhateverTheLanguage();
    void packageLeftAtThePatchsVersionKeepsTheWayBack();
    void failingPreInstallationScriptIsTakenBack_data();
    void failingPreInstallationScriptIsTakenBack();
    void failedRunWithoutBackupNamesEveryPackageNotAsBefore_data();
    void failedRunWithoutBackupNamesEveryPackageNotAsBefore();
    void restoreThatFailsInDpkgEndsInWhatDpkgShows();
    void restoreAfterAKillNamesWhatTheBackupDoesNotHold();

private:
    // A patch of the package whose backup is its package store alone, in the work directory;
    // empty when it cannot be built.
    QString build_packages_patch(const QString &name, const QString &uuid, const QString &deb,
                                 const QString &post_installation = QString()) const;

    QString m_patch;
    QString m_snapshots;
    // zpfail, whose postinst always fails, depends on zpwalk-core; neither is installed before.
    QString m_walk;
    QString m_fail;
    QTemporaryDir m_dir;
    QScopedPointer<ZeConsoleFixture> m_fixture;
};

void TestZePilexRollbackEndingSandbox::initTestCase()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QFAIL("installs packages and restores /etc as root: run it through tests/sandbox.sh");
    QVERIFY(m_dir.isValid());
    m_fixture.reset(new ZeConsoleFixture(m_dir.path()));
    QCOMPARE(m_fixture->set_up(), QString());
    m_patch = m_fixture->patch();
    m_snapshots = m_fixture->snapshots();
    const QString debs = m_dir.filePath("failing");
    m_walk = zefixture::build_deb(debs, "zpwalk-core", {{"opt/zpwalk/core", "core\n"}});
    m_fail = zefixture::build_deb(debs, "zpfail", {{"opt/zpfail/data", "x\n"}},
                                  {{"control", "Package: zpfail\nVersion: 1.0\nArchitecture: all\nMaintainer: Ann <ann@example.org>\n"
                                               "Depends: zpwalk-core\nDescription: fixture\n"},
                                   {"postinst", "#!/bin/sh\nexit 1\n"}});
    QVERIFY(!m_walk.isEmpty() && !m_fail.isEmpty());
}

QString TestZePilexRollbackEndingSandbox::build_packages_patch(const QString &name, const QString &uuid, const QString &deb,
                                                                const QString &post_installation) const
{
    ZePatchBuilder builder;
    zemo::ZeProjectData &project = builder.project();
    project.name = name;
    project.uuid = QUuid(uuid);
    project.need_os_reboot = false;
    project.need_os_backup = true;
    project.rollback_support = true;
    project.generate_patchinfo_content = true;
    project.backup_config.strategy = zemo::ZeMetaType::BS_Minimum;
    project.backup_config.default_savepath = zemo::ZeDefine::instance()->default_backup_savepath();
    project.script_post_installation = post_installation;
    const QString patch = m_dir.filePath(name);
    return builder.add_package(deb) && builder.build(patch) ? patch : QString();
}

void TestZePilexRollbackEndingSandbox::init()
{
    command("dpkg", {"--purge", "--force-all", "--", "zpfail", "zpwalk-core", "zpc", "zpextra"});
    QFile::remove(broken_setting);
    QCOMPARE(m_fixture->reset(), QString());
}

void TestZePilexRollbackEndingSandbox::failedTriggerPassEndsInWhatDpkgShows_data()
{
    QTest::addColumn<QString>("handler");
    QTest::addColumn<bool>("passesAgain");
    QTest::newRow("a handler that fails once") << "fail-once" << true;
    QTest::newRow("a handler that always fails") << "fail" << false;
}

void TestZePilexRollbackEndingSandbox::failedTriggerPassEndsInWhatDpkgShows()
{
    QFETCH(QString, handler);
    QFETCH(bool, passesAgain);
    const State before = State::capture();
    const Run install = zesandbox::run_console({"--skip-env-check", "--install", m_patch},
                                               {{ZeConsoleFixture::trigger_variable, handler}});
    const QString told = install.describe();
    QVERIFY2(install.status != 0, qPrintable(told));
    if (passesAgain) {
        // The rollback finished what the failed handler left: as before the installation, and
        // not named as changed from what the rollback found.
        QVERIFY2(install.output().contains(back_before) && !install.output().contains("zcr-watch (installed"), qPrintable(told));
        const QString differences = before.differences(State::capture());
        QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + told));
        QCOMPARE(QString::fromUtf8(command("dpkg", {"--audit"})), QString());
        QCOMPARE(entries_of(ZeInstallJournal().directory()), QStringList());
        QCOMPARE(entries_of(m_snapshots), QStringList());
        return;
    }
    // Named with its state against the one before the installation and the way out; the
    // record and the backup stay for it.
    QVERIFY2(!install.output().contains(back_before), qPrintable(told));
    QVERIFY2(install.output().contains("zcr-watch (half-configured 1.0, was installed 1.0)")
                 && install.output().contains("dpkg --configure -a") && install.output().contains("--restore " + patch_uuid),
             qPrintable(told));
    QCOMPARE(package_state("zcr-watch"), QString("1.0 half-configured"));
    QCOMPARE(entries_of(ZeInstallJournal().directory()).size(), 1);
    QVERIFY2(!entries_of(m_snapshots).isEmpty(), qPrintable(told));

    // The way out it names works.
    int status = -1;
    command("dpkg", {"--configure", "-a"}, &status);
    QCOMPARE(status, 0);
    const Run restore = zesandbox::run_console({"--restore", patch_uuid});
    QVERIFY2(restore.status == 0 && restore.output().contains("Successful, System will reboot in 5 seconds."),
             qPrintable(told + '\n' + restore.describe()));
    const QString differences = before.differences(State::capture());
    QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + restore.describe()));
    QCOMPARE(QString::fromUtf8(command("dpkg", {"--audit"})), QString());
    QCOMPARE(entries_of(ZeInstallJournal().directory()), QStringList());
    QCOMPARE(entries_of(m_snapshots), QStringList());
}

void TestZePilexRollbackEndingSandbox::installsAndRollsBackWhateverTheLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::newRow("Chinese") << "zh_CN.UTF-8";
    QTest::newRow("French") << "fr_FR.UTF-8";
}

// The user's language changes the words, never the result.
void TestZePilexRollbackEndingSandbox::installsAndRollsBackWhateverTheLanguage()
{
    QFETCH(QString, lang);
    QVERIFY2(zesandbox::provide_locale(lang), qPrintable(lang));
    const QMap<QString, QString> language{{"LANG", lang}, {"LANGUAGE", ""}, {"LC_ALL", ""}, {"LC_MESSAGES", ""}};
    const State before = State::capture();
    const Run install = zesandbox::run_console({"--skip-env-check", "--install", m_patch}, language);
    QVERIFY2(install.status == 0, qPrintable(install.describe()));
    QCOMPARE(package_state("zcr-old"), QString("2.0 installed"));
    const Run restore = zesandbox::run_console({"--restore", patch_uuid}, language);
    QVERIFY2(restore.status == 0, qPrintable(restore.describe()));
    const QString differences = before.differences(State::capture());
    QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + restore.describe()));
    QCOMPARE(QString::fromUtf8(command("dpkg", {"--audit"})), QString());
}

// dpkg leaves the package the patch upgraded at the patch's version (here a dpkg whose
// reinstalls do nothing): the rollback is no success, names the package with both versions, and
// keeps the record and the backup for the way out, which then restores.
void TestZePilexRollbackEndingSandbox::packageLeftAtThePatchsVersionKeepsTheWayBack()
{
    const State before = State::capture();
    const Run install = zesandbox::run_console({"--skip-env-check", "--install", m_patch});
    QVERIFY2(install.status == 0, qPrintable(install.describe()));
    const QString tools = m_dir.filePath("idle-dpkg");
    QVERIFY(QDir().mkpath(tools));
    QVERIFY(!write_fake_tool(tools, "dpkg",
                             "for a in \"$@\"; do case \"$a\" in --install|--unpack|--configure) exit 0 ;; esac; done\n"
                             "exec /usr/bin/dpkg \"$@\"")
                 .isEmpty());

    const Run restore = zesandbox::run_console({"--restore", patch_uuid}, {{"PATH", tools + ':' + qEnvironmentVariable("PATH")}});
    const QString told = restore.err + '\n' + restore.describe();
    QVERIFY2(restore.status == 1 && restore.err.contains("zcr-old (installed 2.0, was 1.0)")
                 && restore.err.contains("--restore " + patch_uuid) && !restore.output().contains("Successful"),
             qPrintable(told));
    QCOMPARE(package_state("zcr-old"), QString("2.0 installed"));
    zemo::ZeHistory history(zemo::ZeDefine::instance()->patchinfo_path());
    history.update();
    zemo::ZeHistoryUnitData record;
    QVERIFY2(history.find_installed_patch(patch_uuid, record), qPrintable(told));
    QVERIFY2(!entries_of(m_snapshots).isEmpty(), qPrintable(told));

    const Run again = zesandbox::run_console({"--restore", patch_uuid});
    QVERIFY2(again.status == 0, qPrintable(told + '\n' + again.describe()));
    const QString differences = before.differences(State::capture());
    QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + again.describe()));
}

void TestZePilexRollbackEndingSandbox::failingPreInstallationScriptIsTakenBack_data()
{
    QTest::addColumn<bool>("backup");
    QTest::addColumn<bool>("initialized");
    QTest::newRow("with a backup") << true << false;
    QTest::newRow("without a backup") << false << false;
    QTest::newRow("with a backup made after the initialization script") << true << true;
}

// The pre-installation script changes the backed-up directories, adds a directory and fails
// before any package: with a backup the undo restores them before the backup goes, and the
// closing line says the system is as before; without one it says what stays. What the
// initialization script wrote before the backup stays, and the closing line says so.
void TestZePilexRollbackEndingSandbox::failingPreInstallationScriptIsTakenBack()
{
    QFETCH(bool, backup);
    QFETCH(bool, initialized);
    const State before = State::capture();
    const QString patch = initialized ? m_fixture->initialized_patch() : backup ? m_patch : m_fixture->unbacked_patch();
    const Run install = zesandbox::run_console({"--skip-env-check", "--install", patch},
                                               {{ZeConsoleFixture::fail_pre_installation_variable, "1"}});
    const QString told = install.describe();
    QVERIFY2(install.status == 256 - (zemo::ZeMetaType::IF_ExecutingPreConfigurationScript + 1)
                 && install.err.contains("The pre-installation script returns an error."),
             qPrintable(told));
    const State after = State::capture();
    QVERIFY2(after.packages == before.packages, qPrintable(before.differences(after) + '\n' + told));
    QCOMPARE(entries_of(ZeInstallJournal().directory()), QStringList());
    QCOMPARE(entries_of(m_snapshots), QStringList());
    if (initialized) {
        QCOMPARE(QSet<QString>(after.paths() - before.paths()), QSet<QString>({QLatin1String(ZeConsoleFixture::initialized_file)}));
        QVERIFY2(!install.out.contains(back_before) && install.out.contains(initialization_stays), qPrintable(told));
        return;
    }
    if (backup) {
        const QString differences = before.differences(after);
        QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + told));
        QVERIFY2(install.out.contains(back_before), qPrintable(told));
        // The backup goes only once the restore from it is done.
        const auto undo_of = [&install](int flow) {
            return install.out.indexOf("Rollback: " + zemo::ZeDefine::instance()->install_flow_text(flow));
        };
        const int restored = undo_of(zemo::ZeMetaType::IF_ExecutingPreConfigurationScript);
        QVERIFY2(restored >= 0 && restored < undo_of(zemo::ZeMetaType::IF_ExecutingOSBackup), qPrintable(told));
        return;
    }
    QVERIFY2(!install.out.contains(back_before) && install.out.contains(no_backup), qPrintable(told));
    const QString extra_etc = QLatin1String(ZeConsoleFixture::extra_etc);
    QCOMPARE(QString::fromUtf8(zesandbox::file_content(extra_etc + "/settings.conf")), QString("changed\n"));
    QCOMPARE(QSet<QString>(after.paths() - before.paths()),
             QSet<QString>({QLatin1String(ZeConsoleFixture::extra_root) + "/added-before", extra_etc + "/made-before",
                            extra_etc + "/made-before/inner"}));
}

void TestZePilexRollbackEndingSandbox::failedRunWithoutBackupNamesEveryPackageNotAsBefore_data()
{
    QTest::addColumn<bool>("legacy");
    QTest::newRow("native") << false;
    QTest::newRow("legacy") << true;
}

// A package's postinst fails in a run that keeps no backup: the ending names both packages the
// run added, the one dpkg could not configure and the one it installed, from what dpkg held
// before and holds after; its way out is not dpkg's finishing, which the run saw fail, but the
// removal that takes the system back, which works.
void TestZePilexRollbackEndingSandbox::failedRunWithoutBackupNamesEveryPackageNotAsBefore()
{
    QFETCH(bool, legacy);
    QString patch;
    if (legacy) {
        ZeLegacyPatchTree tree(m_dir.filePath("failing-legacy"));
        QVERIFY(tree.write("info", "Failing legacy\n1.0\nFails.") && tree.write("nobackup", ""));
        QVERIFY(QDir().mkpath(tree.path("core")));
        QVERIFY(QFile::copy(m_walk, tree.path("core/zpwalk-core_1.0_all.deb")) && QFile::copy(m_fail, tree.path("core/zpfail_1.0_all.deb")));
        patch = m_dir.filePath("failing.pp");
        QString error;
        QVERIFY2(ZeLegacyPatchTree::pack(ZeLegacyPatchTree::Squashfs, tree.root(), patch, &error), qPrintable(error));
    } else {
        patch = ZePatchBuilder::build_plain_patch(m_dir.filePath("failing-native"), "Failing", QUuid::createUuid(), {m_walk, m_fail});
        QVERIFY(!patch.isEmpty());
    }
    const State before = State::capture();
    const Run install = zesandbox::run_console({"--skip-all-check", "--install", patch});
    const QString told = install.describe();
    ZE_VERIFY_OUTPUT(install.status != 0 && package_state("zpfail") == "1.0 half-configured"
                         && package_state("zpwalk-core") == "1.0 installed",
                     told);
    for (const QString &named : {QString("zpfail (half-configured 1.0, was not installed)"),
                                 QString("zpwalk-core (installed 1.0, was not installed)"), QString("dpkg could not configure zpfail")})
        ZE_VERIFY_OUTPUT(install.output().contains(named), named + '\n' + told);
    ZE_VERIFY_OUTPUT(!install.output().contains("Let dpkg finish its work"), told);

    // The way out it names works.
    const QString way_out = line_after(install.output(), "Remove what the installation added: ");
    QCOMPARE(way_out, QString("dpkg --purge zpfail zpwalk-core"));
    int status = -1;
    const QByteArray removed = command("dpkg", way_out.split(' ').mid(1), &status);
    QVERIFY2(status == 0, removed.constData());
    const QString differences = before.differences(State::capture());
    QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + told));
    QCOMPARE(QString::fromUtf8(command("dpkg", {"--audit"})), QString());
}

// A patch upgrades zpc with a backup of its packages alone; its restore fails in dpkg, for the
// zpc it puts back fails its configuration while a setting of the system is wrong. The restore
// names zpc as dpkg left it, claims nothing of files the backup never held, and names the way
// out, which works once the setting is right again.
void TestZePilexRollbackEndingSandbox::restoreThatFailsInDpkgEndsInWhatDpkgShows()
{
    const QString debs = m_dir.filePath("zpc");
    const QString old = zefixture::build_deb(debs + "/1", "zpc", {{"opt/zpc/version", "1\n"}},
                                             {{"postinst", "#!/bin/sh\n[ -e " + broken_setting.toUtf8() + " ] && exit 1\nexit 0\n"}});
    const QString upgrade = zefixture::build_deb(debs + "/2", "zpc", {{"opt/zpc/version", "2\n"}}, {}, {}, "2.0");
    QVERIFY(!old.isEmpty() && !upgrade.isEmpty());
    int status = -1;
    const QByteArray installed = command("dpkg", {"--install", "--", old}, &status);
    QVERIFY2(status == 0, installed.constData());
    const QString uuid = QStringLiteral("5b7c9d1e-2f30-4a41-8b52-6c7d8e9f0a1b");
    const QString patch = build_packages_patch("packages-alone", uuid, upgrade);
    QVERIFY(!patch.isEmpty());
    const State before = State::capture();
    const Run install = zesandbox::run_console({"--skip-env-check", "--install", patch});
    ZE_VERIFY_OUTPUT(install.status == 0 && package_state("zpc") == "2.0 installed", install.describe());

    QVERIFY(zesandbox::write_file(broken_setting, ""));
    const Run restore = zesandbox::run_console({"--restore", uuid});
    QFile::remove(broken_setting);
    const QString told = restore.describe();
    ZE_VERIFY_OUTPUT(restore.status == 1 && package_state("zpc") == "1.0 half-configured", told);
    const QString command_line = zemo::ZeDefine::instance()->restore_command(uuid);
    ZE_VERIFY_OUTPUT(restore.err.contains("zpc (half-configured)") && restore.err.contains("dpkg could not configure zpc")
                         && line_after(restore.err, "Once the cause is dealt with, roll the update back again: ") == command_line,
                     told);
    // The backup never held a file.
    ZE_VERIFY_OUTPUT(!restore.err.contains("files"), told);

    // The way out it names works once the cause is dealt with.
    const Run again = zesandbox::run_console(command_line.split(' ').mid(2));
    ZE_VERIFY_OUTPUT(again.status == 0, told + '\n' + again.describe());
    const QString differences = before.differences(State::capture());
    QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + again.describe()));
    QCOMPARE(QString::fromUtf8(command("dpkg", {"--audit"})), QString());
}

// The installer is killed once the patch's post-installation script has installed a package of
// its own, which the backup's store does not know: the record of the interrupted installation
// keeps dpkg's states from before it, so that the rollback names that package and how to
// remove it, rather than call the system as before.
void TestZePilexRollbackEndingSandbox::restoreAfterAKillNamesWhatTheBackupDoesNotHold()
{
    const QString extra = zefixture::build_deb(m_dir.filePath("extra"), "zpextra", {{"opt/zpextra/data", "x\n"}});
    QVERIFY(!extra.isEmpty());
    const QString uuid = QStringLiteral("6c8d0e2f-3041-4b52-9c63-7d8e9f0a1b2c");
    const QString patch = build_packages_patch("script-installs", uuid, m_walk, "dpkg --install -- '" + extra + "'\n");
    QVERIFY(!patch.isEmpty());
    const State before = State::capture();
    const Run killed = zesandbox::run_console(
        {"--skip-env-check", "--install", patch},
        {{"ZEPILEX_TEST_KILL_AT_FLOW", QString::number(zemo::ZeMetaType::IF_CheckingInstallationResult)}});
    ZE_VERIFY_OUTPUT(killed.killed && package_state("zpextra") == "1.0 installed", killed.describe());

    const Run restore = zesandbox::run_console({"--restore", uuid});
    const QString told = restore.describe();
    ZE_VERIFY_OUTPUT(restore.status == 0, told);
    ZE_VERIFY_OUTPUT(restore.out.contains("zpextra (installed 1.0, was not installed)"), told);
    const QString way_out = line_after(restore.out, "Remove what was installed since the installation began: ");
    ZE_VERIFY_OUTPUT(way_out == "dpkg --purge zpextra" && !restore.out.contains("Remove what the installation added"), told);
    int status = -1;
    const QByteArray removed = command("dpkg", way_out.split(' ').mid(1), &status);
    QVERIFY2(status == 0, removed.constData());
    const QString differences = before.differences(State::capture());
    QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + told));
}

QTEST_GUILESS_MAIN(TestZePilexRollbackEndingSandbox)
#include "tst_zepilexrollbackending_sandbox.moc"
