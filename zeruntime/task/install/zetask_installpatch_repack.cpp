#include "zetask_installpatch_p.h"

#include "deb822/deb822records.h"
#include "deb822/zepackagestore.h"
#include "model/zepatch.h"
#include "task/backup/zetask_osbackup.h"
#include "zedefine.h"
#include "zetaskprocess.h"
#include "zeutility.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace zemo {

// Completes a minimum backup: the installed packages that the installation replaces are rebuilt
// into the package store of the backup tree, and the packages it adds are listed there, so that
// a restore can purge the new ones and reinstall the old.
bool ZeTask_InstallPatch::repackage_software_package_queue(QString &error, QString &suggestion)
{
    // The store is a part of the backup: a patch that makes none, or a user who declined it,
    // gets no store either.
    if (d->patch->backup_strategy() != ZeMetaType::BS_Minimum || !d->patch->need_os_backup() || !d->backup_enabled)
        return true;
    if (d->install_queue.isEmpty()) {
        log(ZeMetaType::Info, tr("No available installation packages found, skip."));
        return true;
    }
    const ZeDefine *define = ZeDefine::instance();

    log(ZeMetaType::Info, tr("Analyzing list of backup software packages..."));
    ZeAnchorData current;
    if (!shared_system_anchor(current, error, suggestion))
        return false;
    // The store keeps each installed instance a package of the queue takes the place of,
    // replaces or removes, and lists each instance the queue adds.
    QList<ZePackageData> incoming;
    for (const ZeInstallQueueEntry &entry : qAsConst(d->install_queue))
        incoming += entry.second.values();
    const ZePackageStore::Contents contents = ZePackageStore::plan(current.package_list, incoming, d->removed_packages);

    log(ZeMetaType::Info, tr("Build save location..."));
    const QString base = backup_base();
    if (!ZeTask_OsBackup::make_snapshot_directory(QDir::cleanPath(base + define->data_root()), error, suggestion))
        return false;
    if (!record_store_as_backup(base, error, suggestion) || !make_package_store(base, current, contents, error, suggestion))
        return false;
    if (d->journaled && !journal_installation(ZeInstallJournal::Stage::BackedUp, error, suggestion))
        return false;
    return pack_backup_image(base, error, suggestion);
}

bool ZeTask_InstallPatch::make_package_store(const QString &base, const ZeAnchorData &system, const ZePackageStore::Contents &contents,
                                             QString &error, QString &suggestion)
{
    const ZeDefine *define = ZeDefine::instance();
    // The store is built beside the tree and moved into it whole: a backup never holds half a
    // store, so a restore after a crash while it is made finds no package changed and changes
    // none.
    const QString staging = QDir(base).filePath(define->package_store_staging_name());
    const QString store = QDir::cleanPath(base + define->package_store_dir());
    if ((QFileInfo::exists(staging) && !force_remove_path(staging)) || !QDir().mkpath(staging)) {
        error = tr("Failed to create a backup save directory.");
        suggestion = tr("Please check the provided backup path and ensure it is correct and writable. If the directory cannot be "
                        "created, contact support for further assistance.");
        return false;
    }
    // On the disk whole before the move can be: a store that is there is complete.
    if (!build_package_store(staging, system, contents, error, suggestion) || !ZeTask_OsBackup::make_durable(staging, error, suggestion)
        || !move_into_place(staging, store, error, suggestion)) {
        force_remove_path(staging);
        return false;
    }
    return true;
}

bool ZeTask_InstallPatch::move_into_place(const QString &staging, const QString &store, QString &error, QString &suggestion)
{
    const QString tree = QFileInfo(store).path();
    if (!ZeTask_OsBackup::admit_package_store(staging, tree, error, suggestion))
        return false;
    if (!QDir().rename(staging, store)) {
        error = tr("Failed to create a backup save directory.");
        suggestion = tr("Please check the provided backup path and ensure it is correct and writable. If the directory cannot be "
                        "created, contact support for further assistance.");
        return false;
    }
    // A record promises the store as a way back only once its move is on the disk, with the
    // record that names it beside it in the tree.
    return ZeTask_OsBackup::record_package_store(tree, error, suggestion);
}

