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

#include <QtTest>

using zemo::ZeMetaType;
using Script = ZeRollbackFixture::Script;

namespace {

const QString backup_disk = QStringLiteral("/media/zerollback");
const QString reboot_marker = QStringLiteral("/var/tmp/zerollback-rebooted");

// dpkg's Status of the package, empty when it knows none.
QString package_status(const QString &name)
{
    return QString::fromUtf8(zesandbox::standard_output("dpkg-query", {"-W", "-f=${Status}", "--", name}));
}

}

Q_DECLARE_METATYPE(ZeMetaType::BackupStrategy)

// The rollback of an installed patch from the console (the window's rollback runs the same
// restore): the system must come back as the backup holds it, checked the way a user would
// find it broken.
class TestZePilexRollbackSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void restoreBringsBackWhatTheBackupHolds_data();
    void restoreBringsBackWhatTheBackupHolds();
    void renamedPackageIsDeselectedAsAptLeavesItAndComesBackAsItWas();

private:
    QTemporaryDir m_dir;
    QScopedPointer<ZeBackupDisk> m_disk;
    QScopedPointer<ZeRollbackFixture> m_fixture;
};

void TestZePilexRollbackSandbox::initTestCase()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QFAIL("installs packages and restores /etc as root: run it through tests/sandbox.sh");
    qRegisterMetaType<ZeMetaType::InstallFlow>();
    qRegisterMetaType<ZeMetaType::InstallStep>();
    QVERIFY(m_dir.isValid());
    m_disk.reset(new ZeBackupDisk(backup_disk, m_dir.path()));
    QCOMPARE(m_disk->set_up(), QString());
    m_fixture.reset(new ZeRollbackFixture(m_dir.path(), backup_disk));
    QCOMPARE(m_fixture->set_up(), QString());

    QVERIFY(record_reboots(reboot_marker));
}

void TestZePilexRollbackSandbox::init()
{
    QCOMPARE(m_fixture->reset(), QString());
}

void TestZePilexRollbackSandbox::restoreBringsBackWhatTheBackupHolds_data()
{
    QTest::addColumn<ZeMetaType::BackupStrategy>("strategy");
    QTest::addColumn<bool>("extra");    // /etc/zrb-extra is an extra path to back up
    QTest::addColumn<bool>("excluded"); // one file of it is left out
    QTest::addColumn<bool>("image");    // the backup goes to a custom location as a squashfs image
    QTest::newRow("minimum without extra paths") << ZeMetaType::BS_Minimum << false << false << false;
    QTest::newRow("minimum with an extra path") << ZeMetaType::BS_Minimum << true << false << false;
    QTest::newRow("extra only, included and excluded path") << ZeMetaType::BS_ExtraOnly << true << true << false;
    QTest::newRow("minimum into an image") << ZeMetaType::BS_Minimum << true << true << true;
    QTest::newRow("extra only into an image") << ZeMetaType::BS_ExtraOnly << true << true << true;
}

void TestZePilexRollbackSandbox::restoreBringsBackWhatTheBackupHolds()
{
    QFETCH(ZeMetaType::BackupStrategy, strategy);
    QFETCH(bool, extra);
    QFETCH(bool, excluded);
    QFETCH(bool, image);
    const QSharedPointer<zemo::ZePatch> patch = m_fixture->build_patch(strategy, extra, excluded, Script::PostInstallation);
    QVERIFY(patch);
    const ZeRollbackFixture::State before = ZeRollbackFixture::capture();

    ZeTestInstallation install(patch);
    if (image)
        install.set_backup_savepath(backup_disk + "/custom");
    install.start();
    QVERIFY(install.wait(500000));
    const QString log = task_output(&install);
    ZE_VERIFY_OUTPUT(install.code() == 0, log);

    QFile::remove(reboot_marker);
    const zesandbox::Run console = zesandbox::run_console({"--restore", zemo::uuid_text(patch->uuid())});
    ZE_VERIFY_OUTPUT(console.status == 0 && console.out.endsWith("Successful, System will reboot in 5 seconds.\n"),
                     console.describe() + "\n--- installation ---\n" + log);

    const QString trouble = m_fixture->check_rolled_back(before, ZeRollbackFixture::capture(), strategy, extra, excluded);
    ZE_VERIFY_OUTPUT(trouble.isEmpty(), trouble + "\n--- console ---\n" + console.describe() + "\n--- installation ---\n" + log);
    const QString upgrade = m_fixture->check_later_upgrade();
    QVERIFY2(upgrade.isEmpty(), qPrintable(upgrade));
}

