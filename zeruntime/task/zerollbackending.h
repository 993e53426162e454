#ifndef ZEROLLBACKENDING_H
#define ZEROLLBACKENDING_H

#include "deb822/deb822.h"

#include <QCoreApplication>
#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace zemo {

class ZeTask;

// Where a way back (an installation's undo, a rollback, a restore) ended, read from the system
// rather than told by the path the code took: dpkg's state of every package, and the package
// set against what the backup's package store recorded (each package it holds installed in its
// version with its files, each package it lists as added gone). What dpkg left pending is
// finished once first, where that is safe: the pending triggers, or the configuration of what
// is unpacked or half configured. Every route ends with these words.
//
//     ZeRollbackEnding ending(task, store);   // the store may be empty: dpkg's states alone
//     ending.measure(ZeTaskProcess::dpkg_environment(socket));
//     if (!ending.as_before())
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

    // The task's interruption stops it between its steps; the result then says nothing.
    void measure(const QProcessEnvironment &dpkg_environment);

    bool as_before() const { return m_faults.isEmpty(); }
    // Each package that is not as before, as "name (what it is)", sorted; or why nothing could
    // be read.
    QStringList faults() const { return m_faults; }
    // Empty when as before, else the sentence that names every fault and the way out: dpkg's
    // own finishing, then the rollback again with the uuid (dpkg's finishing alone without one).
    // A package left half installed is no work of dpkg's finishing: it must be reinstalled,
    // which the rollback again does when the backup's store holds the package.
    QString message(const QString &uuid) const;
    // What stays for that way out.
    static QString suggestion();

private:
    struct PackageState
    {
        // The name dpkg shows: "name", or "name:arch" where the name alone does not tell.
        QString shown;
        QString version;
        QString state;
        QString error_flag;

        Deb822::Presence presence() const;
        // Half installed, or marked for reinstallation: only the package's archive finishes it.
        bool needs_archive() const;
    };
    // By store name (ZePackageStore::store_name).
    using Listing = QMap<QString, PackageState>;

    bool read_states(Listing &listing);
    // The dpkg run that finishes what the listing shows left pending; empty when none is needed.
    static QStringList finishing_arguments(const Listing &listing);
    void compare(const Listing &listing);
    // The files of the backup's package that the installed package lacks.
    void compare_files(const QString &name, const QString &deb);
    QString reinstall_message(const QString &faults, const QString &uuid) const;

    ZeTask *m_task;
    QString m_store;
    QStringList m_faults;
    // The packages that need their archive, and those of them the backup's store holds.
    QStringList m_reinstall;
    QStringList m_stored;
};

}

#endif // ZEROLLBACKENDING_H
