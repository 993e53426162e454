#include "zeprivatemode.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace zemo {

namespace {

constexpr mode_t others_bits = S_IRWXG | S_IRWXO;

// File systems whose modes and owners come from their mount options, as the kernel names them:
// "fuseblk" and "fuse" are how ntfs-3g and exfat-fuse show.
QString modeless_file_system(int descriptor)
{
    struct statfs info {};
    if (::fstatfs(descriptor, &info) != 0)
        return QString();
    struct Known
    {
        __fsword_t magic;
        const char *name;
    };
    static const Known known[] = {
        {0x65735546, "fuse"}, {0x4d44, "vfat"}, {0x2011bab0, "exfat"}, {0x5346544e, "ntfs"}, {0x7366746e, "ntfs3"},
    };
    for (const Known &entry : known) {
        if (info.f_type == entry.magic)
            return QString::fromLatin1(entry.name);
    }
    return QString();
}

}

QString ZePrivateMode::make_private(int descriptor, mode_t mode, const QString &location)
{
    if (::fchown(descriptor, ::geteuid(), ::getegid()) != 0 || ::fchmod(descriptor, mode & ~others_bits) != 0)
        return tr("%1 cannot be made root's alone: %2").arg(location, QString::fromLocal8Bit(std::strerror(errno)));
    return refusal(descriptor, location);
}

QString ZePrivateMode::refusal(int descriptor, const QString &location)
{
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        return tr("%1 cannot be read back: %2").arg(location, QString::fromLocal8Bit(std::strerror(errno)));
    if (status.st_uid == ::geteuid() && (status.st_mode & others_bits) == 0)
        return QString();
    const QString mode = QString::number(status.st_mode & 07777, 8).rightJustified(4, QLatin1Char('0'));
    return tr("%1 is not root's alone (mode %2, owner %3): %4").arg(location, mode).arg(status.st_uid).arg(cause(descriptor));
}

QString ZePrivateMode::folder_note(const QString &path)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_PATH | O_CLOEXEC);
    if (descriptor < 0)
        return QString();
    const bool modeless = !modeless_file_system(descriptor).isEmpty();
    const QString note = modeless ? QStringLiteral(" (%1)").arg(cause(descriptor)) : QString();
    ::close(descriptor);
    return note;
}

QString ZePrivateMode::cause(int descriptor)
{
    const QString system = modeless_file_system(descriptor);
    if (system.isEmpty())
        return tr("its file system or its mount options open it to other users.");
    return tr("its file system (%1) keeps no Unix modes of its own, or its mount options open it to other users. %2")
        .arg(system, mount_options_text());
}

QString ZePrivateMode::mount_options_text()
{
    return tr("NTFS mounted through ntfs-3g with uid=0,gid=0,umask=077 (or with permissions), and exFAT or vfat mounted with "
              "uid=0,gid=0,fmask=077,dmask=077, keep files root's alone.");
}

}
