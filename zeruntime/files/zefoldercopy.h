#ifndef ZEFOLDERCOPY_H
#define ZEFOLDERCOPY_H

#include <QString>

namespace zemo {

// Copies a folder that others may change (a patch's configuration folder in a user's folder)
// into a folder of root's, through descriptors. The entries of each folder are read with the
// rights of whoever may change that folder (ZeFolderRights): a user's in a child process that
// took the user's rights, so that nothing the user moved or linked into their folder yields
// more than they could read themselves, whenever they move it. Folders, files and links (as
// links) are copied, no link is followed, and the copies made with a user's rights are the
// user's. Devices, pipes and sockets are no data and are left out, as is whatever those
// rights cannot read and whatever is mounted in the folder, which is never entered. The folder is measured with the same rights before anything is copied:
// it must fit into the destination's free room and a limit, and the copy then takes no more
// than was measured, whatever the folder's owner adds meanwhile.
//
//     switch (ZeFolderCopy::copy(patch_fd, QStringLiteral("config"), output_fd, limit)) ...
class ZeFolderCopy
{
public:
    // Worse ones come later; the last two refuse the copy before it starts.
    enum Result { Copied, PartlyCopied, Failed, Stalled, LeftBehind, NoRoom, OverLimit };

    // Copies the folder of that name in the open folder into the open destination folder,
    // under the same name, which must be free there. PartlyCopied when some of it could not
    // be read or was mounted there, Failed when the destination could not be written or the
    // folder grew after it was measured, Stalled when a child process that read with a user's
    // rights stopped or did not end in time (what was copied stays), LeftBehind when such a
    // child did not end when it was killed either (ZeFolderRights::LeftBehind). NoRoom when its
    // files, each taking whole blocks, and a block for each folder and link do not fit into
    // what the destination's file system can spare (spare_bytes_of), or its entries into the
    // inodes it can spare; OverLimit when its files hold more than limit bytes. Sizes are
    // apparent sizes: a sparse file is copied whole.
    static Result copy(int folder, const QString &name, int destination, qint64 limit);
};

}

#endif // ZEFOLDERCOPY_H
