#include "zeprivilege.h"

#include "zedefine.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QVector>

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <vector>

namespace zemo {

namespace {

// The definitions store has no entries for these two: only the relaunch runs them.
const char *const pkexec_program = "pkexec";
const char *const env_program = "env";

QString environment_text(const char *name)
{
    return QString::fromUtf8(qgetenv(name));
}

// The user's Wayland socket by its full path: the root instance has no runtime directory of
// the user's to find a bare socket name in, and is given none, so that nothing it runs writes
// root's files into the user's.
QString wayland_socket_path()
{
    const QString name = environment_text("WAYLAND_DISPLAY");
    const QString runtime = environment_text("XDG_RUNTIME_DIR");
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || runtime.isEmpty())
        return name;
    return runtime + QLatin1Char('/') + name;
}

std::vector<char> passwd_buffer()
{
    const long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    return std::vector<char>(size > 0 ? size_t(size) : 16384);
}

InvokingUser user_from_entry(const passwd &entry)
{
    InvokingUser user;
    user.known = true;
    user.uid = entry.pw_uid;
    user.gid = entry.pw_gid;
    user.name = QString::fromUtf8(entry.pw_name);
    user.home = QFile::decodeName(entry.pw_dir);
    return user;
}

InvokingUser lookup_user(uid_t uid)
{
    std::vector<char> buffer = passwd_buffer();
    passwd entry {};
    passwd *found = nullptr;
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return InvokingUser();
    return user_from_entry(entry);
}

InvokingUser lookup_user(const QString &name)
{
    std::vector<char> buffer = passwd_buffer();
    passwd entry {};
    passwd *found = nullptr;
    const QByteArray encoded = name.toUtf8();
    if (getpwnam_r(encoded.constData(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return InvokingUser();
    return user_from_entry(entry);
}

QStringList sudo_arguments(const InvokingUser &user, const QString &program, const QStringList &arguments)
{
    return QStringList { QStringLiteral("-u"), user.name, QStringLiteral("--"), program } + arguments;
}

// A waited child gets the input on its standard input, which is then closed.
int run_child(const QString &program, const QStringList &arguments, bool detached, const QByteArray &input = QByteArray())
{
    if (detached)
        return QProcess::startDetached(program, arguments) ? 1 : 0;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(-1))
        return not_started_status;
    if (!input.isEmpty()) {
        process.write(input);
        process.closeWriteChannel();
    }
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

} // namespace

QString current_user_name()
{
    const InvokingUser user = lookup_user(geteuid());
    return user.known ? user.name : environment_text("USER");
}

QString user_name_of(uint uid)
{
    return lookup_user(uid_t(uid)).name;
}

QString executable_path()
{
    char target[4096];
    const ssize_t length = readlink("/proc/self/exe", target, sizeof(target) - 1);
    if (length <= 0)
        return QString();
    return QFile::decodeName(QByteArray(target, int(length)));
}

int parent_pid()
{
    return int(getppid());
}

bool signal_process(int pid, int signal)
{
    if (pid < 1)
        return false;
    return kill(pid_t(pid), signal) == 0;
}

bool parent_is_same_program()
{
    const QString parent = QFileInfo(QStringLiteral("/proc/%1/exe").arg(parent_pid())).canonicalFilePath();
    const QString own = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : executable_path();
    return !parent.isEmpty() && parent == QFileInfo(own).canonicalFilePath();
}

QStringList pkexec_relaunch_arguments(const QString &program, const QStringList &arguments)
{
    QStringList vector { QString::fromLatin1(env_program) };
    const auto pass = [&vector](const char *name) {
        vector.append(QString::fromLatin1(name) + QLatin1Char('=') + environment_text(name));
    };
    pass("DISPLAY");
    pass("XDG_SESSION_TYPE");
    pass("XDG_CURRENT_DESKTOP");
    pass("XAUTHORITY");
    pass("QT_QPA_PLATFORMTHEME");
    vector.append(QStringLiteral("SUDO_GID=%1").arg(getgid()));
    vector.append(QStringLiteral("SUDO_UID=%1").arg(geteuid()));
    vector.append(QStringLiteral("SUDO_USER=") + current_user_name());
    pass("LANGUAGE");
    pass("GDM_LANG");
    pass("LANG");
    pass("GTK_IM_MODULE");
    pass("XMODIFIERS");
    pass("QT_IM_MODULE");
    vector.append(QStringLiteral("WAYLAND_DISPLAY=") + wayland_socket_path());
    vector.append(program);
    vector.append(arguments);
    return vector;
}

int relaunch_with_pkexec(const QString &program, const QStringList &arguments, bool detached, const QByteArray &input)
{
    return run_child(QString::fromLatin1(pkexec_program), pkexec_relaunch_arguments(program, arguments), detached, input);
}

bool administrator_rights_requestable()
{
    if (QStandardPaths::findExecutable(QString::fromLatin1(pkexec_program)).isEmpty())
        return false;
    const QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return false;
    const QString authority = ZeDefine::instance()->polkit_service();
    QDBusConnectionInterface *daemon = bus.interface();
    return daemon->isServiceRegistered(authority).value() || daemon->activatableServiceNames().value().contains(authority);
}

InvokingUser invoking_user()
{
    if (qEnvironmentVariableIsSet("PKEXEC_UID")) {
        bool ok = false;
        const uint uid = qEnvironmentVariable("PKEXEC_UID").trimmed().toUInt(&ok);
        return ok ? lookup_user(uid_t(uid)) : InvokingUser();
    }
    const QString sudo_user = environment_text("SUDO_USER");
    return sudo_user.isEmpty() ? InvokingUser() : lookup_user(sudo_user);
}

QVector<uint> groups_of(uint uid)
{
    const InvokingUser user = lookup_user(uid_t(uid));
    if (!user.known)
        return {};
    const QByteArray name = user.name.toUtf8();
    std::vector<gid_t> groups(16);
    int count = int(groups.size());
    while (getgrouplist(name.constData(), gid_t(user.gid), groups.data(), &count) < 0) {
        groups.resize(size_t(count) > groups.size() ? size_t(count) : groups.size() * 2);
        count = int(groups.size());
    }
    QVector<uint> result { user.gid };
    for (int n = 0; n < count; ++n) {
        if (!result.contains(groups[size_t(n)]))
            result.append(groups[size_t(n)]);
    }
    return result;
}

int run_as_invoking_user(const QString &program, const QStringList &arguments, bool detached)
{
    const InvokingUser user = invoking_user();
    if (!user.known || user.uid == 0)
        return detached ? 0 : not_started_status;
    return run_child(ZeDefine::instance()->sudo_program(), sudo_arguments(user, program, arguments), detached);
}

ViewerStart open_as_invoking_user(const QString &path, const std::function<void(const QString &, int)> &failed)
{
    const InvokingUser user = invoking_user();
    if (!user.known || user.uid == 0)
        return ViewerStart::NoInvokingUser;
    const ZeDefine *define = ZeDefine::instance();
    const QString file = QFileInfo(path).absoluteFilePath();
    const QVector<QStringList> viewers {
        { define->gvfs_open_program(), file },
        { define->gio_program(), QStringLiteral("open"), file },
        { define->xdg_open_program(), file },
    };
    for (const QStringList &viewer : viewers) {
        const QString program = QStandardPaths::findExecutable(viewer.first());
        if (program.isEmpty())
            continue;
        // No parent and never killed: a viewer that stays in the foreground (xdg-open without a
        // desktop) outlives the window that asked for it, and is let go only once it ends.
        QProcess *process = new QProcess;
        process->setProgram(define->sudo_program());
        process->setArguments(sudo_arguments(user, program, viewer.mid(1)));
        process->setStandardOutputFile(QProcess::nullDevice());
        QObject::connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished),
                         [process, failed](int code, QProcess::ExitStatus status) {
                             if (status != QProcess::NormalExit || code != 0)
                                 failed(QString::fromLocal8Bit(process->readAllStandardError()).trimmed(),
                                        status == QProcess::NormalExit ? code : -1);
                             process->deleteLater();
                         });
        process->start();
        if (process->waitForStarted(-1))
            return ViewerStart::Started;
        delete process;
        return ViewerStart::NotStarted;
    }
    return ViewerStart::NoViewer;
}

int run_program(const QString &program, const QStringList &arguments, bool detached)
{
    return run_child(program, arguments, detached);
}

} // namespace zemo
