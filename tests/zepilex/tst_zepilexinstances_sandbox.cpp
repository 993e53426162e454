#include "support/zebackupdisk.h"
#include "model/zepatch.h"
#include "support/zedebfixture.h"
#include "support/zefaketool.h"
#include "support/zeloadtestpatch.h"
#include "support/zepatchbuilder.h"
#include "support/zesandboxsystem.h"
#include "support/zetestinstallation.h"
#include "support/zewholeoutput.h"
#include "zeutility.h"

#include <QRandomGenerator>
#include <QtTest>

using zemo::ZeMetaType;

namespace {

const QString backup_disk = QStringLiteral("/media/zeinstances");

// "version state" of the instance ("name" or "name:arch"), empty when dpkg knows none.
QString package_state(const QString &instance)
{
    return QString::fromUtf8(zesandbox::standard_output("dpkg-query", { "-W", "-f=${Version} ${db:Status-Status}", "--", instance }))
        .trimmed();
}

// dpkg -i of the files; empty when it succeeded, else what it said.
QString dpkg_install(const QStringList &debs)
{
    int status = -1;
    const QByteArray output = zesandbox::command("dpkg", QStringList{ "-i", "--" } + debs, &status);
    return status == 0 ? QString() : QString::fromUtf8(output);
}

// A package in one line, "name version; Field: value; ...": its name, its version, and the
// instance dpkg names it by ("name:i386" for "Architecture: i386"; "all" when none is given).
struct Spec
{
    QString name;
    QString version;
    QString architecture = QStringLiteral("all");
    QStringList control;

    explicit Spec(const QString &text)
    {
        QStringList parts = text.split(';');
        const QStringList head = parts.takeFirst().split(' ', Qt::SkipEmptyParts);
        name = head.value(0);
        version = head.value(1);
        for (const QString &part : qAsConst(parts)) {
            if (part.trimmed().startsWith("Architecture:"))
                architecture = part.section(':', 1).trimmed();
            else
                control << part.trimmed();
        }
    }

    QString instance() const { return name + ':' + architecture; }
    // The version as dpkg records it: without an epoch 0.
    QString recorded_version() const { return version.startsWith("0:") ? version.mid(2) : version; }
};

}

// How the console installs packages that dpkg keeps once per name and architecture, and the
// conflicts that the patch itself clears, as a user finds it in the throwaway root with i386
// added as a foreign architecture. Each case states what apt does with the same files
// (apt-get install ./*.deb): the program installs what apt installs without removing anything
// the patch does not replace, and refuses before any change what apt refuses or could only
// install by removing a package nothing replaces.
class TestZePilexInstancesSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void installsWhatAptInstalls_data();
    void installsWhatAptInstalls();
    void refusesBeforeAnyChange_data();
    void refusesBeforeAnyChange();
    void passesOverWhatDpkgHoldsAsNotInstalled_data();
    void passesOverWhatDpkgHoldsAsNotInstalled();
    void takesAVersionWrittenWithEpochZeroForTheInstalledOne();
    void rollsARenameBackToTheOldPackage();
    void rollsBackWhatAReplacesTookOver_data();
    void rollsBackWhatAReplacesTookOver();
    void rollsBackEachInstance_data();
    void rollsBackEachInstance();
    void stopsBeforeAnyChangeWhenTheStoreLacksAPackage();

private:
    // A package of the one-line form holding the files given (paths below the root).
    QString deb_with_files(const QString &line, const QStringList &files);
    // The package of the one-line form, built as name_version_architecture.deb.
    QString deb(const QString &line);
    QStringList debs(const QStringList &lines);
    QString build_patch(const QString &name, const QStringList &debs, const std::function<void(zemo::ZeProjectData &)> &edit = {});
    // What the installation of a patch whose way back is the minimum backup ended with.
    struct Installed
    {
        QString uuid; // the patch's, empty when it could not be built or loaded
        int code = -1;
        QString message;
        bool unchanged = false;
        QString output; // the task's whole output
    };
    // Builds the patch, its backup in the snapshots folder below location, and installs it.
    Installed install_backed_up(const QString &name, const QStringList &debs, const QString &location = backup_disk);

    QTemporaryDir m_dir;
    QScopedPointer<ZeBackupDisk> m_disk;
    int m_patches = 0;
};

