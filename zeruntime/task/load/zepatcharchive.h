#ifndef ZEPATCHARCHIVE_H
#define ZEPATCHARCHIVE_H

#include "model/zepatch.h"

#include <QCoreApplication>
#include <QString>

namespace zemo {

class ZeTask;

// A patch often lies where its owner may still change it, between any two reads. Each of its
// archives is read from there once, into a copy in a directory only root can enter, and used
// from that copy; a package archive only when its copy is the one the loader verified. A copy
// stops once it grows past the verified size, which it can no longer match, or past what the
// directory's file system can spare, which it would fill only to be refused.
//
//     const ZePatchData::VerifiedArchive verified = patch->data().verified_archives.value(source);
//     QString copy, detail;
//     switch (ZePatchArchive::copy(task, archive, private_directory, &verified, copy, detail)) { ... }
class ZePatchArchive
{
    Q_DECLARE_TR_FUNCTIONS(ZePatchArchive)

public:
    enum Copy {
        Copied,   // copy names the copy
        Missing,  // there is no archive
        Changed,  // it is not the archive the loader verified
        TooLarge, // it does not fit into the directory's file system
        Failed,   // it could not be read or copied; detail says why
    };

    // verified null copies the archive as it is: one the patch's digest does not cover.
    static Copy copy(ZeTask *task, const QString &archive, const QString &directory, const ZePatchData::VerifiedArchive *verified,
                     QString &copy, QString &detail);
};

}

#endif // ZEPATCHARCHIVE_H
