#ifndef ZETASK_LOADPACKAGECHANGELOG_H
#define ZETASK_LOADPACKAGECHANGELOG_H

#include "zepackagefiletask.h"

#include <QScopedPointer>

namespace zemo {

// Reads the Debian change log of one ".deb" file for the authoring program: dpkg names the
// package and unpacks it into a private directory, and zcat opens its
// "usr/share/doc/<package>/changelog.Debian.gz". Construct it with the path, start it, and
// once its thread has finished read code() and changelog(); a package without a change log
// (or with an empty one) ends with 0 and an empty text.
class ZeTask_LoadPackageChangeLog : public ZePackageFileTask
{
    Q_OBJECT

public:
    explicit ZeTask_LoadPackageChangeLog(const QString &filepath, QObject *parent = nullptr);
    ~ZeTask_LoadPackageChangeLog() override;

    QString changelog() const;

protected:
    void run() override;

private:
    struct Private;
    QScopedPointer<Private> d;
};

}

#endif // ZETASK_LOADPACKAGECHANGELOG_H
