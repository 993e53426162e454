#include "zerestoreroom.h"

#include "deb822/zepackagefiles.h"
#include "files/zeusersmounts.h"
#include "zedefine.h"
#include "zetask.h"
#include "zetask_osbackup_p.h"
#include "zetaskprocess.h"
#include "zeutility.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace zemo {

namespace {

// One in this many blocks of a file is taken by the file system's own bookkeeping at most
// (an indirect block of ext2 and ext3 maps 1024 of 4 KiB).
constexpr quint64 bookkeeping_share = 1024;

quint64 allocation(quint64 size, quint64 block)
{
    const quint64 blocks = (size + block - 1) / block;
    return (blocks + (blocks + bookkeeping_share - 1) / bookkeeping_share) * block;
}

bool same_time(const struct timespec &left, const struct timespec &right)
{
    return left.tv_sec == right.tv_sec && left.tv_nsec == right.tv_nsec;
}

QString parent_of(const QString &path)
{
    return QFileInfo(path).path();
}


}

ZeRestoreRoom::ZeRestoreRoom(ZeTask *task)
    : m_task(task)
{
}

ZeRestoreRoom::Usage &ZeRestoreRoom::usage_for(const QString &path)
{
    const QString parent = parent_of(path);
    if (parent != m_last_parent || !m_usage.contains(m_last_device)) {
        // The directory the entry lands in, or the nearest one that is there: what the copy or
        // dpkg makes on the way lands on the same file system. Nothing a user mounted is asked.
        QString directory = parent;
        struct stat status {};
        while (!(ZeUsersMounts::status_of(directory, status) && S_ISDIR(status.st_mode)) && directory != QLatin1String("/"))
            directory = parent_of(directory);
        m_last_parent = parent;
        m_last_device = quint64(status.st_dev);
        if (!m_usage.contains(m_last_device)) {
            Usage usage;
            usage.directory = directory;
            struct statvfs room {};
            if (::statvfs(QFile::encodeName(directory).constData(), &room) == 0 && room.f_frsize > 0)
                usage.block = room.f_frsize;
            m_usage.insert(m_last_device, usage);
            m_order << m_last_device;
        }
    }
    return m_usage[m_last_device];
}

void ZeRestoreRoom::add_written_file(const QString &path, quint64 size, quint64 replaced_allocation, bool replaces_file)
{
    Usage &usage = usage_for(path);
    const quint64 written = allocation(size, usage.block);
    if (written > replaced_allocation)
        usage.bytes += written - replaced_allocation;
    if (!replaces_file)
        ++usage.inodes;
    // The file replaced keeps its blocks until its new copy is complete.
    usage.held = std::max(usage.held, std::min(written, replaced_allocation));
}

void ZeRestoreRoom::add_new_entry(const QString &path)
{
    // A directory's or a link's block at most; a short link takes none.
    Usage &usage = usage_for(path);
    usage.bytes += usage.block;
    ++usage.inodes;
}

void ZeRestoreRoom::add_dpkg_records(quint64 bytes, int files)
{
    const QString database = parent_of(ZeDefine::instance()->dpkg_status_path());
    Usage &usage = usage_for(QDir(database).filePath(QStringLiteral("info")));
    usage.bytes += allocation(bytes, usage.block) + quint64(files) * usage.block;
    usage.inodes += quint64(files);
    if (m_status_counted)
        return;
    // dpkg writes its status anew beside the old one before it replaces it.
    m_status_counted = true;
    const QFileInfo status(ZeDefine::instance()->dpkg_status_path());
    usage.bytes += allocation(quint64(status.size()), usage.block);
    ++usage.inodes;
}

