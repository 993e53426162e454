// Debian package layer timings against libapt-pkg on the same data in the same run:
// version comparison (ours against debVS.CmpVersion) and reading a 20,000-package status file
// (ours, relationships included, against stepping through it with pkgTagFile alone).

#include "deb822/deb822.h"
#include "deb822/deb822installer.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <apt-pkg/debversion.h>
#include <apt-pkg/fileutl.h>
#include <apt-pkg/tagfile.h>

#include <benchmark/benchmark.h>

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

const QString &status_file()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("status"));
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
                    "Suggests: example-doc, example-tools [amd64] | example-utils\n"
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

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The first relationship parse loads libapt-pkg's configuration, which debVS needs too.
    zemo::Deb822::parse_depends(QStringLiteral("a"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
