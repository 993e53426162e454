#include "deb822records.h"

#include "deb822.h"
#include "deb822database.h"
#include "deb822multiarch.h"
#include "zeutility.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace zemo {

namespace {

// dpkg's database, below its directory.
const QString status_name = QStringLiteral("status");
const QString status_backup_name = QStringLiteral("status-old");
const QString info_name = QStringLiteral("info");
const QString updates_name = QStringLiteral("updates");
// What dpkg writes of the files a package holds: it follows the package installed, not a record.
const QString file_list_name = QStringLiteral("list");

// A record of a package as dpkg's database holds it; false when it cannot be one of the records
// kept (a name or architecture that names no control files).
bool read_entry(const Deb822Entry &entry, Deb822Record &record)
{
    record = Deb822Record();
    record.name = entry.name;
    record.architecture = entry.architecture;
    record.version = entry.version;
    record.multi_arch_same = entry.multi_arch_same;
    record.stanza = entry.stanza;
    static const QRegularExpression architecture(QStringLiteral("^[a-z0-9][a-z0-9-]*$"));
    return Deb822::is_package_name(record.name) && architecture.match(record.architecture).hasMatch() && !record.version.isEmpty();
}

// A control file's part of its name after the package's.
bool is_control_file_kind(const QString &kind)
{
    static const QRegularExpression pattern(QStringLiteral("^[a-z0-9]+$"));
    return kind != file_list_name && pattern.match(kind).hasMatch();
}

// The control files in an info directory, by the name of the package they belong to ("name" or
// "name:arch") and their kind.
QHash<QString, QMap<QString, QString>> control_files_in(const QString &directory)
{
    QHash<QString, QMap<QString, QString>> files;
    for (const QString &name : QDir(directory).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        const QString kind = name.mid(dot + 1);
        if (dot > 0 && is_control_file_kind(kind))
            files[name.left(dot)].insert(kind, QDir(directory).filePath(name));
    }
    return files;
}

bool read_control_files(const QMap<QString, QString> &paths, Deb822Record &record, QString *error)
{
    for (auto it = paths.cbegin(); it != paths.cend(); ++it) {
        QFile file(it.value());
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("%1: %2").arg(it.value(), file.errorString());
            return false;
        }
        record.control_files.insert(it.key(), {file.readAll(), file.permissions()});
    }
    return true;
}

bool read_file(const QString &path, QByteArray &data, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    data = file.readAll();
    return true;
}

bool write_file(const QString &path, const QByteArray &data, QFileDevice::Permissions permissions, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size() || !file.setPermissions(permissions)) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

QString system_error(const QString &path)
{
    return QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
}

// The package's control files as the record holds them, written where they differ; those the
// record lacks go.
bool put_back_control_files(const QString &info, const Deb822Record &record, const QMap<QString, QString> &present,
                            QString *error)
{
    for (auto it = record.control_files.cbegin(); it != record.control_files.cend(); ++it) {
        const QString path = QDir(info).filePath(record.instance() + QLatin1Char('.') + it.key());
        QByteArray current;
        QString unread;
        const bool same = present.contains(it.key()) && read_file(path, current, &unread) && current == it.value().content
                          && QFileInfo(path).permissions() == it.value().permissions;
        if (same)
            continue;
        if (!write_file_atomically(path, it.value().content) || !QFile::setPermissions(path, it.value().permissions)) {
            *error = system_error(path);
            return false;
        }
    }
    bool removed = false;
    for (auto it = present.cbegin(); it != present.cend(); ++it) {
        if (record.control_files.contains(it.key()))
            continue;
        if (::unlink(QFile::encodeName(it.value()).constData()) != 0 && errno != ENOENT) {
            *error = system_error(it.value());
            return false;
        }
        removed = true;
    }
    if (removed && !sync_to_disk(info)) {
        *error = system_error(info);
        return false;
    }
    return true;
}

// The status file replaced whole, the one before kept as dpkg keeps it.
bool replace_status(const QString &database, const QByteArray &data, QString *error)
{
    const QString status = QDir(database).filePath(status_name);
    const QByteArray backup = QFile::encodeName(QDir(database).filePath(status_backup_name));
    if ((::unlink(backup.constData()) != 0 && errno != ENOENT) || ::link(QFile::encodeName(status).constData(), backup.constData()) != 0) {
        *error = system_error(QString::fromLocal8Bit(backup));
        return false;
    }
    if (!write_file_atomically(status, data)) {
        *error = system_error(status);
        return false;
    }
    return true;
}

}

QString Deb822Record::instance() const
{
    return multi_arch_same ? name + QLatin1Char(':') + architecture : name;
}

