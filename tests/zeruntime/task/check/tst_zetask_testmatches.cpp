#include "task/check/zetask_testmatches.h"
#include "model/zepatch.h"

#include <QFile>
#include <QJsonDocument>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_METATYPE(zemo::ZeOsMatchData)

using zemo::ZeAnchorData;
using zemo::ZeMetaType;
using zemo::ZeOsMatchData;
using zemo::ZeTask_TestMatches;

namespace
{
ZeOsMatchData rule(ZeMetaType::OsIdType id, ZeMetaType::OsMatchType type, const QString &pattern,
                   bool case_insensitive = false, ZeMetaType::OsType os = ZeMetaType::OST_Any,
                   const QString &file = QString())
{
    ZeOsMatchData data;
    data.id_type = id;
    data.match_type = type;
    data.match = pattern;
    data.case_insensitive = case_insensitive;
    data.os_type = os;
    data.match_file = file;
    return data;
}

QStringList log_texts(const zemo::ZeTask &task)
{
    QStringList texts;
    for (const zemo::ZeTaskLog &entry : task.logs())
        texts << entry.text;
    return texts;
}
}

class TestZeTaskTestMatches : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void ruleOverSnapshot_data();
    void ruleOverSnapshot();
    void unknownKindFromAPatchNeverHolds_data();
    void unknownKindFromAPatchNeverHolds();
    void customFileRule_data();
    void customFileRule();
    void specialFileIsNeverOpened_data();
    void specialFileIsNeverOpened();

    void missingPatchIsRefused();
    void patchWithoutRulesPasses();
    void anyHoldingRulePasses_data();
    void anyHoldingRulePasses();
    void stopDuringSnapshotReportsTheSnapshot();

private:
    QTemporaryDir files;
};

