#include "support/zelegacyconsolefixture.h"
#include "support/zelegacypatchtree.h"
#include "support/zepatchbuilder.h"
#include "support/zepowercutdisk.h"
#include "support/zesandboxsystem.h"
#include "task/zeinstalljournal.h"
#include "zedefine.h"

#include <QRegularExpression>
#include <QtTest>

using zemo::ZeDefine;
using zemo::ZeInstallJournal;
using zesandbox::Run;
using zesandbox::command;
using zesandbox::entries_of;
using zesandbox::standard_output;
using State = zesandbox::SystemState;
using Form = ZeLegacyConsoleFixture::Form;

namespace {

// The system after a restore, less the maintainer's configuration file dpkg puts beside the
// administrator's edited one: no backup of a legacy patch holds /etc.
State restored_state()
{
    State state = State::capture();
    state.files.remove(QLatin1String(ZeLegacyConsoleFixture::conffile) + ".dpkg-dist");
    return state;
}

}

namespace {

const QString restored = QStringLiteral("Successful, System will reboot in 5 seconds.");
const QString nothing_changed = QStringLiteral("nothing was changed");

QString printed_uuid(const QString &output)
{
    return QRegularExpression(QStringLiteral("^Uuid: (\\S+)$"), QRegularExpression::MultilineOption).match(output).captured(1);
}

// Each package file of the store as "name version", sorted, and the names its list of new
// packages holds.
QStringList stored_packages(const QString &store)
{
    QStringList packages;
    for (const QString &name : entries_of(store)) {
        if (name.endsWith(".deb"))
            packages << QString::fromUtf8(standard_output("dpkg-deb", {"--show", "--showformat=${Package} ${Version}", "--",
                                                                        QDir(store).filePath(name)}));
    }
    packages.sort();
    return packages;
}

QStringList listed_packages(const QString &store)
{
    QStringList names = QString::fromUtf8(zesandbox::file_content(QDir(store).filePath("newpackage.list")))
                            .split('\n', Qt::SkipEmptyParts);
    names.sort();
    return names;
}

}

// What a legacy installation keeps as its way back: a package store that holds the packages as
// they were before the run, whatever its modules share, and that the record of the unfinished
// installation promises only once it is complete; and the rollback order, which counts legacy
// installations and interrupted ones. Run as root in the throwaway root with a loop-mounted
// /backup.
class TestZePilexLegacyStoreSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void storeHoldsTheStateBeforeTheRun();
    void storeKeepsEachInstance_data();
    void storeKeepsEachInstance();
    void instancesLeftAtOtherVersionsAreRefused_data();
    void instancesLeftAtOtherVersionsAreRefused();
    void killWhileTheStoreIsWrittenHasAWayOut_data();
    void killWhileTheStoreIsWrittenHasAWayOut();
    void killBeforeTheStoreIsCompleteBlocksNothing();
    void powerCutAfterAKillLeavesTheWayBack_data();
    void powerCutAfterAKillLeavesTheWayBack();
    void failureWhileTheStoreIsWrittenSaysNothingChanged();
    void laterInstallationIsRolledBackFirst_data();
    void laterInstallationIsRolledBackFirst();

private:
    // The program's environment with the counting dpkg-repack first on its path.
    QMap<QString, QString> with_counting_repack(const QMap<QString, QString> &variables) const;
    // The one run directory's package store in the default snapshots.
    QString only_store() const;

    QTemporaryDir m_dir;
    QScopedPointer<ZeLegacyConsoleFixture> m_fixture;
};

void TestZePilexLegacyStoreSandbox::initTestCase()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QFAIL("installs packages as root: run it through tests/sandbox.sh");
    QVERIFY(m_dir.isValid());
    m_fixture.reset(new ZeLegacyConsoleFixture(m_dir.path()));
    QCOMPARE(m_fixture->set_up(), QString());
    int status = -1;
    command("dpkg", {"--add-architecture", "i386"}, &status);
    QCOMPARE(status, 0);
}

void TestZePilexLegacyStoreSandbox::init()
{
    QCOMPARE(m_fixture->reset(), QString());
}