void TestZePilexInstancesSandbox::initTestCase()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QFAIL("installs packages as root: run it through tests/sandbox.sh");
    QVERIFY(m_dir.isValid());
    qputenv("DEBIAN_FRONTEND", "noninteractive");
    int status = -1;
    zesandbox::command("dpkg", { "--add-architecture", "i386" }, &status);
    QCOMPARE(status, 0);
    m_disk.reset(new ZeBackupDisk(backup_disk, m_dir.path()));
    QCOMPARE(m_disk->set_up(), QString());
    // A rollback ends by rebooting the system: here it only leaves a note.
    QVERIFY(record_reboots(m_dir.filePath("rebooted")));
    qRegisterMetaType<ZeMetaType::InstallFlow>();
    qRegisterMetaType<ZeMetaType::InstallStep>();
}

QString TestZePilexInstancesSandbox::deb(const QString &line)
{
    const Spec spec(line);
    return ZePatchBuilder::make_deb(m_dir.filePath("debs"), spec.name, spec.version, spec.architecture, spec.control);
}

QStringList TestZePilexInstancesSandbox::debs(const QStringList &lines)
{
    QStringList files;
    for (const QString &line : lines)
        files << deb(line);
    return files;
}

QString TestZePilexInstancesSandbox::build_patch(const QString &name, const QStringList &debs,
                                                 const std::function<void(zemo::ZeProjectData &)> &edit)
{
    return ZePatchBuilder::build_plain_patch(m_dir.filePath(name), name, QUuid::createUuid(), debs, [&](zemo::ZeProjectData &project) {
        project.need_os_reboot = false;
        if (edit)
            edit(project);
    });
}

TestZePilexInstancesSandbox::Installed TestZePilexInstancesSandbox::install_backed_up(const QString &name, const QStringList &debs,
                                                                                   const QString &location)
{
    const QString root = build_patch(name, debs, [&](zemo::ZeProjectData &project) {
        project.need_os_backup = true;
        project.rollback_support = true;
        project.generate_patchinfo_content = true;
        project.backup_config.strategy = ZeMetaType::BS_Minimum;
        project.backup_config.default_savepath = location + "/snapshots/";
    });
    const QSharedPointer<zemo::ZePatch> patch = root.isEmpty() ? nullptr : load_test_patch(root);
    Installed installed;
    if (!patch || !patch->unlocked()) {
        installed.output = "the patch " + name + " could not be built or loaded";
        return installed;
    }
    ZeTestInstallation installation(patch);
    installation.start();
    if (!installation.wait(500000)) {
        installed.output = "the installation of " + name + " did not end";
        return installed;
    }
    installed.uuid = zemo::uuid_text(patch->uuid());
    installed.code = installation.code();
    installed.message = installation.message();
    installed.unchanged = installation.system_unchanged();
    installed.output = task_output(&installation);
    return installed;
}

