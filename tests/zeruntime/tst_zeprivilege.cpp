#include "zeprivilege.h"

#include "support/zechildprocesses.h"
#include "support/zefaketool.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <unistd.h>

using namespace zemo;

namespace {

// Sets or (for a null value) unsets environment variables for one scope.
class EnvironmentScope
{
public:
    explicit EnvironmentScope(const QHash<QByteArray, QByteArray> &values)
    {
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            m_saved.insert(it.key(), qEnvironmentVariableIsSet(it.key().constData()) ? qgetenv(it.key().constData()) : QByteArray());
            set(it.key(), it.value());
        }
    }
    ~EnvironmentScope()
    {
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it)
            set(it.key(), it.value());
    }

private:
    static void set(const QByteArray &name, const QByteArray &value)
    {
        if (value.isNull())
            qunsetenv(name.constData());
        else
            qputenv(name.constData(), value);
    }
    QHash<QByteArray, QByteArray> m_saved;
};

const char *const probe_variable = "ZE_PRIVILEGE_PROBE";

QStringList session_names()
{
    return { "DISPLAY", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP", "XAUTHORITY", "QT_QPA_PLATFORMTHEME",
             "LANGUAGE", "GDM_LANG", "LANG", "GTK_IM_MODULE", "XMODIFIERS", "QT_IM_MODULE" };
}

// Makes the directory one that every user may use, holding a link to sudo, for stand-in
// viewers; with it alone on PATH the machine's own viewers stay out of the way. False when
// sudo is not installed.
bool make_viewer_directory(const QTemporaryDir &dir)
{
    const QString sudo = QStandardPaths::findExecutable("sudo");
    return !sudo.isEmpty() && QFile::setPermissions(dir.path(), QFile::Permissions(0x7777))
           && QFile::link(sudo, dir.filePath("sudo"));
}

} // namespace

class TestZePrivilege : public QObject
{
    Q_OBJECT

private slots:
    void relaunchVectorFollowsTheTable_data();
    void relaunchVectorFollowsTheTable();
    void relaunchHandsEveryElementToPkexecUnchanged();
    void relaunchWithoutPkexecFails();
    void invokingUserPrefersPkexecUid_data();
    void invokingUserPrefersPkexecUid();
    void runAsInvokingUserRunsAsThatUser();
    void runAsInvokingUserRefusesRootAndUnknown_data();
    void runAsInvokingUserRefusesRootAndUnknown();
    void openAsInvokingUserPicksTheFirstViewer_data();
    void openAsInvokingUserPicksTheFirstViewer();
    void openAsInvokingUserTellsWhyNot_data();
    void openAsInvokingUserTellsWhyNot();
    void identityOfThisProcess();
    void parentIsSameProgram();
    void signalProcess();
};

void TestZePrivilege::relaunchVectorFollowsTheTable_data()
{
    QTest::addColumn<bool>("set");
    QTest::addColumn<QByteArray>("wayland");
    QTest::addColumn<QByteArray>("runtime");
    QTest::addColumn<QString>("socket");
    QTest::newRow("all set") << true << QByteArray("wayland-0") << QByteArray("/run/user/1000") << "/run/user/1000/wayland-0";
    QTest::newRow("none set") << false << QByteArray() << QByteArray() << "";
    QTest::newRow("socket given by its path") << true << QByteArray("/run/user/1000/wayland-1") << QByteArray("/elsewhere")
                                              << "/run/user/1000/wayland-1";
    QTest::newRow("socket without runtime directory") << true << QByteArray("wayland-0") << QByteArray() << "wayland-0";
}

