#ifndef ZETASK_DEB822DEPENDENCYFITTINGV2_H
#define ZETASK_DEB822DEPENDENCYFITTINGV2_H

#include "deb822/deb822.h"
#include "fittinglookuptables.h"
#include "fittingrelationcheck.h"
#include "model/zeanchordata.h"
#include "model/zepackagedata.h"
#include "task/install/zeinstallplan.h"
#include "task/install/zeinstallqueue.h"
#include "zetask.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QSharedPointer>
#include <QStringList>

namespace zemo {

class ZePatch;
class ZeTask_Deb822DependencyFittingV2Private;

// Decides which packages of a patch are installed, in which order, and why the others are
// not; in check mode it only tells whether the installed system is self-consistent. Construct
// it with the patch and the mode, give it the selected groups, start it, wait for its thread,
// then read code() and the result getters (empty while the thread runs).
class ZeTask_Deb822DependencyFittingV2 : public ZeTask
{
    Q_OBJECT

public:
    static constexpr int fitting_mode = 0;
    static constexpr int check_mode = 1;

    // mode 0 fits the patch; any other value only checks the installed system.
    ZeTask_Deb822DependencyFittingV2(QSharedPointer<ZePatch> patch, int mode, QObject *parent = nullptr);
    ~ZeTask_Deb822DependencyFittingV2() override;

    // Names of the selected groups; empty counts every package as selected. Ignored while the
    // task runs.
    void set_package_groups(const QStringList &groups);
    // The patch's packages as their files say they are, read once the installation holds the
    // files, fitted in place of the patch's records; those dpkg would refuse to unpack are never
    // installed. Without them the records are taken as they are. Ignored while the task runs.
    void set_package_controls(const QList<Deb822Control> &controls);
    // The installed system as the caller read it, fitted onto instead of a snapshot of the
    // run's own. Ignored while the task runs.
    void set_system_anchor(const ZeAnchorData &anchor);
    // The installed system the run judged, given or read; false when it had none (its
    // snapshot failed) or the task runs.
    bool system_anchor(ZeAnchorData &anchor) const;

    ZeInstallQueue install_queue() const;
    // The dpkg runs that install the queue onto the system, in their order.
    QList<ZeInstallStep> install_steps() const;
    // The installed packages dpkg removes while it unpacks packages of the queue that conflict
    // with them and replace them (a package renamed), none of the queue taking their place.
    QList<ZePackageData> removed_packages() const;
    ZePackageReasons skip_reasons() const;
    ZePackageReasons environment_faults() const;
    ZePackageReasons fitting_faults() const;

    // The environment operations. Each polls the interruption and, once it is requested, ends
    // the task with -254 and returns false; the out maps are only added to.
    //
    // Takes out of the tables, for each package of the set, the instance it takes the place of
    // (whatever source that names) and the packages dpkg removes to make room for it, with the
    // names they provide.
    bool withdraw_from_tables(const ZePackageSet &packages, FittingLookupTables &tables);
    // Replaces the instances the set's packages take the place of by the set's packages.
    bool build_lookup_tables(const ZePackageSet &packages, FittingLookupTables &tables);
    // True when every package's dependencies are met and none of its conflicts is installed.
    // The system's own packages ("pmu-...") are never judged.
    bool check_relations(const FittingLookupTables &tables, ZePackageRelations &dependency_faults,
                         ZePackageRelations &conflict_faults, ZePackageReasons &fault_texts, bool stop_at_first);
    bool check_relations_only(const FittingLookupTables &tables, ZePackageReasons &fault_texts, bool stop_at_first);
    // The packages of a system (dpkg's status) whose dependencies are not met, each with the
    // or-groups it misses; the system's own packages are not judged. The task is only polled
    // for its interruption, which leaves the answer short.
    static ZePackageRelations unmet_dependencies(const QList<ZePackageData> &installed, const ZeTask &task);
    // Sorts the patch's packages into those to install and those skipped with a reason, by the
    // selected groups, the forced flag, the install mode and the installed versions (the broken
    // installed packages found by the run's environment check included).
    bool judge_packages(const ZePackageSet &packages, const FittingLookupTables &installed, ZePackageSet &to_install,
                        ZePackageReasons &skip_reasons);

protected:
    void run() override;

private:
    // Says in the log why the run refuses to go on: each fault with its package.
    void log_refusal(const ZePackageReasons &faults);
    bool fit(FittingLookupTables &environment, ZePackageSet &to_install);
    // The packages to fit, and why dpkg would refuse each one it refuses to unpack here.
    QList<ZePackageData> packages_to_fit(ZePackageReasons &refused);
    // The architectures dpkg installs packages for: its own and the foreign ones added to it.
    QStringList dpkg_architectures();
    bool order(FittingLookupTables &environment, const ZePackageSet &to_install, const ZePackageSet &pulled_in);
    bool plan_steps();
    void note_removed_packages();

    QSharedPointer<ZeTask_Deb822DependencyFittingV2Private> d;
};

} // namespace zemo

#endif // ZETASK_DEB822DEPENDENCYFITTINGV2_H
