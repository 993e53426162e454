#include "zearchiveextractor.h"

#include "files/zehelddirectory.h"
#include "files/zeregularfile.h"
#include "zeaeszipreader.h"
#include "zeutility.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopedPointer>
#include <QStringList>
#include <QThread>

#include <archive.h>
#include <archive_entry.h>

#include <atomic>
#include <exception>
#include <new>
#include <fcntl.h>
#include <memory>
#include <sched.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace zemo {

namespace {

using Writer = std::unique_ptr<archive, decltype(&archive_write_free)>;

constexpr size_t read_block_size = 1 << 20;

// What an archive may expand to. The packages and configuration a patch carries hardly
// compress (packages are compressed themselves), and text compresses some ten times; an archive
// that grows a hundred times is a bomb. Small archives may still unpack a few megabytes.
constexpr qint64 max_expansion_ratio = 100;
constexpr qint64 min_expansion_bytes = 16 << 20;
// What a member costs besides its data (its inode, directory entry and last block).
constexpr qint64 member_overhead_bytes = 4096;

// How much a run may still write into its target.
struct ExpansionBudget
{
    qint64 bytes = 0;      // what the file system can spare
    qint64 members = 0;    // inodes it can spare; negative when it does not count them
    qint64 expansion = 0;  // the ratio's bound, in bytes

