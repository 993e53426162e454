#ifndef ZECONFIGTEMPLATEDATA_H
#define ZECONFIGTEMPLATEDATA_H

#include "zemetatype.h"

#include <QJsonObject>
#include <QString>

namespace zemo {

// One debconf question of a package with the answer given to it in advance; the installation
// hands the answers of all packages to its debconf front end as preset answers.
struct ZeConfigTemplateData
{
    QString config;
    ZeMetaType::TemplateType type = ZeMetaType::TTT_String;
    QString value;
    QString description;

    static QJsonObject to_json(const ZeConfigTemplateData &data);
    // False only for an empty object, and then the target is left as it was.
    static bool from_json(const QJsonObject &object, ZeConfigTemplateData &data);

    bool operator==(const ZeConfigTemplateData &other) const;
    bool operator!=(const ZeConfigTemplateData &other) const { return !(*this == other); }
};

}

#endif
