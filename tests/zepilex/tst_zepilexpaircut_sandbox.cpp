#include "support/zebackupdisk.h"
#include "model/zeprojectdata.h"
#include "support/zefaketool.h"
#include "support/zelegacypatchtree.h"
#include "support/zepatchbuilder.h"
#include "support/zesandboxsystem.h"
#include "zedefine.h"

#include <QtTest>

using zemo::ZeMetaType;
using State = zesandbox::SystemState;

namespace {

const QString backup_disk = QStringLiteral("/media/zepaircut");
const QString cut_variable = QStringLiteral("ZPM_CUT");
const QString fail_variable = QStringLiteral("ZPM_FAIL");
const QString shared_file = QStringLiteral("/usr/share/zpm/shared");

// "version state" of the instance, empty when dpkg knows none.
QString package_state(const QString &instance)
{
    return QString::fromUtf8(zesandbox::standard_output("dpkg-query", {"-W", "-f=${Version} ${db:Status-Status}", "--", instance}))
        .trimmed();
}

}

// A Multi-Arch: same pair, zpm:amd64 and zpm:i386, shares a configuration file and a data file
// that differ between 1.0 and 2.0. A console installation of 2.0 with a backup is killed, as a
// power loss would kill it, in one of the steps dpkg takes the pair through, or fails there;
// --restore, or the installation's own rollback, must then put both instances back at 1.0,
// every file and dpkg's records as they were, and leave dpkg nothing unfinished. Run as root in
// the throwaway root with i386 as a foreign architecture.
class TestZePilexPairCutSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void restoreAfterACutPutsThePairBack_data();
    void restoreAfterACutPutsThePairBack();
    void rollbackOfAFailedStepPutsThePairBack_data();
    void rollbackOfAFailedStepPutsThePairBack();
    void restoreThatDpkgRefusesNamesTheRefusalAndAWayOutThatWorks();
    void legacyPatchCutInThePairsConfigurationIsRolledBack();

private:
    // zpm of the version for the architecture. Its preinst, its postinst and its handler of
    // the trigger zpm-reload, which its postinst activates, kill the process group of whoever
    // runs them when cut_variable names the version, the architecture and the step ("2.0 amd64
    // postinst"), and fail when fail_variable does.
    QString pair_deb(const QString &version, const QString &architecture);
    // Empty when zpm 1.0 is installed for these architectures alone, else what failed.
    QString install_pair_at_first_version(const QStringList &architectures = {"amd64", "i386"});
    // zpm 2.0 for these architectures, backed up minimally.
    QString build_patch(const QUuid &uuid, const QStringList &architectures = {"amd64", "i386"});
    // Empty when the system is as before with the shared file as it was, both instances at 1.0
    // and nothing left for dpkg to finish, else what differs.
    static QString left_otherwise(const State &before, const QByteArray &shared);

    QTemporaryDir m_dir;
    QScopedPointer<ZeBackupDisk> m_disk;
    int m_patches = 0;
};

void TestZePilexPairCutSandbox::initTestCase()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QFAIL("installs packages as root: run it through tests/sandbox.sh");
    QVERIFY(m_dir.isValid());
    int status = -1;
    zesandbox::command("dpkg", {"--add-architecture", "i386"}, &status);
    QCOMPARE(status, 0);
    m_disk.reset(new ZeBackupDisk(backup_disk, m_dir.path()));
    QCOMPARE(m_disk->set_up(), QString());
    // The console backs up only into a folder that is there.
    QVERIFY(QDir().mkpath(backup_disk + "/snapshots"));
    // A rollback ends by rebooting the system: here it only leaves a note.
    QVERIFY(record_reboots(m_dir.filePath("rebooted")));
}

