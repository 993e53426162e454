#include "zepackagedata.h"

#include "zerecordjson_p.h"

#include <QHash>
#include <QJsonArray>
#include <QVariant>

#include <algorithm>

namespace zemo {

namespace {

struct RelationField
{
    const char *key;
    ZeRelationList ZePackageData::*list;
};

// Walked by the writer, the reader and the equality alike.
const RelationField relation_fields[] = {
    {"depends", &ZePackageData::depends},
    {"depends_pre", &ZePackageData::depends_pre},
    {"depends_suggests", &ZePackageData::depends_suggests},
    {"depends_recommends", &ZePackageData::depends_recommends},
    {"depends_enhances", &ZePackageData::depends_enhances},
    {"depends_conflicts", &ZePackageData::depends_conflicts},
    {"depends_replaces", &ZePackageData::depends_replaces},
    {"depends_obsoletes", &ZePackageData::depends_obsoletes},
    {"depends_breaks", &ZePackageData::depends_breaks},
    {"provides", &ZePackageData::provides},
};

QJsonArray relation_to_json(const ZeRelationList &relation)
{
    QJsonArray groups;
    for (const QList<ZeLimitData> &group : relation) {
        QJsonArray terms;
        for (const ZeLimitData &term : group)
            terms.append(ZeLimitData::to_json(term));
        groups.append(terms);
    }
    return groups;
}

// A non-array element is an empty or-group that stays in the list; a term that is no object
// or an empty one fails the whole list.
bool relation_from_json(const QJsonValue &value, ZeRelationList &relation)
{
    relation.clear();
    for (const QJsonValue element : value.toArray()) {
        QList<ZeLimitData> group;
        for (const QJsonValue item : element.toArray()) {
            ZeLimitData term;
            if (!ZeLimitData::from_json(item.toObject(), term))
                return false;
            group.append(term);
        }
        relation.append(group);
    }
    return true;
}

// A JSON number as it is, a text holding a number converted, a boolean as 1 or 0.
double number(const QJsonValue &value)
{
    return value.toVariant().toDouble();
}

}

QJsonObject ZePackageData::to_json(const ZePackageData &data)
{
    QJsonObject object;
    object.insert(QStringLiteral("filename"), data.filename);
    object.insert(QStringLiteral("valid"), data.valid);
    object.insert(QStringLiteral("platform"), int(data.platform));
    object.insert(QStringLiteral("name"), data.name);
    object.insert(QStringLiteral("source"), data.source);
    object.insert(QStringLiteral("version"), data.version);
    object.insert(QStringLiteral("arch"), int(data.arch));
    // Written only where the package has one, so that every other record reads as before.
    if (!data.multi_arch.isEmpty())
        object.insert(QStringLiteral("multi_arch"), data.multi_arch);
    object.insert(QStringLiteral("essential"), data.essential);
    object.insert(QStringLiteral("maintainer"), data.maintainer);
    object.insert(QStringLiteral("section"), data.section);
    object.insert(QStringLiteral("priority"), int(data.priority));
    object.insert(QStringLiteral("homepage"), data.homepage);
    object.insert(QStringLiteral("description"), data.description);
    object.insert(QStringLiteral("description_short"), data.description_short);
    object.insert(QStringLiteral("md5sum"), data.md5sum);
    object.insert(QStringLiteral("size"), data.size);
    object.insert(QStringLiteral("size_installed"), data.size_installed);
    object.insert(QStringLiteral("filelist"), QJsonArray::fromStringList(data.filelist));
    for (const RelationField &field : relation_fields)
        object.insert(QLatin1String(field.key), relation_to_json(data.*field.list));
    object.insert(QStringLiteral("changelog"), data.changelog);
    object.insert(QStringLiteral("templates"), data.templates);
    QJsonArray config;
    for (const ZeConfigTemplateData &entry : data.config)
        config.append(ZeConfigTemplateData::to_json(entry));
    object.insert(QStringLiteral("config"), config);
    QList<int> tags;
    for (ZeMetaType::Deb822FeatureTag tag : data.tags)
        tags.append(int(tag));
    std::sort(tags.begin(), tags.end());
    QJsonArray tag_array;
    for (int tag : qAsConst(tags))
        tag_array.append(tag);
    object.insert(QStringLiteral("tags"), tag_array);
    object.insert(QStringLiteral("force_installation"), data.force_installation);
    return object;
}

bool ZePackageData::from_json(const QJsonObject &object, ZePackageData &data)
{
    if (object.isEmpty())
        return false;
    auto value = [&object](const char *key) { return object.value(QLatin1String(key)); };
    ZePackageData read;
    read.filename = recordjson::text(value("filename"));
    read.valid = recordjson::flag(value("valid"), false);
    read.platform = recordjson::enumeration(value("platform"), ZeMetaType::PP_Dpkg);
    read.name = recordjson::text(value("name"));
    read.source = recordjson::text(value("source"));
    read.version = recordjson::text(value("version"));
    read.arch = recordjson::enumeration(value("arch"), ZeMetaType::AT_Any, ZeMetaType::AT_Other);
    read.multi_arch = recordjson::text(value("multi_arch"));
    read.essential = recordjson::flag(value("essential"), false);
    read.maintainer = recordjson::text(value("maintainer"));
    read.section = recordjson::text(value("section"));
    read.priority = recordjson::enumeration(value("priority"), ZeMetaType::PT_Required, ZeMetaType::PT_Optional);
    read.homepage = recordjson::text(value("homepage"));
    read.description = recordjson::text(value("description"));
    read.description_short = recordjson::text(value("description_short"));
    read.md5sum = recordjson::text(value("md5sum"));
    read.size = number(value("size"));
    read.size_installed = number(value("size_installed"));
    read.filelist = value("filelist").toVariant().toStringList();
    for (const RelationField &field : relation_fields) {
        if (!relation_from_json(value(field.key), read.*field.list))
            return false;
    }
    read.changelog = recordjson::text(value("changelog"));
    read.templates = recordjson::text(value("templates"));
    for (const QJsonValue element : value("config").toArray()) {
        ZeConfigTemplateData entry;
        if (!ZeConfigTemplateData::from_json(element.toObject(), entry))
            return false;
        read.config.append(entry);
    }
    // A tag this program does not know tells it nothing about the package.
    for (const QJsonValue element : value("tags").toArray()) {
        if (!recordjson::unknown_value<ZeMetaType::Deb822FeatureTag>(element))
            read.tags.insert(recordjson::enumeration(element, ZeMetaType::DFT_Kernel));
    }
    read.force_installation = recordjson::flag(value("force_installation"), false);
    data = read;
    return true;
}

bool ZePackageData::passes_filter(bool only_invalid, bool only_forced) const
{
    return (!only_invalid || !valid) && (!only_forced || force_installation);
}

bool ZePackageData::operator==(const ZePackageData &other) const
{
    // The fields that tell packages apart come first: most comparisons end there.
    if (name != other.name || version != other.version || arch != other.arch || md5sum != other.md5sum)
        return false;
    for (const RelationField &field : relation_fields) {
        if (this->*field.list != other.*field.list)
            return false;
    }
    return filename == other.filename && valid == other.valid && platform == other.platform && source == other.source
        && multi_arch == other.multi_arch
        && essential == other.essential && is_protected == other.is_protected && maintainer == other.maintainer && section == other.section
        && priority == other.priority && homepage == other.homepage && description == other.description
        && description_short == other.description_short && size == other.size
        && size_installed == other.size_installed && filelist == other.filelist && changelog == other.changelog
        && templates == other.templates && config == other.config && tags == other.tags
        && force_installation == other.force_installation;
}

uint qHash(const ZePackageData &data, uint seed)
{
    // The fitting keeps thousands of installed packages in sets: the hash reads only the fields
    // that tell them apart, all of which operator== compares.
    uint hash = ::qHash(data.name, seed);
    for (const uint part : { ::qHash(data.version, seed), ::qHash(int(data.arch), seed), ::qHash(data.md5sum, seed) })
        hash ^= part + 0x9e3779b9u + (hash << 6) + (hash >> 2);
    return hash;
}

}
