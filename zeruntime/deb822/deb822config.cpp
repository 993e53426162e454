#include "deb822config.h"

#include "zeutility.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <atomic>
#include <functional>

namespace zemo {

namespace {

const QString socket_dir_prefix = QStringLiteral("zemo-debconf");

const QString reply_ok = QStringLiteral("0 ok");
const QString reply_got_answers = QStringLiteral("0 ok, got the answers");
const QString reply_will_ask = QStringLiteral("0 will ask");
const QString reply_go_back = QStringLiteral("30 go back");
const QString reply_backup = QStringLiteral("0 backup");
const QString reply_pong = QStringLiteral("0 pong");
const QString reply_version = QStringLiteral("0 2.1");
const QString reply_bad_version = QStringLiteral("30 wrong or too old protocol version");
const QString reply_no_file = QStringLiteral("30 couldn't open file");
// debconf's own answer to a command it does not know: a syntax error, code 20.
const QString reply_unknown = QStringLiteral("20 Unsupported command \"%1\" received from confmodule.");

// Word n (from 0) of a protocol argument text, split at every single blank.
QString word(const QString &rest, int n)
{
    return rest.section(QLatin1Char(' '), n, n);
}

// The argument text from the start of word n to its end, blanks included.
QString from_word(const QString &rest, int n)
{
    return rest.section(QLatin1Char(' '), n);
}

// Passthrough escapes line feeds of DATA values as "\n" so that a value stays on one line.
QString unescape_data(const QString &value)
{
    QString text;
    text.reserve(value.size());
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value.at(i + 1);
            if (next == QLatin1Char('n')) {
                text += QLatin1Char('\n');
                ++i;
                continue;
            }
            if (next == QLatin1Char('\\') || next == QLatin1Char('"')) {
                text += next;
                ++i;
                continue;
            }
        }
        text += c;
    }
    return text;
}

} // namespace

class Deb822ConfigThread : public QThread
{
public:
    explicit Deb822ConfigThread(Deb822ConfigPrivate *d) : d(d) {}

protected:
    void run() override;

private:
    Deb822ConfigPrivate *d;
};

// One connected client's dialogue: what it told, set and asked. No client sees another's.
struct DebconfSession
{
    QLocalSocket *socket = nullptr;
    QByteArray buffer;
    QHash<QString, QHash<QString, QString>> templates;
    QHash<QString, QHash<QString, QString>> substitutions;
    QHash<QString, QString> answers;
    QHash<QString, QHash<QString, bool>> flags;
    QString title;
    QStringList pending;
};

class Deb822ConfigPrivate
{
public:
    using Handler = void (Deb822ConfigPrivate::*)(DebconfSession &session, const QString &rest);

    explicit Deb822ConfigPrivate(Deb822Config *q);

    // Everything below runs in the serving thread, except where the dialogue state is
    // read or set from outside: that state is guarded by the mutex, and no signal is
    // emitted while it is held, so receivers may call back into the front end.
    void open_server();
    void close_server();
    void in_server_thread(std::function<void()> work);

    void serve_new_clients();
    bool peer_is_trusted(QLocalSocket *socket) const;
    void read_client(DebconfSession *session);
    void end_client(DebconfSession *session, bool abort);
    void handle_line(DebconfSession &session, QByteArray line);
    void tell(DebconfSession *session, const QString &line);
    void reply_next(DebconfSession *session);
    void reply_back(DebconfSession *session);
    // The client that spoke last: the one the receiver of go() and the call_ slots talk to.
    DebconfSession *speaking() const;

    static QString substitute(const DebconfSession &session, const QString &question, const QString &field);

    void on_set(DebconfSession &session, const QString &rest);
    void on_go(DebconfSession &session, const QString &rest);
    void on_title(DebconfSession &session, const QString &rest);
    void on_data(DebconfSession &session, const QString &rest);
    void on_subst(DebconfSession &session, const QString &rest);
    void on_input(DebconfSession &session, const QString &rest);
    void on_get(DebconfSession &session, const QString &rest);
    void on_capb(DebconfSession &session, const QString &rest);
    void on_progress(DebconfSession &session, const QString &rest);
    void on_ping(DebconfSession &session, const QString &rest);
    void on_version(DebconfSession &session, const QString &rest);
    void on_load_template_file(DebconfSession &session, const QString &rest);
    void on_fget(DebconfSession &session, const QString &rest);
    void on_fset(DebconfSession &session, const QString &rest);
    void on_plain_ok(DebconfSession &session, const QString &rest);
    void on_stop(DebconfSession &session, const QString &rest);

