#include "zerollbackending.h"

#include "deb822/deb822.h"
#include "deb822/deb822installer.h"
#include "zedefine.h"
#include "zepackagefiles.h"
#include "zepackagestore.h"
#include "zemetatype.h"
#include "zetask.h"
#include "zetaskprocess.h"
#include "zetaskrunners.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace zemo {

namespace {

// A Debian package name, optionally qualified by its architecture as dpkg prints it.
const QRegularExpression package_name_pattern(QStringLiteral("^[a-z0-9][a-z0-9+.-]+(:[a-z0-9-]+)?$"));

}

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
        if (package_name_pattern.match(line).hasMatch())
            names << line;
        else if (rejected)
            *rejected << line;
    }
    return names;
}

void ZeRollbackEnding::measure(const QProcessEnvironment &dpkg_environment)
{
    m_faults.clear();
    m_reinstall.clear();
    m_stored.clear();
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
    m_faults.removeDuplicates();
    m_faults.sort();
    if (!m_faults.isEmpty())
        m_task->log(ZeMetaType::Warning, tr("These packages are not as before the installation: %1").arg(m_faults.join(QStringLiteral("; "))));
}

bool ZeRollbackEnding::read_states(Listing &listing)
{
    listing.clear();
    ZeTaskProcess query(m_task);
    query.set_log_output(false);
    const int status = query.run(ZeDefine::instance()->dpkg_query_program(),
                                 { QStringLiteral("-W"), QStringLiteral("-f=${Package}:${Architecture}\t${binary:Package}\t${Version}\t"
                                                                        "${db:Status-Status}\t${db:Status-Eflag}\n") },
                                 ZeTaskProcess::english_environment());
    if (status != 0) {
        m_faults << tr("dpkg's database could not be read: %1").arg(QString::fromUtf8(query.standard_error()).trimmed());
        return false;
    }
    for (const QString &line : QString::fromUtf8(query.standard_output()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() != 5)
            continue;
        listing.insert(fields.at(0), { fields.at(1), fields.at(2), fields.at(3), fields.at(4) });
    }
    return true;
}

QStringList ZeRollbackEnding::finishing_arguments(const Listing &listing)
{
    bool configure = false;
    bool triggers = false;
    for (const PackageState &package : listing) {
        const bool configured = Deb822::has_reached(package.state, Deb822::State::TriggersAwaited);
        configure = configure || (Deb822::has_reached(package.state, Deb822::State::Unpacked) && !configured);
        triggers = triggers || (configured && !Deb822::has_reached(package.state, Deb822::State::Installed));
    }
    // Configuring runs the pending triggers too; a package half installed needs its archive
    // again, which only a rollback or the administrator can give it.
    if (configure)
        return { QStringLiteral("--configure"), QStringLiteral("-a") };
    if (triggers)
        return { QStringLiteral("--triggers-only"), QStringLiteral("--pending") };
    return {};
}

Deb822::Presence ZeRollbackEnding::PackageState::presence() const
{
    return Deb822::presence(state, error_flag);
}

bool ZeRollbackEnding::PackageState::needs_archive() const
{
    return error_flag == QLatin1String("reinstreq") || state == QLatin1String("half-installed");
}

void ZeRollbackEnding::compare(const Listing &listing)
{
    for (const PackageState &package : listing) {
        if (package.error_flag == QLatin1String("reinstreq"))
            m_faults << tr("%1 (%2, needs to be reinstalled)").arg(package.shown, package.state);
        else if (package.presence() == Deb822::Presence::Unfinished)
            m_faults << tr("%1 (%2)").arg(package.shown, package.state);
        if (package.needs_archive())
            m_reinstall << package.shown;
    }
    if (m_store.isEmpty() || !QDir(m_store).exists())
        return;
    // Each instance of the store, and each of the name alone an earlier version's store gives.
    const auto named = [&listing](const QString &stored) {
        QList<PackageState> instances;
        for (auto it = listing.cbegin(); it != listing.cend(); ++it) {
            if (ZePackageStore::names_instance(stored, it.key()))
                instances << it.value();
        }
        return instances;
    };
    const QDir store(m_store);
    for (const QString &name : added_packages(store.filePath(ZeDefine::instance()->new_package_list_name()), nullptr, nullptr)) {
        for (const PackageState &found : named(name)) {
            if (found.presence() != Deb822::Presence::Absent)
                m_faults << tr("%1 (%2 %3, added by the installation)").arg(found.shown, found.state, found.version);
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
        const QList<PackageState> instances = named(instance);
        const PackageState *found = instances.isEmpty() ? nullptr : &instances.first();
        if (found && found->needs_archive())
            m_stored << found->shown;
        if (!found || found->presence() == Deb822::Presence::Absent)
            m_faults << tr("%1 (not installed, was %2)").arg(instance, package.version);
        // Debian's order, not the text: "1.0" is the same version as "0:1.0" and "1.0-0".
        else if (Deb822Installer::compare_version(found->version, package.version) != 0)
            m_faults << tr("%1 (%2 %3, was %4)").arg(found->shown, found->state, found->version, package.version);
        // A package dpkg left unfinished is named already: its files are the archive's to give.
        else if (found->presence() == Deb822::Presence::Installed && !found->needs_archive())
            compare_files(found->shown, store.filePath(file));
    }
}

void ZeRollbackEnding::compare_files(const QString &name, const QString &deb)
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
}

QString ZeRollbackEnding::message(const QString &uuid) const
{
    if (m_faults.isEmpty())
        return QString();
    const QString faults = m_faults.join(QStringLiteral("; "));
    if (!m_reinstall.isEmpty())
        return reinstall_message(faults, uuid);
    if (uuid.isEmpty())
        return tr("The system is not as it was before the installation; these packages are not: %1. Let dpkg finish its work: "
                  "dpkg --configure -a")
            .arg(faults);
    return tr("The system is not as it was before the installation; these packages are not: %1. Let dpkg finish its work "
              "(dpkg --configure -a), then roll the update back again: %2")
        .arg(faults, ZeDefine::instance()->restore_command(uuid));
}

QString ZeRollbackEnding::reinstall_message(const QString &faults, const QString &uuid) const
{
    // dpkg --configure -a passes over a package left half installed: only its archive finishes
    // it, and the rollback has one only for a package the backup's store holds.
    const QString names = m_reinstall.join(QStringLiteral(", "));
    if (uuid.isEmpty())
        return tr("The system is not as it was before the installation; these packages are not: %1. dpkg --configure -a "
                  "does not finish a package left half installed: reinstall %2.")
            .arg(faults, names);
    const QString command = ZeDefine::instance()->restore_command(uuid);
    const bool stored = std::all_of(m_reinstall.cbegin(), m_reinstall.cend(), [this](const QString &name) { return m_stored.contains(name); });
    if (stored)
        return tr("The system is not as it was before the installation; these packages are not: %1. dpkg --configure -a "
                  "does not finish a package left half installed; rolling the update back again puts the backup's package "
                  "back: %2")
            .arg(faults, command);
    return tr("The system is not as it was before the installation; these packages are not: %1. dpkg --configure -a does "
              "not finish a package left half installed: reinstall %2, then roll the update back again: %3")
        .arg(faults, names, command);
}

QString ZeRollbackEnding::suggestion()
{
    return tr("The record of the installation and its backup are kept, so that the rollback can be made again once dpkg's "
              "work is finished. If the problem persists, contact support for assistance.");
}

}
