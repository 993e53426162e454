#include "zepatch.h"

#include "zeutility.h"

#include <QFile>

#include <algorithm>
#include <fnmatch.h>
#include <functional>

namespace zemo {

namespace {

using PackagePredicate = std::function<bool(const QString &key, const ZePackageData &package)>;

// The argument keeps its wildcard characters; an empty one matches every name.
bool name_matches(const QString &text, const QString &name)
{
    const QByteArray pattern = QFile::encodeName(QLatin1Char('*') + text + QLatin1Char('*'));
    return fnmatch(pattern.constData(), QFile::encodeName(name).constData(), 0) == 0;
}

QStringList distinct_md5sums(const QList<ZePackageData> &packages)
{
    QStringList md5sums;
    QSet<QString> seen;
    for (const ZePackageData &package : packages) {
        if (!seen.contains(package.md5sum)) {
            seen.insert(package.md5sum);
            md5sums.append(package.md5sum);
        }
    }
    return md5sums;
}

QStringList distinct_sources(const QList<ZePackageData> &packages)
{
    QSet<QString> sources;
    for (const ZePackageData &package : packages)
        sources.insert(package.source);
    return sorted_texts(sources);
}

QList<ZePackageData> by_name(QList<ZePackageData> packages)
{
    std::stable_sort(packages.begin(), packages.end(),
                     [](const ZePackageData &a, const ZePackageData &b) { return a.name < b.name; });
    return packages;
}

// The passing packages that the predicate keeps, in ascending key order.
QList<ZePackageData> select(const ZePatchData &data, bool only_invalid, bool only_forced, const PackagePredicate &keep)
{
    QList<ZePackageData> packages;
    const QMap<QString, ZePackageData> &map = data.full_part.map_md5sum_package;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (it.value().passes_filter(only_invalid, only_forced) && keep(it.key(), it.value()))
            packages.append(it.value());
    }
    return packages;
}

const PackagePredicate every_package = [](const QString &, const ZePackageData &) { return true; };

// A named group's own sources; for the empty name, whatever no group lists. A native patch's
// groups list source package names, a legacy patch's list package keys.
QSet<QString> group_members(const ZePatchData &data, const QString &name)
{
    const QMap<QString, ZeGroupData> &groups = data.full_part.map_name_group;
    if (!name.isEmpty())
        return groups.value(name).sources;
    QSet<QString> members;
    const QMap<QString, ZePackageData> &packages = data.full_part.map_md5sum_package;
    for (auto it = packages.constBegin(); it != packages.constEnd(); ++it)
        members.insert(data.legacy_format ? it.key() : it.value().source);
    for (const ZeGroupData &group : groups)
        members.subtract(group.sources);
    return members;
}

PackagePredicate member_of(const ZePatchData &data, const QString &name)
{
    const QSet<QString> members = group_members(data, name);
    const bool legacy = data.legacy_format;
    return [members, legacy](const QString &key, const ZePackageData &package) {
        return members.contains(legacy ? key : package.source);
    };
}

PackagePredicate of_source(const QString &source)
{
    return [source](const QString &, const ZePackageData &package) { return package.source == source; };
}

PackagePredicate named(const QString &name)
{
    return [name](const QString &, const ZePackageData &package) { return package.name == name; };
}

PackagePredicate matching(const QString &text)
{
    return [text](const QString &, const ZePackageData &package) { return name_matches(text, package.name); };
}

PackagePredicate tagged(ZeMetaType::Deb822FeatureTag tag)
{
    return [tag](const QString &, const ZePackageData &package) { return package.tags.contains(tag); };
}

double sum_sizes(const QList<ZePackageData> &packages, bool installed)
{
    double total = 0;
    for (const ZePackageData &package : packages)
        total += installed ? package.size_installed : package.size;
    return total;
}

}

ZePatch::ZePatch(QObject *parent)
    : QObject(parent)
    , d(new ZePatchData)
{
}

ZePatch::~ZePatch() = default;

ZePatchData &ZePatch::data()
{
    return *d;
}

const ZePatchData &ZePatch::data() const
{
    return *d;
}

