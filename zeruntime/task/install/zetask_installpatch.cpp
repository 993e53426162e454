#include "zetask_installpatch_p.h"

#include "deb822/deb822config.h"
#include "deb822/deb822installer.h"
#include "files/zerootdirectory.h"
#include "files/zetaskrunners.h"
#include "model/zehistory.h"
#include "model/zepatch.h"
#include "task/backup/zebackupseal.h"
#include "task/zecontrollerscript.h"
#include "task/zerollbackending.h"
#include "zedefine.h"
#include "zetaskprocess.h"
#include "zetaskreport.h"
#include "zeutility.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaEnum>

#include <exception>
#include <new>

namespace zemo {

InstallFlowTable ZeTask_InstallPatch::native_flow_table()
{
    using Task = ZeTask_InstallPatch;
    const InstallFlowHandler::Operation nothing = &Task::skip_flow;
    InstallFlowTable table;
    table.handlers = {
        { ZeMetaType::IF_DeployingEngineEnvironment, { &Task::deploy_engine_environment, nothing } },
        { ZeMetaType::IF_ProbingSystemPackageEnvironment, { &Task::probe_system_package_environment, nothing } },
        { ZeMetaType::IF_UnpackingPackageData, { &Task::unpack_package_data, &Task::remove_unpacked_package_data } },
        { ZeMetaType::IF_ExecutingInitializationScript, { &Task::execute_initialization_script, nothing } },
        { ZeMetaType::IF_ExecutingOSBackup, { &Task::execute_os_backup, &Task::clean_os_backup } },
        { ZeMetaType::IF_CapturingPackageSnapshot, { &Task::capture_package_snapshot, nothing } },
        { ZeMetaType::IF_ExecutingPreConfigurationScript, { &Task::execute_pre_configuration_script, &Task::restore_os_backup } },
        { ZeMetaType::IF_FitDependencyCompatibility, { &Task::fit_dependency_compatibility, nothing } },
        { ZeMetaType::IF_RepackagingSoftwarePackageQueue, { &Task::repackage_software_package_queue, nothing } },
        { ZeMetaType::IF_ExecutingPackageInstallationProcess, { &Task::execute_package_installation_process, nothing } },
        { ZeMetaType::IF_ExecutingPostConfigurationScript, { &Task::execute_post_configuration_script, nothing } },
        { ZeMetaType::IF_CheckingInstallationResult, { &Task::check_installation_result, nothing } },
        { ZeMetaType::IF_CommittingSystemVersion, { &Task::commit_system_version, nothing } },
        { ZeMetaType::IF_GeneratingReport, { &Task::generate_report, &Task::withdraw_history_record } },
        { ZeMetaType::IF_CleaningUpFragmentedData, { &Task::clean_up_fragmented_data, nothing } },
        { ZeMetaType::IF_Accomplished, { nothing, nothing } },
    };
    return table;
}

ZeTask_InstallPatch::ZeTask_InstallPatch(const QSharedPointer<ZePatch> &patch, QObject *parent)
    : ZeTask_InstallPatch(patch, native_flow_table(), parent)
{
}

ZeTask_InstallPatch::ZeTask_InstallPatch(const QSharedPointer<ZePatch> &patch, const InstallFlowTable &flows, QObject *parent)
    : ZeTask(QStringLiteral("InstallPatch"), parent)
    , d(new ZeTask_InstallPatchPrivate)
{
    d->flows = flows;
    d->patch = patch;
    init_debconf_frontend();
    // The history is written from the task's thread; it must be born in the creator's.
    ZeHistory::instance();
}

ZeTask_InstallPatch::~ZeTask_InstallPatch()
{
    if (isRunning()) {
        quit();
        wait();
    }
}

void ZeTask_InstallPatch::init_debconf_frontend()
{
    d->debconf.reset(new Deb822Config);
    d->debconf->set_auto_answer(true);
    d->debconf->set_preset_answers(ZeControllerScript::preset_answers(d->patch.data()));
}

void ZeTask_InstallPatch::set_package_groups(const QStringList &names)
{
    if (isRunning())
        return;
    d->package_groups = names;
}

void ZeTask_InstallPatch::set_backup_savepath(const QString &path)
{
    if (isRunning())
        return;
    QString value = path.trimmed();
    if (!value.isEmpty()) {
        const ZeDefine *define = ZeDefine::instance();
        const QString image_name = define->backup_file_prefix() + uuid_hex(uuid()) + define->image_suffix();
        if (!value.endsWith(image_name)) {
            if (!value.endsWith(QLatin1Char('/')))
                value += QLatin1Char('/');
            value += image_name;
        }
    }
    d->backup_savepath = value;
}

void ZeTask_InstallPatch::set_backup_enabled(bool enabled)
{
    d->backup_enabled = enabled;
}

QStringList ZeTask_InstallPatch::package_groups() const
{
    return d->package_groups;
}

QString ZeTask_InstallPatch::backup_savepath() const
{
    return d->backup_savepath;
}

bool ZeTask_InstallPatch::backup_enabled() const
{
    return d->backup_enabled;
}

QString ZeTask_InstallPatch::debconf_socket_path() const
{
    return d->debconf ? d->debconf->socket_path() : QString();
}

bool ZeTask_InstallPatch::match_package_or_cancel(const ZePackageData &left, const ZePackageData &right)
{
    if (finish_if_interrupted())
        return true;
    return left.name == right.name && left.arch == right.arch && Deb822Installer::compare_version(left.version, right.version) == 0;
}

void ZeTask_InstallPatch::set_flow_pause(int msecs)
{
    d->flow_pause_msecs = qMax(0, msecs);
}

int ZeTask_InstallPatch::flow_pause() const
{
    return d->flow_pause_msecs;
}

bool ZeTask_InstallPatch::skip_flow(QString &, QString &)
{
    return true;
}

bool ZeTask_InstallPatch::wait_for_package_locks(QString &error, QString &suggestion)
{
    if (wait_for_dpkg_unlock(this))
        return true;
    if (finish_if_interrupted())
        return false;
    error = tr("An error occurred in the dpkg program.");
    suggestion = tr("dpkg frontend lock is locked by another process.");
    return false;
}

void ZeTask_InstallPatch::note_system_change()
{
    d->system_changed = true;
    d->flow_changed_system = true;
    d->shared_anchor_status.clear();
}

bool ZeTask_InstallPatch::system_as_before() const
{
    return d->system_as_before;
}

QStringList ZeTask_InstallPatch::rollback_notes() const
{
    return d->rollback_notes;
}

bool ZeTask_InstallPatch::system_unchanged() const
{
    return d->system_unchanged;
}

QString ZeTask_InstallPatch::failure_cause() const
{
    return d->failure_cause;
}

QString ZeTask_InstallPatch::way_back_note() const
{
    if (!d->record_committed)
        return QString();
    // "#" is the record of an installation made without a backup: nothing to go back to.
    const QString backup = d->committed_record.values.value(QStringLiteral("backupsavepath"));
    if (backup.isEmpty() || backup == QLatin1String("#"))
        return QString();
    return tr("To roll this installation back: %1")
        .arg(ZeDefine::instance()->restore_command(d->committed_record.values.value(QStringLiteral("uuid"))));
}

void ZeTask_InstallPatch::announce_way_back()
{
    const QString note = way_back_note();
    if (note.isEmpty())
        return;
    log(ZeMetaType::Info, note);
    report_append(tr("Rollback"), ZeMetaType::MIT_Paragraph, ZeTaskReport::escape_text(note));
}

void ZeTask_InstallPatch::note_failure_cause(const QString &cause)
{
    if (d->failure_cause.isEmpty())
        d->failure_cause = cause;
}

void ZeTask_InstallPatch::add_ending_note(ZeMetaType::LogLevel level, const QString &text)
{
    log(level, text);
    d->rollback_notes << text;
}

void ZeTask_InstallPatch::end_unchanged()
{
    d->system_as_before = true;
    d->system_unchanged = true;
    add_ending_note(ZeMetaType::Info, tr("Nothing was changed: the installation stopped before it installed a package or ran a "
                                         "script of the patch."));
}

void ZeTask_InstallPatch::refuse_installation(const QString &reason, const QString &suggestion)
{
    log(ZeMetaType::Error, reason);
    note_failure_cause(reason);
    end_unchanged();
    finish(-(ZeMetaType::IF_DeployingEngineEnvironment + 1), tr("The patch install fails to be installed because: ") + reason,
           suggestion);
}

void ZeTask_InstallPatch::note_packages_before()
{
    // The ending names every package not as it was; without this reading it can name only what
    // dpkg left unfinished and what the backup's store speaks for.
    // The check for dpkg's unfinished work has just read them.
    if (d->packages_before_read) {
        d->packages_before_read = false;
        return;
    }
    QString error;
    if (!d->packages_before.read(&error) && !is_interruption_requested())
        log(ZeMetaType::Warning, tr("dpkg's states before the installation could not be read: %1").arg(error));
}

void ZeTask_InstallPatch::log_rollback_outcome(bool undo_failed, const QString &undo_error)
{
    const auto note = [this](ZeMetaType::LogLevel level, const QString &text) { add_ending_note(level, text); };
    d->rollback_notes.clear();
    d->system_as_before = false;
    if (undo_failed) {
        // A restore that fell short has named what it left, and the way out, in its error.
        note(ZeMetaType::Error, tr("The patch rollback fails to be installed because: ") + undo_error);
        return;
    }
    // What dpkg shows decides the closing line, whatever the undo did: a package script that
    // failed leaves its package half configured, named, not passed over.
    ZeRollbackEnding ending(this, QString());
    ending.set_before(d->packages_before);
    ending.measure(ZeTaskProcess::dpkg_environment(debconf_socket_path()));
    if (!d->system_changed && ending.as_before()) {
        end_unchanged();
        return;
    }
    // Only a backup takes packages and files back: without one, say so instead of claiming it.
    switch (d->rollback_outcome) {
    case RollbackOutcome::NothingRestored:
        note(ZeMetaType::Warning, tr("The packages and files changed by this installation were not restored: there was no "
                                     "backup to go back to."));
        break;
    case RollbackOutcome::FilesRestored:
        note(ZeMetaType::Warning, tr("The paths in the backup were restored, but the packages installed or changed by this "
                                     "installation were not: its backup holds no packages."));
        break;
    case RollbackOutcome::ScriptUnbacked:
        note(ZeMetaType::Warning, tr("What the patch's initialization script changed was not taken back: the installation "
                                     "stopped before it made its backup."));
        break;
    case RollbackOutcome::PackagesRestored:
        note(ZeMetaType::Warning, tr("The packages installed or changed by this installation were rolled back, but no file: "
                                     "its backup holds no files, so the changes made by the patch's scripts stay as they are. "
                                     "It is recommended that you restart as soon as possible to ensure the normal activation "
                                     "of system functions."));
        break;
    case RollbackOutcome::SystemRestored:
        if (!ending.as_before())
            break;
        if (d->initialization_script_ran) {
            note(ZeMetaType::Warning, tr("The system has been rolled back to its backup, but what the patch's initialization "
                                         "script changed was not taken back: it ran before the backup was made."));
            break;
        }
        d->system_as_before = true;
        note(ZeMetaType::Info, tr("The system has been rolled back to the state before installation. It is recommended that "
                                  "you restart as soon as possible to ensure the normal activation of system functions."));
        break;
    // The system changed and no restore took it back: that dpkg shows nothing amiss says
    // nothing of the files.
    case RollbackOutcome::NotReached:
    case RollbackOutcome::RestoreFailed:
        if (d->system_changed)
            note(ZeMetaType::Warning, tr("The packages and files changed by this installation were not restored from its "
                                         "backup."));
        break;
    }
    if (!ending.as_before())
        note(ZeMetaType::Warning, ending.message(QString()));
}

QString ZeTask_InstallPatch::cache_directory() const
{
    const QUuid patch_uuid = d->patch ? d->patch->uuid() : QUuid();
    return ZeDefine::instance()->cache_dir() + QLatin1Char('/') + uuid_text(patch_uuid);
}

bool ZeTask_InstallPatch::remove_cache_directory()
{
    // Through the cache root held open, as root's alone: no program to start, no link followed,
    // and nothing mounted below taken along. A cache root others may change goes by its path.
    const QString cache_root = ZeDefine::instance()->cache_dir();
    const ZeRootDirectory root(cache_root, cache_root);
    if (root.is_open())
        return root.remove_entry(QFileInfo(cache_directory()).fileName(), [this] { return is_interruption_requested(); });
    if (root.is_missing())
        return true;
    return force_remove_path_interruptible(cache_directory(), this);
}

QString ZeTask_InstallPatch::script_working_directory() const
{
    if (d->patch && d->patch->barrier())
        return cache_directory();
    return d->patch ? d->patch->root_directory() : QString();
}

QString ZeTask_InstallPatch::backup_base() const
{
    const QString braced_uuid = uuid().toString(QUuid::WithBraces);
    if (d->backup_savepath.isEmpty()) {
        QString directory = d->patch ? d->patch->backup_default_savepath() : ZeDefine::instance()->default_backup_savepath();
        if (!directory.endsWith(QLatin1Char('/')))
            directory += QLatin1Char('/');
        return directory + braced_uuid;
    }
    return QFileInfo(d->backup_savepath).absolutePath() + QLatin1Char('/') + braced_uuid;
}

void ZeTask_InstallPatch::run()
{
    log(ZeMetaType::Info, tr("Initialize task..."));
    // A locked patch has no trusted scripts, packages or options: nothing of it is installed.
    if (!d->patch || !d->patch->unlocked()) {
        refuse_installation(d->patch ? tr("The patch is locked: its patch key is missing or wrong.") : tr("Patch metadata is null."),
                            tr("Please provide the correct patch key and try the installation again."));
        return;
    }
    if (refuse_malformed_names() || refuse_over_interrupted_installation() || refuse_over_unfinished_packages())
        return;
    run_flows(ZeSecurityWindow::SWS_Installation);
}

bool ZeTask_InstallPatch::refuse_over_interrupted_installation()
{
    // Installing again would back up the half-changed system and drop the way back to the one
    // before: that installation is rolled back first.
    ZeHistory *history = ZeHistory::instance();
    history->update();
    const QList<ZeInstallJournal::Entry> interrupted = ZeInstallJournal().restorable(history->installed_patches());
    for (const ZeInstallJournal::Entry &entry : interrupted) {
        if (!records_this_patch(entry.record))
            continue;
        // Its backup cannot take the system back: this installation goes on from where that
        // one stopped, and leaves the backup alone.
        if (entry.refused) {
            log(ZeMetaType::Warning, tr("An earlier installation of this patch, started %1, was interrupted and its backup cannot "
                                        "be restored; it is kept: %2")
                                         .arg(entry.record.values.value(QStringLiteral("installdatetime")), entry.backup));
            continue;
        }
        refuse_installation(tr("An earlier installation of this patch, started %1, was interrupted and the system has not "
                               "been rolled back yet. Roll it back first, with \"Rollback this update\" in the window's "
                               "overview or from the console: %2")
                                .arg(entry.record.values.value(QStringLiteral("installdatetime")),
                                     ZeDefine::instance()->restore_command(entry.record.values.value(QStringLiteral("uuid")))),
                            tr("Nothing was changed. Roll the system back to the state before that installation first (or use "
                               "\"Rollback this update\" in the overview), then install the patch again."));
        return true;
    }
    return false;
}

bool ZeTask_InstallPatch::records_this_patch(const ZeHistoryUnitData &record) const
{
    return record.values.value(QStringLiteral("uuid")) == uuid_text(d->patch->uuid());
}

void ZeTask_InstallPatch::announce_flow(bool rollback, int flow)
{
    emit flow_changed(rollback, ZeMetaType::InstallFlow(flow));
    emit step_changed(rollback, ZeDefine::instance()->install_step_of_flow(flow));
}

bool ZeTask_InstallPatch::call_flow(const InstallFlowHandler &handler, bool rollback, QString &error, QString &suggestion)
{
    error = tr("Unknown Error.");
    suggestion = tr("No suggest.");
    const InstallFlowHandler::Operation operation = rollback ? handler.undo : handler.execute;
    // A flow that meets an exception has failed like any other: the flows before it are
    // taken back, rather than the whole task ending at the boundary half done.
    if (operation) {
        try {
            return (this->*operation)(error, suggestion);
        } catch (const std::bad_alloc &) {
            error = tr("The installation ran out of memory.");
        } catch (const std::exception &fault) {
            error = tr("The installation was stopped by an unexpected fault: %1").arg(QString::fromLocal8Bit(fault.what()));
        }
        suggestion = fault_suggestion();
        return false;
    }
    error = tr("Internal error: program to which the process points is missing.");
    suggestion = tr("Internal component units are missing. If the problem persists after re-attempting installation, "
                    "please report to the development team.");
    return false;
}

void ZeTask_InstallPatch::run_flows(ZeSecurityWindow::Scope scope)
{
    const ZeDefine *define = ZeDefine::instance();
    QString do_error;
    QString do_suggestion;
    QString undo_error;

    const QMetaEnum flow_enum = QMetaEnum::fromType<ZeMetaType::InstallFlow>();
    const int count = flow_enum.keyCount();
    const double share = 100.0 / count;

    ZeSecurityWindow security(scope);
    if (finish_if_interrupted())
        return;
    note_packages_before();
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
        const InstallFlowHandler handler = d->flows.handlers.value(flow);
        const bool announced_first = d->flows.announce_before_log || handler.skipped;
        if (announced_first)
            announce_flow(rollback, flow);
        if (handler.skipped) {
            index += rollback ? -1 : 1;
            continue;
        }
        const QString flow_text = define->install_flow_text(flow);
        log(ZeMetaType::Info, rollback ? tr("Rollback: ") + flow_text : flow_text);
        if (!announced_first)
            announce_flow(rollback, flow);

        QString error;
        QString suggestion;
        // After the package installation every flow may change the system; the package
        // installation and the scripts of the flows before it say so themselves when they do.
        if (!rollback) {
            d->flow_changed_system = false;
            if (flow > ZeMetaType::IF_ExecutingPackageInstallationProcess)
                note_system_change();
        }
        const bool success = call_flow(handler, rollback, error, suggestion);
        if (!rollback && success) {
            set_progress(progress() + share);
            msleep(d->flow_pause_msecs);
            ++index;
        } else if (!rollback) {
            do_error = error;
            do_suggestion = suggestion;
            log(ZeMetaType::Error, do_error);
            log(ZeMetaType::Info, tr("An error occurred during installation and is being rolled back."));
            failed_flow = flow;
            rollback = true;
            // A flow that failed half-way through its changes (a script that changed files and
            // then failed) is taken back by its own undo first: the restore that follows the
            // pre-installation scripts is that flow's undo.
            if (!d->flow_changed_system)
                --index;
        } else {
            if (!success) {
                undo_error = error;
                log(ZeMetaType::Error, undo_error);
                undo_failed = true;
            }
            // The failed flow added no progress to take back.
            if (flow != failed_flow)
                set_progress(progress() - share);
            msleep(d->flow_pause_msecs);
            --index;
        }
    }

