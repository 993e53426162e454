#include "zereinstallorder.h"

#include "deb822/deb822.h"
#include "deb822/deb822installer.h"
#include "deb822/zepackagestore.h"

#include <QMap>

#include <algorithm>

namespace zemo {

ZeReinstallOrder::ZeReinstallOrder(const QList<Package> &packages, const ZeDpkgStates &now)
    : m_packages(packages)
{
    for (const Package &package : packages)
        m_stages << stage_of(package.data, now.find(ZePackageStore::store_name(package.data)));
}

ZeReinstallOrder::Stage ZeReinstallOrder::stage_of(const ZePackageData &package, const ZeDpkgStates::State *now)
{
    if (!now || now->presence() == Deb822::Presence::Absent)
        return Stage::NotConfigured;
    if (Deb822Installer::compare_version(now->version, package.version) == 0)
        return Stage::AtVersion;
    if (!Deb822::has_reached(now->status, Deb822::State::HalfConfigured))
        return Stage::NotConfigured;
    // dpkg records a configuration as done only once the postinst and the triggers it awaits
    // have run: until then the instance passes for configured at the version before, while the
    // digests of its configuration files are already those of the version it was cut in.
    return Deb822Installer::compare_version(now->config_version, package.version) == 0 ? Stage::ConfiguredUnrecorded
                                                                                      : Stage::Configured;
}

QList<QList<int>> ZeReinstallOrder::sets() const
{
    QMap<QString, QList<int>> sets;
    for (int i = 0; i < m_packages.size(); ++i) {
        if (m_packages.at(i).data.multi_arch == QLatin1String("same"))
            sets[m_packages.at(i).data.name] << i;
    }
    return sets.values();
}

QList<int> ZeReinstallOrder::ordered(bool earliest_first) const
{
    QList<int> order;
    for (int i = 0; i < m_packages.size(); ++i)
        order << i;
    for (const QList<int> &places : sets()) {
        QList<int> members = places;
        std::stable_sort(members.begin(), members.end(), [this, earliest_first](int a, int b) {
            return earliest_first ? m_stages.at(a) < m_stages.at(b) : m_stages.at(a) > m_stages.at(b);
        });
        for (int i = 0; i < places.size(); ++i)
            order[places.at(i)] = members.at(i);
    }
    return order;
}

// An instance already at the version put back goes first: the others stand at another version,
// so dpkg writes the shared files without comparing them, and every instance after it is held
// to files that are the backup's by then. An instance whose configuration dpkg had begun but not
// recorded goes last: dpkg would take it for configured at the version put back and hold the
// next instance's configuration files to the digests it recorded, those of the other version.
QStringList ZeReinstallOrder::unpack_order() const
{
    QStringList archives;
    for (const int i : ordered(true))
        archives << m_packages.at(i).archive;
    return archives;
}

// dpkg takes a configuration file for the administrator's when it differs from the digest the
// instance being configured recorded: the instance that got furthest at the other version
// recorded the files now on the disk, so configured first it replaces them with the backup's,
// and the others find them in place.
// Whichever instance went first, dpkg would hold the next one to the digests the first recorded
// for the other version. Finishing the configuration makes dpkg record it, and it then holds the
// next one to the backup's own files.
QStringList ZeReinstallOrder::unfinished_configuration() const
{
    QStringList instances;
    for (const QList<int> &places : sets()) {
        if (std::all_of(places.cbegin(), places.cend(), [this](int i) { return m_stages.at(i) == Stage::ConfiguredUnrecorded; })) {
            for (const int i : places)
                instances << ZePackageStore::store_name(m_packages.at(i).data);
        }
    }
    return instances;
}

QStringList ZeReinstallOrder::configure_order(const QStringList &archives) const
{
    QStringList instances;
    for (const int i : ordered(false)) {
        if (archives.contains(m_packages.at(i).archive))
            instances << ZePackageStore::store_name(m_packages.at(i).data);
    }
    return instances;
}

}
