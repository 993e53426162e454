#ifndef ZETASK_DEB822DEPENDENCYFITTING_H
#define ZETASK_DEB822DEPENDENCYFITTING_H

#include "fittinglookuptables.h"
#include "model/zepackagedata.h"
#include "task/install/zeinstallqueue.h"
#include "zetask.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QScopedPointer>
#include <QSet>
#include <QSharedPointer>
#include <QString>

namespace zemo {

class ZePatch;

// The first dependency fitting, kept for the authoring program: it fits a patch's packages
// onto the running system one source package at a time, in rounds, each round accepting the
// sources whose packages leave every dependency met and no conflict; when a round accepts
// none, the rest is tried as one circular group. With check_only it only tells whether the
// installed system is self-consistent. Construct it, start it, wait for its thread, then read
// code(), message(), suggestion() and the results (empty while the thread runs).
class ZeTask_Deb822DependencyFitting : public ZeTask
{
    Q_OBJECT

public:
    // A fitted group: its label (the source name, or the circular group's text) and packages.
    using InstallGroup = QPair<QString, QList<ZePackageData>>;
    // The working tables of one fitting: package name -> package, source name -> its packages
    // in insertion order, virtual package name -> each providing package's name -> the version
    // it provides.
    using NameTable = QHash<QString, ZePackageData>;
    using SourceTable = QHash<QString, QList<ZePackageData>>;
    using ProvidesTable = ZeProvidedVersions;

    ZeTask_Deb822DependencyFitting(QSharedPointer<ZePatch> patch, bool check_only, QObject *parent = nullptr);
    ~ZeTask_Deb822DependencyFitting() override;

    QList<InstallGroup> install_groups() const;
    QList<ZePackageData> skipped_packages() const;
    ZePackageReasons environment_faults() const;
    ZePackageReasons fitting_faults() const;

    // True when every package of the name table, the system's own included, is valid, has its
    // dependencies met (by a package of the name or a provided version) and no conflict with
    // another installed package. Faults go into the fault texts and the or-groups into the two
    // lists, each group once. An interruption ends the task with -254 and gives false.
    bool check_relations(const NameTable &names, const ProvidesTable &provides, ZeRelationList &unmet,
                         ZeRelationList &conflicting, ZePackageReasons &faults, bool stop_at_first);
    bool check_relations_only(const NameTable &names, const ProvidesTable &provides, ZePackageReasons &faults,
                              bool stop_at_first);
    // Merges the candidates into the tables by the patch's install mode, in list order; the
    // candidates not taken are added to skipped. An interruption ends the task with -254 and
    // gives false.
    bool compile_environment(const QList<ZePackageData> &candidates, SourceTable &sources, NameTable &names,
                             ProvidesTable &provides, QSet<ZePackageData> &skipped);

protected:
    void run() override;

private:
    void init();
    bool read_environment(SourceTable &sources, NameTable &names, ProvidesTable &provides, bool &healthy);
    bool fit_in_rounds(SourceTable &sources, NameTable &names, ProvidesTable &provides);

    struct Private;
    QScopedPointer<Private> d;
};

} // namespace zemo

#endif // ZETASK_DEB822DEPENDENCYFITTING_H