QString ZePatch::file_path() const { return d->file_path; }
QString ZePatch::root_directory() const { return d->root_directory; }
bool ZePatch::unlocked() const { return d->unlocked; }
bool ZePatch::legacy_format() const { return d->legacy_format; }
void ZePatch::set_file_path(const QString &path) { d->file_path = path; }
void ZePatch::set_root_directory(const QString &path) { d->root_directory = path; }
void ZePatch::set_legacy_format(bool legacy) { d->legacy_format = legacy; }

QString ZePatch::name() const { return d->unlocked ? d->full_part.name : d->free_part.name; }
QString ZePatch::version() const { return d->unlocked ? d->full_part.version : d->free_part.version; }
QString ZePatch::whatsnew() const { return d->unlocked ? d->full_part.whatsnew : d->free_part.whatsnew; }
QUuid ZePatch::uuid() const { return d->unlocked ? d->full_part.uuid : d->free_part.uuid; }
QDateTime ZePatch::datetime() const { return d->unlocked ? d->full_part.datetime : d->free_part.datetime; }
ZeOsMatchSet ZePatch::os_match() const { return d->unlocked ? d->full_part.os_match : d->free_part.os_match; }
ZeMetaType::ArchType ZePatch::arch() const { return d->unlocked ? d->full_part.arch : d->free_part.arch; }

bool ZePatch::encrypted() const { return d->free_part.encrypted; }
bool ZePatch::barrier() const { return d->free_part.barrier; }
ZeMetaType::BuildTargetType ZePatch::type() const { return d->free_part.type; }
ZeMetaType::BuildAsType ZePatch::build_as() const { return d->free_part.as; }

bool ZePatch::need_os_reboot() const { return d->full_part.need_os_reboot; }
bool ZePatch::need_os_backup() const { return d->full_part.need_os_backup; }
bool ZePatch::rollback_support() const { return d->full_part.rollback_support; }
bool ZePatch::generate_patchinfo_content() const { return d->full_part.generate_patchinfo_content; }
bool ZePatch::allow_laptops_tobe_left_unplugged() const { return d->full_part.allow_laptops_tobe_left_unplugged; }
bool ZePatch::allow_multiple_installations() const { return d->full_part.allow_multiple_installations; }
bool ZePatch::block_installation_on_unhealthy_environment() const { return d->full_part.block_installation_on_unhealthy_environment; }
bool ZePatch::install_as_many_packages_as_possible() const { return d->full_part.install_as_many_packages_as_possible; }
bool ZePatch::allow_user_to_view_report() const { return d->full_part.allow_user_to_view_report; }
ZeMetaType::InstallMode ZePatch::install_mode() const { return d->full_part.install_mode; }
QString ZePatch::script_enabling_controller() const { return d->full_part.script_enabling_controller; }
QString ZePatch::script_initialization_controller() const { return d->full_part.script_initialization_controller; }
QString ZePatch::script_pre_installation() const { return d->full_part.script_pre_installation; }
QString ZePatch::script_post_installation() const { return d->full_part.script_post_installation; }
QString ZePatch::script_verification_controller() const { return d->full_part.script_verification_controller; }

QString ZePatch::backup_default_savepath() const { return d->full_part.backup_config.default_savepath; }
QString ZePatch::backup_alternate_savepath() const { return d->full_part.backup_config.alternate_savepath; }
ZeMetaType::BackupStrategy ZePatch::backup_strategy() const { return d->full_part.backup_config.strategy; }
bool ZePatch::allow_user_change_backup_location() const { return d->full_part.backup_config.allow_user_change_backup_location; }
bool ZePatch::enabling_alternate_backup_location() const { return d->full_part.backup_config.enabling_alternate_backup_location; }
bool ZePatch::cleanup_outdate_backups_after_installation() const { return d->full_part.backup_config.cleanup_outdate_backups_after_installation; }
bool ZePatch::allow_user_skip_backup_process() const { return d->full_part.backup_config.allow_user_skip_backup_process; }
QSet<QString> ZePatch::backup_extra_packages() const { return d->full_part.backup_config.extra_packages; }
QMap<QString, bool> ZePatch::backup_extra_filepath() const { return d->full_part.backup_config.extra_filepath; }
QMap<QString, QString> ZePatch::sys_target_version() const { return d->full_part.sys_target_version; }

