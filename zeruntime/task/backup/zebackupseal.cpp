#include "zebackupseal.h"

#include "zedefine.h"
#include "zetask_osbackup_p.h"
#include "zeutility.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPair>
#include <QVector>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <memory>

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace zemo {

namespace {

const QString version_key = QStringLiteral("version");
const QString kind_key = QStringLiteral("kind");
const QString backup_key = QStringLiteral("backup");
const QString tree_key = QStringLiteral("tree");
const QString image_key = QStringLiteral("image");
const QString states_key = QStringLiteral("states");
const QString record_key = QStringLiteral("record");
const QString store_key = QStringLiteral("store");
const QString tree_kind = QStringLiteral("tree");
const QString image_kind = QStringLiteral("image");
constexpr int seal_version = 1;
// A seal holds a few digests; anything larger is not one.
constexpr qint64 seal_size_limit = 64 * 1024;
constexpr qint64 read_block = 1024 * 1024;

class Sha256
{
public:
    Sha256()
        : m_context(EVP_MD_CTX_new(), EVP_MD_CTX_free)
    {
        m_ok = m_context && EVP_DigestInit_ex(m_context.get(), EVP_sha256(), nullptr) == 1;
    }

    void add(const char *data, size_t size) { m_ok = m_ok && EVP_DigestUpdate(m_context.get(), data, size) == 1; }
    void add(const QByteArray &bytes) { add(bytes.constData(), size_t(bytes.size())); }
    // Empty when a step failed.
    QByteArray result()
    {
        unsigned char value[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        if (!m_ok || EVP_DigestFinal_ex(m_context.get(), value, &size) != 1)
            return QByteArray();
        return QByteArray(reinterpret_cast<const char *>(value), int(size));
    }
    // The file's content from its start; empty when it cannot be read whole.
    static QByteArray of_file(int file)
    {
        Sha256 digest;
        QByteArray block(int(read_block), Qt::Uninitialized);
        for (off_t offset = 0;;) {
            const ssize_t count = ::pread(file, block.data(), size_t(block.size()), offset);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0)
                return QByteArray();
            if (count == 0)
                return digest.result();
            digest.add(block.constData(), size_t(count));
            offset += count;
        }
    }

private:
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> m_context;
    bool m_ok = false;
};

QByteArray content_digest(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // Reading the backup leaves its access times as they were where the owner is root.
    int file = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOATIME);
    if (file < 0 && errno == EPERM)
        file = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (file < 0)
        return QByteArray();
    const QByteArray digest = Sha256::of_file(file);
    ::close(file);
    return digest;
}

// The extended attributes (ACLs and capabilities among them), which a restore copies back too.
bool attributes_text(const QString &path, QByteArray &text)
{
    const QByteArray name = QFile::encodeName(path);
    const ssize_t size = ::llistxattr(name.constData(), nullptr, 0);
    if (size < 0)
        return errno == ENOTSUP;
    QByteArray names(int(size), '\0');
    if (size > 0 && ::llistxattr(name.constData(), names.data(), size_t(size)) != size)
        return false;
    QList<QByteArray> keys = names.split('\0');
    keys.removeAll(QByteArray());
    std::sort(keys.begin(), keys.end());
    for (const QByteArray &key : qAsConst(keys)) {
        const ssize_t length = ::lgetxattr(name.constData(), key.constData(), nullptr, 0);
        QByteArray value(int(std::max<ssize_t>(length, 0)), '\0');
        if (length < 0 || (length > 0 && ::lgetxattr(name.constData(), key.constData(), value.data(), size_t(length)) != length))
            return false;
        text += key + '=' + value.toHex() + ';';
    }
    return true;
}

// One entry as a restore would copy it back: its kind, owner, mode, extended attributes and,
// by kind, its content and modification time, its link's target or its device number. The
// times of directories change as entries come and go, and mean nothing to a restore.
bool entry_text(const QString &path, const struct stat &info, QByteArray &text)
{
    text = QByteArray::number(info.st_mode, 8) + ' ' + QByteArray::number(info.st_uid) + ' ' + QByteArray::number(info.st_gid) + ' ';
    if (S_ISREG(info.st_mode)) {
        const QByteArray content = content_digest(path);
        if (content.isEmpty())
            return false;
        text += QByteArray::number(qint64(info.st_size)) + ' ' + QByteArray::number(qint64(info.st_mtim.tv_sec)) + '.'
                + QByteArray::number(qint64(info.st_mtim.tv_nsec)) + ' ' + content.toHex();
    } else if (S_ISLNK(info.st_mode)) {
        QByteArray target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(QFile::encodeName(path).constData(), target.data(), size_t(target.size()));
        if (length < 0)
            return false;
        text += target.left(int(length));
    } else if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) {
        text += QByteArray::number(major(info.st_rdev)) + ':' + QByteArray::number(minor(info.st_rdev));
    }
    QByteArray attributes;
    if (!attributes_text(path, attributes))
        return false;
    text += ' ' + attributes;
    return true;
}

