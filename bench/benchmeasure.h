#ifndef BENCHMEASURE_H
#define BENCHMEASURE_H

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// What the benchmarks measure of a whole program run, and how they sum up repeated runs.
struct ProcessMeasure
{
    bool ok = false; // exited with status 0
    double seconds = 0; // wall time
    double cpu_seconds = 0; // user and system time of the program and the children it waited for
    double peak_mib = 0; // peak resident size
    // With sampling asked for: every 20 ms, the milliseconds since the epoch and the processor
    // time so far of the program and the children it waited for.
    std::vector<std::pair<qint64, double>> cpu_samples;
};

// Runs the command (the program looked up on PATH) with its standard output sent to the file,
// discarded without one, and measures it, sampling its processor time while it runs if asked.
ProcessMeasure run_measured(const QStringList &command, const QString &output = QString(), bool sample_cpu = false);

// The middle value (the upper one of an even count); 0 for none.
double median(std::vector<double> values);

#endif // BENCHMEASURE_H
