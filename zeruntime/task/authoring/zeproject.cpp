#include "zeproject.h"

#include "zedefine.h"
#include "zeproject_p.h"
#include "zetaskreport.h"
#include "zeutility.h"

#include <QMutexLocker>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace zemo {

namespace {

QList<ZePackageData> sorted_by_name(QList<ZePackageData> packages)
{
    std::stable_sort(packages.begin(), packages.end(),
                     [](const ZePackageData &a, const ZePackageData &b) { return a.name < b.name; });
    return packages;
}

QStringList md5sums_of(const QList<ZePackageData> &packages)
{
    QStringList md5sums;
    for (const ZePackageData &package : packages)
        md5sums << package.md5sum;
    md5sums.removeDuplicates();
    return md5sums;
}

QStringList sources_of(const QList<ZePackageData> &packages)
{
    QSet<QString> sources;
    for (const ZePackageData &package : packages)
        sources.insert(package.source);
    return sorted_texts(sources);
}

}

// Editors in other threads receive the changes through queued connections.
static void register_signal_types()
{
    static const bool registered = [] {
        qRegisterMetaType<ZeMetaType::ArchType>();
        qRegisterMetaType<ZeMetaType::InstallMode>();
        qRegisterMetaType<ZeMetaType::BackupStrategy>();
        qRegisterMetaType<ZeOsMatchSet>("QSet<ZeOsMatchData>");
        qRegisterMetaType<QMap<QString, QString>>("QMap<QString,QString>");
        qRegisterMetaType<QMap<QString, bool>>("QMap<QString,bool>");
        qRegisterMetaType<QSet<QString>>("QSet<QString>");
        return true;
    }();
    Q_UNUSED(registered)
}

ZeProject::ZeProject(QObject *parent)
    : QObject(parent)
    , d(new Private)
{
    register_signal_types();
}

// A running save must not outlive the project it writes from.
ZeProject::~ZeProject()
{
    if (!d->save_task)
        return;
    d->save_task->quit();
    if (!d->save_task->wait(5000)) {
        d->save_task->terminate();
        d->save_task->wait();
    }
    d->save_task.reset();
}

QMutex &ZeProject::mutex()
{
    return d->mutex;
}

QByteArray ZeProject::record_text() const
{
    return ZeProjectData::to_json_text(d->record());
}

void ZeProject::mark_saved()
{
    d->modified = false;
}

bool ZeProject::save_async()
{
    if (d->save_task)
        return false;
    // The held pointer is the task's one owner: as a child of the project too, it would be
    // deleted twice when a receiver of save_completed deletes the project.
    d->save_task.reset(new ZeTask_SaveProject(this));
    connect(d->save_task.data(), &ZeTask::started, this, &ZeProject::save_inprogress);
    connect(d->save_task.data(), &ZeTask::finished, this, &ZeProject::on_save_finished);
    d->save_task->start();
    return true;
}

void ZeProject::on_save_finished()
{
    if (!d->save_task)
        return;
    // finished() comes from the thread just before it ends; it must have ended before the
    // task is deleted, here or by the destructor of a project deleted by a receiver.
    d->save_task->wait();
    // A receiver may delete the project (save, then close): after the signal only a project
    // that still exists is touched. The task is held until then, so a save_async() from a
    // receiver is refused.
    const QPointer<ZeProject> alive(this);
    emit save_completed(d->save_task->code(), d->save_task->message());
    if (alive)
        d->save_task.reset();
}

QSharedDataPointer<ZeProjectData> ZeProject::project_data() const
{
    return d->data;
}

bool ZeProject::is_modified() const
{
    return d->modified;
}

QString ZeProject::project_file() const
{
    if (d->project_file.filePath().isEmpty())
        return QString();
    return d->project_file.absoluteFilePath();
}

QString ZeProject::project_name() const
{
    return d->project_file.completeBaseName();
}

QString ZeProject::project_directory() const
{
    return d->project_file.absolutePath() + QLatin1Char('/');
}

