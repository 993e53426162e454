#include "support/scriptedtask.h"
#include "model/zehistory.h"
#include "support/zesyncrecorder.h"
#include "support/zetimerwait.h"

#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace zemo;

// The installed-patch history: its text format, shared with the older patcher, and the object
// that keeps a history file. Every case here works on a file in a private temporary directory;
// the process-wide history over the system's file is tested in the sandbox.
class TestZeHistory : public QObject
{
    Q_OBJECT

private slots:
    void fileIsDividedAtOpeningLines_data();
    void fileIsDividedAtOpeningLines();
    void recordParsing_data();
    void recordParsing();
    void recordText_data();
    void recordText();
    void multiLineValueSurvives();
    void valuesReadBackAsWritten_data();
    void valuesReadBackAsWritten();
    void otherProgramsRecordsKeepTheirBytes();
    void installedPatches_data();
    void installedPatches();
    void commitKeepsOlderRecordsUnchanged();
    void interruptedRollbackIsRecordedUnlessAnEarlierInstallationStands_data();
    void interruptedRollbackIsRecordedUnlessAnEarlierInstallationStands();
    void removeFindsTheRecordOfTheSameInstallation_data();
    void removeFindsTheRecordOfTheSameInstallation();
    void failedWriteKeepsTheFile();
    void writeThatCannotBeSyncedIsTakenBack();
    void rewriteWaitsForNoOtherWriter();
    void nulInAValueCostsNoRecord();
    void concurrentCommitsAllLand();
    void watcherSeesChangesAndRemoval();

private:
    QString write_history(const QByteArray &content);
    QTemporaryDir m_dir;
};

namespace {

using Values = QMap<QString, QString>;

ZeHistoryUnitData unit(ZeMetaType::HistoryAction action, const Values &values)
{
    ZeHistoryUnitData unit;
    unit.action = action;
    unit.values = values;
    return unit;
}

Values changed(Values values, const Values &changes)
{
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        values.insert(it.key(), it.value());
    return values;
}

ZeHistoryUnitData parsed(const QString &record)
{
    ZeHistoryUnitData unit;
    history_unit_from_text(unit, record);
    return unit;
}

const char *const lock_holder_variable = "ZE_TEST_HOLD_HISTORY_LOCK";

// Two records of the older patcher around one of this system's.
const QByteArray mixed_file = "[update]\n"
                              "patch=kernel-fix\n"
                              "md5sum=aa11\n"
                              "version=1.0\n"
                              "type=BAT_SecurityFixPatch\n"
                              "datetime=2023-01-02 10:00:00\n"
                              "modules=core,extra\n"
                              "failed=\n"
                              "whatsnew=First line\n"
                              " second line\n"
                              " .\n"
                              " fourth line\n"
                              "\n"
                              "name=zemo-patch\n"
                              "version=2.0\n"
                              "uuid=6f1c8f4e-1c2a-4a4e-9a57-0e7f3b9d2c11\n"
                              "type=BAT_SecurityFixPatch\n"
                              "installdatetime=2024-05-17T08:30:15\n"
                              "whatsnew=Fixes\n"
                              "\n"
                              "[rollback]\n"
                              "patch=kernel-fix\n"
                              "md5sum=aa11\n"
                              "version=1.0\n"
                              "datetime_install=2023-01-02 10:00:00\n"
                              "datetime_restore=2023-02-01 09:00:00\n"
                              "modules=core,extra\n"
                              "failed=\n";

}

QString TestZeHistory::write_history(const QByteArray &content)
{
    static int count = 0;
    const QString path = m_dir.filePath(QStringLiteral("patchinfo%1").arg(++count));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write the fixture %s", qPrintable(path));
    return path;
}

