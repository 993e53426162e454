#ifndef ZEPROJECT_H
#define ZEPROJECT_H

#include "zemetatype.h"
#include "model/zeprojectdata.h"

#include <QDateTime>
#include <QFileDevice>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QScopedPointer>
#include <QSet>
#include <QSharedDataPointer>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QUuid>

namespace zemo {

class ZeTaskReport;
class ZeTask_SaveProject;

// The editable project of the authoring program: one project record, its ".zeproj" file, the
// settings file beside it and a modified flag.
//
// Get one from open() or create(); read it through the getters and queries, change it through
// the setters, which serialise on the project's mutex and announce each change with the
// field's signal. save() writes the record in the caller's thread, save_async() in a thread of
// its own and reports back with save_completed(). Getters and queries take no lock, and a
// slot connected directly to a signal of the project must not change the same project: the
// signal is emitted while the mutex is held.
class ZeProject : public QObject
{
    Q_OBJECT

public:
    explicit ZeProject(QObject *parent = nullptr);
    ~ZeProject() override;

    // A new project without parent, or null with the reason in error.
    static ZeProject *open(const QString &path, ZeMetaType::OpenErrorType *error);
    // Lays out directory/name/ with name.zeproj, its settings file and an empty container
    // directory, and saves a fresh record there. Null with the reason in error.
    static ZeProject *create(const QString &directory, const QString &name, ZeMetaType::CreateErrorType *error);

    // Writes the record to the project file, replacing the file only once it is complete.
    // Takes no lock: never call it while save_async() runs.
    bool save();
    // False, doing nothing, while an earlier background save is still held.
    bool save_async();

    QSharedDataPointer<ZeProjectData> project_data() const;
    bool is_modified() const;
    QString project_file() const;
    QString project_name() const;
    QString project_directory() const;

    QString name() const;
    QString version() const;
    QString whatsnew() const;
    QString passwd() const;
    QUuid uuid() const;
    QDateTime datetime() const;
    ZeMetaType::ArchType limit_arch() const;
    bool need_os_reboot() const;
    bool need_os_backup() const;
    bool rollback_support() const;
    bool generate_patchinfo_content() const;
    bool allow_laptops_tobe_left_unplugged() const;
    bool allow_multiple_installations() const;
    bool block_installation_on_unhealthy_environment() const;
    bool install_as_many_packages_as_possible() const;
    bool allow_user_to_view_report() const;
    ZeMetaType::InstallMode install_mode() const;
    QString script_enabling_controller() const;
    QString script_initialization_controller() const;
    QString script_pre_installation() const;
    QString script_post_installation() const;
    QString script_verification_controller() const;
    QSet<ZeOsMatchData> os_match() const;
    QMap<QString, QString> sys_target_version() const;
    QString license(const QString &locale) const;
    QSet<QString> license_locales() const;
    QString backup_default_savepath() const;
    QString backup_alternate_savepath() const;
    ZeMetaType::BackupStrategy backup_strategy() const;
    bool allow_user_change_backup_location() const;
    bool enabling_alternate_backup_location() const;
    bool cleanup_outdate_backups_after_installation() const;
    bool allow_user_skip_backup_process() const;
    QMap<QString, bool> backup_extra_filepath() const;
    QSet<QString> backup_extra_packages() const;
    int group_count() const;

