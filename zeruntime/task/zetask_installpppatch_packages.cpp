#include "zetask_installpppatch_p.h"

#include "task/zecontrollerscript.h"
#include "task/zetask_osbackup.h"
#include "task/zetaskprocess.h"
#include "task/zetaskrunners.h"
#include "zedefine.h"
#include "zerootdirectory.h"
#include "zepatch.h"
#include "zeutility.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace zemo {

namespace {

// Members of a legacy module directory.
const QString module_shell_script = QStringLiteral("shell");
const QString pre_installation_pattern = QStringLiteral("*.before_install");
const QString post_installation_pattern = QStringLiteral("*.after_install");
const QString package_pattern = QStringLiteral("*.deb");

// dpkg's options for a legacy module: everything the module brings is installed over what
// is there, keeping the configuration files already on the system.
const QStringList dpkg_install_options = {
    QStringLiteral("--install"),           QStringLiteral("--auto-deconfigure"), QStringLiteral("--no-debsig"),
    QStringLiteral("--force-configure-any"), QStringLiteral("--force-hold"),     QStringLiteral("--force-bad-verify"),
    QStringLiteral("--force-confdef"),     QStringLiteral("--force-confold"),    QStringLiteral("--force-confmiss"),
    QStringLiteral("--force-confask"),     QStringLiteral("--force-depends"),    QStringLiteral("--force-depends-version"),
};

// The regular files of the directory matching the pattern, hidden ones and links excepted,
// by name in character-code order; absolute paths.
QStringList tree_files(const QString &directory, const QString &pattern)
{
    const QStringList names = QDir(directory).entryList({ pattern }, QDir::Files | QDir::NoSymLinks, QDir::Unsorted);
    QStringList files;
    for (const QString &name : names)
        files << directory + QLatin1Char('/') + name;
    std::sort(files.begin(), files.end());
    return files;
}

}

bool ZeTask_InstallPPPatch::execute_package_installation_process(QString &error, QString &suggestion)
{
    // Without a way back there is no store: nothing of this run goes to the backup location.
    const bool keeps_way_back = d->patch->need_os_backup() && backup_enabled();
    const QString base = keeps_way_back ? backup_base() : QString();
    if (keeps_way_back) {
        log(ZeMetaType::Info, tr("Build save location..."));
        if (!prepare_package_store(base, error, suggestion) || finish_if_interrupted())
            return false;
    }

    const QStringList modules = package_groups();
    for (const QString &module : modules) {
        if (finish_if_interrupted())
            return false;
        if (!install_module(module, base, error, suggestion))
            return false;
    }

    return !keeps_way_back || pack_backup_image(base, error, suggestion);
}

namespace {

bool fail_to_create_store(QString &error, QString &suggestion)
{
    error = ZeTask_InstallPPPatch::tr("Failed to create a backup save directory.");
    suggestion = ZeTask_InstallPPPatch::tr("Please check the provided backup path and ensure it is correct and writable. If the "
                                           "directory cannot be created, contact support for further assistance.");
    return false;
}

// The snapshot tree a package store lies in.
QString tree_of_store(const QString &store)
{
    return QFileInfo(QDir::cleanPath(store)).path();
}

}

bool ZeTask_InstallPPPatch::prepare_package_store(const QString &base, QString &error, QString &suggestion)
{
    const ZeDefine *define = ZeDefine::instance();
    // Recorded before the store exists: a run killed from here on leaves either a store that
    // the next start knows for half-made, or one that takes the system back.
    if (!journal_installation(ZeInstallJournal::Stage::BackingUp, error, suggestion))
        return false;
    // A store that is a way back lies where root alone may change it, and is made from the
    // checked tree down: no name on the way is another user's to swap.
    const QString store = QDir::cleanPath(base + define->package_store_dir());
    if (!ZeTask_OsBackup::make_snapshot_directory(tree_of_store(store), error, suggestion))
        return false;
    if (!ZeRootDirectory(store, tree_of_store(store), true).is_open())
        return fail_to_create_store(error, suggestion);
    if (!record_store_as_backup(base, error, suggestion))
        return false;
    // Each module backs up what it replaces before it changes anything: from here on the
    // store always holds the way back from what the run has changed so far.
    return journal_installation(ZeInstallJournal::Stage::BackedUp, error, suggestion);
}

