#include "task/backup/zetask_osbackup_p.h"

#include <QtTest>

using namespace zemo::osbackup;

// The parsers of the copy tools' output and the rule for extra paths and record entries;
// everything that runs the tools is in the sandbox test.
class TestZeTaskOsBackup : public QObject
{
    Q_OBJECT

private slots:
    void rsyncProgressLine_data();
    void rsyncProgressLine();
    void mksquashfsProgressLine_data();
    void mksquashfsProgressLine();
    void dryRunTransferredSize_data();
    void dryRunTransferredSize();
    void dryRunNewEntries_data();
    void dryRunNewEntries();
    void extraPathMustBePlainAndAbsolute_data();
    void extraPathMustBePlainAndAbsolute();
};

void TestZeTaskOsBackup::rsyncProgressLine_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<quint64>("needed");
    QTest::addColumn<QString>("line");
    QTest::newRow("last of several redraws")
        << QByteArray("          1,024   1%    0.00kB/s    0:00:00 (xfr#1, to-chk=2/4)\r         52,000  98%   49.59MB/s    "
                      "0:00:00 (xfr#3, to-chk=0/4)")
        << quint64(53000) << QStringLiteral("[98.11%] Backing up... (50.78KB / 51.76KB)");
    QTest::newRow("final line feed") << QByteArray("\r      2,048 100%    1.00MB/s    0:00:00 (xfr#2, to-chk=0/2)\n")
                                     << quint64(4096) << QStringLiteral("[50.00%] Backing up... (2.00KB / 4.00KB)");
    QTest::newRow("more done than measured") << QByteArray("      9,000 100%") << quint64(4096)
                                             << QStringLiteral("[100.00%] Backing up... (8.79KB / 4.00KB)");
    QTest::newRow("nothing measured") << QByteArray("          0   0%") << quint64(0)
                                      << QStringLiteral("[100.00%] Backing up... (0.00Byte / 0.00Byte)");
    QTest::newRow("no output yet") << QByteArray() << quint64(100) << QString();
    QTest::newRow("no counter") << QByteArray("sending incremental file list\n") << quint64(100) << QString();
}

void TestZeTaskOsBackup::rsyncProgressLine()
{
    QFETCH(QByteArray, output);
    QFETCH(quint64, needed);
    QFETCH(QString, line);
    QCOMPARE(rsync_progress_line(output, needed), line);
}

void TestZeTaskOsBackup::mksquashfsProgressLine_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QString>("line");
    QTest::newRow("half way") << QByteArray("[=========/          ] 1200/2400  50%") << QStringLiteral("[50.00%] Backing up... (1200 / 2400)");
    QTest::newRow("redraws with carriage returns")
        << QByteArray("\r[==   ] 10/40  25%\r[====|] 40/40 100%\n") << QStringLiteral("[100.00%] Backing up... (40 / 40)");
    QTest::newRow("zero total") << QByteArray("\r[=====|] 0/0 100%\n") << QStringLiteral("[100.00%] Backing up... (0 / 0)");
    QTest::newRow("no bar") << QByteArray("Parallel mksquashfs: Using 8 processors\n") << QString();
    QTest::newRow("not a count") << QByteArray("[===] 3/x 10%") << QString();
    QTest::newRow("empty") << QByteArray("\n\n") << QString();
}

void TestZeTaskOsBackup::mksquashfsProgressLine()
{
    QFETCH(QByteArray, output);
    QFETCH(QString, line);
    QCOMPARE(mksquashfs_progress_line(output), line);
}

void TestZeTaskOsBackup::dryRunTransferredSize_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<bool>("parsed");
    QTest::addColumn<quint64>("bytes");
    QTest::newRow("stats") << QByteArray("\nNumber of files: 4 (reg: 3, dir: 1)\nTotal file size: 2,048 bytes\n"
                                         "Total transferred file size: 1,024 bytes\nLiteral data: 0 bytes\n")
                           << true << quint64(1024);
    QTest::newRow("nothing to transfer") << QByteArray("Total transferred file size: 0 bytes\n") << true << quint64(0);
    QTest::newRow("line missing") << QByteArray("Total file size: 2,048 bytes\n") << false << quint64(0);
    QTest::newRow("not a number") << QByteArray("Total transferred file size: many bytes\n") << false << quint64(0);
}