    // A package passes the filter when (!only_invalid || !valid) && (!only_forced || forced).
    ZePackageData package(const QString &md5sum, bool *found = nullptr) const;
    bool has_package(const QString &md5sum) const;
    int package_count(bool only_invalid = false, bool only_forced = false) const;
    int package_count_of_source(const QString &source, bool only_invalid = false, bool only_forced = false) const;
    QList<ZePackageData> packages(bool only_invalid = false, bool only_forced = false) const;
    QList<ZePackageData> packages_named(const QString &name, bool only_invalid = false, bool only_forced = false) const;
    QList<ZePackageData> packages_of_source(const QString &source, bool only_invalid = false, bool only_forced = false) const;
    QList<ZePackageData> packages_with_tag(ZeMetaType::Deb822FeatureTag tag, bool only_invalid = false,
                                           bool only_forced = false) const;
    // Names matching "*text*" as a case-sensitive shell wildcard.
    QList<ZePackageData> find_packages(const QString &text, bool only_invalid = false, bool only_forced = false) const;
    QStringList package_md5sums(bool only_invalid = false, bool only_forced = false) const;
    QStringList package_md5sums_named(const QString &name, bool only_invalid = false, bool only_forced = false) const;
    QStringList package_md5sums_of_source(const QString &source, bool only_invalid = false, bool only_forced = false) const;
    QStringList package_md5sums_with_tag(ZeMetaType::Deb822FeatureTag tag, bool only_invalid = false,
                                         bool only_forced = false) const;
    QStringList find_package_md5sums(const QString &text, bool only_invalid = false, bool only_forced = false) const;
    QStringList source_names(bool only_invalid = false, bool only_forced = false) const;
    QStringList source_names_with_tag(ZeMetaType::Deb822FeatureTag tag, bool only_invalid = false,
                                      bool only_forced = false) const;
    int source_count(bool only_invalid = false, bool only_forced = false) const;
    bool has_source(const QString &source) const;
    double packages_size(bool installed) const;
    double valid_packages_size(bool installed) const;
    double source_size(const QString &source, bool installed) const;

    ZeGroupData group(const QString &name, bool *found = nullptr) const;
    bool has_group(const QString &name) const;
    QStringList group_names(const QString &category = QString()) const;
    QList<ZeGroupData> groups_in_category(const QString &category = QString()) const;
    QStringList categories() const;
    int category_count() const;
    // An empty group name stands for the packages whose source no group lists.
    QStringList group_source_names(const QString &group, bool only_invalid = false, bool only_forced = false) const;
    QStringList group_package_md5sums(const QString &group, bool only_invalid = false, bool only_forced = false) const;
    QList<ZePackageData> packages_of_group(const QString &group, bool only_invalid = false, bool only_forced = false) const;
    double group_size(const QString &name, bool installed) const;
    double category_size(const QString &category, bool installed) const;

    // Appends the sections "Project" and "Package"; the password is shown only as a mask.
    void summary_text(QSharedPointer<ZeTaskReport> report) const;

    // The per-project settings; only a project from open() or create() has them.
    void set_sso_account(const QString &id, const QString &phone);
    QString sso_id() const;
    QString sso_phone() const;
    void set_ssh_target(const QString &ipaddress, int port, const QString &user);
    QString ssh_ipaddress() const;
    int ssh_port() const;
    QString ssh_user() const;
    QString output_directory() const;
    void set_output_directory(const QString &directory);

public slots:
    void set_name(const QString &name);
    void set_version(const QString &version);
    void set_whatsnew(const QString &whatsnew);
    void set_datetime(const QDateTime &datetime);
    void set_passwd(const QString &passwd);
    void set_limit_arch(zemo::ZeMetaType::ArchType arch);
    void set_need_os_reboot(bool on);
    void set_need_os_backup(bool on);
    void set_rollback_support(bool on);
    void set_generate_patchinfo_content(bool on);
    void set_allow_laptops_tobe_left_unplugged(bool on);
    void set_allow_multiple_installations(bool on);
    void set_block_installation_on_unhealthy_environment(bool on);
    void set_install_as_many_packages_as_possible(bool on);
    void set_install_mode(zemo::ZeMetaType::InstallMode mode);
    void set_allow_user_to_view_report(bool on);
    void set_script_enabling_controller(const QString &script);
    void set_script_initialization_controller(const QString &script);
    void set_script_pre_installation(const QString &script);
    void set_script_post_installation(const QString &script);
    void set_script_verification_controller(const QString &script);
    void set_os_match(const QSet<ZeOsMatchData> &rules);
    void set_sys_target_version(const QMap<QString, QString> &versions);
    // The backup setters write and announce on every call, also with an unchanged value.
    void set_backup_default_savepath(const QString &path);
    void set_backup_alternate_savepath(const QString &path);
    void set_backup_strategy(zemo::ZeMetaType::BackupStrategy strategy);
    void set_allow_user_change_backup_location(bool on);
    void set_enabling_alternate_backup_location(bool on);
    void set_cleanup_outdate_backups_after_installation(bool on);
    void set_allow_user_skip_backup_process(bool on);
    void set_backup_extra_filepath(const QMap<QString, bool> &paths);
    void set_backup_extra_packages(const QSet<QString> &packages);

