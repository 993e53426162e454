#ifndef ZETASKPROCESS_H
#define ZETASKPROCESS_H

#include <QByteArray>
#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QScopedPointer>
#include <QStringList>

#include <functional>

class QProcess;

namespace zemo {

class ZeTask;

// Runs one child process on behalf of a task and waits for it, in the calling thread (the
// task's own). The arguments are a list, never shell text; the environment is always given by
// the caller, normally one of the *_environment() sets below. Standard output is logged at
// Info and standard error at Error, one entry per non-empty line, and both are kept for the
// caller to parse. The task's quit() kills the child and ends the wait; once the task's
// interruption has been requested, nothing more is started. Standard input is empty unless a
// file is given. With a
// task the wait runs an event loop of the calling thread, so that thread's timers (progress
// polling) keep firing meanwhile.
//
//     ZeTaskProcess process(this);
//     const int status = process.run(program, {"-i", path}, ZeTaskProcess::package_environment(socket));
//     if (is_interruption_requested()) { finish(terminated_code, ...); return; }
//     if (status != 0) { finish(-5, QString::fromUtf8(process.standard_error()).trimmed(), ...); return; }
//
// Without a task (null) the child is only run and waited for, within the time limit: nothing
// is logged, and it is killed only when it outlasts that limit.
//
// A killed child ends at once, unless it waits in the kernel on something that never answers
// (a user's FUSE server that read the request, a loop device over a file there): not even
// SIGKILL ends that wait. Such a child is left behind once the definitions' kill wait is over,
// and a task's log says so, rather than waited for without end.
class ZeTaskProcess
{
    Q_DECLARE_TR_FUNCTIONS(ZeTaskProcess)

public:
    // Results of run() besides the child's exit status (0 to 255).
    static constexpr int not_started = -1; // the program could not start, or the task was already interrupted
    static constexpr int crashed = -2;     // killed (the task's interruption included, left behind or not) or crashed
    static constexpr int timed_out = -3;   // killed as it outlasted the time limit, left behind or not

    explicit ZeTaskProcess(ZeTask *task);
    ~ZeTaskProcess();

    void set_working_directory(const QString &directory);
    // Off for commands whose output is data (JSON, progress counters) rather than a message.
    void set_log_output(bool log);
    // Standard error joins standard output as one stream in arrival order: standard_output(),
    // the output handler and the Info log then carry both.
    void set_merged_channels(bool merged);
    // The file the child reads as standard input; empty (the default) for none.
    void set_standard_input_file(const QString &path);
    // Called in the waiting thread with each piece of standard output as it arrives.
    void set_output_handler(const std::function<void(const QByteArray &)> &handler);
    // Called in the waiting thread with each logged line of standard output, right before it is
    // logged, so that what the caller logs about the line comes first.
    void set_line_handler(const std::function<void(const QString &)> &handler);
    // How long the child may run before it is killed; 0 (the default) for as long as it takes
    // with a task, whose interruption ends it, and the definitions' unattended wait without.
    void set_time_limit(int msecs);
    // For a child that walks the system's trees as root: it runs in a mount namespace of its own
    // without the FUSE file systems users serve, or fails before its program starts, saying so
    // on its standard error (see ZeUsersMounts).
    void set_without_users_mounts(bool without);

    int run(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment);

    QByteArray standard_output() const;
    QByteArray standard_error() const;
    // Why the last run did not start, or that it was left behind, for messages.
    QString error_text() const;
    // Whether the last run's child was killed and did not end: it was left behind.
    bool was_left_behind() const;

    // The program's own environment.
    static QProcessEnvironment inherited_environment();
    // The English UTF-8 locale the system has (en_US.UTF-8, else C.UTF-8), chosen once.
    static QString english_locale();
    // The program's environment with every locale variable set to English UTF-8, so that the
    // output parsed or shown is the same on every system.
    static QProcessEnvironment english_environment();
    // As english_environment(), plus the debconf passthrough front end on the given socket:
    // dpkg and the patch's scripts ask their questions there.
    static QProcessEnvironment package_environment(const QString &debconf_socket);
    // As package_environment(), with the search path dpkg gets from apt: for dpkg runs, whose
    // maintainer scripts then find the same programs as under apt.
    static QProcessEnvironment dpkg_environment(const QString &debconf_socket);
    // Nothing of the program's environment but its search path, plus LANG set to the English
    // locale (the same set as the forced removals).
    static QProcessEnvironment minimal_environment();

private:
    // The waits for a started child: true when it outlasted the time limit and was killed.
    bool wait_in_loop(QProcess &process, ZeTask *task);
    bool wait_unattended(QProcess &process);
    void leave_behind(QProcess *process, const QString &program);

    struct Private;
    QScopedPointer<Private> d;
};

}

#endif
