#include "zesandboxsystem.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QThread>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zesandbox {

namespace {

// Files the program writes for itself whatever is rolled back: the history and its lock.
bool is_own_file(const QString &path)
{
    return path == QLatin1String("/etc/.patchinfo") || path == QLatin1String("/etc/.patchinfo.lock");
}

// Small files are compared by content; large ones (no fixture file is) by size and time.
constexpr qint64 hashed_size_limit = 64 * 1024;

QString kind_of(const QFileInfo &info)
{
    if (info.isSymLink())
        return QStringLiteral("link to ") + info.symLinkTarget();
    if (info.isDir())
        return QStringLiteral("directory");
    if (info.size() > hashed_size_limit)
        return QStringLiteral("file of %1 bytes from %2").arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch());
    QFile file(info.filePath());
    return file.open(QIODevice::ReadOnly) ? QStringLiteral("file ") + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex()
                                          : QStringLiteral("unreadable file");
}

QProcessEnvironment console_environment(const QMap<QString, QString> &environment)
{
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    variables.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        variables.insert(it.key(), it.value());
    return variables;
}

}

namespace {

QByteArray run_program(const QString &program, const QStringList &arguments, int *status, QProcess::ProcessChannelMode mode)
{
    QProcess process;
    process.setProcessChannelMode(mode);
    process.start(program, arguments);
    const bool done = process.waitForFinished(300000) && process.exitStatus() == QProcess::NormalExit;
    if (status)
        *status = done ? process.exitCode() : -1;
    return process.readAllStandardOutput();
}

}

QByteArray command(const QString &program, const QStringList &arguments, int *status)
{
    return run_program(program, arguments, status, QProcess::MergedChannels);
}

QByteArray standard_output(const QString &program, const QStringList &arguments, int *status)
{
    return run_program(program, arguments, status, QProcess::SeparateChannels);
}

namespace {

// "mnt:[NUMBER]", the mount namespace of the process; empty when it cannot be read.
QByteArray mount_namespace(const QByteArray &pid)
{
    char target[64] = {};
    const ssize_t size = ::readlink(("/proc/" + pid + "/ns/mnt").constData(), target, sizeof target - 1);
    return size > 0 ? QByteArray(target, int(size)) : QByteArray();
}

}

QStringList processes_here_running(const QString &text)
{
    // The throwaway root has a mount namespace of its own; other roots and the host do not
    // share it, whatever their processes run.
    const QByteArray here = mount_namespace("self");
    QStringList found;
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList({ QStringLiteral("[0-9]*") }, QDir::Dirs)) {
        if (pid.toLongLong() == getpid() || here.isEmpty() || mount_namespace(pid.toLatin1()) != here)
            continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().replace('\0', ' ').contains(text.toUtf8()))
            found << pid;
    }
    return found;
}

