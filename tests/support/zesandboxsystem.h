#ifndef ZESANDBOXSYSTEM_H
#define ZESANDBOXSYSTEM_H

#include <QByteArray>
#include <QMap>
#include <QProcessEnvironment>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

#include <sys/types.h>

// What the sandbox tests of the installer share: running programs and the built zepilex as a
// user would from the console, and comparing the system's state before and after, the way a
// user would find it broken. For tests in the throwaway root of tests/sandbox.sh only.
namespace zesandbox {

// The program's standard output and error together, its exit status (-1 when it crashed or
// did not end in time).
QByteArray command(const QString &program, const QStringList &arguments, int *status = nullptr);
// The same, its standard output alone: for output to read.
QByteArray standard_output(const QString &program, const QStringList &arguments, int *status = nullptr);
// The processes of this throwaway root, other than this one, whose command line holds text.
QStringList processes_here_running(const QString &text);
// A local user's shell command, run as nobody (no groups) with the arguments as $1...; its
// exit status, -1 when it did not end.
int as_nobody(const QString &script, const QStringList &arguments = {});
// Writes the file, making its directory first.
bool write_file(const QString &path, const QByteArray &content);
QByteArray file_content(const QString &path);
// The names in the directory, hidden ones too, sorted.
QStringList entries_of(const QString &directory);
// The permission bits of the path itself (a link's own), 0 when it does not exist.
mode_t mode_of(const QString &path);

// Makes the locale (as "zh_CN.UTF-8") available to the programs of the throwaway root, as
// locale-gen would; false when localedef could not build it.
bool provide_locale(const QString &name);

// The uuid a console installation printed at its start ("Uuid: ..."): the one its user has for
// --restore; empty when it printed none.
QString printed_uuid(const QString &output);

// A console run of the built program.
struct Run
{
    qint64 pid = 0;
    bool killed = false;
    int status = -1;
    QString out;
    QString err;

    QString output() const { return out + err; }
    QString describe() const;
};

// zepilex --nogui with the arguments, in a session of its own so that killing its process group
// kills nothing else, its environment the test's with these entries set.
Run run_console(const QStringList &arguments, const QMap<QString, QString> &environment = {}, int timeout_ms = 300000);
// The same, stopped by the program's test hook (the environment names the hook's variable and
// the log line) where it logs that line: while_stopped runs then, and the run goes on once it
// returned. stopped tells whether the run got there.
//
//     bool stopped = false;
//     const Run run = zesandbox::run_console_stopped({"--info", patch}, {{"ZEPILEX_TEST_LOAD_STOP_AT", "Preparing data..."}},
//                                                    [&] { attacked = as_nobody(attack) == 0; }, stopped);
Run run_console_stopped(const QStringList &arguments, const QMap<QString, QString> &environment, const std::function<void()> &while_stopped,
                        bool &stopped);
// The same, with while_running called once the program started, with its process id, while
// it runs on: for a test that acts on the program or on its children meanwhile. Its output is
// read once while_running returned: a program that writes more than a pipe holds waits then.
Run run_console_alongside(const QStringList &arguments, const QMap<QString, QString> &environment,
                          const std::function<void(qint64 pid)> &while_running, int timeout_ms = 300000);
// The state letter of the process ('T' while it is stopped, 'Z' once it ended unreaped), 0
// once it is gone.
char process_state(qint64 pid);
// Waits until the process stops (the program's test hook stopped it there); false when it
// ended first or did not stop within two minutes.
bool wait_for_stop(qint64 pid);
// The first child of the process that runs as the user, once there is one; 0 when the process
// ended first.
qint64 user_child_of(qint64 pid, const QString &user);

// A console run that is killed as a power cut would kill it, and that its parent does not reap,
// as the first process of a container may never do: the killed installer stays a zombie until
// the holder goes.
//
//     zesandbox::UnreapedRun install({"--install", patch}, {{"ZEPILEX_TEST_KILL_AT_FLOW", "6"}});
//     QVERIFY2(install.wait_for_end() && install.killed(), qPrintable(install.output()));
//     ... --restore while the installer is a zombie ...
class UnreapedRun
{
public:
    UnreapedRun(const QStringList &arguments, const QMap<QString, QString> &environment);
    ~UnreapedRun();
    UnreapedRun(const UnreapedRun &) = delete;
    UnreapedRun &operator=(const UnreapedRun &) = delete;

    // Waits until the program has ended, leaving it unreaped; false when it did not end in time.
    bool wait_for_end(int timeout_ms = 300000);
    bool killed() const { return m_killed; }
    qint64 pid() const { return m_pid; }
    QString output() const;

private:
    pid_t m_pid = -1;
    bool m_killed = false;
    QString m_output_path;
};

// What a user would compare: every path under /etc, /opt and /root with its kind and content
// (root's hidden entries aside: the settings and caches of the tools that run the tests, and
// the program's own), every package with its version and state, and dpkg's records, which
// decide what dpkg does next: each package's stanza of the status file (its selection, the
// digests of its configuration files) and its control files in dpkg's info directory.
struct SystemState
{
    QMap<QString, QString> files;
    QStringList packages;
    // "name:architecture" -> the stanza's lines.
    QMap<QString, QStringList> records;
    // The name in dpkg's info directory -> a digest of the content, the lists of files aside.
    QMap<QString, QByteArray> control_files;

    static SystemState capture();
    QSet<QString> paths() const;
    // Empty when both are the same, else what differs.
    QString differences(const SystemState &after) const;
    // The same of dpkg's records alone.
    QString record_differences(const SystemState &after) const;

private:
    void add_entries_below(const QString &root);
};

// A configuration file of an installed package that the administrator edited, and their later
// upgrade of the package with dpkg -i --force-confold, which must do after a way back what it
// does on a system that never went through one: keep the edit, the maintainer's file beside it.
//
//     EditedConffile conffile("zpc", "/etc/zpc.conf", later_deb);
//     ... install zpc; conffile.edit(); QCOMPARE(conffile.learn_upgrade(), QString()); ...
//     ... install zpc again; conffile.edit(); install a patch, roll it back ...
//     QCOMPARE(conffile.check_upgrade(), QString());
class EditedConffile
{
public:
    EditedConffile(const QString &package, const QString &path, const QString &later_deb);

    static QByteArray edit_line() { return "# the administrator's own setting\n"; }
    QString path() const { return m_path; }
    // Adds the administrator's line to the file and removes what an upgrade put beside it.
    bool edit() const;
    // The upgrade on the system as it is, no way back gone through, kept to compare with:
    // empty when it kept the edit, else what it did.
    QString learn_upgrade();
    // The same upgrade now: empty when it does what it did then, else both.
    QString check_upgrade() const;

private:
    // dpkg's exit status, the file's content, what dpkg put beside it (".dpkg-dist",
    // ".dpkg-old") and its record of the package's configuration files.
    QString upgrade() const;

    QString m_package;
    QString m_path;
    QString m_later_deb;
    QString m_without_way_back;
};

// Every package instance dpkg records, as "name:architecture version state" (dpkg's status word),
// sorted: what a way back must leave as it found it.
QStringList package_instances();

// What a user compares after a refusal: the system state and dpkg's record of unfinished work,
// taken when it is made.
struct AuditedState
{
    SystemState state = SystemState::capture();
    QByteArray audit = command("dpkg", { "--audit" });

    // Empty when nothing changed since, else what did.
    QString changes() const;
};

}

#endif // ZESANDBOXSYSTEM_H
