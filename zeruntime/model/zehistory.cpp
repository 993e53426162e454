#include "zehistory.h"

#include "zedefine.h"
#include "zetask.h"
#include "zeutility.h"

#include <QByteArrayList>
#include <QCoreApplication>
#include <QFile>
#include <QFileSystemWatcher>
#include <QLockFile>
#include <QMetaEnum>
#include <QMutex>
#include <QMutexLocker>
#include <QRecursiveMutex>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace zemo {

class ZeHistoryPrivate
{
public:
    QString path;
    QFileSystemWatcher *watcher = nullptr;

    // Guards the fields below: the watcher re-reads in the object's thread while installation
    // tasks commit from theirs.
    mutable QMutex data_mutex;
    QByteArrayList records;
    bool intact = true;
    QString error_text;
    QString error_message;

    // Makes each read-modify-write of the file one step within this process; the lock file
    // beside the history does the same between processes.
    QRecursiveMutex write_mutex;
};

namespace {

const QByteArrayList opening_lines = {"[update]", "[extension]", "[rollback]", "name="};

// Record texts in file order, each with a line feed after every line. Only opening lines
// divide records; blank lines mean nothing, and text before the first record is dropped.
// A missing or unreadable file holds no records. The records stay bytes: other programs'
// records are written back exactly as they came, whatever their encoding. intact tells whether
// the file was read whole as a history: missing, or readable, free of NUL bytes (which a power
// loss leaves where data was never written) and, unless empty, holding records.
QByteArrayList read_records(const QString &path, bool &intact)
{
    QFile file(path);
    QByteArrayList records;
    intact = !file.exists();
    if (intact || !file.open(QIODevice::ReadOnly))
        return records;
    QByteArray bytes = file.readAll().trimmed();
    intact = file.error() == QFileDevice::NoError && !bytes.contains('\0');
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    const QByteArrayList lines = bytes.split('\n');
    for (const QByteArray &line : lines) {
        if (line.isEmpty())
            continue;
        for (const QByteArray &opening : opening_lines) {
            if (line.startsWith(opening)) {
                records.append(QByteArray());
                break;
            }
        }
        if (!records.isEmpty())
            records.last().append(line + '\n');
    }
    intact = intact && (bytes.isEmpty() || !records.isEmpty());
    return records;
}

// Long enough for another instance to finish its own rewrite of the small file.
const int lock_timeout_ms = 10000;

const QString key_type = QStringLiteral("type");
const QString key_uuid = QStringLiteral("uuid");
const QString key_md5sum = QStringLiteral("md5sum");

// The values that name one record whatever else it says: the patch, and when it was installed
// (and rolled back). Every other value may change its text on the way through the file.
const QMap<int, QStringList> identity_keys = {
    {ZeMetaType::HAT_InstallByZemo, {key_uuid, QStringLiteral("installdatetime")}},
    {ZeMetaType::HAT_RestoreByZemo, {key_uuid, QStringLiteral("installdatetime"), QStringLiteral("rollbackdatetime")}},
    {ZeMetaType::HAT_InstallByZaredaver, {QStringLiteral("patch"), key_md5sum, QStringLiteral("datetime")}},
    {ZeMetaType::HAT_RestoreByZaredaver,
     {QStringLiteral("patch"), key_md5sum, QStringLiteral("datetime_install"), QStringLiteral("datetime_restore")}},
};

// The unit as the file gives it back once written, so its values compare with records read.
ZeHistoryUnitData as_read_back(const ZeHistoryUnitData &unit)
{
    ZeHistoryUnitData read;
    history_unit_from_text(read, history_unit_to_text(unit));
    return read;
}

// The record's identity, or an empty list when it has none of these values: such a unit names
// no record at all.
QStringList identity_of(const ZeHistoryUnitData &unit)
{
    QStringList identity;
    for (const QString &key : identity_keys.value(unit.action))
        identity << unit.values.value(key);
    if (identity.join(QString()).isEmpty())
        return {};
    return identity << QString::number(unit.action);
}

}

ZeHistory *ZeHistory::instance()
{
    static const std::unique_ptr<ZeHistory> history([] {
        auto *made = new ZeHistory(ZeDefine::instance()->patchinfo_path());
        // A task's thread may ask first and end soon after: the watcher and the queued re-watch
        // after a write need a thread that runs for the whole process.
        if (QCoreApplication *application = QCoreApplication::instance())
            made->moveToThread(application->thread());
        return made;
    }());
    return history.get();
}

