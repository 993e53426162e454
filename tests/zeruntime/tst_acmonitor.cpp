#include "acmonitor.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using zemo::ACMonitor;

namespace
{
const QString upower = QStringLiteral("org.freedesktop.UPower");
const QString upower_path = QStringLiteral("/org/freedesktop/UPower");
const QString mock_interface = QStringLiteral("org.freedesktop.DBus.Mock");
}

// Runs the monitor against python3-dbusmock's UPower on a private bus that stands in for the
// system bus, so the host's own power state never leaks into the results.
class TestACMonitor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void withoutUPowerCountsAsACWithoutBattery();
    void batteryPresence_data();
    void batteryPresence();
    void announcesEachLinePowerChangeOnce();
    void hungUPowerDoesNotBlockTheCaller();

private:
    void start_mock();
    void stop_mock();
    QDBusMessage mock_call(const QString &method, const QVariantList &arguments);
    void set_on_battery(bool on_battery);

    QTemporaryDir bus_dir;
    QProcess bus;
    QProcess mock;
    QStringList devices;
};

void TestACMonitor::initTestCase()
{
    QProcess probe;
    probe.start("/usr/bin/python3", { "-c", "import dbusmock" });
    if (!probe.waitForFinished(-1) || probe.exitCode() != 0)
        QSKIP("python3-dbusmock is not installed (scripts/install-deps.sh installs it)");

    QVERIFY(bus_dir.isValid());
    bus.start("dbus-daemon", { "--session", "--nofork", "--print-address=1", "--nopidfile",
                               "--address=unix:path=" + bus_dir.filePath("system_bus_socket") });
    QVERIFY(bus.waitForStarted());
    while (!bus.canReadLine())
        QVERIFY(bus.waitForReadyRead(10000));
    const QByteArray address = bus.readLine().trimmed();
    QVERIFY(!address.isEmpty());
    // Must be set before the first use of the system bus connection in this process.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", address);
    QVERIFY(QDBusConnection::systemBus().isConnected());
}

void TestACMonitor::cleanupTestCase()
{
    stop_mock();
    if (bus.state() != QProcess::NotRunning) {
        bus.kill();
        bus.waitForFinished(-1);
    }
}

void TestACMonitor::start_mock()
{
    if (mock.state() != QProcess::NotRunning)
        return;
    devices.clear();
    mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    mock.start("/usr/bin/python3", { "-m", "dbusmock", "--template", "upower", "-p", "{\"OnBattery\": true}" });
    QVERIFY(mock.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QDBusConnection::systemBus().interface()->isServiceRegistered(upower), 15000);
}

void TestACMonitor::stop_mock()
{
    if (mock.state() == QProcess::NotRunning)
        return;
    mock.kill();
    mock.waitForFinished(-1);
    QTRY_VERIFY(!QDBusConnection::systemBus().interface()->isServiceRegistered(upower));
}

QDBusMessage TestACMonitor::mock_call(const QString &method, const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(upower, upower_path, mock_interface, method);
    message.setArguments(arguments);
    return QDBusConnection::systemBus().call(message);
}

void TestACMonitor::set_on_battery(bool on_battery)
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(upower, upower_path, "org.freedesktop.DBus.Properties", "Set");
    message.setArguments({ upower, "OnBattery", QVariant::fromValue(QDBusVariant(on_battery)) });
    QCOMPARE(QDBusConnection::systemBus().call(message).type(), QDBusMessage::ReplyMessage);
}

void TestACMonitor::withoutUPowerCountsAsACWithoutBattery()
{
    stop_mock();
    ACMonitor monitor;
    QVERIFY(monitor.is_on_ac_power());
    QVERIFY(!monitor.has_battery());
}

void TestACMonitor::batteryPresence_data()
{
    // Each device is "kind:name", kind one of ac, battery (present) or absent (IsPresent false).
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<bool>("has_battery");

    QTest::newRow("no devices") << QStringList() << false;
    QTest::newRow("line power only") << QStringList { "ac:line_power_AC" } << false;
    QTest::newRow("battery slot without a battery") << QStringList { "absent:battery_BAT0" } << false;
    QTest::newRow("two batteries, one present")
        << QStringList { "absent:battery_BAT0", "battery:battery_BAT1", "ac:line_power_AC" } << true;
    QTest::newRow("present battery on a path not naming a battery") << QStringList { "battery:BAT9" } << false;
}

void TestACMonitor::batteryPresence()
{
    QFETCH(QStringList, setup);
    start_mock();
    for (const QString &path : qAsConst(devices))
        mock_call("RemoveDevice", { QVariant::fromValue(QDBusObjectPath(path)) });
    devices.clear();

    for (const QString &entry : setup) {
        const QString kind = entry.section(':', 0, 0);
        const QString name = entry.section(':', 1);
        const QDBusMessage reply = kind == "ac"
            ? mock_call("AddAC", { name, "Mock AC" })
            : mock_call("AddChargingBattery", { name, "Mock Battery", 50.0, qlonglong(600) });
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        const QString path = reply.arguments().constFirst().toString();
        devices << path;
        if (kind == "absent") {
            const QVariantMap properties { { "IsPresent", false } };
            QCOMPARE(mock_call("SetDeviceProperties", { QVariant::fromValue(QDBusObjectPath(path)), properties }).type(),
                     QDBusMessage::ReplyMessage);
        }
    }

    ACMonitor monitor;
    QTEST(monitor.has_battery(), "has_battery");
}

void TestACMonitor::announcesEachLinePowerChangeOnce()
{
    start_mock();
    set_on_battery(true);
    ACMonitor monitor;
    QSignalSpy spy(&monitor, &ACMonitor::ac_changed);
    // Counted after the monitor's own handling of each tick.
    QSignalSpy ticks(monitor.findChild<QTimer *>(), &QTimer::timeout);
    QVERIFY(ticks.isValid());
    QVERIFY(!monitor.is_on_ac_power());
    // On battery from the start: the state starts as "not on AC", so the first ticks are quiet.
    QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 1, 20000);
    QCOMPARE(spy.count(), 0);

    set_on_battery(false);
    QVERIFY(monitor.is_on_ac_power());
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 20000);
    QCOMPARE(spy.at(0).at(0).toBool(), true);
    ticks.clear();
    QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 2, 20000);
    QCOMPARE(spy.count(), 1);

    set_on_battery(true);
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, 20000);
    QCOMPARE(spy.at(1).at(0).toBool(), false);
}

void TestACMonitor::hungUPowerDoesNotBlockTheCaller()
{
    start_mock();
    set_on_battery(true);
    // Replace the device listing by one that keeps the single-threaded service busy.
    QCOMPARE(mock_call("AddMethod", { upower, "EnumerateDevices", "", "ao", "import time; time.sleep(4); ret = []" })
                 .type(),
             QDBusMessage::ReplyMessage);

    ACMonitor monitor;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!monitor.has_battery());
    // The service is still asleep: the property read fails too, and the installation is not held back.
    QVERIFY(monitor.is_on_ac_power());
    QVERIFY2(clock.elapsed() < 3500, qPrintable(QString::number(clock.elapsed())));
    stop_mock();
}

QTEST_GUILESS_MAIN(TestACMonitor)
#include "tst_acmonitor.moc"
