#include "zerunmark.h"

#include "zedefine.h"
#include "zeutility.h"

#include <QCoreApplication>
#include <QFile>

#include <sys/xattr.h>

namespace zemo {

namespace {

// "pid start-time boot-id": a pid alone names another process once this one has ended.
QByteArray this_run()
{
    const qint64 pid = QCoreApplication::applicationPid();
    return QByteArray::number(pid) + ' ' + QByteArray::number(process_start_time(pid)) + ' ' + current_boot_id().toLatin1();
}

QByteArray attribute()
{
    return ZeDefine::instance()->run_mark_attribute().toLatin1();
}

}

bool ZeRunMark::set(int directory)
{
    const QByteArray value = this_run();
    return ::fsetxattr(directory, attribute().constData(), value.constData(), size_t(value.size()), 0) == 0;
}

void ZeRunMark::clear(int directory)
{
    ::fremovexattr(directory, attribute().constData());
}

ZeRunMark::State ZeRunMark::of(int directory)
{
    char value[256];
    const ssize_t size = ::fgetxattr(directory, attribute().constData(), value, sizeof(value));
    const QList<QByteArray> fields = size > 0 ? QByteArray(value, int(size)).split(' ') : QList<QByteArray>();
    if (fields.size() != 3)
        return Unmarked;
    bool pid_read = false;
    bool start_read = false;
    const qint64 pid = fields.at(0).toLongLong(&pid_read);
    const quint64 start = fields.at(1).toULongLong(&start_read);
    if (!pid_read || !start_read || pid <= 0 || start == 0)
        return Unmarked;
    const bool runs = fields.at(2) == current_boot_id().toLatin1() && process_start_time(pid) == start;
    return runs ? Running : Gone;
}

}
