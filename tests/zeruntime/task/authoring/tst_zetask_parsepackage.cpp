#include "support/zepatchbuilder.h"
#include "task/authoring/zetask_parsepackage.h"

#include <QtTest>

using zemo::ZeMetaType;
using zemo::ZePackageData;
using zemo::ZeTask_ParsePackage;
using zemo::ZeTaskLog;

namespace {

struct Outcome
{
    int code = 0;
    QString message;
    QStringList succeeded;
    QStringList failed; // "path: reason"
    QStringList info;
    QList<double> progress;
};

// stop_at names the log line at which the task is asked to stop.
Outcome parse(ZeTask_ParsePackage &task, const QString &stop_at = QString())
{
    Outcome outcome;
    QObject::connect(&task, &ZeTask_ParsePackage::package_parse_succ, &task,
                     [&](const QString &path, const ZePackageData &) { outcome.succeeded << path; }, Qt::DirectConnection);
    QObject::connect(&task, &ZeTask_ParsePackage::package_parse_fail, &task,
                     [&](const QString &path, const QString &reason) { outcome.failed << path + ": " + reason; }, Qt::DirectConnection);
    QObject::connect(&task, &ZeTask_ParsePackage::progress_changed, &task, [&](double value) { outcome.progress << value; },
                     Qt::DirectConnection);
    QObject::connect(&task, &ZeTask_ParsePackage::log_changed, &task, [&](const ZeTaskLog &entry) {
        if (entry.text == stop_at)
            task.quit();
    }, Qt::DirectConnection);
    task.start();
    task.wait();
    outcome.code = task.code();
    outcome.message = task.message();
    for (const ZeTaskLog &entry : task.logs())
        outcome.info << entry.text;
    return outcome;
}

}

class TestZeTaskParsePackage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void eachFileIsAnnouncedAndTheRunGoesOn();
    void unreadableEntries_data();
    void unreadableEntries();
    void aPathListedTwiceIsDecodedTwiceAndKeptOnce();
    void emptyListIsRefused();
    void stopEndsBeforeTheNextFile();

private:
    QTemporaryDir m_dir;
    QString m_hello;
    QString m_tool;
};

void TestZeTaskParsePackage::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_hello = ZePatchBuilder::make_deb(m_dir.filePath("debs"), "hello", "1.0-1", "all", {"Source: hello-src"});
    m_tool = ZePatchBuilder::make_deb(m_dir.filePath("debs"), "tool", "2:3.4", "all", {"Depends: hello (>= 1.0)"});
    QVERIFY(!m_hello.isEmpty());
    QVERIFY(!m_tool.isEmpty());
}

void TestZeTaskParsePackage::eachFileIsAnnouncedAndTheRunGoesOn()
{
    const QString missing = m_dir.filePath("missing.deb");
    ZeTask_ParsePackage task({m_hello, missing, m_tool});
    const Outcome outcome = parse(task);
    QCOMPARE(outcome.code, 0);
    QCOMPARE(outcome.message, QString());
    QCOMPARE(outcome.succeeded, QStringList({m_hello, m_tool}));
    QCOMPARE(outcome.failed, QStringList({missing + ": File Not Found"}));
    QVERIFY(outcome.info.contains("Package:hello(1.0-1)"));
    QVERIFY(outcome.info.contains("3 target files, 2 successfully decoded."));
    // An equal share per file, whatever became of it.
    QList<double> shares = outcome.progress;
    shares.removeAll(0.0);
    QVERIFY(shares.size() >= 3);
    QVERIFY(qAbs(shares.at(0) - 100.0 / 3) < 1e-9);
    QVERIFY(qAbs(shares.at(1) - 200.0 / 3) < 1e-9);
    QVERIFY(qAbs(shares.at(2) - 100.0) < 1e-9);

    const QMap<QString, ZePackageData> results = task.results();
    QCOMPARE(results.size(), 2);
    QCOMPARE(results.value(m_hello).source, QString("hello-src"));
    QCOMPARE(results.value(m_tool).depends.first().first().package_name, QString("hello"));
    bool found = true;
    QCOMPARE(task.package(m_tool, &found).name, QString("tool"));
    QVERIFY(found);
    QCOMPARE(task.package(missing, &found), ZePackageData());
    QVERIFY(!found);
}

void TestZeTaskParsePackage::unreadableEntries_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("reason");

    QTest::newRow("directory") << "folder.deb/" << "File Not Found";
    QTest::newRow("text file named .deb") << "text.deb" << "Invalid Package";
    QTest::newRow("empty file") << "empty.deb" << "Invalid Package";
}

void TestZeTaskParsePackage::unreadableEntries()
{
    QFETCH(QString, entry);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(entry);
    if (entry.endsWith('/')) {
        QVERIFY(QDir().mkpath(path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        if (entry.startsWith("text"))
            file.write("Package: hello\nVersion: 1.0\n");
    }
    ZeTask_ParsePackage task({path});
    const Outcome outcome = parse(task);
    QCOMPARE(outcome.code, 0);
    QCOMPARE(outcome.failed, QStringList({path + ": " + reason}));
    QVERIFY(outcome.info.contains("1 target files, 0 successfully decoded."));
    QVERIFY(task.results().isEmpty());
}

void TestZeTaskParsePackage::aPathListedTwiceIsDecodedTwiceAndKeptOnce()
{
    ZeTask_ParsePackage task({m_hello, m_hello});
    const Outcome outcome = parse(task);
    QCOMPARE(outcome.code, 0);
    QCOMPARE(outcome.succeeded, QStringList({m_hello, m_hello}));
    QVERIFY(outcome.info.contains("2 target files, 1 successfully decoded."));
    QCOMPARE(task.file_paths(), QStringList({m_hello, m_hello}));
}

void TestZeTaskParsePackage::emptyListIsRefused()
{
    ZeTask_ParsePackage task({});
    const Outcome outcome = parse(task);
    QCOMPARE(outcome.code, -1);
    QCOMPARE(outcome.message, QString("Empty FilePaths."));
}

void TestZeTaskParsePackage::stopEndsBeforeTheNextFile()
{
    ZeTask_ParsePackage task({m_hello, m_tool});
    const Outcome outcome = parse(task, "Package:hello(1.0-1)");
    QCOMPARE(outcome.code, -254);
    QCOMPARE(outcome.message, QString("The task has been terminated intentionally."));
    QCOMPARE(outcome.succeeded, QStringList({m_hello}));
    QVERIFY(!outcome.info.join('\n').contains("target files"));
}

QTEST_MAIN(TestZeTaskParsePackage)
#include "tst_zetask_parsepackage.moc"
