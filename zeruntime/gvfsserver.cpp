#include "gvfsserver.h"

#include "zedefine.h"
#include "zeprivilege.h"
#include "zeutility.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QProcess>

#include <csignal>
#include <cstdlib>
#include <mutex>
#include <unistd.h>

class GVFSServerPrivate
{
public:
    QProcess bus_daemon;
    QProcess backend;
    QString runtime_dir;
    // The process's XDG_RUNTIME_DIR since before the bus: it stays when the bus fails to start.
    bool runtime_dir_prepared = false;
    bool started = false;
};

namespace {

std::once_flag server_once;
GVFSServer *the_server = nullptr;

void destroy_server()
{
    delete the_server;
    the_server = nullptr;
}

QString bus_address(const QString &runtime_dir)
{
    return QStringLiteral("unix:path=") + runtime_dir + QStringLiteral("/bus");
}

// A fresh directory with a random name, created 0700 by mkdtemp: root never reuses or
// removes a path in the shared temporary directory that someone else could have prepared.
QString make_runtime_dir()
{
    QByteArray name = QFile::encodeName(zemo::private_temp_template(QStringLiteral("zemo-gvfs-root")));
    if (!mkdtemp(name.data()))
        return {};
    return QFile::decodeName(name);
}

// The daemon runs in the foreground so that it stays our child and stop() can end it; it
// prints its address once it listens, which is when the bus is ready.
bool wait_for_address(QProcess &daemon)
{
    while (!daemon.canReadLine()) {
        if (!daemon.waitForReadyRead(-1))
            return false;
    }
    return !daemon.readLine().trimmed().isEmpty();
}

} // namespace

GVFSServer::GVFSServer(QObject *parent)
    : QObject(parent)
    , d(new GVFSServerPrivate)
{
}

GVFSServer::~GVFSServer()
{
    stop();
}

GVFSServer *GVFSServer::instance()
{
    std::call_once(server_once, [] {
        // stop() reads the definitions: asking for them first has their store outlive this
        // exit handler, which would otherwise stop the bus with the store already gone.
        zemo::ZeDefine::instance();
        the_server = new GVFSServer;
        qAddPostRoutine(destroy_server);
        std::atexit(destroy_server);
    });
    return the_server;
}

bool GVFSServer::prepare_runtime_dir()
{
    if (!make_runtime_dir_current())
        return false;
    d->runtime_dir_prepared = true;
    return true;
}

bool GVFSServer::make_runtime_dir_current()
{
    if (geteuid() != 0)
        return false;
    if (d->runtime_dir.isEmpty()) {
        d->runtime_dir = make_runtime_dir();
        if (d->runtime_dir.isEmpty())
            return false;
        QFile::setPermissions(d->runtime_dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    qputenv("XDG_RUNTIME_DIR", d->runtime_dir.toUtf8());
    return true;
}

bool GVFSServer::start()
{
    if (geteuid() != 0 || d->started || !make_runtime_dir_current())
        return false;

    const QString address = bus_address(d->runtime_dir);
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());

    const zemo::ZeDefine *define = zemo::ZeDefine::instance();
    d->bus_daemon.setProcessChannelMode(QProcess::SeparateChannels);
    d->bus_daemon.setStandardErrorFile(QProcess::nullDevice());
    d->bus_daemon.start(define->dbus_daemon_program(),
                        { QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--address"), address,
                          QStringLiteral("--nopidfile"), QStringLiteral("--syslog-only"),
                          QStringLiteral("--print-address=1") });
    if (!d->bus_daemon.waitForStarted(-1) || !wait_for_address(d->bus_daemon)) {
        abandon_start();
        return false;
    }

    d->backend.setStandardOutputFile(QProcess::nullDevice());
    d->backend.setStandardErrorFile(QProcess::nullDevice());
    d->backend.start(define->gvfsd_computer_program(),
                     { QStringLiteral("--spawner"), QStringLiteral(":1.0"), QStringLiteral("/org/gtk/gvfs/exec_spaw/0") });
    if (!d->backend.waitForStarted(-1)) {
        abandon_start();
        return false;
    }

    QProcess probe;
    probe.setStandardOutputFile(QProcess::nullDevice());
    probe.setStandardErrorFile(QProcess::nullDevice());
    probe.start(define->gio_program(), { QStringLiteral("list"), QStringLiteral("computer:///") });
    // gio reads every mount, a user's FUSE mount that never answers too.
    if (!zemo::finish_within(probe, define->device_probe_wait_msecs()) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0) {
        abandon_start();
        return false;
    }
    d->started = true;
    return true;
}

void GVFSServer::stop()
{
    end_processes();
    if (!d->runtime_dir.isEmpty() && QFileInfo::exists(d->runtime_dir))
        zemo::force_remove_path(d->runtime_dir);
    d->runtime_dir.clear();
    d->runtime_dir_prepared = false;
    d->started = false;
}

void GVFSServer::abandon_start()
{
    if (d->runtime_dir_prepared)
        end_processes();
    else
        stop();
}

void GVFSServer::end_processes()
{
    for (QProcess *process : { &d->bus_daemon, &d->backend }) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        zemo::signal_process(static_cast<int>(process->processId()), SIGKILL);
        process->waitForFinished(zemo::ZeDefine::instance()->kill_wait_msecs());
    }
}
