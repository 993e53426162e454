#ifndef ZETASK_IMPORTOREXPORTGROUPINGSCHEMETEMPLATE_H
#define ZETASK_IMPORTOREXPORTGROUPINGSCHEMETEMPLATE_H

#include "task/zetask.h"

#include <QScopedPointer>
#include <QSharedPointer>

namespace zemo {

class ZeProject;

// Moves a project's grouping scheme (which source packages make up which group, with each
// group's category, description and default selection) to and from an xlsx template that a
// spreadsheet program can edit. Export writes one row per source of a group, then one per
// source in no group; import replaces all the project's groups with those the rows describe,
// each source going to the first row that names it. Construct it with the project, the file
// and the mode, start it, and read code(), message() and suggestion() once it has finished.
class ZeTask_ImportOrExportGroupingSchemeTemplate : public ZeTask
{
    Q_OBJECT

public:
    enum Mode {
        Import = 0,
        Export = 1,
    };
    Q_ENUM(Mode)

    ZeTask_ImportOrExportGroupingSchemeTemplate(QSharedPointer<ZeProject> project, const QString &filepath, Mode mode,
                                                QObject *parent = nullptr);
    ~ZeTask_ImportOrExportGroupingSchemeTemplate() override;

    // Each returns true when done; otherwise the texts tell why, or the task has already
    // ended with -254 after an interruption. An interrupted import leaves the groups as they
    // were, an interrupted export writes no file.
    bool import_template(QString &error, QString &suggestion);
    bool export_template(QString &error, QString &suggestion);

protected:
    void run() override;

private:
    struct Private;
    QScopedPointer<Private> d;
};

}

#endif // ZETASK_IMPORTOREXPORTGROUPINGSCHEMETEMPLATE_H