void TestZeHistory::fileIsDividedAtOpeningLines_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("records");
    QTest::newRow("stray line dropped")
        << QByteArray("stray\nname=a\nversion=1\n\n[update]\npatch=p\n")
        << QStringList{"name=a\nversion=1\n", "[update]\npatch=p\n"};
    QTest::newRow("no blank line between records")
        << QByteArray("[rollback]\npatch=p\nname=a\n") << QStringList{"[rollback]\npatch=p\n", "name=a\n"};
    QTest::newRow("header with a tail still opens")
        << QByteArray("name=a\n[update]extra\npatch=p") << QStringList{"name=a\n", "[update]extra\npatch=p\n"};
    QTest::newRow("surrounding white space and blank runs")
        << QByteArray("\n\n  \t\nname=a\n\n\n\n[extension]\n\n") << QStringList{"name=a\n", "[extension]\n"};
    QTest::newRow("content ends at a NUL byte")
        << QByteArray("name=a\nversion=1\n\0name=b\n", 25) << QStringList{"name=a\nversion=1\n"};
    QTest::newRow("headers are case-sensitive") << QByteArray("name=a\n[Update]\nName=b\n") << QStringList{"name=a\n[Update]\nName=b\n"};
}

void TestZeHistory::fileIsDividedAtOpeningLines()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, records);
    ZeHistory history(write_history(content));
    // The record texts are not public; their parsed form and re-written text show them.
    QCOMPARE(history.units().size(), records.size());
    for (int i = 0; i < records.size(); ++i)
        QCOMPARE(history.units().at(i), parsed(records.at(i)));
}

void TestZeHistory::recordParsing_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<int>("action");
    QTest::addColumn<Values>("values");
    QTest::newRow("older update with what's new")
        << "[update]\npatch=p\nwhatsnew=first\n second\n .\n third\n" << int(ZeMetaType::HAT_InstallByZaredaver)
        << Values{{"patch", "p"}, {"type", "BAT_SecurityFixPatch"}, {"whatsnew", "first\nsecond\n\nthird"}};
    QTest::newRow("older extension") << "[extension]\npatch=p\n" << int(ZeMetaType::HAT_InstallByZaredaver)
                                     << Values{{"patch", "p"}, {"type", "BAT_FeatureExtensionPacks"}};
    QTest::newRow("older rollback") << "[rollback]\npatch=p\n" << int(ZeMetaType::HAT_RestoreByZaredaver)
                                    << Values{{"patch", "p"}};
    QTest::newRow("own install") << "name=n\ninstalldatetime=t\n" << int(ZeMetaType::HAT_InstallByZemo)
                                 << Values{{"name", "n"}, {"installdatetime", "t"}};
    QTest::newRow("own restore under an update header")
        << "[update]\nname=n\ninstalldatetime=t\nrollbackdatetime=r\n" << int(ZeMetaType::HAT_RestoreByZemo)
        << Values{{"name", "n"}, {"installdatetime", "t"}, {"rollbackdatetime", "r"}, {"type", "BAT_SecurityFixPatch"}};
    QTest::newRow("odd lines") << "name = spaced = value \nlonely\nwhatsnew\n continued\nname=again\n"
                               << int(ZeMetaType::HAT_InstallByZemo)
                               << Values{{"name", "again"}, {"lonely", ""}, {"whatsnew", "\ncontinued"}};
    QTest::newRow("continuation without what's new") << "name=n\n more\n" << int(ZeMetaType::HAT_InstallByZemo)
                                                     << Values{{"name", "n"}, {"whatsnew", "\nmore"}};
}

void TestZeHistory::recordParsing()
{
    QFETCH(QString, record);
    QFETCH(int, action);
    QFETCH(Values, values);
    ZeHistoryUnitData unit;
    unit.values.insert(QStringLiteral("stale"), QStringLiteral("x"));
    history_unit_from_text(unit, record);
    QCOMPARE(int(unit.action), action);
    QCOMPARE(unit.values, values);
}

