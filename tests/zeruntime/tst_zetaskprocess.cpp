#include "support/scriptedtask.h"
#include "zetaskprocess.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QtTest>

using zemo::ZeMetaType;
using zemo::ZeTask;
using zemo::ZeTaskLog;
using zemo::ZeTaskProcess;

namespace {

struct Outcome
{
    int status = 12345;
    QByteArray output;
    QByteArray error;
    QString error_text;
};

// Runs the command through a ZeTaskProcess inside a task's thread.
Outcome run_in_task(ScriptedTask &task, const QString &program, const QStringList &arguments,
                    const QProcessEnvironment &environment = ZeTaskProcess::inherited_environment())
{
    Outcome outcome;
    task.set_script([&](ScriptedTask &self) {
        ZeTaskProcess process(&self);
        outcome.status = process.run(program, arguments, environment);
        outcome.output = process.standard_output();
        outcome.error = process.standard_error();
        outcome.error_text = process.error_text();
    });
    task.start();
    if (!task.wait(30000))
        qFatal("task did not end");
    return outcome;
}

QStringList entries(const ZeTask &task, int level)
{
    QStringList texts;
    const QList<ZeTaskLog> logs = task.logs();
    for (const ZeTaskLog &entry : logs) {
        if (entry.level == level)
            texts << entry.text;
    }
    return texts;
}

}

class TestZeTaskProcess : public QObject
{
    Q_OBJECT

private slots:
    void outputIsLoggedLineByLineAndKept();
    void lineSplitAcrossReadsIsOneEntry();
    void environmentIsExactlyTheGivenOne();
    void englishLocaleIsOneTheSystemHas();
    void programThatCannotStartIsAFailure();
    void quitFromAnotherThreadKillsTheChild();
    void nothingStartsOnceInterrupted();
    void runsWithoutATask();
    void childOutlastingItsTimeLimitIsKilled_data();
    void childOutlastingItsTimeLimitIsKilled();
};

void TestZeTaskProcess::outputIsLoggedLineByLineAndKept()
{
    ScriptedTask task(QStringLiteral("Runner"));
    const Outcome outcome = run_in_task(task, QStringLiteral("bash"),
                                        {QStringLiteral("-c"), QStringLiteral("echo out one; echo; echo err one >&2; printf 'no newline'; exit 3")});
    QCOMPARE(outcome.status, 3);
    QCOMPARE(entries(task, ZeMetaType::Info), (QStringList{"out one", "no newline"}));
    QCOMPARE(entries(task, ZeMetaType::Error), QStringList{"err one"});
    QCOMPARE(outcome.output, QByteArray("out one\n\nno newline"));
    QCOMPARE(outcome.error, QByteArray("err one\n"));
}

void TestZeTaskProcess::lineSplitAcrossReadsIsOneEntry()
{
    ScriptedTask task(QStringLiteral("Runner"));
    run_in_task(task, QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("printf 'ab'; sleep 0.3; printf 'c\\nd\\n'")});
    QCOMPARE(entries(task, ZeMetaType::Info), (QStringList{"abc", "d"}));
}

