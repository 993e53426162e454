#include "support/zefaketool.h"
#include "zepilexentry.h"

#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace zemo;

namespace {

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the real program the way a user types it. Each entry of `environment` is NAME=VALUE
// to set or NAME alone to unset; `input`, when given, is its whole standard input.
Run runProgram(const QStringList &arguments, const QStringList &environment = {}, const QByteArray &input = QByteArray())
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &entry : environment) {
        const int equals = entry.indexOf('=');
        if (equals < 0)
            env.remove(entry);
        else
            env.insert(entry.left(equals), entry.mid(equals + 1));
    }
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(ZEPILEX_BINARY), arguments);
    if (!input.isNull()) {
        process.write(input);
        process.closeWriteChannel();
    }
    Run run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

const QString help_start = QStringLiteral("Dravi Security Update Pilex\nUsage: ");
const QString parse_hint = QStringLiteral("Try running \"{patch filepath} --help\" for more information.\n");
const QString no_display = QStringLiteral("No graphical display environment detected.\n");
const QString internal_error = QStringLiteral("Internal error: The current working directory cannot be set.\n");
const QStringList no_session { "XDG_SESSION_TYPE", "DISPLAY", "WAYLAND_DISPLAY" };

// A bus daemon of the test's own in the place of the system bus; with polkit it offers
// polkit's authority for starting, as a system with polkitd does.
class PrivateSystemBus
{
public:
    PrivateSystemBus(const QString &directory, bool polkit)
        : m_directory(directory)
        , m_polkit(polkit)
    {
    }
    ~PrivateSystemBus()
    {
        m_daemon.kill();
        m_daemon.waitForFinished();
    }

    bool start()
    {
        const QDir dir(m_directory);
        if (!dir.mkpath("services"))
            return false;
        if (m_polkit && write_file(dir.filePath("services/org.freedesktop.PolicyKit1.service"),
                                   "[D-BUS Service]\nName=org.freedesktop.PolicyKit1\nExec=/bin/false\n")
                            .isEmpty())
            return false;
        const QString config = write_file(
            dir.filePath("bus.conf"),
            QString("<busconfig><type>custom</type><listen>unix:path=%1</listen><servicedir>%2</servicedir>"
                    "<auth>EXTERNAL</auth><policy context=\"default\"><allow user=\"*\"/><allow own=\"*\"/>"
                    "<allow send_destination=\"*\"/><allow receive_sender=\"*\"/></policy></busconfig>")
                .arg(dir.filePath("bus"), dir.filePath("services")));
        m_daemon.start("dbus-daemon", { "--nofork", "--nopidfile", "--config-file=" + config });
        if (!m_daemon.waitForStarted())
            return false;
        const QDeadlineTimer deadline(10000);
        while (!QFileInfo::exists(dir.filePath("bus")) && m_daemon.state() == QProcess::Running && !deadline.hasExpired())
            QTest::qWait(10);
        return QFileInfo::exists(dir.filePath("bus"));
    }

    QString address() const { return "unix:path=" + QDir(m_directory).filePath("bus"); }

private:
    static QString write_file(const QString &path, const QString &text)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size() ? path : QString();
    }

    QString m_directory;
    bool m_polkit;
    QProcess m_daemon;
};

} // namespace

class TestZePilexCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void commandLineAsTyped_data();
    void commandLineAsTyped();
    void helpListsTheOptionsAndTheWayToHideKeys();
    void displayCheckOfTheRealEntry_data();
    void displayCheckOfTheRealEntry();
    void displayRouteChoosesThePlatform_data();
    void displayRouteChoosesThePlatform();
    void refusedRelaunchIsTold_data();
    void refusedRelaunchIsTold();
    void relaunchHandsTheKeysOverOnStandardInput();
    void standardInputCarriesOnlyKeys();
    void workingDirectoryOption_data();
    void workingDirectoryOption();
    void exitStatusIsResultModulo256_data();
    void exitStatusIsResultModulo256();
    void selfExtractorDirectory_data();
    void selfExtractorDirectory();

private:
    // A private X server for the starts that need a display that answers, and the name of a
    // display that nothing serves.
    QProcess m_xvfb;
    QString m_display;
    QString m_dead_display;
};

