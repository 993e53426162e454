#ifndef ZEROLLBACKENDING_H
#define ZEROLLBACKENDING_H

#include "deb822/zedpkgstates.h"

#include <QCoreApplication>
#include <QMap>
#include <QProcessEnvironment>
#include <QSet>
#include <QString>
#include <QStringList>

namespace zemo {

class ZeTask;

// Where a way back (an installation's undo, a rollback, a restore) ended, read from the system
// rather than told by the path the code took: dpkg's state of every package, the package set
// against what the backup's package store recorded (each package it holds installed in its
// version with its files, each package it lists as added gone), and every other package
// against dpkg's states before the change, when they are known. What dpkg left pending is
// finished once first, where that is safe: the pending triggers, or the configuration of what
// is unpacked or half configured. Every route ends with these words, and their way out is one
// that can work from what dpkg shows: never dpkg's finishing again once it failed.
//
//     ZeRollbackEnding ending(task, store);   // the store may be empty: dpkg's states alone
//     ending.set_before(states);              // optional: dpkg's states before the change
//     ending.measure(ZeTaskProcess::dpkg_environment(socket));
//     if (ending.left_undone())
//         fail(ending.message(uuid), ZeRollbackEnding::suggestion());
class ZeRollbackEnding
{
    Q_DECLARE_TR_FUNCTIONS(zemo::ZeRollbackEnding)

public:
    ZeRollbackEnding(ZeTask *task, const QString &store);

    // The package names of a store's list of added packages (from the backup medium: a line
    // that is no package name goes to rejected, never to dpkg); empty with the reason in error
    // when the list cannot be read.
    static QStringList added_packages(const QString &list_path, QStringList *rejected, QString *error);

    // What dpkg's states before stand for: its states when the installation started, or, where
    // nothing kept those (a backup of an earlier version), only what the way back found.
    enum class Before { Installation, WayBack };
    // dpkg's states before the change: the packages the store does not speak for are measured
    // against them.
    void set_before(const ZeDpkgStates &before, Before kind = Before::Installation);

    // The task's interruption stops it between its steps; the result then says nothing.
    void measure(const QProcessEnvironment &dpkg_environment);

    bool as_before() const { return m_faults.isEmpty() && m_strays.isEmpty(); }
    // What a way back has still to do: a package dpkg left unfinished, or one of the store's
    // packages not as the store has it. What differs beyond the store stays so, whatever the
    // way back does again.
    bool left_undone() const { return !m_faults.isEmpty(); }
    // Each package that is not as before, as "name (what it is)", sorted; or why nothing could
    // be read.
    QStringList faults() const;
    // Empty when as before, else the sentences that name every package not as before and the
    // way out: removing what was added, reinstalling what was changed, configuring what dpkg
    // could not once the cause is dealt with, then, with a uuid, the rollback again where the
    // backup has still to put its packages back. A package left half installed is no work of
    // dpkg's finishing: it must be reinstalled, which the rollback again does when the backup's
    // store holds the package. Instances of a Multi-Arch: same package at different versions,
    // or beside another left half installed, are no script's failure but dpkg's refusal, named
    // so; configuring them is offered only after what brings another of them to their version.
    // A caller that names the rollback again itself leaves it out.
    // Each package is named once in each sentence, in the order of the names.
    QString message(const QString &uuid, bool name_rollback = true) const;
    // What stays for that way out.
    static QString suggestion();

private:
    using PackageState = ZeDpkgStates::State;
    using Listing = ZeDpkgStates;

    // The packages not as before, in sentences that say against what.
    QStringList fault_sentences() const;
    bool read_states(Listing &listing);
    // The dpkg run that finishes what the listing shows left pending; empty when none is needed.
    static QStringList finishing_arguments(const Listing &listing);
    void compare(const Listing &listing);
    // Every package the store does not speak for, against dpkg's states before.
    void compare_with_before(const Listing &listing);
    // The files of the backup's package that the installed package lacks.
    void compare_files(const QString &name, const QString &deb, const QString &version);
    // What the package is now against what it was, as "name (what it is, was what)".
    static QString change_text(const QString &name, const PackageState *now, const PackageState *was);
    // The packages not as before, one after another in a sentence.
    static QString listed(const QStringList &faults);
    // Notes what a package not as before needs to be as before again.
    void note_way_out(const QString &name, const PackageState *now, const PackageState *was);
    // Why dpkg refuses to configure the instance whatever its scripts would do, as a sentence:
    // another instance of its package left half installed, or at another version. Empty where
    // it does not.
    static QString configure_refusal(const Listing &listing, const QString &instance);
    static QString package_name(const QString &instance);
    QStringList refusal_sentences() const;
    bool in_store(const QString &instance) const;
    QString reinstall_message(const QString &uuid) const;
    QStringList way_out(const QString &uuid, bool name_rollback) const;

    ZeTask *m_task;
    QString m_store;
    ZeDpkgStates m_before;
    bool m_before_known = false;
    Before m_before_kind = Before::Installation;
    // What a way back has still to do, and what differs beyond the backup's store.
    QStringList m_faults;
    QStringList m_strays;
    // The packages that need their archive, and those of them the backup's store holds, which a
    // rollback again reinstalls.
    QStringList m_reinstall;
    QStringList m_stored;
    // The packages dpkg's finishing left unfinished: their scripts fail.
    QStringList m_unconfigured;
    // Those dpkg refused to configure, with the sentence that tells why.
    QMap<QString, QString> m_refused;
    // The packages the store speaks for: a rollback again puts them back.
    QSet<QString> m_in_store;
    // The names the store's list of added packages gives, an instance or every one of a name,
    // and whether that list could be read.
    QStringList m_listed_added;
    bool m_list_read = false;
    // What the packages not as before need: removing those that were not installed, the
    // earlier version of those that were (name and version).
    QStringList m_added;
    QMap<QString, QString> m_changed;
    // Those of the added that the store's list does not name: not packages of the installation's
    // own, whether the patch's scripts or somebody else installed them.
    QStringList m_added_since;
};

}

#endif // ZEROLLBACKENDING_H
