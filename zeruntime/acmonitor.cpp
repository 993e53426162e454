#include "acmonitor.h"

#include "zedefine.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QTimer>
#include <QVariant>

namespace zemo {

namespace {

// The poll runs in the window thread: a UPower that hangs must not freeze the window for
// D-Bus's default 25 seconds on every tick.
constexpr int upower_call_timeout_ms = 1000;
constexpr int poll_interval_ms = 1000;

// Every call is a plain message rather than a QDBusInterface, whose construction would
// introspect the service synchronously without our timeout.
QDBusMessage call_system_bus(const QString &path, const QString &interface, const QString &method,
                             const QVariantList &arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(ZeDefine::instance()->upower_service(), path, interface, method);
    message.setArguments(arguments);
    return QDBusConnection::systemBus().call(message, QDBus::Block, upower_call_timeout_ms);
}

// The property's value, or an invalid variant when there is no bus, service or property.
QVariant read_property(const QString &path, const QString &interface, const QString &property)
{
    const ZeDefine *define = ZeDefine::instance();
    const QDBusMessage reply = call_system_bus(path, define->dbus_properties_interface(),
                                               define->dbus_properties_get_method(), { interface, property });
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().constFirst().value<QDBusVariant>().variant();
}

} // namespace

class ACMonitorPrivate
{
public:
    QTimer *timer = nullptr;
    bool last_state = false;
};

ACMonitor::ACMonitor(QObject *parent)
    : QObject(parent)
    , d(new ACMonitorPrivate)
{
    d->timer = new QTimer(this);
    connect(d->timer, &QTimer::timeout, this, &ACMonitor::request_ac_state);
    d->timer->start(poll_interval_ms);
}

ACMonitor::~ACMonitor() = default;

ACMonitor *ACMonitor::instance()
{
    static ACMonitor monitor;
    return &monitor;
}

bool ACMonitor::is_on_ac_power() const
{
    const ZeDefine *define = ZeDefine::instance();
    const QVariant on_battery =
        read_property(define->upower_path(), define->upower_interface(), QStringLiteral("OnBattery"));
    if (!on_battery.isValid())
        return true;
    return !on_battery.toBool();
}

bool ACMonitor::has_battery() const
{
    const ZeDefine *define = ZeDefine::instance();
    const QDBusMessage reply =
        call_system_bus(define->upower_path(), define->upower_interface(), define->upower_enumerate_devices_method());
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;

    const auto devices = qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().constFirst());
    bool present = false;
    for (const QDBusObjectPath &device : devices) {
        if (!device.path().contains(QLatin1String("battery")))
            continue;
        const QVariant is_present =
            read_property(device.path(), define->upower_device_interface(), define->upower_is_present_property());
        if (is_present.isValid() && is_present.toBool())
            present = true;
    }
    return present;
}

void ACMonitor::request_ac_state()
{
    const bool state = is_on_ac_power();
    if (state == d->last_state)
        return;
    d->last_state = state;
    emit ac_changed(state);
}

} // namespace zemo