    security.close();
    if (finish_if_interrupted())
        return;

    // With a custom location the minimum backup's tree was only the source of the image; after
    // a failed restore it is the way back that stays, and so it is while the record of the
    // unfinished installation that names it could not be taken back: a power cut while it goes
    // would leave that record behind with half a tree.
    if (d->patch && d->patch->backup_strategy() == ZeMetaType::BS_Minimum && !d->backup_savepath.isEmpty()
        && d->rollback_outcome != RollbackOutcome::RestoreFailed) {
        if (journal_offers_way_back()) {
            log(ZeMetaType::Warning, tr("The backup is kept, as the record of the unfinished installation still names it: %1")
                                         .arg(backup_restore_path()));
        } else {
            log(ZeMetaType::Info, tr("Cleaning up residual files generated during the backup process..."));
            force_remove_path_interruptible(backup_base(), this);
            if (!QFileInfo::exists(backup_restore_path()) && !ZeBackupSeal().remove(backup_restore_path()))
                log(ZeMetaType::Warning, tr("Unable to remove the proof of the deleted backup %1.").arg(backup_restore_path()));
            if (finish_if_interrupted())
                return;
        }
    }

    settle_journal(rollback);
    if (!rollback) {
        log(ZeMetaType::Info, tr("Installation of the patch has been completed."));
        announce_way_back();
        finish(0, QString(), QString());
        return;
    }
    // The failing flow's own words, unless it named a cause more precisely.
    note_failure_cause(do_error);
    log_rollback_outcome(undo_failed, undo_error);
    finish(-(failed_flow + 1), tr("The patch install fails to be installed because: ") + do_error, do_suggestion);
}

}
