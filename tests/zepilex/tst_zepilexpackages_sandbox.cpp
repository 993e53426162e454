#include "support/zebackupdisk.h"
#include "model/zepatch.h"
#include "support/zedebfixture.h"
#include "support/zefaketool.h"
#include "support/zepatchbuilder.h"
#include "support/zerollbackfixture.h"
#include "support/zesandboxsystem.h"
#include "support/zetestinstallation.h"
#include "support/zewholeoutput.h"
#include "zeutility.h"

#include <QProcess>
#include <QtTest>

#include <signal.h>
#include <sys/stat.h>

using zemo::ZeMetaType;
using Script = ZeRollbackFixture::Script;

namespace {

const QString backup_disk = QStringLiteral("/media/zepackages");

QString package_state(const QString &name)
{
    return QString::fromUtf8(zesandbox::standard_output("dpkg-query", { "-W", "-f=${Version} ${db:Status-Status}", "--", name })).trimmed();
}

QString debconf_answer(const QString &question)
{
    return QString::fromUtf8(zesandbox::standard_output("sh", { "-c", "echo \"GET $0\" | debconf-communicate", question })).trimmed();
}

QString read_text(const QString &path)
{
    return QString::fromUtf8(zesandbox::file_content(path));
}

}

// How the console installs packages where dpkg's checks depend on the order, keeps what the
// administrator chose, refuses what dpkg or debconf would get wrong, and says what a rollback
// left broken, each as a user finds it in the throwaway root.
class TestZePilexPackagesSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void dependentsWaitForAPreDependencyOfTheirSource();
    void triggersAPreDependencyAwaitsRunBeforeItsDependentIsUnpacked();
    void keepsTheAdministratorsAnswers();
    void unpacksAnUpgradeBeforeWhatConflictsWithItsOldVersion();
    void refusesAConflictWithAProvidedName();
    void refusesNamesDebconfWouldMisread_data();
    void refusesNamesDebconfWouldMisread();
    void refusesWhatDpkgWouldRefuse_data();
    void refusesWhatDpkgWouldRefuse();
    void refusesARecordThatSaysOtherwiseThanItsPackage_data();
    void refusesARecordThatSaysOtherwiseThanItsPackage();
    void refusesToBuildOnUnfinishedDpkgWork();
    void namesOnlyTheInstanceACutCrossgradeLeft();
    void restoreNamesPackagesLeftWithUnmetDependencies();

private:
    // A package in its own directory, built as dpkg-deb builds what it would refuse too: control
    // lines after the name and version ("Architecture: all" unless they give one), and control
    // members (maintainer scripts, templates).
    QString deb(const QString &name, const QString &version, const QStringList &control = {},
                const QMap<QString, QByteArray> &members = {});
    QString build_patch(const QString &name, const QStringList &debs,
                        const std::function<void(zemo::ZeProjectData &)> &edit = {});
    static zesandbox::Run install(const QString &patch);

    QTemporaryDir m_dir;
    QScopedPointer<ZeBackupDisk> m_disk;
    int m_debs = 0;
    int m_rows = 0;
};

void TestZePilexPackagesSandbox::initTestCase()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QFAIL("installs packages as root: run it through tests/sandbox.sh");
    QVERIFY(m_dir.isValid());
    qputenv("DEBIAN_FRONTEND", "noninteractive");
    m_disk.reset(new ZeBackupDisk(backup_disk, m_dir.path()));
    QCOMPARE(m_disk->set_up(), QString());
    // A rollback ends by rebooting the system: here it only leaves a note.
    QVERIFY(record_reboots(m_dir.filePath("rebooted")));
    qRegisterMetaType<ZeMetaType::InstallFlow>();
    qRegisterMetaType<ZeMetaType::InstallStep>();
}

QString TestZePilexPackagesSandbox::deb(const QString &name, const QString &version, const QStringList &control,
                                        const QMap<QString, QByteArray> &members)
{
    QMap<QString, QByteArray> files = members;
    const QString architecture = control.filter(QRegularExpression("^Architecture:")).isEmpty() ? "Architecture: all\n" : QString();
    files.insert("control", QStringLiteral("Package: %1\nVersion: %2\n%3Maintainer: Ann <ann@example.org>\n%4"
                                           "Description: fixture\n")
                                .arg(name, version, architecture, control.isEmpty() ? QString() : control.join('\n') + '\n')
                                .toUtf8());
    return zefixture::build_deb(m_dir.filePath(QStringLiteral("debs%1").arg(++m_debs)), name, {}, files, {}, version);
}

