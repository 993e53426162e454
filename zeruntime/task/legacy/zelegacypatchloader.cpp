#include "zelegacypatchloader.h"

#include "archive/zearchiveextractor.h"
#include "deb822/deb822.h"
#include "files/zeloopdevice.h"
#include "files/zeregularfile.h"
#include "files/zerootdirectory.h"
#include "model/zepatch.h"
#include "zedefine.h"
#include "zeruntime.h"
#include "zetask.h"
#include "zetaskprocess.h"
#include "zeutility.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

namespace zemo {

namespace {

// Members of a legacy patch tree.
const QString declaration_name = QStringLiteral("info");
const QString no_backup_name = QStringLiteral("nobackup");
const QString whatsnew_name = QStringLiteral("whatsnew");
const QString distid_name = QStringLiteral("distid");
const QString buildid_name = QStringLiteral("buildid");
const QString description_name = QStringLiteral("description");
const QString package_pattern = QStringLiteral("*.deb");
// The patch's enabling controller, which its check runs inside the tree.
const QString enabling_controller_name = QStringLiteral("automatch");

// A legacy image is only ever read: no set-id programs, no device nodes, no writes.
const QString mount_options = QStringLiteral("ro,nosuid,nodev");
// The one image format of legacy patches. Named, so that no other file-system driver of the
// kernel is handed an image that came from outside; anything else is tried as an archive.
const QString image_type = QStringLiteral("squashfs");
// How such an image begins: its superblock's magic number, little-endian.
const QByteArray image_magic = QByteArrayLiteral("hsqs");
// The scratch directory of a ".pp" file, and the directory in it that its image is mounted on.
const QString private_directory_prefix = QStringLiteral("zemo-legacy");
const QString image_directory_name = QStringLiteral("image");
// The copy of a ".pp" that another user may write to, in the scratch directory while it is made.
const QString image_copy_name = QStringLiteral("patch.pp");

// Whether nobody but root may change the file's content: root's, and writable by no group and
// no other user (the group bits carry an access list's mask, its bound for named users too).
bool only_root_writes(int file)
{
    struct stat status {};
    return ::fstat(file, &status) == 0 && status.st_uid == 0 && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Whether the file begins as an image does; read where it is, leaving its position alone.
bool begins_as_image(int file)
{
    QByteArray start(image_magic.size(), '\0');
    return ::pread(file, start.data(), size_t(start.size()), 0) == start.size() && start == image_magic;
}

// A killed mount may still have mounted: the directory then lies on another device than the
// directory holding it.
bool is_mount_point(const QString &directory)
{
    struct stat own;
    struct stat parent;
    return ::stat(QFile::encodeName(directory).constData(), &own) == 0
           && ::stat(QFile::encodeName(directory + QStringLiteral("/..")).constData(), &parent) == 0 && own.st_dev != parent.st_dev;
}

bool is_tree_entry(const QString &path)
{
    const QFileInfo info(path);
    return info.isSymLink() || info.exists();
}

// Far beyond any text of a real legacy patch. An image of a few kilobytes may hold a text of
// gigabytes (of zeros): a larger one is not read, let alone kept in memory.
constexpr qint64 max_tree_text_size = 4 << 20;

// A text file of the tree: read whole, cut at the first NUL byte, decoded as UTF-8, trimmed.
bool read_tree_text(const QString &path, QString &text)
{
    QFile file;
    if (ZeRegularFile::open(file, path, ZeRegularFile::RefuseLinks) != ZeRegularFile::Opened || file.size() > max_tree_text_size)
        return false;
    // The tree may lie where its owner still writes to the file.
    QByteArray bytes = file.read(max_tree_text_size);
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    text = QString::fromUtf8(bytes).trimmed();
    return true;
}

// An open file or directory, or an entry below an open directory, named through the
// descriptor: whatever becomes of the path it was reached by, this is what was opened and
// checked.
QString below(int descriptor, const QString &name = QString())
{
    const QString path = QStringLiteral("/proc/self/fd/%1").arg(descriptor);
    return name.isEmpty() ? path : path + QLatin1Char('/') + name;
}

constexpr int folder_flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// What an entry costs on the disk at the least.
constexpr qint64 entry_bytes = 4096;

qint64 disk_bytes(qint64 size)
{
    return (size + entry_bytes - 1) / entry_bytes * entry_bytes + entry_bytes;
}

// The version-3-style uuid of a legacy patch: its project record's digest.
QUuid digest_uuid(const ZeProjectData &project)
{
    QByteArray bytes = QCryptographicHash::hash(ZeProjectData::to_json_text(project), QCryptographicHash::Md5);
    bytes[6] = char((uchar(bytes.at(6)) & 0x0F) | 0x30);
    bytes[8] = char((uchar(bytes.at(8)) & 0x3F) | 0x80);
    return QUuid::fromRfc4122(bytes);
}

}

struct ZeLegacyPatchLoader::Private
{
    ZeTask *task = nullptr;
    QSharedPointer<ZePatch> patch;