void TestZePilexInstancesSandbox::installsWhatAptInstalls_data()
{
    // The packages installed before and the patch's, each in the one-line form, and the
    // installed packages that are gone afterwards. apt installs each set as it stands.
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QStringList>("patch");
    QTest::addColumn<QStringList>("gone");
    const QString c9lib = QStringLiteral("c9lib %1; Architecture: %2; Multi-Arch: same");
    QTest::newRow("a Multi-Arch: same pre-dependency upgraded for both architectures")
        << QStringList{ c9lib.arg("1.0", "amd64"), c9lib.arg("1.0", "i386"), "c9p 1.0; Architecture: amd64" }
        << QStringList{ c9lib.arg("2.0", "amd64"), c9lib.arg("2.0", "i386"),
                        "c9p 2.0; Architecture: amd64; Pre-Depends: c9lib (>= 2.0)" }
        << QStringList();
    // One provider's new version comes from another source than the installed one.
    QTest::newRow("a conflict with a virtual name its providers stop providing")
        << QStringList{ "c3p-a 1.0; Provides: c3v", "c3p-b 1.0; Provides: c3v" }
        << QStringList{ "c3p-a 2.0", "c3p-b 2.0; Source: c3-other", "c3c 1.0; Conflicts: c3v" } << QStringList();
    // dpkg removes the old package while it unpacks the new one.
    QTest::newRow("a renamed package that conflicts with, replaces and provides the old one")
        << QStringList{ "r4-old 1.0", "r4-user 1.0; Depends: r4-old" }
        << QStringList{ "r4-new 2.0; Conflicts: r4-old; Replaces: r4-old; Provides: r4-old" } << QStringList{ "r4-old:all" };
    QTest::newRow("a dependency on another architecture's instance")
        << QStringList{ "g3-lib 1:1.2~rc1; Architecture: amd64; Multi-Arch: same" }
        << QStringList{ "g3-lib 1:1.2~rc1; Architecture: i386; Multi-Arch: same",
                        "g3-qual 1.0; Architecture: amd64; Depends: g3-lib:i386 (>= 1:1.2~rc1)" }
        << QStringList();
    QTest::newRow("a provider moved to another source that no longer provides the name")
        << QStringList{ "g3-mta-a 1.0; Provides: g3-mta; Conflicts: g3-mta" }
        << QStringList{ "g3-mta-a 2.0; Source: g3-other", "g3-mta-b 1.0; Provides: g3-mta; Conflicts: g3-mta" } << QStringList();
    // The installed package names the conflict; the new one only replaces it.
    QTest::newRow("a rename whose old package holds the conflict")
        << QStringList{ "rv4-old 1.0; Conflicts: rv4-new" } << QStringList{ "rv4-new 2.0; Replaces: rv4-old" }
        << QStringList{ "rv4-old:all" };
    // A patch's records lack Multi-Arch and the qualifiers "pkg:any" and "pkg:amd64" of the
    // relations: what the packages say decides, as in Debian's perl and gcc-12-base updates.
    QTest::newRow("installed dependants, of pkg:any and from i386, of Multi-Arch packages the patch upgrades")
        << QStringList{ "m1-pl 1.0; Architecture: amd64; Multi-Arch: allowed", "m1-tool 1.0; Depends: m1-pl:any (>= 1.0)",
                        "m1-dev 1.0; Architecture: amd64; Depends: m1-pl:any",
                        "m2-pf 1.0; Architecture: amd64; Multi-Arch: foreign",
                        "m2-user 1.0; Architecture: i386; Depends: m2-pf (>= 1.0)" }
        << QStringList{ "m1-pl 2.0; Architecture: amd64; Multi-Arch: allowed", "m2-pf 2.0; Architecture: amd64; Multi-Arch: foreign" }
        << QStringList();
    QTest::newRow("i386 packages added for dependants of other architectures and beside an installed instance")
        << QStringList{ "m3-base 1.0; Architecture: amd64; Multi-Arch: same", "m3-user 1.0; Architecture: amd64; Depends: m3-base (= 1.0)" }
        << QStringList{ "m2b-tool 1.0; Architecture: i386; Multi-Arch: foreign", "m2b-user 1.0; Architecture: amd64; Depends: m2b-tool",
                        "m2c-interp 1.0; Architecture: i386; Multi-Arch: allowed", "m2c-script 1.0; Depends: m2c-interp:any",
                        "m3-base 1.0; Architecture: i386; Multi-Arch: same",
                        "m3-lib 1.0; Architecture: i386; Multi-Arch: same; Depends: m3-base (= 1.0)" }
        << QStringList();
}

void TestZePilexInstancesSandbox::installsWhatAptInstalls()
{
    QFETCH(QStringList, installed);
    QFETCH(QStringList, patch);
    QFETCH(QStringList, gone);
    if (!installed.isEmpty())
        QCOMPARE(dpkg_install(debs(installed)), QString());
    const QString root = build_patch(QStringLiteral("installs-%1").arg(++m_patches), debs(patch));
    QVERIFY(!root.isEmpty());

    const zesandbox::Run run = zesandbox::run_console({ "--skip-env-check", "--install", root });
    ZE_VERIFY_OUTPUT(run.status == 0, run.output());
    for (const QString &line : qAsConst(patch)) {
        const Spec package(line);
        QCOMPARE(package_state(package.instance()), package.recorded_version() + " installed");
    }
    for (const QString &instance : qAsConst(gone))
        QVERIFY2(QStringList({ "", "not-installed" }).contains(package_state(instance)), qPrintable(package_state(instance)));
    QCOMPARE(zesandbox::command("dpkg", { "--audit" }), QByteArray());

    // The program reads the system it left as dpkg does: a later patch installs on it.
    const QString later = build_patch(QStringLiteral("later-%1").arg(m_patches), { deb(QStringLiteral("later-%1 1.0").arg(m_patches)) });
    QVERIFY(!later.isEmpty());
    const zesandbox::Run next = zesandbox::run_console({ "--skip-env-check", "--install", later });
    ZE_VERIFY_OUTPUT(next.status == 0, next.output());
}