QString TestZePilexPackagesSandbox::build_patch(const QString &name, const QStringList &debs,
                                                const std::function<void(zemo::ZeProjectData &)> &edit)
{
    ZePatchBuilder builder;
    builder.project().name = name;
    builder.project().version = "1.0";
    builder.project().uuid = QUuid::createUuid();
    builder.project().need_os_backup = false;
    builder.project().need_os_reboot = false;
    for (const QString &file : debs) {
        if (file.isEmpty() || !builder.add_package(file))
            return QString();
    }
    if (edit)
        edit(builder.project());
    const QString root = m_dir.filePath(name);
    QString error;
    return builder.build(root, &error) ? root : QString();
}

zesandbox::Run TestZePilexPackagesSandbox::install(const QString &patch)
{
    return zesandbox::run_console({ "--skip-env-check", "--install", patch });
}

void TestZePilexPackagesSandbox::dependentsWaitForAPreDependencyOfTheirSource()
{
    // One source: the app needs the library configured, the library needs the base configured
    // before it is even unpacked. The app must not be configured before the library is there.
    const QByteArray checks_lib = "#!/bin/sh\n[ \"$(dpkg-query -W -f='${db:Status-Status}' zpx-lib)\" = installed ] || "
                                  "{ echo zpx-lib is not configured >&2; exit 1; }\n";
    const QString patch = build_patch("order", { deb("zpx-app", "1.0", { "Source: zpx", "Depends: zpx-lib" }, { { "postinst", checks_lib } }),
                                                 deb("zpx-lib", "1.0", { "Source: zpx", "Pre-Depends: zpx-base" }),
                                                 deb("zpx-base", "1.0", { "Source: zpx" }) });
    QVERIFY(!patch.isEmpty());
    const zesandbox::Run run = install(patch);
    ZE_VERIFY_OUTPUT(run.status == 0, run.output());
    for (const QString &name : QStringList{ "zpx-app", "zpx-lib", "zpx-base" })
        QCOMPARE(package_state(name), QString("1.0 installed"));
    QVERIFY(!run.output().contains("dependency problems"));
    QCOMPARE(zesandbox::command("dpkg", { "--audit" }), QByteArray());
}

void TestZePilexPackagesSandbox::triggersAPreDependencyAwaitsRunBeforeItsDependentIsUnpacked()
{
    // The stages leave triggers to one run at the end, but the app's preinst needs its
    // pre-dependency configured, trigger included: dpkg runs that trigger first itself.
    const QByteArray watch_postinst = "#!/bin/sh\nif [ \"$1\" = triggered ]; then mkdir -p /var/lib/zpt; "
                                      "echo run >> /var/lib/zpt/triggered; fi\n";
    int status = -1;
    zesandbox::command("dpkg", { "-i", "--", deb("zpt-watch", "1.0", {}, { { "triggers", "interest /usr/share/zpt\n" }, { "postinst", watch_postinst } }) },
            &status);
    QCOMPARE(status, 0);
    const QString lib_dir = m_dir.filePath("zpt-lib-tree");
    const QString lib = zefixture::build_deb(lib_dir, "zpt-lib", { { "usr/share/zpt/lib", "lib\n" } },
                                             { { "control", "Package: zpt-lib\nVersion: 1.0\nArchitecture: all\nMaintainer: Ann "
                                                            "<ann@example.org>\nDescription: fixture\n" } });
    const QByteArray app_preinst = "#!/bin/sh\n[ \"$(dpkg-query -W -f='${db:Status-Status}' zpt-lib)\" = installed ] && "
                                   "[ -e /var/lib/zpt/triggered ] || { echo zpt-lib awaits its trigger >&2; exit 1; }\n";
    const QString patch = build_patch("triggers", { lib, deb("zpt-app", "1.0", { "Pre-Depends: zpt-lib" }, { { "preinst", app_preinst } }) });
    QVERIFY(!patch.isEmpty());
    const zesandbox::Run run = install(patch);
    ZE_VERIFY_OUTPUT(run.status == 0, run.output());
    QCOMPARE(package_state("zpt-app"), QString("1.0 installed"));
    QCOMPARE(read_text("/var/lib/zpt/triggered"), QString("run\n"));
    QCOMPARE(run.output().count("Processing triggers for zpt-watch"), 1);
}

