#include "zeinstallplan.h"

#include "deb822/deb822installer.h"
#include "deb822/deb822multiarch.h"

#include <QHash>
#include <QSet>
#include <QVector>

namespace zemo {

namespace {

using Relation = Deb822MultiArch::Relation;

QSet<QString> names_of(const ZePackageData &package)
{
    QSet<QString> names{ package.name };
    for (const QList<ZeLimitData> &group : package.provides) {
        for (const ZeLimitData &term : group)
            names.insert(term.package_name);
    }
    return names;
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
                    dependencies[i].unite(named.value(term.package_name));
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
// in, or no way to be configured. Blocked: dpkg refuses it now.
enum class Verdict { Ready, Deconfigures, TakesAway, Blocked };

// One place dpkg's database holds a package instance in: the instance installed before, the
// package of the queue that takes its place, or both; and whether dpkg removed the installed
// one to make room for another package.
struct Slot
{
    const ZePackageData *installed = nullptr;
    int item = -1;
    bool removed = false;
};

// What dpkg's database holds while the plan is walked: for each package of the queue, its
// version installed before, unpacked or configured; for every other instance, what is
// installed. Instances are told apart as dpkg tells them (Deb822MultiArch).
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
                m_item_slot << add_slot(package.name);
                m_slots.last().item = m_items.size();
                m_items << qMakePair(entry.first, package);
                enter(m_item_slot.last(), package);
            }
        }
        m_phase.fill(Phase::Old, m_items.size());
        // dpkg's status may hold an instance twice only while its work on one is unfinished:
        // the installed one counts.
        QHash<QString, const ZePackageData *> by_instance;
        for (const ZePackageData &package : installed) {
            const ZePackageData *&known = by_instance[Deb822MultiArch::instance_name(package)];
            if (!known || (!known->valid && package.valid))
                known = &package;
        }
        for (const ZePackageData &package : installed) {
            if (by_instance.value(Deb822MultiArch::instance_name(package)) != &package)
                continue;
            int slot = -1;
            for (int candidate : m_slots_named.value(package.name)) {
                const Slot &s = m_slots.at(candidate);
                if (!s.installed && s.item >= 0 && Deb822MultiArch::takes_place_of(m_items.at(s.item).second, package)) {
                    slot = candidate;
                    break;
                }
            }
            if (slot < 0)
                slot = add_slot(package.name);
            m_slots[slot].installed = &package;
            enter(slot, package);
        }
        for (int i = 0; i < m_items.size(); ++i) {
            for (const QList<ZeLimitData> &group : m_items.at(i).second.depends_pre) {
                for (const ZeLimitData &term : group)
                    m_pre_dependents[term.package_name].insert(i);
            }
        }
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
        const ZePackageData &package = m_items.at(index).second;
        m_deconfigured.unite(deconfigured_by(package));
        // dpkg removes the installed packages the new version conflicts with and replaces.
        for (int slot : removed_by(index))
            m_slots[slot].removed = true;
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

