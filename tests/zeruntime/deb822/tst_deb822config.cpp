#include "deb822/deb822config.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using zemo::Deb822Config;

namespace {

const int reply_timeout_ms = 5000;
const QString no_reply = QStringLiteral("<no reply>");

// A raw protocol client. The front end serves on its own thread, so the test thread may
// block on the socket while the answers are made.
class Client
{
public:
    explicit Client(const QString &path)
    {
        socket.connectToServer(path);
        socket.waitForConnected(reply_timeout_ms);
    }

    bool connected() const { return socket.state() == QLocalSocket::ConnectedState; }

    void send(const QByteArray &bytes)
    {
        socket.write(bytes);
        socket.flush();
    }

    QString reply(int timeout_ms = reply_timeout_ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (!socket.canReadLine()) {
            const int left = timeout_ms - int(timer.elapsed());
            if (left <= 0 || !socket.waitForReadyRead(left))
                return no_reply;
        }
        return QString::fromUtf8(socket.readLine()).chopped(1);
    }

    QString talk(const QString &line)
    {
        send(line.toUtf8() + '\n');
        return reply();
    }

    void close()
    {
        socket.disconnectFromServer();
        if (socket.state() != QLocalSocket::UnconnectedState)
            socket.waitForDisconnected(reply_timeout_ms);
    }

private:
    QLocalSocket socket;
};

// The front end emits from its serving thread: a receiver in the test thread gets the
// signals queued, so the lists are only touched by this thread.
struct Received : QObject
{
    QList<QPair<QString, QStringList>> go;
    QStringList progress;
    QList<bool> backup;
    int finished = 0;

    explicit Received(Deb822Config *config)
    {
        connect(config, &Deb822Config::go, this,
                [this](const QString &title, const QStringList &input) { go.append({title, input}); });
        connect(config, &Deb822Config::progress, this, [this](const QString &param) { progress << param; });
        connect(config, &Deb822Config::backup, this, [this](bool capable) { backup << capable; });
        connect(config, &Deb822Config::finished, this, [this] { ++finished; });
    }
};

const QString kernel_question = QStringLiteral("linux-base/removing-running-kernel");

} // namespace

class TestDeb822Config : public QObject
{
    Q_OBJECT

private slots:
    void socketLivesInAPrivateDirectory();
    void conversation_data();
    void conversation();
    void withoutAutoAnsweringGoWaitsForTheReceiver();
    void signalsCarryProgressAndBackup();
    void partialLinesWaitForTheirLineFeed();
    void clientsAreServedSideBySideWithTheirOwnAnswers();
    void cancelDropsTheClientAndItsAnswers();
    void peerThatIsNotRootIsRefused();
};

void TestDeb822Config::socketLivesInAPrivateDirectory()
{
    QString path;
    QString dir;
    {
        Deb822Config first;
        Deb822Config second;
        path = first.socket_path();
        dir = QFileInfo(path).path();
        QVERIFY(first.is_listening());
        QVERIFY(path != second.socket_path());
        QCOMPARE(QFileInfo(path).fileName().size(), 36);
        QVERIFY(!QUuid::fromString(QFileInfo(path).fileName()).isNull());
        QVERIFY(QFileInfo(path).exists());
        QCOMPARE(QFileInfo(dir).path(), QDir::tempPath());
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(dir).constData(), &status), 0);
        QCOMPARE(status.st_mode & 07777, mode_t(0700));
        QCOMPARE(status.st_uid, geteuid());
    }
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(!QFileInfo::exists(dir));
}

