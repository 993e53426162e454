#include "support/zeconsolefixture.h"
#include "support/zefaketool.h"
#include "support/zesandboxsystem.h"
#include "zedefine.h"
#include "zehistory.h"
#include "zeinstalljournal.h"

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
const QString no_backup = QStringLiteral("The packages and files changed by this installation were not restored: there was no "
                                         "backup to go back to.");

QString package_state(const QString &name)
{
    return QString::fromUtf8(command("dpkg-query", {"-W", "-f=${Version} ${db:Status-Status}", "--", name}));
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

private:
    QString m_patch;
    QString m_snapshots;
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
}

void TestZePilexRollbackEndingSandbox::init()
{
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
        QVERIFY2(install.output().contains(back_before), qPrintable(told));
        const QString differences = before.differences(State::capture());
        QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + told));
        QCOMPARE(QString::fromUtf8(command("dpkg", {"--audit"})), QString());
        QCOMPARE(entries_of(ZeInstallJournal().directory()), QStringList());
        QCOMPARE(entries_of(m_snapshots), QStringList());
        return;
    }
    // Named with its state and the way out; the record and the backup stay for it.
    QVERIFY2(!install.output().contains(back_before), qPrintable(told));
    QVERIFY2(install.output().contains("zcr-watch (half-configured)") && install.output().contains("dpkg --configure -a")
                 && install.output().contains("--restore " + patch_uuid),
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
    QVERIFY(!write_fake_tool(tools, "dpkg", "for a in \"$@\"; do [ \"$a\" = --install ] && exit 0; done\nexec /usr/bin/dpkg \"$@\"")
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

QTEST_GUILESS_MAIN(TestZePilexRollbackEndingSandbox)
#include "tst_zepilexrollbackending_sandbox.moc"
