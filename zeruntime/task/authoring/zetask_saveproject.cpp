#include "zetask_saveproject.h"

#include "zedefine.h"
#include "zeproject.h"
#include "zeutility.h"

#include <QMutexLocker>
#include <QSaveFile>

namespace zemo {

struct ZeTask_SaveProject::Private
{
    ZeProject *project = nullptr; // the owner of this task
};

ZeTask_SaveProject::ZeTask_SaveProject(ZeProject *project, QObject *parent)
    : ZeTask(QStringLiteral("SaveProject"), parent)
    , d(new Private)
{
    d->project = project;
}

ZeTask_SaveProject::~ZeTask_SaveProject() = default;

// The record goes to a temporary file beside the project file, which replaces it only once
// everything is written: a stop or a failure at any point leaves the last saved project as
// it was, where writing into the project file itself would leave it empty or cut short.
void ZeTask_SaveProject::run()
{
    log(ZeMetaType::Info, tr("Initialize task..."));
    if (!d->project) {
        finish(-1, tr("Project data is null."));
        return;
    }
    QMutexLocker locker(&d->project->mutex());
    const QString path = d->project->project_file();
    log(ZeMetaType::Info, tr("Project save path is: ") + path);
    if (path.isEmpty()) {
        finish(-2, tr("Save path is empty."));
        return;
    }
    if (finish_if_interrupted())
        return;
    log(ZeMetaType::Info, tr("Opening project file for writing..."));
    QSaveFile file(path);
    if (!open_atomic_file(file, ZeProject::file_permissions)) {
        finish(-3, tr("Failed to open project file for writing."));
        return;
    }
    if (finish_if_interrupted())
        return;
    log(ZeMetaType::Info, tr("Writing project data to file..."));
    const qint64 written = file.write(d->project->record_text());
    if (finish_if_interrupted())
        return;
    const bool flushed = file.flush();
    if (finish_if_interrupted())
        return;
    if (written < 0 || !flushed || !file.commit()) {
        finish(-4, tr("Failed to write or flush project data to file."));
        return;
    }
    log(ZeMetaType::Info, tr("Project data saved successfully."));
    d->project->mark_saved();
    finish(0);
}

}
