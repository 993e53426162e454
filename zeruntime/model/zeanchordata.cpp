#include "zeanchordata.h"

#include "zerecordjson_p.h"

#include <QJsonArray>
#include <QJsonValue>

namespace zemo {

namespace {
const QString key_name = QStringLiteral("_name");
const QString key_ostype = QStringLiteral("_ostype");
const QString key_arch = QStringLiteral("_arch");
const QString key_platforms = QStringLiteral("_platforms");
const QString key_distid = QStringLiteral("_distid");
const QString key_buildid = QStringLiteral("_buildid");
const QString key_kernel = QStringLiteral("_kernel");
const QString key_cmdline = QStringLiteral("_cmdline");
const QString key_patchinfo = QStringLiteral("_patchinfo");
const QString key_oslive = QStringLiteral("_oslive");
const QString key_pdp = QStringLiteral("_pdp");
const QString key_backup_partition_ready = QStringLiteral("_backup_partition_ready");
const QString key_package_list = QStringLiteral("_package_list");
}

QJsonObject ZeAnchorData::to_json(const ZeAnchorData &data)
{
    QJsonArray patchinfo;
    for (const zemo::ZeHistoryUnitData &unit : data.patchinfo)
        patchinfo.append(zemo::history_unit_to_text(unit));
    QJsonArray packages;
    for (const zemo::ZePackageData &package : data.package_list)
        packages.append(zemo::ZePackageData::to_json(package));

    return QJsonObject {
        { key_name, data.name },
        { key_ostype, static_cast<int>(data.ostype) },
        { key_arch, static_cast<int>(data.arch) },
        { key_platforms, static_cast<int>(data.platforms) },
        { key_distid, data.distid },
        { key_buildid, data.buildid },
        { key_kernel, data.kernel },
        { key_cmdline, data.cmdline },
        { key_patchinfo, patchinfo },
        { key_oslive, data.oslive },
        { key_pdp, data.pdp },
        { key_backup_partition_ready, data.backup_partition_ready },
        { key_package_list, packages },
    };
}

bool ZeAnchorData::from_json(const QJsonObject &object, ZeAnchorData &data)
{
    if (object.isEmpty())
        return false;

    ZeAnchorData read;
    read.name = object.value(key_name).toString();
    read.ostype = zemo::recordjson::enumeration(object.value(key_ostype), ZeMetaType::OST_Any);
    read.arch = zemo::recordjson::enumeration(object.value(key_arch), ZeMetaType::AT_Any);
    read.platforms = ZeMetaType::PackagePlatforms(object.value(key_platforms).toInt(0));
    read.distid = object.value(key_distid).toString();
    read.buildid = object.value(key_buildid).toString();
    read.kernel = object.value(key_kernel).toString();
    read.cmdline = object.value(key_cmdline).toString();
    read.oslive = object.value(key_oslive).toBool(false);
    read.pdp = object.value(key_pdp).toBool(false);
    read.backup_partition_ready = object.value(key_backup_partition_ready).toBool(false);

    const QJsonArray patchinfo = object.value(key_patchinfo).toArray();
    for (const QJsonValue &value : patchinfo) {
        zemo::ZeHistoryUnitData unit;
        zemo::history_unit_from_text(unit, value.toString());
        read.patchinfo.append(unit);
    }
    const QJsonArray packages = object.value(key_package_list).toArray();
    for (const QJsonValue &value : packages) {
        zemo::ZePackageData package;
        if (!zemo::ZePackageData::from_json(value.toObject(), package))
            return false;
        read.package_list.append(package);
    }

    data = read;
    return true;
}

bool ZeAnchorData::operator==(const ZeAnchorData &other) const
{
    return name == other.name && ostype == other.ostype && arch == other.arch && platforms == other.platforms
        && distid == other.distid && buildid == other.buildid && kernel == other.kernel && cmdline == other.cmdline
        && oslive == other.oslive && pdp == other.pdp && backup_partition_ready == other.backup_partition_ready
        && package_list == other.package_list && patchinfo == other.patchinfo;
}

}
