#include "zetask_loadpatch.h"

#include "files/zeregularfile.h"
#include "model/zepatch.h"
#include "task/legacy/zelegacypatchloader.h"
#include "zedefine.h"
#include "zeutility.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QtEndian>

#include <openssl/evp.h>

#include <memory>

namespace zemo {

namespace {

// The archives are hashed in blocks of this size, so memory stays bounded whatever their size.
constexpr qint64 hash_block_size = 0xA00000;
// A Qt byte array of this length stands for a null array.
constexpr quint32 null_array_length = 0xFFFFFFFF;
// Far beyond the free or project data of any real patch; a larger array is refused before it
// is read, let alone parsed.
constexpr quint32 max_array_length = 64 * 1024 * 1024;

using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

QByteArray digest(const EVP_MD *type, const QByteArray &data)
{
    QByteArray out(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int size = 0;
    if (!EVP_Digest(data.constData(), size_t(data.size()), reinterpret_cast<unsigned char *>(out.data()), &size, type, nullptr))
        return QByteArray();
    out.resize(int(size));
    return out;
}

// AES-256 in OFB mode is its own inverse: the same call encrypts and decrypts.
QByteArray aes256_ofb(const QByteArray &data, const QByteArray &key, const QByteArray &iv)
{
    CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!context || key.size() != 32 || iv.size() != 16)
        return QByteArray();
    if (!EVP_DecryptInit_ex(context.get(), EVP_aes_256_ofb(), nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                            reinterpret_cast<const unsigned char *>(iv.constData())))
        return QByteArray();
    QByteArray out(data.size() + 16, Qt::Uninitialized);
    int written = 0;
    int tail = 0;
    if (!EVP_DecryptUpdate(context.get(), reinterpret_cast<unsigned char *>(out.data()), &written,
                           reinterpret_cast<const unsigned char *>(data.constData()), data.size())
        || !EVP_DecryptFinal_ex(context.get(), reinterpret_cast<unsigned char *>(out.data()) + written, &tail))
        return QByteArray();
    out.resize(written + tail);
    return out;
}

// ISO/IEC 7816-4: the data, one 0x80 byte, then zero bytes. Data without that marker is kept
// whole; data of zero bytes only has nothing left in it.
QByteArray remove_padding(const QByteArray &data)
{
    int last = data.size() - 1;
    while (last >= 0 && data.at(last) == '\0')
        --last;
    if (last < 0)
        return QByteArray();
    if (static_cast<unsigned char>(data.at(last)) == 0x80)
        return data.left(last);
    return data;
}

enum class ArrayRead { Read, Damaged, TooLarge };

// One Qt byte array of a little-endian data stream: a 32-bit length, then the bytes. A length
// beyond the end of the file or beyond any real patch is refused before anything is allocated
// for it.
ArrayRead read_byte_array(QFile &file, QByteArray &out)
{
    uchar length_bytes[4];
    if (file.read(reinterpret_cast<char *>(length_bytes), 4) != 4)
        return ArrayRead::Damaged;
    const quint32 length = qFromLittleEndian<quint32>(length_bytes);
    if (length == null_array_length) {
        out.clear();
        return ArrayRead::Read;
    }
    if (qint64(length) > file.size() - file.pos())
        return ArrayRead::Damaged;
    if (length > max_array_length)
        return ArrayRead::TooLarge;
    out = file.read(qint64(length));
    return out.size() == int(length) ? ArrayRead::Read : ArrayRead::Damaged;
}

}

struct ZeTask_LoadPatch::Private
{
    mutable QMutex mutex;
    QString path;
    QString key;
    QSharedPointer<ZePatch> patch;
};

ZeTask_LoadPatch::ZeTask_LoadPatch(const QString &path, const QString &key, QObject *parent)
    : ZeTask(QStringLiteral("LoadPatch"), parent)
    , d(new Private)
{
    d->path = path;
    d->key = key;
    // Lets a test change the patch file at a chosen moment of the load.
    stop_at_logged_line(ZeTestSeam::LoadStopAt);
}

ZeTask_LoadPatch::~ZeTask_LoadPatch() = default;

void ZeTask_LoadPatch::set_key(const QString &key)
{
    QMutexLocker locker(&d->mutex);
    d->key = key;
}

QSharedPointer<ZePatch> ZeTask_LoadPatch::patch() const
{
    QMutexLocker locker(&d->mutex);
    return d->patch;
}

void ZeTask_LoadPatch::run()
{
    QString message;
    QString suggestion;
    const QFileInfo info(d->path);
    if (info.isDir())
        load_native_patch(message, suggestion);
    else if (info.isFile())
        load_pp_patch(message, suggestion);
    else
        message = tr("Unknown file types.");

    if (message.isEmpty())
        log(ZeMetaType::Info, tr("Zemo MimeInfo Data Load Complete."));
    else
        log(ZeMetaType::Error, tr("Failed to open target file."));
    finish(message.isEmpty() ? 0 : 1, message, suggestion);
}

bool ZeTask_LoadPatch::check()
{
    return !finish_if_interrupted();
}

bool ZeTask_LoadPatch::load_native_patch(QString &message, QString &)
{
    const ZeDefine *define = ZeDefine::instance();
    {
        QMutexLocker locker(&d->mutex);
        d->patch.reset();
    }
    log(ZeMetaType::Info, tr("Preparing to load Zemo MimeInfo data."));
    if (!check())
        return false;

    const QString root = QFileInfo(d->path).absoluteFilePath();
    // Created here and handed to the creator's thread, which owns it once the task is done.
    QSharedPointer<ZePatch> patch(new ZePatch);
    patch->moveToThread(thread());
    patch->set_root_directory(root);
    if (!check())
        return false;

    log(ZeMetaType::Info, tr("Initialize the buffer."));
    if (!check())
        return false;
    log(ZeMetaType::Info, tr("Preparing to open Zemo MimeInfo binaries."));

    QFile mimeinfo;
    if (!open_part(mimeinfo, root + QLatin1Char('/') + define->mimeinfo_name(), message))
        return false;
    if (!check())
        return false;

    log(ZeMetaType::Info, tr("Parsing the binary into the buffer."));
    QByteArray free_bytes;
    QByteArray protected_bytes;
    const ArrayRead free_array = read_byte_array(mimeinfo, free_bytes);
    // A damaged or oversized second array is reported where decryption would have failed on
    // it, after the free data has been shown.
    const ArrayRead protected_array = free_array == ArrayRead::Read ? read_byte_array(mimeinfo, protected_bytes) : free_array;
    mimeinfo.close();
    if (!check())
        return false;
    const QString too_large = tr("The patch information is larger than any patch holds and was not read.");

    log(ZeMetaType::Info, tr("Deserializing external datasets."));
    QJsonParseError parse_error;
    const QJsonDocument free_document = QJsonDocument::fromJson(free_bytes, &parse_error);
    if (free_array == ArrayRead::TooLarge) {
        message = too_large;
        return false;
    }
    if (free_array != ArrayRead::Read || parse_error.error != QJsonParseError::NoError) {
        message = tr("External data that has been corrupted.");
        return false;
    }
    if (!patch->data().free_part.from_json(free_document.object())) {
        message = tr("Deserialization of external dataset failed.");
        return false;
    }
    if (!check())
        return false;

    {
        QMutexLocker locker(&d->mutex);
        d->patch = patch;
    }
    log(ZeMetaType::Info, tr("The basic information is decoded."));
    if (!check())
        return false;

    log(ZeMetaType::Info, tr("Perform AES decryption process."));
    QString key;
    {
        QMutexLocker locker(&d->mutex);
        key = d->key;
    }
    const QByteArray material = key.toLatin1() + patch->data().free_part.uuid.toString(QUuid::WithBraces).toLatin1();
    const QByteArray plain = remove_padding(aes256_ofb(protected_bytes, digest(EVP_sha3_256(), material), digest(EVP_md5(), material)));
    const QJsonDocument project_document = QJsonDocument::fromJson(plain, &parse_error);
    if (protected_array == ArrayRead::TooLarge) {
        message = too_large;
        return false;
    }
    if (protected_array != ArrayRead::Read || parse_error.error != QJsonParseError::NoError) {
        message = tr("Incorrect password or corrupted external data.");
        return false;
    }
    if (!check())
        return false;

    // A patch that fails from here on stays locked and gives nothing of its protected part:
    // no package list, script or option of data that did not pass its check.
    if (!load_project_data(*patch, project_document.object(), message)) {
        patch->data().full_part = ZeProjectData();
        patch->data().verified_archives.clear();
        return false;
    }
    patch->data().unlocked = true;
    return true;
}

bool ZeTask_LoadPatch::load_project_data(ZePatch &patch, const QJsonObject &object, QString &message)
{
    const ZeDefine *define = ZeDefine::instance();
    if (!ZeProjectData::from_json(patch.data().full_part, object)) {
        message = tr("Deserialization of dataset failed.");
        return false;
    }
    if (!check())
        return false;

    // The unpacking flows turn these names into paths below the patch cache and the patch's
    // data directory.
    for (const ZePackageData &package : patch.packages(false, false)) {
        for (const QString &name : { package.source, package.filename }) {
            if (!is_bare_file_name(name)) {
                message = tr("The patch data holds an invalid file name: \"%1\".").arg(name);
                return false;
            }
        }
    }

    log(ZeMetaType::Info, tr("Data integrity is being verified."));
    const QStringList sources = patch.source_names(false, false);
    const QString data_dir = patch.root_directory() + QLatin1Char('/') + define->mimedata_dir();
    QStringList digests;
    QByteArray block(int(hash_block_size), Qt::Uninitialized);
    for (const QString &source : sources) {
        log(ZeMetaType::Info, tr("Reading ") + source);
        QFile archive;
        if (!open_part(archive, data_dir + QLatin1Char('/') + source + define->data_suffix(), message))
            return false;
        DigestContext context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
        if (!context || !EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr)) {
            message = tr("File cannot be opened.");
            return false;
        }
        qint64 count = 0;
        qint64 hashed = 0;
        while ((count = archive.read(block.data(), hash_block_size)) > 0) {
            EVP_DigestUpdate(context.get(), block.constData(), size_t(count));
            hashed += count;
            // A large archive takes seconds; a quit need not wait for all of it.
            if (!check())
                return false;
        }
        if (count < 0) {
            message = tr("File cannot be opened.");
            return false;
        }
        unsigned char value[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        EVP_DigestFinal_ex(context.get(), value, &size);
        const QByteArray archive_md5(reinterpret_cast<const char *>(value), int(size));
        patch.data().verified_archives.insert(source, { archive_md5, hashed });
        digests.append(QString::fromLatin1(archive_md5.toHex()));
        if (!check())
            return false;
        set_progress(progress() + 100.0 / sources.size());
    }
    if (!check())
        return false;

    const QString total = QString::fromLatin1(digest(EVP_md5(), digests.join(define->digest_salt()).toLatin1()).toHex());
    log(ZeMetaType::Info, tr("Finalizing hash: ") + total);
    if (total != patch.data().free_part.mdxsum) {
        message = tr("The hashes do not match and the files may be corrupted or altered.");
        return false;
    }
    return check();
}

bool ZeTask_LoadPatch::open_part(QFile &file, const QString &path, QString &message)
{
    switch (ZeRegularFile::open(file, path, ZeRegularFile::RefuseLinks)) {
    case ZeRegularFile::Opened:
        return true;
    case ZeRegularFile::Missing:
        message = tr("File not found.");
        return false;
    case ZeRegularFile::NotRegular:
        message = ZeRegularFile::refusal_text(path);
        return false;
    case ZeRegularFile::Unreadable:
        break;
    }
    message = tr("File cannot be opened.");
    return false;
}

bool ZeTask_LoadPatch::load_pp_patch(QString &message, QString &)
{
    {
        QMutexLocker locker(&d->mutex);
        d->patch.reset();
    }
    ZeLegacyPatchLoader loader(this);
    const int code = loader.load(d->path, message);
    if (code == 0) {
        QMutexLocker locker(&d->mutex);
        d->patch = loader.patch();
        return true;
    }
    // A refusal is finished by run() with code 1; the loader's own codes are settled here.
    if (code != 1)
        finish(code, message, QString());
    return false;
}

}
