#include "files/zehelddirectory.h"

#include <QtTest>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using zemo::ZeHeldDirectory;

namespace {

bool write_file(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

bool create_at(int directory, const char *name)
{
    const int descriptor = ::openat(directory, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    return descriptor >= 0 && ::close(descriptor) == 0;
}

QStringList names(const QString &directory)
{
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

}

class TestZeHeldDirectory : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void openRefusesWhatIsNoRealDirectory_data();
    void openRefusesWhatIsNoRealDirectory();
    void renamingAndLinkingItsNameRedirectsNothing();
    void removalNeverFollowsLinks();

private:
    QScopedPointer<QTemporaryDir> m_dir;
    QString m_root;
    QString m_outside;
};

void TestZeHeldDirectory::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_root = QFileInfo(m_dir->path()).canonicalFilePath();
    m_outside = m_root + "/outside";
    QVERIFY(QDir().mkpath(m_root + "/a/b") && QDir().mkpath(m_outside));
    QVERIFY(write_file(m_outside + "/kept", "kept\n") && write_file(m_root + "/a/file", "x"));
    QVERIFY(QFile::link(m_outside, m_root + "/a/link"));
}

void TestZeHeldDirectory::openRefusesWhatIsNoRealDirectory_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("error");
    QTest::newRow("real directory") << "a/b" << 0;
    QTest::newRow("link as the last component") << "a/link" << ELOOP;
    QTest::newRow("link on the way") << "a/link/x" << ENOTDIR;
    QTest::newRow("file") << "a/file" << ENOTDIR;
    QTest::newRow("missing") << "a/none" << ENOENT;
}

void TestZeHeldDirectory::openRefusesWhatIsNoRealDirectory()
{
    QFETCH(QString, path);
    QFETCH(int, error);
    if (path == "a/link/x")
        QVERIFY(QDir().mkpath(m_outside + "/x"));
    ZeHeldDirectory held;
    const int opened = held.open(m_root + "/" + path);
    // Either error names a link where a directory was expected.
    const bool link_refused = (error == ELOOP || error == ENOTDIR) && (opened == ELOOP || opened == ENOTDIR);
    QVERIFY2(opened == error || link_refused, qPrintable(QString::number(opened)));
    QCOMPARE(held.is_open(), error == 0);
    if (error == 0)
        QCOMPARE(held.current_path(), m_root + "/" + path);
}

// A user renames the directory and puts a link to somewhere else in its place: what is made
// through the held directory still lands in the directory, and removing it finds it by its new name.
void TestZeHeldDirectory::renamingAndLinkingItsNameRedirectsNothing()
{
    ZeHeldDirectory parent;
    QCOMPARE(parent.open(m_root + "/a"), 0);
    ZeHeldDirectory made;
    QCOMPARE(made.make_private(parent.descriptor(), ".stage"), 0);
    QVERIFY(made.name().startsWith(".stage-") && made.name().size() == QString(".stage-").size() + 6);
    struct stat status;
    QCOMPARE(::fstat(made.descriptor(), &status), 0);
    QCOMPARE(status.st_mode & 07777, mode_t(0700));
    QVERIFY(made.is_entry_of(parent.descriptor(), made.name()));

    const QString name = m_root + "/a/" + made.name();
    QCOMPARE(::rename(QFile::encodeName(name).constData(), QFile::encodeName(m_root + "/a/moved").constData()), 0);
    QVERIFY(QFile::link(m_outside, name));
    QVERIFY(!made.is_entry_of(parent.descriptor(), made.name()));
    QVERIFY(create_at(made.descriptor(), "written"));
    QCOMPARE(made.current_path(), m_root + "/a/moved");
    QCOMPARE(names(m_root + "/a/moved"), QStringList { "written" });
    QCOMPARE(names(m_outside), QStringList { "kept" });

    QVERIFY(made.remove());
    QVERIFY(!made.is_open());
    QVERIFY(!QFileInfo::exists(m_root + "/a/moved"));
    QVERIFY(QFileInfo(name).isSymLink());
    QCOMPARE(names(m_outside), QStringList { "kept" });
}

void TestZeHeldDirectory::removalNeverFollowsLinks()
{
    QVERIFY(QDir().mkpath(m_root + "/a/b/c"));
    QVERIFY(QFile::link(m_outside + "/kept", m_root + "/a/b/c/file-link"));
    QVERIFY(QFile::link(m_outside, m_root + "/a/b/c/dir-link"));
    ZeHeldDirectory root;
    QCOMPARE(root.open(m_root), 0);
    QVERIFY(root.remove_entry("a"));
    QVERIFY(root.remove_entry("a"));
    QCOMPARE(names(m_root), QStringList { "outside" });
    QCOMPARE(names(m_outside), QStringList { "kept" });
}

QTEST_GUILESS_MAIN(TestZeHeldDirectory)
#include "tst_zehelddirectory.moc"
