#ifndef ZEPRIVILEGE_H
#define ZEPRIVILEGE_H

#include <QString>
#include <QStringList>

// Who runs the program and who started it, the relaunch as root through pkexec with the
// desktop session's variables, and starting programs as the user who invoked the root
// instance. Waited runs return the child's exit status; detached runs return 1 when the
// child was started and 0 when not.
namespace zemo {

// Status of a waited run whose child could not be started (a shell's "not found" status).
constexpr int not_started_status = 127;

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
// across, so the root instance keeps root's own home.
QStringList pkexec_relaunch_arguments(const QString &program, const QStringList &arguments);
// Runs the program as root through pkexec and env; the child's output goes to ours.
int relaunch_with_pkexec(const QString &program, const QStringList &arguments, bool detached);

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

// Runs the program through sudo as the invoking user. An unknown or root invoking user is
// refused: not_started_status when waited, 0 when detached.
int run_as_invoking_user(const QString &program, const QStringList &arguments, bool detached);
// Opens a file in the desktop's viewer as the invoking user: gvfs-open where it is installed,
// else "gio open", else xdg-open, found on our own PATH and run by its full path. The file is
// made absolute, so it can never pass for an option. True when a viewer was started.
bool open_as_invoking_user(const QString &path);
// Runs the program itself with our channels and environment.
int run_program(const QString &program, const QStringList &arguments, bool detached);

} // namespace zemo

#endif // ZEPRIVILEGE_H