QString ZeProject::name() const { return d->record().name; }
QString ZeProject::version() const { return d->record().version; }
QString ZeProject::whatsnew() const { return d->record().whatsnew; }
QString ZeProject::passwd() const { return d->record().passwd; }
QUuid ZeProject::uuid() const { return d->record().uuid; }
QDateTime ZeProject::datetime() const { return d->record().datetime; }
ZeMetaType::ArchType ZeProject::limit_arch() const { return d->record().arch; }
bool ZeProject::need_os_reboot() const { return d->record().need_os_reboot; }
bool ZeProject::need_os_backup() const { return d->record().need_os_backup; }
bool ZeProject::rollback_support() const { return d->record().rollback_support; }
bool ZeProject::generate_patchinfo_content() const { return d->record().generate_patchinfo_content; }
bool ZeProject::allow_laptops_tobe_left_unplugged() const { return d->record().allow_laptops_tobe_left_unplugged; }
bool ZeProject::allow_multiple_installations() const { return d->record().allow_multiple_installations; }
bool ZeProject::block_installation_on_unhealthy_environment() const { return d->record().block_installation_on_unhealthy_environment; }
bool ZeProject::install_as_many_packages_as_possible() const { return d->record().install_as_many_packages_as_possible; }
bool ZeProject::allow_user_to_view_report() const { return d->record().allow_user_to_view_report; }
ZeMetaType::InstallMode ZeProject::install_mode() const { return d->record().install_mode; }
QString ZeProject::script_enabling_controller() const { return d->record().script_enabling_controller; }
QString ZeProject::script_initialization_controller() const { return d->record().script_initialization_controller; }
QString ZeProject::script_pre_installation() const { return d->record().script_pre_installation; }
QString ZeProject::script_post_installation() const { return d->record().script_post_installation; }
QString ZeProject::script_verification_controller() const { return d->record().script_verification_controller; }
QSet<ZeOsMatchData> ZeProject::os_match() const { return d->record().os_match; }
QMap<QString, QString> ZeProject::sys_target_version() const { return d->record().sys_target_version; }
QString ZeProject::license(const QString &locale) const { return d->record().map_locale_license.value(locale); }

QSet<QString> ZeProject::license_locales() const
{
    const QStringList locales = d->record().map_locale_license.keys();
    return QSet<QString>(locales.begin(), locales.end());
}

QString ZeProject::backup_default_savepath() const { return d->record().backup_config.default_savepath; }
QString ZeProject::backup_alternate_savepath() const { return d->record().backup_config.alternate_savepath; }
ZeMetaType::BackupStrategy ZeProject::backup_strategy() const { return d->record().backup_config.strategy; }
bool ZeProject::allow_user_change_backup_location() const { return d->record().backup_config.allow_user_change_backup_location; }
bool ZeProject::enabling_alternate_backup_location() const { return d->record().backup_config.enabling_alternate_backup_location; }
bool ZeProject::cleanup_outdate_backups_after_installation() const
{
    return d->record().backup_config.cleanup_outdate_backups_after_installation;
}
bool ZeProject::allow_user_skip_backup_process() const { return d->record().backup_config.allow_user_skip_backup_process; }
QMap<QString, bool> ZeProject::backup_extra_filepath() const { return d->record().backup_config.extra_filepath; }
QSet<QString> ZeProject::backup_extra_packages() const { return d->record().backup_config.extra_packages; }
int ZeProject::group_count() const { return d->record().map_name_group.size(); }

// Every field change: under the mutex, skip an equal value when asked to compare, write into
// the detached record, mark modified and announce the value passed in.
template<typename Value, typename Field, typename Signal>
void ZeProject::change(const Value &value, bool compare, Field field, Signal signal)
{
    QMutexLocker locker(&d->mutex);
    if (compare && field(d->record()) == value)
        return;
    field(*d->data) = value;
    d->modified = true;
    emit (this->*signal)(value);
}

#define ZE_FIELD(path) [](auto &record) -> auto & { return record.path; }