namespace {

// A display number that no X server of this machine listens on, by file or abstract socket.
QString unserved_display()
{
    QFile sockets("/proc/net/unix");
    const QByteArray listening = sockets.open(QIODevice::ReadOnly) ? sockets.readAll() : QByteArray();
    for (int number = 4242;; ++number) {
        const QByteArray socket = "/tmp/.X11-unix/X" + QByteArray::number(number);
        if (!QFileInfo::exists(QString::fromLatin1(socket)) && !listening.contains(socket + '\n'))
            return QStringLiteral(":%1").arg(number);
    }
}

} // namespace

void TestZePilexCommandLine::initTestCase()
{
    // Xvfb picks a free display and writes its number once it accepts clients.
    m_xvfb.start(QStringLiteral("Xvfb"), { "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "640x480x24" });
    QVERIFY2(m_xvfb.waitForStarted(), qPrintable(m_xvfb.errorString()));
    while (!m_xvfb.canReadLine() && m_xvfb.waitForReadyRead(30000)) {
    }
    const QByteArray number = m_xvfb.readLine().trimmed();
    QVERIFY2(!number.isEmpty(), m_xvfb.readAllStandardError().constData());
    m_display = ":" + QString::fromLatin1(number);
    m_dead_display = unserved_display();
}

void TestZePilexCommandLine::cleanupTestCase()
{
    m_xvfb.terminate();
    m_xvfb.waitForFinished();
}

void TestZePilexCommandLine::commandLineAsTyped_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("outStart");
    QTest::addColumn<QStringList>("errParts");

    const QStringList tty = QStringList { "XDG_SESSION_TYPE=tty" };
    QTest::newRow("no option") << QStringList() << tty << 0 << help_start << QStringList();
    QTest::newRow("only non-options") << QStringList { "patch.pp", "more" } << tty << 0 << help_start << QStringList();
    QTest::newRow("help") << QStringList { "--help" } << tty << 0 << help_start << QStringList();
    QTest::newRow("version") << QStringList { "--version" } << tty << 0 << "3.3.27\n" << QStringList();
    QTest::newRow("version wins over help") << QStringList { "--help", "--version" } << tty << 0 << "3.3.27\n" << QStringList();
    QTest::newRow("help with nogui") << QStringList { "--help", "--nogui" } << tty << 0 << help_start << QStringList();
    QTest::newRow("unknown option") << QStringList { "--bogus", "--help" } << tty << 1 << ""
                                    << QStringList { "Unknown option 'bogus'.\n", parse_hint };
    QTest::newRow("single-dash word") << QStringList { "-nogui" } << tty << 1 << "" << QStringList { "Unknown option", parse_hint };
    QTest::newRow("missing value") << QStringList { "--nogui", "--install" } << tty << 1 << ""
                                   << QStringList { "Missing value after '--install'.\n", parse_hint };
    QTest::newRow("tty refused") << QStringList { "--install", "p.pp" } << tty << 1 << ""
                                 << QStringList { no_display, QStringLiteral("Try running \"%1 --help\" for more information.\n").arg(ZEPILEX_BINARY) };
    QTest::newRow("x11 without DISPLAY") << QStringList { "--history" } << QStringList { "XDG_SESSION_TYPE=x11", "DISPLAY" } << 1 << ""
                                         << QStringList { no_display };
    QTest::newRow("x11 with empty DISPLAY") << QStringList { "--history" } << QStringList { "XDG_SESSION_TYPE=x11", "DISPLAY=" } << 1 << ""
                                            << QStringList { no_display };
    QTest::newRow("wayland without display") << QStringList { "--history" }
                                             << QStringList { "XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY", "DISPLAY" } << 1 << ""
                                             << QStringList { no_display };
    // A start that passes the display check goes on to the working-directory option; a
    // directory that cannot be entered ends it there, whichever mode would follow.
    const QString nowhere = QStringLiteral("--curpath=/nonexistent-zepilex-directory");
    QTest::newRow("x11 with DISPLAY passes") << QStringList { "--history", nowhere } << QStringList { "XDG_SESSION_TYPE=x11", "DISPLAY=:0" }
                                             << 1 << "" << QStringList { internal_error };
    // Qt's offscreen platform (the tests') needs no display server.
    QTest::newRow("no session type, offscreen passes") << QStringList { "--history", nowhere } << no_session << 1 << ""
                                                       << QStringList { internal_error };
    QTest::newRow("other session type passes") << QStringList { "--history", nowhere } << QStringList { "XDG_SESSION_TYPE=mir", "DISPLAY" }
                                               << 1 << "" << QStringList { internal_error };
    QTest::newRow("tty with nogui passes") << QStringList { "--nogui", nowhere } << tty << 1 << "" << QStringList { internal_error };
    QTest::newRow("hidden options accepted") << QStringList { "--jumpout", "--nogui", nowhere } << tty << 1 << "" << QStringList { internal_error };
}

void TestZePilexCommandLine::commandLineAsTyped()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QString, outStart);
    QFETCH(QStringList, errParts);
    const Run run = runProgram(arguments, environment);
    QFETCH(int, exitCode);
    QCOMPARE(run.exitCode, exitCode);
    if (outStart.isEmpty())
        QCOMPARE(run.out, QString());
    else
        QVERIFY2(run.out.startsWith(outStart), qPrintable(run.out));
    if (errParts.isEmpty())
        QCOMPARE(run.err, QString());
    for (const QString &part : errParts)
        QVERIFY2(run.err.contains(part), qPrintable(run.err));
    if (outStart.startsWith("3.3.27"))
        QCOMPARE(run.out, outStart);
}

