#ifndef ZEPROJECTDATA_H
#define ZEPROJECTDATA_H

#include "zebackupconfigdata.h"
#include "zegroupdata.h"
#include "zemetatype.h"
#include "zeosmatchdata.h"
#include "zepackagedata.h"

#include <QDateTime>
#include <QJsonObject>
#include <QMap>
#include <QSharedData>
#include <QString>
#include <QUuid>

namespace zemo {

// QSharedData forbids assignment, but a project record is assigned whole (a patch's full part
// from a loaded project); the target keeps its own reference count.
struct ZeAssignableSharedData : public QSharedData
{
    ZeAssignableSharedData() = default;
    ZeAssignableSharedData(const ZeAssignableSharedData &other) = default;
    ZeAssignableSharedData &operator=(const ZeAssignableSharedData &) { return *this; }
};

// The whole content of an authoring project and, identically, the protected data of a patch:
// metadata, installation policy, controller scripts, backup settings, OS rules, the system
// version entries, licences by locale, packages by checksum and groups by name. The authoring
// project shares it through a copy-on-write pointer; the loaded patch holds one as its full part.
//
// Its indented JSON text must be the same bytes for equal records in every process: a legacy
// patch's uuid is a digest of it.
struct ZeProjectData : public ZeAssignableSharedData
{
    QString name;
    QString version = QStringLiteral("1.0.0");
    QString whatsnew;
    QUuid uuid = QUuid::createUuid();
    QDateTime datetime = QDateTime::currentDateTime();
    ZeMetaType::ArchType arch = ZeMetaType::AT_Other;
    bool need_os_reboot = true;
    bool need_os_backup = true;
    bool rollback_support = true;
    bool allow_laptops_tobe_left_unplugged = true;
    bool allow_multiple_installations = false;
    bool generate_patchinfo_content = true;
    bool block_installation_on_unhealthy_environment = true;
    bool install_as_many_packages_as_possible = false;
    ZeMetaType::InstallMode install_mode = ZeMetaType::IM_OverwriteInstallation;
    QString passwd; // never logged or shown
    bool allow_user_to_view_report = true;
    QString script_enabling_controller;
    QString script_initialization_controller;
    QString script_pre_installation;
    QString script_post_installation;
    QString script_verification_controller;
    ZeOsMatchSet os_match;
    ZeBackupConfigData backup_config;
    QMap<QString, QString> sys_target_version;
    QMap<QString, QString> map_locale_license;
    QMap<QString, zemo::ZePackageData> map_md5sum_package;
    QMap<QString, zemo::ZeGroupData> map_name_group;

    // With skip_maps the package and group maps are left out.
    static QJsonObject to_json(const ZeProjectData &data, bool skip_maps = false);
    // Fills the record in place. False for an empty object, or for an OS rule, package or group
    // that cannot be read; the record is then partly filled and must not be used.
    static bool from_json(ZeProjectData &data, const QJsonObject &object);
    // The indented document of to_json with the maps: the project file and the legacy uuid's text.
    static QByteArray to_json_text(const ZeProjectData &data);

    bool operator==(const ZeProjectData &other) const;
    bool operator!=(const ZeProjectData &other) const { return !(*this == other); }
};

}

#endif
