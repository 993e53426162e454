#include "support/zesandboxsystem.h"
#include "files/zerootdirectory.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using zemo::ZeRootDirectory;
using zesandbox::mode_of;
using zesandbox::write_file;

// The folders backups live in: reached without following a link, root's alone from the backup
// location down, and removed through descriptors so that a name swapped after a check leads
// nowhere else. Runs as root, as the program does.
class TestZeRootDirectorySandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void foldersOthersMayChangeAreRefused_data();
    void foldersOthersMayChangeAreRefused();
    void missingFoldersAreMadeRootsAlone();
    void directoryHeldOpenIsTheOneRemoved_data();
    void directoryHeldOpenIsTheOneRemoved();
    void temporaryDirectoryOthersMayChangeIsNotUsed_data();
    void temporaryDirectoryOthersMayChangeIsNotUsed();
    void removalStaysOnItsMountAndClearsProtection_data();
    void removalStaysOnItsMountAndClearsProtection();
};

void TestZeRootDirectorySandbox::initTestCase()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QFAIL("changes owners and mounts as root: run it through tests/sandbox.sh");
}

void TestZeRootDirectorySandbox::foldersOthersMayChangeAreRefused_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QString>("refused");
    QTest::newRow("root's alone") << QString() << true << QString();
    // Above the location a sticky folder (as /tmp is) will do: nobody may rename root's entries.
    QTest::newRow("sticky above the location") << "chmod 1777 \"$1\"" << true << QString();
    QTest::newRow("location writable by all") << "chmod 0777 \"$1/location\"" << false << "location";
    QTest::newRow("location writable by its group") << "chmod 0775 \"$1/location\"" << false << "location";
    QTest::newRow("sticky location") << "chmod 1777 \"$1/location\"" << false << "location";
    QTest::newRow("location owned by a user") << "chown nobody \"$1/location\"" << false << "location";
    QTest::newRow("folder below owned by a user") << "chown nobody \"$1/location/run\"" << false << "location/run";
    QTest::newRow("folder above owned by a user") << "chown nobody \"$1\"" << false << ".";
    QTest::newRow("folder above writable by all") << "chmod 0777 \"$1\"" << false << ".";
    QTest::newRow("link on the way") << "mv \"$1/location/run\" \"$1/real\" && ln -s \"$1/real\" \"$1/location/run\"" << false
                                     << "location/run";
}

void TestZeRootDirectorySandbox::foldersOthersMayChangeAreRefused()
{
    QFETCH(QString, change);
    QFETCH(bool, opened);
    QFETCH(QString, refused);
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QString location = base.filePath("location");
    QVERIFY(QDir().mkpath(location + "/run/data"));
    if (!change.isEmpty())
        QCOMPARE(QProcess::execute("sh", {"-c", change, "-", base.path()}), 0);

    const ZeRootDirectory folder(location + "/run/data", location);
    QCOMPARE(folder.is_open(), opened);
    QVERIFY(!folder.is_missing());
    QCOMPARE(folder.refused_folder(), refused.isEmpty() ? QString() : QDir::cleanPath(base.filePath(refused)));
}

void TestZeRootDirectorySandbox::missingFoldersAreMadeRootsAlone()
{
    QTemporaryDir base;
    const QString location = base.filePath("location");
    QVERIFY(QDir().mkpath(location));
    const ZeRootDirectory missing(location + "/run/data", location);
    QVERIFY(!missing.is_open() && missing.is_missing());
    QCOMPARE(missing.refused_folder(), location + "/run");

    const ZeRootDirectory made(location + "/run/data", location, true);
    QVERIFY(made.is_open());
    QCOMPARE(mode_of(location + "/run"), mode_t(0700));
    QCOMPARE(mode_of(location + "/run/data"), mode_t(0700));
}

// What was checked is what is removed: a name swapped for a link to somewhere else after the
// folder was opened leads the removal nowhere else, and the link itself is all that goes of it.
void TestZeRootDirectorySandbox::directoryHeldOpenIsTheOneRemoved_data()
{
    QTest::addColumn<QString>("swap");
    QTest::addColumn<QString>("gone");
    QTest::newRow("run directory renamed away, a link put in its place")
        << "mv \"$1/location/{run}\" \"$1/location/away\" && ln -s \"$2\" \"$1/location/{run}\"" << "location/away/data";
    QTest::newRow("tree swapped for a link")
        << "mv \"$1/location/{run}/data\" \"$1/location/away\" && ln -s \"$2/data\" \"$1/location/{run}/data\""
        << "location/{run}/data";
}

