#ifndef GVFSSERVER_H
#define GVFSSERVER_H

#include <QObject>
#include <QScopedPointer>

class GVFSServerPrivate;

// A private session bus with the GVFS "computer" backend for the root windowed instance,
// which runs outside the desktop user's session. GVFSServer::instance()->start() once at
// start-up (root only); stop() ends the bus and removes its runtime directory, and runs by
// itself when the instance is destroyed at exit.
class GVFSServer : public QObject
{
    Q_OBJECT

public:
    explicit GVFSServer(QObject *parent = nullptr);
    ~GVFSServer() override;

    static GVFSServer *instance();

    bool start();
    void stop();

private:
    QScopedPointer<GVFSServerPrivate> d;
};

#endif // GVFSSERVER_H