// The digest of everything below root (root itself included), each entry named by its path
// from root, in the order of those names; skip leaves entries of root's out. Empty when
// something could not be read; that of nothing when root does not exist.
QByteArray listing_digest(const QString &root, const std::function<bool(const QString &)> &skip = {})
{
    QVector<QPair<QByteArray, QByteArray>> entries;
    bool readable = true;
    const bool walked = osbackup::walk_tree(root, [&](const QString &path, const struct stat &info) {
        const QString name = path.mid(root.size());
        if (skip && skip(name))
            return false;
        QByteArray text;
        if (!entry_text(path, info, text))
            readable = false;
        entries.append({QFile::encodeName(name), text});
        return true;
    });
    if (!walked || !readable)
        return QByteArray();
    std::sort(entries.begin(), entries.end());
    Sha256 digest;
    for (const auto &entry : qAsConst(entries)) {
        Sha256 line;
        line.add(entry.second);
        // A name holds no NUL byte and a line's digest has a fixed size: the stream says where
        // each entry ends.
        digest.add(entry.first + '\0' + line.result());
    }
    return digest.result();
}

struct TreeDigests
{
    QString tree;
    // Empty for a record or store the tree does not hold.
    QString record;
    QString store;
};

bool take_tree_digests(const QString &tree, TreeDigests &digests)
{
    const ZeDefine *define = ZeDefine::instance();
    const QString record_name = QLatin1Char('/') + define->backup_manifest_name();
    const QString store_name = QLatin1Char('/') + define->package_store_name();
    const QByteArray listing = listing_digest(tree, [&](const QString &name) { return name == record_name || name == store_name; });
    if (listing.isEmpty())
        return false;
    digests.tree = QString::fromLatin1(listing.toHex());
    const QString record = tree + record_name;
    const QString store = tree + store_name;
    struct stat info;
    digests.record.clear();
    if (::lstat(QFile::encodeName(record).constData(), &info) == 0) {
        // Only the regular file a restore reads counts as the record.
        const QByteArray content = S_ISREG(info.st_mode) ? content_digest(record) : QByteArray("not a file");
        if (content.isEmpty())
            return false;
        digests.record = QString::fromLatin1(content.toHex());
    } else if (errno != ENOENT) {
        return false;
    }
    digests.store.clear();
    if (::lstat(QFile::encodeName(store).constData(), &info) == 0) {
        const QByteArray content = listing_digest(store);
        if (content.isEmpty())
            return false;
        digests.store = QString::fromLatin1(content.toHex());
    } else if (errno != ENOENT) {
        return false;
    }
    return true;
}

QJsonObject state_object(const QString &record, const QString &store)
{
    return QJsonObject{{record_key, record}, {store_key, store}};
}

QByteArray seal_text(const QString &backup, const QString &kind, const QJsonObject &digests)
{
    QJsonObject object = digests;
    object.insert(version_key, seal_version);
    object.insert(kind_key, kind);
    object.insert(backup_key, backup);
    return QJsonDocument(object).toJson();
}

QString clean_path(const QString &backup)
{
    return QDir::cleanPath(QFileInfo(backup).absoluteFilePath());
}

}

ZeBackupSeal::ZeBackupSeal(const QString &directory)
    : m_directory(directory.isEmpty() ? ZeDefine::instance()->backup_seal_dir() : directory)
{
}

QString ZeBackupSeal::seal_path(const QString &backup) const
{
    Sha256 name;
    name.add(QFile::encodeName(clean_path(backup)));
    return QDir(m_directory).filePath(QString::fromLatin1(name.result().toHex()) + QStringLiteral(".json"));
}

