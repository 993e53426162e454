#include "zetaskprocess.h"

#include "zedefine.h"
#include "zetask.h"
#include "zeutility.h"
#include "files/zeusersmounts.h"

#include <QEventLoop>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include <memory>

#include <locale.h>
#include <unistd.h>

namespace zemo {

namespace {

const QStringList locale_variables = {QStringLiteral("LANG"), QStringLiteral("LANGUAGE"), QStringLiteral("LC_CTYPE"),
                                      QStringLiteral("LC_MESSAGES"), QStringLiteral("LC_ALL")};
const QString debconf_front_end = QStringLiteral("passthrough");

// A child that leaves the users' mounts behind before its program starts, or ends with the
// text on its standard error, prepared beforehand: the child may only make system calls.
class ProcessWithoutUsersMounts : public QProcess
{
public:
    explicit ProcessWithoutUsersMounts(const QByteArray &refusal) : m_refusal(refusal) {}

protected:
    void setupChildProcess() override
    {
        if (ZeUsersMounts::detach_in_own_namespace())
            return;
        const ssize_t written = ::write(STDERR_FILENO, m_refusal.constData(), size_t(m_refusal.size()));
        Q_UNUSED(written)
        ::_exit(127);
    }

private:
    const QByteArray m_refusal;
};

}

struct ZeTaskProcess::Private
{
    QPointer<ZeTask> task;
    QString working_directory;
    QString input_file;
    bool log_output = true;
    bool merged_channels = false;
    bool without_users_mounts = false;
    int time_limit_msecs = 0;
    bool left_behind = false;
    std::function<void(const QByteArray &)> output_handler;
    std::function<void(const QString &)> line_handler;

    QByteArray output;
    QByteArray error;
    QString error_text;
    QByteArray pending_output;
    QByteArray pending_error;

    // Logs the complete lines of a channel; a partial line waits for its end. The line handler
    // sees the lines of standard output only.
    void log_lines(QByteArray &pending, int level, bool flush)
    {
        const bool output_lines = &pending == &pending_output;
        int end;
        while ((end = pending.indexOf('\n')) >= 0 || (flush && !pending.isEmpty())) {
            const QByteArray line = end >= 0 ? pending.left(end) : pending;
            pending.remove(0, end >= 0 ? end + 1 : pending.size());
            const QString text = QString::fromUtf8(line).trimmed();
            if (text.isEmpty() || !task)
                continue;
            if (output_lines && line_handler)
                line_handler(text);
            task->log(level, text);
        }
    }
};

ZeTaskProcess::ZeTaskProcess(ZeTask *task)
    : d(new Private)
{
    d->task = task;
}

ZeTaskProcess::~ZeTaskProcess() = default;

void ZeTaskProcess::set_working_directory(const QString &directory)
{
    d->working_directory = directory;
}

void ZeTaskProcess::set_log_output(bool log)
{
    d->log_output = log;
}

void ZeTaskProcess::set_merged_channels(bool merged)
{
    d->merged_channels = merged;
}

void ZeTaskProcess::set_standard_input_file(const QString &path)
{
    d->input_file = path;
}

void ZeTaskProcess::set_output_handler(const std::function<void(const QByteArray &)> &handler)
{
    d->output_handler = handler;
}

void ZeTaskProcess::set_line_handler(const std::function<void(const QString &)> &handler)
{
    d->line_handler = handler;
}

int ZeTaskProcess::run(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    d->output.clear();
    d->error.clear();
    d->error_text.clear();
    d->pending_output.clear();
    d->pending_error.clear();
    d->left_behind = false;

    ZeTask *task = d->task;
    if (task && task->is_interruption_requested()) {
        d->error_text = QStringLiteral("interrupted before start");
        return not_started;
    }

    // Held by a pointer: a child left behind keeps its process object, which must not wait for
    // it in its destructor.
    std::unique_ptr<QProcess> owned(
        d->without_users_mounts
            ? new ProcessWithoutUsersMounts(tr("%1 was not started: the file systems users serve could not be set aside for it.\n")
                                                .arg(program)
                                                .toUtf8())
            : new QProcess);
    QProcess &process = *owned;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(d->working_directory);
    process.setStandardInputFile(d->input_file.isEmpty() ? QProcess::nullDevice() : d->input_file);
    if (d->merged_channels)
        process.setProcessChannelMode(QProcess::MergedChannels);

    const bool log_output = d->log_output && task;
    QObject::connect(&process, &QProcess::readyReadStandardOutput, [this, &process, log_output] {
        const QByteArray chunk = process.readAllStandardOutput();
        d->output.append(chunk);
        if (d->output_handler)
            d->output_handler(chunk);
        if (log_output) {
            d->pending_output.append(chunk);
            d->log_lines(d->pending_output, ZeMetaType::Info, false);
        }
    });
    QObject::connect(&process, &QProcess::readyReadStandardError, [this, &process, log_output] {
        const QByteArray chunk = process.readAllStandardError();
        d->error.append(chunk);
        if (log_output) {
            d->pending_error.append(chunk);
            d->log_lines(d->pending_error, ZeMetaType::Error, false);
        }
    });

    process.start();
    if (!process.waitForStarted(-1)) {
        d->error_text = process.errorString();
        return not_started;
    }
    const bool timed_out = task ? wait_in_loop(process, task) : wait_unattended(process);
    if (process.state() != QProcess::NotRunning) {
        leave_behind(owned.release(), program);
        return timed_out ? ZeTaskProcess::timed_out : crashed;
    }

    if (log_output) {
        d->log_lines(d->pending_output, ZeMetaType::Info, true);
        d->log_lines(d->pending_error, ZeMetaType::Error, true);
    }
    if (timed_out)
        return ZeTaskProcess::timed_out;
    if (process.exitStatus() == QProcess::CrashExit)
        return crashed;
    return process.exitCode();
}

bool ZeTaskProcess::wait_in_loop(QProcess &process, ZeTask *task)
{
    QEventLoop loop;
    QObject::connect(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop, &QEventLoop::quit);
    // Once killed, the child gets the kill wait to end; the loop is left then, ended or not.
    QTimer kill_wait;
    kill_wait.setSingleShot(true);
    kill_wait.setInterval(ZeDefine::instance()->kill_wait_msecs());
    QObject::connect(&kill_wait, &QTimer::timeout, &loop, &QEventLoop::quit);
    const auto kill = [&process, &kill_wait] {
        if (!kill_wait.isActive()) {
            process.kill();
            kill_wait.start();
        }
    };
    bool timed_out = false;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&timed_out, &kill] {
        timed_out = true;
        kill();
    });
    if (d->time_limit_msecs > 0)
        limit.start(d->time_limit_msecs);
    // Queued into this thread, where the loop runs: the kill then never races with the process
    // object's own bookkeeping, and it still lands at once.
    const QMetaObject::Connection interruption =
        QObject::connect(task, &ZeTask::interruption_requested, &loop, kill, Qt::QueuedConnection);
    // A request that came between the check before the start and the connection is honoured here.
    if (task->is_interruption_requested())
        kill();
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    QObject::disconnect(interruption);
    return timed_out;
}

