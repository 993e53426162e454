#include "support/scriptedtask.h"
#include "zedefine.h"
#include "zeruntime.h"
#include "zetaskreport.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>

#include <new>
#include <stdexcept>
#include <type_traits>

#include <unistd.h>

using zemo::ZeMetaType;
using zemo::ZeTask;
using zemo::ZeTaskLog;

namespace {

void run_to_end(ZeTask &task)
{
    task.start();
    QVERIFY(task.wait(20000));
}

QStringList texts_of(const QList<ZeTaskLog> &logs)
{
    QStringList texts;
    for (const ZeTaskLog &entry : logs)
        texts << entry.text;
    return texts;
}

// Section headings of the report's markdown in display order.
QStringList headings(const ZeTask &task)
{
    QString markdown;
    task.report()->to_markdown(markdown);
    QStringList names;
    const QStringList lines = markdown.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("## ")))
            names << line.mid(3);
    }
    return names;
}

}

class TestZeTask : public QObject
{
    Q_OBJECT

private slots:
    void newTaskIsUnfinishedAndEmpty();
    void logSplitsTextIntoEntries_data();
    void logSplitsTextIntoEntries();
    void entriesOutsideTheRunAreDropped();
    void progressIsNeverNegative();
    void failureIsSettledOnceAndFramesTheReport();
    void failureWithoutMessageLogsTheFallback();
    void exceptionEndsTheTaskWithAnErrorAndItsReport_data();
    void exceptionEndsTheTaskWithAnErrorAndItsReport();
    void successSetsFullProgress();
    void runWithoutFinishStaysUnfinished();
    void quitBeforeStartIsUndoneByStart();
    void quitDuringRunEndsWithTerminatedCode();
    void quitOnFinishedTaskDoesNothing();
    void childEntriesAreRelayedWithTheirProgress();
    void parentInterruptionReachesTheChild();
    void restartClearsTheRunButKeepsTheUuid();
    void startWhileRunningChangesNothing();
    void threadSignalsComeFromTheTaskThread();
    void consoleEchoPrintsLevelProgressAndText();
    void exportReportChoosesFormatByEnding_data();
    void exportReportChoosesFormatByEnding();
    void exportReportRefusesEmptyPathAndMissingReport();
};

void TestZeTask::newTaskIsUnfinishedAndEmpty()
{
    ScriptedTask task(QStringLiteral("Fresh"));
    QCOMPARE(task.code(), -255);
    QCOMPARE(task.progress(), 0.0);
    QVERIFY(task.logs().isEmpty());
    QVERIFY(task.report().isNull());
    QVERIFY(task.finish_datetime().isNull());
    QVERIFY(!task.uuid().isNull());
}

void TestZeTask::logSplitsTextIntoEntries_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("info lines trimmed, empty line dropped") << int(ZeMetaType::Info) << "  first \n\n  second  " << QStringList{"first", "second"};
    QTest::newRow("info blank line between lines kept empty") << int(ZeMetaType::Info) << "a\n   \nb" << QStringList{"a", "", "b"};
    QTest::newRow("info empty text") << int(ZeMetaType::Info) << "" << QStringList{};
    QTest::newRow("warning blank text") << int(ZeMetaType::Warning) << "   \n  " << QStringList{};
    QTest::newRow("error keeps inner line feed") << int(ZeMetaType::Error) << "  a\nb  " << QStringList{"a\nb"};
    QTest::newRow("error empty text still one entry") << int(ZeMetaType::Error) << "" << QStringList{""};
}

void TestZeTask::logSplitsTextIntoEntries()
{
    QFETCH(int, level);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    ScriptedTask task(QStringLiteral("Splitter"), [level, text](ScriptedTask &self) { self.log(level, text); });
    QSignalSpy signalled(&task, &ZeTask::log_changed);
    run_to_end(task);
    const QList<ZeTaskLog> logs = task.logs();
    QCOMPARE(texts_of(logs), expected);
    QCOMPARE(signalled.count(), expected.size());
    for (const ZeTaskLog &entry : logs) {
        QCOMPARE(entry.level, level);
        QCOMPARE(entry.name, QStringLiteral("Splitter"));
    }
}

void TestZeTask::entriesOutsideTheRunAreDropped()
{
    ScriptedTask task(QStringLiteral("Outside"), [](ScriptedTask &self) { self.log(ZeMetaType::Info, QStringLiteral("inside")); });
    QSignalSpy signalled(&task, &ZeTask::log_changed);
    task.log(ZeMetaType::Error, QStringLiteral("before"));
    run_to_end(task);
    task.log(ZeMetaType::Error, QStringLiteral("after"));
    QCOMPARE(texts_of(task.logs()), QStringList{"inside"});
    QCOMPARE(signalled.count(), 1);
}

