#include "zepatchbuilder.h"

#include "deb822/deb822.h"
#include "zedefine.h"
#include "zeutility.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>

#include <archive.h>
#include <archive_entry.h>
#include <openssl/evp.h>

#include <memory>

using zemo::ZeDefine;
using zemo::ZePackageData;
using zemo::ZePatchFreeData;

namespace {

void set_error(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QByteArray evp_digest(const EVP_MD *type, const QByteArray &data)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(data.constData(), size_t(data.size()), out, &size, type, nullptr);
    return QByteArray(reinterpret_cast<const char *>(out), int(size));
}

// The key material is the patch key and the patch uuid with braces; SHA3-256 of it is the key,
// MD5 of it the initialisation vector.
QByteArray encrypt_project(const QByteArray &json, const QString &key, const QUuid &uuid)
{
    const QByteArray material = key.toLatin1() + uuid.toString(QUuid::WithBraces).toLatin1();
    const QByteArray aes_key = evp_digest(EVP_sha3_256(), material);
    const QByteArray iv = evp_digest(EVP_md5(), material);
    QByteArray padded = json;
    padded.append(char(0x80));
    while (padded.size() % 16 != 0)
        padded.append('\0');
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    QByteArray out(padded.size() + 16, Qt::Uninitialized);
    int written = 0;
    int tail = 0;
    EVP_EncryptInit_ex(context.get(), EVP_aes_256_ofb(), nullptr, reinterpret_cast<const unsigned char *>(aes_key.constData()),
                       reinterpret_cast<const unsigned char *>(iv.constData()));
    EVP_EncryptUpdate(context.get(), reinterpret_cast<unsigned char *>(out.data()), &written,
                      reinterpret_cast<const unsigned char *>(padded.constData()), padded.size());
    EVP_EncryptFinal_ex(context.get(), reinterpret_cast<unsigned char *>(out.data()) + written, &tail);
    out.resize(written + tail);
    return out;
}

// The record as the patch format holds it, whoever built the patch: none of the keys the format
// lacks, and each relation as the format's parse leaves it, a qualifier that names any
// architecture, the native one or the builder's own stripped ("perl:any" is "perl").
zemo::ZePackageData stored_record(zemo::ZePackageData package)
{
    static const QStringList stripped{ QStringLiteral("any"), QStringLiteral("native"), zemo::Deb822::native_architecture() };
    package.multi_arch.clear();
    for (zemo::ZeRelationList zemo::ZePackageData::*field : zemo::DependencyFieldTable) {
        for (QList<zemo::ZeLimitData> &group : package.*field) {
            for (zemo::ZeLimitData &term : group) {
                if (!stripped.contains(term.architecture))
                    term.package_name = zemo::qualified_name(term);
                term.architecture.clear();
            }
        }
    }
    return package;
}

QByteArray qt_byte_array(const QByteArray &data)
{
    uchar length[4];
    qToLittleEndian<quint32>(quint32(data.size()), length);
    return QByteArray(reinterpret_cast<const char *>(length), 4) + data;
}

using ArchiveWriter = std::unique_ptr<archive, decltype(&archive_write_free)>;

struct ArchiveMember
{
    QString name;
    QString file;      // contents read from this file, or
    QByteArray data;   // these bytes
    bool directory = false;
};

// A zip archive with AES-256 encryption, members stored uncompressed.
bool write_zip(const QString &path, const QString &password, const QList<ArchiveMember> &members, QString *error)
{
    ArchiveWriter writer(archive_write_new(), archive_write_free);
    if (archive_write_set_format_zip(writer.get()) != ARCHIVE_OK
        || archive_write_set_options(writer.get(), "zip:encryption=aes256,zip:compression=store") != ARCHIVE_OK
        || archive_write_set_passphrase(writer.get(), password.toUtf8().constData()) != ARCHIVE_OK
        || archive_write_open_filename(writer.get(), QFile::encodeName(path).constData()) != ARCHIVE_OK) {
        set_error(error, QString::fromUtf8(archive_error_string(writer.get())));
        return false;
    }
    for (const ArchiveMember &member : members) {
        QByteArray bytes = member.data;
        if (!member.file.isEmpty()) {
            QFile file(member.file);
            if (!file.open(QIODevice::ReadOnly)) {
                set_error(error, QStringLiteral("cannot read %1").arg(member.file));
                return false;
            }
            bytes = file.readAll();
        }
        std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(), archive_entry_free);
        archive_entry_set_pathname(entry.get(), member.name.toUtf8().constData());
        archive_entry_set_filetype(entry.get(), member.directory ? AE_IFDIR : AE_IFREG);
        archive_entry_set_perm(entry.get(), member.directory ? 0755 : 0644);
        archive_entry_set_size(entry.get(), member.directory ? 0 : bytes.size());
        if (archive_write_header(writer.get(), entry.get()) != ARCHIVE_OK
            || (!member.directory && archive_write_data(writer.get(), bytes.constData(), size_t(bytes.size())) != bytes.size())) {
            set_error(error, QString::fromUtf8(archive_error_string(writer.get())));
            return false;
        }
    }
    if (archive_write_close(writer.get()) != ARCHIVE_OK) {
        set_error(error, QString::fromUtf8(archive_error_string(writer.get())));
        return false;
    }
    return true;
}

}