    void log(int level, const QString &text) const { task->log(level, text); }
    bool interrupted() const { return task->is_interruption_requested(); }

    // A ".pprom"'s copy, walked once to add up what it writes and once to write it.
    struct TreeCopy
    {
        int target = -1;        // the copy's open directory; -1 while adding up
        qint64 bytes = 0;       // what the copy writes, or has written
        qint64 measured = -1;   // what adding up found, which the copy keeps to
        QString shown;          // the tree's path, for messages
    };

    int make_private_directory(QString &directory, QString &message);
    int open_image(QFile &file, const QString &shown, QString &root, QString &message);
    // A copy of the file that only root can reach, open in copy, its name already gone.
    int copy_image(QFile &file, const QString &shown, const QString &directory, QFile &copy, QString &message);
    // The refusal of a patch that needs more room in the temporary directory than it has.
    int too_large(const QString &shown, qint64 bytes, QString &message) const;
    int copy_tree(const QFileInfo &declaration, QString &root, QString &message);
    // Each gives 0, or a result of load() with the message set.
    int walk_tree(int source, const QString &declaration, TreeCopy &copy, QString &message);
    int walk_folders(int source, int target, const QString &shown, const QStringList &names, TreeCopy &copy, QString &message);
    int copy_file(int source, int target, const QString &name, const QString &copy_name, const QString &shown, TreeCopy &copy,
                  QString &message);
    int failed(int code, const QString &text, QString &message) const;
    void add_rules(const QString &path, ZeMetaType::OsIdType id_type, ZeOsMatchSet &rules) const;
    bool read_modules(const QString &root, ZeProjectData &project, QMap<QString, ZePatchData::VerifiedArchive> &files_read);
    // What the load read of a module's package file, which the installation finds again before
    // dpkg is given it: the digest its parse took, else one of its own (a file that is no
    // package goes to dpkg all the same).
    void note_package_file(const QString &module, const QFileInfo &file, const QString &parsed_md5,
                           QMap<QString, ZePatchData::VerifiedArchive> &files_read) const;
};

ZeLegacyPatchLoader::ZeLegacyPatchLoader(ZeTask *task)
    : d(new Private)
{
    d->task = task;
}

ZeLegacyPatchLoader::~ZeLegacyPatchLoader() = default;

QSharedPointer<ZePatch> ZeLegacyPatchLoader::patch() const
{
    return d->patch;
}

int ZeLegacyPatchLoader::load(const QString &path, QString &message)
{
    const ZeDefine *define = ZeDefine::instance();
    auto terminated = [&message, define]() {
        message = define->task_terminated_text();
        return ZeTask::terminated_code;
    };
    d->patch.reset();

    d->log(ZeMetaType::Info, tr("Preparing to load PP MimeInfo data."));
    if (d->interrupted())
        return terminated();
    // Kept open: a ".pp" is read from this very file, whatever its name leads to later.
    QFile file;
    if (ZeRegularFile::open(file, path, ZeRegularFile::FollowLinks) != ZeRegularFile::Opened) {
        message = tr("File cannot be opened.");
        return 1;
    }
    if (d->interrupted())
        return terminated();

    // The user may name the patch through a link: the file it led to when it was opened decides
    // the kind, and a ".pprom"'s tree is the directory that file lies in. Links inside the tree
    // stay refused.
    const QFileInfo info(QFileInfo(below(file.handle())).canonicalFilePath());
    QSharedPointer<ZePatch> patch(new ZePatch);
    patch->set_legacy_format(true);
    patch->set_file_path(info.absoluteFilePath());
    patch->data().unlocked = true;
    patch->data().free_part.type = ZeMetaType::BTT_PPFormat;
    if (d->interrupted())
        return terminated();

    d->log(ZeMetaType::Info, tr("Preparing data..."));
    const QString suffix = info.suffix();
    QString root;
    QString declaration;
    if (suffix == define->pp_suffix()) {
        const int code = d->open_image(file, info.absoluteFilePath(), root, message);
        if (code != 0)
            return code;
        patch->data().free_part.as = ZeMetaType::BAT_SecurityFixPatch;
        declaration = root + QLatin1Char('/') + declaration_name;
    } else if (suffix == define->pprom_suffix()) {
        const int code = d->copy_tree(info, root, message);
        if (code != 0)
            return code;
        patch->data().free_part.as = ZeMetaType::BAT_FeatureExtensionPacks;
        declaration = root + QLatin1Char('/') + declaration_name;
    } else {
        message = tr("Unsupported file type.");
        return 1;
    }
    patch->set_root_directory(root);
    if (d->interrupted())
        return terminated();

    d->log(ZeMetaType::Info, tr("Initializing metadata..."));
    ZeProjectData &project = patch->data().full_part;
    project.uuid = QUuid::createUuid();
    project.datetime = QDateTime::currentDateTime();
    project.passwd.clear();
    project.arch = ZeMetaType::AT_Any;
    project.need_os_reboot = true;
    project.need_os_backup = !is_tree_entry(root + QLatin1Char('/') + no_backup_name);
    project.rollback_support = true;
    project.allow_laptops_tobe_left_unplugged = true;
    project.allow_multiple_installations = false;
    project.generate_patchinfo_content = true;
    project.block_installation_on_unhealthy_environment = false;
    project.install_as_many_packages_as_possible = false;
    project.install_mode = ZeMetaType::IM_OverwriteInstallation;
    project.allow_user_to_view_report = false;
    project.backup_config.default_savepath = define->default_backup_savepath();
    project.backup_config.alternate_savepath = define->alternate_backup_savepath();
    project.backup_config.strategy = ZeMetaType::BS_Minimum;
    project.backup_config.allow_user_change_backup_location = true;
    project.backup_config.cleanup_outdate_backups_after_installation = true;
    project.backup_config.enabling_alternate_backup_location = false;
    project.backup_config.allow_user_skip_backup_process = true;

    d->log(ZeMetaType::Info, tr("Parsing data..."));
    if (!is_tree_file(declaration)) {
        message = tr("Patch declaration component not found.");
        return 1;
    }
    if (d->interrupted())
        return terminated();
    QString declaration_text;
    if (!read_tree_text(declaration, declaration_text)) {
        message = tr("Failed to open the patch declaration component.");
        return 1;
    }
    if (d->interrupted())
        return terminated();
    const QStringList lines = declaration_text.split(QLatin1Char('\n'));
    if (lines.size() < 2) {
        message = tr("Invalid patch declaration component.");
        return 1;
    }
    if (d->interrupted())
        return terminated();
    project.name = lines.at(0);
    project.version = lines.at(1);
    if (lines.size() > 2)
        project.whatsnew = lines.mid(2).join(QLatin1Char('\n')).trimmed();

    QString whatsnew;
    if (read_tree_text(root + QLatin1Char('/') + whatsnew_name, whatsnew))
        project.whatsnew += QLatin1Char('\n') + whatsnew;
    project.whatsnew = project.whatsnew.trimmed();
    if (d->interrupted())
        return terminated();

    d->add_rules(root + QLatin1Char('/') + distid_name, ZeMetaType::OIT_DistId, project.os_match);
    if (d->interrupted())
        return terminated();
    d->add_rules(root + QLatin1Char('/') + buildid_name, ZeMetaType::OIT_BuildId, project.os_match);
    if (d->interrupted())
        return terminated();

    if (!d->read_modules(root, project, patch->data().verified_archives))
        return terminated();

    project.uuid = digest_uuid(project);
    patch->data().free_part.assign_from_project(project);
    // Made in the task's thread, handed to the thread that created the task.
    patch->moveToThread(d->task->thread());
    if (d->interrupted())
        return terminated();
    d->patch = patch;
    return 0;
}

int ZeLegacyPatchLoader::Private::make_private_directory(QString &directory, QString &message)
{
    // A private directory named after this process, as every scratch directory of the program:
    // should the run be killed with the image mounted or the tree unpacked there, the next
    // start unmounts and removes it. Declared at once, so that every normal end removes it.
    QByteArray buffer = QFile::encodeName(private_temp_template(private_directory_prefix));
    if (!::mkdtemp(buffer.data())) {
        message = tr("Unable to generate directory in /temp directory.");
        return no_temporary_directory;
    }
    directory = QFile::decodeName(buffer);
    ZeRuntime::instance()->declare_temporary_resource(directory, ZeMetaType::TRT_DIR);
    return 0;
}

// A ".pp" is read through the file that was opened and checked. Its content is another matter:
// a file that a user other than root may write to may be rewritten while it is mounted, and
// the loop device would read whatever it holds at each read. Such an image is read once, into
// a copy that only root can reach; root's own file is read in place, and so is an archive,
// which is read once anyway, into the private directory.
int ZeLegacyPatchLoader::Private::open_image(QFile &file, const QString &shown, QString &root, QString &message)
{
    const ZeDefine *define = ZeDefine::instance();
    QString directory;
    const int made = make_private_directory(directory, message);
    if (made != 0)
        return made;
    ZeRuntime *runtime = ZeRuntime::instance();
    auto terminated = [&message, define]() {
        message = define->task_terminated_text();
        return ZeTask::terminated_code;
    };

    const bool is_image = begins_as_image(file.handle());
    QFile copy;
    if (is_image && !only_root_writes(file.handle())) {
        if (const int code = copy_image(file, shown, directory, copy, message))
            return code;
    }
    const int image = copy.isOpen() ? copy.handle() : file.handle();

    // The image goes on a directory of its own inside: the directory around it is removed once
    // the image is off.
    const QString mount_point = directory + QLatin1Char('/') + image_directory_name;
    if (::mkdir(QFile::encodeName(mount_point).constData(), 0700) != 0) {
        message = tr("Unable to generate directory in /temp directory.");
        return no_temporary_directory;
    }
    log(ZeMetaType::Info, tr("Trying zaredaver 3.0 speed-up solution."));
    ZeTaskProcess mount(task);
    // A file that is no image is expected here; mount's complaint is only a note.
    mount.set_log_output(false);
    bool mounted = false;
    if (is_image) {
        // Let go at the end of the block: from then on only the mount holds the device, which
        // is freed when the image is unmounted, or at once when nothing was mounted.
        ZeLoopDevice device;
        const int failure = device.attach(image);
        if (failure != 0) {
            log(ZeMetaType::Info,
                tr("No loop device could be set up for the image: %1").arg(QString::fromLocal8Bit(std::strerror(failure))));
        } else {
            const int status = mount.run(define->mount_program(),
                                         { QStringLiteral("-t"), image_type, QStringLiteral("-o"), mount_options, QStringLiteral("--"),
                                           device.path(), mount_point },
                                         ZeTaskProcess::english_environment());
            mounted = status == 0 || is_mount_point(mount_point);
        }
    }
    // Declared before anything else may end the load: a stop right after the mount must not
    // leave the image mounted past the program's exit.
    if (mounted)
        runtime->declare_temporary_resource(mount_point, ZeMetaType::TRT_MOUNT);
    if (interrupted())
        return terminated();
    if (mounted) {
        root = mount_point;
        return 0;
    }
    QDir().rmdir(mount_point);
    const QString complaint = QString::fromLocal8Bit(mount.standard_error()).trimmed();
    if (!complaint.isEmpty())
        log(ZeMetaType::Info, complaint);

    log(ZeMetaType::Info, tr("Trying zaredaver 1.0 unpacking solution."));
    ZeArchiveExtractor extractor;
    extractor.set_archive(below(image), directory);
    extractor.set_archive_name(shown);
    QObject::connect(task, &ZeTask::interruption_requested, &extractor, &ZeArchiveExtractor::cancel, Qt::DirectConnection);
    const int code = extractor.extract();
    // A failed extraction leaves its target as it was: the load leaves nothing behind.
    if (interrupted() || code != ZeArchiveExtractor::NoError)
        QDir().rmdir(directory);
    if (interrupted())
        return terminated();
    if (code != ZeArchiveExtractor::NoError) {
        // The extractor's reason names what stopped it: the lack of room in the directory above all.
        log(ZeMetaType::Error, extractor.error_text());
        message = tr("Target file cannot be unpacked: %1").arg(extractor.error_text());
        return 1;
    }
    // The tree stays root's alone in its private directory: its scripts and packages are
    // what the installation later runs as root.
    root = directory;
    return 0;
}

int ZeLegacyPatchLoader::Private::copy_image(QFile &file, const QString &shown, const QString &directory, QFile &copy, QString &message)
{
    // The copy keeps to the size for which room was found: a file that its owner keeps writing
    // to is not followed past it.
    const qint64 size = file.size();
    if (disk_bytes(size) > ZeArchiveExtractor::spare_bytes(temp_dir().path()))
        return too_large(shown, disk_bytes(size), message);
    const QString name = directory + QLatin1Char('/') + image_copy_name;
    QByteArray md5;
    QString error;
    const auto stop = [this, &file, size] { return interrupted() || file.pos() > size; };
    const bool copied = ZeRegularFile::copy(file, name, md5, stop, error);
    if (interrupted())
        return failed(ZeTask::terminated_code, ZeDefine::instance()->task_terminated_text(), message);
    if (file.pos() > size)
        return failed(1, tr("%1 changed while it was copied.").arg(shown), message);
    if (!copied) {
        log(ZeMetaType::Error, error);
        return failed(1, tr("File cannot be opened.") + QLatin1Char(' ') + shown, message);
    }
    // Nameless once open: nothing is left of it when the image is unmounted or unpacked, or
    // the program ends.
    const bool opened = ZeRegularFile::open(copy, name, ZeRegularFile::RefuseLinks) == ZeRegularFile::Opened;
    QFile::remove(name);
    if (!opened)
        return failed(1, tr("File cannot be opened.") + QLatin1Char(' ') + shown, message);
    return 0;
}

int ZeLegacyPatchLoader::Private::too_large(const QString &shown, qint64 bytes, QString &message) const
{
    return failed(1, tr("The patch %1 does not fit into the free space of %2: it needs %3 MB there.")
                         .arg(shown, temp_dir().path())
                         .arg((bytes + (1 << 20) - 1) >> 20),
                  message);
}

// What root later runs from a ".pprom" (its modules' scripts and packages) is a copy that only
// root can reach, made from a folder no other user may change: in a folder others may write to
// (/var/tmp, /tmp), anybody could add a module of their own beside the declaration. The copy
// holds what the patch is and nothing else: the folder may hold anything of its owner's.
int ZeLegacyPatchLoader::Private::copy_tree(const QFileInfo &declaration, QString &root, QString &message)
{
    const QString tree = declaration.absolutePath();
    const ZeRootDirectory folder(tree, tree, false, ZeRootDirectory::owner_of(tree));
    if (!folder.is_open())
        return failed(1, tr("The patch lies in a folder that users other than its owner may change: %1").arg(folder.refused_folder()),
                      message);
    TreeCopy copy;
    copy.shown = tree;
    if (const int code = walk_tree(folder.descriptor(), declaration.fileName(), copy, message))
        return code;
    // The room a ".pp" is granted to unpack into.
    if (copy.bytes > ZeArchiveExtractor::spare_bytes(temp_dir().path()))
        return too_large(declaration.absoluteFilePath(), copy.bytes, message);

    QString directory;
    if (const int made = make_private_directory(directory, message))
        return made;
    copy.target = ::open(QFile::encodeName(directory).constData(), folder_flags);
    if (copy.target < 0)
        return failed(no_temporary_directory, tr("Unable to generate directory in /temp directory."), message);
    copy.measured = copy.bytes;
    copy.bytes = 0;
    const int code = walk_tree(folder.descriptor(), declaration.fileName(), copy, message);
    ::close(copy.target);
    if (code == 0)
        root = directory;
    return code;
}

// The declaration, the texts the load reads, the enabling controller, the marker, and the
// module folders with all they hold.
int ZeLegacyPatchLoader::Private::walk_tree(int source, const QString &declaration, TreeCopy &copy, QString &message)
{
    if (const int code = copy_file(source, copy.target, declaration, declaration_name, copy.shown, copy, message))
        return code;
    for (const QString &name : { whatsnew_name, distid_name, buildid_name, enabling_controller_name }) {
        const QFileInfo entry(below(source, name));
        // A text too large to be read is no part of what the load takes.
        if (entry.isSymLink() || !entry.isFile() || (name != enabling_controller_name && entry.size() > max_tree_text_size))
            continue;
        if (const int code = copy_file(source, copy.target, name, name, copy.shown, copy, message))
            return code;
    }
    // The marker counts whatever it is.
    if (is_tree_entry(below(source, no_backup_name))) {
        copy.bytes += entry_bytes;
        if (copy.target >= 0) {
            const int marker = ::openat(copy.target, QFile::encodeName(no_backup_name).constData(),
                                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (marker < 0)
                return failed(no_temporary_directory, tr("Unable to generate directory in /temp directory."), message);
            ::close(marker);
        }
    }
    const QStringList modules = QDir(below(source)).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    return walk_folders(source, copy.target, copy.shown, modules, copy, message);
}

// The named folders below source with everything in them at any depth, hidden entries too, as
// an image or archive keeps them; links, and what is neither file nor folder, stay out.
int ZeLegacyPatchLoader::Private::walk_folders(int source, int target, const QString &shown, const QStringList &names, TreeCopy &copy,
                                              QString &message)
{
    for (const QString &name : names) {
        if (interrupted())
            return failed(ZeTask::terminated_code, ZeDefine::instance()->task_terminated_text(), message);
        const QByteArray encoded = QFile::encodeName(name);
        const QString path = shown + QLatin1Char('/') + name;
        const int folder = ::openat(source, encoded.constData(), folder_flags);
        if (folder < 0)
            return failed(1, tr("File cannot be opened.") + QLatin1Char(' ') + path, message);
        copy.bytes += entry_bytes;
        int folder_copy = -1;
        if (target >= 0 && (::mkdirat(target, encoded.constData(), 0700) != 0
                            || (folder_copy = ::openat(target, encoded.constData(), folder_flags)) < 0)) {
            ::close(folder);
            return failed(no_temporary_directory, tr("Unable to generate directory in /temp directory."), message);
        }
        const QDir listing(below(folder));
        int code = walk_folders(folder, folder_copy, path,
                                listing.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden), copy, message);
        const QStringList files = listing.entryList(QDir::Files | QDir::NoSymLinks | QDir::Hidden);
        for (int i = 0; code == 0 && i < files.size(); ++i)
            code = copy_file(folder, folder_copy, files.at(i), files.at(i), path, copy, message);
        ::close(folder);
        if (folder_copy >= 0)
            ::close(folder_copy);
        if (code != 0)
            return code;
    }
    return 0;
}

// Without a target only adds up what the copy writes; a sparse file is written out in full.
int ZeLegacyPatchLoader::Private::copy_file(int source, int target, const QString &name, const QString &copy_name,
                                            const QString &shown, TreeCopy &copy, QString &message)
{
    if (interrupted())
        return failed(ZeTask::terminated_code, ZeDefine::instance()->task_terminated_text(), message);
    const QString path = shown + QLatin1Char('/') + name;
    QFile file;
    const ZeRegularFile::Result opened = ZeRegularFile::open(file, below(source, name), ZeRegularFile::RefuseLinks);
    if (opened == ZeRegularFile::NotRegular)
        return failed(1, ZeRegularFile::refusal_text(path), message);
    if (opened != ZeRegularFile::Opened)
        return failed(1, tr("File cannot be opened.") + QLatin1Char(' ') + path, message);
    if (target < 0) {
        copy.bytes += disk_bytes(file.size());
        return 0;
    }
    // Its owner may still write to the file: the copy keeps to the room it was granted.
    const qint64 before = copy.bytes;
    const auto stop = [this, &file, &copy, before] { return interrupted() || before + disk_bytes(file.pos()) > copy.measured; };
    QByteArray md5;
    QString error;
    const bool copied = ZeRegularFile::copy(file, below(target, copy_name), md5, stop, error);
    copy.bytes += disk_bytes(file.pos());
    if (interrupted())
        return failed(ZeTask::terminated_code, ZeDefine::instance()->task_terminated_text(), message);
    if (copy.bytes > copy.measured)
        return failed(1, tr("%1 changed while it was copied.").arg(path), message);
    if (!copied) {
        log(ZeMetaType::Error, error);
        return failed(1, tr("File cannot be opened.") + QLatin1Char(' ') + path, message);
    }
    // As an image or archive keeps it: a helper the module's scripts start stays executable.
    struct stat status {};
    if (::fstat(file.handle(), &status) == 0)
        ::fchmodat(target, QFile::encodeName(copy_name).constData(), status.st_mode & 0755, 0);
    return 0;
}

int ZeLegacyPatchLoader::Private::failed(int code, const QString &text, QString &message) const
{
    message = text;
    return code;
}

void ZeLegacyPatchLoader::Private::add_rules(const QString &path, ZeMetaType::OsIdType id_type, ZeOsMatchSet &rules) const
{
    QString text;
    if (!read_tree_text(path, text))
        return;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.isEmpty())
            continue;
        ZeOsMatchData rule;
        rule.match = line;
        rule.os_type = ZeMetaType::OST_Any;
        rule.id_type = id_type;
        rule.match_type = ZeMetaType::OMT_EqualTo;
        rule.case_insensitive = true;
        rules.insert(rule);
        if (interrupted())
            return;
    }
}

