#ifndef ZEREINSTALLORDER_H
#define ZEREINSTALLORDER_H

#include "deb822/zedpkgstates.h"
#include "model/zepackagedata.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zemo {

// The order in which a way back gives dpkg the packages it puts back: one dpkg run unpacks them
// all, a second configures them. dpkg moves the instances of a Multi-Arch: same package only in
// step: it configures none of them before all are unpacked at one version, and once all the
// others stand at the version being unpacked it holds the last one's shared files to theirs.
// Wherever an installation was cut, the instances of such a set are ordered from what dpkg
// shows of each; packages of other names keep the order they were given in, and the instances
// of a set only trade places among themselves.
//
//     const ZeReinstallOrder order(packages, states_now);
//     dpkg --configure ... order.unfinished_configuration(), then the order anew, when any
//     dpkg --unpack ... order.unpack_order()        (archives)
//     dpkg --configure ... order.configure_order()  (instance names)
class ZeReinstallOrder
{
public:
    struct Package
    {
        // As it is handed to dpkg.
        QString archive;
        // Read from the archive: its name, architecture, version and Multi-Arch.
        ZePackageData data;
    };

    ZeReinstallOrder(const QList<Package> &packages, const ZeDpkgStates &now);

    QStringList unpack_order() const;
    // The instances of the archives given, as dpkg takes them.
    QStringList configure_order(const QStringList &archives) const;
    // The instances of each set that dpkg cannot put back as they are: it began to configure
    // every one of them at another version and recorded none of these configurations. Once it
    // finished them, the order is to be taken anew.
    QStringList unfinished_configuration() const;

private:
    // How far dpkg got with an instance when it stands at another version than its package's.
    enum class Stage { AtVersion, NotConfigured, Configured, ConfiguredUnrecorded };

    static Stage stage_of(const ZePackageData &package, const ZeDpkgStates::State *now);
    // The packages in the given order, each set's instances in its places ordered by stage,
    // earliest first or last.
    QList<int> ordered(bool earliest_first) const;
    // The places of the instances of each Multi-Arch: same package.
    QList<QList<int>> sets() const;

    QList<Package> m_packages;
    QList<Stage> m_stages;
};

}

#endif // ZEREINSTALLORDER_H
