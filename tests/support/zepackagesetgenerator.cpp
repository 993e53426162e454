#include "zepackagesetgenerator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

const QStringList new_versions{ QStringLiteral("2.0"), QStringLiteral("2.1-1"), QStringLiteral("1:0.3") };
const QStringList old_versions{ QStringLiteral("1.0"), QStringLiteral("1.5-2") };
const int virtual_names = 3;

QString virtual_name(int index)
{
    return QStringLiteral("zgv-%1").arg(index);
}

// The package name an or-group's alternative names.
QString term_name(const QString &term)
{
    return term.trimmed().section(QLatin1Char(' '), 0, 0);
}

bool write_file(const QString &path, const QByteArray &content, QFile::Permissions permissions)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.setPermissions(permissions);
}

const QFile::Permissions plain = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
const QFile::Permissions executable = plain | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;

// An installed version before the set arrives carries no relations: only the set's do.
QByteArray control_text(const ZePackageSetGenerator::Package &package, const QString &version, bool relations)
{
    QStringList lines{ QStringLiteral("Package: ") + package.name, QStringLiteral("Version: ") + version,
                       QStringLiteral("Architecture: all"), QStringLiteral("Maintainer: Generated <generated@example.org>") };
    if (package.source != package.name)
        lines << QStringLiteral("Source: ") + package.source;
    const QList<QPair<QString, QStringList>> fields{ { QStringLiteral("Pre-Depends"), package.pre_depends },
                                                     { QStringLiteral("Depends"), package.depends },
                                                     { QStringLiteral("Conflicts"), package.conflicts },
                                                     { QStringLiteral("Breaks"), package.breaks },
                                                     { QStringLiteral("Provides"), package.provides } };
    for (const auto &field : fields) {
        if (relations && !field.second.isEmpty())
            lines << field.first + QStringLiteral(": ") + field.second.join(QStringLiteral(", "));
    }
    lines << QStringLiteral("Description: generated package %1").arg(package.name);
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

QByteArray templates_text(const QString &name)
{
    return QStringLiteral("Template: %1\nType: string\nDefault: stock\nDescription: What should %2 be called?\n")
        .arg(ZePackageSetGenerator::question_name(name), name)
        .toUtf8();
}

QByteArray config_script(const QString &name)
{
    return QStringLiteral("#!/bin/sh\nset -e\n. /usr/share/debconf/confmodule\ndb_input high %1 || true\ndb_go || true\n")
        .arg(ZePackageSetGenerator::question_name(name))
        .toUtf8();
}

// What a package's archive holds besides its control file.
struct Contents
{
    QByteArray preinst;
    QByteArray postinst;
    QStringList triggers;
    QMap<QString, QByteArray> files; // path below the root, content
    QStringList conffiles;
};

bool build_deb(const QString &directory, const ZePackageSetGenerator::Package &package, const QString &version, bool relations,
               const Contents &contents, QString *error)
{
    const QString tree = directory + QStringLiteral("/tree-") + package.name;
    QDir(tree).removeRecursively();
    QMap<QString, QByteArray> files = contents.files;
    files.insert(QStringLiteral("/usr/share/doc/%1/version").arg(package.name), version.toUtf8() + '\n');
    bool written = QDir().mkpath(tree + QStringLiteral("/DEBIAN"))
                   && write_file(tree + QStringLiteral("/DEBIAN/control"), control_text(package, version, relations), plain)
                   && write_file(tree + QStringLiteral("/DEBIAN/postinst"), contents.postinst, executable)
                   && (contents.preinst.isEmpty() || write_file(tree + QStringLiteral("/DEBIAN/preinst"), contents.preinst, executable))
                   && (contents.triggers.isEmpty()
                       || write_file(tree + QStringLiteral("/DEBIAN/triggers"), (contents.triggers.join('\n') + '\n').toUtf8(), plain))
                   && (contents.conffiles.isEmpty()
                       || write_file(tree + QStringLiteral("/DEBIAN/conffiles"), (contents.conffiles.join('\n') + '\n').toUtf8(), plain));
    for (auto it = files.cbegin(); written && it != files.cend(); ++it)
        written = QDir().mkpath(QFileInfo(tree + it.key()).path()) && write_file(tree + it.key(), it.value(), plain);
    if (!written) {
        *error = QStringLiteral("cannot write the tree of ") + package.name;
        return false;
    }
    if (package.question
        && (!write_file(tree + QStringLiteral("/DEBIAN/templates"), templates_text(package.name), plain)
            || !write_file(tree + QStringLiteral("/DEBIAN/config"), config_script(package.name), executable))) {
        *error = QStringLiteral("cannot write the debconf files of ") + package.name;
        return false;
    }
    QProcess dpkg_deb;
    dpkg_deb.setProcessChannelMode(QProcess::MergedChannels);
    const QString file = QStringLiteral("%1/%2_%3_all.deb").arg(directory, package.name, QString(version).replace(':', '%'));
    dpkg_deb.start(QStringLiteral("dpkg-deb"), { QStringLiteral("--root-owner-group"), QStringLiteral("-Zgzip"), QStringLiteral("-z1"),
                                                 QStringLiteral("--build"), QStringLiteral("--"), tree, file });
    dpkg_deb.waitForFinished(60000);
    QDir(tree).removeRecursively();
    if (dpkg_deb.exitStatus() != QProcess::NormalExit || dpkg_deb.exitCode() != 0) {
        *error = QString::fromUtf8(dpkg_deb.readAll());
        return false;
    }
    return true;
}

QString conffile_path(const QString &name)
{
    return QStringLiteral("/etc/zg-conf/%1.cfg").arg(name);
}

// The start of every script that fails on purpose: a mark the comparison reads, and a line
// in the output.
QString failure_script(const QString &name, const QString &step)
{
    return QStringLiteral("mkdir -p /var/lib/zg-fail; echo %2 > /var/lib/zg-fail/%1; echo \"%1: its %2 fails on purpose\" >&2; exit 1\n")
        .arg(name, step);
}

// A trigger handler's run: counted, and failing where the set says so.
QString handler_script(const ZePackageSetGenerator::Package &package)
{
    if (!std::any_of(package.triggers.cbegin(), package.triggers.cend(), [](const QString &line) { return line.startsWith(QStringLiteral("interest")); }))
        return QString();
    QString script = QStringLiteral("if [ \"$1\" = triggered ]; then\n  mkdir -p /var/lib/zg-triggers\n  echo \"$2\" >> /var/lib/zg-triggers/%1\n")
                         .arg(package.name);
    if (package.failure == ZePackageSetGenerator::Package::Failure::Trigger)
        script += QStringLiteral("  ") + failure_script(package.name, QStringLiteral("trigger-handler"));
    return script + QStringLiteral("  exit 0\nfi\n");
}

// What a package does besides its control fields, for a failure message.
QString extras(const ZePackageSetGenerator::Package &package)
{
    static const QStringList failures{ QString(), QStringLiteral("preinst"), QStringLiteral("postinst"), QStringLiteral("trigger handler") };
    QString text;
    if (!package.triggers.isEmpty())
        text += QStringLiteral(" [triggers: %1]").arg(package.triggers.join(QStringLiteral(", ")));
    if (!package.trigger_files.isEmpty())
        text += QStringLiteral(" [ships %1]").arg(package.trigger_files.join(QStringLiteral(", ")));
    if (!package.trigger_calls.isEmpty())
        text += QStringLiteral(" [postinst runs dpkg-trigger %1]").arg(package.trigger_calls.join(QStringLiteral(", ")));
    if (package.conffile)
        text += QStringLiteral(" [conffile %1%2%3]")
                    .arg(conffile_path(package.name), package.conffile_changes ? QStringLiteral(", new content") : QString(),
                         package.admin_conffile ? QStringLiteral(", changed by the administrator") : QString());
    if (package.failure != ZePackageSetGenerator::Package::Failure::None)
        text += QStringLiteral(" [its %1 fails]").arg(failures.at(int(package.failure)));
    return text;
}

}