void ZeProject::set_name(const QString &name) { change(name, true, ZE_FIELD(name), &ZeProject::name_changed); }
void ZeProject::set_version(const QString &version) { change(version, true, ZE_FIELD(version), &ZeProject::version_changed); }
void ZeProject::set_whatsnew(const QString &whatsnew) { change(whatsnew, true, ZE_FIELD(whatsnew), &ZeProject::whatsnew_changed); }
void ZeProject::set_datetime(const QDateTime &datetime) { change(datetime, true, ZE_FIELD(datetime), &ZeProject::datetime_changed); }
void ZeProject::set_passwd(const QString &passwd) { change(passwd, true, ZE_FIELD(passwd), &ZeProject::passwd_changed); }
void ZeProject::set_limit_arch(ZeMetaType::ArchType arch) { change(arch, true, ZE_FIELD(arch), &ZeProject::limit_arch_changed); }
void ZeProject::set_need_os_reboot(bool on) { change(on, true, ZE_FIELD(need_os_reboot), &ZeProject::need_os_reboot_changed); }
void ZeProject::set_need_os_backup(bool on) { change(on, true, ZE_FIELD(need_os_backup), &ZeProject::need_os_backup_changed); }
void ZeProject::set_rollback_support(bool on) { change(on, true, ZE_FIELD(rollback_support), &ZeProject::rollback_support_changed); }

void ZeProject::set_generate_patchinfo_content(bool on)
{
    change(on, true, ZE_FIELD(generate_patchinfo_content), &ZeProject::generate_patchinfo_content_changed);
}

void ZeProject::set_allow_laptops_tobe_left_unplugged(bool on)
{
    change(on, true, ZE_FIELD(allow_laptops_tobe_left_unplugged), &ZeProject::allow_laptops_tobe_left_unplugged_changed);
}

void ZeProject::set_allow_multiple_installations(bool on)
{
    change(on, true, ZE_FIELD(allow_multiple_installations), &ZeProject::allow_multiple_installations_changed);
}

void ZeProject::set_block_installation_on_unhealthy_environment(bool on)
{
    change(on, true, ZE_FIELD(block_installation_on_unhealthy_environment),
           &ZeProject::block_installation_on_unhealthy_environment_changed);
}

void ZeProject::set_install_as_many_packages_as_possible(bool on)
{
    change(on, true, ZE_FIELD(install_as_many_packages_as_possible), &ZeProject::install_as_many_packages_as_possible_changed);
}

void ZeProject::set_install_mode(ZeMetaType::InstallMode mode)
{
    change(mode, true, ZE_FIELD(install_mode), &ZeProject::install_mode_changed);
}

void ZeProject::set_allow_user_to_view_report(bool on)
{
    change(on, true, ZE_FIELD(allow_user_to_view_report), &ZeProject::allow_user_to_view_report_changed);
}

void ZeProject::set_script_enabling_controller(const QString &script)
{
    change(script, true, ZE_FIELD(script_enabling_controller), &ZeProject::script_enabling_controller_changed);
}

void ZeProject::set_script_initialization_controller(const QString &script)
{
    change(script, true, ZE_FIELD(script_initialization_controller), &ZeProject::script_initialization_controller_changed);
}

void ZeProject::set_script_pre_installation(const QString &script)
{
    change(script, true, ZE_FIELD(script_pre_installation), &ZeProject::script_pre_installation_changed);
}

void ZeProject::set_script_post_installation(const QString &script)
{
    change(script, true, ZE_FIELD(script_post_installation), &ZeProject::script_post_installation_changed);
}

void ZeProject::set_script_verification_controller(const QString &script)
{
    change(script, true, ZE_FIELD(script_verification_controller), &ZeProject::script_verification_controller_changed);
}

void ZeProject::set_os_match(const QSet<ZeOsMatchData> &rules)
{
    change(rules, true, ZE_FIELD(os_match), &ZeProject::os_match_changed);
}

void ZeProject::set_sys_target_version(const QMap<QString, QString> &versions)
{
    change(versions, true, ZE_FIELD(sys_target_version), &ZeProject::sys_target_version_changed);
}

void ZeProject::set_backup_default_savepath(const QString &path)
{
    change(path, false, ZE_FIELD(backup_config.default_savepath), &ZeProject::backup_default_savepath_changed);
}

void ZeProject::set_backup_alternate_savepath(const QString &path)
{
    change(path, false, ZE_FIELD(backup_config.alternate_savepath), &ZeProject::backup_alternate_savepath_changed);
}

void ZeProject::set_backup_strategy(ZeMetaType::BackupStrategy strategy)
{
    change(strategy, false, ZE_FIELD(backup_config.strategy), &ZeProject::backup_strategy_changed);
}

void ZeProject::set_allow_user_change_backup_location(bool on)
{
    change(on, false, ZE_FIELD(backup_config.allow_user_change_backup_location),
           &ZeProject::allow_user_change_backup_location_changed);
}

