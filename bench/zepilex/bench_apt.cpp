// A console installation of real Debian packages against `apt-get install ./*.deb` of the same
// files, in fresh throwaway roots.
//
//     bench_apt [--packages gdal-bin] [--debs DIR] [--runs R] [--answer "OWNER QUESTION TYPE VALUE"]...
//               [--add-architecture ARCH] [--installed DIR]
//
// The packages named (comma-separated) and the dependencies this machine lacks are fetched once
// with `apt-get download` into DIR (default: debs-NAMES beside this program; a directory that
// already holds .deb files is taken as it is) and built into one native patch without backup.
// Each --answer is a debconf answer in debconf-set-selections' form: the patch gives it through
// its owner package's answers, apt gets it from debconf-set-selections. --add-architecture has
// dpkg take packages of another architecture, and --installed installs the .deb files of DIR
// with dpkg, in each root before the contender runs: the system a set arrives on (an older
// instance for another architecture, say). Each measurement runs in a fresh throwaway root of
// tests/sandbox.sh; the two contenders take turns, R times each (default 2), the one that went
// second in a round going first in the next:
//   - `zepilex --nogui --install` on the patch, with the engine already deployed (a patch
//     without packages is installed first, untimed, as on a machine that has run the
//     installer before);
//   - `apt-get install --no-install-recommends ./*.deb` with the non-interactive front end.
// It prints both medians, the ratio less the installation's specified pauses (a second after
// each of its sixteen flows and the console's five-second notice), the dpkg runs each side
// made with their times (dpkg is run through a wrapper that times it) and the trigger runs
// (from dpkg's log), each side's time and processor time outside dpkg (the processor time of
// the contender and every program it ran, less that of the dpkg runs: it hardly depends on
// what else the machine runs), where the installation's time went flow by flow (from its log,
// less each flow's pause) and how much of it was its own work outside dpkg, in time and in
// processor time (sampled from the running program in the pause before each flow), and whether the package sets,
// the packages' files, dpkg's verification, the debconf answers, the alternatives and the users
// and groups came out the same. Run as root.

#include "benchmeasure.h"
#include "support/zepatchbuilder.h"
#include "zedefine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>

#include <cstdio>
#include <functional>

namespace {

constexpr int kFlows = 16;
constexpr double kFlowPause = 1.0;
constexpr double kSpecifiedPauses = kFlows * kFlowPause + 5.0;

const char *const kContenders[] = { "zepilex", "apt" };

// What is compared after each run, one section a heading, each section's lines sorted.
const char kFingerprint[] = R"(
echo "## packages"; dpkg-query -W -f='${binary:Package} ${Version} ${db:Status-Abbrev}\n' | sort
echo "## files"; dpkg -L "$@" 2>&1 | sort -u
echo "## verification"; dpkg --verify "$@" 2>&1 | sort
echo "## debconf answers"; debconf-show "$@" 2>&1 | sed 's/^[ *] //' | sort
echo "## debconf seen flags"; debconf-show "$@" 2>&1 | sort
echo "## alternatives"; update-alternatives --get-selections | sort
echo "## users and groups"; getent passwd | cut -d: -f1,6,7 | sort; getent group | cut -d: -f1 | sort
)";

// Where the wrapper that stands in for dpkg inside the throwaway root logs each run: its start
// and end (seconds since the epoch), the user and system time of dpkg and the programs it ran
// (as the shell's times prints them) and its arguments, one run a line.
const char kDpkgWrapperDirectory[] = "/tmp/bench-apt-dpkg";
const char kDpkgRunLog[] = "/tmp/bench-apt-dpkg.log";

struct DpkgRun
{
    double start = 0;
    double seconds = 0;
    double cpu_seconds = 0;
    QString summary;
};

struct Outcome
{
    double seconds = -1;
    double cpu_seconds = 0;
    int trigger_runs = 0;
    std::vector<DpkgRun> dpkg_runs;
    // zepilex's flows, one row each: its seconds less the pause, those of the dpkg runs begun in
    // it, its processor time (the program's and that of all it ran) and that of those dpkg runs;
    // empty for apt.
    std::vector<std::vector<double>> flows;
    QMap<QString, QString> sections; // heading -> lines

    double dpkg_seconds() const
    {
        double sum = 0;
        for (const DpkgRun &run : dpkg_runs)
            sum += run.seconds;
        return sum;
    }

