#include "zeosmatchdata.h"

#include "zedefine.h"
#include "zerecordjson_p.h"
#include "zetaskreport.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>

namespace zemo {

QJsonObject ZeOsMatchData::to_json(const ZeOsMatchData &data)
{
    QJsonObject object;
    object.insert(QStringLiteral("match"), data.match);
    object.insert(QStringLiteral("os_type"), int(data.os_type));
    object.insert(QStringLiteral("id_type"), int(data.id_type));
    object.insert(QStringLiteral("match_type"), int(data.match_type));
    object.insert(QStringLiteral("case_insensitive"), data.case_insensitive);
    object.insert(QStringLiteral("match_file"), data.match_file);
    return object;
}

bool ZeOsMatchData::from_json(const QJsonObject &object, ZeOsMatchData &data)
{
    if (object.isEmpty())
        return false;
    data.match = recordjson::text(object.value(QLatin1String("match")));
    data.os_type = recordjson::enumeration_kept_unknown(object.value(QLatin1String("os_type")), ZeMetaType::OST_Any);
    data.id_type = recordjson::enumeration_kept_unknown(object.value(QLatin1String("id_type")), ZeMetaType::OIT_DistId);
    data.match_type = recordjson::enumeration_kept_unknown(object.value(QLatin1String("match_type")), ZeMetaType::OMT_EqualTo);
    data.case_insensitive = recordjson::flag(object.value(QLatin1String("case_insensitive")), false);
    data.match_file = recordjson::text(object.value(QLatin1String("match_file")));
    return true;
}

bool ZeOsMatchData::operator==(const ZeOsMatchData &other) const
{
    return match == other.match && os_type == other.os_type && id_type == other.id_type && match_type == other.match_type
        && match_file == other.match_file && case_insensitive == other.case_insensitive;
}

uint qHash(const ZeOsMatchData &data, uint seed)
{
    return qHash(recordjson::indented(ZeOsMatchData::to_json(data)), seed);
}

QJsonArray os_match_set_to_json(const ZeOsMatchSet &set)
{
    QList<QPair<QByteArray, QJsonObject>> rules;
    for (const ZeOsMatchData &rule : set) {
        const QJsonObject object = ZeOsMatchData::to_json(rule);
        rules.append({recordjson::indented(object), object});
    }
    std::sort(rules.begin(), rules.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QJsonArray array;
    for (const auto &rule : qAsConst(rules))
        array.append(rule.second);
    return array;
}

bool os_match_set_from_json(const QJsonValue &value, ZeOsMatchSet &set)
{
    set.clear();
    for (const QJsonValue element : value.toArray()) {
        ZeOsMatchData rule;
        if (!ZeOsMatchData::from_json(element.toObject(), rule))
            return false;
        set.insert(rule);
    }
    return true;
}

namespace {

QString html_escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// The rule's sentence with the patch's own texts (the custom file and the pattern) passed
// through escape for the place the sentence is shown in.
QString rule_sentence(const ZeOsMatchData &data, QString (*escape)(const QString &))
{
    const ZeDefine *define = ZeDefine::instance();
    const QString none = QStringLiteral("--");
    QString target;
    if (data.id_type == ZeMetaType::OIT_CustomId)
        target = data.match_file.isEmpty() ? none : escape(data.match_file);
    else
        target = define->os_id_type_text(data.id_type);
    return QCoreApplication::translate("QObject",
                                       "This rule applies to <b>%1</b> for <b>%2</b>, taking effect when its <b>%3</b> is "
                                       "<b>'%4'</b>, matched fields are %5case sensitive.")
        .arg(define->os_type_text(data.os_type), target, define->os_match_type_phrase(data.match_type),
             data.match.isEmpty() ? none : escape(data.match),
             data.case_insensitive ? QCoreApplication::translate("QObject", "not ") : QString());
}

}

QString os_match_rule_text(const ZeOsMatchData &data)
{
    return rule_sentence(data, html_escaped);
}

QString os_match_rule_markdown(const ZeOsMatchData &data)
{
    return rule_sentence(data, ZeTaskReport::escape_inline);
}

}
