#include "zeinstalljournal.h"

#include "zedefine.h"
#include "zeutility.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QUuid>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace zemo {

namespace {

const QString entry_suffix = QStringLiteral(".json");
// An entry holds one record, a few paths and a line for each package dpkg knows; anything
// larger is not one.
constexpr qint64 entry_size_limit = 4 * 1024 * 1024;

const QString key_id = QStringLiteral("id");
const QString key_stage = QStringLiteral("stage");
const QString key_backup = QStringLiteral("backup");
const QString key_action = QStringLiteral("action");
const QString key_record = QStringLiteral("record");
const QString key_pid = QStringLiteral("pid");
const QString key_start_time = QStringLiteral("start_time");
const QString key_boot_id = QStringLiteral("boot_id");
const QString key_refused = QStringLiteral("refused");
const QString key_packages_before = QStringLiteral("packages_before");
const QString stage_backing_up = QStringLiteral("backing-up");
const QString stage_backed_up = QStringLiteral("backed-up");
const QString stage_rolled_back = QStringLiteral("rolled-back");

const QMap<ZeInstallJournal::Stage, QString> stage_texts = {
    {ZeInstallJournal::Stage::BackingUp, stage_backing_up},
    {ZeInstallJournal::Stage::BackedUp, stage_backed_up},
    {ZeInstallJournal::Stage::RolledBack, stage_rolled_back},
};

// Written by this user (root) and by nobody else: a restore runs from what the entry names.
bool is_own_entry_file(const QString &path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == geteuid()
           && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0 && status.st_size <= entry_size_limit;
}

QByteArray entry_text(const ZeInstallJournal::Entry &entry)
{
    QJsonObject values;
    for (auto it = entry.record.values.cbegin(); it != entry.record.values.cend(); ++it)
        values.insert(it.key(), it.value());
    QJsonObject object;
    object.insert(key_id, entry.id);
    object.insert(key_stage, stage_texts.value(entry.stage));
    object.insert(key_backup, entry.backup);
    object.insert(key_action, int(entry.record.action));
    object.insert(key_record, values);
    object.insert(key_pid, double(entry.pid));
    object.insert(key_start_time, QString::number(entry.start_time));
    object.insert(key_boot_id, entry.boot_id);
    object.insert(key_refused, entry.refused);
    object.insert(key_packages_before, entry.packages_before.to_json());
    return QJsonDocument(object).toJson();
}

bool entry_from_text(const QByteArray &text, ZeInstallJournal::Entry &entry)
{
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(text, &error).object();
    const QString stage = object.value(key_stage).toString();
    const QString backup = object.value(key_backup).toString();
    if (error.error != QJsonParseError::NoError || !stage_texts.values().contains(stage) || !object.value(key_record).isObject()
        || !(backup.isEmpty() || QDir::isAbsolutePath(backup)))
        return false;
    entry.id = object.value(key_id).toString();
    entry.stage = stage_texts.key(stage);
    entry.backup = backup;
    entry.record.action = ZeMetaType::HistoryAction(object.value(key_action).toInt());
    const QJsonObject values = object.value(key_record).toObject();
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        entry.record.values.insert(it.key(), it.value().toString());
    entry.pid = qint64(object.value(key_pid).toDouble());
    entry.start_time = object.value(key_start_time).toString().toULongLong();
    entry.boot_id = object.value(key_boot_id).toString();
    entry.refused = object.value(key_refused).toBool(false);
    entry.packages_before = ZeDpkgStates::from_json(object.value(key_packages_before).toObject());
    return true;
}

}

bool ZeInstallJournal::Entry::installer_runs() const
{
    return start_time != 0 && boot_id == current_boot_id() && process_start_time(pid) == start_time;
}

QStringList ZeInstallJournal::Entry::backups() const
{
    const ZeDefine *define = ZeDefine::instance();
    const QFileInfo tree(QDir::cleanPath(backup));
    const QFileInfo run_directory(tree.path());
    if (tree.fileName() != QDir(define->data_root()).dirName() || run_directory.fileName() != QUuid(id).toString(QUuid::WithBraces))
        return {backup};
    const QString image = QDir(run_directory.path()).filePath(define->backup_file_prefix() + uuid_hex(QUuid(id)) + define->image_suffix());
    return QFileInfo::exists(image) ? QStringList{backup, image} : QStringList{backup};
}