    Deb822Config *q;
    const QHash<QString, Handler> commands;
    const QUuid uuid = QUuid::createUuid();
    QTemporaryDir socket_dir;
    QString path;
    Deb822ConfigThread thread;
    QSemaphore ready;
    std::atomic<bool> listening{false};

    QObject *context = nullptr;
    QLocalServer *server = nullptr;

    mutable QMutex mutex;
    QList<DebconfSession *> sessions;
    DebconfSession *last_speaker = nullptr;
    bool auto_answer = false;
    QHash<QString, QString> presets;
    QStringList unpreset_auto_answers;
};

void Deb822ConfigThread::run()
{
    d->open_server();
    d->ready.release();
    exec();
    d->close_server();
}

Deb822ConfigPrivate::Deb822ConfigPrivate(Deb822Config *q)
    : q(q)
    , commands({
          {QStringLiteral("SET"), &Deb822ConfigPrivate::on_set},
          {QStringLiteral("GO"), &Deb822ConfigPrivate::on_go},
          {QStringLiteral("TITLE"), &Deb822ConfigPrivate::on_title},
          {QStringLiteral("SETTITLE"), &Deb822ConfigPrivate::on_title},
          {QStringLiteral("DATA"), &Deb822ConfigPrivate::on_data},
          {QStringLiteral("SUBST"), &Deb822ConfigPrivate::on_subst},
          {QStringLiteral("INPUT"), &Deb822ConfigPrivate::on_input},
          {QStringLiteral("GET"), &Deb822ConfigPrivate::on_get},
          {QStringLiteral("CAPB"), &Deb822ConfigPrivate::on_capb},
          {QStringLiteral("PROGRESS"), &Deb822ConfigPrivate::on_progress},
          {QStringLiteral("X_PING"), &Deb822ConfigPrivate::on_ping},
          {QStringLiteral("VERSION"), &Deb822ConfigPrivate::on_version},
          {QStringLiteral("X_LOADTEMPLATEFILE"), &Deb822ConfigPrivate::on_load_template_file},
          {QStringLiteral("INFO"), &Deb822ConfigPrivate::on_plain_ok},
          {QStringLiteral("FGET"), &Deb822ConfigPrivate::on_fget},
          {QStringLiteral("FSET"), &Deb822ConfigPrivate::on_fset},
          {QStringLiteral("BEGINBLOCK"), &Deb822ConfigPrivate::on_plain_ok},
          {QStringLiteral("ENDBLOCK"), &Deb822ConfigPrivate::on_plain_ok},
          {QStringLiteral("STOP"), &Deb822ConfigPrivate::on_stop},
      })
    // Root runs the scripts that talk to this socket: a private 0700 directory keeps every
    // other user from reaching it, and from planting a socket of their own in its place.
    , socket_dir(private_temp_template(socket_dir_prefix))
    , path(socket_dir.filePath(uuid_text(uuid)))
    , thread(this)
{
}

void Deb822ConfigPrivate::open_server()
{
    context = new QObject;
    server = new QLocalServer(context);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(server, &QLocalServer::newConnection, context, [this] { serve_new_clients(); });
    listening = socket_dir.isValid() && server->listen(path);
}

void Deb822ConfigPrivate::close_server()
{
    delete context;
    context = nullptr;
    server = nullptr;
    QMutexLocker lock(&mutex);
    qDeleteAll(sessions);
    sessions.clear();
    last_speaker = nullptr;
}

void Deb822ConfigPrivate::in_server_thread(std::function<void()> work)
{
    QMetaObject::invokeMethod(context, std::move(work), Qt::QueuedConnection);
}