void TestZeTaskTestMatches::initTestCase()
{
    QVERIFY(files.isValid());
    const auto write = [this](const QString &name, const QByteArray &content) {
        QFile file(files.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    };
    write("a_and_b", "A\nB\n");
    write("only_a", "A\n");
    write("empty", "");
    write("crlf", "release=10.1\r\nedition=Desktop\r\n");
    // Larger than any buffer a reader might take for the whole file, like dpkg's status file.
    QByteArray many_lines;
    for (int i = 0; i < 100000; ++i)
        many_lines += "Package: filler-package-" + QByteArray::number(i) + "\n";
    write("megabytes", many_lines + "A\n");
    QVERIFY(mkfifo(QFile::encodeName(files.filePath("fifo")).constData(), 0600) == 0);
    QVERIFY(QFile::link(files.filePath("only_a"), files.filePath("link_to_a")));
    QVERIFY(QFile::link(files.filePath("fifo"), files.filePath("link_to_fifo")));
}

void TestZeTaskTestMatches::ruleOverSnapshot_data()
{
    QTest::addColumn<ZeOsMatchData>("rule");
    QTest::addColumn<int>("ostype");
    QTest::addColumn<QString>("distid");
    QTest::addColumn<QString>("buildid");
    QTest::addColumn<bool>("holds");

    const auto V4 = ZeMetaType::OST_DraviOSV4;
    const auto V10 = ZeMetaType::OST_DraviOSV10;
    const auto Dist = ZeMetaType::OIT_DistId;
    const auto Build = ZeMetaType::OIT_BuildId;
    const auto Eq = ZeMetaType::OMT_EqualTo;
    const auto Ne = ZeMetaType::OMT_NotEqualTo;
    const auto Has = ZeMetaType::OMT_Contains;
    const auto Lacks = ZeMetaType::OMT_NotContains;

    QTest::newRow("generation differs") << rule(Dist, Eq, "*", false, V10) << int(V4) << "x" << "1" << false;
    QTest::newRow("generation equal") << rule(Dist, Eq, "*", false, V4) << int(V4) << "x" << "1" << true;
    QTest::newRow("any generation") << rule(Dist, Eq, "*") << int(V10) << "x" << "1" << true;
    QTest::newRow("equal, case ignored") << rule(Dist, Eq, "desk*", true) << 0 << "Desktop-SP1" << "" << true;
    QTest::newRow("equal, case kept") << rule(Dist, Eq, "desk*") << 0 << "Desktop-SP1" << "" << false;
    QTest::newRow("equal needs the whole id") << rule(Dist, Eq, "esk*", true) << 0 << "Desktop-SP1" << "" << false;
    QTest::newRow("not equal") << rule(Dist, Ne, "Server*") << 0 << "Desktop-SP1" << "" << true;
    QTest::newRow("not equal, same id") << rule(Dist, Ne, "Desktop-SP?") << 0 << "Desktop-SP1" << "" << false;
    QTest::newRow("contains one any character") << rule(Build, Has, "b?d") << 0 << "" << "abcde" << true;
    QTest::newRow("contains, no such run") << rule(Build, Has, "b?d") << 0 << "" << "abde" << false;
    QTest::newRow("contains a character set") << rule(Build, Has, "20[12]4") << 0 << "" << "build-2024" << true;
    QTest::newRow("not contains") << rule(Build, Lacks, "beta") << 0 << "" << "2024" << true;
    QTest::newRow("not contains, present") << rule(Build, Lacks, "02") << 0 << "" << "2024" << false;
    QTest::newRow("backslash is an ordinary character") << rule(Dist, Eq, "a\\b") << 0 << "a\\b" << "" << true;
    QTest::newRow("set complement") << rule(Build, Eq, "[^a-z]*") << 0 << "" << "2024" << true;
    QTest::newRow("set complement, excluded first") << rule(Build, Eq, "[^a-z]*") << 0 << "" << "b2024" << false;
    QTest::newRow("closing bracket first in a set") << rule(Dist, Eq, "[]x]") << 0 << "]" << "" << true;
    QTest::newRow("unclosed bracket is a character") << rule(Dist, Eq, "a[b") << 0 << "a[b" << "" << true;
    QTest::newRow("regex characters stand for themselves") << rule(Dist, Eq, "v1.0+(x)") << 0 << "v1.0+(x)" << "" << true;
    QTest::newRow("dot is no wildcard") << rule(Dist, Eq, "v1.0") << 0 << "v1x0" << "" << false;
    QTest::newRow("empty pattern contained in anything") << rule(Dist, Has, "") << 0 << "anything" << "" << true;
    QTest::newRow("empty pattern equals only empty") << rule(Dist, Eq, "") << 0 << "anything" << "" << false;
    QTest::newRow("empty pattern, empty id") << rule(Dist, Eq, "") << 0 << "" << "" << true;
    // A set that can match nothing (a backwards range) does not make the negated rules hold.
    QTest::newRow("not equal, invalid pattern") << rule(Dist, Ne, "[z-a]") << 0 << "x" << "" << false;
    QTest::newRow("not contains, invalid pattern") << rule(Build, Lacks, "v[z-a]") << 0 << "" << "2024" << false;
    QTest::newRow("unknown match kind") << rule(Dist, ZeMetaType::OsMatchType(7), "*") << 0 << "x" << "" << false;
    QTest::newRow("unknown id kind") << rule(ZeMetaType::OsIdType(5), Eq, "*") << 0 << "x" << "" << false;
}

void TestZeTaskTestMatches::ruleOverSnapshot()
{
    QFETCH(ZeOsMatchData, rule);
    QFETCH(int, ostype);
    QFETCH(QString, distid);
    QFETCH(QString, buildid);
    ZeAnchorData anchor;
    anchor.ostype = ZeMetaType::OsType(ostype);
    anchor.distid = distid;
    anchor.buildid = buildid;
    QTEST(ZeTask_TestMatches::rule_holds(rule, anchor), "holds");
}

void TestZeTaskTestMatches::unknownKindFromAPatchNeverHolds_data()
{
    QTest::addColumn<QByteArray>("json");
    // Each rule would hold on any system were its unknown kind read as the default.
    QTest::newRow("OS generation") << QByteArray(R"({"match": "*", "os_type": 3})");
    QTest::newRow("negative OS generation") << QByteArray(R"({"match": "*", "os_type": -1})");
    QTest::newRow("OS generation beyond an int") << QByteArray(R"({"match": "*", "os_type": 1e10})");
    QTest::newRow("identity") << QByteArray(R"({"match": "*", "id_type": 3})");
    QTest::newRow("match kind") << QByteArray(R"({"match": "*", "match_type": 4})");
    QTest::newRow("match kind beyond an int") << QByteArray(R"({"match": "*", "match_type": -4e9})");
}

void TestZeTaskTestMatches::unknownKindFromAPatchNeverHolds()
{
    QFETCH(QByteArray, json);
    ZeOsMatchData read;
    QVERIFY(ZeOsMatchData::from_json(QJsonDocument::fromJson(json).object(), read));
    for (const auto ostype : { ZeMetaType::OST_Any, ZeMetaType::OST_DraviOSV4, ZeMetaType::OST_DraviOSV10 }) {
        ZeAnchorData anchor;
        anchor.ostype = ostype;
        anchor.distid = QStringLiteral("Desktop-SP1");
        anchor.buildid = QStringLiteral("2024");
        QVERIFY2(!ZeTask_TestMatches::rule_holds(read, anchor), qPrintable(QString::number(ostype)));
    }
}

void TestZeTaskTestMatches::customFileRule_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("match_type");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("holds");

    const int Eq = ZeMetaType::OMT_EqualTo;
    const int Ne = ZeMetaType::OMT_NotEqualTo;
    const int Lacks = ZeMetaType::OMT_NotContains;
    QTest::newRow("one line differs") << "a_and_b" << Ne << "A" << true;
    QTest::newRow("no line differs") << "only_a" << Ne << "A" << false;
    QTest::newRow("empty file, not equal") << "empty" << Ne << "A" << false;
    QTest::newRow("second line equal") << "a_and_b" << Eq << "B" << true;
    QTest::newRow("negation over lines") << "a_and_b" << Lacks << "A" << true;
    QTest::newRow("line ends stripped") << "crlf" << Eq << "edition=Desktop" << true;
    QTest::newRow("link to a regular file") << "link_to_a" << Eq << "A" << true;
    QTest::newRow("missing file") << "nothing_here" << Ne << "A" << false;
    QTest::newRow("blank path") << " " << Ne << "A" << false;
    QTest::newRow("directory") << "." << Ne << "A" << false;
    QTest::newRow("FIFO refused without waiting") << "fifo" << Ne << "A" << false;
    QTest::newRow("device refused") << "/dev/zero" << Ne << "A" << false;
    QTest::newRow("last line of megabytes") << "megabytes" << Eq << "A" << true;
}