void TestZePilexCommandLine::helpListsTheOptionsAndTheWayToHideKeys()
{
    const Run run = runProgram({});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.endsWith('\n'));
    QStringList lines = run.out.chopped(1).split('\n');
    QCOMPARE(lines.mid(0, 4), (QStringList { "Dravi Security Update Pilex", QStringLiteral("Usage: %1 [options]").arg(ZEPILEX_BINARY), "", "Options: " }));
    const QStringList options = lines.mid(4);
    QCOMPARE(options.size(), 19);
    QCOMPARE(options.first(), QStringLiteral("  --nogui                       Disable the Graphical User Interface (No-GUI)."));
    QVERIFY(options.contains(QStringLiteral("  --extract-to-package <patch>  Extract all packages in the patch.")));
    QVERIFY(options.contains(QStringLiteral("  --install <patch>             Install patch file to local system.")));
    QCOMPARE(options.last(), QStringLiteral("  --keys-on-stdin               Read --patch-key and --extract-key from standard input, each "
                                            "argument ended by a NUL byte, so that no key shows on a command line."));
    // The key given on the command line says who else can read it, and points to the way that hides it.
    const QString patch_key = options.filter(QStringLiteral("  --patch-key <key>")).value(0);
    QVERIFY2(patch_key.contains(QLatin1String("Other local users can read it")) && patch_key.contains(QLatin1String("--keys-on-stdin")),
             qPrintable(patch_key));
    for (const QString &line : options) {
        QVERIFY2(line.startsWith("  --") && line.at(31) == ' ' && line.at(32) != ' ', qPrintable(line));
        QVERIFY(!line.contains("jumpout") && !line.contains("curpath"));
    }
}

namespace {

// A plugin directory holding Qt's Wayland platform, as qtwayland5 installs it.
QString fake_wayland_plugins(const QTemporaryDir &dir)
{
    const QString platforms = dir.filePath("plugins/platforms");
    QDir().mkpath(platforms);
    QFile plugin(platforms + "/libqwayland-generic.so");
    plugin.open(QIODevice::WriteOnly);
    return dir.filePath("plugins");
}

bool system_has_wayland_platform()
{
    return !QDir(QLibraryInfo::location(QLibraryInfo::PluginsPath) + "/platforms")
                .entryList({ "libqwayland-*.so" }, QDir::Files)
                .isEmpty();
}

} // namespace

