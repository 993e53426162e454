#include "zearchiveextractor.h"

#include "zeregularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace zemo {

namespace {

using Reader = std::unique_ptr<archive, decltype(&archive_read_free)>;
using Writer = std::unique_ptr<archive, decltype(&archive_write_free)>;

constexpr size_t read_block_size = 1 << 20;

// What an archive may expand to. The packages and configuration a patch carries hardly
// compress (packages are compressed themselves), and text compresses some ten times; an archive
// that grows a hundred times is a bomb. Small archives may still unpack a few megabytes.
constexpr qint64 max_expansion_ratio = 100;
constexpr qint64 min_expansion_bytes = 16 << 20;
// Kept free on the target's file system: a share of it, between these bounds.
constexpr qint64 min_reserved_bytes = qint64(64) << 20;
constexpr qint64 max_reserved_bytes = qint64(1) << 30;
constexpr qint64 min_reserved_inodes = 1024;
// What a member costs besides its data (its inode, directory entry and last block).
constexpr qint64 member_overhead_bytes = 4096;

// How much a run may still write into its target.
struct ExpansionBudget
{
    qint64 bytes = 0;      // what the file system can spare
    qint64 members = 0;    // inodes it can spare; negative when it does not count them
    qint64 expansion = 0;  // the ratio's bound, in bytes

    static ExpansionBudget of(const QString &target, qint64 archive_size)
    {
        ExpansionBudget budget;
        budget.expansion = qMax(archive_size * max_expansion_ratio, min_expansion_bytes);
        struct statvfs status;
        if (statvfs(QFile::encodeName(target).constData(), &status) != 0)
            return budget;
        budget.bytes = ZeArchiveExtractor::spare_bytes(target);
        budget.members = status.f_files == 0 ? -1
                                             : qint64(status.f_favail) - qMax(min_reserved_inodes, qint64(status.f_files) / 100);
        return budget;
    }
};

// The member path as clean relative components; false when it is absolute or climbs with
// "..". The archive's own root ("." or "") gives an empty list.
bool relative_components(const QString &path, QStringList &components)
{
    components.clear();
    if (path.startsWith(QLatin1Char('/')))
        return false;
    for (const QString &part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            return false;
        if (part != QLatin1String("."))
            components.append(part);
    }
    return true;
}

// A symbolic link stays in the tree when its relative target, read from the link's own
// directory, never climbs above the tree's root. ".." counts only before the first name: the
// link's own directories are real ones, but a name after them may be another link of the
// archive (one to "../.." say), and a ".." behind it would climb from wherever that leads.
bool link_stays_inside(const QStringList &link_components, const QString &target)
{
    if (target.isEmpty() || target.startsWith(QLatin1Char('/')))
        return false;
    int depth = link_components.size() - 1;
    bool named = false;
    for (const QString &part : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("..")) {
            if (named)
                return false;
            --depth;
        } else if (part != QLatin1String(".")) {
            named = true;
        }
        if (depth < 0)
            return false;
    }
    return true;
}

bool is_real_directory(const QString &path)
{
    struct stat status;
    return lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool exists_or_dangles(const QString &path)
{
    struct stat status;
    return lstat(QFile::encodeName(path).constData(), &status) == 0;
}

}

struct ZeArchiveExtractor::Private
{
    QString archive_path;
    QString output_dir;
    QString password;
    QString error_text;
    std::atomic<bool> cancelled { false };
    ExpansionBudget budget;
    qint64 written = 0;
    qint64 members = 0;

    int fail(int code, const QString &text)
    {
        error_text = text;
        return code;
    }
    int unpack(archive *reader, archive *writer, const QString &staging);
    // Counts what is about to be written, and what a member announces it will write on top;
    // a run past the budget fails with TooLarge.
    int charge(qint64 bytes, qint64 new_members, qint64 announced = 0);
    // Moves every entry of the staging tree into the target, merging directories that exist
    // in both; a file replaces a file or link of the same name.
    bool merge(const QString &from, const QString &into, QString &failed);
};

ZeArchiveExtractor::ZeArchiveExtractor(QObject *parent)
    : QObject(parent)
    , d(new Private)
{
}

ZeArchiveExtractor::~ZeArchiveExtractor() = default;

void ZeArchiveExtractor::set_archive(const QString &archive_path, const QString &output_dir)
{
    d->archive_path = archive_path;
    d->output_dir = output_dir;
}

void ZeArchiveExtractor::set_password(const QString &password)
{
    d->password = password;
}

