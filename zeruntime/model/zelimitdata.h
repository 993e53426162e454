#ifndef ZELIMITDATA_H
#define ZELIMITDATA_H

#include "zemetatype.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace zemo {

// One term of a Debian relationship field: in "libc6:i386 (>= 2.28)" the package libc6, the
// architecture i386, the relation greater-than-or-equal and the version 2.28. A package keeps
// each relationship field as a list of or-groups of these terms.
struct ZeLimitData
{
    QString package_name;
    QString limit_version;
    ZeMetaType::LimitType limit_type = ZeMetaType::LUT_None;
    // What follows the name after a colon ("any", "i386", "amd64"), empty when nothing does:
    // which instances of the package may meet the term is dpkg's rule (Deb822MultiArch).
    QString architecture;

    static QJsonObject to_json(const ZeLimitData &data);
    // False only for an empty object, and then the target is left as it was.
    static bool from_json(const QJsonObject &object, ZeLimitData &data);

    bool operator==(const ZeLimitData &other) const;
    bool operator!=(const ZeLimitData &other) const { return !(*this == other); }
};

// The package as the term names it: "libc6", or "libc6:i386" with an architecture.
QString qualified_name(const ZeLimitData &data);
// The term as a short display text: "libc6(≥2.28)", or the bare name without a relation.
QString limit_display_text(const ZeLimitData &data);
// An or-group as the dependency fittings' fault texts write it: each term as "libc6(≥ 2.28)"
// (a blank after the relation) or the bare name, the terms joined with " | ".
QString or_group_fault_text(const QList<ZeLimitData> &group);

}

#endif