bool ZeTask_InstallPPPatch::install_module(const QString &name, const QString &store_base, QString &error, QString &suggestion)
{
    const QString module_suggestion =
        tr("Please reopen the installer and try the installation again, if the problem persists please contact a technician.");

    log(ZeMetaType::Info, tr("Preparing to install modules: %1").arg(name));
    bool found = false;
    const ZeGroupData group = d->patch->group(name, &found);
    if (!found) {
        error = tr("Module component data unit missing.");
        suggestion = module_suggestion;
        return false;
    }
    const QString directory = d->patch->root_directory() + QLatin1Char('/') + name;
    const QFileInfo directory_info(directory);
    if (!is_bare_file_name(name) || directory_info.isSymLink() || !directory_info.isDir()) {
        error = tr("Module component data catalog missing.");
        suggestion = module_suggestion;
        return false;
    }

    log(ZeMetaType::Info, tr("Analyzing list of backup software packages..."));
    ZeAnchorData anchor;
    if (!acquire_system_anchor(anchor, error, suggestion))
        return false;
    QSet<QString> installed;
    for (const ZePackageData &package : qAsConst(anchor.package_list)) {
        if (finish_if_interrupted())
            return false;
        if (package.valid)
            installed.insert(package.name);
    }

    if (finish_if_interrupted())
        return false;
    log(ZeMetaType::Info, tr("Analyzing list of backup software packages..."));
    QSet<QString> names;
    for (const QString &md5sum : group.sources) {
        if (finish_if_interrupted())
            return false;
        bool known = false;
        const ZePackageData package = d->patch->package(md5sum, &known);
        if (!known) {
            error = tr("Package component data unit missing.");
            suggestion = module_suggestion;
            return false;
        }
        if (!is_bare_file_name(package.filename) || !is_tree_file(directory + QLatin1Char('/') + package.filename)) {
            error = tr("Package component data file missing.");
            suggestion = module_suggestion;
            return false;
        }
        d->module_packages[name].insert(package);
        names.insert(package.name);
    }
    const QSet<QString> replaced = QSet<QString>(installed).intersect(names);
    const QSet<QString> added = QSet<QString>(names).subtract(replaced);

    if (!store_base.isEmpty() && !record_module_packages(sorted_texts(replaced), sorted_texts(added), store_base, error, suggestion))
        return false;
    if (finish_if_interrupted())
        return false;

    log(ZeMetaType::Info, tr("Execute pre-installed controllers..."));
    if (!run_module_scripts(module_scripts(directory, false), directory, false, error, suggestion))
        return false;

    if (finish_if_interrupted() || !install_package_files(directory, error, suggestion))
        return false;

    log(ZeMetaType::Info, tr("Execute post-installed controllers..."));
    if (!run_module_scripts(module_scripts(directory, true), directory, true, error, suggestion))
        return false;
    return !finish_if_interrupted();
}

bool ZeTask_InstallPPPatch::record_module_packages(const QStringList &replaced, const QStringList &added, const QString &store_base,
                                                   QString &error, QString &suggestion)
{
    const ZeDefine *define = ZeDefine::instance();
    const QString store_path = QDir::cleanPath(store_base + define->package_store_dir());
    if (!back_up_replaced_packages(replaced, store_path, error, suggestion))
        return false;

    if (finish_if_interrupted())
        return false;
    log(ZeMetaType::Info, tr("Recording new software packages..."));
    const QString list_path = store_base + define->new_package_list_path();
    // Through the checked store held open: a name swapped there after a look leads nowhere else.
    const ZeRootDirectory store(store_path, tree_of_store(store_path));
    QFile list;
    if (!store.open_for_appending(list, define->new_package_list_name())) {
        error = tr("File cannot be opened: ") + list_path;
        suggestion = tr("The installer could not write to the file at the target location, please check the file read/write "
                        "permissions at this location and try to build again.");
        return false;
    }
    // Each module's names follow a line feed of their own; readers skip the empty parts.
    const QByteArray entry = '\n' + added.join(QLatin1Char('\n')).toUtf8();
    if (list.write(entry) != entry.size() || !list.flush()) {
        error = list.errorString();
        suggestion = tr("Unable to refresh file contents. Please check if the disk is full or write-protected.");
        return false;
    }
    list.close();
    return true;
}

