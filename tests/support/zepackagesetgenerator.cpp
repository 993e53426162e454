#include "zepackagesetgenerator.h"

#include "deb822/deb822.h"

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
const QString foreign_architecture = QStringLiteral("i386");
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

QString native_architecture()
{
    return zemo::Deb822::native_architecture();
}

// The package as its installed version was: of its old source, with the relations the old
// version had, which are none but what it provided and conflicted with.
ZePackageSetGenerator::Package installed_version(const ZePackageSetGenerator::Package &package)
{
    ZePackageSetGenerator::Package old = package;
    old.version = package.old_version;
    if (!package.old_source.isEmpty())
        old.source = package.old_source;
    old.depends.clear();
    old.pre_depends.clear();
    old.breaks.clear();
    old.replaces.clear();
    old.provides = package.old_provides;
    old.conflicts = package.old_conflicts;
    return old;
}

QByteArray control_text(const ZePackageSetGenerator::Package &package, const QString &version)
{
    QStringList lines{ QStringLiteral("Package: ") + package.name, QStringLiteral("Version: ") + version,
                       QStringLiteral("Architecture: ") + package.architecture,
                       QStringLiteral("Maintainer: Generated <generated@example.org>") };
    if (!package.multi_arch.isEmpty())
        lines << QStringLiteral("Multi-Arch: ") + package.multi_arch;
    if (package.is_protected)
        lines << QStringLiteral("Protected: yes");
    if (package.source != package.name)
        lines << QStringLiteral("Source: ") + package.source;
    const QList<QPair<QString, QStringList>> fields{ { QStringLiteral("Pre-Depends"), package.pre_depends },
                                                     { QStringLiteral("Depends"), package.depends },
                                                     { QStringLiteral("Conflicts"), package.conflicts },
                                                     { QStringLiteral("Breaks"), package.breaks },
                                                     { QStringLiteral("Replaces"), package.replaces },
                                                     { QStringLiteral("Provides"), package.provides } };
    for (const auto &field : fields) {
        if (!field.second.isEmpty())
            lines << field.first + QStringLiteral(": ") + field.second.join(QStringLiteral(", "));
    }
    lines << QStringLiteral("Description: generated package %1").arg(package.name);
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

const QString default_answer = QStringLiteral("stock");

QByteArray templates_text(const QString &name)
{
    return QStringLiteral("Template: %1\nType: string\nDefault: %3\nDescription: What should %2 be called?\n")
        .arg(ZePackageSetGenerator::question_name(name), name, default_answer)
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

bool build_deb(const QString &directory, const ZePackageSetGenerator::Package &package, const QString &version,
               const Contents &contents, QString *error)
{
    const QString tree = directory + QStringLiteral("/tree-%1-%2").arg(package.name, package.architecture);
    QDir(tree).removeRecursively();
    QMap<QString, QByteArray> files = contents.files;
    files.insert(QStringLiteral("/usr/share/doc/%1/version").arg(package.name), version.toUtf8() + '\n');
    bool written = QDir().mkpath(tree + QStringLiteral("/DEBIAN"))
                   && write_file(tree + QStringLiteral("/DEBIAN/control"), control_text(package, version), plain)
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
    const QString file = QStringLiteral("%1/%2_%3_%4.deb").arg(directory, package.name, QString(version).replace(':', '%'), package.architecture);
    QStringList arguments{ QStringLiteral("--root-owner-group"), QStringLiteral("-Zgzip"), QStringLiteral("-z1") };
    // dpkg-deb builds a control dpkg refuses to install only when told not to check it.
    if (package.architecture == QLatin1String("all") && package.multi_arch == QLatin1String("same"))
        arguments << QStringLiteral("--nocheck");
    dpkg_deb.start(QStringLiteral("dpkg-deb"), arguments + QStringList{ QStringLiteral("--build"), QStringLiteral("--"), tree, file });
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
    , m_more(seed ^ 0x9e3779b9u)
    , m_shapes(seed ^ 0x85ebca6bu)
    , m_way_back(seed ^ 0xc2b2ae35u)
{
    m_engine = &m_way_back;
    m_taken_back = chance(50);
    m_engine = &m_random;
    generate();
    m_engine = &m_more;
    generate_instances();
    m_engine = &m_shapes;
    generate_shapes();
    if (m_taken_back && m_restore == Restore::None) {
        m_restore = Restore::Backup;
        knob(QStringLiteral("installation with a backup taken back"));
    }
}

QString ZePackageSetGenerator::Package::instance() const
{
    return multi_arch == QLatin1String("same") ? name + QLatin1Char(':') + architecture : name;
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
    return std::uniform_int_distribution<int>(low, high)(*m_engine);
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
    // A set to be taken back leaves out the Breaks chains, which no order of dpkg's fits.
    if (chance(40) && !m_taken_back)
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

// The knobs of packages dpkg keeps per architecture and of what dpkg's status holds. They
// draw from their own numbers, after every other knob: the sets above stay as they were.
void ZePackageSetGenerator::generate_instances()
{
    if (chance(30))
        add_multi_arch_pair();
    if (chance(30))
        add_architecture_relations();
    if (chance(25))
        add_absent_entries();
    if (chance(25))
        add_dropped_virtual_name();
    if (chance(20))
        add_source_move();
    if (chance(25))
        add_rename();
    if (chance(20))
        add_epoch_zero();
}

int ZePackageSetGenerator::plain_package(int other_than)
{
    QList<int> candidates;
    for (int i = 0; i < m_packages.size(); ++i) {
        if (i != other_than && m_packages.at(i).multi_arch.isEmpty() && m_packages.at(i).architecture == QLatin1String("all"))
            candidates << i;
    }
    return candidates.isEmpty() ? -1 : candidates.at(roll(0, candidates.size() - 1));
}

int ZePackageSetGenerator::upgraded_package()
{
    const int index = plain_package();
    if (index < 0)
        return -1;
    if (m_packages.at(index).old_version.isEmpty())
        m_packages[index].old_version = old_versions.at(roll(0, old_versions.size() - 1));
    return index;
}

// zg-ma for the native and the foreign architecture, Multi-Arch: same, new or both upgraded
// from 1.0; a package of the set may depend or pre-depend on it. Now and then only the
// native instance is upgraded: the foreign one stays at 1.0, which dpkg does not configure.
void ZePackageSetGenerator::add_multi_arch_pair()
{
    Package pair;
    pair.name = QStringLiteral("zg-ma");
    pair.source = QStringLiteral("zgs-ma");
    pair.version = QStringLiteral("2.0");
    pair.multi_arch = QStringLiteral("same");
    if (chance(60))
        pair.old_version = QStringLiteral("1.0");
    Package native = pair;
    native.architecture = native_architecture();
    Package foreign = pair;
    foreign.architecture = foreign_architecture;
    const int user = roll(0, m_packages.size() - 1);
    if (chance(50)) {
        QStringList &list = chance(50) ? m_packages[user].depends : m_packages[user].pre_depends;
        list << QStringLiteral("zg-ma (>= 2.0)");
        knob(QStringLiteral("a package of the set depends on a Multi-Arch: same package"));
    }
    m_packages << native;
    knob(QStringLiteral("foreign architecture with a Multi-Arch: same pair"));
    if (!pair.old_version.isEmpty() && chance(25)) {
        foreign.version = foreign.old_version;
        foreign.old_version.clear();
        m_system << foreign;
        knob(QStringLiteral("one Multi-Arch: same instance upgraded alone"));
        return;
    }
    m_packages << foreign;
}

// A package of the native architecture that depends on the foreign instance of the pair
// ("zg-ma:i386"), and a package depending on "zg-al:any", which is Multi-Arch: allowed, or now
// and then only Multi-Arch: foreign, which ":any" does not take.
void ZePackageSetGenerator::add_architecture_relations()
{
    const bool pair = std::any_of(m_packages.cbegin(), m_packages.cend(), [](const Package &package) {
        return package.instance() == QStringLiteral("zg-ma:") + foreign_architecture;
    });
    if (pair) {
        Package qualified;
        qualified.name = qualified.source = QStringLiteral("zg-qual");
        qualified.version = QStringLiteral("1.0");
        qualified.architecture = native_architecture();
        qualified.depends << QStringLiteral("zg-ma:%1 (>= 2.0)").arg(foreign_architecture);
        m_packages << qualified;
        knob(QStringLiteral(":ARCH relation"));
    }
    Package allowed;
    allowed.name = allowed.source = QStringLiteral("zg-al");
    allowed.version = QStringLiteral("1.0");
    allowed.architecture = native_architecture();
    allowed.multi_arch = chance(80) ? QStringLiteral("allowed") : QStringLiteral("foreign");
    m_packages[plain_package()].depends << QStringLiteral("zg-al:any");
    m_packages << allowed;
    knob(allowed.multi_arch == QLatin1String("allowed") ? QStringLiteral(":any relation met") : QStringLiteral(":any relation unmet"));
}

// zg-n1 is in dpkg's status without being there (a first installation taken back, or only its
// conffile left, selected for installation again): a package of the set conflicts with it, and
// now and then one depends on it or another.
void ZePackageSetGenerator::add_absent_entries()
{
    Package left;
    left.name = left.source = QStringLiteral("zg-n1");
    left.version = left.old_version = QStringLiteral("1.0");
    left.leftover = chance(50) ? Package::Leftover::NotInstalled : Package::Leftover::ConfigFiles;
    m_system << left;
    m_packages[plain_package()].conflicts << left.name;
    if (chance(30)) {
        const int user = plain_package();
        const int other = plain_package(user);
        if (other >= 0)
            m_packages[user].depends << QStringLiteral("zg-n1 | %1").arg(m_packages.at(other).name);
    }
    knob(left.leftover == Package::Leftover::NotInstalled ? QStringLiteral("not-installed entry in the status")
                                                          : QStringLiteral("config-files entry in the status"));
}

// An installed package provides (and conflicts with) zg-dropped; its version in the set no longer
// does, and another package of the set conflicts with zg-dropped, or provides and conflicts
// with it in its place.
void ZePackageSetGenerator::add_dropped_virtual_name()
{
    const int provider = upgraded_package();
    const int conflicting = plain_package(provider);
    if (provider < 0 || conflicting < 0)
        return;
    const QString name = QStringLiteral("zg-dropped");
    m_packages[provider].old_provides << name;
    if (chance(50))
        m_packages[provider].old_conflicts << name;
    Package &other = m_packages[conflicting];
    other.conflicts << name;
    if (chance(50))
        other.provides << name;
    knob(QStringLiteral("virtual name the set stops providing"));
}

// An installed package whose version in the set belongs to another source.
void ZePackageSetGenerator::add_source_move()
{
    const int moved = upgraded_package();
    if (moved < 0)
        return;
    m_packages[moved].old_source = QStringLiteral("zgs-old");
    knob(QStringLiteral("package moving to another source"));
}

// zg-r-old is installed; the set's zg-r-new conflicts with it, replaces it and provides its
// name, and now and then a package of the set or of the system depends on the old name.
void ZePackageSetGenerator::add_rename()
{
    Package old;
    old.name = old.source = QStringLiteral("zg-r-old");
    old.version = old.old_version = QStringLiteral("1.0");
    m_system << old;
    Package renamed;
    renamed.name = renamed.source = QStringLiteral("zg-r-new");
    renamed.version = QStringLiteral("2.0");
    renamed.conflicts << old.name;
    renamed.replaces << old.name;
    renamed.provides << old.name;
    if (chance(40))
        m_packages[plain_package()].depends << old.name;
    m_packages << renamed;
    knob(QStringLiteral("rename with Conflicts, Replaces and Provides"));
}

// A version of the set written with an epoch 0, and now and then a relation on it written so.
void ZePackageSetGenerator::add_epoch_zero()
{
    const int index = plain_package();
    Package &package = m_packages[index];
    if (package.version.contains(QLatin1Char(':')))
        return;
    const QString plain = package.version;
    package.version = QStringLiteral("0:") + plain;
    const int user = plain_package(index);
    if (user >= 0 && chance(50))
        m_packages[user].depends << QStringLiteral("%1 (>= 0:%2)").arg(package.name, plain);
    knob(QStringLiteral("version written with an epoch 0"));
}

// The shapes of real updates, from their own numbers after every other knob.
void ZePackageSetGenerator::generate_shapes()
{
    if (chance(25))
        add_any_dependant();
    if (chance(25))
        add_foreign_dependant();
    if (chance(20))
        add_instance_beside();
    if (chance(20))
        add_all_on_foreign_any();
    // A set to be taken back leaves out the shapes dpkg refuses whatever else the set holds.
    if (chance(12) && !m_taken_back)
        add_protected_rename();
    if (chance(8) && !m_taken_back)
        add_refused_control();
    if (chance(20))
        add_restored_pair();
    if (chance(8) && !m_taken_back)
        add_foreign_without_architecture();
}

// The set upgrades zg-pl (Multi-Arch: allowed) from 1.0; an installed package depends on
// "zg-pl:any", as packages depend on "perl:any".
void ZePackageSetGenerator::add_any_dependant()
{
    Package allowed;
    allowed.name = allowed.source = QStringLiteral("zg-pl");
    allowed.version = QStringLiteral("2.0");
    allowed.old_version = QStringLiteral("1.0");
    allowed.architecture = native_architecture();
    allowed.multi_arch = QStringLiteral("allowed");
    m_packages << allowed;
    Package user;
    user.name = user.source = QStringLiteral("zg-pl-user");
    user.version = user.old_version = QStringLiteral("1.0");
    user.depends << (chance(50) ? QStringLiteral("zg-pl:any") : QStringLiteral("zg-pl:any (>= 1.0)"));
    m_system << user;
    knob(QStringLiteral("installed :any dependant of an allowed package the set upgrades"));
}

// The set upgrades zg-pf (native, Multi-Arch: foreign) from 1.0; an installed i386 package
// depends on it by its plain name.
void ZePackageSetGenerator::add_foreign_dependant()
{
    Package tool;
    tool.name = tool.source = QStringLiteral("zg-pf");
    tool.version = QStringLiteral("2.0");
    tool.old_version = QStringLiteral("1.0");
    tool.architecture = native_architecture();
    tool.multi_arch = QStringLiteral("foreign");
    m_packages << tool;
    Package user;
    user.name = user.source = QStringLiteral("zg-pf-user");
    user.version = user.old_version = QStringLiteral("1.0");
    user.architecture = foreign_architecture;
    user.depends << (chance(50) ? QStringLiteral("zg-pf") : QStringLiteral("zg-pf (>= 1.0)"));
    m_system << user;
    knob(QStringLiteral("installed i386 dependant of a foreign package the set upgrades"));
}

// zg-mb (Multi-Arch: same) is installed for the native architecture; the set adds its i386
// instance at the same version, and now and then a package of the set depends on that one.
void ZePackageSetGenerator::add_instance_beside()
{
    Package base;
    base.name = QStringLiteral("zg-mb");
    base.source = QStringLiteral("zgs-mb");
    base.version = base.old_version = QStringLiteral("1.0");
    base.multi_arch = QStringLiteral("same");
    base.architecture = native_architecture();
    m_system << base;
    Package added = base;
    added.old_version.clear();
    added.architecture = foreign_architecture;
    m_packages << added;
    const int user = plain_package();
    if (user >= 0 && chance(40))
        m_packages[user].depends << QStringLiteral("zg-mb:%1 (= 1.0)").arg(foreign_architecture);
    knob(QStringLiteral("i386 instance added beside the installed one"));
}

// An architecture all package of the set depends on "zg-ia:any", an i386 Multi-Arch: allowed
// package the set brings new or upgrades.
void ZePackageSetGenerator::add_all_on_foreign_any()
{
    const int user = plain_package();
    if (user < 0)
        return;
    Package interpreter;
    interpreter.name = interpreter.source = QStringLiteral("zg-ia");
    interpreter.version = QStringLiteral("2.0");
    if (chance(50))
        interpreter.old_version = QStringLiteral("1.0");
    interpreter.architecture = foreign_architecture;
    interpreter.multi_arch = QStringLiteral("allowed");
    m_packages[user].depends << QStringLiteral("zg-ia:any");
    m_packages << interpreter;
    knob(QStringLiteral("all package depending on :any of an i386 allowed package"));
}

// zg-pr-old is installed and marked Protected; the set's zg-pr-new conflicts with it, replaces
// it and provides its name. Nothing removes a protected package unasked: apt refuses the set.
void ZePackageSetGenerator::add_protected_rename()
{
    Package old;
    old.name = old.source = QStringLiteral("zg-pr-old");
    old.version = old.old_version = QStringLiteral("1.0");
    old.is_protected = true;
    m_system << old;
    Package renamed;
    renamed.name = renamed.source = QStringLiteral("zg-pr-new");
    renamed.version = QStringLiteral("2.0");
    renamed.conflicts << old.name;
    renamed.replaces << old.name;
    renamed.provides << old.name;
    m_packages << renamed;
    knob(QStringLiteral("protected package renamed"));
}

// A package of the set whose control dpkg refuses to install: architecture all with
// Multi-Arch: same, or a name provided with an architecture qualifier.
void ZePackageSetGenerator::add_refused_control()
{
    Package odd;
    odd.name = odd.source = QStringLiteral("zg-odd");
    odd.version = QStringLiteral("2.0");
    if (chance(50)) {
        odd.multi_arch = QStringLiteral("same");
        knob(QStringLiteral("architecture all package that is Multi-Arch: same"));
    } else {
        odd.provides << QStringLiteral("zgv-9:any");
        knob(QStringLiteral("name provided with an architecture qualifier"));
    }
    m_packages << odd;
}

// zg-mr (Multi-Arch: same) is installed for both architectures at 1.0 and the set upgrades
// both instances; the installation is then taken back, which must leave each instance as it was.
void ZePackageSetGenerator::add_restored_pair()
{
    Package pair;
    pair.name = QStringLiteral("zg-mr");
    pair.source = QStringLiteral("zgs-mr");
    pair.version = QStringLiteral("2.0");
    pair.old_version = QStringLiteral("1.0");
    pair.multi_arch = QStringLiteral("same");
    for (const QString &architecture : { native_architecture(), foreign_architecture }) {
        pair.architecture = architecture;
        m_packages << pair;
    }
    m_restore = chance(50) ? Restore::Backup : Restore::Legacy;
    knob(m_restore == Restore::Backup ? QStringLiteral("Multi-Arch: same pair upgraded and restored")
                                      : QStringLiteral("Multi-Arch: same pair upgraded and restored through a legacy module"));
}

// dpkg has no foreign architecture, and the set brings zg-na for it. Only where nothing of the
// foreign architecture was installed before, which dpkg could not have done.
void ZePackageSetGenerator::add_foreign_without_architecture()
{
    for (const QList<Package> *list : { &m_packages, &m_system }) {
        for (const Package &package : *list) {
            if (package.architecture == foreign_architecture && (list == &m_system || !package.old_version.isEmpty()))
                return;
        }
    }
    Package stray;
    stray.name = stray.source = QStringLiteral("zg-na");
    stray.version = QStringLiteral("1.0");
    stray.architecture = foreign_architecture;
    m_packages << stray;
    m_foreign_architecture_added = false;
    knob(QStringLiteral("i386 package while dpkg has no i386 architecture"));
}

// Another package of the set (a version it meets, or now and then one nothing meets), a
// virtual name someone provides, a package of the system, or now and then a name nobody has.
QString ZePackageSetGenerator::pick_alternative(int self)
{
    const auto roll = [this](int low, int high) { return std::uniform_int_distribution<int>(low, high)(*m_engine); };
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
    return choices.at(std::uniform_int_distribution<int>(0, choices.size() - 1)(*m_engine));
}

bool ZePackageSetGenerator::can_meet(const Package &owner, const QString &term, const Package &other, bool *real) const
{
    const QString written = term_name(term);
    const QString name = written.section(QLatin1Char(':'), 0, 0);
    const QString qualifier = written.section(QLatin1Char(':'), 1);
    *real = other.name == name;
    const bool provides = std::any_of(other.provides.cbegin(), other.provides.cend(),
                                      [&](const QString &provided) { return term_name(provided) == name; });
    if (!*real && !provides)
        return false;
    // An architecture "all" package counts as one of the native architecture.
    const auto effective = [](const QString &architecture) {
        return architecture == QLatin1String("all") ? native_architecture() : architecture;
    };
    if (qualifier.isEmpty())
        return other.multi_arch == QLatin1String("foreign") || effective(other.architecture) == effective(owner.architecture);
    if (qualifier == QLatin1String("any"))
        return other.multi_arch == QLatin1String("allowed");
    return effective(other.architecture) == qualifier;
}

QList<QStringList> ZePackageSetGenerator::candidate_groups(const Package &package) const
{
    QList<QStringList> groups;
    for (const QString &group : package.pre_depends + package.depends) {
        QStringList candidates;
        for (const QString &term : group.split(QLatin1Char('|'))) {
            for (const QList<Package> *list : { &m_packages, &m_system }) {
                for (const Package &other : *list) {
                    bool real = false;
                    if (can_meet(package, term, other, &real))
                        candidates << other.instance();
                }
            }
        }
        candidates.removeDuplicates();
        // A group the package meets itself, through a name it provides, needs nothing else:
        // dpkg counts it met, and so may the package's scripts.
        if (candidates.contains(package.instance()))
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
            if (package.instance() != name)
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
QString ZePackageSetGenerator::pre_dependency_test(const Package &owner, const QString &group) const
{
    static const QMap<QString, QString> operators{ { QStringLiteral("<<"), QStringLiteral("lt") }, { QStringLiteral("<="), QStringLiteral("le") },
                                                   { QStringLiteral("="), QStringLiteral("eq") },  { QStringLiteral(">="), QStringLiteral("ge") },
                                                   { QStringLiteral(">>"), QStringLiteral("gt") } };
    static const QRegularExpression versioned(QStringLiteral("\\(\\s*(<<|<=|=|>=|>>)\\s*([^)\\s]+)\\s*\\)"));
    QStringList tests;
    for (const QString &term : group.split(QLatin1Char('|'))) {
        const QRegularExpressionMatch version = versioned.match(term);
        QStringList providers;
        for (const QList<Package> *list : { &m_packages, &m_system }) {
            for (const Package &other : *list) {
                bool real = false;
                if (!can_meet(owner, term, other, &real))
                    continue;
                if (real && version.hasMatch())
                    tests << QStringLiteral("{ configured %1 && version_is %1 %2 %3; }")
                                 .arg(other.instance(), operators.value(version.captured(1)), version.captured(2));
                else if (real)
                    tests << QStringLiteral("configured ") + other.instance();
                else
                    providers << other.instance();
            }
        }
        if (!providers.isEmpty())
            tests << QStringLiteral("configured ") + providers.join(QLatin1Char(' '));
    }
    tests.removeDuplicates();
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
                      .arg(pre_dependency_test(package, package.pre_depends.at(i)), package.name, package.pre_depends.at(i));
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
            (in_circle(package.instance(), candidate) ? loose : strict) << candidate;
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
    for (const QString &part : { QStringLiteral("leftover/not-installed"), QStringLiteral("leftover/config-files") }) {
        if (!QDir().mkpath(directory + QLatin1Char('/') + part)) {
            *error = QStringLiteral("cannot create ") + part;
            return false;
        }
    }
    for (const Package &system : m_system) {
        Contents contents = installed(system);
        QString part = QStringLiteral("/system");
        if (system.leftover == Package::Leftover::NotInstalled) {
            // dpkg takes a first installation back when its preinst fails.
            contents.preinst = "#!/bin/sh\n[ \"$1\" = install ] && exit 1\nexit 0\n";
            part = QStringLiteral("/leftover/not-installed");
        } else if (system.leftover == Package::Leftover::ConfigFiles) {
            // A removal leaves the conffile.
            contents.files.insert(conffile_path(system.name), system.name.toUtf8() + ": left\n");
            contents.conffiles << conffile_path(system.name);
            part = QStringLiteral("/leftover/config-files");
        }
        if (!build_deb(directory + part, system, system.version, contents, error))
            return false;
    }
    for (const Package &package : m_packages) {
        if (!package.old_version.isEmpty()) {
            Contents old = installed(package);
            if (package.question)
                old.postinst = QStringLiteral("#!/bin/sh\nset -e\n%1. /usr/share/debconf/confmodule\ndb_get %2\necho \"answer=$RET\" > /etc/%3.conf\n")
                                   .arg(handler_script(package), question_name(package.name), package.name)
                                   .toUtf8();
            if (!build_deb(directory + QStringLiteral("/old"), installed_version(package), package.old_version, old, error))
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
        if (!build_deb(directory + QStringLiteral("/new"), package, package.version, contents, error))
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
            lines += QStringLiteral("%1 %2 string %3\n")
                         .arg(package.name, question_name(package.name), m_restore == Restore::Legacy ? default_answer : patch_answer(package.name));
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
    names.removeDuplicates();
    return names;
}

QStringList ZePackageSetGenerator::renamed() const
{
    QStringList names;
    for (const Package &package : m_packages) {
        for (const QString &term : package.replaces) {
            if (package.conflicts.contains(term))
                names << term_name(term);
        }
    }
    names.removeDuplicates();
    return names;
}

QString ZePackageSetGenerator::describe() const
{
    QString text = QStringLiteral("seed %1\n").arg(m_seed);
    static const QStringList leftovers{ QString(), QStringLiteral(" [left as not installed]"),
                                        QStringLiteral(" [left with its configuration files, selected for installation]") };
    for (const Package &system : m_system)
        text += QStringLiteral("system: ") + QString::fromUtf8(control_text(system, system.version)).replace('\n', QStringLiteral("; "))
                + leftovers.at(int(system.leftover)) + extras(system) + '\n';
    for (const Package &package : m_packages) {
        text += QString::fromUtf8(control_text(package, package.version)).replace('\n', QStringLiteral("; "));
        const Package old = installed_version(package);
        if (!package.old_version.isEmpty() && old.source == package.source && old.provides.isEmpty() && old.conflicts.isEmpty())
            text += QStringLiteral(" [installed: %1]").arg(package.old_version);
        else if (!package.old_version.isEmpty())
            text += QStringLiteral(" [installed: %1]").arg(QString::fromUtf8(control_text(old, old.version)).replace('\n', QStringLiteral("; ")));
        if (package.question)
            text += package.admin_answer ? QStringLiteral(" [question, answered by the administrator]") : QStringLiteral(" [question]");
        text += extras(package) + '\n';
    }
    if (!m_knobs.isEmpty())
        text += QStringLiteral("knobs: ") + m_knobs.join(QStringLiteral(", ")) + '\n';
    return text;
}
