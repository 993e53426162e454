#ifndef ZETASK_INSTALLPATCH_H
#define ZETASK_INSTALLPATCH_H

#include "model/zeanchordata.h"
#include "deb822/zepackagestore.h"
#include "model/zehistoryunitdata.h"
#include "task/zeinstalljournal.h"
#include "zesecuritywindow.h"
#include "zetask.h"

#include <QSet>
#include <QSharedDataPointer>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

namespace zemo {

class ZePatch;
class ZeTask_Deb822DependencyFittingV2;
class ZeTask_InstallPatchPrivate;
class ZeTask_OsBackup;
class ZeTaskProcess;
struct ZeInstallStep;
struct InstallFlowHandler;
struct InstallFlowTable;

// Installs a loaded native patch into the running system in sixteen flows (deploy the engine,
// probe the package environment, unpack, initialization script, OS backup, snapshot,
// pre-installation scripts, dependency fitting, repackaging, dpkg, post-installation scripts,
// result check, system version, history record, clean-up, done). When a flow fails, the flows
// before it are undone, last first, and the code is -(flow + 1); -254 when it was stopped.
//
//     ZeTask_InstallPatch task(patch);
//     task.set_package_groups(groups);        // optional; empty selects no group scripts
//     task.set_backup_savepath(directory);    // optional; a custom backup image
//     connect(&task, &ZeTask_InstallPatch::flow_changed, view, ..., Qt::BlockingQueuedConnection);
//     task.start();
//
// The task owns a debconf front end from construction to destruction: every package command
// and controller script of the run asks it through DEBCONF_PIPE.
class ZeTask_InstallPatch : public ZeTask
{
    Q_OBJECT

public:
    explicit ZeTask_InstallPatch(const QSharedPointer<ZePatch> &patch, QObject *parent = nullptr);
    ~ZeTask_InstallPatch() override;

    // Ignored while the task runs.
    void set_package_groups(const QStringList &names);
    // A directory (or the image path itself) for a custom backup image; the image is named
    // after the task. Blank clears it. Ignored while the task runs.
    void set_backup_savepath(const QString &path);
    void set_backup_enabled(bool enabled);

    QStringList package_groups() const;
    QString backup_savepath() const;
    bool backup_enabled() const;
    QString debconf_socket_path() const;
    // Where the front end stores this run's HTML report once the thread has finished: the
    // report directory, the patch uuid, "_" and the start time. Valid once the task started.
    QString report_file_path() const;
    // Writes the report there, into the existing report directory. Only root may read it, and
    // the user who ran the installation too when the patch lets the user view its report.
    // False with the reason in error.
    bool export_installation_report(QString &error);

    // A capacity probe of what this installation's backup of the patch will need at the
    // location (blank: the patch's default save path): the patch's extra paths, only those for
    // the minimum and extra-only strategies, and room for the packages with the minimum one.
    static QSharedPointer<ZeTask_OsBackup> make_backup_probe(const ZePatch &patch, const QString &location);

    // After a failed run: whether the system is as it was before the run (nothing was changed,
    // or the backup brought packages and files back), and the lines its log closes with, which
    // say what the undo took back and what it left: packages kept, packages dpkg left
    // unfinished, no backup. Every front end ends a failed run with these words.
    bool system_as_before() const;
    QStringList rollback_notes() const;
    // After a failed run: whether it changed nothing at all (refused before it began, or stopped
    // before its first change), so that there is nothing to restart for.
    bool system_unchanged() const;
    // After a failed run: its first cause in the user's words (the refusal's reason, the package
    // and the relation it lacks, the package whose script failed), else the failing flow's error.
    QString failure_cause() const;
    // After a successful run whose history record keeps a backup: the sentence that names the
    // console command rolling it back, as the run's log and report end with it; else empty.
    QString way_back_note() const;

    // The result check's comparison: the same package instance (name and architecture) at the
    // same version, compared as Debian versions (dpkg records "0:1.4-2" as "1.4-2"). Once the
    // task has been asked to stop, it finishes the task with -254 and answers true to end the
    // search.
    bool match_package_or_cancel(const ZePackageData &left, const ZePackageData &right);

signals:
    void flow_changed(bool rb, zemo::ZeMetaType::InstallFlow flow);
    void step_changed(bool rb, zemo::ZeMetaType::InstallStep step);

protected:
    // An installation over another flow table (the legacy one).
    ZeTask_InstallPatch(const QSharedPointer<ZePatch> &patch, const InstallFlowTable &flows, QObject *parent);

