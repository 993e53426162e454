#include "zeinstallplan.h"

#include "deb822/deb822installer.h"

#include <QHash>
#include <QSet>
#include <QVector>

namespace zemo {

namespace {

// "name:any" and "name" name the same package for the question which package is meant.
QString bare_name(const QString &name)
{
    return name.section(QLatin1Char(':'), 0, 0);
}

bool meets(const ZeLimitData &term, const QString &version)
{
    return Deb822Installer::check_version(version, term.limit_version, term.limit_type);
}

// Whether the package provides the name, and at which version (empty when unversioned, which
// meets only terms without a version, as dpkg has it).
bool provides(const ZePackageData &package, const QString &name, QString *version)
{
    for (const QList<ZeLimitData> &group : package.provides) {
        for (const ZeLimitData &term : group) {
            if (bare_name(term.package_name) == name) {
                *version = term.limit_version;
                return true;
            }
        }
    }
    return false;
}

QSet<QString> names_of(const ZePackageData &package)
{
    QSet<QString> names{ package.name };
    for (const QList<ZeLimitData> &group : package.provides) {
        for (const ZeLimitData &term : group)
            names.insert(bare_name(term.package_name));
    }
    return names;
}

void index_terms(QHash<QString, QSet<QString>> &index, const ZeRelationList &list, const QString &owner)
{
    for (const QList<ZeLimitData> &group : list) {
        for (const ZeLimitData &term : group)
            index[bare_name(term.package_name)].insert(owner);
    }
}

// For each package of the run, the others of the run that one of its dependencies names.
QVector<QSet<int>> run_dependencies(const ZeInstallStep &step)
{
    QHash<QString, QSet<int>> named;
    for (int i = 0; i < step.items.size(); ++i) {
        for (const QString &name : names_of(step.items.at(i).second))
            named[name].insert(i);
    }
    QVector<QSet<int>> dependencies(step.items.size());
    for (int i = 0; i < step.items.size(); ++i) {
        const ZePackageData &package = step.items.at(i).second;
        for (const ZeRelationList *list : { &package.depends_pre, &package.depends }) {
            for (const QList<ZeLimitData> &group : *list) {
                for (const ZeLimitData &term : group)
                    dependencies[i].unite(named.value(bare_name(term.package_name)));
            }
        }
        dependencies[i].remove(i);
    }
    return dependencies;
}

enum class Phase { Old, Unpacked, Configured };

// Ready: dpkg unpacks it now without forcing anything or undoing anything. Deconfigures: dpkg
// would unpack it now, but deconfigure a package on its way, which is configured again once
// its own upgrade comes. TakesAway: dpkg would unpack it now, but take away the configured
// version that another package's pre-dependency relies on, which may leave that one no way
// in. Blocked: dpkg refuses it now.
enum class Verdict { Ready, Deconfigures, TakesAway, Blocked };

// What dpkg's database holds while the plan is walked: for each package of the queue, its
// version installed before, unpacked or configured; for every other name, what is installed.
class StepSimulation
{
public:
    StepSimulation(const ZeInstallQueue &queue, const QList<ZePackageData> &installed)
    {
        for (const ZeInstallQueueEntry &entry : queue) {
            QList<ZePackageData> packages = entry.second.values();
            std::sort(packages.begin(), packages.end(),
                      [](const ZePackageData &left, const ZePackageData &right) { return left.filename < right.filename; });
            for (const ZePackageData &package : qAsConst(packages)) {
                m_item_named.insert(package.name, m_items.size());
                m_items << qMakePair(entry.first, package);
                enter(package);
            }
        }
        m_phase.fill(Phase::Old, m_items.size());
        for (const ZePackageData &package : installed) {
            const ZePackageData *&known = m_installed[package.name];
            if (!known || (!known->valid && package.valid))
                known = &package;
            enter(package);
        }
        for (int i = 0; i < m_items.size(); ++i)
            index_terms(m_pre_dependents, m_items.at(i).second.depends_pre, m_items.at(i).second.name);
    }

    int count() const { return m_items.size(); }
    const QPair<QString, ZePackageData> &item(int index) const { return m_items.at(index); }
    bool configured(int index) const { return m_phase.at(index) == Phase::Configured; }

    // The first package, in queue order, still to be unpacked whose verdict is at most the one
    // given; -1 when there is none.
    int next_unpack(Verdict worst) const
    {
        for (int i = 0; i < m_items.size(); ++i) {
            if (m_phase.at(i) == Phase::Old && int(verdict(i)) <= int(worst))
                return i;
        }
        return -1;
    }

