#include "zetask_installpppatch_p.h"
#include "task/install/zetask_installpatch_p.h"

#include "files/zetaskrunners.h"
#include "model/zehistory.h"
#include "model/zepatch.h"
#include "task/backup/zetask_osbackup.h"
#include "zedefine.h"
#include "zetaskprocess.h"

#include <QFileInfo>

#include <algorithm>

namespace zemo {

namespace {

const QString predecessor_package = QStringLiteral("zaredaver");
const QString predecessor_data_dir = QStringLiteral("/usr/share/zaredaver");

}

// The base's operations serve where a legacy flow works like the native one; the debconf front
// end is the base's as well, one per task. The package flow makes its package store the run's
// backup: the undo of the flow before it restores from there and deletes it, as the native
// undos of the pre-installation and backup flows do.
InstallFlowTable ZeTask_InstallPPPatch::legacy_flow_table()
{
    using Task = ZeTask_InstallPPPatch;
    using Operation = InstallFlowHandler::Operation;
    const Operation nothing = &Task::skip_flow;
    auto runs = [nothing](Operation execute) { return InstallFlowHandler { execute, nothing, false }; };
    const InstallFlowHandler skipped { nullptr, nullptr, true };
    InstallFlowTable table;
    table.announce_before_log = true;
    table.handlers = {
        { ZeMetaType::IF_DeployingEngineEnvironment, runs(&Task::deploy_engine_environment) },
        { ZeMetaType::IF_ProbingSystemPackageEnvironment, runs(&Task::probe_system_package_environment) },
        { ZeMetaType::IF_UnpackingPackageData, skipped },
        { ZeMetaType::IF_ExecutingInitializationScript, skipped },
        { ZeMetaType::IF_ExecutingOSBackup, skipped },
        { ZeMetaType::IF_CapturingPackageSnapshot,
          { static_cast<Operation>(&Task::capture_package_snapshot), static_cast<Operation>(&Task::restore_package_store), false } },
        { ZeMetaType::IF_ExecutingPreConfigurationScript, skipped },
        { ZeMetaType::IF_FitDependencyCompatibility, skipped },
        { ZeMetaType::IF_RepackagingSoftwarePackageQueue, skipped },
        { ZeMetaType::IF_ExecutingPackageInstallationProcess, runs(static_cast<Operation>(&Task::execute_package_installation_process)) },
        { ZeMetaType::IF_ExecutingPostConfigurationScript, skipped },
        { ZeMetaType::IF_CheckingInstallationResult, runs(static_cast<Operation>(&Task::check_installation_result)) },
        { ZeMetaType::IF_CommittingSystemVersion, runs(nothing) },
        { ZeMetaType::IF_GeneratingReport, { &Task::generate_report, &Task::withdraw_history_record, false } },
        { ZeMetaType::IF_CleaningUpFragmentedData, runs(static_cast<Operation>(&Task::clean_up_fragmented_data)) },
        { ZeMetaType::IF_Accomplished, runs(nothing) },
    };
    return table;
}

ZeTask_InstallPPPatch::ZeTask_InstallPPPatch(const QSharedPointer<ZePatch> &patch, QObject *parent)
    : ZeTask_InstallPatch(patch, legacy_flow_table(), parent)
    , d(new ZeTask_InstallPPPatchPrivate)
{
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
    log(ZeMetaType::Info, tr("Initialize task..."));
    if (!d->patch || !d->patch->unlocked() || !d->patch->legacy_format()) {
        refuse_installation(d->patch ? tr("The patch is not a legacy patch that can be installed.") : tr("Patch metadata is null."),
                            tr("Please reopen the installer and try the installation again, if the problem persists please "
                               "contact a technician."));
        return;
    }
    if (refuse_over_interrupted_installation() || refuse_over_unfinished_packages())
        return;
    run_flows(ZeSecurityWindow::SWS_LegacyInstallation);
}

bool ZeTask_InstallPPPatch::restore_package_store(QString &error, QString &suggestion)
{
    const bool restored = restore_os_backup(error, suggestion);
    if (finish_if_interrupted())
        return false;
    // After a failed restore the cleaning keeps the store: it is the way back left.
    QString clean_error;
    QString clean_suggestion;
    if (!clean_os_backup(clean_error, clean_suggestion))
        return false;
    return restored;
}

bool ZeTask_InstallPPPatch::records_this_patch(const ZeHistoryUnitData &record) const
{
    if (ZeTask_InstallPatch::records_this_patch(record))
        return true;
    const ZeHistoryUnitData own = history_record();
    const QStringList identity = { QStringLiteral("format"), QStringLiteral("name"), QStringLiteral("version") };
    return std::all_of(identity.cbegin(), identity.cend(),
                       [&](const QString &key) { return record.values.value(key) == own.values.value(key); });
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

ZeHistoryUnitData ZeTask_InstallPPPatch::history_record() const
{
    ZeHistoryUnitData record = ZeTask_InstallPatch::history_record();
    record.values.insert(QStringLiteral("publishdatetime"), QStringLiteral("--"));
    record.values.insert(QStringLiteral("modules"), package_groups().join(QStringLiteral(", ")));
    return record;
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