ZePackageSetGenerator::ZePackageSetGenerator(quint32 seed)
    : m_seed(seed)
    , m_random(seed)
{
    generate();
}

QString ZePackageSetGenerator::question_name(const QString &package)
{
    return package + QStringLiteral("/answer");
}

QString ZePackageSetGenerator::patch_answer(const QString &package)
{
    return QStringLiteral("patch-") + package;
}

int ZePackageSetGenerator::roll(int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(m_random);
}

int ZePackageSetGenerator::package_other_than(QList<int> taken)
{
    std::sort(taken.begin(), taken.end());
    int index = roll(0, m_packages.size() - 1 - taken.size());
    for (const int other : qAsConst(taken))
        index += index >= other ? 1 : 0;
    return index;
}

bool ZePackageSetGenerator::chance(int percent)
{
    return roll(1, 100) <= percent;
}

void ZePackageSetGenerator::knob(const QString &name)
{
    if (!m_knobs.contains(name))
        m_knobs << name;
}

void ZePackageSetGenerator::generate()
{
    const int systems = roll(0, 2);
    for (int i = 1; i <= systems; ++i) {
        Package system;
        system.name = system.source = QStringLiteral("zg-s%1").arg(i);
        system.version = system.old_version = QStringLiteral("1.0");
        if (chance(50))
            system.provides << virtual_name(roll(1, virtual_names));
        m_system << system;
    }

    const int count = roll(3, 10);
    const int sources = roll(1, 4);
    for (int i = 0; i < count; ++i) {
        Package package;
        package.name = QStringLiteral("zg-") + QChar('a' + i);
        package.source = QStringLiteral("zgs-%1").arg(roll(1, sources));
        package.version = new_versions.at(roll(0, new_versions.size() - 1));
        if (chance(35))
            package.old_version = old_versions.at(roll(0, old_versions.size() - 1));
        if (chance(20))
            package.provides << virtual_name(roll(1, virtual_names)) + (chance(50) ? QStringLiteral(" (= 2.0)") : QString());
        package.question = chance(30);
        package.admin_answer = package.question && !package.old_version.isEmpty() && chance(60);
        m_packages << package;
    }

    for (int i = 0; i < count; ++i) {
        Package &package = m_packages[i];
        const int groups = roll(0, 100) < 35 ? 0 : roll(1, 2);
        for (int g = 0; g < groups; ++g) {
            QStringList alternatives{ pick_alternative(i) };
            if (chance(25))
                alternatives << pick_alternative(i);
            alternatives.removeDuplicates();
            package.depends << alternatives.join(QStringLiteral(" | "));
        }
        if (chance(22))
            package.pre_depends << pick_alternative(i);
        for (QStringList *list : { &package.conflicts, &package.breaks }) {
            if (!chance(list == &package.conflicts ? 14 : 10))
                continue;
            const int other = roll(0, count - 1);
            if (other == i || chance(20))
                *list << virtual_name(roll(1, virtual_names));
            else if (!m_packages.at(other).old_version.isEmpty())
                *list << QStringLiteral("%1 (<< %2)").arg(m_packages.at(other).name, m_packages.at(other).version);
            else
                *list << m_packages.at(other).name + QStringLiteral(" (<< 0.1)");
        }
    }

    // The knobs come after the plain set, each from its own share of the seed's numbers.
    if (chance(40))
        add_breaks_chain();
    if (chance(25))
        add_provided_pre_dependency();
    if (chance(40))
        add_triggers();
    if (chance(25))
        add_failure();
    if (chance(25))
        add_conffile();
    for (const QList<Package> *list : { &m_packages, &m_system }) {
        for (const Package &package : *list) {
            for (const QString &group : package.pre_depends) {
                for (const QString &term : group.split(QLatin1Char('|'))) {
                    if (term_name(term).startsWith(QStringLiteral("zgv-")))
                        knob(QStringLiteral("pre-depends on a provided name"));
                }
            }
        }
    }
}

