#ifndef ZEINSTALLPLAN_H
#define ZEINSTALLPLAN_H

#include "zeinstallqueue.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

namespace zemo {

// One dpkg run of an installation: the packages it unpacks, or those it configures, each with
// its queue entry's label, in the order dpkg gets them.
struct ZeInstallStep
{
    enum Kind { Unpack, Configure };

    Kind kind = Unpack;
    QList<QPair<QString, ZePackageData>> items;
};

// The dpkg runs that install the fitted queue onto the installed system, checked the way dpkg
// checks each step, so that no run has to force anything:
//  - a package is unpacked only once every pre-dependency is met by a configured package, and
//    once no package still there conflicts with it (either way round);
//  - a package is configured only with its dependencies configured, or configured in the same
//    run (dpkg orders a run itself, circles of Depends included).
// Where nothing decides, the queue's order stays: each unpack run takes the packages in queue
// order, and a configure run comes only when no further package can be unpacked. Before the
// end, a configure run takes only what the pre-dependencies of the packages still to come need
// (with what that depends on), as apt does, so that a package watching triggers is not
// configured early and then run its handler for each configuration after it. An unpack that
// would make dpkg deconfigure a package it breaks, or take away the configured version that
// meets another package's pre-dependency, waits for the unpacks that need nothing of the kind;
// when only such unpacks are left, a deconfiguration comes before configuring what is not
// needed yet, and that before taking a pre-dependency away.
//
//     QList<ZeInstallStep> steps;
//     QList<ZePackageData> stuck;
//     if (!ZeInstallPlan::plan(queue, installed, steps, stuck)) ... no order fits the stuck ones
class ZeInstallPlan
{
public:
    // installed: the packages dpkg's status holds now. False when some packages can be placed
    // in no order (a circle through a pre-dependency or a conflict); they are in stuck, with
    // the ones that would wait for them, and steps holds only the runs that could be planned.
    static bool plan(const ZeInstallQueue &queue, const QList<ZePackageData> &installed, QList<ZeInstallStep> &steps,
                     QList<ZePackageData> &stuck);

    // The configure run's packages in the order dpkg configures them as given: each after the
    // packages of the run it depends on (a circle is left to dpkg), and a package that watches
    // triggers after those it does not depend on, so that the triggers their configuration
    // activates are done by its own postinst rather than by a further run of its handler.
    // Otherwise in the run's order.
    static ZeInstallStep configure_order(const ZeInstallStep &step, const std::function<bool(const ZePackageData &)> &watches);
};

}

#endif // ZEINSTALLPLAN_H