qint64 ZeArchiveExtractor::spare_bytes(const QString &directory)
{
    struct statvfs status;
    if (statvfs(QFile::encodeName(directory).constData(), &status) != 0)
        return 0;
    const qint64 total = qint64(status.f_blocks) * qint64(status.f_frsize);
    return qint64(status.f_bavail) * qint64(status.f_frsize) - qBound(min_reserved_bytes, total / 50, max_reserved_bytes);
}

QString ZeArchiveExtractor::error_text() const
{
    return d->error_text;
}

void ZeArchiveExtractor::cancel()
{
    d->cancelled = true;
}

int ZeArchiveExtractor::extract()
{
    d->error_text.clear();
    if (d->cancelled)
        return d->fail(Cancelled, tr("The extraction was cancelled."));
    QFile archive_file;
    switch (ZeRegularFile::open(archive_file, d->archive_path, ZeRegularFile::FollowLinks)) {
    case ZeRegularFile::Opened:
        break;
    case ZeRegularFile::Missing:
        return d->fail(ArchiveMissing, tr("Archive not found: %1").arg(d->archive_path));
    case ZeRegularFile::NotRegular:
        return d->fail(ArchiveUnreadable, ZeRegularFile::refusal_text(d->archive_path));
    case ZeRegularFile::Unreadable:
        return d->fail(ArchiveUnreadable, tr("Unable to open the archive %1.").arg(d->archive_path));
    }
    if (d->output_dir.isEmpty() || !QDir().mkpath(d->output_dir))
        return d->fail(WriteFailed, tr("Unable to create the directory %1").arg(d->output_dir));
    // Without links in the target's own path, libarchive's guard against writing through links
    // only ever judges links that came from the archive.
    const QString output = QFileInfo(d->output_dir).canonicalFilePath();
    QTemporaryDir staging(output + QStringLiteral("/.zeextract-XXXXXX"));
    if (output.isEmpty() || !staging.isValid())
        return d->fail(WriteFailed, tr("Unable to create a staging directory in %1").arg(d->output_dir));

    Reader reader(archive_read_new(), archive_read_free);
    Writer writer(archive_write_disk_new(), archive_write_free);
    if (!reader || !writer)
        return d->fail(WriteFailed, tr("Out of memory."));
    // Every format but mtree: a manifest's entries are read from the named paths of this
    // system, which would copy the machine's own files into the target.
    for (auto support : { archive_read_support_format_7zip, archive_read_support_format_ar, archive_read_support_format_cab,
                          archive_read_support_format_cpio, archive_read_support_format_empty, archive_read_support_format_iso9660,
                          archive_read_support_format_lha, archive_read_support_format_rar, archive_read_support_format_rar5,
                          archive_read_support_format_tar, archive_read_support_format_warc, archive_read_support_format_xar,
                          archive_read_support_format_zip })
        support(reader.get());
    archive_read_support_filter_all(reader.get());
    if (!d->password.isEmpty())
        archive_read_add_passphrase(reader.get(), d->password.toUtf8().constData());
    archive_write_disk_set_options(writer.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_SECURE_SYMLINKS
                                                     | ARCHIVE_EXTRACT_SECURE_NODOTDOT);
    if (archive_read_open_fd(reader.get(), archive_file.handle(), read_block_size) != ARCHIVE_OK)
        return d->fail(ArchiveUnreadable, tr("Unable to open the archive %1: %2")
                                              .arg(d->archive_path, QString::fromLocal8Bit(archive_error_string(reader.get()))));
    d->budget = ExpansionBudget::of(output, archive_file.size());
    d->written = 0;
    d->members = 0;

    const int code = d->unpack(reader.get(), writer.get(), staging.path());
    if (code != NoError)
        return code;
    QString failed;
    if (!d->merge(staging.path(), output, failed))
        return d->fail(WriteFailed, tr("Unable to move %1 into place.").arg(failed));
    return NoError;
}

