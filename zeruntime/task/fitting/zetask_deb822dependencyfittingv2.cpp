#include "zetask_deb822dependencyfittingv2.h"

#include "deb822/deb822installer.h"
#include "deb822/deb822multiarch.h"
#include "model/zepatch.h"
#include "task/check/zetask_makeanchor.h"
#include "zedefine.h"
#include "zetaskprocess.h"

#include <QMap>
#include <QScopedPointer>

#include <algorithm>

namespace zemo {

namespace {

void merge_texts(ZePackageReasons &into, const ZePackageReasons &from)
{
    for (auto it = from.cbegin(); it != from.cend(); ++it)
        into[it.key()].unite(it.value());
}

// "name version: fault" for each fault, in package order: the texts the report lists, for the
// log and the console, which show no report.
QStringList fault_lines(const ZePackageReasons &faults)
{
    QList<ZePackageData> packages = faults.keys();
    std::sort(packages.begin(), packages.end(), [](const ZePackageData &left, const ZePackageData &right) {
        return left.name != right.name ? left.name < right.name : left.version < right.version;
    });
    QStringList lines;
    for (const ZePackageData &package : qAsConst(packages)) {
        QStringList texts = faults.value(package).values();
        texts.sort();
        for (const QString &text : qAsConst(texts))
            lines << QStringLiteral("%1 %2: %3").arg(package.name, package.version, text);
    }
    return lines;
}

// The package of the tables that would meet the owner's term: an instance of its name whose
// version and architecture do, else the first provider in instance order that does; null when
// none does.
const ZePackageData *package_meeting(const FittingLookupTables &tables, const ZeLimitData &term, const ZePackageData &owner)
{
    const auto meets = [&](const ZePackageData &candidate) {
        return Deb822MultiArch::bears(term, Deb822MultiArch::Relation::Dependency, owner, candidate);
    };
    const auto named = tables.packages_by_name.constFind(term.package_name);
    if (named != tables.packages_by_name.cend()) {
        for (const ZePackageData &candidate : *named) {
            if (meets(candidate))
                return &candidate;
        }
    }
    const auto providers = tables.provider_by_name.constFind(term.package_name);
    if (providers == tables.provider_by_name.cend())
        return nullptr;
    QStringList instances = providers->keys();
    instances.sort();
    for (const QString &instance : qAsConst(instances)) {
        const ZePackageData &provider = *providers->constFind(instance);
        if (meets(provider))
            return &provider;
    }
    return nullptr;
}

// dpkg's status holds an installed package in another state than "installed" only while its
// work on it is unfinished (unpacked, half configured, triggers pending...) or it needs
// reinstalling: the way out is dpkg's, not a fault of the package.
void name_unfinished_work(ZePackageReasons &faults)
{
    const QString invalid = ZeTask_Deb822DependencyFittingV2::tr("Invalid Package");
    for (auto it = faults.begin(); it != faults.end(); ++it) {
        if (it->remove(invalid))
            it->insert(ZeTask_Deb822DependencyFittingV2::tr("dpkg left its work on this package unfinished; let dpkg finish it "
                                                            "first: dpkg --configure -a"));
    }
}

} // namespace

class ZeTask_Deb822DependencyFittingV2Private
{
public:
    QSharedPointer<ZePatch> patch;
    int mode = ZeTask_Deb822DependencyFittingV2::fitting_mode;
    QStringList package_groups;
    QList<Deb822Control> controls;
    bool controls_given = false;
    ZeAnchorData anchor;
    bool anchor_given = false;
    bool anchor_read = false;
    ZeInstallQueue install_queue;
    QList<ZeInstallStep> install_steps;
    QList<ZePackageData> removed_packages;
    ZePackageReasons skip_reasons;
    ZePackageReasons environment_faults;
    ZePackageReasons fitting_faults;
};

ZeTask_Deb822DependencyFittingV2::ZeTask_Deb822DependencyFittingV2(QSharedPointer<ZePatch> patch, int mode,
                                                                   QObject *parent)
    : ZeTask(QStringLiteral("Deb822DependencyFittingV2"), parent)
    , d(new ZeTask_Deb822DependencyFittingV2Private)
{
    d->patch = patch;
    d->mode = mode;
}

ZeTask_Deb822DependencyFittingV2::~ZeTask_Deb822DependencyFittingV2() = default;

void ZeTask_Deb822DependencyFittingV2::set_package_groups(const QStringList &groups)
{
    if (isRunning())
        return;
    d->package_groups = groups;
}

void ZeTask_Deb822DependencyFittingV2::set_package_controls(const QList<Deb822Control> &controls)
{
    if (isRunning())
        return;
    d->controls = controls;
    d->controls_given = true;
}

void ZeTask_Deb822DependencyFittingV2::set_system_anchor(const ZeAnchorData &anchor)
{
    if (isRunning())
        return;
    d->anchor = anchor;
    d->anchor_given = true;
}

bool ZeTask_Deb822DependencyFittingV2::system_anchor(ZeAnchorData &anchor) const
{
    if (isRunning() || !d->anchor_read)
        return false;
    anchor = d->anchor;
    return true;
}

ZeInstallQueue ZeTask_Deb822DependencyFittingV2::install_queue() const
{
    return isRunning() ? ZeInstallQueue() : d->install_queue;
}

QList<ZeInstallStep> ZeTask_Deb822DependencyFittingV2::install_steps() const
{
    return isRunning() ? QList<ZeInstallStep>() : d->install_steps;
}

QList<ZePackageData> ZeTask_Deb822DependencyFittingV2::removed_packages() const
{
    return isRunning() ? QList<ZePackageData>() : d->removed_packages;
}

ZePackageReasons ZeTask_Deb822DependencyFittingV2::skip_reasons() const
{
    return isRunning() ? ZePackageReasons() : d->skip_reasons;
}

ZePackageReasons ZeTask_Deb822DependencyFittingV2::environment_faults() const
{
    return isRunning() ? ZePackageReasons() : d->environment_faults;
}

ZePackageReasons ZeTask_Deb822DependencyFittingV2::fitting_faults() const
{
    return isRunning() ? ZePackageReasons() : d->fitting_faults;
}

bool ZeTask_Deb822DependencyFittingV2::withdraw_from_tables(const ZePackageSet &packages, FittingLookupTables &tables)
{
    for (const ZePackageData &package : packages) {
        if (finish_if_interrupted())
            return false;
        for (const ZePackageData &displaced : tables.displaced_by(package))
            tables.remove(displaced);
    }
    return true;
}

bool ZeTask_Deb822DependencyFittingV2::build_lookup_tables(const ZePackageSet &packages, FittingLookupTables &tables)
{
    if (!withdraw_from_tables(packages, tables))
        return false;
    for (const ZePackageData &package : packages) {
        if (finish_if_interrupted())
            return false;
        tables.enter(package);
    }
    return true;
}

ZePackageRelations ZeTask_Deb822DependencyFittingV2::unmet_dependencies(const QList<ZePackageData> &installed, const ZeTask &task)
{
    FittingLookupTables tables;
    for (const ZePackageData &package : installed)
        tables.enter(package);
    ZePackageRelations faults;
    FittingRelationCheck(tables, task).check_all(&faults, nullptr, nullptr, false);
    return faults;
}

bool ZeTask_Deb822DependencyFittingV2::check_relations(const FittingLookupTables &tables,
                                                       ZePackageRelations &dependency_faults,
                                                       ZePackageRelations &conflict_faults, ZePackageReasons &fault_texts,
                                                       bool stop_at_first)
{
    const bool consistent =
        FittingRelationCheck(tables, *this).check_all(&dependency_faults, &conflict_faults, &fault_texts, stop_at_first);
    return !finish_if_interrupted() && consistent;
}

bool ZeTask_Deb822DependencyFittingV2::check_relations_only(const FittingLookupTables &tables,
                                                            ZePackageReasons &fault_texts, bool stop_at_first)
{
    ZePackageRelations dependency_faults;
    ZePackageRelations conflict_faults;
    return check_relations(tables, dependency_faults, conflict_faults, fault_texts, stop_at_first);
}

bool ZeTask_Deb822DependencyFittingV2::judge_packages(const ZePackageSet &packages, const FittingLookupTables &installed,
                                                      ZePackageSet &to_install, ZePackageReasons &skip_reasons)
{
    const ZeMetaType::InstallMode mode = d->patch->install_mode();
    QSet<QString> selected;
    for (const QString &group : qAsConst(d->package_groups)) {
        const QStringList md5sums = d->patch->group_package_md5sums(group, false, false);
        selected.unite(QSet<QString>(md5sums.cbegin(), md5sums.cend()));
    }

    for (const ZePackageData &package : packages) {
        if (finish_if_interrupted())
            return false;
        if (!d->package_groups.isEmpty() && !selected.contains(package.md5sum)) {
            skip_reasons[package].insert(
                tr("Located in an unselected group or not depended upon by other components, no installation required"));
            continue;
        }
        if (package.force_installation) {
            to_install.insert(package);
            continue;
        }

        // The installed instance the package takes the place of, whatever source either names.
        const QList<ZePackageData> counterparts = installed.packages_by_name.value(package.name);
        const auto counterpart = std::find_if(counterparts.cbegin(), counterparts.cend(), [&](const ZePackageData &other) {
            return Deb822MultiArch::takes_place_of(package, other);
        });
        const bool found = counterpart != counterparts.cend();
        const QString current = found ? counterpart->version : QStringLiteral("--");

        const auto &faults = d->environment_faults;
        auto broken = faults.cbegin();
        while (broken != faults.cend() && !Deb822MultiArch::takes_place_of(package, broken.key()))
            ++broken;

        bool not_newer = false;
        if (broken != faults.cend())
            not_newer = Deb822Installer::compare_version(package.version, broken.key().version) <= 0;
        else if (found)
            not_newer = Deb822Installer::compare_version(package.version, counterpart->version) <= 0;
        const bool repair = broken != faults.cend() && not_newer;

        if (!found && mode != ZeMetaType::IM_OverwriteInstallation && mode != ZeMetaType::IM_FullUpgrade && !repair)
            skip_reasons[package].insert(tr("Redundant packages, no installation required"));
        else if (!not_newer || mode == ZeMetaType::IM_OverwriteInstallation || repair)
            to_install.insert(package);
        else
            skip_reasons[package].insert(
                tr("Version lower than or equal to the target environment, no installation required (%1)").arg(current));
    }
    return true;
}

void ZeTask_Deb822DependencyFittingV2::run()
{
    log(ZeMetaType::Info, QStringLiteral("POWERED BY ZEMO PILEX 3.0"));
    if (!d->patch) {
        finish(-1, tr("Internal data anomalies or corruption"),
               tr("Restart the program and try installing it again. If the problem persists, contact technical support "
                  "for assistance."));
        return;
    }
    d->install_queue.clear();
    d->install_steps.clear();
    d->removed_packages.clear();
    d->skip_reasons.clear();
    d->environment_faults.clear();
    d->fitting_faults.clear();

    log(ZeMetaType::Info, tr("Reading system environment anchor data..."));
    d->anchor_read = d->anchor_given;
    if (!d->anchor_read) {
        QScopedPointer<ZeTask_MakeAnchor> snapshot(new ZeTask_MakeAnchor);
        const int code = run_child_task(snapshot.data(), false);
        if (finish_if_interrupted())
            return;
        if (code != 0) {
            finish(-1, tr("Unable to Acquire System Information: ") + snapshot->message(),
                   tr("Please confirm once again whether the current environment has read and write permissions, and "
                      "attempt to check the integrity of the operating system."));
            return;
        }
        d->anchor = snapshot->anchor_data();
        d->anchor_read = true;
    }
    const ZeAnchorData &anchor = d->anchor;

    log(ZeMetaType::Info, tr("Initializing package environment lookup table..."));
    FittingLookupTables environment;
    if (!build_lookup_tables(ZePackageSet(anchor.package_list.cbegin(), anchor.package_list.cend()), environment))
        return;

    log(ZeMetaType::Info, tr("Checking the self-consistency of package environment..."));
    const bool consistent = check_relations_only(environment, d->environment_faults, false);
    if (finish_if_interrupted())
        return;
    name_unfinished_work(d->environment_faults);
    const QString inconsistent = tr("The target environment is not self-consistent.");
    if (!consistent || !d->environment_faults.isEmpty()) {
        if (d->patch->block_installation_on_unhealthy_environment()) {
            log_refusal(d->environment_faults);
            finish(-2, inconsistent,
                   tr("The current system software package environment has detected existing faults or issues, and the "
                      "installation program cannot proceed. You may attempt to repair package dependencies, for "
                      "instance, by using the sudo apt-get install -f command to fix the broken dependencies, or you "
                      "can update the package list and then try to install the patch again."));
            return;
        }
        log(ZeMetaType::Warning, inconsistent);
    }

    if (d->mode != fitting_mode) {
        if (consistent && d->environment_faults.isEmpty())
            finish(0);
        else
            finish(-1, inconsistent, QString());
        return;
    }

    ZePackageSet to_install;
    if (!fit(environment, to_install))
        return;
    log(ZeMetaType::Info, tr("The fitting process was completed."));
    finish(0);
}

void ZeTask_Deb822DependencyFittingV2::log_refusal(const ZePackageReasons &faults)
{
    for (const QString &line : fault_lines(faults))
        log(ZeMetaType::Error, line);
}

// Decides the install set onto the repaired environment and, strict or tolerant, checks it as
// a whole; then orders it. False when the run has ended.
bool ZeTask_Deb822DependencyFittingV2::fit(FittingLookupTables &environment, ZePackageSet &to_install)
{
    const bool tolerant = d->patch->install_as_many_packages_as_possible();
    ZePackageReasons refused;
    const QList<ZePackageData> patch_packages = packages_to_fit(refused);
    if (finish_if_interrupted())
        return false;

    log(ZeMetaType::Info, tr("Reasoning about dependency chains..."));
    if (!judge_packages(ZePackageSet(patch_packages.cbegin(), patch_packages.cend()), environment, to_install,
                        d->skip_reasons))
        return false;
    // What dpkg would refuse to unpack is never handed to it: a strict patch is refused before
    // anything changes, a tolerant one goes without the package.
    for (auto it = refused.cbegin(); it != refused.cend(); ++it) {
        if (to_install.remove(it.key()))
            (tolerant ? d->skip_reasons : d->fitting_faults)[it.key()].unite(it.value());
    }
    if (!d->fitting_faults.isEmpty()) {
        log_refusal(d->fitting_faults);
        finish(-3, tr("Some packages cannot be fitted."), tr("dpkg would refuse to install some packages of the patch."));
        return false;
    }

    // Leave the broken installed packages, and what depends on them, out of the model the
    // patch is fitted onto. Each pass takes out at least one package, so the loop ends.
    forever {
        const bool consistent = check_relations_only(environment, d->environment_faults, false);
        if (finish_if_interrupted())
            return false;
        name_unfinished_work(d->environment_faults);
        if (consistent)
            break;
        const int before = environment.instances().size();
        const QList<ZePackageData> broken = d->environment_faults.keys();
        if (!withdraw_from_tables(ZePackageSet(broken.cbegin(), broken.cend()), environment))
            return false;
        if (environment.instances().size() == before)
            break;
    }

    FittingLookupTables target = environment;
    ZePackageSet pulled_in;
    if (!build_lookup_tables(to_install, target))
        return false;
    FittingLookupTables skipped;
    const QList<ZePackageData> skipped_packages = d->skip_reasons.keys();
    ZePackageSet pullable(skipped_packages.cbegin(), skipped_packages.cend());
    for (auto it = refused.cbegin(); it != refused.cend(); ++it)
        pullable.remove(it.key());
    if (!build_lookup_tables(pullable, skipped))
        return false;

    // A skipped package (an unselected group's, an older one) comes back when a package to be
    // installed cannot do without it. A package comes back once: a second pull of the same one
    // could not help and would never end.
    forever {
        ZePackageRelations dependency_faults;
        ZePackageRelations conflict_faults;
        ZePackageReasons texts;
        const bool consistent = check_relations(target, dependency_faults, conflict_faults, texts, false);
        if (finish_if_interrupted())
            return false;
        if (consistent || dependency_faults.isEmpty())
            break;
        ZePackageSet add;
        for (auto faulty = dependency_faults.cbegin(); faulty != dependency_faults.cend(); ++faulty) {
            for (const QList<ZeLimitData> &group : faulty.value()) {
                for (const ZeLimitData &term : group) {
                    if (const ZePackageData *meeting = package_meeting(skipped, term, faulty.key()))
                        add.insert(*meeting);
                }
            }
        }
        add.subtract(pulled_in);
        if (add.isEmpty())
            break;
        if (!build_lookup_tables(add, target))
            return false;
        pulled_in.unite(add);
        for (const ZePackageData &package : qAsConst(add))
            d->skip_reasons.remove(package);
    }

    log(ZeMetaType::Info, tr("Start fitting package dependencies..."));
    log(ZeMetaType::Info, tr("Attempting initial full fitting..."));
    ZePackageReasons &faults = tolerant ? d->skip_reasons : d->fitting_faults;
    const bool fits = check_relations_only(target, faults, false);
    if (finish_if_interrupted())
        return false;
    if (!fits && !tolerant) {
        log_refusal(d->fitting_faults);
        finish(-3, tr("Some packages cannot be fitted."),
               tr("Due to dependency issues, some packages did not pass the fitting determination."));
        return false;
    }
    if (!order(environment, to_install, pulled_in) || !plan_steps())
        return false;
    note_removed_packages();
    return true;
}

QList<ZePackageData> ZeTask_Deb822DependencyFittingV2::packages_to_fit(ZePackageReasons &refused)
{
    if (!d->controls_given)
        return d->patch->packages(false, false);
    QList<ZePackageData> packages;
    QStringList architectures;
    for (const Deb822Control &control : qAsConst(d->controls)) {
        packages << control.package;
        QString refusal = control.refusal;
        if (refusal.isEmpty() && control.architecture != QLatin1String("all")
            && control.architecture != Deb822::native_architecture()) {
            if (architectures.isEmpty())
                architectures = dpkg_architectures();
            if (!architectures.contains(control.architecture))
                refusal = tr("dpkg is not set up to install packages of the architecture %1, only of %2 (dpkg "
                             "--add-architecture %1 sets it up)")
                              .arg(control.architecture, architectures.join(QStringLiteral(", ")));
        }
        if (!refusal.isEmpty())
            refused[control.package].insert(tr("dpkg would refuse to install it: %1").arg(refusal));
    }
    return packages;
}

QStringList ZeTask_Deb822DependencyFittingV2::dpkg_architectures()
{
    ZeTaskProcess query(this);
    query.set_log_output(false);
    const int status = query.run(ZeDefine::instance()->dpkg_program(), { QStringLiteral("--print-foreign-architectures") },
                                 ZeTaskProcess::english_environment());
    QStringList architectures{ Deb822::native_architecture() };
    // Without dpkg's answer only its own architecture is known to be set up.
    if (status == 0)
        architectures << QString::fromUtf8(query.standard_output()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    else
        log(ZeMetaType::Warning, tr("dpkg's foreign architectures could not be read."));
    return architectures;
}

// The installed packages that dpkg removes to make room for packages of the queue (they
// conflict and are replaced by name) and that no package of the queue takes the place of: they
// go with the installation, and the way back must bring them back.
void ZeTask_Deb822DependencyFittingV2::note_removed_packages()
{
    FittingLookupTables installed;
    for (const ZePackageData &package : qAsConst(d->anchor.package_list))
        installed.enter(package);
    QList<ZePackageData> queued;
    for (const ZeInstallQueueEntry &entry : qAsConst(d->install_queue))
        queued << entry.second.values();
    for (const ZePackageData &package : qAsConst(queued)) {
        for (const ZePackageData &displaced : installed.displaced_by(package)) {
            const bool kept = std::any_of(queued.cbegin(), queued.cend(), [&](const ZePackageData &other) {
                return Deb822MultiArch::takes_place_of(other, displaced);
            });
            if (!kept && !d->removed_packages.contains(displaced))
                d->removed_packages << displaced;
        }
    }
}

// Fits the source groups one after another onto the growing environment, round by round, in
// ascending source order; groups that only fit together become one circular group.
bool ZeTask_Deb822DependencyFittingV2::order(FittingLookupTables &environment, const ZePackageSet &to_install,
                                             const ZePackageSet &pulled_in)
{
    const bool tolerant = d->patch->install_as_many_packages_as_possible();
    FittingLookupTables grouping;
    if (!build_lookup_tables(to_install, grouping) || !build_lookup_tables(pulled_in, grouping))
        return false;
    QMap<QString, ZePackageSet> groups;
    for (auto it = grouping.packages_by_source.cbegin(); it != grouping.packages_by_source.cend(); ++it) {
        if (!it.value().isEmpty())
            groups.insert(it.key(), it.value());
    }

    FittingRelationCheck trials(environment, *this);
    if (!trials.start_trials()) {
        finish_if_interrupted();
        return false;
    }
    for (int round = 1; !groups.isEmpty(); ++round) {
        log(ZeMetaType::Info, tr("Starting the %1 round of the fitting process with %2 groups of source packages "
                                 "remaining to be fitted.")
                                  .arg(round)
                                  .arg(groups.size()));
        QStringList fitted;
        for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
            const bool fits = trials.fits(it.value());
            if (finish_if_interrupted())
                return false;
            if (!fits)
                continue;
            if (!build_lookup_tables(it.value(), environment))
                return false;
            trials.entered(it.value());
            d->install_queue << ZeInstallQueueEntry(it.key(), it.value());
            fitted << it.key();
        }
        for (const QString &source : qAsConst(fitted))
            groups.remove(source);
        if (!fitted.isEmpty())
            continue;

        log(ZeMetaType::Info, tr("Determining whether a circular dependency."));
        ZePackageSet together;
        for (const ZePackageSet &group : qAsConst(groups))
            together.unite(group);
        FittingLookupTables trial = environment;
        if (!build_lookup_tables(together, trial))
            return false;
        ZePackageReasons first;
        const bool fits = check_relations_only(trial, first, true);
        if (finish_if_interrupted())
            return false;
        groups.clear();
        if (fits) {
            log(ZeMetaType::Info, tr("Discover cyclic dependencies."));
            environment = trial;
            d->install_queue << ZeInstallQueueEntry(tr("Circular Dependency Package Group"), together);
            continue;
        }
        merge_texts(tolerant ? d->skip_reasons : d->fitting_faults, first);
        if (!tolerant) {
            log_refusal(d->fitting_faults);
            finish(-4, tr("Some packages cannot be fitted."),
                   tr("Due to dependency issues, some packages did not pass the fitting determination."));
            return false;
        }
        // The check stopped at the first fault: the other packages left out still need a
        // reason, or the report would not mention them at all.
        for (const ZePackageData &package : qAsConst(together)) {
            if (!d->skip_reasons.contains(package))
                d->skip_reasons[package].insert(tr("Not installed: it can only be installed together with packages whose dependencies cannot be met"));
        }
    }
    return true;
}

// Plans dpkg's unpack and configure runs for the queue. A strict patch is refused when no order
// of them meets every pre-dependency and conflict; a tolerant one leaves the packages that no
// order places out, with the packages that would wait for them, and plans the rest again.
bool ZeTask_Deb822DependencyFittingV2::plan_steps()
{
    const bool tolerant = d->patch->install_as_many_packages_as_possible();
    log(ZeMetaType::Info, tr("Planning the unpacking and configuration of the packages..."));
    forever {
        QList<ZePackageData> stuck;
        if (ZeInstallPlan::plan(d->install_queue, d->anchor.package_list, d->install_steps, stuck))
            return true;
        QStringList names;
        for (const ZePackageData &package : qAsConst(stuck))
            names << package.name;
        names.sort();
        const QString text = tr("No order of unpacking and configuring meets the pre-dependencies and conflicts among: %1")
                                 .arg(names.join(QStringLiteral(", ")));
        ZePackageReasons &faults = tolerant ? d->skip_reasons : d->fitting_faults;
        for (const ZePackageData &package : qAsConst(stuck))
            faults[package].insert(text);
        if (!tolerant) {
            d->install_steps.clear();
            log_refusal(d->fitting_faults);
            finish(-4, tr("Some packages cannot be fitted."),
                   tr("Due to dependency issues, some packages did not pass the fitting determination."));
            return false;
        }
        const ZePackageSet left_out(stuck.cbegin(), stuck.cend());
        for (auto entry = d->install_queue.begin(); entry != d->install_queue.end();) {
            entry->second.subtract(left_out);
            entry = entry->second.isEmpty() ? d->install_queue.erase(entry) : entry + 1;
        }
    }
}

} // namespace zemo
