#include "support/zedebfixture.h"
#include "support/zefaketool.h"
#include "task/authoring/zetask_loadpackagechangelog.h"

#include <QtTest>

using zemo::ZeMetaType;
using zemo::ZeTask_LoadPackageChangeLog;

namespace {

const QString changelog_path = QStringLiteral("usr/share/doc/pkg/changelog.Debian.gz");
const QByteArray changelog_text = "pkg (1.0) unstable; urgency=low\n\n  * First release, caf\xc3\xa9.\n\n"
                                  " -- Ann <ann@example.org>  Mon, 14 Dec 2026 10:00:00 +0000\n";

struct Outcome
{
    int code = 0;
    QString message;
    QString changelog;
    QStringList info;
    QStringList errors;
};

Outcome load(const QString &path, const std::function<void(ZeTask_LoadPackageChangeLog &)> &during = {})
{
    ZeTask_LoadPackageChangeLog task(path);
    if (during)
        during(task);
    task.start();
    // The main thread's events go on meanwhile: a test may quit the task from a timer.
    QTest::qWaitFor([&task] { return task.isFinished(); }, 120000);
    task.wait();
    Outcome outcome{task.code(), task.message(), task.changelog(), {}, {}};
    for (const zemo::ZeTaskLog &entry : task.logs())
        (entry.level == ZeMetaType::Error ? outcome.errors : outcome.info) << entry.text;
    return outcome;
}

}

class TestZeTaskLoadPackageChangeLog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void readsTheChangeLog();
    void readsANativePackagesChangeLog_data();
    void readsANativePackagesChangeLog();
    void endsByCase_data();
    void endsByCase();
    void missingDpkgIsAFailure();
    void quitKillsZcat();

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_temp;
    QString m_path;
};

void TestZeTaskLoadPackageChangeLog::initTestCase()
{
    QVERIFY(m_dir.isValid() && m_temp.isValid());
    // The task's private directories go here, so that each test can see they are gone.
    qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
    m_path = QString::fromLocal8Bit(qgetenv("PATH"));
}

void TestZeTaskLoadPackageChangeLog::cleanup()
{
    qputenv("PATH", QFile::encodeName(m_path));
    QCOMPARE(QDir(m_temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

void TestZeTaskLoadPackageChangeLog::readsTheChangeLog()
{
    const QString deb = zefixture::build_deb(m_dir.path(), "pkg", {{changelog_path, zefixture::gzip(changelog_text)}});
    QVERIFY(!deb.isEmpty());
    // Blanks around the path are dropped; a relative name that reads as an option is still the file.
    QVERIFY(QFile::copy(deb, m_dir.filePath("-x.deb")));
    const QString current = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir.path()));
    const Outcome outcome = load("  -x.deb\t");
    QVERIFY(QDir::setCurrent(current));

    QCOMPARE(outcome.code, 0);
    QCOMPARE(outcome.message, QString());
    QCOMPARE(outcome.changelog, QString::fromUtf8(changelog_text).trimmed());
    QCOMPARE(outcome.info.mid(outcome.info.size() - 2), (QStringList{"Task completion.", "Task accomplished."}));
    QCOMPARE(outcome.errors, QStringList());
}

void TestZeTaskLoadPackageChangeLog::readsANativePackagesChangeLog_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("debian_too");

    QTest::newRow("native package") << "native" << false;
    QTest::newRow("the Debian change log comes first") << "both" << true;
}

// A native package has no Debian revision, and its change log is only changelog.gz.
void TestZeTaskLoadPackageChangeLog::readsANativePackagesChangeLog()
{
    QFETCH(QString, name);
    QFETCH(bool, debian_too);
    const QString doc = "usr/share/doc/" + name + "/";
    QMap<QString, QByteArray> files{{doc + "changelog.gz", zefixture::gzip(changelog_text)}};
    if (debian_too) {
        files.insert(doc + "changelog.gz", zefixture::gzip("upstream change log\n"));
        files.insert(doc + "changelog.Debian.gz", zefixture::gzip(changelog_text));
    }
    const QString deb = zefixture::build_deb(m_dir.path(), name, files);
    QVERIFY(!deb.isEmpty());
    const Outcome outcome = load(deb);
    QCOMPARE(outcome.code, 0);
    QCOMPARE(outcome.changelog, QString::fromUtf8(changelog_text).trimmed());
    QVERIFY(!outcome.info.contains("Changelog file not found in package."));
}