void ZeProject::set_enabling_alternate_backup_location(bool on)
{
    change(on, false, ZE_FIELD(backup_config.enabling_alternate_backup_location),
           &ZeProject::enabling_alternate_backup_location_changed);
}

void ZeProject::set_cleanup_outdate_backups_after_installation(bool on)
{
    change(on, false, ZE_FIELD(backup_config.cleanup_outdate_backups_after_installation),
           &ZeProject::cleanup_outdate_backups_after_installation_changed);
}

void ZeProject::set_allow_user_skip_backup_process(bool on)
{
    change(on, false, ZE_FIELD(backup_config.allow_user_skip_backup_process), &ZeProject::allow_user_skip_backup_process_changed);
}

void ZeProject::set_backup_extra_filepath(const QMap<QString, bool> &paths)
{
    change(paths, false, ZE_FIELD(backup_config.extra_filepath), &ZeProject::backup_extra_filepath_changed);
}

void ZeProject::set_backup_extra_packages(const QSet<QString> &packages)
{
    change(packages, false, ZE_FIELD(backup_config.extra_packages), &ZeProject::backup_extra_packages_changed);
}

#undef ZE_FIELD

void ZeProject::renew_uuid()
{
    QMutexLocker locker(&d->mutex);
    const QUuid uuid = QUuid::createUuid();
    d->data->uuid = uuid;
    emit uuid_changed(uuid);
}

void ZeProject::set_license(const QString &locale, const QString &text)
{
    QMutexLocker locker(&d->mutex);
    d->data->map_locale_license.insert(locale, text);
    d->modified = true;
    emit license_changed(locale);
}

void ZeProject::remove_license(const QString &locale)
{
    QMutexLocker locker(&d->mutex);
    d->data->map_locale_license.remove(locale);
    d->modified = true;
    emit license_changed(locale);
}

void ZeProject::update_package(const ZePackageData &package)
{
    QMutexLocker locker(&d->mutex);
    d->data->map_md5sum_package.insert(package.md5sum, package);
    d->modified = true;
    emit package_changed(package.md5sum);
}

void ZeProject::remove_package(const QString &md5sum)
{
    QMutexLocker locker(&d->mutex);
    if (!d->record().map_md5sum_package.contains(md5sum))
        return;
    const ZePackageData removed = d->data->map_md5sum_package.take(md5sum);
    d->modified = true;
    emit package_changed(removed.md5sum);
}

void ZeProject::update_group(const ZeGroupData &group)
{
    QMutexLocker locker(&d->mutex);
    d->data->map_name_group.insert(group.name, group);
    d->modified = true;
    emit group_changed(group.name);
}

void ZeProject::remove_group(const QString &name)
{
    QMutexLocker locker(&d->mutex);
    d->data->map_name_group.remove(name);
    d->modified = true;
    emit group_changed(name);
}

void ZeProject::set_groups(const QMap<QString, ZeGroupData> &groups)
{
    QMutexLocker locker(&d->mutex);
    const QStringList former = d->data->map_name_group.keys();
    d->data->map_name_group.clear();
    d->modified = true;
    for (const QString &name : former)
        emit group_changed(name);
    d->data->map_name_group = groups;
    for (auto it = groups.constBegin(); it != groups.constEnd(); ++it)
        emit group_changed(it.key());
}

void ZeProject::clear_groups()
{
    QMutexLocker locker(&d->mutex);
    const QStringList former = d->data->map_name_group.keys();
    d->data->map_name_group.clear();
    d->modified = true;
    for (const QString &name : former)
        emit group_changed(name);
}

void ZeProject::assign_configuration(const ZeProjectData &other)
{
    QMutexLocker locker(&d->mutex);
    ZeProjectData &record = *d->data;
    record.passwd = other.passwd;
    record.need_os_reboot = other.need_os_reboot;
    record.need_os_backup = other.need_os_backup;
    record.rollback_support = other.rollback_support;
    record.allow_laptops_tobe_left_unplugged = other.allow_laptops_tobe_left_unplugged;
    record.allow_multiple_installations = other.allow_multiple_installations;
    record.generate_patchinfo_content = other.generate_patchinfo_content;
    record.block_installation_on_unhealthy_environment = other.block_installation_on_unhealthy_environment;
    record.install_as_many_packages_as_possible = other.install_as_many_packages_as_possible;
    record.install_mode = other.install_mode;
    record.allow_user_to_view_report = other.allow_user_to_view_report;
    record.script_enabling_controller = other.script_enabling_controller;
    record.script_initialization_controller = other.script_initialization_controller;
    record.script_pre_installation = other.script_pre_installation;
    record.script_post_installation = other.script_post_installation;
    record.script_verification_controller = other.script_verification_controller;
    record.os_match = other.os_match;
    record.backup_config = other.backup_config;
    record.sys_target_version = other.sys_target_version;
    record.map_locale_license = other.map_locale_license;
    d->modified = true;
    emit need_refresh();
}