void TestZeTask::progressIsNeverNegative()
{
    ScriptedTask task(QStringLiteral("Progress"), [](ScriptedTask &self) {
        self.set_progress(-5);
        self.set_progress(150);
    });
    QSignalSpy signalled(&task, &ZeTask::progress_changed);
    run_to_end(task);
    QCOMPARE(signalled.count(), 2);
    QCOMPARE(signalled.at(0).at(0).toDouble(), 0.0);
    QCOMPARE(signalled.at(1).at(0).toDouble(), 150.0);
    QCOMPARE(task.progress(), 150.0);
}

void TestZeTask::failureIsSettledOnceAndFramesTheReport()
{
    ScriptedTask task(QStringLiteral("Failing"), [](ScriptedTask &self) {
        self.report_append(QStringLiteral("Mine"), ZeMetaType::MIT_Paragraph, QStringLiteral("own text"));
        self.finish(-3, QStringLiteral("disk gone"), QStringLiteral("plug it in"));
        self.finish(0, QStringLiteral("late"), QString());
    });
    run_to_end(task);
    QCOMPARE(task.code(), -3);
    QCOMPARE(task.message(), QStringLiteral("disk gone"));
    QCOMPARE(task.suggestion(), QStringLiteral("plug it in"));
    QVERIFY(task.is_settled());
    QVERIFY(task.progress() < 100);
    const QList<ZeTaskLog> logs = task.logs();
    QCOMPARE(logs.size(), 1);
    QCOMPARE(logs.last().level, int(ZeMetaType::Error));
    QCOMPARE(logs.last().text, QStringLiteral("-3:disk gone"));
    QCOMPARE(headings(task), (QStringList{"Basic", "Mine", "Suggestion", "Log"}));
}

void TestZeTask::failureWithoutMessageLogsTheFallback()
{
    ScriptedTask task(QStringLiteral("Silent"), [](ScriptedTask &self) { self.finish(-7); });
    run_to_end(task);
    QCOMPARE(task.code(), -7);
    QVERIFY(task.message().isEmpty());
    QCOMPARE(texts_of(task.logs()), QStringList{"Unexpectedly triggered an error and the task was not completed."});
}

void TestZeTask::exceptionEndsTheTaskWithAnErrorAndItsReport_data()
{
    QTest::addColumn<bool>("out_of_memory");
    QTest::addColumn<QString>("message");
    QTest::newRow("out of memory") << true << "The task ran out of memory and was stopped.";
    QTest::newRow("another exception") << false << "The task was stopped by an unexpected fault: no such entry";
}

// Thrown past run(), either would end the whole program from the task's thread.
void TestZeTask::exceptionEndsTheTaskWithAnErrorAndItsReport()
{
    QFETCH(bool, out_of_memory);
    QFETCH(QString, message);
    ScriptedTask task(QStringLiteral("Throwing"), [out_of_memory](ScriptedTask &self) {
        self.log(ZeMetaType::Info, QStringLiteral("before"));
        if (out_of_memory)
            throw std::bad_alloc();
        throw std::out_of_range("no such entry");
    });
    run_to_end(task);
    QCOMPARE(task.code(), ZeTask::fault_code);
    QCOMPARE(task.message(), message);
    QVERIFY(!task.suggestion().isEmpty());
    QCOMPARE(texts_of(task.logs()), (QStringList { "before", QString::number(ZeTask::fault_code) + ":" + message }));
    QCOMPARE(headings(task), (QStringList { "Basic", "Suggestion", "Log" }));
}

void TestZeTask::successSetsFullProgress()
{
    ScriptedTask task(QStringLiteral("Good"), [](ScriptedTask &self) {
        self.set_progress(40);
        self.finish(0, QStringLiteral("kept, not logged"));
    });
    QSignalSpy signalled(&task, &ZeTask::progress_changed);
    run_to_end(task);
    QCOMPARE(task.code(), 0);
    QCOMPARE(task.message(), QStringLiteral("kept, not logged"));
    QCOMPARE(signalled.last().at(0).toDouble(), 100.0);
    const QList<ZeTaskLog> logs = task.logs();
    QCOMPARE(logs.size(), 1);
    QCOMPARE(logs.first().level, int(ZeMetaType::Info));
    QCOMPARE(logs.first().text, QStringLiteral("Task accomplished."));
    QCOMPARE(logs.first().progress, 100.0);
}

void TestZeTask::runWithoutFinishStaysUnfinished()
{
    ScriptedTask task(QStringLiteral("Forgetful"), [](ScriptedTask &self) { self.log(ZeMetaType::Info, QStringLiteral("x")); });
    run_to_end(task);
    QCOMPARE(task.code(), -255);
    QVERIFY(!task.is_settled());
    QVERIFY(headings(task).isEmpty());
    QVERIFY(task.finish_datetime() >= task.start_datetime());
}

