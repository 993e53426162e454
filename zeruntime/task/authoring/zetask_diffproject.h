#ifndef ZETASK_DIFFPROJECT_H
#define ZETASK_DIFFPROJECT_H

#include "zetask.h"

#include <QScopedPointer>
#include <QSharedPointer>

namespace zemo {

class ZeProject;

// Shows the differences of two authoring projects: each project is written as a sectioned
// plain-text dump into a temporary file of its own, and the visual comparison program is
// started detached on the two files (left, then right). Construct it with both projects,
// start it and read code() and message() once its thread has finished. The projects are
// read when the task is made, so their authors may go on editing while it runs. The files
// stay for the comparison program, which outlives the task.
class ZeTask_DiffProject : public ZeTask
{
    Q_OBJECT

public:
    ZeTask_DiffProject(QSharedPointer<ZeProject> left, QSharedPointer<ZeProject> right, QObject *parent = nullptr);
    ~ZeTask_DiffProject() override;

    // The dump of one project: basic data, backup configuration, OS rules, controller scripts,
    // licences and packages, in a fixed order so that equal projects give equal texts. The
    // password is never written, only whether there is one.
    static QString project_dump(const QSharedPointer<ZeProject> &project);

protected:
    void run() override;

private:
    struct Private;
    QScopedPointer<Private> d;
};

}

#endif // ZETASK_DIFFPROJECT_H
