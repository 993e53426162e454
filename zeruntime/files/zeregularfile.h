#ifndef ZEREGULARFILE_H
#define ZEREGULARFILE_H

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <functional>

class QFile;

namespace zemo {

// Opening and copying the parts of a patch: files that often lie in a user's directory, where
// any entry may be swapped for a FIFO, a device or a link to one. Such an entry is refused at
// once, before anything reads from it, instead of stalling the program (which ignores SIGTERM)
// or feeding it endless data.
//
//     QFile file;
//     switch (ZeRegularFile::open(file, path, ZeRegularFile::RefuseLinks)) { ... }
//     ZeRegularFile::copy(file, private_copy, md5, stop, error);   // what was hashed is the copy
class ZeRegularFile
{
    Q_DECLARE_TR_FUNCTIONS(ZeRegularFile)

public:
    enum Links { FollowLinks, RefuseLinks };
    enum Result { Opened, Missing, NotRegular, Unreadable };

    // Opens the path read-only, and keeps it open in file only when it is a regular file; the
    // entry is judged before it is opened, so nothing else is ever opened in its place. With
    // RefuseLinks a link is NotRegular whatever it leads to.
    static Result open(QFile &file, const QString &path, Links links);
    // Why a path that is not a regular file was not read.
    static QString refusal_text(const QString &path);

    // Reads the opened file to its end into a new file at destination (0600, never replacing
    // an existing entry) and gives the MD5 digest of exactly what was written there. stop is
    // asked between blocks; a stopped or failed copy leaves no file behind.
    static bool copy(QFile &source, const QString &destination, QByteArray &md5, const std::function<bool()> &stop,
                     QString &error);
    // The MD5 digest of the opened file read to its end; false when a read fails or stop says so.
    static bool md5(QFile &source, QByteArray &digest, const std::function<bool()> &stop);
};

}

#endif // ZEREGULARFILE_H
