#include "zetask_installpatch_p.h"

#include "zearchiveextractor.h"
#include "zedefine.h"
#include "zepatch.h"
#include "zeprivilege.h"
#include "zetaskrunners.h"
#include "zeutility.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zemo {

bool ZeTask_InstallPatch::unpack_package_data(QString &error, QString &suggestion)
{
    const ZeDefine *define = ZeDefine::instance();
    const QString cache = cache_directory();
    const QString root = d->patch->root_directory();
    const QString data_dir = root + define->mimedata_dir();

    if (QFileInfo::exists(cache) || QFileInfo(cache).isSymLink()) {
        force_remove_path_interruptible(cache, this);
        if (finish_if_interrupted())
            return false;
        if (QFileInfo::exists(cache) || QFileInfo(cache).isSymLink()) {
            error = tr("Unable to initialize patch cache directory: ") + cache;
            suggestion = tr("Please check the directory permissions and try again.");
            return false;
        }
    }
    // The cache holds the scripts that root runs and the packages it installs: only root
    // may enter it.
    const QString cache_root = define->cache_dir();
    const QFile::Permissions owner_only = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    if (!QDir().mkpath(cache_root) || !QFile::setPermissions(cache_root, owner_only) || !QDir().mkpath(cache)
        || !QFile::setPermissions(cache, owner_only)) {
        error = tr("Unable to create patch cache directory: ") + cache;
        suggestion = tr("Please check the disk space and directory permissions and try again.");
        return false;
    }
    if (finish_if_interrupted())
        return false;

    const QString password = d->patch->data().full_part.passwd + define->digest_salt() + uuid_text(d->patch->uuid());
    auto extract = [&](const QString &archive) {
        ZeArchiveExtractor extractor;
        extractor.set_archive(archive, cache);
        extractor.set_password(password);
        connect(this, &ZeTask::interruption_requested, &extractor, &ZeArchiveExtractor::cancel, Qt::DirectConnection);
        const int code = extractor.extract();
        if (code != ZeArchiveExtractor::NoError && code != ZeArchiveExtractor::Cancelled)
            log(ZeMetaType::Warning, extractor.error_text());
        return code == ZeArchiveExtractor::NoError || is_interruption_requested();
    };

    const QString config_archive = root + QLatin1Char('/') + define->config_dir_name() + define->config_suffix();
    if (d->patch->barrier() && QFileInfo::exists(config_archive)) {
        log(ZeMetaType::Info, tr("Decoding the configuration file..."));
        if (!extract(config_archive)) {
            error = tr("Patch profile decoding failure");
            suggestion = tr("Please check the integrity of the patch file and try reinstalling it.");
            return false;
        }
        if (finish_if_interrupted())
            return false;
        const InvokingUser user = invoking_user();
        const QString config_tree = cache + QLatin1Char('/') + define->config_dir_name();
        if (QFileInfo(config_tree).isDir() && !change_group_and_mode(config_tree, user.known ? user.gid : 0, 0775, this))
            log(ZeMetaType::Warning, tr("Unable to modify file permissions."));
    }
    if (finish_if_interrupted())
        return false;

    const QStringList sources = d->patch->source_names(false, false);
    if (sources.isEmpty()) {
        log(ZeMetaType::Warning, tr("No package found in patch."));
        return true;
    }
    for (const QString &source : sources) {
        if (finish_if_interrupted())
            return false;
        if (!is_bare_file_name(source)) {
            error = tr("Invalid source package name in the patch: ") + source;
            suggestion = tr("Please check the integrity of the patch file and try reinstalling it.");
            return false;
        }
        const QString archive = data_dir + QLatin1Char('/') + source + define->data_suffix();
        log(ZeMetaType::Info, tr("Uncompressing: ") + source);
        if (!QFileInfo::exists(archive)) {
            error = tr("Patch metadata file missing: ") + source;
            suggestion = tr("Please ensure the patch metadata file is present and try again.");
            return false;
        }
        if (!extract(archive)) {
            error = tr("Failed to decode patch metadata");
            suggestion = tr("Please check the integrity of the patch file and try the extraction again.");
            return false;
        }
        const QList<ZePackageData> packages = d->patch->packages_of_source(source, false, false);
        for (const ZePackageData &package : packages) {
            if (finish_if_interrupted())
                return false;
            if (!is_bare_file_name(package.filename) || !QFileInfo(cache + QLatin1Char('/') + package.filename).isFile()) {
                error = tr("Patch metadata file missing: ") + source;
                suggestion = tr("Please check the patch extraction process and ensure all files were extracted correctly.");
                return false;
            }
        }
    }
    return true;
}

bool ZeTask_InstallPatch::remove_unpacked_package_data(QString &, QString &)
{
    const QString cache = cache_directory();
    if (QFileInfo::exists(cache) || QFileInfo(cache).isSymLink())
        force_remove_path_interruptible(cache, this);
    return true;
}

}
