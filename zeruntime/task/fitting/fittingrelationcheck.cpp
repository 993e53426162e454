#include "fittingrelationcheck.h"

#include "deb822/deb822installer.h"
#include "deb822/deb822multiarch.h"
#include "model/zelimitdata.h"
#include "zedefine.h"
#include "zetask.h"
#include "zetask_deb822dependencyfittingv2.h"

#include <algorithm>

namespace zemo {

namespace {

using Relation = Deb822MultiArch::Relation;

// What entering a group changes in an environment, held apart from its tables so that a group
// that does not fit costs no copy of them: name (or virtual name) -> instance name -> the
// package now there, null for one taken out.
struct TrialChanges
{
    QHash<QString, QHash<QString, const ZePackageData *>> instances;
    QHash<QString, QHash<QString, const ZePackageData *>> providers;
};

// What the relation check reads of an environment: the instances that bear a name and those
// that provide it, in the tables or in the tables with a trial's changes.
class EnvironmentView
{
public:
    EnvironmentView(const FittingLookupTables &tables, bool provided_conflicts, const TrialChanges *changes = nullptr)
        : m_tables(tables)
        , m_changes(changes)
        , m_provided_conflicts(provided_conflicts)
    {
    }

    // Whether some instance of the name meets the test.
    template<typename Test>
    bool any_instance(const QString &name, const Test &test) const
    {
        return any_of(m_tables.packages_by_name.value(name), changed(m_changes ? &m_changes->instances : nullptr, name), test);
    }

    // Met by an instance of the name or by any provider of the name whose architecture fits,
    // as dpkg has it.
    bool term_satisfied(const ZeLimitData &term, const ZePackageData &owner) const
    {
        const auto meets = [&](const ZePackageData &candidate) {
            return Deb822MultiArch::bears(term, Relation::Dependency, owner, candidate);
        };
        return any_instance(term.package_name, meets) || any_provider(term.package_name, meets);
    }

    // Violated by an instance of another package that bears the name, or that provides the
    // name at a version the term matches: a package conflicting with a virtual name it provides
    // itself is the usual way to be its only provider.
    bool term_violated(const ZeLimitData &term, const ZePackageData &owner) const
    {
        const auto hit = [&](const ZePackageData &candidate) {
            return candidate.name != owner.name && Deb822MultiArch::bears(term, Relation::Conflict, owner, candidate);
        };
        return any_instance(term.package_name, hit) || (m_provided_conflicts && any_provider(term.package_name, hit));
    }

private:
    using Changes = QHash<QString, const ZePackageData *>;

    static const Changes *changed(const QHash<QString, Changes> *all, const QString &name)
    {
        if (!all)
            return nullptr;
        const auto found = all->constFind(name);
        return found == all->cend() ? nullptr : &*found;
    }

    // A trial's entry for an instance stands in for the tables' entry of that instance.
    template<typename Container, typename Test>
    static bool any_of(const Container &stored, const Changes *changes, const Test &test)
    {
        for (const ZePackageData &candidate : stored) {
            if ((!changes || !changes->contains(Deb822MultiArch::instance_name(candidate))) && test(candidate))
                return true;
        }
        if (changes) {
            for (const ZePackageData *candidate : *changes) {
                if (candidate && test(*candidate))
                    return true;
            }
        }
        return false;
    }

    template<typename Test>
    bool any_provider(const QString &name, const Test &test) const
    {
        return any_of(m_tables.provider_by_name.value(name), changed(m_changes ? &m_changes->providers : nullptr, name), test);
    }

