#include "deb822recordcheck.h"

#include "deb822.h"
#include "zedefine.h"

#include <QCoreApplication>

#include <iterator>

namespace zemo {

namespace {

struct ActedOnField
{
    QLatin1String name;
    ZeRelationList ZePackageData::*list;
};

// The relations dpkg weighs when it unpacks and configures a package.
const ActedOnField kActedOnFields[] = {
    { QLatin1String("Pre-Depends"), &ZePackageData::depends_pre },
    { QLatin1String("Depends"), &ZePackageData::depends },
    { QLatin1String("Conflicts"), &ZePackageData::depends_conflicts },
    { QLatin1String("Breaks"), &ZePackageData::depends_breaks },
    { QLatin1String("Replaces"), &ZePackageData::depends_replaces },
    { QLatin1String("Provides"), &ZePackageData::provides },
};

const char *const kOperators[] = { "", "<=", ">=", "<<", ">>", "=", "!=" };

// A record written by the format's parse may hold a nameless term where a qualifier excluded
// one, and an or-group left without terms; neither names anything.
ZeRelationList named_terms(const ZeRelationList &relations)
{
    ZeRelationList named;
    for (const QList<ZeLimitData> &group : relations) {
        QList<ZeLimitData> terms;
        for (const ZeLimitData &term : group) {
            if (!term.package_name.isEmpty())
                terms << term;
        }
        if (!terms.isEmpty())
            named << terms;
    }
    return named;
}

bool term_agrees(const ZeLimitData &recorded, const ZeLimitData &term)
{
    return recorded.package_name == term.package_name && recorded.limit_type == term.limit_type
           && recorded.limit_version == term.limit_version
           && (recorded.architecture.isEmpty() || recorded.architecture == term.architecture);
}

bool relations_agree(const ZeRelationList &recorded, const ZeRelationList &relations)
{
    const ZeRelationList record = named_terms(recorded);
    if (record.size() != relations.size())
        return false;
    for (int group = 0; group < record.size(); ++group) {
        if (record.at(group).size() != relations.at(group).size())
            return false;
        for (int term = 0; term < record.at(group).size(); ++term) {
            if (!term_agrees(record.at(group).at(term), relations.at(group).at(term)))
                return false;
        }
    }
    return true;
}

QString architecture_text(ZeMetaType::ArchType arch)
{
    const QString name = ZeDefine::instance()->arch_type_name(arch);
    return name.isEmpty() ? QStringLiteral("?") : name;
}

QString differs(const ZePackageData &record, const QString &field, const QString &recorded, const QString &said)
{
    return QCoreApplication::translate("zemo::Deb822RecordCheck",
                                       "The patch's record of the package file %1 does not match the package: its %2 is "
                                       "\"%3\" in the record and \"%4\" in the package.")
        .arg(record.filename, field, recorded, said);
}

}

QString Deb822RecordCheck::disagreement(const ZePackageData &record, const ZePackageData &package)
{
    if (record.name != package.name)
        return differs(record, QStringLiteral("Package"), record.name, package.name);
    if (record.version != package.version)
        return differs(record, QStringLiteral("Version"), record.version, package.version);
    if (record.arch != package.arch)
        return differs(record, QStringLiteral("Architecture"), architecture_text(record.arch), architecture_text(package.arch));
    for (const ActedOnField &field : kActedOnFields) {
        if (!relations_agree(record.*field.list, package.*field.list))
            return differs(record, field.name, relation_text(record.*field.list), relation_text(package.*field.list));
    }
    return QString();
}

ZePackageData Deb822RecordCheck::as_the_package_says(const ZePackageData &record, const ZePackageData &package)
{
    ZePackageData merged = record;
    merged.name = package.name;
    merged.version = package.version;
    merged.arch = package.arch;
    merged.multi_arch = package.multi_arch;
    merged.essential = package.essential;
    merged.is_protected = package.is_protected;
    for (const ActedOnField &field : kActedOnFields)
        merged.*field.list = package.*field.list;
    return merged;
}

QString Deb822RecordCheck::relation_text(const ZeRelationList &relations)
{
    QStringList groups;
    for (const QList<ZeLimitData> &group : relations) {
        QStringList terms;
        for (const ZeLimitData &term : group) {
            QString text = qualified_name(term);
            if (term.limit_type != ZeMetaType::LUT_None && int(term.limit_type) < int(std::size(kOperators)))
                text += QStringLiteral(" (%1 %2)").arg(QLatin1String(kOperators[term.limit_type]), term.limit_version);
            terms << text;
        }
        groups << terms.join(QStringLiteral(" | "));
    }
    return groups.join(QStringLiteral(", "));
}

}
