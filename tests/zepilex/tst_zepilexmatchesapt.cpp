#include "support/zepackagesetgenerator.h"
#include "support/zepatchbuilder.h"
#include "zedefine.h"
#include "zeutility.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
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
    echo "## packages"; dpkg-query -W -f='${binary:Package} ${Version} ${db:Status-Abbrev}\n' "$@" 2>/dev/null | sort
    echo "## audit"; dpkg --audit 2>&1
    echo "## debconf"
    for name in "$@"; do
        printf 'GET %s/answer\nFGET %s/answer seen\n' "$name" "$name" | debconf-communicate 2>/dev/null | sed "s|^|$name |"
    done
    echo "## files"; for name in "$@"; do [ -e "/etc/$name.conf" ] && echo "$name: $(cat "/etc/$name.conf")"; done
    echo "## conffiles"
    for file in /etc/zg-conf/*; do [ -e "$file" ] && echo "${file##*/}: $(tr '\n' ' ' < "$file")"; done
    echo "## triggers"; for file in /var/lib/zg-triggers/*; do [ -e "$file" ] && echo "${file##*/} $(wc -l < "$file")"; done
    echo "## failed"; for file in /var/lib/zg-fail/*; do [ -e "$file" ] && echo "${file##*/} $(cat "$file")"; done
    # dpkg's records of each instance it holds as more than not installed, the control files
    # it keeps of them, and the files they own, each regular one by its digest.
    instances=$(dpkg-query -W -f='${binary:Package} ${db:Status-Status}\n' "$@" 2>/dev/null | awk '$2 != "not-installed" { print $1 }' | sort)
    echo "## records"; for instance in $instances; do dpkg-query -s "$instance"; echo; done
    echo "## info"
    for instance in $instances; do
        for file in /var/lib/dpkg/info/"$instance".* /var/lib/dpkg/info/"${instance%%:*}".*; do
            [ -f "$file" ] && [ "${file%.list}" = "$file" ] && md5sum -- "$file"
        done
    done | sort -u
    echo "## owned"
    for instance in $instances; do dpkg-query -L "$instance" 2>/dev/null | sed "s|^|$instance |"; done | sort -u |
        while read -r instance path; do
            if [ -f "$path" ] && [ ! -L "$path" ]; then echo "$instance $path $(md5sum < "$path" | cut -c1-32)"; else echo "$instance $path $([ -e "$path" ] && echo there || echo missing)"; fi
        done
    return 0
}
[ -e "$case_dir/no-foreign-architecture" ] || dpkg --add-architecture i386
# The system packages and the installed versions in one run: installed packages may depend on
# the versions the set upgrades.
debs=$(ls "$case_dir"/system/*.deb "$case_dir"/old/*.deb 2>/dev/null)
if [ -n "$debs" ]; then
    dpkg -i $debs > "$case_dir/$contender.setup" 2>&1 || { cat "$case_dir/$contender.setup"; exit 90; }
fi
# Packages dpkg's status holds without them being there: a first installation that dpkg took
# back (its preinst fails), and a removed package left with its conffile, selected again.
for deb in "$case_dir"/leftover/not-installed/*.deb; do
    [ -e "$deb" ] && { dpkg -i "$deb" > /dev/null 2>&1; true; }
done
for deb in "$case_dir"/leftover/config-files/*.deb; do
    [ -e "$deb" ] || continue
    name=$(dpkg-deb -f "$deb" Package)
    { dpkg -i "$deb" && dpkg -r "$name" && echo "$name install" | dpkg --set-selections; } > /dev/null 2>&1 || exit 91
done
[ -s "$case_dir/admin.selections" ] && debconf-set-selections "$case_dir/admin.selections"
while read -r conffile; do echo "changed by the administrator" >> "$conffile"; done < "$case_dir/admin.conffiles"
# Only the contender's trigger runs count.
rm -rf /var/lib/zg-triggers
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
restore=
[ "$contender" = zepilex ] && [ -s "$case_dir/restore" ] && restore=$(cat "$case_dir/restore")
patch=$case_dir/patch
[ "$restore" = legacy ] && patch=$case_dir/legacy/update.pprom
if [ -n "$restore" ]; then
    # The way back ends by rebooting the system: here it only leaves a note.
    for reboot in $(type -ap reboot); do
        rm -f -- "$reboot" && printf '#!/bin/sh\necho rebooted >> %s\n' "$case_dir/rebooted" > "$reboot" && chmod 0755 -- "$reboot" || exit 92
    done
fi
if [ -n "$restore" ]; then
    # The backup's disk: a small local ext4 disk, as lsblk describes it.
    disk=/backup image=/root/zg-backup.ext4
    mkdir -p "$disk" "$case_dir/tools"
    truncate -s 64M "$image" && chmod 0600 "$image" && mkfs.ext4 -q -F "$image" && mount -o loop -- "$image" "$disk" || exit 93
    trap 'umount -- "$disk"' EXIT
    mkdir -m 0700 "$disk/zemo-snapshots" || exit 93
    device=$(findmnt -n -o SOURCE -- "$disk")
    printf '{"blockdevices": [\n {"label":null, "type":"loop", "fstype":"ext4", "path":"%s", "mountpoint":"%s", "uuid":"0000-fake", "ro":false, "rm":false, "hotplug":false}\n]}\n' \
        "$device" "$disk" > "$case_dir/tools/lsblk.json"
    printf '#!/bin/sh\ncat %s\n' "$case_dir/tools/lsblk.json" > "$case_dir/tools/lsblk" && chmod 0755 "$case_dir/tools/lsblk"
    export PATH="$case_dir/tools:$PATH"
fi
read_state "$@" > "$case_dir/$contender.before"
case $contender in
zepilex)
    "$program" --nogui --skip-env-check --install "$patch" > "$case_dir/$contender.output" 2>&1
    echo $? > "$case_dir/$contender.status" ;;
apt)
    # dpkg handles conffiles as the program has it do: the administrator's changes are kept,
    # a deleted one comes back, and a new version the package did not change is still offered
    # (kept beside as .dpkg-dist).
    apt_install() {
        apt-get install -y -q --no-install-recommends -o Dpkg::Use-Pty=0 \
            -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold \
            -o Dpkg::Options::=--force-confmiss -o Dpkg::Options::=--force-confask "$@" "$case_dir"/new/*.deb
    }
    apt_install --no-remove > "$case_dir/$contender.output" 2>&1
    status=$?
    # apt removes a renamed package (one a package of the set conflicts with and replaces by
    # name) before it installs the new one, where dpkg removes it while it unpacks the new one:
    # apt may remove such packages, and only those, as the refusal lists them.
    if [ $status -ne 0 ] && [ -s "$case_dir/renamed.list" ] && grep -q "but remove is disabled" "$case_dir/$contender.output"; then
        removals=$(awk '/^The following packages will be REMOVED:/ { listed = 1; next } listed && /^  / { for (i = 1; i <= NF; i++) print $i; next } { listed = 0 }' \
            "$case_dir/$contender.output" | sed 's/:.*//' | sort -u)
        if [ -n "$removals" ] && [ -z "$(echo "$removals" | grep -vxF -f "$case_dir/renamed.list")" ]; then
            apt_install > "$case_dir/$contender.output" 2>&1
            status=$?
        fi
    fi
    echo $status > "$case_dir/$contender.status" ;;
esac
read_state "$@" > "$case_dir/$contender.after"
# The installation taken back: each package as it was before.
if [ -n "$restore" ] && [ "$(cat "$case_dir/$contender.status")" = 0 ]; then
    uuid=$(sed -n 's/^Uuid: //p' "$case_dir/$contender.output" | head -n 1)
    [ -s "$case_dir/uuid" ] && uuid=$(cat "$case_dir/uuid")
    # Its reboot waits five seconds first: here it need not.
    mkdir -p "$case_dir/no-wait" && printf '#!/bin/sh\nexit 0\n' > "$case_dir/no-wait/sleep" && chmod 0755 "$case_dir/no-wait/sleep" || exit 94
    PATH="$case_dir/no-wait:$PATH" "$program" --nogui --restore "$uuid" > "$case_dir/$contender.restore-output" 2>&1
    echo $? > "$case_dir/$contender.restore-status"
    if grep -q reboot "$case_dir/$contender.restore-output"; then
        for attempt in $(seq 600); do [ -e "$case_dir/rebooted" ] && break; sleep 0.1; done
    fi
    read_state "$@" > "$case_dir/$contender.restored"
fi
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
    // The reading after the installation was taken back, and the restore's own status and
    // output; empty where it was not.
    QString restored;
    int restore_status = -1;
    QString restore_output;

    bool changed() const
    {
        return section(before, QStringLiteral("packages")) != section(after, QStringLiteral("packages"))
               || section(before, QStringLiteral("debconf")) != section(after, QStringLiteral("debconf"))
               || section(before, QStringLiteral("files")) != section(after, QStringLiteral("files"))
               || section(before, QStringLiteral("conffiles")) != section(after, QStringLiteral("conffiles"));
    }
    bool clean() const { return section(after, QStringLiteral("audit")).trimmed().isEmpty(); }
    QString text() const
    {
        QString text = QStringLiteral("exit %1\n-- before\n%2-- after\n%3-- output (last 40 lines)\n%4\n")
                           .arg(status)
                           .arg(before, after, last_lines(output));
        if (restore_status >= 0)
            text += QStringLiteral("-- taken back: exit %1\n%2-- its output (last 40 lines)\n%3\n").arg(restore_status).arg(restored, last_lines(restore_output));
        return text;
    }
    static QString last_lines(const QString &text)
    {
        return text.split(QLatin1Char('\n')).mid(qMax(0, text.count(QLatin1Char('\n')) - 40)).join('\n');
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
    if (set.restore() == ZePackageSetGenerator::Restore::Backup) {
        builder.project().need_os_backup = true;
        builder.project().rollback_support = true;
        builder.project().generate_patchinfo_content = true;
        builder.project().backup_config.strategy = zemo::ZeMetaType::BS_Minimum;
        builder.project().backup_config.default_savepath = QStringLiteral("/backup/zemo-snapshots/");
        if (!write_text(directory + QStringLiteral("/uuid"), zemo::uuid_text(builder.project().uuid)))
            return false;
    }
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

// The file name a legacy module gives a package: NAME_VERSION_ARCHITECTURE.deb, each field as
// the package's control writes it (dpkg-deb's own fields would drop an epoch 0); empty when the
// control cannot be read.
QString legacy_file_name(const QString &deb)
{
    QProcess info;
    info.start(QStringLiteral("dpkg-deb"), { QStringLiteral("--info"), QStringLiteral("--"), deb, QStringLiteral("control") });
    if (!info.waitForFinished(60000) || info.exitStatus() != QProcess::NormalExit || info.exitCode() != 0)
        return QString();
    const QString control = QString::fromUtf8(info.readAllStandardOutput());
    QStringList fields;
    for (const char *name : { "Package", "Version", "Architecture" }) {
        const QRegularExpression field(QStringLiteral("^%1:[ \\t]*(\\S+)[ \\t]*$").arg(QLatin1String(name)), QRegularExpression::MultilineOption);
        const QRegularExpressionMatch match = field.match(control);
        if (!match.hasMatch())
            return QString();
        fields << match.captured(1);
    }
    return fields.join(QLatin1Char('_')) + QStringLiteral(".deb");
}

// The set as a legacy patch: a declaration beside one module holding the set's packages, each
// file named as legacy modules name them. A legacy module answers no question.
bool build_legacy_patch(const ZePackageSetGenerator &set, const QString &directory, QString *error)
{
    const QString module = directory + QStringLiteral("/legacy/core/");
    const QString source = directory + QStringLiteral("/new/");
    if (!QDir().mkpath(module)) {
        *error = QStringLiteral("cannot create ") + module;
        return false;
    }
    for (const QString &deb : QDir(source).entryList({ QStringLiteral("*.deb") }, QDir::Files, QDir::Name)) {
        const QString name = legacy_file_name(source + deb);
        if (name.isEmpty() || !QFile::copy(source + deb, module + name)) {
            *error = QStringLiteral("cannot copy ") + deb;
            return false;
        }
    }
    return write_text(directory + QStringLiteral("/legacy/update.pprom"), QStringLiteral("Generated set %1\n1.0\nA generated set.").arg(set.seed()));
}

// apt's resolver found no way to install the set (or only one removing a package): it changed
// nothing. Any other failure of apt came later, when it ordered or ran dpkg.
bool resolver_refused(const Result &apt)
{
    return apt.output.contains(QStringLiteral("The following packages have unmet dependencies"))
           || apt.output.contains(QStringLiteral("but remove is disabled"));
}

// A reading's package states, by name: dpkg's abbreviation ("ii", "iU", "it", ...).
QMap<QString, QString> states(const QString &reading)
{
    QMap<QString, QString> result;
    for (const QString &line : section(reading, QStringLiteral("packages")).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.size() >= 3)
            result.insert(fields.at(0), fields.at(2));
    }
    return result;
}

bool awaits_triggers(const QString &state)
{
    return state.size() >= 2 && (state.at(1) == QLatin1Char('t') || state.at(1) == QLatin1Char('W'));
}

QStringList left_with_triggers(const Result &result)
{
    QStringList names;
    const QMap<QString, QString> after = states(result.after);
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (awaits_triggers(it.value()))
            names << it.key() + QLatin1Char(' ') + it.value();
    }
    return names;
}