    void unpack(int index)
    {
        // dpkg --auto-deconfigure deconfigures the installed packages that the new version
        // breaks, or that break it.
        for (const QString &name : clashes(m_items.at(index).second, &ZePackageData::depends_breaks))
            m_deconfigured.insert(name);
        m_phase[index] = Phase::Unpacked;
    }

    // The packages marked configured, in queue order.
    QList<int> configure(const QSet<int> &chosen)
    {
        QList<int> ordered(chosen.cbegin(), chosen.cend());
        std::sort(ordered.begin(), ordered.end());
        for (int i : qAsConst(ordered))
            m_phase[i] = Phase::Configured;
        return ordered;
    }

    // Every unpacked package whose dependencies are configured or configured in the same run.
    QSet<int> configurable() const
    {
        QSet<int> run;
        for (int i = 0; i < m_items.size(); ++i) {
            if (m_phase.at(i) == Phase::Unpacked)
                run.insert(i);
        }
        const auto within = [&](const QString &name, bool configured) {
            return configured || run.contains(m_item_named.value(name, -1));
        };
        for (bool changed = true; changed;) {
            changed = false;
            for (auto it = run.begin(); it != run.end();) {
                if (relations_met(m_items.at(*it).second, within)) {
                    ++it;
                    continue;
                }
                it = run.erase(it);
                changed = true;
            }
        }
        return run;
    }

    // Of the packages that can be configured now, those that the unpacks still to come need
    // configured for their pre-dependencies, with those they depend on. Configuring no more
    // than that keeps a package that watches triggers from running its handler for the
    // configurations that follow.
    QSet<int> needed_by_pre_dependencies(const QSet<int> &run) const
    {
        return with_dependencies(wanted_for_pre_dependencies(run), run);
    }

private:
    // The packages of the run that meet the pre-dependencies left unmet of the packages still
    // to be unpacked that no conflict holds back and that the run would let in: for each such
    // pre-dependency, the first package meeting it in the order of its alternatives.
    QSet<int> wanted_for_pre_dependencies(const QSet<int> &run) const
    {
        const auto now = [](const QString &, bool configured) { return configured; };
        const auto in_run = [&](const QString &name, bool) { return run.contains(m_item_named.value(name, -1)); };
        const auto after_run = [&](const QString &name, bool configured) { return configured || in_run(name, configured); };
        QSet<int> wanted;
        for (int i = 0; i < m_items.size(); ++i) {
            const ZePackageData &package = m_items.at(i).second;
            if (m_phase.at(i) != Phase::Old || !clashes(package, &ZePackageData::depends_conflicts).isEmpty())
                continue;
            QSet<int> needs;
            bool let_in = true;
            for (const QList<ZeLimitData> &group : package.depends_pre) {
                if (satisfied(group, now))
                    continue;
                if (!(let_in = satisfied(group, after_run)))
                    break;
                needs.insert(m_item_named.value(meeting(group, in_run), -1));
            }
            needs.remove(-1);
            if (let_in)
                wanted.unite(needs);
        }
        return wanted;
    }

    // The wanted packages and those of the run they depend on, directly or not.
    QSet<int> with_dependencies(const QSet<int> &wanted, const QSet<int> &run) const
    {
        QList<int> members(run.cbegin(), run.cend());
        std::sort(members.begin(), members.end());
        ZeInstallStep step;
        for (int index : qAsConst(members))
            step.items << m_items.at(index);
        const QVector<QSet<int>> dependencies = run_dependencies(step);
        QSet<int> chosen;
        QList<int> todo(wanted.cbegin(), wanted.cend());
        while (!todo.isEmpty()) {
            const int index = todo.takeLast();
            if (chosen.contains(index))
                continue;
            chosen.insert(index);
            for (int position : dependencies.at(members.indexOf(index)))
                todo << members.at(position);
        }
        return chosen;
    }

    void enter(const ZePackageData &package)
    {
        for (const QList<ZeLimitData> &group : package.provides) {
            for (const ZeLimitData &term : group)
                m_providers[bare_name(term.package_name)].insert(package.name);
        }
        index_terms(m_clashing, package.depends_conflicts, package.name);
        index_terms(m_clashing, package.depends_breaks, package.name);
    }

