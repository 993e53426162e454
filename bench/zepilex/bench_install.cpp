// A console installation of a patch of one-package sources, against dpkg installing the same
// package files, in the throwaway root.
//
//     bench_install [--sizes 20,200] [--runs R]
//
// For each size N writes N packages (one small file each) and a native patch holding them,
// one source a package, without backup. Each measurement runs in a fresh throwaway root of
// tests/sandbox.sh and checks that all N packages ended up installed; the three contenders are
// alternated, R times each (default 3):
//   - `zepilex --nogui --install` on the patch, with the engine already deployed (a patch
//     without packages is installed first, untimed, as on a machine that has run the
//     installer before),
//   - a shell loop of one `dpkg -i` per package, in the order of the patch's install queue
//     (the least that one dpkg run per queue entry allows),
//   - one `dpkg -i` of all the files.
// The installation pauses a second after each of its sixteen flows and five seconds at the
// console's notice; the ratios are printed with and without those 21 seconds, and each
// contender's processor time (its own and that of all it ran), which hardly moves with the
// machine's load. Run as root.

#include "benchdeb.h"
#include "benchmeasure.h"
#include "support/zepatchbuilder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include <cstdio>

namespace {

// What the installation spends waiting on purpose: a second after each flow, and the five
// seconds the console gives the user to read its notice.
constexpr double kSpecifiedPauses = 16 * 1.0 + 5.0;

const char *const kContenders[] = { "zepilex", "loop", "single" };

QString package_name(int index)
{
    return QStringLiteral("zbench%1").arg(index, 4, 10, QLatin1Char('0'));
}

// The patch of the packages in the directory (none without one), written to the path.
bool write_patch(const QString &path, const QString &debs, int count)
{
    ZePatchBuilder builder;
    builder.project().name = QStringLiteral("Bench %1").arg(count);
    builder.project().version = QStringLiteral("1.0");
    builder.project().uuid = QUuid::createUuid();
    builder.project().need_os_backup = false;
    builder.project().need_os_reboot = false;
    for (int i = 0; i < count; ++i) {
        if (!builder.add_package(debs + QLatin1Char('/') + package_name(i) + QStringLiteral("_1.0_all.deb")))
            return false;
    }
    QString error;
    if (!builder.build(path, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    return true;
}

// The packages, named so that their order is that of the install queue, their patch, and a
// patch without packages that deploys the engine.
bool build_patch(const QString &root, int count)
{
    const QString debs = root + QStringLiteral("/debs");
    if (!QDir().mkpath(debs))
        return false;
    for (int i = 0; i < count; ++i) {
        const QByteArray name = package_name(i).toUtf8();
        const QString path = debs + QLatin1Char('/') + package_name(i) + QStringLiteral("_1.0_all.deb");
        const QByteArray control = "Package: " + name + "\nVersion: 1.0\nArchitecture: all\nMaintainer: Bench <bench@example.org>\n"
                                   "Description: one-package source\n";
        if (!write_deb(path, control, { { "usr/share/doc/" + name + "/README", name + " 1.0\n" } }))
            return false;
    }
    return write_patch(root + QStringLiteral("/patch"), debs, count) && write_patch(root + QStringLiteral("/empty"), debs, 0);
}

// Inside the throwaway root: runs one contender, checks that every package is installed, and
// prints its seconds and processor time.
int measure_inside(const QString &contender, const QString &root, int count)
{
    const QDir debs(root + QStringLiteral("/debs"));
    QStringList files;
    for (const QString &file : debs.entryList({ QStringLiteral("*.deb") }, QDir::Files, QDir::Name))
        files << debs.absoluteFilePath(file);
    QStringList command;
    if (contender == QLatin1String("zepilex")) {
        command = QStringList { QStringLiteral(ZEPILEX_BINARY), QStringLiteral("--nogui"), QStringLiteral("--skip-env-check"),
                                QStringLiteral("--install") };
        if (!run_measured(command + QStringList { root + QStringLiteral("/empty") }).ok) {
            std::fprintf(stderr, "the engine could not be deployed\n");
            return 1;
        }
        command << root + QStringLiteral("/patch");
    } else if (contender == QLatin1String("loop")) {
        command = QStringList { QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                                QStringLiteral("for f in \"$@\"; do dpkg -i \"$f\" || exit 1; done"), QStringLiteral("sh") }
            + files;
    } else {
        command = QStringList { QStringLiteral("dpkg"), QStringLiteral("-i") } + files;
    }
    const ProcessMeasure run = run_measured(command);

    QProcess query;
    query.start(QStringLiteral("dpkg-query"), { QStringLiteral("-W"), QStringLiteral("-f=${db:Status-Abbrev}${Package}\n"),
                                                QStringLiteral("zbench*") });
    query.waitForFinished(-1);
    const int installed = query.readAllStandardOutput().count("ii ");
    if (!run.ok || installed != count) {
        std::fprintf(stderr, "%s failed or left %d of %d packages installed\n", qPrintable(contender), installed, count);
        return 1;
    }
    std::printf("%.3f %.3f\n", run.seconds, run.cpu_seconds);
    return 0;
}

// The contender's seconds and processor time; negative seconds when it failed.
std::pair<double, double> measure(const QString &contender, const QString &root, int count)
{
    QProcess inside;
    inside.setProcessChannelMode(QProcess::SeparateChannels);
    inside.setReadChannel(QProcess::StandardOutput);
    inside.start(QStringLiteral(ZE_SANDBOX_SCRIPT),
                 { QCoreApplication::applicationDirPath(), QCoreApplication::applicationFilePath(), QStringLiteral("--inside"),
                   contender, root, QString::number(count) });
    inside.waitForFinished(-1);
    const QByteArray err = inside.readAllStandardError();
    if (inside.exitStatus() != QProcess::NormalExit || inside.exitCode() != 0) {
        std::fprintf(stderr, "%s", err.constData());
        return { -1, 0 };
    }
    const QList<QByteArray> numbers = inside.readAllStandardOutput().trimmed().split('\n').last().split(' ');
    return { numbers.value(0).toDouble(), numbers.value(1).toDouble() };
}

}

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() == 5 && arguments.at(1) == QLatin1String("--inside"))
        return measure_inside(arguments.at(2), arguments.at(3), arguments.at(4).toInt());

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption sizes_option("sizes", "Package counts, comma-separated (default 20,200).", "N,...", "20,200");
    const QCommandLineOption runs_option("runs", "Runs of each contender (default 3).", "R", "3");
    parser.addOptions({ sizes_option, runs_option });
    parser.process(application);
    const int runs = parser.value(runs_option).toInt();
    if (runs < 1)
        parser.showHelp(1);