    void run() override;
    // The engine: walks the flow table inside the security module's window of the scope and,
    // after the first failing flow, undoes it when it had changed the system, then the flows
    // before it, last first.
    void run_flows(ZeSecurityWindow::Scope scope);
    // From now on the system may differ from what a flow read: the run may have changed it.
    // The package installation flow says so itself before its first change; the flows after
    // it are taken as changing it.
    void note_system_change();

    // The flow operations. Each returns true on success, or leaves an error and a suggestion;
    // one that notices the task's interruption has already finished the task with -254.
    virtual bool skip_flow(QString &error, QString &suggestion);
    virtual bool deploy_engine_environment(QString &error, QString &suggestion);
    virtual bool probe_system_package_environment(QString &error, QString &suggestion);
    virtual bool unpack_package_data(QString &error, QString &suggestion);
    virtual bool remove_unpacked_package_data(QString &error, QString &suggestion);
    virtual bool execute_initialization_script(QString &error, QString &suggestion);
    virtual bool execute_os_backup(QString &error, QString &suggestion);
    virtual bool clean_os_backup(QString &error, QString &suggestion);
    virtual bool capture_package_snapshot(QString &error, QString &suggestion);
    virtual bool execute_pre_configuration_script(QString &error, QString &suggestion);
    virtual bool restore_os_backup(QString &error, QString &suggestion);
    virtual bool fit_dependency_compatibility(QString &error, QString &suggestion);
    virtual bool repackage_software_package_queue(QString &error, QString &suggestion);
    virtual bool execute_package_installation_process(QString &error, QString &suggestion);
    virtual bool execute_post_configuration_script(QString &error, QString &suggestion);
    virtual bool check_installation_result(QString &error, QString &suggestion);
    virtual bool commit_system_version(QString &error, QString &suggestion);
    virtual bool generate_report(QString &error, QString &suggestion);
    virtual bool withdraw_history_record(QString &error, QString &suggestion);
    virtual bool clean_up_fragmented_data(QString &error, QString &suggestion);

    // Shared by the flows.

    // Waits until no other package tool holds dpkg's or apt's locks. False with the texts set
    // when the wait ended without them; false after finishing with -254 when interrupted.
    bool wait_for_package_locks(QString &error, QString &suggestion);
    // The texts of a dpkg run that failed. Where its output, or a measurement after it, shows a
    // file system it writes to full, they name that file system and the way out.
    void dpkg_failure_texts(const ZeTaskProcess &process, QString &error, QString &suggestion) const;
    // After dpkg unpacked packages: the ones installed before (among before) that it removed
    // for them, their configuration files left, deselected as apt leaves them.
    void deselect_removed_packages(const QList<ZePackageData> &before);
    // A package file to check: where it lies, how the messages name it, and the MD5 digest
    // of the file the loading read.
    struct PackageFile
    {
        QString path;
        QString shown;
        QByteArray md5;
    };
    // dpkg installs whatever file it is given: each file must be the one the loading read.
    // They are hashed side by side; false with the texts set, naming the first of them in
    // order that is not; false after finishing with -254 when interrupted.
    bool check_package_files(const QList<PackageFile> &files, QString &error, QString &suggestion);
    // Reads the control data of every package file the cache holds, once its digest was
    // checked: a record that says otherwise than its package refuses the patch; the fitting
    // then takes what dpkg acts on from the packages.
    bool read_package_controls(QString &error, QString &suggestion);
    // A fresh reading of the system's packages into target's package list, all the flows look
    // at of a snapshot: dpkg's database alone (the result check, the legacy flows).
    bool acquire_system_anchor(ZeAnchorData &target, QString &error, QString &suggestion);
    // The system as the flows before the package installation share it (probe, snapshot,
    // fitting, repackaging): taken once, and again after a script of the run may have changed
    // it or any package tool has changed dpkg's status since.
    bool shared_system_anchor(ZeAnchorData &target, QString &error, QString &suggestion);
    // Writes the script text to path and runs it as a controller script in the scripts'
    // working directory. False with the texts set when the file
    // cannot be written; false after finishing with -254 when interrupted. exit_status is the
    // script's status, or a negative value when it did not run to an end.
    bool run_controller_script(const QString &text, const QString &path, int &exit_status, QString &error, QString &suggestion);
    // How a script's failure is told: a legacy module's post-installation failure is worded
    // as its pre-installation one.
    enum class ScriptFailureWording { Installation, LegacyModule };
    // The error and suggestion for a pre- or post-installation script that exited non-zero.
    static void script_failure_texts(bool post_installation, ScriptFailureWording wording, QString &error, QString &suggestion);
    // With a custom backup location, packs the backup tree's data directory below base into
    // the zeimage there (the end of the package-installation flow).
    bool pack_backup_image(const QString &base, QString &error, QString &suggestion);
    // Makes the package store below base this run's backup when the backup flow made none.
    bool record_store_as_backup(const QString &base, QString &error, QString &suggestion);
    // Makes the package store of the backup tree below base whole: built aside, forced onto the
    // disk and moved in, so that it is there complete or not at all before a record promises it.
    // The system is the reading the contents were planned on.
    bool make_package_store(const QString &base, const ZeAnchorData &system, const ZePackageStore::Contents &contents,
                            QString &error, QString &suggestion);
    // This run's entry of the installed-patch history, and its commit (false with the
    // history's own texts when the file cannot be written), which withdraw_history_record()
    // takes back.
    virtual ZeHistoryUnitData history_record() const;
    bool commit_history_record(const ZeHistoryUnitData &record, QString &error, QString &suggestion);
    // The first part of the last flow: purges the predecessor installer package when the
    // snapshot lists it, then removes its data directory and the patch cache.
    bool clean_up_predecessor(const ZeAnchorData &snapshot, bool merged_channels, QString &error, QString &suggestion);
    // /var/cache/zemo/cache/<patch uuid>: the unpacked patch.
    QString cache_directory() const;
    // Removes the cache with everything in it; true when it is gone or was never there.
    bool remove_cache_directory();
    // The patch cache when the patch carries its configuration there, else the patch root.
    QString script_working_directory() const;
    // Where this run's backup tree lives: the patch's default save path, or the custom
    // image's directory and "/", followed by the task uuid in braces (no trailing "/").
    QString backup_base() const;
    // Where flow 4 backs the system up and a rollback restores from: the snapshot tree below
    // backup_base(), or the custom image itself for a strategy other than the minimum one.
    QString backup_restore_path() const;

