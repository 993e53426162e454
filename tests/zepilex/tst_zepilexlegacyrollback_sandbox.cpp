#include "support/zedebfixture.h"
#include "model/zehistory.h"
#include "support/zelegacyconsolefixture.h"
#include "support/zesandboxsystem.h"
#include "task/zeinstalljournal.h"
#include "zedefine.h"
#include "zeutility.h"

#include <QRegularExpression>
#include <QtTest>

using zemo::ZeDefine;
using zemo::ZeInstallJournal;
using zemo::ZeMetaType;
using zesandbox::Run;
using zesandbox::command;
using zesandbox::entries_of;
using zesandbox::file_content;
using zesandbox::standard_output;
using State = zesandbox::SystemState;
using Form = ZeLegacyConsoleFixture::Form;

Q_DECLARE_METATYPE(ZeLegacyConsoleFixture::Form)

namespace {

constexpr int inside_dpkg = -1;
constexpr int inside_script = -2;
const QString settings_file = QLatin1String(ZeLegacyConsoleFixture::settings_file);
const QString script_file = QLatin1String(ZeLegacyConsoleFixture::script_file);
// What a rollback of the legacy patch says it left: the script's changes.
const QString files_stay = QStringLiteral("the backup holds no files, so the changes made by the update's scripts stay as they are.");
const QString whole_system_back = QStringLiteral("The system has been rolled back to the state before installation");

// The uuid a legacy run printed at its start: the one its user has for --restore.
QString printed_uuid(const QString &output)
{
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("^Uuid: (\\S+)$"), QRegularExpression::MultilineOption)
                                              .match(output);
    return match.captured(1);
}

// What the runs of the program left in the temporary directory and mounted there, beside what
// was there before: their private directories (named after their process) and directories named
// after a uuid, as legacy patches' were. The temporary directory shows the host's too, where
// other programs make private directories of their own.
QStringList scratch_left(const QStringList &before, const QList<qint64> &runs)
{
    const QRegularExpression uuid(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    const auto runs_own = [&](const QString &name) { return runs.contains(zemo::private_temp_owner(name)) || uuid.match(name).hasMatch(); };
    QStringList left;
    for (const QString &name : entries_of(zemo::temp_dir().path())) {
        if (!before.contains(name) && runs_own(name))
            left << name;
    }
    // Only mounts inside the runs' own directories count: the checkout being tested may lie in
    // the temporary directory too, its build directory bound into the throwaway root.
    const QString temp = QFileInfo(zemo::temp_dir().path()).canonicalFilePath() + '/';
    for (const QString &mount : QString::fromUtf8(standard_output("findmnt", {"-rn", "-o", "TARGET"})).split('\n', Qt::SkipEmptyParts)) {
        if (mount.startsWith(temp) && runs_own(mount.mid(temp.size()).section('/', 0, 0)))
            left << "mounted: " + mount;
    }
    return left;
}

// The system as the rolled-back legacy installation leaves it: as before, but for what the
// module's script changed, which no backup of a legacy patch holds. Empty when so.
QString rolled_back_except_script(const State &before, const State &after)
{
    QString trouble;
    if (file_content(settings_file) != "changed\n" || file_content(script_file) != "added\n")
        trouble += "the script's changes did not stay\n";
    State expected_after = after;
    expected_after.files.insert(settings_file, before.files.value(settings_file));
    expected_after.files.remove(script_file);
    // Where dpkg installed zpa 2.0, it put the maintainer's configuration file beside the edited
    // one: no backup of a legacy patch holds /etc.
    expected_after.files.remove(QLatin1String(ZeLegacyConsoleFixture::conffile) + ".dpkg-dist");
    return trouble + before.differences(expected_after);
}

}

// A legacy patch (".pprom", squashfs or tar ".pp") that upgrades an installed package, adds one
// and changes /etc through its module's script, killed as a power loss would kill it, failing, or
// installed and rolled back from the console: the rollback takes the packages back from the
// package store and says that the script's changes stay, and nothing of the run (record, store,
// mount, unpacked tree) is left. Run as root in the throwaway root with a loop-mounted /backup.
class TestZePilexLegacyRollbackSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void killedLegacyInstallationIsRolledBack_data();
    void killedLegacyInstallationIsRolledBack();
    void killedLegacyInstallationBlocksInstallingAgain();
    void failingModuleScriptSaysWhatStays_data();
    void failingModuleScriptSaysWhatStays();
    void restoreFromTheHistorySaysWhatStayed();
    void restoreKilledInsideItsTriggerRunIsFinishedByTheNext();
    void refusesToBuildOnUnfinishedDpkgWork();
    void everyRunRemovesItsScratchDirectory_data();
    void everyRunRemovesItsScratchDirectory();
    void installsAndRollsBackWhateverTheLanguage_data();
    void installsAndRollsBackWhateverTheLanguage();

