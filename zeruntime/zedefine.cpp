#include "zedefine.h"

#include "zedefinedata.h"

#include <QFileInfo>
#include <QProcess>

#include <memory>

namespace zemo {

namespace {

QPair<double, QString> scale_by_1024(double x, const QString &first_unit, const QStringList &units)
{
    QString unit = first_unit;
    for (int i = 0; i < units.size() && x > 1024.0; ++i) {
        unit = units.at(i);
        x *= 0.0009765625;
    }
    return qMakePair(x, unit);
}

}

ZeDefine::ZeDefine(QObject *parent)
    : QObject(parent)
    , d(new ZeDefineData)
{
}

ZeDefine::~ZeDefine()
{
    delete d;
}

ZeDefine *ZeDefine::instance()
{
    // A function-local static is initialised once even under concurrent first calls, and
    // its owner deletes the store at process exit.
    static const std::unique_ptr<ZeDefine> store(new ZeDefine);
    return store.get();
}

void ZeDefine::reload()
{
    ZeDefineData *fresh = new ZeDefineData;
    ZeDefineData *old = d;
    d = fresh;
    delete old;
}

QString ZeDefine::app_name() const { return d->app_name; }
QString ZeDefine::app_display_name() const { return d->app_display_name; }
QString ZeDefine::app_title() const { return d->app_title; }
QString ZeDefine::organization_domain() const { return d->organization_domain; }
QString ZeDefine::organization_name() const { return d->organization_name; }
QString ZeDefine::app_version() const { return d->app_version; }
QString ZeDefine::app_icon() const { return d->app_icon; }
QString ZeDefine::app_logo() const { return d->app_logo; }
QString ZeDefine::brand_icon() const { return d->brand_icon; }
QString ZeDefine::log_dir() const { return d->log_dir; }
QStringList ZeDefine::translation_locales() const { return d->translation_locales; }
QString ZeDefine::maker_telephone() const { return d->maker_telephone; }
QString ZeDefine::maker_email() const { return d->maker_email; }
QString ZeDefine::maker_postal_address() const { return d->maker_postal_address; }
QString ZeDefine::maker_social_media_address() const { return d->maker_social_media_address; }
QUrl ZeDefine::maker_web_url() const { return d->maker_web_url; }
QUrl ZeDefine::maker_login_url() const { return d->maker_login_url; }
QString ZeDefine::maker_build_service_address() const { return d->maker_build_service_address; }
QString ZeDefine::maker_repository_address() const { return d->maker_repository_address; }
QString ZeDefine::project_suffix() const { return d->project_suffix; }
QString ZeDefine::profile_name() const { return d->profile_name; }
QString ZeDefine::container_dir_name() const { return d->container_dir_name; }
QString ZeDefine::config_dir_name() const { return d->config_dir_name; }
QString ZeDefine::package_config_title() const { return d->package_config_title; }
QString ZeDefine::group_config_title() const { return d->group_config_title; }
QString ZeDefine::config_suffix() const { return d->config_suffix; }
QString ZeDefine::mimedata_dir() const { return d->mimedata_dir; }
QString ZeDefine::data_suffix() const { return d->data_suffix; }
QString ZeDefine::mimeinfo_name() const { return d->mimeinfo_name; }
QString ZeDefine::digest_salt() const { return d->digest_salt; }
QString ZeDefine::product_abbreviation() const { return d->product_abbreviation; }
QString ZeDefine::backup_file_prefix() const { return d->backup_file_prefix; }
QString ZeDefine::image_suffix() const { return d->image_suffix; }
QString ZeDefine::colon_separator() const { return d->colon_separator; }
QSet<QString> ZeDefine::supported_filesystems() const { return d->supported_filesystems; }
QString ZeDefine::batch_install_name() const { return d->batch_install_name; }
QString ZeDefine::debconf_selections_name() const { return d->debconf_selections_name; }
QString ZeDefine::debconf_queries_name() const { return d->debconf_queries_name; }
QString ZeDefine::pp_suffix() const { return d->pp_suffix; }
QString ZeDefine::pprom_suffix() const { return d->pprom_suffix; }
QString ZeDefine::default_patch_name() const { return d->default_patch_name; }
QString ZeDefine::default_patch_version() const { return d->default_patch_version; }
QString ZeDefine::default_patch_description() const { return d->default_patch_description; }
QString ZeDefine::initialization_controller_script() const { return d->initialization_controller_script; }
QString ZeDefine::pre_installation_script() const { return d->pre_installation_script; }
QString ZeDefine::post_installation_script() const { return d->post_installation_script; }
QString ZeDefine::verification_controller_script() const { return d->verification_controller_script; }
QString ZeDefine::app_binary_path() const { return d->app_binary_path; }
QString ZeDefine::app_icon_path() const { return d->app_icon_path; }
QString ZeDefine::desktop_file_path() const { return d->desktop_file_path; }
QString ZeDefine::installer_desktop_file_path() const { return d->installer_desktop_file_path; }
QString ZeDefine::pp_mime_file_path() const { return d->pp_mime_file_path; }
QString ZeDefine::pprom_mime_file_path() const { return d->pprom_mime_file_path; }
QString ZeDefine::engine_lock_path() const { return d->engine_lock_path; }
QString ZeDefine::cache_dir() const { return d->cache_dir; }
QString ZeDefine::report_dir() const { return d->report_dir; }
QString ZeDefine::patchinfo_path() const { return d->patchinfo_path; }
QString ZeDefine::install_journal_dir() const { return d->install_journal_dir; }
QString ZeDefine::backup_seal_dir() const { return d->backup_seal_dir; }
QStringList ZeDefine::system_temp_dirs() const { return d->system_temp_dirs; }
QString ZeDefine::root_work_dir() const { return d->root_work_dir; }
QString ZeDefine::default_backup_savepath() const { return d->default_backup_savepath; }
QString ZeDefine::alternate_backup_savepath() const { return d->alternate_backup_savepath; }
QString ZeDefine::package_store_name() const { return d->package_store_name; }
QString ZeDefine::package_store_staging_name() const { return d->package_store_staging_name; }
QString ZeDefine::new_package_list_name() const { return d->new_package_list_name; }
QString ZeDefine::package_records_name() const { return d->package_records_name; }
QString ZeDefine::package_states_name() const { return d->package_states_name; }
QString ZeDefine::backup_manifest_name() const { return d->backup_manifest_name; }
QString ZeDefine::data_root() const { return d->data_root; }
QString ZeDefine::package_store_dir() const { return d->package_store_dir; }
QString ZeDefine::new_package_list_path() const { return d->new_package_list_path; }
QString ZeDefine::single_instance_name() const { return d->single_instance_name; }
QString ZeDefine::single_instance_name_2() const { return d->single_instance_name_2; }
QString ZeDefine::history_time_format() const { return d->history_time_format; }
QString ZeDefine::file_time_format() const { return d->file_time_format; }
QString ZeDefine::log_time_format() const { return d->log_time_format; }
int ZeDefine::reboot_wait_msecs() const { return d->reboot_wait_msecs; }
int ZeDefine::user_rights_wait_msecs() const { return d->user_rights_wait_msecs; }
int ZeDefine::kill_wait_msecs() const { return d->kill_wait_msecs; }
int ZeDefine::device_probe_wait_msecs() const { return d->device_probe_wait_msecs; }
int ZeDefine::unattended_wait_msecs() const { return d->unattended_wait_msecs; }
qint64 ZeDefine::config_copy_limit_bytes() const { return d->config_copy_limit_bytes; }
QString ZeDefine::run_mark_attribute() const { return d->run_mark_attribute; }
QString ZeDefine::os_info_path() const { return d->os_info_path; }
QString ZeDefine::os_build_path() const { return d->os_build_path; }
QString ZeDefine::proc_version_path() const { return d->proc_version_path; }
QString ZeDefine::proc_cmdline_path() const { return d->proc_cmdline_path; }
QString ZeDefine::proc_partitions_path() const { return d->proc_partitions_path; }
QString ZeDefine::dpkg_status_path() const { return d->dpkg_status_path; }
QString ZeDefine::os_release_path() const { return d->os_release_path; }
QString ZeDefine::security_module_status_path() const { return d->security_module_status_path; }
QString ZeDefine::nosign_marker_path() const { return d->nosign_marker_path; }
QString ZeDefine::core_file_lock_script_path() const { return d->core_file_lock_script_path; }
QString ZeDefine::signing_tool_path() const { return d->signing_tool_path; }
QString ZeDefine::signing_tool_aside_path() const { return d->signing_tool_aside_path; }
QString ZeDefine::root_dir() const { return d->root_dir; }
QString ZeDefine::backup_mount_point() const { return d->backup_mount_point; }
QString ZeDefine::snapshot_root() const { return d->snapshot_root; }
QString ZeDefine::snapshot_list_path() const { return d->snapshot_list_path; }
QString ZeDefine::system_version_conf_path() const { return d->system_version_conf_path; }
QString ZeDefine::apt_archives_lock_path() const { return d->apt_archives_lock_path; }
QString ZeDefine::dpkg_lock_path() const { return d->dpkg_lock_path; }
QString ZeDefine::dpkg_frontend_lock_path() const { return d->dpkg_frontend_lock_path; }
QString ZeDefine::mime_dir() const { return d->mime_dir; }
QString ZeDefine::applications_dir() const { return d->applications_dir; }
QString ZeDefine::icon_theme_dir() const { return d->icon_theme_dir; }
QString ZeDefine::package_icon() const { return d->package_icon; }
QString ZeDefine::findmnt_program() const { return d->findmnt_program; }
QString ZeDefine::blkid_program() const { return d->blkid_program; }
QString ZeDefine::mount_program() const { return d->mount_program; }
QString ZeDefine::umount_program() const { return d->umount_program; }
QString ZeDefine::dpkg_program() const { return d->dpkg_program; }
QString ZeDefine::dpkg_search_path() const { return d->dpkg_search_path; }
QString ZeDefine::dpkg_repack_program() const { return d->dpkg_repack_program; }
QString ZeDefine::dpkg_query_program() const { return d->dpkg_query_program; }
QString ZeDefine::debconf_set_selections_program() const { return d->debconf_set_selections_program; }
QString ZeDefine::debconf_communicate_program() const { return d->debconf_communicate_program; }
QString ZeDefine::uname_program() const { return d->uname_program; }
QString ZeDefine::rsync_program() const { return d->rsync_program; }
QString ZeDefine::rm_program() const { return d->rm_program; }
QString ZeDefine::bash_program() const { return d->bash_program; }
QString ZeDefine::script_interpreter() const { return d->script_interpreter; }
QString ZeDefine::chattr_program() const { return d->chattr_program; }
QString ZeDefine::gvfs_open_program() const { return d->gvfs_open_program; }
QString ZeDefine::lsof_program() const { return d->lsof_program; }
QString ZeDefine::mksquashfs_program() const { return d->mksquashfs_program; }
QString ZeDefine::touch_program() const { return d->touch_program; }
QString ZeDefine::setstatus_program() const { return d->setstatus_program; }
QString ZeDefine::getstatus_program() const { return d->getstatus_program; }
QString ZeDefine::update_mime_database_program() const { return d->update_mime_database_program; }
QString ZeDefine::update_desktop_database_program() const { return d->update_desktop_database_program; }
QString ZeDefine::update_icon_caches_program() const { return d->update_icon_caches_program; }
QString ZeDefine::dbus_daemon_program() const { return d->dbus_daemon_program; }
QString ZeDefine::gvfsd_computer_program() const { return d->gvfsd_computer_program; }
QString ZeDefine::gio_program() const { return d->gio_program; }
QString ZeDefine::command_program() const { return d->command_program; }
QString ZeDefine::meld_program() const { return d->meld_program; }
QString ZeDefine::prandel_program() const { return d->prandel_program; }
QString ZeDefine::zcat_program() const { return d->zcat_program; }
QString ZeDefine::tar_program() const { return d->tar_program; }
QString ZeDefine::dbus_properties_interface() const { return d->dbus_properties_interface; }
QString ZeDefine::dbus_properties_get_method() const { return d->dbus_properties_get_method; }
QString ZeDefine::upower_service() const { return d->upower_service; }
QString ZeDefine::upower_path() const { return d->upower_path; }
QString ZeDefine::upower_interface() const { return d->upower_interface; }
QString ZeDefine::upower_device_interface() const { return d->upower_device_interface; }
QString ZeDefine::upower_enumerate_devices_method() const { return d->upower_enumerate_devices_method; }
QString ZeDefine::upower_is_present_property() const { return d->upower_is_present_property; }
QString ZeDefine::file_manager_service() const { return d->file_manager_service; }
QString ZeDefine::file_manager_path() const { return d->file_manager_path; }
QString ZeDefine::file_manager_interface() const { return d->file_manager_interface; }
QString ZeDefine::file_manager_show_items_method() const { return d->file_manager_show_items_method; }
QString ZeDefine::file_manager_show_folders_method() const { return d->file_manager_show_folders_method; }
QString ZeDefine::session_manager_service() const { return d->session_manager_service; }
QString ZeDefine::session_manager_path() const { return d->session_manager_path; }
QString ZeDefine::session_manager_interface() const { return d->session_manager_interface; }
QString ZeDefine::polkit_service() const { return d->polkit_service; }
QString ZeDefine::simulate_user_activity_method() const { return d->simulate_user_activity_method; }
QString ZeDefine::report_title_placeholder() const { return d->report_title_placeholder; }
QString ZeDefine::report_context_placeholder() const { return d->report_context_placeholder; }
QString ZeDefine::task_terminated_text() const { return d->task_terminated_text; }
QString ZeDefine::dpkg_lock_waiting_text() const { return d->dpkg_lock_waiting_text; }
QStringList ZeDefine::backup_source_dirs() const { return d->backup_source_dirs; }
QStringList ZeDefine::backup_exclude_paths() const { return d->backup_exclude_paths; }
QStringList ZeDefine::sensitive_exclude_paths() const { return d->sensitive_exclude_paths; }
QHash<QString, QString> ZeDefine::debconf_preset_answers() const { return d->debconf_preset_answers; }
QStringList ZeDefine::child_locales() const { return d->child_locales; }
QString ZeDefine::desktop_entry_content() const { return d->desktop_entry_content; }
QString ZeDefine::installer_desktop_entry_content() const { return d->installer_desktop_entry_content; }
QString ZeDefine::pp_mime_xml() const { return d->pp_mime_xml; }
QString ZeDefine::pprom_mime_xml() const { return d->pprom_mime_xml; }
QString ZeDefine::authoring_app_name() const { return d->authoring_app_name; }
QString ZeDefine::authoring_app_display_name() const { return d->authoring_app_display_name; }
QString ZeDefine::authoring_app_title() const { return d->authoring_app_title; }
QString ZeDefine::authoring_organization_name() const { return d->authoring_organization_name; }
QString ZeDefine::global_config_path() const { return d->global_config_path; }
QString ZeDefine::upgrade_app_name() const { return d->upgrade_app_name; }
QString ZeDefine::upgrade_app_icon() const { return d->upgrade_app_icon; }
QString ZeDefine::upgrade_app_display_name() const { return d->upgrade_app_display_name; }
QString ZeDefine::upgrade_app_title() const { return d->upgrade_app_title; }
QString ZeDefine::upgrade_binary_path() const { return d->upgrade_binary_path; }
QString ZeDefine::upgrade_lock_path() const { return d->upgrade_lock_path; }
QString ZeDefine::solution_suffix() const { return d->solution_suffix; }
QString ZeDefine::cache_dir_name() const { return d->cache_dir_name; }
QString ZeDefine::make_dir_name() const { return d->make_dir_name; }
QString ZeDefine::config_subdir() const { return d->config_subdir; }
QString ZeDefine::bin_dir_name() const { return d->bin_dir_name; }
QString ZeDefine::install_script_name() const { return d->install_script_name; }
QString ZeDefine::target_arch_placeholder() const { return d->target_arch_placeholder; }
QString ZeDefine::enabling_controller_script() const { return d->enabling_controller_script; }
QString ZeDefine::proc_cpuinfo_path() const { return d->proc_cpuinfo_path; }
QString ZeDefine::proc_meminfo_path() const { return d->proc_meminfo_path; }
QString ZeDefine::fstab_path() const { return d->fstab_path; }
QString ZeDefine::cp_program() const { return d->cp_program; }
QString ZeDefine::mv_program() const { return d->mv_program; }
QString ZeDefine::ln_program() const { return d->ln_program; }
QString ZeDefine::diff_program() const { return d->diff_program; }
QString ZeDefine::reboot_program() const { return d->reboot_program; }
QString ZeDefine::lsattr_program() const { return d->lsattr_program; }
QString ZeDefine::sudo_program() const { return d->sudo_program; }
QString ZeDefine::xdg_open_program() const { return d->xdg_open_program; }
QString ZeDefine::mimeopen_program() const { return d->mimeopen_program; }
QString ZeDefine::pgrep_program() const { return d->pgrep_program; }
QString ZeDefine::pidof_program() const { return d->pidof_program; }
QString ZeDefine::backup_partition_label() const { return d->backup_partition_label; }
QString ZeDefine::autorun_file_name() const { return d->autorun_file_name; }
QString ZeDefine::autorun_content() const { return d->autorun_content; }
QStringList ZeDefine::mount_exclude_paths() const { return d->mount_exclude_paths; }
int ZeDefine::iso_system_id_offset() const { return d->iso_system_id_offset; }
int ZeDefine::iso_system_id_length() const { return d->iso_system_id_length; }
int ZeDefine::iso_volume_id_offset() const { return d->iso_volume_id_offset; }
int ZeDefine::iso_volume_id_length() const { return d->iso_volume_id_length; }
int ZeDefine::iso_publisher_id_offset() const { return d->iso_publisher_id_offset; }
int ZeDefine::iso_publisher_id_length() const { return d->iso_publisher_id_length; }
int ZeDefine::iso_preparer_id_offset() const { return d->iso_preparer_id_offset; }
int ZeDefine::iso_preparer_id_length() const { return d->iso_preparer_id_length; }
int ZeDefine::iso_application_id_offset() const { return d->iso_application_id_offset; }
int ZeDefine::iso_application_id_length() const { return d->iso_application_id_length; }
QString ZeDefine::guid_pattern() const { return d->guid_pattern; }
QString ZeDefine::absolute_dir_pattern() const { return d->absolute_dir_pattern; }
QString ZeDefine::absolute_file_pattern() const { return d->absolute_file_pattern; }
QString ZeDefine::package_name_pattern() const { return d->package_name_pattern; }
int ZeDefine::package_name_max_length() const { return d->package_name_max_length; }
QString ZeDefine::version_pattern() const { return d->version_pattern; }
int ZeDefine::version_max_length() const { return d->version_max_length; }
QString ZeDefine::epoch_version_pattern() const { return d->epoch_version_pattern; }
int ZeDefine::epoch_version_max_length() const { return d->epoch_version_max_length; }
QString ZeDefine::limit_version_pattern() const { return d->limit_version_pattern; }
int ZeDefine::text_max_length() const { return d->text_max_length; }
int ZeDefine::password_min_length() const { return d->password_min_length; }
int ZeDefine::password_max_length() const { return d->password_max_length; }
QString ZeDefine::password_pattern() const { return d->password_pattern; }
QString ZeDefine::no_cjk_pattern() const { return d->no_cjk_pattern; }
int ZeDefine::name_max_length() const { return d->name_max_length; }
int ZeDefine::short_text_max_length() const { return d->short_text_max_length; }
int ZeDefine::long_text_max_length() const { return d->long_text_max_length; }

QStringList ZeDefine::history_keys(int action) const
{
    return d->history_keys.value(action);
}

QString ZeDefine::restore_command(const QString &uuid) const
{
    return d->app_binary_path + QStringLiteral(" --nogui --restore ") + uuid;
}

ZeMetaType::InstallStep ZeDefine::install_step_of_flow(int flow) const
{
    return static_cast<ZeMetaType::InstallStep>(d->install_steps_of_flows.value(flow, ZeMetaType::IS_DeployEnvironment));
}

QPixmap ZeDefine::install_step_icon(int step) const
{
    return QPixmap(d->install_step_icons.value(step));
}

QString ZeDefine::markdown_item_template(int item) const
{
    return d->markdown_item_templates.value(item, QStringLiteral("%1"));
}

QString ZeDefine::markdown_format_template(int format) const
{
    return d->markdown_format_templates.value(format, QStringLiteral("%1"));
}

QList<AppComponentInfo> ZeDefine::component_infos() const
{
    QList<AppComponentInfo> infos = d->component_infos;
    AppComponentInfo program{QIcon(d->app_icon), d->app_name, QStringLiteral("--"), false};
    if (QFileInfo::exists(d->app_binary_path)) {
        QProcess probe;
        probe.start(d->app_binary_path, {QStringLiteral("--version")});
        // waitForFinished also fails when the program could not start, which is "not installed".
        if (probe.waitForFinished(5000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0) {
            program.installed = true;
            program.version = QString::fromLocal8Bit(probe.readAllStandardOutput()).trimmed();
        } else {
            probe.kill();
            probe.waitForFinished(1000);
        }
    }
    infos.append(program);
    return infos;
}

QString ZeDefine::snapshot_data_dir(const QUuid &uuid) const
{
    return d->snapshot_root + uuid.toString() + QStringLiteral("/data/");
}

QString ZeDefine::arch_type_text(int value) const { return d->arch_type_texts.value(value, QObject::tr("Unknown Type.")); }
QString ZeDefine::os_type_text(int value) const { return d->os_type_texts.value(value, QObject::tr("Unknown Type.")); }
QString ZeDefine::os_id_type_text(int value) const { return d->os_id_type_texts.value(value, QObject::tr("Unknown Type.")); }
QString ZeDefine::os_match_type_text(int value) const { return d->os_match_type_texts.value(value, QObject::tr("Unknown Type.")); }
QString ZeDefine::os_match_type_phrase(int value) const { return d->os_match_type_phrases.value(value, QObject::tr("unknown condition")); }
QString ZeDefine::template_type_text(int value) const { return d->template_type_texts.value(value, QObject::tr("Unknown Type.")); }
QString ZeDefine::priority_text(int value) const { return d->priority_texts.value(value, QObject::tr("Unknown Type.")); }
QString ZeDefine::limit_type_symbol(int value) const { return d->limit_type_symbols.value(value, QObject::tr("?")); }
QString ZeDefine::create_error_text(int value) const { return d->create_error_texts.value(value, QObject::tr("Unknown Error.")); }
QString ZeDefine::open_error_text(int value) const { return d->open_error_texts.value(value, QObject::tr("Unknown Error.")); }
QString ZeDefine::log_level_text(int value) const { return d->log_level_texts.value(value, QObject::tr("Unknown")); }
QString ZeDefine::dependency_type_text(int value) const { return d->dependency_type_texts.value(value, QObject::tr("Unknown")); }
QString ZeDefine::feature_tag_text(int value) const { return d->feature_tag_texts.value(value, QObject::tr("Unknown")); }
QString ZeDefine::feature_tag_description(int value) const { return d->feature_tag_descriptions.value(value); }
QString ZeDefine::backup_action_text(int value) const { return d->backup_action_texts.value(value, QObject::tr("Unknown")); }
QString ZeDefine::backup_strategy_text(int value) const { return d->backup_strategy_texts.value(value, QObject::tr("Unknown")); }
QString ZeDefine::backup_strategy_description(int value) const { return d->backup_strategy_descriptions.value(value, QObject::tr("No help.")); }
QString ZeDefine::build_target_type_text(int value) const { return d->build_target_type_texts.value(value, QObject::tr("Unknown")); }
QString ZeDefine::build_target_type_description(int value) const { return d->build_target_type_descriptions.value(value, QObject::tr("No help.")); }
QString ZeDefine::build_as_type_text(int value) const { return d->build_as_type_texts.value(value, QObject::tr("Unknown")); }
QString ZeDefine::build_as_type_short_text(int value) const { return d->build_as_type_short_texts.value(value); }
QString ZeDefine::build_as_type_description(int value) const { return d->build_as_type_descriptions.value(value, QObject::tr("No help.")); }
QString ZeDefine::build_step_text(int value) const { return d->build_step_texts.value(value, QObject::tr("Unknown")); }
QString ZeDefine::install_mode_text(int value) const { return d->install_mode_texts.value(value, QObject::tr("Unknown Mode")); }
QString ZeDefine::install_mode_description(int value) const { return d->install_mode_descriptions.value(value, QObject::tr("No help.")); }
QString ZeDefine::install_flow_text(int value) const { return d->install_flow_texts.value(value, QObject::tr("Unknown")); }
QString ZeDefine::install_step_text(int value) const { return d->install_step_texts.value(value, QObject::tr("Unknown")); }
QString ZeDefine::extract_target_type_text(int value) const { return d->extract_target_type_texts.value(value, QObject::tr("Unknown")); }
QString ZeDefine::extract_step_text(int value) const { return d->extract_step_texts.value(value, QObject::tr("Unknown")); }
QString ZeDefine::history_action_text(int value) const { return d->history_action_texts.value(value, QObject::tr("Unknown")); }
QString ZeDefine::apt_component_text(int value) const { return d->apt_component_texts.value(value, QObject::tr("Unknown")); }

namespace {

// dpkg's own architecture names, the first of each value being the one dpkg writes.
const QList<QPair<QString, ZeMetaType::ArchType>> &arch_names()
{
    static const QList<QPair<QString, ZeMetaType::ArchType>> names = {
        {QStringLiteral("all"), ZeMetaType::AT_Any},
        {QStringLiteral("amd64"), ZeMetaType::AT_Amd64},
        {QStringLiteral("x86_64"), ZeMetaType::AT_Amd64},
        {QStringLiteral("arm64"), ZeMetaType::AT_Arm64},
        {QStringLiteral("aarch64"), ZeMetaType::AT_Arm64},
        {QStringLiteral("armhf"), ZeMetaType::AT_Armhf},
        {QStringLiteral("i386"), ZeMetaType::AT_I386},
        {QStringLiteral("i686"), ZeMetaType::AT_I386},
        {QStringLiteral("loongarch64"), ZeMetaType::AT_Loongarch64},
        {QStringLiteral("mips64el"), ZeMetaType::AT_Mips64el},
        {QStringLiteral("sw64"), ZeMetaType::AT_Sw64},
    };
    return names;
}

// debconf's template types.
const QList<QPair<QString, ZeMetaType::TemplateType>> &template_type_names()
{
    static const QList<QPair<QString, ZeMetaType::TemplateType>> names = {
        {QStringLiteral("string"), ZeMetaType::TTT_String},
        {QStringLiteral("boolean"), ZeMetaType::TTT_Boolean},
        {QStringLiteral("select"), ZeMetaType::TTT_Select},
        {QStringLiteral("multiselect"), ZeMetaType::TTT_MultiSelect},
        {QStringLiteral("note"), ZeMetaType::TTT_Note},
        {QStringLiteral("text"), ZeMetaType::TTT_Text},
        {QStringLiteral("password"), ZeMetaType::TTT_Password},
    };
    return names;
}

template<typename Value>
Value value_of_name(const QList<QPair<QString, Value>> &names, const QString &text, Value fallback)
{
    const QString key = text.trimmed().toLower();
    for (const auto &name : names) {
        if (name.first == key)
            return name.second;
    }
    return fallback;
}

template<typename Value>
QString name_of_value(const QList<QPair<QString, Value>> &names, Value value)
{
    for (const auto &name : names) {
        if (name.second == value)
            return name.first;
    }
    return QString();
}

}

ZeMetaType::ArchType ZeDefine::arch_type_from_string(const QString &text) const
{
    return value_of_name(arch_names(), text, ZeMetaType::AT_Other);
}

QString ZeDefine::arch_type_name(ZeMetaType::ArchType type) const
{
    return name_of_value(arch_names(), type);
}

ZeMetaType::TemplateType ZeDefine::template_type_from_string(const QString &text) const
{
    return value_of_name(template_type_names(), text, ZeMetaType::TTT_Unknown);
}

QString ZeDefine::template_type_name(ZeMetaType::TemplateType type) const
{
    return name_of_value(template_type_names(), type);
}

ZeMetaType::PriorityType ZeDefine::priority_from_string(const QString &text) const
{
    static const QHash<QString, ZeMetaType::PriorityType> names = {
        {QStringLiteral("required"), ZeMetaType::PT_Required},
        {QStringLiteral("important"), ZeMetaType::PT_Important},
        {QStringLiteral("standard"), ZeMetaType::PT_Standard},
        {QStringLiteral("optional"), ZeMetaType::PT_Optional},
    };
    return names.value(text.toLower(), ZeMetaType::PT_Extra);
}

bool ZeDefine::is_yes(const QString &text) const
{
    return text.trimmed().toLower() == QLatin1String("yes");
}

QPair<double, QString> ZeDefine::human_size_from_bytes(double bytes) const
{
    static const QStringList units = {QStringLiteral("KB"), QStringLiteral("MB"), QStringLiteral("GB"),
                                      QStringLiteral("TB"), QStringLiteral("PB")};
    return scale_by_1024(bytes, QStringLiteral("Byte"), units);
}

QPair<double, QString> ZeDefine::human_size_from_kib(double kib) const
{
    static const QStringList units = {QStringLiteral("MB"), QStringLiteral("GB"), QStringLiteral("TB"),
                                      QStringLiteral("PB")};
    return scale_by_1024(kib, QStringLiteral("KB"), units);
}

QPair<double, QString> ZeDefine::human_size_from_mib(double mib) const
{
    static const QStringList units = {QStringLiteral("GB"), QStringLiteral("TB"), QStringLiteral("PB")};
    return scale_by_1024(mib, QStringLiteral("MB"), units);
}

QString ZeDefine::human_size_text(const QPair<double, QString> &size) const
{
    return QString::number(size.first, 'f', 2) + size.second;
}

}
