#include "zepatchfreedata.h"

#include "zeprojectdata.h"
#include "zerecordjson_p.h"

namespace zemo {

QJsonObject ZePatchFreeData::to_json() const
{
    QJsonObject object;
    object.insert(QStringLiteral("name"), name);
    object.insert(QStringLiteral("version"), version);
    object.insert(QStringLiteral("whatsnew"), whatsnew);
    object.insert(QStringLiteral("uuid"), recordjson::from_uuid(uuid));
    object.insert(QStringLiteral("mdxsum"), mdxsum);
    object.insert(QStringLiteral("datetime"), recordjson::from_datetime(datetime));
    object.insert(QStringLiteral("arch"), int(arch));
    object.insert(QStringLiteral("os_match"), os_match_set_to_json(os_match));
    object.insert(QStringLiteral("encrypted"), encrypted);
    object.insert(QStringLiteral("type"), int(type));
    object.insert(QStringLiteral("as"), int(as));
    object.insert(QStringLiteral("barrier"), barrier);
    return object;
}

bool ZePatchFreeData::from_json(const QJsonObject &object)
{
    if (object.isEmpty())
        return false;
    auto value = [&object](const char *key) { return object.value(QLatin1String(key)); };
    name = recordjson::text(value("name"));
    version = recordjson::text(value("version"));
    whatsnew = recordjson::text(value("whatsnew"));
    uuid = recordjson::uuid(value("uuid"));
    mdxsum = recordjson::text(value("mdxsum"));
    datetime = recordjson::datetime(value("datetime"));
    arch = recordjson::enumeration(value("arch"), ZeMetaType::AT_Any, ZeMetaType::AT_Other);
    encrypted = recordjson::flag(value("encrypted"), false);
    type = recordjson::enumeration(value("type"), ZeMetaType::BTT_SelfDecompressionComponentSet);
    as = recordjson::enumeration(value("as"), ZeMetaType::BAT_SecurityFixPatch);
    barrier = recordjson::flag(value("barrier"), false);
    return os_match_set_from_json(value("os_match"), os_match);
}

void ZePatchFreeData::assign_from_project(const ZeProjectData &project)
{
    name = project.name;
    version = project.version;
    whatsnew = project.whatsnew;
    uuid = project.uuid;
    datetime = project.datetime;
    arch = project.arch;
    os_match = project.os_match;
    mdxsum.clear();
    encrypted = !project.passwd.isEmpty();
}

bool ZePatchFreeData::operator==(const ZePatchFreeData &other) const
{
    return name == other.name && version == other.version && whatsnew == other.whatsnew && uuid == other.uuid
        && mdxsum == other.mdxsum && datetime == other.datetime && arch == other.arch && os_match == other.os_match
        && encrypted == other.encrypted && type == other.type && as == other.as && barrier == other.barrier;
}

}