int ZeArchiveExtractor::Private::unpack(archive *reader, archive *writer, const QString &staging)
{
    archive_entry *entry = nullptr;
    int status = ARCHIVE_OK;
    QStringList components;
    while ((status = archive_read_next_header(reader, &entry)) == ARCHIVE_OK || status == ARCHIVE_WARN) {
        if (cancelled)
            return fail(Cancelled, tr("The extraction was cancelled."));
        const QString name = QFile::decodeName(archive_entry_pathname(entry));
        if (!relative_components(name, components))
            return fail(UnsafeMember, tr("The archive member %1 points outside the target directory.").arg(name));
        if (components.isEmpty())
            continue;

        const char *hardlink = archive_entry_hardlink(entry);
        const mode_t type = archive_entry_filetype(entry);
        QStringList link_components;
        if (hardlink) {
            if (!relative_components(QFile::decodeName(hardlink), link_components) || link_components.isEmpty())
                return fail(UnsafeMember, tr("The archive member %1 points outside the target directory.").arg(name));
            archive_entry_copy_hardlink(entry, QFile::encodeName(staging + QLatin1Char('/') + link_components.join(QLatin1Char('/'))).constData());
        } else if (type == AE_IFLNK) {
            if (!link_stays_inside(components, QFile::decodeName(archive_entry_symlink(entry))))
                return fail(UnsafeMember, tr("The archive member %1 points outside the target directory.").arg(name));
        } else if (type != AE_IFREG && type != AE_IFDIR) {
            return fail(UnsafeMember, tr("The archive member %1 is neither a file, a directory nor a link.").arg(name));
        }
        // Directories, symbolic links and empty files carry no data to encrypt; anything else
        // of an archive with a password must be encrypted. A hard link may carry the data of
        // the file it joins (cpio and pax give it to the last link), written through the link.
        const bool in_clear = !password.isEmpty() && (hardlink || type == AE_IFREG) && !archive_entry_is_data_encrypted(entry);
        if (in_clear && (!archive_entry_size_is_set(entry) || archive_entry_size(entry) > 0))
            return fail(NotEncrypted, tr("The archive member %1 is not encrypted.").arg(name));
        // A member that announces more than the budget allows is refused before it is written.
        const qint64 announced = archive_entry_size_is_set(entry) ? qMax<qint64>(archive_entry_size(entry), 0) : 0;
        if (const int refused = charge(member_overhead_bytes, 1, announced))
            return refused;
        archive_entry_copy_pathname(entry, QFile::encodeName(staging + QLatin1Char('/') + components.join(QLatin1Char('/'))).constData());
        archive_entry_set_perm(entry, archive_entry_perm(entry) & 0777);

        if (archive_write_header(writer, entry) < ARCHIVE_WARN)
            return fail(WriteFailed, tr("Unable to write %1: %2").arg(name, QString::fromLocal8Bit(archive_error_string(writer))));
        const void *block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        while ((status = archive_read_data_block(reader, &block, &size, &offset)) == ARCHIVE_OK || status == ARCHIVE_WARN) {
            if (cancelled)
                return fail(Cancelled, tr("The extraction was cancelled."));
            if (in_clear && size > 0)
                return fail(NotEncrypted, tr("The archive member %1 is not encrypted.").arg(name));
            if (const int refused = charge(qint64(size), 0))
                return refused;
            if (archive_write_data_block(writer, block, size, offset) < ARCHIVE_WARN)
                return fail(WriteFailed, tr("Unable to write %1: %2").arg(name, QString::fromLocal8Bit(archive_error_string(writer))));
        }
        if (status != ARCHIVE_EOF)
            return fail(ArchiveDamaged, tr("Unable to read %1 from the archive: %2").arg(name, QString::fromLocal8Bit(archive_error_string(reader))));
        if (archive_write_finish_entry(writer) < ARCHIVE_WARN)
            return fail(WriteFailed, tr("Unable to write %1: %2").arg(name, QString::fromLocal8Bit(archive_error_string(writer))));
    }
    if (status != ARCHIVE_EOF)
        return fail(ArchiveDamaged, tr("Unable to read the archive %1: %2").arg(archive_path, QString::fromLocal8Bit(archive_error_string(reader))));
    if (archive_write_close(writer) != ARCHIVE_OK)
        return fail(WriteFailed, tr("Unable to finish writing: %1").arg(QString::fromLocal8Bit(archive_error_string(writer))));
    return NoError;
}

int ZeArchiveExtractor::Private::charge(qint64 bytes, qint64 new_members, qint64 announced)
{
    written += bytes;
    members += new_members;
    if (written + announced > budget.expansion)
        return fail(TooLarge, tr("The archive %1 expands to more than %2 times its size and was refused.")
                                  .arg(archive_path)
                                  .arg(max_expansion_ratio));
    if (written + announced > budget.bytes || (budget.members >= 0 && members > budget.members))
        return fail(TooLarge, tr("The archive %1 expands past the free space of %2.").arg(archive_path, output_dir));
    return NoError;
}

bool ZeArchiveExtractor::Private::merge(const QString &from, const QString &into, QString &failed)
{
    const QStringList names = QDir(from).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const QString source = from + QLatin1Char('/') + name;
        const QString target = into + QLatin1Char('/') + name;
        if (is_real_directory(source) && is_real_directory(target)) {
            if (!merge(source, target, failed))
                return false;
            continue;
        }
        // rename(2) replaces a file or a link in place and never follows one; a directory
        // that would be replaced by a file is a conflict.
        if ((exists_or_dangles(target) && is_real_directory(target))
            || std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0) {
            failed = target;
            return false;
        }
    }
    return true;
}

}