QMap<QString, QString> TestZePilexLegacyStoreSandbox::with_counting_repack(const QMap<QString, QString> &variables) const
{
    QMap<QString, QString> environment = variables;
    environment.insert("PATH", m_fixture->tools() + ':' + QString::fromLocal8Bit(qgetenv("PATH")));
    return environment;
}

QString TestZePilexLegacyStoreSandbox::only_store() const
{
    const QStringList runs = entries_of(m_fixture->snapshots());
    if (runs.size() != 1)
        return QString();
    return QDir(m_fixture->snapshots()).filePath(runs.first() + ZeDefine::instance()->package_store_dir());
}

// Both modules carry zpx 2.0 and zpshared: the store holds zpa and zpx once each, as they were
// before the run, lists zpshared, and the rollback brings all three back to where they were.
void TestZePilexLegacyStoreSandbox::storeHoldsTheStateBeforeTheRun()
{
    const State before = State::capture();
    const Run install = zesandbox::run_console({"--skip-env-check", "--install", m_fixture->patch(Form::SharedModules)},
                                               with_counting_repack({}));
    QVERIFY2(install.status == 0, qPrintable(install.describe()));
    const QString store = only_store();
    QVERIFY2(!store.isEmpty(), qPrintable(entries_of(m_fixture->snapshots()).join('\n')));
    QCOMPARE(stored_packages(store), (QStringList{"zpa 1.0", "zpx 1.0"}));
    QCOMPARE(listed_packages(store), QStringList{"zpshared:all"});

    const Run restore = zesandbox::run_console({"--restore", printed_uuid(install.output())});
    QVERIFY2(restore.status == 0 && restore.output().contains(restored), qPrintable(restore.describe()));
    const QString differences = before.differences(restored_state());
    QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + restore.output()));
    QCOMPARE(QString::fromUtf8(command("dpkg", {"--audit"})), QString());
}

void TestZePilexLegacyStoreSandbox::storeKeepsEachInstance_data()
{
    // The instances installed before and those of the patch's one module, each "name version
    // architecture" of a Multi-Arch: same package, which dpkg keeps once per architecture.
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QStringList>("module");
    QTest::newRow("a pair upgraded together") << QStringList{"zls-pair 1.0 amd64", "zls-pair 1.0 i386"}
                                              << QStringList{"zls-pair 2.0 amd64", "zls-pair 2.0 i386"};
    QTest::newRow("an instance added beside the installed one") << QStringList{"zls-added 1.0 amd64"}
                                                                << QStringList{"zls-added 1.0 i386"};
}

// The module is installed, its store keeps each instance it changes and each it adds, and the
// rollback takes every one of them back.
void TestZePilexLegacyStoreSandbox::storeKeepsEachInstance()
{
    QFETCH(QStringList, installed);
    QFETCH(QStringList, module);
    const QString tree_root = m_dir.filePath(QTest::currentDataTag());
    ZeLegacyPatchTree tree(tree_root);
    QStringList debs;
    for (const QString &line : qAsConst(installed)) {
        const QStringList fields = line.split(' ');
        debs << ZePatchBuilder::make_deb(tree_root + "-installed", fields.at(0), fields.at(1), fields.at(2), {"Multi-Arch: same"});
    }
    int status = -1;
    const QByteArray output = command("dpkg", QStringList{"--install", "--"} + debs, &status);
    QVERIFY2(status == 0, output.constData());
    for (const QString &line : qAsConst(module)) {
        const QStringList fields = line.split(' ');
        QVERIFY(!tree.add_package("core", fields.at(0), fields.at(1), fields.at(2), {"Multi-Arch: same"}).isEmpty());
    }
    QVERIFY(tree.write("update.pprom", "Legacy instances fixture\n1.0\nChanges packages kept once per architecture."));
    const QStringList before = zesandbox::package_instances();

    const Run install = zesandbox::run_console({"--skip-env-check", "--install", tree.path("update.pprom")});
    QVERIFY2(install.status == 0 && install.output().contains("The patch has been installed on your system."),
             qPrintable(install.describe()));
    for (const QString &line : qAsConst(module)) {
        const QStringList fields = line.split(' ');
        QCOMPARE(QString::fromUtf8(standard_output("dpkg-query", {"-W", "-f=${Version} ${db:Status-Status}", "--",
                                                                    fields.at(0) + ':' + fields.at(2)})),
                 fields.at(1) + " installed");
    }

    const Run restore = zesandbox::run_console({"--restore", printed_uuid(install.output())});
    QVERIFY2(restore.status == 0 && restore.output().contains(restored), qPrintable(restore.describe()));
    QCOMPARE(zesandbox::package_instances(), before);
    QCOMPARE(QString::fromUtf8(command("dpkg", {"--audit"})), QString());
}

