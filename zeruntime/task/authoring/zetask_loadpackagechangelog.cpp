#include "zetask_loadpackagechangelog.h"

#include "deb822/deb822.h"
#include "files/zeprivatedirectory.h"
#include "zedefine.h"
#include "zetaskprocess.h"

namespace zemo {

struct ZeTask_LoadPackageChangeLog::Private
{
    QString changelog;
};

ZeTask_LoadPackageChangeLog::ZeTask_LoadPackageChangeLog(const QString &filepath, QObject *parent)
    : ZePackageFileTask(QStringLiteral("LoadPackageChangeLog"), filepath, parent)
    , d(new Private)
{
}

ZeTask_LoadPackageChangeLog::~ZeTask_LoadPackageChangeLog() = default;

QString ZeTask_LoadPackageChangeLog::changelog() const
{
    return d->changelog;
}

void ZeTask_LoadPackageChangeLog::run()
{
    const ZeDefine *define = ZeDefine::instance();
    d->changelog.clear();
    const std::unique_ptr<ZePrivateDirectory> directory = prepare_package(QStringLiteral("zemo-changelog"));
    if (!directory)
        return;

    set_progress(40);
    log(ZeMetaType::Info, tr("Acquiring package base information."));
    ZeTaskProcess field(this);
    if (!run_step(field, false, define->dpkg_program(), {QStringLiteral("-f"), QStringLiteral("--"), package_path(), QStringLiteral("Package")},
                  -4, tr("'dpkg -f' command returned an error.")))
        return;
    const QString package = QString::fromLocal8Bit(field.standard_output()).trimmed();

    set_progress(60);
    log(ZeMetaType::Info, tr("Unpacking package metadata."));
    ZeTaskProcess unpack(this);
    if (!run_step(unpack, true, define->dpkg_program(), {QStringLiteral("-x"), QStringLiteral("--"), package_path(), directory->path()},
                  -5, tr("'dpkg -x' command returned an error.")))
        return;

    set_progress(80);
    // A name that climbs out of the tree, or a link on the way, must not lead root to a file of
    // the system: such a change log counts as absent.
    const QString changelog_file = Deb822::changelog_below(directory->path(), package);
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
