#ifndef ZEDEFINEDATA_H
#define ZEDEFINEDATA_H

#include "appcomponentinfo.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace zemo {

// The definitions record behind zemo::ZeDefine: filled completely by its constructor, with the
// translators installed at that moment, and never changed afterwards. Read it through
// ZeDefine's accessors; only the store builds one.
class ZeDefineData : public QObject
{
public:
    explicit ZeDefineData(QObject *parent = nullptr);
    ~ZeDefineData() override;

    // Program names, versions and icons
    QString app_name;
    QString app_display_name;
    QString app_title;
    QString organization_domain;
    QString organization_name;
    QString app_version;
    QString app_icon;
    QString app_logo;
    QString brand_icon;
    QString log_dir;
    QStringList translation_locales;

    // Maker's contact data (only the authoring program and the about box show them)
    QString maker_telephone;
    QString maker_email;
    QString maker_postal_address;
    QString maker_social_media_address;
    QUrl maker_web_url;
    QUrl maker_login_url;
    QString maker_build_service_address;
    QString maker_repository_address;

    // Project and patch layout
    QString project_suffix;
    QString profile_name;
    QString container_dir_name;
    QString config_dir_name;
    QString package_config_title;
    QString group_config_title;
    QString config_suffix;
    QString mimedata_dir;
    QString data_suffix;
    QString mimeinfo_name;
    QString digest_salt;
    QString product_abbreviation;
    QString backup_file_prefix;
    QString image_suffix;
    QString colon_separator;
    QSet<QString> supported_filesystems;
    QString batch_install_name;
    QString debconf_selections_name;
    QString debconf_queries_name;
    QString pp_suffix;
    QString pprom_suffix;
    QString default_patch_name;
    QString default_patch_version;
    QString default_patch_description;

    // Controller scripts of a patch
    QString initialization_controller_script;
    QString pre_installation_script;
    QString post_installation_script;
    QString verification_controller_script;

    // Files the installation writes, the engine's directories and locks
    QString app_binary_path;
    QString app_icon_path;
    QString desktop_file_path;
    QString installer_desktop_file_path;
    QString pp_mime_file_path;
    QString pprom_mime_file_path;
    QString engine_lock_path;
    QString cache_dir;
    QString report_dir;
    QString patchinfo_path;
    QString install_journal_dir;
    QString backup_seal_dir;
    QStringList system_temp_dirs;
    QString root_work_dir;
    QString default_backup_savepath;
    QString alternate_backup_savepath;
    QString package_store_name;
    QString package_store_staging_name;
    QString new_package_list_name;
    QString package_records_name;
    QString package_states_name;
    QString backup_manifest_name;
    QString data_root;
    QString package_store_dir;
    QString new_package_list_path;
    QString single_instance_name;
    QString single_instance_name_2;

    // Time formats that other files and programs read back
    QString history_time_format;
    QString file_time_format;
    QString log_time_format;

    // How long a view waits for a scheduled reboot before it tells the user to restart
    int reboot_wait_msecs = 0;
    // How long root waits for work done with a user's rights
    int user_rights_wait_msecs = 0;
    // How long root waits for a killed child process to end before it leaves it behind
    int kill_wait_msecs = 0;
    // How long root waits for one device to answer a probe
    int device_probe_wait_msecs = 0;
    // How long root waits for a child process that no task may interrupt
    int unattended_wait_msecs = 0;
    // The most a patch's configuration folder may hold for an extraction to copy it
    qint64 config_copy_limit_bytes = 0;
    // The extended attribute by which root marks a directory a run of its fills
    QString run_mark_attribute;

    // System paths
    QString os_info_path;
    QString os_build_path;
    QString proc_version_path;
    QString proc_cmdline_path;
    QString proc_partitions_path;
    QString dpkg_status_path;
    QString os_release_path;
    QString security_module_status_path;
    QString nosign_marker_path;
    QString core_file_lock_script_path;
    QString signing_tool_path;
    QString signing_tool_aside_path;
    QString root_dir;
    QString backup_mount_point;
    QString snapshot_root;
    QString snapshot_list_path;
    QString system_version_conf_path;
    QString apt_archives_lock_path;
    QString dpkg_lock_path;
    QString dpkg_frontend_lock_path;
    QString mime_dir;
    QString applications_dir;
    QString icon_theme_dir;
    QString package_icon;

    // Program names, handed to the process runner (found on the search path unless absolute)
    QString findmnt_program;
    QString blkid_program;
    QString mount_program;
    QString umount_program;
    QString dpkg_program;
    // The search path that dpkg and the maintainer scripts it runs get: apt's own (DPkg::Path),
    // so that they run the system's programs, as under apt, and not the ones a login shell's
    // PATH puts first (a user's own Python, say).
    QString dpkg_search_path;
    QString dpkg_repack_program;
    QString dpkg_query_program;
    QString debconf_set_selections_program;
    QString debconf_communicate_program;
    QString uname_program;
    QString rsync_program;
    QString rm_program;
    QString bash_program;
    // Runs every controller script of a patch, by its full path: a search path handed down
    // to root must not choose what runs the patch's code.
    QString script_interpreter;
    QString chattr_program;
    QString gvfs_open_program;
    QString lsof_program;
    QString mksquashfs_program;
    QString touch_program;
    QString setstatus_program;
    QString getstatus_program;
    QString update_mime_database_program;
    QString update_desktop_database_program;
    QString update_icon_caches_program;
    QString dbus_daemon_program;
    QString gvfsd_computer_program;
    QString gio_program;
    QString command_program;
    QString meld_program;
    QString prandel_program;
    QString zcat_program;
    QString tar_program;