private:
    QTemporaryDir m_dir;
    QScopedPointer<ZeLegacyConsoleFixture> m_fixture;
};

void TestZePilexLegacyRollbackSandbox::initTestCase()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QFAIL("installs packages as root: run it through tests/sandbox.sh");
    QVERIFY(m_dir.isValid());
    m_fixture.reset(new ZeLegacyConsoleFixture(m_dir.path()));
    QCOMPARE(m_fixture->set_up(), QString());
}

void TestZePilexLegacyRollbackSandbox::init()
{
    QCOMPARE(m_fixture->reset(), QString());
}

void TestZePilexLegacyRollbackSandbox::killedLegacyInstallationIsRolledBack_data()
{
    QTest::addColumn<Form>("form");
    QTest::addColumn<int>("point");
    for (int flow = ZeMetaType::IF_DeployingEngineEnvironment; flow <= ZeMetaType::IF_Accomplished; ++flow)
        QTest::newRow(qPrintable("pprom, at the start of: " + ZeDefine::instance()->install_flow_text(flow))) << Form::DeclarationFile << flow;
    QTest::newRow("pprom, inside the module's script") << Form::DeclarationFile << inside_script;
    QTest::newRow("pprom, inside dpkg") << Form::DeclarationFile << inside_dpkg;
    // Killed with the image mounted, or the archive unpacked, in the run's scratch directory.
    QTest::newRow("squashfs pp, inside dpkg") << Form::SquashfsImage << inside_dpkg;
    QTest::newRow("squashfs pp, at the start of the check") << Form::SquashfsImage << int(ZeMetaType::IF_CheckingInstallationResult);
    QTest::newRow("tar pp, inside dpkg") << Form::TarArchive << inside_dpkg;
    QTest::newRow("tar pp, at the start of the report") << Form::TarArchive << int(ZeMetaType::IF_GeneratingReport);
}

// The rollback runs at once, while the killed installer is still a zombie that its parent has
// not reaped: it runs no more.
void TestZePilexLegacyRollbackSandbox::killedLegacyInstallationIsRolledBack()
{
    QFETCH(Form, form);
    QFETCH(int, point);
    const QStringList temp_before = entries_of(zemo::temp_dir().path());
    const State before = State::capture();
    const QMap<int, QString> variables{{inside_dpkg, ZeLegacyConsoleFixture::kill_in_preinst_variable},
                                       {inside_script, ZeLegacyConsoleFixture::kill_in_script_variable}};
    zesandbox::UnreapedRun install({"--skip-env-check", "--install", m_fixture->patch(form)},
                                   {{variables.value(point, "ZEPILEX_TEST_KILL_AT_FLOW"), point < 0 ? "1" : QString::number(point)}});
    QVERIFY2(install.wait_for_end() && install.killed(), qPrintable(install.output()));
    const QString uuid = printed_uuid(install.output());
    QVERIFY2(!uuid.isEmpty(), qPrintable(install.output()));

    const Run restore = zesandbox::run_console({"--restore", uuid});
    const QString told = "--- installation ---\n" + install.output() + "\n--- restore ---\n" + restore.output();
    // Until its package flow, the installation changed nothing: there is nothing to roll back.
    const bool changed = point < 0 || point > ZeMetaType::IF_ExecutingPackageInstallationProcess;
    if (!changed) {
        QVERIFY2(restore.status == 1 && restore.output().contains("No Update Record Found."), qPrintable(told));
        const QString differences = before.differences(State::capture());
        QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + told));
    } else {
        QVERIFY2(restore.status == 0 && restore.output().contains("Successful, System will reboot in 5 seconds.")
                     && restore.output().contains(files_stay),
                 qPrintable(told));
        const QString differences = rolled_back_except_script(before, State::capture());
        QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + told));
    }
    QCOMPARE(QString::fromUtf8(standard_output("dpkg-query", {"-W", "-f=${Package} ${Version} ${db:Status-Status}\n", "zpa"})),
             QString("zpa 1.0 installed\n"));
    QCOMPARE(QString::fromUtf8(command("dpkg", {"--audit"})), QString());
    // Nothing of the killed run is left: no record of it, no package store, no mount or tree.
    QCOMPARE(entries_of(ZeInstallJournal().directory()), QStringList());
    QCOMPARE(entries_of(m_fixture->snapshots()), QStringList());
    const QStringList left = scratch_left(temp_before, {install.pid(), restore.pid});
    QVERIFY2(left.isEmpty(), qPrintable(left.join('\n')));
}