int as_nobody(const QString &script, const QStringList &arguments)
{
    int status = -1;
    command(QStringLiteral("setpriv"),
            QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", "--", "sh", "-c", script, "-"} + arguments, &status);
    return status;
}

bool write_file(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

QByteArray file_content(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList entries_of(const QString &directory)
{
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QString printed_uuid(const QString &output)
{
    return QRegularExpression(QStringLiteral("^Uuid: (\\S+)$"), QRegularExpression::MultilineOption).match(output).captured(1);
}

mode_t mode_of(const QString &path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

QString Run::describe() const
{
    return QStringLiteral("status %1%2\n--- out ---\n%3--- err ---\n%4").arg(status).arg(killed ? " (killed)" : "", out, err);
}

bool provide_locale(const QString &name)
{
    int status = -1;
    const QString base = name.section(QLatin1Char('.'), 0, 0);
    const QString charset = name.section(QLatin1Char('.'), 1);
    // localedef ends with 1 after mere warnings, its output written: the list of locales tells.
    command(QStringLiteral("localedef"), {"-i", base, "-f", charset.isEmpty() ? QStringLiteral("UTF-8") : charset, name}, &status);
    const QStringList available = QString::fromUtf8(standard_output(QStringLiteral("locale"), {"-a"})).split('\n');
    return (status == 0 || status == 1) && available.contains(base + QStringLiteral(".utf8"));
}

namespace {

Run finished_run(QProcess &process, Run run, int timeout_ms)
{
    const bool ended = process.waitForFinished(timeout_ms);
    run.killed = !ended || process.exitStatus() != QProcess::NormalExit;
    run.status = ended ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

}

Run run_console(const QStringList &arguments, const QMap<QString, QString> &environment, int timeout_ms)
{
    QProcess process;
    process.setProcessEnvironment(console_environment(environment));
    process.start(QStringLiteral("setsid"), QStringList{"--wait", QStringLiteral(ZEPILEX_BINARY), "--nogui"} + arguments);
    Run run;
    process.waitForStarted();
    run.pid = process.processId();
    return finished_run(process, run, timeout_ms);
}

char process_state(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const int end_of_name = line.lastIndexOf(')');
    return end_of_name >= 0 && end_of_name + 2 < line.size() ? line.at(end_of_name + 2) : 0;
}

Run run_console_stopped(const QStringList &arguments, const QMap<QString, QString> &environment, const std::function<void()> &while_stopped,
                        bool &stopped)
{
    QProcess process;
    process.setProcessEnvironment(console_environment(environment));
    process.start(QStringLiteral(ZEPILEX_BINARY), QStringList{"--nogui"} + arguments);
    Run run;
    process.waitForStarted();
    run.pid = process.processId();
    QElapsedTimer waited;
    waited.start();
    stopped = false;
    while (!stopped && process.state() == QProcess::Running && waited.elapsed() < 120000) {
        stopped = process_state(run.pid) == 'T';
        if (!stopped)
            process.waitForFinished(20);
    }
    if (stopped) {
        while_stopped();
        ::kill(pid_t(run.pid), SIGCONT);
    }
    return finished_run(process, run, 300000);
}

Run run_console_alongside(const QStringList &arguments, const QMap<QString, QString> &environment,
                          const std::function<void(qint64 pid)> &while_running, int timeout_ms)
{
    QProcess process;
    process.setProcessEnvironment(console_environment(environment));
    process.start(QStringLiteral(ZEPILEX_BINARY), QStringList{"--nogui"} + arguments);
    Run run;
    if (process.waitForStarted()) {
        run.pid = process.processId();
        while_running(run.pid);
    }
    return finished_run(process, run, timeout_ms);
}

bool wait_for_stop(qint64 pid)
{
    QElapsedTimer waited;
    waited.start();
    for (char state = process_state(pid); state != 'T'; state = process_state(pid)) {
        if (state == 0 || state == 'Z' || waited.elapsed() > 120000)
            return false;
        QThread::msleep(10);
    }
    return true;
}

qint64 user_child_of(qint64 pid, const QString &user)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 120000 && process_state(pid) != 0 && process_state(pid) != 'Z') {
        const QByteArray found = standard_output(QStringLiteral("pgrep"), {"-u", user, "-P", QString::number(pid)}).trimmed();
        if (!found.isEmpty())
            return found.split('\n').constFirst().toLongLong();
        QThread::msleep(10);
    }
    return 0;
}

UnreapedRun::UnreapedRun(const QStringList &arguments, const QMap<QString, QString> &environment)
{
    QTemporaryFile output(QDir::temp().filePath(QStringLiteral("zeunreaped-XXXXXX")));
    output.setAutoRemove(false);
    if (!output.open())
        return;
    m_output_path = output.fileName();
    output.close();

    QList<QByteArray> argument_bytes{QFile::encodeName(QStringLiteral(ZEPILEX_BINARY)), QByteArray("--nogui")};
    for (const QString &argument : arguments)
        argument_bytes << argument.toLocal8Bit();
    QList<QByteArray> environment_bytes;
    for (const QString &entry : console_environment(environment).toStringList())
        environment_bytes << entry.toLocal8Bit();
    QVector<char *> argv;
    for (QByteArray &argument : argument_bytes)
        argv << argument.data();
    argv << nullptr;
    QVector<char *> envp;
    for (QByteArray &entry : environment_bytes)
        envp << entry.data();
    envp << nullptr;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    const QByteArray output_name = QFile::encodeName(m_output_path);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output_name.constData(), O_WRONLY | O_APPEND, 0);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawnattr_init(&attributes);
    // A session of its own: the kill of its process group reaches nothing else.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv.constFirst(), &actions, &attributes, argv.data(), envp.data()) == 0)
        m_pid = pid;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
}

UnreapedRun::~UnreapedRun()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    if (!m_output_path.isEmpty())
        QFile::remove(m_output_path);
}

bool UnreapedRun::wait_for_end(int timeout_ms)
{
    QElapsedTimer clock;
    clock.start();
    while (m_pid > 0) {
        siginfo_t info {};
        // WNOWAIT: the end is seen, the process stays a zombie.
        if (::waitid(P_PID, id_t(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == m_pid) {
            m_killed = info.si_code == CLD_KILLED || info.si_code == CLD_DUMPED;
            return true;
        }
        if (clock.elapsed() > timeout_ms)
            return false;
        QThread::msleep(20);
    }
    return false;
}

QString UnreapedRun::output() const
{
    return QString::fromUtf8(file_content(m_output_path));
}

void SystemState::add_entries_below(const QString &root)
{
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!is_own_file(path))
            files.insert(path, kind_of(it.fileInfo()));
    }
}

SystemState SystemState::capture()
{
    SystemState state;
    state.add_entries_below(QStringLiteral("/etc"));
    state.add_entries_below(QStringLiteral("/opt"));
    // Root's dot directories hold the host's tool caches, seen through the throwaway root, and
    // nothing of a patch's: they are not walked, which keeps a capture quick on a busy machine.
    for (const QFileInfo &entry : QDir(QStringLiteral("/root")).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        state.files.insert(entry.filePath(), kind_of(entry));
        if (entry.isDir() && !entry.isSymLink())
            state.add_entries_below(entry.filePath());
    }
    state.packages = QString::fromUtf8(standard_output("dpkg-query", {"-W", "-f=${Package} ${Version} ${db:Status-Abbrev}\n"}))
                         .split('\n', Qt::SkipEmptyParts);
    state.packages.sort();
    QStringList stanza;
    const auto keep = [&state, &stanza] {
        const QString package = stanza.filter(QRegularExpression("^Package:")).value(0).mid(8).trimmed();
        const QString architecture = stanza.filter(QRegularExpression("^Architecture:")).value(0).mid(13).trimmed();
        if (!package.isEmpty())
            state.records.insert(package + ':' + architecture, stanza);
        stanza.clear();
    };
    for (const QString &line : QString::fromUtf8(file_content(QStringLiteral("/var/lib/dpkg/status"))).split('\n')) {
        if (line.isEmpty())
            keep();
        else
            stanza << line;
    }
    keep();
    const QString info = QStringLiteral("/var/lib/dpkg/info");
    for (const QString &name : QDir(info).entryList(QDir::Files | QDir::Hidden)) {
        if (!name.endsWith(QLatin1String(".list")))
            state.control_files.insert(name, QCryptographicHash::hash(file_content(info + '/' + name), QCryptographicHash::Md5).toHex());
    }
    return state;
}

QStringList package_instances()
{
    QStringList instances = QString::fromUtf8(standard_output("dpkg-query", {"-W", "-f=${Package}:${Architecture} ${Version} ${db:Status-Status}\n"}))
                                .split('\n', Qt::SkipEmptyParts);
    instances.sort();
    return instances;
}

QSet<QString> SystemState::paths() const
{
    const QStringList keys = files.keys();
    return QSet<QString>(keys.cbegin(), keys.cend());
}

QString AuditedState::changes() const
{
    const QString changed = state.differences(SystemState::capture());
    const QByteArray audit_now = command("dpkg", { "--audit" });
    return audit_now == audit ? changed : changed + "\ndpkg --audit: " + QString::fromUtf8(audit_now);
}

QString SystemState::differences(const SystemState &after) const
{
    QStringList lines;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (!after.files.contains(it.key()))
            lines << "missing: " + it.key();
        else if (after.files.value(it.key()) != it.value())
            lines << "changed: " + it.key() + " (" + it.value() + " -> " + after.files.value(it.key()) + ")";
    }
    for (auto it = after.files.cbegin(); it != after.files.cend(); ++it) {
        if (!files.contains(it.key()))
            lines << "new: " + it.key();
    }
    if (packages != after.packages)
        lines << "packages before:" << packages << "packages after:" << after.packages;
    const QString records = record_differences(after);
    if (!records.isEmpty())
        lines << records;
    return lines.join('\n');
}

QString SystemState::record_differences(const SystemState &after) const
{
    QStringList lines;
    // Only the lines that differ, of the packages both hold: the package list names the rest.
    for (auto it = records.cbegin(); it != records.cend(); ++it) {
        const QStringList now = after.records.value(it.key());
        if (now.isEmpty() || now == it.value())
            continue;
        lines << "dpkg's record of " + it.key() + " changed:";
        for (const QString &line : it.value()) {
            if (!now.contains(line))
                lines << "  - " + line;
        }
        for (const QString &line : now) {
            if (!it.value().contains(line))
                lines << "  + " + line;
        }
    }
    for (auto it = control_files.cbegin(); it != control_files.cend(); ++it) {
        if (!after.control_files.contains(it.key()))
            lines << "control file missing: " + it.key();
        else if (after.control_files.value(it.key()) != it.value())
            lines << "control file changed: " + it.key();
    }
    for (auto it = after.control_files.cbegin(); it != after.control_files.cend(); ++it) {
        if (!control_files.contains(it.key()))
            lines << "control file new: " + it.key();
    }
    return lines.join('\n');
}

namespace {

// What dpkg put beside the configuration file.
QStringList beside_file(const QString &path)
{
    const QFileInfo file(path);
    return QDir(file.path()).entryList({file.fileName() + ".dpkg-*"}, QDir::Files | QDir::Hidden, QDir::Name);
}

}

EditedConffile::EditedConffile(const QString &package, const QString &path, const QString &later_deb)
    : m_package(package)
    , m_path(path)
    , m_later_deb(later_deb)
{
}

bool EditedConffile::edit() const
{
    for (const QString &name : beside_file(m_path))
        QFile::remove(QFileInfo(m_path).dir().filePath(name));
    QFile file(m_path);
    return file.open(QIODevice::Append) && file.write(edit_line()) == edit_line().size();
}

QString EditedConffile::learn_upgrade()
{
    const QByteArray before = file_content(m_path);
    m_without_way_back = upgrade();
    const QString kept = QStringLiteral("holds:\n%1beside it: %2.dpkg-dist\n").arg(QString::fromUtf8(before), QFileInfo(m_path).fileName());
    return before.endsWith(edit_line()) && m_without_way_back.contains(kept)
               ? QString()
               : QStringLiteral("the upgrade without a way back does not keep the edit:\n") + m_without_way_back;
}

QString EditedConffile::check_upgrade() const
{
    const QString now = upgrade();
    return now == m_without_way_back ? QString()
                                     : "the administrator's later upgrade differs from the one without a way back:\n" + now
                                           + "\n--- without ---\n" + m_without_way_back;
}

QString EditedConffile::upgrade() const
{
    int status = -1;
    const QByteArray output = command("dpkg", {"--install", "--force-confold", "--", m_later_deb}, &status);
    return QStringLiteral("dpkg exited with %1\n%2 holds:\n%3beside it: %4\nrecord:%5\n%6")
        .arg(status)
        .arg(m_path, QString::fromUtf8(file_content(m_path)), beside_file(m_path).join(' '),
             QString::fromUtf8(standard_output("dpkg-query", {"-W", "-f=${Conffiles}", "--", m_package})),
             status == 0 ? QString() : QString::fromUtf8(output));
}

}
