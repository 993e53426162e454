#ifndef ZEPILEXENTRY_H
#define ZEPILEXENTRY_H

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

// What the program does before it commits to console or windowed mode: the help, version
// and parse-error outputs, the dispatcher, the exit clean-up of the self-extractor's
// directory, and the console output convention every front end shares.
namespace zemo {

// Each prints its text and returns the exit status: 0, 0 and 1.
int print_help();
int print_version();
int print_parse_error();

// Checks for a graphical display (unless --nogui), enters the --curpath directory, then
// runs the console or the windowed start. Returns the mode's status, or 1 when it refuses.
int dispatch_mode(int argc, char **argv);

// How the windowed start reaches the user's display: whether Qt can bring a window up there,
// and the Qt platform to ask for when Qt would not find it by itself (empty: Qt's own choice).
// A text console, an X11 session without DISPLAY, a DISPLAY whose server cannot be opened and
// a start without any display server (sudo over SSH drops them all, or keeps a forwarded
// display root may not use) are unreachable; a Wayland session is reached through Xwayland's
// DISPLAY, else through WAYLAND_DISPLAY when Qt's Wayland platform is installed.
// x_display_opens tells whether an X display can be opened; it is asked only where X would serve.
struct DisplayRoute
{
    bool reachable = false;
    QString platform;
};
DisplayRoute display_route(const QProcessEnvironment &environment, const QStringList &plugin_directories,
                           const std::function<bool(const QString &)> &x_display_opens);
// Whether this process can connect to the X display named as DISPLAY names it.
bool x_display_opens(const QString &display);
// The directories Qt looks for its platform plugins in, for this environment.
QStringList platform_plugin_directories(const QProcessEnvironment &environment);

// The self-extractor's directory (the one directly under /tmp whose name begins with
// "selfgz") holding the executable, empty when the executable lies elsewhere.
QString selfgz_dir_of(const QString &executable);
// Exit handler: removes the self-extractor's directory the program runs from, if any, with the
// rights of its owner, and says where it stays when not all of it could go.
void cleanup_selfgz_dir();

// The process exit status of a result: the result modulo 256 (-254 gives 2, -1 gives 255).
int process_exit_status(int result);

// One console message: "\n" appended unless present, UTF-8, written at once.
void print_out(const QString &text);
void print_err(const QString &text);
// Running as root, makes the temporary directory one where other users cannot touch root's
// entries, and says on standard error which it used instead of a refused $TMPDIR. False,
// with the refusal said, when there is none.
bool settle_temp_dir();

} // namespace zemo

#endif // ZEPILEXENTRY_H