void TestZePilexPackagesSandbox::keepsTheAdministratorsAnswers()
{
    // zpd is installed and its administrator chose a name; the patch upgrades it carrying the
    // template's default as its answer, as the authoring side writes it, and brings zpe, whose
    // question nobody answered yet.
    const auto asks = [](const QString &name) {
        return QMap<QString, QByteArray>{
            { "templates", QStringLiteral("Template: %1/name\nType: string\nDefault: stock\nDescription: name\n").arg(name).toUtf8() },
            { "config", QStringLiteral("#!/bin/sh\n. /usr/share/debconf/confmodule\ndb_input high %1/name || true\ndb_go || true\n")
                            .arg(name)
                            .toUtf8() },
            { "postinst", QStringLiteral("#!/bin/sh\nset -e\n. /usr/share/debconf/confmodule\ndb_get %1/name\n"
                                         "echo \"name=$RET\" > /etc/%1.conf\n")
                              .arg(name)
                              .toUtf8() }
        };
    };
    int status = -1;
    zesandbox::command("dpkg", { "-i", "--", deb("zpd", "1.0", {}, asks("zpd")) }, &status);
    QCOMPARE(status, 0);
    const QString selections = m_dir.filePath("admin.selections");
    QVERIFY(zesandbox::write_file(selections, "zpd zpd/name string admin-choice\n"));
    zesandbox::command("debconf-set-selections", { selections }, &status);
    QCOMPARE(status, 0);
    zesandbox::command("dpkg-reconfigure", { "zpd" }, &status);
    QCOMPARE(status, 0);
    QCOMPARE(read_text("/etc/zpd.conf"), QString("name=admin-choice\n"));

    const QString patch = build_patch("answers", { deb("zpd", "2.0", {}, asks("zpd")), deb("zpe", "1.0", {}, asks("zpe")) },
                                      [](zemo::ZeProjectData &project) {
                                          for (zemo::ZePackageData &package : project.map_md5sum_package) {
                                              const QString answer = package.name == "zpd" ? "stock" : "patch-choice";
                                              package.config = { { package.name + "/name", ZeMetaType::TTT_String, answer, QString() } };
                                          }
                                      });
    QVERIFY(!patch.isEmpty());
    const zesandbox::Run run = install(patch);
    ZE_VERIFY_OUTPUT(run.status == 0, run.output());
    QCOMPARE(package_state("zpd"), QString("2.0 installed"));
    QCOMPARE(read_text("/etc/zpd.conf"), QString("name=admin-choice\n"));
    QCOMPARE(debconf_answer("zpd/name"), QString("0 admin-choice"));
    QCOMPARE(read_text("/etc/zpe.conf"), QString("name=patch-choice\n"));
    QCOMPARE(debconf_answer("zpe/name"), QString("0 patch-choice"));
}

void TestZePilexPackagesSandbox::unpacksAnUpgradeBeforeWhatConflictsWithItsOldVersion()
{
    int status = -1;
    zesandbox::command("dpkg", { "-i", "--", deb("zr4-b", "0.5") }, &status);
    QCOMPARE(status, 0);
    const QString patch = build_patch("conflict-upgrade", { deb("zr4-a", "1.0", { "Source: zr4", "Conflicts: zr4-b (<< 1.0)" }),
                                                           deb("zr4-b", "1.0", { "Source: zr4" }) });
    QVERIFY(!patch.isEmpty());
    const zesandbox::Run run = install(patch);
    ZE_VERIFY_OUTPUT(run.status == 0, run.output());
    QCOMPARE(package_state("zr4-a"), QString("1.0 installed"));
    QCOMPARE(package_state("zr4-b"), QString("1.0 installed"));
    QCOMPARE(zesandbox::command("dpkg", { "--audit" }), QByteArray());
}