QString TestZePilexPairCutSandbox::pair_deb(const QString &version, const QString &architecture)
{
    const QString tree = m_dir.filePath(QStringLiteral("tree-%1-%2").arg(version, architecture));
    const QString script = QStringLiteral("#!/bin/sh\nstep=%1\n[ \"$1\" = triggered ] && step=triggers\n"
                                          "if [ \"$%2\" = \"%4 $step\" ]; then kill -s KILL 0; fi\n"
                                          "if [ \"$%3\" = \"%4 $step\" ]; then exit 1; fi\n"
                                          "if [ \"$1\" = configure ]; then dpkg-trigger zpm-reload; fi\nexit 0\n");
    const QMap<QString, QString> files{
        {"DEBIAN/control", QStringLiteral("Package: zpm\nVersion: %1\nArchitecture: %2\nMulti-Arch: same\n"
                                          "Maintainer: Test <test@example.org>\nDescription: pair\n")
                               .arg(version, architecture)},
        {"DEBIAN/conffiles", "/etc/zpm/zpm.conf\n"},
        {"DEBIAN/triggers", "interest zpm-reload\n"},
        {"DEBIAN/preinst", script.arg("preinst", cut_variable, fail_variable, version + ' ' + architecture)},
        {"DEBIAN/postinst", script.arg("postinst", cut_variable, fail_variable, version + ' ' + architecture)},
        {"etc/zpm/zpm.conf", "setting of " + version + '\n'},
        {shared_file.mid(1), "shared of " + version + '\n'},
        {"usr/lib/zpm/" + architecture + "/own", architecture + ' ' + version + '\n'},
    };
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        const QString path = QDir(tree).filePath(file.key());
        if (!zesandbox::write_file(path, file.value().toUtf8())
            || (file.key().endsWith("inst") && !QFile::setPermissions(path, QFile::Permissions(0x7755))))
            return QString();
    }
    const QString deb = m_dir.filePath(QStringLiteral("zpm_%1_%2.deb").arg(version, architecture));
    int status = -1;
    zesandbox::command("dpkg-deb", {"--root-owner-group", "--build", tree, deb}, &status);
    return status == 0 ? deb : QString();
}

void TestZePilexPairCutSandbox::restoreAfterACutPutsThePairBack_data()
{
    // Where the installation is killed. dpkg unpacks both instances, then configures them,
    // each activating the trigger both are interested in.
    QTest::addColumn<QString>("cut");
    for (const QString step : {"preinst", "postinst", "triggers"}) {
        for (const QString architecture : {"amd64", "i386"})
            QTest::newRow(qPrintable(architecture + ' ' + step)) << architecture + ' ' + step;
    }
}

QString TestZePilexPairCutSandbox::install_pair_at_first_version(const QStringList &architectures)
{
    zesandbox::command("dpkg", {"--purge", "--force-all", "--", "zpm:amd64", "zpm:i386"});
    if (!QDir("/etc/zpm").removeRecursively())
        return "cannot remove /etc/zpm";
    QStringList arguments{"-i", "--"};
    for (const QString &architecture : architectures)
        arguments << pair_deb("1.0", architecture);
    int status = -1;
    const QByteArray output = zesandbox::command("dpkg", arguments, &status);
    return status == 0 ? QString() : QString::fromUtf8(output);
}

QString TestZePilexPairCutSandbox::build_patch(const QUuid &uuid, const QStringList &architectures)
{
    QStringList debs;
    for (const QString &architecture : architectures)
        debs << pair_deb("2.0", architecture);
    return ZePatchBuilder::build_plain_patch(m_dir.filePath(QStringLiteral("patch-%1").arg(++m_patches)), "pair", uuid, debs,
                                             [](zemo::ZeProjectData &project) {
                                                 project.need_os_reboot = false;
                                                 project.need_os_backup = true;
                                                 project.rollback_support = true;
                                                 project.generate_patchinfo_content = true;
                                                 project.backup_config.strategy = ZeMetaType::BS_Minimum;
                                                 project.backup_config.default_savepath = backup_disk + "/snapshots/";
                                             });
}

