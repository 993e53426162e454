// Debian package layer timings against their peers on the same data in the same run:
// version comparison (ours against libapt-pkg's debVS.CmpVersion), reading a 20,000-package
// status file (ours, relationships included, against stepping through it with pkgTagFile
// alone), and a whole process that reads that file (ours against `dpkg-query -W` printing
// every package's dependencies), with its peak memory.
//
//     bench_deb822 [Google Benchmark options]
//
// Without options each benchmark runs 15 times, interleaved at random with the others, and
// the medians are compared; the ratios close the output.

#include "benchmeasure.h"
#include "deb822/deb822.h"
#include "deb822/deb822installer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <apt-pkg/debversion.h>
#include <apt-pkg/fileutl.h>
#include <apt-pkg/tagfile.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

QStringList sample_versions()
{
    // Versions as they occur on Debian systems, plus the shapes that walk the slow paths.
    QStringList versions{"1.0",        "1.0-1",          "1:2.30.2-1+deb12u1", "2.36-9+deb12u4",  "1.0~rc1-2",
                         "0.9.8e-5ubuntu3", "10.2.1-6",  "3.0.11-1~deb12u2", "252.22-1~deb12u1", "1:9.18.24-1",
                         "2024a-0+deb12u1", "5.15.8+dfsg-11+deb12u2", "1.2.13.dfsg-1", "7.88.1-10+deb12u5",
                         "2.38.1-5+deb12u1", "0.0~git20230101.abcdef-1", "4:22.12.3-1", "1.21.22", "2:8.2.3995-1+deb12u2"};
    QFile status(QStringLiteral("/var/lib/dpkg/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Version: "))
                versions << QString::fromUtf8(line.mid(9));
        }
    }
    return versions;
}

struct VersionPairs
{
    QVector<QPair<QString, QString>> text;
    std::vector<std::pair<std::string, std::string>> bytes;
};

const VersionPairs &version_pairs()
{
    static const VersionPairs pairs = [] {
        VersionPairs p;
        const QStringList versions = sample_versions();
        QRandomGenerator rng(42);
        // Few enough pairs to stay in the cache on both sides: otherwise the scattered heap
        // blocks of QStrings weigh against the std::strings kept inline in one vector.
        for (int i = 0; i < 1000; ++i) {
            const QString a = versions.at(rng.bounded(versions.size()));
            // Half the pairs share their start, as the versions of one package do.
            const QString b = rng.bounded(2) ? a.left(rng.bounded(a.size() + 1)) + QStringLiteral("1") : versions.at(rng.bounded(versions.size()));
            p.text.append({a, b});
            p.bytes.emplace_back(a.toStdString(), b.toStdString());
        }
        return p;
    }();
    return pairs;
}

void BM_CompareVersion_Ours(benchmark::State &state)
{
    const auto &pairs = version_pairs().text;
    for (auto _ : state) {
        int sum = 0;
        for (const auto &p : pairs)
            sum += zemo::Deb822Installer::compare_version(p.first, p.second) > 0;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * pairs.size());
}
BENCHMARK(BM_CompareVersion_Ours);

void BM_CompareVersion_Libapt(benchmark::State &state)
{
    const auto &pairs = version_pairs().bytes;
    for (auto _ : state) {
        int sum = 0;
        for (const auto &p : pairs)
            sum += debVS.CmpVersion(p.first, p.second) > 0;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * pairs.size());
}
BENCHMARK(BM_CompareVersion_Libapt);

// The status file lies in a directory of its own that dpkg-query reads as its database.
const QString &status_file()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("status"));
        QDir(dir.path()).mkpath(QStringLiteral("info"));
        QDir(dir.path()).mkpath(QStringLiteral("updates"));
        QFile(dir.filePath(QStringLiteral("available"))).open(QIODevice::WriteOnly);
        QFile file(p);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        QByteArray text;
        for (int i = 0; i < 20000; ++i) {
            const QByteArray n = QByteArray::number(i);
            text += "Package: libexample" + n + "-dev\n"
                    "Status: install ok installed\n"
                    "Priority: optional\n"
                    "Section: libdevel\n"
                    "Installed-Size: " + QByteArray::number(100 + i) + "\n"
                    "Maintainer: Debian Example Maintainers <example@lists.debian.org>\n"
                    "Architecture: amd64\n"
                    "Multi-Arch: same\n"
                    "Source: example" + n + " (1.2-3)\n"
                    "Version: 1:1.2." + n + "-3+deb12u1\n"
                    "Depends: libc6 (>= 2.34), libgcc-s1 (>= 3.0), libstdc++6 (>= 12), zlib1g (>= 1:1.2.0) | libz-ng, libexample" + n + " (= 1:1.2." + n + "-3+deb12u1)\n"
                    "Pre-Depends: dpkg (>= 1.15.6~), init-system-helpers (>= 1.54~)\n"
                    "Suggests: example-doc, example-tools | example-utils\n"
                    "Recommends: ca-certificates, python3:any (>= 3.9)\n"
                    "Enhances: example-plugin\n"
                    "Conflicts: libexample-old (<< 1.0), libexample-legacy\n"
                    "Replaces: libexample-old (<< 1.0)\n"
                    "Obsoletes: libexample-ancient\n"
                    "Breaks: libexample-old (<< 1.0), example-tools (<< 1.2~)\n"
                    "Provides: libexample-abi-" + n + ", libexample-dev (= 1:1.2." + n + "-3+deb12u1)\n"
                    "Conffiles:\n"
                    " /etc/example" + n + ".conf 0123456789abcdef0123456789abcdef\n"
                    "Description: example development files " + n + "\n"
                    " This package holds the headers and the static library of the example\n"
                    " library, used to build programs against it.\n"
                    " .\n"
                    " It is a synthetic package for timing only.\n"
                    "Homepage: https://example.org/\n"
                    "\n";
        }
        return file.write(text) == text.size() ? p : QString();
    }();
    return path;
}