    // Every unpacked package whose dependencies are configured or configured in the same run,
    // and whose other instances (Multi-Arch: same) stand at its version.
    QSet<int> configurable() const
    {
        QSet<int> run;
        for (int i = 0; i < m_items.size(); ++i) {
            if ((m_phase.at(i) == Phase::Unpacked || i == m_trial) && instances_agree(i))
                run.insert(i);
        }
        const auto within = [&](int slot, bool configured) { return configured || run.contains(m_slots.at(slot).item); };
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
    int add_slot(const QString &name)
    {
        m_slots << Slot();
        m_slots_named[name] << m_slots.size() - 1;
        return m_slots.size() - 1;
    }

    // The packages of the run that meet the pre-dependencies left unmet of the packages still
    // to be unpacked that no conflict holds back and that the run would let in: for each such
    // pre-dependency, the first package meeting it in the order of its alternatives.
    QSet<int> wanted_for_pre_dependencies(const QSet<int> &run) const
    {
        const auto now = [](int, bool configured) { return configured; };
        const auto in_run = [&](int slot, bool) { return run.contains(m_slots.at(slot).item); };
        const auto after_run = [&](int slot, bool configured) { return configured || in_run(slot, configured); };
        QSet<int> wanted;
        for (int i = 0; i < m_items.size(); ++i) {
            const ZePackageData &package = m_items.at(i).second;
            if (m_phase.at(i) != Phase::Old || blocked_by_conflict(i))
                continue;
            const QSet<int> deconfigured = deconfigured_by(package);
            QSet<int> needs;
            bool let_in = true;
            for (const QList<ZeLimitData> &group : package.depends_pre) {
                if (meeting_pre_dependency(group, package, deconfigured, now) >= 0)
                    continue;
                if (!(let_in = meeting_pre_dependency(group, package, deconfigured, after_run) >= 0))
                    break;
                const int slot = meeting_pre_dependency(group, package, deconfigured, in_run);
                needs.insert(slot < 0 ? -1 : m_slots.at(slot).item);
            }
            needs.remove(-1);
            if (let_in)
                wanted.unite(needs);
        }
        return wanted;
    }

    // The wanted packages and those of the run they depend on, directly or not; the instances
    // of a Multi-Arch: same package go together, as apt has them.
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
            for (int member : qAsConst(members)) {
                if (m_items.at(member).second.name == m_items.at(index).second.name)
                    todo << member;
            }
        }
        return chosen;
    }

    void enter(int slot, const ZePackageData &package)
    {
        for (const QList<ZeLimitData> &group : package.provides) {
            for (const ZeLimitData &term : group)
                m_providers[term.package_name].insert(slot);
        }
        for (const ZeRelationList *list : { &package.depends_conflicts, &package.depends_breaks }) {
            for (const QList<ZeLimitData> &group : *list) {
                for (const ZeLimitData &term : group)
                    m_clashing[term.package_name].insert(slot);
            }
        }
    }

    // The version dpkg holds in the slot now (null when none), and whether it is configured.
    const ZePackageData *present(int slot, bool *configured) const
    {
        const Slot &s = m_slots.at(slot);
        const Phase phase = s.item < 0 ? Phase::Old : s.item == m_trial ? Phase::Unpacked : m_phase.at(s.item);
        if (phase != Phase::Old) {
            *configured = phase == Phase::Configured;
            return &m_items.at(s.item).second;
        }
        if (s.removed || !s.installed)
            return nullptr;
        *configured = s.installed->valid && !m_deconfigured.contains(slot);
        return s.installed;
    }

    // The slots of the packages that bear the name or provide it.
    QSet<int> slots_for(const QString &name) const
    {
        const QList<int> named = m_slots_named.value(name);
        return QSet<int>(named.cbegin(), named.cend()).unite(m_providers.value(name));
    }

    // The slot of the first package that counts and meets the owner's group, by the name of a
    // term or by providing it, in the order of the terms; -1 when none does.
    template<typename Counts>
    int meeting(const QList<ZeLimitData> &group, const ZePackageData &owner, const Counts &counts) const
    {
        for (const ZeLimitData &term : group) {
            QList<int> candidates = m_slots_named.value(term.package_name);
            QList<int> providers = m_providers.value(term.package_name).values();
            std::sort(providers.begin(), providers.end());
            candidates << providers;
            for (int slot : qAsConst(candidates)) {
                bool configured = false;
                const ZePackageData *package = present(slot, &configured);
                if (package && counts(slot, configured) && Deb822MultiArch::bears(term, Relation::Dependency, owner, *package))
                    return slot;
            }
        }
        return -1;
    }

    template<typename Counts>
    bool satisfied(const QList<ZeLimitData> &group, const ZePackageData &owner, const Counts &counts) const
    {
        return meeting(group, owner, counts) >= 0;
    }

    template<typename Counts>
    bool relations_met(const ZePackageData &package, const Counts &counts) const
    {
        for (const ZeRelationList *list : { &package.depends_pre, &package.depends }) {
            for (const QList<ZeLimitData> &group : *list) {
                if (!satisfied(group, package, counts))
                    return false;
            }
        }
        return true;
    }

    // The slot of the first package that counts and meets a pre-dependency of the owner, leaving
    // out the packages the owner's unpack deconfigures: dpkg takes them down before it looks at
    // the pre-dependencies, and a deconfigured package meets none.
    template<typename Counts>
    int meeting_pre_dependency(const QList<ZeLimitData> &group, const ZePackageData &owner, const QSet<int> &deconfigured,
                               const Counts &counts) const
    {
        return meeting(group, owner, [&](int slot, bool configured) { return !deconfigured.contains(slot) && counts(slot, configured); });
    }

    bool pre_dependencies_met(const ZePackageData &package) const
    {
        const QSet<int> deconfigured = deconfigured_by(package);
        const auto configured = [](int, bool configured) { return configured; };
        for (const QList<ZeLimitData> &group : package.depends_pre) {
            if (meeting_pre_dependency(group, package, deconfigured, configured) < 0)
                return false;
        }
        return true;
    }

    // Whether every other instance of a Multi-Arch: same package that dpkg holds now stands at
    // the item's version: dpkg configures none of them otherwise.
    bool instances_agree(int index) const
    {
        const ZePackageData &package = m_items.at(index).second;
        if (package.multi_arch != QLatin1String("same"))
            return true;
        for (int slot : m_slots_named.value(package.name)) {
            bool configured = false;
            const ZePackageData *other = present(slot, &configured);
            if (other && other != &package && Deb822Installer::compare_version(other->version, package.version) != 0)
                return false;
        }
        return true;
    }

    // The slots holding packages now that the new version's field (Conflicts or Breaks) names,
    // and those whose same field names the new version, by its name or a name it provides.
    QSet<int> clashes(const ZePackageData &package, ZeRelationList ZePackageData::*field) const
    {
        QSet<int> found;
        bool configured = false;
        for (const QList<ZeLimitData> &group : package.*field) {
            for (const ZeLimitData &term : group) {
                for (int slot : slots_for(term.package_name)) {
                    const ZePackageData *other = present(slot, &configured);
                    if (other && other->name != package.name && Deb822MultiArch::bears(term, Relation::Conflict, package, *other))
                        found.insert(slot);
                }
            }
        }
        for (const QString &name : names_of(package)) {
            for (int slot : m_clashing.value(name)) {
                const ZePackageData *other = present(slot, &configured);
                if (other && Deb822MultiArch::hits((*other).*field, *other, package))
                    found.insert(slot);
            }
        }
        return found;
    }

    // The slots whose packages dpkg --auto-deconfigure deconfigures to unpack the package: those
    // it breaks and those that break it.
    QSet<int> deconfigured_by(const ZePackageData &package) const { return clashes(package, &ZePackageData::depends_breaks); }

    // The slots whose installed package dpkg removes to make room for the item: it conflicts
    // with it and replaces it.
    QSet<int> removed_by(int index) const
    {
        const ZePackageData &package = m_items.at(index).second;
        QSet<int> removed;
        bool configured = false;
        for (int slot : clashes(package, &ZePackageData::depends_conflicts)) {
            const ZePackageData *other = present(slot, &configured);
            if (other == m_slots.at(slot).installed
                && Deb822MultiArch::removes_on_unpack(package, *other, present_instances(other->name)))
                removed.insert(slot);
        }
        return removed;
    }

    int present_instances(const QString &name) const
    {
        bool configured = false;
        const QList<int> named = m_slots_named.value(name);
        return int(std::count_if(named.cbegin(), named.cend(), [&](int slot) { return present(slot, &configured) != nullptr; }));
    }

    bool blocked_by_conflict(int index) const
    {
        return !clashes(m_items.at(index).second, &ZePackageData::depends_conflicts).subtract(removed_by(index)).isEmpty();
    }

    // Whether unpacking the package would leave a pre-dependency unmet that its configured
    // version meets now: one of a package still to be unpacked, or one of a package unpacked
    // already that could then no longer be configured with what is unpacked. dpkg configures
    // the latter only once its pre-dependencies are configured, and the new version may need
    // for its own configuration what waits for that package.
    bool takes_away_pre_dependency(int index) const
    {
        bool configured = false;
        const ZePackageData *now = present(m_item_slot.at(index), &configured);
        if (!now || !configured)
            return false;
        const auto counts = [](int, bool configured) { return configured; };
        for (const QString &name : names_of(*now)) {
            for (int other : m_pre_dependents.value(name)) {
                if (other == index || m_phase.at(other) == Phase::Configured)
                    continue;
                const ZePackageData &dependent = m_items.at(other).second;
                const QSet<int> deconfigured = deconfigured_by(dependent);
                for (const QList<ZeLimitData> &group : dependent.depends_pre) {
                    if (meeting_pre_dependency(group, dependent, deconfigured, counts) < 0)
                        continue;
                    m_trial = index;
                    const bool lost = meeting_pre_dependency(group, dependent, deconfigured, counts) < 0
                                      && (m_phase.at(other) == Phase::Old || !configurable().contains(other));
                    m_trial = -1;
                    if (lost)
                        return true;
                }
            }
        }
        return false;
    }

    Verdict verdict(int index) const
    {
        const ZePackageData &package = m_items.at(index).second;
        if (!pre_dependencies_met(package) || blocked_by_conflict(index))
            return Verdict::Blocked;
        if (takes_away_pre_dependency(index))
            return Verdict::TakesAway;
        if (!deconfigured_by(package).isEmpty())
            return Verdict::Deconfigures;
        return Verdict::Ready;
    }

    QList<QPair<QString, ZePackageData>> m_items;
    QList<int> m_item_slot;
    QVector<Phase> m_phase;
    QList<Slot> m_slots;
    // Name -> the slots of its instances.
    QHash<QString, QList<int>> m_slots_named;
    QSet<int> m_deconfigured;
    // Name -> the slots whose packages, installed or of the queue, provide it.
    QHash<QString, QSet<int>> m_providers;
    // Name -> the slots whose packages, installed or of the queue, name it in Conflicts or Breaks.
    QHash<QString, QSet<int>> m_clashing;
    // Name -> the packages of the queue that pre-depend on it.
    QHash<QString, QSet<int>> m_pre_dependents;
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