// B Breaks or Conflicts with the version of H installed before (or, now and then, with a
// package of the system the set would have to drop), and H reaches B through a pre-dependency:
// H Pre-Depends B, or H Depends M and M Pre-Depends B; another package may depend on the
// pre-depending one, or B on H.
void ZePackageSetGenerator::add_breaks_chain()
{
    const int count = m_packages.size();
    const int b = roll(0, count - 1);
    const int h = package_other_than({ b });
    Package &breaker = m_packages[b];
    QStringList &relation = chance(50) ? breaker.breaks : breaker.conflicts;
    if (chance(20)) {
        if (m_system.isEmpty()) {
            Package system;
            system.name = system.source = QStringLiteral("zg-s1");
            system.version = system.old_version = QStringLiteral("1.0");
            m_system << system;
        }
        relation << m_system.first().name + QStringLiteral(" (<< 2.0)");
        knob(QStringLiteral("Breaks or Conflicts on an installed package the set drops"));
        return;
    }
    Package &target = m_packages[h];
    if (target.old_version.isEmpty() && chance(75))
        target.old_version = QStringLiteral("0.5");
    if (breaker.old_version.isEmpty() && chance(35))
        breaker.old_version = QStringLiteral("0.5");
    relation << QStringLiteral("%1 (<< %2)").arg(target.name, target.version);
    knob(target.old_version.isEmpty() ? QStringLiteral("Breaks or Conflicts on a new package's older versions")
                                      : QStringLiteral("Breaks or Conflicts on an installed old version the set upgrades"));
    int pre_depending = h;
    if (count >= 3 && chance(45)) {
        const int m = package_other_than({ b, h });
        m_packages[h].depends << m_packages.at(m).name;
        pre_depending = m;
        knob(QStringLiteral("pre-depends chain through a dependency"));
    } else {
        knob(QStringLiteral("pre-depends chain, the broken package pre-depending"));
    }
    m_packages[pre_depending].pre_depends << QStringLiteral("%1 (>= %2)").arg(breaker.name, breaker.version);
    if (chance(30)) {
        m_packages[b].depends << m_packages.at(h).name;
        knob(QStringLiteral("breaking package depends on the broken one"));
    }
    if (chance(50)) {
        const int d = roll(0, count - 1);
        if (d != pre_depending && d != b) {
            m_packages[d].depends << m_packages.at(pre_depending).name;
            knob(QStringLiteral("dependant of the pre-depending package"));
        }
    }
}

