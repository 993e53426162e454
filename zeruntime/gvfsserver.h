#ifndef GVFSSERVER_H
#define GVFSSERVER_H

#include <QObject>
#include <QScopedPointer>

class GVFSServerPrivate;

// A private session bus with the GVFS "computer" backend for the root windowed instance,
// which runs outside the desktop user's session. GVFSServer::instance()->start() once at
// start-up (root only), after prepare_runtime_dir() when XDG_RUNTIME_DIR is not set; stop() ends the bus and removes its runtime directory, and runs by
// itself when the instance is destroyed at exit.
class GVFSServer : public QObject
{
    Q_OBJECT

public:
    explicit GVFSServer(QObject *parent = nullptr);
    ~GVFSServer() override;

    static GVFSServer *instance();

    // Root's own runtime directory (0700, removed by stop()) as XDG_RUNTIME_DIR: the
    // desktop user's is not root's, and without one Qt falls back to a shared path with a
    // warning. Early enough, before the application object, nothing asks for it first.
    bool prepare_runtime_dir();
    bool start();
    void stop();

private:
    bool make_runtime_dir_current();
    // A start that failed ends what it started; the directory goes with it unless it was
    // prepared as the process's own before.
    void abandon_start();
    void end_processes();

    QScopedPointer<GVFSServerPrivate> d;
};

#endif // GVFSSERVER_H
