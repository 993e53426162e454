#ifndef FITTINGLOOKUPTABLES_H
#define FITTINGLOOKUPTABLES_H

#include "model/zepackagedata.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace zemo {

// Virtual name -> name of a package that provides it -> the version it is provided at (empty
// for a name provided without one, which meets only dependencies without a version, as dpkg
// has it). The authoring program's fitting keeps its providers so.
using ZeProvidedVersions = QHash<QString, QHash<QString, QString>>;

// Takes one provider's entry for a virtual name out of a by-name map of providers; a name
// left without providers goes.
template<typename T>
void remove_provider(QHash<QString, QHash<QString, T>> &providers, const QString &name, const QString &provider)
{
    const auto entry = providers.find(name);
    if (entry == providers.end())
        return;
    entry->remove(provider);
    if (entry->isEmpty())
        providers.erase(entry);
}

// One package environment of the dependency fitting (the installed system, the system with a
// patch's packages, the skipped packages...): the packages of each source, the instances that
// bear each name, and the packages that provide each virtual name. Instances are kept as dpkg
// keeps them: one per name, or one per architecture of a Multi-Arch: same package. A value
// whose maps are shared until written, so trial environments cost nothing until they differ.
// Filled and judged by zemo::ZeTask_Deb822DependencyFittingV2 (build_lookup_tables,
// check_relations).
struct FittingLookupTables
{
    QHash<QString, QSet<zemo::ZePackageData>> packages_by_source;
    // Name -> its instances.
    QHash<QString, QList<zemo::ZePackageData>> packages_by_name;
    // Virtual name -> instance name (Deb822MultiArch::instance_name) of a package that provides
    // it -> that package.
    QHash<QString, QHash<QString, zemo::ZePackageData>> provider_by_name;

    // The instances of the tables that dpkg takes away when it unpacks the package: the one it
    // takes the place of, and those it removes to make room (it conflicts with them and
    // replaces them).
    QList<zemo::ZePackageData> displaced_by(const zemo::ZePackageData &incoming) const;
    void enter(const zemo::ZePackageData &package);
    void remove(const zemo::ZePackageData &instance);
    // Every instance, name by name.
    QList<zemo::ZePackageData> instances() const;
};

}

#endif // FITTINGLOOKUPTABLES_H
