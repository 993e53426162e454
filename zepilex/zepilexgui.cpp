#include "zepilexgui.h"

#include "controls/messagebox.h"
#include "gvfsserver.h"
#include "task/zeleftovers.h"
#include "views/installer.h"
#include "zedefine.h"
#include "zemetatype.h"
#include "zepilex.h"
#include "zepilexcommandline.h"
#include "zepilexentry.h"
#include "zeprivilege.h"
#include "zeruntime.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QIcon>
#include <QLocale>
#include <QSharedPointer>
#include <QStyleFactory>
#include <QTranslator>

#include <csignal>
#include <unistd.h>

namespace zemo {

namespace {

const char *const roboto_faces[] = {
    "Roboto-Thin.ttf",    "Roboto-ThinItalic.ttf", "Roboto-Italic.ttf", "Roboto-Light.ttf",
    "Roboto-LightItalic.ttf", "Roboto-Regular.ttf", "Roboto-Medium.ttf", "Roboto-MediumItalic.ttf",
    "Roboto-Bold.ttf",    "Roboto-BoldItalic.ttf", "Roboto-Black.ttf",  "Roboto-BlackItalic.ttf",
};

// The launcher's end once its root instance runs: at once, without exit handlers, so the
// self-extractor's directory stays for the root instance that runs from it.
void on_quit_signal(int)
{
    _exit(0);
}

QList<QSharedPointer<QTranslator>> install_translations()
{
    QList<QSharedPointer<QTranslator>> translators;
    const QString locale = QLocale::system().name();
    if (!ZeDefine::instance()->translation_locales().contains(locale))
        return translators;
    for (const QString &catalogue : { QStringLiteral("qt"), QStringLiteral("zepilex") }) {
        QSharedPointer<QTranslator> translator(new QTranslator);
        if (translator->load(QStringLiteral(":/zemo/resource/%1_%2.qm").arg(catalogue, locale))
            && QCoreApplication::installTranslator(translator.data()))
            translators.append(translator);
    }
    return translators;
}

void set_application_identity()
{
    const ZeDefine *define = ZeDefine::instance();
    QApplication::setApplicationName(define->app_name());
    QApplication::setApplicationDisplayName(define->app_display_name());
    QApplication::setOrganizationDomain(define->organization_domain());
    QApplication::setOrganizationName(define->organization_name());
    QApplication::setApplicationVersion(define->app_version());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/zemo/resource/icon.png")));
    QApplication::setQuitOnLastWindowClosed(true);
    QGuiApplication::setFallbackSessionManagementEnabled(true);
}

void set_style_and_font()
{
    const QStringList installed = QStyleFactory::keys();
    QString style = QStringLiteral("Fusion");
    for (const QString &preferred : { QStringLiteral("wexo-light"), QStringLiteral("wexo-default") }) {
        if (installed.contains(preferred)) {
            style = preferred;
            break;
        }
    }
    QApplication::setStyle(QStyleFactory::create(style));

    for (const char *face : roboto_faces)
        QFontDatabase::addApplicationFont(QStringLiteral(":/zemo/resource/fonts/Roboto/") + QLatin1String(face));
    QFont font(QStringLiteral("Roboto"));
    font.setPixelSize(13);
    QApplication::setFont(font);
}

// pkexec's own statuses when the root instance never ran: its dialog was dismissed, or the
// authorization was refused or failed (also ours when pkexec cannot be started).
bool relaunch_refused(int status)
{
    return status == pkexec_dismissed_status || status == not_started_status;
}

// Without this the user is left with no window and no word at all. A dismissed dialog was an
// answer; otherwise pkexec may have found nobody to ask.
void tell_relaunch_refused(int status)
{
    const QString message = QObject::tr("Administrator rights are required");
    const QString reason = status == pkexec_dismissed_status || administrator_rights_requestable()
                               ? QObject::tr("The program needs administrator rights and was not started: the authorization "
                                             "was refused or cancelled.")
                               : QObject::tr("The program needs administrator rights and was not started: they could not be "
                                             "requested, since pkexec or the system's authorization service (polkit) cannot "
                                             "be reached.");
    print_err(reason);
    // Platforms without a screen have nobody to read a box.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return;
    MessageBox box(MessageBox::Error, message, reason, QString(), { MessageBoxButton { QObject::tr("Close"), 0, true } });
    box.exec();
}

int run_launcher(const ZePilexCommandLine *command_line)
{
    QByteArray key_input;
    const QStringList arguments = relaunch_arguments(command_line->arguments(), QDir::currentPath(), key_input);
    std::signal(SIGUSR2, on_quit_signal);
    const int status = relaunch_with_pkexec(executable_path(), arguments, false, key_input);
    if (relaunch_refused(status))
        tell_relaunch_refused(status);
    _exit(status);
}

// The patch to open: --info's, else --install's with its skip options handed to the wizard,
// else none (the overview).
QString patch_path(const ZePilexCommandLine *command_line)
{
    if (command_line->is_set(ZePilexCommandLine::Info))
        return command_line->value(ZePilexCommandLine::Info);
    if (!command_line->is_set(ZePilexCommandLine::Install))
        return QString();
    if (command_line->is_set(ZePilexCommandLine::SkipAllCheck))
        Installer::instance()->set_skip_checks(true, true, true);
    else
        Installer::instance()->set_skip_checks(command_line->is_set(ZePilexCommandLine::SkipEnvCheck),
                                               command_line->is_set(ZePilexCommandLine::SkipMatchRuleCheck),
                                               command_line->is_set(ZePilexCommandLine::SkipControllerCheck));
    return command_line->value(ZePilexCommandLine::Install);
}

} // namespace

QStringList relaunch_arguments(const QStringList &arguments, const QString &working_directory, QByteArray &key_input)
{
    QString directory = working_directory;
    directory.replace(QLatin1Char(' '), ZeDefine::instance()->colon_separator());
    QStringList relaunched = arguments;
    const QStringList keys = ZePilexCommandLine::take_keys(relaunched);
    relaunched << QStringLiteral("--jumpout") << QStringLiteral("--curpath=") + directory;
    key_input.clear();
    for (const QString &key : keys)
        key_input += key.toUtf8() + '\0';
    if (!keys.isEmpty())
        relaunched << QStringLiteral("--keys-on-stdin");
    return relaunched;
}

int run_gui(int argc, char **argv)
{
    const ZePilexCommandLine *command_line = ZePilexCommandLine::instance();
    const bool root_instance = current_user_name() == QLatin1String("root") && command_line->is_set(ZePilexCommandLine::JumpOut);
    // Before anything makes a private directory, the runtime directory below included.
    if (root_instance && !settle_temp_dir())
        return 1;
    // The relaunch through pkexec passes no runtime directory: root gets a private one before
    // Qt looks for it.
    if (root_instance && qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        GVFSServer::instance()->prepare_runtime_dir();
    QApplication::setDesktopSettingsAware(false);
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication application(argc, argv);
    const QList<QSharedPointer<QTranslator>> translators = install_translations();
    ZeDefine::instance()->reload();
    ZeRuntime *runtime = ZeRuntime::instance();
    runtime->set_log_printing_tasks({ QStringLiteral("InstallPatch") });
    runtime->set_log_printing(ZeMetaType::TLPPT_LogFile);
    set_application_identity();
    set_style_and_font();

    if (!root_instance)
        return run_launcher(command_line);

    if (parent_is_same_program())
        signal_process(parent_pid(), SIGUSR2);
    // What killed runs left goes before anything else starts; not while another installation
    // or restore runs, which may still need it.
    if (runtime->acquire_single_instance()) {
        ZeLeftovers::remove_all();
        runtime->release_single_instance();
    }
    GVFSServer::instance()->start();

    if (!ZePilex::instance()->open(patch_path(command_line)))
        return 1;
    return application.exec();
}

} // namespace zemo
