#ifndef ZEOSMATCHDATA_H
#define ZEOSMATCHDATA_H

#include "zemetatype.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QString>

namespace zemo {

// One OS matching rule of a patch: which identity of the running system (distribution id,
// build id, or the lines of a custom file) is tested against a wildcard pattern, and how.
// A patch keeps its rules in a set; equal rules are one member.
struct ZeOsMatchData
{
    QString match;
    ZeMetaType::OsType os_type = ZeMetaType::OST_Any;
    ZeMetaType::OsIdType id_type = ZeMetaType::OIT_DistId;
    ZeMetaType::OsMatchType match_type = ZeMetaType::OMT_EqualTo;
    bool case_insensitive = false;
    QString match_file;

    static QJsonObject to_json(const ZeOsMatchData &data);
    // False only for an empty object, and then the target is left as it was. A kind this
    // build does not know is kept as read, so that the rule never holds.
    static bool from_json(const QJsonObject &object, ZeOsMatchData &data);

    bool operator==(const ZeOsMatchData &other) const;
    bool operator!=(const ZeOsMatchData &other) const { return !(*this == other); }
};

using ZeOsMatchSet = QSet<ZeOsMatchData>;

// Hash of the rule's indented JSON text, so equal rules hash alike.
uint qHash(const ZeOsMatchData &data, uint seed = 0);

// The rule as a rich-text sentence for a label; the patch's own texts in it are escaped.
QString os_match_rule_text(const ZeOsMatchData &data);
// The same sentence for a markdown report: the patch's own texts are escaped as markdown, so
// that a wildcard such as "*bookworm*" keeps its stars, its blanks and the sentence's line.
QString os_match_rule_markdown(const ZeOsMatchData &data);

// The rule set as a JSON array, sorted by each rule's text so that the bytes do not depend on
// the process's hash seed.
QJsonArray os_match_set_to_json(const ZeOsMatchSet &set);
// Empties the set and reads every element into it; stops with false at the first element
// that is not a readable rule, keeping the rules read before it.
bool os_match_set_from_json(const QJsonValue &value, ZeOsMatchSet &set);

}

#endif