int ZePatch::group_count() const
{
    return d->full_part.map_name_group.size();
}

int ZePatch::package_count(bool only_invalid, bool only_forced) const
{
    return select(*d, only_invalid, only_forced, every_package).size();
}

int ZePatch::source_package_count(const QString &source, bool only_invalid, bool only_forced) const
{
    return select(*d, only_invalid, only_forced, of_source(source)).size();
}

int ZePatch::source_count(bool only_invalid, bool only_forced) const
{
    return source_names(only_invalid, only_forced).size();
}

int ZePatch::category_count() const
{
    return categories().size();
}

bool ZePatch::has_source(const QString &source) const
{
    for (const ZePackageData &package : d->full_part.map_md5sum_package) {
        if (package.source == source)
            return true;
    }
    return false;
}

bool ZePatch::has_group(const QString &name) const
{
    return d->full_part.map_name_group.contains(name);
}

bool ZePatch::has_package(const QString &md5sum) const
{
    return d->full_part.map_md5sum_package.contains(md5sum);
}

ZeGroupData ZePatch::group(const QString &name, bool *found) const
{
    const auto it = d->full_part.map_name_group.constFind(name);
    const bool exists = it != d->full_part.map_name_group.constEnd();
    if (found)
        *found = exists;
    return exists ? it.value() : ZeGroupData();
}

ZePackageData ZePatch::package(const QString &md5sum, bool *found) const
{
    const auto it = d->full_part.map_md5sum_package.constFind(md5sum);
    const bool exists = it != d->full_part.map_md5sum_package.constEnd();
    if (found)
        *found = exists;
    return exists ? it.value() : ZePackageData();
}

QString ZePatch::license(const QString &locale) const
{
    const QMap<QString, QString> &licenses = d->full_part.map_locale_license;
    return licenses.value(locale, licenses.value(QStringLiteral("en_US")));
}

QSet<QString> ZePatch::license_locales() const
{
    const QStringList locales = d->full_part.map_locale_license.keys();
    return QSet<QString>(locales.cbegin(), locales.cend());
}

double ZePatch::total_size(bool installed) const
{
    return sum_sizes(select(*d, false, false, [](const QString &, const ZePackageData &package) { return package.valid; }), installed);
}

double ZePatch::source_total_size(const QString &source, bool installed) const
{
    const PackagePredicate in_source = of_source(source);
    return sum_sizes(select(*d, false, false,
                            [&in_source](const QString &key, const ZePackageData &package) {
                                return package.valid && in_source(key, package);
                            }),
                     installed);
}

double ZePatch::package_size(const QString &md5sum, bool installed) const
{
    const auto it = d->full_part.map_md5sum_package.constFind(md5sum);
    if (it == d->full_part.map_md5sum_package.constEnd())
        return 0;
    return installed ? it.value().size_installed : it.value().size;
}

double ZePatch::group_size(const QString &name, bool installed) const
{
    double total = 0;
    const QSet<QString> sources = d->full_part.map_name_group.value(name).sources;
    for (const QString &entry : sources)
        total += d->legacy_format ? package_size(entry, installed) : source_total_size(entry, installed);
    return total;
}

double ZePatch::category_size(const QString &category, bool installed) const
{
    double total = 0;
    for (const ZeGroupData &group : d->full_part.map_name_group) {
        if (group.category == category)
            total += group_size(group.name, installed);
    }
    return total;
}

QStringList ZePatch::package_md5sums(bool only_invalid, bool only_forced) const
{
    QStringList keys;
    const QMap<QString, ZePackageData> &map = d->full_part.map_md5sum_package;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (it.value().passes_filter(only_invalid, only_forced))
            keys.append(it.key());
    }
    return keys;
}

QStringList ZePatch::package_md5sums_matching(const QString &text, bool only_invalid, bool only_forced) const
{
    return distinct_md5sums(select(*d, only_invalid, only_forced, matching(text)));
}

