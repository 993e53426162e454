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
// backs up the packages each module replaces in a package store of its own.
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
    bool generate_report(QString &error, QString &suggestion) override;
    bool clean_up_fragmented_data(QString &error, QString &suggestion) override;

private:
    static InstallFlowTable legacy_flow_table();
    // One module of the package flow: back up what it replaces, record what it adds, run its
    // scripts and install its package files.
    bool install_module(const QString &name, const QString &store_base, QString &error, QString &suggestion);
    // Hands every package file of the module directory to one dpkg run; none, no run.
    bool install_package_files(const QString &directory, QString &error, QString &suggestion);
    // Runs the scripts in order in the module directory; false at the first that fails.
    bool run_module_scripts(const QStringList &scripts, const QString &directory, bool post_installation, QString &error,
                            QString &suggestion);

    QSharedDataPointer<ZeTask_InstallPPPatchPrivate> d;
};

}

#endif // ZETASK_INSTALLPPPATCH_H
