#ifndef ACMONITOR_H
#define ACMONITOR_H

#include <QObject>
#include <QScopedPointer>

namespace zemo {

class ACMonitorPrivate;

// The machine's power state from UPower on the system bus. ACMonitor::instance() polls the
// AC state once a second and emits ac_changed on each change; has_battery() tells whether a
// power page is worth showing at all. Without UPower the machine counts as on AC power.
class ACMonitor : public QObject
{
    Q_OBJECT

public:
    explicit ACMonitor(QObject *parent = nullptr);
    ~ACMonitor() override;

    static ACMonitor *instance();

    bool is_on_ac_power() const;
    bool has_battery() const;

public slots:
    void request_ac_state();

signals:
    void ac_changed(bool on_ac_power);

private:
    QScopedPointer<ACMonitorPrivate> d;
};

} // namespace zemo

#endif // ACMONITOR_H