    const FittingLookupTables &m_tables;
    const TrialChanges *m_changes;
    const bool m_provided_conflicts;
};

// The instances of another architecture of a Multi-Arch: same package that stand at another
// version: dpkg configures none of them until all are at one version. Each as the or-group that
// would set it right (that instance at the package's version), so that a skipped package of the
// patch that does can be pulled in.
ZeRelationList instances_at_other_versions(const EnvironmentView &view, const ZePackageData &package)
{
    ZeRelationList groups;
    if (package.multi_arch != QLatin1String("same"))
        return groups;
    view.any_instance(package.name, [&](const ZePackageData &other) {
        if (other.arch != package.arch && Deb822Installer::compare_version(other.version, package.version) != 0) {
            ZeLimitData term;
            term.package_name = package.name;
            term.architecture = ZeDefine::instance()->arch_type_name(other.arch);
            term.limit_type = ZeMetaType::LUT_EqualTo;
            term.limit_version = package.version;
            groups << QList<ZeLimitData>{ term };
        }
        return false;
    });
    return groups;
}

// Where the check records what it finds; a verdict alone needs none of it.
struct FaultRecord
{
    ZePackageRelations *dependencies = nullptr;
    ZePackageRelations *conflicts = nullptr;
    ZePackageReasons *texts = nullptr;
};

// The texts are translated where a fault is found, not for every package checked.
const char *const kDependencyFaultText = QT_TRANSLATE_NOOP("zemo::ZeTask_Deb822DependencyFittingV2", "Dependency not found: ");
const char *const kConflictFaultText = QT_TRANSLATE_NOOP("zemo::ZeTask_Deb822DependencyFittingV2", "Conflict detected: ");
const char *const kVersionSkewText = QT_TRANSLATE_NOOP("zemo::ZeTask_Deb822DependencyFittingV2",
                                                       "Multi-Arch: same instances must be at one version; dpkg configures none "
                                                       "of them otherwise. Also needed: ");

// One package: false when a fault was found (only the first with stop_at_first) or the task's
// interruption was requested. An or-group that both fields of a pair name is judged twice,
// which records nothing new.
bool check_package(const EnvironmentView &view, const ZePackageData &package, const FaultRecord &record,
                   bool stop_at_first, const QString &own_prefix, const ZeTask &task)
{
    if (!own_prefix.isEmpty() && package.name.startsWith(own_prefix))
        return true;
    bool consistent = true;
    if (!package.valid) {
        if (record.texts)
            (*record.texts)[package].insert(ZeTask_Deb822DependencyFittingV2::tr("Invalid Package"));
        if (stop_at_first)
            return false;
        consistent = false;
    }
    // False when the walk must stop.
    const auto judge = [&](std::initializer_list<const ZeRelationList *> lists, const auto &at_fault,
                           ZePackageRelations *relations, const char *text) {
        for (const ZeRelationList *list : lists) {
            for (const QList<ZeLimitData> &group : *list) {
                if (task.is_interruption_requested())
                    return false;
                if (!at_fault(group))
                    continue;
                consistent = false;
                if (relations) {
                    ZeRelationList &groups = (*relations)[package];
                    if (!groups.contains(group))
                        groups << group;
                }
                if (record.texts)
                    (*record.texts)[package].insert(ZeTask_Deb822DependencyFittingV2::tr(text) + or_group_fault_text(group));
                if (stop_at_first)
                    return false;
            }
        }
        return true;
    };
    const auto unmet = [&](const QList<ZeLimitData> &group) {
        return std::none_of(group.cbegin(), group.cend(), [&](const ZeLimitData &term) { return view.term_satisfied(term, package); });
    };
    const auto violated = [&](const QList<ZeLimitData> &group) {
        return std::any_of(group.cbegin(), group.cend(), [&](const ZeLimitData &term) { return view.term_violated(term, package); });
    };
    const auto always = [](const QList<ZeLimitData> &) { return true; };
    if (!judge({ &package.depends, &package.depends_pre }, unmet, record.dependencies, kDependencyFaultText))
        return false;
    const ZeRelationList skew = instances_at_other_versions(view, package);
    if (!judge({ &skew }, always, record.dependencies, kVersionSkewText))
        return false;
    if (!judge({ &package.depends_conflicts, &package.depends_breaks }, violated, record.conflicts, kConflictFaultText))
        return false;
    return consistent;
}

} // namespace

FittingRelationCheck::FittingRelationCheck(const FittingLookupTables &tables, const ZeTask &task, Rules rules)
    : m_tables(tables)
    , m_task(task)
    , m_own_prefix(rules == InstallerRules ? ZeDefine::instance()->product_abbreviation() + QLatin1Char('-') : QString())
    , m_provided_conflicts(rules == InstallerRules)
{
}

bool FittingRelationCheck::check_all(ZePackageRelations *dependency_faults, ZePackageRelations *conflict_faults,
                                     ZePackageReasons *fault_texts, bool stop_at_first) const
{
    const EnvironmentView view(m_tables, m_provided_conflicts);
    FaultRecord record;
    record.dependencies = dependency_faults;
    record.conflicts = conflict_faults;
    record.texts = fault_texts;
    bool consistent = true;
    for (const QList<ZePackageData> &named : m_tables.packages_by_name) {
        for (const ZePackageData &package : named) {
            if (m_task.is_interruption_requested())
                return false;
            if (check_package(view, package, record, stop_at_first, m_own_prefix, m_task))
                continue;
            if (stop_at_first || m_task.is_interruption_requested())
                return false;
            consistent = false;
        }
    }
    return consistent;
}

bool FittingRelationCheck::start_trials()
{
    const EnvironmentView view(m_tables, m_provided_conflicts);
    for (const QList<ZePackageData> &named : m_tables.packages_by_name) {
        for (const ZePackageData &package : named) {
            if (m_task.is_interruption_requested())
                return false;
            index(package);
            if (!check_package(view, package, FaultRecord(), true, m_own_prefix, m_task))
                m_faulty.insert(package.name);
        }
    }
    return !m_task.is_interruption_requested();
}

// A package's verdict depends only on the instances and providers of the names its relations
// hold, and of its own name. So the tables with the group entered pass when the packages that
// now bear a name the group changes, those whose relations name one, and those that were faulty
// before all pass: every other package was checked before and sees what it saw then. The
// changes are the ones build_lookup_tables makes: what each group package displaces taken out
// with the names it provided, then the group entered.
bool FittingRelationCheck::fits(const ZePackageSet &group) const
{
    TrialChanges changes;
    QList<ZePackageData> displaced;
    for (const ZePackageData &package : group)
        displaced << m_tables.displaced_by(package);
    for (const ZePackageData &gone : qAsConst(displaced)) {
        const QString instance = Deb822MultiArch::instance_name(gone);
        changes.instances[gone.name].insert(instance, nullptr);
        for (const QList<ZeLimitData> &provides : gone.provides) {
            for (const ZeLimitData &term : provides)
                changes.providers[term.package_name].insert(instance, nullptr);
        }
    }
    for (const ZePackageData &package : group) {
        const QString instance = Deb822MultiArch::instance_name(package);
        changes.instances[package.name].insert(instance, &package);
        for (const QList<ZeLimitData> &provides : package.provides) {
            for (const ZeLimitData &term : provides)
                changes.providers[term.package_name].insert(instance, &package);
        }
    }

    QSet<QString> affected = m_faulty;
    const auto add_dependents = [&](const QString &name) {
        const auto dependents = m_dependents.constFind(name);
        if (dependents != m_dependents.cend())
            affected.unite(*dependents);
    };
    for (auto it = changes.instances.cbegin(); it != changes.instances.cend(); ++it) {
        affected.insert(it.key());
        add_dependents(it.key());
    }
    for (auto it = changes.providers.cbegin(); it != changes.providers.cend(); ++it)
        add_dependents(it.key());

    const EnvironmentView view(m_tables, m_provided_conflicts, &changes);
    for (const QString &name : qAsConst(affected)) {
        const bool faulty = view.any_instance(name, [&](const ZePackageData &package) {
            return !check_package(view, package, FaultRecord(), true, m_own_prefix, m_task);
        });
        if (faulty)
            return false;
    }
    return true;
}

void FittingRelationCheck::entered(const ZePackageSet &group)
{
    for (const ZePackageData &package : group)
        index(package);
    // fits() checked every package whose verdict could differ from before, the faulty ones
    // included, and found none at fault.
    m_faulty.clear();
}

// Entries are never taken out: one left by a package that has since been replaced only costs
// one more check of a package that passes.
void FittingRelationCheck::index(const ZePackageData &package)
{
    for (const ZeRelationList *list :
         { &package.depends, &package.depends_pre, &package.depends_conflicts, &package.depends_breaks }) {
        for (const QList<ZeLimitData> &group : *list) {
            for (const ZeLimitData &term : group)
                m_dependents[term.package_name].insert(package.name);
        }
    }
}

} // namespace zemo