void TestZeTaskTestMatches::customFileRule()
{
    QFETCH(QString, file);
    QFETCH(int, match_type);
    QFETCH(QString, pattern);
    const QString path = file.trimmed().isEmpty() || file.startsWith('/') ? file : files.filePath(file);
    const ZeOsMatchData data =
        rule(ZeMetaType::OIT_CustomId, ZeMetaType::OsMatchType(match_type), pattern, false, ZeMetaType::OST_Any, path);
    QElapsedTimer clock;
    clock.start();
    QTEST(ZeTask_TestMatches::rule_holds(data, ZeAnchorData()), "holds");
    QVERIFY(clock.elapsed() < 2000);
}

void TestZeTaskTestMatches::specialFileIsNeverOpened_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("link to a FIFO") << "link_to_fifo";
}

// Opening a device node may act (a watchdog arms, a tape rewinds): the rule looks at what the
// path is and reads regular files only. A FIFO stands for such a node: inotify reports every
// open of it.
void TestZeTaskTestMatches::specialFileIsNeverOpened()
{
    QFETCH(QString, path);
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(watch >= 0);
    const auto close_watch = qScopeGuard([watch] { ::close(watch); });
    QVERIFY(inotify_add_watch(watch, QFile::encodeName(files.filePath("fifo")).constData(), IN_OPEN) >= 0);

    const ZeOsMatchData data = rule(ZeMetaType::OIT_CustomId, ZeMetaType::OMT_NotEqualTo, "A", false, ZeMetaType::OST_Any,
                                    files.filePath(path));
    QVERIFY(!ZeTask_TestMatches::rule_holds(data, ZeAnchorData()));
    char events[4096];
    QCOMPARE(::read(watch, events, sizeof events), ssize_t(-1));
    QCOMPARE(errno, EAGAIN);
}