// How often each trigger handler ran, by package.
QMap<QString, int> trigger_runs(const Result &result)
{
    QMap<QString, int> runs;
    for (const QString &line : section(result.after, QStringLiteral("triggers")).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        runs.insert(line.section(QLatin1Char(' '), 0, 0), line.section(QLatin1Char(' '), 1, 1).toInt());
    return runs;
}

// The script that failed on purpose ("NAME STEP"), empty when none ran.
QString failed_on_purpose(const Result &result)
{
    return section(result.after, QStringLiteral("failed")).trimmed();
}

// apt met a conflict with an installed version by removing that package for a while (its new
// version comes back later in the same run). The program removes nothing: it refuses such a
// set, one no order of unpacking and configuring fits, before it changes anything.
bool apt_removed_for_a_while(const Result &apt)
{
    static const QRegularExpression removal(QStringLiteral("^Removing zg-"), QRegularExpression::MultilineOption);
    return apt.output.contains(removal);
}

bool refused_for_no_order(const Result &program)
{
    return program.status != 0 && !program.changed()
           && program.output.contains(QStringLiteral("No order of unpacking and configuring meets the pre-dependencies and conflicts"));
}

// The program refuses before any change a package dpkg would refuse at unpack, where apt gets
// as far as dpkg's refusal or a script failing before it.
bool refused_as_dpkg_would(const Result &program)
{
    return program.status != 0 && !program.changed() && program.output.contains(QStringLiteral("dpkg would refuse to install it"));
}

// dpkg installs a package that provides a name with an architecture qualifier, which it takes
// for no name a dependency can ask for: the program refuses it before any change.
bool refused_qualified_provides(const Result &program)
{
    return refused_as_dpkg_would(program) && program.output.contains(QStringLiteral("dpkg would refuse to install it: it provides \""));
}

QString verdict_when_both_installed(const Result &program, const Result &apt)
{
    if ((refused_for_no_order(program) && apt_removed_for_a_while(apt)) || refused_qualified_provides(program))
        return QString();
    if (program.status != 0)
        return QStringLiteral("apt installed the set, the program did not");
    if (!program.clean() || !apt.clean())
        return QStringLiteral("dpkg --audit is not empty");
    for (const Result *result : { &program, &apt }) {
        const QStringList left = left_with_triggers(*result);
        if (!left.isEmpty())
            return QStringLiteral("%1 left triggers unprocessed: %2")
                .arg(result == &program ? QStringLiteral("the program") : QStringLiteral("apt"), left.join(QStringLiteral(", ")));
    }
    for (const QString &name : { QStringLiteral("packages"), QStringLiteral("debconf"), QStringLiteral("files"), QStringLiteral("conffiles") }) {
        if (section(program.after, name) != section(apt.after, name))
            return QStringLiteral("the %1 differ").arg(name);
    }
    const QMap<QString, int> runs = trigger_runs(program);
    const QMap<QString, int> apt_runs = trigger_runs(apt);
    for (auto it = runs.cbegin(); it != runs.cend(); ++it) {
        if (it.value() > apt_runs.value(it.key()))
            return QStringLiteral("the program ran the trigger handler of %1 %2 times, apt %3").arg(it.key()).arg(it.value()).arg(apt_runs.value(it.key()));
    }
    return QString();
}

// A package's state as a reading shows it: version and dpkg's abbreviation. A package dpkg
// only knows of as not installed counts as absent, as before anything knew of it.
QMap<QString, QString> versions_and_states(const QString &reading)
{
    QMap<QString, QString> result;
    for (const QString &line : section(reading, QStringLiteral("packages")).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString abbreviation = fields.isEmpty() ? QString() : fields.last();
        if (!fields.isEmpty() && !(abbreviation.size() >= 2 && abbreviation.at(1) == QLatin1Char('n')))
            result.insert(fields.at(0), fields.mid(1).join(QLatin1Char(' ')));
    }
    return result;
}

// A script failed on purpose under apt: the program stops at the same script, leaves its
// package as apt did, and leaves every other package as apt did or in a state dpkg's steps
// pass through whole: as before, unpacked or installed at the set's version. Which of those
// depends on where each ordering's dpkg runs begin and end (dpkg goes on with the other
// archives of a run after one fails), so they may differ. Triggers apt left unprocessed the
// program may finish, and a package apt left half configured too where the program's ending
// finished dpkg's work once (a handler that fails only when triggered then passes).
QString verdict_when_both_fail(const Result &program, const Result &apt, const QString &failing)
{
    const bool finished = program.output.contains(QStringLiteral("dpkg left work unfinished; finishing it once"));
    if (program.status == 0)
        return QStringLiteral("apt stopped at the failing script, the program installed the set");
    if (failed_on_purpose(program).isEmpty() && (refused_for_no_order(program) || refused_as_dpkg_would(program)))
        return QString();
    if (failed_on_purpose(program) != failed_on_purpose(apt))
        return QStringLiteral("the program did not stop at the script apt stopped at");
    const QMap<QString, QString> before = versions_and_states(program.before);
    const QMap<QString, QString> left = versions_and_states(program.after);
    const QMap<QString, QString> apt_left = versions_and_states(apt.after);
    for (auto it = apt_left.cbegin(); it != apt_left.cend(); ++it) {
        const QString state = left.value(it.key());
        const QString abbreviation = state.section(QLatin1Char(' '), -1);
        const QString version = state.section(QLatin1Char(' '), 0, -2);
        const QString apt_abbreviation = it.value().section(QLatin1Char(' '), -1);
        const bool finishable = awaits_triggers(apt_abbreviation) || (finished && apt_abbreviation == QStringLiteral("iF"));
        const bool same = state == it.value()
                          || (finishable && abbreviation == QStringLiteral("ii") && version == it.value().section(QLatin1Char(' '), 0, -2));
        const bool whole_step = it.key() != failing && (state == before.value(it.key()) || abbreviation == QStringLiteral("iU")
                                                         || abbreviation == QStringLiteral("ii"));
        if (!same && !whole_step)
            return QStringLiteral("after the failure, %1 is left %2, under apt %3").arg(it.key(), state, it.value());
    }
    return QString();
}

// The conffiles of a reading but the maintainer's versions dpkg put beside those the
// administrator changed (".dpkg-dist"): a minimum backup does not hold their directory, and
// taking the installation back leaves them there, as the README says.
QString conffiles_but_maintainers_versions(const QString &reading)
{
    QStringList lines = section(reading, QStringLiteral("conffiles")).split(QLatin1Char('\n'));
    lines.erase(std::remove_if(lines.begin(), lines.end(), [](const QString &line) { return line.section(QLatin1Char(':'), 0, 0).endsWith(QLatin1String(".dpkg-dist")); }),
                lines.end());
    return lines.join(QLatin1Char('\n'));
}

// The lines one text has and the other lacks, for a failure message; empty when they agree.
QString first_difference(const QString &before, const QString &after)
{
    if (before == after)
        return QString();
    const QStringList was = before.split(QLatin1Char('\n'));
    const QStringList is = after.split(QLatin1Char('\n'));
    QStringList lines;
    for (const QString &line : was) {
        if (!is.contains(line))
            lines << QStringLiteral("- ") + line;
    }
    for (const QString &line : is) {
        if (!was.contains(line))
            lines << QStringLiteral("+ ") + line;
    }
    return lines.isEmpty() ? QStringLiteral("the same lines in another order") : lines.mid(0, 12).join(QStringLiteral(" | "));
}

// How a reading after a way back differs from the reading before the installation: empty when
// every package's version, state and selection, dpkg's records and control files, the files the
// packages own and the conffiles are as they were, and dpkg has no unfinished work.
QString not_as_before(const QString &before, const QString &now)
{
    const QMap<QString, QString> was = versions_and_states(before);
    const QMap<QString, QString> is = versions_and_states(now);
    QStringList changed;
    for (const QString &name : QSet<QString>(was.keyBegin(), was.keyEnd()) + QSet<QString>(is.keyBegin(), is.keyEnd())) {
        if (was.value(name) != is.value(name))
            changed << QStringLiteral("%1 was \"%2\", is \"%3\"").arg(name, was.value(name), is.value(name));
    }
    if (!changed.isEmpty()) {
        changed.sort();
        return QStringLiteral("not as before: ") + changed.join(QStringLiteral("; "));
    }
    if (!section(now, QStringLiteral("audit")).trimmed().isEmpty())
        return QStringLiteral("dpkg --audit is not empty");
    if (conffiles_but_maintainers_versions(before) != conffiles_but_maintainers_versions(now))
        return QStringLiteral("the conffiles differ from before");
    for (const QString &name : { QStringLiteral("records"), QStringLiteral("info"), QStringLiteral("owned") }) {
        const QString difference = first_difference(section(before, name), section(now, name));
        if (!difference.isEmpty())
            return QStringLiteral("dpkg's %1 differ from before: %2").arg(name, difference);
    }
    return QString();
}

// The verdict on taking an installation back: empty when it was not (the installation did not
// end installed) or when it left the system as before.
QString verdict_on_the_way_back(const Result &program)
{
    if (program.restore_status < 0)
        return QString();
    if (program.restore_status != 0)
        return QStringLiteral("taking the installation back failed (exit %1)").arg(program.restore_status);
    const QString difference = not_as_before(program.before, program.restored);
    return difference.isEmpty() ? QString() : QStringLiteral("taken back, ") + difference;
}

// A legacy module goes to dpkg in one run, its files in name order and its dependencies
// forced, not in an order apt would take: a package needing another of the module configured
// first fails that run. The run failed and was rolled back by the module's packages, leaving
// each as before (what the packages' scripts changed stays, as the rollback says).
bool legacy_run_rolled_back(const Result &program)
{
    return program.status != 0 && program.output.contains(QStringLiteral("An error occurred in the dpkg program.")) && program.clean()
           && versions_and_states(program.before) == versions_and_states(program.after);
}

// Both stopped at the script that fails on purpose, and the program, its patch carrying a
// backup, rolled its installation back from it: every package is as before.
bool rolled_back_from_the_backup(const Result &program, const Result &apt)
{
    return program.status != 0 && !failed_on_purpose(apt).isEmpty() && !failed_on_purpose(program).isEmpty() && program.clean()
           && versions_and_states(program.before) == versions_and_states(program.after);
}

// The verdict on a set: empty when the program did what apt did (or, where apt could not order
// the set, installed cleanly or changed nothing).
QString disagreement(const Result &program, const Result &apt, const QString &failing, ZePackageSetGenerator::Restore restore)
{
    if (restore == ZePackageSetGenerator::Restore::Legacy && legacy_run_rolled_back(program))
        return QString();
    if (restore == ZePackageSetGenerator::Restore::Backup && rolled_back_from_the_backup(program, apt)) {
        const QString difference = not_as_before(program.before, program.after);
        return difference.isEmpty() ? QString() : QStringLiteral("rolled back from the backup at the failing script, ") + difference;
    }
    if (apt.status == 0)
        return verdict_when_both_installed(program, apt);
    if (!failed_on_purpose(apt).isEmpty())
        return verdict_when_both_fail(program, apt, failing);
    if (resolver_refused(apt)) {
        if (apt.changed())
            return QStringLiteral("apt refused the set, but changed the system");
        if (program.status == 0)
            return QStringLiteral("apt refused the set, the program installed it");
        return program.changed() ? QStringLiteral("the program refused, but changed the system") : QString();
    }
    // apt broke off while ordering or inside dpkg (a circle through a pre-dependency): the
    // program must do better, or stop only at a script that fails on purpose.
    if (program.status == 0)
        return program.clean() ? QString() : QStringLiteral("the program's installation left dpkg's work unfinished");
    if (!failed_on_purpose(program).isEmpty())
        return QString();
    return program.changed() ? QStringLiteral("apt could not order the set; the program failed and changed the system") : QString();
}
}

