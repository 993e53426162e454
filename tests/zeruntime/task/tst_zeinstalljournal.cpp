#include "task/zeinstalljournal.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using zemo::ZeInstallJournal;

namespace {

ZeInstallJournal::Entry entry(const QString &id, const QString &installed, ZeInstallJournal::Stage stage = ZeInstallJournal::Stage::BackedUp)
{
    ZeInstallJournal::Entry made;
    made.id = id;
    made.stage = stage;
    made.backup = QStringLiteral("/backup/zemo-snapshots/{%1}/data").arg(id);
    made.record.values = {{"name", "Patch " + id.left(4)}, {"uuid", "u-" + id.left(4)}, {"installdatetime", installed}};
    return made;
}

mode_t mode_of(const QString &path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

const QString first = QStringLiteral("11111111-1111-4111-8111-111111111111");
const QString second = QStringLiteral("22222222-2222-4222-8222-222222222222");

}

// The record of unfinished installations in a private directory: what a rollback after a crash
// reads, and so what nobody but root may have written.
class TestZeInstallJournal : public QObject
{
    Q_OBJECT

private slots:
    void entriesReadBackInInstallationOrder();
    void onlyRootsOwnEntriesCount_data();
    void onlyRootsOwnEntriesCount();
    void restorableLeavesOutWhatTheHistoryHolds_data();
    void restorableLeavesOutWhatTheHistoryHolds();
};

void TestZeInstallJournal::entriesReadBackInInstallationOrder()
{
    QTemporaryDir base;
    const ZeInstallJournal journal(base.filePath("unfinished"));
    QVERIFY(journal.write(entry(second, "2026-02-01 00:00:00.000")));
    QVERIFY(journal.write(entry(first, "2026-01-01 00:00:00.000", ZeInstallJournal::Stage::BackingUp)));
    QCOMPARE(mode_of(journal.directory()), mode_t(0700));
    QCOMPARE(mode_of(journal.directory() + "/" + first + ".json"), mode_t(0600));

    const QList<ZeInstallJournal::Entry> entries = journal.entries();
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries[0].id, first);
    QCOMPARE(entries[0].stage, ZeInstallJournal::Stage::BackingUp);
    QVERIFY(!entries[0].has_way_back());
    QCOMPARE(entries[1].backup, entry(second, QString()).backup);
    QCOMPARE(entries[1].record.values.value("uuid"), QStringLiteral("u-2222"));
    QVERIFY(entries[1].has_way_back());
    // This process wrote them and still runs: neither is interrupted.
    QCOMPARE(entries[1].pid, qint64(getpid()));
    QVERIFY(entries[1].installer_runs());
    QVERIFY(journal.interrupted().isEmpty());

    QVERIFY(journal.remove(first));
    QVERIFY(journal.remove(first));
    QCOMPARE(journal.entries().size(), 1);
}

void TestZeInstallJournal::onlyRootsOwnEntriesCount_data()
{
    QTest::addColumn<QString>("planting");
    QTest::newRow("entry anyone may write") << "chmod 0666 \"$1/$2.json\"";
    QTest::newRow("entry of another user") << "chown nobody \"$1/$2.json\"";
    QTest::newRow("directory anyone may write") << "chmod 0777 \"$1\"";
    QTest::newRow("directory that is a link") << "mv \"$1\" \"$1.real\" && ln -s \"$1.real\" \"$1\"";
    QTest::newRow("entry under another name") << "mv \"$1/$2.json\" \"$1/33333333-3333-4333-8333-333333333333.json\"";
    QTest::newRow("damaged entry") << "printf '{\"stage\": ' > \"$1/$2.json\"";
}

// A restore runs as root from the path an entry names: an entry someone else could have
// written, or one that is not an entry at all, is passed over.
void TestZeInstallJournal::onlyRootsOwnEntriesCount()
{
    QFETCH(QString, planting);
    QTemporaryDir base;
    const ZeInstallJournal journal(base.filePath("unfinished"));
    QVERIFY(journal.write(entry(first, "2026-01-01 00:00:00.000")));
    QCOMPARE(journal.entries().size(), 1);
    QCOMPARE(QProcess::execute("sh", {"-c", planting, "-", journal.directory(), first}), 0);
    QCOMPARE(journal.entries().size(), 0);
}

void TestZeInstallJournal::restorableLeavesOutWhatTheHistoryHolds_data()
{
    QTest::addColumn<QString>("recorded_uuid");
    QTest::addColumn<QString>("recorded_time");
    QTest::addColumn<bool>("restorable");
    QTest::newRow("the patch installed before") << "u-1111" << "2026-01-01 00:00:00.000" << true;
    QTest::newRow("another patch installed at the same time") << "u-9999" << "2026-02-01 00:00:00.000" << true;
    // Cut short once the history held it: the history's record is its way back, the one whose
    // restore the history records.
    QTest::newRow("the interrupted installation itself") << "u-1111" << "2026-02-01 00:00:00.000" << false;
    QTest::newRow("the patch installed again since") << "u-1111" << "2026-03-01 00:00:00.000" << false;
}

// The interrupted installations a restore may take the system back from, given the history's
// installed patches.
void TestZeInstallJournal::restorableLeavesOutWhatTheHistoryHolds()
{
    QFETCH(QString, recorded_uuid);
    QFETCH(QString, recorded_time);
    QFETCH(bool, restorable);
    QTemporaryDir base;
    const ZeInstallJournal journal(base.filePath("unfinished"));
    QVERIFY(journal.write(entry(first, "2026-02-01 00:00:00.000")));
    // As a killed installer leaves it: no process started when the entry says.
    const QString unstamping = R"(sed -i 's/"start_time": "[0-9]*"/"start_time": "0"/' "$1/$2.json")";
    QCOMPARE(QProcess::execute("sh", {"-c", unstamping, "-", journal.directory(), first}), 0);
    QCOMPARE(journal.interrupted().size(), 1);

    zemo::ZeHistoryUnitData installed;
    installed.action = zemo::ZeMetaType::HAT_InstallByZemo;
    installed.values = {{"uuid", recorded_uuid}, {"installdatetime", recorded_time}};
    QCOMPARE(journal.restorable({installed}).size(), restorable ? 1 : 0);
}

QTEST_GUILESS_MAIN(TestZeInstallJournal)
#include "tst_zeinstalljournal.moc"
