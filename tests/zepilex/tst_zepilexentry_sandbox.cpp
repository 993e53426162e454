#include <QFile>
#include <QProcess>
#include <QtTest>

// The exit clean-up of the self-extractor's directory, run only inside the throwaway root.
class TestZePilexEntrySandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void exitRemovesOnlyTheSelfExtractorDirectory_data();
    void exitRemovesOnlyTheSelfExtractorDirectory();
};

void TestZePilexEntrySandbox::initTestCase()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QFAIL("writes /tmp and /opt as root: run it through tests/sandbox.sh");
}

void TestZePilexEntrySandbox::exitRemovesOnlyTheSelfExtractorDirectory_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("removed");
    QTest::newRow("self-extractor, version") << "/tmp/selfgzXYZ" << QStringList { "--version" } << true;
    QTest::newRow("self-extractor, parse error") << "/tmp/selfgzA1b2" << QStringList { "--bogus" } << true;
    QTest::newRow("installed elsewhere") << "/opt/x" << QStringList { "--version" } << false;
    QTest::newRow("other temporary directory") << "/tmp/notselfgz" << QStringList { "--help" } << false;
}

void TestZePilexEntrySandbox::exitRemovesOnlyTheSelfExtractorDirectory()
{
    QFETCH(QString, directory);
    QFETCH(QStringList, arguments);
    QFETCH(bool, removed);
    QVERIFY(QDir().mkpath(directory + "/payload"));
    const QString program = directory + "/zepilex";
    QVERIFY(QFile::copy(QStringLiteral(ZEPILEX_BINARY), program));
    QFile locked(directory + "/payload/locked");
    QVERIFY(locked.open(QIODevice::WriteOnly));
    locked.close();
    QCOMPARE(QProcess::execute("chattr", { "+i", "--", locked.fileName() }), 0);

    QProcess process;
    process.start(program, arguments);
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(QFileInfo::exists(directory), !removed);
    QVERIFY(QFileInfo::exists("/tmp"));
    if (!removed)
        QVERIFY(QFileInfo::exists(locked.fileName()));
}

QTEST_GUILESS_MAIN(TestZePilexEntrySandbox)
#include "tst_zepilexentry_sandbox.moc"
