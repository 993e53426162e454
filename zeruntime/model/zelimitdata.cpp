#include "zelimitdata.h"

#include "zedefine.h"
#include "zerecordjson_p.h"

#include <QStringList>

namespace zemo {

QJsonObject ZeLimitData::to_json(const ZeLimitData &data)
{
    QJsonObject object;
    object.insert(QStringLiteral("package_name"), data.package_name);
    object.insert(QStringLiteral("limit_version"), data.limit_version);
    object.insert(QStringLiteral("limit_type"), int(data.limit_type));
    // Written only where there is one, so that the records of every other term read as before.
    if (!data.architecture.isEmpty())
        object.insert(QStringLiteral("architecture"), data.architecture);
    return object;
}

bool ZeLimitData::from_json(const QJsonObject &object, ZeLimitData &data)
{
    if (object.isEmpty())
        return false;
    data.package_name = recordjson::text(object.value(QLatin1String("package_name")));
    data.limit_version = recordjson::text(object.value(QLatin1String("limit_version")));
    data.limit_type = recordjson::enumeration(object.value(QLatin1String("limit_type")), ZeMetaType::LUT_None);
    data.architecture = recordjson::text(object.value(QLatin1String("architecture")));
    // Records written before the architecture had a key of its own kept a foreign one in the
    // name ("libc6:i386").
    const int colon = data.package_name.indexOf(QLatin1Char(':'));
    if (data.architecture.isEmpty() && colon > 0) {
        data.architecture = data.package_name.mid(colon + 1);
        data.package_name.truncate(colon);
    }
    return true;
}

bool ZeLimitData::operator==(const ZeLimitData &other) const
{
    return package_name == other.package_name && limit_version == other.limit_version && limit_type == other.limit_type
        && architecture == other.architecture;
}

QString qualified_name(const ZeLimitData &data)
{
    return data.architecture.isEmpty() ? data.package_name : data.package_name + QLatin1Char(':') + data.architecture;
}

QString limit_display_text(const ZeLimitData &data)
{
    if (data.limit_type == ZeMetaType::LUT_None)
        return qualified_name(data);
    return qualified_name(data)
        + QStringLiteral("(%1%2)").arg(ZeDefine::instance()->limit_type_symbol(data.limit_type), data.limit_version);
}

QString or_group_fault_text(const QList<ZeLimitData> &group)
{
    QStringList texts;
    for (const ZeLimitData &term : group) {
        texts << (term.limit_type == ZeMetaType::LUT_None
                      ? qualified_name(term)
                      : QStringLiteral("%1(%2 %3)").arg(qualified_name(term), ZeDefine::instance()->limit_type_symbol(term.limit_type),
                                                        term.limit_version));
    }
    return texts.join(QLatin1String(" | "));
}

}
