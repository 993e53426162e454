#ifndef ZETASK_H
#define ZETASK_H

#include "zemetatype.h"
#include "zetasklog.h"
#include "zetestseam.h"

#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QScopedPointer>
#include <QSharedPointer>
#include <QStringList>
#include <QThread>
#include <QUuid>

namespace zemo {

class ZeTaskReport;

// Base of every long operation: a thread with a name, a uuid, a progress, a log, a report and
// a result (code, message, suggestion).
//
// The task runs its thread rather than being one: QThread's start() and quit() are not
// virtual, so through a QThread pointer they would skip the task's reset and its
// interruption request. The thread's state and its started() and finished() signals are
// passed on as QThread gives them.
//
// A subclass passes its name to this constructor, takes its inputs through its own
// constructor and setters, and implements run(): it logs with log(), reports progress with
// set_progress(), polls is_interruption_requested() between steps, runs commands through
// ZeTaskProcess and child tasks through run_child_task(), and settles its result once with
// finish(). The creator connects to the signals, calls start(), and reads the getters once
// the thread has finished. quit() may be called from any thread.
class ZeTask : public QObject
{
    Q_OBJECT

public:
    static constexpr int unfinished_code = -255;
    static constexpr int terminated_code = -254;
    // A task that met an exception (out of memory above all) ends with this code.
    static constexpr int fault_code = -253;

    explicit ZeTask(const QString &name, QObject *parent = nullptr);
    ~ZeTask() override;

    QString name() const;
    QUuid uuid() const;
    int code() const;
    QString message() const;
    QString suggestion() const;
    QString log_file_path() const;
    bool is_settled() const;
    QSharedPointer<ZeTaskReport> report() const;
    double progress() const;
    bool is_interruption_requested() const;
    QDateTime start_datetime() const;
    QDateTime finish_datetime() const;
    int log_printing() const;
    QList<ZeTaskLog> logs() const;

    bool isRunning() const;
    bool isFinished() const;
    // True once the thread has finished (or never started), false when the time ran out.
    bool wait(QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));
    bool wait(unsigned long msecs);
    // The last resort of a shutdown that a task does not answer: ends the thread wherever it is.
    void terminate();

    // Below Error a text becomes one entry per non-empty line; an Error text stays one entry.
    // Entries made while the thread is not running are dropped. For run() and for the helpers
    // that act for this task in its thread.
    void log(int level, const QString &text);

signals:
    void progress_changed(double value);
    void log_changed(zemo::ZeTaskLog log);
    void interruption_requested();
    // Emitted in the task's thread, as QThread emits its own.
    void started();
    void finished();

public slots:
    void set_log_printing(zemo::ZeMetaType::ZeTaskLogPrintingPipeTypes type);
    // Resets the result, log and report and starts the thread; does nothing while it runs.
    void start(QThread::Priority priority = QThread::InheritPriority);
    // Asks the task to stop: sets the flag and emits interruption_requested in the caller's
    // thread. Does nothing once the thread has finished; start() clears an earlier request.
    void quit();
    // Chooses the format by the path's ending (.html, .md, .pdf; anything else is written as
    // HTML next to it under its base name).
    bool export_report(const QString &filepath, QString &error);

protected:
    // The task's work, run in its thread.
    virtual void run() = 0;
    static void msleep(unsigned long msecs);

    void set_progress(double percent);
    // Settles the result; later calls, and calls outside the running thread, change nothing.
    void finish(int code, const QString &message = QString(), const QString &suggestion = QString());
    // When a stop was asked for, finishes as ended on request and returns true.
    bool finish_if_interrupted();
    void report_append(const QString &section, ZeMetaType::MarkdownItemType type, const QString &text);
    void report_append_list(const QString &section, ZeMetaType::MarkdownItemType type, const QStringList &texts);
    // Re-logs every entry of the child into this task's log, prefixed with the child's progress.
    void forward_child_log(ZeTask *child);
    // Runs a child task to its end from this task's thread: this task's interruption reaches
    // the child, and its entries are re-logged here when relay_log is set. Returns its code.
    int run_child_task(ZeTask *child, bool relay_log = true);
    void write_log_entry(const ZeTaskLog &entry);
    // Only a test asks for it: the process then stops itself (SIGSTOP) where this task logs a
    // line beginning with the text the test gave, so that the test can change what the task
    // works on at that very moment, and then lets the run go on (SIGCONT).
    void stop_at_logged_line(ZeTestSeam::Switch which);

    // What a task that met a fault suggests; for flows that catch one themselves.
    static QString fault_suggestion();

private:
    void run_guarded();
    void relog_child_entry(const ZeTaskLog &entry);
    void on_started();
    void on_finished();

    struct Private;
    QScopedPointer<Private> d;
};

}

#endif