ZePackageData ZeProject::package(const QString &md5sum, bool *found) const
{
    const auto &packages = d->record().map_md5sum_package;
    const auto it = packages.constFind(md5sum);
    if (found)
        *found = it != packages.constEnd();
    return it != packages.constEnd() ? it.value() : ZePackageData();
}

bool ZeProject::has_package(const QString &md5sum) const
{
    return d->record().map_md5sum_package.contains(md5sum);
}

int ZeProject::package_count(bool only_invalid, bool only_forced) const
{
    return int(std::count_if(d->record().map_md5sum_package.cbegin(), d->record().map_md5sum_package.cend(),
                             [&](const ZePackageData &package) { return package.passes_filter(only_invalid, only_forced); }));
}

int ZeProject::package_count_of_source(const QString &source, bool only_invalid, bool only_forced) const
{
    return packages_of_source(source, only_invalid, only_forced).size();
}

// The passing packages that also satisfy the test, in md5sum order.
template<typename Test>
static QList<ZePackageData> select_packages(const ZeProjectData &record, bool only_invalid, bool only_forced, Test test)
{
    QList<ZePackageData> selected;
    for (const ZePackageData &package : record.map_md5sum_package) {
        if (package.passes_filter(only_invalid, only_forced) && test(package))
            selected << package;
    }
    return selected;
}

QList<ZePackageData> ZeProject::packages(bool only_invalid, bool only_forced) const
{
    return sorted_by_name(select_packages(d->record(), only_invalid, only_forced, [](const ZePackageData &) { return true; }));
}

QList<ZePackageData> ZeProject::packages_named(const QString &name, bool only_invalid, bool only_forced) const
{
    return sorted_by_name(
        select_packages(d->record(), only_invalid, only_forced, [&](const ZePackageData &package) { return package.name == name; }));
}

QList<ZePackageData> ZeProject::packages_of_source(const QString &source, bool only_invalid, bool only_forced) const
{
    return sorted_by_name(select_packages(d->record(), only_invalid, only_forced,
                                          [&](const ZePackageData &package) { return package.source == source; }));
}

QList<ZePackageData> ZeProject::packages_with_tag(ZeMetaType::Deb822FeatureTag tag, bool only_invalid, bool only_forced) const
{
    return sorted_by_name(select_packages(d->record(), only_invalid, only_forced,
                                          [&](const ZePackageData &package) { return package.tags.contains(tag); }));
}

QList<ZePackageData> ZeProject::find_packages(const QString &text, bool only_invalid, bool only_forced) const
{
    const QRegularExpression pattern(QRegularExpression::wildcardToRegularExpression(QStringLiteral("*%1*").arg(text)));
    return sorted_by_name(select_packages(d->record(), only_invalid, only_forced,
                                          [&](const ZePackageData &package) { return pattern.match(package.name).hasMatch(); }));
}

QStringList ZeProject::package_md5sums(bool only_invalid, bool only_forced) const
{
    return md5sums_of(select_packages(d->record(), only_invalid, only_forced, [](const ZePackageData &) { return true; }));
}

QStringList ZeProject::package_md5sums_named(const QString &name, bool only_invalid, bool only_forced) const
{
    return md5sums_of(packages_named(name, only_invalid, only_forced));
}

QStringList ZeProject::package_md5sums_of_source(const QString &source, bool only_invalid, bool only_forced) const
{
    return md5sums_of(packages_of_source(source, only_invalid, only_forced));
}

QStringList ZeProject::package_md5sums_with_tag(ZeMetaType::Deb822FeatureTag tag, bool only_invalid, bool only_forced) const
{
    return md5sums_of(packages_with_tag(tag, only_invalid, only_forced));
}

