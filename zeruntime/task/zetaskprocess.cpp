#include "zetaskprocess.h"

#include "zedefine.h"
#include "zetask.h"
#include "zeutility.h"

#include <QEventLoop>
#include <QPointer>
#include <QProcess>

#include <locale.h>

namespace zemo {

namespace {

const QStringList locale_variables = {QStringLiteral("LANG"), QStringLiteral("LANGUAGE"), QStringLiteral("LC_CTYPE"),
                                      QStringLiteral("LC_MESSAGES"), QStringLiteral("LC_ALL")};
const QString debconf_front_end = QStringLiteral("passthrough");

}

struct ZeTaskProcess::Private
{
    QPointer<ZeTask> task;
    QString working_directory;
    QString input_file;
    bool log_output = true;
    bool merged_channels = false;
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

    ZeTask *task = d->task;
    if (task && task->is_interruption_requested()) {
        d->error_text = QStringLiteral("interrupted before start");
        return not_started;
    }

    QProcess process;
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

    // Queued into this thread, where the wait below runs an event loop: the kill then never
    // races with the process object's own bookkeeping, and it still lands at once.
    QMetaObject::Connection kill;
    if (task)
        kill = QObject::connect(task, &ZeTask::interruption_requested, &process, &QProcess::kill, Qt::QueuedConnection);

    process.start();
    if (!process.waitForStarted(-1)) {
        QObject::disconnect(kill);
        d->error_text = process.errorString();
        return not_started;
    }
    if (task) {
        QEventLoop loop;
        QObject::connect(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop, &QEventLoop::quit);
        // A request that came between the check above and the connection is honoured here.
        if (task->is_interruption_requested())
            process.kill();
        if (process.state() != QProcess::NotRunning)
            loop.exec();
    } else {
        process.waitForFinished(-1);
    }
    QObject::disconnect(kill);

    if (log_output) {
        d->log_lines(d->pending_output, ZeMetaType::Info, true);
        d->log_lines(d->pending_error, ZeMetaType::Error, true);
    }
    if (process.exitStatus() == QProcess::CrashExit)
        return crashed;
    return process.exitCode();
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