bool ZeTask_InstallPPPatch::back_up_replaced_packages(const QStringList &names, const QString &store, QString &error,
                                                      QString &suggestion)
{
    const ZeDefine *define = ZeDefine::instance();
    // Built aside and moved in whole: a run killed while a package is being built leaves no
    // half-written package in the store that a rollback would try to install. What lies aside
    // goes with the store.
    const QString staging = QDir(store).filePath(define->package_store_staging_name());
    const ZeRootDirectory store_directory(store, tree_of_store(store));
    if (!store_directory.remove_entry(define->package_store_staging_name())
        || !ZeRootDirectory(staging, tree_of_store(store), true).is_open())
        return fail_to_create_store(error, suggestion);
    log(ZeMetaType::Info, tr("Initialize the deb-repack process..."));
    ZeTaskProcess builder(this);
    builder.set_working_directory(staging);
    builder.set_merged_channels(true);
    log(ZeMetaType::Info, tr("Processing linear packaging..."));
    double percent = 0;
    for (const QString &package : names) {
        if (finish_if_interrupted())
            return false;
        percent += 100.0 / names.size();
        log(ZeMetaType::Info, tr("[%1%] Backing up software package: %2").arg(QString::number(percent, 'f', 2), package));
        if (!wait_for_package_locks(error, suggestion))
            return false;
        const int status = builder.run(define->dpkg_repack_program(), { QStringLiteral("--"), package }, ZeTaskProcess::english_environment());
        if (finish_if_interrupted())
            return false;
        if (status != 0) {
            error = tr("An error occurred in the deb-repack program.");
            suggestion = tr("Please try running the installation again. If the issue persists, you may need to check the "
                            "installation log for more details or contact support for assistance.");
            return false;
        }
    }
    for (const QString &built : tree_files(staging, package_pattern)) {
        const QString target = QDir(store).filePath(QFileInfo(built).fileName());
        if (std::rename(QFile::encodeName(built).constData(), QFile::encodeName(target).constData()) != 0) {
            error = tr("File cannot be opened: ") + target;
            suggestion = tr("The installer could not write to the file at the target location, please check the file read/write "
                            "permissions at this location and try to build again.");
            return false;
        }
    }
    // What the builder left aside goes with the store should it stay.
    store_directory.remove_entry(define->package_store_staging_name());
    return true;
}

QStringList ZeTask_InstallPPPatch::module_scripts(const QString &directory, bool post_installation)
{
    if (post_installation)
        return tree_files(directory, post_installation_pattern);
    QStringList scripts;
    if (is_tree_file(directory + QLatin1Char('/') + module_shell_script))
        scripts << directory + QLatin1Char('/') + module_shell_script;
    return scripts + tree_files(directory, pre_installation_pattern);
}

bool ZeTask_InstallPPPatch::install_package_files(const QString &directory, QString &error, QString &suggestion)
{
    const ZeDefine *define = ZeDefine::instance();
    const QString dpkg_error = tr("An error occurred in the dpkg program.");
    log(ZeMetaType::Info, tr("Execute deb package installation process..."));
    // Every package file of the module goes to dpkg, as files, never through a shell pattern.
    const QStringList package_files = tree_files(directory, package_pattern);
    if (package_files.isEmpty()) {
        // dpkg given no file fails: a module of scripts alone has nothing to install.
        log(ZeMetaType::Info, tr("No available installation packages found, skip."));
        return true;
    }
    if (!wait_for_dpkg_unlock(this)) {
        if (finish_if_interrupted())
            return false;
        error = dpkg_error;
        suggestion = tr("dpkg frontend lock is locked by another process.");
        return false;
    }
    ZeTaskProcess dpkg(this);
    dpkg.set_working_directory(directory);
    dpkg.set_merged_channels(true);
    const int status = dpkg.run(define->dpkg_program(), dpkg_install_options + QStringList { QStringLiteral("--") } + package_files,
                                ZeTaskProcess::dpkg_environment(debconf_socket_path()));
    if (finish_if_interrupted())
        return false;
    if (status != 0) {
        error = dpkg_error;
        suggestion = tr("Please try running the installation again. If the issue persists, you may need to check the installation "
                        "log for more details or contact support for assistance.");
        return false;
    }
    return true;
}

bool ZeTask_InstallPPPatch::run_module_scripts(const QStringList &scripts, const QString &directory, bool post_installation,
                                               QString &error, QString &suggestion)
{
    for (const QString &script : scripts) {
        if (finish_if_interrupted())
            return false;
        // Handed to the interpreter, never executed itself: a read-only image needs no mode.
        const int status = ZeControllerScript(this, ZeControllerScript::LoggedByChannel).run(script, directory, debconf_socket_path());
        if (finish_if_interrupted())
            return false;
        if (status == 0)
            continue;
        script_failure_texts(post_installation, ScriptFailureWording::LegacyModule, error, suggestion);
        return false;
    }
    return true;
}

}