void TestZePrivilege::relaunchVectorFollowsTheTable()
{
    QFETCH(bool, set);
    QFETCH(QByteArray, wayland);
    QFETCH(QByteArray, runtime);
    QFETCH(QString, socket);
    QHash<QByteArray, QByteArray> values;
    for (const QString &name : session_names())
        values.insert(name.toLatin1(), set ? (name == "DISPLAY" ? QByteArray(":0") : "v-" + name.toLatin1()) : QByteArray());
    values.insert("HOME", "/home/someone");
    values.insert("WAYLAND_DISPLAY", wayland);
    values.insert("XDG_RUNTIME_DIR", runtime);
    const EnvironmentScope scope(values);

    const auto value = [set](const char *name) { return set ? QStringLiteral("v-%1").arg(name) : QString(); };
    const QStringList expected {
        "env",
        set ? "DISPLAY=:0" : "DISPLAY=",
        "XDG_SESSION_TYPE=" + value("XDG_SESSION_TYPE"),
        "XDG_CURRENT_DESKTOP=" + value("XDG_CURRENT_DESKTOP"),
        "XAUTHORITY=" + value("XAUTHORITY"),
        "QT_QPA_PLATFORMTHEME=" + value("QT_QPA_PLATFORMTHEME"),
        QStringLiteral("SUDO_GID=%1").arg(getgid()),
        QStringLiteral("SUDO_UID=%1").arg(geteuid()),
        "SUDO_USER=" + current_user_name(),
        "LANGUAGE=" + value("LANGUAGE"),
        "GDM_LANG=" + value("GDM_LANG"),
        "LANG=" + value("LANG"),
        "GTK_IM_MODULE=" + value("GTK_IM_MODULE"),
        "XMODIFIERS=" + value("XMODIFIERS"),
        "QT_IM_MODULE=" + value("QT_IM_MODULE"),
        // The runtime directory itself stays behind: root would write its files into the user's.
        "WAYLAND_DISPLAY=" + socket,
        "/opt/My App/zepilex",
        "--install",
        "a b",
    };
    QCOMPARE(pkexec_relaunch_arguments("/opt/My App/zepilex", { "--install", "a b" }), expected);
}

void TestZePrivilege::relaunchHandsEveryElementToPkexecUnchanged()
{
    QTemporaryDir tools;
    QVERIFY(tools.isValid());
    const QString record = tools.filePath("argv");
    QFile pkexec(tools.filePath("pkexec"));
    QVERIFY(pkexec.open(QIODevice::WriteOnly));
    pkexec.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$ZE_RECORD\"\nexit 7\n");
    pkexec.close();
    QVERIFY(pkexec.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    const EnvironmentScope scope({ { "PATH", QFile::encodeName(tools.path()) + ":" + qgetenv("PATH") },
                                   { "ZE_RECORD", QFile::encodeName(record) } });
    const QString program = QStringLiteral("/tmp/selfgz a'b/zepilex");
    const QStringList arguments { "--install", "My \"Patch\" $HOME `id` ; x", "", "--curpath=/home/u/My:Dir" };
    QCOMPARE(relaunch_with_pkexec(program, arguments, false), 7);

    QFile recorded(record);
    QVERIFY(recorded.open(QIODevice::ReadOnly));
    QList<QByteArray> elements = recorded.readAll().split('\0');
    QCOMPARE(elements.takeLast(), QByteArray());
    QStringList received;
    for (const QByteArray &element : elements)
        received.append(QString::fromUtf8(element));
    QCOMPARE(received, pkexec_relaunch_arguments(program, arguments));

    QVERIFY(QFile::remove(record));
    QCOMPARE(relaunch_with_pkexec(program, arguments, true), 1);
    QTRY_VERIFY(QFileInfo(record).size() > 0);
}

void TestZePrivilege::relaunchWithoutPkexecFails()
{
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    const EnvironmentScope scope({ { "PATH", QFile::encodeName(empty.path()) } });
    QCOMPARE(relaunch_with_pkexec("/bin/true", {}, false), not_started_status);
    QCOMPARE(relaunch_with_pkexec("/bin/true", {}, true), 0);
}

void TestZePrivilege::invokingUserPrefersPkexecUid_data()
{
    QTest::addColumn<QByteArray>("pkexecUid");
    QTest::addColumn<QByteArray>("sudoUser");
    QTest::addColumn<bool>("known");
    QTest::addColumn<QString>("name");
    QTest::newRow("pkexec uid over sudo user") << QByteArray("65534") << QByteArray("root") << true << "nobody";
    QTest::newRow("sudo user without pkexec") << QByteArray() << QByteArray("nobody") << true << "nobody";
    QTest::newRow("unknown pkexec uid, no fallback") << QByteArray("3999999") << QByteArray("nobody") << false << "";
    QTest::newRow("malformed pkexec uid") << QByteArray("12ab") << QByteArray("nobody") << false << "";
    QTest::newRow("unknown sudo user") << QByteArray() << QByteArray("zepilex-nobody-here") << false << "";
    QTest::newRow("neither") << QByteArray() << QByteArray() << false << "";
    QTest::newRow("root through pkexec") << QByteArray("0") << QByteArray() << true << "root";
}

