#include "model/aptrepositoryentry.h"
#include "support/scriptedtask.h"
#include "zedefine.h"
#include "zeruntime.h"
#include "zetaskprocess.h"

#include <QCursor>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMetaType>
#include <QProcess>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using zemo::ZeMetaType;
using zemo::ZeRuntime;
using zemo::ZeTask;

namespace {

// Set in a copy of this program that leaves main while a task runs a long command; the task
// writes the named file once it has seen the interruption and its command has ended.
const char *const exit_marker_variable = "ZE_TEST_EXIT_MARKER";

int exit_while_a_task_runs()
{
    const QString marker = qEnvironmentVariable(exit_marker_variable);
    const QString started = marker + QStringLiteral(".started");
    auto *task = new ScriptedTask(QStringLiteral("InstallPatch"), [marker, started](ScriptedTask &self) {
        zemo::ZeTaskProcess process(&self);
        const int status = process.run(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("touch \"$1\"; exec sleep 60"),
                                                               QStringLiteral("sh"), started},
                                       zemo::ZeTaskProcess::inherited_environment());
        QFile file(marker);
        if (self.is_interruption_requested() && file.open(QIODevice::WriteOnly))
            file.write(QByteArray::number(status));
    });
    task->start();
    // main is left once the command runs.
    const QDeadlineTimer deadline(20000);
    while (!QFileInfo::exists(started) && !deadline.hasExpired())
        QThread::msleep(10);
    return 0;
}

void touch(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot create %s", qPrintable(path));
}

}

class TestZeRuntime : public QObject
{
    Q_OBJECT

private slots:
    void sharedTypesAreKnownByTheirShortNames();
    void sharedTypesAreKnownByTheirQualifiedNames();
    void repositoryEntriesStreamByName();
    void taskIsDeclaredOnce();
    void runningTaskIsRegisteredUntilItsThreadEnds();
    void logPrintingAppliesToListedTasksAtConstruction();
    void temporaryResourcesAreRemoved();
    void exitStopsRunningTasksBeforeLeaving();
    void cursorIsNudgedBackAndForthWithoutASessionManager();
};

void TestZeRuntime::sharedTypesAreKnownByTheirShortNames()
{
    ZeRuntime::instance();
    for (const char *name : {"ZeTaskLog", "zemo::ZeTaskLog", "ZePackageData", "ZePatchData", "ZeHistoryUnitData", "ZeHistoryMimeData", "AppComponentInfo", "InstallFlow", "LogLevel", "PackagePlatforms", "ZeTaskLogPrintingPipeType", "AptComponent"})
        QVERIFY2(QMetaType::type(name) != QMetaType::UnknownType, name);
    QCOMPARE(QMetaType::type("InstallFlow"), qMetaTypeId<ZeMetaType::InstallFlow>());
}

void TestZeRuntime::sharedTypesAreKnownByTheirQualifiedNames()
{
    ZeRuntime::instance();
    for (const char *name : {"AptRepositoryEntry", "AptRepositoryEntryList", "AppComponentInfo", "AppCompanyLinkInfo", "ZeTaskLog",
                             "ZePackageData", "ZeHistoryUnitData", "ZeHistoryMimeData", "ZePatchFreeData", "ZePatchData"}) {
        const int id = QMetaType::type(name);
        QVERIFY2(id != QMetaType::UnknownType, name);
        QVERIFY2(QMetaType::type(QByteArray("zemo::") + name) == id, name);
    }
    const int adaptor = QMetaType::type("zemo::ZePlatformAdaptor*");
    QVERIFY(adaptor != QMetaType::UnknownType);
    QCOMPARE(QMetaType::metaObjectForType(adaptor)->className(), "zemo::ZePlatformAdaptor");
}

// The stream form: the URL, the component flags as a 32-bit integer; a list, its 32-bit count
// and then each entry.
void TestZeRuntime::repositoryEntriesStreamByName()
{
    ZeRuntime::instance();
    const zemo::AptRepositoryEntry main{QUrl(QStringLiteral("http://deb.example.org/debian")), 0b1001};
    const zemo::AptRepositoryEntryList entries{main, {QUrl(QStringLiteral("file:///srv/mirror")), 0b0100}};

    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        QVERIFY(QMetaType::save(out, QMetaType::type("AptRepositoryEntryList"), &entries));
    }
    QDataStream count_in(bytes);
    quint32 count = 0;
    QUrl first_url;
    qint32 first_components = 0;
    count_in >> count >> first_url >> first_components;
    QCOMPARE(count, 2u);
    QCOMPARE(first_url, main.url);
    QCOMPARE(first_components, 0b1001);

    zemo::AptRepositoryEntryList read;
    QDataStream in(bytes);
    QVERIFY(QMetaType::load(in, QMetaType::type("zemo::AptRepositoryEntryList"), &read));
    QCOMPARE(read, entries);

    QByteArray variant_bytes;
    QDataStream variant_out(&variant_bytes, QIODevice::WriteOnly);
    variant_out << QVariant::fromValue(main);
    QDataStream variant_in(variant_bytes);
    QVariant variant;
    variant_in >> variant;
    QCOMPARE(variant.value<zemo::AptRepositoryEntry>(), main);
}

