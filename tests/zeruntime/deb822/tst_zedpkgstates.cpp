#include "deb822/zedpkgstates.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestZeDpkgStates : public QObject
{
    Q_OBJECT

private slots:
    void readsTheDatabaseAsDpkgQueryShowsIt();
    void databaseThatCannotBeReadIsNamedAsTheCause();
};

namespace {

bool write_file(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

QByteArray record(const char *package, const char *status, const char *architecture, const char *version,
                  const char *more = "")
{
    return QByteArray("Package: ") + package + "\nStatus: " + status + "\nPriority: optional\nMaintainer: Tests <tests@example.org>\nArchitecture: " + architecture
           + "\n" + more + "Version: " + version + "\nDescription: a package\n a second line: not a field\n .\n";
}

}

// The states come from dpkg's files, journal included, exactly as dpkg-query lists them: a
// killed dpkg leaves its latest changes in updates/, and the ending after it must see them.
void TestZeDpkgStates::readsTheDatabaseAsDpkgQueryShowsIt()
{
    QTemporaryDir database;
    QVERIFY(database.isValid());
    QVERIFY(QDir(database.path()).mkpath(QStringLiteral("updates")));
    QProcess arch;
    arch.start(QStringLiteral("dpkg"), { QStringLiteral("--print-architecture") });
    QVERIFY(arch.waitForFinished(-1));
    const QByteArray own = arch.readAllStandardOutput().trimmed();
    QVERIFY(!own.isEmpty());
    const QByteArray foreign = own == "i386" ? "armhf" : "i386";
    const QByteArray status = record("zs-same", "install ok installed", own, "1.0", "Multi-Arch: same\n") + "\n"
                              + record("zs-foreign", "install ok installed", foreign, "1:2.0-1") + "\n"
                              + record("zs-all", "hold ok installed", "all", "3.0") + "\n"
                              + record("zs-conf", "install ok config-files", own, "1.0") + "\n"
                              + record("zs-gone", "purge ok not-installed", own, "1.0") + "\n"
                              + record("zs-broken", "install reinstreq half-configured", own, "1.0") + "\n"
                              + record("zs-journal", "install ok installed", own, "1.0") + "\n";
    QVERIFY(write_file(database.filePath(QStringLiteral("status")), status));
    QVERIFY(write_file(database.filePath(QStringLiteral("updates/0000")),
                       record("zs-journal", "install ok unpacked", own, "2.0") + "\n"
                           + record("zs-new", "install reinstreq half-installed", own, "1.0")));
    QVERIFY(write_file(database.filePath(QStringLiteral("updates/0001")),
                       record("zs-journal", "install ok half-configured", own, "2.0", "Config-Version: 1.0\n")));
    QVERIFY(write_file(database.filePath(QStringLiteral("updates/tmp.i")), "Package: zs-torn\nStatus: install ok inst"));

    const auto compare = [&database](const QString &case_name) {
        QProcess query;
        query.start(QStringLiteral("dpkg-query"),
                    { QStringLiteral("--admindir=") + database.path(), QStringLiteral("-W"),
                      QStringLiteral("-f=${Package}:${Architecture} ${binary:Package} ${Version} ${db:Status-Want} "
                                     "${db:Status-Eflag} ${db:Status-Status} ${Config-Version}\n") });
        query.waitForFinished(-1);
        QStringList expected = QString::fromUtf8(query.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        expected.sort();
        zemo::ZeDpkgStates states;
        QString error;
        const bool read = states.read_database(database.path(), &error);
        QStringList lines;
        for (auto it = states.states().cbegin(); it != states.states().cend(); ++it)
            lines << QStringList{ it.key(), it->shown, it->version, it->selection, it->error_flag, it->status, it->config_version }
                         .join(QLatin1Char(' '));
        lines.sort();
        if (query.exitCode() != 0 || !read || lines != expected || expected.size() != 7)
            return QStringLiteral("%1: dpkg-query (%2):\n%3\nread (%4):\n%5")
                .arg(case_name, QString::fromUtf8(query.readAllStandardError()), expected.join(QLatin1Char('\n')), error,
                     lines.join(QLatin1Char('\n')));
        return QString();
    };
    QString differs = compare(QStringLiteral("journal"));
    QVERIFY2(differs.isEmpty(), qPrintable(differs));

    // A trigger activated outside dpkg's runs makes its watcher pending before dpkg runs again.
    QVERIFY(QDir(database.path()).mkpath(QStringLiteral("triggers")));
    QVERIFY(write_file(database.filePath(QStringLiteral("triggers/zs-trigger")), "zs-all\n"));
    QVERIFY(write_file(database.filePath(QStringLiteral("triggers/Unincorp")), "zs-trigger -\n"));
    differs = compare(QStringLiteral("pending trigger"));
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
    zemo::ZeDpkgStates states;
    QVERIFY(states.read_database(database.path(), nullptr));
    QCOMPARE(states.states().value(QStringLiteral("zs-all:all")).status, QStringLiteral("triggers-pending"));
}

// A database gone or unreadable (a system half restored): the reading fails with the cause,
// never with an empty text that ends a message "could not be read: ."
void TestZeDpkgStates::databaseThatCannotBeReadIsNamedAsTheCause()
{
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    zemo::ZeDpkgStates states;
    states.insert(QStringLiteral("x:amd64"), {});
    QString error;
    QVERIFY(!states.read_database(empty.path(), &error));
    QVERIFY2(error.contains(QStringLiteral("status")), qPrintable(error));
    QVERIFY(states.is_empty());
}

QTEST_GUILESS_MAIN(TestZeDpkgStates)
#include "tst_zedpkgstates.moc"
