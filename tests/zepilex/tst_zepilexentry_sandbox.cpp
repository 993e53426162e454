#include "support/zesilentfuse.h"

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
    void exitLeavesAMountThatNeverAnswers_data();
    void exitLeavesAMountThatNeverAnswers();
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
    // Whose the directory and the program in it are; the payload folder, with its immutable
    // file, is root's.
    QTest::addColumn<QString>("owner");
    QTest::addColumn<bool>("removed");
    QTest::newRow("self-extractor, version") << "/tmp/selfgzXYZ" << QStringList { "--version" } << "root" << true;
    QTest::newRow("self-extractor, parse error") << "/tmp/selfgzA1b2" << QStringList { "--bogus" } << "root" << true;
    QTest::newRow("installed elsewhere") << "/opt/x" << QStringList { "--version" } << "root" << false;
    QTest::newRow("other temporary directory") << "/tmp/notselfgz" << QStringList { "--help" } << "root" << false;
    // The launcher ran as the user before root's start: the directory is the user's, who may
    // have moved root's folder into it. Only what the user may remove goes.
    QTest::newRow("self-extractor of a user, holding root's file") << "/tmp/selfgzUsr1" << QStringList { "--version" } << "nobody"
                                                                    << false;
}

void TestZePilexEntrySandbox::exitRemovesOnlyTheSelfExtractorDirectory()
{
    QFETCH(QString, directory);
    QFETCH(QStringList, arguments);
    QFETCH(QString, owner);
    QFETCH(bool, removed);
    QVERIFY(QDir().mkpath(directory + "/payload"));
    const QString program = directory + "/zepilex";
    QVERIFY(QFile::copy(QStringLiteral(ZEPILEX_BINARY), program));
    QFile locked(directory + "/payload/locked");
    QVERIFY(locked.open(QIODevice::WriteOnly));
    locked.close();
    QCOMPARE(QProcess::execute("chattr", { "+i", "--", locked.fileName() }), 0);
    QCOMPARE(QProcess::execute("chown", { owner + ":", "--", directory, program }), 0);

    QProcess process;
    process.start(program, arguments);
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    const bool kept = QFileInfo::exists(locked.fileName());
    const QString err = QString::fromUtf8(process.readAllStandardError());
    if (kept && owner != "root")
        QProcess::execute("chattr", { "-i", "--", locked.fileName() });
    QVERIFY2(QFileInfo::exists(directory) == !removed, qPrintable(err));
    QVERIFY(QFileInfo::exists("/tmp"));
    if (!removed)
        QVERIFY2(kept, qPrintable(err));
    if (owner != "root") {
        QCOMPARE(QDir(directory).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList { "payload" });
        QVERIFY2(err.contains("Warning: " + directory + " was kept in part"), qPrintable(err));
    }
}

void TestZePilexEntrySandbox::exitLeavesAMountThatNeverAnswers_data()
{
    QTest::addColumn<QString>("owner");
    QTest::newRow("root's self-extractor") << "root";
    // The user made it: their copy of the program, run by root.
    QTest::newRow("a user's self-extractor") << "nobody";
}

// The self-extractor's directory holds a FUSE file system of the user's that never answers.
// The program exits all the same, leaving the mount and the directory that holds it.
void TestZePilexEntrySandbox::exitLeavesAMountThatNeverAnswers()
{
    QFETCH(QString, owner);
    const QString directory = "/tmp/selfgzFuse" + owner;
    QVERIFY(QDir().mkpath(directory + "/mnt"));
    const QString program = directory + "/zepilex";
    QVERIFY(QFile::copy(QStringLiteral(ZEPILEX_BINARY), program));
    QCOMPARE(QProcess::execute("chown", { owner + ":", "--", directory, program, directory + "/mnt" }), 0);
    ZeSilentFuse mount(directory + "/mnt", 65534, 65534);
    QVERIFY2(mount.is_mounted(), qPrintable(mount.error()));

    QProcess process;
    process.start(program, { "--nogui", "--version" });
    const bool ended = process.waitForFinished(120000);
    mount.stop();
    const QString err = QString::fromUtf8(process.readAllStandardError());
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    const QStringList left = QDir(directory).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QProcess::execute("rm", { "-rf", "--", directory });
    QVERIFY2(ended, "held up by the mount at its exit");
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QVERIFY2(!out.isEmpty() && out.at(0).isDigit(), qPrintable(out));
    QCOMPARE(left, QStringList { "mnt" });
    QVERIFY2(err.contains("Warning: " + directory + " was kept in part"), qPrintable(err));
}

QTEST_GUILESS_MAIN(TestZePilexEntrySandbox)
#include "tst_zepilexentry_sandbox.moc"
