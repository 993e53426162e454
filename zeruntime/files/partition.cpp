#include "partition.h"

#include "zedefine.h"
#include "zeutility.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSharedData>
#include <QStorageInfo>
#include <QStringList>

#include <functional>

namespace
{
// lsblk is not among the definitions' programs: only this class runs it.
const QString lsblk_program = QStringLiteral("lsblk");
const QString lsblk_columns = QStringLiteral("LABEL,TYPE,FSTYPE,PATH,MOUNTPOINT,UUID,RO,RM,HOTPLUG,FSSIZE,FSUSED,FSAVAIL,FSUSE%");

quint64 byte_count(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble() > 0 ? static_cast<quint64>(value.toDouble()) : 0;
    // Older lsblk releases print sizes as texts even with -b.
    if (value.isString())
        return value.toString().trimmed().toULongLong();
    return 0;
}

bool is_absent(const QJsonValue &value)
{
    return value.isNull() || value.isUndefined();
}

double usage_fraction(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble() / 100.0;
    if (value.isString())
        return value.toString().remove(QLatin1Char('%')).toDouble() / 100.0;
    return 0;
}
}

class PartitionPrivate : public QSharedData
{
public:
    QString label;
    QString path;
    QString mountpoint;
    QString uuid;
    QString fstype;
    bool read_only = false;
    bool removable = false;
    bool hotplug = false;
    quint64 fssize = 0;
    quint64 fsused = 0;
    quint64 fsavail = 0;
    double fsuse = 0;
};

Partition::Partition()
    : QObject(nullptr)
    , d(new PartitionPrivate)
{
}

Partition::Partition(const Partition &other)
    : QObject(nullptr)
    , d(other.d)
{
}

Partition &Partition::operator=(const Partition &other)
{
    d = other.d;
    return *this;
}

Partition::~Partition() = default;

QString Partition::label() const { return d->label; }
QString Partition::path() const { return d->path; }
QString Partition::mountpoint() const { return d->mountpoint; }
QString Partition::uuid() const { return d->uuid; }
QString Partition::fstype() const { return d->fstype; }
bool Partition::is_read_only() const { return d->read_only; }
bool Partition::is_removable() const { return d->removable; }
bool Partition::is_hotplug() const { return d->hotplug; }
quint64 Partition::fssize() const { return d->fssize; }
quint64 Partition::fsused() const { return d->fsused; }
quint64 Partition::fsavail() const { return d->fsavail; }
double Partition::fsuse() const { return d->fsuse; }

QString Partition::describe() const
{
    const auto text_line = [](const QString &name, const QString &value) {
        return QStringLiteral("[%1] %2").arg(name, value.isEmpty() ? QStringLiteral("null") : value);
    };
    const auto flag_line = [](const QString &name, bool value) {
        return QStringLiteral("[%1] %2").arg(name, value ? QStringLiteral("true") : QStringLiteral("false"));
    };
    const auto size_line = [](const QString &name, quint64 value) {
        return QStringLiteral("[%1] %2 bytes").arg(name).arg(value);
    };
    return QStringList {
        text_line(QStringLiteral("label"), d->label),
        text_line(QStringLiteral("fstype"), d->fstype),
        text_line(QStringLiteral("path"), d->path),
        text_line(QStringLiteral("mountpoint"), d->mountpoint),
        text_line(QStringLiteral("uuid"), d->uuid),
        flag_line(QStringLiteral("ro"), d->read_only),
        flag_line(QStringLiteral("rm"), d->removable),
        flag_line(QStringLiteral("hotplug"), d->hotplug),
        size_line(QStringLiteral("total size"), d->fssize),
        size_line(QStringLiteral("used size"), d->fsused),
        size_line(QStringLiteral("available size"), d->fsavail),
    }.join(QLatin1Char('\n'));
}

QList<Partition> Partition::load_block_devices()
{
    QProcess lsblk;
    lsblk.start(lsblk_program, { QStringLiteral("-o"), lsblk_columns, QStringLiteral("-Jbnp") });
    // lsblk asks every mounted file system its size: one that a user serves (ntfs-3g on their
    // stick, stopped) may never answer.
    if (!zemo::finish_within(lsblk, zemo::ZeDefine::instance()->device_probe_wait_msecs()) || lsblk.exitStatus() != QProcess::NormalExit || lsblk.exitCode() != 0)
        return {};
    QList<Partition> devices = parse_block_devices(lsblk.readAllStandardOutput().trimmed());
    // lsblk takes the file-system type from udev's records, which a device can lack (a loop
    // device set up by hand, a system without udev); the kernel knows the type of what it mounted.
    for (Partition &device : devices) {
        if (device.d->fstype.isEmpty())
            device.d->fstype = QString::fromLatin1(QStorageInfo(device.d->mountpoint).fileSystemType());
    }
    return devices;
}

QList<Partition> Partition::parse_block_devices(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        return {};

    QList<Partition> devices;
    // lsblk nests partitions (and volumes stacked on them) under the device that carries
    // them; the devices callers look for are mostly those nested ones.
    std::function<void(const QJsonArray &)> walk = [&](const QJsonArray &entries) {
        for (const QJsonValue &value : entries) {
            if (!value.isObject())
                continue;
            const QJsonObject entry = value.toObject();
            // Every mounted device counts: its type and uuid may be unknown to lsblk.
            if (!is_absent(entry.value(QStringLiteral("mountpoint")))) {
                Partition device;
                PartitionPrivate *p = device.d.data();
                p->label = entry.value(QStringLiteral("label")).toString();
                p->fstype = entry.value(QStringLiteral("fstype")).toString();
                p->path = entry.value(QStringLiteral("path")).toString();
                p->mountpoint = entry.value(QStringLiteral("mountpoint")).toString();
                p->uuid = entry.value(QStringLiteral("uuid")).toString();
                p->read_only = entry.value(QStringLiteral("ro")).toBool(false);
                p->removable = entry.value(QStringLiteral("rm")).toBool(false);
                p->hotplug = entry.value(QStringLiteral("hotplug")).toBool(false);
                p->fssize = byte_count(entry.value(QStringLiteral("fssize")));
                p->fsused = byte_count(entry.value(QStringLiteral("fsused")));
                p->fsavail = byte_count(entry.value(QStringLiteral("fsavail")));
                p->fsuse = usage_fraction(entry.value(QStringLiteral("fsuse%")));
                devices.append(device);
            }
            walk(entry.value(QStringLiteral("children")).toArray());
        }
    };
    walk(document.object().value(QStringLiteral("blockdevices")).toArray());
    return devices;
}

namespace
{
bool find_device(const QString &text, const std::function<QString(const Partition &)> &field, Partition &out)
{
    if (text.isEmpty())
        return false;
    const QList<Partition> devices = Partition::load_block_devices();
    for (const Partition &device : devices) {
        if (field(device) == text) {
            out = device;
            return true;
        }
    }
    return false;
}
}

bool Partition::find_by_device_path(const QString &device_path, Partition &out)
{
    return find_device(device_path, &Partition::path, out);
}

bool Partition::find_by_mount_point(const QString &mount_point, Partition &out)
{
    return find_device(mount_point, &Partition::mountpoint, out);
}

bool Partition::find_by_uuid(const QString &uuid, Partition &out)
{
    return find_device(uuid, &Partition::uuid, out);
}
