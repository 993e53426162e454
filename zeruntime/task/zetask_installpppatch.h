#ifndef ZETASK_INSTALLPPPATCH_H
#define ZETASK_INSTALLPPPATCH_H

#include "task/zetask_installpatch.h"
#include "zepackagedata.h"

#include <QMap>
#include <QSet>
#include <QSharedDataPointer>

namespace zemo {

class ZeTask_InstallPPPatchPrivate;

// Installs a legacy patch (a loaded ".pp" or ".pprom" file) with the installation engine over
// the legacy flow table: engine deployment, package environment probe, snapshot, the modules'
// packages and scripts, result check, history record and clean-up. The unpacking, OS backup,
// patch-wide scripts, dependency fitting and repackaging flows are skipped; the package flow
// backs up the packages each module replaces in a package store of its own, which is the run's
// way back: recorded among the unfinished installations before it is made, it takes the
// packages back after a failure, a kill (--restore with the uuid the run printed) or from the
// history. A legacy patch carries no file backup: what its scripts change stays.
//
// Driven like ZeTask_InstallPatch (construct, set_package_groups with the chosen modules in
// order, set_backup_savepath, connect, start, read the result). Nothing of the security
// module's execution control is touched.
class ZeTask_InstallPPPatch : public ZeTask_InstallPatch
{
    Q_OBJECT

public:
    explicit ZeTask_InstallPPPatch(const QSharedPointer<ZePatch> &patch, QObject *parent = nullptr);
    ~ZeTask_InstallPPPatch() override;

    // Per module, the packages whose file the package flow found; read once the thread ended.
    QMap<QString, QSet<ZePackageData>> module_packages() const;

    // The scripts a module directory brings to run before its packages ("shell", then each
    // "*.before_install") or after them (each "*.after_install"), in the order they run.
    static QStringList module_scripts(const QString &directory, bool post_installation);

protected:
    void run() override;

    bool capture_package_snapshot(QString &error, QString &suggestion) override;
    bool execute_package_installation_process(QString &error, QString &suggestion) override;
    bool check_installation_result(QString &error, QString &suggestion) override;
    bool clean_up_fragmented_data(QString &error, QString &suggestion) override;
    ZeHistoryUnitData history_record() const override;
    // A legacy patch gets a new uuid at every load: an installation of the same patch file
    // is known by its name, version and format too.
    bool records_this_patch(const ZeHistoryUnitData &record) const override;

private:
    static InstallFlowTable legacy_flow_table();
    // The undo of the snapshot flow: takes the packages back from the package store, then
    // deletes the store, as the native undos of the backup flows do.
    bool restore_package_store(QString &error, QString &suggestion);
    // Records the run among the unfinished installations and makes the package store its
    // backup, before anything of the system changes. Only for a run that keeps a backup: one
    // without (the patch or the user declined it) has no store and no record.
    bool prepare_package_store(const QString &base, QString &error, QString &suggestion);
    // One module of the package flow: back up what it replaces and record what it adds where
    // there is a store (store_base not empty), run its scripts and install its package files.
    bool install_module(const QString &name, const QString &store_base, QString &error, QString &suggestion);
    // Rebuilds what the module replaces into the store and appends what it adds to the store's
    // list of new packages.
    bool record_module_packages(const QStringList &replaced, const QStringList &added, const QString &store_base, QString &error,
                                QString &suggestion);
    // Rebuilds the installed packages a module replaces into the package store, before the
    // module changes anything.
    bool back_up_replaced_packages(const QStringList &names, const QString &store, QString &error, QString &suggestion);
    // Hands every package file of the module directory to one dpkg run; none, no run.
    bool install_package_files(const QString &directory, QString &error, QString &suggestion);
    // Runs the scripts in order in the module directory; false at the first that fails.
    bool run_module_scripts(const QStringList &scripts, const QString &directory, bool post_installation, QString &error,
                            QString &suggestion);

    QSharedDataPointer<ZeTask_InstallPPPatchPrivate> d;
};

}

#endif // ZETASK_INSTALLPPPATCH_H
