#ifndef DEB822MULTIARCH_H
#define DEB822MULTIARCH_H

#include "model/zelimitdata.h"
#include "model/zepackagedata.h"
#include "zemetatype.h"

#include <QString>

namespace zemo {

// dpkg's rules for a package installed for several architectures at once, asked wherever the
// installer reasons about packages: which installed instance a new package takes the place of,
// which instances meet or hit a relation ("pkg", "pkg:any", "pkg:i386"), and which installed
// package dpkg removes to make room for a new one. Static and stateless:
//
//     if (Deb822MultiArch::bears(term, Deb822MultiArch::Relation::Dependency, owner, candidate)) ...
class Deb822MultiArch
{
public:
    Deb822MultiArch() = delete;

    // Depends and Pre-Depends look for an instance of the depending package's architecture;
    // Conflicts, Breaks and Replaces without an architecture hit every instance.
    enum class Relation { Dependency, Conflict };

    static ZeMetaType::ArchType native_architecture();
    // The package as dpkg names an installed instance: "name:arch", or the bare name for an
    // architecture the definitions have no name for.
    static QString instance_name(const ZePackageData &package);
    // The same from the name and the architecture as dpkg's records write them.
    static QString instance_name(const QString &name, const QString &architecture);
    // Whether the incoming package, once unpacked, stands where the installed one stood: the
    // same name, and the same architecture unless either of them is not Multi-Arch: same
    // (dpkg then cross-grades).
    static bool takes_place_of(const ZePackageData &incoming, const ZePackageData &installed);
    // Whether the candidate's architecture lets it meet (or, for a conflict, hit) the term of
    // the owner's relation: a package of the owner's architecture (architecture "all" counts as
    // the native one) or a Multi-Arch: foreign one for a plain name, a Multi-Arch: allowed one
    // for "pkg:any", one of the architecture named for "pkg:ARCH".
    static bool architecture_fits(const ZeLimitData &term, Relation relation, const ZePackageData &owner,
                                  const ZePackageData &candidate);
    // Whether the candidate meets the term: by its own name and version, or by a name it
    // provides at a version the term takes (a name provided without a version meets only terms
    // without one), its architecture fitting.
    static bool bears(const ZeLimitData &term, Relation relation, const ZePackageData &owner, const ZePackageData &candidate);
    // Whether some or-group of the owner's relation list names the candidate, another package
    // than the owner (a package never conflicts with its own name, on any architecture).
    static bool hits(const ZeRelationList &relations, const ZePackageData &owner, const ZePackageData &candidate);
    // Whether the incoming package's Replaces names the installed one by its own name, at its
    // architecture and version: dpkg lets the incoming one take over the installed one's files,
    // and the installed one disappears once it has none left.
    static bool replaces(const ZePackageData &incoming, const ZePackageData &installed);
    // Whether dpkg removes the installed package while it unpacks the incoming one: the two
    // conflict (either way round), the incoming one replaces the installed one, and that is the
    // only instance of its name installed (installed_instances counts them); never for a package
    // kept installed (ZePackageData::kept_installed), whose conflict the installer leaves
    // standing.
    static bool removes_on_unpack(const ZePackageData &incoming, const ZePackageData &installed, int installed_instances);
};

}

#endif // DEB822MULTIARCH_H
