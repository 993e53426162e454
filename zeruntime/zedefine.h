#ifndef ZEDEFINE_H
#define ZEDEFINE_H

#include "appcomponentinfo.h"
#include "zemetatype.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

namespace zemo {

class ZeDefineData;

// The process-wide store of every name, path, program name, D-Bus name, validator, template
// and display text of the system. Read values through ZeDefine::instance()->accessor(); each
// returns a copy. Translated texts follow the translators installed at the last reload(),
// so a front end calls reload() once, right after installing its translators and before any
// task runs (reload deletes the old record and takes no lock).
// Lookups keyed by an enumeration take its value as an int and give a fixed fallback for
// any value their table lacks.
class ZeDefine : public QObject
{
    Q_OBJECT

public:
    explicit ZeDefine(QObject *parent = nullptr);
    ~ZeDefine() override;

    static ZeDefine *instance();
    void reload();

    // Program names, versions and icons
    QString app_name() const;
    QString app_display_name() const;
    QString app_title() const;
    QString organization_domain() const;
    QString organization_name() const;
    QString app_version() const;
    QString app_icon() const;
    QString app_logo() const;
    QString brand_icon() const;
    QString log_dir() const;
    QStringList translation_locales() const;

    // Maker's contact data (only the authoring program and the about box show them)
    QString maker_telephone() const;
    QString maker_email() const;
    QString maker_postal_address() const;
    QString maker_social_media_address() const;
    QUrl maker_web_url() const;
    QUrl maker_login_url() const;
    QString maker_build_service_address() const;
    QString maker_repository_address() const;

    // Project and patch layout
    QString project_suffix() const;
    QString profile_name() const;
    QString container_dir_name() const;
    QString config_dir_name() const;
    QString package_config_title() const;
    QString group_config_title() const;
    QString config_suffix() const;
    QString mimedata_dir() const;
    QString data_suffix() const;
    QString mimeinfo_name() const;
    QString digest_salt() const;
    QString product_abbreviation() const;
    QString backup_file_prefix() const;
    QString image_suffix() const;
    QString colon_separator() const;
    QSet<QString> supported_filesystems() const;
    QString batch_install_name() const;
    QString debconf_selections_name() const;
    QString debconf_queries_name() const;
    QString pp_suffix() const;
    QString pprom_suffix() const;
    QString default_patch_name() const;
    QString default_patch_version() const;
    QString default_patch_description() const;

    // Controller scripts of a patch
    QString initialization_controller_script() const;
    QString pre_installation_script() const;
    QString post_installation_script() const;
    QString verification_controller_script() const;

    // Files the installation writes, the engine's directories and locks
    QString app_binary_path() const;
    // The console command that rolls the installation of that patch uuid back.
    QString restore_command(const QString &uuid) const;
    QString app_icon_path() const;
    QString desktop_file_path() const;
    QString installer_desktop_file_path() const;
    QString pp_mime_file_path() const;
    QString pprom_mime_file_path() const;
    QString engine_lock_path() const;
    QString cache_dir() const;
    QString report_dir() const;
    QString patchinfo_path() const;
    // The unfinished installations, one root-only entry each, where a rollback after a crash
    // finds its way back.
    QString install_journal_dir() const;
    // What root keeps of each backup it made, outside the backup: the digests that prove a
    // backup is the one root wrote.
    QString backup_seal_dir() const;
    // Root's temporary directories, in the order tried when $TMPDIR may be changed by others.
    QStringList system_temp_dirs() const;
    // Root's own work directory on the system disk: the work files of a restore, which other
    // users' files in the temporary directories must not crowd out.
    QString root_work_dir() const;
    QString default_backup_savepath() const;
    QString alternate_backup_savepath() const;
    QString package_store_name() const;
    // Where the package store is built beside a snapshot tree before it is moved into it whole.
    QString package_store_staging_name() const;
    QString new_package_list_name() const;
    // The store's copy of dpkg's records of the packages it holds, as they were before the
    // installation: what a restore puts back once dpkg has reinstalled them.
    QString package_records_name() const;
    // The store's copy of dpkg's states of every package as they were when the installation
    // started: what a restore's ending compares the packages the store does not hold with.
    QString package_states_name() const;
    // The record a backup keeps at its root of what it copied (the restore reads it).
    QString backup_manifest_name() const;
    QString data_root() const;
    QString package_store_dir() const;
    QString new_package_list_path() const;
    QString single_instance_name() const;
    QString single_instance_name_2() const;

    // Time formats that other files and programs read back
    // The history's record times ("installdatetime" and the others).
    QString history_time_format() const;
    // The time in the names of log and report files.
    QString file_time_format() const;
    // The time that opens each line of a task log.
    QString log_time_format() const;

