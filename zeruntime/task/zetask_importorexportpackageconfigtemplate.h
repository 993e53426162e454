#ifndef ZETASK_IMPORTOREXPORTPACKAGECONFIGTEMPLATE_H
#define ZETASK_IMPORTOREXPORTPACKAGECONFIGTEMPLATE_H

#include "task/zetask.h"

#include <QScopedPointer>
#include <QSharedPointer>

namespace zemo {

class ZeProject;

// Moves the force-installation flag of a project's packages to and from an xlsx template:
// export lists every package (source, name, version, md5sum, flag), import sets the flag of
// each listed package found by its md5sum, row by row. Construct it with the project, the
// file and the mode, start it, and read code(), message() and suggestion() once it has
// finished.
class ZeTask_ImportOrExportPackageConfigTemplate : public ZeTask
{
    Q_OBJECT

public:
    enum Mode {
        Import = 0,
        Export = 1,
    };
    Q_ENUM(Mode)

    ZeTask_ImportOrExportPackageConfigTemplate(QSharedPointer<ZeProject> project, const QString &filepath, Mode mode,
                                               QObject *parent = nullptr);
    ~ZeTask_ImportOrExportPackageConfigTemplate() override;

    // Each returns true when done; otherwise the texts tell why, or the task has already
    // ended with -254 after an interruption. An interrupted import keeps the flags of the rows
    // read before; an interrupted export writes no file.
    bool import_template(QString &error, QString &suggestion);
    bool export_template(QString &error, QString &suggestion);

protected:
    void run() override;

private:
    struct Private;
    QScopedPointer<Private> d;
};

}

#endif // ZETASK_IMPORTOREXPORTPACKAGECONFIGTEMPLATE_H
