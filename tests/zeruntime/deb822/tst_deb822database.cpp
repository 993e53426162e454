#include "deb822/deb822database.h"
#include "support/zedebfixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace zemo;

namespace {

// A database's files by their paths below its directory.
using Files = QMap<QString, QByteArray>;

bool write_file(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && file.write(data) == data.size();
}

// What dpkg-query shows of the database: one line a present instance, sorted; "refused" when it
// refuses to read it.
QStringList dpkg_query_view(const QString &directory, QString *said)
{
    QProcess query;
    query.start("dpkg-query", {"--admindir=" + directory, "-W", "-f=${Package}\t${Architecture}\t${Version}\t${Status}\n"});
    if (!query.waitForFinished(-1) || query.exitStatus() != QProcess::NormalExit)
        return {"dpkg-query did not run"};
    *said = QString::fromUtf8(query.readAllStandardError());
    if (query.exitCode() != 0)
        return {"refused"};
    QStringList lines = QString::fromUtf8(query.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    lines.sort();
    return lines;
}

QStringList reader_view(const QString &directory, QString *said)
{
    QList<Deb822Entry> entries;
    if (!Deb822Database::read(directory + "/status", &entries, said))
        return {"refused"};
    QStringList lines;
    for (const Deb822Entry &entry : entries)
        lines << QStringList{entry.name, entry.architecture, entry.version, entry.want + ' ' + entry.error_flag + ' ' + entry.status}
                     .join('\t');
    lines.sort();
    return lines;
}

// Databases drawn from a seed: a few records of a few packages in the status file and in
// dpkg's journal, written in the ways dpkg takes (field names and words in any case, blank
// lines inside a record, epochs of zero, files beside the journal's) and, in about half of
// them, one fault dpkg refuses or a fold it has to make of instances that cannot stand together.
class DatabaseDraw
{
public:
    explicit DatabaseDraw(quint32 seed) : m_random(seed) {}

    // The database's files by their paths below its directory.
    QMap<QString, QByteArray> draw()
    {
        m_fault = chance(45) ? int(m_random.bounded(20)) : -1;
        QMap<QString, QByteArray> files;
        QList<QByteArray> stanzas;
        for (int i = int(m_random.bounded(6)); i > 0; --i)
            stanzas << stanza();
        files.insert("status", join(stanzas));
        const int journal = int(m_random.bounded(4));
        for (int i = 1; i <= journal; ++i) {
            QList<QByteArray> records{stanza()};
            if (chance(20))
                records << stanza();
            files.insert(QString("updates/%1").arg(i, fault(12) && i == journal ? 5 : 4, 10, QChar('0')), join(records));
        }
        if (chance(15))
            files.insert(QString::fromUtf8("updates/\u0660\u0660\u0660\u0669"), stanza());
        if (chance(15))
            files.insert("updates/tmp.i", stanza());
        if (fault(13))
            files.insert("updates/00000000001", stanza());
        return files;
    }

private:
    bool chance(int percent) { return int(m_random.bounded(100)) < percent; }
    bool fault(int kind) const { return m_fault == kind; }
    // A fault is put in once, where it first fits.
    bool put(int kind)
    {
        if (m_fault != kind || m_put)
            return false;
        m_put = true;
        return true;
    }
    QByteArray pick(const QList<QByteArray> &values) { return values.at(int(m_random.bounded(values.size()))); }
    QByteArray cased(const QByteArray &word)
    {
        const int how = int(m_random.bounded(10));
        return how == 0 ? word.toUpper() : how == 1 ? word.toLower() : word;
    }

    QByteArray join(const QList<QByteArray> &stanzas)
    {
        QByteArray text;
        for (int i = 0; i < stanzas.size(); ++i) {
            if (i > 0)
                text += put(5) ? "  \n" : chance(10) ? "\n\n" : "\n";
            text += stanzas.at(i);
        }
        if (put(6))
            text.chop(1);
        return text;
    }

    QByteArray status()
    {
        if (put(0))
            return pick({"install ok installedx", "install hold installed", "install ok", "install ok installed junk", "bogus ok installed"});
        const QByteArray separator = pick({" ", " ", " ", "  ", "\t"});
        return cased(pick({"install", "install", "hold", "deinstall", "purge", "unknown"})) + separator
               + cased(pick({"ok", "ok", "ok", "reinstreq"})) + separator
               + cased(pick({"installed", "installed", "installed", "unpacked", "half-configured", "half-installed", "config-files",
                             "not-installed"}));
    }

    QByteArray version()
    {
        if (put(1))
            return pick({":1", "1.0-", "1 2", "-1:1", "99999999999:1", "1:"});
        return pick({"1.0", "1.0", "2.0-1", "0:1.0", "00:1.5", "1:2.0", "a1.0", "1.0_x", "3"});
    }

    QByteArray stanza()
    {
        QList<QByteArray> lines;
        const auto field = [this, &lines](const QByteArray &name, const QByteArray &value) {
            lines << cased(name) + pick({": ", ": ", ":", " : ", ":\t"}) + value;
        };
        if (!put(2))
            field("Package", put(9) ? pick({"-x", "a b", "a_"}) : pick({"a", "b", "hfoo", "hfoo", "HFoo", "libzp1", "c+d"}));
        const bool multi_arch_same = chance(30);
        if (!chance(8))
            field("Status", status());
        if (!put(14))
            field("Version", version());
        if (!chance(5))
            field("Architecture", multi_arch_same && put(10) ? "all" : pick({"amd64", "amd64", "i386", "i386", "armel", "all", "AMD64"}));
        if (multi_arch_same)
            field("Multi-Arch", pick({"same", "same", "SAME"}));
        else if (chance(15))
            field("Multi-Arch", put(11) ? "maybe" : pick({"foreign", "allowed", "no"}));
        field("Maintainer", "Someone <someone@example.org>");
        if (chance(70))
            field("Description", QByteArray("a package\n more of it\n .\n") + (chance(20) ? "   \n" : "") + " the end");
        if (chance(30))
            field("Depends", put(18) ? pick({"a [amd64]", "b (>> )", "a (= 1", "a, , b", "a,", "a:", "a (>=1.0)b", "a:AMD_64"})
                                     : pick({"libc6 (>= 2.36)", "a | b, c", "x:any", "a (1.0)", "a(=1)", "b (<1)"}));
        if (chance(10))
            field(pick({"Conflicts", "Breaks", "Provides"}), put(19) ? "a | b" : "a (<< 2), b");
        if (chance(10))
            field("X-Own-Field", "yes");
        if (put(3))
            field(lines.isEmpty() ? "Package" : lines.first().left(lines.first().indexOf(':')).toLower(), "again");
        if (put(4))
            lines << "no colon here";
        if (put(7))
            field("X", "1");
        if (put(8))
            field("Config-Version", "1.0");
        if (put(15))
            field("Triggers-Pending", "some-trigger");
        if (put(16))
            field("Size", "100");
        if (put(17))
            field("Conffiles", " /etc/x");
        if (chance(5))
            lines.move(int(m_random.bounded(lines.size())), int(m_random.bounded(lines.size())));
        return lines.join('\n') + '\n';
    }

    QRandomGenerator m_random;
    int m_fault = -1;
    bool m_put = false;
};

// A package of one architecture whose maintainer script kills the dpkg that runs it for the
// action given (its first argument), leaving dpkg's journal as a power cut would.
QString killing_deb(const QString &directory, const QString &spec, const QString &script = QString(), const QString &action = QString())
{
    const QStringList parts = spec.split(' ');  // name version architecture [same]
    const QString architecture = parts.at(2);
    QMap<QString, QByteArray> control{
        {"control", QString("Package: %1\nVersion: %2\nArchitecture: %3\n%4Maintainer: Ann <ann@example.org>\nDescription: fixture\n")
                        .arg(parts.at(0), parts.at(1), architecture, parts.size() > 3 ? "Multi-Arch: same\n" : "")
                        .toUtf8()}};
    if (!script.isEmpty())
        control.insert(script, QString("#!/bin/sh\n[ \"$1\" = %1 ] && kill -KILL $PPID\nexit 0\n").arg(action).toUtf8());
    const QString name = parts.at(0) + '_' + parts.at(1) + '_' + architecture;
    return zefixture::build_deb(QDir(directory).filePath(name), parts.at(0),
                                {{QString("usr/share/%1/%2").arg(parts.at(0), architecture), spec.toUtf8()}}, control, {}, parts.at(1));
}

QString listing(const QString &directory)
{
    QString text;
    QDirIterator it(directory, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        text += QString("--- %1\n%2\n").arg(QDir(directory).relativeFilePath(path), QString::fromUtf8(file.readAll()));
    }
    return text;
}

}

class TestDeb822Database : public QObject
{
    Q_OBJECT

private slots:
    void readsWhatDpkgQueryShowsOfGeneratedDatabases();
    void refusesWithDpkgsReason_data();
    void refusesWithDpkgsReason();
    void givesStanzasAndFieldsAsRecorded();
    void readsTheJournalOfAKilledDpkgAsDpkgQuery_data();
    void readsTheJournalOfAKilledDpkgAsDpkgQuery();
};

// Seeds 1 to 400 on every run; ZE_DEB822_SEEDS="first count" draws others.
void TestDeb822Database::readsWhatDpkgQueryShowsOfGeneratedDatabases()
{
    quint32 first = 1;
    int count = 400;
    const QStringList asked = qEnvironmentVariable("ZE_DEB822_SEEDS").split(' ', Qt::SkipEmptyParts);
    if (asked.size() == 2) {
        first = asked.at(0).toUInt();
        count = asked.at(1).toInt();
    }
    int refused = 0;
    for (quint32 seed = first; seed < first + quint32(count); ++seed) {
        QTemporaryDir directory;
        QVERIFY(directory.isValid());
        const QMap<QString, QByteArray> files = DatabaseDraw(seed).draw();
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            QVERIFY(write_file(directory.filePath(it.key()), it.value()));
        QString dpkg_said;
        QString reader_said;
        const QStringList expected = dpkg_query_view(directory.path(), &dpkg_said);
        const QStringList read = reader_view(directory.path(), &reader_said);
        if (read != expected)
            qWarning().noquote() << "seed" << seed << "\n" << listing(directory.path()) << "\ndpkg-query:" << dpkg_said
                                 << "\nreader:" << reader_said;
        QCOMPARE(read, expected);
        refused += expected == QStringList{"refused"};
    }
    // Both sides of the line are drawn often enough to tell.
    QVERIFY2(refused > count / 5 && refused < count * 4 / 5, qPrintable(QString("%1 of %2 refused").arg(refused).arg(count)));
}

void TestDeb822Database::refusesWithDpkgsReason_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<QString>("reason");
    const QByteArray a = "Package: a\nStatus: install ok installed\nVersion: 1.0\nArchitecture: amd64\n";
    QTest::newRow("journal names of two lengths") << Files{{"status", a}, {"updates/0001", a}, {"updates/00002", a}}
                                                   << "updates directory contains files with different length names";
    QTest::newRow("a status word dpkg lacks") << Files{{"status", QByteArray(a).replace("ok", "hold")}}
                                              << "second (error) word in 'Status' field: has invalid value 'hold installed'";
    QTest::newRow("two instances that cannot stand together")
        << Files{{"status", a + "\n" + QByteArray(a).replace("amd64", "i386")}}
        << "multiple non-coinstallable package instances present";
    QTest::newRow("a record cut short") << Files{{"status", a}, {"updates/0001", a.left(a.size() - 1)}}
                                        << "end of file during value of field 'Architecture' (missing final newline)";
}