bool ZeBackupSeal::store(const QString &backup, const QByteArray &text) const
{
    // Counted on by the record that names the backup as a way back: on the disk first, the
    // directory's own entry too should this seal have made it.
    return ensure_private_directory(m_directory)
           && write_file_atomically(seal_path(backup), text, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
           && sync_to_disk(QFileInfo(QDir::cleanPath(m_directory)).path());
}

QJsonObject ZeBackupSeal::read(const QString &backup, bool &found) const
{
    const QString path = seal_path(backup);
    struct stat info;
    found = ::lstat(QFile::encodeName(path).constData(), &info) == 0 || errno != ENOENT;
    // Only a seal that root alone may have written counts, in a directory root alone may change.
    if (!found || !is_private_directory(m_directory) || !S_ISREG(info.st_mode) || info.st_uid != geteuid()
        || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0 || info.st_size > seal_size_limit)
        return QJsonObject();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    const QJsonObject object = QJsonDocument::fromJson(file.read(seal_size_limit)).object();
    if (object.value(version_key).toInt() != seal_version || object.value(backup_key).toString() != clean_path(backup))
        return QJsonObject();
    return object;
}

bool ZeBackupSeal::seal_tree(const QString &tree) const
{
    TreeDigests digests;
    if (!take_tree_digests(clean_path(tree), digests))
        return false;
    const QJsonObject object{{tree_key, digests.tree}, {states_key, QJsonArray{state_object(digests.record, digests.store)}}};
    return store(tree, seal_text(clean_path(tree), tree_kind, object));
}

bool ZeBackupSeal::admit_store(const QString &tree, const QString &staging, const QByteArray &record) const
{
    bool found = false;
    QJsonObject object = read(tree, found);
    const QByteArray store_digest = listing_digest(clean_path(staging));
    if (object.value(kind_key).toString() != tree_kind || store_digest.isEmpty())
        return false;
    Sha256 record_digest;
    record_digest.add(record);
    const QString store_text = QString::fromLatin1(store_digest.toHex());
    QJsonArray states = object.value(states_key).toArray();
    const QJsonArray before = states;
    for (const QJsonValue &state : before)
        states.append(state_object(state.toObject().value(record_key).toString(), store_text));
    states.append(state_object(QString::fromLatin1(record_digest.result().toHex()), store_text));
    object.insert(states_key, states);
    return store(tree, seal_text(clean_path(tree), tree_kind, object));
}

bool ZeBackupSeal::seal_image(int file, const QString &image) const
{
    const QByteArray digest = Sha256::of_file(file);
    return !digest.isEmpty()
           && store(image, seal_text(clean_path(image), image_kind, QJsonObject{{image_key, QString::fromLatin1(digest.toHex())}}));
}

ZeBackupSeal::Check ZeBackupSeal::check_tree(const QString &tree) const
{
    bool found = false;
    const QJsonObject object = read(tree, found);
    if (!found)
        return Check::Unsealed;
    if (object.isEmpty())
        return Check::Unreadable;
    if (object.value(kind_key).toString() != tree_kind)
        return Check::Changed;
    TreeDigests now;
    if (!take_tree_digests(clean_path(tree), now))
        return Check::Unreadable;
    const QJsonArray states = object.value(states_key).toArray();
    bool accepted = false;
    bool had_record = true;
    for (const QJsonValue &value : states) {
        const QJsonObject state = value.toObject();
        accepted = accepted || (state.value(record_key).toString() == now.record && state.value(store_key).toString() == now.store);
        had_record = had_record && !state.value(record_key).toString().isEmpty();
    }
    if (!accepted && now.record.isEmpty() && had_record)
        return Check::RecordMissing;
    return accepted && object.value(tree_key).toString() == now.tree ? Check::Matches : Check::Changed;
}

ZeBackupSeal::Check ZeBackupSeal::check_image(int file, const QString &image) const
{
    bool found = false;
    const QJsonObject object = read(image, found);
    if (!found)
        return Check::Unsealed;
    if (object.isEmpty())
        return Check::Unreadable;
    const QByteArray digest = Sha256::of_file(file);
    if (digest.isEmpty())
        return Check::Unreadable;
    return object.value(kind_key).toString() == image_kind && object.value(image_key).toString() == QString::fromLatin1(digest.toHex())
               ? Check::Matches
               : Check::Changed;
}

bool ZeBackupSeal::remove(const QString &backup) const
{
    const QString path = seal_path(backup);
    if (!QFileInfo::exists(path))
        return true;
    return QFile::remove(path) && sync_to_disk(m_directory);
}

}
