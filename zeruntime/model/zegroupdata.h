#ifndef ZEGROUPDATA_H
#define ZEGROUPDATA_H

#include <QJsonObject>
#include <QMetaType>
#include <QSet>
#include <QString>
#include <QVariant>

namespace zemo {

// One selectable module of a patch: its texts, default selection, four controller scripts,
// the source packages that make it up (package checksums for a legacy patch) and its icon.
// verified, enabled and state exist only while a patch is loaded: the group-state check sets
// them, and they never reach JSON or equality.
struct ZeGroupData
{
    ZeGroupData();

    QString name;
    QString category;
    QString description;
    bool default_selected = true;
    QString script_enabling_controller;
    QString script_pre_installation;
    QString script_post_installation;
    QString script_verification_controller;
    QSet<QString> sources;
    // A QImage, never a QPixmap, so that groups can be made and copied in task threads; a
    // view converts it with value<QPixmap>(). Empty outside a GUI application.
    QVariant icon;
    bool verified = false;
    bool enabled = true;
    QString state;

    // Whether the group is still to act on here: it applies to this system (enabled) and is not
    // in place yet (not verified). Only such a group may be chosen for an installation.
    bool actionable() const { return enabled && !verified; }

    static QJsonObject to_json(const ZeGroupData &data);
    // All or nothing: false only for an empty object, and then the target is left as it was.
    // A read group has its runtime fields at their defaults.
    static bool from_json(const QJsonObject &object, ZeGroupData &data);

    bool operator==(const ZeGroupData &other) const;
    bool operator!=(const ZeGroupData &other) const { return !(*this == other); }
};

}

Q_DECLARE_METATYPE(zemo::ZeGroupData)

#endif
