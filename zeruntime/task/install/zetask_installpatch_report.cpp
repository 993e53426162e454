#include "zetask_installpatch_p.h"

#include "files/zeprivatedirectory.h"
#include "model/zehistory.h"
#include "model/zepatch.h"
#include "zedefine.h"
#include "zeprivilege.h"
#include "zeutility.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaEnum>
#include <QFile>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace zemo {

QString ZeTask_InstallPatch::report_file_path() const
{
    const QUuid patch_uuid = d->patch ? d->patch->uuid() : QUuid();
    const ZeDefine *define = ZeDefine::instance();
    return define->report_dir() + QLatin1Char('/') + uuid_text(patch_uuid) + QLatin1Char('_')
           + start_datetime().toString(define->file_time_format()) + QStringLiteral(".html");
}

bool ZeTask_InstallPatch::export_installation_report(QString &error)
{
    const QString path = report_file_path();
    // The report lists what a protected patch installs and what its scripts printed. It is
    // written and given its owner and mode in a directory nobody else can enter, and only then
    // put in place: no other user ever finds it open to them, not even for a moment.
    ZePrivateDirectory staging(QStringLiteral(".zemo-report"), QFileInfo(path).path());
    if (!staging.is_valid()) {
        error = tr("File cannot be written: ") + path;
        return false;
    }
    const QString staged = staging.path() + QLatin1Char('/') + QFileInfo(path).fileName();
    if (!export_report(staged, error)) {
        error.replace(staged, path);
        return false;
    }
    const InvokingUser user = invoking_user();
    const bool for_user = d->patch && d->patch->allow_user_to_view_report() && user.known && user.uid != 0;
    const QByteArray staged_name = QFile::encodeName(staged);
    if ((for_user && ::chown(staged_name.constData(), uid_t(user.uid), gid_t(-1)) != 0) || ::chmod(staged_name.constData(), 0600) != 0
        || std::rename(staged_name.constData(), QFile::encodeName(path).constData()) != 0) {
        error = tr("File cannot be written: ") + path;
        return false;
    }
    return true;
}

bool ZeTask_InstallPatch::commit_system_version(QString &, QString &)
{
    const QMap<QString, QString> versions = d->patch->sys_target_version();
    if (versions.isEmpty())
        return true;
    const QString path = ZeDefine::instance()->system_version_conf_path();
    // The file belongs to the system: only the keys of the patch change, every other byte stays,
    // and a file that cannot be written costs the installation nothing but a warning.
    QFile file(path);
    QByteArray content;
    if (file.exists() && (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))) {
        log(ZeMetaType::Warning, tr("Unable to read the system version file: ") + path);
        return true;
    }
    if (file.isOpen())
        content = file.readAll();
    file.close();
    QStringList skipped;
    const QByteArray updated = ini_text_with_values(content, QStringLiteral("SYSTEM"), versions, &skipped);
    for (const QString &key : qAsConst(skipped))
        log(ZeMetaType::Warning, tr("Skipping a system version key that cannot be written: %1").arg(key));
    if (updated == content)
        return true;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !write_file_atomically(path, updated))
        log(ZeMetaType::Warning, tr("Unable to write the system version file: ") + path);
    return true;
}

bool ZeTask_InstallPatch::generate_report(QString &error, QString &suggestion)
{
    if (d->patch->generate_patchinfo_content() && !commit_history_record(history_record(), error, suggestion))
        return false;
    // The history now holds the installation: its way back is found there.
    close_journal_entry();
    return true;
}

bool ZeTask_InstallPatch::withdraw_history_record(QString &error, QString &suggestion)
{
    // A rolled-back installation must not stay recorded as installed, or the patch could
    // never be installed again.
    if (!d->record_committed)
        return true;
    // Until the rollback is done, the way back is the unfinished installation's again: on the
    // disk before the history's record goes, so that a power cut between the two leaves one.
    const bool journaled = !d->journaled || journal_installation(d->journal_stage, error, suggestion);
    ZeHistory *history = ZeHistory::instance();
    if (!history->remove(d->committed_record)) {
        const QPair<QString, QString> reason = history->last_error();
        error = reason.first;
        suggestion = reason.second;
        return false;
    }
    d->record_committed = false;
    return journaled;
}

ZeHistoryUnitData ZeTask_InstallPatch::history_record() const
{
    const ZeDefine *define = ZeDefine::instance();
    const ZePatch *patch = d->patch.data();

    QString backup_path;
    if (patch->rollback_support()) {
        backup_path = d->backup_savepath.isEmpty() ? backup_base() + define->data_root() : QFileInfo(d->backup_savepath).absoluteFilePath();
        if (!QFileInfo::exists(backup_path))
            backup_path = QStringLiteral("#");
    }
    QString last_error = message();
    last_error.remove(QLatin1Char('\n'));

    ZeHistoryUnitData record;
    record.action = ZeMetaType::HAT_InstallByZemo;
    record.values.insert(QStringLiteral("name"), patch->name());
    record.values.insert(QStringLiteral("version"), patch->version());
    record.values.insert(QStringLiteral("uuid"), uuid_text(patch->uuid()));
    record.values.insert(QStringLiteral("type"), QString::fromLatin1(QMetaEnum::fromType<ZeMetaType::BuildAsType>().valueToKey(patch->build_as())));
    record.values.insert(QStringLiteral("format"), QString::fromLatin1(QMetaEnum::fromType<ZeMetaType::BuildTargetType>().valueToKey(patch->type())));
    record.values.insert(QStringLiteral("size"), define->human_size_text(define->human_size_from_kib(patch->total_size(false))));
    record.values.insert(QStringLiteral("publishdatetime"), patch->datetime().toString(define->history_time_format()));
    record.values.insert(QStringLiteral("whatsnew"), patch->whatsnew());
    record.values.insert(QStringLiteral("backupsavepath"), backup_path);
    record.values.insert(QStringLiteral("installdatetime"), start_datetime().toString(define->history_time_format()));
    record.values.insert(QStringLiteral("logsavepath"), log_file_path());
    record.values.insert(QStringLiteral("reportsavepath"), patch->allow_user_to_view_report() ? report_file_path() : QStringLiteral("#"));
    record.values.insert(QStringLiteral("lasterror"), last_error);
    return record;
}

bool ZeTask_InstallPatch::commit_history_record(const ZeHistoryUnitData &record, QString &error, QString &suggestion)
{
    ZeHistory *history = ZeHistory::instance();
    if (!history->commit(record)) {
        const QPair<QString, QString> reason = history->last_error();
        error = reason.first;
        suggestion = reason.second;
        return false;
    }
    d->committed_record = record;
    d->record_committed = true;
    return true;
}

}