void TestZePilexPackagesSandbox::refusesAConflictWithAProvidedName()
{
    const QString patch = build_patch("conflict-virtual", { deb("zr3-a", "1.0", { "Conflicts: zr3-virt" }),
                                                           deb("zr3-b", "1.0", { "Provides: zr3-virt" }) });
    QVERIFY(!patch.isEmpty());
    const zesandbox::AuditedState before;
    const zesandbox::Run run = install(patch);
    ZE_VERIFY_OUTPUT(run.status != 0 && run.output().contains("Conflict detected: zr3-virt"), run.output());
    QCOMPARE(package_state("zr3-a"), QString());
    QCOMPARE(package_state("zr3-b"), QString());
    QCOMPARE(before.changes(), QString());
}

void TestZePilexPackagesSandbox::refusesNamesDebconfWouldMisread_data()
{
    // debconf-set-selections reads one answer a line, owner and question up to the blanks: the
    // names below would store an answer for zpv's question, which the patch does not own.
    QTest::addColumn<QString>("package");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("shown");
    QTest::newRow("package name with a line break") << "zpn\nzpv zpv/owned string" << "zpn/q" << "zpn\\x0azpv zpv/owned string";
    QTest::newRow("question name with a blank") << "zpn" << "zpv/owned string evil\nzpn/q" << "zpv/owned string evil\\x0azpn/q";
}

void TestZePilexPackagesSandbox::refusesNamesDebconfWouldMisread()
{
    QFETCH(QString, package);
    QFETCH(QString, question);
    QFETCH(QString, shown);
    const QString patch = build_patch(QStringLiteral("names-%1").arg(QTest::currentDataTag()).replace(' ', '-'), { deb("zpn", "1.0") },
                                      [&](zemo::ZeProjectData &project) {
                                          for (zemo::ZePackageData &record : project.map_md5sum_package) {
                                              record.name = package;
                                              record.config = { { question, ZeMetaType::TTT_String, "evil", QString() } };
                                          }
                                      });
    QVERIFY(!patch.isEmpty());
    const zesandbox::AuditedState before;
    const zesandbox::Run run = install(patch);
    ZE_VERIFY_OUTPUT(run.status != 0 && run.output().contains("in a way Debian does not allow") && run.output().contains(shown),
                     run.output());
    QCOMPARE(debconf_answer("zpv/owned"), QString("10 zpv/owned doesn't exist"));
    QCOMPARE(package_state("zpn"), QString());
    QCOMPARE(before.changes(), QString());
}

void TestZePilexPackagesSandbox::refusesWhatDpkgWouldRefuse_data()
{
    // The control lines of a package dpkg refuses, the other packages of the patch besides an
    // upgrade of the installed zpr-<tag>, and what the refusal says. dpkg -i of the same files
    // upgrades zpr-<tag> first and then fails: at the refused package's unpack for the first two,
    // and at the configuration of its dependant for the third, whose provided name it ignores.
    QTest::addColumn<QStringList>("control");
    QTest::addColumn<QStringList>("others");
    QTest::addColumn<QString>("said");
    QTest::newRow("an architecture dpkg is not set up for")
        << QStringList{ "Architecture: i386" } << QStringList()
        << "dpkg would refuse to install it: dpkg is not set up to install packages of the architecture i386, only of amd64";
    QTest::newRow("Multi-Arch: same for architecture all")
        << QStringList{ "Multi-Arch: same" } << QStringList()
        << "dpkg would refuse to install it: dpkg does not accept a package of architecture all that is \"Multi-Arch: same\"";
    QTest::newRow("a name provided for any architecture")
        << QStringList{ "Provides: zpv-%1:any" } << QStringList{ "Depends: zpv-%1" }
        << "dpkg would refuse to install it: it provides \"zpv-%1:any\"";
}

