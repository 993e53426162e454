#ifndef ZEPRIVATEMODE_H
#define ZEPRIVATEMODE_H

#include <QCoreApplication>
#include <QString>

#include <sys/types.h>

namespace zemo {

// Makes what root just created its own alone, and believes it only once the file system says so.
// NTFS through ntfs-3g, exFAT and vfat keep no Unix modes: their modes and owners come from the
// mount options, and chmod or chown there may succeed and change nothing. Whatever must stay
// root's (a backup, its record, a folder the patch key is written into) is read back with
// fstat after it is made, before anything secret goes into it.
//
//     const QString refusal = ZePrivateMode::make_private(fd, 0600, path);
//     if (!refusal.isEmpty())
//         ... refuse the step, saying refusal, and remove what was made
class ZePrivateMode
{
    Q_DECLARE_TR_FUNCTIONS(ZePrivateMode)

public:
    // Gives the open file or directory to this user and the mode (no group or other bit), then
    // reads back what its file system kept: empty when it is this user's with no group or other
    // bit, else why not, naming the location.
    static QString make_private(int descriptor, mode_t mode, const QString &location);
    // Only reads back.
    static QString refusal(int descriptor, const QString &location);
    // For a folder found open to other users: why, when its file system keeps no Unix modes
    // (" (...)"), else empty.
    static QString folder_note(const QString &path);
    // Which mount options keep files root's alone where the file system has no modes of its own.
    static QString mount_options_text();

private:
    // Why the open file is not root's alone, as far as its file system tells.
    static QString cause(int descriptor);
};

}

#endif // ZEPRIVATEMODE_H
