#ifndef INSTALLER_P_H
#define INSTALLER_P_H

#include "task/zetask_installpatch.h"
#include "zeanchordata.h"
#include "zepatch.h"

#include <QMovie>
#include <QSet>
#include <QSharedData>
#include <QSharedPointer>
#include <QString>

// What the wizard knows besides its widgets: the skip flags of the command line, the loaded
// patch, the modules chosen, the last system snapshot, the page checks passed and the
// installation task of the current or last run.
class InstallerPrivate : public QSharedData
{
public:
    bool skip_env_check = false;
    bool skip_match_rule_check = false;
    bool skip_controller_check = false;
    QSharedPointer<zemo::ZePatch> patch;
    QSet<QString> selected_groups;
    ZeAnchorData anchor;
    // The location of the current backup choice has passed its check; any change of the
    // choice takes that back.
    bool backup_checked = false;
    bool ac_online = false;
    QSharedPointer<QMovie> processing_movie;
    // A ZeTask_InstallPPPatch for a legacy patch; null before the first start.
    QSharedPointer<zemo::ZeTask_InstallPatch> install_task;
};

#endif // INSTALLER_P_H
