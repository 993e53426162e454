#ifndef ZEPRIVILEGE_H
#define ZEPRIVILEGE_H

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// Who runs the program and who started it, the relaunch as root through pkexec with the
// desktop session's variables, and starting programs as the user who invoked the root
// instance. Waited runs return the child's exit status; detached runs return 1 when the
// child was started and 0 when not.
namespace zemo {

// Status of a waited run whose child could not be started (a shell's "not found" status).
// pkexec ends with the same status when the authorization is refused or fails.
constexpr int not_started_status = 127;
// pkexec's status when the user dismissed its authentication dialog.
constexpr int pkexec_dismissed_status = 126;

// The login name of the effective user, $USER when the user database has no entry.
QString current_user_name();
// The login name of the user id, empty when the user database has none.
QString user_name_of(uint uid);
// The running program's file (the target of /proc/self/exe), empty when unreadable.
QString executable_path();
int parent_pid();
// Sends the signal with kill(2); true when it was delivered. Process ids below 1 (the
// process group, every process) are refused.
bool signal_process(int pid, int signal);
// True when the parent process runs the same program file as this one.
bool parent_is_same_program();

// The argument vector handed to pkexec: "env", the session's assignments (each NAME=value,
// empty values kept), the program, then its arguments, each one element. HOME is not carried
// across, so the root instance keeps root's own home. WAYLAND_DISPLAY travels as the full
// path of the user's socket, so a Wayland session is reached without Xwayland too.
QStringList pkexec_relaunch_arguments(const QString &program, const QStringList &arguments);
// Runs the program as root through pkexec and env; the child's output goes to ours. A waited
// child gets the input on its standard input, which is then closed: what must not show on a
// command line travels there. A detached child gets none.
int relaunch_with_pkexec(const QString &program, const QStringList &arguments, bool detached,
                         const QByteArray &input = QByteArray());
// True when pkexec is installed and polkit's authority, which it asks, is on the system bus or
// can be started there. pkexec ends with the same status whether the user was refused or
// nobody could be asked, so a failed relaunch is told apart by this.
bool administrator_rights_requestable();

// The desktop user on whose behalf a root instance runs, from the user database. A root
// instance started through pkexec takes it from PKEXEC_UID, which pkexec itself sets; only
// without PKEXEC_UID does SUDO_USER (set by a real sudo) name it.
struct InvokingUser
{
    bool known = false;
    uint uid = 0;
    uint gid = 0;
    QString name;
    QString home;
};
InvokingUser invoking_user();
// The groups the user belongs to, the primary one first, from the user database; empty when
// it has no entry for the user.
QVector<uint> groups_of(uint uid);

// Runs the program through sudo as the invoking user. An unknown or root invoking user is
// refused: not_started_status when waited, 0 when detached.
int run_as_invoking_user(const QString &program, const QStringList &arguments, bool detached);
// What became of a request to show a file in the desktop's viewer.
enum class ViewerStart {
    Started,
    // A root start without a desktop user: viewers are never run as root.
    NoInvokingUser,
    // None of gvfs-open, gio and xdg-open is installed.
    NoViewer,
    // sudo could not be started.
    NotStarted,
};
// Opens a file in the desktop's viewer as the invoking user: gvfs-open where it is installed,
// else "gio open", else xdg-open, found on our own PATH and run by its full path. The file is
// made absolute, so it can never pass for an option. A viewer that was started and ends with
// a failure is reported later, in this thread, to `failed` with its error output and its exit
// status (-1 when it crashed).
ViewerStart open_as_invoking_user(const QString &path, const std::function<void(const QString &error, int status)> &failed);
// Runs the program itself with our channels and environment.
int run_program(const QString &program, const QStringList &arguments, bool detached);

} // namespace zemo

#endif // ZEPRIVILEGE_H
