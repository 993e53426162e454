#include "zepilexentry.h"

#include "zedefine.h"
#include "zepilex_nogui.h"
#include "zepilexcommandline.h"
#include "zepilexgui.h"
#include "zeprivilege.h"
#include "zeutility.h"

#include <QByteArray>
#include <QDir>
#include <QObject>

#include <cstdio>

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

bool graphical_display_missing()
{
    const QString session = qEnvironmentVariable("XDG_SESSION_TYPE");
    if (session == QLatin1String("tty"))
        return true;
    if (session == QLatin1String("x11"))
        return qEnvironmentVariable("DISPLAY").isEmpty();
    if (session == QLatin1String("wayland"))
        return qEnvironmentVariable("WAYLAND_DISPLAY").isEmpty();
    return false;
}

} // namespace

void print_out(const QString &text)
{
    write_text(stdout, text);
}

void print_err(const QString &text)
{
    write_text(stderr, text);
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
    if (!nogui && graphical_display_missing()) {
        print_err(QObject::tr("No graphical display environment detected.") + QLatin1Char('\n')
                  + QObject::tr("Try running \"%1 --help\" for more information.").arg(command_line->arguments().value(0)));
        return 1;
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
    if (!directory.isEmpty())
        force_remove_path(directory);
}

int process_exit_status(int result)
{
    return ((result % 256) + 256) % 256;
}

} // namespace zemo
