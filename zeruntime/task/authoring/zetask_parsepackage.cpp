#include "zetask_parsepackage.h"

#include "deb822/deb822.h"
#include "zedefine.h"

#include <QFileInfo>
#include <QMutexLocker>

namespace zemo {

struct ZeTask_ParsePackage::Private
{
    QStringList filepaths;
    // Written by the task's thread, copied out by the creator's.
    mutable QMutex mutex;
    QMap<QString, ZePackageData> results;
};

ZeTask_ParsePackage::ZeTask_ParsePackage(const QStringList &filepaths, QObject *parent)
    : ZeTask(QStringLiteral("ParsePackage"), parent)
    , d(new Private)
{
    d->filepaths = filepaths;
}

ZeTask_ParsePackage::~ZeTask_ParsePackage() = default;

QStringList ZeTask_ParsePackage::file_paths() const
{
    return d->filepaths;
}

QMap<QString, ZePackageData> ZeTask_ParsePackage::results() const
{
    QMutexLocker locker(&d->mutex);
    return d->results;
}

ZePackageData ZeTask_ParsePackage::package(const QString &filepath, bool *found) const
{
    QMutexLocker locker(&d->mutex);
    const auto it = d->results.constFind(filepath);
    if (it != d->results.constEnd())
        return it.value();
    if (found)
        *found = false;
    return ZePackageData();
}

void ZeTask_ParsePackage::run()
{
    log(ZeMetaType::Info, tr("Initialize task..."));
    if (d->filepaths.isEmpty()) {
        finish(-1, tr("Empty FilePaths."));
        return;
    }
    const int count = d->filepaths.size();
    double progress = 0.0;
    for (const QString &path : qAsConst(d->filepaths)) {
        if (finish_if_interrupted())
            return;
        progress += 100.0 / count;
        log(ZeMetaType::Info, tr("Processing: ") + path);
        log(ZeMetaType::Info, tr("Check whether the file exists."));
        const QFileInfo info(path);
        if (!info.isFile()) {
            log(ZeMetaType::Warning, tr("File Not Found, Continue."));
            set_progress(progress);
            emit package_parse_fail(path, tr("File Not Found"));
            continue;
        }
        log(ZeMetaType::Info, tr("Decode the software installation package."));
        ZePackageData package;
        if (!Deb822::parse_deb_file(info.absoluteFilePath(), &package)) {
            log(ZeMetaType::Warning, tr("Invalid Package, Continue."));
            set_progress(progress);
            emit package_parse_fail(path, tr("Invalid Package"));
            continue;
        }
        log(ZeMetaType::Info, tr("Package:%1(%2)").arg(package.name, package.version));
        {
            QMutexLocker locker(&d->mutex);
            d->results.insert(path, package);
        }
        log(ZeMetaType::Info, tr("Continue..."));
        emit package_parse_succ(path, package);
        set_progress(progress);
    }
    log(ZeMetaType::Info, tr("%1 target files, %2 successfully decoded.").arg(count).arg(results().size()));
    finish(0);
}

}