// The program installs generated package sets as apt installs the same files, each in fresh
// throwaway roots: both install (then packages, versions, states, debconf's answers, what the
// postinsts wrote and the conffiles agree, dpkg has no unfinished work, no package waits for
// triggers, and no trigger handler ran more often than under apt), both stop at a script that
// fails on purpose (leaving its package alike and nothing half done that apt did not), or both
// refuse with nothing changed. apt is not let remove packages, but for a package the set renames
// (conflicts with and replaces by name), which dpkg removes under the program too. Where the
// set is one to take back, the program's installation is then restored, which must leave every
// package, dpkg's records and the conffiles as before. A failing set prints its seed, its
// packages and both results;
// each run prints how many sets carried each of the generator's knobs.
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
        const bool legacy = item->set->restore() == ZePackageSetGenerator::Restore::Legacy;
        QVERIFY2(!legacy || build_legacy_patch(*item->set, item->directory, &error), qPrintable(QStringLiteral("seed %1: %2").arg(seed).arg(error)));
        QVERIFY(write_text(item->directory + QStringLiteral("/restore"), QStringList{ QString(), QStringLiteral("backup"), QStringLiteral("legacy") }.at(int(item->set->restore()))));
        if (!item->set->foreign_architecture_added())
            QVERIFY(write_text(item->directory + QStringLiteral("/no-foreign-architecture"), QString()));
        QVERIFY(write_text(item->directory + QStringLiteral("/run.sh"), QString::fromUtf8(run_script)));
        QVERIFY(write_text(item->directory + QStringLiteral("/admin.selections"), item->set->admin_selections()));
        QVERIFY(write_text(item->directory + QStringLiteral("/patch.selections"), item->set->open_question_selections()));
        QVERIFY(write_text(item->directory + QStringLiteral("/admin.conffiles"), item->set->admin_conffiles()));
        QVERIFY(write_text(item->directory + QStringLiteral("/renamed.list"), item->set->renamed().join(QLatin1Char('\n'))));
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
            if (QFile::exists(prefix + QStringLiteral(".restore-status"))) {
                result.restored = read_text(prefix + QStringLiteral(".restored"));
                result.restore_status = read_text(prefix + QStringLiteral(".restore-status")).trimmed().toInt();
                result.restore_output = read_text(prefix + QStringLiteral(".restore-output"));
            }
            running.removeAt(i--);
        }
    }

    QMap<QString, int> outcomes;
    QMap<QString, int> installed_with;
    QMap<QString, int> taken_back_with;
    QStringList disagreeing;
    // The ways back the run went: a backup's restore, a legacy module's restore, and a backup's
    // rollback at a failing script.
    int taken_back[3] = {};
    for (const auto &item : qAsConst(cases)) {
        const Result &program = item->results[0];
        const Result &apt = item->results[1];
        QString verdict = disagreement(program, apt, item->set->failing_package(), item->set->restore());
        if (verdict.isEmpty())
            verdict = verdict_on_the_way_back(program);
        const bool went_back = program.restore_status >= 0
                               || (item->set->restore() == ZePackageSetGenerator::Restore::Backup && rolled_back_from_the_backup(program, apt));
        if (program.restore_status >= 0)
            ++taken_back[item->set->restore() == ZePackageSetGenerator::Restore::Legacy ? 1 : 0];
        else if (went_back)
            ++taken_back[2];
        for (const QString &knob : item->set->knobs())
            taken_back_with[knob] += went_back ? 1 : 0;
        if (!verdict.isEmpty()) {
            disagreeing << QString::number(item->set->seed());
            qWarning("%s", qPrintable(QStringLiteral("seed %1: %2 (kept in %3)\n%4== the program\n%5== apt\n%6")
                                          .arg(QString::number(item->set->seed()), verdict, item->directory, item->set->describe(),
                                               program.text(), apt.text())));
            continue;
        }
        const bool apt_went_on = apt.status == 0 || !failed_on_purpose(apt).isEmpty();
        const QString outcome = apt_went_on && refused_for_no_order(program)
                       ? QStringLiteral("apt installed (removing a package for a while) or stopped at the failing script, the program refused a set no order fits")
                   : item->set->restore() == ZePackageSetGenerator::Restore::Legacy && legacy_run_rolled_back(program)
                       ? (apt.status == 0 ? QStringLiteral("apt installed, the legacy module's one dpkg run failed and was rolled back")
                                          : QStringLiteral("apt failed, the legacy module's one dpkg run failed and was rolled back"))
                   : item->set->restore() == ZePackageSetGenerator::Restore::Backup && rolled_back_from_the_backup(program, apt)
                       ? QStringLiteral("both stopped at the failing script, the program's installation rolled back from its backup")
                   : apt.status == 0 && refused_qualified_provides(program)
                       ? QStringLiteral("apt installed, the program refused a name provided with an architecture")
                   : apt.status == 0                       ? QStringLiteral("both installed")
                   : !failed_on_purpose(apt).isEmpty()
                       ? (section(program.after, QStringLiteral("packages")) == section(apt.after, QStringLiteral("packages"))
                              ? QStringLiteral("both stopped at the failing script, leaving the same states")
                              : QStringLiteral("both stopped at the failing script, one having gone further"))
                   : resolver_refused(apt)               ? QStringLiteral("both refused")
                   : program.status == 0                 ? QStringLiteral("apt could not order the set, the program installed it")
                   : !failed_on_purpose(program).isEmpty() ? QStringLiteral("apt could not order the set, the program stopped at the failing script")
                                                         : QStringLiteral("apt could not order the set, the program refused");
        ++outcomes[outcome];
        qInfo("seed %u: %s [%s]", item->set->seed(), qPrintable(outcome), qPrintable(item->set->knobs().join(QStringLiteral("; "))));
        if (apt.status == 0) {
            for (const QString &knob : item->set->knobs())
                ++installed_with[knob];
        }
    }
    // What the run covered: how many sets carried each knob, and of them how many both installed.
    QMap<QString, int> knobs;
    for (const auto &item : qAsConst(cases)) {
        for (const QString &knob : item->set->knobs())
            ++knobs[knob];
    }
    QStringList carried;
    for (auto it = knobs.cbegin(); it != knobs.cend(); ++it)
        carried << QStringLiteral("%1: %2 (%3 installed by apt, %4 taken back)")
                       .arg(it.key())
                       .arg(it.value())
                       .arg(installed_with.value(it.key()))
                       .arg(taken_back_with.value(it.key()));
    qInfo("sets carrying each knob: %s; installations taken back: %d from a backup, %d through a legacy module, %d rolled back "
          "from a backup at a failing script",
          qPrintable(carried.join(QStringLiteral(", "))), taken_back[0], taken_back[1], taken_back[2]);
    // The sets that disagree stay, with their packages, patch and outputs, for a closer look.
    // The outcomes of the sets that agree, also when some do not.
    QStringList summary;
    for (auto it = outcomes.cbegin(); it != outcomes.cend(); ++it)
        summary << QStringLiteral("%1: %2").arg(it.key()).arg(it.value());
    qInfo("%d of %d sets (seeds %d to %d) agree with apt in %.0f s: %s", seeds - int(disagreeing.size()), seeds, first_seed,
          first_seed + seeds - 1, clock.elapsed() / 1000.0, qPrintable(summary.join(QStringLiteral(", "))));
    root.setAutoRemove(disagreeing.isEmpty());
    QVERIFY2(disagreeing.isEmpty(), qPrintable(QStringLiteral("%1 of %2 sets disagree with apt, seeds %3 (each printed above)")
                                                   .arg(disagreeing.size())
                                                   .arg(seeds)
                                                   .arg(disagreeing.join(QStringLiteral(", ")))));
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