void ZePackageSetGenerator::add_provided_pre_dependency()
{
    const int count = m_packages.size();
    const int p = roll(0, count - 1);
    const int x = package_other_than({ p });
    Package &provider = m_packages[p];
    if (provider.provides.isEmpty())
        provider.provides << virtual_name(roll(1, virtual_names)) + (chance(50) ? QStringLiteral(" (= 2.0)") : QString());
    const QString name = term_name(provider.provides.first());
    const bool versioned = provider.provides.first().contains(QLatin1Char('('));
    m_packages[x].pre_depends << name + (versioned && chance(50) ? QStringLiteral(" (>= 2.0)") : QString());
}

// One or two triggers, each a path (file trigger) or a name (explicit trigger), with a
// handler in the set or a package installed outside it, and one or two packages of the set
// that activate it.
void ZePackageSetGenerator::add_triggers()
{
    const int triggers = roll(1, 2);
    for (int k = 1; k <= triggers; ++k) {
        const bool file = chance(50);
        const QString trigger = file ? QStringLiteral("/usr/share/zg-trig/%1").arg(k) : QStringLiteral("zg-trig-%1").arg(k);
        const QString interest = QStringLiteral("%1 %2").arg(chance(50) ? QStringLiteral("interest") : QStringLiteral("interest-noawait"), trigger);
        int handler = -1;
        if (chance(50)) {
            handler = roll(0, m_packages.size() - 1);
            m_packages[handler].triggers << interest;
            knob(QStringLiteral("trigger handler in the set"));
        } else {
            Package outside;
            outside.name = outside.source = QStringLiteral("zg-t%1").arg(k);
            outside.version = outside.old_version = QStringLiteral("1.0");
            outside.triggers << interest;
            m_system << outside;
            knob(QStringLiteral("trigger handler outside the set"));
        }
        knob(file ? QStringLiteral("file trigger") : QStringLiteral("explicit trigger"));
        const int activators = roll(1, 2);
        for (int a = 0; a < activators; ++a) {
            int i = roll(0, m_packages.size() - 1);
            if (i == handler)
                i = (i + 1) % m_packages.size();
            Package &activator = m_packages[i];
            if (file)
                activator.trigger_files << QStringLiteral("%1/%2").arg(trigger, activator.name);
            else if (chance(50))
                activator.triggers << QStringLiteral("%1 %2").arg(chance(50) ? QStringLiteral("activate") : QStringLiteral("activate-noawait"), trigger);
            else
                activator.trigger_calls << (chance(50) ? QStringLiteral("--no-await ") : QString()) + trigger;
        }
    }
}

