#include "fittingrelationcheck.h"

#include "deb822/deb822installer.h"
#include "task/zetask.h"
#include "task/zetask_deb822dependencyfittingv2.h"
#include "zedefine.h"
#include "zelimitdata.h"

#include <algorithm>

namespace zemo {

namespace {

// What entering a group changes in an environment, held apart from its tables so that a group
// that does not fit costs no copy of them: a null package or version stands for a name, or a
// provider's entry for a virtual name, taken out.
struct TrialChanges
{
    QHash<QString, const ZePackageData *> packages;
    // Virtual name -> name of the providing package -> the version it now provides it at.
    QHash<QString, QHash<QString, const QString *>> provided_versions;
};

// What the relation check reads of an environment: the package that bears a name and the
// versions at which a name is provided, in the tables or in the tables with a trial's changes.
class EnvironmentView
{
public:
    EnvironmentView(const FittingLookupTables &tables, bool provided_conflicts, const TrialChanges *changes = nullptr)
        : m_tables(tables)
        , m_changes(changes)
        , m_provided_conflicts(provided_conflicts)
    {
    }

    const ZePackageData *package(const QString &name) const
    {
        if (m_changes) {
            const auto changed = m_changes->packages.constFind(name);
            if (changed != m_changes->packages.cend())
                return *changed;
        }
        const auto found = m_tables.package_by_name.constFind(name);
        return found == m_tables.package_by_name.cend() ? nullptr : &*found;
    }

    // Met by the package of the name or by any one of the name's providers, as dpkg has it.
    bool term_satisfied(const ZeLimitData &term) const
    {
        const ZePackageData *named = package(term.package_name);
        if (named && meets(term, named->version))
            return true;
        return any_provider_meets(term, QString());
    }

    // Violated by another package of the name or by another package that provides the name at
    // a version the term matches: a package conflicting with a virtual name it provides itself
    // is the usual way to be its only provider.
    bool term_violated(const ZeLimitData &term, const ZePackageData &package) const
    {
        if (term.package_name != package.name) {
            const ZePackageData *other = this->package(term.package_name);
            if (other && meets(term, other->version))
                return true;
        }
        return m_provided_conflicts && any_provider_meets(term, package.name);
    }

private:
    static bool meets(const ZeLimitData &term, const QString &version)
    {
        return Deb822Installer::check_version(version, term.limit_version, term.limit_type);
    }

    // Whether a provider of the term's name other than the one excluded provides it at a
    // version the term matches; a trial's entry for a provider stands in for the tables'
    // entry of that provider.
    bool any_provider_meets(const ZeLimitData &term, const QString &excluded) const
    {
        const QHash<QString, const QString *> *changed = nullptr;
        if (m_changes) {
            const auto entry = m_changes->provided_versions.constFind(term.package_name);
            if (entry != m_changes->provided_versions.cend())
                changed = &*entry;
        }
        if (changed) {
            for (auto it = changed->cbegin(); it != changed->cend(); ++it) {
                if (it.value() && it.key() != excluded && meets(term, *it.value()))
                    return true;
            }
        }
        const auto providers = m_tables.provided_version_by_name.constFind(term.package_name);
        if (providers == m_tables.provided_version_by_name.cend())
            return false;
        for (auto it = providers->cbegin(); it != providers->cend(); ++it) {
            if ((!changed || !changed->contains(it.key())) && it.key() != excluded && meets(term, it.value()))
                return true;
        }
        return false;
    }

    const FittingLookupTables &m_tables;
    const TrialChanges *m_changes;
    const bool m_provided_conflicts;
};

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
        return std::none_of(group.cbegin(), group.cend(), [&](const ZeLimitData &term) { return view.term_satisfied(term); });
    };
    const auto violated = [&](const QList<ZeLimitData> &group) {
        return std::any_of(group.cbegin(), group.cend(), [&](const ZeLimitData &term) { return view.term_violated(term, package); });
    };
    if (!judge({ &package.depends, &package.depends_pre }, unmet, record.dependencies, kDependencyFaultText))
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
    for (const ZePackageData &package : m_tables.package_by_name) {
        if (m_task.is_interruption_requested())
            return false;
        if (check_package(view, package, record, stop_at_first, m_own_prefix, m_task))
            continue;
        if (stop_at_first || m_task.is_interruption_requested())
            return false;
        consistent = false;
    }
    return consistent;
}

bool FittingRelationCheck::start_trials()
{
    const EnvironmentView view(m_tables, m_provided_conflicts);
    for (const ZePackageData &package : m_tables.package_by_name) {
        if (m_task.is_interruption_requested())
            return false;
        index(package);
        if (!check_package(view, package, FaultRecord(), true, m_own_prefix, m_task))
            m_faulty.insert(package.name);
    }
    return !m_task.is_interruption_requested();
}

// A package's verdict depends only on the packages and provided versions of the names its
// relations hold. So the tables with the group entered pass when the packages that now bear
// a name the group changes, those whose relations name one, and those that were faulty before
// all pass: every other package was checked before and sees what it saw then. The changes are
// the ones build_lookup_tables makes: each group package's name withdrawn within its source
// with its entries for the names the withdrawn package provided, then the group entered.
bool FittingRelationCheck::fits(const ZePackageSet &group) const
{
    TrialChanges changes;
    QSet<const ZePackageData *> withdrawn;
    for (const ZePackageData &package : group) {
        const auto members = m_tables.packages_by_source.constFind(package.source);
        if (members == m_tables.packages_by_source.cend())
            continue;
        for (const ZePackageData &member : *members) {
            if (member.name != package.name || withdrawn.contains(&member))
                continue;
            for (const QList<ZeLimitData> &provides : member.provides) {
                for (const ZeLimitData &term : provides)
                    changes.provided_versions[term.package_name].insert(member.name, nullptr);
            }
            changes.packages.insert(member.name, nullptr);
            withdrawn.insert(&member);
            break;
        }
    }
    for (const ZePackageData &package : group) {
        changes.packages.insert(package.name, &package);
        for (const QList<ZeLimitData> &provides : package.provides) {
            for (const ZeLimitData &term : provides)
                changes.provided_versions[term.package_name].insert(package.name, &term.limit_version);
        }
    }

    QSet<QString> affected = m_faulty;
    const auto add_dependents = [&](const QString &name) {
        const auto dependents = m_dependents.constFind(name);
        if (dependents != m_dependents.cend())
            affected.unite(*dependents);
    };
    for (auto it = changes.packages.cbegin(); it != changes.packages.cend(); ++it) {
        affected.insert(it.key());
        add_dependents(it.key());
    }
    for (auto it = changes.provided_versions.cbegin(); it != changes.provided_versions.cend(); ++it)
        add_dependents(it.key());

    const EnvironmentView view(m_tables, m_provided_conflicts, &changes);
    for (const QString &name : qAsConst(affected)) {
        const ZePackageData *package = view.package(name);
        if (package && !check_package(view, *package, FaultRecord(), true, m_own_prefix, m_task))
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
