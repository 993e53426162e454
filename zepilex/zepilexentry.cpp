#include "zepilexentry.h"

#include "files/zefolderrights.h"
#include "files/zehelddirectory.h"
#include "files/zerootdirectory.h"
#include "zedefine.h"
#include "zepilex_nogui.h"
#include "zepilexcommandline.h"
#include "zepilexgui.h"
#include "zeprivilege.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QObject>

#include <cstdio>

#include <xcb/xcb.h>

namespace zemo {

namespace {

// The self-extracting launcher of a patch copies the program into a directory named like
// this and starts it from there.
const QLatin1String selfgz_prefix("/tmp/selfgz");

void write_text(std::FILE *stream, QString text)
{
    if (!text.endsWith(QLatin1Char('\n')))
        text.append(QLatin1Char('\n'));
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

bool wayland_platform_installed(const QStringList &plugin_directories)
{
    for (const QString &directory : plugin_directories) {
        if (!QDir(directory).entryList({ QStringLiteral("libqwayland-*.so") }, QDir::Files).isEmpty())
            return true;
    }
    return false;
}

// Whether Qt can bring up the platform named in a QT_QPA_PLATFORM list (tried in turn) with
// the displays at hand; the platforms that draw without a display server always can.
bool requested_platform_reachable(const QString &requested, const std::function<bool()> &x11, bool wayland)
{
    for (const QString &entry : requested.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = entry.section(QLatin1Char(':'), 0, 0);
        if (name == QLatin1String("xcb") ? x11() : name.startsWith(QLatin1String("wayland")) ? wayland : true)
            return true;
    }
    return false;
}

} // namespace

QStringList platform_plugin_directories(const QProcessEnvironment &environment)
{
    QStringList directories;
    const QString platform_path = environment.value(QStringLiteral("QT_QPA_PLATFORM_PLUGIN_PATH"));
    if (!platform_path.isEmpty())
        directories << platform_path;
    for (const QString &path : environment.value(QStringLiteral("QT_PLUGIN_PATH")).split(QLatin1Char(':'), Qt::SkipEmptyParts))
        directories << path + QStringLiteral("/platforms");
    directories << QLibraryInfo::location(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    return directories;
}

bool x_display_opens(const QString &display)
{
    int screen = 0;
    xcb_connection_t *connection = xcb_connect(display.toLocal8Bit().constData(), &screen);
    const bool opened = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return opened;
}

DisplayRoute display_route(const QProcessEnvironment &environment, const QStringList &plugin_directories,
                           const std::function<bool(const QString &)> &x_display_opens)
{
    const QString session = environment.value(QStringLiteral("XDG_SESSION_TYPE"));
    const QString display = environment.value(QStringLiteral("DISPLAY"));
    const bool wayland_socket = !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
    const bool wayland = wayland_socket && wayland_platform_installed(plugin_directories);
    // A DISPLAY that is set may still lead nowhere (sudo over SSH keeps a forwarded one that
    // root may not use): the display is opened, only where X would serve.
    const std::function<bool()> x11 = [&] { return !display.isEmpty() && x_display_opens(display); };

    DisplayRoute route;
    if (session == QLatin1String("tty") || (session == QLatin1String("x11") && display.isEmpty())
        || (session == QLatin1String("wayland") && display.isEmpty() && !wayland_socket))
        return route;
    const QString requested = environment.value(QStringLiteral("QT_QPA_PLATFORM"));
    if (!requested.isEmpty()) {
        route.reachable = requested_platform_reachable(requested, x11, wayland);
    } else if (x11()) {
        // Xwayland serves a Wayland session's X clients as well.
        route.reachable = true;
    } else if (wayland) {
        // Left to itself, Qt takes X11 on a GNOME Wayland session, where there is none here.
        route.reachable = true;
        route.platform = QStringLiteral("wayland");
    }
    return route;
}

void print_out(const QString &text)
{
    write_text(stdout, text);
}

void print_err(const QString &text)
{
    write_text(stderr, text);
}

bool settle_temp_dir()
{
    QString notice;
    const bool settled = ZeRootDirectory::settle_temp_dir(notice);
    if (!notice.isEmpty())
        print_err(notice);
    return settled;
}

int print_help()
{
    print_out(ZePilexCommandLine::instance()->help_text());
    return 0;
}

int print_version()
{
    print_out(ZeDefine::instance()->app_version());
    return 0;
}

int print_parse_error()
{
    print_err(ZePilexCommandLine::instance()->parse_error_text() + QLatin1Char('\n')
              + QStringLiteral("Try running \"{patch filepath} --help\" for more information."));
    return 1;
}

int dispatch_mode(int argc, char **argv)
{
    const ZePilexCommandLine *command_line = ZePilexCommandLine::instance();
    const bool nogui = command_line->is_set(ZePilexCommandLine::NoGui);
    if (!nogui) {
        const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const DisplayRoute display = display_route(environment, platform_plugin_directories(environment), x_display_opens);
        // Qt aborts the program when it finds no display; the user gets this instead.
        if (!display.reachable) {
            print_err(QObject::tr("No graphical display environment detected.") + QLatin1Char('\n')
                      + QObject::tr("Try running \"%1 --help\" for more information.").arg(command_line->arguments().value(0)));
            return 1;
        }
        if (!display.platform.isEmpty())
            qputenv("QT_QPA_PLATFORM", display.platform.toUtf8());
    }
    if (command_line->is_set(ZePilexCommandLine::CurPath)) {
        const QString directory = command_line->value(ZePilexCommandLine::CurPath);
        if (directory.isEmpty() || !QDir::setCurrent(directory)) {
            print_err(QObject::tr("Internal error: The current working directory cannot be set."));
            return 1;
        }
    }
    return nogui ? run_nogui(argc, argv) : run_gui(argc, argv);
}

QString selfgz_dir_of(const QString &executable)
{
    if (!executable.startsWith(selfgz_prefix))
        return QString();
    const int end = executable.indexOf(QLatin1Char('/'), selfgz_prefix.size());
    if (end < 0)
        return QString();
    return executable.left(end);
}

void cleanup_selfgz_dir()
{
    const QString directory = selfgz_dir_of(executable_path());
    const QFileInfo info(directory);
    ZeHeldDirectory parent;
    ZeHeldDirectory selfgz;
    if (directory.isEmpty() || parent.open(info.path()) != 0 || selfgz.open_entry(parent.descriptor(), info.fileName()) != 0)
        return;
    // The launcher may have run as a user before root's start: the directory is then the
    // user's, and what lies in it the user's doing.
    if (selfgz.remove_with_rights_of(selfgz.descriptor()))
        return;
    print_err(QObject::tr("Warning: %1 was kept in part: not all of it could be removed with the rights of its owner.").arg(directory));
    const QString left_behind = ZeFolderRights::left_behind();
    if (!left_behind.isEmpty())
        print_err(QObject::tr("Warning: process %1 waits on a file system that does not answer and was left behind.").arg(left_behind));
}

int process_exit_status(int result)
{
    return ((result % 256) + 256) % 256;
}

} // namespace zemo
