#include "support/scriptedtask.h"
#include "support/zetimerwait.h"
#include "zeruntime.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QSemaphore>
#include <QtTest>

#include <atomic>

using zemo::ZeRuntime;

// Stands in for the desktop's session manager on a private bus and counts the activity calls.
class FakeSessionManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.SessionManager")

public:
    std::atomic<int> calls{0};

public slots:
    void simulateUserActivity() { ++calls; }
    int callCount() const { return calls; }
};

namespace {

// The activity calls the fake has had, once every call this program sent before has reached
// it: the bus keeps the messages of one connection in order, and the fake answers in turn.
int delivered_calls()
{
    const QDBusMessage reply = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
        QStringLiteral("org.gnome.SessionManager"), QStringLiteral("/org/gnome/SessionManager"),
        QStringLiteral("org.gnome.SessionManager"), QStringLiteral("callCount")));
    return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).toInt() : -1;
}

}

class TestZeRuntimeActivity : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void sessionIsKeptActiveExactlyWhileATaskRuns();

private:
    QProcess m_bus;
    QThread m_service_thread;
    FakeSessionManager *m_manager = nullptr;
};

void TestZeRuntimeActivity::initTestCase()
{
    m_bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    QVERIFY(m_bus.waitForStarted(10000));
    QVERIFY(m_bus.waitForReadyRead(10000));
    const QByteArray address = m_bus.readLine().trimmed();
    QVERIFY(!address.isEmpty());
    // The runtime reaches the session bus through this variable; it does not exist before
    // this point in this program.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);

    // The fake answers in a thread of its own: the runtime's calls come from the main thread.
    m_manager = new FakeSessionManager;
    m_manager->moveToThread(&m_service_thread);
    m_service_thread.start();
    QDBusConnection service = QDBusConnection::connectToBus(QString::fromUtf8(address), QStringLiteral("fake-session-manager"));
    QVERIFY(service.isConnected());
    QVERIFY(service.registerObject(QStringLiteral("/org/gnome/SessionManager"), m_manager, QDBusConnection::ExportAllSlots));
    QVERIFY(service.registerService(QStringLiteral("org.gnome.SessionManager")));
}

void TestZeRuntimeActivity::cleanupTestCase()
{
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-session-manager"));
    m_service_thread.quit();
    m_service_thread.wait();
    delete m_manager;
    m_bus.kill();
    m_bus.waitForFinished();
}

void TestZeRuntimeActivity::sessionIsKeptActiveExactlyWhileATaskRuns()
{
    ZeRuntime::instance();
    // Longer than the keeper's second: were it ticking without a task, a call would be sent.
    QVERIFY(timers_due_have_fired(1500));
    QCOMPARE(delivered_calls(), 0);

    QSemaphore release;
    ScriptedTask task(QStringLiteral("Long"), [&release](ScriptedTask &) { release.acquire(); });
    task.start();
    QTRY_VERIFY_WITH_TIMEOUT(m_manager->calls.load() >= 2, 10000);
    release.release();
    QVERIFY(task.wait(20000));

    // The keeper hears of the end through the event loop; the calls sent until then count.
    QVERIFY(timers_due_have_fired(0));
    const int after_end = delivered_calls();
    QVERIFY(after_end >= 2);
    QVERIFY(timers_due_have_fired(2200));
    QCOMPARE(delivered_calls(), after_end);
}

QTEST_GUILESS_MAIN(TestZeRuntimeActivity)
#include "tst_zeruntime_activity.moc"
