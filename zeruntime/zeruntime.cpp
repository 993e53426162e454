#include "zeruntime.h"

#include "appcompanylinkinfo.h"
#include "appcomponentinfo.h"
#include "model/aptrepositoryentry.h"
#include "model/zehistoryunitdata.h"
#include "model/zepackagedata.h"
#include "model/zepatch.h"
#include "model/zepatchfreedata.h"
#include "zedefine.h"
#include "zeplatformadaptor.h"
#include "zetask.h"
#include "zetasklog.h"
#include "zetaskprocess.h"
#include "zeutility.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QSharedPointer>
#include <QTimer>

#include <cstdlib>
#include <mutex>

namespace zemo {

namespace {

ZeRuntime *the_runtime = nullptr;
std::once_flag runtime_once;

void destroy_runtime()
{
    delete the_runtime;
    the_runtime = nullptr;
}

constexpr int activity_interval_ms = 1000;
constexpr int guard_wait_ms = 100;
// At exit a running task is asked to stop and given this long before its thread is killed:
// a slow exit is better than a dpkg run cut in half.
constexpr int task_stop_wait_ms = 30000;

template <typename T>
void register_alias(const char *name)
{
    qRegisterMetaType<T>(name);
}

// Records travel through queued connections under their qualified names and are also known
// by their short ones. A list record's declared type is the list of its elements, so its
// qualified name is made known here too.
template <typename T>
void register_record(const char *name)
{
    qRegisterMetaType<T>();
    register_alias<T>(QByteArray("zemo::").append(name).constData());
    register_alias<T>(name);
}

// Records that are also written to data streams, under either name.
template <typename T>
void register_streamed_record(const char *name)
{
    register_record<T>(name);
    qRegisterMetaTypeStreamOperators<T>(name);
}

void register_meta_types()
{
    register_streamed_record<AptRepositoryEntry>("AptRepositoryEntry");
    register_streamed_record<AptRepositoryEntryList>("AptRepositoryEntryList");
    register_record<AppComponentInfo>("AppComponentInfo");
    register_record<AppCompanyLinkInfo>("AppCompanyLinkInfo");
    register_record<ZeTaskLog>("ZeTaskLog");
    register_record<ZePackageData>("ZePackageData");
    register_record<ZePatchFreeData>("ZePatchFreeData");
    register_record<ZePatchData>("ZePatchData");
    register_record<ZeHistoryUnitData>("ZeHistoryUnitData");
    register_record<ZeHistoryMimeData>("ZeHistoryMimeData");
    qRegisterMetaType<QPointer<ZeTask>>();
    qRegisterMetaType<ZePlatformAdaptor *>();

    register_alias<ZeMetaType::ArchType>("ArchType");
    register_alias<ZeMetaType::OsType>("OsType");
    register_alias<ZeMetaType::OsIdType>("OsIdType");
    register_alias<ZeMetaType::OsMatchType>("OsMatchType");
    register_alias<ZeMetaType::TemplateType>("TemplateType");
    register_alias<ZeMetaType::PriorityType>("PriorityType");
    register_alias<ZeMetaType::LimitType>("LimitType");
    register_alias<ZeMetaType::PackagePlatform>("PackagePlatform");
    register_alias<ZeMetaType::PackagePlatforms>("PackagePlatforms");
    register_alias<ZeMetaType::CreateErrorType>("CreateErrorType");
    register_alias<ZeMetaType::OpenErrorType>("OpenErrorType");
    register_alias<ZeMetaType::LogLevel>("LogLevel");
    register_alias<ZeMetaType::ZeTaskLogPrintingPipeType>("ZeTaskLogPrintingPipeType");
    register_alias<ZeMetaType::TemporaryResourcesType>("TemporaryResourcesType");
    register_alias<ZeMetaType::Deb822DependencyType>("Deb822DependencyType");
    register_alias<ZeMetaType::Deb822FeatureTag>("Deb822FeatureTag");
    register_alias<ZeMetaType::BackupAction>("BackupAction");
    register_alias<ZeMetaType::BackupStrategy>("BackupStrategy");
    register_alias<ZeMetaType::BuildTargetType>("BuildTargetType");
    register_alias<ZeMetaType::BuildAsType>("BuildAsType");
    register_alias<ZeMetaType::BuildStep>("BuildStep");
    register_alias<ZeMetaType::InstallMode>("InstallMode");
    register_alias<ZeMetaType::InstallFlow>("InstallFlow");
    register_alias<ZeMetaType::InstallStep>("InstallStep");
    register_alias<ZeMetaType::MarkdownItemType>("MarkdownItemType");
    register_alias<ZeMetaType::MarkdownFormatType>("MarkdownFormatType");
    register_alias<ZeMetaType::ExtractTargetType>("ExtractTargetType");
    register_alias<ZeMetaType::ExtractStep>("ExtractStep");
    register_alias<ZeMetaType::HistoryAction>("HistoryAction");
    register_alias<ZeMetaType::AptComponent>("AptComponent");
}

// Only a holder running as root (or as this user) counts: anyone may listen on a name.
bool name_answers(const QString &name)
{
    QLocalSocket socket;
    socket.connectToServer(name, QIODevice::ReadWrite);
    return socket.waitForConnected(guard_wait_ms) && is_trusted_local_peer(socket);
}

// The lock's holder runs no more: the process it names is gone, or its number now belongs to
// another program. Only root writes the lock's directory, so the host the file names does not
// matter; it may have been renamed, or the file may come from a copy of this system.
bool holder_is_gone(const QLockFile &lock)
{
    qint64 pid = 0;
    QString host;
    QString program;
    if (!lock.getLockInfo(&pid, &host, &program))
        return false;
    if (process_start_time(pid) == 0)
        return true;
    const QString running = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid))).fileName();
    return !running.isEmpty() && !program.isEmpty() && running != program;
}

}

