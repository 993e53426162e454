#include "fittinglookuptables.h"

#include "deb822/deb822multiarch.h"

namespace zemo {

QList<ZePackageData> FittingLookupTables::displaced_by(const ZePackageData &incoming) const
{
    QList<ZePackageData> displaced;
    for (const ZePackageData &instance : packages_by_name.value(incoming.name)) {
        if (Deb822MultiArch::takes_place_of(incoming, instance))
            displaced << instance;
    }
    // dpkg removes only a package that Replaces names by its own name.
    for (const QList<ZeLimitData> &group : incoming.depends_replaces) {
        for (const ZeLimitData &term : group) {
            const QList<ZePackageData> named = packages_by_name.value(term.package_name);
            for (const ZePackageData &instance : named) {
                if (!displaced.contains(instance) && Deb822MultiArch::removes_on_unpack(incoming, instance, named.size()))
                    displaced << instance;
            }
        }
    }
    return displaced;
}

void FittingLookupTables::enter(const ZePackageData &package)
{
    // A later package of the same name and architecture replaces an earlier one.
    for (const ZePackageData &other : packages_by_name.value(package.name)) {
        if (other.arch == package.arch)
            remove(other);
    }
    packages_by_source[package.source].insert(package);
    packages_by_name[package.name] << package;
    const QString instance = Deb822MultiArch::instance_name(package);
    for (const QList<ZeLimitData> &group : package.provides) {
        for (const ZeLimitData &term : group)
            provider_by_name[term.package_name].insert(instance, package);
    }
}

void FittingLookupTables::remove(const ZePackageData &instance)
{
    const QString name = Deb822MultiArch::instance_name(instance);
    for (const QList<ZeLimitData> &group : instance.provides) {
        for (const ZeLimitData &term : group)
            remove_provider(provider_by_name, term.package_name, name);
    }
    const auto named = packages_by_name.find(instance.name);
    if (named != packages_by_name.end()) {
        named->removeAll(instance);
        if (named->isEmpty())
            packages_by_name.erase(named);
    }
    const auto source = packages_by_source.find(instance.source);
    if (source != packages_by_source.end())
        source->remove(instance);
}

QList<ZePackageData> FittingLookupTables::instances() const
{
    QList<ZePackageData> all;
    for (const QList<ZePackageData> &named : packages_by_name)
        all << named;
    return all;
}

}