    static ExpansionBudget of(int target, qint64 archive_size)
    {
        ExpansionBudget budget;
        budget.expansion = qMax(archive_size * max_expansion_ratio, min_expansion_bytes);
        struct statvfs status;
        if (fstatvfs(target, &status) != 0)
            return budget;
        budget.bytes = spare_bytes_of(status);
        budget.members = spare_inodes_of(status);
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

// Any format libarchive reads, through libarchive.
class LibArchiveReader : public ZeArchiveReader
{
public:
    LibArchiveReader()
        : m_reader(archive_read_new(), archive_read_free)
    {
    }
    // Every format but mtree: a manifest's entries are read from the named paths of this
    // system, which would copy the machine's own files into the target.
    bool open(int descriptor, const QString &password)
    {
        if (!m_reader)
            return false;
        for (auto support : { archive_read_support_format_7zip, archive_read_support_format_ar, archive_read_support_format_cab,
                              archive_read_support_format_cpio, archive_read_support_format_empty, archive_read_support_format_iso9660,
                              archive_read_support_format_lha, archive_read_support_format_rar, archive_read_support_format_rar5,
                              archive_read_support_format_tar, archive_read_support_format_warc, archive_read_support_format_xar,
                              archive_read_support_format_zip })
            support(m_reader.get());
        archive_read_support_filter_all(m_reader.get());
        if (!password.isEmpty())
            archive_read_add_passphrase(m_reader.get(), password.toUtf8().constData());
        return archive_read_open_fd(m_reader.get(), descriptor, read_block_size) == ARCHIVE_OK;
    }
    int next_header(archive_entry **entry) override { return archive_read_next_header(m_reader.get(), entry); }
    int read_data_block(const void **block, size_t *size, la_int64_t *offset) override
    {
        return archive_read_data_block(m_reader.get(), block, size, offset);
    }
    QString error_string() const override
    {
        return m_reader ? QString::fromLocal8Bit(archive_error_string(m_reader.get())) : QStringLiteral("Out of memory.");
    }

private:
    std::unique_ptr<archive, decltype(&archive_read_free)> m_reader;
};

}

struct ZeArchiveExtractor::Private
{
    QString archive_path;
    QString archive_name;        // the archive in the texts: its path unless named otherwise
    QString output_dir;          // as given, or where the target given open lies: for the texts
    int output_descriptor = -1;  // the caller's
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
    // The target, opened from the path given, made when missing, or the one given open.
    int open_target(ZeHeldDirectory &target);
    // Reads the opened archive into the staging directory in the target.
    int unpack_file(QFile &archive_file, int target, int staging);
    // Unpacks into the staging directory, by names relative to it.
    int unpack_into(int staging, ZeArchiveReader *reader);
    int unpack(ZeArchiveReader *reader, archive *writer);
    // Counts what is about to be written, and what a member announces it will write on top;
    // a run past the budget fails with TooLarge.
    int charge(qint64 bytes, qint64 new_members, qint64 announced = 0);
    // Moves every entry of the staging tree into the target, merging directories that exist
    // in both; a file replaces a file or link of the same name. failed names the entry at
    // fault, relative to the target.
    bool merge(const ZeHeldDirectory &from, const ZeHeldDirectory &into, const QString &path, QString &failed);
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
    d->archive_name = archive_path;
    d->output_dir = output_dir;
    d->output_descriptor = -1;
}

void ZeArchiveExtractor::set_archive(const QString &archive_path, int output_directory)
{
    d->archive_path = archive_path;
    d->archive_name = archive_path;
    d->output_dir = ZeHeldDirectory::path_of(output_directory);
    d->output_descriptor = output_directory;
}

void ZeArchiveExtractor::set_archive_name(const QString &name)
{
    d->archive_name = name;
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
    return spare_bytes_of(status);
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
        return d->fail(ArchiveMissing, tr("Archive not found: %1").arg(d->archive_name));
    case ZeRegularFile::NotRegular:
        return d->fail(ArchiveUnreadable, ZeRegularFile::refusal_text(d->archive_name));
    case ZeRegularFile::Unreadable:
        return d->fail(ArchiveUnreadable, tr("Unable to open the archive %1.").arg(d->archive_name));
    }
    ZeHeldDirectory target;
    if (const int refused = d->open_target(target))
        return refused;
    ZeHeldDirectory staging;
    if (staging.make_private(target.descriptor(), QStringLiteral(".zeextract")) != 0)
        return d->fail(WriteFailed, tr("Unable to create a staging directory in %1").arg(d->output_dir));
    int code = d->unpack_file(archive_file, target.descriptor(), staging.descriptor());
    QString failed;
    if (code == NoError && !d->merge(staging, target, QString(), failed))
        code = d->fail(WriteFailed, tr("Unable to move %1 into place.").arg(d->output_dir + QLatin1Char('/') + failed));
    staging.remove();
    return code;
}

int ZeArchiveExtractor::Private::open_target(ZeHeldDirectory &target)
{
    if (output_descriptor >= 0) {
        if (target.open_entry(output_descriptor, QStringLiteral(".")) != 0)
            return fail(WriteFailed, tr("Unable to open the directory %1").arg(output_dir));
        return NoError;
    }
    if (output_dir.isEmpty() || !QDir().mkpath(output_dir))
        return fail(WriteFailed, tr("Unable to create the directory %1").arg(output_dir));
    const QString canonical = QFileInfo(output_dir).canonicalFilePath();
    if (canonical.isEmpty() || target.open(canonical) != 0)
        return fail(WriteFailed, tr("Unable to open the directory %1").arg(output_dir));
    return NoError;
}

int ZeArchiveExtractor::Private::unpack_file(QFile &archive_file, int target, int staging)
{
    std::unique_ptr<ZeArchiveReader> reader;
    if (!password.isEmpty()) {
        // An archive with a password is a patch's: read by its own reader alone, so that no
        // more lenient one takes what it declines.
        ZeAesZipReader::Refusal refusal = ZeAesZipReader::NotRefused;
        QString why;
        reader = ZeAesZipReader::open(archive_file.handle(), archive_file.size(), password.toUtf8(), refusal, why);
        if (!reader) {
            const int code = refusal == ZeAesZipReader::InTheClear ? NotEncrypted
                             : refusal == ZeAesZipReader::Damaged  ? ArchiveDamaged
                                                                   : ArchiveUnreadable;
            return fail(code, tr("The archive %1 was refused: %2").arg(archive_name, why));
        }
    } else {
        auto any_format = std::make_unique<LibArchiveReader>();
        if (!any_format->open(archive_file.handle(), password))
            return fail(ArchiveUnreadable, tr("Unable to open the archive %1: %2").arg(archive_name, any_format->error_string()));
        reader = std::move(any_format);
    }
    budget = ExpansionBudget::of(target, archive_file.size());
    written = 0;
    members = 0;
    return unpack_into(staging, reader.get());
}

int ZeArchiveExtractor::Private::unpack_into(int staging, ZeArchiveReader *reader)
{
    constexpr int not_run = -1;
    int code = not_run;
    // libarchive writes by names. Relative to a working directory that is the staging directory
    // itself, of a thread of their own, they lead nowhere else, whatever is renamed around it.
    QScopedPointer<QThread> worker(QThread::create([this, staging, reader, &code] {
        if (::unshare(CLONE_FS) != 0 || ::fchdir(staging) != 0)
            return;
        Writer writer(archive_write_disk_new(), archive_write_free);
        if (!writer) {
            code = fail(WriteFailed, tr("Out of memory."));
            return;
        }
        archive_write_disk_set_options(writer.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_SECURE_SYMLINKS
                                                         | ARCHIVE_EXTRACT_SECURE_NODOTDOT);
        // Nothing an archive holds may end the program from this thread: a fault the reading
        // meets fails the run, and the staging directory goes with it.
        try {
            code = unpack(reader, writer.get());
        } catch (const std::bad_alloc &) {
            code = fail(ArchiveDamaged, tr("Unable to read the archive %1: out of memory.").arg(archive_name));
        } catch (const std::exception &fault) {
            code = fail(ArchiveDamaged, tr("Unable to read the archive %1: %2").arg(archive_name, QString::fromLocal8Bit(fault.what())));
        }
        // The writer goes here, in this thread: the modes and times of directories that it sets
        // at its end it sets by names too.
    }));
    worker->start();
    worker->wait();
    return code == not_run ? fail(WriteFailed, tr("Unable to enter the staging directory in %1").arg(output_dir)) : code;
}

int ZeArchiveExtractor::Private::unpack(ZeArchiveReader *reader, archive *writer)
{
    archive_entry *entry = nullptr;
    int status = ARCHIVE_OK;
    QStringList components;
    // Where members landed, and whether as a directory. Whichever reader gives them, no member
    // may take the place of another: only a directory named again adds nothing to replace.
    QHash<QString, bool> placed;
    while ((status = reader->next_header(&entry)) == ARCHIVE_OK || status == ARCHIVE_WARN) {
        if (cancelled)
            return fail(Cancelled, tr("The extraction was cancelled."));
        const QString name = QFile::decodeName(archive_entry_pathname(entry));
        if (!relative_components(name, components))
            return fail(UnsafeMember, tr("The archive member %1 points outside the target directory.").arg(name));
        if (components.isEmpty())
            continue;

        const char *hardlink = archive_entry_hardlink(entry);
        const mode_t type = archive_entry_filetype(entry);
        const QString place = components.join(QLatin1Char('/'));
        const bool directory = type == AE_IFDIR && !hardlink;
        const auto earlier = placed.constFind(place);
        if (earlier != placed.constEnd() && !(directory && earlier.value()))
            return fail(ArchiveDamaged, tr("The archive %1 holds two members named %2.").arg(archive_name, place));
        placed.insert(place, directory);
        QStringList link_components;
        if (hardlink) {
            if (!relative_components(QFile::decodeName(hardlink), link_components) || link_components.isEmpty())
                return fail(UnsafeMember, tr("The archive member %1 points outside the target directory.").arg(name));
            archive_entry_copy_hardlink(entry, QFile::encodeName(link_components.join(QLatin1Char('/'))).constData());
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
        archive_entry_copy_pathname(entry, QFile::encodeName(components.join(QLatin1Char('/'))).constData());
        archive_entry_set_perm(entry, archive_entry_perm(entry) & 0777);

        if (archive_write_header(writer, entry) < ARCHIVE_WARN)
            return fail(WriteFailed, tr("Unable to write %1: %2").arg(name, QString::fromLocal8Bit(archive_error_string(writer))));
        const void *block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        while ((status = reader->read_data_block(&block, &size, &offset)) == ARCHIVE_OK || status == ARCHIVE_WARN) {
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
            return fail(ArchiveDamaged, tr("Unable to read %1 from the archive: %2").arg(name, reader->error_string()));
        if (archive_write_finish_entry(writer) < ARCHIVE_WARN)
            return fail(WriteFailed, tr("Unable to write %1: %2").arg(name, QString::fromLocal8Bit(archive_error_string(writer))));
    }
    if (status != ARCHIVE_EOF)
        return fail(ArchiveDamaged, tr("Unable to read the archive %1: %2").arg(archive_name, reader->error_string()));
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
                                  .arg(archive_name)
                                  .arg(max_expansion_ratio));
    if (written + announced > budget.bytes || (budget.members >= 0 && members > budget.members))
        return fail(TooLarge, tr("The archive %1 expands past the free space of %2.").arg(archive_name, output_dir));
    return NoError;
}

bool ZeArchiveExtractor::Private::merge(const ZeHeldDirectory &from, const ZeHeldDirectory &into, const QString &path,
                                       QString &failed)
{
    bool complete = false;
    const QStringList names = from.entries(complete);
    failed = path;
    if (!complete)
        return false;
    for (const QString &name : names) {
        failed = path.isEmpty() ? name : path + QLatin1Char('/') + name;
        const QByteArray entry = QFile::encodeName(name);
        struct stat source;
        struct stat target;
        if (::fstatat(from.descriptor(), entry.constData(), &source, AT_SYMLINK_NOFOLLOW) != 0)
            return false;
        const bool exists = ::fstatat(into.descriptor(), entry.constData(), &target, AT_SYMLINK_NOFOLLOW) == 0;
        if (exists && S_ISDIR(source.st_mode) && S_ISDIR(target.st_mode)) {
            ZeHeldDirectory inner_from;
            ZeHeldDirectory inner_into;
            if (inner_from.open_entry(from.descriptor(), name) != 0 || inner_into.open_entry(into.descriptor(), name) != 0
                || !merge(inner_from, inner_into, failed, failed))
                return false;
            continue;
        }
        // renameat replaces a file or a link in place and never follows one; a directory
        // that would be replaced by a file is a conflict.
        if ((exists && S_ISDIR(target.st_mode)) || ::renameat(from.descriptor(), entry.constData(), into.descriptor(), entry.constData()) != 0)
            return false;
    }
    failed.clear();
    return true;
}

}