// One script fails when it runs: a preinst, a postinst's configure, or a trigger handler.
void ZePackageSetGenerator::add_failure()
{
    QList<Package *> handlers;
    for (QList<Package> *list : { &m_packages, &m_system }) {
        for (Package &package : *list) {
            if (std::any_of(package.triggers.cbegin(), package.triggers.cend(), [](const QString &line) { return line.startsWith(QStringLiteral("interest")); }))
                handlers << &package;
        }
    }
    const int step = roll(0, handlers.isEmpty() ? 1 : 2);
    if (step == 2) {
        handlers.at(roll(0, handlers.size() - 1))->failure = Package::Failure::Trigger;
        knob(QStringLiteral("failing trigger handler"));
        return;
    }
    Package &package = m_packages[roll(0, m_packages.size() - 1)];
    package.failure = step == 0 ? Package::Failure::Preinst : Package::Failure::Postinst;
    knob(step == 0 ? QStringLiteral("failing preinst") : QStringLiteral("failing postinst"));
}

// A conffile of an upgraded package that the administrator changed; the set's version keeps
// or changes its content.
void ZePackageSetGenerator::add_conffile()
{
    Package &package = m_packages[roll(0, m_packages.size() - 1)];
    if (package.old_version.isEmpty())
        package.old_version = old_versions.at(roll(0, old_versions.size() - 1));
    package.conffile = true;
    package.conffile_changes = chance(50);
    package.admin_conffile = true;
    knob(QStringLiteral("conffile the administrator changed"));
}

// Another package of the set (a version it meets, or now and then one nothing meets), a
// virtual name someone provides, a package of the system, or now and then a name nobody has.
QString ZePackageSetGenerator::pick_alternative(int self)
{
    const auto roll = [this](int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); };
    // A versioned dependency on a virtual name only where someone provides it at a version.
    QStringList provided;
    QSet<QString> versioned;
    for (const QList<Package> *list : { &m_packages, &m_system }) {
        for (const Package &package : *list) {
            for (const QString &name : package.provides) {
                provided << term_name(name);
                if (name.contains(QLatin1Char('(')))
                    versioned << term_name(name);
            }
        }
    }
    provided.removeDuplicates();
    const int kind = roll(1, 1000);
    if (kind <= 15)
        return QStringLiteral("zg-none");
    if (kind <= 200 && !provided.isEmpty()) {
        const QString name = provided.at(roll(0, provided.size() - 1));
        return name + (versioned.contains(name) && roll(1, 100) <= 40 ? QStringLiteral(" (>= 2.0)") : QString());
    }
    if (kind <= 320 && !m_system.isEmpty())
        return m_system.at(roll(0, m_system.size() - 1)).name + (roll(1, 100) <= 30 ? QStringLiteral(" (>= 1.0)") : QString());
    int target = roll(0, m_packages.size() - 1);
    if (target == self)
        target = (target + 1) % m_packages.size();
    return m_packages.at(target).name + pick_version_term(m_packages.at(target), roll(1, 1000) > 15);
}