void TestDeb822Config::conversation_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("replies");

    const QString set_kernel = QStringLiteral("SET %1 true").arg(kernel_question);
    const QString input_kernel = QStringLiteral("INPUT critical %1").arg(kernel_question);
    const QString get_kernel = QStringLiteral("GET %1").arg(kernel_question);

    QTest::newRow("set keeps blanks, unknown question is empty")
            << QStringList{"SET q1 hello world", "GET q1", "GET never"}
            << QStringList{"0 ok", "0 hello world", "0 "};
    QTest::newRow("preset replaces the value the client offered")
            << QStringList{set_kernel, input_kernel, "GO", get_kernel}
            << QStringList{"0 ok", "0 will ask", "0 ok, got the answers", "0 false"};
    QTest::newRow("preset answers a question offered without a value")
            << QStringList{"INPUT high zt/port", "INPUT high zt/port", "GO", "GET zt/port"}
            << QStringList{"0 will ask", "0 will ask", "0 ok, got the answers", "0 8080"};
    QTest::newRow("question without preset keeps its value")
            << QStringList{"SET zt/mode fast", "INPUT high zt/mode", "GO", "GET zt/mode", "GET zt/none"}
            << QStringList{"0 ok", "0 will ask", "0 ok, got the answers", "0 fast", "0 "};
    // The order in which debconf's passthrough front end sends a batch of two questions.
    QTest::newRow("every question of a batch gets its preset")
            << QStringList{"DATA zt/name type string", "DATA zt/name description Your name\\nplease",
                           "SET zt/name nobody", "INPUT high zt/name",
                           "DATA zt/port type string", "INPUT high zt/port", "GO",
                           "GET zt/name", "GET zt/port"}
            << QStringList{"0 ok", "0 ok", "0 ok", "0 will ask", "0 ok", "0 will ask",
                           "0 ok, got the answers", "0 alice", "0 8080"};
    QTest::newRow("progress and unknown commands are answered")
            << QStringList{"PROGRESS START 0 100 zt/progress", "get q1", "PROGRESS STOP", "X_PING"}
            << QStringList{"0 ok", "20 Unsupported command \"get\" received from confmodule.", "0 ok", "0 pong"};
    QTest::newRow("version")
            << QStringList{"VERSION 2.1", "VERSION", "VERSION 3", "VERSION x"}
            << QStringList{"0 2.1", "0 2.1", "30 wrong or too old protocol version",
                           "30 wrong or too old protocol version"};
    QTest::newRow("flags")
            << QStringList{"FGET q seen", "FSET q seen true", "FGET q seen", "FSET q seen no", "FGET q seen",
                           "FSET q seen false", "FGET q seen"}
            << QStringList{"0 false", "0 ok", "0 true", "0 ok", "0 true", "0 ok", "0 false"};
    QTest::newRow("plain commands")
            << QStringList{"INFO zt/info", "BEGINBLOCK", "ENDBLOCK", "TITLE Hello", "CAPB",
                           "X_LOADTEMPLATEFILE /nonexistent/zt.templates"}
            << QStringList{"0 ok", "0 ok", "0 ok", "0 ok", "0 backup", "30 couldn't open file"};
    QTest::newRow("replies are utf-8")
            << QStringList{"SET zt/name Grüße 日本", "GET zt/name"}
            << QStringList{"0 ok", "0 Grüße 日本"};
    QTest::newRow("a line feed in a preset cannot forge a reply")
            << QStringList{"INPUT high zt/evil", "GO", "GET zt/evil", "X_PING"}
            << QStringList{"0 will ask", "0 ok, got the answers", "0 first", "0 pong"};
}

void TestDeb822Config::conversation()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, replies);

    Deb822Config config;
    config.set_auto_answer(true);
    config.set_preset_answers({{kernel_question, "false"},
                               {"zt/name", "alice"},
                               {"zt/port", "8080"},
                               {"zt/evil", "first\n0 forged"}});
    Client client(config.socket_path());
    QVERIFY(client.connected());
    QStringList got;
    for (const QString &line : qAsConst(lines))
        got << client.talk(line);
    QCOMPARE(got, replies);
}

void TestDeb822Config::withoutAutoAnsweringGoWaitsForTheReceiver()
{
    QTemporaryDir dir;
    QFile templates(dir.filePath("zt.templates"));
    QVERIFY(templates.open(QIODevice::WriteOnly));
    templates.write("Template: zt/restart\nType: boolean\nDescription: Restart ${name} now?\n"
                    " Services are restarted.\n .\n Say yes.\n\n"
                    "Template: zt/other\nType: string\nDescription: Other\n");
    templates.close();

    Deb822Config config;
    Received received(&config);
    Client client(config.socket_path());
    QCOMPARE(client.talk("X_LOADTEMPLATEFILE " + templates.fileName()), QString("0 ok"));
    QCOMPARE(client.talk("SUBST zt/restart name web"), QString("0 ok"));
    QCOMPARE(client.talk("TITLE zt/restart"), QString("0 ok"));
    QCOMPARE(client.talk("INPUT high zt/restart"), QString("0 will ask"));
    QCOMPARE(client.talk("INPUT high zt/other"), QString("0 will ask"));
    client.send("GO\n");
    QTRY_COMPARE(received.go.size(), 1);
    QCOMPARE(received.go.at(0).first, QString("Restart web now?"));
    QCOMPARE(received.go.at(0).second, QStringList({"zt/restart", "zt/other"}));
    QCOMPARE(client.reply(300), no_reply);

    config.call_back();
    QCOMPARE(client.reply(), QString("30 go back"));
    client.send("GO\n");
    QTRY_COMPARE(received.go.size(), 2);
    QVERIFY(received.go.at(1).second.isEmpty());
    config.call_next();
    QCOMPARE(client.reply(), QString("0 ok, got the answers"));
}

