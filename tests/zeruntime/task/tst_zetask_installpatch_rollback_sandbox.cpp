#include "support/zebackupdisk.h"
#include "support/zerollbackfixture.h"
#include "support/zetestinstallation.h"
#include "support/zewholeoutput.h"
#include "zepatch.h"

#include <QtTest>

using zemo::ZeMetaType;

namespace {

const QString backup_disk = QStringLiteral("/media/zeundo");

}

Q_DECLARE_METATYPE(ZeMetaType::BackupStrategy)

// The installation's own way back: a post-installation script fails, and the undo must bring
// back what the backup holds, checked the way a user would find it broken.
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

void TestZeTaskInstallPatchRollbackSandbox::failedInstallationRestoresWhatTheBackupHolds()
{
    QFETCH(ZeMetaType::BackupStrategy, strategy);
    QFETCH(bool, extra);
    QFETCH(bool, excluded);
    QFETCH(bool, image);
    const QSharedPointer<zemo::ZePatch> patch = m_fixture->build_patch(strategy, extra, excluded, true);
    QVERIFY(patch);
    const ZeRollbackFixture::State before = ZeRollbackFixture::capture();

    ZeTestInstallation install(patch);
    if (image)
        install.set_backup_savepath(backup_disk + "/custom");
    install.start();
    QVERIFY(install.wait(500000));
    const QString log = task_output(&install);
    ZE_VERIFY_OUTPUT(install.code() == -(ZeMetaType::IF_ExecutingPostConfigurationScript + 1), log);
    // The closing line says what the rollback really brought back.
    ZE_VERIFY_OUTPUT(log.contains(ZeRollbackFixture::closing_line(strategy, extra)), log);

    const QString trouble = m_fixture->check_rolled_back(before, ZeRollbackFixture::capture(), strategy, extra, excluded);
    ZE_VERIFY_OUTPUT(trouble.isEmpty(), trouble + "\n--- installation ---\n" + log);
}

QTEST_GUILESS_MAIN(TestZeTaskInstallPatchRollbackSandbox)
#include "tst_zetask_installpatch_rollback_sandbox.moc"