// A renamed package (the new one conflicts with, replaces and provides the old one, whose
// configuration file the administrator edited): dpkg removes the old one while it unpacks the new
// one, and the installation leaves it deselected with its configuration files, as apt does with
// the same files; the rollback brings it back with dpkg's records as they were.
void TestZePilexRollbackSandbox::renamedPackageIsDeselectedAsAptLeavesItAndComesBackAsItWas()
{
    const QString debs = m_dir.filePath("rename");
    const QString old_package = zefixture::build_deb(debs, "zrn-old", {{"etc/zrn-old.conf", "maintainer's\n"}},
                                                     {{"conffiles", "/etc/zrn-old.conf\n"}});
    const QString new_package = ZePatchBuilder::make_deb(debs, "zrn-new", "2.0", "all",
                                                         {"Conflicts: zrn-old", "Replaces: zrn-old", "Provides: zrn-old"});
    QVERIFY(!old_package.isEmpty() && !new_package.isEmpty());
    const auto install_edited_old = [&old_package] {
        zesandbox::command("dpkg", {"--purge", "--", "zrn-new", "zrn-old"});
        int status = -1;
        const QByteArray output = zesandbox::command("dpkg", {"--install", "--", old_package}, &status);
        return status == 0 && zesandbox::write_file("/etc/zrn-old.conf", "maintainer's\nthe administrator's\n") ? QString()
                                                                                                              : QString::fromUtf8(output);
    };

    // The oracle: apt installs the same file.
    QCOMPARE(install_edited_old(), QString());
    int status = -1;
    const QByteArray apt = zesandbox::command("apt-get", {"install", "--yes", new_package}, &status);
    QVERIFY2(status == 0, apt.right(1500).constData());
    const QString as_apt_leaves_it = package_status("zrn-old");
    QCOMPARE(as_apt_leaves_it, QString("deinstall ok config-files"));

    QCOMPARE(install_edited_old(), QString());
    const QUuid uuid = QUuid::createUuid();
    const QString root = ZePatchBuilder::build_plain_patch(m_dir.filePath("rename-patch"), "rename", uuid, {new_package},
                                                           [](zemo::ZeProjectData &project) {
                                                               project.need_os_reboot = false;
                                                               project.need_os_backup = true;
                                                               project.rollback_support = true;
                                                               project.generate_patchinfo_content = true;
                                                               project.backup_config.strategy = ZeMetaType::BS_Minimum;
                                                               project.backup_config.default_savepath = backup_disk + "/snapshots/";
                                                           });
    QVERIFY(!root.isEmpty() && QDir().mkpath(backup_disk + "/snapshots"));
    const ZeRollbackFixture::State before = ZeRollbackFixture::capture();
    const zesandbox::Run install = zesandbox::run_console({"--skip-env-check", "--install", root});
    ZE_VERIFY_OUTPUT(install.status == 0, install.describe());
    QCOMPARE(package_status("zrn-new"), QString("install ok installed"));
    QCOMPARE(package_status("zrn-old"), as_apt_leaves_it);

    const zesandbox::Run restore = zesandbox::run_console({"--restore", zemo::uuid_text(uuid)});
    ZE_VERIFY_OUTPUT(restore.status == 0, restore.describe() + "\n--- installation ---\n" + install.describe());
    QCOMPARE(package_status("zrn-old"), QString("install ok installed"));
    const QString differences = before.differences(ZeRollbackFixture::capture());
    ZE_VERIFY_OUTPUT(differences.isEmpty(), differences + "\n--- restore ---\n" + restore.describe());
}

QTEST_GUILESS_MAIN(TestZePilexRollbackSandbox)
#include "tst_zepilexrollback_sandbox.moc"
