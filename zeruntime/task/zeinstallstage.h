#ifndef ZEINSTALLSTAGE_H
#define ZEINSTALLSTAGE_H

#include "zeinstallqueue.h"

#include <QList>
#include <QPair>
#include <QString>

namespace zemo {

// Packages of the install queue that dpkg unpacks in one run and then configures in one run.
// dpkg unpacks a package only once its pre-dependencies are configured, so no package of a
// stage pre-depends on a name that another package of the same stage is or provides; and dpkg
// configures a package whose dependency is not even unpacked only by force, so what depends on
// a package that waits for a later stage waits with it. Every other relation is left to the
// fitted order, which the stages keep.
//
//     for (const ZeInstallStage &stage : ZeInstallStage::split(queue))
//         dpkg --unpack stage.files(), then dpkg --configure stage's packages
struct ZeInstallStage
{
    // The queue entry's label and one of its packages, in the order dpkg unpacks them.
    QList<QPair<QString, ZePackageData>> items;

    // The queue in stages: entry after entry, each entry's packages in file name order, and a
    // new stage wherever a package pre-depends on one of the stage so far. A package whose
    // pre-dependency is in its own entry goes into a later stage than it, and so do the
    // packages of the entry that depend on it, conflict with it or break it, directly or
    // through others. A circle of pre-dependencies, which no order can meet, stays in one
    // stage. Within a stage a package that another one conflicts with or breaks is unpacked
    // first: the conflict can only be with the version installed now, which dpkg would
    // otherwise find still there.
    static QList<ZeInstallStage> split(const ZeInstallQueue &queue);
};

}

#endif // ZEINSTALLSTAGE_H
