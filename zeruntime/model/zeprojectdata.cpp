#include "zeprojectdata.h"

#include "zedefine.h"
#include "zerecordjson_p.h"

namespace zemo {

namespace {

QJsonObject texts_to_json(const QMap<QString, QString> &map)
{
    QJsonObject object;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

QMap<QString, QString> texts_from_json(const QJsonValue &value)
{
    QMap<QString, QString> map;
    const QJsonObject object = value.toObject();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        map.insert(it.key(), recordjson::text(it.value()));
    return map;
}

template<typename Record>
QJsonObject records_to_json(const QMap<QString, Record> &map)
{
    QJsonObject object;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        object.insert(it.key(), Record::to_json(it.value()));
    return object;
}

// Each entry stays under its JSON key, whatever the record itself says.
template<typename Record>
bool records_from_json(const QJsonValue &value, QMap<QString, Record> &map)
{
    map.clear();
    const QJsonObject object = value.toObject();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        Record record;
        if (!Record::from_json(it.value().toObject(), record))
            return false;
        map.insert(it.key(), record);
    }
    return true;
}

QString or_default(const QString &text, const QString &fallback)
{
    return text.isEmpty() ? fallback : text;
}

}

QJsonObject ZeProjectData::to_json(const ZeProjectData &data, bool skip_maps)
{
    const ZeDefine *define = ZeDefine::instance();
    QJsonObject object;
    object.insert(QStringLiteral("name"), or_default(data.name, define->default_patch_name()));
    object.insert(QStringLiteral("version"), or_default(data.version, define->default_patch_version()));
    object.insert(QStringLiteral("whatsnew"), or_default(data.whatsnew, define->default_patch_description()));
    object.insert(QStringLiteral("uuid"), recordjson::from_uuid(data.uuid));
    object.insert(QStringLiteral("datetime"), recordjson::from_datetime(data.datetime));
    object.insert(QStringLiteral("arch"), int(data.arch));
    object.insert(QStringLiteral("need_os_reboot"), data.need_os_reboot);
    object.insert(QStringLiteral("need_os_backup"), data.need_os_backup);
    object.insert(QStringLiteral("rollback_support"), data.rollback_support);
    object.insert(QStringLiteral("allow_laptops_tobe_left_unplugged"), data.allow_laptops_tobe_left_unplugged);
    object.insert(QStringLiteral("allow_multiple_installations"), data.allow_multiple_installations);
    object.insert(QStringLiteral("generate_patchinfo_content"), data.generate_patchinfo_content);
    object.insert(QStringLiteral("block_installation_on_unhealthy_environment"), data.block_installation_on_unhealthy_environment);
    object.insert(QStringLiteral("install_as_many_packages_as_possible"), data.install_as_many_packages_as_possible);
    object.insert(QStringLiteral("install_mode"), int(data.install_mode));
    object.insert(QStringLiteral("passwd"), data.passwd);
    object.insert(QStringLiteral("allow_user_to_view_report"), data.allow_user_to_view_report);
    object.insert(QStringLiteral("script_enabling_controller"), data.script_enabling_controller);
    object.insert(QStringLiteral("script_initialization_controller"), data.script_initialization_controller);
    object.insert(QStringLiteral("script_pre_installation"), data.script_pre_installation);
    object.insert(QStringLiteral("script_post_installation"), data.script_post_installation);
    object.insert(QStringLiteral("script_verification_controller"), data.script_verification_controller);
    object.insert(QStringLiteral("backup_config"), ZeBackupConfigData::to_json(data.backup_config));
    object.insert(QStringLiteral("os_match"), os_match_set_to_json(data.os_match));
    object.insert(QStringLiteral("sys_target_version"), texts_to_json(data.sys_target_version));
    object.insert(QStringLiteral("map_locale_license"), texts_to_json(data.map_locale_license));
    if (!skip_maps) {
        object.insert(QStringLiteral("map_md5sum_package"), records_to_json(data.map_md5sum_package));
        object.insert(QStringLiteral("map_name_group"), records_to_json(data.map_name_group));
    }
    return object;
}

QByteArray ZeProjectData::to_json_text(const ZeProjectData &data)
{
    return recordjson::indented(to_json(data));
}

bool ZeProjectData::from_json(ZeProjectData &data, const QJsonObject &object)
{
    if (object.isEmpty())
        return false;
    auto value = [&object](const char *key) { return object.value(QLatin1String(key)); };
    data.name = recordjson::text(value("name"));
    data.version = recordjson::text(value("version"));
    data.whatsnew = recordjson::text(value("whatsnew"));
    data.uuid = recordjson::uuid(value("uuid"));
    data.datetime = recordjson::datetime(value("datetime"));
    data.arch = recordjson::enumeration(value("arch"), ZeMetaType::AT_Other);
    data.need_os_reboot = recordjson::flag(value("need_os_reboot"), true);
    data.need_os_backup = recordjson::flag(value("need_os_backup"), true);
    data.rollback_support = recordjson::flag(value("rollback_support"), true);
    data.allow_laptops_tobe_left_unplugged = recordjson::flag(value("allow_laptops_tobe_left_unplugged"), true);
    data.allow_multiple_installations = recordjson::flag(value("allow_multiple_installations"), false);
    data.generate_patchinfo_content = recordjson::flag(value("generate_patchinfo_content"), true);
    data.block_installation_on_unhealthy_environment = recordjson::flag(value("block_installation_on_unhealthy_environment"), true);
    data.install_as_many_packages_as_possible = recordjson::flag(value("install_as_many_packages_as_possible"), false);
    data.install_mode = recordjson::enumeration(value("install_mode"), ZeMetaType::IM_OverwriteInstallation);
    data.passwd = recordjson::text(value("passwd"));
    data.allow_user_to_view_report = recordjson::flag(value("allow_user_to_view_report"), true);
    data.script_enabling_controller = recordjson::text(value("script_enabling_controller"));
    data.script_initialization_controller = recordjson::text(value("script_initialization_controller"));
    data.script_pre_installation = recordjson::text(value("script_pre_installation"));
    data.script_post_installation = recordjson::text(value("script_post_installation"));
    data.script_verification_controller = recordjson::text(value("script_verification_controller"));
    ZeBackupConfigData::from_json(value("backup_config").toObject(), data.backup_config);
    if (!os_match_set_from_json(value("os_match"), data.os_match))
        return false;
    data.sys_target_version = texts_from_json(value("sys_target_version"));
    data.map_locale_license = texts_from_json(value("map_locale_license"));
    return records_from_json(value("map_md5sum_package"), data.map_md5sum_package)
        && records_from_json(value("map_name_group"), data.map_name_group);
}

bool ZeProjectData::operator==(const ZeProjectData &other) const
{
    return name == other.name && version == other.version && whatsnew == other.whatsnew && uuid == other.uuid
        && datetime == other.datetime && arch == other.arch && need_os_reboot == other.need_os_reboot
        && need_os_backup == other.need_os_backup && rollback_support == other.rollback_support
        && allow_laptops_tobe_left_unplugged == other.allow_laptops_tobe_left_unplugged
        && allow_multiple_installations == other.allow_multiple_installations
        && generate_patchinfo_content == other.generate_patchinfo_content
        && block_installation_on_unhealthy_environment == other.block_installation_on_unhealthy_environment
        && install_as_many_packages_as_possible == other.install_as_many_packages_as_possible
        && install_mode == other.install_mode && passwd == other.passwd
        && allow_user_to_view_report == other.allow_user_to_view_report
        && script_enabling_controller == other.script_enabling_controller
        && script_initialization_controller == other.script_initialization_controller
        && script_pre_installation == other.script_pre_installation
        && script_post_installation == other.script_post_installation
        && script_verification_controller == other.script_verification_controller && os_match == other.os_match
        && backup_config == other.backup_config && sys_target_version == other.sys_target_version
        && map_locale_license == other.map_locale_license && map_md5sum_package == other.map_md5sum_package
        && map_name_group == other.map_name_group;
}

}
