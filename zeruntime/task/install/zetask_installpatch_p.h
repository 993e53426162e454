#ifndef ZETASK_INSTALLPATCH_P_H
#define ZETASK_INSTALLPATCH_P_H

#include "deb822/deb822.h"
#include "deb822/zedpkgstates.h"
#include "model/zeanchordata.h"
#include "task/zeinstalljournal.h"
#include "zeinstallplan.h"
#include "zeinstallqueue.h"
#include "zetask_installpatch.h"
#include "zetestseam.h"
#include "zeutility.h"

#include <QMap>
#include <QSharedData>
#include <QSharedPointer>
#include <QStringList>

// Shared by the files of zemo::ZeTask_InstallPatch: each group of flows lives in a file of
// its own and reads and writes the task's state here.
namespace zemo {

class Deb822Config;
class ZePatch;

// A flow's pair of operations. A skipped flow is announced but never run; a null member of a
// flow that is not skipped means the flow lacks that operation. A subclass's overrides are
// reached through the base's operations, as any virtual call is.
struct InstallFlowHandler
{
    using Operation = bool (ZeTask_InstallPatch::*)(QString &, QString &);
    Operation execute = nullptr;
    Operation undo = nullptr;
    bool skipped = false;
};

// What the engine walks: the operations of each InstallFlow value, and whether a flow's
// signals come before its log line (the legacy installation has always announced it first).
struct InstallFlowTable
{
    QMap<int, InstallFlowHandler> handlers;
    bool announce_before_log = false;
};

// What the undo of the pre-installation flow did to the system, for the run's closing line.
enum class RollbackOutcome
{
    NotReached,      // the installation failed before it changed any package
    ScriptUnbacked,  // the initialization script ran, and the run stopped before its backup
    SystemRestored,  // packages and files are back from the backup
    FilesRestored,   // the backup held only paths, no packages
    PackagesRestored, // the backup held only packages, no paths (a legacy patch's, above all)
    NothingRestored, // there was no backup to go back to
    RestoreFailed,
};

class ZeTask_InstallPatchPrivate : public QSharedData
{
public:
    InstallFlowTable flows;
    QSharedPointer<ZePatch> patch;
    QSharedPointer<Deb822Config> debconf;
    QStringList package_groups;
    // Empty, or the image file of a custom backup.
    QString backup_savepath;
    bool backup_enabled = true;
    // The system before the installation (flow 5) and after it (flow 11).
    ZeAnchorData snapshot;
    ZeAnchorData snapshot_after;
    // The patch's packages as their files say they are, read by the unpacking flow (2) once it
    // holds them, for the fitting flow; none were read before that flow succeeded.
    QList<Deb822Control> package_controls;
    bool package_controls_read = false;
    // Written by the fitting flow (7), read by the repackaging, installation and check flows.
    ZeInstallQueue install_queue;
    ZePackageReasons skip_reasons;
    // The dpkg runs that install the queue, in their order.
    QList<ZeInstallStep> install_steps;
    // The installed packages dpkg removes for packages of the queue that replace them.
    QList<ZePackageData> removed_packages;
    // The user's time to follow each step; the tests that run the program shorten it.
    int flow_pause_msecs = int(ZeTestSeam::lowered(ZeTestSeam::FlowPause, 1000));
    // Where flow 4 put this run's backup (the path a restore reads); empty when it made none.
    QString backup_restore_path;
    RollbackOutcome rollback_outcome = RollbackOutcome::NotReached;
    // The initialization script ran before the backup: no restore takes back what it changed.
    bool initialization_script_ran = false;
    // What the closing lines of a rolled-back run said, and whether the system is as before.
    QStringList rollback_notes;
    bool system_as_before = true;
    bool system_unchanged = false;
    // The first cause of a failed run, in the user's words.
    QString failure_cause;
    // dpkg's states before the run's first change, which its ending is measured against; empty
    // when they could not be read.
    ZeDpkgStates packages_before;
    // Whether they were read by this run's check for dpkg's unfinished work.
    bool packages_before_read = false;
    // Whether the run may have changed the system: a controller script of the patch started, or
    // the package installation flow did.
    bool system_changed = false;
    // Whether the flow now running may have changed the system: a failed one is then undone too.
    bool flow_changed_system = false;
    // The system as the flows before the package installation last read it, and the identity
    // of dpkg's status file it was read from; empty once the run may have changed the system.
    ZeAnchorData shared_anchor;
    QByteArray shared_anchor_status;
    // The history record flow 13 wrote, taken back when a later flow fails.
    ZeHistoryUnitData committed_record;
    bool record_committed = false;
    // This run's entry among the unfinished installations: written by the backup flow, and
    // how far its backup got.
    bool journaled = false;
    ZeInstallJournal::Stage journal_stage = ZeInstallJournal::Stage::BackingUp;
};

}

#endif // ZETASK_INSTALLPATCH_P_H