QStringList ZeProject::find_package_md5sums(const QString &text, bool only_invalid, bool only_forced) const
{
    return md5sums_of(find_packages(text, only_invalid, only_forced));
}

QStringList ZeProject::source_names(bool only_invalid, bool only_forced) const
{
    return sources_of(packages(only_invalid, only_forced));
}

QStringList ZeProject::source_names_with_tag(ZeMetaType::Deb822FeatureTag tag, bool only_invalid, bool only_forced) const
{
    return sources_of(packages_with_tag(tag, only_invalid, only_forced));
}

int ZeProject::source_count(bool only_invalid, bool only_forced) const
{
    return source_names(only_invalid, only_forced).size();
}

bool ZeProject::has_source(const QString &source) const
{
    const auto &packages = d->record().map_md5sum_package;
    return std::any_of(packages.cbegin(), packages.cend(), [&](const ZePackageData &package) { return package.source == source; });
}

static double size_sum(const ZeProjectData &record, bool installed, const std::function<bool(const ZePackageData &)> &test)
{
    double sum = 0;
    for (const ZePackageData &package : record.map_md5sum_package) {
        if (test(package))
            sum += installed ? package.size_installed : package.size;
    }
    return sum;
}

double ZeProject::packages_size(bool installed) const
{
    return size_sum(d->record(), installed, [](const ZePackageData &) { return true; });
}

double ZeProject::valid_packages_size(bool installed) const
{
    return size_sum(d->record(), installed, [](const ZePackageData &package) { return package.valid; });
}

double ZeProject::source_size(const QString &source, bool installed) const
{
    return size_sum(d->record(), installed, [&](const ZePackageData &package) { return package.valid && package.source == source; });
}

ZeGroupData ZeProject::group(const QString &name, bool *found) const
{
    const auto &groups = d->record().map_name_group;
    const auto it = groups.constFind(name);
    if (found)
        *found = it != groups.constEnd();
    return it != groups.constEnd() ? it.value() : ZeGroupData();
}

bool ZeProject::has_group(const QString &name) const
{
    return d->record().map_name_group.contains(name);
}

QStringList ZeProject::group_names(const QString &category) const
{
    QStringList names;
    for (const ZeGroupData &group : groups_in_category(category))
        names << group.name;
    return names;
}

QList<ZeGroupData> ZeProject::groups_in_category(const QString &category) const
{
    QList<ZeGroupData> groups;
    const auto &map = d->record().map_name_group;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (category.isEmpty() || it.value().category == category)
            groups << it.value();
    }
    return groups;
}

QStringList ZeProject::categories() const
{
    QSet<QString> categories;
    for (const ZeGroupData &group : d->record().map_name_group)
        categories.insert(group.category);
    return sorted_texts(categories);
}

int ZeProject::category_count() const
{
    return categories().size();
}

// A named group's sources, or for the empty name the sources no group lists.
static QSet<QString> member_sources(const ZeProject &project, const ZeProjectData &record, const QString &group)
{
    if (!group.isEmpty())
        return record.map_name_group.value(group).sources;
    const QStringList all = project.source_names();
    QSet<QString> members(all.begin(), all.end());
    for (const ZeGroupData &each : record.map_name_group)
        members.subtract(each.sources);
    return members;
}

QStringList ZeProject::group_source_names(const QString &group, bool only_invalid, bool only_forced) const
{
    return sources_of(packages_of_group(group, only_invalid, only_forced));
}

QStringList ZeProject::group_package_md5sums(const QString &group, bool only_invalid, bool only_forced) const
{
    return md5sums_of(packages_of_group(group, only_invalid, only_forced));
}

QList<ZePackageData> ZeProject::packages_of_group(const QString &group, bool only_invalid, bool only_forced) const
{
    const QSet<QString> members = member_sources(*this, d->record(), group);
    return sorted_by_name(select_packages(d->record(), only_invalid, only_forced,
                                          [&](const ZePackageData &package) { return members.contains(package.source); }));
}

double ZeProject::group_size(const QString &name, bool installed) const
{
    double sum = 0;
    for (const QString &source : d->record().map_name_group.value(name).sources)
        sum += source_size(source, installed);
    return sum;
}

