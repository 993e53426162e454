#ifndef ZETASK_IMPORTOREXPORTPACKAGECONFIGTEMPLATE_H
#define ZETASK_IMPORTOREXPORTPACKAGECONFIGTEMPLATE_H

#include "zexlsxtemplatetask.h"

namespace zemo {

// Moves the force-installation flag of a project's packages to and from an xlsx template:
// export lists every package (source, name, version, md5sum, flag), import sets the flag of
// each listed package found by its md5sum, row by row. Construct it with the project, the
// file and the mode, start it, and read code(), message() and suggestion() once it has
// finished.
class ZeTask_ImportOrExportPackageConfigTemplate : public ZeXlsxTemplateTask
{
    Q_OBJECT

public:
    ZeTask_ImportOrExportPackageConfigTemplate(QSharedPointer<ZeProject> project, const QString &filepath, Mode mode,
                                               QObject *parent = nullptr);
    ~ZeTask_ImportOrExportPackageConfigTemplate() override;

    // An interrupted import keeps the flags of the rows read before.
    bool import_template(QString &error, QString &suggestion) override;
    bool export_template(QString &error, QString &suggestion) override;
};

}

#endif // ZETASK_IMPORTOREXPORTPACKAGECONFIGTEMPLATE_H