// Every client is served as it comes: debconf front ends may nest (dpkg-reconfigure keeps its
// own connection while the maintainer script it runs starts another), and the next script
// may connect before the previous one's disconnect has been seen.
void Deb822ConfigPrivate::serve_new_clients()
{
    while (server->hasPendingConnections()) {
        QLocalSocket *socket = server->nextPendingConnection();
        if (!peer_is_trusted(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        DebconfSession *session = new DebconfSession;
        session->socket = socket;
        {
            QMutexLocker lock(&mutex);
            sessions.append(session);
        }
        QObject::connect(socket, &QLocalSocket::readyRead, context, [this, session] { read_client(session); });
        QObject::connect(socket, &QLocalSocket::disconnected, context, [this, session] { end_client(session, false); });
        // A client may have written, or even left, before its connection was taken.
        read_client(session);
        if (sessions.contains(session) && socket->state() != QLocalSocket::ConnectedState)
            end_client(session, false);
    }
}

// Only root (the maintainer and controller scripts we run) or our own user may ask or set
// answers; the kernel vouches for the peer's identity at connect time.
bool Deb822ConfigPrivate::peer_is_trusted(QLocalSocket *socket) const
{
    return is_trusted_local_peer(*socket);
}

// Lines may arrive in pieces: only a line complete up to its line feed is a command.
void Deb822ConfigPrivate::read_client(DebconfSession *session)
{
    session->buffer += session->socket->readAll();
    int end;
    while (sessions.contains(session) && (end = session->buffer.indexOf('\n')) >= 0) {
        const QByteArray line = session->buffer.left(end);
        session->buffer.remove(0, end + 1);
        {
            QMutexLocker lock(&mutex);
            last_speaker = session;
        }
        handle_line(*session, line);
    }
}

void Deb822ConfigPrivate::end_client(DebconfSession *session, bool abort)
{
    {
        QMutexLocker lock(&mutex);
        if (!sessions.removeOne(session))
            return;
        if (last_speaker == session)
            last_speaker = nullptr;
    }
    QObject::disconnect(session->socket, nullptr, context, nullptr);
    if (abort)
        session->socket->abort();
    session->socket->deleteLater();
    delete session;
    emit q->finished();
}

DebconfSession *Deb822ConfigPrivate::speaking() const
{
    QMutexLocker lock(&mutex);
    return last_speaker;
}

void Deb822ConfigPrivate::handle_line(DebconfSession &session, QByteArray line)
{
    const int nul = line.indexOf('\0');
    if (nul >= 0)
        line.truncate(nul);
    line = line.trimmed();
    if (line.isEmpty())
        return;
    const QString text = QString::fromUtf8(line);
    const int blank = text.indexOf(QLatin1Char(' '));
    const QString command = blank < 0 ? text : text.left(blank);
    const QString rest = blank < 0 ? QString() : text.mid(blank + 1);
    const Handler handler = commands.value(command);
    // debconf's passthrough front end waits for a reply to every line it sends: a line
    // left unanswered would hang the script, and dpkg with it.
    if (!handler) {
        tell(&session, reply_unknown.arg(command));
        return;
    }
    (this->*handler)(session, rest);
}

void Deb822ConfigPrivate::tell(DebconfSession *session, const QString &line)
{
    if (!session || !sessions.contains(session))
        return;
    // One reply is one protocol line: a line feed inside an answer would forge further replies.
    QByteArray bytes = line.section(QLatin1Char('\n'), 0, 0).toUtf8();
    bytes += '\n';
    session->socket->write(bytes);
    session->socket->flush();
}

void Deb822ConfigPrivate::reply_next(DebconfSession *session)
{
    if (!session || !sessions.contains(session))
        return;
    {
        QMutexLocker lock(&mutex);
        session->pending.clear();
    }
    tell(session, reply_got_answers);
}

void Deb822ConfigPrivate::reply_back(DebconfSession *session)
{
    if (!session || !sessions.contains(session))
        return;
    {
        QMutexLocker lock(&mutex);
        session->pending.clear();
    }
    tell(session, reply_go_back);
}

// Replaces one placeholder, the last one of the text, as debconf front ends of old did.
QString Deb822ConfigPrivate::substitute(const DebconfSession &session, const QString &question, const QString &field)
{
    const QString text = session.templates.value(question).value(field);
    if (field != QLatin1String("description") && field != QLatin1String("choices"))
        return text;
    static const QRegularExpression placeholder(QStringLiteral(R"(^(.*)(\\)?\$\{([^\{\}]+)\}(.*)$)"),
                                                QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = placeholder.match(text);
    if (!match.hasMatch())
        return text;
    const QString value = match.captured(2).isEmpty()
            ? session.substitutions.value(question).value(match.captured(3))
            : QStringLiteral("${%1}").arg(match.captured(3));
    return match.captured(1) + value + match.captured(4);
}

void Deb822ConfigPrivate::on_set(DebconfSession &session, const QString &rest)
{
    {
        QMutexLocker lock(&mutex);
        session.answers.insert(word(rest, 0), from_word(rest, 1));
    }
    tell(&session, reply_ok);
}

void Deb822ConfigPrivate::on_go(DebconfSession &session, const QString &)
{
    QMutexLocker lock(&mutex);
    session.pending.removeDuplicates();
    if (auto_answer) {
        // A preset is the patch's answer to the question: it wins over the value the client
        // offered, and it also answers a question that came without any value at all.
        for (const QString &question : qAsConst(session.pending)) {
            const auto preset = presets.constFind(question);
            if (preset != presets.constEnd())
                session.answers.insert(question, preset.value());
            else if (!unpreset_auto_answers.contains(question))
                unpreset_auto_answers << question;
        }
        lock.unlock();
        reply_next(&session);
        return;
    }
    const QString current_title = session.title;
    const QStringList questions = session.pending;
    session.pending.clear();
    lock.unlock();
    emit q->go(current_title, questions);
}

void Deb822ConfigPrivate::on_title(DebconfSession &session, const QString &rest)
{
    {
        QMutexLocker lock(&mutex);
        const QString substituted = substitute(session, rest, QStringLiteral("description"));
        session.title = substituted.isEmpty() ? rest : substituted;
    }
    tell(&session, reply_ok);
}

// Passthrough sends each question's DATA lines after the INPUT of the question before it,
// so DATA only describes a template and must leave the questions of the batch pending.
void Deb822ConfigPrivate::on_data(DebconfSession &session, const QString &rest)
{
    {
        QMutexLocker lock(&mutex);
        session.templates[word(rest, 0)].insert(word(rest, 1), unescape_data(from_word(rest, 2)));
    }
    tell(&session, reply_ok);
}

void Deb822ConfigPrivate::on_subst(DebconfSession &session, const QString &rest)
{
    {
        QMutexLocker lock(&mutex);
        session.substitutions[word(rest, 0)].insert(word(rest, 1), from_word(rest, 2));
    }
    tell(&session, reply_ok);
}

void Deb822ConfigPrivate::on_input(DebconfSession &session, const QString &rest)
{
    {
        QMutexLocker lock(&mutex);
        session.pending.append(from_word(rest, 1));
    }
    tell(&session, reply_will_ask);
}

void Deb822ConfigPrivate::on_get(DebconfSession &session, const QString &rest)
{
    QString value;
    {
        QMutexLocker lock(&mutex);
        value = session.answers.value(rest);
    }
    tell(&session, QStringLiteral("0 ") + value);
}

void Deb822ConfigPrivate::on_capb(DebconfSession &session, const QString &rest)
{
    tell(&session, reply_backup);
    emit q->backup(rest.split(QStringLiteral(", ")).contains(QStringLiteral("backup")));
}

void Deb822ConfigPrivate::on_progress(DebconfSession &session, const QString &rest)
{
    tell(&session, reply_ok);
    emit q->progress(rest);
}

void Deb822ConfigPrivate::on_ping(DebconfSession &session, const QString &)
{
    tell(&session, reply_pong);
}

void Deb822ConfigPrivate::on_version(DebconfSession &session, const QString &rest)
{
    bool number = false;
    const int major = rest.section(QLatin1Char('.'), 0, 0).toInt(&number);
    tell(&session, rest.isEmpty() || (number && major == 2) ? reply_version : reply_bad_version);
}

void Deb822ConfigPrivate::on_load_template_file(DebconfSession &session, const QString &rest)
{
    QFile file(rest);
    if (!file.open(QIODevice::ReadOnly)) {
        tell(&session, reply_no_file);
        return;
    }
    QHash<QString, QString> first_lines;
    QHash<QString, QString> continuations;
    QString field;
    QHash<QString, QHash<QString, QString>> loaded;
    const auto end_stanza = [&] {
        if (!field.isEmpty()) {
            loaded.insert(first_lines.value(QStringLiteral("template")),
                          {{QStringLiteral("type"), first_lines.value(QStringLiteral("type"))},
                           {QStringLiteral("description"), first_lines.value(QStringLiteral("description"))},
                           {QStringLiteral("extended_description"), continuations.value(QStringLiteral("description"))}});
        }
        first_lines.clear();
        continuations.clear();
        field.clear();
    };
    while (!file.atEnd()) {
        QByteArray raw = file.readLine();
        while (raw.endsWith('\n') || raw.endsWith('\r'))
            raw.chop(1);
        const QString line = QString::fromUtf8(raw);
        if (line.isEmpty()) {
            end_stanza();
        } else if (line.at(0).isSpace()) {
            QString &text = continuations[field];
            if (text.isEmpty()) {
                text = line.mid(1);
            } else {
                text += QLatin1Char('\n');
                if (line.trimmed() != QLatin1String("."))
                    text += line.mid(1);
            }
        } else {
            const int colon = line.indexOf(QStringLiteral(": "));
            field = (colon < 0 ? line : line.left(colon)).toLower();
            first_lines.insert(field, colon < 0 ? QString() : line.mid(colon + 2));
        }
    }
    end_stanza();
    {
        QMutexLocker lock(&mutex);
        for (auto it = loaded.constBegin(); it != loaded.constEnd(); ++it)
            session.templates.insert(it.key(), it.value());
    }
    tell(&session, reply_ok);
}

void Deb822ConfigPrivate::on_fget(DebconfSession &session, const QString &rest)
{
    bool value;
    {
        QMutexLocker lock(&mutex);
        QHash<QString, bool> &question = session.flags[word(rest, 0)];
        value = question.value(word(rest, 1), false);
        question.insert(word(rest, 1), value);
    }
    tell(&session, value ? QStringLiteral("0 true") : QStringLiteral("0 false"));
}

void Deb822ConfigPrivate::on_fset(DebconfSession &session, const QString &rest)
{
    {
        QMutexLocker lock(&mutex);
        session.flags[word(rest, 0)].insert(word(rest, 1), word(rest, 2) != QLatin1String("false"));
    }
    tell(&session, reply_ok);
}

void Deb822ConfigPrivate::on_plain_ok(DebconfSession &session, const QString &)
{
    tell(&session, reply_ok);
}

// STOP ends the conversation: the client reads nothing after it.
void Deb822ConfigPrivate::on_stop(DebconfSession &, const QString &)
{
}

Deb822Config::Deb822Config(QObject *parent)
    : QObject(parent)
    , d(new Deb822ConfigPrivate(this))
{
    d->thread.start();
    d->ready.acquire();
}

Deb822Config::~Deb822Config()
{
    d->thread.quit();
    d->thread.wait();
}

QString Deb822Config::socket_path() const
{
    return d->path;
}

bool Deb822Config::is_listening() const
{
    return d->listening;
}

void Deb822Config::set_auto_answer(bool enabled)
{
    QMutexLocker lock(&d->mutex);
    d->auto_answer = enabled;
}

void Deb822Config::set_preset_answers(const QHash<QString, QString> &answers)
{
    QMutexLocker lock(&d->mutex);
    d->presets = answers;
}

QStringList Deb822Config::unpreset_auto_answers() const
{
    QMutexLocker lock(&d->mutex);
    return d->unpreset_auto_answers;
}

void Deb822Config::set_answer(const QString &question, const QString &value)
{
    QMutexLocker lock(&d->mutex);
    if (d->last_speaker)
        d->last_speaker->answers.insert(question, value);
}

QString Deb822Config::answer(const QString &question) const
{
    QMutexLocker lock(&d->mutex);
    return d->last_speaker ? d->last_speaker->answers.value(question) : QString();
}

void Deb822Config::call_tell(const QString &string)
{
    Deb822ConfigPrivate *p = d.data();
    d->in_server_thread([p, string] { p->tell(p->speaking(), string); });
}

void Deb822Config::call_next()
{
    Deb822ConfigPrivate *p = d.data();
    d->in_server_thread([p] { p->reply_next(p->speaking()); });
}

void Deb822Config::call_back()
{
    Deb822ConfigPrivate *p = d.data();
    d->in_server_thread([p] { p->reply_back(p->speaking()); });
}

void Deb822Config::call_cancel()
{
    Deb822ConfigPrivate *p = d.data();
    d->in_server_thread([p] {
        if (DebconfSession *session = p->speaking())
            p->end_client(session, true);
    });
}

} // namespace zemo