    // A new uuid leaves the modified flag as it is.
    void renew_uuid();
    void set_license(const QString &locale, const QString &text);
    void remove_license(const QString &locale);
    void update_package(const zemo::ZePackageData &package);
    void remove_package(const QString &md5sum);
    void update_group(const zemo::ZeGroupData &group);
    void remove_group(const QString &name);
    // Announces every former name, then every new one.
    void set_groups(const QMap<QString, zemo::ZeGroupData> &groups);
    void clear_groups();
    // Takes over the other record's policy, scripts, rules, backup settings, system versions
    // and licences; identity, packages and groups stay.
    void assign_configuration(const ZeProjectData &other);

signals:
    void save_inprogress();
    void save_completed(int code, const QString &errorstring);
    void need_refresh();
    void output_directory_changed(const QString &directory);
    void name_changed(const QString &name);
    void version_changed(const QString &version);
    void whatsnew_changed(const QString &whatsnew);
    void uuid_changed(const QUuid &uuid);
    void datetime_changed(const QDateTime &datetime);
    void passwd_changed(const QString &passwd);
    void limit_arch_changed(zemo::ZeMetaType::ArchType arch);
    void need_os_reboot_changed(bool on);
    void need_os_backup_changed(bool on);
    void rollback_support_changed(bool on);
    void generate_patchinfo_content_changed(bool on);
    void allow_laptops_tobe_left_unplugged_changed(bool on);
    void allow_multiple_installations_changed(bool on);
    void block_installation_on_unhealthy_environment_changed(bool on);
    void install_as_many_packages_as_possible_changed(bool on);
    void allow_user_to_view_report_changed(bool on);
    void install_mode_changed(zemo::ZeMetaType::InstallMode mode);
    void script_enabling_controller_changed(const QString &script);
    void script_initialization_controller_changed(const QString &script);
    void script_pre_installation_changed(const QString &script);
    // Kept for the authoring program's connections; the record has no such script.
    void script_on_installation_changed(const QString &script);
    void script_post_installation_changed(const QString &script);
    void script_verification_controller_changed(const QString &script);
    void os_match_changed(const QSet<ZeOsMatchData> &rules);
    void sys_target_version_changed(const QMap<QString, QString> &versions);
    void license_changed(const QString &locale);
    void package_changed(const QString &md5sum);
    void group_changed(const QString &name);
    void backup_default_savepath_changed(const QString &path);
    void backup_alternate_savepath_changed(const QString &path);
    void backup_strategy_changed(zemo::ZeMetaType::BackupStrategy strategy);
    void allow_user_change_backup_location_changed(bool on);
    void enabling_alternate_backup_location_changed(bool on);
    void cleanup_outdate_backups_after_installation_changed(bool on);
    void allow_user_skip_backup_process_changed(bool on);
    void backup_extra_filepath_changed(const QMap<QString, bool> &paths);
    void backup_extra_packages_changed(const QSet<QString> &packages);

private:
    friend class ZeTask_SaveProject;

    template<typename Value, typename Field, typename Signal>
    void change(const Value &value, bool compare, Field field, Signal signal);
    // The project file holds the patch key in clear: it and its settings file are for their
    // owner alone.
    static constexpr QFileDevice::Permissions file_permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

    // For the saving task, which holds the mutex while it writes.
    QMutex &mutex();
    QByteArray record_text() const;
    void mark_saved();

    void set_project_file(const QString &path);
    void open_settings();
    void sync_settings();
    void on_save_finished();
    QVariant read_setting(const QString &key, const QVariant &fallback = QVariant()) const;

    struct Private;
    QScopedPointer<Private> d;
};

}

Q_DECLARE_METATYPE(zemo::ZeOsMatchSet)

#endif // ZEPROJECT_H
