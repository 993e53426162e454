#include "zetask_installpatch_p.h"

#include "archive/zearchiveextractor.h"
#include "deb822/deb822.h"
#include "deb822/deb822recordcheck.h"
#include "files/zeprivatedirectory.h"
#include "files/zeregularfile.h"
#include "files/zetaskrunners.h"
#include "model/zepatch.h"
#include "task/load/zepatcharchive.h"
#include "zedefine.h"
#include "zeparallel.h"
#include "zeprivilege.h"
#include "zeutility.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace zemo {

bool ZeTask_InstallPatch::unpack_package_data(QString &error, QString &suggestion)
{
    const ZeDefine *define = ZeDefine::instance();
    const QString cache = cache_directory();
    const QString root = d->patch->root_directory();
    const QString data_dir = root + define->mimedata_dir();

    if (QFileInfo::exists(cache) || QFileInfo(cache).isSymLink()) {
        remove_cache_directory();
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

    ZePrivateDirectory copies(QStringLiteral(".zemo-archives"), cache_root);
    if (!copies.is_valid()) {
        error = tr("Unable to create patch cache directory: ") + cache;
        suggestion = tr("Please check the disk space and directory permissions and try again.");
        return false;
    }

    const QString password = d->patch->data().full_part.passwd + define->digest_salt() + uuid_text(d->patch->uuid());
    // The copy is read; the texts name the patch's archive.
    auto extract = [&](const QString &copy, const QString &archive) {
        ZeArchiveExtractor extractor;
        extractor.set_archive(copy, cache);
        extractor.set_archive_name(archive);
        extractor.set_password(password);
        connect(this, &ZeTask::interruption_requested, &extractor, &ZeArchiveExtractor::cancel, Qt::DirectConnection);
        const int code = extractor.extract();
        QFile::remove(copy);
        if (code != ZeArchiveExtractor::NoError && code != ZeArchiveExtractor::Cancelled)
            log(ZeMetaType::Warning, extractor.error_text());
        return code == ZeArchiveExtractor::NoError || is_interruption_requested();
    };
    // Failed, Changed and TooLarge copies; a missing archive is each caller's own case.
    auto refuse_copy = [&](ZePatchArchive::Copy copied, const QString &archive, const QString &source, const QString &detail) {
        if (finish_if_interrupted())
            return false;
        if (copied == ZePatchArchive::Changed) {
            error = tr("The patch data changed after it was verified: ") + source;
            suggestion = tr("Please make sure that nothing changes the patch files during the installation and try again.");
            return false;
        }
        error = tr("Unable to copy the patch data into its cache: ")
                + (copied == ZePatchArchive::TooLarge
                       ? tr("%1 does not fit into the free space of the patch cache.").arg(QFileInfo(archive).fileName())
                       : detail);
        suggestion = tr("Please check the disk space and directory permissions and try again.");
        return false;
    };

    if (d->patch->barrier()) {
        const QString config_archive = root + QLatin1Char('/') + define->config_dir_name() + define->config_suffix();
        QString copy;
        QString detail;
        const ZePatchArchive::Copy copied = ZePatchArchive::copy(this, config_archive, copies.path(), nullptr, copy, detail);
        if (copied != ZePatchArchive::Missing) {
            log(ZeMetaType::Info, tr("Decoding the configuration file..."));
            if (copied != ZePatchArchive::Copied)
                return refuse_copy(copied, config_archive, define->config_dir_name() + define->config_suffix(), detail);
            if (!extract(copy, config_archive)) {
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
    }
    if (finish_if_interrupted())
        return false;

    const QStringList sources = d->patch->source_names(false, false);
    if (sources.isEmpty()) {
        log(ZeMetaType::Warning, tr("No package found in patch."));
        return read_package_controls(error, suggestion);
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
        QString copy;
        QString detail;
        const ZePatchData::VerifiedArchive verified = d->patch->data().verified_archives.value(source);
        const ZePatchArchive::Copy copied = ZePatchArchive::copy(this, archive, copies.path(), &verified, copy, detail);
        if (copied == ZePatchArchive::Missing) {
            error = tr("Patch metadata file missing: ") + source;
            suggestion = tr("Please ensure the patch metadata file is present and try again.");
            return false;
        }
        if (copied != ZePatchArchive::Copied)
            return refuse_copy(copied, archive, source, detail);
        if (!extract(copy, archive)) {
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
    // dpkg installs whatever file it is given: each one must be the package its record
    // describes, checked once everything is unpacked, so that no later archive replaced it.
    QList<PackageFile> files;
    for (const ZePackageData &package : d->patch->packages(false, false))
        files.append({ cache + QLatin1Char('/') + package.filename, package.filename, QByteArray::fromHex(package.md5sum.toLatin1()) });
    if (!check_package_files(files, error, suggestion))
        return false;
    return read_package_controls(error, suggestion);
}

bool ZeTask_InstallPatch::read_package_controls(QString &error, QString &suggestion)
{
    d->package_controls.clear();
    d->package_controls_read = false;
    const QString cache = cache_directory();
    for (const ZePackageData &package : d->patch->packages(false, false)) {
        if (finish_if_interrupted())
            return false;
        Deb822Control control;
        QString reason;
        if (!Deb822::read_control(cache + QLatin1Char('/') + package.filename, &control, &reason)) {
            error = tr("The package file %1 cannot be read: %2").arg(package.filename, reason);
            suggestion = tr("Please check the integrity of the patch file and try reinstalling it.");
            return false;
        }
        const QString differs = Deb822RecordCheck::disagreement(package, control.package);
        if (!differs.isEmpty()) {
            error = differs;
            suggestion = tr("The patch is damaged or was built wrongly; ask its publisher for a corrected patch.");
            note_failure_cause(differs);
            return false;
        }
        control.package = Deb822RecordCheck::as_the_package_says(package, control.package);
        d->package_controls << control;
    }
    d->package_controls_read = true;
    return true;
}

bool ZeTask_InstallPatch::check_package_files(const QList<PackageFile> &files, QString &error, QString &suggestion)
{
    std::vector<QByteArray> digests(size_t(files.size()));
    ZeParallel::for_each_index(files.size(), [&](int index) {
        QFile file;
        QByteArray digest;
        if (ZeRegularFile::open(file, files.at(index).path, ZeRegularFile::RefuseLinks) == ZeRegularFile::Opened
            && ZeRegularFile::md5(file, digest, [this] { return is_interruption_requested(); }))
            digests[size_t(index)] = digest;
    });
    if (finish_if_interrupted())
        return false;
    for (int index = 0; index < files.size(); ++index) {
        const QByteArray &digest = digests[size_t(index)];
        if (digest.isEmpty() || digest != files.at(index).md5) {
            error = tr("The package file does not match its record: ") + files.at(index).shown;
            suggestion = tr("Please check the integrity of the patch file and try reinstalling it.");
            return false;
        }
    }
    return true;
}

bool ZeTask_InstallPatch::remove_unpacked_package_data(QString &, QString &)
{
    remove_cache_directory();
    return true;
}

}
