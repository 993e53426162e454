#include "support/scriptedtask.h"
#include "support/zedebfixture.h"
#include "support/zesandboxsystem.h"
#include "task/zerollbackending.h"
#include "task/zetaskprocess.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString package = QStringLiteral("zre-ending");

}

// The ending of a restore is measured against the backup's package store: a package that dpkg
// shows in another version than the store holds is named, and versions are compared in Debian's
// order, so that the text of a version the store writes otherwise than dpkg does is no fault.
// Run as root in the throwaway root: it installs the package with dpkg.
class TestZeRollbackEndingSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void packageVersionAgainstTheStore_data();
    void packageVersionAgainstTheStore();

private:
    QTemporaryDir m_dir;
    int m_runs = 0;
};

void TestZeRollbackEndingSandbox::initTestCase()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QFAIL("installs a package with dpkg: run it through tests/sandbox.sh");
    QVERIFY(m_dir.isValid());
}

void TestZeRollbackEndingSandbox::cleanup()
{
    zesandbox::command("dpkg", {"--purge", "--", package});
}

void TestZeRollbackEndingSandbox::packageVersionAgainstTheStore_data()
{
    QTest::addColumn<QString>("installed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("fault");
    QTest::newRow("left at the patch's version") << "2.0" << "1.0" << "zre-ending (installed 2.0, was 1.0)";
    QTest::newRow("as the store holds it") << "1.0" << "1.0" << QString();
    QTest::newRow("the store writes the zero epoch") << "1.0" << "0:1.0" << QString();
    QTest::newRow("dpkg shows the zero revision") << "1.0-0" << "1.0" << QString();
}

void TestZeRollbackEndingSandbox::packageVersionAgainstTheStore()
{
    QFETCH(QString, installed);
    QFETCH(QString, stored);
    QFETCH(QString, fault);
    const QString run = m_dir.filePath(QString::number(++m_runs));
    const QString deb = zefixture::build_deb(run + "/installed", package, {{"opt/zre-ending/file", "x\n"}}, {}, {}, installed);
    const QString backed_up = zefixture::build_deb(run + "/stored", package, {{"opt/zre-ending/file", "x\n"}}, {}, {}, stored);
    const QString store = run + "/store";
    QVERIFY(!deb.isEmpty() && !backed_up.isEmpty());
    QVERIFY(QDir().mkpath(store) && QFile::copy(backed_up, store + "/zre-ending.deb"));
    QVERIFY(zesandbox::write_file(store + "/newpackage.list", ""));
    int status = -1;
    const QByteArray output = zesandbox::command("dpkg", {"--install", "--", deb}, &status);
    QVERIFY2(status == 0, output.constData());

    QStringList faults;
    ScriptedTask task(QStringLiteral("Ending"), [&](ScriptedTask &self) {
        zemo::ZeRollbackEnding ending(&self, store);
        ending.measure(zemo::ZeTaskProcess::english_environment());
        faults = ending.faults();
    });
    task.start();
    QVERIFY(task.wait(120000));
    QCOMPARE(faults, fault.isEmpty() ? QStringList() : QStringList{fault});
}

QTEST_GUILESS_MAIN(TestZeRollbackEndingSandbox)
#include "tst_zerollbackending_sandbox.moc"
