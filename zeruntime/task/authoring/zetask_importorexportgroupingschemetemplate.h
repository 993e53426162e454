#ifndef ZETASK_IMPORTOREXPORTGROUPINGSCHEMETEMPLATE_H
#define ZETASK_IMPORTOREXPORTGROUPINGSCHEMETEMPLATE_H

#include "zexlsxtemplatetask.h"

namespace zemo {

// Moves a project's grouping scheme (which source packages make up which group, with each
// group's category, description and default selection) to and from an xlsx template that a
// spreadsheet program can edit. Export writes one row per source of a group, then one per
// source in no group; import replaces all the project's groups with those the rows describe,
// each source going to the first row that names it. Construct it with the project, the file
// and the mode, start it, and read code(), message() and suggestion() once it has finished.
class ZeTask_ImportOrExportGroupingSchemeTemplate : public ZeXlsxTemplateTask
{
    Q_OBJECT

public:
    ZeTask_ImportOrExportGroupingSchemeTemplate(QSharedPointer<ZeProject> project, const QString &filepath, Mode mode,
                                                QObject *parent = nullptr);
    ~ZeTask_ImportOrExportGroupingSchemeTemplate() override;

    // An interrupted import leaves the groups as they were.
    bool import_template(QString &error, QString &suggestion) override;
    bool export_template(QString &error, QString &suggestion) override;
};

}

#endif // ZETASK_IMPORTOREXPORTGROUPINGSCHEMETEMPLATE_H