void TestZePrivilege::invokingUserPrefersPkexecUid()
{
    QFETCH(QByteArray, pkexecUid);
    QFETCH(QByteArray, sudoUser);
    const EnvironmentScope scope({ { "PKEXEC_UID", pkexecUid }, { "SUDO_USER", sudoUser } });
    const InvokingUser user = invoking_user();
    QFETCH(bool, known);
    QCOMPARE(user.known, known);
    QFETCH(QString, name);
    QCOMPARE(user.name, name);
    if (user.name == "nobody") {
        QCOMPARE(user.uid, 65534u);
        QCOMPARE(user.gid, 65534u);
        QCOMPARE(user.home, QStringLiteral("/nonexistent"));
    }
}

void TestZePrivilege::runAsInvokingUserRunsAsThatUser()
{
    if (QStandardPaths::findExecutable("sudo").isEmpty())
        QSKIP("sudo is not installed");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QFile::setPermissions(dir.path(), QFile::Permissions(0x7777)));
    const QString out = dir.filePath("who");
    const EnvironmentScope scope({ { "PKEXEC_UID", "65534" }, { "SUDO_USER", "root" } });
    QCOMPARE(run_as_invoking_user("/bin/sh", { "-c", "id -un > \"$0\"", out }, false), 0);
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().trimmed(), QByteArray("nobody"));
    QCOMPARE(run_as_invoking_user("/bin/sh", { "-c", "exit 3" }, false), 3);
}

void TestZePrivilege::runAsInvokingUserRefusesRootAndUnknown_data()
{
    QTest::addColumn<QByteArray>("pkexecUid");
    QTest::newRow("root") << QByteArray("0");
    QTest::newRow("unknown") << QByteArray("3999999");
}

void TestZePrivilege::runAsInvokingUserRefusesRootAndUnknown()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString marker = dir.filePath("ran");
    QFETCH(QByteArray, pkexecUid);
    const EnvironmentScope scope({ { "PKEXEC_UID", pkexecUid }, { "SUDO_USER", "nobody" } });
    QCOMPARE(run_as_invoking_user("/usr/bin/touch", { marker }, false), not_started_status);
    // Detached, 0 says that nothing was started: nothing can touch the marker later.
    QCOMPARE(run_as_invoking_user("/usr/bin/touch", { marker }, true), 0);
    QVERIFY(!QFile::exists(marker));
}

void TestZePrivilege::openAsInvokingUserPicksTheFirstViewer_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("gvfs-open first") << QStringList { "gvfs-open", "gio", "xdg-open" } << "gvfs-open %1";
    QTest::newRow("then gio open") << QStringList { "gio", "xdg-open" } << "gio open %1";
    QTest::newRow("then xdg-open") << QStringList { "xdg-open" } << "xdg-open %1";
    QTest::newRow("no viewer") << QStringList() << QString();
}

void TestZePrivilege::openAsInvokingUserPicksTheFirstViewer()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (!make_viewer_directory(dir))
        QSKIP("sudo is not installed");
    const QString record = dir.filePath("record");
    for (const QString &viewer : installed)
        QVERIFY(!write_fake_tool(dir.path(), viewer, "echo \"$(id -un) $(basename \"$0\") $*\" >> " + record).isEmpty());
    const EnvironmentScope scope({ { "PKEXEC_UID", "65534" }, { "PATH", QFile::encodeName(dir.path()) } });
    // A file named like an option reaches the viewer as an absolute path.
    const QString file = QStringLiteral("-report.html");
    const QString absolute = QDir::current().absoluteFilePath(file);
    bool failed = false;
    const ViewerStart start = open_as_invoking_user(file, [&failed](const QString &, int) { failed = true; });
    QCOMPARE(int(start), int(expected.isEmpty() ? ViewerStart::NoViewer : ViewerStart::Started));
    // The viewer, if one was started, has ended and this process has heard of it.
    QTRY_VERIFY(!child_process_names().contains("sudo"));
    QVERIFY(!failed);
    if (expected.isEmpty())
        QVERIFY(!QFile::exists(record));
    else
        QCOMPARE(read_lines(record), QStringList { "nobody " + expected.arg(absolute) });
}

