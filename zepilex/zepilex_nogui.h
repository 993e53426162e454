#ifndef ZEPILEX_NOGUI_H
#define ZEPILEX_NOGUI_H

#include "model/zehistoryunitdata.h"
#include "task/zeinstalljournal.h"
#include "zemetatype.h"

#include <QObject>
#include <QScopedPointer>
#include <QSharedPointer>
#include <QString>

namespace zemo {

class ZeTask;
class ZeTask_OsBackup;

// The console start (--nogui): refuses anyone but root, then runs the first command of the
// command line and returns its result (the caller turns it into the exit status).
int run_nogui(int argc, char **argv);

// The console driver: holds the patch of the run and the command flags, runs each task of a
// command to its end in a local event loop, and prints results on standard output and errors
// on standard error. One per process, reached through instance(); each command returns its
// result (0 on success).
class ZePilex_NoGUI : public QObject
{
    Q_OBJECT

public:
    static ZePilex_NoGUI *instance();
    ~ZePilex_NoGUI() override;

    // Tasks created by the driver also print their log on standard output.
    void set_debug(bool debug);
    void set_skip_checks(bool env, bool match, bool controller);

    // 0 with the patch kept, else the loading task's code after its message was printed.
    int load_patch(const QString &path, const QString &key);
    int print_patch_info();
    int print_history();
    int install_patch(const QString &backup_path);
    int extract_internal_data(const QString &save_path, ZeMetaType::ExtractTargetType target, const QString &key);
    int restore_system(const QString &uuid);

private:
    ZePilex_NoGUI();
    // Starts the task and waits in a local event loop until its thread has finished.
    void run_task(ZeTask *task);
    // Prints the missing-patch error; true when there is a patch.
    bool require_patch();
    // Rolls an interrupted installation back and removes its record and backup; 0 when done.
    int restore_interrupted(const ZeInstallJournal::Entry &entry);
    // Ends the rollback of an installation killed before its backup was complete, whose record
    // and unfinished backup the start has removed: there is nothing to roll back.
    int end_installation_cut_before_backup(const ZeInstallJournal::Entry &entry);
    // Shows the record and restores the system from the backup, which it keeps; returns the
    // finished task, whose failure has been printed. The ending is measured against dpkg's
    // states before the installation when its record kept them.
    QSharedPointer<ZeTask_OsBackup> restore_from(const ZeHistoryUnitData &record, const QString &backup,
                                                 const zemo::ZeDpkgStates &packages_before = zemo::ZeDpkgStates());
    // The refusal of a rollback under a patch installed later, naming that patch.
    int refuse_rollback_under(const ZeHistoryUnitData &newest);
    // Deletes the backups of a rollback that is on record; false, having said why, when one stays.
    bool delete_backups(const QStringList &backups);
    // Ends a rollback that was cut short once the system was restored.
    int finish_rollback(const QStringList &backups);
    // The end of a successful restore.
    int schedule_reboot();

    struct Private;
    QScopedPointer<Private> d;
};

}

#endif // ZEPILEX_NOGUI_H