    // How long a view waits for the reboot it scheduled before it tells the user to restart
    // the system and lets them close its box. A test may shorten it.
    int reboot_wait_msecs() const;
    // How long root waits for work done with a user's rights in a child process (a copy or a
    // removal in their folder) before it ends it as held up. A test may shorten it.
    int user_rights_wait_msecs() const;
    // How long root waits for a child process it killed to end; one that has not ended by then
    // cannot be ended (it waits in the kernel on a file system that does not answer) and is left
    // behind. A test may shorten it.
    int kill_wait_msecs() const;
    // How long root waits for one device to answer a probe of its labels before it goes on
    // without it. A test may shorten it.
    int device_probe_wait_msecs() const;
    // How long root waits for a child process that no task's interruption may end before it
    // kills it. A test may shorten it.
    int unattended_wait_msecs() const;
    // The most that an extraction copies of a patch's configuration folder, in bytes.
    // A test may lower it.
    qint64 config_copy_limit_bytes() const;
    // The extended attribute that marks a directory as one that a run of this program fills
    // (an extraction's staging directory in a save folder), naming that run.
    QString run_mark_attribute() const;

    // System paths
    QString os_info_path() const;
    QString os_build_path() const;
    QString proc_version_path() const;
    QString proc_cmdline_path() const;
    // The kernel's list of block devices, the one blkid probes.
    QString proc_partitions_path() const;
    QString dpkg_status_path() const;
    QString os_release_path() const;
    QString security_module_status_path() const;
    QString nosign_marker_path() const;
    QString core_file_lock_script_path() const;
    QString signing_tool_path() const;
    QString signing_tool_aside_path() const;
    QString root_dir() const;
    QString backup_mount_point() const;
    QString snapshot_root() const;
    QString snapshot_list_path() const;
    QString system_version_conf_path() const;
    QString apt_archives_lock_path() const;
    QString dpkg_lock_path() const;
    QString dpkg_frontend_lock_path() const;
    QString mime_dir() const;
    QString applications_dir() const;
    QString icon_theme_dir() const;
    QString package_icon() const;

    // Program names, handed to the process runner (found on the search path unless absolute)
    QString findmnt_program() const;
    QString blkid_program() const;
    QString mount_program() const;
    QString umount_program() const;
    QString dpkg_program() const;
    QString dpkg_search_path() const;
    QString dpkg_repack_program() const;
    QString dpkg_query_program() const;
    QString debconf_set_selections_program() const;
    QString debconf_communicate_program() const;
    QString uname_program() const;
    QString rsync_program() const;
    QString rm_program() const;
    QString bash_program() const;
    QString script_interpreter() const;
    QString chattr_program() const;
    QString gvfs_open_program() const;
    QString lsof_program() const;
    QString mksquashfs_program() const;
    QString touch_program() const;
    QString setstatus_program() const;
    QString getstatus_program() const;
    QString update_mime_database_program() const;
    QString update_desktop_database_program() const;
    QString update_icon_caches_program() const;
    QString dbus_daemon_program() const;
    QString gvfsd_computer_program() const;
    QString gio_program() const;
    QString command_program() const;
    QString meld_program() const;
    QString prandel_program() const;
    QString zcat_program() const;
    QString tar_program() const;

    // D-Bus names
    QString dbus_properties_interface() const;
    QString dbus_properties_get_method() const;
    QString upower_service() const;
    QString upower_path() const;
    QString upower_interface() const;
    QString upower_device_interface() const;
    QString upower_enumerate_devices_method() const;
    QString upower_is_present_property() const;
    QString file_manager_service() const;
    QString file_manager_path() const;
    QString file_manager_interface() const;
    QString file_manager_show_items_method() const;
    QString file_manager_show_folders_method() const;
    QString session_manager_service() const;
    QString session_manager_path() const;
    QString session_manager_interface() const;
    // The system bus name of polkit's authority, which pkexec asks.
    QString polkit_service() const;
    QString simulate_user_activity_method() const;

    // Report placeholders and fixed task texts
    QString report_title_placeholder() const;
    QString report_context_placeholder() const;
    QString task_terminated_text() const;
    QString dpkg_lock_waiting_text() const;

    // Lists and tables of the backup, debconf and history code
    QStringList backup_source_dirs() const;
    QStringList backup_exclude_paths() const;
    QStringList sensitive_exclude_paths() const;
    QHash<QString, QString> debconf_preset_answers() const;
    QStringList child_locales() const;

    // Desktop integration texts written by the installation
    QString desktop_entry_content() const;
    QString installer_desktop_entry_content() const;
    QString pp_mime_xml() const;
    QString pprom_mime_xml() const;

    // Authoring program: names, layout and programs
    QString authoring_app_name() const;
    QString authoring_app_display_name() const;
    QString authoring_app_title() const;
    QString authoring_organization_name() const;
    QString global_config_path() const;
    QString upgrade_app_name() const;
    QString upgrade_app_icon() const;
    QString upgrade_app_display_name() const;
    QString upgrade_app_title() const;
    QString upgrade_binary_path() const;
    QString upgrade_lock_path() const;
    QString solution_suffix() const;
    QString cache_dir_name() const;
    QString make_dir_name() const;
    QString config_subdir() const;
    QString bin_dir_name() const;
    QString install_script_name() const;
    QString target_arch_placeholder() const;
    QString enabling_controller_script() const;
    QString proc_cpuinfo_path() const;
    QString proc_meminfo_path() const;
    QString fstab_path() const;
    QString cp_program() const;
    QString mv_program() const;
    QString ln_program() const;
    QString diff_program() const;
    QString reboot_program() const;
    QString lsattr_program() const;
    QString sudo_program() const;
    QString xdg_open_program() const;
    QString mimeopen_program() const;
    QString pgrep_program() const;
    QString pidof_program() const;
    QString backup_partition_label() const;
    QString autorun_file_name() const;
    QString autorun_content() const;
    QStringList mount_exclude_paths() const;

