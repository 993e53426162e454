#ifndef FITTINGLOOKUPTABLES_H
#define FITTINGLOOKUPTABLES_H

#include "zepackagedata.h"

#include <QHash>
#include <QSet>
#include <QString>

namespace zemo {

// Virtual name -> name of a package that provides it -> the version it is provided at (empty
// for a name provided without one, which meets only dependencies without a version, as dpkg
// has it). A name may have several providers, and a dependency on it is met when any of them
// meets it.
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
// patch's packages, the skipped packages...): the packages of each source, the package that
// bears each name, and the packages that provide each virtual name, with the version each
// provides it at. A value whose maps are shared until written, so trial environments cost
// nothing until they differ. Filled and judged by zemo::ZeTask_Deb822DependencyFittingV2
// (build_lookup_tables, check_relations).
struct FittingLookupTables
{
    QHash<QString, QSet<zemo::ZePackageData>> packages_by_source;
    QHash<QString, zemo::ZePackageData> package_by_name;
    // Virtual name -> name of a package that provides it -> that package.
    QHash<QString, QHash<QString, zemo::ZePackageData>> provider_by_name;
    ZeProvidedVersions provided_version_by_name;
};

}

#endif // FITTINGLOOKUPTABLES_H
