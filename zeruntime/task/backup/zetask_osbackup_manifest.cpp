#include "zetask_osbackup_p.h"

#include "zedefine.h"
#include "zeutility.h"
#include "files/zeusersmounts.h"

#include <QByteArrayList>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cerrno>

#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace zemo {

namespace osbackup {

namespace {

const QString version_key = QStringLiteral("version");
const QString includes_key = QStringLiteral("includes");
const QString excludes_key = QStringLiteral("excludes");
const QString taken_key = QStringLiteral("taken");
const QString complete_key = QStringLiteral("complete");
const QString contents_key = QStringLiteral("contents");
const QString path_key = QStringLiteral("path");
const QString entries_key = QStringLiteral("entries");
const QString bytes_key = QStringLiteral("bytes");
const QString digest_key = QStringLiteral("digest");
const QString store_key = QStringLiteral("store");
// Records without a version were written before they held stamps.
constexpr int record_version = 2;
// A record names a few hundred paths at most; anything larger is not one of ours.
constexpr qint64 manifest_size_limit = 1024 * 1024;

QJsonObject to_object(const PathStamp &stamp)
{
    return QJsonObject{{path_key, stamp.path}, {entries_key, double(stamp.entries)}, {bytes_key, double(stamp.bytes)}};
}

QJsonArray to_array(const QStringList &paths)
{
    QJsonArray array;
    for (const QString &path : paths)
        array.append(path);
    return array;
}

bool from_array(const QJsonValue &value, const std::function<bool(const QString &)> &acceptable, QStringList &paths)
{
    if (!value.isArray())
        return false;
    const QJsonArray array = value.toArray();
    for (const QJsonValue &entry : array) {
        // The record lies on the backup medium: every entry must still be a plain absolute
        // path before it may steer a transfer onto the system.
        if (!entry.isString() || !acceptable(entry.toString()))
            return false;
        paths << entry.toString();
    }
    return true;
}

// JSON numbers are doubles: counts up to 2^53 stay exact, far beyond any file system.
bool to_count(const QJsonValue &value, quint64 &count)
{
    const double number = value.toDouble(-1);
    if (!value.isDouble() || number < 0 || number != double(quint64(number)))
        return false;
    count = quint64(number);
    return true;
}

bool from_object(const QJsonValue &value, PathStamp &stamp)
{
    const QJsonObject object = value.toObject();
    stamp.path = object.value(path_key).toString();
    return value.isObject() && to_count(object.value(entries_key), stamp.entries) && to_count(object.value(bytes_key), stamp.bytes);
}

// The digest covers every other field, so that a record changed by anything but the backup that
// wrote it (a damaged medium, a hand edit, a foreign tool) is not taken for its word.
QString digest_of(QJsonObject record)
{
    record.remove(digest_key);
    return QString::fromLatin1(
        QCryptographicHash::hash(QJsonDocument(record).toJson(QJsonDocument::Compact), QCryptographicHash::Sha256).toHex());
}

ManifestState read_stamps(const QJsonValue &value, const QStringList &includes, QList<PathStamp> &stamps)
{
    if (!value.isArray())
        return ManifestState::Damaged;
    const QJsonArray array = value.toArray();
    for (const QJsonValue &entry : array) {
        PathStamp stamp;
        if (!from_object(entry, stamp) || !includes.contains(stamp.path))
            return ManifestState::Damaged;
        stamps << stamp;
    }
    return stamps.size() == includes.size() ? ManifestState::Valid : ManifestState::Damaged;
}

// The package store's path from the backup's root.
QString store_path()
{
    return QLatin1Char('/') + ZeDefine::instance()->package_store_name();
}

bool has_control_character(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

}

QString manifest_path(const QString &backup_root)
{
    return QDir(backup_root).filePath(ZeDefine::instance()->backup_manifest_name());
}

QByteArray manifest_text(const BackupRecord &record)
{
    QJsonObject object;
    object.insert(version_key, record_version);
    object.insert(includes_key, to_array(record.lists.includes));
    object.insert(excludes_key, to_array(record.lists.excludes));
    object.insert(taken_key, double(record.taken));
    object.insert(complete_key, record.complete);
    QJsonArray stamps;
    for (const PathStamp &stamp : record.stamps)
        stamps.append(to_object(stamp));
    object.insert(contents_key, stamps);
    if (!record.store.path.isEmpty())
        object.insert(store_key, to_object(record.store));
    object.insert(digest_key, digest_of(object));
    return QJsonDocument(object).toJson();
}

bool is_root_only(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == 0
           && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

ManifestState read_manifest(const QString &backup_root, BackupRecord &record)
{
    const QString path = manifest_path(backup_root);
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return ManifestState::Missing;
    // Whoever may change the record may steer what a restore deletes as root.
    if (!is_root_only(path) || info.size() > manifest_size_limit)
        return ManifestState::Damaged;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ManifestState::Damaged;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.read(manifest_size_limit), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return ManifestState::Damaged;
    const QJsonObject object = document.object();
    BackupRecord read;
    if (!from_array(object.value(includes_key), is_acceptable_include, read.lists.includes)
        || !from_array(object.value(excludes_key), is_acceptable_extra_path, read.lists.excludes))
        return ManifestState::Damaged;
    if (!object.contains(version_key)) {
        record = read;
        return ManifestState::Legacy;
    }
    if (object.value(version_key).toInt() != record_version || object.value(digest_key).toString() != digest_of(object)
        || !object.value(complete_key).isBool())
        return ManifestState::Damaged;
    read.taken = qint64(object.value(taken_key).toDouble());
    read.complete = object.value(complete_key).toBool();
    if (read.taken <= 0)
        return ManifestState::Damaged;
    ManifestState state = ManifestState::Incomplete;
    if (read.complete) {
        state = read_stamps(object.value(contents_key), read.lists.includes, read.stamps);
        if (state == ManifestState::Damaged)
            return state;
        // The store lies at the backup's root under its one name: a record naming anything else
        // would steer the check elsewhere.
        if (object.contains(store_key)
            && (!from_object(object.value(store_key), read.store) || read.store.path != store_path()))
            return ManifestState::Damaged;
    }
    record = read;
    return state;
}

bool write_manifest(const QString &backup_root, const BackupRecord &record)
{
    const QString path = manifest_path(backup_root);
    const QFileDevice::Permissions readable_by_all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                                     | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    return write_file_atomically(path, manifest_text(record), readable_by_all) && is_root_only(path);
}

namespace {

// The names a directory held open lists, read whole so that the listing is closed again
// before anything below is walked; false when it cannot be read.
bool names_in(int directory, QByteArrayList &names)
{
    const int listing = ::openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *entries = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!entries) {
        if (listing >= 0)
            ::close(listing);
        return false;
    }
    errno = 0;
    while (const struct dirent *item = ::readdir(entries)) {
        if (std::strcmp(item->d_name, ".") != 0 && std::strcmp(item->d_name, "..") != 0)
            names << QByteArray(item->d_name);
    }
    const bool read = errno == 0;
    ::closedir(entries);
    return read;
}

// Visits what the directory held open holds, depth first, each entry reached without asking a
// user's FUSE server anything: a user's mount is passed over as holding nothing of root's.
bool walk_below(int directory, const QString &path, const std::function<bool(const QString &, const struct stat &)> &visit)
{
    QByteArrayList names;
    bool complete = names_in(directory, names);
    for (const QByteArray &name : qAsConst(names)) {
        const int entry = ZeUsersMounts::open_entry(directory, name.constData());
        if (entry < 0) {
            complete = complete && errno == EREMOTE;
            continue;
        }
        const QString entry_path = path + QLatin1Char('/') + QFile::decodeName(name);
        struct stat info;
        if (::fstat(entry, &info) != 0)
            complete = false;
        else if (visit(entry_path, info) && S_ISDIR(info.st_mode) && !walk_below(entry, entry_path, visit))
            complete = false;
        ::close(entry);
    }
    return complete;
}

}

bool walk_tree(const QString &path, const std::function<bool(const QString &, const struct stat &)> &visit)
{
    // The path itself is reached as a path is, links on the way followed: none may lead into
    // what a user mounted.
    const QString root = QDir::cleanPath(path);
    // A tree inside one is nothing root may count on: no walk of it is complete.
    if (ZeUsersMounts::server_above(root) != ZeUsersMounts::Server::System)
        return false;
    const int top = ::open(QFile::encodeName(root).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (top < 0)
        return errno == ENOENT;
    struct stat info;
    bool complete = ::fstat(top, &info) == 0;
    if (complete && visit(root, info) && S_ISDIR(info.st_mode))
        complete = walk_below(top, root == QLatin1String("/") ? QString() : root, visit);
    ::close(top);
    return complete;
}

bool stamp_path(const QString &backup_root, const QString &path, PathStamp &stamp)
{
    stamp = PathStamp();
    stamp.path = path;
    return walk_tree(backup_root + QDir::cleanPath(path), [&stamp](const QString &, const struct stat &info) {
        ++stamp.entries;
        if (S_ISREG(info.st_mode))
            stamp.bytes += quint64(info.st_size);
        return true;
    });
}

bool stamp_includes(const QString &backup_root, BackupRecord &record)
{
    record.stamps.clear();
    for (const QString &include : qAsConst(record.lists.includes)) {
        PathStamp stamp;
        if (!stamp_path(backup_root, include, stamp))
            return false;
        record.stamps << stamp;
    }
    return true;
}

QString first_unconfirmed_include(const QString &backup_root, const BackupRecord &record)
{
    for (const PathStamp &recorded : record.stamps) {
        PathStamp held;
        if (!stamp_path(backup_root, recorded.path, held) || held.entries != recorded.entries || held.bytes != recorded.bytes)
            return recorded.path;
    }
    return QString();
}

bool holds_recorded_store(const QString &backup_root, const BackupRecord &record)
{
    if (record.store.path.isEmpty())
        return true;
    PathStamp held;
    return stamp_path(backup_root, record.store.path, held) && held.entries == record.store.entries
           && held.bytes == record.store.bytes;
}

bool is_acceptable_extra_path(const QString &path)
{
    if (!path.startsWith(QLatin1Char('/')) || has_control_character(path))
        return false;
    const QString clean = QDir::cleanPath(path);
    return path == clean || path == clean + QLatin1Char('/');
}

bool is_acceptable_include(const QString &path)
{
    return is_acceptable_extra_path(path) && path != QLatin1String("/");
}

}

bool ZeTask_OsBackup::write_empty_manifest(const QString &backup_root)
{
    osbackup::BackupRecord record;
    record.taken = QDateTime::currentSecsSinceEpoch();
    record.complete = true;
    return osbackup::write_manifest(backup_root, record) && ZeBackupSeal().seal_tree(backup_root);
}

bool ZeTask_OsBackup::admit_package_store(const QString &staging, const QString &backup_root, QString &message,
                                          QString &suggestion)
{
    // The record the tree will have once the store is in: the store measured where it is now,
    // which its move does not change.
    osbackup::BackupRecord record;
    const QFileInfo store(staging);
    if (osbackup::read_manifest(backup_root, record) != osbackup::ManifestState::Valid
        || !osbackup::stamp_path(store.path(), QLatin1Char('/') + store.fileName(), record.store)) {
        describe_unwritable_record(backup_root, message, suggestion);
        return false;
    }
    record.store.path = osbackup::store_path();
    if (ZeBackupSeal().admit_store(backup_root, staging, osbackup::manifest_text(record)))
        return true;
    describe_unsealed(backup_root, message, suggestion);
    return false;
}

bool ZeTask_OsBackup::record_package_store(const QString &backup_root, QString &message, QString &suggestion)
{
    osbackup::BackupRecord record;
    if (osbackup::read_manifest(backup_root, record) != osbackup::ManifestState::Valid
        || !osbackup::stamp_path(backup_root, osbackup::store_path(), record.store) || !osbackup::write_manifest(backup_root, record)) {
        describe_unwritable_record(backup_root, message, suggestion);
        return false;
    }
    return make_durable(backup_root, message, suggestion) && seal_tree(backup_root, message, suggestion);
}

bool ZeTask_OsBackup::is_unfinished_tree(const QString &tree)
{
    osbackup::BackupRecord record;
    return osbackup::read_manifest(tree, record) == osbackup::ManifestState::Incomplete;
}

}
