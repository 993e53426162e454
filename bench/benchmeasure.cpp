#include "benchmeasure.h"

#include <QElapsedTimer>
#include <QFile>
#include <QVector>

#include <algorithm>
#include <cstdio>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

ProcessMeasure run_measured(const QStringList &command, const QString &output)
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
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid)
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