ZePatchBuilder::ZePatchBuilder()
{
    m_project.name = QStringLiteral("test-patch");
    m_project.version = QStringLiteral("1.0.0");
    m_project.whatsnew = QStringLiteral("Test patch.");
    m_project.arch = zemo::ZeMetaType::AT_Any;
}

zemo::ZeProjectData &ZePatchBuilder::project()
{
    return m_project;
}

void ZePatchBuilder::set_barrier(bool barrier)
{
    m_barrier = barrier;
}

void ZePatchBuilder::set_build_as(zemo::ZeMetaType::BuildAsType as)
{
    m_as = as;
}

void ZePatchBuilder::edit_free_data(const std::function<void(ZePatchFreeData &)> &edit)
{
    m_edit = edit;
}

bool ZePatchBuilder::add_package(const QString &deb_path, QString *error)
{
    // The record the authoring program stores: everything the package layer reads from the
    // file, relations and debconf templates included.
    ZePackageData package;
    if (!zemo::Deb822::parse_deb_file(deb_path, &package, error))
        return false;
    m_project.map_md5sum_package.insert(package.md5sum, package);
    m_package_files.insert(package.md5sum, deb_path);
    return true;
}

void ZePatchBuilder::add_package_record(const ZePackageData &package)
{
    m_project.map_md5sum_package.insert(package.md5sum, package);
}

void ZePatchBuilder::add_config_file(const QString &relative_path, const QByteArray &content)
{
    m_config_files.append({ relative_path, content });
}

void ZePatchBuilder::add_source_file(const QString &source, const QString &relative_path, const QByteArray &content)
{
    m_source_files[source].append({ relative_path, content });
}

bool ZePatchBuilder::build(const QString &root, QString *error)
{
    return write_archives(root, error) && write_mimeinfo(root, error);
}

bool ZePatchBuilder::write_archives(const QString &root, QString *error)
{
    const ZeDefine *define = ZeDefine::instance();
    const QString data_dir = root + define->mimedata_dir();
    if (!QDir().mkpath(data_dir)) {
        set_error(error, QStringLiteral("cannot create %1").arg(data_dir));
        return false;
    }
    QMap<QString, QList<ArchiveMember>> members_by_source;
    for (auto it = m_package_files.constBegin(); it != m_package_files.constEnd(); ++it) {
        const ZePackageData package = m_project.map_md5sum_package.value(it.key());
        members_by_source[package.source].append({ package.filename, it.value(), QByteArray(), false });
    }
    for (auto it = m_source_files.constBegin(); it != m_source_files.constEnd(); ++it) {
        for (const auto &file : it.value())
            members_by_source[it.key()].append({ file.first, QString(), file.second, false });
    }
    for (auto it = members_by_source.constBegin(); it != members_by_source.constEnd(); ++it) {
        if (!write_zip(data_dir + QLatin1Char('/') + it.key() + define->data_suffix(), archive_password(), it.value(), error))
            return false;
    }
    if (m_barrier) {
        QList<ArchiveMember> members { { define->config_dir_name() + QLatin1Char('/'), QString(), QByteArray(), true } };
        for (const auto &file : m_config_files)
            members.append({ define->config_dir_name() + QLatin1Char('/') + file.first, QString(), file.second, false });
        if (!write_zip(root + QLatin1Char('/') + define->config_dir_name() + define->config_suffix(), archive_password(), members, error))
            return false;
    }
    return true;
}

