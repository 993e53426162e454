#include "support/zepackagesetgenerator.h"
#include "support/zepatchbuilder.h"
#include "zedefine.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <unistd.h>

namespace {

// How many generated sets the suite compares, from which seed, and how many throwaway roots
// run at once; ZEPILEX_APT_SEEDS, ZEPILEX_APT_FIRST_SEED and ZEPILEX_APT_JOBS change them for a
// longer run, and ZEPILEX_APT_PROGRAM compares another build of the program.
int setting(const char *variable, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(variable, &ok);
    return ok && value > 0 ? value : fallback;
}

const QStringList contenders{ QStringLiteral("zepilex"), QStringLiteral("apt") };

// Runs in a fresh throwaway root: the system before the set (the system packages, the
// installed versions, the administrator's answers), a reading of it, the contender, and a
// reading after. Arguments: the case directory, the contender, the program, then the names
// of the packages to read.
const char run_script[] = R"SCRIPT(
set -u
case_dir=$1 contender=$2 program=$3
shift 3
export DEBIAN_FRONTEND=noninteractive
read_state() {
    echo "## packages"; dpkg-query -W -f='${Package} ${Version} ${db:Status-Abbrev}\n' "$@" 2>/dev/null | sort
    echo "## audit"; dpkg --audit 2>&1
    echo "## debconf"
    for name in "$@"; do
        printf 'GET %s/answer\nFGET %s/answer seen\n' "$name" "$name" | debconf-communicate 2>/dev/null | sed "s|^|$name |"
    done
    echo "## files"; for name in "$@"; do [ -e "/etc/$name.conf" ] && echo "$name: $(cat "/etc/$name.conf")"; done
    return 0
}
for part in system old; do
    debs=$(ls "$case_dir/$part"/*.deb 2>/dev/null)
    if [ -n "$debs" ]; then
        dpkg -i $debs > "$case_dir/$contender.setup" 2>&1 || { cat "$case_dir/$contender.setup"; exit 90; }
    fi
done
[ -s "$case_dir/admin.selections" ] && debconf-set-selections "$case_dir/admin.selections"
if [ "$contender" = apt ]; then
    # The patch answers only what debconf holds no answer for yet: so does the administrator
    # who hands the same answers to apt beforehand.
    : > "$case_dir/open.selections"
    while read -r owner question type value; do
        seen=$(echo "FGET $question seen" | debconf-communicate 2>/dev/null || true)
        [ "$seen" = "0 true" ] || echo "$owner $question $type $value" >> "$case_dir/open.selections"
    done < "$case_dir/patch.selections"
    [ -s "$case_dir/open.selections" ] && debconf-set-selections "$case_dir/open.selections"
fi
read_state "$@" > "$case_dir/$contender.before"
case $contender in
zepilex)
    "$program" --nogui --skip-env-check --install "$case_dir/patch" > "$case_dir/$contender.output" 2>&1
    echo $? > "$case_dir/$contender.status" ;;
apt)
    apt-get install -y -q --no-remove --no-install-recommends -o Dpkg::Use-Pty=0 "$case_dir"/new/*.deb \
        > "$case_dir/$contender.output" 2>&1
    echo $? > "$case_dir/$contender.status" ;;
esac
read_state "$@" > "$case_dir/$contender.after"
)SCRIPT";

QString read_text(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing %1>").arg(path);
}

bool write_text(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// A reading's section, "## name" to the next heading.
QString section(const QString &reading, const QString &name)
{
    const QString heading = QStringLiteral("## ") + name + QLatin1Char('\n');
    const int start = reading.indexOf(heading);
    if (start < 0)
        return QStringLiteral("<no %1>").arg(name);
    const int body = start + heading.size();
    const int end = reading.indexOf(QStringLiteral("\n## "), body - 1);
    return reading.mid(body, end < 0 ? -1 : end - body + 1);
}

// What one contender did to one set.
struct Result
{
    int status = -1;
    QString before;
    QString after;
    QString output;

    bool changed() const
    {
        return section(before, QStringLiteral("packages")) != section(after, QStringLiteral("packages"))
               || section(before, QStringLiteral("debconf")) != section(after, QStringLiteral("debconf"))
               || section(before, QStringLiteral("files")) != section(after, QStringLiteral("files"));
    }
    bool clean() const { return section(after, QStringLiteral("audit")).trimmed().isEmpty(); }
    QString text() const
    {
        return QStringLiteral("exit %1\n-- before\n%2-- after\n%3-- output (last 40 lines)\n%4\n")
            .arg(status)
            .arg(before, after, output.split(QLatin1Char('\n')).mid(qMax(0, output.count(QLatin1Char('\n')) - 40)).join('\n'));
    }
};

// One generated set: its files, and the two throwaway roots that install it.
struct Case
{
    std::unique_ptr<ZePackageSetGenerator> set;
    QString directory;
    Result results[2];
};

bool build_patch(const ZePackageSetGenerator &set, const QString &directory, QString *error)
{
    ZePatchBuilder builder;
    builder.project().name = QStringLiteral("Generated set %1").arg(set.seed());
    builder.project().version = QStringLiteral("1.0");
    builder.project().uuid = QUuid::createUuid();
    builder.project().need_os_backup = false;
    builder.project().need_os_reboot = false;
    builder.project().install_mode = zemo::ZeMetaType::IM_OverwriteInstallation;
    builder.project().install_as_many_packages_as_possible = false;
    const QStringList debs = QDir(directory + QStringLiteral("/new")).entryList({ QStringLiteral("*.deb") }, QDir::Files, QDir::Name);
    for (const QString &deb : debs) {
        if (!builder.add_package(directory + QStringLiteral("/new/") + deb, error))
            return false;
    }
    // The authoring side answers every question of the set's packages.
    for (zemo::ZePackageData &package : builder.project().map_md5sum_package) {
        for (const ZePackageSetGenerator::Package &generated : set.packages()) {
            if (generated.name != package.name || !generated.question)
                continue;
            zemo::ZeConfigTemplateData answer;
            answer.config = ZePackageSetGenerator::question_name(package.name);
            answer.type = zemo::ZeDefine::instance()->template_type_from_string(QStringLiteral("string"));
            answer.value = ZePackageSetGenerator::patch_answer(package.name);
            package.config << answer;
        }
    }
    return builder.build(directory + QStringLiteral("/patch"), error);
}

// apt's resolver found no way to install the set (or only one removing a package): it changed
// nothing. Any other failure of apt came later, when it ordered or ran dpkg.
bool resolver_refused(const Result &apt)
{
    return apt.output.contains(QStringLiteral("The following packages have unmet dependencies"))
           || apt.output.contains(QStringLiteral("but remove is disabled"));
}

// The verdict on a set: empty when the program did what apt did (or, where apt could not order
// the set, installed cleanly or changed nothing).
QString disagreement(const Result &program, const Result &apt)
{
    const QStringList compared{ QStringLiteral("packages"), QStringLiteral("debconf"), QStringLiteral("files") };
    if (apt.status == 0) {
        if (program.status != 0)
            return QStringLiteral("apt installed the set, the program did not");
        if (!program.clean() || !apt.clean())
            return QStringLiteral("dpkg --audit is not empty");
        for (const QString &name : compared) {
            if (section(program.after, name) != section(apt.after, name))
                return QStringLiteral("the %1 differ").arg(name);
        }
        return QString();
    }
    if (resolver_refused(apt)) {
        if (apt.changed())
            return QStringLiteral("apt refused the set, but changed the system");
        if (program.status == 0)
            return QStringLiteral("apt refused the set, the program installed it");
        return program.changed() ? QStringLiteral("the program refused, but changed the system") : QString();
    }
    // apt broke off while ordering or inside dpkg (a circle through a pre-dependency): the
    // program must do better.
    if (program.status == 0)
        return program.clean() ? QString() : QStringLiteral("the program's installation left dpkg's work unfinished");
    return program.changed() ? QStringLiteral("apt could not order the set; the program failed and changed the system") : QString();
}
}

// The program installs generated package sets as apt installs the same files, each in fresh
// throwaway roots: both install (then packages, versions, states, debconf's answers and what
// the postinsts wrote agree, and dpkg has no unfinished work), or both refuse with nothing
// changed. A failing set prints its seed, its packages and both results.
class TestZePilexMatchesApt : public QObject
{
    Q_OBJECT

private slots:
    void installsGeneratedSetsAsAptDoes();

private:
    bool start_contender(Case &item, int contender, QProcess &process);
};

bool TestZePilexMatchesApt::start_contender(Case &item, int contender, QProcess &process)
{
    const QString script = item.directory + QStringLiteral("/run.sh");
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(ZE_SANDBOX_SCRIPT),
                  QStringList{ QStringLiteral(ZE_TEST_BUILD_DIR), QStringLiteral("bash"), script, item.directory,
                               contenders.at(contender), qEnvironmentVariable("ZEPILEX_APT_PROGRAM", QStringLiteral(ZEPILEX_BINARY)) }
                      + item.set->all_names());
    return process.waitForStarted(60000);
}

void TestZePilexMatchesApt::installsGeneratedSetsAsAptDoes()
{
    if (geteuid() != 0)
        QSKIP("the throwaway roots need root");
    const int first_seed = setting("ZEPILEX_APT_FIRST_SEED", 1);
    const int seeds = setting("ZEPILEX_APT_SEEDS", 24);
    const int jobs = setting("ZEPILEX_APT_JOBS", qMax(2, QThread::idealThreadCount()));
    QTemporaryDir root(QStringLiteral(ZE_TEST_BUILD_DIR) + QStringLiteral("/matchesapt-XXXXXX"));
    QVERIFY(root.isValid());

    QList<std::shared_ptr<Case>> cases;
    for (int seed = first_seed; seed < first_seed + seeds; ++seed) {
        auto item = std::make_shared<Case>();
        item->set.reset(new ZePackageSetGenerator(quint32(seed)));
        item->directory = root.filePath(QString::number(seed));
        QString error;
        QVERIFY2(item->set->write_debs(item->directory, &error), qPrintable(QStringLiteral("seed %1: %2").arg(seed).arg(error)));
        QVERIFY2(build_patch(*item->set, item->directory, &error), qPrintable(QStringLiteral("seed %1: %2").arg(seed).arg(error)));
        QVERIFY(write_text(item->directory + QStringLiteral("/run.sh"), QString::fromUtf8(run_script)));
        QVERIFY(write_text(item->directory + QStringLiteral("/admin.selections"), item->set->admin_selections()));
        QVERIFY(write_text(item->directory + QStringLiteral("/patch.selections"), item->set->open_question_selections()));
        cases << item;
    }

    // Every set twice, a few throwaway roots at a time.
    QList<QPair<std::shared_ptr<Case>, int>> queue;
    for (const auto &item : qAsConst(cases)) {
        for (int contender = 0; contender < contenders.size(); ++contender)
            queue << qMakePair(item, contender);
    }
    QElapsedTimer clock;
    clock.start();
    QList<QPair<QPair<std::shared_ptr<Case>, int>, std::shared_ptr<QProcess>>> running;
    while (!queue.isEmpty() || !running.isEmpty()) {
        while (!queue.isEmpty() && running.size() < jobs) {
            const auto next = queue.takeFirst();
            auto process = std::make_shared<QProcess>();
            QVERIFY(start_contender(*next.first, next.second, *process));
            running << qMakePair(next, process);
        }
        running.first().second->waitForFinished(-1);
        for (int i = 0; i < running.size(); ++i) {
            QProcess &process = *running.at(i).second;
            if (process.state() != QProcess::NotRunning)
                continue;
            Case &item = *running.at(i).first.first;
            const int contender = running.at(i).first.second;
            const QString prefix = item.directory + QLatin1Char('/') + contenders.at(contender);
            Result &result = item.results[contender];
            const QString status = read_text(prefix + QStringLiteral(".status")).trimmed();
            QVERIFY2(process.exitCode() == 0 && !status.isEmpty(),
                     qPrintable(QStringLiteral("%1: the throwaway root of %2 failed (%3):\n%4")
                                    .arg(item.set->describe(), contenders.at(contender))
                                    .arg(process.exitCode())
                                    .arg(QString::fromUtf8(process.readAll()))));
            result.status = status.toInt();
            result.before = read_text(prefix + QStringLiteral(".before"));
            result.after = read_text(prefix + QStringLiteral(".after"));
            result.output = read_text(prefix + QStringLiteral(".output"));
            running.removeAt(i--);
        }
    }

    QMap<QString, int> outcomes;
    QStringList disagreeing;
    for (const auto &item : qAsConst(cases)) {
        const Result &program = item->results[0];
        const Result &apt = item->results[1];
        const QString verdict = disagreement(program, apt);
        if (!verdict.isEmpty()) {
            disagreeing << QString::number(item->set->seed());
            qWarning("%s", qPrintable(QStringLiteral("seed %1: %2 (kept in %3)\n%4== the program\n%5== apt\n%6")
                                          .arg(QString::number(item->set->seed()), verdict, item->directory, item->set->describe(),
                                               program.text(), apt.text())));
            continue;
        }
        ++outcomes[apt.status == 0            ? QStringLiteral("both installed")
                   : resolver_refused(apt)    ? QStringLiteral("both refused")
                   : program.status == 0      ? QStringLiteral("apt could not order the set, the program installed it")
                                              : QStringLiteral("apt could not order the set, the program refused")];
    }
    // The sets that disagree stay, with their packages, patch and outputs, for a closer look.
    root.setAutoRemove(disagreeing.isEmpty());
    QVERIFY2(disagreeing.isEmpty(), qPrintable(QStringLiteral("%1 of %2 sets disagree with apt, seeds %3 (each printed above)")
                                                   .arg(disagreeing.size())
                                                   .arg(seeds)
                                                   .arg(disagreeing.join(QStringLiteral(", ")))));
    QStringList summary;
    for (auto it = outcomes.cbegin(); it != outcomes.cend(); ++it)
        summary << QStringLiteral("%1: %2").arg(it.key()).arg(it.value());
    qInfo("%d sets (seeds %d to %d) agree with apt in %.0f s: %s", seeds, first_seed, first_seed + seeds - 1,
          clock.elapsed() / 1000.0, qPrintable(summary.join(QStringLiteral(", "))));
}

int main(int argc, char *argv[])
{
    // A longer run takes as long as its sets do: Qt Test's bound on one test function would
    // end it half-way.
    if (qEnvironmentVariableIsSet("ZEPILEX_APT_SEEDS"))
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(24 * 3600 * 1000));
    QCoreApplication application(argc, argv);
    TestZePilexMatchesApt test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_zepilexmatchesapt.moc"