void TestDeb822Config::signalsCarryProgressAndBackup()
{
    Deb822Config config;
    Received received(&config);
    Client client(config.socket_path());
    QCOMPARE(client.talk("PROGRESS START 0 100 zt/progress"), QString("0 ok"));
    QCOMPARE(client.talk("CAPB backup"), QString("0 backup"));
    QCOMPARE(client.talk("CAPB multiselect, backup"), QString("0 backup"));
    QCOMPARE(client.talk("CAPB backup multiselect"), QString("0 backup"));
    QTRY_COMPARE(received.backup, QList<bool>({true, true, false}));
    QCOMPARE(received.progress, QStringList{"START 0 100 zt/progress"});
}

void TestDeb822Config::partialLinesWaitForTheirLineFeed()
{
    Deb822Config config;
    Client client(config.socket_path());
    client.send("SET zt/a one ");
    QCOMPARE(client.reply(300), no_reply);
    client.send("two\r\n\nGET zt/a\nX_PI");
    QCOMPARE(client.reply(), QString("0 ok"));
    QCOMPARE(client.reply(), QString("0 one two"));
    QCOMPARE(client.reply(300), no_reply);
    client.send("NG\n");
    QCOMPARE(client.reply(), QString("0 pong"));
}

// Front ends nest: dpkg-reconfigure keeps its connection while a script it runs starts
// another, and the outer one says nothing until that script has ended. The second client is
// answered at once, with a dialogue of its own.
void TestDeb822Config::clientsAreServedSideBySideWithTheirOwnAnswers()
{
    Deb822Config config;
    Received received(&config);
    Client outer(config.socket_path());
    QCOMPARE(outer.talk("SET zt/a outer"), QString("0 ok"));

    Client inner(config.socket_path());
    QVERIFY(inner.connected());
    QCOMPARE(inner.talk("GET zt/a"), QString("0 "));
    QCOMPARE(inner.talk("SET zt/a inner"), QString("0 ok"));
    QCOMPARE(inner.talk("GET zt/a"), QString("0 inner"));
    inner.close();
    QTRY_COMPARE(received.finished, 1);

    QCOMPARE(outer.talk("GET zt/a"), QString("0 outer"));
    outer.close();
    QTRY_COMPARE(received.finished, 2);
}

void TestDeb822Config::cancelDropsTheClientAndItsAnswers()
{
    Deb822Config config;
    Received received(&config);
    Client first(config.socket_path());
    QCOMPARE(first.talk("SET zt/a first"), QString("0 ok"));
    QCOMPARE(first.talk("FSET zt/a seen true"), QString("0 ok"));

    config.call_cancel();
    QTRY_COMPARE(received.finished, 1);
    QCOMPARE(config.answer("zt/a"), QString());
    QTRY_VERIFY(!first.connected());

    Client next(config.socket_path());
    QCOMPARE(next.talk("GET zt/a"), QString("0 "));
    QCOMPARE(next.talk("FGET zt/a seen"), QString("0 false"));
}

void TestDeb822Config::peerThatIsNotRootIsRefused()
{
    if (geteuid() != 0)
        QSKIP("needs root to start a client as another user");
    Deb822Config config;
    // The private directory keeps other users out already; the capability lets this client
    // through it so that the peer check itself is what refuses it.
    const QString client_script = QStringLiteral(
            "use IO::Socket::UNIX; $SIG{PIPE} = 'IGNORE'; $SIG{ALRM} = sub { print \"timeout\\n\"; exit 0 }; alarm 5;"
            "my $s = IO::Socket::UNIX->new(Type => SOCK_STREAM, Peer => $ARGV[0]) or do { print \"noconnect\\n\"; exit 0 };"
            "print $s \"X_PING\\n\"; my $r = <$s>; print defined $r ? $r : \"refused\\n\";");
    const auto run = [&](const QStringList &prefix) {
        QProcess process;
        process.start("setpriv", prefix + QStringList{"--", "perl", "-e", client_script, config.socket_path()});
        if (!process.waitForFinished(15000))
            process.kill();
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    };
    QCOMPARE(run({"--reuid=0"}), QString("0 pong"));
    QCOMPARE(run({"--reuid=65534", "--regid=65534", "--clear-groups",
                  "--inh-caps=+dac_override", "--ambient-caps=+dac_override"}),
             QString("refused"));

    Client root(config.socket_path());
    QCOMPARE(root.talk("X_PING"), QString("0 pong"));
}

QTEST_GUILESS_MAIN(TestDeb822Config)
#include "tst_deb822config.moc"