bool ZePatchBuilder::write_mimeinfo(const QString &root, QString *error)
{
    const ZeDefine *define = ZeDefine::instance();
    QSet<QString> source_set;
    for (const ZePackageData &package : m_project.map_md5sum_package)
        source_set.insert(package.source);
    QStringList sources = source_set.values();
    std::sort(sources.begin(), sources.end());
    QStringList digests;
    for (const QString &source : sources)
        digests.append(file_md5(root + define->mimedata_dir() + QLatin1Char('/') + source + define->data_suffix()));

    ZePatchFreeData free_data;
    free_data.assign_from_project(m_project);
    free_data.mdxsum = integrity_digest(digests);
    free_data.barrier = m_barrier;
    free_data.as = m_as;
    if (m_edit)
        m_edit(free_data);

    zemo::ZeProjectData stored = m_project;
    for (ZePackageData &package : stored.map_md5sum_package)
        package = stored_record(package);
    const QByteArray content = qt_byte_array(QJsonDocument(free_data.to_json()).toJson(QJsonDocument::Compact))
                               + qt_byte_array(encrypt_project(zemo::ZeProjectData::to_json_text(stored), m_project.passwd, m_project.uuid));
    if (!QDir().mkpath(root)) {
        set_error(error, QStringLiteral("cannot create %1").arg(root));
        return false;
    }
    QFile file(root + define->mimeinfo_name());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size()) {
        set_error(error, QStringLiteral("cannot write %1").arg(file.fileName()));
        return false;
    }
    return true;
}

QString ZePatchBuilder::archive_password() const
{
    return m_project.passwd + ZeDefine::instance()->digest_salt() + zemo::uuid_text(m_project.uuid);
}

QString ZePatchBuilder::integrity_digest(const QStringList &archive_md5s)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(archive_md5s.join(ZeDefine::instance()->digest_salt()).toLatin1(), QCryptographicHash::Md5).toHex());
}

QString ZePatchBuilder::file_md5(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(&file);
    return QString::fromLatin1(hash.result().toHex());
}

QString ZePatchBuilder::make_deb(const QString &directory, const QString &name, const QString &version, const QString &arch,
                                 const QStringList &extra_control)
{
    QTemporaryDir tree;
    if (!tree.isValid() || !QDir().mkpath(tree.filePath(QStringLiteral("DEBIAN")))
        || !QDir().mkpath(tree.filePath(QStringLiteral("usr/share/doc/")) + name))
        return QString();
    QFile control(tree.filePath(QStringLiteral("DEBIAN/control")));
    QStringList lines { QStringLiteral("Package: ") + name, QStringLiteral("Version: ") + version,
                        QStringLiteral("Architecture: ") + arch, QStringLiteral("Maintainer: Test <test@example.org>"),
                        QStringLiteral("Description: test package ") + name };
    lines += extra_control;
    QFile readme(tree.filePath(QStringLiteral("usr/share/doc/")) + name + QStringLiteral("/README"));
    if (!control.open(QIODevice::WriteOnly) || control.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) < 0
        || !readme.open(QIODevice::WriteOnly) || readme.write(name.toUtf8() + ' ' + version.toUtf8() + '\n') < 0)
        return QString();
    control.close();
    readme.close();
    if (!QDir().mkpath(directory))
        return QString();
    const QString output = QDir(directory).filePath(QStringLiteral("%1_%2_%3.deb").arg(name, version, arch));
    QProcess process;
    process.start(QStringLiteral("dpkg-deb"), { QStringLiteral("--root-owner-group"), QStringLiteral("--build"), tree.path(), output });
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    return output;
}

QString ZePatchBuilder::build_plain_patch(const QString &root, const QString &name, const QUuid &uuid, const QStringList &debs,
                                          const std::function<void(zemo::ZeProjectData &)> &edit)
{
    ZePatchBuilder builder;
    builder.project().name = name;
    builder.project().uuid = uuid;
    builder.project().arch = zemo::ZeMetaType::AT_Any;
    builder.project().need_os_backup = false;
    for (const QString &deb : debs) {
        QString error;
        if (!builder.add_package(deb, &error)) {
            qWarning("%s", qPrintable(error));
            return QString();
        }
    }
    if (edit)
        edit(builder.project());
    QString error;
    if (!builder.build(root, &error)) {
        qWarning("%s", qPrintable(error));
        return QString();
    }
    return root;
}
