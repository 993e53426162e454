#ifndef ZERUNTIME_H
#define ZERUNTIME_H

#include "zemetatype.h"

#include <QObject>
#include <QPointer>
#include <QScopedPointer>
#include <QSet>

namespace zemo {

class ZeTask;

// The process-wide runtime: registers the shared types with the meta-type system, keeps the
// registry of running tasks (and the desktop session awake while there are any), gives the
// configured tasks their log printing, removes the temporary files, directories and mounts
// that tasks declared when the process ends, and holds the single-installation guard.
// instance() creates it on first use; it is deleted when the application object goes (null
// from then on). The registry calls are safe from any thread.
class ZeRuntime : public QObject
{
    Q_OBJECT

public:
    static ZeRuntime *instance();
    ~ZeRuntime() override;

    void apply_log_printing(const QPointer<ZeTask> &task);
    bool declare_task(const QPointer<ZeTask> &task);
    bool withdraw_task(const QPointer<ZeTask> &task);
    QList<QPointer<ZeTask>> tasks() const;

    // Set by the front end before it creates tasks: they apply at a task's construction.
    void set_log_printing_tasks(const QSet<QString> &names);
    void set_log_printing(int flags);

    void declare_temporary_resource(const QString &path, ZeMetaType::TemporaryResourcesType type);
    void withdraw_temporary_resource(const QString &path);
    // Mounts first (each unmounted and waited for), then files, then directory trees, so that
    // nothing mounted inside a declared directory is ever deleted.
    void clean_temporary_resources();

    // The single-installation guard: a lock file in a directory only root writes, and two
    // local names. A lock whose holder is gone is taken over; a name counts only when root
    // answers on it. False, holding nothing, while another process holds the guard.
    bool acquire_single_instance();
    void release_single_instance();

signals:
    void task_declared(QPointer<zemo::ZeTask> _sptr_task);

protected slots:
    void simulate_user_activity();

private:
    explicit ZeRuntime(QObject *parent = nullptr);
    void update_activity_timer();
    void stop_tasks();

    struct Private;
    QScopedPointer<Private> d;
};

}

#endif
