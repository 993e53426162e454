#include "zepilex_nogui.h"

#include "task/zetask_loadpatch.h"
#include "zedefine.h"
#include "zehistory.h"
#include "zepatch.h"
#include "zepilexcommandline.h"
#include "zepilexentry.h"
#include "zeruntime.h"
#include "zeutility.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLocale>
#include <QSharedPointer>
#include <QTranslator>

#include <functional>
#include <memory>
#include <mutex>
#include <unistd.h>

namespace zemo {

namespace {

const QLatin1String error_prefix("Error Occurred: ");
const QLatin1String console_translation_locale("zh_CN");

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

    // The second step of a command runs even when the patch could not be loaded: it reports
    // the missing patch, and the loading's code stays the result.
    auto load_then = [&](ZePilexCommandLine::Option path_option, const QString &key, const std::function<int()> &step) {
        const int loaded = driver->load_patch(command_line->value(path_option), key);
        const int result = step();
        return loaded != 0 ? loaded : result;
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
    connect(task, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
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
    const QString missing = QStringLiteral("--");
    QStringList blocks;
    for (const ZeHistoryUnitData &unit : units) {
        QStringList lines;
        for (const auto &line : history_lines) {
            const QString key = QLatin1String(line.second);
            lines.append(tr(line.first) + (unit.values.contains(key) ? unit.values.value(key) : missing));
        }
        blocks.append(lines.join(QLatin1Char('\n')));
    }
    print_out(blocks.join(QStringLiteral("\n-\n")) + QLatin1Char('\n'));
    return 0;
}

int ZePilex_NoGUI::install_patch(const QString &)
{
    if (!require_patch())
        return 1;
    print_err(error_prefix + tr("Installing a patch from the console is not available in this version."));
    return 1;
}

int ZePilex_NoGUI::extract_internal_data(const QString &, ZeMetaType::ExtractTargetType, const QString &)
{
    if (!require_patch())
        return 1;
    print_err(error_prefix + tr("Extracting a patch's internal data from the console is not available in this version."));
    return 1;
}

int ZePilex_NoGUI::restore_system(const QString &)
{
    print_err(error_prefix + tr("Restoring the system from the console is not available in this version."));
    return 1;
}

}