// False only when the task was asked to stop.
bool ZeLegacyPatchLoader::Private::read_modules(const QString &root, ZeProjectData &project,
                                                QMap<QString, ZePatchData::VerifiedArchive> &files_read)
{
    const ZeDefine *define = ZeDefine::instance();
    const QFileInfoList modules = QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Unsorted);
    for (int k = 0; k < modules.size(); ++k) {
        const QString directory = modules.at(k).absoluteFilePath();
        ZeGroupData group;
        group.name = modules.at(k).fileName();
        group.category.clear();
        group.default_selected = true;

        const QFileInfoList files = QDir(directory).entryInfoList({ package_pattern }, QDir::Files | QDir::NoSymLinks, QDir::Unsorted);
        for (int i = 0; i < files.size(); ++i) {
            log(ZeMetaType::Info, tr("[%1/%2] Reading(%3%)...")
                                      .arg(k + 1)
                                      .arg(modules.size())
                                      .arg(QString::number((i + 1) * 100.0 / files.size(), 'f', 2)));
            ZePackageData package;
            bool usable = Deb822::parse_deb_file(files.at(i).absoluteFilePath(), &package);
            note_package_file(group.name, files.at(i), package.md5sum, files_read);
            if (usable) {
                package.filename = QStringLiteral("%1_%2_%3.deb").arg(package.name, package.version, define->arch_type_name(ZeMetaType::ArchType(package.arch)));
                usable = Deb822::is_package_name(package.name) && package.name.size() <= define->package_name_max_length()
                         && is_bare_file_name(package.filename);
            }
            if (!usable) {
                log(ZeMetaType::Warning, tr("Invalid Package, Continue."));
                if (interrupted())
                    return false;
                continue;
            }
            project.map_md5sum_package.insert(package.md5sum, package);
            group.sources.insert(package.md5sum);
            if (interrupted())
                return false;
        }

        QString description;
        if (read_tree_text(directory + QLatin1Char('/') + description_name, description))
            group.description = description;
        project.map_name_group.insert(group.name, group);
        if (interrupted())
            return false;
    }
    return true;
}

void ZeLegacyPatchLoader::Private::note_package_file(const QString &module, const QFileInfo &file, const QString &parsed_md5,
                                                    QMap<QString, ZePatchData::VerifiedArchive> &files_read) const
{
    ZePatchData::VerifiedArchive read;
    read.size = file.size();
    if (!parsed_md5.isEmpty()) {
        read.md5 = QByteArray::fromHex(parsed_md5.toLatin1());
    } else {
        QFile package;
        if (ZeRegularFile::open(package, file.absoluteFilePath(), ZeRegularFile::RefuseLinks) == ZeRegularFile::Opened)
            ZeRegularFile::md5(package, read.md5, [this] { return interrupted(); });
    }
    files_read.insert(module + QLatin1Char('/') + file.fileName(), read);
}

}