QString ZePackageSetGenerator::pick_version_term(const Package &target, bool satisfiable)
{
    const QString &version = target.version;
    const QStringList met{ QString(), QString(), QStringLiteral(" (>= %1)").arg(version), QStringLiteral(" (= %1)").arg(version),
                           QStringLiteral(" (<= %1)").arg(version), QStringLiteral(" (<< 9:0)"), QStringLiteral(" (>> 0.1)"),
                           QStringLiteral(" (>= 1.0)") };
    const QStringList unmet{ QStringLiteral(" (>> %1)").arg(version), QStringLiteral(" (<< 0.1)") };
    const QStringList &choices = satisfiable ? met : unmet;
    return choices.at(std::uniform_int_distribution<int>(0, choices.size() - 1)(m_random));
}

QList<QStringList> ZePackageSetGenerator::candidate_groups(const Package &package) const
{
    QList<QStringList> groups;
    for (const QString &group : package.pre_depends + package.depends) {
        QStringList candidates;
        for (const QString &term : group.split(QLatin1Char('|'))) {
            const QString name = term_name(term);
            for (const QList<Package> *list : { &m_packages, &m_system }) {
                for (const Package &other : *list) {
                    const bool provides = std::any_of(other.provides.cbegin(), other.provides.cend(),
                                                      [&](const QString &provided) { return term_name(provided) == name; });
                    if (other.name == name || provides)
                        candidates << other.name;
                }
            }
        }
        candidates.removeDuplicates();
        // A group the package meets itself, through a name it provides, needs nothing else:
        // dpkg counts it met, and so may the package's scripts.
        if (candidates.contains(package.name))
            candidates.clear();
        groups << candidates;
    }
    return groups;
}

bool ZePackageSetGenerator::in_circle(const QString &from, const QString &to) const
{
    // Whether "to" depends on "from", directly or through others.
    QSet<QString> seen{ to };
    QStringList walk{ to };
    while (!walk.isEmpty()) {
        const QString name = walk.takeFirst();
        for (const Package &package : m_packages) {
            if (package.name != name)
                continue;
            for (const QStringList &group : candidate_groups(package)) {
                for (const QString &candidate : group) {
                    if (candidate == from)
                        return true;
                    if (!seen.contains(candidate)) {
                        seen.insert(candidate);
                        walk << candidate;
                    }
                }
            }
        }
    }
    return false;
}

// The shell test that a pre-dependency's group is configured, at the version it asks for.
QString ZePackageSetGenerator::pre_dependency_test(const QString &group) const
{
    static const QMap<QString, QString> operators{ { QStringLiteral("<<"), QStringLiteral("lt") }, { QStringLiteral("<="), QStringLiteral("le") },
                                                   { QStringLiteral("="), QStringLiteral("eq") },  { QStringLiteral(">="), QStringLiteral("ge") },
                                                   { QStringLiteral(">>"), QStringLiteral("gt") } };
    static const QRegularExpression versioned(QStringLiteral("\\(\\s*(<<|<=|=|>=|>>)\\s*([^)\\s]+)\\s*\\)"));
    QStringList tests;
    for (const QString &term : group.split(QLatin1Char('|'))) {
        const QString name = term_name(term);
        QStringList providers;
        bool real = false;
        for (const QList<Package> *list : { &m_packages, &m_system }) {
            for (const Package &other : *list) {
                real = real || other.name == name;
                if (std::any_of(other.provides.cbegin(), other.provides.cend(), [&](const QString &provided) { return term_name(provided) == name; }))
                    providers << other.name;
            }
        }
        const QRegularExpressionMatch version = versioned.match(term);
        if (real && version.hasMatch())
            tests << QStringLiteral("{ configured %1 && version_is %1 %2 %3; }").arg(name, operators.value(version.captured(1)), version.captured(2));
        else if (real)
            tests << QStringLiteral("configured ") + name;
        if (!providers.isEmpty())
            tests << QStringLiteral("configured ") + providers.join(QLatin1Char(' '));
    }
    return tests.isEmpty() ? QStringLiteral("false") : tests.join(QStringLiteral(" || "));
}

