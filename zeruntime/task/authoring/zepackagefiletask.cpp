#include "zepackagefiletask.h"

#include "files/zeprivatedirectory.h"
#include "zetaskprocess.h"

#include <QFileInfo>

namespace zemo {

struct ZePackageFileTask::Private
{
    QString filepath;
};

ZePackageFileTask::ZePackageFileTask(const QString &name, const QString &filepath, QObject *parent)
    : ZeTask(name, parent)
    , d(new Private)
{
    d->filepath = filepath.trimmed();
}

ZePackageFileTask::~ZePackageFileTask() = default;

std::unique_ptr<ZePrivateDirectory> ZePackageFileTask::prepare_package(const QString &directory_prefix)
{
    log(ZeMetaType::Info, tr("Initialize task..."));
    if (d->filepath.isEmpty()) {
        finish(-1, tr("File path is empty."));
        return nullptr;
    }
    if (!QFileInfo::exists(d->filepath)) {
        finish(-2, tr("File not found."));
        return nullptr;
    }
    set_progress(20);
    log(ZeMetaType::Info, tr("Creating a temporary cache directory..."));
    std::unique_ptr<ZePrivateDirectory> directory(new ZePrivateDirectory(directory_prefix));
    if (!directory->is_valid()) {
        finish(-3, tr("Unable to generate temporary cache directory."));
        return nullptr;
    }
    return directory;
}

QString ZePackageFileTask::package_path() const
{
    return QFileInfo(d->filepath).absoluteFilePath();
}

bool ZePackageFileTask::run_step(ZeTaskProcess &process, bool log_output, const QString &program,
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

}
