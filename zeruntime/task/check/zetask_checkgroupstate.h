#ifndef ZETASK_CHECKGROUPSTATE_H
#define ZETASK_CHECKGROUPSTATE_H

#include "zetask.h"

#include <QScopedPointer>
#include <QSharedPointer>

namespace zemo {

class ZePatch;
struct ZeGroupData;

// Works out for every group of an unlocked patch whether it still needs installing here
// (verified: its verification script passes and its packages are installed in versions the
// patch's install mode accepts) and whether its enabling script accepts this system (enabled,
// with the script's output as state). The results are written into the patch's own group
// records, where every holder of the patch sees them once the thread has finished.
class ZeTask_CheckGroupState : public ZeTask
{
    Q_OBJECT

public:
    explicit ZeTask_CheckGroupState(QSharedPointer<ZePatch> patch, QObject *parent = nullptr);
    ~ZeTask_CheckGroupState() override;

protected:
    void run() override;

private:
    void init_debconf_frontend();
    // False when the step could not be carried out (the texts say why, or the task has
    // finished with the interruption code); a refusing script is a result, not a failure.
    bool run_group_verification(ZeGroupData &group, QString &error, QString &suggestion);
    bool run_group_enabling(ZeGroupData &group, QString &error, QString &suggestion);
    bool compare_group_packages(ZeGroupData &group);
    // Whether the group brings installation scripts of its own.
    bool has_installation_scripts(const ZeGroupData &group) const;

    struct Private;
    QScopedPointer<Private> d;
};

}

#endif // ZETASK_CHECKGROUPSTATE_H
