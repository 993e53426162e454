#include "zetask_installpppatch_p.h"

#include "task/zetask_osbackup.h"
#include "task/zetaskprocess.h"
#include "task/zetaskrunners.h"
#include "zedefine.h"
#include "zehistory.h"
#include "zepatch.h"
#include "zesecuritywindow.h"
#include "zeutility.h"

#include <QFileInfo>
#include <QMetaEnum>

namespace zemo {

namespace {

const QString predecessor_package = QStringLiteral("zaredaver");
const QString predecessor_data_dir = QStringLiteral("/usr/share/zaredaver");

using Flow = LegacyFlowHandler;

}

ZeTask_InstallPPPatch::ZeTask_InstallPPPatch(const QSharedPointer<ZePatch> &patch, QObject *parent)
    : ZeTask_InstallPatch(patch, parent)
    , d(new ZeTask_InstallPPPatchPrivate)
{
    // The base's operations serve where a legacy flow works like the native one; the debconf
    // front end is the base's as well, one per task. The package flow makes its package store
    // the run's backup: the undo of the flow before it restores from there, as the native
    // undo of the pre-installation flow does.
    const Flow::Operation nothing = &ZeTask_InstallPPPatch::skip_flow;
    auto runs = [nothing](Flow::Operation execute) { return Flow { execute, nothing, false }; };
    const Flow skipped { nullptr, nullptr, true };
    const QList<QPair<int, Flow>> flow_table = {
        { ZeMetaType::IF_DeployingEngineEnvironment, runs(&ZeTask_InstallPPPatch::deploy_engine_environment) },
        { ZeMetaType::IF_ProbingSystemPackageEnvironment, runs(&ZeTask_InstallPPPatch::probe_system_package_environment) },
        { ZeMetaType::IF_UnpackingPackageData, skipped },
        { ZeMetaType::IF_ExecutingInitializationScript, skipped },
        { ZeMetaType::IF_ExecutingOSBackup, skipped },
        { ZeMetaType::IF_CapturingPackageSnapshot,
          { &ZeTask_InstallPPPatch::capture_package_snapshot, &ZeTask_InstallPPPatch::restore_os_backup, false } },
        { ZeMetaType::IF_ExecutingPreConfigurationScript, skipped },
        { ZeMetaType::IF_FitDependencyCompatibility, skipped },
        { ZeMetaType::IF_RepackagingSoftwarePackageQueue, skipped },
        { ZeMetaType::IF_ExecutingPackageInstallationProcess, runs(&ZeTask_InstallPPPatch::execute_package_installation_process) },
        { ZeMetaType::IF_ExecutingPostConfigurationScript, skipped },
        { ZeMetaType::IF_CheckingInstallationResult, runs(&ZeTask_InstallPPPatch::check_installation_result) },
        { ZeMetaType::IF_CommittingSystemVersion, runs(&ZeTask_InstallPPPatch::skip_flow) },
        { ZeMetaType::IF_GeneratingReport,
          { &ZeTask_InstallPPPatch::generate_report, &ZeTask_InstallPPPatch::withdraw_history_record, false } },
        { ZeMetaType::IF_CleaningUpFragmentedData, runs(&ZeTask_InstallPPPatch::clean_up_fragmented_data) },
        { ZeMetaType::IF_Accomplished, runs(&ZeTask_InstallPPPatch::skip_flow) },
    };
    for (const auto &row : flow_table)
        d->flows.insert(row.first, row.second);
    d->patch = patch;
}

ZeTask_InstallPPPatch::~ZeTask_InstallPPPatch()
{
    // The flows run on this object's members: the thread ends before they go.
    if (isRunning()) {
        quit();
        wait();
    }
}

QMap<QString, QSet<ZePackageData>> ZeTask_InstallPPPatch::module_packages() const
{
    return d->module_packages;
}

void ZeTask_InstallPPPatch::run()
{
    const ZeDefine *define = ZeDefine::instance();
    log(ZeMetaType::Info, tr("Initialize task..."));
    QString do_error;
    QString do_suggestion;
    QString undo_error;

    const QMetaEnum flow_enum = QMetaEnum::fromType<ZeMetaType::InstallFlow>();
    const int count = flow_enum.keyCount();
    const double share = 100.0 / count;

    if (!d->patch || !d->patch->unlocked() || !d->patch->legacy_format()) {
        const QString reason = d->patch ? tr("The patch is not a legacy patch that can be installed.") : tr("Patch metadata is null.");
        log(ZeMetaType::Error, reason);
        finish(-(ZeMetaType::IF_DeployingEngineEnvironment + 1), tr("The patch install fails to be installed because: ") + reason,
               tr("Please reopen the installer and try the installation again, if the problem persists please contact a technician."));
        return;
    }

    ZeSecurityWindow security(ZeSecurityWindow::SWS_LegacyInstallation);
    if (finish_if_interrupted())
        return;

    int index = 0;
    bool rollback = false;
    bool undo_failed = false;
    int failed_flow = -1;
    while (index >= 0 && index < count) {
        if (finish_if_interrupted())
            return;
        const int flow = flow_enum.value(index);
        emit flow_changed(rollback, ZeMetaType::InstallFlow(flow));
        emit step_changed(rollback, define->install_step_of_flow(flow));
        const Flow handler = d->flows.value(flow);
        if (handler.skipped) {
            index += rollback ? -1 : 1;
            continue;
        }
        const QString flow_text = define->install_flow_text(flow);
        log(ZeMetaType::Info, rollback ? tr("Rollback: ") + flow_text : flow_text);

        QString error = tr("Unknown Error.");
        QString suggestion = tr("No suggest.");
        const Flow::Operation operation = rollback ? handler.undo : handler.execute;
        bool success = false;
        if (operation) {
            success = (this->*operation)(error, suggestion);
        } else {
            error = tr("Internal error: program to which the process points is missing.");
            suggestion = tr("Internal component units are missing. If the problem persists after re-attempting installation, "
                            "please report to the development team.");
        }

        if (!rollback && success) {
            set_progress(progress() + share);
            msleep(flow_pause());
            ++index;
        } else if (!rollback) {
            do_error = error;
            do_suggestion = suggestion;
            log(ZeMetaType::Error, do_error);
            log(ZeMetaType::Info, tr("An error occurred during installation and is being rolled back."));
            failed_flow = flow;
            rollback = true;
            --index;
        } else {
            if (!success) {
                undo_error = error;
                log(ZeMetaType::Error, undo_error);
                undo_failed = true;
            }
            set_progress(progress() - share);
            msleep(flow_pause());
            --index;
        }
    }

    security.close();
    if (finish_if_interrupted())
        return;

    // With a custom location the package store's tree was only the source of the image.
    if (d->patch->backup_strategy() == ZeMetaType::BS_Minimum && !backup_savepath().isEmpty()) {
        log(ZeMetaType::Info, tr("Cleaning up residual files generated during the backup process..."));
        force_remove_path_interruptible(backup_base(), this);
        if (finish_if_interrupted())
            return;
    }

    if (!rollback) {
        log(ZeMetaType::Info, tr("Installation of the patch has been completed."));
        finish(0, QString(), QString());
        return;
    }
    log_rollback_outcome(undo_failed, undo_error);
    finish(-(failed_flow + 1), tr("The patch install fails to be installed because: ") + do_error, do_suggestion);
}

bool ZeTask_InstallPPPatch::capture_package_snapshot(QString &error, QString &suggestion)
{
    return acquire_system_anchor(d->snapshot, error, suggestion);
}

bool ZeTask_InstallPPPatch::check_installation_result(QString &error, QString &suggestion)
{
    if (!acquire_system_anchor(d->snapshot_after, error, suggestion))
        return false;
    QList<ZePackageData> failed;
    for (auto module = d->module_packages.cbegin(); module != d->module_packages.cend(); ++module) {
        if (finish_if_interrupted())
            return false;
        for (const ZePackageData &package : module.value()) {
            if (finish_if_interrupted())
                return false;
            log(ZeMetaType::Info, tr("Verifying package %1(%2)").arg(package.name, package.version));
            const ZePackageData *match = nullptr;
            for (const ZePackageData &installed : qAsConst(d->snapshot_after.package_list)) {
                if (match_package_or_cancel(package, installed)) {
                    if (is_interruption_requested())
                        return false;
                    match = &installed;
                    break;
                }
            }
            if (!match || !match->valid) {
                log(ZeMetaType::Warning, tr("Package %1(%2) failed to pass validation").arg(package.name, package.version));
                failed.append(package);
            }
        }
    }
    if (failed.isEmpty())
        return true;
    QStringList lines { tr("Installation of failed packages:") };
    for (const ZePackageData &package : qAsConst(failed))
        lines << QStringLiteral(" - %1(%2)").arg(package.name, package.version);
    error = lines.join(QLatin1Char('\n'));
    suggestion = tr("Please try installing the failed packages again or check the installation log for more details. If the issue "
                    "persists, contact support for assistance.");
    return false;
}

bool ZeTask_InstallPPPatch::generate_report(QString &error, QString &suggestion)
{
    if (!d->patch->generate_patchinfo_content())
        return true;
    ZeHistoryUnitData record = history_record();
    record.values.insert(QStringLiteral("publishdatetime"), QStringLiteral("--"));
    record.values.insert(QStringLiteral("modules"), package_groups().join(QStringLiteral(", ")));
    return commit_history_record(record, error, suggestion);
}

bool ZeTask_InstallPPPatch::clean_up_fragmented_data(QString &error, QString &suggestion)
{
    const ZeDefine *define = ZeDefine::instance();
    if (!clean_up_predecessor(d->snapshot_after, true, error, suggestion))
        return false;

    // The backup task itself refuses to remove anything that is not a backup.
    auto clean_backup = [this](const QString &path) {
        QSharedPointer<ZeTask_OsBackup> clean(new ZeTask_OsBackup(ZeMetaType::BA_Clean, path));
        run_child_task(clean.data(), true);
        return !finish_if_interrupted();
    };

    if (d->patch->cleanup_outdate_backups_after_installation()) {
        log(ZeMetaType::Info, tr("Cleaning up outdate backup nodes..."));
        const QString own_time = start_datetime().toString(define->history_time_format());
        const ZeHistoryMimeData units = ZeHistory::instance()->units();
        for (const ZeHistoryUnitData &unit : units) {
            if (unit.action != ZeMetaType::HAT_InstallByZemo || unit.values.value(QStringLiteral("installdatetime")) == own_time)
                continue;
            // "#" and other relative texts name no backup.
            const QString path = unit.values.value(QStringLiteral("backupsavepath"));
            if (path.isEmpty() || !QFileInfo(path).isAbsolute() || !QFileInfo::exists(path))
                continue;
            if (finish_if_interrupted() || !clean_backup(path))
                return false;
        }
    }

    if (!d->patch->rollback_support()) {
        const QString own_backup = backup_savepath().isEmpty() ? backup_base() + define->data_root() : backup_savepath();
        if (!clean_backup(own_backup))
            return false;
    }
    return true;
}

}
