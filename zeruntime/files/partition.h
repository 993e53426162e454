#pragma once

#include <QList>
#include <QObject>
#include <QSharedDataPointer>
#include <QString>

class PartitionPrivate;

// One mounted block device as lsblk reports it. Callers look a device up with one of the
// static find_by_* functions (each lists the devices afresh) and read its getters.
class Partition : public QObject
{
    Q_OBJECT

public:
    Partition();
    Partition(const Partition &other);
    Partition &operator=(const Partition &other);
    ~Partition() override;

    QString label() const;
    QString path() const;
    QString mountpoint() const;
    QString uuid() const;
    QString fstype() const;
    bool is_read_only() const;
    bool is_removable() const;
    bool is_hotplug() const;
    quint64 fssize() const;
    quint64 fsused() const;
    quint64 fsavail() const;
    double fsuse() const;

    QString describe() const;

    // The mounted devices; one whose file-system type lsblk does not know has the type the
    // kernel mounted it with.
    static QList<Partition> load_block_devices();
    // The mounted devices of lsblk's JSON output, each parent before the devices nested in it.
    static QList<Partition> parse_block_devices(const QByteArray &json);

    static bool find_by_device_path(const QString &device_path, Partition &out);
    static bool find_by_mount_point(const QString &mount_point, Partition &out);
    static bool find_by_uuid(const QString &uuid, Partition &out);

private:
    QSharedDataPointer<PartitionPrivate> d;
};
