#ifndef ZEPACKAGEFILES_H
#define ZEPACKAGEFILES_H

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace zemo {

class ZeTask;

// What a package archive holds, set against what is on the system. dpkg's own record of a
// package's files is no witness here: a file another package took over leaves that record, and
// dpkg still lists what its configuration kept from being unpacked.
//
//     QString error;
//     const QStringList gone = ZePackageFiles::missing_files(task, store + "/y_1.0_all.deb", &error);
class ZePackageFiles
{
public:
    struct Entry
    {
        // As tar marks it: '-' a file, 'd' a directory, 'l' a symbolic link, 'h' a hard link.
        QChar kind;
        QString path;
        quint64 size = 0;
    };

    // dpkg's listing of an archive's files (dpkg --contents): absolute, clean paths.
    static QList<Entry> parse_listing(const QString &listing);
    // The archive's files (neither directories nor conffiles) that are not on the system, but
    // for those dpkg's configuration keeps from being unpacked; empty with error set when the
    // archive cannot be read.
    static QStringList missing_files(ZeTask *task, const QString &deb, QString *error);
    // Whether dpkg's path-exclude and path-include options, in the order given as "exclude=GLOB"
    // or "include=GLOB", keep the path from being unpacked: the last pattern that matches rules.
    static bool is_excluded(const QStringList &filters, const QString &path);
    // Those options as dpkg reads them from its configuration below the directory.
    static QStringList path_filters(const QString &config_directory);
    // The regular files of a tar archive by their clean names, with their contents; the walk
    // stops where the archive is damaged.
    static QMap<QString, QByteArray> tar_files(const QByteArray &archive);
};

}

#endif // ZEPACKAGEFILES_H
