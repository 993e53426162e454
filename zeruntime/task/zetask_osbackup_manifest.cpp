#include "zetask_osbackup_p.h"

#include "zedefine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zemo {

namespace osbackup {

namespace {

const QString includes_key = QStringLiteral("includes");
const QString excludes_key = QStringLiteral("excludes");
// A record names a few hundred paths at most; anything larger is not one of ours.
constexpr qint64 manifest_size_limit = 1024 * 1024;

QJsonArray to_array(const QStringList &paths)
{
    QJsonArray array;
    for (const QString &path : paths)
        array.append(path);
    return array;
}

bool from_array(const QJsonValue &value, QStringList &paths)
{
    if (!value.isArray())
        return false;
    const QJsonArray array = value.toArray();
    for (const QJsonValue &entry : array) {
        // The record lies on the backup medium: every entry must still be a plain absolute
        // path before it may steer a transfer onto the system.
        if (!entry.isString() || !is_acceptable_extra_path(entry.toString()))
            return false;
        paths << entry.toString();
    }
    return true;
}

}

QString manifest_path(const QString &backup_root)
{
    return QDir(backup_root).filePath(ZeDefine::instance()->backup_manifest_name());
}

QByteArray manifest_text(const TransferLists &lists)
{
    QJsonObject record;
    record.insert(includes_key, to_array(lists.includes));
    record.insert(excludes_key, to_array(lists.excludes));
    return QJsonDocument(record).toJson();
}

ManifestState read_manifest(const QString &backup_root, TransferLists &lists)
{
    const QString path = manifest_path(backup_root);
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return ManifestState::Missing;
    if (!info.isFile() || info.isSymLink() || info.size() > manifest_size_limit)
        return ManifestState::Damaged;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ManifestState::Damaged;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.read(manifest_size_limit), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return ManifestState::Damaged;
    TransferLists read;
    const QJsonObject record = document.object();
    if (!from_array(record.value(includes_key), read.includes) || !from_array(record.value(excludes_key), read.excludes))
        return ManifestState::Damaged;
    lists = read;
    return ManifestState::Valid;
}

}

QByteArray ZeTask_OsBackup::empty_manifest_text()
{
    return osbackup::manifest_text(osbackup::TransferLists());
}

}