void TestZePilexCommandLine::displayCheckOfTheRealEntry_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<bool>("wayland_plugin");

    // Qt picks its platform by itself, as on a user's desktop.
    const QStringList desktop { "QT_QPA_PLATFORM", "QT_PLUGIN_PATH", "QT_QPA_PLATFORM_PLUGIN_PATH" };
    QTest::newRow("X11") << desktop + QStringList { "XDG_SESSION_TYPE=x11", "DISPLAY=" + m_display, "WAYLAND_DISPLAY" } << true << false;
    QTest::newRow("Wayland with Xwayland")
        << desktop + QStringList { "XDG_SESSION_TYPE=wayland", "DISPLAY=" + m_display, "WAYLAND_DISPLAY=wayland-0" } << true << false;
    // sudo over SSH keeps a forwarded display that root cannot open: Qt would abort there.
    QTest::newRow("X11 display that does not answer")
        << desktop + QStringList { "XDG_SESSION_TYPE=x11", "DISPLAY=" + m_dead_display, "WAYLAND_DISPLAY" } << false << false;
    QTest::newRow("no session, display that does not answer")
        << desktop + QStringList { "XDG_SESSION_TYPE", "DISPLAY=" + m_dead_display, "WAYLAND_DISPLAY" } << false << false;
    QTest::newRow("Wayland only") << desktop + QStringList { "XDG_SESSION_TYPE=wayland", "DISPLAY", "WAYLAND_DISPLAY=wayland-0" }
                                  << true << true;
    if (!system_has_wayland_platform())
        QTest::newRow("Wayland only, without Qt's Wayland platform")
            << desktop + QStringList { "XDG_SESSION_TYPE=wayland", "DISPLAY", "WAYLAND_DISPLAY=wayland-0" } << false << false;
    // sudo over SSH: no session type and no display of any kind.
    QTest::newRow("none") << desktop + no_session << false << false;
}

// A start that passes the check goes on to the working-directory option, which ends it there.
void TestZePilexCommandLine::displayCheckOfTheRealEntry()
{
    QFETCH(QStringList, environment);
    QFETCH(bool, passes);
    QFETCH(bool, wayland_plugin);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (wayland_plugin)
        environment << "QT_PLUGIN_PATH=" + fake_wayland_plugins(dir);
    const Run run = runProgram({ "--install", "p.pp", "--curpath=/nonexistent-zepilex-directory" }, environment);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.contains(passes ? internal_error : no_display), qPrintable(run.err));
    QVERIFY2(!run.err.contains(passes ? no_display : internal_error), qPrintable(run.err));
}

void TestZePilexCommandLine::displayRouteChoosesThePlatform_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<bool>("wayland_plugin");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<QString>("platform");
    // The X displays that open: every one but ":9".

    QTest::newRow("X11") << QStringList { "XDG_SESSION_TYPE=x11", "DISPLAY=:0" } << false << true << "";
    QTest::newRow("X11 without DISPLAY") << QStringList { "XDG_SESSION_TYPE=x11", "WAYLAND_DISPLAY=wayland-0" } << true << false << "";
    QTest::newRow("text console") << QStringList { "XDG_SESSION_TYPE=tty", "DISPLAY=:0" } << false << false << "";
    QTest::newRow("Wayland through Xwayland") << QStringList { "XDG_SESSION_TYPE=wayland", "DISPLAY=:0", "WAYLAND_DISPLAY=wayland-0" }
                                              << true << true << "";
    QTest::newRow("Wayland only") << QStringList { "XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=wayland-0" } << true << true
                                  << "wayland";
    QTest::newRow("Wayland only, no platform for it") << QStringList { "XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=wayland-0" }
                                                      << false << false << "";
    QTest::newRow("Wayland session without displays") << QStringList { "XDG_SESSION_TYPE=wayland", "QT_QPA_PLATFORM=offscreen" }
                                                      << true << false << "";
    QTest::newRow("no session, X display") << QStringList { "DISPLAY=localhost:10.0" } << false << true << "";
    QTest::newRow("no session, nothing") << QStringList {} << true << false << "";
    QTest::newRow("platform without display server") << QStringList { "QT_QPA_PLATFORM=offscreen" } << false << true << "";
    QTest::newRow("X11 platform asked without display") << QStringList { "QT_QPA_PLATFORM=xcb" } << true << false << "";
    QTest::newRow("platform list with a way through") << QStringList { "QT_QPA_PLATFORM=wayland;xcb", "DISPLAY=:1" } << false
                                                      << true << "";
    QTest::newRow("X11, display does not answer") << QStringList { "XDG_SESSION_TYPE=x11", "DISPLAY=:9" } << true << false << "";
    QTest::newRow("no session, display does not answer") << QStringList { "DISPLAY=:9" } << false << false << "";
    QTest::newRow("Wayland, Xwayland does not answer")
        << QStringList { "XDG_SESSION_TYPE=wayland", "DISPLAY=:9", "WAYLAND_DISPLAY=wayland-0" } << true << true << "wayland";
    QTest::newRow("X11 platform asked, display does not answer") << QStringList { "QT_QPA_PLATFORM=xcb", "DISPLAY=:9" } << false
                                                                 << false << "";
}