ZeInstallJournal::ZeInstallJournal(const QString &directory)
    : m_directory(directory.isEmpty() ? ZeDefine::instance()->install_journal_dir() : directory)
{
}

QString ZeInstallJournal::entry_path(const QString &id) const
{
    return QDir(m_directory).filePath(id + entry_suffix);
}

bool ZeInstallJournal::write(Entry entry) const
{
    entry.pid = QCoreApplication::applicationPid();
    entry.start_time = process_start_time(entry.pid);
    entry.boot_id = current_boot_id();
    return store(entry);
}

bool ZeInstallJournal::mark_refused(Entry entry) const
{
    entry.refused = true;
    return store(entry);
}

bool ZeInstallJournal::store(const Entry &entry) const
{
    if (QUuid(entry.id).isNull() || !ensure_private_directory(m_directory))
        return false;
    // What a rollback after a power cut finds is what the disk holds: the entry counts once the
    // directory's own name is there too, should this entry have made it.
    return write_file_atomically(entry_path(entry.id), entry_text(entry), QFileDevice::ReadOwner | QFileDevice::WriteOwner)
           && sync_to_disk(QFileInfo(QDir::cleanPath(m_directory)).path());
}

bool ZeInstallJournal::remove(const QString &id) const
{
    const QString path = entry_path(id);
    if (QUuid(id).isNull() || !QFileInfo::exists(path))
        return true;
    // An entry back after a power cut would offer to roll back what has ended.
    return QFile::remove(path) && sync_to_disk(m_directory);
}

QList<ZeInstallJournal::Entry> ZeInstallJournal::entries() const
{
    QList<Entry> entries;
    if (!is_private_directory(m_directory))
        return entries;
    const QStringList names = QDir(m_directory).entryList({QLatin1Char('*') + entry_suffix}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &name : names) {
        const QString path = QDir(m_directory).filePath(name);
        QFile file(path);
        Entry entry;
        if (!is_own_entry_file(path) || !file.open(QIODevice::ReadOnly) || !entry_from_text(file.read(entry_size_limit), entry)
            || entry.id + entry_suffix != name || QUuid(entry.id).isNull())
            continue;
        entries << entry;
    }
    const QString time_key = QStringLiteral("installdatetime");
    std::stable_sort(entries.begin(), entries.end(), [&time_key](const Entry &left, const Entry &right) {
        return left.record.values.value(time_key) < right.record.values.value(time_key);
    });
    return entries;
}

bool ZeInstallJournal::find(const QString &id, Entry &entry) const
{
    const QList<Entry> all = entries();
    const auto found = std::find_if(all.cbegin(), all.cend(), [&id](const Entry &each) { return each.id == id; });
    if (found == all.cend())
        return false;
    entry = *found;
    return true;
}

QList<ZeInstallJournal::Entry> ZeInstallJournal::interrupted() const
{
    QList<Entry> found = entries();
    found.erase(std::remove_if(found.begin(), found.end(), [](const Entry &entry) { return entry.installer_runs(); }), found.end());
    return found;
}

QList<ZeInstallJournal::Entry> ZeInstallJournal::restorable(const ZeHistoryMimeData &installed) const
{
    const QString uuid_key = QStringLiteral("uuid");
    const QString time_key = QStringLiteral("installdatetime");
    QList<Entry> found = interrupted();
    // Installed again since, the patch stands on what the interrupted installation left: that
    // installation's record in the history is the way back now. So it is when the record is
    // the interrupted installation's own, cut short once the history held it: the history's
    // way back is the one whose restore the history records.
    found.erase(std::remove_if(found.begin(), found.end(),
                               [&](const Entry &entry) {
                                   return !entry.has_way_back()
                                          || std::any_of(installed.cbegin(), installed.cend(), [&](const ZeHistoryUnitData &unit) {
                                                 return unit.values.value(uuid_key) == entry.record.values.value(uuid_key)
                                                        && unit.values.value(time_key) >= entry.record.values.value(time_key);
                                             });
                               }),
                found.end());
    return found;
}

}
