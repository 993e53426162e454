#ifndef APPCOMPONENTINFO_H
#define APPCOMPONENTINFO_H

#include <QIcon>
#include <QMetaType>
#include <QString>

namespace zemo {

// One software component as an about box lists it.
struct AppComponentInfo
{
    QIcon icon;
    QString name;
    QString version;
    bool installed = false;
};

}

Q_DECLARE_METATYPE(zemo::AppComponentInfo)

#endif