void TestZePilexInstancesSandbox::refusesBeforeAnyChange_data()
{
    // The packages installed before and the patch's, and what the refusal names.
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QStringList>("patch");
    QTest::addColumn<QString>("named");
    const QString g6 = QStringLiteral("g6-lib %1; Architecture: %2; Multi-Arch: same");
    // apt removes the i386 instance, which nothing of the patch replaces; dpkg alone configures
    // neither instance.
    QTest::newRow("one instance of a Multi-Arch: same pair upgraded alone")
        << QStringList{ g6.arg("1.0", "amd64"), g6.arg("1.0", "i386") } << QStringList{ g6.arg("2.0", "amd64") }
        << "g6-lib 2.0: Multi-Arch: same instances must be at one version; dpkg configures none of them otherwise. Also "
           "needed: g6-lib:i386(= 2.0)";
    // apt refuses: g7-plain is not Multi-Arch: allowed.
    QTest::newRow("a dependency on any architecture of a package that is not Multi-Arch: allowed")
        << QStringList()
        << QStringList{ "g7-plain 1.0; Architecture: amd64", "g7-user 1.0; Architecture: amd64; Depends: g7-plain:any", "g7-a 1.0",
                        "g7-b 1.0", "g7-c 1.0" }
        << "g7-user 1.0: Dependency not found: g7-plain:any";
    // apt refuses: only the amd64 instance is there.
    QTest::newRow("a dependency on an instance of another architecture that is not there")
        << QStringList{ "g5-lib 1:1.2~rc1; Architecture: amd64; Multi-Arch: same" }
        << QStringList{ "g5-qual 1.0; Architecture: amd64; Depends: g5-lib:i386 (>= 1:1.2~rc1)" }
        << "g5-qual 1.0: Dependency not found: g5-lib:i386";
    // apt removes g8-old, which the new package conflicts with but does not replace.
    QTest::newRow("a conflict with an installed package nothing replaces")
        << QStringList{ "g8-old 1.0" } << QStringList{ "g8-new 1.0; Conflicts: g8-old; Provides: g8-old" }
        << "g8-new 1.0: Conflict detected: g8-old";
    // dpkg removes a package it conflicts with and replaces only where one instance of it is
    // installed: with two it refuses the unpack ("conflicting packages"); apt removes both first.
    QTest::newRow("a rename of a package installed for two architectures")
        << QStringList{ "rv3-old 1.0; Architecture: amd64; Multi-Arch: same", "rv3-old 1.0; Architecture: i386; Multi-Arch: same" }
        << QStringList{ "rv3-new 2.0; Architecture: amd64; Conflicts: rv3-old; Replaces: rv3-old; Provides: rv3-old" }
        << "rv3-new 2.0: Conflict detected: rv3-old";
    // dpkg removes a protected package it conflicts with and replaces; apt refuses, as it does
    // for an essential one.
    QTest::newRow("a rename of a protected package")
        << QStringList{ "m9a-kept 1.0; Protected: yes" }
        << QStringList{ "m9a-new 1.0; Conflicts: m9a-kept; Replaces: m9a-kept; Provides: m9a-kept" }
        << "m9a-new 1.0: Conflict detected: m9a-kept";
}

void TestZePilexInstancesSandbox::refusesBeforeAnyChange()
{
    QFETCH(QStringList, installed);
    QFETCH(QStringList, patch);
    QFETCH(QString, named);
    if (!installed.isEmpty())
        QCOMPARE(dpkg_install(debs(installed)), QString());
    const QString root = build_patch(QStringLiteral("refused-%1").arg(++m_patches), debs(patch));
    QVERIFY(!root.isEmpty());

    const zesandbox::AuditedState before;
    const zesandbox::Run run = zesandbox::run_console({ "--skip-env-check", "--install", root });
    ZE_VERIFY_OUTPUT(run.status != 0 && run.output().contains(named) && run.output().contains("Some packages cannot be fitted."),
                     run.output());
    QCOMPARE(before.changes(), QString());
}

