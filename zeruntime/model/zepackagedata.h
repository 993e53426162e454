#ifndef ZEPACKAGEDATA_H
#define ZEPACKAGEDATA_H

#include "zeconfigtemplatedata.h"
#include "zelimitdata.h"
#include "zemetatype.h"

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QSet>
#include <QString>
#include <QStringList>

namespace zemo {

// A relationship field: the or-groups are all required, the terms of one or-group are
// alternatives ("a (>= 1) | b, c" is [[a >= 1, b], [c]]).
using ZeRelationList = QList<QList<ZeLimitData>>;

// One Debian package as the system knows it: file name and checksum, control fields, the ten
// relationship fields, sizes, file list, change log, debconf templates and preset answers,
// feature tags and the force flag. Filled by the dpkg status and .deb readers, kept by the
// system snapshot and, keyed by checksum, by the project record.
struct ZePackageData
{
    QString filename;
    bool valid = false;
    ZeMetaType::PackagePlatform platform = ZeMetaType::PP_Dpkg;
    QString name;
    QString source;
    QString version;
    ZeMetaType::ArchType arch = ZeMetaType::AT_Other;
    // The Multi-Arch field lower-cased ("same", "foreign", "allowed"), empty for "no".
    QString multi_arch;
    bool essential = false;
    // The Protected field says yes. Not in a patch's record: read from dpkg's status and from
    // the package file.
    bool is_protected = false;
    QString maintainer;
    QString section;
    ZeMetaType::PriorityType priority = ZeMetaType::PT_Optional;
    QString homepage;
    QString description;
    QString description_short;
    QString md5sum; // upper-case hexadecimal; the package's key in a project
    double size = 0; // KiB
    double size_installed = 0; // KiB
    QStringList filelist;
    // In the order of Deb822DependencyType.
    ZeRelationList depends;
    ZeRelationList depends_pre;
    ZeRelationList depends_suggests;
    ZeRelationList depends_recommends;
    ZeRelationList depends_enhances;
    ZeRelationList depends_conflicts;
    ZeRelationList depends_replaces;
    ZeRelationList depends_obsoletes;
    ZeRelationList depends_breaks;
    ZeRelationList provides;
    QString changelog;
    QString templates;
    QList<ZeConfigTemplateData> config;
    QSet<ZeMetaType::Deb822FeatureTag> tags;
    bool force_installation = false;

    static QJsonObject to_json(const ZePackageData &data);
    // All or nothing: false for an empty object or an unreadable relationship term or
    // template entry, and then the target is left as it was.
    static bool from_json(const QJsonObject &object, ZePackageData &data);

    // Essential or Protected: apt never removes such a package unless told to, though dpkg
    // removes it when it unpacks one that conflicts with it and replaces it. Such a conflict is
    // not cleared.
    bool kept_installed() const { return essential || is_protected; }

    // The package lists' filter: only_invalid keeps the packages whose file could not be
    // read, only_forced those marked for forced installation; neither keeps every package.
    bool passes_filter(bool only_invalid, bool only_forced) const;

    bool operator==(const ZePackageData &other) const;
    bool operator!=(const ZePackageData &other) const { return !(*this == other); }
};

// Hash of the fields that tell packages apart (name, version, architecture, checksum), so
// equal records hash alike.
uint qHash(const ZePackageData &data, uint seed = 0);

}

Q_DECLARE_METATYPE(zemo::ZePackageData)

#endif
