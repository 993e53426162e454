#ifndef FITTINGRELATIONCHECK_H
#define FITTINGRELATIONCHECK_H

#include "fittinglookuptables.h"
#include "model/zepackagedata.h"
#include "task/install/zeinstallqueue.h"

#include <QHash>
#include <QSet>
#include <QString>

namespace zemo {

class ZeTask;

using ZePackageSet = QSet<ZePackageData>;
// Or-groups per package: its unmet dependencies or violated conflicts, each or-group once.
using ZePackageRelations = QHash<ZePackageData, ZeRelationList>;

// The relation check of the dependency fitting over one environment: every package's
// dependencies met (by name or by a provided name, by an instance whose architecture dpkg takes
// for it), none of its conflicts or breaks installed, and the instances of a Multi-Arch: same
// package at one version.
// The installer, as dpkg, finds a conflict with a name another package provides too, and never
// judges the system's own packages ("pmu-..."); the authoring program's fitting matches
// conflicts against real names only and holds the system's own packages to the same rules as
// any other.
//
//     FittingRelationCheck check(tables, task);
//     check.check_all(&dependencies, &conflicts, &texts, false);
//
// The fitting rounds try each remaining group against the environment in turn. For them
// start_trials() indexes the environment once; fits() then tells whether the tables with a
// group entered would pass, checking only the packages whose verdict the group can change, and
// entered() follows the group into the tables. Every check polls the task's interruption and
// gives false once it is requested; the task itself is not finished here.
class FittingRelationCheck
{
public:
    enum Rules { InstallerRules, AuthoringRules };

    FittingRelationCheck(const FittingLookupTables &tables, const ZeTask &task, Rules rules = InstallerRules);

    // Fault maps may be null; those given are added to, never cleared.
    bool check_all(ZePackageRelations *dependency_faults, ZePackageRelations *conflict_faults,
                   ZePackageReasons *fault_texts, bool stop_at_first) const;

    bool start_trials();
    bool fits(const ZePackageSet &group) const;
    // The group was entered into the tables (build_lookup_tables) after fits() said yes.
    void entered(const ZePackageSet &group);

private:
    void index(const ZePackageData &package);

    const FittingLookupTables &m_tables;
    const ZeTask &m_task;
    const QString m_own_prefix; // empty when own packages are judged
    const bool m_provided_conflicts;
    QHash<QString, QSet<QString>> m_dependents; // name -> names of the packages whose relations name it
    QSet<QString> m_faulty;
};

} // namespace zemo

#endif // FITTINGRELATIONCHECK_H