void BM_StatusFile_Ours(benchmark::State &state)
{
    const QString path = status_file();
    for (auto _ : state) {
        QList<zemo::ZePackageData> packages;
        if (!zemo::Deb822::parse_status_file(path, &packages, nullptr) || packages.size() != 20000)
            state.SkipWithError("status file not read");
        benchmark::DoNotOptimize(packages);
        // The records outlive the parse in every caller: freeing them is not part of it.
        state.PauseTiming();
        packages.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StatusFile_Ours)->Unit(benchmark::kMillisecond);

void BM_StatusFile_LibaptTagFile(benchmark::State &state)
{
    const std::string path = status_file().toStdString();
    for (auto _ : state) {
        FileFd fd(path, FileFd::ReadOnly);
        pkgTagFile tags(&fd);
        pkgTagSection section;
        int count = 0;
        while (tags.Step(section))
            ++count;
        if (count != 20000)
            state.SkipWithError("status file not stepped");
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_StatusFile_LibaptTagFile)->Unit(benchmark::kMillisecond);

// Keeps the median real time of each benchmark for the ratios at the end.
class MedianReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &reports) override
    {
        for (const Run &run : reports) {
            if (run.run_type == Run::RT_Iteration && run.repetitions <= 1)
                m_medians[run.run_name.function_name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(reports);
    }

    // Ours over the peer, 0 when either did not run.
    double ratio(const std::string &ours, const std::string &peer) const
    {
        const auto o = m_medians.find(ours);
        const auto p = m_medians.find(peer);
        return o == m_medians.end() || p == m_medians.end() || p->second == 0 ? 0 : o->second / p->second;
    }

private:
    std::map<std::string, double> m_medians;
};

// A process that reads the status file and nothing else: this program with --parse-status,
// against dpkg-query reading the same file as its database. Alternated, medians of 9 runs.
bool compare_status_processes(const char *self)
{
    const QString path = status_file();
    const QString database = QFileInfo(path).absolutePath();
    const QStringList ours{QString::fromLocal8Bit(self), QStringLiteral("--parse-status"), path};
    const QStringList peer{QStringLiteral("dpkg-query"), QStringLiteral("--admindir=") + database, QStringLiteral("-W"),
                           QStringLiteral("-f=${Package} ${Depends}\n")};
    std::vector<double> oursTime, oursPeak, peerTime, peerPeak;
    for (int i = 0; i < 9; ++i) {
        const ProcessMeasure o = run_measured(ours);
        const ProcessMeasure p = run_measured(peer);
        if (!o.ok || !p.ok) {
            std::fprintf(stderr, "a status file reader failed (ours %d, dpkg-query %d)\n", o.ok, p.ok);
            return false;
        }
        oursTime.push_back(o.seconds);
        oursPeak.push_back(o.peak_mib);
        peerTime.push_back(p.seconds);
        peerPeak.push_back(p.peak_mib);
    }
    std::printf("status file, whole process:  ours %.3f s, %.1f MiB peak; dpkg-query -W %.3f s, %.1f MiB peak\n",
                median(oursTime), median(oursPeak), median(peerTime), median(peerPeak));
    std::printf("status file, whole process:  %.2fx dpkg-query's time, %.2fx its peak (goal: peak under 64 MiB)\n",
                median(oursTime) / median(peerTime), median(oursPeak) / median(peerPeak));
    return true;
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::string(argv[1]) == "--parse-status") {
        QList<zemo::ZePackageData> packages;
        return zemo::Deb822::parse_status_file(QString::fromLocal8Bit(argv[2]), &packages, nullptr) && !packages.isEmpty() ? 0 : 1;
    }
    // The first relationship parse loads libapt-pkg's configuration, which debVS needs too.
    zemo::Deb822::parse_depends(QStringLiteral("a"));
    std::vector<char *> arguments(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=15";
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    if (argc == 1)
        arguments.insert(arguments.end(), {&repetitions[0], &interleaving[0], &aggregates[0]});
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\ncompare_version:             %.2fx libapt-pkg's time (goal: at most 1.1x)\n",
                reporter.ratio("BM_CompareVersion_Ours", "BM_CompareVersion_Libapt"));
    std::printf("status file, in process:     %.2fx stepping through it with pkgTagFile\n",
                reporter.ratio("BM_StatusFile_Ours", "BM_StatusFile_LibaptTagFile"));
    return compare_status_processes(argv[0]) ? 0 : 1;
}
