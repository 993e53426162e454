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
    void staysOffWhatIsMountedInside_data();
    void staysOffWhatIsMountedInside();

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

// Something mounted inside what is removed, or right where it is: a bind mount of a folder of
// the same disk (which rm's own one-file-system rule takes for the same file system), or a file
// system of its own, such as an image a killed restore left mounted. The removal refuses whole,
// and nothing on either side of the mount goes.
void TestZeUtilitySandbox::staysOffWhatIsMountedInside_data()
{
    QTest::addColumn<bool>("atThePath");
    QTest::addColumn<bool>("bind");
    QTest::addColumn<bool>("clear");
    for (const bool clear : {false, true}) {
        const QString removal = clear ? QStringLiteral("clearing the folder above") : QStringLiteral("removing the path");
        QTest::addRow("%s: bind mount of the same disk below", qPrintable(removal)) << false << true << clear;
        QTest::addRow("%s: bind mount of the same disk at the path", qPrintable(removal)) << true << true << clear;
        QTest::addRow("%s: file system of its own below", qPrintable(removal)) << false << false << clear;
        QTest::addRow("%s: file system of its own at the path", qPrintable(removal)) << true << false << clear;
    }
}

void TestZeUtilitySandbox::staysOffWhatIsMountedInside()
{
    QFETCH(bool, atThePath);
    QFETCH(bool, bind);
    QFETCH(bool, clear);
    static int runs = 0;
    const QString folder = QStringLiteral("/opt/zepilex-mounted-%1").arg(++runs);
    const QString tree = folder + "/tree";
    const QString kept = folder + "/kept";
    const QString mount_point = atThePath ? tree : tree + "/inside";
    QVERIFY(QDir().mkpath(mount_point) && QDir().mkpath(kept));
    QVERIFY(write_file_atomically(tree + "/own", "tree's own"));
    QVERIFY(write_file_atomically(kept + "/file", "not the tree's"));
    QVERIFY(bind ? run("mount", {"--bind", "--", kept, mount_point})
                 : run("mount", {"-t", "tmpfs", "-o", "size=1m", "zeutility-mounted", mount_point}));
    const QString mounted_file = mount_point + "/mounted";
    QVERIFY(write_file_atomically(mounted_file, "on the mount"));

    const bool removed = clear ? force_clear_directory(folder) : force_remove_path(tree);
    const QStringList left{QFileInfo::exists(mounted_file) ? "mounted" : "", QFileInfo::exists(kept + "/file") ? "kept" : "",
                           QFileInfo::exists(tree + "/own") || atThePath ? "own" : ""};
    const bool still_mounted = run("mountpoint", {"-q", "--", mount_point});
    run("umount", {"--", mount_point});
    QDir(folder).removeRecursively();
    QVERIFY(!removed);
    QVERIFY(still_mounted);
    QCOMPARE(left, (QStringList{"mounted", "kept", "own"}));
}

QTEST_GUILESS_MAIN(TestZeUtilitySandbox)
#include "tst_zeutility_sandbox.moc"
