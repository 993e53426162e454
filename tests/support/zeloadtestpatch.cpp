#include "zeloadtestpatch.h"

#include "model/zepatch.h"
#include "task/load/zetask_loadpatch.h"

QSharedPointer<zemo::ZePatch> load_test_patch(const QString &root, const QString &key)
{
    zemo::ZeTask_LoadPatch task(root, key);
    task.start();
    task.wait();
    return task.patch();
}
