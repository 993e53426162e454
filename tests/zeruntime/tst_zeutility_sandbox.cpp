#include "zeutility.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

using namespace zemo;

// Forced removal against real system paths, run only inside the throwaway root.
class TestZeUtilitySandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void removesImmutableTreeInOpt();
    void clearsImmutableEntriesKeepingDotEntries();
    void refusesSystemRoots_data();
    void refusesSystemRoots();

private:
    static bool run(const QString &program, const QStringList &arguments);
    static void makeImmutableTree(const QString &root);
};

bool TestZeUtilitySandbox::run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished() && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void TestZeUtilitySandbox::makeImmutableTree(const QString &root)
{
    QVERIFY(QDir().mkpath(root + "/deep/er"));
    QVERIFY(write_file_atomically(root + "/deep/er/file", "x"));
    QVERIFY(write_file_atomically(root + "/top", "y"));
    QVERIFY(run("chattr", { "+i", "--", root + "/deep/er/file", root + "/top", root + "/deep" }));
}

void TestZeUtilitySandbox::initTestCase()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QFAIL("writes /opt and /tmp: run it through tests/sandbox.sh");
}

void TestZeUtilitySandbox::removesImmutableTreeInOpt()
{
    const QString root = QStringLiteral("/opt/zepilex-sandbox-proof");
    makeImmutableTree(root);
    QVERIFY(!run("rm", { "-rf", "--", root }));
    QVERIFY(force_remove_path(root));
    QVERIFY(!QFileInfo::exists(root));
    // Stays behind when the sandbox ends; the host-side check looks for it.
    QVERIFY(write_file_atomically(QStringLiteral("/opt/zepilex-sandbox-left-behind"), "x"));
}

void TestZeUtilitySandbox::clearsImmutableEntriesKeepingDotEntries()
{
    const QString root = QStringLiteral("/opt/zepilex-clear");
    makeImmutableTree(root);
    QVERIFY(write_file_atomically(root + "/.keep", "k"));
    QVERIFY(force_clear_directory(root));
    QCOMPARE(QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), QStringList { ".keep" });
}

void TestZeUtilitySandbox::refusesSystemRoots_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("survivor");
    QTest::newRow("root") << "/" << "/etc/passwd";
    QTest::newRow("srv") << "/srv" << "/srv";
    QTest::newRow("opt through dots") << "/opt/zepilex-x/.." << "/opt";
    QTest::newRow("usr lib") << "/usr/lib/" << "/usr/lib";
    QTest::newRow("through a link to root") << "/tmp/zepilex-to-root/srv" << "/srv";
    QTest::newRow("empty") << "" << "/etc/passwd";
}

void TestZeUtilitySandbox::refusesSystemRoots()
{
    QFETCH(QString, path);
    QFETCH(QString, survivor);
    QFile::link("/", "/tmp/zepilex-to-root");
    QVERIFY(QFileInfo::exists(survivor));
    QVERIFY(!force_remove_path(path));
    QVERIFY(!force_clear_directory(path));
    QVERIFY(QFileInfo::exists(survivor));
}

QTEST_GUILESS_MAIN(TestZeUtilitySandbox)
#include "tst_zeutility_sandbox.moc"