    // The version dpkg holds under the name now (null when none), and whether it is configured.
    const ZePackageData *present(const QString &name, bool *configured) const
    {
        const int index = m_item_named.value(name, -1);
        const Phase phase = index >= 0 && index == m_trial ? Phase::Unpacked : index >= 0 ? m_phase.at(index) : Phase::Old;
        if (phase != Phase::Old) {
            *configured = phase == Phase::Configured;
            return &m_items.at(index).second;
        }
        const ZePackageData *old = m_installed.value(name);
        *configured = old && old->valid && !m_deconfigured.contains(name);
        return old;
    }

    // The first package that counts and meets the group, by the name of a term or by providing
    // it, in the order of the terms; empty when none does.
    template<typename Counts>
    QString meeting(const QList<ZeLimitData> &group, const Counts &counts) const
    {
        for (const ZeLimitData &term : group) {
            const QString name = bare_name(term.package_name);
            bool configured = false;
            const ZePackageData *named = present(name, &configured);
            if (named && counts(name, configured) && meets(term, named->version))
                return name;
            for (const QString &provider : m_providers.value(name)) {
                QString version;
                const ZePackageData *package = present(provider, &configured);
                if (package && counts(provider, configured) && provides(*package, name, &version) && meets(term, version))
                    return provider;
            }
        }
        return QString();
    }

    template<typename Counts>
    bool satisfied(const QList<ZeLimitData> &group, const Counts &counts) const
    {
        return !meeting(group, counts).isEmpty();
    }

    template<typename Counts>
    bool relations_met(const ZePackageData &package, const Counts &counts) const
    {
        for (const ZeRelationList *list : { &package.depends_pre, &package.depends }) {
            for (const QList<ZeLimitData> &group : *list) {
                if (!satisfied(group, counts))
                    return false;
            }
        }
        return true;
    }

    bool pre_dependencies_met(const ZePackageData &package) const
    {
        const auto configured = [](const QString &, bool configured) { return configured; };
        for (const QList<ZeLimitData> &group : package.depends_pre) {
            if (!satisfied(group, configured))
                return false;
        }
        return true;
    }

    // The packages present now that the new version's field (Conflicts or Breaks) names, and
    // those whose same field names the new version, by its name or a name it provides.
    QSet<QString> clashes(const ZePackageData &package, ZeRelationList ZePackageData::*field) const
    {
        QSet<QString> found;
        bool configured = false;
        for (const QList<ZeLimitData> &group : package.*field) {
            for (const ZeLimitData &term : group) {
                const QString name = bare_name(term.package_name);
                const ZePackageData *named = name == package.name ? nullptr : present(name, &configured);
                if (named && meets(term, named->version))
                    found.insert(name);
                for (const QString &provider : m_providers.value(name)) {
                    QString version;
                    const ZePackageData *other = provider == package.name ? nullptr : present(provider, &configured);
                    if (other && provides(*other, name, &version) && meets(term, version))
                        found.insert(provider);
                }
            }
        }
        for (const QString &name : names_of(package)) {
            for (const QString &owner : m_clashing.value(name)) {
                const ZePackageData *other = owner == package.name ? nullptr : present(owner, &configured);
                if (other && names_new_version((*other).*field, package))
                    found.insert(owner);
            }
        }
        return found;
    }

    static bool names_new_version(const ZeRelationList &list, const ZePackageData &package)
    {
        for (const QList<ZeLimitData> &group : list) {
            for (const ZeLimitData &term : group) {
                const QString name = bare_name(term.package_name);
                QString version;
                if (name == package.name ? meets(term, package.version) : provides(package, name, &version) && meets(term, version))
                    return true;
            }
        }
        return false;
    }

    // Whether unpacking the package would leave a pre-dependency of a package still to be
    // unpacked unmet that its configured version meets now.
    bool takes_away_pre_dependency(int index) const
    {
        const ZePackageData &package = m_items.at(index).second;
        bool configured = false;
        const ZePackageData *now = present(package.name, &configured);
        if (!now || !configured)
            return false;
        const auto counts = [](const QString &, bool configured) { return configured; };
        for (const QString &name : names_of(*now)) {
            for (const QString &dependent : m_pre_dependents.value(name)) {
                const int other = m_item_named.value(dependent, -1);
                if (other < 0 || other == index || m_phase.at(other) != Phase::Old)
                    continue;
                for (const QList<ZeLimitData> &group : m_items.at(other).second.depends_pre) {
                    if (!satisfied(group, counts))
                        continue;
                    m_trial = index;
                    const bool kept = satisfied(group, counts);
                    m_trial = -1;
                    if (!kept)
                        return true;
                }
            }
        }
        return false;
    }

