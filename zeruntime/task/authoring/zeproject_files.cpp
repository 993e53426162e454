#include "zeproject.h"

#include "zedefine.h"
#include "zeproject_p.h"
#include "zeutility.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QMutexLocker>

namespace zemo {

namespace {

const QString sso_id_key = QStringLiteral("dravisso/id");
const QString sso_phone_key = QStringLiteral("dravisso/phone");
const QString ssh_ipaddress_key = QStringLiteral("ssh/ipaddress");
const QString ssh_port_key = QStringLiteral("ssh/port");
const QString ssh_user_key = QStringLiteral("ssh/user");
const QString output_directory_key = QStringLiteral("build/output");

// Only the first three and, of a full number, the last four digits are kept on disk.
QString masked_phone(const QString &phone)
{
    if (phone.size() < 3)
        return phone;
    return phone.left(3) + QStringLiteral("****") + phone.mid(7);
}

}

ZeProject *ZeProject::open(const QString &path, ZeMetaType::OpenErrorType *error)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        *error = ZeMetaType::OET_NotFound;
        return nullptr;
    }
    QFile file(info.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly)) {
        *error = ZeMetaType::OET_Open;
        return nullptr;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    QJsonParseError parse_error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parse_error);
    if (parse_error.error != QJsonParseError::NoError) {
        *error = ZeMetaType::OET_Parse;
        return nullptr;
    }
    ZeProject *project = new ZeProject;
    project->set_project_file(info.absoluteFilePath());
    if (!ZeProjectData::from_json(*project->d->data, document.object())) {
        delete project;
        *error = ZeMetaType::OET_Parse;
        return nullptr;
    }
    project->open_settings();
    *error = ZeMetaType::OET_None;
    return project;
}

ZeProject *ZeProject::create(const QString &directory, const QString &name, ZeMetaType::CreateErrorType *error)
{
    if (name.trimmed().isEmpty()) {
        *error = ZeMetaType::CET_EmptyName;
        return nullptr;
    }
    // The name becomes a directory inside the chosen one: with a "/" in it, or as "." or "..",
    // the project would be laid out elsewhere.
    if (name.contains(QLatin1Char('/')) || name == QLatin1String(".") || name == QLatin1String("..")) {
        *error = ZeMetaType::CET_Unknown;
        return nullptr;
    }
    if (directory.trimmed().isEmpty()) {
        *error = ZeMetaType::CET_EmptyRoot;
        return nullptr;
    }
    QDir root(directory);
    const QFileInfo entry(root, name);
    if (entry.exists() || entry.isSymLink()) {
        *error = ZeMetaType::CET_AlreadyExists;
        return nullptr;
    }
    if (!root.mkdir(name) || !root.cd(name)) {
        *error = ZeMetaType::CET_UnableReadOrWrite;
        return nullptr;
    }
    const ZeDefine *define = ZeDefine::instance();
    const QString project_directory = root.absolutePath();
    if (!root.mkdir(define->container_dir_name())) {
        force_remove_path(project_directory);
        *error = ZeMetaType::CET_UnableReadOrWrite;
        return nullptr;
    }
    ZeProject *project = new ZeProject;
    project->set_name(define->default_patch_name());
    project->set_version(define->default_patch_version());
    project->set_whatsnew(define->default_patch_description());
    project->set_project_file(QDir(project_directory).filePath(name + define->project_suffix()));
    project->open_settings();
    if (!project->save()) {
        force_remove_path(project_directory);
        delete project;
        *error = ZeMetaType::CET_UnableReadOrWrite;
        return nullptr;
    }
    *error = ZeMetaType::CET_None;
    return project;
}

// The file is replaced only once the whole record is on disk: a failed save keeps the last
// good project instead of an empty or half-written one.
bool ZeProject::save()
{
    if (!write_file_atomically(project_file(), record_text(), file_permissions))
        return false;
    d->modified = false;
    return true;
}

void ZeProject::set_project_file(const QString &path)
{
    d->project_file = QFileInfo(path);
}

void ZeProject::open_settings()
{
    d->settings = new QSettings(project_file() + ZeDefine::instance()->profile_name(), QSettings::IniFormat, this);
    d->settings->setIniCodec("utf-8");
}

// QSettings replaces its file with one of the old file's mode, or of a new file's usual one,
// and gives the owner write permission: the file is the owner's before QSettings writes it,
// and a stricter mode it had is given back after.
void ZeProject::sync_settings()
{
    QFile file(d->settings->fileName());
    const QFileDevice::Permissions mode = file.exists() ? file.permissions() & file_permissions : file_permissions;
    if (!file.exists() && file.open(QIODevice::WriteOnly))
        file.close();
    file.setPermissions(mode);
    d->settings->sync();
    file.setPermissions(mode);
}

QVariant ZeProject::read_setting(const QString &key, const QVariant &fallback) const
{
    return d->settings ? d->settings->value(key, fallback) : fallback;
}

void ZeProject::set_sso_account(const QString &id, const QString &phone)
{
    QMutexLocker locker(&d->mutex);
    if (!d->settings)
        return;
    d->settings->setValue(sso_id_key, id);
    d->settings->setValue(sso_phone_key, masked_phone(phone));
    sync_settings();
}

QString ZeProject::sso_id() const
{
    return read_setting(sso_id_key).toString();
}

QString ZeProject::sso_phone() const
{
    return read_setting(sso_phone_key).toString();
}

void ZeProject::set_ssh_target(const QString &ipaddress, int port, const QString &user)
{
    QMutexLocker locker(&d->mutex);
    if (!d->settings)
        return;
    d->settings->setValue(ssh_ipaddress_key, ipaddress);
    d->settings->setValue(ssh_port_key, port);
    d->settings->setValue(ssh_user_key, user);
    sync_settings();
}

QString ZeProject::ssh_ipaddress() const
{
    return read_setting(ssh_ipaddress_key).toString();
}

int ZeProject::ssh_port() const
{
    return read_setting(ssh_port_key, 0).toInt();
}

QString ZeProject::ssh_user() const
{
    return read_setting(ssh_user_key).toString();
}

QString ZeProject::output_directory() const
{
    return read_setting(output_directory_key, project_directory()).toString();
}

void ZeProject::set_output_directory(const QString &directory)
{
    QMutexLocker locker(&d->mutex);
    if (!d->settings || directory == output_directory())
        return;
    d->settings->setValue(output_directory_key, directory);
    sync_settings();
    emit output_directory_changed(output_directory());
}

}