void TestZeTaskProcess::environmentIsExactlyTheGivenOne()
{
    ScriptedTask task(QStringLiteral("Runner"));
    qputenv("ZE_SHOULD_NOT_LEAK", "1");
    const Outcome outcome = run_in_task(task, QStringLiteral("env"), {}, ZeTaskProcess::minimal_environment());
    QStringList lines = QString::fromUtf8(outcome.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.sort();
    const QString locale = ZeTaskProcess::english_locale();
    QCOMPARE(lines, (QStringList{"LANG=" + locale, QStringLiteral("PATH=") + qEnvironmentVariable("PATH")}));

    const Outcome package = run_in_task(task, QStringLiteral("env"), {}, ZeTaskProcess::package_environment(QStringLiteral("/tmp/x/sock")));
    const QString text = QString::fromUtf8(package.output);
    for (const QString &line : {QStringLiteral("DEBIAN_FRONTEND=passthrough\n"), QStringLiteral("DEBCONF_PIPE=/tmp/x/sock\n"),
                                "LC_ALL=" + locale + "\n", "LANGUAGE=" + locale + "\n", QStringLiteral("ZE_SHOULD_NOT_LEAK=1\n")})
        QVERIFY2(text.contains(line), qPrintable(line));
}

// A locale the system lacks makes perl and bash warn before every piece of work, and those
// warnings land in the logs at Error level.
void TestZeTaskProcess::englishLocaleIsOneTheSystemHas()
{
    const QString locale = ZeTaskProcess::english_locale();
    QVERIFY2(locale == "en_US.UTF-8" || locale == "C.UTF-8", qPrintable(locale));
    QProcess locales;
    locales.start(QStringLiteral("locale"), {QStringLiteral("-a")});
    QVERIFY(locales.waitForFinished(30000));
    const QString listed = QString::fromLatin1(locales.readAllStandardOutput()).toLower();
    QCOMPARE(locale == "en_US.UTF-8", listed.split('\n').contains(QStringLiteral("en_us.utf8")));

    ScriptedTask task(QStringLiteral("Runner"));
    for (const QProcessEnvironment &environment : {ZeTaskProcess::english_environment(), ZeTaskProcess::minimal_environment()}) {
        const Outcome outcome = run_in_task(task, QStringLiteral("bash"),
                                            {QStringLiteral("-c"), QStringLiteral("perl -e 1; printf '%s' \"$LANG\"")}, environment);
        QCOMPARE(outcome.status, 0);
        QCOMPARE(QString::fromUtf8(outcome.output), locale);
        QCOMPARE(QString::fromUtf8(outcome.error), QString());
    }
}

void TestZeTaskProcess::programThatCannotStartIsAFailure()
{
    ScriptedTask task(QStringLiteral("Runner"));
    const Outcome outcome = run_in_task(task, QStringLiteral("/nonexistent/zemo-program"), {});
    QCOMPARE(outcome.status, ZeTaskProcess::not_started);
    QVERIFY(!outcome.error_text.isEmpty());
}

void TestZeTaskProcess::quitFromAnotherThreadKillsTheChild()
{
    QSemaphore started;
    ScriptedTask task(QStringLiteral("Runner"));
    connect(&task, &ZeTask::log_changed, &task, [&started](const ZeTaskLog &entry) {
        if (entry.text == QLatin1String("sleeping"))
            started.release();
    }, Qt::DirectConnection);
    int status = 0;
    task.set_script([&status](ScriptedTask &self) {
        ZeTaskProcess process(&self);
        status = process.run(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("echo sleeping; exec sleep 60")},
                             ZeTaskProcess::inherited_environment());
    });
    QElapsedTimer clock;
    clock.start();
    task.start();
    QVERIFY(started.tryAcquire(1, 20000));
    task.quit();
    QVERIFY(task.wait(20000));
    QVERIFY(clock.elapsed() < 20000);
    QCOMPARE(status, ZeTaskProcess::crashed);
}

void TestZeTaskProcess::nothingStartsOnceInterrupted()
{
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("ran"));
    QSemaphore running;
    QSemaphore go;
    int status = 0;
    ScriptedTask task(QStringLiteral("Runner"), [&](ScriptedTask &self) {
        running.release();
        go.acquire();
        ZeTaskProcess process(&self);
        status = process.run(QStringLiteral("touch"), {marker}, ZeTaskProcess::inherited_environment());
    });
    task.start();
    QVERIFY(running.tryAcquire(1, 20000));
    task.quit();
    go.release();
    QVERIFY(task.wait(20000));
    QCOMPARE(status, ZeTaskProcess::not_started);
    QVERIFY(!QFile::exists(marker));
}

void TestZeTaskProcess::runsWithoutATask()
{
    ZeTaskProcess process(nullptr);
    QCOMPARE(process.run(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("echo hi; exit 4")}, ZeTaskProcess::inherited_environment()), 4);
    QCOMPARE(process.standard_output(), QByteArray("hi\n"));
}

void TestZeTaskProcess::childOutlastingItsTimeLimitIsKilled_data()
{
    QTest::addColumn<bool>("with_task");
    QTest::newRow("a task's") << true;
    QTest::newRow("without a task") << false;
}

// The child's process id goes to the marker file, so that the test sees it gone afterwards.
void TestZeTaskProcess::childOutlastingItsTimeLimitIsKilled()
{
    QFETCH(bool, with_task);
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("pid"));
    int status = 0;
    bool left_behind = true;
    const auto run = [&](ZeTask *task) {
        ZeTaskProcess process(task);
        process.set_time_limit(200);
        status = process.run(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("echo $$ > \"$0\"; exec sleep 60"), marker},
                             ZeTaskProcess::inherited_environment());
        left_behind = process.was_left_behind();
    };
    if (with_task) {
        ScriptedTask task(QStringLiteral("Runner"), [&run](ScriptedTask &self) { run(&self); });
        task.start();
        QVERIFY(task.wait(30000));
    } else {
        run(nullptr);
    }
    QCOMPARE(status, ZeTaskProcess::timed_out);
    QVERIFY(!left_behind);
    QFile pid(marker);
    QVERIFY(pid.open(QIODevice::ReadOnly));
    QVERIFY2(!QFileInfo::exists(QStringLiteral("/proc/") + QString::fromLatin1(pid.readAll().trimmed())), "the child still runs");
}

QTEST_GUILESS_MAIN(TestZeTaskProcess)
#include "tst_zetaskprocess.moc"