void TestZeTaskTestMatches::missingPatchIsRefused()
{
    ZeTask_TestMatches task(nullptr);
    task.start();
    QVERIFY(task.wait(60000));
    QCOMPARE(task.code(), -1);
    QCOMPARE(task.message(), QString("Patch metadata is missing or corrupted."));
    QVERIFY(task.suggestion().startsWith("Patch metadata is missing or corrupted. Please try to re-run"));
    QVERIFY(!task.passed());
}

void TestZeTaskTestMatches::patchWithoutRulesPasses()
{
    ZeTask_TestMatches task(QSharedPointer<zemo::ZePatch>::create());
    task.start();
    QVERIFY(task.wait(120000));
    QCOMPARE(task.code(), 0);
    QVERIFY(task.passed());
    QVERIFY(log_texts(task).contains("No matching rules found, verification not required."));
}

void TestZeTaskTestMatches::anyHoldingRulePasses_data()
{
    QTest::addColumn<QList<ZeOsMatchData>>("rules");
    QTest::addColumn<bool>("passed");

    // This machine is no Dravi system: its snapshot has OST_Any and no distribution id.
    const ZeOsMatchData other_generation =
        rule(ZeMetaType::OIT_DistId, ZeMetaType::OMT_EqualTo, "*", false, ZeMetaType::OST_DraviOSV10);
    const ZeOsMatchData missing_file = rule(ZeMetaType::OIT_CustomId, ZeMetaType::OMT_NotEqualTo, "x", false,
                                            ZeMetaType::OST_Any, "/nonexistent/zemo-match");
    const ZeOsMatchData empty_distid = rule(ZeMetaType::OIT_DistId, ZeMetaType::OMT_EqualTo, "");
    QTest::newRow("only a rule for another generation") << QList<ZeOsMatchData> { other_generation } << false;
    QTest::newRow("missing file, then a rule that holds")
        << QList<ZeOsMatchData> { missing_file, empty_distid } << true;
}

void TestZeTaskTestMatches::anyHoldingRulePasses()
{
    QFETCH(QList<ZeOsMatchData>, rules);
    QFETCH(bool, passed);
    auto patch = QSharedPointer<zemo::ZePatch>::create();
    for (const ZeOsMatchData &data : rules)
        patch->data().free_part.os_match.insert(data);
    ZeTask_TestMatches task(patch);
    task.start();
    QVERIFY(task.wait(120000));
    QCOMPARE(task.code(), 0);
    QCOMPARE(task.passed(), passed);
    const QString summary = QString("Verification complete, the current system environment %1 the match.")
                                .arg(passed ? "passed" : "did not pass");
    QVERIFY(log_texts(task).contains(summary));
}

void TestZeTaskTestMatches::stopDuringSnapshotReportsTheSnapshot()
{
    // A uname that hangs holds the snapshot inside its architecture step.
    QTemporaryDir bin;
    QFile uname(bin.filePath("uname"));
    QVERIFY(uname.open(QIODevice::WriteOnly));
    const QString started = bin.filePath("started");
    uname.write(QStringLiteral("#!/bin/sh\ntouch '%1'\nexec sleep 60\n").arg(started).toUtf8());
    uname.close();
    QVERIFY(uname.setPermissions(QFile::ReadOwner | QFile::ExeOwner));
    const QByteArray saved_path = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8() + ":" + saved_path);

    auto patch = QSharedPointer<zemo::ZePatch>::create();
    patch->data().free_part.os_match.insert(rule(ZeMetaType::OIT_DistId, ZeMetaType::OMT_Contains, ""));
    ZeTask_TestMatches task(patch);
    QElapsedTimer clock;
    clock.start();
    task.start();
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(started), 120000);
    task.quit();
    const bool ended = task.wait(20000);
    qputenv("PATH", saved_path);
    QVERIFY(ended);
    QVERIFY(clock.elapsed() < 20000);
    QCOMPARE(task.code(), -2);
    QCOMPARE(task.message(),
             QString("Unable to Acquire System Information: The task has been terminated intentionally."));
    QVERIFY(!task.passed());
}

QTEST_GUILESS_MAIN(TestZeTaskTestMatches)
#include "tst_zetask_testmatches.moc"