void TestZePrivilege::openAsInvokingUserTellsWhyNot_data()
{
    QTest::addColumn<QByteArray>("pkexecUid");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("status");
    QTest::newRow("root start without a desktop user") << QByteArray("0") << int(ViewerStart::NoInvokingUser) << "" << 0;
    QTest::newRow("viewer fails") << QByteArray("65534") << int(ViewerStart::Started) << "cannot open it" << 4;
}

// A viewer is installed, yet the file is not shown: the caller learns why, at once or once
// the viewer has ended.
void TestZePrivilege::openAsInvokingUserTellsWhyNot()
{
    QFETCH(QByteArray, pkexecUid);
    QFETCH(int, start);
    QFETCH(QString, error);
    QFETCH(int, status);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (!make_viewer_directory(dir))
        QSKIP("sudo is not installed");
    const QString record = dir.filePath("record");
    QVERIFY(!write_fake_tool(dir.path(), "gio", "echo ran >> " + record + "\necho 'cannot open it' >&2\nexit 4").isEmpty());
    const EnvironmentScope scope({ { "PKEXEC_UID", pkexecUid }, { "SUDO_USER", "nobody" }, { "PATH", QFile::encodeName(dir.path()) } });

    bool called = false;
    QString reported;
    int reported_status = 0;
    QCOMPARE(int(open_as_invoking_user("report.html", [&](const QString &text, int code) {
                 called = true;
                 reported = text;
                 reported_status = code;
             })),
             start);
    if (start == int(ViewerStart::NoInvokingUser)) {
        QTRY_VERIFY(!child_process_names().contains("sudo"));
        QVERIFY(!called);
        QVERIFY(!QFile::exists(record));
        return;
    }
    QTRY_VERIFY(called);
    QCOMPARE(reported, error);
    QCOMPARE(reported_status, status);
    QCOMPARE(read_lines(record), QStringList { "ran" });
}

void TestZePrivilege::identityOfThisProcess()
{
    QCOMPARE(current_user_name(), user_name_of(geteuid()));
    QVERIFY(!current_user_name().isEmpty());
    QCOMPARE(user_name_of(3999999), QString());
    QCOMPARE(executable_path(), QCoreApplication::applicationFilePath());
    QCOMPARE(parent_pid(), int(getppid()));
    QCOMPARE(run_program("/bin/sh", { "-c", "exit 5" }, false), 5);
    QCOMPARE(run_program("/nonexistent/program", {}, false), not_started_status);
}

void TestZePrivilege::parentIsSameProgram()
{
    const auto probe = [](const QString &program, const QStringList &arguments) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(probe_variable, "1");
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        process.waitForFinished();
        return process.readAllStandardOutput();
    };
    const QString self = QCoreApplication::applicationFilePath();
    QCOMPARE(probe(self, {}), QByteArray("same"));
    // "; true" keeps bash from replacing itself with the probe.
    QCOMPARE(probe("bash", { "-c", "\"$0\"; true", self }), QByteArray("other"));
}

void TestZePrivilege::signalProcess()
{
    QProcess sleeper;
    sleeper.start("sleep", { "30" });
    QVERIFY(sleeper.waitForStarted());
    const int pid = int(sleeper.processId());
    QVERIFY(signal_process(pid, 0));
    QVERIFY(signal_process(pid, SIGTERM));
    QVERIFY(sleeper.waitForFinished());
    QVERIFY(!signal_process(pid, 0));
    QVERIFY(!signal_process(0, 0));
    QVERIFY(!signal_process(-1, 0));
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet(probe_variable)) {
        std::fputs(parent_is_same_program() ? "same" : "other", stdout);
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestZePrivilege test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zeprivilege.moc"