ZeHistory::ZeHistory(const QString &path, QObject *parent)
    : QObject(parent)
    , d(new ZeHistoryPrivate)
{
    d->path = path;
    d->watcher = new QFileSystemWatcher(this);
    // A watcher drops a file that is replaced or removed, so every notice re-adds it.
    connect(d->watcher, &QFileSystemWatcher::fileChanged, this, [this] {
        update();
        watch();
    });
    watch();
    update();
}

ZeHistory::~ZeHistory() = default;

bool ZeHistory::is_intact() const
{
    QMutexLocker locker(&d->data_mutex);
    return d->intact;
}

QString ZeHistory::path() const
{
    return d->path;
}

void ZeHistory::watch()
{
    if (QFile::exists(d->path) && !d->watcher->files().contains(d->path))
        d->watcher->addPath(d->path);
}

void ZeHistory::update()
{
    bool intact = false;
    const QByteArrayList records = read_records(d->path, intact);
    {
        QMutexLocker locker(&d->data_mutex);
        d->intact = intact;
        if (records == d->records)
            return;
        d->records = records;
    }
    emit history_changed();
}

ZeHistoryUnitData ZeHistory::rollback_record(const ZeHistoryUnitData &installed, const ZeTask &task)
{
    ZeHistoryUnitData unit = installed;
    unit.action = ZeMetaType::HAT_RestoreByZemo;
    unit.values.insert(QStringLiteral("rollbackdatetime"), task.start_datetime().toString(ZeDefine::instance()->history_time_format()));
    unit.values.insert(QStringLiteral("logsavepath"), task.log_file_path());
    unit.values.insert(QStringLiteral("reportsavepath"), QString());
    unit.values.insert(QStringLiteral("lasterror"), task.message().remove(QLatin1Char('\n')));
    return unit;
}

ZeHistoryMimeData ZeHistory::units() const
{
    QByteArrayList records;
    {
        QMutexLocker locker(&d->data_mutex);
        records = d->records;
    }
    ZeHistoryMimeData units;
    for (const QByteArray &record : qAsConst(records)) {
        ZeHistoryUnitData unit;
        history_unit_from_text(unit, QString::fromUtf8(record));
        units.append(unit);
    }
    return units;
}

ZeHistoryMimeData ZeHistory::installed_patches() const
{
    const QString security_fix = QString::fromLatin1(
        QMetaEnum::fromType<ZeMetaType::BuildAsType>().valueToKey(ZeMetaType::BAT_SecurityFixPatch));
    ZeHistoryMimeData installed;
    const ZeHistoryMimeData all = units();
    for (const ZeHistoryUnitData &unit : all) {
        if (unit.values.value(key_type) != security_fix)
            continue;
        const QString uuid = unit.values.value(key_uuid);
        const QString md5sum = unit.values.value(key_md5sum);
        installed.erase(std::remove_if(installed.begin(), installed.end(),
                                       [&](const ZeHistoryUnitData &earlier) {
                                           return (!uuid.isEmpty() && earlier.values.value(key_uuid) == uuid)
                                               || (!md5sum.isEmpty() && earlier.values.value(key_md5sum) == md5sum);
                                       }),
                        installed.end());
        if (unit.action != ZeMetaType::HAT_RestoreByZemo && unit.action != ZeMetaType::HAT_RestoreByZaredaver)
            installed.append(unit);
    }
    return installed;
}

bool ZeHistory::find_installed_patch(const QString &uuid, ZeHistoryUnitData &unit) const
{
    const ZeHistoryMimeData installed = installed_patches();
    for (const ZeHistoryUnitData &each : installed) {
        if (each.values.contains(key_uuid) && each.values.value(key_uuid) == uuid) {
            unit = each;
            return true;
        }
    }
    return false;
}

ZeHistoryMimeData ZeHistory::standing_installations() const
{
    const QString time_key = QStringLiteral("installdatetime");
    ZeHistoryMimeData standing;
    const ZeHistoryMimeData all = units();
    for (const ZeHistoryUnitData &unit : all) {
        if (unit.action == ZeMetaType::HAT_InstallByZemo) {
            standing.append(unit);
        } else if (unit.action == ZeMetaType::HAT_RestoreByZemo) {
            standing.erase(std::remove_if(standing.begin(), standing.end(),
                                          [&](const ZeHistoryUnitData &installation) {
                                              return installation.values.value(key_uuid) == unit.values.value(key_uuid)
                                                  && installation.values.value(time_key) == unit.values.value(time_key);
                                          }),
                           standing.end());
        }
    }
    return standing;
}

