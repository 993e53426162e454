#ifndef ZETASK_SAVEPROJECT_H
#define ZETASK_SAVEPROJECT_H

#include "zetask.h"

#include <QScopedPointer>

namespace zemo {

class ZeProject;

// Writes a project's record to its project file in a thread of its own. Only
// ZeProject::save_async() makes one; it relays the start and the result (code 0, or a
// negative code with a message) to the project's signals. The task holds the project's mutex
// for its whole write, so the project's setters wait until the file is written, and the file
// is replaced only by a complete record.
class ZeTask_SaveProject : public ZeTask
{
    Q_OBJECT

public:
    explicit ZeTask_SaveProject(ZeProject *project, QObject *parent = nullptr);
    ~ZeTask_SaveProject() override;

protected:
    void run() override;

private:
    struct Private;
    QScopedPointer<Private> d;
};

}

#endif // ZETASK_SAVEPROJECT_H