QString TestZePilexPairCutSandbox::left_otherwise(const State &before, const QByteArray &shared)
{
    QStringList told;
    for (const QString instance : {"zpm:amd64", "zpm:i386"}) {
        if (package_state(instance) != "1.0 installed")
            told << instance + ": " + package_state(instance);
    }
    told << before.differences(State::capture());
    if (zesandbox::file_content(shared_file) != shared)
        told << shared_file + ": " + QString::fromUtf8(zesandbox::file_content(shared_file));
    told << QString::fromUtf8(zesandbox::command("dpkg", {"--audit"}));
    told.removeAll(QString());
    return told.join('\n');
}

// The rollback runs while the killed installer is still a zombie that its parent has not
// reaped.
void TestZePilexPairCutSandbox::restoreAfterACutPutsThePairBack()
{
    QFETCH(QString, cut);
    QCOMPARE(install_pair_at_first_version(), QString());
    const State before = State::capture();
    const QByteArray shared = zesandbox::file_content(shared_file);
    const QUuid uuid = QUuid::createUuid();
    const QString root = build_patch(uuid);
    QVERIFY(!root.isEmpty());
    zesandbox::UnreapedRun install({"--skip-env-check", "--install", root}, {{cut_variable, "2.0 " + cut}});
    QVERIFY2(install.wait_for_end() && install.killed(), qPrintable(install.output()));

    const zesandbox::Run restore = zesandbox::run_console({"--restore", uuid.toString(QUuid::WithoutBraces)});
    // The restore's end first: a failure's message is cut after a thousand characters or so.
    const QString told = "--- restore ---\n" + restore.output().right(1500) + "\n--- installation ---\n" + install.output().right(1500);
    QVERIFY2(restore.status == 0 && restore.output().contains("Successful"), qPrintable(told));
    const QString otherwise = left_otherwise(before, shared);
    QVERIFY2(otherwise.isEmpty(), qPrintable(told + '\n' + otherwise));
}

void TestZePilexPairCutSandbox::rollbackOfAFailedStepPutsThePairBack_data()
{
    QTest::addColumn<QString>("failing");
    for (const QString architecture : {"amd64", "i386"})
        QTest::newRow(qPrintable(architecture + " postinst")) << architecture + " postinst";
}

// The installation takes itself back from the backup it made.
void TestZePilexPairCutSandbox::rollbackOfAFailedStepPutsThePairBack()
{
    QFETCH(QString, failing);
    QCOMPARE(install_pair_at_first_version(), QString());
    const State before = State::capture();
    const QByteArray shared = zesandbox::file_content(shared_file);
    const QString root = build_patch(QUuid::createUuid());
    QVERIFY(!root.isEmpty());

    const zesandbox::Run install = zesandbox::run_console({"--skip-env-check", "--install", root}, {{fail_variable, "2.0 " + failing}});
    QVERIFY2(install.status != 0 && !install.killed, qPrintable(install.describe()));
    const QString otherwise = left_otherwise(before, shared);
    QVERIFY2(otherwise.isEmpty(), qPrintable(install.output().right(1500) + '\n' + otherwise));
}

