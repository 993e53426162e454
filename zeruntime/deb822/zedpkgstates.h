#ifndef ZEDPKGSTATES_H
#define ZEDPKGSTATES_H

#include "deb822.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

namespace zemo {

// dpkg's state of every package instance it knows, as `dpkg-query -W` shows it, by the instance's
// store name ("name:arch", ZePackageStore::store_name), which stays the same when a package
// becomes Multi-Arch: same and dpkg starts to show it qualified. Read before a change and again
// after it, the two readings tell which packages the change left otherwise; kept in the record
// of an unfinished installation, the reading before outlives a killed installer.
//
//     ZeDpkgStates before;
//     if (!before.read(&error)) ...
//     ... the change ...
//     ZeDpkgStates after;
//     after.read(&error);
//     const ZeDpkgStates::State *was = before.find(name);   // null: dpkg did not know it
class ZeDpkgStates
{
    Q_DECLARE_TR_FUNCTIONS(zemo::ZeDpkgStates)

public:
    struct State
    {
        QString version;
        QString architecture;
        // dpkg's status word ("installed", "half-configured", ...) and error flag ("ok", "reinstreq").
        QString status;
        QString error_flag;
        // The name dpkg shows the instance by: "name", or "name:arch" where the name alone does
        // not tell the instance.
        QString shown;
        // What is asked of the package: "install", "hold", "deinstall", "purge" or "unknown".
        QString selection;
        // The version dpkg last finished configuring; empty when it never did.
        QString config_version;

        Deb822::Presence presence() const;
        // Half installed, or marked for reinstallation: only the package's archive finishes it.
        bool needs_archive() const;
        // What a user is to know of a package is alike: both absent (with or without configuration
        // files left), or both present in the same version, architecture and state.
        bool is_like(const State &other) const;
    };

    // Read from dpkg's database itself, as dpkg-query reads it: the status file with the updates
    // dpkg journaled after it (a dpkg killed half-way leaves its latest changes there), packages
    // dpkg holds as not installed left out; by dpkg-query itself while triggers wait for dpkg
    // to take them in. False, with the cause in error, when the database
    // cannot be read; a failed reading leaves the states empty.
    bool read(QString *error);
    // The same from the database in that directory.
    bool read_database(const QString &directory, QString *error);

    bool is_empty() const { return m_states.isEmpty(); }
    const QMap<QString, State> &states() const { return m_states; }
    void insert(const QString &name, const State &state) { m_states.insert(name, state); }
    // The instance of that store name, or of a name alone (as an earlier store lists it, or as
    // dpkg shows an instance that is the only one of its name). Null when dpkg does not know it.
    const State *find(const QString &name) const;
    // The store name of the instance find() takes; the name as given when dpkg does not know it.
    QString name_of(const QString &name) const;
    // The name to show for the instance of that store name.
    QString shown(const QString &name) const;

    // For the record of an unfinished installation: the packages dpkg holds as present or
    // unfinished (an absent one is as good as unknown), one entry each.
    QJsonObject to_json() const;
    // Entries that are not readable are skipped.
    static ZeDpkgStates from_json(const QJsonObject &object);
    // The same in a file of its own, as the backup's package store keeps it: written whole or
    // not at all. False, with the cause in error, when it cannot be written, or read as such a
    // record; a failed reading leaves the states empty.
    bool save(const QString &path, QString *error) const;
    bool load(const QString &path, QString *error);

    // dpkg's status word in the user's words.
    static QString status_text(const QString &status);
    // "installed 1.0" in the user's words, the architecture added when asked; "not installed"
    // for an absent package.
    static QString state_text(const State &state, bool with_architecture = false);

private:
    bool read_with_dpkg_query(const QString &directory, QString *error);

    QMap<QString, State> m_states;
};

}

#endif // ZEDPKGSTATES_H