bool Deb822Records::read(const QString &database, const QStringList &names, QList<Deb822Record> *records, QString *error)
{
    records->clear();
    QList<Deb822Entry> entries;
    if (!Deb822Database::read(QDir(database).filePath(status_name), &entries, error))
        return false;
    const QHash<QString, QMap<QString, QString>> control_files = control_files_in(QDir(database).filePath(info_name));
    for (const Deb822Entry &entry : qAsConst(entries)) {
        Deb822Record record;
        if (!read_entry(entry, record) || entry.presence() != Deb822::Presence::Installed
            || !(names.contains(record.name) || names.contains(Deb822MultiArch::instance_name(record.name, record.architecture))))
            continue;
        if (!read_control_files(control_files.value(record.instance()), record, error))
            return false;
        *records << record;
    }
    return true;
}

bool Deb822Records::save(const QString &directory, const QList<Deb822Record> &records, QString *error)
{
    const QString info = QDir(directory).filePath(info_name);
    if (!QDir().mkpath(info)) {
        *error = system_error(info);
        return false;
    }
    QByteArray status;
    for (const Deb822Record &record : records) {
        status += record.stanza + "\n\n";
        for (auto it = record.control_files.cbegin(); it != record.control_files.cend(); ++it) {
            const QString path = QDir(info).filePath(record.instance() + QLatin1Char('.') + it.key());
            if (!write_file(path, it.value().content, it.value().permissions, error))
                return false;
        }
    }
    return write_file(QDir(directory).filePath(status_name), status,
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther, error);
}

bool Deb822Records::load(const QString &directory, QList<Deb822Record> *records, QString *error)
{
    records->clear();
    if (!QFileInfo::exists(directory))
        return true;
    const QString status = QDir(directory).filePath(status_name);
    QList<Deb822Entry> entries;
    if (!Deb822Database::read(status, &entries, error))
        return false;
    QHash<QString, QMap<QString, QString>> control_files = control_files_in(QDir(directory).filePath(info_name));
    for (const Deb822Entry &entry : qAsConst(entries)) {
        Deb822Record record;
        if (!read_entry(entry, record) || entry.presence() != Deb822::Presence::Installed) {
            *error = QStringLiteral("%1: not a package's record: %2").arg(directory, QString::fromUtf8(entry.stanza.left(200)));
            return false;
        }
        if (!read_control_files(control_files.take(record.instance()), record, error))
            return false;
        *records << record;
    }
    // Every control file belongs to a package recorded.
    const QStringList strays = QDir(QDir(directory).filePath(info_name)).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                                                   | QDir::NoDotAndDotDot);
    for (const QString &name : strays) {
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot <= 0 || control_files.contains(name.left(dot)) || !is_control_file_kind(name.mid(dot + 1))) {
            *error = QStringLiteral("%1: not a control file of a package recorded").arg(QDir(directory).filePath(info_name + '/' + name));
            return false;
        }
    }
    return true;
}

Deb822Records::Outcome Deb822Records::put_back(const QString &database, const QList<Deb822Record> &records, QStringList *names,
                                               QString *error)
{
    names->clear();
    const QString status_path = QDir(database).filePath(status_name);
    if (Deb822Database::has_journal(status_path))
        return Outcome::Unfinished;
    QList<Deb822Entry> entries;
    QByteArray status;
    if (!Deb822Database::read(status_path, &entries, error) || !read_file(status_path, status, error))
        return Outcome::Failed;
    QHash<QString, int> by_instance;
    for (int index = 0; index < entries.size(); ++index) {
        const Deb822Entry &present = entries.at(index);
        if (present.presence() == Deb822::Presence::Unfinished)
            *names << Deb822MultiArch::instance_name(present.name, present.architecture);
        by_instance.insert(Deb822MultiArch::instance_name(present.name, present.architecture), index);
    }
    if (!names->isEmpty())
        return Outcome::Unfinished;

    const QString info = QDir(database).filePath(info_name);
    const QHash<QString, QMap<QString, QString>> control_files = control_files_in(info);
    // By where each stanza lies in the status file: its length there and what replaces it.
    QMap<int, QPair<int, QByteArray>> replaced;
    for (const Deb822Record &record : records) {
        const int index = by_instance.value(Deb822MultiArch::instance_name(record.name, record.architecture), -1);
        if (index < 0 || entries.at(index).version != record.version || entries.at(index).presence() != Deb822::Presence::Installed) {
            *names << record.instance();
            continue;
        }
        if (!put_back_control_files(info, record, control_files.value(record.instance()), error))
            return Outcome::Failed;
        if (record.stanza != entries.at(index).stanza)
            replaced.insert(entries.at(index).offset, {entries.at(index).stanza.size(), record.stanza});
    }
    if (replaced.isEmpty())
        return Outcome::PutBack;
    // From the end, so that the offsets before stay true.
    for (auto it = replaced.cend(); it != replaced.cbegin();) {
        --it;
        status.replace(it.key(), it.value().first, it.value().second);
    }
    return replace_status(database, status, error) ? Outcome::PutBack : Outcome::Failed;
}

}