    // Asks the installed engine its version: older is true when it is older than the running
    // one or does not answer. False when the run was interrupted.
    bool local_engine_is_older(const QString &engine, bool &older);

    // The engine pauses this long after each flow; subclasses may shorten it.
    void set_flow_pause(int msecs);
    int flow_pause() const;

    // Reads dpkg's states before the run's first change, which the run's ending, the record of
    // the unfinished installation and the backup's package store keep.
    void note_packages_before();
    // The closing line of a rolled-back run: what the rollback really brought back.
    void log_rollback_outcome(bool undo_failed, const QString &undo_error);
    // Finishes a run refused before it began: the reason is logged and is its cause, and its
    // ending says that nothing was changed.
    void refuse_installation(const QString &reason, const QString &suggestion);
    // The first cause of a failure in the user's words; a later one does not replace it.
    void note_failure_cause(const QString &cause);

    // Records (again) this run among the unfinished installations, its backup at the stage:
    // from here on a crash leaves the way back on disk. False with the texts set when it
    // cannot be written.
    bool journal_installation(ZeInstallJournal::Stage stage, QString &error, QString &suggestion);
    // Takes the record back once the history holds the installation or it was rolled back;
    // the stage stays known for a record written again.
    void close_journal_entry();
    // Whether this run's record among the unfinished installations is still on the disk as a
    // way back: its backup must stay.
    bool journal_offers_way_back() const;
    // The end of a run: a rolled-back run keeps its record only when its restore failed, so that
    // the system can still be rolled back later.
    void settle_journal(bool rolled_back);
    // Finishes the task, true, when an interrupted installation of the patch still waits for
    // its rollback.
    bool refuse_over_interrupted_installation();
    // Whether a record (of the history or of an unfinished installation) is one of this patch.
    virtual bool records_this_patch(const ZeHistoryUnitData &record) const;
    // Finishes the task, true, when dpkg left a package half installed, unpacked or half
    // configured: installing over it would build on work nobody finished. The way out names
    // the interrupted installation to roll back when one is on record.
    bool refuse_over_unfinished_packages();

private:
    // Rebuilds the replaced instances and the patch's extra packages into the store directory,
    // checks that it holds them all, and lists the added instances there.
    bool build_package_store(const QString &store, const ZeAnchorData &system, const ZePackageStore::Contents &contents,
                             QString &error, QString &suggestion);
    // Keeps dpkg's records of the named packages in the store directory.
    bool save_dpkg_records(const QString &store, const QStringList &names, QString &error, QString &suggestion);
    // Keeps dpkg's states from before the run in the store directory, for the ending of a
    // restore from it; nothing when they could not be read.
    bool save_packages_before(const QString &store, QString &error, QString &suggestion);
    // Moves the built store into the tree, and the move onto the disk.
    bool move_into_place(const QString &staging, const QString &store, QString &error, QString &suggestion);
    static InstallFlowTable native_flow_table();
    // Finishes the task, true, when a package or debconf question name of the patch breaks
    // Debian's rules.
    bool refuse_malformed_names();
    QString unfinished_packages_way_out() const;
    // The packages dpkg left half installed, unpacked, half configured, with triggers pending or
    // awaited, or in need of a reinstallation, each as "name (state)"; false with the error when
    // dpkg's database cannot be read.
    bool read_unfinished_packages(QStringList &unfinished, QString &error);
    void init_debconf_frontend();
    // A closing line of the run's ending, logged and kept for the front ends.
    void add_ending_note(ZeMetaType::LogLevel level, const QString &text);
    // The ending of a run that changed nothing.
    void end_unchanged();
    // Logs the way back of a successful run and adds it to the report.
    void announce_way_back();
    // Emits the flow's signals for the way the engine walks.
    void announce_flow(bool rollback, int flow);
    // The flow's operation for the way the engine walks, or the internal error when it has none.
    bool call_flow(const InstallFlowHandler &handler, bool rollback, QString &error, QString &suggestion);
    // Which state of dpkg's status file is there now: dpkg replaces the file whenever it
    // changes the package set, whoever runs it. Empty when it cannot be told.
    static QByteArray package_status_identity();
    // Whether the shared reading still shows the system's packages.
    bool shared_anchor_is_current() const;
    // Flows 1 and 7: the fitting, in check or fitting mode, onto the shared reading of the system.
    int run_fitting(ZeTask_Deb822DependencyFittingV2 &fitting);
    // Flows 6 and 10: the patch-wide script, then each selected group's, in the order chosen.
    bool run_installation_scripts(bool post_installation, QString &error, QString &suggestion);
    // Removes a backup through a child backup task, whatever its result; a snapshot tree's
    // per-installation directory goes too once it is empty. False only when interrupted.
    bool clean_backup_at(const QString &path, bool relay_log);

