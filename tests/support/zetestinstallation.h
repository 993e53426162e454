#ifndef ZETESTINSTALLATION_H
#define ZETESTINSTALLATION_H

#include "task/install/zetask_installpatch.h"

// The installation without its engine deployment (it would install the program itself, which
// the tests do not need) and without the pause between flows.
class ZeTestInstallation : public zemo::ZeTask_InstallPatch
{
public:
    explicit ZeTestInstallation(const QSharedPointer<zemo::ZePatch> &patch)
        : ZeTask_InstallPatch(patch)
    {
        set_flow_pause(0);
    }

protected:
    bool deploy_engine_environment(QString &, QString &) override { return true; }
};

#endif // ZETESTINSTALLATION_H
