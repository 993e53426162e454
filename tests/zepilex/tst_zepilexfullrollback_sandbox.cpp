#include "support/zefullbackupfixture.h"
#include "support/zewholeoutput.h"
#include "zemetatype.h"

#include <QtTest>

// The default strategy's backup taken back by the console's rollback of the installed patch.
// Slow by nature: it has a test program of its own.
class TestZePilexFullRollbackSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void consolesRollbackTakesTheSystemBack();

private:
    QTemporaryDir m_dir;
    QScopedPointer<ZeFullBackupFixture> m_fixture;
};

void TestZePilexFullRollbackSandbox::initTestCase()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QFAIL("backs the whole system up and restores it as root: run it through tests/sandbox.sh");
    qRegisterMetaType<zemo::ZeMetaType::InstallFlow>();
    qRegisterMetaType<zemo::ZeMetaType::InstallStep>();
    QVERIFY(m_dir.isValid());
    m_fixture.reset(new ZeFullBackupFixture(m_dir.path(), "zefullrollback"));
    QCOMPARE(m_fixture->set_up(), QString());
}

void TestZePilexFullRollbackSandbox::init()
{
    QCOMPARE(m_fixture->reset(), QString());
}

void TestZePilexFullRollbackSandbox::cleanupTestCase()
{
    // The image is gigabytes on the build directory's disk: it goes with the test.
    m_fixture.reset();
}

void TestZePilexFullRollbackSandbox::consolesRollbackTakesTheSystemBack()
{
    const QString trouble = m_fixture->take_back(true);
    ZE_VERIFY_OUTPUT(trouble.isEmpty(), trouble);
}

QTEST_GUILESS_MAIN(TestZePilexFullRollbackSandbox)
#include "tst_zepilexfullrollback_sandbox.moc"