    for (const QString &size : parser.value(sizes_option).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int count = size.toInt();
        QTemporaryDir root;
        if (count < 1 || !root.isValid() || !build_patch(root.path(), count)) {
            std::fprintf(stderr, "cannot build the patch of %s packages\n", qPrintable(size));
            return 1;
        }
        std::vector<double> seconds[3];
        std::vector<double> cpu_seconds[3];
        for (int run = 0; run < runs; ++run) {
            for (int c = 0; c < 3; ++c) {
                const std::pair<double, double> s = measure(QString::fromLatin1(kContenders[c]), root.path(), count);
                if (s.first < 0)
                    return 1;
                seconds[c].push_back(s.first);
                cpu_seconds[c].push_back(s.second);
            }
        }
        const double ours = median(seconds[0]);
        const double loop = median(seconds[1]);
        const double single = median(seconds[2]);
        const double unpaused = ours - kSpecifiedPauses;
        std::printf("%d packages: zepilex %.1f s (%.1f s less the %.0f s of specified pauses), dpkg -i loop %.1f s, one dpkg -i %.1f s\n",
                    count, ours, unpaused, kSpecifiedPauses, loop, single);
        std::printf("%d packages: %.2fx the loop (%.2fx less the pauses; goal: at most 1.3x), %.2fx one dpkg -i (%.2fx less the pauses)\n",
                    count, ours / loop, unpaused / loop, ours / single, unpaused / single);
        std::printf("%d packages: processor time zepilex %.2f s, dpkg -i loop %.2f s, one dpkg -i %.2f s: %.2fx one dpkg -i\n", count,
                    median(cpu_seconds[0]), median(cpu_seconds[1]), median(cpu_seconds[2]),
                    median(cpu_seconds[0]) / median(cpu_seconds[2]));
        std::fflush(stdout);
    }
    return 0;
}