    // Authoring program: ISO 9660 primary volume descriptor fields (byte offset, length)
    int iso_system_id_offset() const;
    int iso_system_id_length() const;
    int iso_volume_id_offset() const;
    int iso_volume_id_length() const;
    int iso_publisher_id_offset() const;
    int iso_publisher_id_length() const;
    int iso_preparer_id_offset() const;
    int iso_preparer_id_length() const;
    int iso_application_id_offset() const;
    int iso_application_id_length() const;

    // Authoring program: validators and limits of its input fields
    QString guid_pattern() const;
    QString absolute_dir_pattern() const;
    QString absolute_file_pattern() const;
    QString package_name_pattern() const;
    int package_name_max_length() const;
    QString version_pattern() const;
    int version_max_length() const;
    QString epoch_version_pattern() const;
    int epoch_version_max_length() const;
    QString limit_version_pattern() const;
    int text_max_length() const;
    int password_min_length() const;
    int password_max_length() const;
    QString password_pattern() const;
    QString no_cjk_pattern() const;
    int name_max_length() const;
    int short_text_max_length() const;
    int long_text_max_length() const;

    // The history record keys of a HistoryAction, in the order they are written; empty for
    // any other value.
    QStringList history_keys(int action) const;

    // The installation step an InstallFlow belongs to; IS_DeployEnvironment outside the table.
    ZeMetaType::InstallStep install_step_of_flow(int flow) const;
    // The icon of an InstallStep; a null pixmap outside the table.
    QPixmap install_step_icon(int step) const;

    // QString::arg templates of the report's markdown; "%1" outside the tables.
    QString markdown_item_template(int item) const;
    QString markdown_format_template(int format) const;

    // The runtime component, then the installed program as its "--version" reports it.
    QList<AppComponentInfo> component_infos() const;

    // snapshot_root, the uuid's text with braces, then "/data/".
    QString snapshot_data_dir(const QUuid &uuid) const;

    // Display texts of enumeration values.
    QString arch_type_text(int value) const;
    QString os_type_text(int value) const;
    QString os_id_type_text(int value) const;
    QString os_match_type_text(int value) const;
    QString os_match_type_phrase(int value) const;
    QString template_type_text(int value) const;
    QString priority_text(int value) const;
    QString limit_type_symbol(int value) const;
    QString create_error_text(int value) const;
    QString open_error_text(int value) const;
    QString log_level_text(int value) const;
    QString dependency_type_text(int value) const;
    QString feature_tag_text(int value) const;
    QString feature_tag_description(int value) const;
    QString backup_action_text(int value) const;
    QString backup_strategy_text(int value) const;
    QString backup_strategy_description(int value) const;
    QString build_target_type_text(int value) const;
    QString build_target_type_description(int value) const;
    QString build_as_type_text(int value) const;
    QString build_as_type_short_text(int value) const;
    QString build_as_type_description(int value) const;
    QString build_step_text(int value) const;
    QString install_mode_text(int value) const;
    QString install_mode_description(int value) const;
    QString install_flow_text(int value) const;
    QString install_step_text(int value) const;
    QString extract_target_type_text(int value) const;
    QString extract_step_text(int value) const;
    QString history_action_text(int value) const;
    QString apt_component_text(int value) const;

    // Parsers of Debian control field values.
    ZeMetaType::ArchType arch_type_from_string(const QString &text) const;
    ZeMetaType::TemplateType template_type_from_string(const QString &text) const;
    // Their way back: dpkg's name of an architecture ("all", "amd64") and debconf's of a
    // template type ("boolean"); empty for AT_Other and TTT_Unknown.
    QString arch_type_name(ZeMetaType::ArchType type) const;
    QString template_type_name(ZeMetaType::TemplateType type) const;
    // Lower-cases without trimming: callers trim the field value first.
    ZeMetaType::PriorityType priority_from_string(const QString &text) const;
    bool is_yes(const QString &text) const;

    // A size scaled by 1024 while above 1024 and the unit it ends in; the number is not rounded.
    QPair<double, QString> human_size_from_bytes(double bytes) const;
    QPair<double, QString> human_size_from_kib(double kib) const;
    QPair<double, QString> human_size_from_mib(double mib) const;
    // Such a size as text: the value with two decimals and the unit right behind it, "1.50MB".
    QString human_size_text(const QPair<double, QString> &size) const;

private:
    ZeDefineData *d;

    Q_DISABLE_COPY(ZeDefine)
};

}

#endif
