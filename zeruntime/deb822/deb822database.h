#ifndef DEB822DATABASE_H
#define DEB822DATABASE_H

#include "deb822.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QVector>

#include <functional>

namespace zemo {

// One package instance dpkg holds as present (any state but not-installed), as its last record
// in the database says it is.
struct Deb822Entry
{
    // Lower case, as dpkg keys a package.
    QString name;
    // As written; empty when the record has none.
    QString architecture;
    // As dpkg shows it: "1.0" for "0:1.0".
    QString version;
    bool multi_arch_same = false;
    // dpkg's words of the Status field, lower case: "install", "ok", "installed".
    QString want;
    QString error_flag;
    QString status;
    // The record as dpkg last read it, without the line break and blank line after it.
    QByteArray stanza;
    // Where stanza starts in the status file; -1 for a record of dpkg's journal.
    int offset = -1;

    Deb822::Presence presence() const { return Deb822::presence(status, error_flag); }
    // The name dpkg takes the instance by in its info directory: "name:arch" for a Multi-Arch:
    // same package, else the bare name.
    QString instance() const;
    // Each field of the record in order: its name as written and its value, blanks trimmed at
    // both ends, its continuation lines kept after line feeds.
    void for_each_field(const std::function<void(const QByteArray &name, const QByteArray &value)> &visit) const;
    // The value of a field, its name in any case (dpkg's names are not case sensitive); empty
    // when the record lacks it.
    QByteArray value(const char *field) const;

    // Offsets of each field's name and value in stanza, filled by the reader.
    struct Field
    {
        int name, name_size, value, value_size;
    };
    QVector<Field> fields;
};

// dpkg's database read as dpkg reads it: the status file, then each record of its journal
// ("updates/" beside the status file, the files whose names are digits only, of one length, in
// order) over the instance it stands for, with dpkg's syntax, field names in any case, and
// dpkg's checks of each record and of the instances of one package. What dpkg refuses to read
// is refused with dpkg's reason; what it warns about is read as it reads it. Every reader of
// the installed packages asks this one.
//
//     QList<Deb822Entry> entries;
//     if (!Deb822Database::read(define->dpkg_status_path(), &entries, &error)) ... error ...
class Deb822Database
{
    Q_DECLARE_TR_FUNCTIONS(zemo::Deb822Database)

public:
    Deb822Database() = delete;

    // The present instances, in the order dpkg first met them; *entries is replaced. dpkg reads
    // a status file that is not there as an empty database; here it is refused, for what it
    // tells of a system is that its database is gone (a restore cut short), not that nothing is
    // installed.
    static bool read(const QString &status_path, QList<Deb822Entry> *entries, QString *error);
    // Whether dpkg's journal beside the status file holds records not yet folded into it.
    static bool has_journal(const QString &status_path);
};

}

#endif // DEB822DATABASE_H
