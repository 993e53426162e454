#include "zepackagesetgenerator.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>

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

bool build_deb(const QString &directory, const ZePackageSetGenerator::Package &package, const QString &version, bool relations,
               const QByteArray &postinst, QString *error)
{
    const QString tree = directory + QStringLiteral("/tree-") + package.name;
    QDir(tree).removeRecursively();
    const QString doc = tree + QStringLiteral("/usr/share/doc/") + package.name;
    if (!QDir().mkpath(tree + QStringLiteral("/DEBIAN")) || !QDir().mkpath(doc)
        || !write_file(tree + QStringLiteral("/DEBIAN/control"), control_text(package, version, relations), plain)
        || !write_file(doc + QStringLiteral("/version"), version.toUtf8() + '\n', plain)
        || !write_file(tree + QStringLiteral("/DEBIAN/postinst"), postinst, executable)) {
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

void ZePackageSetGenerator::generate()
{
    const auto roll = [this](int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); };
    const auto chance = [&](int percent) { return roll(1, 100) <= percent; };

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

QByteArray ZePackageSetGenerator::postinst(const Package &package) const
{
    QString script = QStringLiteral("#!/bin/sh\nset -e\n");
    if (package.question)
        script += QStringLiteral(". /usr/share/debconf/confmodule\n");
    script += QStringLiteral(
        "state() { dpkg-query -W -f='${db:Status-Status}' \"$1\" 2>/dev/null || true; }\n"
        "configured() { for p in \"$@\"; do case $(state \"$p\") in installed|triggers-pending|triggers-awaited) return 0;; esac; done; return 1; }\n"
        "present() { for p in \"$@\"; do case $(state \"$p\") in unpacked|half-configured|installed|triggers-*) return 0;; esac; done; return 1; }\n"
        "if [ \"$1\" = configure ]; then\n  :\n");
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
    const QByteArray quiet = "#!/bin/sh\nexit 0\n";
    for (const Package &system : m_system) {
        if (!build_deb(directory + QStringLiteral("/system"), system, system.version, true, quiet, error))
            return false;
    }
    for (const Package &package : m_packages) {
        if (!package.old_version.isEmpty()) {
            QByteArray old_postinst = quiet;
            if (package.question)
                old_postinst = QStringLiteral("#!/bin/sh\nset -e\n. /usr/share/debconf/confmodule\ndb_get %1\necho \"answer=$RET\" > /etc/%2.conf\n")
                                   .arg(question_name(package.name), package.name)
                                   .toUtf8();
            if (!build_deb(directory + QStringLiteral("/old"), package, package.old_version, false, old_postinst, error))
                return false;
        }
        if (!build_deb(directory + QStringLiteral("/new"), package, package.version, true, postinst(package), error))
            return false;
    }
    return true;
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
        text += QStringLiteral("system: ") + QString::fromUtf8(control_text(system, system.version, true)).replace('\n', QStringLiteral("; ")) + '\n';
    for (const Package &package : m_packages) {
        text += QString::fromUtf8(control_text(package, package.version, true)).replace('\n', QStringLiteral("; "));
        if (!package.old_version.isEmpty())
            text += QStringLiteral(" [installed: %1]").arg(package.old_version);
        if (package.question)
            text += package.admin_answer ? QStringLiteral(" [question, answered by the administrator]") : QStringLiteral(" [question]");
        text += '\n';
    }
    return text;
}