void TestZePilexInstancesSandbox::passesOverWhatDpkgHoldsAsNotInstalled_data()
{
    // The shell commands that leave zp2-<tag> in dpkg's status without it being there. apt and
    // dpkg both install the patch's zp2-new-<tag>, which conflicts with it.
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("leave");
    QTest::addColumn<QString>("state");
    QTest::newRow("a first installation dpkg took back") << "a" << "dpkg -i \"$0\" || true"
                                                         << "install ok not-installed";
    QTest::newRow("only its configuration files left, selected for installation")
        << "b" << "dpkg -i \"$0\" && dpkg -r zp2-b && echo 'zp2-b install' | dpkg --set-selections"
        << "install ok config-files";
}

void TestZePilexInstancesSandbox::passesOverWhatDpkgHoldsAsNotInstalled()
{
    QFETCH(QString, tag);
    QFETCH(QString, leave);
    QFETCH(QString, state);
    const QString name = "zp2-" + tag;
    // A preinst that fails on a first installation makes dpkg take the package back; a conffile
    // stays after a removal.
    const QString left = tag == "a" ? zefixture::build_deb(m_dir.filePath("preinst"), name, {},
                                                           { { "preinst", "#!/bin/sh\n[ \"$1\" = install ] && exit 1\nexit 0\n" } })
                                    : zefixture::build_deb(m_dir.filePath("conffile"), name, { { "etc/zp2-b.conf", "b\n" } },
                                                           { { "conffiles", "/etc/zp2-b.conf\n" } });
    QVERIFY(!left.isEmpty());
    zesandbox::command("sh", { "-c", leave, left });
    QCOMPARE(QString::fromUtf8(zesandbox::standard_output("dpkg-query", { "-W", "-f=${Status}", "--", name })), state);

    const QString root = build_patch("not-installed-" + tag, { deb(QStringLiteral("zp2-new-%1 1.0; Conflicts: %2").arg(tag, name)) });
    QVERIFY(!root.isEmpty());
    const zesandbox::Run run = zesandbox::run_console({ "--skip-env-check", "--install", root });
    ZE_VERIFY_OUTPUT(run.status == 0, run.output());
    QCOMPARE(package_state("zp2-new-" + tag), QString("1.0 installed"));
}

void TestZePilexInstancesSandbox::takesAVersionWrittenWithEpochZeroForTheInstalledOne()
{
    // apt finds nothing to do; the patch installs over the installed version, and dpkg records
    // the version without its epoch 0.
    QCOMPARE(dpkg_install({ deb("zp9 1.4-2") }), QString());
    const QString root = build_patch("epoch", { deb("zp9 0:1.4-2") });
    QVERIFY(!root.isEmpty());
    const zesandbox::Run run = zesandbox::run_console({ "--skip-env-check", "--install", root });
    ZE_VERIFY_OUTPUT(run.status == 0 && !run.output().contains("failed to pass validation"), run.output());
    QCOMPARE(package_state("zp9"), QString("1.4-2 installed"));
}

void TestZePilexInstancesSandbox::rollsARenameBackToTheOldPackage()
{
    // The new package replaces the old one, which dpkg removes: the backup's store keeps the
    // old package, and the rollback brings it back where the new one was.
    QCOMPARE(dpkg_install(debs({ "zr4-old 1.0", "zr4-user 1.0; Depends: zr4-old" })), QString());
    const Installed installed =
        install_backed_up("rename", { deb("zr4-new 2.0; Conflicts: zr4-old; Replaces: zr4-old; Provides: zr4-old") });
    ZE_VERIFY_OUTPUT(installed.code == 0, installed.output);
    QCOMPARE(package_state("zr4-new"), QString("2.0 installed"));
    QVERIFY2(QStringList({ "", "not-installed" }).contains(package_state("zr4-old")), qPrintable(package_state("zr4-old")));

    const zesandbox::Run restore = zesandbox::run_console({ "--restore", installed.uuid });
    ZE_VERIFY_OUTPUT(restore.status == 0 && !restore.output().contains("not as it was"), restore.output());
    QCOMPARE(package_state("zr4-old"), QString("1.0 installed"));
    QCOMPARE(package_state("zr4-user"), QString("1.0 installed"));
    QVERIFY2(QStringList({ "", "not-installed" }).contains(package_state("zr4-new")), qPrintable(package_state("zr4-new")));
    QCOMPARE(zesandbox::command("dpkg", { "--audit" }), QByteArray());
}