bool ZeTask_InstallPatch::build_package_store(const QString &store, const ZeAnchorData &system, const ZePackageStore::Contents &contents,
                                              QString &error, QString &suggestion)
{
    const ZeDefine *define = ZeDefine::instance();
    log(ZeMetaType::Info, tr("Initialize the deb-repack process..."));
    ZeTaskProcess builder(this);
    builder.set_working_directory(store);
    const QProcessEnvironment environment = ZeTaskProcess::english_environment();
    // Runs the builder for each instance, each with its share of the progress.
    auto rebuild = [&](const QList<ZePackageData> &instances) {
        double percent = 0;
        for (const ZePackageData &instance : instances) {
            if (finish_if_interrupted())
                return false;
            percent += 100.0 / instances.size();
            const QString name = ZePackageStore::store_name(instance);
            log(ZeMetaType::Info, tr("[%1%] Backing up software package: %2").arg(QString::number(percent, 'f', 2), name));
            if (!wait_for_package_locks(error, suggestion))
                return false;
            const int status = builder.run(define->dpkg_repack_program(), { QStringLiteral("--"), name }, environment);
            if (finish_if_interrupted())
                return false;
            if (status != 0) {
                error = tr("An error occurred in the deb-repack program.");
                suggestion = retry_suggestion();
                return false;
            }
        }
        return true;
    };

    log(ZeMetaType::Info, tr("Processing linear packaging..."));
    if (!rebuild(contents.replaced))
        return false;
    // Extra packages are the patch's choice and may not be installed here: they are passed over
    // then. A name that is no package name never reaches the builder.
    const QStringList extras = sorted_texts(d->patch->backup_extra_packages());
    QList<ZePackageData> extra_instances;
    QSet<QString> stored;
    for (const ZePackageData &instance : contents.replaced)
        stored.insert(ZePackageStore::store_name(instance));
    if (!extras.isEmpty()) {
        log(ZeMetaType::Info, tr("Backing up extra packages..."));
        for (const QString &name : extras) {
            if (!Deb822::is_package_name(name)) {
                log(ZeMetaType::Warning, tr("Not a package name, skipped: %1").arg(name));
                continue;
            }
            bool installed = false;
            for (const ZePackageData &instance : system.package_list) {
                if (!instance.valid || instance.name != name)
                    continue;
                installed = true;
                if (!stored.contains(ZePackageStore::store_name(instance)))
                    extra_instances << instance;
            }
            if (!installed)
                log(ZeMetaType::Info, tr("Not installed, skipped: %1").arg(name));
        }
        if (!rebuild(extra_instances))
            return false;
    }
    // The builder may say it failed and still exit with 0: the store is complete only once it
    // holds every package it promised.
    const QStringList lacking = ZePackageStore::lacking(this, store, contents.replaced + extra_instances);
    if (finish_if_interrupted())
        return false;
    if (!lacking.isEmpty()) {
        error = tr("dpkg-repack wrote no complete package file of %1: the backup cannot keep it.")
                    .arg(lacking.join(QStringLiteral(", ")));
        suggestion = tr("Please make sure the backup location has free space and is writable, then try running the installation "
                        "again. If the issue persists, contact support for assistance.");
        return false;
    }
    QStringList rebuilt;
    for (const ZePackageData &instance : contents.replaced + extra_instances)
        rebuilt << ZePackageStore::store_name(instance);
    if (!save_dpkg_records(store, rebuilt, error, suggestion) || !save_packages_before(store, error, suggestion))
        return false;

    log(ZeMetaType::Info, tr("Recording new software packages..."));
    QStringList added;
    for (const ZePackageData &package : contents.added)
        added << ZePackageStore::store_name(package);
    const QString list_path = QDir(store).filePath(define->new_package_list_name());
    QSaveFile list(list_path);
    if (!list.open(QIODevice::WriteOnly)) {
        error = tr("File cannot be opened: ") + list_path;
        suggestion = tr("The installer could not write to the file at the target location, please check the file read/write "
                        "permissions at this location and try to build again.");
        return false;
    }
    list.write(added.join(QLatin1Char('\n')).toUtf8());
    if (!list.commit()) {
        error = list.errorString();
        suggestion = tr("Unable to refresh file contents. Please check if the disk is full or write-protected.");
        return false;
    }
    return true;
}