// Installing the patch again over the killed installation would back up the half-changed
// packages: it is refused, changing nothing, with the way back named, and the rollback with the
// uuid the first run printed still takes the packages back.
void TestZePilexLegacyRollbackSandbox::killedLegacyInstallationBlocksInstallingAgain()
{
    const State before = State::capture();
    zesandbox::UnreapedRun install({"--skip-env-check", "--install", m_fixture->patch(Form::DeclarationFile)},
                                   {{ZeLegacyConsoleFixture::kill_in_preinst_variable, "1"}});
    QVERIFY2(install.wait_for_end() && install.killed(), qPrintable(install.output()));
    const QString uuid = printed_uuid(install.output());
    const State crashed = State::capture();

    const Run again = zesandbox::run_console({"--skip-env-check", "--install", m_fixture->patch(Form::SquashfsImage)});
    QVERIFY2(again.status != 0 && again.output().contains("was interrupted and the system has not been rolled back yet")
                 && again.output().contains("--restore " + uuid) && printed_uuid(again.output()) != uuid,
             qPrintable(again.output()));
    const QString unchanged = crashed.differences(State::capture());
    QVERIFY2(unchanged.isEmpty(), qPrintable(unchanged + '\n' + again.output()));

    const Run restore = zesandbox::run_console({"--restore", uuid});
    QVERIFY2(restore.status == 0 && restore.output().contains(files_stay), qPrintable(restore.output()));
    const QString differences = rolled_back_except_script(before, State::capture());
    QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + restore.output()));
    const Run installed = zesandbox::run_console({"--skip-env-check", "--install", m_fixture->patch(Form::SquashfsImage)});
    QVERIFY2(installed.status == 0 && installed.output().contains("The patch has been installed on your system."),
             qPrintable(installed.output()));
}

void TestZePilexLegacyRollbackSandbox::failingModuleScriptSaysWhatStays_data()
{
    QTest::addColumn<Form>("form");
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("closing");
    const QString packages_back = QStringLiteral("The packages installed or changed by this installation were rolled back, but no "
                                                 "file: its backup holds no files, so the changes made by the patch's scripts stay "
                                                 "as they are.");
    QTest::newRow("after-install script, packages in") << Form::DeclarationFile << ZeLegacyConsoleFixture::fail_after_install_variable
                                                       << "The post-installation script returns an error." << packages_back;
    QTest::newRow("before-install script") << Form::DeclarationFile << ZeLegacyConsoleFixture::fail_before_install_variable
                                           << "The pre-installation script returns an error." << packages_back;
    QTest::newRow("before-install script, no backup")
        << Form::NoBackupDeclarationFile << ZeLegacyConsoleFixture::fail_before_install_variable
        << "The pre-installation script returns an error."
        << "The packages and files changed by this installation were not restored: there was no backup to go back to.";
}

// A module's script changes /etc and fails, after its packages are in or before them: the undo
// takes the packages back from the store, when there is one, and says what stays, never that
// the whole system is back.
void TestZePilexLegacyRollbackSandbox::failingModuleScriptSaysWhatStays()
{
    QFETCH(Form, form);
    QFETCH(QString, variable);
    QFETCH(QString, error);
    QFETCH(QString, closing);
    const State before = State::capture();
    const Run install = zesandbox::run_console({"--skip-env-check", "--install", m_fixture->patch(form)}, {{variable, "1"}});
    QVERIFY2(install.status == 256 - 10 && install.output().contains(error), qPrintable(install.describe()));
    QVERIFY2(install.out.contains(closing) && !install.out.contains(whole_system_back), qPrintable(install.out));
    const QString differences = rolled_back_except_script(before, State::capture());
    QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + install.output()));
    QCOMPARE(entries_of(ZeInstallJournal().directory()), QStringList());
    QCOMPARE(entries_of(m_fixture->snapshots()), QStringList());
}