void TestZePilexPackagesSandbox::refusesWhatDpkgWouldRefuse()
{
    QFETCH(QStringList, control);
    QFETCH(QStringList, others);
    QFETCH(QString, said);
    const QString tag = QString::number(++m_rows);
    int status = -1;
    zesandbox::command("dpkg", { "-i", "--", deb("zpr-" + tag, "1.0") }, &status);
    QCOMPARE(status, 0);
    QStringList debs{ deb("zpr-" + tag, "2.0"), deb("zpr-refused-" + tag, "1.0", control.replaceInStrings("%1", tag)) };
    for (const QString &lines : qAsConst(others))
        debs << deb("zpr-user-" + tag, "1.0", { QString(lines).replace("%1", tag) });
    const QString patch = build_patch("dpkg-refuses-" + tag, debs);
    QVERIFY(!patch.isEmpty());

    const zesandbox::AuditedState before;
    const zesandbox::Run run = install(patch);
    ZE_VERIFY_OUTPUT(run.status != 0 && run.output().contains("zpr-refused-" + tag + " 1.0: " + said.replace("%1", tag))
                         && run.output().contains("Some packages cannot be fitted."),
                     run.output());
    QCOMPARE(package_state("zpr-" + tag), QString("1.0 installed"));
    QCOMPARE(before.changes(), QString());
}

void TestZePilexPackagesSandbox::refusesARecordThatSaysOtherwiseThanItsPackage_data()
{
    // What the patch's record says otherwise than its package, and how the refusal names both.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("said");
    QTest::newRow("the version")
        << "version" << "9.0" << "its Version is \"9.0\" in the record and \"1.0\" in the package";
    QTest::newRow("a dependency left out")
        << "depends" << "" << "its Depends is \"\" in the record and \"zpm-base (>= 1.0)\" in the package";
}

void TestZePilexPackagesSandbox::refusesARecordThatSaysOtherwiseThanItsPackage()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, said);
    const QString patch = build_patch("record-" + field, { deb("zpm-base", "1.0"), deb("zpm", "1.0", { "Depends: zpm-base (>= 1.0)" }) },
                                      [&](zemo::ZeProjectData &project) {
                                          for (zemo::ZePackageData &record : project.map_md5sum_package) {
                                              if (record.name != "zpm")
                                                  continue;
                                              if (field == "version")
                                                  record.version = value;
                                              else
                                                  record.depends.clear();
                                          }
                                      });
    QVERIFY(!patch.isEmpty());
    const zesandbox::AuditedState before;
    const zesandbox::Run run = install(patch);
    ZE_VERIFY_OUTPUT(run.status != 0 && run.output().contains("The patch's record of the package file zpm.deb does not "
                                                              "match the package: " + said),
                     run.output());
    QCOMPARE(package_state("zpm"), QString());
    QCOMPARE(before.changes(), QString());
}

void TestZePilexPackagesSandbox::refusesToBuildOnUnfinishedDpkgWork()
{
    // An installation without a backup is killed while dpkg configures its package: installing
    // the patch again must not fit and install over dpkg's unfinished work.
    const QString hold = "/run/zpk-hold";
    const QString inside = "/run/zpk-inside";
    QFile::remove(inside);
    QVERIFY(QFile(hold).open(QIODevice::WriteOnly));
    const QByteArray postinst = QStringLiteral("#!/bin/sh\nif [ -e %1 ]; then touch %2; sleep 120; fi\n").arg(hold, inside).toUtf8();
    const QString patch = build_patch("unfinished", { deb("zpk-a", "1.0", { "Depends: zpk-b" }, { { "postinst", postinst } }),
                                                      deb("zpk-b", "1.0") });
    QVERIFY(!patch.isEmpty());

    QProcess killed;
    killed.start("setsid", { QStringLiteral(ZEPILEX_BINARY), "--nogui", "--skip-env-check", "--install", patch });
    QVERIFY(killed.waitForStarted());
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo::exists(inside) && killed.state() == QProcess::Running && waited.elapsed() < 240000)
        QTest::qWait(50);
    QVERIFY2(QFileInfo::exists(inside), qPrintable(QString::fromUtf8(killed.readAll())));
    // The power cut: the installer, dpkg and the maintainer script all end at once.
    QCOMPARE(::kill(-pid_t(killed.processId()), SIGKILL), 0);
    QVERIFY(killed.waitForFinished());
    QFile::remove(hold);
    QCOMPARE(package_state("zpk-a"), QString("1.0 half-configured"));

    const zesandbox::AuditedState before;
    const zesandbox::Run run = install(patch);
    ZE_VERIFY_OUTPUT(run.status != 0 && run.output().contains("zpk-a (half-configured)") && run.output().contains("dpkg --configure -a"),
                     run.output());
    QVERIFY(!run.output().contains("Invalid Package"));
    QCOMPARE(before.changes(), QString());

    // The way out the message names works.
    int status = -1;
    zesandbox::command("dpkg", { "--configure", "-a" }, &status);
    QCOMPARE(status, 0);
    const zesandbox::Run again = install(patch);
    ZE_VERIFY_OUTPUT(again.status == 0, again.output());
}

