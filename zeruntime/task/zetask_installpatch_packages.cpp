#include "zetask_installpatch_p.h"

namespace zemo {

namespace {

bool not_available(QString &error, QString &suggestion)
{
    error = ZeTask_InstallPatch::tr("This installation step is not available yet.");
    suggestion = ZeTask_InstallPatch::tr("Please use a later version of the installer.");
    return false;
}

}

bool ZeTask_InstallPatch::probe_system_package_environment(QString &error, QString &suggestion)
{
    return not_available(error, suggestion);
}

bool ZeTask_InstallPatch::fit_dependency_compatibility(QString &error, QString &suggestion)
{
    return not_available(error, suggestion);
}

bool ZeTask_InstallPatch::repackage_software_package_queue(QString &error, QString &suggestion)
{
    return not_available(error, suggestion);
}

bool ZeTask_InstallPatch::execute_package_installation_process(QString &error, QString &suggestion)
{
    return not_available(error, suggestion);
}

bool ZeTask_InstallPatch::check_installation_result(QString &error, QString &suggestion)
{
    return not_available(error, suggestion);
}

}