    Verdict verdict(int index) const
    {
        const ZePackageData &package = m_items.at(index).second;
        if (!pre_dependencies_met(package) || !clashes(package, &ZePackageData::depends_conflicts).isEmpty())
            return Verdict::Blocked;
        if (takes_away_pre_dependency(index))
            return Verdict::TakesAway;
        if (!clashes(package, &ZePackageData::depends_breaks).isEmpty())
            return Verdict::Deconfigures;
        return Verdict::Ready;
    }

    QList<QPair<QString, ZePackageData>> m_items;
    QHash<QString, int> m_item_named;
    QVector<Phase> m_phase;
    QHash<QString, const ZePackageData *> m_installed;
    QSet<QString> m_deconfigured;
    // Name -> the packages, installed or of the queue, that provide it.
    QHash<QString, QSet<QString>> m_providers;
    // Name -> the packages, installed or of the queue, whose Conflicts or Breaks name it.
    QHash<QString, QSet<QString>> m_clashing;
    // Name -> the packages of the queue that pre-depend on it.
    QHash<QString, QSet<QString>> m_pre_dependents;
    // The package looked at as if unpacked already, while an unpack is weighed.
    mutable int m_trial = -1;
};

ZeInstallStep step_of(ZeInstallStep::Kind kind, const StepSimulation &simulation, const QList<int> &indexes)
{
    ZeInstallStep step;
    step.kind = kind;
    for (int index : indexes)
        step.items << simulation.item(index);
    return step;
}

}

bool ZeInstallPlan::plan(const ZeInstallQueue &queue, const QList<ZePackageData> &installed, QList<ZeInstallStep> &steps,
                         QList<ZePackageData> &stuck)
{
    StepSimulation simulation(queue, installed);
    steps.clear();
    stuck.clear();
    QList<int> run;
    const auto configure = [&](const QSet<int> &chosen) {
        if (!run.isEmpty())
            steps << step_of(ZeInstallStep::Unpack, simulation, run);
        run.clear();
        steps << step_of(ZeInstallStep::Configure, simulation, simulation.configure(chosen));
    };
    forever {
        int next = simulation.next_unpack(Verdict::Ready);
        if (next < 0) {
            // Nothing is ready: configure what a pre-dependency needs; else unpack at the cost
            // of a deconfiguration; else configure everything that can be; and only then take a
            // pre-dependency away.
            const QSet<int> configurable = simulation.configurable();
            const QSet<int> needed = simulation.needed_by_pre_dependencies(configurable);
            if (!needed.isEmpty()) {
                configure(needed);
                continue;
            }
            next = simulation.next_unpack(Verdict::Deconfigures);
            if (next < 0 && !configurable.isEmpty()) {
                configure(configurable);
                continue;
            }
            if (next < 0)
                next = simulation.next_unpack(Verdict::TakesAway);
            if (next < 0)
                break;
        }
        simulation.unpack(next);
        run << next;
    }
    if (!run.isEmpty())
        steps << step_of(ZeInstallStep::Unpack, simulation, run);
    for (int i = 0; i < simulation.count(); ++i) {
        if (!simulation.configured(i))
            stuck << simulation.item(i).second;
    }
    return stuck.isEmpty();
}

ZeInstallStep ZeInstallPlan::configure_order(const ZeInstallStep &step, const std::function<bool(const ZePackageData &)> &watches)
{
    const QVector<QSet<int>> dependencies = run_dependencies(step);
    QVector<bool> watcher(step.items.size());
    for (int i = 0; i < step.items.size(); ++i)
        watcher[i] = watches(step.items.at(i).second);
    QVector<bool> placed(step.items.size(), false);
    const auto ready = [&](int i) {
        for (int dependency : dependencies.at(i)) {
            if (!placed.at(dependency))
                return false;
        }
        return true;
    };
    // The first package left that meets the wish, in the run's order; -1 when none does.
    const auto first = [&](const std::function<bool(int)> &wish) {
        for (int i = 0; i < step.items.size(); ++i) {
            if (!placed.at(i) && wish(i))
                return i;
        }
        return -1;
    };
    const std::function<bool(int)> wishes[] = {
        [&](int i) { return !watcher.at(i) && ready(i); },
        [&](int i) { return ready(i); },
        [&](int i) { return !watcher.at(i); },
        [](int) { return true; },
    };
    ZeInstallStep ordered;
    ordered.kind = step.kind;
    while (ordered.items.size() < step.items.size()) {
        int next = -1;
        for (const auto &wish : wishes) {
            if ((next = first(wish)) >= 0)
                break;
        }
        placed[next] = true;
        ordered.items << step.items.at(next);
    }
    return ordered;
}

}
