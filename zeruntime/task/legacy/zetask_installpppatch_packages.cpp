#include "zetask_installpppatch_p.h"

#include "deb822/deb822installer.h"
#include "deb822/deb822multiarch.h"
#include "model/zepatch.h"
#include "task/backup/zetask_osbackup.h"
#include "task/zecontrollerscript.h"
#include "zedefine.h"
#include "zetaskprocess.h"
#include "zeutility.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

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
    // Every module is read before anything changes: the store holds what all of them replace.
    const QStringList modules = package_groups();
    for (const QString &module : modules) {
        if (finish_if_interrupted() || !read_module(module, error, suggestion))
            return false;
    }
    if (!refuse_instances_at_other_versions(modules, error, suggestion))
        return false;

    // Without a way back there is no store: nothing of this run goes to the backup location.
    const bool keeps_way_back = d->patch->need_os_backup() && backup_enabled();
    const QString base = keeps_way_back ? backup_base() : QString();
    if (keeps_way_back) {
        log(ZeMetaType::Info, tr("Build save location..."));
        if (!prepare_package_store(base, error, suggestion) || finish_if_interrupted())
            return false;
    }

    // Only the modules change the system: a run stopped before them, its store unfinished, left
    // it as it was.
    note_system_change();
    for (const QString &module : modules) {
        if (finish_if_interrupted() || !install_module(module, error, suggestion))
            return false;
    }

    return !keeps_way_back || pack_backup_image(base, error, suggestion);
}

bool ZeTask_InstallPPPatch::prepare_package_store(const QString &base, QString &error, QString &suggestion)
{
    const ZeDefine *define = ZeDefine::instance();
    // Recorded as being made before the store exists: until the store is complete on the disk,
    // the run has changed nothing, and the next start removes what a kill left of it.
    if (!journal_installation(ZeInstallJournal::Stage::BackingUp, error, suggestion))
        return false;
    // A store that is a way back lies where root alone may change it, and is made from the
    // checked tree down: no name on the way is another user's to swap.
    if (!ZeTask_OsBackup::make_snapshot_directory(QDir::cleanPath(base + define->data_root()), error, suggestion))
        return false;
    if (!record_store_as_backup(base, error, suggestion))
        return false;

    // The package instances as they are before the run, each once, whichever modules carry
    // them: a module never backs up what one before it installed, and what the run adds is
    // listed only.
    log(ZeMetaType::Info, tr("Analyzing list of backup software packages..."));
    QList<ZePackageData> carried;
    for (const QSet<ZePackageData> &packages : qAsConst(d->module_packages))
        carried += packages.values();
    const ZePackageStore::Contents contents = ZePackageStore::plan(d->snapshot.package_list, carried, {});
    if (!make_package_store(base, d->snapshot, contents, error, suggestion))
        return false;
    return journal_installation(ZeInstallJournal::Stage::BackedUp, error, suggestion);
}

bool ZeTask_InstallPPPatch::read_module(const QString &name, QString &error, QString &suggestion)
{
    const QString module_suggestion =
        tr("Please reopen the installer and try the installation again, if the problem persists please contact a technician.");
    bool found = false;
    const ZeGroupData group = d->patch->group(name, &found);
    if (!found) {
        error = tr("Module component data unit missing.");
        suggestion = module_suggestion;
        return false;
    }
    const QString directory = module_directory(name);
    const QFileInfo directory_info(directory);
    if (!is_bare_file_name(name) || directory_info.isSymLink() || !directory_info.isDir()) {
        error = tr("Module component data catalog missing.");
        suggestion = module_suggestion;
        return false;
    }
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
    }
    // Every package file goes to dpkg, parsed by the loading or not: each must be as it read it.
    const QStringList files = tree_files(directory, package_pattern);
    const QMap<QString, ZePatchData::VerifiedArchive> &read = d->patch->data().verified_archives;
    QList<PackageFile> checked;
    for (const QString &file : files) {
        const QString member = name + QLatin1Char('/') + QFileInfo(file).fileName();
        checked.append({ file, member, read.value(member).md5 });
    }
    if (!check_package_files(checked, error, suggestion))
        return false;
    d->module_files.insert(name, files);
    return true;
}

bool ZeTask_InstallPPPatch::refuse_instances_at_other_versions(const QStringList &modules, QString &error,
                                                               QString &suggestion) const
{
    // The version of each instance, "name:arch", as the runs before the module leave it.
    QMap<QString, ZePackageData> instances;
    for (const ZePackageData &package : qAsConst(d->snapshot.package_list)) {
        if (package.valid)
            instances.insert(Deb822MultiArch::instance_name(package), package);
    }
    for (const QString &module : modules) {
        const QSet<ZePackageData> packages = d->module_packages.value(module);
        for (const ZePackageData &package : packages)
            instances.insert(Deb822MultiArch::instance_name(package), package);
        for (const ZePackageData &package : packages) {
            if (package.multi_arch != QLatin1String("same"))
                continue;
            for (const ZePackageData &other : qAsConst(instances)) {
                if (other.name != package.name || Deb822Installer::compare_version(other.version, package.version) == 0)
                    continue;
                error = tr("dpkg would refuse to configure %1 %2: Multi-Arch: same instances must be at one version, "
                           "and %3 stays at %4.")
                            .arg(Deb822MultiArch::instance_name(package), package.version, Deb822MultiArch::instance_name(other),
                                 other.version);
                suggestion = tr("Please install a patch that brings every installed instance of the package to the same version.");
                return false;
            }
        }
    }
    return true;
}

QString ZeTask_InstallPPPatch::module_directory(const QString &name) const
{
    return d->patch->root_directory() + QLatin1Char('/') + name;
}

bool ZeTask_InstallPPPatch::install_module(const QString &name, QString &error, QString &suggestion)
{
    log(ZeMetaType::Info, tr("Preparing to install modules: %1").arg(name));
    const QString directory = module_directory(name);
    log(ZeMetaType::Info, tr("Execute pre-installed controllers..."));
    if (!run_module_scripts(module_scripts(directory, false), directory, false, error, suggestion))
        return false;

    if (finish_if_interrupted() || !install_package_files(name, error, suggestion))
        return false;

    log(ZeMetaType::Info, tr("Execute post-installed controllers..."));
    if (!run_module_scripts(module_scripts(directory, true), directory, true, error, suggestion))
        return false;
    return !finish_if_interrupted();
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

bool ZeTask_InstallPPPatch::install_package_files(const QString &name, QString &error, QString &suggestion)
{
    const ZeDefine *define = ZeDefine::instance();
    log(ZeMetaType::Info, tr("Execute deb package installation process..."));
    // As files, never through a shell pattern.
    const QStringList package_files = d->module_files.value(name);
    if (package_files.isEmpty()) {
        // dpkg given no file fails: a module of scripts alone has nothing to install.
        log(ZeMetaType::Info, tr("No available installation packages found, skip."));
        return true;
    }
    if (!wait_for_package_locks(error, suggestion))
        return false;
    ZeTaskProcess dpkg(this);
    dpkg.set_working_directory(module_directory(name));
    dpkg.set_merged_channels(true);
    const int status = dpkg.run(define->dpkg_program(), dpkg_install_options + QStringList { QStringLiteral("--") } + package_files,
                                ZeTaskProcess::dpkg_environment(debconf_socket_path()));
    if (finish_if_interrupted())
        return false;
    deselect_removed_packages(d->snapshot.package_list);
    if (finish_if_interrupted())
        return false;
    if (status != 0) {
        dpkg_failure_texts(dpkg, error, suggestion);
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