void TestZeTask::quitBeforeStartIsUndoneByStart()
{
    bool seen = true;
    ScriptedTask task(QStringLiteral("Early"), [&seen](ScriptedTask &self) { seen = self.is_interruption_requested(); });
    QSignalSpy requested(&task, &ZeTask::interruption_requested);
    task.quit();
    QCOMPARE(requested.count(), 1);
    run_to_end(task);
    QVERIFY(!seen);
}

void TestZeTask::quitDuringRunEndsWithTerminatedCode()
{
    QSemaphore running;
    ScriptedTask task(QStringLiteral("Long"), [&running](ScriptedTask &self) {
        running.release();
        while (!self.is_interruption_requested())
            QThread::msleep(5);
        self.finish(ZeTask::terminated_code, zemo::ZeDefine::instance()->task_terminated_text());
    });
    task.start();
    QVERIFY(running.tryAcquire(1, 20000));
    task.quit();
    QVERIFY(task.wait(20000));
    QCOMPARE(task.code(), -254);
    QCOMPARE(task.message(), QStringLiteral("The task has been terminated intentionally."));
    QCOMPARE(task.logs().last().text, QStringLiteral("-254:The task has been terminated intentionally."));
}

void TestZeTask::quitOnFinishedTaskDoesNothing()
{
    ScriptedTask task(QStringLiteral("Done"), [](ScriptedTask &self) { self.finish(0); });
    run_to_end(task);
    QSignalSpy requested(&task, &ZeTask::interruption_requested);
    task.quit();
    QCOMPARE(requested.count(), 0);
    QVERIFY(!task.is_interruption_requested());
}

void TestZeTask::childEntriesAreRelayedWithTheirProgress()
{
    int child_code = 0;
    ScriptedTask parent(QStringLiteral("Parent"), [&child_code](ScriptedTask &self) {
        self.set_progress(10);
        ScriptedTask child(QStringLiteral("Child"), [](ScriptedTask &me) {
            me.set_progress(45);
            me.log(ZeMetaType::Warning, QStringLiteral("half way"));
            me.set_progress(0);
            me.log(ZeMetaType::Info, QStringLiteral("at zero"));
        });
        child_code = self.run_child_task(&child);
        self.log(ZeMetaType::Info, QStringLiteral("parent again"));
    });
    run_to_end(parent);
    QCOMPARE(child_code, -255);
    const QList<ZeTaskLog> logs = parent.logs();
    QCOMPARE(texts_of(logs), (QStringList{"45.00% half way", "at zero", "parent again"}));
    QCOMPARE(logs.at(0).name, QStringLiteral("Child"));
    QCOMPARE(logs.at(0).level, int(ZeMetaType::Warning));
    QCOMPARE(logs.at(0).progress, 10.0);
    QCOMPARE(logs.at(2).name, QStringLiteral("Parent"));
}

void TestZeTask::parentInterruptionReachesTheChild()
{
    QSemaphore child_running;
    int child_code = 0;
    ScriptedTask parent(QStringLiteral("Parent"), [&](ScriptedTask &self) {
        ScriptedTask child(QStringLiteral("Child"), [&child_running](ScriptedTask &me) {
            child_running.release();
            while (!me.is_interruption_requested())
                QThread::msleep(5);
            me.finish(ZeTask::terminated_code, zemo::ZeDefine::instance()->task_terminated_text());
        });
        child_code = self.run_child_task(&child);
    });
    parent.start();
    QVERIFY(child_running.tryAcquire(1, 20000));
    parent.quit();
    QVERIFY(parent.wait(20000));
    QCOMPARE(child_code, -254);
    QCOMPARE(texts_of(parent.logs()), QStringList{"-254:The task has been terminated intentionally."});
}

void TestZeTask::restartClearsTheRunButKeepsTheUuid()
{
    int run = 0;
    ScriptedTask task(QStringLiteral("Again"), [&run](ScriptedTask &self) {
        ++run;
        self.log(ZeMetaType::Info, QStringLiteral("run %1").arg(run));
        if (run == 1)
            self.finish(-1, QStringLiteral("first fails"));
        else
            self.finish(0);
    });
    const QUuid uuid = task.uuid();
    run_to_end(task);
    const QSharedPointer<zemo::ZeTaskReport> first_report = task.report();
    run_to_end(task);
    QCOMPARE(task.uuid(), uuid);
    QCOMPARE(task.code(), 0);
    QVERIFY(task.message().isEmpty());
    QCOMPARE(texts_of(task.logs()), (QStringList{"run 2", "Task accomplished."}));
    QVERIFY(task.report() != first_report);
}