void TestZeRuntime::taskIsDeclaredOnce()
{
    ZeRuntime *runtime = ZeRuntime::instance();
    ScriptedTask task(QStringLiteral("Declared"));
    QSignalSpy declared(runtime, &ZeRuntime::task_declared);
    QVERIFY(runtime->declare_task(&task));
    QVERIFY(!runtime->declare_task(&task));
    QCOMPARE(declared.count(), 1);
    QVERIFY(runtime->withdraw_task(&task));
    QVERIFY(!runtime->withdraw_task(&task));
    QVERIFY(!runtime->declare_task(nullptr));
    QVERIFY(!runtime->withdraw_task(nullptr));
}

void TestZeRuntime::runningTaskIsRegisteredUntilItsThreadEnds()
{
    ZeRuntime *runtime = ZeRuntime::instance();
    QSemaphore running;
    QSemaphore release;
    ScriptedTask task(QStringLiteral("Registered"), [&](ScriptedTask &) {
        running.release();
        release.acquire();
    });
    task.start();
    QVERIFY(running.tryAcquire(1, 20000));
    QVERIFY(runtime->tasks().contains(&task));
    release.release();
    QVERIFY(task.wait(20000));
    QVERIFY(!runtime->tasks().contains(&task));
}

void TestZeRuntime::logPrintingAppliesToListedTasksAtConstruction()
{
    ZeRuntime *runtime = ZeRuntime::instance();
    runtime->set_log_printing_tasks({QStringLiteral("InstallPatch")});
    runtime->set_log_printing(ZeMetaType::TLPPT_LogFile | ZeMetaType::TLPPT_StandardOutput);
    ScriptedTask install(QStringLiteral("InstallPatch"));
    ScriptedTask load(QStringLiteral("LoadPatch"));
    runtime->set_log_printing(ZeMetaType::TLPPT_LogFile);
    QCOMPARE(install.log_printing(), 3);
    QCOMPARE(load.log_printing(), 0);
    runtime->set_log_printing_tasks({});
    runtime->set_log_printing(0);
}

void TestZeRuntime::temporaryResourcesAreRemoved()
{
    ZeRuntime *runtime = ZeRuntime::instance();
    QTemporaryDir base;
    const QString file = base.filePath(QStringLiteral("script.sh"));
    const QString tree = base.filePath(QStringLiteral("tree"));
    const QString retyped = base.filePath(QStringLiteral("retyped"));
    const QString inside = tree + QStringLiteral("/inner.txt");
    const QString kept = base.filePath(QStringLiteral("kept.txt"));
    touch(file);
    QVERIFY(QDir().mkpath(tree + QStringLiteral("/sub")));
    touch(inside);
    QVERIFY(QDir().mkpath(retyped + QStringLiteral("/sub")));
    touch(kept);

    runtime->declare_temporary_resource(file, ZeMetaType::TRT_FILE);
    runtime->declare_temporary_resource(tree, ZeMetaType::TRT_DIR);
    runtime->declare_temporary_resource(inside, ZeMetaType::TRT_FILE);
    runtime->declare_temporary_resource(retyped, ZeMetaType::TRT_FILE);
    runtime->declare_temporary_resource(retyped, ZeMetaType::TRT_DIR);
    runtime->declare_temporary_resource(kept, ZeMetaType::TRT_FILE);
    runtime->withdraw_temporary_resource(kept);
    runtime->withdraw_temporary_resource(base.filePath(QStringLiteral("never-declared")));
    runtime->clean_temporary_resources();

    QVERIFY(!QFile::exists(file));
    QVERIFY(!QFile::exists(tree));
    QVERIFY(!QFile::exists(retyped));
    QVERIFY(QFile::exists(kept));
    for (const QString &path : {file, tree, inside, retyped})
        runtime->withdraw_temporary_resource(path);
}

void TestZeRuntime::exitStopsRunningTasksBeforeLeaving()
{
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("stopped"));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(exit_marker_variable), marker);
    child.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForFinished(30000));
    QVERIFY(clock.elapsed() < 20000);
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QFile file(marker);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().toInt(), int(zemo::ZeTaskProcess::crashed));
}

// Without a session manager a resting pointer moves one pixel on every second tick, back and
// forth, so it never drifts; the very first tick already moves a pointer resting at 0,0.
void TestZeRuntime::cursorIsNudgedBackAndForthWithoutASessionManager()
{
    ZeRuntime *runtime = ZeRuntime::instance();
    const auto tick = [runtime] {
        QMetaObject::invokeMethod(runtime, "simulate_user_activity", Qt::DirectConnection);
        return QCursor::pos();
    };
    QCursor::setPos(0, 0);
    if (QCursor::pos() != QPoint(0, 0))
        QSKIP("this platform cannot place the pointer");
    QCOMPARE(tick(), QPoint(1, 1));
    QCOMPARE(tick(), QPoint(1, 1));
    QCOMPARE(tick(), QPoint(0, 0));

    // A pointer the user moved is left alone for a tick.
    QCursor::setPos(200, 100);
    const QList<QPoint> expected {QPoint(200, 100), QPoint(201, 101), QPoint(201, 101), QPoint(200, 100)};
    for (const QPoint &position : expected)
        QCOMPARE(tick(), position);
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet(exit_marker_variable)) {
        QCoreApplication application(argc, argv);
        return exit_while_a_task_runs();
    }
    QTemporaryDir private_temp;
    qputenv("TMPDIR", QFile::encodeName(private_temp.path()));
    // No session bus, so the activity keeper falls back to the pointer.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zepilex-test-bus");
    QGuiApplication application(argc, argv);
    TestZeRuntime test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zeruntime.moc"
