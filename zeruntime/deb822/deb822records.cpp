#include "deb822/deb822records.h"

#include "deb822/deb822.h"
#include "deb822/deb822multiarch.h"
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

// One stanza of a status file, where it lies in the file's bytes.
struct Stanza
{
    int offset = 0;
    QByteArray text;
};

QList<Stanza> split_stanzas(const QByteArray &data)
{
    QList<Stanza> stanzas;
    Stanza current;
    int position = 0;
    while (position < data.size()) {
        int end = data.indexOf('\n', position);
        if (end < 0)
            end = data.size();
        const QByteArray line = data.mid(position, end - position);
        if (line.trimmed().isEmpty()) {
            if (!current.text.isEmpty())
                stanzas << current;
            current = Stanza();
        } else {
            if (current.text.isEmpty())
                current.offset = position;
            else
                current.text += '\n';
            current.text += line;
        }
        position = end + 1;
    }
    if (!current.text.isEmpty())
        stanzas << current;
    return stanzas;
}

// The field's whole first line ("Status: install ok installed"), empty when the stanza has none.
QByteArray field_line(const QByteArray &stanza, const QByteArray &field)
{
    const QByteArray prefix = field.toLower() + ':';
    for (const QByteArray &line : stanza.split('\n')) {
        if (line.toLower().startsWith(prefix))
            return line;
    }
    return QByteArray();
}

QString field_value(const QByteArray &stanza, const QByteArray &field)
{
    const QByteArray line = field_line(stanza, field);
    return line.isEmpty() ? QString() : QString::fromUtf8(line.mid(field.size() + 1)).trimmed();
}

// What a record needs of a stanza; false when the stanza lacks it.
bool read_stanza(const QByteArray &stanza, Deb822Record &record)
{
    record = Deb822Record();
    record.name = field_value(stanza, "Package");
    record.architecture = field_value(stanza, "Architecture");
    record.version = field_value(stanza, "Version");
    record.multi_arch_same = field_value(stanza, "Multi-Arch") == QLatin1String("same");
    record.stanza = stanza;
    const QStringList status = field_value(stanza, "Status").split(QLatin1Char(' '), Qt::SkipEmptyParts);
    static const QRegularExpression architecture(QStringLiteral("^[a-z0-9][a-z0-9-]*$"));
    return Deb822::is_package_name(record.name) && architecture.match(record.architecture).hasMatch() && !record.version.isEmpty()
           && status.size() == 3;
}

// dpkg's words for the package's state: its error flag and its status.
QStringList status_words(const QByteArray &stanza)
{
    return field_value(stanza, "Status").split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(1);
}

bool is_installed(const QByteArray &stanza)
{
    const QStringList words = status_words(stanza);
    return words.size() == 2 && Deb822::presence(words.at(1), words.at(0)) == Deb822::Presence::Installed;
}

bool is_unfinished(const QByteArray &stanza)
{
    const QStringList words = status_words(stanza);
    return words.size() != 2 || Deb822::presence(words.at(1), words.at(0)) == Deb822::Presence::Unfinished;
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

// Whether dpkg has written updates to its status that it has not merged into the status file
// yet: its journal, files named by numbers.
bool has_pending_updates(const QString &database)
{
    static const QRegularExpression journal_entry(QStringLiteral("^[0-9]+$"));
    const QStringList entries = QDir(QDir(database).filePath(updates_name)).entryList(QDir::Files | QDir::Hidden | QDir::System);
    return std::any_of(entries.cbegin(), entries.cend(), [](const QString &name) { return journal_entry.match(name).hasMatch(); });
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
    QByteArray status;
    if (!read_file(QDir(database).filePath(status_name), status, error))
        return false;
    const QHash<QString, QMap<QString, QString>> control_files = control_files_in(QDir(database).filePath(info_name));
    for (const Stanza &stanza : split_stanzas(status)) {
        Deb822Record record;
        if (!read_stanza(stanza.text, record) || !is_installed(stanza.text)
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
    QByteArray status;
    if (!read_file(QDir(directory).filePath(status_name), status, error))
        return false;
    QHash<QString, QMap<QString, QString>> control_files = control_files_in(QDir(directory).filePath(info_name));
    for (const Stanza &stanza : split_stanzas(status)) {
        Deb822Record record;
        if (!read_stanza(stanza.text, record)) {
            *error = QStringLiteral("%1: not a package's record: %2").arg(directory, QString::fromUtf8(stanza.text.left(200)));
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
    if (has_pending_updates(database))
        return Outcome::Unfinished;
    QByteArray status;
    if (!read_file(QDir(database).filePath(status_name), status, error))
        return Outcome::Failed;
    const QList<Stanza> stanzas = split_stanzas(status);
    QHash<QString, int> by_instance;
    for (int index = 0; index < stanzas.size(); ++index) {
        Deb822Record present;
        read_stanza(stanzas.at(index).text, present);
        if (is_unfinished(stanzas.at(index).text))
            *names << Deb822MultiArch::instance_name(present.name, present.architecture);
        by_instance.insert(Deb822MultiArch::instance_name(present.name, present.architecture), index);
    }
    if (!names->isEmpty())
        return Outcome::Unfinished;

    const QString info = QDir(database).filePath(info_name);
    const QHash<QString, QMap<QString, QString>> control_files = control_files_in(info);
    QMap<int, QByteArray> replaced;
    for (const Deb822Record &record : records) {
        const int index = by_instance.value(Deb822MultiArch::instance_name(record.name, record.architecture), -1);
        const QByteArray present = index < 0 ? QByteArray() : stanzas.at(index).text;
        if (index < 0 || field_value(present, "Version") != record.version || !is_installed(present)) {
            *names << record.instance();
            continue;
        }
        if (!put_back_control_files(info, record, control_files.value(record.instance()), error))
            return Outcome::Failed;
        if (record.stanza != present)
            replaced.insert(index, record.stanza);
    }
    if (replaced.isEmpty())
        return Outcome::PutBack;
    // From the end, so that the offsets before stay true.
    for (auto it = replaced.cend(); it != replaced.cbegin();) {
        --it;
        const Stanza &stanza = stanzas.at(it.key());
        status.replace(stanza.offset, stanza.text.size(), it.value());
    }
    return replace_status(database, status, error) ? Outcome::PutBack : Outcome::Failed;
}

}