bool ZeTaskProcess::wait_unattended(QProcess &process)
{
    return !finish_within(process, d->time_limit_msecs > 0 ? d->time_limit_msecs : ZeDefine::instance()->unattended_wait_msecs());
}

void ZeTaskProcess::leave_behind(QProcess *process, const QString &program)
{
    d->left_behind = true;
    d->error_text = tr("%1 (process %2) did not end when it was killed: it waits on something that does not answer, and was "
                       "left behind.")
                        .arg(program)
                        .arg(process->processId());
    if (d->task)
        d->task->log(ZeMetaType::Warning, d->error_text);
    // Nothing of this object reaches the process object any more; the process object stays
    // with the child for as long as this program runs.
    QObject::disconnect(process, nullptr, nullptr, nullptr);
}

QByteArray ZeTaskProcess::standard_output() const
{
    return d->output;
}

QByteArray ZeTaskProcess::standard_error() const
{
    return d->error;
}

QString ZeTaskProcess::error_text() const
{
    return d->error_text;
}

bool ZeTaskProcess::was_left_behind() const
{
    return d->left_behind;
}

void ZeTaskProcess::set_time_limit(int msecs)
{
    d->time_limit_msecs = msecs;
}

void ZeTaskProcess::set_without_users_mounts(bool without)
{
    d->without_users_mounts = without;
}

QProcessEnvironment ZeTaskProcess::inherited_environment()
{
    return QProcessEnvironment::systemEnvironment();
}

QString ZeTaskProcess::english_locale()
{
    // A locale the system lacks makes every perl, bash and dpkg child complain on standard
    // error before doing its work; the children see the same locales as this process.
    static const QString chosen = [] {
        const QStringList candidates = ZeDefine::instance()->child_locales();
        for (const QString &candidate : candidates) {
            if (const locale_t probe = newlocale(LC_ALL_MASK, candidate.toLatin1().constData(), locale_t(nullptr))) {
                freelocale(probe);
                return candidate;
            }
        }
        return candidates.value(candidates.size() - 1);
    }();
    return chosen;
}

QProcessEnvironment ZeTaskProcess::english_environment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString locale = english_locale();
    for (const QString &name : locale_variables)
        environment.insert(name, locale);
    return environment;
}

QProcessEnvironment ZeTaskProcess::package_environment(const QString &debconf_socket)
{
    QProcessEnvironment environment = english_environment();
    environment.insert(QStringLiteral("DEBIAN_FRONTEND"), debconf_front_end);
    environment.insert(QStringLiteral("DEBCONF_PIPE"), debconf_socket);
    return environment;
}

QProcessEnvironment ZeTaskProcess::dpkg_environment(const QString &debconf_socket)
{
    QProcessEnvironment environment = package_environment(debconf_socket);
    environment.insert(QStringLiteral("PATH"), ZeDefine::instance()->dpkg_search_path());
    return environment;
}

QProcessEnvironment ZeTaskProcess::minimal_environment()
{
    return removal_environment();
}

}
