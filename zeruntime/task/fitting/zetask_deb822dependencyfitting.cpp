#include "zetask_deb822dependencyfitting.h"

#include "deb822/deb822installer.h"
#include "deb822/deb822multiarch.h"
#include "fittingrelationcheck.h"
#include "model/zeanchordata.h"
#include "model/zepatch.h"
#include "task/check/zetask_makeanchor.h"
#include "zedefine.h"

#include <QMap>

namespace zemo {

namespace {

void insert_groups(ZeRelationList &groups, const ZePackageRelations &by_package)
{
    for (const ZeRelationList &found : by_package) {
        for (const QList<ZeLimitData> &group : found) {
            if (!groups.contains(group))
                groups << group;
        }
    }
}

}

struct ZeTask_Deb822DependencyFitting::Private
{
    QSharedPointer<ZePatch> patch;
    bool check_only = false;
    QList<InstallGroup> install_groups;
    QSet<ZePackageData> skipped;
    ZePackageReasons environment_faults;
    ZePackageReasons fitting_faults;
};

ZeTask_Deb822DependencyFitting::ZeTask_Deb822DependencyFitting(QSharedPointer<ZePatch> patch, bool check_only,
                                                               QObject *parent)
    : ZeTask(QStringLiteral("Deb822DependencyFitting"), parent)
    , d(new Private)
{
    d->patch = patch;
    d->check_only = check_only;
    init();
}

ZeTask_Deb822DependencyFitting::~ZeTask_Deb822DependencyFitting() = default;

void ZeTask_Deb822DependencyFitting::init()
{
}

QList<ZeTask_Deb822DependencyFitting::InstallGroup> ZeTask_Deb822DependencyFitting::install_groups() const
{
    return isRunning() ? QList<InstallGroup>() : d->install_groups;
}

QList<ZePackageData> ZeTask_Deb822DependencyFitting::skipped_packages() const
{
    return isRunning() ? QList<ZePackageData>() : d->skipped.values();
}

ZePackageReasons ZeTask_Deb822DependencyFitting::environment_faults() const
{
    return isRunning() ? ZePackageReasons() : d->environment_faults;
}

ZePackageReasons ZeTask_Deb822DependencyFitting::fitting_faults() const
{
    return isRunning() ? ZePackageReasons() : d->fitting_faults;
}

bool ZeTask_Deb822DependencyFitting::check_relations(const NameTable &names, const ProvidesTable &provides,
                                                     ZeRelationList &unmet, ZeRelationList &conflicting,
                                                     ZePackageReasons &faults, bool stop_at_first)
{
    // The check reads the instances of each name and the providers of each virtual name.
    FittingLookupTables tables;
    for (const ZePackageData &package : names)
        tables.packages_by_name[package.name] << package;
    for (auto it = provides.cbegin(); it != provides.cend(); ++it) {
        for (const QString &provider : it.value().keys()) {
            const auto found = names.constFind(provider);
            if (found != names.cend())
                tables.provider_by_name[it.key()].insert(Deb822MultiArch::instance_name(*found), *found);
        }
    }
    ZePackageRelations dependency_faults;
    ZePackageRelations conflict_faults;
    const bool consistent = FittingRelationCheck(tables, *this, FittingRelationCheck::AuthoringRules)
                                .check_all(&dependency_faults, &conflict_faults, &faults, stop_at_first);
    insert_groups(unmet, dependency_faults);
    insert_groups(conflicting, conflict_faults);
    return !finish_if_interrupted() && consistent;
}

bool ZeTask_Deb822DependencyFitting::check_relations_only(const NameTable &names, const ProvidesTable &provides,
                                                          ZePackageReasons &faults, bool stop_at_first)
{
    ZeRelationList unmet;
    ZeRelationList conflicting;
    return check_relations(names, provides, unmet, conflicting, faults, stop_at_first);
}

bool ZeTask_Deb822DependencyFitting::compile_environment(const QList<ZePackageData> &candidates, SourceTable &sources,
                                                         NameTable &names, ProvidesTable &provides,
                                                         QSet<ZePackageData> &skipped)
{
    const ZeMetaType::InstallMode mode = d->patch->install_mode();
    const bool upgrading = mode == ZeMetaType::IM_UpgradeOnly || mode == ZeMetaType::IM_FullUpgrade;
    for (const ZePackageData &package : candidates) {
        if (finish_if_interrupted())
            return false;
        QList<ZePackageData> &source = sources[package.source];
        const auto same = std::find_if(source.cbegin(), source.cend(),
                                       [&package](const ZePackageData &other) { return other.name == package.name; });
        bool take = mode == ZeMetaType::IM_FullUpgrade;
        if (same != source.cend()) {
            const ZePackageData replaced = *same;
            take = !upgrading || Deb822Installer::compare_version(package.version, replaced.version) > 0;
            if (take) {
                // Only its own entries go: another provider of the same names still provides them.
                for (const QList<ZeLimitData> &group : replaced.provides) {
                    for (const ZeLimitData &term : group) {
                        if (finish_if_interrupted())
                            return false;
                        remove_provider(provides, term.package_name, replaced.name);
                    }
                }
                names.remove(replaced.name);
                source.removeAll(replaced);
            }
        }
        if (!take) {
            skipped.insert(package);
            continue;
        }
        for (const QList<ZeLimitData> &group : package.provides) {
            for (const ZeLimitData &term : group) {
                if (finish_if_interrupted())
                    return false;
                provides[term.package_name].insert(package.name, term.limit_version);
            }
        }
        names.insert(package.name, package);
        source.append(package);
    }
    return true;
}

bool ZeTask_Deb822DependencyFitting::read_environment(SourceTable &sources, NameTable &names, ProvidesTable &provides,
                                                      bool &healthy)
{
    log(ZeMetaType::Info, tr("About to start acquiring the operating system software package environment."));
    // Made in this thread without a parent: the task object itself belongs to the thread that
    // created it.
    QScopedPointer<ZeTask_MakeAnchor> snapshot(new ZeTask_MakeAnchor);
    const int code = run_child_task(snapshot.data(), false);
    if (finish_if_interrupted())
        return false;
    if (code != 0) {
        finish(-1, tr("Unable to Acquire System Information: ") + snapshot->message(),
               tr("Please confirm once again whether the current environment has read and write permissions, and "
                  "attempt to check the integrity of the operating system."));
        return false;
    }

    log(ZeMetaType::Info, tr("Initializing package environment lookup table..."));
    healthy = true;
    const QList<ZePackageData> installed = snapshot->anchor_data().package_list;
    for (const ZePackageData &package : installed) {
        if (finish_if_interrupted())
            return false;
        if (!package.valid) {
            d->environment_faults[package].insert(tr("Invalid Package"));
            healthy = false;
            continue;
        }
        sources[package.source].append(package);
        names.insert(package.name, package);
        for (const QList<ZeLimitData> &group : package.provides) {
            for (const ZeLimitData &term : group)
                provides[term.package_name].insert(package.name, term.limit_version);
        }
    }
    return true;
}

bool ZeTask_Deb822DependencyFitting::fit_in_rounds(SourceTable &sources, NameTable &names, ProvidesTable &provides)
{
    const QString unfitted = tr("Some packages cannot be fitted.");
    const QString unfitted_reason = tr("Due to dependency issues, some packages did not pass the fitting determination.");
    const bool tolerant = d->patch->install_as_many_packages_as_possible();
    const QList<ZePackageData> packages = d->patch->packages(false, false);

    log(ZeMetaType::Info, tr("Initializing the software package query table for fitting."));
    // Sorted by source name: the rounds visit the sources in a fixed order.
    QMap<QString, QList<ZePackageData>> pending;
    for (const ZePackageData &package : packages) {
        if (finish_if_interrupted())
            return false;
        pending[package.source].append(package);
    }

    log(ZeMetaType::Info, tr("Start fitting package dependencies..."));
    {
        SourceTable merged_sources = sources;
        NameTable merged_names = names;
        ProvidesTable merged_provides = provides;
        log(ZeMetaType::Info, tr("Compiling the environment..."));
        if (!compile_environment(packages, merged_sources, merged_names, merged_provides, d->skipped))
            return false;
        log(ZeMetaType::Info, tr("Attempting initial full fitting..."));
        const bool fits = check_relations_only(merged_names, merged_provides, d->fitting_faults, false);
        if (finish_if_interrupted())
            return false;
        if (!fits && !tolerant) {
            finish(-3, unfitted, unfitted_reason);
            return false;
        }
    }

    for (int round = 1; !pending.isEmpty(); ++round) {
        log(ZeMetaType::Info, tr("Starting the %1 round of the fitting process, the number of remaining packages to be "
                                 "fitted %2.")
                                  .arg(round)
                                  .arg(pending.size()));
        QStringList fitted;
        for (auto entry = pending.cbegin(); entry != pending.cend(); ++entry) {
            if (finish_if_interrupted())
                return false;
            SourceTable trial_sources = sources;
            NameTable trial_names = names;
            ProvidesTable trial_provides = provides;
            QSet<ZePackageData> skipped;
            if (!compile_environment(entry.value(), trial_sources, trial_names, trial_provides, skipped))
                return false;
            ZePackageReasons faults;
            const bool fits = check_relations_only(trial_names, trial_provides, faults, true);
            if (finish_if_interrupted())
                return false;
            if (!fits)
                continue;
            sources = trial_sources;
            names = trial_names;
            provides = trial_provides;
            QList<ZePackageData> group;
            for (const ZePackageData &package : entry.value()) {
                if (!skipped.contains(package))
                    group << package;
            }
            if (!group.isEmpty())
                d->install_groups << InstallGroup(entry.key(), group);
            fitted << entry.key();
        }
        for (const QString &source : qAsConst(fitted))
            pending.remove(source);
        if (!fitted.isEmpty())
            continue;

        // No source fits alone: either the rest only fits together, or it does not fit at all.
        log(ZeMetaType::Info, tr("Determining whether a circular dependency."));
        SourceTable trial_sources = sources;
        NameTable trial_names = names;
        ProvidesTable trial_provides = provides;
        QList<ZePackageData> rest;
        for (const QList<ZePackageData> &group : qAsConst(pending))
            rest += group;
        QSet<ZePackageData> skipped;
        if (!compile_environment(rest, trial_sources, trial_names, trial_provides, skipped))
            return false;
        ZePackageReasons faults;
        const bool fits = check_relations_only(trial_names, trial_provides, faults, true);
        if (finish_if_interrupted())
            return false;
        if (fits) {
            log(ZeMetaType::Info, tr("Discover cyclic dependencies."));
            sources = trial_sources;
            names = trial_names;
            provides = trial_provides;
            QList<ZePackageData> group;
            for (const ZePackageData &package : qAsConst(rest)) {
                if (!skipped.contains(package))
                    group << package;
            }
            if (!group.isEmpty())
                d->install_groups << InstallGroup(tr("Circular Dependency Package Group"), group);
        } else if (!tolerant) {
            finish(-4, unfitted, unfitted_reason);
            return false;
        } else {
            for (const ZePackageData &package : qAsConst(rest))
                d->skipped.insert(package);
        }
        pending.clear();
    }
    return true;
}

void ZeTask_Deb822DependencyFitting::run()
{
    log(ZeMetaType::Info, tr("Initialize task..."));
    d->install_groups.clear();
    d->skipped.clear();
    d->environment_faults.clear();
    d->fitting_faults.clear();
    if (!d->patch) {
        finish(-1, tr("Internal data anomalies or corruption"),
               tr("Restart the program and try installing it again. If the problem persists, contact technical support "
                  "for assistance."));
        return;
    }

    SourceTable sources;
    NameTable names;
    ProvidesTable provides;
    bool healthy = true;
    if (!read_environment(sources, names, provides, healthy))
        return;

    log(ZeMetaType::Info, tr("Checking the self-consistency of package environment..."));
    const bool consistent = check_relations_only(names, provides, d->environment_faults, false);
    if (finish_if_interrupted())
        return;
    const QString inconsistent = tr("The target environment is not self-consistent.");
    const bool sound = consistent && healthy;
    if (!sound) {
        if (d->patch->block_installation_on_unhealthy_environment()) {
            finish(-2, inconsistent,
                   tr("The current system software package environment has detected existing faults or issues, and the "
                      "installation program cannot proceed. You may attempt to repair package dependencies, for "
                      "instance, by using the sudo apt-get install -f command to fix the broken dependencies, or you "
                      "can update the package list and then try to install the patch again."));
            return;
        }
        log(ZeMetaType::Warning, inconsistent);
    }
    if (d->check_only) {
        if (sound)
            finish(0);
        else
            finish(-1, inconsistent);
        return;
    }

    if (!fit_in_rounds(sources, names, provides))
        return;
    log(ZeMetaType::Info, tr("The fitting process was completed."));
    finish(0);
}

}
