#include "deb822/deb822records.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace zemo;

namespace {

// zpc 1.0 as dpkg recorded it when it installed the maintainer's package, and as it records the
// same version reinstalled from a package rebuilt from the installed files: the digest of the
// edited configuration file, no mark of the obsolete one, the rebuilder's paragraph.
const QByteArray zpc_before = "Package: zpc\n"
                              "Status: hold ok installed\n"
                              "Architecture: all\n"
                              "Version: 1.0\n"
                              "Conffiles:\n"
                              " /etc/zpc.conf 11111111111111111111111111111111\n"
                              " /etc/zpc-gone.conf 22222222222222222222222222222222 obsolete\n"
                              "Description: test\n";
const QByteArray zpc_rebuilt = "Package: zpc\n"
                               "Status: install ok installed\n"
                               "Architecture: all\n"
                               "Version: 1.0\n"
                               "Conffiles:\n"
                               " /etc/zpc.conf 33333333333333333333333333333333\n"
                               "Description: test\n"
                               " .\n"
                               " (Repackaged on Wed, 16 Dec 2026 by dpkg-repack.)\n";
const QByteArray other = "Package: zpo\n"
                         "Status: install ok installed\n"
                         "Architecture: all\n"
                         "Version: 3.0\n"
                         "Description: another package\n";

// dpkg's database in a directory: the status file of the stanzas and info's files.
bool write_database(const QString &database, const QList<QByteArray> &stanzas, const QMap<QString, QByteArray> &info)
{
    if (!QDir().mkpath(database + "/info") || !QDir().mkpath(database + "/updates"))
        return false;
    QMap<QString, QByteArray> files = info;
    files.insert("status", stanzas.join('\n'));
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QFile file(database + '/' + it.key());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(it.value()) != it.value().size())
            return false;
    }
    return true;
}