// The registry is filled and emptied from the threads of the tasks themselves, so it sits
// behind a mutex; the activity timer is only touched in the runtime's own thread.
struct ZeRuntime::Private
{
    mutable QMutex mutex;
    QMap<QUuid, QPointer<ZeTask>> registry;
    QSet<QString> log_printing_tasks;
    int log_printing = 0;
    QMap<QString, ZeMetaType::TemporaryResourcesType> temporary_resources;

    QSharedPointer<QDBusInterface> session_manager;
    QSharedPointer<QLockFile> engine_lock;
    QSharedPointer<QLocalServer> guard_server;
    QSharedPointer<QLocalServer> guard_server_2;
    QTimer *activity_timer = nullptr;

    QPoint last_cursor;
    bool cursor_toggle = false;
};

ZeRuntime *ZeRuntime::instance()
{
    std::call_once(runtime_once, [] {
        the_runtime = new ZeRuntime;
        // The timer and the guard belong to the main thread, whoever asks first.
        if (QCoreApplication *application = QCoreApplication::instance())
            the_runtime->moveToThread(application->thread());
        qAddPostRoutine(destroy_runtime);
        std::atexit(destroy_runtime);
    });
    return the_runtime;
}

ZeRuntime::ZeRuntime(QObject *parent)
    : QObject(parent)
    , d(new Private)
{
    register_meta_types();

    const ZeDefine *define = ZeDefine::instance();
    d->session_manager.reset(new QDBusInterface(define->session_manager_service(), define->session_manager_path(),
                                                define->session_manager_interface(), QDBusConnection::sessionBus(), this));

    d->activity_timer = new QTimer(this);
    connect(d->activity_timer, &QTimer::timeout, this, &ZeRuntime::simulate_user_activity);
    d->activity_timer->setInterval(activity_interval_ms);

    d->engine_lock.reset(new QLockFile(define->engine_lock_path()));
    // A lock is stale only when its process is gone, never by age: an installation holds it
    // far longer than the default half minute.
    d->engine_lock->setStaleLockTime(0);

    d->guard_server.reset(new QLocalServer(this));
    d->guard_server->setSocketOptions(QLocalServer::GroupAccessOption);
    d->guard_server_2.reset(new QLocalServer(this));
    d->guard_server_2->setSocketOptions(QLocalServer::GroupAccessOption);
}

ZeRuntime::~ZeRuntime()
{
    stop_tasks();
    release_single_instance();
    clean_temporary_resources();
    delete d->activity_timer;
    d->activity_timer = nullptr;
}

void ZeRuntime::stop_tasks()
{
    const QList<QPointer<ZeTask>> running = tasks();
    for (const QPointer<ZeTask> &task : running) {
        if (task && task->isRunning())
            task->quit();
    }
    const QDeadlineTimer deadline(task_stop_wait_ms);
    for (const QPointer<ZeTask> &task : running) {
        if (task && !task->wait(deadline)) {
            task->terminate();
            task->wait();
        }
    }
    QMutexLocker locker(&d->mutex);
    d->registry.clear();
}

void ZeRuntime::apply_log_printing(const QPointer<ZeTask> &task)
{
    if (!task)
        return;
    int flags;
    {
        QMutexLocker locker(&d->mutex);
        if (!d->log_printing_tasks.contains(task->name()))
            return;
        flags = d->log_printing;
    }
    task->set_log_printing(ZeMetaType::ZeTaskLogPrintingPipeTypes(flags));
}

bool ZeRuntime::declare_task(const QPointer<ZeTask> &task)
{
    if (!task)
        return false;
    {
        QMutexLocker locker(&d->mutex);
        if (d->registry.contains(task->uuid()))
            return false;
        d->registry.insert(task->uuid(), task);
    }
    update_activity_timer();
    emit task_declared(task);
    return true;
}