void TestZeHistory::recordText_data()
{
    QTest::addColumn<ZeHistoryUnitData>("unit");
    QTest::addColumn<QString>("text");
    QTest::newRow("own install with only a name")
        << unit(ZeMetaType::HAT_InstallByZemo, {{"name", "n"}, {"extra", "not written"}})
        << "name=n\nversion=\nuuid=\ntype=\nformat=\nsize=\npublishdatetime=\ninstalldatetime=\nbackupsavepath=\n"
           "logsavepath=\nreportsavepath=\nlasterror=\nwhatsnew=";
    QTest::newRow("older update")
        << unit(ZeMetaType::HAT_InstallByZaredaver, {{"patch", "p"}, {"type", "BAT_SecurityFixPatch"}, {"whatsnew", "a\n\nb"}})
        << "[update]\npatch=p\nmd5sum=\nversion=\ntype=BAT_SecurityFixPatch\ndatetime=\nmodules=\nfailed=\nwhatsnew=a\n .\n b";
    QTest::newRow("older install of unknown kind has no header")
        << unit(ZeMetaType::HAT_InstallByZaredaver, {{"type", "other"}})
        << "patch=\nmd5sum=\nversion=\ntype=other\ndatetime=\nmodules=\nfailed=\nwhatsnew=";
    QTest::newRow("older rollback") << unit(ZeMetaType::HAT_RestoreByZaredaver, {})
                                    << "[rollback]\npatch=\nmd5sum=\nversion=\ndatetime_install=\ndatetime_restore=\nmodules=\nfailed=";
    QTest::newRow("action outside the enumeration") << unit(ZeMetaType::HistoryAction(9), {{"name", "n"}}) << "";
}

void TestZeHistory::recordText()
{
    QFETCH(ZeHistoryUnitData, unit);
    QFETCH(QString, text);
    QCOMPARE(history_unit_to_text(unit), text);
}

void TestZeHistory::multiLineValueSurvives()
{
    const QString whatsnew = QStringLiteral("Security fixes\nfor the kernel\n\n[update]\nname=injected");
    const ZeHistoryUnitData written = unit(ZeMetaType::HAT_InstallByZemo, {{"name", "n"}, {"installdatetime", "t"}, {"whatsnew", whatsnew}});
    ZeHistory history(write_history(mixed_file));
    QVERIFY(history.commit(written));
    // A value line can neither open a record nor set a key of its own.
    QCOMPARE(history.units().size(), 4);
    QCOMPARE(history.units().last().values.value(QStringLiteral("whatsnew")), whatsnew);
    QCOMPARE(history.units().last().values.value(QStringLiteral("name")), QStringLiteral("n"));
}

void TestZeHistory::valuesReadBackAsWritten_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("read");
    QTest::newRow("line feeds in a name") << "name" << "A\nversion=9\n[update]" << "A version=9 [update]";
    QTest::newRow("carriage returns in a version") << "version" << "1.0\r\n\rbeta" << "1.0  beta";
    QTest::newRow("blanks around a uuid") << "uuid" << " u1\n" << "u1";
    QTest::newRow("full stop line in what's new") << "whatsnew" << "first\n.\nlast" << "first\n.\nlast";
    QTest::newRow("full stops and empty lines in what's new") << "whatsnew" << ".\n.\n\n.\n" << ".\n.\n\n.\n";
}

// A record is read back with the values that its text shows: a single-line value never spills
// into what's new, and what's new keeps every line.
void TestZeHistory::valuesReadBackAsWritten()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, read);
    const QString path = write_history(mixed_file);
    Values values{{"name", "n"}, {"version", "2.1"}, {"uuid", "u9"}, {"type", "BAT_SecurityFixPatch"},
                  {"installdatetime", "t"}, {"whatsnew", "news"}};
    values.insert(key, value);
    ZeHistory history(path);
    QVERIFY(history.commit(unit(ZeMetaType::HAT_InstallByZemo, values)));

    ZeHistory reread(path);
    QCOMPARE(reread.units().size(), 4);
    const Values back = reread.units().last().values;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        QCOMPARE(back.value(it.key()), it.key() == key ? read : it.value());
    QCOMPARE(reread.installed_patches().last().values.value(QStringLiteral("uuid")), values.value(QStringLiteral("uuid")).trimmed());
}

