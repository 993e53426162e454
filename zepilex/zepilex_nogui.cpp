#include "zepilex_nogui.h"

#include "acmonitor.h"
#include "appconfig.h"
#include "model/zehistory.h"
#include "model/zepatch.h"
#include "task/backup/zetask_osbackup.h"
#include "task/check/zetask_checkgroupstate.h"
#include "task/check/zetask_makeanchor.h"
#include "task/check/zetask_testmatches.h"
#include "task/legacy/zetask_installpppatch.h"
#include "task/load/zetask_extractinternaldata.h"
#include "task/load/zetask_loadpatch.h"
#include "task/zeinstalljournal.h"
#include "task/zeleftovers.h"
#include "task/zerollbackorder.h"
#include "zedefine.h"
#include "zepilexcommandline.h"
#include "zepilexentry.h"
#include "zeruntime.h"
#include "zetestseam.h"
#include "zeutility.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QLocale>
#include <QMetaEnum>
#include <QProcess>
#include <QSharedPointer>
#include <QThread>
#include <QTranslator>

#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>
#include <mutex>
#include <unistd.h>

namespace zemo {

namespace {

const QLatin1String error_prefix("Error Occurred: ");
const QLatin1String console_translation_locale("zh_CN");
// The console waits this long after its notices, so that they can be read before the work (or
// the reboot) starts.
constexpr unsigned long notice_pause_msecs = 5000;
void pause_after_notice()
{
    QThread::msleep(static_cast<unsigned long>(ZeTestSeam::lowered(ZeTestSeam::NoticePause, notice_pause_msecs)));
}

// Only a test asks for it: the installer's whole process group is killed at the start of that
// flow, where a power loss or the kernel's OOM killer might end it.
void kill_at_test_flow(bool rollback, ZeMetaType::InstallFlow flow)
{
    if (!rollback && flow == ZeTestSeam::kill_at_flow())
        ::kill(0, SIGKILL);
}

// Installs and restores run one at a time, whichever front end started them: the guard is held
// until the process ends. False, with the refusal printed, while another one holds it.
bool acquire_installation_guard()
{
    if (ZeRuntime::instance()->acquire_single_instance())
        return true;
    print_err(error_prefix + ZePilex_NoGUI::tr("Another installation or restore is running."));
    print_err(ZePilex_NoGUI::tr("Nothing was changed. Please wait until it has finished and try again."));
    return false;
}

bool hold_installation_guard()
{
    // Holding it, nothing else runs that might still need what killed runs left.
    if (!acquire_installation_guard())
        return false;
    ZeLeftovers::remove_all();
    return true;
}

// The labels of the history listing and the record keys they show, in print order.
const QList<QPair<const char *, const char *>> history_lines {
    { QT_TRANSLATE_NOOP("zemo::ZePilex_NoGUI", "Name: "), "name" },
    { QT_TRANSLATE_NOOP("zemo::ZePilex_NoGUI", "Version: "), "version" },
    { QT_TRANSLATE_NOOP("zemo::ZePilex_NoGUI", "UUID: "), "uuid" },
    { QT_TRANSLATE_NOOP("zemo::ZePilex_NoGUI", "Type: "), "type" },
    { QT_TRANSLATE_NOOP("zemo::ZePilex_NoGUI", "Format: "), "format" },
    { QT_TRANSLATE_NOOP("zemo::ZePilex_NoGUI", "Size: "), "size" },
    { QT_TRANSLATE_NOOP("zemo::ZePilex_NoGUI", "Backup Save Path: "), "backupsavepath" },
    { QT_TRANSLATE_NOOP("zemo::ZePilex_NoGUI", "Log Save Path: "), "logsavepath" },
    { QT_TRANSLATE_NOOP("zemo::ZePilex_NoGUI", "Report Save Path: "), "reportsavepath" },
    { QT_TRANSLATE_NOOP("zemo::ZePilex_NoGUI", "Publish Datetime: "), "publishdatetime" },
    { QT_TRANSLATE_NOOP("zemo::ZePilex_NoGUI", "Install Datetime: "), "installdatetime" },
    { QT_TRANSLATE_NOOP("zemo::ZePilex_NoGUI", "Last Error: "), "lasterror" },
    { QT_TRANSLATE_NOOP("zemo::ZePilex_NoGUI", "What's New: "), "whatsnew" },
};

// The thirteen lines of one history record, "--" for a key the record lacks.
QString history_record_text(const ZeHistoryUnitData &unit)
{
    const QString missing = QStringLiteral("--");
    QStringList lines;
    for (const auto &line : history_lines) {
        const QString key = QLatin1String(line.second);
        lines.append(ZePilex_NoGUI::tr(line.first) + (unit.values.contains(key) ? unit.values.value(key) : missing));
    }
    return lines.join(QLatin1Char('\n'));
}

const QString key_uuid = QStringLiteral("uuid");

// The installations of the patch whose installer was killed before their backup was complete,
// and so before they changed the system.
QList<ZeInstallJournal::Entry> installations_cut_before_backup(const QString &uuid)
{
    QList<ZeInstallJournal::Entry> found = ZeInstallJournal().interrupted();
    found.erase(std::remove_if(found.begin(), found.end(),
                               [&uuid](const ZeInstallJournal::Entry &entry) {
                                   return entry.stage != ZeInstallJournal::Stage::BackingUp
                                          || entry.record.values.value(key_uuid) != uuid;
                               }),
                found.end());
    return found;
}

std::unique_ptr<ZePilex_NoGUI> the_driver;
std::once_flag driver_once;

}

struct ZePilex_NoGUI::Private
{
    bool debug = false;
    bool skip_env = false;
    bool skip_match = false;
    // Taken from the command line for symmetry with the windowed installer; the console
    // installation runs no enabling-controller check.
    bool skip_controller = false;
    QSharedPointer<ZePatch> patch;
};

int run_nogui(int argc, char **argv)
{
    // The effective user id decides, not a name: any account may be called "root" in the user
    // database, and only uid 0 may write what the commands write.
    if (geteuid() != 0) {
        print_err(QStringLiteral("Requested action requires superuser privileges."));
        return 1;
    }

    QCoreApplication application(argc, argv);
    QList<QSharedPointer<QTranslator>> translators;
    if (QLocale::system().name() == console_translation_locale) {
        for (const QString &catalogue : { QStringLiteral("qt"), QStringLiteral("zeruntime"), QStringLiteral("zepilex") }) {
            QSharedPointer<QTranslator> translator(new QTranslator);
            if (translator->load(QStringLiteral(":/zemo/resource/%1_%2.qm").arg(catalogue, console_translation_locale))
                && QCoreApplication::installTranslator(translator.data()))
                translators.append(translator);
        }
    }
    if (!settle_temp_dir())
        return 1;

    ZeDefine *define = ZeDefine::instance();
    define->reload();
    ZeRuntime *runtime = ZeRuntime::instance();
    runtime->set_log_printing_tasks({ QStringLiteral("InstallPatch") });
    runtime->set_log_printing(ZeMetaType::TLPPT_LogFile | ZeMetaType::TLPPT_StandardOutput);

    const ZePilexCommandLine *command_line = ZePilexCommandLine::instance();
    ZePilex_NoGUI *driver = ZePilex_NoGUI::instance();
    driver->set_debug(command_line->is_set(ZePilexCommandLine::Debug));

    QCoreApplication::setApplicationName(define->app_name());
    QCoreApplication::setOrganizationDomain(define->organization_domain());
    QCoreApplication::setOrganizationName(define->organization_name());
    QCoreApplication::setApplicationVersion(define->app_version());

    // A patch that could not be loaded has said why: the command's step would only add that
    // there is no patch, a second error for the one cause.
    auto load_then = [&](ZePilexCommandLine::Option path_option, const QString &key, const std::function<int()> &step) {
        const int loaded = driver->load_patch(command_line->value(path_option), key);
        return loaded != 0 ? loaded : step();
    };

    if (command_line->is_set(ZePilexCommandLine::Info))
        return load_then(ZePilexCommandLine::Info, QString(), [driver] { return driver->print_patch_info(); });

    const QList<QPair<ZePilexCommandLine::Option, ZeMetaType::ExtractTargetType>> extractions {
        { ZePilexCommandLine::ExtractToPackage, ZeMetaType::ETT_Package },
        { ZePilexCommandLine::ExtractToProject, ZeMetaType::ETT_Project },
    };
    for (const auto &extraction : extractions) {
        if (command_line->is_set(extraction.first)) {
            // The extraction key opens the patch's internal data, never the patch itself.
            return load_then(extraction.first, QString(), [&] {
                return driver->extract_internal_data(command_line->value(ZePilexCommandLine::ExtractSavepath), extraction.second,
                                                     command_line->value(ZePilexCommandLine::ExtractKey));
            });
        }
    }

    if (command_line->is_set(ZePilexCommandLine::Install)) {
        const bool all = command_line->is_set(ZePilexCommandLine::SkipAllCheck);
        driver->set_skip_checks(all || command_line->is_set(ZePilexCommandLine::SkipEnvCheck),
                                all || command_line->is_set(ZePilexCommandLine::SkipMatchRuleCheck),
                                all || command_line->is_set(ZePilexCommandLine::SkipControllerCheck));
        return load_then(ZePilexCommandLine::Install, command_line->value(ZePilexCommandLine::PatchKey), [&] {
            return driver->install_patch(command_line->is_set(ZePilexCommandLine::BackupSavepath)
                                             ? command_line->value(ZePilexCommandLine::BackupSavepath)
                                             : QString());
        });
    }

    if (command_line->is_set(ZePilexCommandLine::History))
        return driver->print_history();
    if (command_line->is_set(ZePilexCommandLine::Restore))
        return driver->restore_system(command_line->value(ZePilexCommandLine::Restore));
    return print_help();
}

ZePilex_NoGUI *ZePilex_NoGUI::instance()
{
    std::call_once(driver_once, [] { the_driver.reset(new ZePilex_NoGUI); });
    return the_driver.get();
}

ZePilex_NoGUI::ZePilex_NoGUI()
    : d(new Private)
{
}

ZePilex_NoGUI::~ZePilex_NoGUI() = default;

void ZePilex_NoGUI::set_debug(bool debug)
{
    d->debug = debug;
}

void ZePilex_NoGUI::set_skip_checks(bool env, bool match, bool controller)
{
    d->skip_env = env;
    d->skip_match = match;
    d->skip_controller = controller;
}

void ZePilex_NoGUI::run_task(ZeTask *task)
{
    if (d->debug)
        task->set_log_printing(ZeMetaType::ZeTaskLogPrintingPipeTypes(task->log_printing()) | ZeMetaType::TLPPT_StandardOutput);
    QEventLoop loop;
    connect(task, &ZeTask::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    task->start();
    // A thread that has already finished left its quit queued for the loop, which ends at once.
    loop.exec();
    task->wait();
}

bool ZePilex_NoGUI::require_patch()
{
    if (d->patch)
        return true;
    print_err(error_prefix + tr("Patch metadata is null."));
    return false;
}

int ZePilex_NoGUI::load_patch(const QString &path, const QString &key)
{
    QScopedPointer<ZeTask_LoadPatch> task(new ZeTask_LoadPatch(path, key));
    run_task(task.data());
    if (const QSharedPointer<ZePatch> patch = task->patch()) {
        d->patch = patch;
        return 0;
    }
    print_err(error_prefix + task->message());
    return task->code();
}

int ZePilex_NoGUI::print_patch_info()
{
    if (!require_patch())
        return 1;
    const ZeDefine *define = ZeDefine::instance();
    const QSharedPointer<ZePatch> patch = d->patch;
    const QStringList lines {
        QStringLiteral("-"),
        tr("Name: ") + patch->name(),
        tr("Version: ") + patch->version(),
        tr("Uuid: ") + uuid_text(patch->uuid()),
        tr("Publish Time: ") + patch->datetime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")),
        tr("Arch: ") + define->arch_type_text(patch->arch()),
        tr("Type: ") + define->build_target_type_text(patch->type()),
        tr("Encrypted: ") + (patch->unlocked() ? tr("no") : tr("yes")),
        tr("Description: ") + patch->whatsnew(),
        QStringLiteral("-"),
    };
    print_out(lines.join(QLatin1Char('\n')));
    return 0;
}

int ZePilex_NoGUI::print_history()
{
    ZeHistory *history = ZeHistory::instance();
    history->update();
    const ZeHistoryMimeData units = history->units();
    if (units.isEmpty()) {
        print_out(tr("History of updates is empty."));
        return 0;
    }
    QStringList blocks;
    for (const ZeHistoryUnitData &unit : units)
        blocks.append(history_record_text(unit));
    print_out(blocks.join(QStringLiteral("\n-\n")) + QLatin1Char('\n'));
    return 0;
}

int ZePilex_NoGUI::install_patch(const QString &backup_path)
{
    if (!require_patch() || !hold_installation_guard())
        return 1;
    const ZeDefine *define = ZeDefine::instance();
    const QSharedPointer<ZePatch> patch = d->patch;
    print_patch_info();

    QScopedPointer<ZeTask_MakeAnchor> anchor_task(new ZeTask_MakeAnchor(this));
    anchor_task->set_skip_dpkg_database(true);
    print_out(tr("Checking the current system environment..."));
    run_task(anchor_task.data());
    if (anchor_task->code() != 0) {
        print_err(error_prefix + anchor_task->message());
        return anchor_task->code();
    }
    const ZeAnchorData anchor = anchor_task->anchor_data();
    anchor_task.reset();

    const QString reboot_advice = tr("The patch cannot be installed on the current system, please reboot to a normal environment and "
                                     "try the installation again.");
    if (!d->skip_env && anchor.oslive) {
        print_err(error_prefix + tr("Currently in LiveCD environment"));
        print_err(reboot_advice);
        return 1;
    }
    if (!d->skip_env && anchor.pdp) {
        print_err(error_prefix + tr("Currently in Power Down Protection environment"));
        print_err(reboot_advice);
        return 1;
    }

    if (!patch->allow_multiple_installations() && patch->category_count() == 0) {
        ZeHistory *history = ZeHistory::instance();
        history->update();
        ZeHistoryUnitData unit;
        if (history->find_installed_patch(uuid_text(patch->uuid()), unit)) {
            print_err(tr("Tip: ") + tr("This update has been installed on the current system."));
            print_err(tr("Installation Time: ") + unit.values.value(QStringLiteral("installdatetime")));
            return 0;
        }
    }

    if (patch->arch() != ZeMetaType::AT_Any && patch->arch() != anchor.arch) {
        print_err(error_prefix + tr("Patch Architecture Mismatch"));
        print_err(tr("This patch cannot be installed on the current system environment."));
        return 1;
    }

    if (!d->skip_match && !patch->os_match().isEmpty()) {
        QScopedPointer<ZeTask_TestMatches> matches(new ZeTask_TestMatches(patch, this));
        print_out(tr("Checking the system version and status..."));
        run_task(matches.data());
        if (matches->code() != 0) {
            print_err(error_prefix + matches->message());
            return matches->code();
        }
        if (!matches->passed()) {
            print_err(error_prefix + tr("This patch does not apply to current operating systems"));
            print_err(uuid_text(patch->uuid()));
            return 1;
        }
    }

    // A legacy patch installs the modules it is given, and none when given none. The console has
    // no module page: it gives what the window's page selects before the user changes anything,
    // the modules chosen by default that are not in place yet and that their constraint lets
    // onto this system.
    QStringList modules;
    if (patch->legacy_format()) {
        QScopedPointer<ZeTask_CheckGroupState> groups(new ZeTask_CheckGroupState(patch, this));
        print_out(tr("Checking the state of the modules..."));
        run_task(groups.data());
        if (groups->code() != 0) {
            print_err(error_prefix + groups->message());
            return groups->code();
        }
        modules = patch->default_selection();
        if (modules.isEmpty()) {
            print_err(tr("Tip: ") + tr("All available modules have been installed in the current system environment."));
            return 0;
        }
    }

    if (patch->need_os_backup()) {
        const QSharedPointer<ZeTask_OsBackup> probe = ZeTask_InstallPatch::make_backup_probe(*patch, backup_path);
        print_out(tr("Checking for free space in backup directory."));
        run_task(probe.data());
        if (probe->code() != 0) {
            print_err(error_prefix + probe->message());
            return probe->code();
        }
        AppConfig::set_value(QStringLiteral("backup_mode"), backup_path.isEmpty() ? 0 : 1);
        AppConfig::set_value(QStringLiteral("backupsavepath"), backup_path);
    }

    ACMonitor *power = ACMonitor::instance();
    if (power->has_battery()) {
        if (power->is_on_ac_power()) {
            print_out(tr("Power adapter is connected."));
        } else if (!patch->allow_laptops_tobe_left_unplugged()) {
            print_err(tr("Please plug in the power adapter for your device."));
            return 1;
        } else {
            print_out(tr("\n--- Attention Please ---"));
            print_out(tr("It is strongly recommended to connect a power adapter to this device. Interrupting the power supply during "
                         "the installation process is highly likely to cause abnormal behavior in the operating system and may even "
                         "prevent the system from powering on again.\n\n"));
            pause_after_notice();
        }
    }

    print_out(tr("\n--- It is very important that you read and understand the following. ---"));
    print_out(tr("Before installation, please make sure to close all applications running in the background to avoid potential "
                 "conflicts or interference. Please also check and make sure that all files, workspaces, etc. that you are currently "
                 "editing or working on have been saved to prevent data loss due to unexpected device interruptions during "
                 "installation.\n\n"));
    pause_after_notice();

    QScopedPointer<ZeTask_InstallPatch> install(patch->legacy_format() ? new ZeTask_InstallPPPatch(patch, this)
                                                                      : new ZeTask_InstallPatch(patch, this));
    if (patch->legacy_format())
        install->set_package_groups(modules);
    if (!backup_path.isEmpty())
        install->set_backup_savepath(backup_path);
    connect(install.data(), &ZeTask_InstallPatch::flow_changed, this, [define](bool rollback, ZeMetaType::InstallFlow flow) {
        const QString line = QStringLiteral("--- ") + define->install_step_text(define->install_step_of_flow(flow)) + QStringLiteral(" | ")
                             + define->install_flow_text(flow) + QStringLiteral(" ---");
        print_out(rollback ? tr("[ROLLBACK] ") + line : line);
        kill_at_test_flow(rollback, flow);
    }, Qt::BlockingQueuedConnection);
    print_out(tr("Dravi Zemo Patch Installer Engine ") + define->app_version());
    run_task(install.data());

    const QString report_dir = define->report_dir();
    QString report_error;
    if (!QDir().mkpath(report_dir)) {
        report_error = tr("Warning: Unable to initialize patch report directory.\n") + report_dir;
    } else {
        const QString report_path = install->report_file_path();
        if (install->export_installation_report(report_error))
            print_out(tr("The report has been generated and located: ") + report_path);
    }
    if (!report_error.isEmpty())
        print_err(tr("Failed to generate report: ") + report_error);

    if (install->code() != 0) {
        print_err(error_prefix + install->message());
        return install->code();
    }
    print_out(tr("The patch has been installed on your system."));
    if (patch->need_os_reboot())
        print_out(tr("The update requires a reboot to take effect, so it is recommended to reboot your device immediately."));
    return 0;
}

int ZePilex_NoGUI::extract_internal_data(const QString &save_path, ZeMetaType::ExtractTargetType target, const QString &key)
{
    if (!require_patch())
        return 1;
    print_patch_info();
    QScopedPointer<ZeTask_ExtractInternalData> task(new ZeTask_ExtractInternalData(d->patch, save_path, target, key, this));
    connect(task.data(), &ZeTask::started, this, [] { print_out(tr("Extracting internal data.")); }, Qt::QueuedConnection);
    run_task(task.data());
    if (task->code() != 0) {
        print_err(error_prefix + task->message());
        return task->code();
    }
    const QStringList notices = task->message().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &notice : notices)
        print_err(tr("Warning: ") + notice);
    print_out(tr("The extract is complete, located at: ") + task->savepath() + QLatin1Char('/') + task->dirname());
    return 0;
}

int ZePilex_NoGUI::restore_system(const QString &uuid)
{
    if (!acquire_installation_guard())
        return 1;
    // Seen before the start's clean-up finishes it: a rollback of this patch that was cut short
    // while it deleted the backup it had restored from.
    const QStringList left_by_rollback = ZeLeftovers::unfinished_rollback_backups(uuid);
    // Seen before the clean-up removes them with what they had begun of their backup.
    const QList<ZeInstallJournal::Entry> cut_before_backup = installations_cut_before_backup(uuid);
    ZeLeftovers::remove_all();
    if (!left_by_rollback.isEmpty())
        return finish_rollback(left_by_rollback);
    ZeHistory *history = ZeHistory::instance();
    history->update();
    const ZeHistoryMimeData installed = history->installed_patches();
    // An interrupted installation of the patch that nothing installed since is newer than any
    // record of it: it is the one whose way back the user asks for.
    const ZeInstallJournal journal;
    const QList<ZeInstallJournal::Entry> restorable = journal.restorable(installed);
    const auto unfinished = std::find_if(restorable.crbegin(), restorable.crend(), [&uuid](const ZeInstallJournal::Entry &entry) {
        return entry.record.values.value(QStringLiteral("uuid")) == uuid;
    });
    if (unfinished != restorable.crend())
        return restore_interrupted(*unfinished);
    ZeInstallJournal::Entry left;
    if (!cut_before_backup.isEmpty() && !journal.find(cut_before_backup.last().id, left))
        return end_installation_cut_before_backup(cut_before_backup.last());

    const ZeHistoryMimeData units = history->units();
    if (units.isEmpty()) {
        print_err(error_prefix + tr("No Update Record Found."));
        return 1;
    }
    // The newest record of the patch decides, even when an older one had a backup.
    auto record = std::find_if(units.crbegin(), units.crend(),
                               [&uuid](const ZeHistoryUnitData &unit) { return unit.values.value(QStringLiteral("uuid")) == uuid; });
    if (record == units.crend()) {
        print_err(error_prefix + tr("No corresponding backup found."));
        return 1;
    }
    if (record->action == ZeMetaType::HAT_RestoreByZemo || record->action == ZeMetaType::HAT_RestoreByZaredaver) {
        print_err(error_prefix + tr("This update has already been rolled back."));
        return 1;
    }
    const QString backup = record->values.value(QStringLiteral("backupsavepath"));
    if (backup.isEmpty()) {
        print_out(tr("Tip: This update does not support rollback."));
        return 1;
    }
    // The record of a patch that supports rollback but was installed without a backup.
    if (backup == QLatin1String("#")) {
        print_err(error_prefix + tr("This installation cannot be rolled back because: it was made without a backup."));
        return 1;
    }
    // A patch installed later was installed over the state this backup holds: rolled back
    // first, it leaves nothing behind that depends on what this restore takes away.
    ZeHistoryUnitData later;
    if (ZeRollbackOrder::later_installation(*record, later))
        return refuse_rollback_under(later);
    const QSharedPointer<ZeTask_OsBackup> task = restore_from(*record, backup);
    if (task->code() != 0)
        return 1;
    // The patch is no longer installed: the history says so, and installing it again is not
    // refused as a repetition. The record goes first: a run killed while it deletes the backup
    // leaves a rollback that is known as done, whose deletion the next start finishes.
    if (!history->commit(ZeHistory::rollback_record(*record, *task))) {
        const QPair<QString, QString> error = history->last_error();
        print_err(tr("Warning: the rollback could not be recorded in the installed-patch history: %1 (%2)").arg(error.second, error.first));
        print_err(tr("The backup is kept: %1").arg(backup));
    } else {
        delete_backups({backup});
    }
    return schedule_reboot();
}

bool ZePilex_NoGUI::delete_backups(const QStringList &backups)
{
    bool deleted = true;
    for (const QString &backup : backups) {
        QScopedPointer<ZeTask_OsBackup> clean(new ZeTask_OsBackup(ZeMetaType::BA_Clean, backup, this));
        run_task(clean.data());
        if (clean->code() != 0) {
            print_err(tr("Warning: the backup could not be deleted: %1").arg(clean->message()));
            deleted = false;
        }
    }
    return deleted;
}

int ZePilex_NoGUI::finish_rollback(const QStringList &backups)
{
    print_out(tr("This update has already been rolled back: the system was restored from its backup before, and that rollback "
                 "was cut short while it deleted the backup."));
    if (!delete_backups(backups))
        return 1;
    print_out(tr("What was left of the backup has been deleted. Please restart the operating system as soon as possible if it "
                 "has not been restarted since."));
    return 0;
}

int ZePilex_NoGUI::end_installation_cut_before_backup(const ZeInstallJournal::Entry &entry)
{
    const QString legacy_format = QString::fromLatin1(QMetaEnum::fromType<ZeMetaType::BuildTargetType>().valueToKey(ZeMetaType::BTT_PPFormat));
    if (entry.record.values.value(QStringLiteral("format")) == legacy_format) {
        print_out(tr("The installation of this update was interrupted before its backup was complete, and so before it changed "
                     "the system: nothing was changed, and there is nothing to roll back. What it had begun of its backup has "
                     "been removed."));
    } else {
        // The initialization script runs before the backup.
        print_out(tr("The installation of this update was interrupted before its backup was complete, and so before it "
                     "installed a package: there is nothing to roll back, and nothing was changed now. What the patch's "
                     "initialization script changed stays as it is. What the installation had begun of its backup has been "
                     "removed."));
    }
    return 0;
}

int ZePilex_NoGUI::restore_interrupted(const ZeInstallJournal::Entry &entry)
{
    // A patch installed after it is rolled back first, as under any other rollback.
    ZeHistoryUnitData later;
    if (ZeRollbackOrder::later_installation(entry.record, later))
        return refuse_rollback_under(later);
    print_out(tr("The installation of this update was interrupted before it finished."));
    const ZeInstallJournal journal;
    const QSharedPointer<ZeTask_OsBackup> task = restore_from(entry.record, entry.backup, entry.packages_before);
    if (task->code() != 0) {
        // Nothing was changed and no later try can use this backup: the installation no longer
        // keeps the patch from being installed again, and the backup stays for whoever can
        // still use what it holds.
        if (task->backup_refused() && journal.mark_refused(entry))
            print_err(tr("The system cannot be rolled back from this backup, and nothing was changed. The backup is kept "
                         "where it is: %1\nThe patch may now be installed again: that installation backs up the system "
                         "as the interrupted one left it.")
                          .arg(entry.backup));
        return 1;
    }
    // The record says the rollback is done before the backup goes: none may point to a backup
    // half deleted as a way back, and a run killed meanwhile has its deletion finished.
    ZeInstallJournal::Entry rolled_back = entry;
    rolled_back.stage = ZeInstallJournal::Stage::RolledBack;
    if (!journal.write(rolled_back)) {
        print_err(tr("Warning: the record of the interrupted installation could not be updated in %1; the backup is kept: %2")
                      .arg(journal.directory(), entry.backup));
        return schedule_reboot();
    }
    // A second rollback is refused as done, as after a finished installation's.
    ZeHistory *history = ZeHistory::instance();
    if (!history->commit_interrupted_rollback(entry.record, *task)) {
        const QPair<QString, QString> error = history->last_error();
        print_err(tr("Warning: the rollback could not be recorded in the installed-patch history: %1 (%2)").arg(error.second, error.first));
    }
    if (delete_backups(entry.backups()) && !journal.remove(entry.id))
        print_err(tr("Warning: the record of the interrupted installation could not be removed from %1.").arg(journal.directory()));
    return schedule_reboot();
}

QSharedPointer<ZeTask_OsBackup> ZePilex_NoGUI::restore_from(const ZeHistoryUnitData &record, const QString &backup,
                                                            const zemo::ZeDpkgStates &packages_before)
{
    print_out(QLatin1Char('\n') + history_record_text(record) + QLatin1Char('\n'));
    print_out(tr("\n--- It is very important that you read and understand the following. ---"));
    print_out(tr("Before restoring, please make sure to close all applications running in the background to avoid potential "
                 "conflicts or interference. Please also check and make sure that all files, workspaces, etc. that you are "
                 "currently editing or working on have been saved to prevent data loss due to unexpected device interruptions "
                 "during restore."));
    print_out(tr("This operation will restore critical system data to the state it was in before this update (your personal "
                 "data will not be affected).\n\n"));
    pause_after_notice();
    print_out(tr("Restoring, Just a moment..."));

    QSharedPointer<ZeTask_OsBackup> task(new ZeTask_OsBackup(ZeMetaType::BA_RestoreSkipSensitiveFiles, backup, this));
    // The backup goes once the rollback is on record.
    task->set_clean_after_restore(false);
    task->set_way_back_uuid(record.values.value(QStringLiteral("uuid")));
    task->set_packages_before(packages_before);
    run_task(task.data());
    if (task->code() != 0) {
        print_err(error_prefix + task->message());
        return task;
    }
    // Say what the restore could not take back, rather than let "Successful" claim it.
    for (const QString &note : task->restore_notes())
        print_out(note);
    return task;
}

int ZePilex_NoGUI::refuse_rollback_under(const ZeHistoryUnitData &newest)
{
    print_err(error_prefix + tr("Please roll back \"%1\" (%2) first: it was installed after this update.")
                                 .arg(newest.values.value(QStringLiteral("name")), newest.values.value(QStringLiteral("uuid"))));
    return 1;
}

int ZePilex_NoGUI::schedule_reboot()
{
    print_out(QStringLiteral("Successful, System will reboot in 5 seconds."));
    pause_after_notice();
    // Detached: the program exits (and cleans up) while the shell waits its own seconds.
    if (!QProcess::startDetached(ZeDefine::instance()->bash_program(), { QStringLiteral("-c"), QStringLiteral("sleep 5 && reboot") })) {
        print_err(error_prefix + tr("The reboot could not be scheduled: please restart the system yourself."));
        return 1;
    }
    return 0;
}

}
