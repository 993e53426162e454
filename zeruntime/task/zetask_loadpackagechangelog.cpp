#include "zetask_loadpackagechangelog.h"

#include "deb822/deb822.h"
#include "task/zeprivatedirectory.h"
#include "task/zetaskprocess.h"
#include "zedefine.h"

#include <QFileInfo>

namespace zemo {

struct ZeTask_LoadPackageChangeLog::Private
{
    QString filepath;
    QString changelog;
};

ZeTask_LoadPackageChangeLog::ZeTask_LoadPackageChangeLog(const QString &filepath, QObject *parent)
    : ZeTask(QStringLiteral("LoadPackageChangeLog"), parent)
    , d(new Private)
{
    d->filepath = filepath.trimmed();
}

ZeTask_LoadPackageChangeLog::~ZeTask_LoadPackageChangeLog() = default;

QString ZeTask_LoadPackageChangeLog::changelog() const
{
    return d->changelog;
}

bool ZeTask_LoadPackageChangeLog::run_step(ZeTaskProcess &process, bool log_output, const QString &program,
                                           const QStringList &arguments, int code, const QString &message)
{
    process.set_log_output(log_output);
    const int status = process.run(program, arguments, ZeTaskProcess::minimal_environment());
    const QString error_text = QString::fromLocal8Bit(process.standard_error()).trimmed();
    if (!log_output && !error_text.isEmpty())
        log(ZeMetaType::Error, error_text);
    if (finish_if_interrupted())
        return false;
    if (status == ZeTaskProcess::not_started)
        log(ZeMetaType::Error, process.error_text());
    if (status != 0) {
        finish(code, message);
        return false;
    }
    return true;
}

void ZeTask_LoadPackageChangeLog::run()
{
    const ZeDefine *define = ZeDefine::instance();
    log(ZeMetaType::Info, tr("Initialize task..."));
    d->changelog.clear();
    if (d->filepath.isEmpty()) {
        finish(-1, tr("File path is empty."));
        return;
    }
    const QFileInfo file(d->filepath);
    if (!file.exists()) {
        finish(-2, tr("File not found."));
        return;
    }
    // Absolute, and after "--": a package file named like an option stays a file.
    const QString package_path = file.absoluteFilePath();

    set_progress(20);
    log(ZeMetaType::Info, tr("Creating a temporary cache directory..."));
    ZePrivateDirectory directory(QStringLiteral("zemo-changelog"));
    if (!directory.is_valid()) {
        finish(-3, tr("Unable to generate temporary cache directory."));
        return;
    }

    set_progress(40);
    log(ZeMetaType::Info, tr("Acquiring package base information."));
    ZeTaskProcess field(this);
    if (!run_step(field, false, define->dpkg_program(), {QStringLiteral("-f"), QStringLiteral("--"), package_path, QStringLiteral("Package")},
                  -4, tr("'dpkg -f' command returned an error.")))
        return;
    const QString package = QString::fromLocal8Bit(field.standard_output()).trimmed();

    set_progress(60);
    log(ZeMetaType::Info, tr("Unpacking package metadata."));
    ZeTaskProcess unpack(this);
    if (!run_step(unpack, true, define->dpkg_program(), {QStringLiteral("-x"), QStringLiteral("--"), package_path, directory.path()},
                  -5, tr("'dpkg -x' command returned an error.")))
        return;

    set_progress(80);
    // A name that climbs out of the tree, or a link on the way, must not lead root to a file of
    // the system: such a change log counts as absent.
    const QString changelog_file = Deb822::changelog_below(directory.path(), package);
    if (changelog_file.isEmpty()) {
        log(ZeMetaType::Info, tr("Changelog file not found in package."));
        finish(0);
        return;
    }

    log(ZeMetaType::Info, tr("Parsing ChangeLog contents."));
    ZeTaskProcess zcat(this);
    if (!run_step(zcat, false, define->zcat_program(), {QStringLiteral("--"), changelog_file}, -6,
                  tr("'zcat' command returned an error.")))
        return;

    set_progress(100);
    d->changelog = QString::fromLocal8Bit(zcat.standard_output()).trimmed();
    if (d->changelog.isEmpty())
        log(ZeMetaType::Info, tr("Changelog file content is empty."));
    else
        log(ZeMetaType::Info, tr("Task completion."));
    finish(0);
}

}
