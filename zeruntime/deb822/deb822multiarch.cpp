#include "deb822multiarch.h"

#include "deb822.h"
#include "deb822installer.h"
#include "zedefine.h"

namespace zemo {

namespace {

const QLatin1String kSame("same");
const QLatin1String kForeign("foreign");
const QLatin1String kAllowed("allowed");

// dpkg weighs a package of architecture "all" as one of the native architecture.
ZeMetaType::ArchType effective(ZeMetaType::ArchType arch)
{
    return arch == ZeMetaType::AT_Any ? Deb822MultiArch::native_architecture() : arch;
}

ZeMetaType::ArchType named_architecture(const QString &name)
{
    if (name == QLatin1String("native"))
        return Deb822MultiArch::native_architecture();
    return ZeDefine::instance()->arch_type_from_string(name);
}

}

ZeMetaType::ArchType Deb822MultiArch::native_architecture()
{
    static const ZeMetaType::ArchType native = ZeDefine::instance()->arch_type_from_string(Deb822::native_architecture());
    return native;
}

QString Deb822MultiArch::instance_name(const ZePackageData &package)
{
    return instance_name(package.name, ZeDefine::instance()->arch_type_name(package.arch));
}

QString Deb822MultiArch::instance_name(const QString &name, const QString &architecture)
{
    return architecture.isEmpty() ? name : name + QLatin1Char(':') + architecture;
}

bool Deb822MultiArch::takes_place_of(const ZePackageData &incoming, const ZePackageData &installed)
{
    return incoming.name == installed.name
           && (incoming.arch == installed.arch || incoming.multi_arch != kSame || installed.multi_arch != kSame);
}

bool Deb822MultiArch::architecture_fits(const ZeLimitData &term, Relation relation, const ZePackageData &owner,
                                        const ZePackageData &candidate)
{
    if (term.architecture.isEmpty())
        return relation == Relation::Conflict || candidate.multi_arch == kForeign
               || effective(candidate.arch) == effective(owner.arch);
    if (term.architecture == QLatin1String("any"))
        return relation == Relation::Conflict || candidate.multi_arch == kAllowed;
    return effective(candidate.arch) == effective(named_architecture(term.architecture));
}

bool Deb822MultiArch::bears(const ZeLimitData &term, Relation relation, const ZePackageData &owner, const ZePackageData &candidate)
{
    if (!architecture_fits(term, relation, owner, candidate))
        return false;
    if (candidate.name == term.package_name)
        return Deb822Installer::check_version(candidate.version, term.limit_version, term.limit_type);
    for (const QList<ZeLimitData> &group : candidate.provides) {
        for (const ZeLimitData &provided : group) {
            if (provided.package_name == term.package_name
                && Deb822Installer::check_version(provided.limit_version, term.limit_version, term.limit_type))
                return true;
        }
    }
    return false;
}

bool Deb822MultiArch::hits(const ZeRelationList &relations, const ZePackageData &owner, const ZePackageData &candidate)
{
    if (candidate.name == owner.name)
        return false;
    for (const QList<ZeLimitData> &group : relations) {
        for (const ZeLimitData &term : group) {
            if (bears(term, Relation::Conflict, owner, candidate))
                return true;
        }
    }
    return false;
}

bool Deb822MultiArch::replaces(const ZePackageData &incoming, const ZePackageData &installed)
{
    // dpkg takes no virtual name in Replaces for the package it names.
    if (incoming.name == installed.name)
        return false;
    for (const QList<ZeLimitData> &group : incoming.depends_replaces) {
        for (const ZeLimitData &term : group) {
            if (term.package_name == installed.name && architecture_fits(term, Relation::Conflict, incoming, installed)
                && Deb822Installer::check_version(installed.version, term.limit_version, term.limit_type))
                return true;
        }
    }
    return false;
}

bool Deb822MultiArch::removes_on_unpack(const ZePackageData &incoming, const ZePackageData &installed, int installed_instances)
{
    // dpkg removes one instance at most: with more of the name installed it refuses the unpack
    // ("conflicting packages"). An essential or protected one stays, as apt keeps it.
    if (installed.kept_installed() || installed_instances != 1 || !replaces(incoming, installed))
        return false;
    return hits(incoming.depends_conflicts, incoming, installed) || hits(installed.depends_conflicts, installed, incoming);
}

}