// Installed to the end and rolled back from its record in the history: the packages come back
// from the store, and the rollback says that the script's changes to /etc stay.
void TestZePilexLegacyRollbackSandbox::restoreFromTheHistorySaysWhatStayed()
{
    const State before = State::capture();
    const Run install = zesandbox::run_console({"--skip-env-check", "--install", m_fixture->patch(Form::TarArchive)});
    QVERIFY2(install.status == 0, qPrintable(install.describe()));
    const QString uuid = printed_uuid(install.output());
    QVERIFY2(zesandbox::standard_output(QStringLiteral(ZEPILEX_BINARY), {"--nogui", "--history"}).contains(uuid.toUtf8()),
             qPrintable(uuid));

    const Run restore = zesandbox::run_console({"--restore", uuid});
    QVERIFY2(restore.status == 0 && restore.output().contains("Successful, System will reboot in 5 seconds.")
                 && restore.output().contains(files_stay) && !restore.output().contains(whole_system_back),
             qPrintable(restore.describe()));
    const QString differences = rolled_back_except_script(before, State::capture());
    QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + restore.output()));
    QCOMPARE(entries_of(m_fixture->snapshots()), QStringList());
    const QString upgrade = m_fixture->check_later_upgrade();
    QVERIFY2(upgrade.isEmpty(), qPrintable(upgrade));
}

// A restore killed while dpkg runs the trigger handler that its reinstallation of zpa set off
// leaves the interested package half configured: the killed run has promised nothing, the record
// in the history and the package store stay, and the next restore finishes dpkg's work and says
// it succeeded only once the packages are as before.
void TestZePilexLegacyRollbackSandbox::restoreKilledInsideItsTriggerRunIsFinishedByTheNext()
{
    int status = -1;
    const QByteArray watcher = command("dpkg", {"--install", "--", m_fixture->watcher()}, &status);
    QVERIFY2(status == 0, watcher.constData());
    const State before = State::capture();
    const Run install = zesandbox::run_console({"--skip-env-check", "--install", m_fixture->patch(Form::DeclarationFile)});
    QVERIFY2(install.status == 0, qPrintable(install.describe()));
    const QString uuid = printed_uuid(install.output());
    QVERIFY2(!uuid.isEmpty(), qPrintable(install.output()));

    zesandbox::UnreapedRun killed({"--restore", uuid}, {{ZeLegacyConsoleFixture::kill_in_trigger_variable, "1"}});
    QVERIFY2(killed.wait_for_end() && killed.killed(), qPrintable(killed.output()));
    const QString left = QString::fromUtf8(
        standard_output("dpkg-query", {"-W", "-f=${Package} ${Version} ${db:Status-Status}\n", "--", "zlg-watch", "zpa", "zpb"}));
    // What the newest record of the patch in the history says was done: installed or rolled back.
    const auto newest_action = [&uuid] {
        zemo::ZeHistory *history = zemo::ZeHistory::instance();
        history->update();
        const zemo::ZeHistoryMimeData units = history->units();
        for (auto unit = units.crbegin(); unit != units.crend(); ++unit) {
            if (unit->values.value("uuid") == uuid)
                return int(unit->action);
        }
        return -1;
    };
    const bool recorded = newest_action() == ZeMetaType::HAT_InstallByZemo;
    const QStringList backup_left = entries_of(m_fixture->snapshots());

    const Run restore = zesandbox::run_console({"--restore", uuid});
    // The restore's end first: a failure's message is cut after a thousand characters or so.
    const QString told = "--- restore ---\n" + restore.describe().right(500) + "\n--- left by the killed restore ---\n" + left
                         + "recorded as installed: " + (recorded ? "yes" : "no") + "\nbackup: " + backup_left.join(' ')
                         + "\n--- killed restore ---\n" + killed.output().right(200);
    QVERIFY2(left.contains("zlg-watch 1.0 half-configured\n") || left.contains("zlg-watch 1.0 triggers-pending\n"), qPrintable(told));
    QVERIFY2(!killed.output().contains("Successful") && !killed.output().contains(whole_system_back), qPrintable(told));
    QVERIFY2(recorded && !backup_left.isEmpty(), qPrintable(told));
    QVERIFY2(restore.status == 0 && restore.output().contains("Successful, System will reboot in 5 seconds.")
                 && restore.output().contains(files_stay),
             qPrintable(told));
    // Finished, the watcher is as it was before the installation: no news.
    QVERIFY2(!restore.output().contains("zlg-watch (installed"), qPrintable(told));
    const QString differences = rolled_back_except_script(before, State::capture());
    QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + told));
    QCOMPARE(QString::fromUtf8(command("dpkg", {"--audit"})), QString());
    QVERIFY2(newest_action() == ZeMetaType::HAT_RestoreByZemo, qPrintable(told));
    QCOMPARE(entries_of(ZeInstallJournal().directory()), QStringList());
    QCOMPARE(entries_of(m_fixture->snapshots()), QStringList());
}