void TestDeb822Database::refusesWithDpkgsReason()
{
    QFETCH(Files, files);
    QFETCH(QString, reason);
    QTemporaryDir directory;
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        QVERIFY(write_file(directory.filePath(it.key()), it.value()));
    QList<Deb822Entry> entries{Deb822Entry()};
    QString error;
    QVERIFY(!Deb822Database::read(directory.filePath("status"), &entries, &error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QCOMPARE(entries.size(), 1);
}

// What the way back keeps of a record and what the snapshot reads of it come from the bytes as
// dpkg wrote them: the stanza where it lies in the status file, its fields by any case.
void TestDeb822Database::givesStanzasAndFieldsAsRecorded()
{
    const QByteArray first = "Package: zpc\nstatus: install ok installed\nVersion: 0:1.0\nArchitecture: all\n"
                             "Description: tool\n does a\n .\n lot";
    const QByteArray second = "Package: zpo\nStatus: install ok installed\nVersion: 2.0\nArchitecture: amd64";
    QTemporaryDir directory;
    QVERIFY(write_file(directory.filePath("status"), "\n" + first + "\n\n" + second + "\n"));
    QList<Deb822Entry> entries;
    QString error;
    QVERIFY2(Deb822Database::read(directory.filePath("status"), &entries, &error), qPrintable(error));
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(0).stanza, first);
    QCOMPARE(entries.at(0).offset, 1);
    QCOMPARE(entries.at(1).stanza, second);
    QCOMPARE(entries.at(1).offset, first.size() + 3);
    QCOMPARE(entries.at(0).version, QString("1.0"));
    QCOMPARE(entries.at(0).value("STATUS"), QByteArray("install ok installed"));
    QCOMPARE(entries.at(0).value("Description"), QByteArray("tool\n does a\n .\n lot"));
    QCOMPARE(entries.at(0).value("Depends"), QByteArray());
}

void TestDeb822Database::readsTheJournalOfAKilledDpkgAsDpkgQuery_data()
{
    QTest::addColumn<QString>("installed");   // a package dpkg installs first, or none
    QTest::addColumn<QStringList>("killed");  // dpkg's action and the package, with the killing script and its action
    QTest::addColumn<QStringList>("instances");

    QTest::newRow("install") << QString() << QStringList{"-i", "hfoo 1.0 amd64", "preinst", "install"} << QStringList{"hfoo"};
    QTest::newRow("upgrade") << "hfoo 1.0 amd64" << QStringList{"-i", "hfoo 2.0 amd64", "postinst", "configure"}
                             << QStringList{"hfoo"};
    QTest::newRow("remove") << "hfoo 1.0 amd64 postrm remove" << QStringList{"-r", "hfoo"} << QStringList{"hfoo"};
    QTest::newRow("purge") << "hfoo 1.0 amd64 postrm purge" << QStringList{"-P", "hfoo"} << QStringList{"hfoo"};
    // dpkg takes the amd64 instance's place with the i386 one: one instance, not two.
    QTest::newRow("crossgrade") << "hfoo 1.0 amd64" << QStringList{"-i", "hfoo 1.0 i386", "postinst", "configure"}
                                << QStringList{"hfoo:i386"};
    QTest::newRow("Multi-Arch: same pair") << "libzp1 1.0 amd64 same" << QStringList{"-i", "libzp1 1.0 i386 same", "postinst", "configure"}
                                           << QStringList{"libzp1:amd64", "libzp1:i386"};
}

void TestDeb822Database::readsTheJournalOfAKilledDpkgAsDpkgQuery()
{
    QFETCH(QString, installed);
    QFETCH(QStringList, killed);
    QFETCH(QStringList, instances);
    QTemporaryDir work;
    const QString root = work.filePath("root");
    const QString database = root + "/var/lib/dpkg";
    QVERIFY(QDir().mkpath(database + "/info") && QDir().mkpath(database + "/updates") && write_file(database + "/status", ""));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH", "/usr/sbin:/usr/bin:/sbin:/bin");
    environment.insert("DEBIAN_FRONTEND", "noninteractive");
    // Maintainer scripts run outside the root: they only kill.
    const auto dpkg = [&](const QStringList &arguments) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start("dpkg", QStringList{"--root=" + root, "--force-script-chrootless"} + arguments);
        process.waitForFinished(-1);
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0
                   ? QString()
                   : "failed: " + QString::fromUtf8(process.readAll());
    };
    QCOMPARE(dpkg({"--add-architecture", "i386"}), QString());
    if (!installed.isEmpty()) {
        const QStringList parts = installed.split(' ');
        const QString deb = killing_deb(work.path(), parts.mid(0, parts.size() > 4 ? 3 : parts.size()).join(' '),
                                        parts.size() > 4 ? parts.at(3) : QString(), parts.size() > 4 ? parts.at(4) : QString());
        QVERIFY(!deb.isEmpty());
        QCOMPARE(dpkg({"-i", deb}), QString());
    }
    const QString target = killed.size() > 2 ? killing_deb(work.path(), killed.at(1), killed.at(2), killed.at(3)) : killed.at(1);
    QVERIFY(!target.isEmpty());
    QVERIFY2(!dpkg({killed.at(0), target}).isEmpty(), "dpkg was not killed");
    const QStringList journal = QDir(database + "/updates").entryList({"[0-9][0-9][0-9][0-9]"}, QDir::Files);
    QVERIFY2(!journal.isEmpty(), "dpkg left no journal");

    QString dpkg_said;
    QString reader_said;
    const QStringList expected = dpkg_query_view(database, &dpkg_said);
    QCOMPARE(reader_view(database, &reader_said), expected);
    QList<Deb822Entry> entries;
    QVERIFY(Deb822Database::read(database + "/status", &entries, &reader_said));
    QStringList read;
    for (const Deb822Entry &entry : qAsConst(entries))
        read << (entry.architecture == "i386" || entry.multi_arch_same ? entry.name + ':' + entry.architecture : entry.name);
    read.sort();
    QCOMPARE(read, instances);
}

QTEST_GUILESS_MAIN(TestDeb822Database)
#include "tst_deb822database.moc"