    // The package installation flow's parts. The cache failure's texts; the patch's debconf
    // answers for the queued packages' questions that debconf holds no answer for yet, stored
    // in debconf's database, marked seen, so that each reaches its question whatever the
    // question's priority; an unpack step's package files placed alone in the batch
    // directory; one dpkg run over a step (or over the pending triggers), whose failure names
    // the packages dpkg left short of the step in the log and the report; after a failed step,
    // the triggers that the configured packages activated. The configure run at the end runs
    // the pending triggers too.
    enum class DpkgStep { Unpack, Configure, ConfigureAtTheEnd, Triggers };
    void cache_failure_texts(QString &error, QString &suggestion) const;
    static QString retry_suggestion();
    bool preseed_debconf_answers(const QString &base, QString &error, QString &suggestion);
    // The questions debconf marks as seen: false when its database could not be read.
    bool read_answered_questions(const QString &base, const QStringList &questions, QSet<QString> &answered);
    // Gives debconf-communicate the commands, one a line, and its replies, one for each: false
    // when it did not run or replied otherwise.
    bool run_debconf_commands(const QString &base, const QStringList &commands, QStringList &replies);
    // The questions answered for nobody to see are left unseen in debconf's database, as
    // debconf's non-interactive front end leaves them, so that whoever configures the package
    // later is asked them.
    void leave_auto_answers_unseen(const QString &base);
    bool fill_batch_directory(const QString &batch, const ZeInstallStep &step, QStringList &files, QString &error,
                              QString &suggestion);
    bool run_dpkg_step(ZeTaskProcess &process, DpkgStep step, const ZeInstallStep &packages, const QStringList &operands,
                       QString &error, QString &suggestion);
    void report_failed_packages(DpkgStep step, const ZeInstallStep &packages, const QByteArray &dpkg_output);
    void finish_pending_triggers(ZeTaskProcess &process);

    QSharedDataPointer<ZeTask_InstallPatchPrivate> d;
};

}

#endif // ZETASK_INSTALLPATCH_H
