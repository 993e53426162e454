#include "deb822/deb822.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using zemo::Deb822;

namespace {

struct Run
{
    bool ok = false;
    QByteArray out;
};

Run run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted() || !process.waitForFinished(120000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0, process.readAllStandardOutput()};
}

bool write_file(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray gzip(const QByteArray &text)
{
    QProcess process;
    process.start(QStringLiteral("gzip"), {QStringLiteral("-9nc")});
    process.write(text);
    process.closeWriteChannel();
    process.waitForFinished();
    return process.readAllStandardOutput();
}

// Builds "<root>/<name>.deb" from the files (path below the package root -> content) and the
// links (path -> target).
QString build_deb(const QString &root, const QString &name, const QMap<QString, QByteArray> &files,
                  const QMap<QString, QString> &links = {})
{
    const QString tree = root + QLatin1Char('/') + name;
    const QByteArray control = "Package: " + name.toLatin1() + "\nVersion: 1.0\nArchitecture: all\n"
                               "Maintainer: Ann <ann@example.org>\nDescription: fixture\n";
    if (!write_file(tree + QStringLiteral("/DEBIAN/control"), control))
        return QString();
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        const QString path = tree + QLatin1Char('/') + file.key();
        if (file.key().endsWith(QLatin1Char('/')) ? !QDir().mkpath(path) : !write_file(path, file.value()))
            return QString();
    }
    for (auto link = links.cbegin(); link != links.cend(); ++link) {
        const QString path = tree + QLatin1Char('/') + link.key();
        if (!QDir().mkpath(QFileInfo(path).path()) || !QFile::link(link.value(), path))
            return QString();
    }
    const QString deb = tree + QStringLiteral(".deb");
    if (!run(QStringLiteral("dpkg-deb"), {QStringLiteral("--nocheck"), QStringLiteral("--root-owner-group"),
                                          QStringLiteral("--build"), tree, deb})
             .ok)
        return QString();
    return deb;
}

// The entries of `dpkg-deb -c` that hold nothing: every file and link, and the directories
// without an entry below them.
QStringList leaves_of_contents(const QString &deb)
{
    QStringList names;
    QList<bool> directories;
    const QList<QByteArray> lines = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), deb}).out.split('\n');
    for (const QByteArray &line : lines) {
        const QStringList fields = QString::fromUtf8(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.size() < 6)
            continue;
        names << fields.at(5);
        directories << fields.at(0).startsWith(QLatin1Char('d'));
    }
    QStringList leaves;
    for (int i = 0; i < names.size(); ++i) {
        const bool holds = directories.at(i) && std::any_of(names.cbegin(), names.cend(), [&](const QString &other) {
                               return other != names.at(i) && other.startsWith(names.at(i));
                           });
        if (!holds)
            leaves << names.at(i);
    }
    return leaves;
}

const QString changelog_path = QStringLiteral("usr/share/doc/pkg/changelog.Debian.gz");
const QByteArray changelog_text = "pkg (1.0) unstable; urgency=low\n\n  * Initial release.\n\n -- Ann <ann@example.org>  Mon, 14 Dec 2026 10:00:00 +0000\n";

}

class TestDeb822Contents : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void readsChangelog();
    void changelogIsReadOnlyInsideThePackage_data();
    void changelogIsReadOnlyInsideThePackage();
    void listsFilesLikeDpkgDeb();
    void reportsFailedCommands_data();
    void reportsFailedCommands();

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_temp;
    QString m_secret_dir;
};

void TestDeb822Contents::initTestCase()
{
    QVERIFY(m_dir.isValid() && m_temp.isValid());
    // The readers' private directories go here, so that each test can see they are gone.
    qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
    m_secret_dir = m_dir.filePath(QStringLiteral("secret"));
    QVERIFY(write_file(m_secret_dir + QStringLiteral("/changelog.Debian.gz"), gzip("root-only secret\n")));
}