// dpkg left a package unpacked and nobody finished it: a legacy installation stops before it
// changes anything and names the package and the way out, as a native one does.
void TestZePilexLegacyRollbackSandbox::refusesToBuildOnUnfinishedDpkgWork()
{
    const QString deb = zefixture::build_deb(m_dir.filePath("unfinished"), "zlg-unfinished", {}, {}, {}, "1.0");
    int status = -1;
    command("dpkg", {"--unpack", "--", deb}, &status);
    QCOMPARE(status, 0);
    const State before = State::capture();

    const Run install = zesandbox::run_console({"--skip-env-check", "--install", m_fixture->patch(Form::DeclarationFile)});
    const QString unchanged = before.differences(State::capture());
    command("dpkg", {"--purge", "zlg-unfinished"});
    QVERIFY2(install.status != 0 && install.output().contains("zlg-unfinished") && install.output().contains("dpkg --configure -a"),
             qPrintable(install.describe()));
    QVERIFY2(unchanged.isEmpty(), qPrintable(unchanged + '\n' + install.output()));
}

void TestZePilexLegacyRollbackSandbox::everyRunRemovesItsScratchDirectory_data()
{
    QTest::addColumn<Form>("form");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("squashfs pp, information") << Form::SquashfsImage << QStringList{"--info"};
    QTest::newRow("tar pp, information") << Form::TarArchive << QStringList{"--info"};
    QTest::newRow("squashfs pp, installation") << Form::SquashfsImage << QStringList{"--skip-env-check", "--install"};
    QTest::newRow("tar pp, installation") << Form::TarArchive << QStringList{"--skip-env-check", "--install"};
    QTest::newRow("pprom, information") << Form::DeclarationFile << QStringList{"--info"};
    QTest::newRow("pprom, installation") << Form::DeclarationFile << QStringList{"--skip-env-check", "--install"};
}

// The image's mount point, the unpacked tree and the copy of a ".pprom"'s tree are the run's
// own: gone when it ends.
void TestZePilexLegacyRollbackSandbox::everyRunRemovesItsScratchDirectory()
{
    QFETCH(Form, form);
    QFETCH(QStringList, arguments);
    const QStringList temp_before = entries_of(zemo::temp_dir().path());
    const Run run = zesandbox::run_console(arguments << m_fixture->patch(form));
    QVERIFY2(run.status == 0, qPrintable(run.describe()));
    const QStringList left = scratch_left(temp_before, {run.pid});
    QVERIFY2(left.isEmpty(), qPrintable(left.join('\n') + '\n' + run.describe()));
}

void TestZePilexLegacyRollbackSandbox::installsAndRollsBackWhateverTheLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::newRow("English") << "en_US.UTF-8";
    QTest::newRow("Chinese") << "zh_CN.UTF-8";
    QTest::newRow("French") << "fr_FR.UTF-8";
}

// The user's language changes the words, never the result: the packages are found, installed
// and taken back alike.
void TestZePilexLegacyRollbackSandbox::installsAndRollsBackWhateverTheLanguage()
{
    QFETCH(QString, lang);
    QVERIFY2(zesandbox::provide_locale(lang), qPrintable(lang));
    const QMap<QString, QString> language{{"LANG", lang}, {"LANGUAGE", ""}, {"LC_ALL", ""}, {"LC_MESSAGES", ""}};
    const State before = State::capture();
    const Run install = zesandbox::run_console({"--skip-env-check", "--install", m_fixture->patch(Form::DeclarationFile)}, language);
    QVERIFY2(install.status == 0, qPrintable(install.describe()));
    QCOMPARE(QString::fromUtf8(command("dpkg-query", {"-W", "-f=${Version} ", "--", "zpa", "zpb"})), QString("2.0 1.0 "));
    zemo::ZeHistory *history = zemo::ZeHistory::instance();
    history->update();
    QVERIFY(!history->units().isEmpty());
    const QString uuid = history->units().last().values.value("uuid");

    const Run restore = zesandbox::run_console({"--restore", uuid}, language);
    QVERIFY2(restore.status == 0, qPrintable(restore.describe()));
    const QString differences = rolled_back_except_script(before, State::capture());
    QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + restore.output()));
}

QTEST_GUILESS_MAIN(TestZePilexLegacyRollbackSandbox)
#include "tst_zepilexlegacyrollback_sandbox.moc"