    double dpkg_cpu_seconds() const
    {
        double sum = 0;
        for (const DpkgRun &run : dpkg_runs)
            sum += run.cpu_seconds;
        return sum;
    }
};

QString capture(const QString &program, const QStringList &arguments, const QString &directory = QString(), int *status = nullptr)
{
    QProcess process;
    process.setWorkingDirectory(directory);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    process.waitForFinished(-1);
    if (status)
        *status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList deb_files(const QString &directory)
{
    QStringList files;
    const QDir dir(directory);
    for (const QString &file : dir.entryList({ QStringLiteral("*.deb") }, QDir::Files, QDir::Name))
        files << dir.absoluteFilePath(file);
    return files;
}

// The named packages and every dependency this machine lacks, as apt would install them.
bool fetch(const QStringList &names, const QString &directory)
{
    if (!QDir().mkpath(directory))
        return false;
    int status = 0;
    const QString plan = capture(QStringLiteral("apt-get"),
                                 QStringList { QStringLiteral("install"), QStringLiteral("-s"), QStringLiteral("-q"),
                                               QStringLiteral("--no-install-recommends"), QStringLiteral("--") }
                                     + names,
                                 QString(), &status);
    QStringList wanted;
    static const QRegularExpression inst(QStringLiteral("^Inst (\\S+) (?:\\[\\S+\\] )?\\((\\S+) "), QRegularExpression::MultilineOption);
    for (auto it = inst.globalMatch(plan); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        wanted << match.captured(1) + QLatin1Char('=') + match.captured(2);
    }
    if (status != 0 || wanted.isEmpty()) {
        std::fprintf(stderr, "apt-get plans nothing to install for %s (installed already, or run apt-get update)\n",
                     qPrintable(names.join(QLatin1Char(' '))));
        return false;
    }
    std::printf("fetching %d packages: %s\n", int(wanted.size()), qPrintable(wanted.join(QLatin1Char(' '))));
    std::fflush(stdout);
    capture(QStringLiteral("apt-get"), QStringList { QStringLiteral("download"), QStringLiteral("-q"), QStringLiteral("--") } + wanted,
            directory, &status);
    return status == 0 && deb_files(directory).size() == wanted.size();
}

bool build_patch(const QString &path, const QStringList &debs, const QStringList &answers)
{
    ZePatchBuilder builder;
    builder.project().name = QStringLiteral("Bench apt");
    builder.project().version = QStringLiteral("1.0");
    builder.project().uuid = QUuid::createUuid();
    builder.project().need_os_backup = false;
    builder.project().need_os_reboot = false;
    QString error;
    for (const QString &deb : debs) {
        if (!builder.add_package(deb, &error)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(deb), qPrintable(error));
            return false;
        }
    }
    for (const QString &answer : answers) {
        const QStringList fields = answer.split(QLatin1Char(' '));
        bool owned = false;
        for (zemo::ZePackageData &package : builder.project().map_md5sum_package) {
            if (fields.size() < 3 || package.name != fields.at(0))
                continue;
            zemo::ZeConfigTemplateData entry;
            entry.config = fields.at(1);
            entry.type = zemo::ZeDefine::instance()->template_type_from_string(fields.at(2));
            entry.value = fields.mid(3).join(QLatin1Char(' '));
            package.config.append(entry);
            owned = true;
        }
        if (!owned) {
            std::fprintf(stderr, "no package of the set owns the answer \"%s\"\n", qPrintable(answer));
            return false;
        }
    }
    if (!builder.build(path, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    return true;
}

bool write_text(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

QByteArray read_file(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

qint64 file_size(const QString &path)
{
    return QFileInfo(path).size();
}

// A dpkg run's arguments shortened to what tells the runs apart: its action and other options
// but the forces, and how many packages or files it names.
QString run_summary(const QStringList &arguments)
{
    QStringList options;
    int operands = 0;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &word = arguments.at(i);
        if (word == QLatin1String("--status-fd") || word == QLatin1String("--log")) {
            ++i;
            continue;
        }
        if (!word.startsWith(QLatin1Char('-')))
            ++operands;
        else if (!word.startsWith(QLatin1String("--force-")) && word != QLatin1String("--"))
            options << word;
    }
    if (operands > 0)
        options << QStringLiteral("(%1 named)").arg(operands);
    return options.join(QLatin1Char(' '));
}

// Seconds from the shell's "1m2.500000s".
double shell_seconds(const QString &text)
{
    static const QRegularExpression time(QStringLiteral("^(\\d+)m([\\d.]+)s$"));
    const QRegularExpressionMatch match = time.match(text);
    return match.hasMatch() ? match.captured(1).toDouble() * 60 + match.captured(2).toDouble() : 0;
}

// The runs the wrapper logged, in order.
std::vector<DpkgRun> read_dpkg_runs()
{
    std::vector<DpkgRun> runs;
    QFile log(QString::fromLatin1(kDpkgRunLog));
    if (!log.open(QIODevice::ReadOnly))
        return runs;
    for (const QString &line : QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() < 4)
            continue;
        DpkgRun run;
        run.start = words.at(0).toDouble();
        run.seconds = words.at(1).toDouble() - run.start;
        run.cpu_seconds = shell_seconds(words.at(2)) + shell_seconds(words.at(3));
        run.summary = run_summary(words.mid(4));
        runs.push_back(run);
    }
    return runs;
}

// Stands a wrapper in for dpkg that times each run and logs it with its arguments. It starts no
// program besides dpkg, so that it adds next to nothing to either side: it reads bash's own
// clock, and the second line of bash's times, what its children used (dpkg and all it ran).
bool install_dpkg_wrapper()
{
    const QString script = QStringLiteral("#!/bin/bash\nstart=${EPOCHREALTIME/,/.}\n/usr/bin/dpkg \"$@\"\nstatus=$?\n"
                                          "end=${EPOCHREALTIME/,/.}\ntimes > %1.$$\n{ read -r _; read -r user system; } < %1.$$\n"
                                          "echo \"$start $end $user $system $*\" >> %1\nexit $status\n")
                               .arg(QString::fromLatin1(kDpkgRunLog));
    const QString path = QString::fromLatin1(kDpkgWrapperDirectory) + QStringLiteral("/dpkg");
    QFile::remove(QString::fromLatin1(kDpkgRunLog));
    return QDir().mkpath(QString::fromLatin1(kDpkgWrapperDirectory)) && write_text(path, script)
        && QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The processor time the samples show at the moment given: the last one taken before it.
double cpu_at(const std::vector<std::pair<qint64, double>> &samples, qint64 msecs)
{
    double cpu = 0;
    for (const auto &sample : samples) {
        if (sample.first > msecs)
            break;
        cpu = sample.second;
    }
    return cpu;
}

// Each flow of the newest installation log, one row each: the seconds it took, from its own line
// to the next flow's (the last one's to the log's end), less the pause after it; the seconds of
// the dpkg runs that began in it; its processor time, from the program's samples (each taken in
// the pause before a flow, when the program does nothing; the last flow's ends with the run's
// total) and that of its dpkg runs. Empty without a full log.
std::vector<std::vector<double>> flow_rows(const std::vector<DpkgRun> &runs, const ProcessMeasure &measure)
{
    std::vector<std::vector<double>> rows;
    const zemo::ZeDefine *define = zemo::ZeDefine::instance();
    const QDir logs(define->log_dir());
    const QStringList names = logs.entryList({ QStringLiteral("InstallPatch_*.log") }, QDir::Files, QDir::Name);
    QFile log(logs.filePath(names.value(names.size() - 1)));
    if (names.isEmpty() || !log.open(QIODevice::ReadOnly))
        return rows;
    static const QRegularExpression line(QStringLiteral("^(\\d{8} \\d\\d:\\d\\d:\\d\\d\\.\\d{3}) \\S+ \\S+% (.*)$"));
    std::vector<QDateTime> starts;
    QDateTime last;
    for (const QString &text : QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = line.match(text);
        if (!match.hasMatch())
            continue;
        last = QDateTime::fromString(match.captured(1), define->log_time_format());
        if (int(starts.size()) < kFlows && match.captured(2) == define->install_flow_text(int(starts.size())))
            starts.push_back(last);
    }
    if (int(starts.size()) < kFlows)
        return rows;
    for (int flow = 0; flow < kFlows; ++flow) {
        const QDateTime end = flow + 1 < kFlows ? starts[flow + 1] : last;
        double dpkg = 0;
        double dpkg_cpu = 0;
        for (const DpkgRun &run : runs) {
            if (run.start * 1000 >= starts[flow].toMSecsSinceEpoch() && run.start * 1000 < end.toMSecsSinceEpoch()) {
                dpkg += run.seconds;
                dpkg_cpu += run.cpu_seconds;
            }
        }
        const double cpu_end = flow + 1 < kFlows ? cpu_at(measure.cpu_samples, end.toMSecsSinceEpoch()) : measure.cpu_seconds;
        const double cpu = cpu_end - cpu_at(measure.cpu_samples, starts[flow].toMSecsSinceEpoch());
        rows.push_back({ starts[flow].msecsTo(end) / 1000.0 - kFlowPause, dpkg, cpu, dpkg_cpu });
    }
    return rows;
}

// The first lines that one side has and the other lacks.
QString difference(const QString &ours, const QString &theirs, const char *our_label = "zepilex only:", const char *their_label = "apt only:    ")
{
    const QStringList a = ours.split(QLatin1Char('\n'));
    const QStringList b = theirs.split(QLatin1Char('\n'));
    QStringList lines;
    for (const QString &line : a) {
        if (!b.contains(line) && lines.size() < 5)
            lines << QStringLiteral("    %1 ").arg(QLatin1String(our_label)) + line;
    }
    for (const QString &line : b) {
        if (!a.contains(line) && lines.size() < 10)
            lines << QStringLiteral("    %1 ").arg(QLatin1String(their_label)) + line;
    }
    return lines.join(QLatin1Char('\n'));
}

// Every package dpkg knows, with its version and state, and dpkg's unfinished work.
QString package_states()
{
    return capture(QStringLiteral("bash"), { QStringLiteral("-c"),
                                             QStringLiteral("dpkg-query -W -f='${binary:Package} ${Version} ${db:Status-Abbrev}\\n' | sort; dpkg --audit") });
}

// Inside the throwaway root: the system the set arrives on, as --add-architecture and
// --installed asked.
bool prepare_system(const QString &root)
{
    int status = 0;
    for (const QString &architecture : QString::fromUtf8(read_file(root + QStringLiteral("/architectures"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        capture(QStringLiteral("dpkg"), { QStringLiteral("--add-architecture"), architecture }, QString(), &status);
        if (status != 0)
            return false;
    }
    const QStringList installed = deb_files(root + QStringLiteral("/installed"));
    if (installed.isEmpty())
        return true;
    capture(QStringLiteral("dpkg"), QStringList{ QStringLiteral("-i"), QStringLiteral("--") } + installed, QString(), &status);
    if (status != 0)
        std::fprintf(stderr, "dpkg could not install the packages of --installed\n");
    return status == 0;
}

// Inside the throwaway root: prepares the root for the contender, runs it, and prints its
// seconds, trigger runs and processor time on one line, a line for each flow (its seconds, those
// of its dpkg runs, its processor time and theirs), a line for each dpkg run, then the fingerprint.
int measure_inside(const QString &contender, const QString &root)
{
    const QString output = QStringLiteral("/tmp/bench-apt-") + contender + QStringLiteral(".out");
    if (!prepare_system(root))
        return 1;
    QStringList command;
    if (contender == QLatin1String("zepilex")) {
        const QStringList install { QStringLiteral(ZEPILEX_BINARY), QStringLiteral("--nogui"), QStringLiteral("--skip-env-check"),
                                    QStringLiteral("--install") };
        if (!run_measured(install + QStringList { root + QStringLiteral("/empty") }, output).ok) {
            std::fprintf(stderr, "the engine could not be deployed\n");
            return 1;
        }
        command = install + QStringList { root + QStringLiteral("/patch") };
        // The program finds dpkg on the search path.
        qputenv("PATH", QByteArray(kDpkgWrapperDirectory) + ':' + qgetenv("PATH"));
    } else {
        int status = 0;
        capture(QStringLiteral("debconf-set-selections"), { root + QStringLiteral("/selections") }, QString(), &status);
        if (status != 0)
            return 1;
        qputenv("DEBIAN_FRONTEND", "noninteractive");
        command = QStringList { QStringLiteral("apt-get"), QStringLiteral("install"), QStringLiteral("-y"), QStringLiteral("-q"),
                                QStringLiteral("--no-install-recommends"), QStringLiteral("-o"), QStringLiteral("Dpkg::Use-Pty=0"),
                                QStringLiteral("-o"), QStringLiteral("Dir::Bin::dpkg=%1/dpkg").arg(QString::fromLatin1(kDpkgWrapperDirectory)) }
            + deb_files(root + QStringLiteral("/debs"));
    }
    // Read before the wrapper logs anything: only the contender's own dpkg runs are counted.
    const QString states_before = package_states();
    if (!install_dpkg_wrapper()) {
        std::fprintf(stderr, "the dpkg wrapper could not be written\n");
        return 1;
    }

    const QString dpkg_log = QStringLiteral("/var/log/dpkg.log");
    const qint64 before = file_size(dpkg_log);
    const bool zepilex = contender == QLatin1String("zepilex");
    const ProcessMeasure run = run_measured(command, output, zepilex);
    if (!run.ok) {
        QFile log(output);
        if (log.open(QIODevice::ReadOnly))
            std::fprintf(stderr, "%s", log.readAll().right(6000).constData());
        // A refusal is to change nothing: say whether dpkg's records show a change.
        const QString states_after = package_states();
        std::fprintf(stderr, "%s failed; dpkg's packages are %s\n", qPrintable(contender),
                     states_after == states_before ? "as before" : qPrintable(QStringLiteral("changed:\n") + difference(states_after, states_before, "after: ", "before:")));
        return 1;
    }
    QFile log(dpkg_log);
    QByteArray lines;
    if (log.open(QIODevice::ReadOnly) && log.seek(before))
        lines = log.readAll();
    std::printf("%.3f %d %.3f\n", run.seconds, int(lines.count(" trigproc ")), run.cpu_seconds);
    const std::vector<DpkgRun> runs = read_dpkg_runs();
    for (const std::vector<double> &row : zepilex ? flow_rows(runs, run) : std::vector<std::vector<double>>()) {
        std::printf("flow");
        for (const double value : row)
            std::printf(" %.3f", value);
        std::printf("\n");
    }
    for (const DpkgRun &dpkg : runs)
        std::printf("run %.3f %.3f %.3f %s\n", dpkg.start, dpkg.seconds, dpkg.cpu_seconds, qPrintable(dpkg.summary));

    QFile names(root + QStringLiteral("/names"));
    if (!names.open(QIODevice::ReadOnly))
        return 1;
    const QStringList packages = QString::fromUtf8(names.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    std::printf("%s", qPrintable(capture(QStringLiteral("bash"),
                                         QStringList { QStringLiteral("-c"), QString::fromLatin1(kFingerprint), QStringLiteral("bash") }
                                             + packages)));
    return 0;
}

Outcome measure(const QString &contender, const QString &root)
{
    Outcome outcome;
    QProcess inside;
    inside.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    inside.start(QStringLiteral(ZE_SANDBOX_SCRIPT), { QCoreApplication::applicationDirPath(), QCoreApplication::applicationFilePath(),
                                                      QStringLiteral("--inside"), contender, root });
    inside.waitForFinished(-1);
    if (inside.exitStatus() != QProcess::NormalExit || inside.exitCode() != 0)
        return outcome;
    const QStringList lines = QString::fromUtf8(inside.readAllStandardOutput()).split(QLatin1Char('\n'));
    const QStringList numbers = lines.value(0).split(QLatin1Char(' '));
    QString heading;
    for (const QString &line : lines.mid(1)) {
        if (heading.isEmpty() && line.startsWith(QLatin1String("flow "))) {
            std::vector<double> row;
            for (const QString &number : line.mid(5).split(QLatin1Char(' ')))
                row.push_back(number.toDouble());
            outcome.flows.push_back(row);
        } else if (heading.isEmpty() && line.startsWith(QLatin1String("run "))) {
            DpkgRun run;
            run.start = line.section(QLatin1Char(' '), 1, 1).toDouble();
            run.seconds = line.section(QLatin1Char(' '), 2, 2).toDouble();
            run.cpu_seconds = line.section(QLatin1Char(' '), 3, 3).toDouble();
            run.summary = line.section(QLatin1Char(' '), 4);
            outcome.dpkg_runs.push_back(run);
        } else if (line.startsWith(QLatin1String("## "))) {
            heading = line.mid(3);
            outcome.sections[heading];
        } else if (!heading.isEmpty())
            outcome.sections[heading] += line + QLatin1Char('\n');
    }
    outcome.seconds = numbers.value(0).toDouble();
    outcome.trigger_runs = numbers.value(1).toInt();
    outcome.cpu_seconds = numbers.value(2).toDouble();
    return outcome;
}


}

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() == 4 && arguments.at(1) == QLatin1String("--inside"))
        return measure_inside(arguments.at(2), arguments.at(3));

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption packages_option("packages", "Packages to install, comma-separated (default gdal-bin).", "NAMES",
                                             "gdal-bin");
    const QCommandLineOption debs_option("debs", "Where the package files are fetched to, or taken from.", "DIR");
    const QCommandLineOption runs_option("runs", "Runs of each contender (default 2).", "R", "2");
    const QCommandLineOption answer_option("answer", "A debconf answer: \"OWNER QUESTION TYPE VALUE\" (repeatable).", "LINE");
    const QCommandLineOption architecture_option("add-architecture", "An architecture dpkg takes besides its own (repeatable).", "ARCH");
    const QCommandLineOption installed_option("installed", "Package files dpkg installs in each root before the contender.", "DIR");
    parser.addOptions({ packages_option, debs_option, runs_option, answer_option, architecture_option, installed_option });
    parser.process(application);
    const int runs = parser.value(runs_option).toInt();
    const QStringList names = parser.value(packages_option).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (runs < 1 || names.isEmpty())
        parser.showHelp(1);
    const QString debs = parser.isSet(debs_option)
        ? QDir(parser.value(debs_option)).absolutePath()
        : QCoreApplication::applicationDirPath() + QStringLiteral("/debs-") + names.join(QLatin1Char('-'));
    if (deb_files(debs).isEmpty() && !fetch(names, debs))
        return 1;

    QTemporaryDir root;
    const QStringList files = deb_files(debs);
    QStringList package_names;
    for (const QString &file : files)
        package_names << capture(QStringLiteral("dpkg-deb"), { QStringLiteral("--field"), file, QStringLiteral("Package") }).trimmed();
    const QStringList answers = parser.values(answer_option);
    if (!root.isValid() || !QFile::link(debs, root.filePath(QStringLiteral("debs")))
        || !write_text(root.filePath(QStringLiteral("names")), package_names.join(QLatin1Char('\n')) + QLatin1Char('\n'))
        || !write_text(root.filePath(QStringLiteral("selections")), answers.join(QLatin1Char('\n')) + QLatin1Char('\n'))
        || !write_text(root.filePath(QStringLiteral("architectures")), parser.values(architecture_option).join(QLatin1Char('\n')))
        || (parser.isSet(installed_option)
            && !QFile::link(QDir(parser.value(installed_option)).absolutePath(), root.filePath(QStringLiteral("installed"))))
        || !build_patch(root.filePath(QStringLiteral("patch")), files, answers)
        || !build_patch(root.filePath(QStringLiteral("empty")), {}, {})) {
        std::fprintf(stderr, "cannot build the patch of %s\n", qPrintable(debs));
        return 1;
    }
    std::printf("%d packages from %s\n", int(files.size()), qPrintable(debs));

    std::vector<Outcome> outcomes[2];
    for (int run = 0; run < runs; ++run) {
        for (int turn = 0; turn < 2; ++turn) {
            // Whatever the first run of a round leaves warm (the host's page cache) serves the
            // second: each contender goes first as often as the other.
            const int c = (turn + run) % 2;
            const Outcome outcome = measure(QString::fromLatin1(kContenders[c]), root.path());
            if (outcome.seconds < 0)
                return 1;
            std::printf("run %d: %s %.1f s, %d dpkg runs taking %.1f s, %d trigger runs; processor time %.2f s, %.2f s of it outside "
                        "dpkg\n",
                        run + 1, kContenders[c], outcome.seconds, int(outcome.dpkg_runs.size()), outcome.dpkg_seconds(),
                        outcome.trigger_runs, outcome.cpu_seconds, outcome.cpu_seconds - outcome.dpkg_cpu_seconds());
            std::fflush(stdout);
            outcomes[c].push_back(outcome);
        }
    }
    const auto median_of = [&outcomes](int c, const std::function<double(const Outcome &)> &value) {
        std::vector<double> values;
        for (const Outcome &outcome : outcomes[c])
            values.push_back(value(outcome));
        return median(values);
    };
    const double pauses[2] = { kSpecifiedPauses, 0 };
    const double ours = median_of(0, [](const Outcome &outcome) { return outcome.seconds; });
    const double apt = median_of(1, [](const Outcome &outcome) { return outcome.seconds; });
    std::printf("zepilex %.1f s (%.1f s less the %.0f s of specified pauses), apt-get %.1f s: %.2fx apt less the pauses "
                "(%.2fx with them)\n",
                ours, ours - kSpecifiedPauses, kSpecifiedPauses, apt, (ours - kSpecifiedPauses) / apt, ours / apt);

    // Each side's dpkg runs, by their place in the sequence, with the median of their times
    // over the repetitions that made as many runs as the first.
    for (int c = 0; c < 2; ++c) {
        const Outcome &first = outcomes[c].front();
        const double in_dpkg = median_of(c, [](const Outcome &outcome) { return outcome.dpkg_seconds(); });
        const double outside = median_of(c, [&pauses, c](const Outcome &outcome) {
            return outcome.seconds - pauses[c] - outcome.dpkg_seconds();
        });
        const double cpu_in_dpkg = median_of(c, [](const Outcome &outcome) { return outcome.dpkg_cpu_seconds(); });
        const double cpu_outside = median_of(c, [](const Outcome &outcome) { return outcome.cpu_seconds - outcome.dpkg_cpu_seconds(); });
        std::printf("%s: %d dpkg runs taking %.2f s (%.2f s of processor time), %.2f s outside dpkg%s (%.2f s of processor time) "
                    "(medians); trigger runs: %d\n",
                    kContenders[c], int(first.dpkg_runs.size()), in_dpkg, cpu_in_dpkg, outside, c == 0 ? " less the pauses" : "",
                    cpu_outside, first.trigger_runs);
        for (int index = 0; index < int(first.dpkg_runs.size()); ++index) {
            const double run_seconds = median_of(c, [&first, index](const Outcome &outcome) {
                return outcome.dpkg_runs.size() == first.dpkg_runs.size() ? outcome.dpkg_runs[index].seconds : first.dpkg_runs[index].seconds;
            });
            std::printf("  %7.2f s  dpkg %s\n", run_seconds, qPrintable(first.dpkg_runs[index].summary));
        }
    }

    if (!outcomes[0].front().flows.empty()) {
        std::printf("where zepilex's time goes, less the pauses (medians):   all   in dpkg   own work | processor: all   in dpkg   own work\n");
        // Column: 0 seconds, 1 in dpkg, 2 processor time, 3 of it in dpkg.
        std::vector<std::vector<double>> rows(kFlows, std::vector<double>(4));
        for (int flow = 0; flow < kFlows; ++flow) {
            for (int column = 0; column < 4; ++column)
                rows[flow][column] = median_of(0, [flow, column](const Outcome &outcome) { return outcome.flows.at(flow).at(column); });
        }
        // What each run spent before its flows, of its whole less all its flows, then the median.
        const auto whole = [](const Outcome &outcome) {
            return std::vector<double> { outcome.seconds - kSpecifiedPauses, outcome.dpkg_seconds(), outcome.cpu_seconds,
                                         outcome.dpkg_cpu_seconds() };
        };
        std::vector<double> before(4);
        for (int column = 0; column < 4; ++column) {
            before[column] = median_of(0, [&whole, column](const Outcome &outcome) {
                double rest = whole(outcome)[column];
                for (const std::vector<double> &flow : outcome.flows)
                    rest -= flow.at(column);
                return rest;
            });
        }
        const auto print_row = [](const QString &name, const std::vector<double> &row) {
            std::printf("  %-52s %6.2f s %6.2f s %6.2f s | %6.2f s %6.2f s %6.2f s\n", qPrintable(name), row[0], row[1], row[0] - row[1],
                        row[2], row[3], row[2] - row[3]);
        };
        print_row(QStringLiteral("before the flows (loading, checks)"), before);
        for (int flow = 0; flow < kFlows; ++flow)
            print_row(zemo::ZeDefine::instance()->install_flow_text(flow), rows[flow]);
    }
    const Outcome first[2] = { outcomes[0].front(), outcomes[1].front() };
    for (auto it = first[1].sections.constBegin(); it != first[1].sections.constEnd(); ++it) {
        const QString ours_text = first[0].sections.value(it.key());
        const bool agree = ours_text == it.value();
        std::printf("%s: %s\n", qPrintable(it.key()), agree ? "agree" : "differ");
        if (!agree)
            std::printf("%s\n", qPrintable(difference(ours_text, it.value())));
    }
    return 0;
}
