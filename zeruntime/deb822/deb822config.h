#ifndef DEB822CONFIG_H
#define DEB822CONFIG_H

#include <QHash>
#include <QObject>
#include <QScopedPointer>
#include <QStringList>

namespace zemo {

class Deb822ConfigPrivate;

// Debconf passthrough front end: answers the debconf questions of maintainer and controller
// scripts on a local socket, from preset answers and without showing anything.
// A task creates one in its constructor, switches auto answering on, hands over the presets
// and runs every child with DEBIAN_FRONTEND=passthrough and DEBCONF_PIPE=socket_path().
// The socket is served on a thread of its own, so the creating thread may block on a child.
// Every client is served as it connects, with a dialogue (answers, templates, flags) of its
// own; the answer accessors and the call_ slots act on the client that spoke last.
class Deb822Config : public QObject
{
    Q_OBJECT

public:
    explicit Deb822Config(QObject *parent = nullptr);
    ~Deb822Config() override;

    // Fixed for the object's life: a socket named by a uuid in a private directory.
    QString socket_path() const;
    bool is_listening() const;

    void set_auto_answer(bool enabled);
    void set_preset_answers(const QHash<QString, QString> &answers);
    void set_answer(const QString &question, const QString &value);
    QString answer(const QString &question) const;
    // The questions answered automatically with no preset answer, each once in the order they
    // came: debconf marks them seen, though nobody saw them.
    QStringList unpreset_auto_answers() const;

signals:
    // Emitted from the serving thread; receivers in other threads get them queued.
    void go(const QString &title, const QStringList &input);
    void progress(const QString &param);
    void finished();
    void backup(bool capable);

public slots:
    void call_tell(const QString &string);
    void call_next();
    void call_back();
    void call_cancel();

private:
    friend class Deb822ConfigPrivate;
    QScopedPointer<Deb822ConfigPrivate> d;
};

} // namespace zemo

#endif // DEB822CONFIG_H