// The older patcher's records need not be UTF-8; a rewrite by this system changes none of
// their bytes.
void TestZeHistory::otherProgramsRecordsKeepTheirBytes()
{
    const QByteArray latin1_record = "[update]\npatch=caf\xe9\nmd5sum=aa11\nwhatsnew=r\xe9sum\xe9\n \xff\xfe\n";
    const QString path = write_history(latin1_record + "\n" + mixed_file);
    ZeHistory history(path);
    const ZeHistoryUnitData added = unit(ZeMetaType::HAT_InstallByZemo, {{"name", QStringLiteral("caf\u00e9")}, {"installdatetime", "t"}});
    QVERIFY(history.commit(added));
    QVERIFY(history.remove(history.units().last()));
    QVERIFY(history.commit(added));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    QVERIFY2(written.startsWith(latin1_record), written.constData());
    QVERIFY(written.contains("name=caf\xc3\xa9\n"));
    QCOMPARE(written.count("name=caf"), 1);
}

void TestZeHistory::installedPatches_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("restore by uuid drops the install")
        << QByteArray("name=a\nuuid=u1\ntype=BAT_SecurityFixPatch\ninstalldatetime=t\n"
                      "name=a\nuuid=u1\ntype=BAT_SecurityFixPatch\ninstalldatetime=t\nrollbackdatetime=r\n")
        << QStringList();
    QTest::newRow("reinstall keeps the later one at its place")
        << QByteArray("name=a\nuuid=u1\ntype=BAT_SecurityFixPatch\ninstalldatetime=t1\n"
                      "name=b\nuuid=u2\ntype=BAT_SecurityFixPatch\ninstalldatetime=t\n"
                      "name=a2\nuuid=u1\ntype=BAT_SecurityFixPatch\ninstalldatetime=t2\n")
        << QStringList{"b", "a2"};
    QTest::newRow("rollback without type is skipped")
        << QByteArray("[update]\npatch=p\nmd5sum=m1\n[rollback]\npatch=p\nmd5sum=m1\n") << QStringList{"p"};
    QTest::newRow("older records: update, then rollback typed by the restore")
        << mixed_file << QStringList{"kernel-fix", "zemo-patch"};
    QTest::newRow("older update rolled back by this system, same md5sum")
        << QByteArray("[update]\npatch=p\nmd5sum=m1\ndatetime=d\n"
                      "name=p\nmd5sum=m1\ntype=BAT_SecurityFixPatch\ninstalldatetime=d\nrollbackdatetime=r\n")
        << QStringList();
    QTest::newRow("extensions are not listed")
        << QByteArray("[extension]\npatch=e\nmd5sum=m2\nname=c\ntype=BAT_FeatureExtensionPacks\ninstalldatetime=t\n") << QStringList();
}

void TestZeHistory::installedPatches()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, names);
    ZeHistory history(write_history(content));
    QStringList found;
    const ZeHistoryMimeData installed = history.installed_patches();
    for (const ZeHistoryUnitData &unit : installed)
        found.append(unit.values.value(QStringLiteral("name"), unit.values.value(QStringLiteral("patch"))));
    QCOMPARE(found, names);
}