void TestZeTaskLoadPackageChangeLog::endsByCase_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("last_info");

    const QString root = m_dir.path();
    const QString secret = m_dir.filePath("secret/changelog.Debian.gz");
    QDir().mkpath(m_dir.filePath("secret"));
    QFile secret_file(secret);
    QVERIFY(secret_file.open(QIODevice::WriteOnly) && secret_file.write(zefixture::gzip("root-only secret\n")) > 0);
    secret_file.close();
    QFile text(m_dir.filePath("notes.deb"));
    QVERIFY(text.open(QIODevice::WriteOnly) && text.write("not a package\n") > 0);
    text.close();

    QTest::newRow("blank path") << " \t " << -1 << "File path is empty." << "Initialize task...";
    QTest::newRow("no such file") << m_dir.filePath("absent.deb") << -2 << "File not found." << "Initialize task...";
    // Ends before anything is unpacked.
    QTest::newRow("not a package") << text.fileName() << -4 << "'dpkg -f' command returned an error."
                                   << "Acquiring package base information.";
    QTest::newRow("no change log")
        << zefixture::build_deb(root, "bare", {{"usr/share/doc/bare/copyright", "c"}}) << 0 << QString()
        << "Changelog file not found in package.";
    QTest::newRow("change log of blanks")
        << zefixture::build_deb(root, "blank", {{"usr/share/doc/blank/changelog.Debian.gz", zefixture::gzip(" \n\n\t\n")}})
        << 0 << QString() << "Changelog file content is empty.";
    QTest::newRow("change log not compressed")
        << zefixture::build_deb(root, "plain", {{"usr/share/doc/plain/changelog.Debian.gz", "plain text"}}) << -6
        << "'zcat' command returned an error." << "Parsing ChangeLog contents.";
    // The package's own links never lead root to a file outside the unpacked tree.
    QTest::newRow("linked change log")
        << zefixture::build_deb(root, "linkfile", {}, {}, {{"usr/share/doc/linkfile/changelog.Debian.gz", secret}}) << 0
        << QString() << "Changelog file not found in package.";
    QTest::newRow("linked native change log")
        << zefixture::build_deb(root, "linknative", {}, {}, {{"usr/share/doc/linknative/changelog.gz", secret}}) << 0
        << QString() << "Changelog file not found in package.";
    QTest::newRow("linked doc directory")
        << zefixture::build_deb(root, "linkdir", {}, {}, {{"usr/share/doc/linkdir", m_dir.filePath("secret")}}) << 0
        << QString() << "Changelog file not found in package.";
}

void TestZeTaskLoadPackageChangeLog::endsByCase()
{
    QFETCH(QString, path);
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(QString, last_info);
    QVERIFY(!path.isEmpty());
    const Outcome outcome = load(path);
    QCOMPARE(outcome.code, code);
    QCOMPARE(outcome.message, message);
    QCOMPARE(outcome.changelog, QString());
    // The task's own last line, before the outcome line of a success.
    QCOMPARE(outcome.info.at(outcome.info.size() - (code == 0 ? 2 : 1)), last_info);
    QVERIFY(!outcome.info.contains("Unpacking package metadata.") || code == 0 || code == -6);
}

void TestZeTaskLoadPackageChangeLog::missingDpkgIsAFailure()
{
    const QString deb = zefixture::build_deb(m_dir.path(), "nodpkg", {{"usr/share/doc/nodpkg/changelog.Debian.gz", zefixture::gzip("x")}});
    QVERIFY(!deb.isEmpty());
    // Only the removal's tools are left on the search path.
    QTemporaryDir tools;
    for (const QString &tool : {QStringLiteral("rm"), QStringLiteral("chattr")})
        QVERIFY(QFile::link(QStandardPaths::findExecutable(tool), tools.filePath(tool)));
    replace_path(tools.path());
    const Outcome outcome = load(deb);
    QCOMPARE(outcome.code, -4);
    // Why it did not start, then the outcome.
    QCOMPARE(outcome.errors.size(), 2);
}

void TestZeTaskLoadPackageChangeLog::quitKillsZcat()
{
    const QString deb = zefixture::build_deb(m_dir.path(), "slow", {{"usr/share/doc/slow/changelog.Debian.gz", zefixture::gzip("x")}});
    QVERIFY(!deb.isEmpty());
    QTemporaryDir tools;
    const QString started = tools.filePath("started");
    QVERIFY(!write_fake_tool(tools.path(), "zcat", QStringLiteral("touch '%1'\nexec sleep 60").arg(started)).isEmpty());
    prepend_to_path(tools.path());

    QElapsedTimer timer;
    timer.start();
    const Outcome outcome = load(deb, [&](ZeTask_LoadPackageChangeLog &task) {
        QTimer *poll = new QTimer(&task);
        connect(poll, &QTimer::timeout, &task, [&task, started] {
            if (QFileInfo::exists(started))
                task.quit();
        });
        poll->start(20);
    });
    QVERIFY(timer.elapsed() < 30000);
    QCOMPARE(outcome.code, -254);
    QCOMPARE(outcome.message, QStringLiteral("The task has been terminated intentionally."));
    QCOMPARE(outcome.changelog, QString());
}

QTEST_GUILESS_MAIN(TestZeTaskLoadPackageChangeLog)
#include "tst_zetask_loadpackagechangelog.moc"