void TestZeRootDirectorySandbox::directoryHeldOpenIsTheOneRemoved()
{
    QFETCH(QString, swap);
    QFETCH(QString, gone);
    QTemporaryDir base;
    QTemporaryDir victim;
    const QString location = base.filePath("location");
    QVERIFY(write_file(location + "/{run}/data/etc/file", "backup"));
    QVERIFY(write_file(victim.filePath("data/etc/file"), "the system's"));

    // Checked, then swapped before the removal.
    const ZeRootDirectory run(location + "/{run}", location);
    QVERIFY(run.is_open());
    QCOMPARE(QProcess::execute("sh", {"-c", swap, "-", base.path(), victim.path()}), 0);
    QVERIFY(run.remove_entry("data"));

    QCOMPARE(QFile(victim.filePath("data/etc/file")).size(), qint64(12));
    QVERIFY(!QFileInfo(base.filePath(gone)).exists() && !QFileInfo(base.filePath(gone)).isSymLink());
}

// Root's private work goes where nobody else may rename or replace root's entries; a sticky
// directory will do, as /tmp is. The directories are made below base as the shell text says;
// what is used is named below base too, unless absolute, and nothing is used when it is empty.
// The text is resolved as the programs root starts resolve it, and handed on in that form.
void TestZeRootDirectorySandbox::temporaryDirectoryOthersMayChangeIsNotUsed_data()
{
    QTest::addColumn<QString>("making");
    QTest::addColumn<QString>("requested");
    QTest::addColumn<QString>("used");
    QTest::addColumn<QString>("refused");
    const QString user = "mkdir -p \"$1/user/inner\" && chown -R nobody \"$1/user\"";
    QTest::newRow("none set") << QString() << QString() << "/tmp" << QString();
    QTest::newRow("the system's") << QString() << "/tmp" << "/tmp" << QString();
    QTest::newRow("root's alone") << "mkdir -m 0700 \"$1/own\"" << "own" << "own" << QString();
    QTest::newRow("sticky and root's") << "mkdir -m 1777 \"$1/shared\"" << "shared" << "shared" << QString();
    QTest::newRow("root's, through a link") << "mkdir -m 0700 \"$1/own\" && ln -s own \"$1/link\"" << "link" << "own" << QString();
    QTest::newRow("a user's") << user << "user" << "/tmp" << "user";
    QTest::newRow("root's inside a user's") << user << "user/inner" << "/tmp" << "user";
    // The check would see base, the programs would get the user's folder.
    QTest::newRow("up from a link into a user's") << user + " && ln -s user/inner \"$1/link\"" << "link/.." << "/tmp" << "user";
    QTest::newRow("writable by all") << "mkdir -m 0777 \"$1/open\"" << "open" << "/tmp" << "open";
    QTest::newRow("relative") << QString() << "tmp" << "/tmp" << "tmp";
    QTest::newRow("missing") << QString() << "missing" << "/tmp" << "missing";
    // The directories taken instead pass the same check. base lies in /tmp, which the check
    // then refuses first.
    QTest::newRow("a user's, /tmp writable by all") << user + " && chmod 0777 /tmp" << "user" << "/var/tmp" << "/tmp";
    QTest::newRow("a user's, nothing else root's alone")
        << user + " && mkdir -p /var/lib/zemo && chmod 0777 /tmp /var/tmp /var/lib/zemo" << "user" << QString() << "/tmp";
}

