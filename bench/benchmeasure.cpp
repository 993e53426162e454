#include "benchmeasure.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QVector>

#include <algorithm>
#include <cstdio>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The user and system time so far of the process and the children it waited for, from
// /proc/PID/stat (in clock ticks); negative once it cannot be read.
double process_cpu_seconds(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The fields after the command's name, which may hold spaces, start with the state (3rd).
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 15)
        return -1;
    double ticks = 0;
    for (int field = 14; field <= 17; ++field)
        ticks += fields.at(field - 3).toDouble();
    return ticks / sysconf(_SC_CLK_TCK);
}

} // namespace

ProcessMeasure run_measured(const QStringList &command, const QString &output, bool sample_cpu)
{
    const QByteArray output_path = output.isEmpty() ? QByteArray("/dev/null") : QFile::encodeName(output);
    QList<QByteArray> storage;
    for (const QString &argument : command)
        storage.append(QFile::encodeName(argument));
    QVector<char *> argv;
    for (QByteArray &argument : storage)
        argv.append(argument.data());
    argv.append(nullptr);

    ProcessMeasure measure;
    // What is still buffered would otherwise be written by the child too.
    std::fflush(stdout);
    std::fflush(stderr);
    QElapsedTimer timer;
    timer.start();
    const pid_t pid = fork();
    if (pid == 0) {
        if (!std::freopen(output_path.constData(), "w", stdout))
            _exit(126);
        execvp(argv.first(), argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage {};
    if (pid < 0)
        return measure;
    while (sample_cpu) {
        const double cpu = process_cpu_seconds(pid);
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid)
            break;
        if (done < 0)
            return measure;
        if (cpu >= 0)
            measure.cpu_samples.emplace_back(QDateTime::currentMSecsSinceEpoch(), cpu);
        usleep(20000);
    }
    if (!sample_cpu && wait4(pid, &status, 0, &usage) != pid)
        return measure;
    measure.seconds = timer.nsecsElapsed() / 1e9;
    measure.cpu_seconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    measure.peak_mib = usage.ru_maxrss / 1024.0;
    measure.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return measure;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