void TestZeHistory::commitKeepsOlderRecordsUnchanged()
{
    const QString path = write_history(mixed_file);
    ZeHistory history(path);
    const ZeHistoryMimeData before = history.units();
    QCOMPARE(before.size(), 3);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);

    const ZeHistoryUnitData added = unit(ZeMetaType::HAT_InstallByZemo,
                                         {{"name", "new"}, {"uuid", "u9"}, {"type", "BAT_SecurityFixPatch"}, {"installdatetime", "t"}});
    QSignalSpy changed(&history, &ZeHistory::history_changed);
    QVERIFY(history.commit(added));
    QCOMPARE(changed.count(), 1);
    const ZeHistoryMimeData after = history.units();
    QCOMPARE(after.mid(0, 3), before);
    QCOMPARE(after.last().values.value(QStringLiteral("name")), QStringLiteral("new"));
    QCOMPARE(QFile::permissions(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                           | QFileDevice::ReadUser | QFileDevice::WriteUser);

    // Another reader of the file sees the older patcher's lines exactly as they were.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    for (const QByteArray &line : mixed_file.split('\n'))
        QVERIFY2(written.contains(line + '\n'), line.constData());
    QVERIFY(!QFile::exists(path + QStringLiteral(".lock")));

    QVERIFY(history.remove(after.last()));
    QCOMPARE(history.units(), before);
    ZeHistory reread(path);
    QCOMPARE(reread.units(), before);
}

// The rollback of an installation interrupted before its record makes the patch read as rolled
// back, unless an earlier installation of it still stands: that one stays the installed one.
void TestZeHistory::interruptedRollbackIsRecordedUnlessAnEarlierInstallationStands_data()
{
    const Values earlier{{"name", "zemo-patch"}, {"uuid", "u1"}, {"type", "BAT_SecurityFixPatch"}, {"installdatetime", "2024-01-01"}};
    QTest::addColumn<ZeHistoryMimeData>("records");
    QTest::addColumn<bool>("recorded");
    QTest::newRow("no earlier installation") << ZeHistoryMimeData() << true;
    QTest::newRow("an earlier installation stands") << ZeHistoryMimeData{unit(ZeMetaType::HAT_InstallByZemo, earlier)} << false;
    QTest::newRow("an earlier installation was rolled back")
        << ZeHistoryMimeData{unit(ZeMetaType::HAT_InstallByZemo, earlier), unit(ZeMetaType::HAT_RestoreByZemo, earlier)} << true;
}

void TestZeHistory::interruptedRollbackIsRecordedUnlessAnEarlierInstallationStands()
{
    QFETCH(ZeHistoryMimeData, records);
    QFETCH(bool, recorded);
    ZeHistory history(write_history(QByteArray()));
    for (const ZeHistoryUnitData &record : qAsConst(records))
        QVERIFY(history.commit(record));
    const ZeHistoryUnitData interrupted = unit(
        ZeMetaType::HAT_InstallByZemo, {{"name", "zemo-patch"}, {"uuid", "u1"}, {"type", "BAT_SecurityFixPatch"}, {"installdatetime", "2024-02-02"}});
    ScriptedTask restore(QStringLiteral("OsBackup"));

    const ZeHistoryMimeData before = history.units();
    QVERIFY(history.commit_interrupted_rollback(interrupted, restore));
    const ZeHistoryMimeData after = history.units();
    QCOMPARE(after.mid(0, before.size()), before);
    QCOMPARE(after.size(), before.size() + (recorded ? 1 : 0));
    if (recorded) {
        QCOMPARE(int(after.last().action), int(ZeMetaType::HAT_RestoreByZemo));
        QCOMPARE(after.last().values.value(QStringLiteral("installdatetime")), QStringLiteral("2024-02-02"));
    }
    ZeHistoryUnitData installed;
    QCOMPARE(history.find_installed_patch(QStringLiteral("u1"), installed), !recorded);
}

