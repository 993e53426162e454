#ifndef ZEINSTALLSTAGE_H
#define ZEINSTALLSTAGE_H

#include "zeinstallqueue.h"

#include <QList>
#include <QPair>
#include <QString>

namespace zemo {

// Packages of the install queue that dpkg unpacks in one run and then configures in one run.
// dpkg unpacks a package only once its pre-dependencies are configured, so no package of a
// stage pre-depends on a name that another package of the same stage is or provides; every
// other relation is left to the fitted order, which the stages keep.
//
//     for (const ZeInstallStage &stage : ZeInstallStage::split(queue))
//         dpkg --unpack stage.files(), then dpkg --configure stage's packages
struct ZeInstallStage
{
    // The queue entry's label and one of its packages, in installation order.
    QList<QPair<QString, ZePackageData>> items;

    // The queue in stages: entry after entry, each entry's packages in file name order, and a
    // new stage wherever a package pre-depends on one of the stage so far. A package whose
    // pre-dependency is in its own entry goes into a later stage than it; the rest of the
    // entry stays. A circle of pre-dependencies, which no order can meet, stays in one stage.
    static QList<ZeInstallStage> split(const ZeInstallQueue &queue);
};

}

#endif // ZEINSTALLSTAGE_H
