#include "support/zebackupdisk.h"
#include "model/zepatch.h"
#include "support/zerollbackfixture.h"
#include "support/zetestinstallation.h"
#include "support/zewholeoutput.h"

#include <QtTest>

using zemo::ZeMetaType;

namespace {

const QString backup_disk = QStringLiteral("/media/zeundo");

}

using Script = ZeRollbackFixture::Script;

Q_DECLARE_METATYPE(ZeMetaType::BackupStrategy)
Q_DECLARE_METATYPE(ZeRollbackFixture::Script)

// The installation's own way back: a post-installation script, or a module's pre-installation
// script, changes files and fails, and the undo must bring back what the backup holds, checked
// the way a user would find it broken.
class TestZeTaskInstallPatchRollbackSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void failedInstallationRestoresWhatTheBackupHolds_data();
    void failedInstallationRestoresWhatTheBackupHolds();

private:
    QTemporaryDir m_dir;
    QScopedPointer<ZeBackupDisk> m_disk;
    QScopedPointer<ZeRollbackFixture> m_fixture;
};

void TestZeTaskInstallPatchRollbackSandbox::initTestCase()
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
}

void TestZeTaskInstallPatchRollbackSandbox::init()
{
    QCOMPARE(m_fixture->reset(), QString());
}

void TestZeTaskInstallPatchRollbackSandbox::failedInstallationRestoresWhatTheBackupHolds_data()
{
    QTest::addColumn<Script>("script");
    QTest::addColumn<ZeMetaType::BackupStrategy>("strategy");
    QTest::addColumn<bool>("extra");    // /etc/zrb-extra is an extra path to back up
    QTest::addColumn<bool>("excluded"); // one file of it is left out
    QTest::addColumn<bool>("image");    // the backup goes to a custom location as a squashfs image
    QTest::addColumn<QString>("closing"); // what the closing line says the rollback brought back
    const Script post = Script::FailingPostInstallation;
    const Script pre = Script::FailingModulePreInstallation;
    QTest::newRow("minimum without extra paths")
        << post << ZeMetaType::BS_Minimum << false << false << false << ZeRollbackFixture::closing_line(ZeMetaType::BS_Minimum, false);
    QTest::newRow("minimum with an extra path")
        << post << ZeMetaType::BS_Minimum << true << false << false << ZeRollbackFixture::closing_line(ZeMetaType::BS_Minimum);
    QTest::newRow("extra only, included and excluded path")
        << post << ZeMetaType::BS_ExtraOnly << true << true << false << ZeRollbackFixture::closing_line(ZeMetaType::BS_ExtraOnly);
    QTest::newRow("minimum into an image")
        << post << ZeMetaType::BS_Minimum << true << true << true << ZeRollbackFixture::closing_line(ZeMetaType::BS_Minimum);
    QTest::newRow("extra only into an image")
        << post << ZeMetaType::BS_ExtraOnly << true << true << true << ZeRollbackFixture::closing_line(ZeMetaType::BS_ExtraOnly);
    // Before any package: only the extra paths could hold what the script changed.
    QTest::newRow("module's pre-installation script, minimum with an extra path")
        << pre << ZeMetaType::BS_Minimum << true << false << false << ZeRollbackFixture::closing_line(ZeMetaType::BS_Minimum);
    QTest::newRow("module's pre-installation script, minimum into an image")
        << pre << ZeMetaType::BS_Minimum << true << true << true << ZeRollbackFixture::closing_line(ZeMetaType::BS_Minimum);
    QTest::newRow("module's pre-installation script, no extra path to back up")
        << pre << ZeMetaType::BS_Minimum << false << false << false
        << "The packages and files changed by this installation were not restored: there was no backup to go back to.";
}

void TestZeTaskInstallPatchRollbackSandbox::failedInstallationRestoresWhatTheBackupHolds()
{
    QFETCH(Script, script);
    QFETCH(ZeMetaType::BackupStrategy, strategy);
    QFETCH(bool, extra);
    QFETCH(bool, excluded);
    QFETCH(bool, image);
    QFETCH(QString, closing);
    const QSharedPointer<zemo::ZePatch> patch = m_fixture->build_patch(strategy, extra, excluded, script);
    QVERIFY(patch);
    const ZeRollbackFixture::State before = ZeRollbackFixture::capture();

    ZeTestInstallation install(patch);
    if (image)
        install.set_backup_savepath(backup_disk + "/custom");
    if (script == Script::FailingModulePreInstallation)
        install.set_package_groups({QLatin1String(ZeRollbackFixture::module_name)});
    install.start();
    QVERIFY(install.wait(500000));
    const QString log = task_output(&install);
    const int failed = script == Script::FailingModulePreInstallation ? ZeMetaType::IF_ExecutingPreConfigurationScript
                                                                       : ZeMetaType::IF_ExecutingPostConfigurationScript;
    ZE_VERIFY_OUTPUT(install.code() == -(failed + 1), log);
    ZE_VERIFY_OUTPUT(log.contains(closing), log);

    const QString trouble = m_fixture->check_rolled_back(before, ZeRollbackFixture::capture(), strategy, extra, excluded);
    ZE_VERIFY_OUTPUT(trouble.isEmpty(), trouble + "\n--- installation ---\n" + log);
    const QString upgrade = m_fixture->check_later_upgrade();
    QVERIFY2(upgrade.isEmpty(), qPrintable(upgrade));
}

QTEST_GUILESS_MAIN(TestZeTaskInstallPatchRollbackSandbox)
#include "tst_zetask_installpatch_rollback_sandbox.moc"
