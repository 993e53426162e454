#include "zedefinedata.h"

#include "zemetatype.h"
#include "zetestseam.h"

#include <QDir>

namespace zemo {

namespace {

QString desktop_lines(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n'));
}

QString mime_xml(const QString &glob)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                          "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">"
                          "<mime-type type=\"application/zemo-pp-compatibility-layer\">"
                          "<comment>Zemo Compatibility Layer</comment>"
                          "<generic-icon name=\"zemo\"/>"
                          "<glob pattern=\"%1\"/>"
                          "</mime-type>"
                          "</mime-info>")
        .arg(glob);
}

}

ZeDefineData::ZeDefineData(QObject *parent)
    : QObject(parent)
{
    // Program names, versions and icons
    app_name = QStringLiteral("zepilex");
    app_display_name = QStringLiteral("Zemo Update Pilex");
    app_title = QObject::tr("Dravi Security Update Pilex");
    organization_domain = QStringLiteral("zemo.example.org");
    organization_name = QStringLiteral("zemo-pilex");
    app_version = QStringLiteral("3.3.27");
    app_icon = QStringLiteral(":/zemo/resource/icon.png");
    app_logo = QStringLiteral(":/zemo/resource/logo.png");
    brand_icon = QStringLiteral(":/zemo/resource/icon_marvo.svg");
    log_dir = QStringLiteral("/var/log/zemo");
    translation_locales = QStringList{QStringLiteral("zh_CN"), QStringLiteral("fr_FR")};

    // Maker's contact data (only the authoring program and the about box show them)
    maker_telephone = QStringLiteral("+1-555-0100");
    maker_email = QStringLiteral("support@zemo.example.org");
    maker_postal_address = QStringLiteral("1 Example Road, Example City");
    maker_social_media_address = QStringLiteral("https://social.example.org/@zemo");
    maker_web_url = QUrl(QStringLiteral("https://zemo.example.org"));
    maker_login_url = QUrl(QStringLiteral("https://account.zemo.example.org/login"));
    maker_build_service_address = QStringLiteral("https://build.zemo.example.org");
    maker_repository_address = QStringLiteral("https://repo.zemo.example.org");

    // Project and patch layout
    project_suffix = QStringLiteral(".zeproj");
    profile_name = QStringLiteral(".profile");
    container_dir_name = QStringLiteral("container");
    config_dir_name = QStringLiteral("config");
    package_config_title = QObject::tr("Package Config");
    group_config_title = QObject::tr("Group Config");
    config_suffix = QStringLiteral(".zeconfig");
    mimedata_dir = QStringLiteral("/mimedata");
    data_suffix = QStringLiteral(".zedata");
    mimeinfo_name = QStringLiteral("/mimeinfo");
    digest_salt = QStringLiteral(ZE_DIGEST_SALT);
    product_abbreviation = QStringLiteral("pmu");
    backup_file_prefix = QStringLiteral("pmu-backup-");
    image_suffix = QStringLiteral(".zeimg");
    colon_separator = QStringLiteral(":");
    supported_filesystems = QSet<QString>{QStringLiteral("ext3"), QStringLiteral("ext4"), QStringLiteral("ntfs"), QStringLiteral("exfat")};
    batch_install_name = QStringLiteral("batch-install-debs");
    debconf_selections_name = QStringLiteral("debconf-selections");
    debconf_queries_name = QStringLiteral("debconf-queries");
    pp_suffix = QStringLiteral("pp");
    pprom_suffix = QStringLiteral("pprom");
    default_patch_name = QStringLiteral("update");
    default_patch_version = QStringLiteral("1.0.0");
    default_patch_description = QStringLiteral("Dravi Security Update");

    // Controller scripts of a patch
    initialization_controller_script = QStringLiteral("initialization_controller.sh");
    pre_installation_script = QStringLiteral("pre_installation.sh");
    post_installation_script = QStringLiteral("post_installation.sh");
    verification_controller_script = QStringLiteral("verification_controller.sh");

    // Files the installation writes, the engine's directories and locks
    app_binary_path = QStringLiteral("/usr/bin/zepilex");
    app_icon_path = QStringLiteral("/usr/share/icons/hicolor/scalable/apps/zepilex.png");
    desktop_file_path = QStringLiteral("/usr/share/applications/zepilex.desktop");
    installer_desktop_file_path = QStringLiteral("/usr/share/applications/zepilex-installer.desktop");
    pp_mime_file_path = QStringLiteral("/usr/share/mime/packages/application-zemo-pp.xml");
    pprom_mime_file_path = QStringLiteral("/usr/share/mime/packages/application-zemo-pprom.xml");
    // In a directory only root writes: a lock file planted in the shared temporary directory
    // could keep every installation out.
    engine_lock_path = QStringLiteral("/run/zemo/zemo-pilex-engine-running.lock");
    cache_dir = QStringLiteral("/var/cache/zemo/cache");
    report_dir = QStringLiteral("/var/cache/zemo/report");
    patchinfo_path = QStringLiteral("/etc/.patchinfo");
    install_journal_dir = QStringLiteral("/var/lib/zemo/unfinished");
    backup_seal_dir = QStringLiteral("/var/lib/zemo/seals");
    system_temp_dirs = QStringList{QStringLiteral("/tmp"), QStringLiteral("/var/tmp")};
    // On a disk file system, where the blocks kept for root stay free however much the other
    // users write; not below /run, whose memory every user may fill through /run/lock.
    root_work_dir = QStringLiteral("/var/lib/zemo/work");
    default_backup_savepath = QStringLiteral("/backup/zemo-snapshots/");
    alternate_backup_savepath = QStringLiteral("/zemo-snapshots/");
    package_store_name = QStringLiteral(".zemo-package");
    package_store_staging_name = package_store_name + QStringLiteral(".partial");
    new_package_list_name = QStringLiteral("newpackage.list");
    package_records_name = QStringLiteral("dpkg-records");
    package_states_name = QStringLiteral("dpkg-states");
    backup_manifest_name = QStringLiteral(".zemo-manifest");
    data_root = QStringLiteral("/data/");
    package_store_dir = data_root + package_store_name + QLatin1Char('/');
    new_package_list_path = package_store_dir + new_package_list_name;
    single_instance_name = QStringLiteral("DRAVI-ZAREDAVER_1161F91C-1846-DC34-6C2C-F302A5E6FB14");
    single_instance_name_2 = QStringLiteral("DRAVI-ZAREDAVER_0516BB22-21E3-712F-8101-93F7730A13CC");

    // Time formats that other files and programs read back
    history_time_format = QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz");
    file_time_format = QStringLiteral("yyyyMMddhhmmsszzz");
    log_time_format = QStringLiteral("yyyyMMdd hh:mm:ss.zzz");

    reboot_wait_msecs = int(ZeTestSeam::lowered(ZeTestSeam::RebootWait, 60000));
    // A copy or a removal in a user's folder that takes this long is held up by that user.
    user_rights_wait_msecs = int(ZeTestSeam::lowered(ZeTestSeam::UserRightsWait, 10 * 60 * 1000));
    // A killed process ends at once unless it waits in the kernel on something that never
    // answers (a user's FUSE server that read the request): SIGKILL cannot end that wait.
    kill_wait_msecs = int(ZeTestSeam::lowered(ZeTestSeam::KillWait, 10000));
    // Reading a label takes a disk a moment; a loop device over a file on a user's FUSE mount
    // may never give it.
    device_probe_wait_msecs = int(ZeTestSeam::lowered(ZeTestSeam::DeviceProbeWait, 60000));
    // The short queries and mounts run outside a task (dpkg-query, uname, umount, a package's
    // control member) take seconds.
    unattended_wait_msecs = int(ZeTestSeam::lowered(ZeTestSeam::UnattendedWait, 10 * 60 * 1000));
    // A configuration folder holds scripts and settings, far less than this.
    config_copy_limit_bytes = ZeTestSeam::lowered(ZeTestSeam::ConfigCopyLimit, qint64(1) << 30);
    // Only root may set an attribute of the trusted namespace.
    run_mark_attribute = QStringLiteral("trusted.zemo.run");

    // System paths
    os_info_path = QStringLiteral("/etc/.drinfo");
    os_build_path = QStringLiteral("/etc/dravi-build");
    proc_version_path = QStringLiteral("/proc/version");
    proc_cmdline_path = QStringLiteral("/proc/cmdline");
    proc_partitions_path = QStringLiteral("/proc/partitions");
    dpkg_status_path = QStringLiteral("/var/lib/dpkg/status");
    os_release_path = QStringLiteral("/etc/os-release");
    security_module_status_path = QStringLiteral("/sys/kernel/security/drsec/fpro");
    nosign_marker_path = QStringLiteral("/etc/drsec/tmp/nosign");
    core_file_lock_script_path = QStringLiteral("/usr/bin/core-file-lock.sh");
    signing_tool_path = QStringLiteral("/usr/bin/dravisigntool");
    signing_tool_aside_path = QStringLiteral("/usr/bin/dravisigntool.zemo");
    root_dir = QStringLiteral("/");
    backup_mount_point = QStringLiteral("/backup/");
    snapshot_root = QStringLiteral("/backup/snapshots/");
    snapshot_list_path = QStringLiteral("/backup/snapshots/backuplist.xml");
    system_version_conf_path = QStringLiteral("/etc/dravi-version/dravi-system-version.conf");
    apt_archives_lock_path = QStringLiteral("/var/cache/apt/archives/lock");
    dpkg_lock_path = QStringLiteral("/var/lib/dpkg/lock");
    dpkg_frontend_lock_path = QStringLiteral("/var/lib/dpkg/lock-frontend");
    mime_dir = QStringLiteral("/usr/share/mime/");
    applications_dir = QStringLiteral("/usr/share/applications/");
    icon_theme_dir = QStringLiteral("/usr/share/icons/hicolor/");
    package_icon = QStringLiteral(":/zemo/resource/icon_package_src.svg");

    // Program names, handed to the process runner (found on the search path unless absolute)
    findmnt_program = QStringLiteral("findmnt");
    blkid_program = QStringLiteral("blkid");
    mount_program = QStringLiteral("mount");
    umount_program = QStringLiteral("umount");
    dpkg_program = QStringLiteral("dpkg");
    dpkg_search_path = QStringLiteral("/usr/sbin:/usr/bin:/sbin:/bin");
    dpkg_repack_program = QStringLiteral("dpkg-repack");
    dpkg_query_program = QStringLiteral("dpkg-query");
    debconf_set_selections_program = QStringLiteral("debconf-set-selections");
    debconf_communicate_program = QStringLiteral("debconf-communicate");
    uname_program = QStringLiteral("uname");
    rsync_program = QStringLiteral("rsync");
    rm_program = QStringLiteral("rm");
    bash_program = QStringLiteral("bash");
    script_interpreter = QStringLiteral("/bin/bash");
    chattr_program = QStringLiteral("chattr");
    gvfs_open_program = QStringLiteral("gvfs-open");
    lsof_program = QStringLiteral("lsof");
    mksquashfs_program = QStringLiteral("mksquashfs");
    touch_program = QStringLiteral("touch");
    setstatus_program = QStringLiteral("setstatus");
    getstatus_program = QStringLiteral("getstatus");
    update_mime_database_program = QStringLiteral("update-mime-database");
    update_desktop_database_program = QStringLiteral("update-desktop-database");
    update_icon_caches_program = QStringLiteral("update-icon-caches");
    dbus_daemon_program = QStringLiteral("dbus-daemon");
    gvfsd_computer_program = QStringLiteral("/usr/libexec/gvfsd-computer");
    gio_program = QStringLiteral("gio");
    command_program = QStringLiteral("command");
    meld_program = QStringLiteral("meld");
    prandel_program = QStringLiteral("prandel");
    zcat_program = QStringLiteral("zcat");
    tar_program = QStringLiteral("tar");

    // D-Bus names
    dbus_properties_interface = QStringLiteral("org.freedesktop.DBus.Properties");
    dbus_properties_get_method = QStringLiteral("Get");
    upower_service = QStringLiteral("org.freedesktop.UPower");
    upower_path = QStringLiteral("/org/freedesktop/UPower");
    upower_interface = QStringLiteral("org.freedesktop.UPower");
    upower_device_interface = QStringLiteral("org.freedesktop.UPower.Device");
    upower_enumerate_devices_method = QStringLiteral("EnumerateDevices");
    upower_is_present_property = QStringLiteral("IsPresent");
    file_manager_service = QStringLiteral("org.freedesktop.FileManager1");
    file_manager_path = QStringLiteral("/org/freedesktop/FileManager1");
    file_manager_interface = QStringLiteral("org.freedesktop.FileManager1");
    file_manager_show_items_method = QStringLiteral("ShowItems");
    file_manager_show_folders_method = QStringLiteral("ShowFolders");
    session_manager_service = QStringLiteral("org.gnome.SessionManager");
    session_manager_path = QStringLiteral("/org/gnome/SessionManager");
    session_manager_interface = QStringLiteral("org.gnome.SessionManager");
    polkit_service = QStringLiteral("org.freedesktop.PolicyKit1");
    simulate_user_activity_method = QStringLiteral("simulateUserActivity");

    // Report placeholders and fixed task texts
    report_title_placeholder = QStringLiteral("$$ZEMO_REPORT_TITLE$$");
    report_context_placeholder = QStringLiteral("$$ZEMO_REPORT_CONTEXT$$");
    task_terminated_text = QObject::tr("The task has been terminated intentionally.");
    dpkg_lock_waiting_text = QObject::tr("dpkg frontend lock is locked by another process, waiting...");

    // Lists and tables of the backup, debconf and history code. The exclude lists name the
    // cache, history and package store through the members above so the paths stay one.
    backup_source_dirs = QStringList{QStringLiteral("/etc/"), QStringLiteral("/var/"), QStringLiteral("/boot/"),
                          QStringLiteral("/opt/"), QStringLiteral("/srv/"), QStringLiteral("/usr/")};
    backup_exclude_paths = QStringList{app_binary_path, cache_dir, patchinfo_path, package_store_dir,
                            QStringLiteral("/var/log"), QStringLiteral("/backup/snapshots"), install_journal_dir, root_work_dir,
                            backup_seal_dir};
    // Paths a rollback leaves as the running system has them. No catch-all pattern such as
    // "/*" belongs here: rsync matches it against every top-level entry of the transfer, and
    // the restore would copy nothing while reporting success.
    sensitive_exclude_paths = QStringList{app_binary_path,
                               cache_dir,
                               patchinfo_path,
                               QStringLiteral("/var/log"),
                               QStringLiteral("/backup/snapshots"),
                               os_info_path,
                               QStringLiteral("/etc/group"),
                               QStringLiteral("/etc/gshadow"),
                               QStringLiteral("/etc/brolte"),
                               QStringLiteral("/etc/hostname"),
                               QStringLiteral("/etc/hosts"),
                               QStringLiteral("/etc/ipa"),
                               QStringLiteral("/etc/kcm"),
                               QStringLiteral("/etc/krb5.conf"),
                               QStringLiteral("/etc/krb5.keytab"),
                               QStringLiteral("/etc/LICENSE"),
                               QStringLiteral("/etc/NetworkManager"),
                               QStringLiteral("/etc/nsswitch.conf"),
                               QStringLiteral("/etc/pam.d"),
                               QStringLiteral("/etc/passwd"),
                               QStringLiteral("/etc/shadow"),
                               QStringLiteral("/etc/ssl/certs"),
                               QStringLiteral("/etc/sssd"),
                               QStringLiteral("/etc/sudoers"),
                               QStringLiteral("/etc/uid_list"),
                               QStringLiteral("/etc/xdg/autostart/dravi-os-installer.desktop"),
                               QStringLiteral("/usr/bin/mount_fstab_efi"),
                               QStringLiteral("/usr/bin/rsync"),
                               QStringLiteral("/usr/brolte/brolteagent"),
                               QStringLiteral("/usr/share/applications/dravi-os-installer.desktop"),
                               QStringLiteral("/usr/share/ca-certificates"),
                               QStringLiteral("/usr/share/rsync"),
                               QStringLiteral("/usr/share/sssd"),
                               QStringLiteral("/var/lib/AccountsService"),
                               QStringLiteral("/var/lib/biometric-auth"),
                               QStringLiteral("/var/lib/ipa-client"),
                               QStringLiteral("/var/lib/pam"),
                               QStringLiteral("/var/lib/sss"),
                               install_journal_dir,
                               root_work_dir,
                               backup_seal_dir};
    debconf_preset_answers.insert(QStringLiteral("linux-base/removing-running-kernel"), QStringLiteral("false"));
    // C.UTF-8 is built into the C library: always there, and its messages are English too.
    child_locales = QStringList{QStringLiteral("en_US.UTF-8"), QStringLiteral("C.UTF-8")};

    history_keys = {
        {ZeMetaType::HAT_InstallByZemo,
         {QStringLiteral("name"), QStringLiteral("version"), QStringLiteral("uuid"), QStringLiteral("type"),
          QStringLiteral("format"), QStringLiteral("size"), QStringLiteral("publishdatetime"),
          QStringLiteral("installdatetime"), QStringLiteral("backupsavepath"), QStringLiteral("logsavepath"),
          QStringLiteral("reportsavepath"), QStringLiteral("lasterror"), QStringLiteral("whatsnew")}},
        {ZeMetaType::HAT_RestoreByZemo,
         {QStringLiteral("name"), QStringLiteral("version"), QStringLiteral("uuid"), QStringLiteral("type"),
          QStringLiteral("format"), QStringLiteral("size"), QStringLiteral("publishdatetime"),
          QStringLiteral("installdatetime"), QStringLiteral("rollbackdatetime"), QStringLiteral("logsavepath"),
          QStringLiteral("reportsavepath"), QStringLiteral("lasterror"), QStringLiteral("whatsnew")}},
        {ZeMetaType::HAT_InstallByZaredaver,
         {QStringLiteral("patch"), QStringLiteral("md5sum"), QStringLiteral("version"), QStringLiteral("type"),
          QStringLiteral("datetime"), QStringLiteral("modules"), QStringLiteral("failed"), QStringLiteral("whatsnew")}},
        {ZeMetaType::HAT_RestoreByZaredaver,
         {QStringLiteral("patch"), QStringLiteral("md5sum"), QStringLiteral("version"),
          QStringLiteral("datetime_install"), QStringLiteral("datetime_restore"), QStringLiteral("modules"),
          QStringLiteral("failed")}},
    };

    // Desktop integration texts, composed from the paths as they are now.
    desktop_entry_content = desktop_lines({
        QStringLiteral("[Desktop Entry]"),
        QStringLiteral("Name=System Update Management Tool"),
        QStringLiteral("Name[zh_CN]=系统更新管理工具"),
        QStringLiteral("Exec=") + app_binary_path + QStringLiteral(" --history"),
        QStringLiteral("Terminal=false"),
        QStringLiteral("Type=Application"),
        QStringLiteral("Icon=") + app_icon_path,
        QStringLiteral("StartupWMClass=ZePilex"),
        QStringLiteral("Categories=Security;"),
        QStringLiteral("Keywords=Patch;System;Manage;Rollback"),
        QStringLiteral("Comment=Dravi"),
    });
    installer_desktop_entry_content = desktop_lines({
        QStringLiteral("[Desktop Entry]"),
        QStringLiteral("Name=System Update Installation Pilex"),
        QStringLiteral("Name[zh_CN]=系统更新安装引擎"),
        QStringLiteral("Exec=") + app_binary_path + QStringLiteral(" --install %u"),
        QStringLiteral("Terminal=false"),
        QStringLiteral("Type=Application"),
        QStringLiteral("Icon=") + app_icon_path,
        QStringLiteral("StartupWMClass=ZePilex"),
        QStringLiteral("Categories=Security;"),
        QStringLiteral("MimeType=application/zemo-pp-compatibility-layer;application/zemo-pprom-compatibility-layer"),
        QStringLiteral("Keywords=Patch;System;Manage;Rollback"),
        QStringLiteral("Comment=Dravi"),
        QStringLiteral("NoDisplay=true"),
    });
    // Both suffixes map to the one compatibility-layer type: stored patches and installed
    // systems already rely on it.
    pp_mime_xml = mime_xml(QStringLiteral("*.pp"));
    pprom_mime_xml = mime_xml(QStringLiteral("*.pprom"));
    // Authoring program: names, layout and programs
    authoring_app_name = QStringLiteral("zemorda");
    authoring_app_display_name = QStringLiteral("Zemo Build Morda");
    authoring_app_title = QObject::tr("Dravi Security Patch Build Morda");
    authoring_organization_name = QStringLiteral("zemo-morda");
    global_config_path = QStringLiteral("/etc/.zemo-config");
    upgrade_app_name = QStringLiteral("zeupdate");
    upgrade_app_icon = QStringLiteral(":/zemo/resource/icon_upgrade.svg");
    upgrade_app_display_name = QStringLiteral("Zemo Online Upgrade");
    upgrade_app_title = QObject::tr("Zemo Online Upgrade");
    upgrade_binary_path = QStringLiteral("/usr/bin/zeupgrade");
    upgrade_lock_path = QDir(QDir::tempPath()).absoluteFilePath(QStringLiteral("zemo-upgrade-running.lock"));
    solution_suffix = QStringLiteral(".zesolution");
    cache_dir_name = QStringLiteral("cache");
    make_dir_name = QStringLiteral("/ZeMake");
    config_subdir = QStringLiteral("/config");
    bin_dir_name = QStringLiteral("/bin");
    install_script_name = QStringLiteral("install.sh");
    target_arch_placeholder = QStringLiteral("$TARGET_ARCHITECTURE$");
    enabling_controller_script = QStringLiteral("enabling_controller.sh");
    proc_cpuinfo_path = QStringLiteral("/proc/cpuinfo");
    proc_meminfo_path = QStringLiteral("/proc/meminfo");
    fstab_path = QStringLiteral("/etc/fstab");
    cp_program = QStringLiteral("cp");
    mv_program = QStringLiteral("mv");
    ln_program = QStringLiteral("ln");
    diff_program = QStringLiteral("diff");
    reboot_program = QStringLiteral("reboot");
    lsattr_program = QStringLiteral("lsattr");
    sudo_program = QStringLiteral("sudo");
    xdg_open_program = QStringLiteral("xdg-open");
    mimeopen_program = QStringLiteral("mimeopen");
    pgrep_program = QStringLiteral("pgrep");
    pidof_program = QStringLiteral("pidof");
    backup_partition_label = QStringLiteral("DRAVI-BACKUP");
    autorun_file_name = QStringLiteral("AUTORUN.INF");
    autorun_content = QStringLiteral("[AutoRun]\nicon=bin/icon.ico");

    // Authoring program: ISO 9660 primary volume descriptor fields (byte offset, length)
    iso_system_id_offset = 32776;
    iso_system_id_length = 32;
    iso_volume_id_offset = 32808;
    iso_volume_id_length = 32;
    iso_publisher_id_offset = 33086;
    iso_publisher_id_length = 128;
    iso_preparer_id_offset = 33214;
    iso_preparer_id_length = 128;
    iso_application_id_offset = 33342;
    iso_application_id_length = 128;

    // Authoring program: validators and limits of its input fields
    guid_pattern = QStringLiteral("\\{[a-fA-F0-9]{8}-[a-fA-F0-9]{4}-[a-fA-F0-9]{4}-[a-fA-F0-9]{4}-[a-fA-F0-9]{12}\\}");
    absolute_dir_pattern = QStringLiteral("^/[^/ ]+(/[^/ ]+)*/?$");
    absolute_file_pattern = QStringLiteral("^/[^/ ]+(/[^/ ]+)*(/[^/ .][^/ ]*)?/?$");
    // Debian's rule: at least two characters, lower-case letters, digits and "+-." only.
    package_name_pattern = QStringLiteral("^[a-z0-9][a-z0-9.+-]+$");
    package_name_max_length = 128;
    version_pattern = QStringLiteral("^[a-zA-Z0-9()+-._~]+$");
    version_max_length = 128;
    epoch_version_pattern = QStringLiteral("^[a-zA-Z0-9()+-._~:]+$");
    epoch_version_max_length = 64;
    limit_version_pattern = QStringLiteral("^[a-zA-Z0-9()+-._~:]+$");
    text_max_length = 1000;
    password_min_length = 8;
    password_max_length = 16;
    password_pattern = QStringLiteral("^(?![0-9]+$)(?![a-z]+$)(?![A-Z]+$)(?!([^(0-9a-zA-Z)])+$)^.{8,16}$");
    no_cjk_pattern = QStringLiteral("^[^一-龥\\s\\t]+$");
    name_max_length = 128;
    short_text_max_length = 64;
    long_text_max_length = 1000;
    mount_exclude_paths = QStringList{QStringLiteral("*/backup/snapshots"),
                           QStringLiteral("/backup"),
                           QStringLiteral("/cdrom"),
                           QStringLiteral("/data/ghost"),
                           QStringLiteral("/data/home"),
                           QStringLiteral("/data/root"),
                           QStringLiteral("/data/security-dir"),
                           QStringLiteral("/dev"),
                           QStringLiteral("/efi"),
                           QStringLiteral("/etc/uid_list"),
                           QStringLiteral("/ghost"),
                           QStringLiteral("/lost+found"),
                           QStringLiteral("/media"),
                           QStringLiteral("/mnt"),
                           QStringLiteral("/proc"),
                           QStringLiteral("/run"),
                           QStringLiteral("/swap_file"),
                           QStringLiteral("/sys"),
                           QStringLiteral("/tmp"),
                           QStringLiteral("/var/lib/docker/overlay2"),
                           QStringLiteral("/var/lib/tolv/data"),
                           QStringLiteral("/var/lib/tolv/tolv-*-*/data/media/0/0-德拉维*"),
                           QStringLiteral("/var/lib/udisks2"),
                           QStringLiteral("/var/log")};

    // Display texts of enumeration values.
    arch_type_texts = {
        {ZeMetaType::AT_Any, QObject::tr("all")},
        {ZeMetaType::AT_Amd64, QObject::tr("amd64")},
        {ZeMetaType::AT_Arm64, QObject::tr("arm64")},
        {ZeMetaType::AT_Armhf, QObject::tr("armhf")},
        {ZeMetaType::AT_I386, QObject::tr("i386")},
        {ZeMetaType::AT_Loongarch64, QObject::tr("loongarch64")},
        {ZeMetaType::AT_Mips64el, QObject::tr("mips64el")},
        {ZeMetaType::AT_Sw64, QObject::tr("sw64")},
        {ZeMetaType::AT_Other, QObject::tr("other")},
    };
    os_type_texts = {
        {ZeMetaType::OST_Any, QObject::tr("Any OS")},
        {ZeMetaType::OST_DraviOSV4, QObject::tr("Dravi V4")},
        {ZeMetaType::OST_DraviOSV10, QObject::tr("Dravi V10")},
    };
    os_id_type_texts = {
        {ZeMetaType::OIT_DistId, QObject::tr("DistId")},
        {ZeMetaType::OIT_BuildId, QObject::tr("BuildId")},
        {ZeMetaType::OIT_CustomId, QObject::tr("Custom")},
    };
    os_match_type_texts = {
        {ZeMetaType::OMT_EqualTo, QObject::tr("EqualTo")},
        {ZeMetaType::OMT_NotEqualTo, QObject::tr("NotEqualTo")},
        {ZeMetaType::OMT_Contains, QObject::tr("Contains")},
        {ZeMetaType::OMT_NotContains, QObject::tr("NotContains")},
    };
    os_match_type_phrases = {
        {ZeMetaType::OMT_EqualTo, QObject::tr("matches")},
        {ZeMetaType::OMT_NotEqualTo, QObject::tr("does not match")},
        {ZeMetaType::OMT_Contains, QObject::tr("contains")},
        {ZeMetaType::OMT_NotContains, QObject::tr("does not contain")},
    };
    template_type_texts = {
        {ZeMetaType::TTT_String, QObject::tr("String")},
        {ZeMetaType::TTT_Boolean, QObject::tr("Boolean")},
        {ZeMetaType::TTT_Select, QObject::tr("Select")},
        {ZeMetaType::TTT_MultiSelect, QObject::tr("MultiSelect")},
        {ZeMetaType::TTT_Note, QObject::tr("Note")},
        {ZeMetaType::TTT_Text, QObject::tr("Text")},
        {ZeMetaType::TTT_Password, QObject::tr("Password")},
        {ZeMetaType::TTT_Unknown, QObject::tr("Unknown")},
    };
    priority_texts = {
        {ZeMetaType::PT_Required, QObject::tr("Required")},
        {ZeMetaType::PT_Important, QObject::tr("Important")},
        {ZeMetaType::PT_Standard, QObject::tr("Standard")},
        {ZeMetaType::PT_Optional, QObject::tr("Optional")},
        {ZeMetaType::PT_Extra, QObject::tr("Extra")},
    };
    limit_type_symbols = {
        {ZeMetaType::LUT_None, QString()},
        {ZeMetaType::LUT_LessThan_Or_EqualTo, QStringLiteral("\u2264")},
        {ZeMetaType::LUT_GreaterThan_Or_EqualTo, QStringLiteral("\u2265")},
        {ZeMetaType::LUT_LessThan, QStringLiteral("<")},
        {ZeMetaType::LUT_GreaterThan, QStringLiteral(">")},
        {ZeMetaType::LUT_EqualTo, QStringLiteral("=")},
        {ZeMetaType::LUT_NotEqualTo, QStringLiteral("\u2260")},
    };
    create_error_texts = {
        {ZeMetaType::CET_None, QObject::tr("None Error.")},
        {ZeMetaType::CET_AlreadyExists, QObject::tr("The file already exists.")},
        {ZeMetaType::CET_EmptyName, QObject::tr("The project name is empty.")},
        {ZeMetaType::CET_EmptyRoot, QObject::tr("The project path is empty.")},
        {ZeMetaType::CET_UnableReadOrWrite, QObject::tr("No read and write permissions.")},
        {ZeMetaType::CET_Unknown, QObject::tr("Unknown Error.")},
    };
    open_error_texts = {
        {ZeMetaType::OET_None, QObject::tr("None Error.")},
        {ZeMetaType::OET_NotFound, QObject::tr("File not found.")},
        {ZeMetaType::OET_Open, QObject::tr("File open failed.")},
        {ZeMetaType::OET_Parse, QObject::tr("Project description file parsing failed.")},
        {ZeMetaType::OET_Unknown, QObject::tr("Unknown Error.")},
    };
    // The level words of task log lines, never translated.
    log_level_texts = {
        {ZeMetaType::Debug, QStringLiteral("Debug")},
        {ZeMetaType::Info, QStringLiteral("Info")},
        {ZeMetaType::Warning, QStringLiteral("Warning")},
        {ZeMetaType::Error, QStringLiteral("Error")},
    };
    dependency_type_texts = {
        {ZeMetaType::DDT_General, QObject::tr("General Dependency")},
        {ZeMetaType::DDT_Previous, QObject::tr("Previous Dependency")},
        {ZeMetaType::DDT_Suggests, QObject::tr("Suggests Dependency")},
        {ZeMetaType::DDT_Recommends, QObject::tr("Recommends Dependency")},
        {ZeMetaType::DDT_Enhances, QObject::tr("Enhances Dependency")},
        {ZeMetaType::DDT_Conflicts, QObject::tr("Conflicts Dependency")},
        {ZeMetaType::DDT_Replaces, QObject::tr("Replaces Dependency")},
        {ZeMetaType::DDT_Obsoletes, QObject::tr("Obsoletes Dependency")},
        {ZeMetaType::DDT_Breaks, QObject::tr("Breaks Dependency")},
        {ZeMetaType::DDT_Provides, QObject::tr("Provides")},
    };
    feature_tag_texts = {
        {ZeMetaType::DFT_Kernel, QObject::tr("Kernel")},
        {ZeMetaType::DFT_Database, QObject::tr("Database")},
        {ZeMetaType::DFT_Game, QObject::tr("Game")},
        {ZeMetaType::DFT_Media, QObject::tr("Media")},
        {ZeMetaType::DFT_Mail, QObject::tr("Mail")},
        {ZeMetaType::DFT_Network, QObject::tr("Network")},
        {ZeMetaType::DFT_Office, QObject::tr("Office")},
        {ZeMetaType::DFT_Security, QObject::tr("Security")},
        {ZeMetaType::DFT_VirtualMachine, QObject::tr("VirtualMachine")},
        {ZeMetaType::DFT_Graphics, QObject::tr("Graphics")},
        {ZeMetaType::DFT_SystemEnvironmant, QObject::tr("System Environmant")},
        {ZeMetaType::DFT_DesktopEnvironmant, QObject::tr("Desktop Environmant")},
        {ZeMetaType::DFT_DevelopmentLibrary, QObject::tr("Development Library")},
        {ZeMetaType::DFT_DevelopmentEnvironmant, QObject::tr("Development Environmant")},
        {ZeMetaType::DFT_DevelopmentDocument, QObject::tr("Development Document")},
        {ZeMetaType::DFT_Runtime, QObject::tr("Runtime")},
        {ZeMetaType::DFT_RuntimeWithDebug, QObject::tr("Runtime with Debug-Info")},
        {ZeMetaType::DFT_Application, QObject::tr("Application")},
        {ZeMetaType::DFT_Tool, QObject::tr("Tool")},
        {ZeMetaType::DFT_Daemon, QObject::tr("Daemon")},
        {ZeMetaType::DFT_DevelopedByDravi, QObject::tr("Developed by Dravi")},
        {ZeMetaType::DFT_MaintainedByDravi, QObject::tr("Maintained by Dravi")},
    };
    feature_tag_descriptions = {
        {ZeMetaType::DFT_Kernel, QObject::tr("Operating system kernel and related modules/drivers")},
        {ZeMetaType::DFT_Database, QObject::tr("Database management systems and related utilities")},
        {ZeMetaType::DFT_Game, QObject::tr("Entertainment software including games and simulations")},
        {ZeMetaType::DFT_Media, QObject::tr("Tools for playing, recording, or processing multimedia content")},
        {ZeMetaType::DFT_Mail, QObject::tr("Email clients and related utilities for message handling")},
        {ZeMetaType::DFT_Network, QObject::tr("Network services, protocols, and management tools")},
        {ZeMetaType::DFT_Office, QObject::tr("Productivity software for document creation and management")},
        {ZeMetaType::DFT_Security, QObject::tr("Security-related tools for system protection and data encryption")},
        {ZeMetaType::DFT_VirtualMachine, QObject::tr("Virtualization software for creating and managing virtual environments")},
        {ZeMetaType::DFT_Graphics, QObject::tr("Software for creating, editing, or processing visual content")},
        {ZeMetaType::DFT_SystemEnvironmant, QObject::tr("Core system components and utilities for basic system operation")},
        {ZeMetaType::DFT_DesktopEnvironmant, QObject::tr("Graphical desktop environment and associated components")},
        {ZeMetaType::DFT_DevelopmentLibrary, QObject::tr("Libraries required for software development and compilation")},
        {ZeMetaType::DFT_DevelopmentEnvironmant, QObject::tr("Complete development toolchain including compilers and build tools")},
        {ZeMetaType::DFT_DevelopmentDocument, QObject::tr("Technical documentation including API references and development guides")},
        {ZeMetaType::DFT_Runtime, QObject::tr("Runtime libraries and dependencies required for program execution")},
        {ZeMetaType::DFT_RuntimeWithDebug, QObject::tr("Runtime environment with debugging symbols for troubleshooting")},
        {ZeMetaType::DFT_Application, QObject::tr("User-oriented application software for various tasks")},
        {ZeMetaType::DFT_Tool, QObject::tr("Utility tools for system administration or specific tasks")},
        {ZeMetaType::DFT_Daemon, QObject::tr("Background services that run continuously to provide system functionality")},
        {ZeMetaType::DFT_DevelopedByDravi, QObject::tr("Software packages developed by Dravi operating system team")},
        {ZeMetaType::DFT_MaintainedByDravi, QObject::tr("Third-party software maintained by Dravi operating system team")},
    };
    backup_action_texts = {
        {ZeMetaType::BA_Probe, QObject::tr("Probe Backup Location Capacity")},
        {ZeMetaType::BA_Backup, QObject::tr("Backup System Data")},
        {ZeMetaType::BA_CustomBackup, QObject::tr("Backup System Data to Custom Location")},
        {ZeMetaType::BA_Restore, QObject::tr("Restore System Data")},
        {ZeMetaType::BA_RestoreSkipSensitiveFiles, QObject::tr("Restore System Skip Sensitive Files")},
        {ZeMetaType::BA_Clean, QObject::tr("Clean Invalid Backup")},
        {ZeMetaType::BA_MountBackupPartition, QObject::tr("Mount Backup Partition")},
    };
    backup_strategy_texts = {
        {ZeMetaType::BS_Full, QObject::tr("Full Backup")},
        {ZeMetaType::BS_Minimum, QObject::tr("Minimum Backup")},
        {ZeMetaType::BS_ExtraOnly, QObject::tr("Extra Only Backup")},
    };
    backup_strategy_descriptions = {
        {ZeMetaType::BS_Full,
         QObject::tr("Backup full disk data to a specified location (default located at %1). Uses the rsync "
                     "incremental scheme, a mode that takes up a lot of storage space but ensures data integrity "
                     "and fast recoverability.")
             .arg(default_backup_savepath)},
        {ZeMetaType::BS_Minimum,
         QObject::tr("Backs up the packages for this change to a specified location (default is at %1). Use the "
                     "deb-repack scheme, this mode is relatively time-consuming as it involves the compression "
                     "process of a large number of fine-grained files.")
             .arg(default_backup_savepath)},
        {ZeMetaType::BS_ExtraOnly, QObject::tr("Backup only additional set content collections.")},
    };
    build_target_type_texts = {
        {ZeMetaType::BTT_SelfDecompressionComponentSet, QObject::tr("Self-Decompressing Component Set (*.run)")},
        {ZeMetaType::BTT_ISO9660ComponentSet, QObject::tr("ISO9660 Component Set (*.iso)")},
        {ZeMetaType::BTT_Debian822ComponentSet, QObject::tr("Debian Format Component Set (*.deb)")},
        {ZeMetaType::BTT_PPFormat, QObject::tr("Zaredaver Patch Package Component Set (*.pp *.pprom)")},
    };
    build_target_type_descriptions = {
        {ZeMetaType::BTT_SelfDecompressionComponentSet,
         QObject::tr("Self-extracting component set solution, which is designed for rapid deployment, allows "
                     "users to run the file directly for system component updates.")},
        {ZeMetaType::BTT_ISO9660ComponentSet,
         QObject::tr("Deployment scheme based on the ISO9660 standard for easy creation of physical media media "
                     "(e.g. CD/DVD or USB drives, etc.).")},
        {ZeMetaType::BTT_Debian822ComponentSet,
         QObject::tr("A deployment solution based on the Deb822 format standard that allows distribution via "
                     "Debian repositories.")},
    };
    build_as_type_texts = {
        {ZeMetaType::BAT_SecurityFixPatch, QObject::tr("Security Fix Patch")},
        {ZeMetaType::BAT_FeatureExtensionPacks, QObject::tr("Feature Extension Packs")},
    };
    build_as_type_short_texts = {
        {ZeMetaType::BAT_SecurityFixPatch, QObject::tr("Patch")},
        {ZeMetaType::BAT_FeatureExtensionPacks, QObject::tr("Expansion CD-ROM")},
    };
    build_as_type_descriptions = {
        {ZeMetaType::BAT_SecurityFixPatch,
         QObject::tr("Used to release fixes for CVE vulnerabilities and updated patches for features or "
                     "components, users can use this file to fix security vulnerabilities and update their "
                     "systems in time for security threats.")},
        {ZeMetaType::BAT_FeatureExtensionPacks,
         QObject::tr("Used to distribute software updates containing additional features and components. Ideal "
                     "for bulk software upgrades and deployments or offline upgrades of operating systems to "
                     "ensure that systems have the latest features and functionality.")},
    };
    build_step_texts = {
        {ZeMetaType::BS_Initialize, QObject::tr("Initializing the build process")},
        {ZeMetaType::BS_CheckingBasicInformation, QObject::tr("Checking basic information")},
        {ZeMetaType::BS_VerifyingPackageFileData, QObject::tr("Verifying Package File Data")},
        {ZeMetaType::BS_GeneratingTargetData, QObject::tr("Generating Checksum Data")},
        {ZeMetaType::BS_WarpingMetadata, QObject::tr("Packaging Metadata")},
        {ZeMetaType::BS_Accomplished, QObject::tr("Complete the build task")},
    };
    install_mode_texts = {
        {ZeMetaType::IM_OverwriteInstallation, QObject::tr("Overwrite Installation")},
        {ZeMetaType::IM_UpgradeOnly, QObject::tr("Upgrade Only")},
        {ZeMetaType::IM_FullUpgrade, QObject::tr("Full Upgrade")},
    };
    install_mode_descriptions = {
        {ZeMetaType::IM_OverwriteInstallation,
         QObject::tr("Unconditionally replaces existing packages on the system and installs missing packages "
                     "ignoring version number differences.")},
        {ZeMetaType::IM_UpgradeOnly,
         QObject::tr("Upgrade packages that already exist on the system does not involve the installation of new "
                     "packages, and skipped packages are not treated as failures. The version number comparison "
                     "rules follow the Deb822 specification.")},
        {ZeMetaType::IM_FullUpgrade,
         QObject::tr("Upgrades all installed packages on the system to the latest version and installs those new "
                     "packages that have not yet been installed. The version number comparison rules follow the "
                     "Deb822 specification.")},
    };
    install_flow_texts = {
        {ZeMetaType::IF_DeployingEngineEnvironment, QObject::tr("Deploying engine environment")},
        {ZeMetaType::IF_ProbingSystemPackageEnvironment, QObject::tr("Probing system package environment")},
        {ZeMetaType::IF_UnpackingPackageData, QObject::tr("Unpacking package data")},
        {ZeMetaType::IF_ExecutingInitializationScript, QObject::tr("Executing initialization script")},
        {ZeMetaType::IF_ExecutingOSBackup, QObject::tr("Executing os backup")},
        {ZeMetaType::IF_CapturingPackageSnapshot, QObject::tr("Capturing package snapshot")},
        {ZeMetaType::IF_ExecutingPreConfigurationScript, QObject::tr("Executing pre-configuration script")},
        {ZeMetaType::IF_FitDependencyCompatibility, QObject::tr("Fitting dependency compatibility")},
        {ZeMetaType::IF_RepackagingSoftwarePackageQueue, QObject::tr("Repackaging Software Package Queue")},
        {ZeMetaType::IF_ExecutingPackageInstallationProcess, QObject::tr("Executing package installation process")},
        {ZeMetaType::IF_ExecutingPostConfigurationScript, QObject::tr("Executing post-configuration script")},
        {ZeMetaType::IF_CheckingInstallationResult, QObject::tr("Checking installation result")},
        {ZeMetaType::IF_CommittingSystemVersion, QObject::tr("Committing system version")},
        {ZeMetaType::IF_GeneratingReport, QObject::tr("Generating report")},
        {ZeMetaType::IF_CleaningUpFragmentedData, QObject::tr("Cleaning up fragmented data")},
        {ZeMetaType::IF_Accomplished, QObject::tr("Complete the install task")},
    };
    install_step_texts = {
        {ZeMetaType::IS_DeployEnvironment, QObject::tr("Deploy Environment")},
        {ZeMetaType::IS_UnpackData, QObject::tr("Unpack Data")},
        {ZeMetaType::IS_CaptureSnapshot, QObject::tr("Capture Snapshot")},
        {ZeMetaType::IS_InstallPatch, QObject::tr("Install Patch")},
        {ZeMetaType::IS_CheckResult, QObject::tr("Check Result")},
        {ZeMetaType::IS_GeneratReport, QObject::tr("Generat Report")},
    };
    extract_target_type_texts = {
        {ZeMetaType::ETT_Project, QObject::tr("Project")},
        {ZeMetaType::ETT_Package, QObject::tr("Package")},
    };
    extract_step_texts = {
        {ZeMetaType::EST_ValidatingBasicData, QObject::tr("Validating Basic Data")},
        {ZeMetaType::EST_ApplyUnpackingSecretKey, QObject::tr("Apply Extraction Key")},
        {ZeMetaType::EST_StartExtractingData, QObject::tr("Start Extracting Data")},
    };
    history_action_texts = {
        {ZeMetaType::HAT_InstallByZemo, QObject::tr("Install by Zemo")},
        {ZeMetaType::HAT_RestoreByZemo, QObject::tr("Restore by Zemo")},
        {ZeMetaType::HAT_InstallByZaredaver, QObject::tr("Install by Zaredaver")},
        {ZeMetaType::HAT_RestoreByZaredaver, QObject::tr("Restore by Zaredaver")},
    };
    apt_component_texts = {
        {ZeMetaType::ACT_Main, QObject::tr("main")},
        {ZeMetaType::ACT_Universe, QObject::tr("universe")},
        {ZeMetaType::ACT_Multiverse, QObject::tr("multiverse")},
        {ZeMetaType::ACT_Restricted, QObject::tr("restricted")},
    };

    // Which installation step each flow belongs to, and the step tiles' icons.
    install_steps_of_flows = {
        {ZeMetaType::IF_DeployingEngineEnvironment, ZeMetaType::IS_DeployEnvironment},
        {ZeMetaType::IF_ProbingSystemPackageEnvironment, ZeMetaType::IS_DeployEnvironment},
        {ZeMetaType::IF_UnpackingPackageData, ZeMetaType::IS_UnpackData},
        {ZeMetaType::IF_ExecutingInitializationScript, ZeMetaType::IS_UnpackData},
        {ZeMetaType::IF_ExecutingOSBackup, ZeMetaType::IS_CaptureSnapshot},
        {ZeMetaType::IF_CapturingPackageSnapshot, ZeMetaType::IS_CaptureSnapshot},
        {ZeMetaType::IF_ExecutingPreConfigurationScript, ZeMetaType::IS_InstallPatch},
        {ZeMetaType::IF_FitDependencyCompatibility, ZeMetaType::IS_InstallPatch},
        {ZeMetaType::IF_RepackagingSoftwarePackageQueue, ZeMetaType::IS_InstallPatch},
        {ZeMetaType::IF_ExecutingPackageInstallationProcess, ZeMetaType::IS_InstallPatch},
        {ZeMetaType::IF_ExecutingPostConfigurationScript, ZeMetaType::IS_InstallPatch},
        {ZeMetaType::IF_CheckingInstallationResult, ZeMetaType::IS_CheckResult},
        {ZeMetaType::IF_CommittingSystemVersion, ZeMetaType::IS_CheckResult},
        {ZeMetaType::IF_GeneratingReport, ZeMetaType::IS_GeneratReport},
        {ZeMetaType::IF_CleaningUpFragmentedData, ZeMetaType::IS_GeneratReport},
        {ZeMetaType::IF_Accomplished, ZeMetaType::IS_GeneratReport},
    };
    install_step_icons = {
        {ZeMetaType::IS_DeployEnvironment, QStringLiteral(":/zemo/resource/icon_deployenvironment.svg")},
        {ZeMetaType::IS_UnpackData, QStringLiteral(":/zemo/resource/icon_unpackdata.svg")},
        {ZeMetaType::IS_CaptureSnapshot, QStringLiteral(":/zemo/resource/icon_makesnapshot.svg")},
        {ZeMetaType::IS_InstallPatch, QStringLiteral(":/zemo/resource/icon_installpatch.svg")},
        {ZeMetaType::IS_CheckResult, QStringLiteral(":/zemo/resource/icon_checkresult.svg")},
        {ZeMetaType::IS_GeneratReport, QStringLiteral(":/zemo/resource/icon_generatereport.svg")},
    };

    // Report markdown: each format template has exactly one blank before and after the text.
    markdown_item_templates = {
        {ZeMetaType::MIT_H1, QStringLiteral("# %1")},
        {ZeMetaType::MIT_H2, QStringLiteral("## %1")},
        {ZeMetaType::MIT_H3, QStringLiteral("### %1")},
        {ZeMetaType::MIT_H4, QStringLiteral("#### %1")},
        {ZeMetaType::MIT_H5, QStringLiteral("##### %1")},
        {ZeMetaType::MIT_H6, QStringLiteral("###### %1")},
        {ZeMetaType::MIT_Paragraph, QStringLiteral("%1")},
        {ZeMetaType::MIT_Code, QStringLiteral("```\n%1\n```")},
        {ZeMetaType::MIT_BlockQuote, QStringLiteral("> %1\n")},
        {ZeMetaType::MIT_OrderedList, QStringLiteral("%1. %2")},
        {ZeMetaType::MIT_UnorderedList, QStringLiteral("- %1")},
    };
    markdown_format_templates = {
        {ZeMetaType::MFT_Bold, QStringLiteral(" **%1** ")},
        {ZeMetaType::MFT_Italic, QStringLiteral(" *%1* ")},
        {ZeMetaType::MFT_Underline, QStringLiteral(" <u>%1</u> ")},
        {ZeMetaType::MFT_InlineCode, QStringLiteral(" `%1` ")},
        {ZeMetaType::MFT_Strikethrough, QStringLiteral(" ~~%1~~ ")},
    };

    component_infos.append({QIcon(QStringLiteral(":/zemo/resource/icon_configuration.svg")),
                            QStringLiteral("zeruntime"), app_version, true});
}

ZeDefineData::~ZeDefineData() = default;

}
