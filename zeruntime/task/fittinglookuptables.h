#ifndef FITTINGLOOKUPTABLES_H
#define FITTINGLOOKUPTABLES_H

#include "zepackagedata.h"

#include <QHash>
#include <QSet>
#include <QString>

namespace zemo {

// One package environment of the dependency fitting (the installed system, the system with a
// patch's packages, the skipped packages...): the packages of each source, the package that
// bears each name, and the package and version that provide each virtual name (an empty
// version for a name provided without one, which meets only dependencies without a version,
// as dpkg has it). A value whose
// maps are shared until written, so trial environments cost nothing until they differ. Filled
// and judged by zemo::ZeTask_Deb822DependencyFittingV2 (build_lookup_tables, check_relations).
struct FittingLookupTables
{
    QHash<QString, QSet<zemo::ZePackageData>> packages_by_source;
    QHash<QString, zemo::ZePackageData> package_by_name;
    QHash<QString, zemo::ZePackageData> provider_by_name;
    QHash<QString, QString> provided_version_by_name;
};

}

#endif // FITTINGLOOKUPTABLES_H