void TestZePilexCommandLine::displayRouteChoosesThePlatform()
{
    QFETCH(QStringList, environment);
    QFETCH(bool, wayland_plugin);
    QFETCH(bool, reachable);
    QFETCH(QString, platform);
    QProcessEnvironment values;
    for (const QString &entry : environment)
        values.insert(entry.section('=', 0, 0), entry.section('=', 1));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QStringList plugins { wayland_plugin ? fake_wayland_plugins(dir) + "/platforms" : dir.path() };
    const DisplayRoute route = display_route(values, plugins, [](const QString &display) { return display != ":9"; });
    QCOMPARE(route.reachable, reachable);
    QCOMPARE(route.platform, platform);
}

void TestZePilexCommandLine::refusedRelaunchIsTold_data()
{
    QTest::addColumn<QString>("pkexec");
    QTest::addColumn<QString>("bus");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("asked");
    QTest::newRow("dialog dismissed") << "exit 126" << "none" << 126 << true;
    QTest::newRow("not authorized") << "exit 127" << "polkit" << 127 << true;
    QTest::newRow("pkexec missing") << QString() << "polkit" << 127 << false;
    QTest::newRow("no system bus") << "echo 'Error getting authority: Could not connect' >&2; exit 127" << "none" << 127
                                   << false;
    QTest::newRow("no polkit on the bus") << "exit 127" << "empty" << 127 << false;
}

// The launcher (root without --jumpout is relaunched too) whose pkexec never started the root
// instance says so, and ends with pkexec's status. pkexec's 127 is its refusal only when it
// could ask polkit at all.
void TestZePilexCommandLine::refusedRelaunchIsTold()
{
    QFETCH(QString, pkexec);
    QFETCH(QString, bus);
    QFETCH(int, status);
    QFETCH(bool, asked);
    QTemporaryDir tools;
    QVERIFY(tools.isValid());
    if (!pkexec.isEmpty())
        QVERIFY(!write_fake_tool(tools.path(), "pkexec", pkexec).isEmpty());
    const QString path = pkexec.isEmpty() ? tools.path() : tools.path() + ":" + qEnvironmentVariable("PATH");
    QString address = "unix:path=" + tools.filePath("no-bus");
    QScopedPointer<PrivateSystemBus> private_bus;
    if (bus != "none") {
        private_bus.reset(new PrivateSystemBus(tools.path(), bus == "polkit"));
        QVERIFY2(private_bus->start(), "dbus-daemon did not start");
        address = private_bus->address();
    }
    const Run run = runProgram({ "--info", "p.pp" }, { "PATH=" + path, "XDG_SESSION_TYPE=x11", "DISPLAY=:0",
                                                      "QT_QPA_PLATFORM=offscreen", "DBUS_SYSTEM_BUS_ADDRESS=" + address });
    QCOMPARE(run.exitCode, status);
    const QString told = asked ? QString("The program needs administrator rights and was not started: the authorization was "
                                         "refused or cancelled.\n")
                               : QString("The program needs administrator rights and was not started: they could not be "
                                         "requested, since pkexec or the system's authorization service (polkit) cannot be "
                                         "reached.\n");
    QVERIFY2(run.err.contains(told), qPrintable(run.err));
}

// Every user can read a process's command line: the keys reach the root instance on its
// standard input instead, and the launcher's own command line no longer shows them either.
void TestZePilexCommandLine::relaunchHandsTheKeysOverOnStandardInput()
{
    QTemporaryDir tools;
    QVERIFY(tools.isValid());
    const QString record = tools.filePath("record");
    QVERIFY(!write_fake_tool(tools.path(), "pkexec",
                             "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" + record + ".arguments'\n"
                             "cat /proc/$PPID/cmdline > '" + record + ".launcher'\n"
                             "cat > '" + record + ".input'\nexit 7")
                 .isEmpty());
    const Run run = runProgram({ "--info", "p.pp", "--patch-key", "se:cret one", "--extract-key=other secret" },
                               { "PATH=" + tools.path() + ":" + qEnvironmentVariable("PATH"), "XDG_SESSION_TYPE=x11", "DISPLAY=:0",
                                 "QT_QPA_PLATFORM=offscreen" });
    QCOMPARE(run.exitCode, 7);
    auto read = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    };
    const QByteArray arguments = read(record + ".arguments");
    const QByteArray launcher = read(record + ".launcher");
    for (const QByteArray &secret : { QByteArray("se:cret one"), QByteArray("other secret") }) {
        QVERIFY2(!arguments.contains(secret), arguments.constData());
        QVERIFY2(!launcher.contains(secret), launcher.constData());
    }
    auto arguments_of = [](const QStringList &list) {
        QByteArray bytes;
        for (const QString &argument : list)
            bytes += argument.toUtf8() + '\0';
        return bytes;
    };
    QVERIFY2(arguments.contains(arguments_of({ "--info", "p.pp", "--jumpout" })), arguments.constData());
    QVERIFY(arguments.endsWith(arguments_of({ "--keys-on-stdin" })));
    QCOMPARE(read(record + ".input"), arguments_of({ "--patch-key", "se:cret one", "--extract-key=other secret" }));
}

