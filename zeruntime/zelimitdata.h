#ifndef ZELIMITDATA_H
#define ZELIMITDATA_H

#include "zemetatype.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace zemo {

// One term of a Debian relationship field: in "libc6 (>= 2.28)" the package libc6, the
// relation greater-than-or-equal and the version 2.28. A package keeps each relationship
// field as a list of or-groups of these terms.
struct ZeLimitData
{
    QString package_name;
    QString limit_version;
    ZeMetaType::LimitType limit_type = ZeMetaType::LUT_None;

    static QJsonObject to_json(const ZeLimitData &data);
    // False only for an empty object, and then the target is left as it was.
    static bool from_json(const QJsonObject &object, ZeLimitData &data);

    bool operator==(const ZeLimitData &other) const;
    bool operator!=(const ZeLimitData &other) const { return !(*this == other); }
};

// The term as a short display text: "libc6(≥2.28)", or the bare name without a relation.
QString limit_display_text(const ZeLimitData &data);
// An or-group as the dependency fittings' fault texts write it: each term as "libc6(≥ 2.28)"
// (a blank after the relation) or the bare name, the terms joined with " | ".
QString or_group_fault_text(const QList<ZeLimitData> &group);

}

#endif
