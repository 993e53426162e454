#include "zexlsxtemplatetask.h"

#include "zeproject.h"
#include "zexlsxwriter.h"

namespace zemo {

struct ZeXlsxTemplateTask::Private
{
    QSharedPointer<ZeProject> project;
    QString filepath;
    Mode mode = Import;
};

ZeXlsxTemplateTask::ZeXlsxTemplateTask(const QString &name, QSharedPointer<ZeProject> project, const QString &filepath,
                                       Mode mode, QObject *parent)
    : ZeTask(name, parent)
    , d(new Private)
{
    d->project = project;
    d->filepath = filepath;
    d->mode = mode;
}

ZeXlsxTemplateTask::~ZeXlsxTemplateTask() = default;

ZeProject &ZeXlsxTemplateTask::project() const
{
    return *d->project;
}

QString ZeXlsxTemplateTask::filepath() const
{
    return d->filepath;
}

bool ZeXlsxTemplateTask::save(const ZeXlsxWriter &writer, QString &error, QString &suggestion) const
{
    if (writer.save(d->filepath))
        return true;
    error = tr("File save failed");
    suggestion = tr("Check if the save location is writable");
    return false;
}

void ZeXlsxTemplateTask::run()
{
    QString error;
    QString suggestion;
    bool done = false;
    if (!d->project)
        error = tr("Damaged data.");
    else if (d->mode == Import)
        done = import_template(error, suggestion);
    else if (d->mode == Export)
        done = export_template(error, suggestion);
    if (done)
        finish(0);
    else
        finish(-1, error, suggestion);
}

}
