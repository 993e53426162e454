#include "zerollbackending.h"

#include "deb822/deb822.h"
#include "deb822/deb822installer.h"
#include "deb822/zepackagefiles.h"
#include "deb822/zepackagestore.h"
#include "files/zetaskrunners.h"
#include "zedefine.h"
#include "zemetatype.h"
#include "zetask.h"
#include "zetaskprocess.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <iterator>

namespace zemo {

ZeRollbackEnding::ZeRollbackEnding(ZeTask *task, const QString &store)
    : m_task(task)
    , m_store(store)
{
}

QStringList ZeRollbackEnding::added_packages(const QString &list_path, QStringList *rejected, QString *error)
{
    QFile list(list_path);
    if (!list.open(QIODevice::ReadOnly)) {
        if (error)
            *error = list.errorString();
        return {};
    }
    QStringList names;
    const QStringList lines = QString::fromUtf8(list.readAll().trimmed()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        // The list lies on the backup medium: anything but a package name (an option, above
        // all) never reaches dpkg.
        if (Deb822::is_instance_name(line))
            names << line;
        else if (rejected)
            *rejected << line;
    }
    return names;
}

void ZeRollbackEnding::set_before(const ZeDpkgStates &before, Before kind)
{
    m_before = before;
    m_before_kind = kind;
    // dpkg always knows some package: nothing read is nothing known.
    m_before_known = !before.is_empty();
}

void ZeRollbackEnding::measure(const QProcessEnvironment &dpkg_environment)
{
    m_faults.clear();
    m_strays.clear();
    m_reinstall.clear();
    m_stored.clear();
    m_unconfigured.clear();
    m_refused.clear();
    m_in_store.clear();
    m_listed_added.clear();
    m_list_read = false;
    m_added.clear();
    m_added_since.clear();
    m_changed.clear();
    Listing listing;
    if (!read_states(listing))
        return;
    const QStringList finishing = finishing_arguments(listing);
    if (!finishing.isEmpty()) {
        m_task->log(ZeMetaType::Info, tr("dpkg left work unfinished; finishing it once: dpkg %1").arg(finishing.join(QLatin1Char(' '))));
        if (!wait_for_dpkg_unlock(m_task))
            return;
        ZeTaskProcess dpkg(m_task);
        const int status = dpkg.run(ZeDefine::instance()->dpkg_program(), finishing, dpkg_environment);
        if (m_task->is_interruption_requested())
            return;
        if (status != 0)
            m_task->log(ZeMetaType::Warning, tr("dpkg could not finish its work (exit status %1).").arg(status));
        if (!read_states(listing))
            return;
    }
    compare(listing);
    for (QStringList *list : {&m_faults, &m_strays, &m_added, &m_added_since, &m_unconfigured, &m_reinstall, &m_stored}) {
        list->removeDuplicates();
        list->sort();
    }
    if (!as_before())
        m_task->log(ZeMetaType::Warning, fault_sentences().join(QLatin1Char(' ')));
}

QStringList ZeRollbackEnding::faults() const
{
    QStringList all = m_faults + m_strays;
    all.sort();
    return all;
}

bool ZeRollbackEnding::read_states(Listing &listing)
{
    QString error;
    if (listing.read(&error))
        return true;
    m_faults << tr("dpkg's database could not be read: %1").arg(error);
    return false;
}

QStringList ZeRollbackEnding::finishing_arguments(const Listing &listing)
{
    bool configure = false;
    bool triggers = false;
    for (const PackageState &package : listing.states()) {
        const bool configured = Deb822::has_reached(package.status, Deb822::State::TriggersAwaited);
        configure = configure || (Deb822::has_reached(package.status, Deb822::State::Unpacked) && !configured);
        triggers = triggers || (configured && !Deb822::has_reached(package.status, Deb822::State::Installed));
    }
    // Configuring runs the pending triggers too; a package half installed needs its archive
    // again, which only a rollback or the administrator can give it.
    if (configure)
        return { QStringLiteral("--configure"), QStringLiteral("-a") };
    if (triggers)
        return { QStringLiteral("--triggers-only"), QStringLiteral("--pending") };
    return {};
}

void ZeRollbackEnding::compare(const Listing &listing)
{
    if (!m_store.isEmpty() && QDir(m_store).exists()) {
        const QDir store(m_store);
        const QString list = store.filePath(ZeDefine::instance()->new_package_list_name());
        // Each instance the list names: an earlier version's list names a package alone, which
        // stands for every instance of the name.
        QString unread;
        m_listed_added = added_packages(list, nullptr, &unread);
        m_list_read = unread.isEmpty();
        for (const QString &name : qAsConst(m_listed_added)) {
            const QMap<QString, PackageState> &states = listing.states();
            for (auto it = states.cbegin(); it != states.cend(); ++it) {
                if (!ZePackageStore::names_instance(name, it.key()))
                    continue;
                m_in_store << it.key() << it->shown;
                if (it->presence() == Deb822::Presence::Absent)
                    continue;
                m_faults << tr("%1 (%2 %3, added by the installation)")
                                .arg(it->shown, ZeDpkgStates::status_text(it->status), it->version);
                if (!it->needs_archive())
                    m_added << it->shown;
            }
        }
        for (const QString &file : store.entryList({ QStringLiteral("*.deb") }, QDir::Files | QDir::Hidden, QDir::Name)) {
            ZePackageData package;
            QString error;
            if (!Deb822::parse_deb_file(store.filePath(file), &package, &error)) {
                m_faults << tr("%1 (the backup's package cannot be read: %2)").arg(file, error);
                continue;
            }
            const QString instance = ZePackageStore::store_name(package);
            const PackageState *found = listing.find(instance);
            // A package dpkg no longer knows is shown by its name, qualified only when another
            // instance of the name is there.
            const QString shown = found ? found->shown : listing.find(package.name) ? instance : package.name;
            m_in_store << instance << shown;
            const bool absent = !found || found->presence() == Deb822::Presence::Absent;
            // Debian's order, not the text: "1.0" is the same version as "0:1.0" and "1.0-0".
            const bool other_version = !absent && Deb822Installer::compare_version(found->version, package.version) != 0;
            if (found && found->needs_archive())
                m_stored << shown;
            else if (absent || other_version)
                m_changed.insert(shown, package.version);
            if (absent)
                m_faults << tr("%1 (not installed, was %2)").arg(shown, package.version);
            else if (other_version)
                m_faults << tr("%1 (%2 %3, was %4)")
                                .arg(shown, ZeDpkgStates::status_text(found->status), found->version, package.version);
            // A package dpkg left unfinished is named already: its files are the archive's to give.
            else if (found->presence() == Deb822::Presence::Installed && !found->needs_archive())
                compare_files(shown, store.filePath(file), package.version);
        }
    }
    // What dpkg left unfinished, against what the store has of it or what was before.
    const QMap<QString, PackageState> &states = listing.states();
    for (auto it = states.cbegin(); it != states.cend(); ++it) {
        if (it->presence() != Deb822::Presence::Unfinished)
            continue;
        const bool stored = in_store(it.key());
        const PackageState *was = m_before_known && !stored ? m_before.find(it.key()) : nullptr;
        if (it->error_flag == QLatin1String("reinstreq"))
            m_faults << tr("%1 (%2, needs to be reinstalled)").arg(it->shown, ZeDpkgStates::status_text(it->status));
        else if (m_before_known && !stored && !(was && was->is_like(*it)))
            m_faults << change_text(it->shown, &it.value(), was);
        else
            m_faults << tr("%1 (%2)").arg(it->shown, ZeDpkgStates::status_text(it->status));
        const QString refusal = configure_refusal(listing, it.key());
        if (it->needs_archive())
            m_reinstall << it->shown;
        else if (!refusal.isEmpty())
            m_refused.insert(it->shown, refusal);
        else
            m_unconfigured << it->shown;
        if (m_before_known && !stored)
            note_way_out(it->shown, &it.value(), was);
    }
    compare_with_before(listing);
}

void ZeRollbackEnding::compare_with_before(const Listing &listing)
{
    if (!m_before_known)
        return;
    QStringList names = m_before.states().keys() + listing.states().keys();
    names.removeDuplicates();
    const PackageState absent;
    for (const QString &name : qAsConst(names)) {
        if (in_store(name))
            continue;
        const PackageState *now = listing.find(name);
        // Named with what dpkg left unfinished.
        if (now && now->presence() == Deb822::Presence::Unfinished)
            continue;
        const PackageState *was = m_before.find(name);
        if ((now ? *now : absent).is_like(was ? *was : absent))
            continue;
        const QString shown = now && !now->shown.isEmpty() ? now->shown : m_before.shown(name);
        m_strays << change_text(shown, now, was);
        note_way_out(shown, now, was);
    }
}

QString ZeRollbackEnding::configure_refusal(const Listing &listing, const QString &instance)
{
    // dpkg configures an instance of a package only while every other instance it holds beyond
    // its configuration files is unpacked at least, and at the same version (instances of a
    // Multi-Arch: same package, the only ones of a name side by side), whatever the package's
    // scripts would do. It asks in that order.
    const QString name = package_name(instance);
    const PackageState *own = listing.find(instance);
    QStringList instances;
    QStringList unready;
    bool apart = false;
    const QMap<QString, PackageState> &states = listing.states();
    for (auto it = states.cbegin(); it != states.cend(); ++it) {
        if (package_name(it.key()) != name || !Deb822::has_reached(it->status, Deb822::State::HalfInstalled))
            continue;
        instances << QStringLiteral("%1 %2").arg(it->shown, it->version);
        if (it.key() != instance && !Deb822::has_reached(it->status, Deb822::State::Unpacked))
            unready << it->shown;
        apart = apart || Deb822Installer::compare_version(it->version, own->version) != 0;
    }
    if (!unready.isEmpty())
        return tr("dpkg refuses to configure %1 while %2 is left half installed: it configures an instance of a package only "
                  "once the others are unpacked.")
            .arg(own->shown, unready.join(QStringLiteral(", ")));
    if (apart)
        return tr("dpkg refuses to configure %1 while its instances are at different versions (%2): it configures the "
                  "instances of a Multi-Arch: same package only at one version.")
            .arg(name, instances.join(QStringLiteral(", ")));
    return QString();
}

QString ZeRollbackEnding::package_name(const QString &instance)
{
    return instance.section(QLatin1Char(':'), 0, 0);
}

bool ZeRollbackEnding::in_store(const QString &instance) const
{
    // A package the way back removed is gone from dpkg's listing, not from the store's list.
    return m_in_store.contains(instance)
           || std::any_of(m_listed_added.cbegin(), m_listed_added.cend(),
                          [&](const QString &name) { return ZePackageStore::names_instance(name, instance); });
}

QString ZeRollbackEnding::change_text(const QString &name, const PackageState *now, const PackageState *was)
{
    const bool present = now && now->presence() != Deb822::Presence::Absent;
    const bool present_before = was && was->presence() != Deb822::Presence::Absent;
    const bool moved = present && present_before && now->architecture != was->architecture;
    if (!present_before)
        return tr("%1 (%2, was not installed)").arg(name, ZeDpkgStates::state_text(*now));
    if (!present)
        return tr("%1 (not installed, was %2)").arg(name, ZeDpkgStates::state_text(*was));
    // The version alone tells an installed package's change of version.
    const bool version_alone = was->status == QLatin1String("installed") && !moved
                               && Deb822Installer::compare_version(now->version, was->version) != 0;
    return tr("%1 (%2, was %3)")
        .arg(name, ZeDpkgStates::state_text(*now, moved), version_alone ? was->version : ZeDpkgStates::state_text(*was, moved));
}

void ZeRollbackEnding::note_way_out(const QString &name, const PackageState *now, const PackageState *was)
{
    // Only its archive finishes a package left half installed.
    if (now && now->needs_archive())
        return;
    const bool present = now && now->presence() != Deb822::Presence::Absent;
    const bool present_before = was && was->presence() != Deb822::Presence::Absent;
    if (present && !present_before) {
        m_added << name;
        // What the installation's list does not name came since it began all the same: through
        // the patch's scripts, or from someone else.
        if (m_list_read)
            m_added_since << name;
    }
    // One there before in its version whose configuration fails is dpkg's to configure.
    else if (present_before && (!present || now->architecture != was->architecture
                                || Deb822Installer::compare_version(now->version, was->version) != 0))
        m_changed.insert(name, was->version);
}

void ZeRollbackEnding::compare_files(const QString &name, const QString &deb, const QString &version)
{
    QString error;
    const QStringList missing = ZePackageFiles::missing_files(m_task, deb, &error);
    if (!error.isEmpty()) {
        m_faults << tr("%1 (its files cannot be compared with the backup's package: %2)").arg(name, error);
        return;
    }
    if (missing.isEmpty())
        return;
    constexpr int named = 3;
    QString files = missing.mid(0, named).join(QStringLiteral(", "));
    if (missing.size() > named)
        files += tr(" and %n more", nullptr, missing.size() - named);
    m_faults << tr("%1 (missing files: %2)").arg(name, files);
    m_changed.insert(name, version);
}

QStringList ZeRollbackEnding::fault_sentences() const
{
    // What differs beyond a backup that has done its work is no fault of the way back. Measured
    // against what the way back found, it is told so: that is not the state before the
    // installation, which nothing kept.
    const bool found = m_before_kind == Before::WayBack;
    QStringList faults = m_faults;
    if (!found)
        faults += m_strays;
    faults.sort();
    QStringList told;
    if (!found && !m_store.isEmpty() && m_faults.isEmpty())
        told << tr("These packages are not as they were before the installation, and the backup does not hold them: %1.")
                    .arg(listed(faults));
    else if (!faults.isEmpty())
        told << tr("The system is not as it was before the installation; these packages are not: %1.").arg(listed(faults));
    if (found && !m_strays.isEmpty())
        told << tr("These packages are not as the rollback found them, and the backup does not hold them: %1.")
                    .arg(listed(m_strays));
    return told;
}

QString ZeRollbackEnding::message(const QString &uuid, bool name_rollback) const
{
    if (as_before())
        return QString();
    QStringList told = fault_sentences();
    if (!m_unconfigured.isEmpty())
        told << tr("dpkg could not configure %1: a package script fails, and the log tells why.")
                    .arg(m_unconfigured.join(QStringLiteral(", ")));
    told << refusal_sentences();
    if (!m_reinstall.isEmpty())
        told << reinstall_message(uuid);
    // One sentence after another as the language writes them: Chinese puts no blank after its
    // full stop. Each way out on a line of its own: a command ends its sentence.
    QString text = told.first();
    for (int i = 1; i < told.size(); ++i)
        text = tr("%1 %2").arg(text, told.at(i));
    for (const QString &sentence : way_out(uuid, name_rollback && (m_reinstall.isEmpty() || uuid.isEmpty())))
        text += QLatin1Char('\n') + sentence;
    return text;
}

QStringList ZeRollbackEnding::refusal_sentences() const
{
    // A refusal over a package's instances is told once, whichever of them dpkg refused.
    QStringList told = m_refused.values();
    told.removeDuplicates();
    return told;
}

QString ZeRollbackEnding::listed(const QStringList &faults)
{
    // Each entry holds commas of its own; the separator is the language's.
    return faults.join(tr("; "));
}

QString ZeRollbackEnding::reinstall_message(const QString &uuid) const
{
    // dpkg --configure -a passes over a package left half installed: only its archive finishes
    // it, and the rollback has one only for a package the backup's store holds. The user
    // reinstalls the others alone.
    if (uuid.isEmpty())
        return tr("dpkg --configure -a does not finish a package left half installed: reinstall %1.")
            .arg(m_reinstall.join(QStringLiteral(", ")));
    QStringList unstored;
    std::copy_if(m_reinstall.cbegin(), m_reinstall.cend(), std::back_inserter(unstored),
                 [this](const QString &name) { return !m_stored.contains(name); });
    const QString names = unstored.join(QStringLiteral(", "));
    const QString command = ZeDefine::instance()->restore_command(uuid);
    const bool stored = std::all_of(m_reinstall.cbegin(), m_reinstall.cend(), [this](const QString &name) { return m_stored.contains(name); });
    if (stored)
        return tr("dpkg --configure -a does not finish a package left half installed; rolling the update back again puts the "
                  "backup's package back: %1")
            .arg(command);
    return tr("dpkg --configure -a does not finish a package left half installed: reinstall %1, then roll the update back "
              "again: %2")
        .arg(names, command);
}

QStringList ZeRollbackEnding::way_out(const QString &uuid, bool name_rollback) const
{
    // A rollback again is for what it has still to do: it puts the store's packages back, and
    // its record and backup stay for it. What lies beyond the store is the administrator's.
    const bool again = !m_store.isEmpty() && left_undone();
    const auto beyond = [&](const QString &name) { return !again || !m_in_store.contains(name); };
    QStringList removed;
    QStringList removed_since;
    for (const QString &name : m_added) {
        if (beyond(name))
            (m_added_since.contains(name) ? removed_since : removed) << name;
    }
    QStringList earlier;
    for (auto it = m_changed.cbegin(); it != m_changed.cend(); ++it) {
        if (beyond(it.key()) && !m_reinstall.contains(it.key()))
            earlier << QStringLiteral("%1 %2").arg(it.key(), it.value());
    }
    // A package that was there as it is but whose configuration fails: dpkg may configure it
    // once the cause is dealt with.
    QStringList configured;
    for (const QString &name : m_unconfigured) {
        if (beyond(name) && !m_added.contains(name) && !m_changed.contains(name))
            configured << name;
    }
    // What dpkg refused is configured only once the way out brings another instance of its
    // package to where this one is; configuring it before fails as it did.
    const auto in_step = [&](const QString &name) {
        const auto same_package = [&](const QString &other) { return other != name && package_name(other) == package_name(name); };
        const QStringList changed = m_changed.keys();
        return std::any_of(removed.cbegin(), removed.cend(), same_package)
               || std::any_of(removed_since.cbegin(), removed_since.cend(), same_package)
               || std::any_of(changed.cbegin(), changed.cend(), same_package);
    };
    for (auto it = m_refused.cbegin(); it != m_refused.cend(); ++it) {
        if (beyond(it.key()) && !m_added.contains(it.key()) && !m_changed.contains(it.key()) && in_step(it.key()))
            configured << it.key();
    }
    configured.sort();
    QStringList sentences;
    const QString dpkg = ZeDefine::instance()->dpkg_program();
    if (!removed.isEmpty())
        sentences << tr("Remove what the installation added: %1")
                         .arg(dpkg + QStringLiteral(" --purge ") + removed.join(QLatin1Char(' ')));
    if (!removed_since.isEmpty())
        sentences << tr("Remove what was installed since the installation began: %1")
                         .arg(dpkg + QStringLiteral(" --purge ") + removed_since.join(QLatin1Char(' ')));
    if (!earlier.isEmpty())
        sentences << tr("Reinstall these packages in the versions they had before: %1.").arg(earlier.join(QStringLiteral(", ")));
    if (!configured.isEmpty())
        sentences << tr("Once the cause is dealt with, let dpkg configure what it could not: %1")
                         .arg(dpkg + QStringLiteral(" --configure ") + configured.join(QLatin1Char(' ')));
    if (!again || !name_rollback)
        return sentences;
    if (uuid.isEmpty()) {
        if (!sentences.isEmpty())
            sentences << tr("Then try the rollback again.");
        else if (!m_unconfigured.isEmpty())
            sentences << tr("Once the cause is dealt with, try the rollback again.");
        else
            sentences << tr("Try the rollback again.");
        return sentences;
    }
    const QString command = ZeDefine::instance()->restore_command(uuid);
    if (!sentences.isEmpty())
        sentences << tr("Then roll the update back again: %1").arg(command);
    else if (!m_unconfigured.isEmpty())
        sentences << tr("Once the cause is dealt with, roll the update back again: %1").arg(command);
    else
        sentences << tr("Roll the update back again: %1").arg(command);
    return sentences;
}

QString ZeRollbackEnding::suggestion()
{
    return tr("The record of the installation and its backup are kept, so that the rollback can be made again once dpkg's "
              "work is finished. If the problem persists, contact support for assistance.");
}

}