QByteArray content(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

QStringList entries(const QString &directory)
{
    return QDir(directory).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

}

class TestDeb822Records : public QObject
{
    Q_OBJECT

private slots:
    void putBackIsRefusedWhileDpkgHasWorkUnfinished_data();
    void putBackIsRefusedWhileDpkgHasWorkUnfinished();
    void putBackRestoresTheRecordsAsRead();
    void putBackPassesOverWhatIsNotTheRecordsPackage_data();
    void putBackPassesOverWhatIsNotTheRecordsPackage();
    void putBackReplacesEveryStanzaInPlace();
    void loadRefusesWhatIsNoPackagesRecord();
};

// The records as before, kept in a store, over the database dpkg left after a reinstallation.
static QList<Deb822Record> kept_records(const QString &work)
{
    const QString before = work + "/before";
    const QString store = work + "/store";
    QList<Deb822Record> records;
    QString error;
    if (!write_database(before, {zpc_before, other}, {{"info/zpc.md5sums", "maintainer's sums\n"}, {"info/zpc.conffiles", "/etc/zpc.conf\n"},
                                                      {"info/zpc.list", "/etc/zpc.conf\n"}})
        || !Deb822Records::read(before, {"zpc"}, &records, &error) || !Deb822Records::save(store, records, &error))
        qWarning("%s", qPrintable(error));
    QList<Deb822Record> loaded;
    if (!Deb822Records::load(store, &loaded, &error))
        qWarning("%s", qPrintable(error));
    return loaded;
}

void TestDeb822Records::putBackIsRefusedWhileDpkgHasWorkUnfinished_data()
{
    QTest::addColumn<QByteArray>("other_stanza");
    QTest::addColumn<QString>("journal_entry");
    QTest::addColumn<QStringList>("named");

    const QByteArray half_configured = QByteArray(other).replace("install ok installed", "install ok half-configured");
    const QByteArray reinstreq = QByteArray(other).replace("install ok installed", "install reinstreq half-installed");
    QTest::newRow("updates not merged") << other << "0007" << QStringList();
    QTest::newRow("a package half configured") << half_configured << QString() << QStringList{"zpo:all"};
    QTest::newRow("a package to reinstall") << reinstreq << QString() << QStringList{"zpo:all"};
}

// dpkg's database stays as it is, every byte of it.
void TestDeb822Records::putBackIsRefusedWhileDpkgHasWorkUnfinished()
{
    QFETCH(QByteArray, other_stanza);
    QFETCH(QString, journal_entry);
    QFETCH(QStringList, named);

    QTemporaryDir work;
    const QList<Deb822Record> records = kept_records(work.path());
    QCOMPARE(records.size(), 1);
    const QString database = work.filePath("var-lib-dpkg");
    QMap<QString, QByteArray> info{{"info/zpc.md5sums", "rebuilt sums\n"}};
    if (!journal_entry.isEmpty())
        info.insert("updates/" + journal_entry, other_stanza);
    QVERIFY(write_database(database, {zpc_rebuilt, other_stanza}, info));
    const QByteArray status = content(database + "/status");

    QStringList names;
    QString error;
    QCOMPARE(Deb822Records::put_back(database, records, &names, &error), Deb822Records::Outcome::Unfinished);
    QCOMPARE(names, named);
    QCOMPARE(content(database + "/status"), status);
    QCOMPARE(content(database + "/info/zpc.md5sums"), QByteArray("rebuilt sums\n"));
    QVERIFY(!QFile::exists(database + "/status-old"));
}

// The stanza as it was (selection, the maintainer's digests, the obsolete mark, no rebuilder's
// paragraph), the control files as they were, one the package did not have gone; the list of
// files, what a package not recorded holds and a package in another version are left alone.
void TestDeb822Records::putBackRestoresTheRecordsAsRead()
{
    QTemporaryDir work;
    const QList<Deb822Record> records = kept_records(work.path());
    QCOMPARE(records.size(), 1);
    const QString database = work.filePath("var-lib-dpkg");
    QVERIFY(write_database(database, {zpc_rebuilt, other},
                           {{"info/zpc.md5sums", "rebuilt sums\n"}, {"info/zpc.postinst", "#!/bin/sh\n"}, {"info/zpc.list", "/etc/zpc.conf\n/usr\n"}}));
    const QByteArray status = content(database + "/status");

    QStringList names;
    QString error;
    QCOMPARE(Deb822Records::put_back(database, records, &names, &error), Deb822Records::Outcome::PutBack);
    QCOMPARE(names, QStringList());
    QCOMPARE(content(database + "/status"), zpc_before + '\n' + other);
    QCOMPARE(content(database + "/status-old"), status);
    QCOMPARE(entries(database + "/info"), QStringList({"zpc.conffiles", "zpc.list", "zpc.md5sums"}));
    QCOMPARE(content(database + "/info/zpc.md5sums"), QByteArray("maintainer's sums\n"));
    QCOMPARE(content(database + "/info/zpc.list"), QByteArray("/etc/zpc.conf\n/usr\n"));

}

void TestDeb822Records::putBackPassesOverWhatIsNotTheRecordsPackage_data()
{
    QTest::addColumn<QByteArray>("present");
    // dpkg holds another version now: that record is not its.
    QTest::newRow("another version") << QByteArray(zpc_rebuilt).replace("Version: 1.0", "Version: 2.0");
    // Removed, its configuration files kept: the record's files are gone, whatever its version.
    QTest::newRow("configuration files alone, at the recorded version")
        << QByteArray("Package: zpc\nStatus: install ok config-files\nArchitecture: all\nVersion: 1.0\n"
                      "Conffiles:\n /etc/zpc.conf 33333333333333333333333333333333\n");
}

// What dpkg holds stays as it is: the package is named, nothing written over it.
void TestDeb822Records::putBackPassesOverWhatIsNotTheRecordsPackage()
{
    QFETCH(QByteArray, present);
    QTemporaryDir work;
    const QList<Deb822Record> records = kept_records(work.path());
    QCOMPARE(records.size(), 1);
    const QString database = work.filePath("var-lib-dpkg");
    QVERIFY(write_database(database, {present, other}, {{"info/zpc.md5sums", "rebuilt sums\n"}}));
    const QByteArray status = content(database + "/status");

    QStringList names;
    QString error;
    QCOMPARE(Deb822Records::put_back(database, records, &names, &error), Deb822Records::Outcome::PutBack);
    QCOMPARE(names, QStringList{"zpc"});
    QCOMPARE(content(database + "/status"), status);
    QCOMPARE(content(database + "/info/zpc.md5sums"), QByteArray("rebuilt sums\n"));
}

// Two stanzas put back in one pass, the first growing and the second shrinking: each lands
// where its own stanza was, whatever the other did to the length of the file.
void TestDeb822Records::putBackReplacesEveryStanzaInPlace()
{
    QTemporaryDir work;
    const QString before = work.filePath("before");
    const QByteArray zpo_before = QByteArray(other).replace("Status: install", "Status: hold");
    const QByteArray zpo_rebuilt = QByteArray(other) + " .\n (Repackaged on Wed, 16 Dec 2026 by dpkg-repack.)\n";
    QList<Deb822Record> records;
    QString error;
    QVERIFY(write_database(before, {zpc_before, zpo_before}, {}));
    QVERIFY2(Deb822Records::read(before, {"zpc", "zpo"}, &records, &error), qPrintable(error));
    QCOMPARE(records.size(), 2);
    const QString database = work.filePath("var-lib-dpkg");
    QVERIFY(write_database(database, {zpc_rebuilt, zpo_rebuilt}, {}));

    QStringList names;
    QCOMPARE(Deb822Records::put_back(database, records, &names, &error), Deb822Records::Outcome::PutBack);
    QCOMPARE(names, QStringList());
    QCOMPARE(content(database + "/status"), zpc_before + '\n' + zpo_before);
}

// A backup's copy is read as it is written, and nothing else: a file beside the records that
// would land in dpkg's info directory for no package recorded is refused.
void TestDeb822Records::loadRefusesWhatIsNoPackagesRecord()
{
    QTemporaryDir work;
    QCOMPARE(kept_records(work.path()).size(), 1);
    QList<Deb822Record> loaded;
    QString error;
    for (const QString &stray : {QStringLiteral("zpo.postinst"), QStringLiteral("zpc.list")}) {
        const QString path = work.filePath("store/info/" + stray);
        QVERIFY(write_database(work.filePath("store"), {zpc_before}, {{"info/" + stray, "#!/bin/sh\n"}}));
        QVERIFY2(!Deb822Records::load(work.filePath("store"), &loaded, &error), qPrintable(stray));
        QVERIFY2(error.contains(stray), qPrintable(error));
        QVERIFY(QFile::remove(path));
    }
    QVERIFY(Deb822Records::load(work.filePath("store"), &loaded, &error));
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(loaded.first().stanza, zpc_before.trimmed());
}

QTEST_GUILESS_MAIN(TestDeb822Records)
#include "tst_deb822records.moc"
