// The dependency fitting of a patch whose packages form one long chain of versioned
// dependencies, against `apt-get install -s` on the same packages, in the throwaway root.
//
//     bench_fitting [--packages N] [--runs R]
//
// Builds N packages (default 1000) twice with dpkg-deb: once each depending on the next name
// (the chain runs against the name order in which the fitting tries source groups, so each
// round fits one link), once each depending on the previous name (the whole chain fits in the
// first round). In the throwaway root of tests/sandbox.sh it then times, alternated, R times
// each (default 3), the fitting task on the packages' records, with its reading of the
// system, and apt-get simulating the installation of the package files, and prints the
// medians and their ratio. Run as root.

#include "benchdeb.h"
#include "benchmeasure.h"
#include "model/zepatch.h"
#include "support/zepackagefixture.h"
#include "task/fitting/zetask_deb822dependencyfittingv2.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

struct Order
{
    const char *name;
    bool against; // each package depends on the next name
};

const Order kOrders[] = { { "against name order", true }, { "along name order", false } };

QString package_name(int index)
{
    return QStringLiteral("zbench%1").arg(index, 5, 10, QLatin1Char('0'));
}

// "Depends: ..." of the package, empty for the chain's last link.
QString depends_line(int index, int count, bool against)
{
    const int needed = against ? index + 1 : index - 1;
    if (needed < 0 || needed >= count)
        return QString();
    return QStringLiteral("Depends: %1 (>= 1.0)").arg(package_name(needed));
}

QString order_directory(const QString &root, const Order &order)
{
    return root + (order.against ? QStringLiteral("/against") : QStringLiteral("/along"));
}

bool build_packages(const QString &root, int count)
{
    for (const Order &order : kOrders) {
        const QString directory = order_directory(root, order);
        if (!QDir().mkpath(directory))
            return false;
        for (int i = 0; i < count; ++i) {
            const QString line = depends_line(i, count, order.against);
            const QString control = QStringLiteral("Package: %1\nVersion: 1.0\nArchitecture: all\nMaintainer: Bench <bench@example.org>\n"
                                                   "Description: chain link\n")
                                        .arg(package_name(i))
                + (line.isEmpty() ? QString() : line + QLatin1Char('\n'));
            if (!write_deb(directory + QLatin1Char('/') + package_name(i) + QStringLiteral("_1.0_all.deb"), control.toUtf8()))
                return false;
        }
    }
    return true;
}

// The fitting as the installation runs it, on records of the same control data; the seconds
// it took, negative when it failed.
double time_fitting(int count, bool against)
{
    QSharedPointer<zemo::ZePatch> patch(new zemo::ZePatch);
    patch->data().unlocked = true;
    patch->data().full_part.install_mode = zemo::ZeMetaType::IM_FullUpgrade;
    for (int i = 0; i < count; ++i) {
        const QString line = depends_line(i, count, against);
        const zemo::ZePackageData package =
            zefixture::package_record(package_name(i) + QStringLiteral(" 1.0") + (line.isEmpty() ? QString() : QStringLiteral("; ") + line));
        patch->data().full_part.map_md5sum_package.insert(package.md5sum, package);
    }
    zemo::ZeTask_Deb822DependencyFittingV2 fitting(patch, zemo::ZeTask_Deb822DependencyFittingV2::fitting_mode);
    QElapsedTimer timer;
    timer.start();
    fitting.start();
    fitting.wait();
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (fitting.code() != 0 || fitting.install_queue().size() != count) {
        std::fprintf(stderr, "the fitting failed: %d %s\n", fitting.code(), qPrintable(fitting.message()));
        return -1;
    }
    return seconds;
}

double time_apt(const QString &directory, int count)
{
    QStringList command { QStringLiteral("apt-get"), QStringLiteral("install"), QStringLiteral("-s"), QStringLiteral("-q") };
    for (const QString &file : QDir(directory).entryList({ QStringLiteral("*.deb") }, QDir::Files, QDir::Name))
        command << QDir(directory).absoluteFilePath(file);
    if (command.size() != 4 + count)
        return -1;
    const QString output = directory + QStringLiteral("/apt.out");
    const ProcessMeasure apt = run_measured(command, output);
    QFile file(output);
    const int installs = file.open(QIODevice::ReadOnly) ? file.readAll().count("\nInst ") : 0;
    if (!apt.ok || installs != count) {
        std::fprintf(stderr, "apt-get failed or planned %d installs\n", installs);
        return -1;
    }
    return apt.seconds;
}

// In the throwaway root: every contender, alternated, and the medians.
int measure_inside(const QString &root, int count, int runs)
{
    for (const Order &order : kOrders) {
        std::vector<double> ours;
        std::vector<double> apt;
        for (int run = 0; run < runs; ++run) {
            const double fitting = time_fitting(count, order.against);
            const double simulation = time_apt(order_directory(root, order), count);
            if (fitting < 0 || simulation < 0)
                return 1;
            ours.push_back(fitting);
            apt.push_back(simulation);
        }
        std::printf("%d packages, chain %s: fitting %.2f s, apt-get install -s %.2f s, %.2fx apt's time (goal: at most 1x)\n",
                    count, order.name, median(ours), median(apt), median(ours) / median(apt));
    }
    return 0;
}

}

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption count_option("packages", "Packages in the chain (default 1000).", "N", "1000");
    const QCommandLineOption runs_option("runs", "Runs of each contender (default 3).", "R", "3");
    const QCommandLineOption inside_option("inside", "Measure the packages built in DIRECTORY (inside the throwaway root).",
                                           "directory");
    parser.addOptions({ count_option, runs_option, inside_option });
    parser.process(application);
    const int count = parser.value(count_option).toInt();
    const int runs = parser.value(runs_option).toInt();
    if (count < 2 || runs < 1)
        parser.showHelp(1);
    if (parser.isSet(inside_option))
        return measure_inside(parser.value(inside_option), count, runs);

    QTemporaryDir root;
    if (!root.isValid() || !build_packages(root.path(), count)) {
        std::fprintf(stderr, "cannot build the packages\n");
        return 1;
    }
    QProcess inside;
    inside.setProcessChannelMode(QProcess::ForwardedChannels);
    inside.start(QStringLiteral(ZE_SANDBOX_SCRIPT),
                 { QCoreApplication::applicationDirPath(), QCoreApplication::applicationFilePath(), QStringLiteral("--inside"), root.path(),
                   QStringLiteral("--packages"), QString::number(count), QStringLiteral("--runs"), QString::number(runs) });
    inside.waitForFinished(-1);
    return inside.exitStatus() == QProcess::NormalExit ? inside.exitCode() : 1;
}
