#ifndef ZEXLSXTEMPLATETASK_H
#define ZEXLSXTEMPLATETASK_H

#include "zetask.h"

#include <QScopedPointer>
#include <QSharedPointer>

namespace zemo {

class ZeProject;
class ZeXlsxWriter;

// Base of the tasks that move a part of a project to and from an xlsx template that a
// spreadsheet program can edit. It keeps the project, the file and the direction, and its
// run() calls the subclass's import or export: the task ends with 0 when that is done, with
// -1 and the texts it gave when not, or with -254 when an interruption ended it first.
class ZeXlsxTemplateTask : public ZeTask
{
    Q_OBJECT

public:
    enum Mode {
        Import = 0,
        Export = 1,
    };
    Q_ENUM(Mode)

    ~ZeXlsxTemplateTask() override;

    // Each returns true when done; otherwise the texts tell why, or the task has already
    // ended with -254 after an interruption, and an interrupted export has written no file.
    virtual bool import_template(QString &error, QString &suggestion) = 0;
    virtual bool export_template(QString &error, QString &suggestion) = 0;

protected:
    ZeXlsxTemplateTask(const QString &name, QSharedPointer<ZeProject> project, const QString &filepath, Mode mode,
                       QObject *parent);

    ZeProject &project() const;
    QString filepath() const;
    // Writes the finished workbook to the file; false, with the texts for the user, when it
    // cannot be written.
    bool save(const ZeXlsxWriter &writer, QString &error, QString &suggestion) const;

    void run() override;

private:
    struct Private;
    QScopedPointer<Private> d;
};

}

#endif // ZEXLSXTEMPLATETASK_H