void TestDeb822Contents::cleanup()
{
    QCOMPARE(QDir(m_temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

void TestDeb822Contents::readsChangelog()
{
    const QString deb = build_deb(m_dir.path(), QStringLiteral("pkg"), {{changelog_path, gzip(changelog_text)}});
    QVERIFY(!deb.isEmpty());
    QString error = QStringLiteral("earlier");
    QCOMPARE(Deb822::read_changelog(deb, QStringLiteral("pkg"), &error), QString::fromUtf8(changelog_text).trimmed());
    QCOMPARE(error, QStringLiteral("earlier"));

    // A relative path that reads as an option still names the package.
    QVERIFY(QFile::copy(deb, m_dir.filePath(QStringLiteral("-x.deb"))));
    const QString current = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir.path()));
    const QString text = Deb822::read_changelog(QStringLiteral("-x.deb"), QStringLiteral("pkg"), &error);
    QVERIFY(QDir::setCurrent(current));
    QCOMPARE(text, QString::fromUtf8(changelog_text).trimmed());
}

void TestDeb822Contents::changelogIsReadOnlyInsideThePackage_data()
{
    QTest::addColumn<QString>("deb");
    QTest::addColumn<QString>("package");

    const QString plain = build_deb(m_dir.path(), QStringLiteral("plain"), {{changelog_path, gzip(changelog_text)}});
    QTest::newRow("no change log") << build_deb(m_dir.path(), QStringLiteral("bare"), {{QStringLiteral("usr/bin/tool"), "x"}})
                                   << QStringLiteral("bare");
    QTest::newRow("linked change log")
        << build_deb(m_dir.path(), QStringLiteral("linkfile"), {}, {{changelog_path, m_secret_dir + QStringLiteral("/changelog.Debian.gz")}})
        << QStringLiteral("pkg");
    QTest::newRow("linked doc directory")
        << build_deb(m_dir.path(), QStringLiteral("linkdir"), {}, {{QStringLiteral("usr/share/doc/pkg"), m_secret_dir}})
        << QStringLiteral("pkg");
    QTest::newRow("linked usr") << build_deb(m_dir.path(), QStringLiteral("linkusr"), {}, {{QStringLiteral("usr"), m_dir.filePath(QStringLiteral("plain/usr"))}})
                                << QStringLiteral("pkg");
    // Far enough up to reach / from any temporary directory, then down to the secret.
    QTest::newRow("climbing name") << plain << QString(QStringLiteral("../").repeated(40) + m_secret_dir.mid(1));
}

void TestDeb822Contents::changelogIsReadOnlyInsideThePackage()
{
    QFETCH(QString, deb);
    QFETCH(QString, package);
    QVERIFY(!deb.isEmpty());
    QString error;
    QCOMPARE(Deb822::read_changelog(deb, package, &error), QString());
    QCOMPARE(error, QString());
}

void TestDeb822Contents::listsFilesLikeDpkgDeb()
{
    // "foo" right before "foobar" is a file followed by another file, not a directory with content.
    const QString deb = build_deb(m_dir.path(), QStringLiteral("files"),
                                  {{QStringLiteral("usr/bin/foo"), "1"},
                                   {QStringLiteral("usr/bin/foobar"), "2"},
                                   {QStringLiteral("usr/lib/files/plugins/"), QByteArray()},
                                   {QStringLiteral("usr/share/doc/files/copyright"), "c"},
                                   {QStringLiteral("etc/files.conf"), "k"}},
                                  {{QStringLiteral("usr/bin/files"), QStringLiteral("foo")}});
    QVERIFY(!deb.isEmpty());
    QString error;
    const QStringList list = Deb822::read_file_list(deb, &error);
    QCOMPARE(error, QString());
    QCOMPARE(list, leaves_of_contents(deb));
    QVERIFY(list.contains(QStringLiteral("./usr/bin/foo")));
    QVERIFY(list.contains(QStringLiteral("./usr/lib/files/plugins/")));
}

void TestDeb822Contents::reportsFailedCommands_data()
{
    QTest::addColumn<QString>("deb");
    QTest::addColumn<QStringList>("programs");
    QTest::addColumn<bool>("changelog");
    QTest::addColumn<QString>("prefix");

    const QString text = m_dir.filePath(QStringLiteral("note.deb"));
    QVERIFY(write_file(text, "not a package\n"));
    const QString deb = build_deb(m_dir.path(), QStringLiteral("pkg"), {{changelog_path, gzip(changelog_text)}});
    const QString broken = build_deb(m_dir.path(), QStringLiteral("broken"), {{changelog_path, "not gzip"}});
    const QStringList all{"dpkg", "dpkg-deb", "tar", "zcat", "gzip"};

    QTest::newRow("changelog of no package") << text << all << true << "'dpkg -x' command returned an error: ";
    QTest::newRow("changelog not compressed") << broken << all << true << "'zcat' command returned an error: ";
    QTest::newRow("file list of no package") << text << all << false << "'dpkg --fsys-tarfile' command returned an error: ";
    QTest::newRow("no dpkg to unpack") << deb << QStringList() << true << "'dpkg -x' command returned an error: ";
    QTest::newRow("no zcat") << deb << QStringList{"dpkg", "dpkg-deb", "tar"} << true << "'zcat' command returned an error: ";
    QTest::newRow("no dpkg to list") << deb << QStringList() << false << "'dpkg --fsys-tarfile' command returned an error: ";
    QTest::newRow("no tar") << deb << QStringList{"dpkg", "dpkg-deb"} << false << "'tar -tf' command returned an error: ";
}

void TestDeb822Contents::reportsFailedCommands()
{
    QFETCH(QString, deb);
    QFETCH(QStringList, programs);
    QFETCH(bool, changelog);
    QFETCH(QString, prefix);
    QVERIFY(!deb.isEmpty());

    // A search path holding only the given programs (and those of the removal that follows):
    // the others cannot start.
    QTemporaryDir bin;
    for (const QString &program : programs + QStringList{"rm", "chattr"})
        QVERIFY(QFile::link(QStandardPaths::findExecutable(program), bin.filePath(program)));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()));
    QString error;
    const bool empty = changelog ? Deb822::read_changelog(deb, QStringLiteral("pkg"), &error).isEmpty()
                                 : Deb822::read_file_list(deb, &error).isEmpty();
    qputenv("PATH", path);

    QVERIFY(empty);
    QVERIFY2(error.startsWith(prefix), qPrintable(error));
    QVERIFY2(error.size() > prefix.size(), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestDeb822Contents)
#include "tst_deb822_contents.moc"