bool ZeTask_InstallPatch::save_dpkg_records(const QString &store, const QStringList &names, QString &error, QString &suggestion)
{
    // A package reinstalled from its rebuild gets other records from dpkg (the digests of its
    // configuration files as they are now, among them): the store keeps dpkg's own, as they
    // are before the installation changes anything, for the restore to put back.
    const ZeDefine *define = ZeDefine::instance();
    QList<Deb822Record> records;
    QString cause;
    if (!Deb822Records::read(QFileInfo(define->dpkg_status_path()).path(), names, &records, &cause)
        || !Deb822Records::save(QDir(store).filePath(define->package_records_name()), records, &cause)) {
        error = tr("Unable to keep dpkg's records of the packages in the backup: %1").arg(cause);
        suggestion = tr("Nothing of the system was changed. Please check that the backup location is writable and has enough "
                        "free space, then try the installation again.");
        return false;
    }
    return true;
}

bool ZeTask_InstallPatch::save_packages_before(const QString &store, QString &error, QString &suggestion)
{
    // A restore long after this run, or one cut short and made again, finds dpkg as the
    // installation or the cut restore left it: only what dpkg held before the installation
    // tells which of the packages the store does not hold are not as before.
    if (d->packages_before.is_empty())
        return true;
    QString cause;
    if (d->packages_before.save(QDir(store).filePath(ZeDefine::instance()->package_states_name()), &cause))
        return true;
    error = tr("Unable to keep dpkg's states of the packages in the backup: %1").arg(cause);
    suggestion = tr("Nothing of the system was changed. Please check that the backup location is writable and has enough free "
                    "space, then try the installation again.");
    return false;
}

bool ZeTask_InstallPatch::record_store_as_backup(const QString &base, QString &error, QString &suggestion)
{
    // With extra paths the backup flow made the tree and its record; without them the package
    // store is all there is of this run's backup, and its record says it holds no files.
    if (!d->backup_restore_path.isEmpty() || !d->patch->need_os_backup() || !d->backup_enabled)
        return true;
    const QString tree = base + ZeDefine::instance()->data_root();
    const QString manifest = QDir(tree).filePath(ZeDefine::instance()->backup_manifest_name());
    if (!ZeTask_OsBackup::write_empty_manifest(tree)) {
        error = tr("File cannot be opened: ") + manifest;
        suggestion = tr("The installer could not write to the file at the target location, please check the file read/write "
                        "permissions at this location and try to build again.");
        return false;
    }
    d->backup_restore_path = tree;
    return true;
}

bool ZeTask_InstallPatch::pack_backup_image(const QString &base, QString &error, QString &suggestion)
{
    if (d->backup_savepath.isEmpty())
        return true;
    log(ZeMetaType::Info, tr("Packing zeimage backup files..."));
    QSharedPointer<ZeTask_OsBackup> image(new ZeTask_OsBackup(ZeMetaType::BA_CustomBackup, d->backup_savepath));
    image->set_extra_only(true);
    image->set_extra_filepaths({ { base + ZeDefine::instance()->data_root(), true } });
    image->set_keep_as_directory(false);
    const int code = run_child_task(image.data(), true);
    if (finish_if_interrupted())
        return false;
    error = image->message();
    suggestion = image->suggestion();
    return code == 0;
}

}