bool ZeHistory::commit_interrupted_rollback(const ZeHistoryUnitData &installation, const ZeTask &task)
{
    update();
    const QString uuid = installation.values.value(key_uuid);
    const ZeHistoryMimeData standing = standing_installations();
    if (std::any_of(standing.cbegin(), standing.cend(), [&uuid](const ZeHistoryUnitData &unit) { return unit.values.value(key_uuid) == uuid; }))
        return true;
    return commit(rollback_record(installation, task));
}

QPair<QString, QString> ZeHistory::last_error() const
{
    QMutexLocker locker(&d->data_mutex);
    return {d->error_text, d->error_message};
}

bool ZeHistory::commit(const ZeHistoryUnitData &unit)
{
    const QByteArray text = history_unit_to_text(unit).toUtf8();
    return rewrite([&text](QByteArrayList &records) {
        records.append(text);
        return true;
    });
}

bool ZeHistory::remove(const ZeHistoryUnitData &unit)
{
    const QStringList identity = identity_of(as_read_back(unit));
    int removed = 0;
    const bool written = rewrite([&](QByteArrayList &records) {
        const auto same = [&identity](const QByteArray &record) {
            ZeHistoryUnitData read;
            history_unit_from_text(read, QString::fromUtf8(record));
            return !identity.isEmpty() && identity_of(read) == identity;
        };
        const auto kept = std::remove_if(records.begin(), records.end(), same);
        removed = int(records.end() - kept);
        records.erase(kept, records.end());
        return removed > 0;
    });
    if (written && removed == 0) {
        QMutexLocker locker(&d->data_mutex);
        d->error_text = tr("No such record.");
        d->error_message = tr("The installed-patch history holds no record of this installation: nothing was removed.");
        return false;
    }
    return written;
}

// Re-reads the file right before changing it, so records that another program wrote since the
// last read are kept; the lock beside the file keeps two writers of this system apart. A change
// that changed nothing writes nothing.
bool ZeHistory::rewrite(const std::function<bool(QByteArrayList &)> &change)
{
    QMutexLocker writing(&d->write_mutex);
    QLockFile lock(d->path + QStringLiteral(".lock"));
    errno = 0;
    const bool locked = lock.tryLock(lock_timeout_ms);
    const int lock_errno = lock.error() == QLockFile::LockFailedError ? EAGAIN : errno;
    update();
    QByteArrayList records;
    {
        QMutexLocker locker(&d->data_mutex);
        records = d->records;
    }
    const QByteArrayList before = records;
    if (!change(records))
        return locked || fail(lock_errno);
    const bool written = locked ? write_file(records) : fail(lock_errno);
    update();
    if (!written && locked)
        take_back(before);
    return written;
}

// A write that failed only in syncing the directory left its change in the file, where a power
// cut may still take it back: the caller goes on as if it were not made, and so must the file.
// The failure told stays the write's own.
void ZeHistory::take_back(const QByteArrayList &before)
{
    QPair<QString, QString> reason;
    {
        QMutexLocker locker(&d->data_mutex);
        if (d->records == before)
            return;
        reason = {d->error_text, d->error_message};
    }
    write_file(before);
    update();
    QMutexLocker locker(&d->data_mutex);
    d->error_text = reason.first;
    d->error_message = reason.second;
}

// The file holds every patch ever installed and other programs read it: it is replaced whole
// or not at all, and a failed write keeps the old file.
bool ZeHistory::write_file(const QByteArrayList &records)
{
    errno = 0;
    if (!write_file_atomically(d->path, records.join("\n\n") + '\n'))
        return fail(errno);
    // A file made by this write is not watched yet, and only the object's thread may touch
    // the watcher.
    QMetaObject::invokeMethod(this, [this] { watch(); }, Qt::QueuedConnection);
    return true;
}

bool ZeHistory::fail(int error)
{
    QMutexLocker locker(&d->data_mutex);
    d->error_text = qt_error_string(error);
    d->error_message = tr("Unable to open the .patchinfo file for writing. Please check if the file path is correct and "
                          "you have write permissions.");
    return false;
}

}
