#ifndef ZEPACKAGESTORE_H
#define ZEPACKAGESTORE_H

#include "model/zepackagedata.h"

#include <QList>
#include <QString>

namespace zemo {

class ZeTask;

// What the package store of a backup keeps of an installation, one entry per package instance
// (dpkg keeps a Multi-Arch: same package once per architecture): each installed instance the
// installation changes or removes, rebuilt by the packer as it is, and each instance it adds,
// listed for a restore to purge. Both go by the instance's store name, "name:arch", which
// dpkg, dpkg-query and dpkg-repack take for exactly that instance. Stores written by earlier
// versions list packages by their name alone, which stands for every instance of the name.
//
//     const ZePackageStore::Contents contents = ZePackageStore::plan(installed, incoming, removed);
//     ... the packer rebuilds ZePackageStore::store_name(instance) of each replaced instance ...
//     const QStringList lacking = ZePackageStore::lacking(task, directory, contents.replaced);
class ZePackageStore
{
public:
    ZePackageStore() = delete;

    struct Contents
    {
        // Installed instances, as the reading of the system has them.
        QList<ZePackageData> replaced;
        // Incoming packages that are an instance the system does not have.
        QList<ZePackageData> added;
    };

    // What the store keeps when the incoming packages are installed over the installed ones
    // (records not marked valid count as neither) and the removed ones go besides.
    static Contents plan(const QList<ZePackageData> &installed, const QList<ZePackageData> &incoming,
                         const QList<ZePackageData> &removed);
    // "name:arch"; the name alone for an architecture the definitions have no name for.
    static QString store_name(const ZePackageData &instance);
    // Whether a name of a store (a store name, or the name alone) stands for the instance of
    // that store name.
    static bool names_instance(const QString &stored, const QString &instance);
    // The store names of the promised instances whose package the directory does not hold
    // whole: a package file named as dpkg-deb names it that dpkg-deb reads to its end. The
    // task's interruption ends the reading; what is left unread counts as lacking.
    static QStringList lacking(ZeTask *task, const QString &directory, const QList<ZePackageData> &promised);
};

}

#endif // ZEPACKAGESTORE_H