bool ZeRestoreRoom::add_files(const QString &backup_root, const QStringList &includes,
                              const std::function<bool(const QString &)> &excluded, qint64 taken)
{
    const QString base = QDir::cleanPath(backup_root);
    bool interrupted = false;
    quint64 visited = 0;
    for (const QString &include : includes) {
        const bool read = osbackup::walk_tree(base + QDir::cleanPath(include), [&](const QString &path, const struct stat &held) {
            if (interrupted || (++visited % 1024 == 0 && m_task->is_interruption_requested())) {
                interrupted = true;
                return false;
            }
            const QString target = path.mid(base.size());
            if (excluded(target))
                return false;
            struct stat there {};
            // What a user mounted there is left unasked, and counted as not there.
            const bool exists = ZeUsersMounts::status_of(target, there);
            if (S_ISDIR(held.st_mode)) {
                if (!exists || !S_ISDIR(there.st_mode))
                    add_new_entry(target);
                return true;
            }
            if (!S_ISREG(held.st_mode)) {
                if (!exists || (there.st_mode & S_IFMT) != (held.st_mode & S_IFMT))
                    add_new_entry(target);
                return true;
            }
            const bool regular = exists && S_ISREG(there.st_mode);
            // rsync leaves a file of the same size and time alone, unless it changed since the
            // copy began (or nobody knows when that was): it is then written again.
            const bool unchanged = regular && there.st_size == held.st_size && same_time(there.st_mtim, held.st_mtim)
                                   && taken > 0 && there.st_ctime < taken;
            if (unchanged)
                return true;
            // A file with other names keeps its blocks when this one is replaced.
            const quint64 replaced = regular && there.st_nlink == 1 ? quint64(there.st_blocks) * 512 : 0;
            add_written_file(target, quint64(held.st_size), replaced, regular);
            return true;
        });
        if (interrupted || !read)
            return false;
    }
    return true;
}

bool ZeRestoreRoom::add_package(const QString &deb, QString &error)
{
    const ZeDefine *define = ZeDefine::instance();
    ZeTaskProcess dpkg(m_task);
    dpkg.set_log_output(false);
    const auto read = [&](const QString &option) {
        const int status = dpkg.run(define->dpkg_program(), {option, QStringLiteral("--"), deb}, ZeTaskProcess::english_environment());
        if (status == 0)
            return dpkg.standard_output();
        error = QString::fromUtf8(dpkg.standard_error()).trimmed();
        if (error.isEmpty())
            error = dpkg.error_text();
        return QByteArray();
    };
    quint64 control_bytes = 0;
    int control_files = 0;
    // dpkg hands the control archive over as tar on its output, which needs no temporary
    // directory (one that any user may fill).
    const QMap<QString, QByteArray> control = ZePackageFiles::tar_files(read(QStringLiteral("--ctrl-tarfile")));
    if (!error.isEmpty())
        return false;
    for (const QByteArray &content : control) {
        control_bytes += quint64(content.size());
        ++control_files;
    }
    const QList<ZePackageFiles::Entry> listing = ZePackageFiles::parse_listing(QString::fromUtf8(read(QStringLiteral("--contents"))));
    if (!error.isEmpty())
        return false;
    quint64 list_bytes = 0;
    for (const ZePackageFiles::Entry &entry : listing) {
        list_bytes += quint64(entry.path.toUtf8().size()) + 1;
        if (entry.kind == QLatin1Char('d')) {
            if (!QFileInfo(entry.path).isDir())
                add_new_entry(entry.path);
        } else if (entry.kind == QLatin1Char('-')) {
            // Unpacked beside the file it replaces, which goes only once the package is in.
            add_written_file(entry.path, entry.size, 0, false);
        } else {
            add_new_entry(entry.path);
        }
    }
    // Its control files, its list of files and its status record, each once in the journal
    // and once in the database.
    add_dpkg_records(2 * control_bytes + list_bytes, control_files + 2);
    return true;
}

bool ZeRestoreRoom::find_shortage(Shortage &shortage) const
{
    const bool root = ::geteuid() == 0;
    for (const quint64 device : m_order) {
        const Usage &usage = m_usage[device];
        shortage = Shortage();
        shortage.directory = mount_point_of(usage.directory);
        struct statvfs room {};
        if (::statvfs(QFile::encodeName(usage.directory).constData(), &room) != 0) {
            shortage.unmeasured = QString::fromLocal8Bit(std::strerror(errno));
            return true;
        }
        // rsync and dpkg run as root, whom the file system's reserve serves too.
        shortage.needed = usage.bytes + usage.held;
        shortage.available = quint64(root ? room.f_bfree : room.f_bavail) * quint64(room.f_frsize);
        if (shortage.needed > shortage.available)
            return true;
        // A file system that counts no inodes (btrfs) has no limit to them.
        if (room.f_files == 0)
            continue;
        shortage.inodes = true;
        // One more for the temporary copy of the file being written.
        shortage.needed = usage.inodes + 1;
        shortage.available = quint64(root ? room.f_ffree : room.f_favail);
        if (shortage.needed > shortage.available)
            return true;
    }
    shortage = Shortage();
    return false;
}

}
