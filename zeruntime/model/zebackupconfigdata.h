#ifndef ZEBACKUPCONFIGDATA_H
#define ZEBACKUPCONFIGDATA_H

#include "zemetatype.h"

#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QString>

namespace zemo {

// The backup settings of a project: where the OS backup goes, how much of the system it takes,
// what the user may change, and the extra paths and packages it covers.
struct ZeBackupConfigData
{
    ZeBackupConfigData();

    QString default_savepath;
    QString alternate_savepath;
    ZeMetaType::BackupStrategy strategy = ZeMetaType::BS_Full;
    bool allow_user_change_backup_location = true;
    bool cleanup_outdate_backups_after_installation = true;
    bool enabling_alternate_backup_location = false;
    bool allow_user_skip_backup_process = true;
    QMap<QString, bool> extra_filepath; // true includes the path, false excludes it
    QSet<QString> extra_packages;

    static QJsonObject to_json(const ZeBackupConfigData &data);
    // Never fails, not even on an empty object: missing keys take the defaults.
    static bool from_json(const QJsonObject &object, ZeBackupConfigData &data);

    bool operator==(const ZeBackupConfigData &other) const;
    bool operator!=(const ZeBackupConfigData &other) const { return !(*this == other); }
};

}

#endif
