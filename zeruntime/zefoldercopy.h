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
// rights cannot read.
//
//     switch (ZeFolderCopy::copy(patch_fd, QStringLiteral("config"), output_fd)) ...
class ZeFolderCopy
{
public:
    // Worse ones come later.
    enum Result { Copied, PartlyCopied, Failed, Stalled };

    // Copies the folder of that name in the open folder into the open destination folder,
    // under the same name, which must be free there. PartlyCopied when some of it could not
    // be read, Failed when the destination could not be written, Stalled when a child process
    // that read with a user's rights stopped or did not end in time (what was copied stays).
    static Result copy(int folder, const QString &name, int destination);
};

}

#endif // ZEFOLDERCOPY_H