bool ZeRuntime::withdraw_task(const QPointer<ZeTask> &task)
{
    if (!task)
        return false;
    {
        QMutexLocker locker(&d->mutex);
        if (d->registry.remove(task->uuid()) == 0)
            return false;
    }
    update_activity_timer();
    return true;
}

QList<QPointer<ZeTask>> ZeRuntime::tasks() const
{
    QMutexLocker locker(&d->mutex);
    return d->registry.values();
}

void ZeRuntime::update_activity_timer()
{
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, &ZeRuntime::update_activity_timer, Qt::QueuedConnection);
        return;
    }
    if (!d->activity_timer)
        return;
    bool empty;
    {
        QMutexLocker locker(&d->mutex);
        empty = d->registry.isEmpty();
    }
    if (empty)
        d->activity_timer->stop();
    else if (!d->activity_timer->isActive())
        d->activity_timer->start();
}

void ZeRuntime::set_log_printing_tasks(const QSet<QString> &names)
{
    QMutexLocker locker(&d->mutex);
    d->log_printing_tasks = names;
}

void ZeRuntime::set_log_printing(int flags)
{
    QMutexLocker locker(&d->mutex);
    d->log_printing = flags;
}

void ZeRuntime::declare_temporary_resource(const QString &path, ZeMetaType::TemporaryResourcesType type)
{
    QMutexLocker locker(&d->mutex);
    d->temporary_resources.insert(path, type);
}

void ZeRuntime::withdraw_temporary_resource(const QString &path)
{
    QMutexLocker locker(&d->mutex);
    d->temporary_resources.remove(path);
}

void ZeRuntime::clean_temporary_resources()
{
    QMap<QString, ZeMetaType::TemporaryResourcesType> resources;
    {
        QMutexLocker locker(&d->mutex);
        resources = d->temporary_resources;
    }
    QStringList mounts;
    QStringList files;
    QStringList directories;
    for (auto it = resources.cbegin(); it != resources.cend(); ++it) {
        switch (it.value()) {
        case ZeMetaType::TRT_MOUNT:
            mounts.prepend(it.key()); // deepest first: a mount inside another comes off before it
            break;
        case ZeMetaType::TRT_FILE:
            files << it.key();
            break;
        case ZeMetaType::TRT_DIR:
            directories << it.key();
            break;
        }
    }
    const QString umount = ZeDefine::instance()->umount_program();
    for (const QString &path : qAsConst(mounts)) {
        ZeTaskProcess process(nullptr);
        process.run(umount, {QStringLiteral("--"), path}, ZeTaskProcess::inherited_environment());
    }
    for (const QString &path : qAsConst(files))
        QFile::remove(path);
    for (const QString &path : qAsConst(directories))
        force_remove_path(path);
}

bool ZeRuntime::acquire_single_instance()
{
    // Taking the lock again from this process must not drop the hold it already has.
    if (d->engine_lock->isLocked())
        return false;
    if (!ensure_private_directory(QFileInfo(ZeDefine::instance()->engine_lock_path()).path()))
        return false;
    bool locked = d->engine_lock->tryLock(guard_wait_ms);
    if (!locked && d->engine_lock->error() == QLockFile::LockFailedError && holder_is_gone(*d->engine_lock)
        && d->engine_lock->removeStaleLockFile())
        locked = d->engine_lock->tryLock(guard_wait_ms);
    const ZeDefine *define = ZeDefine::instance();
    const QString name = define->single_instance_name();
    const QString name_2 = define->single_instance_name_2();
    const bool answered = name_answers(name);
    const bool answered_2 = name_answers(name_2);
    if (!locked || answered || answered_2) {
        release_single_instance();
        return false;
    }
    // Nobody answers on the names, so a socket file still there was left by a crashed holder.
    QLocalServer::removeServer(name);
    QLocalServer::removeServer(name_2);
    d->guard_server->listen(name);
    d->guard_server_2->listen(name_2);
    return true;
}

void ZeRuntime::release_single_instance()
{
    // The names go first: a process that finds the lock free must not still find them answering.
    if (d->guard_server->isListening())
        d->guard_server->close();
    if (d->guard_server_2->isListening())
        d->guard_server_2->close();
    if (d->engine_lock->isLocked())
        d->engine_lock->unlock();
}

void ZeRuntime::simulate_user_activity()
{
    if (d->session_manager->isValid()) {
        d->session_manager->call(QDBus::NoBlock, ZeDefine::instance()->simulate_user_activity_method());
        return;
    }
    // Without a session manager the pointer is nudged by one pixel every second tick, back
    // and forth, and only while nobody moves it.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    const QPoint position = QCursor::pos();
    if (position == d->last_cursor) {
        d->cursor_toggle = !d->cursor_toggle;
        QCursor::setPos(position + (d->cursor_toggle ? QPoint(1, 1) : QPoint(-1, -1)));
    }
    d->last_cursor = position;
}

}
