#ifndef ZEPATCHFREEDATA_H
#define ZEPATCHFREEDATA_H

#include "zemetatype.h"
#include "zeosmatchdata.h"

#include <QDateTime>
#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QUuid>

namespace zemo {

struct ZeProjectData;

// The freely readable part of a patch: what can be shown before the patch key is known (name,
// version, what's new, uuid, time, architecture, OS rules), the checksum its protected data is
// verified against, and its encryption flag, build target, kind and barrier flag.
struct ZePatchFreeData
{
    QString name;
    QString version;
    QString whatsnew;
    QUuid uuid = QUuid::createUuid();
    QString mdxsum;
    QDateTime datetime = QDateTime::currentDateTime();
    ZeMetaType::ArchType arch = ZeMetaType::AT_Other;
    ZeOsMatchSet os_match;
    bool encrypted = false;
    ZeMetaType::BuildTargetType type = ZeMetaType::BTT_SelfDecompressionComponentSet;
    ZeMetaType::BuildAsType as = ZeMetaType::BAT_SecurityFixPatch;
    // Among other things, makes the patch's scripts run in its cache directory.
    bool barrier = false;

    QJsonObject to_json() const;
    // Fills the record in place. False for an empty object (record untouched) or at the first
    // OS rule that cannot be read (record partly filled, not to be used).
    bool from_json(const QJsonObject &object);
    // Takes the fields both parts share; type, as and barrier stay.
    void assign_from_project(const ZeProjectData &project);

    bool operator==(const ZePatchFreeData &other) const;
    bool operator!=(const ZePatchFreeData &other) const { return !(*this == other); }
};

}

Q_DECLARE_METATYPE(zemo::ZePatchFreeData)

#endif
