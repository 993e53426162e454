#include "zetask.h"

#include "zedefine.h"
#include "zeruntime.h"
#include "zetaskreport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QTextStream>

#include <atomic>
#include <exception>
#include <new>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zemo {

namespace {

// A log holds what a protected patch installs and what its scripts print: like apt's
// term.log it is readable by root and the group adm only, from the moment it exists.
constexpr mode_t log_file_mode = 0640;
const char *const log_file_group = "adm";

bool open_log_file(QFile &file)
{
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC,
                          log_file_mode);
    if (fd < 0)
        return false;
    if (geteuid() == 0) {
        // The reentrant lookup: tasks of several threads open their logs.
        const long size = sysconf(_SC_GETGR_R_SIZE_MAX);
        std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
        group entry {};
        group *found = nullptr;
        if (::getgrnam_r(log_file_group, &entry, buffer.data(), buffer.size(), &found) == 0 && found
            && ::fchown(fd, uid_t(-1), found->gr_gid) != 0) {
            ::close(fd);
            return false;
        }
    }
    if (::fchmod(fd, log_file_mode) != 0 || !file.open(fd, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text,
                                                       QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

class TaskThread : public QThread
{
public:
    explicit TaskThread(std::function<void()> body)
        : m_body(std::move(body))
    {
    }

protected:
    void run() override { m_body(); }

private:
    std::function<void()> m_body;
};

}

// The result and the log are written by the task's thread (and by a child's thread relaying
// entries) and read by the creator's thread, so they sit behind a mutex; the interruption
// flag and the progress are atomics. No lock is held while a signal is emitted: views take
// the entries through blocking queued connections and call the getters meanwhile.
struct ZeTask::Private
{
    explicit Private(ZeTask *task)
        : thread([task] { task->run_guarded(); })
    {
    }

    TaskThread thread;
    mutable QMutex mutex;
    QString name;
    QUuid uuid = QUuid::createUuid();
    int code = ZeTask::unfinished_code;
    QString message;
    QString suggestion;
    bool settled = false;
    QList<ZeTaskLog> logs;
    QSharedPointer<ZeTaskReport> report;
    QDateTime start_time;
    QDateTime finish_time;
    QString log_file_path;

    std::atomic<double> progress{0};
    std::atomic<bool> interruption{false};
    std::atomic<int> log_printing{0};

    // Serialises the file and console lines of the task's own entries and relayed ones.
    QMutex output_mutex;
    QSharedPointer<QFile> log_file;
    QSharedPointer<QTextStream> file_stream;
    QSharedPointer<QTextStream> console_stream;

    void write_console_line(const ZeTaskLog &entry, const QString &level, const QString &progress);
    void write_file_line(const ZeTaskLog &entry, const QString &level, const QString &progress);
};

void ZeTask::Private::write_console_line(const ZeTaskLog &entry, const QString &level, const QString &progress)
{
    if (!console_stream) {
        console_stream.reset(new QTextStream(stdout, QIODevice::ReadWrite));
        console_stream->setCodec("UTF-8");
    }
    *console_stream << QStringLiteral("%1 %2% %3").arg(level, progress, entry.text) << Qt::endl;
}

void ZeTask::Private::write_file_line(const ZeTaskLog &entry, const QString &level, const QString &progress)
{
    if (!log_file) {
        const QString dir = ZeDefine::instance()->log_dir();
        if (!QDir().mkpath(dir))
            return;
        QString path;
        {
            QMutexLocker locker(&mutex);
            log_file_path = dir + QLatin1Char('/') + name + QLatin1Char('_') + start_time.toString(ZeDefine::instance()->file_time_format())
                            + QStringLiteral(".log");
            path = log_file_path;
        }
        log_file.reset(new QFile(path));
    }
    if (!log_file->isOpen() && !open_log_file(*log_file))
        return;
    if (!file_stream) {
        file_stream.reset(new QTextStream(log_file.data()));
        file_stream->setCodec("UTF-8");
    }
    *file_stream << QStringLiteral("%1 %2 %3% %4").arg(entry.time.toString(ZeDefine::instance()->log_time_format()), level, progress, entry.text)
                 << Qt::endl;
}

ZeTask::ZeTask(const QString &name, QObject *parent)
    : QObject(parent)
    , d(new Private(this))
{
    d->name = name;
    if (ZeRuntime *runtime = ZeRuntime::instance())
        runtime->apply_log_printing(this);
    // Direct: the registry then follows the thread itself, also for a child task whose
    // owning thread (its parent's) runs no event loop while it waits. Connected first, so
    // that whoever hears of the start or the end finds the registry already told.
    connect(&d->thread, &QThread::started, this, &ZeTask::on_started, Qt::DirectConnection);
    connect(&d->thread, &QThread::finished, this, &ZeTask::on_finished, Qt::DirectConnection);
    connect(&d->thread, &QThread::started, this, &ZeTask::started, Qt::DirectConnection);
    connect(&d->thread, &QThread::finished, this, &ZeTask::finished, Qt::DirectConnection);
}

ZeTask::~ZeTask() = default;

QString ZeTask::name() const
{
    return d->name;
}

QUuid ZeTask::uuid() const
{
    return d->uuid;
}

int ZeTask::code() const
{
    QMutexLocker locker(&d->mutex);
    return d->code;
}

QString ZeTask::message() const
{
    QMutexLocker locker(&d->mutex);
    return d->message;
}

QString ZeTask::suggestion() const
{
    QMutexLocker locker(&d->mutex);
    return d->suggestion;
}

QString ZeTask::log_file_path() const
{
    QMutexLocker locker(&d->mutex);
    return d->log_file_path;
}

bool ZeTask::is_settled() const
{
    QMutexLocker locker(&d->mutex);
    return d->settled;
}

QSharedPointer<ZeTaskReport> ZeTask::report() const
{
    QMutexLocker locker(&d->mutex);
    return d->report;
}

double ZeTask::progress() const
{
    return d->progress;
}

bool ZeTask::is_interruption_requested() const
{
    return d->interruption;
}

QDateTime ZeTask::start_datetime() const
{
    QMutexLocker locker(&d->mutex);
    return d->start_time;
}

bool ZeTask::isRunning() const
{
    return d->thread.isRunning();
}

bool ZeTask::isFinished() const
{
    return d->thread.isFinished();
}

bool ZeTask::wait(QDeadlineTimer deadline)
{
    return d->thread.wait(deadline);
}

bool ZeTask::wait(unsigned long msecs)
{
    return d->thread.wait(msecs);
}

void ZeTask::terminate()
{
    d->thread.terminate();
}

// The boundary of every task: an exception thrown through run() would end the program from
// the task's thread, without a word or a report. It ends the task instead, with an error.
// Only std::exception is caught: the unwinding that ends a cancelled thread must pass.
void ZeTask::run_guarded()
{
    try {
        run();
    } catch (const std::bad_alloc &) {
        finish(fault_code, tr("The task ran out of memory and was stopped."), fault_suggestion());
    } catch (const std::exception &fault) {
        finish(fault_code, tr("The task was stopped by an unexpected fault: %1").arg(QString::fromLocal8Bit(fault.what())),
               fault_suggestion());
    }
}

QString ZeTask::fault_suggestion()
{
    return tr("Please check the integrity of the patch file and the free memory, and try again. If the problem persists, "
              "please report it to the development team.");
}

void ZeTask::msleep(unsigned long msecs)
{
    QThread::msleep(msecs);
}

QDateTime ZeTask::finish_datetime() const
{
    const bool running = isRunning();
    QMutexLocker locker(&d->mutex);
    return running ? d->start_time : d->finish_time;
}

int ZeTask::log_printing() const
{
    return d->log_printing;
}

QList<ZeTaskLog> ZeTask::logs() const
{
    QMutexLocker locker(&d->mutex);
    return d->logs;
}

void ZeTask::log(int level, const QString &text)
{
    QStringList parts;
    if (level == ZeMetaType::Error)
        parts << text;
    else
        parts = text.trimmed().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &part : qAsConst(parts)) {
        ZeTaskLog entry;
        entry.name = d->name;
        entry.level = level;
        entry.time = QDateTime::currentDateTime();
        entry.progress = d->progress;
        entry.text = part.trimmed();
        write_log_entry(entry);
    }
}

void ZeTask::write_log_entry(const ZeTaskLog &entry)
{
    if (!isRunning())
        return;
    {
        QMutexLocker locker(&d->mutex);
        d->logs.append(entry);
    }
    emit log_changed(entry);

    const int flags = d->log_printing;
    if (flags == 0)
        return;
    const QString level = ZeDefine::instance()->log_level_text(entry.level);
    const QString progress = QString::number(double(d->progress), 'f', 2);
    QMutexLocker locker(&d->output_mutex);
    if (flags & ZeMetaType::TLPPT_StandardOutput)
        d->write_console_line(entry, level, progress);
    if (flags & ZeMetaType::TLPPT_LogFile)
        d->write_file_line(entry, level, progress);
}

void ZeTask::set_log_printing(ZeMetaType::ZeTaskLogPrintingPipeTypes type)
{
    d->log_printing = int(type);
}

void ZeTask::start(QThread::Priority priority)
{
    // Resetting under a running thread would pull its log file and report away from it.
    if (isRunning())
        return;
    {
        QMutexLocker locker(&d->mutex);
        d->code = unfinished_code;
        d->message.clear();
        d->suggestion.clear();
        d->settled = false;
        d->logs.clear();
        d->report.reset(new ZeTaskReport);
        d->start_time = QDateTime::currentDateTime();
        d->finish_time = d->start_time;
        d->log_file_path.clear();
    }
    d->progress = 0;
    d->interruption = false;
    {
        QMutexLocker locker(&d->output_mutex);
        d->file_stream.reset();
        d->log_file.reset();
        d->console_stream.reset();
    }
    d->thread.start(priority);
}

void ZeTask::quit()
{
    if (isFinished())
        return;
    d->interruption = true;
    emit interruption_requested();
}

bool ZeTask::export_report(const QString &filepath, QString &error)
{
    if (filepath.trimmed().isEmpty()) {
        error = tr("File save path is empty.");
        return false;
    }
    const QSharedPointer<ZeTaskReport> report = this->report();
    if (!report) {
        error = tr("No Report Found.");
        return false;
    }
    if (filepath.endsWith(QLatin1String(".html")))
        return report->export_html(filepath, error);
    if (filepath.endsWith(QLatin1String(".md")))
        return report->export_markdown(filepath, error);
    if (filepath.endsWith(QLatin1String(".pdf")))
        return report->export_pdf(filepath, error);
    const QFileInfo info(filepath);
    return report->export_html(info.absolutePath() + QLatin1Char('/') + info.baseName() + QStringLiteral(".html"), error);
}

void ZeTask::set_progress(double percent)
{
    const double value = percent < 0 ? 0 : percent;
    d->progress = value;
    emit progress_changed(value);
}

void ZeTask::finish(int code, const QString &message, const QString &suggestion)
{
    if (!isRunning())
        return;
    QString stored_message;
    QSharedPointer<ZeTaskReport> report;
    {
        QMutexLocker locker(&d->mutex);
        if (d->settled)
            return;
        d->code = code;
        if (!message.isEmpty())
            d->message = message;
        d->suggestion = suggestion;
        d->settled = true;
        stored_message = d->message;
        report = d->report;
    }
    if (code != 0) {
        if (stored_message.isEmpty())
            log(ZeMetaType::Error, tr("Unexpectedly triggered an error and the task was not completed."));
        else
            log(ZeMetaType::Error, tr("%1:%2").arg(QString::number(code), stored_message));
    } else {
        set_progress(100);
        log(ZeMetaType::Info, tr("Task accomplished."));
    }
    if (report) {
        if (!suggestion.isEmpty())
            report->append_item(tr("Suggestion"), ZeMetaType::MIT_Paragraph, ZeTaskReport::escape_text(suggestion));
        report->finalize(this);
    }
    d->thread.exit(code);
}

bool ZeTask::finish_if_interrupted()
{
    if (!is_interruption_requested())
        return false;
    finish(terminated_code, ZeDefine::instance()->task_terminated_text());
    return true;
}

void ZeTask::report_append(const QString &section, ZeMetaType::MarkdownItemType type, const QString &text)
{
    if (const QSharedPointer<ZeTaskReport> report = this->report())
        report->append_item(section, type, text);
}

void ZeTask::report_append_list(const QString &section, ZeMetaType::MarkdownItemType type, const QStringList &texts)
{
    if (const QSharedPointer<ZeTaskReport> report = this->report())
        report->append_items(section, type, texts);
}

void ZeTask::stop_at_logged_line(ZeTestSeam::Switch which)
{
    const QString stop_at = ZeTestSeam::stop_at_log(which);
    if (stop_at.isEmpty())
        return;
    connect(this, &ZeTask::log_changed, this, [stop_at](const ZeTaskLog &entry) {
        if (entry.text.startsWith(stop_at))
            ::raise(SIGSTOP);
    }, Qt::DirectConnection);
}

void ZeTask::forward_child_log(ZeTask *child)
{
    if (!child)
        return;
    connect(child, &ZeTask::log_changed, this, &ZeTask::relog_child_entry, Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection));
}