double ZeProject::category_size(const QString &category, bool installed) const
{
    double sum = 0;
    for (const ZeGroupData &group : d->record().map_name_group) {
        if (group.category == category)
            sum += group_size(group.name, installed);
    }
    return sum;
}

void ZeProject::summary_text(QSharedPointer<ZeTaskReport> report) const
{
    if (!report)
        return;
    const ZeDefine *define = ZeDefine::instance();
    const ZeProjectData &record = d->record();
    const QString yes = tr("true");
    const QString no = tr("false");
    auto flag = [&](bool on) { return on ? yes : no; };
    auto label = [](const QString &text) { return ZeTaskReport::format_text(ZeMetaType::MFT_Bold, text); };
    auto escaped = [](const QString &text) { return ZeTaskReport::escape_text(text); };

    QStringList rules;
    for (const ZeOsMatchData &rule : record.os_match)
        rules << os_match_rule_markdown(rule);

    QStringList lines;
    lines << label(tr("Name: ")) + escaped(record.name);
    lines << label(tr("Version: ")) + escaped(record.version);
    lines << label(tr("Description: "));
    lines << ZeTaskReport::format_item(ZeMetaType::MIT_BlockQuote, escaped(record.whatsnew));
    lines << label(tr("UUID: ")) + uuid_text(record.uuid);
    lines << label(tr("Datetime: ")) + record.datetime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    lines << label(tr("Password: ")) + (record.passwd.isEmpty() ? QString() : QStringLiteral("******"));
    lines << label(tr("Arch: ")) + define->arch_type_text(record.arch);
    lines << label(tr("Package Count: ")) + QString::number(record.map_md5sum_package.size());
    lines << label(tr("Need OS Reboot: ")) + flag(record.need_os_reboot);
    lines << label(tr("Need OS Backup: ")) + flag(record.need_os_backup);
    lines << label(tr("Rollback Support: ")) + flag(record.rollback_support);
    lines << label(tr("Install Mode: ")) + define->install_mode_text(record.install_mode);
    lines << label(tr("Install as Many Packages as Possible: ")) + flag(record.install_as_many_packages_as_possible);
    lines << label(tr("Allow Laptops to be Left Unplugged: ")) + flag(record.allow_laptops_tobe_left_unplugged);
    lines << label(tr("Block Installation on Unhealthy Environment: ")) + flag(record.block_installation_on_unhealthy_environment);
    lines << label(tr("Has Enabling Controller Script: ")) + flag(!record.script_enabling_controller.isEmpty());
    lines << label(tr("Has Pre-Installation Script: ")) + flag(!record.script_pre_installation.isEmpty());
    lines << label(tr("Has Post-Installation Script: ")) + flag(!record.script_post_installation.isEmpty());
    lines << label(tr("OS Match: "));
    lines << ZeTaskReport::format_items(ZeMetaType::MIT_UnorderedList, rules);
    lines << label(tr("License: "));
    QStringList locales;
    for (const QString &locale : record.map_locale_license.keys())
        locales << escaped(locale);
    lines << ZeTaskReport::format_items(ZeMetaType::MIT_UnorderedList, locales);
    report->append_item(tr("Project"), ZeMetaType::MIT_Paragraph, lines.join(QLatin1Char('\n')));

    auto package_cells = [&](const ZePackageData &package) {
        return QStringList{escaped(package.name), escaped(package.source), escaped(package.version),
                           define->arch_type_text(package.arch), flag(package.valid), flag(package.force_installation)};
    };
    const QStringList header{tr("Package"), tr("Source"), tr("Version"), tr("Arch"), tr("Valid"), tr("Force")};
    QList<QStringList> rows;
    if (record.map_name_group.isEmpty()) {
        rows << header;
        for (const ZePackageData &package : packages())
            rows << package_cells(package);
    } else {
        rows << QStringList{tr("Group")} + header;
        for (const QString &group : record.map_name_group.keys()) {
            for (const QString &source : group_source_names(group)) {
                for (const ZePackageData &package : packages_of_source(source))
                    rows << QStringList{escaped(group)} + package_cells(package);
            }
        }
        for (const ZePackageData &package : packages_of_group(QString()))
            rows << QStringList{tr("--")} + package_cells(package);
    }
    report->append_item(tr("Package"), ZeMetaType::MIT_Paragraph, ZeTaskReport::markdown_table(rows));
}

}