void TestZeRootDirectorySandbox::temporaryDirectoryOthersMayChangeIsNotUsed()
{
    QFETCH(QString, making);
    QFETCH(QString, requested);
    QFETCH(QString, used);
    QFETCH(QString, refused);
    QTemporaryDir base;
    QVERIFY(base.isValid());
    // The rows that change the system's directories put them back as they were.
    QMap<QByteArray, mode_t> modes;
    QList<QByteArray> absent;
    for (const QByteArray &shared : {QByteArray("/tmp"), QByteArray("/var/tmp"), QByteArray("/var/lib/zemo")}) {
        struct stat status {};
        if (::stat(shared.constData(), &status) == 0)
            modes.insert(shared, status.st_mode & 07777);
        else
            absent << shared;
    }
    const QByteArray saved = qgetenv("TMPDIR");
    const auto restore = qScopeGuard([&] {
        qputenv("TMPDIR", saved);
        for (auto mode = modes.cbegin(); mode != modes.cend(); ++mode)
            ::chmod(mode.key().constData(), mode.value());
        for (const QByteArray &made : qAsConst(absent))
            ::rmdir(made.constData());
    });
    if (!making.isEmpty())
        QCOMPARE(QProcess::execute("sh", {"-c", making, "-", base.path()}), 0);
    const auto below_base = [&base](const QString &name) { return name.startsWith('/') ? name : base.filePath(name); };
    const QString path = requested.isEmpty() || requested == "tmp" ? requested : below_base(requested);
    if (path.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", QFile::encodeName(path));

    QString notice;
    const bool settled = ZeRootDirectory::settle_temp_dir(notice);
    const QString now = qEnvironmentVariable("TMPDIR");
    QCOMPARE(settled, !used.isEmpty());
    const QString folder = refused == "tmp" ? refused : below_base(refused);
    if (refused.isEmpty()) {
        QVERIFY2(notice.isEmpty(), qPrintable(notice));
        QCOMPARE(now, below_base(used));
    } else if (used.isEmpty()) {
        QCOMPARE(notice, QString("No temporary directory is root's alone (%1 may be changed by other users): nothing is done.")
                             .arg(folder));
    } else {
        QCOMPARE(now, used);
        QCOMPARE(notice, QString("The temporary directory %1 is not root's alone (%2 may be changed by other users): using %3 "
                                 "instead.")
                             .arg(path, folder, used));
    }
}

// A bind mount shows the same disk under another name: only the mount tells it apart.
void TestZeRootDirectorySandbox::removalStaysOnItsMountAndClearsProtection_data()
{
    QTest::addColumn<QStringList>("mount");
    QTest::newRow("another file system") << QStringList{"-t", "tmpfs", "zerootdirectory"};
    QTest::newRow("bind mount of the same file system") << QStringList{"--bind", "elsewhere"};
}

void TestZeRootDirectorySandbox::removalStaysOnItsMountAndClearsProtection()
{
    QFETCH(QStringList, mount);
    QTemporaryDir base;
    const QString location = base.filePath("location");
    QVERIFY(write_file(location + "/tree/kept/mounted/file", "another file system's"));
    QVERIFY(write_file(location + "/tree/immutable", "protected"));
    QVERIFY(write_file(location + "/other/immutable", "protected"));
    QVERIFY(write_file(base.filePath("elsewhere/mounted"), "another mount's"));
    // chattr fails on file systems without the attribute (tmpfs); the removal then has nothing
    // to clear.
    QProcess::execute("chattr", {"+i", location + "/tree/immutable", location + "/other/immutable"});
    const ZeRootDirectory folder(location, location);
    QVERIFY(folder.is_open());
    QVERIFY(folder.remove_entry("other"));
    QVERIFY(!QFileInfo::exists(location + "/other"));
    mount.replaceInStrings(QRegularExpression("^elsewhere$"), base.filePath("elsewhere"));
    if (QProcess::execute("mount", mount + QStringList{location + "/tree/kept"}) != 0)
        QSKIP("cannot mount: the rest needs a mount namespace of its own");
    QVERIFY(write_file(location + "/tree/kept/mounted", "another file system's"));

    QVERIFY(!folder.remove_entry("tree"));
    const bool kept = QFile::exists(location + "/tree/kept/mounted");
    QProcess::execute("umount", {location + "/tree/kept"});
    QVERIFY(kept);
    QVERIFY(QFile::exists(base.filePath("elsewhere/mounted")));
    QVERIFY(!QFileInfo::exists(location + "/tree/immutable"));
}

QTEST_GUILESS_MAIN(TestZeRootDirectorySandbox)
#include "tst_zerootdirectory_sandbox.moc"