void TestZePilexLegacyStoreSandbox::instancesLeftAtOtherVersionsAreRefused_data()
{
    // The patch's package files, "module name version architecture"; zls-skew 1.0 is installed
    // for both architectures.
    QTest::addColumn<QStringList>("module_files");
    QTest::newRow("one instance upgraded alone") << QStringList{"core zls-skew 2.0 amd64"};
    QTest::newRow("each instance upgraded by a module of its own") << QStringList{"a zls-skew 2.0 amd64", "b zls-skew 2.0 i386"};
}

// dpkg configures no instance of a Multi-Arch: same package while another stays at another
// version: a module's run that would leave them so is refused before anything changes.
void TestZePilexLegacyStoreSandbox::instancesLeftAtOtherVersionsAreRefused()
{
    QFETCH(QStringList, module_files);
    const QString tree_root = m_dir.filePath(QTest::currentDataTag());
    ZeLegacyPatchTree tree(tree_root);
    const QStringList debs{ZePatchBuilder::make_deb(tree_root + "-installed", "zls-skew", "1.0", "amd64", {"Multi-Arch: same"}),
                           ZePatchBuilder::make_deb(tree_root + "-installed", "zls-skew", "1.0", "i386", {"Multi-Arch: same"})};
    int status = -1;
    const QByteArray output = command("dpkg", QStringList{"--install", "--"} + debs, &status);
    QVERIFY2(status == 0, output.constData());
    for (const QString &line : qAsConst(module_files)) {
        const QStringList fields = line.split(' ');
        QVERIFY(!tree.add_package(fields.at(0), fields.at(1), fields.at(2), fields.at(3), {"Multi-Arch: same"}).isEmpty());
    }
    QVERIFY(tree.write("update.pprom", "Legacy skew fixture\n1.0\nUpgrades one instance of a pair at a time."));
    const State before = State::capture();

    const Run install = zesandbox::run_console({"--skip-env-check", "--install", tree.path("update.pprom")});
    QVERIFY2(install.status != 0 && install.output().contains("Multi-Arch: same instances must be at one version")
                 && install.output().contains("Nothing was changed"),
             qPrintable(install.describe()));
    const QString differences = before.differences(State::capture());
    QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + install.output()));
    QCOMPARE(QString::fromUtf8(command("dpkg", {"--audit"})), QString());
}

void TestZePilexLegacyStoreSandbox::killWhileTheStoreIsWrittenHasAWayOut_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("store_complete");
    // dpkg-repack is called for zpa, then zpx.
    const QString before_repack = QLatin1String(ZeLegacyConsoleFixture::kill_before_repack_variable);
    const QString after_repack = QLatin1String(ZeLegacyConsoleFixture::kill_after_repack_variable);
    QTest::newRow("at the start of the first dpkg-repack") << before_repack << "1" << false;
    QTest::newRow("inside the first dpkg-repack, its package built") << after_repack << "1" << false;
    QTest::newRow("between the two dpkg-repacks") << before_repack << "2" << false;
    QTest::newRow("inside the last dpkg-repack, its package built") << after_repack << "2" << false;
    QTest::newRow("store complete, in the first module's script") << QString(ZeLegacyConsoleFixture::kill_in_script_variable) << "one"
                                                                   << true;
    QTest::newRow("store complete, inside the first module's dpkg")
        << QString(ZeLegacyConsoleFixture::kill_in_preinst_variable) << "1" << true;
    QTest::newRow("store complete, in the second module's script") << QString(ZeLegacyConsoleFixture::kill_in_script_variable) << "two"
                                                                    << true;
}

