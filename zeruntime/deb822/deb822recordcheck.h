#ifndef DEB822RECORDCHECK_H
#define DEB822RECORDCHECK_H

#include "model/zepackagedata.h"

#include <QString>

namespace zemo {

// A patch's record of a package held against the package file's own control data. The record
// is what the patch says, for display: it lacks Multi-Arch and Protected, and its relations have
// lost the qualifiers that name any architecture or the native one, so what dpkg acts on is
// taken from the package. Where the record says otherwise on what it can say, the patch is not
// the one its author built. Static and stateless:
//
//     const QString differs = Deb822RecordCheck::disagreement(record, control.package);
//     if (differs.isEmpty())
//         package = Deb822RecordCheck::as_the_package_says(record, control.package);
class Deb822RecordCheck
{
public:
    Deb822RecordCheck() = delete;

    // The first field on which the record says otherwise than the package, in the user's words
    // with both values; empty when they agree. A relation term of the record without a qualifier
    // agrees with the package's term of any qualifier.
    static QString disagreement(const ZePackageData &record, const ZePackageData &package);
    // The record with what dpkg acts on taken from the package: name, version, architecture,
    // Multi-Arch, Essential, Protected and the relations of the kinds dpkg weighs.
    static ZePackageData as_the_package_says(const ZePackageData &record, const ZePackageData &package);
    // A relation list as a control file writes it: "a:any (>= 1) | b, c".
    static QString relation_text(const ZeRelationList &relations);
};

}

#endif // DEB822RECORDCHECK_H
