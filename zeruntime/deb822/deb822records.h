#ifndef DEB822RECORDS_H
#define DEB822RECORDS_H

#include <QByteArray>
#include <QFileDevice>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace zemo {

// dpkg's records of one installed package: its stanza of the status file and its control files
// in dpkg's info directory, but the list of its files.
struct Deb822Record
{
    struct ControlFile
    {
        QByteArray content;
        QFileDevice::Permissions permissions;
    };

    QString name;
    QString architecture;
    QString version;
    bool multi_arch_same = false;
    // The stanza's lines, without the blank line that ends it.
    QByteArray stanza;
    // By the part of the file name after the package's: "conffiles", "md5sums", "postinst".
    QMap<QString, ControlFile> control_files;

    // The name dpkg takes the package by, and names its control files after: "name:arch" for
    // a Multi-Arch: same package, else the bare name.
    QString instance() const;
};

// dpkg's records of installed packages, kept so that a way back leaves them as they were. A
// package rebuilt from its installed files and installed again gets other ones: the digests of
// its configuration files as the administrator left them (so that the next upgrade takes the
// edits for the maintainer's and replaces them), a "Repackaged" paragraph in its description,
// neither its obsolete configuration files nor those marked for removal on upgrade, nor fields
// the rebuilder does not know. dpkg's database is a directory ("/var/lib/dpkg"):
//
//     QList<Deb822Record> records;
//     Deb822Records::read(database, {"zpc", "libzp1:amd64"}, &records, &error);   // before
//     Deb822Records::save(store + "/dpkg-records", records, &error);
//     ... dpkg has put the packages back ...
//     const Deb822DatabaseLock lock(...);                    // held while put_back runs
//     Deb822Records::put_back(database, records, &names, &error);
class Deb822Records
{
public:
    Deb822Records() = delete;

    // The records of the packages dpkg holds as installed among names (a bare name, or
    // "name:arch" for one architecture's); other names are passed over. False when dpkg's
    // database cannot be read.
    static bool read(const QString &database, const QStringList &names, QList<Deb822Record> *records, QString *error);
    // Into a new directory: a status file of the stanzas and an "info" directory of the control
    // files, as dpkg keeps them.
    static bool save(const QString &directory, const QList<Deb822Record> &records, QString *error);
    // What save() wrote; a directory that is not there holds no records. False when it cannot be
    // read or holds what dpkg's database cannot (a name that is no package's, a file that is not
    // one of a package's control files).
    static bool load(const QString &directory, QList<Deb822Record> *records, QString *error);

    enum class Outcome
    {
        PutBack,
        // dpkg has not finished its work: updates it has not merged into its status file, or a
        // package it left half done, named in *names. Nothing was changed.
        Unfinished,
        // Nothing was changed, or only some control files: *error says where and why.
        Failed,
    };
    // Puts each record back where dpkg holds that version of the package installed (the ones
    // it does not are named in *names): its stanza, the selection with it, and its control
    // files. The status file is replaced whole as dpkg replaces it, keeping the one before as
    // "status-old". For the caller that holds dpkg's locks.
    static Outcome put_back(const QString &database, const QList<Deb822Record> &records, QStringList *names, QString *error);
};

}

#endif // DEB822RECORDS_H
