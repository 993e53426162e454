#ifndef INSTALLER_P_H
#define INSTALLER_P_H

#include "task/install/zetask_installpatch.h"
#include "model/zeanchordata.h"
#include "model/zepatch.h"

#include <QMovie>
#include <QPointer>
#include <QSet>
#include <QSharedData>
#include <QSharedPointer>
#include <QString>

#include <functional>

class MessageBox;
class QWidget;

namespace zemo {
class ZeTask;
}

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
    zemo::ZeAnchorData anchor;
    // The location of the current backup choice has passed its check; any change of the
    // choice takes that back.
    bool backup_checked = false;
    bool ac_online = false;
    QSharedPointer<QMovie> processing_movie;
    // A ZeTask_InstallPPPatch for a legacy patch; null before the first start.
    QSharedPointer<zemo::ZeTask_InstallPatch> install_task;
    // The warning shown when the window is to be closed while the installation runs; gone
    // once it is answered or the installation has ended.
    QPointer<MessageBox> interruption_warning;
};

// How one short task runs under the wizard's busy box (Installer::run_task_modally): the texts
// of the box, what counts as a failure and what the error box offers to copy.
struct ModalTaskRun
{
    // The busy box's parent, and that of the "Successful" box after a copy.
    QWidget *box_parent = nullptr;
    QWidget *success_parent = nullptr;
    QString start_text;
    // Shown under the start text, where the task's log lines are not.
    QString start_submessage;
    bool log_lines_to_submessage = true;
    // Read once the task's thread has finished.
    std::function<bool()> failed;
    std::function<QString()> error_message;
    std::function<QString()> error_submessage;
    bool log_lines_as_detail = false;
    QString copy_button_text;
    // True copies the error box's detail, false its submessage.
    bool copy_detail = true;
};

#endif // INSTALLER_P_H