void TestZePilexPackagesSandbox::namesOnlyTheInstanceACutCrossgradeLeft()
{
    // dpkg is killed while it configures the i386 build of a package that was installed for amd64:
    // its journal holds the i386 instance in the amd64 one's place, not beside it.
    int status = -1;
    zesandbox::command("dpkg", { "--add-architecture", "i386" }, &status);
    QCOMPARE(status, 0);
    const QByteArray killer = "#!/bin/sh\n[ \"$1\" = configure ] && kill -KILL $PPID\nexit 0\n";
    zesandbox::command("dpkg", { "-i", deb("zpk-cross", "1.0", { "Architecture: amd64" }) }, &status);
    QCOMPARE(status, 0);
    zesandbox::command("dpkg", { "-i", deb("zpk-cross", "1.0", { "Architecture: i386" }, { { "postinst", killer } }) }, &status);
    QVERIFY(status != 0);
    QVERIFY2(!QDir("/var/lib/dpkg/updates").entryList({ "[0-9][0-9][0-9][0-9]" }, QDir::Files).isEmpty(), "dpkg left no journal");
    const QString patch = build_patch("crossgrade", { deb("zpk-beside", "1.0") });
    QVERIFY(!patch.isEmpty());

    const zesandbox::AuditedState before;
    const zesandbox::Run run = install(patch);
    ZE_VERIFY_OUTPUT(run.status != 0 && run.output().contains("zpk-cross:i386 (half-configured)"), run.output());
    ZE_VERIFY_OUTPUT(!run.output().contains(QRegularExpression("zpk-cross(:amd64)? \\(")), run.output());
    QCOMPARE(before.changes(), QString());

    zesandbox::command("dpkg", { "--purge", "zpk-cross:i386" }, &status);
    QCOMPARE(status, 0);
    zesandbox::command("dpkg", { "--remove-architecture", "i386" }, &status);
    QCOMPARE(status, 0);
}

void TestZePilexPackagesSandbox::restoreNamesPackagesLeftWithUnmetDependencies()
{
    // After the installation the user installs two packages that need the one the patch added;
    // the rollback takes that one away and must name each one it left broken.
    ZeRollbackFixture fixture(m_dir.path(), backup_disk);
    QCOMPARE(fixture.set_up(), QString());
    QCOMPARE(fixture.reset(), QString());
    const QSharedPointer<zemo::ZePatch> patch = fixture.build_patch(ZeMetaType::BS_Minimum, false, false, Script::PostInstallation);
    QVERIFY(patch);
    ZeTestInstallation installation(patch);
    installation.start();
    QVERIFY(installation.wait(500000));
    ZE_VERIFY_OUTPUT(installation.code() == 0, task_output(&installation));
    int status = -1;
    zesandbox::command("dpkg", { "-i", "--", deb("zrb-user", "1.0", { "Depends: zrb-new" }), deb("zrb-also", "1.0", { "Depends: zrb-new" }) },
                       &status);
    QCOMPARE(status, 0);

    const zesandbox::Run restore = zesandbox::run_console({ "--restore", zemo::uuid_text(patch->uuid()) });
    ZE_VERIFY_OUTPUT(restore.status == 0
                         && restore.output().contains("these installed packages are left with unmet dependencies, and stay as they "
                                                    "are: zrb-also (needs zrb-new); zrb-user (needs zrb-new)"),
                     restore.output());
    QVERIFY2(QStringList({ "", "not-installed" }).contains(package_state("zrb-new")), qPrintable(package_state("zrb-new")));
    QCOMPARE(package_state("zrb-user"), QString("1.0 installed"));
    QCOMPARE(package_state("zrb-also"), QString("1.0 installed"));
    zesandbox::command("dpkg", { "--purge", "zrb-user", "zrb-also" });
}

QTEST_GUILESS_MAIN(TestZePilexPackagesSandbox)
#include "tst_zepilexpackages_sandbox.moc"