    // D-Bus names
    QString dbus_properties_interface;
    QString dbus_properties_get_method;
    QString upower_service;
    QString upower_path;
    QString upower_interface;
    QString upower_device_interface;
    QString upower_enumerate_devices_method;
    QString upower_is_present_property;
    QString file_manager_service;
    QString file_manager_path;
    QString file_manager_interface;
    QString file_manager_show_items_method;
    QString file_manager_show_folders_method;
    QString session_manager_service;
    QString session_manager_path;
    QString session_manager_interface;
    QString polkit_service;
    QString simulate_user_activity_method;

    // Report placeholders and fixed task texts
    QString report_title_placeholder;
    QString report_context_placeholder;
    QString task_terminated_text;
    QString dpkg_lock_waiting_text;

    // Lists and tables of the backup, debconf and history code
    QStringList backup_source_dirs;
    QStringList backup_exclude_paths;
    QStringList sensitive_exclude_paths;
    QHash<QString, QString> debconf_preset_answers;
    // The locale of the children's messages: the first of these the system has, else the last.
    QStringList child_locales;

    // Desktop integration texts written by the installation
    QString desktop_entry_content;
    QString installer_desktop_entry_content;
    QString pp_mime_xml;
    QString pprom_mime_xml;

    // Authoring program: names, layout and programs
    QString authoring_app_name;
    QString authoring_app_display_name;
    QString authoring_app_title;
    QString authoring_organization_name;
    QString global_config_path;
    QString upgrade_app_name;
    QString upgrade_app_icon;
    QString upgrade_app_display_name;
    QString upgrade_app_title;
    QString upgrade_binary_path;
    QString upgrade_lock_path;
    QString solution_suffix;
    QString cache_dir_name;
    QString make_dir_name;
    QString config_subdir;
    QString bin_dir_name;
    QString install_script_name;
    QString target_arch_placeholder;
    QString enabling_controller_script;
    QString proc_cpuinfo_path;
    QString proc_meminfo_path;
    QString fstab_path;
    QString cp_program;
    QString mv_program;
    QString ln_program;
    QString diff_program;
    QString reboot_program;
    QString lsattr_program;
    QString sudo_program;
    QString xdg_open_program;
    QString mimeopen_program;
    QString pgrep_program;
    QString pidof_program;
    QString backup_partition_label;
    QString autorun_file_name;
    QString autorun_content;
    QStringList mount_exclude_paths;

    // Authoring program: ISO 9660 primary volume descriptor fields (byte offset, length)
    int iso_system_id_offset = 0;
    int iso_system_id_length = 0;
    int iso_volume_id_offset = 0;
    int iso_volume_id_length = 0;
    int iso_publisher_id_offset = 0;
    int iso_publisher_id_length = 0;
    int iso_preparer_id_offset = 0;
    int iso_preparer_id_length = 0;
    int iso_application_id_offset = 0;
    int iso_application_id_length = 0;

    // Authoring program: validators and limits of its input fields
    QString guid_pattern;
    QString absolute_dir_pattern;
    QString absolute_file_pattern;
    QString package_name_pattern;
    int package_name_max_length = 0;
    QString version_pattern;
    int version_max_length = 0;
    QString epoch_version_pattern;
    int epoch_version_max_length = 0;
    QString limit_version_pattern;
    int text_max_length = 0;
    int password_min_length = 0;
    int password_max_length = 0;
    QString password_pattern;
    QString no_cjk_pattern;
    int name_max_length = 0;
    int short_text_max_length = 0;
    int long_text_max_length = 0;

    // Tables keyed by enumeration values (as int), so that an integer outside an enumeration
    // finds nothing and the accessor gives its fallback.
    QMap<int, QString> arch_type_texts;
    QMap<int, QString> os_type_texts;
    QMap<int, QString> os_id_type_texts;
    QMap<int, QString> os_match_type_texts;
    QMap<int, QString> os_match_type_phrases;
    QMap<int, QString> template_type_texts;
    QMap<int, QString> priority_texts;
    QMap<int, QString> limit_type_symbols;
    QMap<int, QString> create_error_texts;
    QMap<int, QString> open_error_texts;
    QMap<int, QString> log_level_texts;
    QMap<int, QString> dependency_type_texts;
    QMap<int, QString> feature_tag_texts;
    QMap<int, QString> feature_tag_descriptions;
    QMap<int, QString> backup_action_texts;
    QMap<int, QString> backup_strategy_texts;
    QMap<int, QString> backup_strategy_descriptions;
    QMap<int, QString> build_target_type_texts;
    QMap<int, QString> build_target_type_descriptions;
    QMap<int, QString> build_as_type_texts;
    QMap<int, QString> build_as_type_short_texts;
    QMap<int, QString> build_as_type_descriptions;
    QMap<int, QString> build_step_texts;
    QMap<int, QString> install_mode_texts;
    QMap<int, QString> install_mode_descriptions;
    QMap<int, QString> install_flow_texts;
    QMap<int, QString> install_step_texts;
    QMap<int, QString> extract_target_type_texts;
    QMap<int, QString> extract_step_texts;
    QMap<int, QString> history_action_texts;
    QMap<int, QString> apt_component_texts;
    QMap<int, int> install_steps_of_flows;
    QMap<int, QString> install_step_icons;
    QMap<int, QString> markdown_item_templates;
    QMap<int, QString> markdown_format_templates;
    QMap<int, QStringList> history_keys;

    // The runtime's own entry of the component list; the installed program's entry is probed
    // on each call.
    QList<AppComponentInfo> component_infos;

private:
    Q_DISABLE_COPY(ZeDefineData)
};

}

#endif