void TestZeHistory::removeFindsTheRecordOfTheSameInstallation_data()
{
    const Values installed{{"name", "n"}, {"uuid", "u1"}, {"type", "BAT_SecurityFixPatch"}, {"installdatetime", "t1"}};
    QTest::addColumn<Values>("committed");
    QTest::addColumn<Values>("removed");
    QTest::addColumn<bool>("found");
    QTest::newRow("what's new ending in a blank, last in the file")
        << changed(installed, {{"whatsnew", "Fixes "}}) << changed(installed, {{"whatsnew", "Fixes "}}) << true;
    QTest::newRow("the same installation with other texts")
        << installed << changed(installed, {{"name", "renamed"}, {"whatsnew", "other"}}) << true;
    QTest::newRow("another installation of the same patch")
        << installed << changed(installed, {{"installdatetime", "t2"}}) << false;
    QTest::newRow("a unit without identity") << installed << Values{{"name", "n"}} << false;
    QTest::newRow("a record without identity") << Values{{"name", "n"}} << Values{{"name", "other"}} << false;
}

// A record is removed when it is the unit's installation, however the file gave its texts back;
// a removal that finds nothing says so and leaves the file as it was.
void TestZeHistory::removeFindsTheRecordOfTheSameInstallation()
{
    QFETCH(Values, committed);
    QFETCH(Values, removed);
    QFETCH(bool, found);
    const QString path = write_history(mixed_file);
    ZeHistory history(path);
    const ZeHistoryMimeData before = history.units();
    QVERIFY(history.commit(unit(ZeMetaType::HAT_InstallByZemo, committed)));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    file.close();

    QCOMPARE(history.remove(unit(ZeMetaType::HAT_InstallByZemo, removed)), found);
    ZeHistory reread(path);
    if (found) {
        QCOMPARE(reread.units(), before);
        return;
    }
    QCOMPARE(reread.units().size(), before.size() + 1);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), written);
    QVERIFY(!history.last_error().first.isEmpty());
    QVERIFY(history.last_error().second.contains(QLatin1String("nothing was removed")));
}

void TestZeHistory::failedWriteKeepsTheFile()
{
    ZeHistory history(m_dir.filePath(QStringLiteral("missing/patchinfo")));
    QVERIFY(history.last_error().first.isNull());
    QVERIFY(!history.commit(unit(ZeMetaType::HAT_InstallByZemo, {{"name", "n"}})));
    QVERIFY(history.units().isEmpty());
    QVERIFY(!history.last_error().first.isEmpty());
    QVERIFY(history.last_error().second.startsWith(QLatin1String("Unable to open the .patchinfo file for writing.")));
}

// A record the disk may lose is no record: the installation that wrote it goes on as if it
// failed (and rolls back), so the file must not keep it either.
void TestZeHistory::writeThatCannotBeSyncedIsTakenBack()
{
    const QString path = write_history(mixed_file);
    ZeHistory history(path);
    const ZeHistoryMimeData before = history.units();
    ZeSyncRecorder syncs;
    syncs.fail_directories();
    QVERIFY(!history.commit(unit(ZeMetaType::HAT_InstallByZemo, {{"name", "new"}, {"uuid", "u9"}, {"installdatetime", "t"}})));
    QCOMPARE(history.last_error().first, qt_error_string(EIO));
    QCOMPARE(history.units(), before);
    QCOMPARE(ZeHistory(path).units(), before);
}

// Readers of the file stop at its first NUL byte, so one that came with a patch's text would
// hide every line after it from the next rewrite.
// Another writer holds the file's lock for as long as it takes: writing anyway would lose its
// records, so the rewrite gives up and the file keeps every byte.
void TestZeHistory::rewriteWaitsForNoOtherWriter()
{
    const QString path = write_history(mixed_file);
    ZeHistory history(path);
    QProcess holder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(lock_holder_variable), path + QStringLiteral(".lock"));
    holder.setProcessEnvironment(environment);
    holder.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(holder.waitForReadyRead(10000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("held"));

    const bool committed = history.commit(unit(ZeMetaType::HAT_InstallByZemo, {{"name", "late"}, {"uuid", "u5"}}));
    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(10000));
    QVERIFY(!committed);
    QVERIFY(!history.last_error().second.isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), mixed_file);
    QCOMPARE(history.units().size(), 3);
}