int ZeTask::run_child_task(ZeTask *child, bool relay_log)
{
    if (!child)
        return unfinished_code;
    const QMetaObject::Connection stop = connect(this, &ZeTask::interruption_requested, child, &ZeTask::quit, Qt::DirectConnection);
    if (relay_log)
        forward_child_log(child);
    child->start();
    // start() clears the child's flag, so a request that came before it is passed on here.
    if (is_interruption_requested())
        child->quit();
    child->wait();
    disconnect(stop);
    if (relay_log)
        disconnect(child, &ZeTask::log_changed, this, &ZeTask::relog_child_entry);
    return child->code();
}

void ZeTask::relog_child_entry(const ZeTaskLog &entry)
{
    ZeTaskLog copy = entry;
    if (entry.progress != 0)
        copy.text = QStringLiteral("%1% %2").arg(QString::number(entry.progress, 'f', 2), entry.text);
    copy.progress = d->progress;
    write_log_entry(copy);
}

void ZeTask::on_started()
{
    {
        QMutexLocker locker(&d->mutex);
        d->start_time = QDateTime::currentDateTime();
    }
    if (ZeRuntime *runtime = ZeRuntime::instance())
        runtime->declare_task(this);
}

void ZeTask::on_finished()
{
    if (ZeRuntime *runtime = ZeRuntime::instance())
        runtime->withdraw_task(this);
    QMutexLocker locker(&d->mutex);
    d->finish_time = QDateTime::currentDateTime();
}

}