// Killed at each step of the store's writing and after, the rollback with the uuid the run
// printed ends where the system was before: with nothing to do while the store was not complete,
// from the store once it was. Nothing of the run is left.
void TestZePilexLegacyStoreSandbox::killWhileTheStoreIsWrittenHasAWayOut()
{
    QFETCH(QString, variable);
    QFETCH(QString, value);
    QFETCH(bool, store_complete);
    const State before = State::capture();
    zesandbox::UnreapedRun install({"--skip-env-check", "--install", m_fixture->patch(Form::SharedModules)},
                                   with_counting_repack({{variable, value}}));
    QVERIFY2(install.wait_for_end() && install.killed(), qPrintable(install.output()));
    const QString uuid = printed_uuid(install.output());
    QVERIFY2(!uuid.isEmpty(), qPrintable(install.output()));

    const Run restore = zesandbox::run_console({"--restore", uuid});
    // The restore's end first: a failure's message is cut after a thousand characters or so.
    const QString told = "--- restore ---\n" + restore.describe().right(700) + "\n--- installation ---\n" + install.output().right(300);
    if (store_complete)
        QVERIFY2(restore.status == 0 && restore.output().contains(restored), qPrintable(told));
    else
        QVERIFY2(restore.status == 0 && restore.output().contains(nothing_changed) && !restore.output().contains(restored),
                 qPrintable(told));
    const QString differences = before.differences(restored_state());
    QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + told));
    QCOMPARE(QString::fromUtf8(command("dpkg", {"--audit"})), QString());
    QCOMPARE(entries_of(ZeInstallJournal().directory()), QStringList());
    QCOMPARE(entries_of(m_fixture->snapshots()), QStringList());
}

// A run killed before its store was complete had changed nothing: installing the patch again is
// not refused, and the new installation's rollback takes the system back.
void TestZePilexLegacyStoreSandbox::killBeforeTheStoreIsCompleteBlocksNothing()
{
    const State before = State::capture();
    zesandbox::UnreapedRun killed({"--skip-env-check", "--install", m_fixture->patch(Form::SharedModules)},
                                  with_counting_repack({{ZeLegacyConsoleFixture::kill_after_repack_variable, "1"}}));
    QVERIFY2(killed.wait_for_end() && killed.killed(), qPrintable(killed.output()));

    const Run again = zesandbox::run_console({"--skip-env-check", "--install", m_fixture->patch(Form::SharedModules)});
    QVERIFY2(again.status == 0 && again.output().contains("The patch has been installed on your system."), qPrintable(again.describe()));
    const Run restore = zesandbox::run_console({"--restore", printed_uuid(again.output())});
    QVERIFY2(restore.status == 0 && restore.output().contains(restored), qPrintable(restore.describe()));
    const QString differences = before.differences(restored_state());
    QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + restore.output()));
    QCOMPARE(entries_of(ZeInstallJournal().directory()), QStringList());
}

void TestZePilexLegacyStoreSandbox::powerCutAfterAKillLeavesTheWayBack_data()
{
    QTest::addColumn<QString>("disk");
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("value");
    const QString backup_disk = QStringLiteral("/backup");
    const QString journal_disk = QFileInfo(ZeInstallJournal().directory()).path();
    const QString in_dpkg = QLatin1String(ZeLegacyConsoleFixture::kill_in_preinst_variable);
    QTest::newRow("backup disk, killed inside dpkg") << backup_disk << in_dpkg << "1";
    QTest::newRow("journal's disk, killed inside dpkg") << journal_disk << in_dpkg << "1";
}

