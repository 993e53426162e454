#include "gvfsserver.h"
#include "support/zesandboxsystem.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace
{
const QString backend_path = QStringLiteral("/usr/libexec/gvfsd-computer");
// Set in a copy of this test that starts the bus and leaves without stopping it.
const char *const exit_probe_variable = "ZE_GVFS_EXIT_PROBE";

void write_script(const QString &path, const QByteArray &body)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("#!/bin/sh\n" + body);
    file.close();
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

}

// Runs in the throwaway root: the stand-in backend is written to /usr/libexec.
class TestGVFSServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void realBackendServesComputerLocation();
    void nonRootCallerChangesNothing();
    void startsPrivateBusAndStopsEverything();
    void failedProbeTearsDown();
    void missingBackendTearsDown();
    void programExitStopsTheBus_data();
    void programExitStopsTheBus();

private:
    QTemporaryDir work;
    QByteArray saved_path;
};

void TestGVFSServer::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("ZE_IN_SANDBOX"))
        QSKIP("runs only inside tests/sandbox.sh");
    QVERIFY(work.isValid());
    saved_path = qgetenv("PATH");
}

void TestGVFSServer::init()
{
    // A stand-in gio that asks the private bus itself: it passes only when the daemon listens
    // at the address handed to the program's environment.
    write_script(work.filePath("gio"),
                 "[ \"$1 $2\" = \"list computer:///\" ] || exit 2\n"
                 "[ -n \"$XDG_RUNTIME_DIR\" ] && [ \"$(stat -c %a \"$XDG_RUNTIME_DIR\")\" = 700 ] || exit 3\n"
                 "exec dbus-send --session --dest=org.freedesktop.DBus --print-reply / org.freedesktop.DBus.ListNames\n");
    qunsetenv("XDG_RUNTIME_DIR");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

void TestGVFSServer::cleanup()
{
    GVFSServer::instance()->stop();
    qputenv("PATH", saved_path);
}

void TestGVFSServer::realBackendServesComputerLocation()
{
    if (!QFile::exists(backend_path))
        QSKIP("gvfsd-computer is not installed (package gvfs-daemons, not part of a minimal Debian)");
    GVFSServer server;
    QVERIFY(server.start());
    const QString runtime_dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    server.stop();
    QVERIFY(!QFileInfo::exists(runtime_dir));
    QVERIFY(zesandbox::processes_here_running(runtime_dir).isEmpty());
}

void TestGVFSServer::nonRootCallerChangesNothing()
{
    QCOMPARE(seteuid(65534), 0);
    const bool started = GVFSServer::instance()->start();
    QCOMPARE(seteuid(0), 0);
    QVERIFY(!started);
    QVERIFY(qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"));
    QVERIFY(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"));
}

void TestGVFSServer::startsPrivateBusAndStopsEverything()
{
    write_script(backend_path, "echo $$ > " + work.filePath("backend.pid").toUtf8() + "\nexec sleep 600\n");
    qputenv("PATH", work.path().toUtf8() + ":" + saved_path);

    GVFSServer *server = GVFSServer::instance();
    QVERIFY(server->start());
    const QString runtime_dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QVERIFY(runtime_dir.startsWith(QDir::tempPath() + "/zemo-gvfs-root-"));
    QVERIFY(runtime_dir != QDir::tempPath() + "/zemo-gvfs-root-" + QString::number(getpid()));
    QCOMPARE(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), "unix:path=" + runtime_dir + "/bus");
    QCOMPARE(zesandbox::processes_here_running(runtime_dir).size(), 1);

    QVERIFY(!server->start());
    QCOMPARE(qEnvironmentVariable("XDG_RUNTIME_DIR"), runtime_dir);

    QFile pid_file(work.filePath("backend.pid"));
    QVERIFY(pid_file.open(QIODevice::ReadOnly));
    const pid_t backend_pid = pid_file.readAll().trimmed().toInt();
    QVERIFY(backend_pid > 0);

    server->stop();
    QVERIFY(!QFileInfo::exists(runtime_dir));
    QVERIFY(zesandbox::processes_here_running(runtime_dir).isEmpty());
    QVERIFY(kill(backend_pid, 0) != 0);

    // Stopped, it may start again, on a new directory.
    QVERIFY(server->start());
    QVERIFY(qEnvironmentVariable("XDG_RUNTIME_DIR") != runtime_dir);
}

void TestGVFSServer::failedProbeTearsDown()
{
    write_script(backend_path, "exec sleep 600\n");
    write_script(work.filePath("gio"), "exit 1\n");
    qputenv("PATH", work.path().toUtf8() + ":" + saved_path);

    QVERIFY(!GVFSServer::instance()->start());
    const QString runtime_dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QVERIFY(!runtime_dir.isEmpty());
    QVERIFY(!QFileInfo::exists(runtime_dir));
    QCOMPARE(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), "unix:path=" + runtime_dir + "/bus");
    QVERIFY(zesandbox::processes_here_running(runtime_dir).isEmpty());
    QVERIFY(zesandbox::processes_here_running("sleep 600").isEmpty());
}

void TestGVFSServer::missingBackendTearsDown()
{
    QFile::remove(backend_path);
    QVERIFY(!GVFSServer::instance()->start());
    const QString runtime_dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QVERIFY(!QFileInfo::exists(runtime_dir));
    QVERIFY(zesandbox::processes_here_running(runtime_dir).isEmpty());
}

void TestGVFSServer::programExitStopsTheBus_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("main returns") << "return";
    QTest::newRow("exit with the application still alive") << "exit";
}

void TestGVFSServer::programExitStopsTheBus()
{
    QFETCH(QString, way);
    write_script(backend_path, "exec sleep 600\n");
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH", work.path() + ":" + QString::fromUtf8(saved_path));
    environment.insert(exit_probe_variable, way);
    program.setProcessEnvironment(environment);
    program.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    const QString runtime_dir = QString::fromUtf8(program.readAllStandardOutput()).trimmed();
    QVERIFY(runtime_dir.startsWith(QDir::tempPath() + "/zemo-gvfs-root-"));
    QVERIFY(!QFileInfo::exists(runtime_dir));
    QVERIFY(zesandbox::processes_here_running(runtime_dir).isEmpty());
    QVERIFY(zesandbox::processes_here_running("sleep 600").isEmpty());
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(exit_probe_variable)) {
        if (!GVFSServer::instance()->start())
            return 1;
        std::printf("%s\n", qgetenv("XDG_RUNTIME_DIR").constData());
        std::fflush(stdout);
        if (qgetenv(exit_probe_variable) == "exit")
            std::exit(0);
        return 0;
    }
    TestGVFSServer test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_gvfsserver_sandbox.moc"
