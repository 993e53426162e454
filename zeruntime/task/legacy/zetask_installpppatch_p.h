#ifndef ZETASK_INSTALLPPPATCH_P_H
#define ZETASK_INSTALLPPPATCH_P_H

#include "model/zeanchordata.h"
#include "zetask_installpppatch.h"

#include <QMap>
#include <QSet>
#include <QSharedData>
#include <QSharedPointer>

// Shared by the files of zemo::ZeTask_InstallPPPatch.
namespace zemo {

class ZePatch;

class ZeTask_InstallPPPatchPrivate : public QSharedData
{
public:
    QSharedPointer<ZePatch> patch;
    // The system before the installation (flow 5) and after it (flow 11).
    ZeAnchorData snapshot;
    ZeAnchorData snapshot_after;
    // Written by the package flow, read by the result check.
    QMap<QString, QSet<ZePackageData>> module_packages;
    // Per module, the package files found the ones the loading read: what dpkg is given.
    QMap<QString, QStringList> module_files;
};

}

#endif // ZETASK_INSTALLPPPATCH_P_H