void TestZeTaskOsBackup::dryRunTransferredSize()
{
    QFETCH(QByteArray, output);
    QFETCH(bool, parsed);
    QFETCH(quint64, bytes);
    quint64 value = 0;
    QCOMPARE(parse_rsync_transferred_size(output, value), parsed);
    if (parsed)
        QCOMPARE(value, bytes);
}

void TestZeTaskOsBackup::dryRunNewEntries_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<bool>("parsed");
    QTest::addColumn<quint64>("entries");
    // Unchanged regular files become hard links into the previous snapshot and take no inode.
    QTest::newRow("linked against a snapshot")
        << QByteArray("Number of files: 1,204 (reg: 1,000, dir: 200, link: 4)\nNumber of created files: 0\n"
                      "Number of regular files transferred: 12\nTotal transferred file size: 1,024 bytes\n")
        << true << quint64(216);
    QTest::newRow("first snapshot") << QByteArray("Number of files: 7 (reg: 3, dir: 4)\nNumber of regular files transferred: 3\n")
                                    << true << quint64(7);
    QTest::newRow("directories only") << QByteArray("Number of files: 2 (dir: 2)\nNumber of regular files transferred: 0\n")
                                      << true << quint64(2);
    QTest::newRow("transfer count missing") << QByteArray("Number of files: 7 (reg: 3, dir: 4)\n") << false << quint64(0);
    QTest::newRow("more regular files than files") << QByteArray("Number of files: 2 (reg: 3)\nNumber of regular files transferred: 0\n")
                                                   << false << quint64(0);
}

void TestZeTaskOsBackup::dryRunNewEntries()
{
    QFETCH(QByteArray, output);
    QFETCH(bool, parsed);
    QFETCH(quint64, entries);
    quint64 value = 0;
    QCOMPARE(parse_rsync_new_entries(output, value), parsed);
    if (parsed)
        QCOMPARE(value, entries);
}

void TestZeTaskOsBackup::extraPathMustBePlainAndAbsolute_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("absolute") << QStringLiteral("/srv/data") << true;
    QTest::newRow("trailing blanks kept") << QStringLiteral("/srv/data  ") << true;
    QTest::newRow("with a blank") << QStringLiteral("/srv/my data/") << true;
    QTest::newRow("leading blank") << QStringLiteral(" /srv/data") << false;
    QTest::newRow("relative") << QStringLiteral("srv/data") << false;
    QTest::newRow("option") << QStringLiteral("-e") << false;
    QTest::newRow("climbs out") << QStringLiteral("/srv/../etc/shadow") << false;
    QTest::newRow("two lines") << QStringLiteral("/srv/data\n/etc") << false;
    QTest::newRow("dots in a name") << QStringLiteral("/srv/..data") << true;
    QTest::newRow("line break before a slash") << QStringLiteral("/srv/x\n/") << false;
    QTest::newRow("tab") << QStringLiteral("/srv/x\ty") << false;
    QTest::newRow("dot segment") << QStringLiteral("/srv/./data") << false;
    QTest::newRow("doubled slash") << QStringLiteral("/srv//data") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("root") << QStringLiteral("/") << true;
}

void TestZeTaskOsBackup::extraPathMustBePlainAndAbsolute()
{
    QFETCH(QString, path);
    QFETCH(bool, accepted);
    QCOMPARE(is_acceptable_extra_path(path), accepted);
    // The whole system is never a source: its restore would delete whatever the backup lacks.
    QCOMPARE(is_acceptable_include(path), accepted && path != "/");
}

QTEST_GUILESS_MAIN(TestZeTaskOsBackup)
#include "tst_zetask_osbackup.moc"