// Whatever writes the root instance's standard input may hand it keys, and nothing else: no
// patch to install, no path to write to.
void TestZePilexCommandLine::standardInputCarriesOnlyKeys()
{
    QByteArray input;
    for (const char *argument : { "--patch-key", "key", "--install", "/tmp/other.pp" })
        input += QByteArray(argument) + '\0';
    const Run run = runProgram({ "--keys-on-stdin", "--nogui", "--curpath=/nonexistent-zepilex-directory" },
                               { "XDG_SESSION_TYPE=tty" }, input);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.startsWith("Only key options can be read from standard input.\n"), qPrintable(run.err));
}

void TestZePilexCommandLine::workingDirectoryOption_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("entered");
    QTest::newRow("colon read as blank") << "My:Dir" << true;
    QTest::newRow("literal colon cannot be entered") << "Only:Colon" << false;
    QTest::newRow("missing directory") << "Nowhere" << false;
    QTest::newRow("empty value") << "" << false;
}

// A directory that cannot be entered ends the start with the internal error; one that can
// lets the console start run.
void TestZePilexCommandLine::workingDirectoryOption()
{
    QFETCH(QString, value);
    QFETCH(bool, entered);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir().mkpath(dir.filePath("My Dir")));
    QVERIFY(QDir().mkpath(dir.filePath("Only:Colon")));
    const QString argument = "--curpath=" + (value.isEmpty() ? QString() : dir.filePath(value));
    const Run run = runProgram({ "--nogui", argument }, { "XDG_SESSION_TYPE=tty" });
    if (!entered) {
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QString());
    }
    if (entered)
        QVERIFY2(!run.err.contains(internal_error), qPrintable(run.err));
    else
        QCOMPARE(run.err, internal_error);
}

void TestZePilexCommandLine::exitStatusIsResultModulo256_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("status");
    QTest::newRow("success") << 0 << 0;
    QTest::newRow("refusal") << 1 << 1;
    QTest::newRow("terminated task") << -254 << 2;
    QTest::newRow("minus one") << -1 << 255;
    QTest::newRow("unfinished task") << -255 << 1;
    QTest::newRow("wraps") << 300 << 44;
    QTest::newRow("256") << 256 << 0;
}

void TestZePilexCommandLine::exitStatusIsResultModulo256()
{
    QFETCH(int, result);
    QFETCH(int, status);
    QCOMPARE(process_exit_status(result), status);
}

void TestZePilexCommandLine::selfExtractorDirectory_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("directory");
    QTest::newRow("launcher's copy") << "/tmp/selfgzA1b2C3/zepilex" << "/tmp/selfgzA1b2C3";
    QTest::newRow("deeper") << "/tmp/selfgzX/bin/zepilex" << "/tmp/selfgzX";
    QTest::newRow("deleted while running") << "/tmp/selfgzX/zepilex (deleted)" << "/tmp/selfgzX";
    QTest::newRow("installed program") << "/usr/bin/zepilex" << "";
    QTest::newRow("other temporary directory") << "/tmp/other/zepilex" << "";
    QTest::newRow("case differs") << "/tmp/SelfgzX/zepilex" << "";
    QTest::newRow("file directly in tmp") << "/tmp/selfgzfile" << "";
    QTest::newRow("not under tmp") << "/opt/tmp/selfgzX/zepilex" << "";
}

void TestZePilexCommandLine::selfExtractorDirectory()
{
    QFETCH(QString, executable);
    QFETCH(QString, directory);
    QCOMPARE(selfgz_dir_of(executable), directory);
}

QTEST_GUILESS_MAIN(TestZePilexCommandLine)
#include "tst_zepilexcommandline.moc"