namespace {

const char state_functions[] =
    "state() { dpkg-query -W -f='${db:Status-Status}' \"$1\" 2>/dev/null || true; }\n"
    "configured() { for p in \"$@\"; do case $(state \"$p\") in installed|triggers-pending|triggers-awaited) return 0;; esac; done; return 1; }\n"
    "present() { for p in \"$@\"; do case $(state \"$p\") in unpacked|half-configured|installed|triggers-*) return 0;; esac; done; return 1; }\n"
    "version_is() { v=$(dpkg-query -W -f='${Version}' \"$1\" 2>/dev/null) && dpkg --compare-versions \"$v\" \"$2\" \"$3\"; }\n";

}

QByteArray ZePackageSetGenerator::preinst(const Package &package) const
{
    QString script = QStringLiteral("#!/bin/sh\nset -e\n") + QString::fromLatin1(state_functions)
                     + QStringLiteral("if [ \"$1\" = install ] || [ \"$1\" = upgrade ]; then\n  :\n");
    const QList<QStringList> groups = candidate_groups(package);
    for (int i = 0; i < package.pre_depends.size(); ++i) {
        if (groups.at(i).isEmpty())
            continue;
        script += QStringLiteral("  %1 || { echo \"%2: its pre-dependency %3 is not configured\" >&2; exit 1; }\n")
                      .arg(pre_dependency_test(package.pre_depends.at(i)), package.name, package.pre_depends.at(i));
    }
    if (package.failure == Package::Failure::Preinst)
        script += QStringLiteral("  ") + failure_script(package.name, QStringLiteral("preinst"));
    script += QStringLiteral("fi\nexit 0\n");
    return script.toUtf8();
}

QByteArray ZePackageSetGenerator::postinst(const Package &package) const
{
    QString script = QStringLiteral("#!/bin/sh\nset -e\n") + handler_script(package);
    if (package.question)
        script += QStringLiteral(". /usr/share/debconf/confmodule\n");
    script += QString::fromLatin1(state_functions) + QStringLiteral("if [ \"$1\" = configure ]; then\n  :\n");
    for (const QStringList &group : candidate_groups(package)) {
        if (group.isEmpty())
            continue;
        QStringList strict;
        QStringList loose;
        for (const QString &candidate : group)
            (in_circle(package.name, candidate) ? loose : strict) << candidate;
        QString test = strict.isEmpty() ? QStringLiteral("false") : QStringLiteral("configured ") + strict.join(' ');
        if (!loose.isEmpty())
            test += QStringLiteral(" || present ") + loose.join(' ');
        script += QStringLiteral("  %1 || { echo \"%2: its dependency %3 is not configured\" >&2; exit 1; }\n")
                      .arg(test, package.name, group.join(QStringLiteral(" | ")));
    }
    if (package.failure == Package::Failure::Postinst)
        script += QStringLiteral("  ") + failure_script(package.name, QStringLiteral("postinst"));
    for (const QString &call : package.trigger_calls)
        script += QStringLiteral("  dpkg-trigger %1\n").arg(call);
    script += QStringLiteral("fi\n");
    if (package.question)
        script += QStringLiteral("db_get %1\necho \"answer=$RET\" > /etc/%2.conf\n").arg(question_name(package.name), package.name);
    script += QStringLiteral("exit 0\n");
    return script.toUtf8();
}

