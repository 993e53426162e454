#include "zeconfigtemplatedata.h"

#include "zerecordjson_p.h"

namespace zemo {

QJsonObject ZeConfigTemplateData::to_json(const ZeConfigTemplateData &data)
{
    QJsonObject object;
    object.insert(QStringLiteral("config"), data.config);
    object.insert(QStringLiteral("type"), int(data.type));
    object.insert(QStringLiteral("value"), data.value);
    object.insert(QStringLiteral("description"), data.description);
    return object;
}

bool ZeConfigTemplateData::from_json(const QJsonObject &object, ZeConfigTemplateData &data)
{
    if (object.isEmpty())
        return false;
    data.config = recordjson::text(object.value(QLatin1String("config")));
    data.type = recordjson::enumeration(object.value(QLatin1String("type")), ZeMetaType::TTT_String);
    data.value = recordjson::text(object.value(QLatin1String("value")));
    data.description = recordjson::text(object.value(QLatin1String("description")));
    return true;
}

bool ZeConfigTemplateData::operator==(const ZeConfigTemplateData &other) const
{
    return config == other.config && type == other.type && value == other.value && description == other.description;
}

}