QString TestZePilexInstancesSandbox::deb_with_files(const QString &line, const QStringList &files)
{
    const Spec spec(line);
    QTemporaryDir tree;
    if (!tree.isValid() || !QDir().mkpath(tree.filePath("DEBIAN")))
        return QString();
    QFile control(tree.filePath("DEBIAN/control"));
    QStringList lines{ "Package: " + spec.name, "Version: " + spec.version, "Architecture: " + spec.architecture,
                       "Maintainer: Test <test@example.org>", "Description: test package " + spec.name };
    lines += spec.control;
    if (!control.open(QIODevice::WriteOnly) || control.write((lines.join('\n') + '\n').toUtf8()) < 0)
        return QString();
    control.close();
    for (const QString &path : files) {
        QDir().mkpath(QFileInfo(tree.filePath(path)).path());
        QFile file(tree.filePath(path));
        if (!file.open(QIODevice::WriteOnly) || file.write(spec.name.toUtf8() + '\n') < 0)
            return QString();
    }
    const QString directory = m_dir.filePath("fdebs");
    QDir().mkpath(directory);
    const QString output = QDir(directory).filePath(QStringLiteral("%1_%2_%3.deb").arg(spec.name, spec.version, spec.architecture));
    QProcess process;
    process.start("dpkg-deb", { "--root-owner-group", "--build", tree.path(), output });
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return QString();
    return output;
}

void TestZePilexInstancesSandbox::rollsBackWhatAReplacesTookOver_data()
{
    // The installed package and its files, the patch's package and its files, the version of
    // the patch's package installed before (none when empty), and a file the way back must bring
    // back with the old package's content. apt installs each patch as it stands.
    QTest::addColumn<QString>("old");
    QTest::addColumn<QStringList>("old_files");
    QTest::addColumn<QString>("fresh");
    QTest::addColumn<QStringList>("fresh_files");
    QTest::addColumn<QString>("fresh_before");
    QTest::addColumn<QString>("kept");
    // dpkg lets the old package disappear: every file of it now belongs to the new one.
    QTest::newRow("a package whose every file another replaces")
        << "rv1-old 1.0" << QStringList{ "usr/share/rv1/a", "usr/share/rv1/b" }
        << "rv1-new 1.0; Replaces: rv1-old" << QStringList{ "usr/share/rv1/a", "usr/share/rv1/b", "usr/share/rv1n/c" }
        << QString() << "/usr/share/rv1/a";
    // The old package stays, without the file the new one took.
    QTest::newRow("a file another package replaces")
        << "rv2-old 1.0" << QStringList{ "usr/share/rv2/a", "usr/share/rv2/b" }
        << "rv2-new 1.0; Replaces: rv2-old" << QStringList{ "usr/share/rv2/a", "usr/share/rv2n/c" }
        << QString() << "/usr/share/rv2/a";
    // The way back installs both packages in one dpkg run, the replaced one first: the file is
    // left to the newer replacing package, whose downgrade then deletes it.
    QTest::newRow("a file an upgrade takes from a package whose name sorts first")
        << "rv5-a 1.0" << QStringList{ "usr/share/rv5/a", "usr/share/rv5/b" }
        << "rv5-z 2.0; Replaces: rv5-a" << QStringList{ "usr/share/rv5/a", "usr/share/rv5z/c" }
        << "1.0" << "/usr/share/rv5/a";
}

void TestZePilexInstancesSandbox::rollsBackWhatAReplacesTookOver()
{
    QFETCH(QString, old);
    QFETCH(QStringList, old_files);
    QFETCH(QString, fresh);
    QFETCH(QStringList, fresh_files);
    QFETCH(QString, fresh_before);
    QFETCH(QString, kept);
    const Spec before_spec(old);
    const Spec fresh_spec(fresh);
    QCOMPARE(dpkg_install({ deb_with_files(old, old_files) }), QString());
    // The patch's package as it was before: the files of its new version but the one it takes.
    QStringList fresh_before_files = fresh_files;
    fresh_before_files.removeAll(kept.mid(1));
    if (!fresh_before.isEmpty())
        QCOMPARE(dpkg_install({ deb_with_files(fresh_spec.name + ' ' + fresh_before, fresh_before_files) }), QString());
    const Installed installed = install_backed_up("takeover-" + before_spec.name, { deb_with_files(fresh, fresh_files) });
    ZE_VERIFY_OUTPUT(installed.code == 0, installed.output);

    const zesandbox::Run restore = zesandbox::run_console({ "--restore", installed.uuid });
    ZE_VERIFY_OUTPUT(restore.status == 0, restore.output());
    QCOMPARE(package_state(before_spec.name), QString("1.0 installed"));
    if (!fresh_before.isEmpty())
        QCOMPARE(package_state(fresh_spec.name), fresh_before + " installed");
    QFile file(kept);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(kept + " is gone after the rollback"));
    QCOMPARE(file.readAll(), before_spec.name.toUtf8() + '\n');
    QCOMPARE(zesandbox::command("dpkg", { "--audit" }), QByteArray());
}