void TestZeHistory::nulInAValueCostsNoRecord()
{
    const QString path = write_history(mixed_file);
    ZeHistory history(path);
    const QString name = QStringLiteral("bad") + QChar(0) + QStringLiteral("name");
    const QString whatsnew = QStringLiteral("one") + QChar(0) + QStringLiteral("\ntwo");
    QVERIFY(history.commit(unit(ZeMetaType::HAT_InstallByZemo, {{"name", name},
                                                                 {"uuid", "u1"},
                                                                 {"type", "BAT_SecurityFixPatch"},
                                                                 {"installdatetime", "t1"},
                                                                 {"whatsnew", whatsnew}})));
    QVERIFY(history.commit(unit(ZeMetaType::HAT_InstallByZemo, {{"name", "next"}, {"uuid", "u2"}, {"installdatetime", "t2"}})));

    ZeHistory reread(path);
    const ZeHistoryMimeData units = reread.units();
    QCOMPARE(units.size(), 5);
    const Values bad = units.at(3).values;
    QCOMPARE(bad.value(QStringLiteral("name")), QStringLiteral("badname"));
    QCOMPARE(bad.value(QStringLiteral("uuid")), QStringLiteral("u1"));
    QCOMPARE(bad.value(QStringLiteral("whatsnew")), QStringLiteral("one\ntwo"));
    QCOMPARE(units.at(4).values.value(QStringLiteral("name")), QStringLiteral("next"));
    QCOMPARE(reread.installed_patches().last().values.value(QStringLiteral("uuid")), QStringLiteral("u1"));
}

void TestZeHistory::concurrentCommitsAllLand()
{
    const QString path = write_history(mixed_file);
    ZeHistory history(path);
    const int per_thread = 15;
    QAtomicInt failures = 0;
    auto committer = [&](const QString &prefix) {
        return QThread::create([&, prefix] {
            for (int i = 0; i < per_thread; ++i) {
                if (!history.commit(unit(ZeMetaType::HAT_InstallByZemo, {{"name", prefix + QString::number(i)}})))
                    failures.ref();
                history.units();
            }
        });
    };
    QScopedPointer<QThread> first(committer(QStringLiteral("a")));
    QScopedPointer<QThread> second(committer(QStringLiteral("b")));
    first->start();
    second->start();
    QVERIFY(first->wait(60000) && second->wait(60000));
    QCOMPARE(failures.loadRelaxed(), 0);
    ZeHistory reread(path);
    QCOMPARE(reread.units().size(), 3 + 2 * per_thread);
}

void TestZeHistory::watcherSeesChangesAndRemoval()
{
    const QString path = write_history("name=first\n");
    ZeHistory history(path);
    QSignalSpy changed(&history, &ZeHistory::history_changed);

    QSaveFile replacement(path);
    QVERIFY(replacement.open(QIODevice::WriteOnly));
    replacement.write("name=first\n\nname=second\n");
    QVERIFY(replacement.commit());
    QVERIFY(changed.wait(5000));
    QCOMPARE(history.units().size(), 2);

    // Watched again after the replacement.
    changed.clear();
    QVERIFY(QFile::remove(path));
    QVERIFY(changed.wait(5000));
    QVERIFY(timers_due_have_fired(200));
    QCOMPARE(changed.count(), 1);
    QVERIFY(history.units().isEmpty());
}

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    // The other writer: holds the lock until its standard input closes.
    if (qEnvironmentVariableIsSet(lock_holder_variable)) {
        QLockFile lock(qEnvironmentVariable(lock_holder_variable));
        if (!lock.tryLock(10000))
            return 1;
        QFile out;
        QFile in;
        if (!out.open(stdout, QIODevice::WriteOnly) || !in.open(stdin, QIODevice::ReadOnly))
            return 1;
        out.write("held\n");
        out.flush();
        in.readAll();
        return 0;
    }
    TestZeHistory test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_zehistory.moc"