// A power cut right after the kill leaves of each disk only what was synced: the store, and the
// record that promises it, must be among that, so that --restore after the restart takes the
// system back to where it was.
void TestZePilexLegacyStoreSandbox::powerCutAfterAKillLeavesTheWayBack()
{
    QFETCH(QString, disk);
    QFETCH(QString, variable);
    QFETCH(QString, value);
    ZePowerCutDisk cut_disk(disk, m_dir.path());
    QCOMPARE(cut_disk.set_up(), QString());
    const State before = State::capture();
    zesandbox::UnreapedRun install({"--skip-env-check", "--install", m_fixture->patch(Form::SharedModules)}, {{variable, value}});
    QVERIFY2(install.wait_for_end() && install.killed(), qPrintable(install.output()));
    const QString uuid = printed_uuid(install.output());
    QVERIFY2(!uuid.isEmpty(), qPrintable(install.output()));

    QCOMPARE(cut_disk.cut(), QString());
    const Run restore = zesandbox::run_console({"--restore", uuid});
    // The restore's error first: a failure's message is cut after a thousand characters or so.
    const QString told = QStringLiteral("--- restore: status %1 ---\n").arg(restore.status) + restore.err + restore.out.right(300)
                         + "\n--- installation ---\n" + install.output().right(300);
    QVERIFY2(restore.status == 0 && restore.output().contains(restored), qPrintable(told));
    const QString differences = before.differences(restored_state());
    QVERIFY2(differences.isEmpty(), qPrintable(told + '\n' + differences));
    QCOMPARE(QString::fromUtf8(command("dpkg", {"--audit"})), QString());
    QCOMPARE(entries_of(ZeInstallJournal().directory()), QStringList());
}

// A store that cannot be completed stops the run before any module changed the system: the
// installation says so, and leaves nothing of itself.
void TestZePilexLegacyStoreSandbox::failureWhileTheStoreIsWrittenSaysNothingChanged()
{
    const State before = State::capture();
    const Run install = zesandbox::run_console({"--skip-env-check", "--install", m_fixture->patch(Form::SharedModules)},
                                               with_counting_repack({{ZeLegacyConsoleFixture::fail_repack_variable, "2"}}));
    // The end of the output first: a failure's message is cut after a thousand characters or so.
    QVERIFY2(install.status != 0 && install.output().contains("Nothing was changed") && !install.output().contains("were rolled back"),
             qPrintable(install.output().right(900)));
    const QString differences = before.differences(restored_state());
    QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + install.output()));
    QCOMPARE(entries_of(ZeInstallJournal().directory()), QStringList());
}

void TestZePilexLegacyStoreSandbox::laterInstallationIsRolledBackFirst_data()
{
    QTest::addColumn<bool>("later_interrupted");
    QTest::newRow("a native patch installed later") << false;
    QTest::newRow("a legacy installation interrupted later") << true;
}

// A rollback of the first legacy installation would take zpa back from under what came after
// it: refused, naming the later one, and nothing changes.
void TestZePilexLegacyStoreSandbox::laterInstallationIsRolledBackFirst()
{
    QFETCH(bool, later_interrupted);
    const Run first = zesandbox::run_console({"--skip-env-check", "--install", m_fixture->patch(Form::DeclarationFile)});
    QVERIFY2(first.status == 0, qPrintable(first.describe()));
    QString later_name;
    QString later_uuid;
    if (later_interrupted) {
        zesandbox::UnreapedRun later({"--skip-env-check", "--install", m_fixture->patch(Form::SharedModules)},
                                     {{ZeLegacyConsoleFixture::kill_in_script_variable, "two"}});
        QVERIFY2(later.wait_for_end() && later.killed(), qPrintable(later.output()));
        later_name = "Legacy shared modules fixture";
        later_uuid = printed_uuid(later.output());
    } else {
        const QString zpa_v3 = ZePatchBuilder::make_deb(m_dir.filePath("v3"), "zpa", "3.0");
        later_name = "Native later fixture";
        later_uuid = "9e6a4132-7c5d-4f80-9ba3-4d5e6f708192";
        QVERIFY(!ZePatchBuilder::build_plain_patch(m_dir.filePath("native-later"), later_name, QUuid(later_uuid), {zpa_v3}).isEmpty());
        const Run later = zesandbox::run_console({"--skip-env-check", "--install", m_dir.filePath("native-later")});
        QVERIFY2(later.status == 0, qPrintable(later.describe()));
    }
    const State standing = State::capture();

    const Run restore = zesandbox::run_console({"--restore", printed_uuid(first.output())});
    QVERIFY2(restore.status == 1 && restore.output().contains("Please roll back \"" + later_name + "\" (" + later_uuid + ") first"),
             qPrintable(restore.describe()));
    const QString differences = standing.differences(State::capture());
    QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + restore.output()));
}

QTEST_GUILESS_MAIN(TestZePilexLegacyStoreSandbox)
#include "tst_zepilexlegacystore_sandbox.moc"
