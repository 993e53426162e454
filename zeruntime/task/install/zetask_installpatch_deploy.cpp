#include "zetask_installpatch_p.h"

#include "deb822/deb822installer.h"
#include "files/zetaskrunners.h"
#include "model/zehistory.h"
#include "model/zepatch.h"
#include "zedefine.h"
#include "zetaskprocess.h"
#include "zeutility.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>

#include <cstdio>

namespace zemo {

namespace {

// The system's former patcher: its package and the data it left behind. Only the clean-up
// knows them.
const QString predecessor_package = QStringLiteral("zaredaver");
const QString predecessor_data_dir = QStringLiteral("/usr/share/zaredaver");

QString text_before_nul(const QByteArray &bytes)
{
    const int end = bytes.indexOf('\0');
    return QString::fromLocal8Bit(end < 0 ? bytes : bytes.left(end));
}

// Whether a cache must be rebuilt: it is missing or older than a file it lists. Judged from
// the files themselves, so that a run killed between writing a file and rebuilding its cache
// is made good by the next run.
bool cache_is_behind(const QString &cache_file, const QStringList &listed)
{
    const QFileInfo cache(cache_file);
    if (!cache.exists())
        return true;
    for (const QString &path : listed) {
        const QFileInfo file(path);
        if (file.exists() && file.lastModified() > cache.lastModified())
            return true;
    }
    return false;
}

// A backup worth cleaning: a file, or a directory with at least one visible entry.
bool holds_backup(const QString &path)
{
    return QFileInfo(path).isFile() || directory_has_entries(path, HiddenEntries::Ignore);
}

// Copies the program next to target and renames it over target, so that the installed
// engine is never missing or half written.
bool replace_program(const QString &source, const QString &target)
{
    const QFileInfo target_info(target);
    if (!QDir().mkpath(target_info.absolutePath()))
        return false;
    QString staging;
    {
        QTemporaryFile placeholder(target_info.absolutePath() + QStringLiteral("/.") + target_info.fileName() + QStringLiteral("-XXXXXX"));
        if (!placeholder.open())
            return false;
        staging = placeholder.fileName();
    }
    if (!QFile::copy(source, staging))
        return false;
    if (std::rename(QFile::encodeName(staging).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(staging);
        return false;
    }
    return true;
}

}

bool ZeTask_InstallPatch::local_engine_is_older(const QString &engine, bool &older)
{
    ZeTaskProcess probe(this);
    probe.set_log_output(false);
    const int status = probe.run(engine, QStringList { QStringLiteral("--version") }, ZeTaskProcess::minimal_environment());
    if (finish_if_interrupted())
        return false;
    older = true;
    if (status == 0) {
        const QString local_version = text_before_nul(probe.standard_output()).trimmed();
        const QString running_version = ZeDefine::instance()->app_version();
        log(ZeMetaType::Info, tr("Current Version: %1 | Local version: %2").arg(running_version, local_version));
        older = Deb822Installer::compare_version(running_version, local_version) > 0;
    } else {
        log(ZeMetaType::Info, text_before_nul(probe.standard_error()));
        log(ZeMetaType::Info, tr("Loss or corruption of the local engine."));
    }
    return true;
}

bool ZeTask_InstallPatch::deploy_engine_environment(QString &error, QString &suggestion)
{
    const ZeDefine *define = ZeDefine::instance();
    const QString engine = define->app_binary_path();
    log(ZeMetaType::Info, tr("Checking the local engine version."));

    const QString running = QCoreApplication::applicationFilePath();
    // The running program may be the installed one itself: it is already in place, and its
    // version is the running one's without starting it again.
    const bool in_place = QFileInfo(running).canonicalFilePath() == QFileInfo(engine).canonicalFilePath();
    bool update = false;
    if (in_place) {
        log(ZeMetaType::Info, tr("Current Version: %1 | Local version: %2").arg(define->app_version(), define->app_version()));
    } else if (!local_engine_is_older(engine, update)) {
        return false;
    }

    if (update) {
        log(ZeMetaType::Info, tr("Updating local patch engine in progress..."));
        if (!replace_program(running, engine)) {
            error = tr("Unable to update local patch engine, files cannot be written: ") + engine;
            suggestion = tr("Please check file permissions or disk space and try installation again.");
            return false;
        }
    }

    // The caches that list the deployed files: each is rebuilt only when a file it lists is
    // newer, since rebuilding them takes seconds and the files rarely change.
    enum Cache { MimeCache, DesktopCache, IconCache };
    struct DeployedFile
    {
        Cache cache;
        QString path;
        QString progress;
        QString error;
        QString suggestion;
        QString content;
    };
    const QString desktop_error = tr("Unable to update local patch engine desktop-file, files cannot be written.");
    const QString desktop_suggestion = tr("Please check file permissions and ensure the application has the necessary rights to modify "
                                          "the desktop file.");
    const QString mime_suggestion = tr("Please check the file permissions and make sure the application has the required permissions "
                                       "to modify the xml file.");
    const QList<DeployedFile> files = {
        {DesktopCache, define->desktop_file_path(), tr("[1/2] Updating local patch engine desktop-file in progress..."), desktop_error,
         desktop_suggestion, define->desktop_entry_content()},
        {DesktopCache, define->installer_desktop_file_path(), tr("[2/2] Updating local patch engine desktop-file in progress..."), desktop_error,
         desktop_suggestion, define->installer_desktop_entry_content()},
        {MimeCache, define->pp_mime_file_path(), tr("Updating of the pp format compatibility layer association file is in progress..."),
         tr("Unable to update the update pp format compatibility layer association file, the file cannot be written."),
         mime_suggestion, define->pp_mime_xml()},
        {MimeCache, define->pprom_mime_file_path(), tr("Updating of the pprom format compatibility layer association file is in progress..."),
         tr("Unable to update the update pprom format compatibility layer association file, the file cannot be written."),
         mime_suggestion, define->pprom_mime_xml()},
    };

    const QString icon_path = define->app_icon_path();
    if (finish_if_interrupted())
        return false;
    if (update || !QFileInfo::exists(icon_path)) {
        log(ZeMetaType::Info, tr("Loading program element data..."));
        QFile resource(define->app_icon());
        if (!resource.open(QIODevice::ReadOnly)) {
            error = tr("Loss of internal element data.");
            suggestion = tr("Please try reinstalling this update or contact technical support for assistance.");
            return false;
        }
        const QByteArray icon = resource.readAll();
        log(ZeMetaType::Info, tr("Updating local patch engine icon in progress..."));
        if (!QDir().mkpath(QFileInfo(icon_path).absolutePath()) || !write_file_atomically(icon_path, icon)) {
            error = tr("Unable to update local patch engine icon, files cannot be written: ") + icon_path;
            suggestion = tr("Please check file permissions and ensure the application has the necessary rights to write to the "
                            "directory.");
            return false;
        }
    }
    for (const DeployedFile &file : files) {
        if (finish_if_interrupted())
            return false;
        if (!update && QFileInfo::exists(file.path))
            continue;
        log(ZeMetaType::Info, file.progress);
        if (!QDir().mkpath(QFileInfo(file.path).absolutePath()) || !write_file_atomically(file.path, file.content.toUtf8())) {
            error = file.error;
            suggestion = file.suggestion;
            return false;
        }
    }
    QHash<int, QStringList> listed{ { IconCache, { icon_path } } };
    for (const DeployedFile &file : files)
        listed[file.cache] << file.path;

    struct Refresh
    {
        Cache cache;
        QString progress;
        QString program;
        QString directory;
        QString cache_file;
    };
    const QList<Refresh> refreshes = {
        {MimeCache, tr("Refreshing mime database..."), define->update_mime_database_program(), define->mime_dir(),
         QStringLiteral("mime.cache")},
        {DesktopCache, tr("Refreshing desktop database..."), define->update_desktop_database_program(), define->applications_dir(),
         QStringLiteral("mimeinfo.cache")},
        {IconCache, tr("Refreshing icon caches..."), define->update_icon_caches_program(), define->icon_theme_dir(),
         QStringLiteral("icon-theme.cache")},
    };
    for (const Refresh &refresh : refreshes) {
        if (!cache_is_behind(refresh.directory + refresh.cache_file, listed.value(refresh.cache)))
            continue;
        log(ZeMetaType::Info, refresh.progress);
        ZeTaskProcess process(this);
        process.run(refresh.program, QStringList { refresh.directory }, ZeTaskProcess::minimal_environment());
        if (finish_if_interrupted())
            return false;
    }
    return true;
}

bool ZeTask_InstallPatch::clean_up_predecessor(const ZeAnchorData &snapshot, bool merged_channels, QString &error,
                                               QString &suggestion)
{
    log(ZeMetaType::Info, tr("Checking for older patch components..."));
    bool predecessor_installed = false;
    for (const ZePackageData &package : snapshot.package_list) {
        if (finish_if_interrupted())
            return false;
        if (package.name == predecessor_package) {
            predecessor_installed = true;
            break;
        }
    }
    if (predecessor_installed) {
        log(ZeMetaType::Info, tr("Cleaning up old patch components..."));
        if (!wait_for_package_locks(error, suggestion))
            return false;
        ZeTaskProcess dpkg(this);
        dpkg.set_merged_channels(merged_channels);
        const int status = dpkg.run(ZeDefine::instance()->dpkg_program(),
                                    QStringList { QStringLiteral("-P"), QStringLiteral("--force-all"), QStringLiteral("--"), predecessor_package },
                                    ZeTaskProcess::dpkg_environment(debconf_socket_path()));
        if (finish_if_interrupted())
            return false;
        if (status != 0) {
            dpkg_failure_texts(dpkg, error, suggestion);
            return false;
        }
    }

    log(ZeMetaType::Info, tr("Cleaning up old backup nodes..."));
    if (QFileInfo::exists(predecessor_data_dir))
        force_remove_path_interruptible(predecessor_data_dir, this);
    if (finish_if_interrupted())
        return false;
    remove_cache_directory();
    return !finish_if_interrupted();
}

bool ZeTask_InstallPatch::clean_up_fragmented_data(QString &error, QString &suggestion)
{
    const ZeDefine *define = ZeDefine::instance();
    if (!clean_up_predecessor(d->snapshot_after, false, error, suggestion))
        return false;

    if (d->patch->cleanup_outdate_backups_after_installation()) {
        log(ZeMetaType::Info, tr("Cleaning up outdate backup nodes..."));
        const QString own_uuid = uuid_text(d->patch->uuid());
        const QString own_time = start_datetime().toString(define->history_time_format());
        const ZeHistoryMimeData units = ZeHistory::instance()->units();
        for (const ZeHistoryUnitData &unit : units) {
            if (unit.action != ZeMetaType::HAT_InstallByZemo)
                continue;
            if (unit.values.value(QStringLiteral("uuid")) == own_uuid && unit.values.value(QStringLiteral("installdatetime")) == own_time)
                continue;
            const QString path = unit.values.value(QStringLiteral("backupsavepath"));
            if (path.isEmpty() || !holds_backup(path))
                continue;
            if (finish_if_interrupted() || !clean_backup_at(path, false))
                return false;
        }
    }

    if (!d->patch->rollback_support()) {
        const QString own_backup = d->backup_savepath.isEmpty() ? backup_base() + define->data_root() : d->backup_savepath;
        if (!clean_backup_at(own_backup, false))
            return false;
    }
    return true;
}

}
