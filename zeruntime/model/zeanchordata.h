#ifndef ZEANCHORDATA_H
#define ZEANCHORDATA_H

#include "zehistoryunitdata.h"
#include "zemetatype.h"
#include "zepackagedata.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace zemo {

// The snapshot of the running system that decides whether a patch may be installed: OS
// identity, architecture, package platforms, kernel, installed patches, live and
// power-down-protection state, backup-partition readiness and the installed packages.
// Collected by zemo::ZeTask_MakeAnchor.
struct ZeAnchorData
{
    QString name;
    ZeMetaType::OsType ostype = ZeMetaType::OST_Any;
    ZeMetaType::ArchType arch = ZeMetaType::AT_Any;
    ZeMetaType::PackagePlatforms platforms;
    QString distid;
    QString buildid;
    QString kernel;
    QString cmdline;
    zemo::ZeHistoryMimeData patchinfo;
    bool oslive = false;
    bool pdp = false;
    bool backup_partition_ready = false;
    QList<zemo::ZePackageData> package_list;

    static QJsonObject to_json(const ZeAnchorData &data);
    // False for an empty object or a package entry that cannot be read; the target is then
    // left as it was.
    static bool from_json(const QJsonObject &object, ZeAnchorData &data);

    bool operator==(const ZeAnchorData &other) const;
    bool operator!=(const ZeAnchorData &other) const { return !(*this == other); }
};

}

#endif // ZEANCHORDATA_H