bool ZePackageSetGenerator::write_debs(const QString &directory, QString *error) const
{
    for (const QString &part : { QStringLiteral("old"), QStringLiteral("system"), QStringLiteral("new") }) {
        if (!QDir().mkpath(directory + QLatin1Char('/') + part)) {
            *error = QStringLiteral("cannot create ") + part;
            return false;
        }
    }
    // Installed versions carry no relations and activate nothing, but a handler's interest
    // and its conffile were there before.
    const auto installed = [](const Package &package) {
        Contents contents;
        contents.postinst = QStringLiteral("#!/bin/sh\nset -e\n%1exit 0\n").arg(handler_script(package)).toUtf8();
        for (const QString &line : package.triggers) {
            if (line.startsWith(QStringLiteral("interest")))
                contents.triggers << line;
        }
        if (package.conffile) {
            contents.files.insert(conffile_path(package.name), package.name.toUtf8() + ": first\n");
            contents.conffiles << conffile_path(package.name);
        }
        return contents;
    };
    for (const Package &system : m_system) {
        if (!build_deb(directory + QStringLiteral("/system"), system, system.version, true, installed(system), error))
            return false;
    }
    for (const Package &package : m_packages) {
        if (!package.old_version.isEmpty()) {
            Contents old = installed(package);
            if (package.question)
                old.postinst = QStringLiteral("#!/bin/sh\nset -e\n%1. /usr/share/debconf/confmodule\ndb_get %2\necho \"answer=$RET\" > /etc/%3.conf\n")
                                   .arg(handler_script(package), question_name(package.name), package.name)
                                   .toUtf8();
            if (!build_deb(directory + QStringLiteral("/old"), package, package.old_version, false, old, error))
                return false;
        }
        Contents contents;
        contents.preinst = preinst(package);
        contents.postinst = postinst(package);
        contents.triggers = package.triggers;
        for (const QString &path : package.trigger_files)
            contents.files.insert(path, package.name.toUtf8() + '\n');
        if (package.conffile) {
            contents.files.insert(conffile_path(package.name), package.name.toUtf8() + (package.conffile_changes ? ": second\n" : ": first\n"));
            contents.conffiles << conffile_path(package.name);
        }
        if (!build_deb(directory + QStringLiteral("/new"), package, package.version, true, contents, error))
            return false;
    }
    return true;
}

QString ZePackageSetGenerator::admin_conffiles() const
{
    QString lines;
    for (const Package &package : m_packages) {
        if (package.admin_conffile)
            lines += conffile_path(package.name) + QLatin1Char('\n');
    }
    return lines;
}

QString ZePackageSetGenerator::failing_package() const
{
    for (const QList<Package> *list : { &m_packages, &m_system }) {
        for (const Package &package : *list) {
            if (package.failure != Package::Failure::None)
                return package.name;
        }
    }
    return QString();
}

QString ZePackageSetGenerator::admin_selections() const
{
    QString lines;
    for (const Package &package : m_packages) {
        if (package.admin_answer)
            lines += QStringLiteral("%1 %2 string admin-choice\n").arg(package.name, question_name(package.name));
    }
    return lines;
}

QString ZePackageSetGenerator::open_question_selections() const
{
    QString lines;
    for (const Package &package : m_packages) {
        if (package.question)
            lines += QStringLiteral("%1 %2 string %3\n").arg(package.name, question_name(package.name), patch_answer(package.name));
    }
    return lines;
}

QStringList ZePackageSetGenerator::all_names() const
{
    QStringList names;
    for (const QList<Package> *list : { &m_system, &m_packages }) {
        for (const Package &package : *list)
            names << package.name;
    }
    return names;
}

QString ZePackageSetGenerator::describe() const
{
    QString text = QStringLiteral("seed %1\n").arg(m_seed);
    for (const Package &system : m_system)
        text += QStringLiteral("system: ") + QString::fromUtf8(control_text(system, system.version, true)).replace('\n', QStringLiteral("; "))
                + extras(system) + '\n';
    for (const Package &package : m_packages) {
        text += QString::fromUtf8(control_text(package, package.version, true)).replace('\n', QStringLiteral("; "));
        if (!package.old_version.isEmpty())
            text += QStringLiteral(" [installed: %1]").arg(package.old_version);
        if (package.question)
            text += package.admin_answer ? QStringLiteral(" [question, answered by the administrator]") : QStringLiteral(" [question]");
        text += extras(package) + '\n';
    }
    if (!m_knobs.isEmpty())
        text += QStringLiteral("knobs: ") + m_knobs.join(QStringLiteral(", ")) + '\n';
    return text;
}