void TestZePilexInstancesSandbox::rollsBackEachInstance_data()
{
    // The packages installed before and the patch's. dpkg keeps a Multi-Arch: same package once
    // per architecture: the backup's store keeps each instance the patch changes and each it
    // adds, and the restore takes every one of them back, whatever order dpkg meets them in.
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QStringList>("patch");
    const QString same = QStringLiteral("%1 %2; Architecture: %3; Multi-Arch: same");
    QTest::newRow("a pair upgraded together")
        << QStringList{ same.arg("zi-pair", "1.0", "amd64"), same.arg("zi-pair", "1.0", "i386") }
        << QStringList{ same.arg("zi-pair", "2.0", "amd64"), same.arg("zi-pair", "2.0", "i386") };
    QTest::newRow("an instance added beside the installed one")
        << QStringList{ same.arg("zi-added", "1.0", "amd64") } << QStringList{ same.arg("zi-added", "1.0", "i386") };
    // dpkg puts the packages back in the order of their names: zi-conf-a 1.0 provides a name
    // that zi-conf-b, until it is put back too, conflicts with.
    QTest::newRow("a package put back before the one whose new version conflicts with it")
        << QStringList{ "zi-conf-a 1.0; Provides: zi-conf-dropped", "zi-conf-b 1.0" }
        << QStringList{ "zi-conf-a 2.0", "zi-conf-b 2.0; Conflicts: zi-conf-dropped" };
}

void TestZePilexInstancesSandbox::rollsBackEachInstance()
{
    QFETCH(QStringList, installed);
    QFETCH(QStringList, patch);
    QCOMPARE(dpkg_install(debs(installed)), QString());
    const QStringList before = zesandbox::package_instances();
    const Installed installation = install_backed_up(QStringLiteral("instances-%1").arg(++m_patches), debs(patch));
    ZE_VERIFY_OUTPUT(installation.code == 0, installation.output);
    for (const QString &line : qAsConst(patch)) {
        const Spec package(line);
        QCOMPARE(package_state(package.instance()), package.recorded_version() + " installed");
    }

    const zesandbox::Run restore = zesandbox::run_console({ "--restore", installation.uuid });
    ZE_VERIFY_OUTPUT(restore.status == 0 && restore.output().contains("Successful"), restore.output());
    QCOMPARE(zesandbox::package_instances(), before);
    QCOMPARE(zesandbox::command("dpkg", { "--audit" }), QByteArray());
}

// dpkg-repack that cannot build a package (the backup disk fills while it copies the files)
// warns and exits with 0: the store lacks the package, and the installation stops before it
// changes anything, naming the package.
void TestZePilexInstancesSandbox::stopsBeforeAnyChangeWhenTheStoreLacksAPackage()
{
    const QByteArray path = qgetenv("PATH");
    ZeBackupDisk small(QStringLiteral("/media/zeinstances-small"), m_dir.filePath("small-disk"), QStringLiteral("8M"));
    QCOMPARE(small.set_up(), QString());
    QByteArray bulk(12 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator(52).fillRange(reinterpret_cast<quint32 *>(bulk.data()), bulk.size() / int(sizeof(quint32)));
    QCOMPARE(dpkg_install({ zefixture::build_deb(m_dir.filePath("bulky"), "zi-bulky", { { "opt/zi-bulky/data", bulk } }),
                            deb("zi-small 1.0") }),
             QString());
    const QStringList before = zesandbox::package_instances();
    const Installed installed = install_backed_up("lacking", { deb("zi-bulky 2.0"), deb("zi-small 2.0") }, small.mount_point());
    qputenv("PATH", path);
    ZE_VERIFY_OUTPUT(installed.code < 0 && installed.message.contains("zi-bulky") && installed.unchanged, installed.output);
    QCOMPARE(zesandbox::package_instances(), before);
}

QTEST_GUILESS_MAIN(TestZePilexInstancesSandbox)
#include "tst_zepilexinstances_sandbox.moc"