// A second start while the thread runs must not reset the result, the log or the report
// under the running body.
void TestZeTask::startWhileRunningChangesNothing()
{
    QSemaphore running;
    QSemaphore release;
    int runs = 0;
    ScriptedTask task(QStringLiteral("Busy"), [&](ScriptedTask &self) {
        ++runs;
        self.set_progress(30);
        self.log(ZeMetaType::Info, QStringLiteral("before"));
        running.release();
        release.acquire();
        self.log(ZeMetaType::Info, QStringLiteral("after"));
        self.finish(0);
    });
    task.start();
    QVERIFY(running.tryAcquire(1, 20000));
    const QSharedPointer<zemo::ZeTaskReport> report = task.report();
    const QDateTime started = task.start_datetime();
    task.start();
    QCOMPARE(task.report(), report);
    QCOMPARE(task.start_datetime(), started);
    QCOMPARE(task.progress(), 30.0);
    release.release();
    QVERIFY(task.wait(20000));
    QCOMPARE(runs, 1);
    QCOMPARE(task.code(), 0);
    QCOMPARE(texts_of(task.logs()), (QStringList{"before", "after", "Task accomplished."}));
}

void TestZeTask::threadSignalsComeFromTheTaskThread()
{
    // QThread's own start() and quit() would skip the task's reset and its interruption
    // request, so no QThread pointer may reach a task.
    static_assert(!std::is_convertible<ZeTask *, QThread *>::value, "a task must not be usable as a QThread");

    ScriptedTask task(QStringLiteral("Signals"));
    QThread *started_in = nullptr;
    QThread *finished_in = nullptr;
    bool registered_when_started = false;
    connect(&task, &ZeTask::started, &task, [&] {
        started_in = QThread::currentThread();
        registered_when_started = zemo::ZeRuntime::instance()->tasks().contains(&task);
    }, Qt::DirectConnection);
    connect(&task, &ZeTask::finished, &task, [&] { finished_in = QThread::currentThread(); }, Qt::DirectConnection);
    QVERIFY(!task.isRunning());
    QVERIFY(!task.isFinished());

    run_to_end(task);
    QVERIFY(started_in);
    QVERIFY(started_in != QThread::currentThread());
    QCOMPARE(finished_in, started_in);
    QVERIFY(registered_when_started);
    QVERIFY(task.isFinished());
    QVERIFY(!task.isRunning());
}

void TestZeTask::consoleEchoPrintsLevelProgressAndText()
{
    QTemporaryFile capture;
    QVERIFY(capture.open());
    fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    QVERIFY(dup2(capture.handle(), STDOUT_FILENO) >= 0);
    ScriptedTask task(QStringLiteral("Echo"), [](ScriptedTask &self) {
        self.set_progress(12.5);
        self.log(ZeMetaType::Info, QStringLiteral("copy 50% of %1"));
    });
    task.set_log_printing(ZeMetaType::TLPPT_StandardOutput);
    run_to_end(task);
    fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    capture.seek(0);
    QCOMPARE(QString::fromUtf8(capture.readAll()), QStringLiteral("Info 12.50% copy 50% of %1\n"));
}

void TestZeTask::exportReportChoosesFormatByEnding_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("head");
    QTest::newRow("html") << "r.html" << "r.html" << "<!DOCTYPE html>";
    QTest::newRow("markdown") << "r.md" << "r.md" << "---\n";
    QTest::newRow("pdf") << "r.pdf" << "r.pdf" << "%PDF";
    QTest::newRow("upper-case suffix") << "r.HTML" << "r.html" << "<!DOCTYPE html>";
    QTest::newRow("other suffix") << "r.txt" << "r.html" << "<!DOCTYPE html>";
    QTest::newRow("two dots") << "a.b.txt" << "a.html" << "<!DOCTYPE html>";
}

void TestZeTask::exportReportChoosesFormatByEnding()
{
    QFETCH(QString, given);
    QFETCH(QString, written);
    QFETCH(QString, head);
    QTemporaryDir dir;
    ScriptedTask task(QStringLiteral("Exported"), [](ScriptedTask &self) { self.finish(0); });
    run_to_end(task);
    QString error;
    QVERIFY2(task.export_report(dir.filePath(given), error), qPrintable(error));
    QFile file(dir.filePath(written));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().startsWith(head.toUtf8()));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

void TestZeTask::exportReportRefusesEmptyPathAndMissingReport()
{
    ScriptedTask task(QStringLiteral("Never"));
    QString error;
    QVERIFY(!task.export_report(QStringLiteral("   "), error));
    QCOMPARE(error, QStringLiteral("File save path is empty."));
    QVERIFY(!task.export_report(QDir::temp().filePath(QStringLiteral("never.html")), error));
    QCOMPARE(error, QStringLiteral("No Report Found."));
}

QTEST_MAIN(TestZeTask)
#include "tst_zetask.moc"
