#ifndef APPCOMPANYLINKINFO_H
#define APPCOMPANYLINKINFO_H

#include <QIcon>
#include <QMetaType>
#include <QString>
#include <QUrl>

namespace zemo {

// One of the maker's addresses as an about box links to it.
struct AppCompanyLinkInfo
{
    QIcon icon;
    QString name;
    QUrl url;
};

}

Q_DECLARE_METATYPE(zemo::AppCompanyLinkInfo)

#endif