// zpm:amd64 alone is upgraded with a backup; the user then adds zpm:i386 at 2.0, which the
// backup does not hold. The restore puts zpm:amd64 back at 1.0, and dpkg refuses to configure
// the two instances at different versions: the ending names that refusal, no failing script,
// each package once, and a way out that works from there, which does not call the user's
// zpm:i386 the installation's.
void TestZePilexPairCutSandbox::restoreThatDpkgRefusesNamesTheRefusalAndAWayOutThatWorks()
{
    QCOMPARE(install_pair_at_first_version({"amd64"}), QString());
    const State before = State::capture();
    const QByteArray shared = zesandbox::file_content(shared_file);
    const QUuid uuid = QUuid::createUuid();
    const QString root = build_patch(uuid, {"amd64"});
    QVERIFY(!root.isEmpty());
    const zesandbox::Run install = zesandbox::run_console({"--skip-env-check", "--install", root});
    QVERIFY2(install.status == 0, qPrintable(install.describe()));
    int status = -1;
    const QByteArray added = zesandbox::command("dpkg", {"-i", "--", pair_deb("2.0", "i386")}, &status);
    QVERIFY2(status == 0, added.constData());

    const QString command_line = zemo::ZeDefine::instance()->restore_command(uuid.toString(QUuid::WithoutBraces));
    const zesandbox::Run restore = zesandbox::run_console(command_line.split(' ').mid(2));
    const QString told = restore.describe();
    QVERIFY2(restore.status == 1 && package_state("zpm:amd64") == "1.0 unpacked", qPrintable(told));
    QVERIFY2(restore.err.contains("dpkg refuses to configure zpm while its instances are at different versions "
                                  "(zpm:amd64 1.0, zpm:i386 2.0)")
                 && !restore.err.contains("script"),
             qPrintable(told));
    const QStringList way_out = restore.err.mid(restore.err.indexOf("\nRemove what")).split('\n', Qt::SkipEmptyParts);
    const QStringList expected{"Remove what was installed since the installation began: dpkg --purge zpm:i386",
                               "Once the cause is dealt with, roll the update back again: " + command_line};
    QVERIFY2(way_out == expected, qPrintable(told));

    // The way out it names works.
    const QByteArray removed = zesandbox::command("dpkg", {"--purge", "zpm:i386"}, &status);
    QVERIFY2(status == 0, removed.constData());
    const zesandbox::Run again = zesandbox::run_console(command_line.split(' ').mid(2));
    QVERIFY2(again.status == 0, qPrintable(told + '\n' + again.describe()));
    QCOMPARE(package_state("zpm:amd64"), QString("1.0 installed"));
    const QString differences = before.differences(State::capture());
    QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + again.describe()));
    QCOMPARE(zesandbox::file_content(shared_file), shared);
    QCOMPARE(QString::fromUtf8(zesandbox::command("dpkg", {"--audit"})), QString());
}

// A legacy patch gives dpkg both instances in one run, which unpacks them, then configures
// them: killed in zpm:amd64's postinst, its way back goes by the same planning.
void TestZePilexPairCutSandbox::legacyPatchCutInThePairsConfigurationIsRolledBack()
{
    QCOMPARE(install_pair_at_first_version(), QString());
    const State before = State::capture();
    const QByteArray shared = zesandbox::file_content(shared_file);
    ZeLegacyPatchTree tree(m_dir.filePath("legacy-pair"));
    QVERIFY(tree.write("info", "Pair legacy\n2.0\nUpgrades the pair.") && QDir().mkpath(tree.path("core")));
    for (const char *architecture : {"amd64", "i386"}) {
        const QString deb = pair_deb("2.0", architecture);
        QVERIFY(QFile::copy(deb, tree.path("core/" + QFileInfo(deb).fileName())));
    }
    const QString patch = m_dir.filePath("legacy-pair.pp");
    QString error;
    QVERIFY2(ZeLegacyPatchTree::pack(ZeLegacyPatchTree::Squashfs, tree.root(), patch, &error), qPrintable(error));

    zesandbox::UnreapedRun install({"--skip-env-check", "--install", patch, "--backup-savepath", backup_disk + "/snapshots/"},
                                   {{cut_variable, "2.0 amd64 postinst"}});
    QVERIFY2(install.wait_for_end() && install.killed(), qPrintable(install.output()));
    const QString uuid = zesandbox::printed_uuid(install.output());
    QVERIFY2(!uuid.isEmpty(), qPrintable(install.output()));
    QCOMPARE(package_state("zpm:amd64"), QString("2.0 half-configured"));

    const zesandbox::Run restore = zesandbox::run_console({"--restore", uuid});
    const QString told = "--- restore ---\n" + restore.output().right(1500) + "\n--- installation ---\n" + install.output().right(1500);
    QVERIFY2(restore.status == 0 && restore.output().contains("Successful"), qPrintable(told));
    const QString otherwise = left_otherwise(before, shared);
    QVERIFY2(otherwise.isEmpty(), qPrintable(told + '\n' + otherwise));
}

QTEST_GUILESS_MAIN(TestZePilexPairCutSandbox)
#include "tst_zepilexpaircut_sandbox.moc"
