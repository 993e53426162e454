#ifndef ZETASK_INSTALLPPPATCH_H
#define ZETASK_INSTALLPPPATCH_H

#include "task/install/zetask_installpatch.h"
#include "model/zepackagedata.h"

#include <QMap>
#include <QSet>
#include <QSharedDataPointer>

namespace zemo {

class ZeTask_InstallPPPatchPrivate;

// Installs a legacy patch (a loaded ".pp" or ".pprom" file) with the installation engine over
// the legacy flow table: engine deployment, package environment probe, snapshot, the modules'
// packages and scripts, result check, history record and clean-up. The unpacking, OS backup,
// patch-wide scripts, dependency fitting and repackaging flows are skipped; the package flow
// first backs up the packages the modules replace in a package store of its own, which is the run's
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
    // Records the run among the unfinished installations as being backed up, makes the package
    // store its backup (every package the modules replace, as it is before the run; the ones
    // they add listed), and records it backed up once the store is complete on the disk, before
    // anything of the system changes. Nothing is recorded when the run keeps no backup (the
    // patch or the user declined it).
    bool prepare_package_store(const QString &base, QString &error, QString &suggestion);
    // Checks a module's directory and package files and notes its packages, and its package
    // files once each was found the file the loading read.
    bool read_module(const QString &name, QString &error, QString &suggestion);
    // Refuses, before anything changes, modules whose dpkg runs would leave the instances of a
    // Multi-Arch: same package at different versions, which dpkg configures none of: each
    // module's run must bring the instances it does not hold to its own version too.
    bool refuse_instances_at_other_versions(const QStringList &modules, QString &error, QString &suggestion) const;
    QString module_directory(const QString &name) const;
    // One module of the package flow: its scripts and its package files.
    bool install_module(const QString &name, QString &error, QString &suggestion);
    // Hands every package file of the module to one dpkg run; none, no run.
    bool install_package_files(const QString &name, QString &error, QString &suggestion);
    // Runs the scripts in order in the module directory; false at the first that fails.
    bool run_module_scripts(const QStringList &scripts, const QString &directory, bool post_installation, QString &error,
                            QString &suggestion);

    QSharedDataPointer<ZeTask_InstallPPPatchPrivate> d;
};

}

#endif // ZETASK_INSTALLPPPATCH_H
