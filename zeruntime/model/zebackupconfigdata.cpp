#include "zebackupconfigdata.h"

#include "zedefine.h"
#include "zerecordjson_p.h"

namespace zemo {

ZeBackupConfigData::ZeBackupConfigData()
    : default_savepath(ZeDefine::instance()->default_backup_savepath())
    , alternate_savepath(ZeDefine::instance()->alternate_backup_savepath())
{
}

QJsonObject ZeBackupConfigData::to_json(const ZeBackupConfigData &data)
{
    QJsonObject object;
    object.insert(QStringLiteral("default_savepath"), data.default_savepath);
    object.insert(QStringLiteral("alternate_savepath"), data.alternate_savepath);
    object.insert(QStringLiteral("strategy"), int(data.strategy));
    object.insert(QStringLiteral("allow_user_change_backup_location"), data.allow_user_change_backup_location);
    object.insert(QStringLiteral("cleanup_outdate_backups_after_installation"), data.cleanup_outdate_backups_after_installation);
    object.insert(QStringLiteral("enabling_alternate_backup_location"), data.enabling_alternate_backup_location);
    object.insert(QStringLiteral("allow_user_skip_backup_process"), data.allow_user_skip_backup_process);
    QJsonObject paths;
    for (auto it = data.extra_filepath.constBegin(); it != data.extra_filepath.constEnd(); ++it)
        paths.insert(it.key(), it.value());
    object.insert(QStringLiteral("extra_filepath"), paths);
    object.insert(QStringLiteral("extra_packages"), recordjson::sorted_texts(data.extra_packages));
    return object;
}

bool ZeBackupConfigData::from_json(const QJsonObject &object, ZeBackupConfigData &data)
{
    auto value = [&object](const char *key) { return object.value(QLatin1String(key)); };
    ZeBackupConfigData read;
    if (value("default_savepath").isString())
        read.default_savepath = value("default_savepath").toString();
    if (value("alternate_savepath").isString())
        read.alternate_savepath = value("alternate_savepath").toString();
    read.strategy = recordjson::enumeration(value("strategy"), ZeMetaType::BS_Full);
    read.allow_user_change_backup_location = recordjson::flag(value("allow_user_change_backup_location"), true);
    read.cleanup_outdate_backups_after_installation = recordjson::flag(value("cleanup_outdate_backups_after_installation"), true);
    read.enabling_alternate_backup_location = recordjson::flag(value("enabling_alternate_backup_location"), false);
    read.allow_user_skip_backup_process = recordjson::flag(value("allow_user_skip_backup_process"), true);
    const QJsonObject paths = value("extra_filepath").toObject();
    for (auto it = paths.constBegin(); it != paths.constEnd(); ++it)
        read.extra_filepath.insert(it.key(), recordjson::flag(it.value(), false));
    read.extra_packages = recordjson::text_set(value("extra_packages"));
    data = read;
    return true;
}

bool ZeBackupConfigData::operator==(const ZeBackupConfigData &other) const
{
    return default_savepath == other.default_savepath && alternate_savepath == other.alternate_savepath
        && strategy == other.strategy && allow_user_change_backup_location == other.allow_user_change_backup_location
        && cleanup_outdate_backups_after_installation == other.cleanup_outdate_backups_after_installation
        && enabling_alternate_backup_location == other.enabling_alternate_backup_location
        && allow_user_skip_backup_process == other.allow_user_skip_backup_process
        && extra_filepath == other.extra_filepath && extra_packages == other.extra_packages;
}

}
