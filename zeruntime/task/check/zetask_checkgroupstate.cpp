#include "zetask_checkgroupstate.h"

#include "deb822/deb822config.h"
#include "deb822/deb822installer.h"
#include "deb822/deb822multiarch.h"
#include "model/zepatch.h"
#include "task/legacy/zetask_installpppatch.h"
#include "task/zecontrollerscript.h"
#include "zedefine.h"
#include "zetask_makeanchor.h"
#include "zetaskprocess.h"
#include "zeutility.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QSet>

namespace zemo {

namespace {

const QString legacy_script_name = QStringLiteral("constraint");
const QString verification_file_name = QStringLiteral("verification_controller.sh");
const QString missing_version = QStringLiteral("0.0.0");

// Packages are told apart by instance (dpkg keeps a Multi-Arch: same package once per
// architecture) and source together.
QString package_key(const ZePackageData &package)
{
    return Deb822MultiArch::instance_name(package) + QLatin1Char('/') + package.source;
}

}

struct ZeTask_CheckGroupState::Private
{
    QSharedPointer<ZePatch> patch;
    QSharedPointer<Deb822Config> debconf;
    QMap<QString, QString> installed;
    int enabling_scripts = 0;
    QScopedPointer<ZeControllerScript> verification_script;
    QScopedPointer<ZeControllerScript> enabling_script;
};

ZeTask_CheckGroupState::ZeTask_CheckGroupState(QSharedPointer<ZePatch> patch, QObject *parent)
    : ZeTask(QStringLiteral("CheckGroupState"), parent)
    , d(new Private)
{
    d->patch = patch;
    init_debconf_frontend();
}

ZeTask_CheckGroupState::~ZeTask_CheckGroupState() = default;

void ZeTask_CheckGroupState::init_debconf_frontend()
{
    d->debconf.reset(new Deb822Config);
    d->debconf->set_auto_answer(true);
    d->debconf->set_preset_answers(ZeControllerScript::preset_answers(d->patch.data()));
}

void ZeTask_CheckGroupState::run()
{
    log(ZeMetaType::Info, tr("Initialize task..."));
    d->installed.clear();
    d->enabling_scripts = 0;
    log(ZeMetaType::Info, tr("Checking patch metadata..."));

    const QSharedPointer<ZePatch> patch = d->patch;
    if (!patch) {
        finish(-1, tr("Patch metadata is missing or corrupted."),
               tr("Patch metadata is missing or corrupted. Please try to re-run the installation program and if the "
                  "problem persists, contact a technician."));
        return;
    }
    if (!patch->unlocked()) {
        finish(-2, tr("Encrypted patch metadata"),
               tr("The patch metadata information is still unlocked. Please try to re-run the installer and contact a "
                  "technician if the problem persists."));
        return;
    }
    if (finish_if_interrupted())
        return;
    if (patch->group_count() == 0) {
        log(ZeMetaType::Info,
            tr("The patch/expansion disk does not contain groupings and does not need to perform status determination."));
        finish(0);
        return;
    }
    log(ZeMetaType::Info, tr("Enabling Configuration Intercept Triggers."));

    log(ZeMetaType::Info, tr("Acquiring System Information"));
    QList<ZePackageData> installed_packages;
    {
        QScopedPointer<ZeTask_MakeAnchor> snapshot(new ZeTask_MakeAnchor);
        const int code = run_child_task(snapshot.data(), false);
        if (finish_if_interrupted())
            return;
        if (code != 0) {
            finish(-3, snapshot->message(), snapshot->suggestion());
            return;
        }
        installed_packages = snapshot->anchor_data().package_list;
    }
    for (const ZePackageData &package : installed_packages) {
        if (package.valid)
            d->installed.insert(package_key(package), package.version);
    }

    // Both kinds of script files live in private directories for this run only.
    d->verification_script.reset(new ZeControllerScript(this, ZeControllerScript::CollectedUtf8));
    d->enabling_script.reset(new ZeControllerScript(this, ZeControllerScript::CollectedLocal8Bit));
    const QStringList names = patch->data().full_part.map_name_group.keys();
    for (const QString &name : names) {
        if (finish_if_interrupted())
            break;
        // The records inside the patch itself, so that every holder sees the results.
        ZeGroupData &group = patch->data().full_part.map_name_group[name];
        QString error, suggestion;
        if (!run_group_verification(group, error, suggestion)) {
            finish(-4, error, suggestion);
            break;
        }
        if (!run_group_enabling(group, error, suggestion)) {
            finish(-5, error, suggestion);
            break;
        }
    }
    d->verification_script.reset();
    d->enabling_script.reset();
    if (is_settled())
        return;
    log(ZeMetaType::Info, tr("Grouping status check tasks were completed."));
    finish(0);
}

bool ZeTask_CheckGroupState::run_group_verification(ZeGroupData &group, QString &error, QString &suggestion)
{
    const QString text = group.script_verification_controller.trimmed();
    if (text.isEmpty()) {
        // A group made of scripts only always counts as needing installation.
        if (group.sources.isEmpty() && has_installation_scripts(group)) {
            group.verified = false;
            return true;
        }
        return compare_group_packages(group);
    }

    log(ZeMetaType::Info, tr("Verification controller script for group \"%1\" is being prepared for execution...").arg(group.name));
    QString file;
    if (d->verification_script->write(verification_file_name, text, file, error, suggestion) != ZeControllerScript::Written)
        return false;
    if (finish_if_interrupted())
        return false;
    const int status = d->verification_script->run(file, QFileInfo(d->patch->root_directory()).absoluteFilePath(),
                                                   d->debconf->socket_path());
    d->verification_script->remove(file);
    if (finish_if_interrupted())
        return false;
    if (status == ZeTaskProcess::not_started) {
        error = tr("The verification controller script of group \"%1\" could not be run.").arg(group.name);
        suggestion = d->verification_script->start_error();
        return false;
    }
    if (status != 0) {
        group.verified = false;
        return true;
    }
    return compare_group_packages(group);
}

bool ZeTask_CheckGroupState::has_installation_scripts(const ZeGroupData &group) const
{
    if (!d->patch->legacy_format())
        return !group.script_pre_installation.trimmed().isEmpty() || !group.script_post_installation.trimmed().isEmpty();
    // A legacy module's scripts are files of its directory, which is named after it.
    if (!is_bare_file_name(group.name))
        return false;
    const QString directory = QDir(d->patch->root_directory()).filePath(group.name);
    return !ZeTask_InstallPPPatch::module_scripts(directory, false).isEmpty()
           || !ZeTask_InstallPPPatch::module_scripts(directory, true).isEmpty();
}

bool ZeTask_CheckGroupState::compare_group_packages(ZeGroupData &group)
{
    const QSharedPointer<ZePatch> patch = d->patch;
    QMap<QString, QString> versions;
    QSet<QString> forced;
    for (const QString &source : group.sources) {
        if (finish_if_interrupted())
            return false;
        QList<ZePackageData> packages;
        if (patch->legacy_format()) {
            // A legacy module lists its packages by checksum.
            bool found = false;
            const ZePackageData package = patch->package(source, &found);
            if (found)
                packages.append(package);
        } else {
            packages = patch->packages_of_source(source, false, false);
        }
        for (const ZePackageData &package : packages) {
            if (finish_if_interrupted())
                return false;
            versions.insert(package_key(package), package.version);
            if (package.force_installation)
                forced.insert(package_key(package));
        }
    }

    const ZeMetaType::InstallMode mode = patch->install_mode();
    // Missing packages count unless only upgrades are installed; any version difference
    // counts when the patch overwrites.
    const bool missing_counts = mode == ZeMetaType::IM_OverwriteInstallation || mode == ZeMetaType::IM_FullUpgrade;
    const bool overwrite = mode == ZeMetaType::IM_OverwriteInstallation;
    bool verified = true;
    for (auto it = versions.constBegin(); it != versions.constEnd(); ++it) {
        if (finish_if_interrupted())
            return false;
        const bool installed = d->installed.contains(it.key());
        const QString installed_version = installed ? d->installed.value(it.key()) : missing_version;
        const bool is_forced = forced.contains(it.key());
        const int difference = Deb822Installer::compare_version(it.value(), installed_version);
        if ((overwrite && difference != 0) || (difference != 0 && is_forced) || (!installed && missing_counts)
            || (installed && difference > 0)) {
            verified = false;
            break;
        }
    }
    group.verified = verified;
    return true;
}

bool ZeTask_CheckGroupState::run_group_enabling(ZeGroupData &group, QString &error, QString &suggestion)
{
    const QString empty_script = tr("Enabling controller script is empty and does not need to be executed.");
    const QSharedPointer<ZePatch> patch = d->patch;
    QString file;
    QString working_directory;
    if (patch->legacy_format()) {
        // The module's directory is named after the group: a name that would leave the patch
        // tree names no module directory.
        const QString directory = QDir(patch->root_directory()).filePath(group.name);
        if (!is_bare_file_name(group.name) || !QFileInfo(directory).isDir()) {
            error = tr("Grouping directory lost.");
            suggestion = tr("Please close the program and open it again to try again, if the problem persists contact a "
                            "technician.");
            return false;
        }
        working_directory = QFileInfo(directory).absoluteFilePath();
        // Run where it lies, byte for byte: the tree is root's own (a read-only image or a
        // private directory), and the script may find its neighbours through $0.
        file = QDir(working_directory).filePath(legacy_script_name);
        if (!QFileInfo::exists(file)) {
            log(ZeMetaType::Info, empty_script);
            return true;
        }
    } else {
        log(ZeMetaType::Info, tr("Enabling controller script for group \"%1\" is being prepared for execution...").arg(group.name));
        const QString text = group.script_enabling_controller.trimmed();
        if (text.isEmpty()) {
            log(ZeMetaType::Info, empty_script);
            return true;
        }
        working_directory = QFileInfo(patch->root_directory()).absoluteFilePath();
        if (finish_if_interrupted())
            return false;
        const QString file_name = QStringLiteral("group_enabling_controller_%1.sh").arg(++d->enabling_scripts);
        if (d->enabling_script->write(file_name, text, file, error, suggestion) != ZeControllerScript::Written)
            return false;
    }
    if (finish_if_interrupted())
        return false;
    const int status = d->enabling_script->run(file, working_directory, d->debconf->socket_path());
    if (finish_if_interrupted())
        return false;
    if (status == ZeTaskProcess::not_started) {
        error = tr("The enabling controller script of group \"%1\" could not be run.").arg(group.name);
        suggestion = d->enabling_script->start_error();
        return false;
    }
    group.enabled = status == 0;
    group.state = d->enabling_script->output().trimmed();
    return true;
}

}