QStringList ZePatch::package_md5sums_by_name(const QString &name, bool only_invalid, bool only_forced) const
{
    return distinct_md5sums(select(*d, only_invalid, only_forced, named(name)));
}

QStringList ZePatch::package_md5sums_of_source(const QString &source, bool only_invalid, bool only_forced) const
{
    return distinct_md5sums(select(*d, only_invalid, only_forced, of_source(source)));
}

QStringList ZePatch::package_md5sums_with_tag(ZeMetaType::Deb822FeatureTag tag, bool only_invalid, bool only_forced) const
{
    return distinct_md5sums(select(*d, only_invalid, only_forced, tagged(tag)));
}

QStringList ZePatch::group_package_md5sums(const QString &name, bool only_invalid, bool only_forced) const
{
    return distinct_md5sums(select(*d, only_invalid, only_forced, member_of(*d, name)));
}

QStringList ZePatch::source_names(bool only_invalid, bool only_forced) const
{
    return distinct_sources(select(*d, only_invalid, only_forced, every_package));
}

QStringList ZePatch::source_names_with_tag(ZeMetaType::Deb822FeatureTag tag, bool only_invalid, bool only_forced) const
{
    return distinct_sources(select(*d, only_invalid, only_forced, tagged(tag)));
}

QStringList ZePatch::group_source_names(const QString &name, bool only_invalid, bool only_forced) const
{
    if (d->legacy_format)
        return {};
    return distinct_sources(select(*d, only_invalid, only_forced, member_of(*d, name)));
}

QList<ZePackageData> ZePatch::packages(bool only_invalid, bool only_forced) const
{
    return by_name(select(*d, only_invalid, only_forced, every_package));
}

QList<ZePackageData> ZePatch::packages_of_source(const QString &source, bool only_invalid, bool only_forced) const
{
    return by_name(select(*d, only_invalid, only_forced, of_source(source)));
}

QList<ZePackageData> ZePatch::packages_by_name(const QString &name, bool only_invalid, bool only_forced) const
{
    return by_name(select(*d, only_invalid, only_forced, named(name)));
}

QList<ZePackageData> ZePatch::packages_matching(const QString &text, bool only_invalid, bool only_forced) const
{
    return by_name(select(*d, only_invalid, only_forced, matching(text)));
}

QList<ZePackageData> ZePatch::packages_with_tag(ZeMetaType::Deb822FeatureTag tag, bool only_invalid, bool only_forced) const
{
    return by_name(select(*d, only_invalid, only_forced, tagged(tag)));
}

QList<ZePackageData> ZePatch::group_packages(const QString &name, bool only_invalid, bool only_forced) const
{
    return by_name(select(*d, only_invalid, only_forced, member_of(*d, name)));
}

QList<ZeGroupData> ZePatch::groups_in_category(const QString &category) const
{
    QList<ZeGroupData> first;
    QList<ZeGroupData> rest;
    for (const ZeGroupData &group : d->full_part.map_name_group) {
        if (!category.isEmpty() && group.category != category)
            continue;
        (group.actionable() ? first : rest).append(group);
    }
    const auto by_group_name = [](const ZeGroupData &a, const ZeGroupData &b) { return a.name < b.name; };
    std::stable_sort(first.begin(), first.end(), by_group_name);
    std::stable_sort(rest.begin(), rest.end(), by_group_name);
    return first + rest;
}

QStringList ZePatch::group_names_in_category(const QString &category) const
{
    QStringList names;
    const QList<ZeGroupData> groups = groups_in_category(category);
    for (const ZeGroupData &group : groups)
        names.append(group.name);
    return names;
}

QStringList ZePatch::default_selection() const
{
    QStringList names;
    for (const ZeGroupData &group : d->full_part.map_name_group) {
        if (group.default_selected && group.actionable())
            names << group.name;
    }
    return names;
}

QStringList ZePatch::categories() const
{
    QSet<QString> all;
    QSet<QString> active;
    for (const ZeGroupData &group : d->full_part.map_name_group) {
        all.insert(group.category);
        if (group.actionable())
            active.insert(group.category);
    }
    return sorted_texts(active) + sorted_texts(all - active);
}

}
