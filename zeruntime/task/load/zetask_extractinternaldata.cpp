#include "zetask_extractinternaldata.h"

#include "archive/zearchiveextractor.h"
#include "files/zefoldercopy.h"
#include "files/zefolderrights.h"
#include "files/zehelddirectory.h"
#include "files/zeprivatedirectory.h"
#include "files/zeprivatemode.h"
#include "files/zerunmark.h"
#include "files/zesamemount.h"
#include "files/zetaskrunners.h"
#include "model/zepatch.h"
#include "zedefine.h"
#include "zepatcharchive.h"
#include "zeprivilege.h"
#include "zetask_loadpatch.h"
#include "zeutility.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace zemo {

namespace {

// The earlier output's name in the directory that holds it aside where renameat2's flags are
// refused.
const QString earlier_name = QStringLiteral("earlier");
// The first word of an output directory's name when the target has none of its own.
const QString other_target_word = QStringLiteral("extract");
// The project file holds the patch key in the clear, as the project format needs: the output
// is for the invoking user's group only, never readable by everyone.
const mode_t output_mode = 0770;

// renameat2 within the save location, with the errno of its failure, 0 on success.
int rename_entry(int from_directory, const QString &from, int to_directory, const QString &to, unsigned int flags)
{
    return ::renameat2(from_directory, QFile::encodeName(from).constData(), to_directory, QFile::encodeName(to).constData(), flags) == 0
               ? 0
               : errno;
}

// renameat2's flags are refused by file systems that cannot honour them, FUSE (an NTFS disk
// through ntfs-3g) and NFS among them, and by kernels without the call.
bool flags_refused(int failure)
{
    return failure == EINVAL || failure == ENOSYS || failure == ENOTSUP || failure == EOPNOTSUPP;
}

// Places where an extraction plainly does not belong: the system's own trees and the kernel's
// file systems. Ordinary parents (/tmp, /root, /home, /mnt, /media, /opt) serve, as the output
// is always a fresh directory of its own.
bool is_system_location(const QString &canonical)
{
    static const QStringList trees = {
        QStringLiteral("/proc"),      QStringLiteral("/sys"),      QStringLiteral("/dev"),       QStringLiteral("/run"),
        QStringLiteral("/boot"),      QStringLiteral("/etc"),      QStringLiteral("/usr"),       QStringLiteral("/bin"),
        QStringLiteral("/sbin"),      QStringLiteral("/lib"),      QStringLiteral("/lib32"),     QStringLiteral("/lib64"),
        QStringLiteral("/libx32"),    QStringLiteral("/var/lib"),  QStringLiteral("/var/cache"), QStringLiteral("/var/log"),
        QStringLiteral("/var/spool"), QStringLiteral("/var/mail"), QStringLiteral("/var/backups"),
    };
    if (canonical == QLatin1String("/") || canonical == QLatin1String("/var"))
        return true;
    return std::any_of(trees.cbegin(), trees.cend(), [&canonical](const QString &tree) {
        return canonical == tree || canonical.startsWith(tree + QLatin1Char('/'));
    });
}

}

struct ZeTask_ExtractInternalData::Private
{
    using Operation = bool (ZeTask_ExtractInternalData::*)(QString &, QString &);
    struct StepRow
    {
        ZeMetaType::ExtractStep step;
        Operation operation;
    };
    struct TargetRow
    {
        ZeMetaType::ExtractTargetType target;
        QString word;
        Operation operation;
    };

    // The steps in the order they run.
    static const QList<StepRow> &steps()
    {
        static const QList<StepRow> table {
            { ZeMetaType::EST_ValidatingBasicData, &ZeTask_ExtractInternalData::validate_basic_data },
            { ZeMetaType::EST_ApplyUnpackingSecretKey, &ZeTask_ExtractInternalData::apply_extraction_key },
            { ZeMetaType::EST_StartExtractingData, &ZeTask_ExtractInternalData::start_extracting_data },
        };
        return table;
    }

    static const QList<TargetRow> &targets()
    {
        static const QList<TargetRow> table {
            { ZeMetaType::ETT_Project, QStringLiteral("project"), &ZeTask_ExtractInternalData::extract_project },
            { ZeMetaType::ETT_Package, QStringLiteral("package"), &ZeTask_ExtractInternalData::extract_packages },
        };
        return table;
    }

    static const TargetRow *target_row(ZeMetaType::ExtractTargetType target)
    {
        for (const TargetRow &row : targets()) {
            if (row.target == target)
                return &row;
        }
        return nullptr;
    }

    QSharedPointer<ZePatch> patch;
    QString savepath;
    ZeMetaType::ExtractTargetType target = ZeMetaType::ETT_Package;
    QString key; // never logged
    QString dirname;
    // The save location as it was checked, held open: the output is made, filled and published
    // in it through its descriptor, whatever its path names later (a user may replace a
    // folder of theirs by a link to /etc at any moment).
    ZeHeldDirectory save;
    // The private directory in the save location that this run fills; it replaces the output
    // only once it is complete, so a failed run leaves an earlier extraction as it was.
    ZeHeldDirectory staging;
    // Root's own: the copies of the patch's archives.
    QScopedPointer<ZePrivateDirectory> scratch;
    // What the user is told of a successful run besides where the output lies.
    QString notice;
};

ZeTask_ExtractInternalData::ZeTask_ExtractInternalData(QSharedPointer<ZePatch> patch, const QString &savepath,
                                                       ZeMetaType::ExtractTargetType target, const QString &key, QObject *parent)
    : ZeTask(QStringLiteral("ExtractInternalData"), parent)
    , d(new Private)
{
    d->patch = patch;
    d->savepath = savepath;
    d->target = target;
    d->key = key;
    make_dirname();
    // Lets a test change the save location at a chosen moment of the run.
    stop_at_logged_line(ZeTestSeam::ExtractStopAt);
}

ZeTask_ExtractInternalData::~ZeTask_ExtractInternalData() = default;

QString ZeTask_ExtractInternalData::savepath() const
{
    return d->savepath;
}

QString ZeTask_ExtractInternalData::dirname() const
{
    return d->dirname;
}

void ZeTask_ExtractInternalData::make_dirname()
{
    if (!d->patch)
        return;
    const Private::TargetRow *row = Private::target_row(d->target);
    const QString word = row ? row->word : other_target_word;
    const QStringList parts { word, d->patch->name(), d->patch->version(),
                              ZeDefine::instance()->arch_type_name(ZeMetaType::ArchType(d->patch->arch())) };
    d->dirname = bare_file_name(parts.join(QLatin1Char('_')));
}

QString ZeTask_ExtractInternalData::output_directory() const
{
    return d->savepath + QLatin1Char('/') + d->dirname;
}

void ZeTask_ExtractInternalData::pause()
{
    QEventLoop loop;
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    connect(this, &ZeTask::interruption_requested, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    if (!is_interruption_requested())
        loop.exec();
}

void ZeTask_ExtractInternalData::run()
{
    log(ZeMetaType::Info, tr("Initialize task..."));
    const ZeDefine *define = ZeDefine::instance();
    const QList<Private::StepRow> &steps = Private::steps();
    QString error, suggestion;
    int code = 0;
    for (int n = 0; n < steps.size(); ++n) {
        if (finish_if_interrupted())
            return;
        const Private::StepRow &row = steps.at(n);
        emit step_changed(row.step);
        log(ZeMetaType::Info, define->extract_step_text(row.step));
        if (!(this->*row.operation)(error, suggestion)) {
            code = -(n + 1);
            break;
        }
        set_progress(progress() + 100.0 / steps.size());
        pause();
    }

    if (code == 0) {
        // Where the checked folder is now, should someone have moved it meanwhile.
        const QString moved_to = d->save.current_path();
        if (!moved_to.isEmpty())
            d->savepath = moved_to;
        log(ZeMetaType::Info, tr("The extract is complete, located at ") + output_directory());
        set_progress(100);
        finish(0, d->notice, QString());
        return;
    }
    // Whatever the interruption: a quit must still leave no partial output behind.
    const QString staging = d->staging.current_path();
    if (!d->staging.remove())
        log(ZeMetaType::Error, tr("Unable to remove the incomplete output directory: ") + staging);
    set_progress(100);
    finish(code, error, suggestion);
}

bool ZeTask_ExtractInternalData::validate_basic_data(QString &error, QString &suggestion)
{
    log(ZeMetaType::Info, tr("Checking data integrity..."));
    const QSharedPointer<ZePatch> patch = d->patch;
    if (!patch) {
        error = tr("Unexpected loss of internal data.");
        suggestion = tr("No pointer metadata found, this is an internal error, please contact the developer team for "
                        "technical support.");
        return false;
    }
    if (finish_if_interrupted())
        return false;
    if (!QFileInfo(patch->root_directory()).isDir()) {
        error = tr("Unexpected loss of patch source files.");
        suggestion = tr("No patch source file found, it may have been accidentally deleted, please reopen the patch and try "
                        "again to extract the internal data, contact the developer team for technical support if needed.");
        return false;
    }
    if (patch->legacy_format()) {
        error = tr("Internal data cannot be extracted from a legacy patch.");
        suggestion = tr("Only patches in the native format carry internal data that can be extracted.");
        return false;
    }
    if (finish_if_interrupted())
        return false;
    log(ZeMetaType::Info, tr("Checking if the target location exists..."));
    const QFileInfo save(d->savepath);
    const QString canonical = save.canonicalFilePath();
    // Opened once, every component a real directory: what is checked from here on is what is
    // written to.
    const int opened = d->savepath.isEmpty() || !save.isDir() || canonical.isEmpty() ? ENOENT : d->save.open(canonical);
    if (opened == ENOENT) {
        error = tr("The save path for extracted data does not exist.");
        suggestion = tr("Need to set a location that already exists to store the internal data to be exported.");
        return false;
    }
    if (opened == ELOOP || opened == ENOTDIR) {
        changed_save_path_texts(error, suggestion);
        return false;
    }
    if (finish_if_interrupted())
        return false;
    log(ZeMetaType::Info, tr("Checking if the target location is writable..."));
    if (opened != 0 || ::faccessat(d->save.descriptor(), "", W_OK, AT_EMPTY_PATH) != 0) {
        error = tr("The save path is not writable.");
        suggestion = tr("Need to set up a location with write access to store internal data to be exported.");
        return false;
    }
    if (finish_if_interrupted())
        return false;
    if (is_system_location(canonical)) {
        error = tr("The save path is a system directory.");
        suggestion = tr("Need to set up a location of your own, such as a folder in your home directory, to store the "
                        "internal data to be exported.");
        return false;
    }
    d->savepath = canonical;
    return true;
}

void ZeTask_ExtractInternalData::changed_save_path_texts(QString &error, QString &suggestion)
{
    error = tr("The save path changed during the extraction.");
    suggestion = tr("Please make sure that nothing renames or replaces the save path or the entries in it during the "
                    "extraction, then try again.");
}

bool ZeTask_ExtractInternalData::apply_extraction_key(QString &error, QString &suggestion)
{
    const QSharedPointer<ZePatch> patch = d->patch;
    // An open patch that is still locked failed its integrity check: nothing of it is used.
    if (!patch->encrypted() && patch->unlocked())
        return true;
    QSharedPointer<ZePatch> reloaded;
    if (patch->encrypted()) {
        QScopedPointer<ZeTask_LoadPatch> loader(new ZeTask_LoadPatch(patch->root_directory(), d->key));
        run_child_task(loader.data(), true);
        if (finish_if_interrupted())
            return false;
        reloaded = loader->patch();
    }
    if (!reloaded || !reloaded->unlocked()) {
        error = tr("Incorrect extraction key or corrupted file");
        suggestion = tr("Please contact the development team to obtain the extraction key");
        return false;
    }
    d->patch = reloaded;
    return true;
}

bool ZeTask_ExtractInternalData::start_extracting_data(QString &error, QString &suggestion)
{
    const Private::TargetRow *row = Private::target_row(d->target);
    if (!row) {
        set_progress(100);
        finish(-2, tr("Internal error: program to which the process points is missing."),
               tr("An internal error has occurred. Please restart the application and try the operation again. If the "
                  "problem persists, contact support for assistance."));
        return false;
    }
    if (finish_if_interrupted())
        return false;
    return (this->*row->operation)(error, suggestion);
}

bool ZeTask_ExtractInternalData::create_output_directory(QString &error, QString &suggestion)
{
    log(ZeMetaType::Info, tr("Start exporting data to the target location."));
    remove_leftovers();
    log(ZeMetaType::Info, tr("Create target directory."));
    // Root's alone until the output is complete and handed to the invoking user's group: the
    // project file is written with the key in the clear.
    QString refusal;
    const int made = d->staging.make_private(d->save.descriptor(), QLatin1Char('.') + d->dirname, &refusal);
    // Should this run be killed, the next one tells what it left by the mark.
    if (made == 0)
        ZeRunMark::set(d->staging.descriptor());
    if (made == ESTALE)
        changed_save_path_texts(error, suggestion);
    else if (made == EPERM)
        not_private_texts(refusal, error, suggestion);
    else if (made != 0)
        unwritable_texts(error, suggestion);
    return made == 0;
}

void ZeTask_ExtractInternalData::remove_leftovers()
{
    QStringList words { other_target_word };
    for (const Private::TargetRow &row : Private::targets())
        words << row.word;
    // The staging directories' names (see create_output_directory).
    const QRegularExpression staging_name(QStringLiteral("^\\.(%1)_.+-[A-Za-z0-9]{6}$").arg(words.join(QLatin1Char('|'))));
    const int save = d->save.descriptor();
    struct stat save_status {};
    if (::fstat(save, &save_status) != 0)
        return;
    QByteArrayList names;
    ZeHeldDirectory::names_in(save, names);
    for (const QByteArray &name : qAsConst(names)) {
        ZeHeldDirectory leftover;
        const QString entry = QFile::decodeName(name);
        if (!staging_name.match(entry).hasMatch())
            continue;
        const int opened = leftover.open_entry(save, entry);
        if (opened == EXDEV)
            add_notice(tr("Kept %1: another file system is mounted there.").arg(ZeHeldDirectory::path_of(save) + QLatin1Char('/') + entry));
        if (opened != 0)
            continue;
        // A run makes its staging directory on the save folder's file system: on a file system
        // mounted there (FUSE tells whatever its owner likes, marks too), it is no run's.
        struct stat status {};
        const bool beside = ::fstat(leftover.descriptor(), &status) == 0 && status.st_dev == save_status.st_dev;
        const ZeRunMark::State state = beside ? ZeRunMark::of(leftover.descriptor()) : ZeRunMark::Unmarked;
        // Another extraction's, into the same folder.
        if (state == ZeRunMark::Running)
            continue;
        const QString path = leftover.current_path();
        if (state == ZeRunMark::Unmarked) {
            add_notice(tr("Kept %1: nothing tells it for what an interrupted extraction left. Delete it once it is no longer "
                          "needed.")
                           .arg(path));
            continue;
        }
        // Root's alone, it holds what that run wrote and nothing else; once handed to the
        // invoking user's group, whatever they put there too, which goes only as far as the
        // save folder's owner could remove it.
        const bool roots_alone = status.st_uid == ::geteuid() && (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
        if (roots_alone ? leftover.remove() : leftover.remove_with_rights_of(save))
            log(ZeMetaType::Info, tr("Removed what an interrupted extraction left: ") + path);
        else
            add_notice(tr("Kept %1 in part: not all of what an interrupted extraction left there could be removed.").arg(path));
    }
}

void ZeTask_ExtractInternalData::add_notice(const QString &text)
{
    d->notice += (d->notice.isEmpty() ? QString() : QStringLiteral("\n")) + text;
    log(ZeMetaType::Warning, text);
}

void ZeTask_ExtractInternalData::unwritable_texts(QString &error, QString &suggestion)
{
    error = tr("The save path cannot be written.");
    suggestion = tr("Need to set up a location with write access to store internal data to be exported.");
}

void ZeTask_ExtractInternalData::not_private_texts(const QString &refusal, QString &error, QString &suggestion)
{
    error = tr("The save path cannot keep the output root's alone while the patch key is written into it: ") + refusal;
    suggestion = tr("Nothing was extracted. Please choose a save path on a file system that keeps the owners and permissions of "
                    "files (ext4, for one), or one mounted so that its files are root's alone, and try again.");
}

bool ZeTask_ExtractInternalData::publish_output(QString &error, QString &suggestion)
{
    if (finish_if_interrupted())
        return false;
    log(ZeMetaType::Info, tr("Moving the output into place."));
    const int save = d->save.descriptor();
    const QString staging = d->staging.name();
    // The staging name must still be the directory this run filled: whatever else stands there
    // now is not this run's to publish.
    if (!d->staging.is_entry_of(save, staging)) {
        changed_save_path_texts(error, suggestion);
        return false;
    }
    // An earlier output is swapped out in one step, so the name never lacks a whole output.
    int failure = rename_entry(save, staging, save, d->dirname, RENAME_NOREPLACE);
    // Where the flags are refused, what holds the earlier output once the new one is in its
    // place; else the earlier output lies under the staging name.
    ZeHeldDirectory aside;
    bool replaced = false;
    if (failure == EEXIST) {
        failure = rename_entry(save, staging, save, d->dirname, RENAME_EXCHANGE);
        replaced = failure == 0;
    }
    if (flags_refused(failure))
        failure = publish_output_plainly(aside, replaced);
    if (failure != 0) {
        // Both names were there a moment ago: one that is gone, or that leads elsewhere now,
        // was changed by someone else.
        if (failure == ENOENT || failure == ESTALE || !d->staging.is_entry_of(save, staging))
            changed_save_path_texts(error, suggestion);
        else
            unwritable_texts(error, suggestion);
        return false;
    }
    if (!d->staging.is_entry_of(save, d->dirname)) {
        changed_save_path_texts(error, suggestion);
        return false;
    }
    ZeRunMark::clear(d->staging.descriptor());
    if (replaced)
        remove_earlier_output(aside);
    d->staging.close();
    return true;
}

void ZeTask_ExtractInternalData::remove_earlier_output(ZeHeldDirectory &aside)
{
    const int holder = aside.is_open() ? aside.descriptor() : d->save.descriptor();
    const QString name = aside.is_open() ? earlier_name : d->staging.name();
    ZeHeldDirectory earlier;
    const bool opened = earlier.open_entry(holder, name) == 0;
    const QString path = opened ? earlier.current_path() : ZeHeldDirectory::path_of(holder) + QLatin1Char('/') + name;
    // Whoever may change the save folder could have put anything there under the output's
    // name, root's files too: what stood there goes only as far as they could remove it.
    if (opened && earlier.remove_with_rights_of(d->save.descriptor()) && (!aside.is_open() || aside.remove()))
        return;
    aside.close();
    add_notice(tr("The earlier output was kept in part at %1: not all of it could be removed with the rights of the save "
                  "folder's owner.")
                   .arg(path));
}

int ZeTask_ExtractInternalData::publish_output_plainly(ZeHeldDirectory &aside, bool &replaced)
{
    const int save = d->save.descriptor();
    const QString staging = d->staging.name();
    struct stat info;
    if (::fstatat(save, QFile::encodeName(d->dirname).constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? rename_entry(save, staging, save, d->dirname, 0) : errno;
    // A fresh directory of root's, beside the output, takes the earlier output while the new one
    // moves in, and gives it back when that fails.
    if (const int made = aside.make_private(save, QLatin1Char('.') + d->dirname))
        return made;
    int failure = rename_entry(save, d->dirname, aside.descriptor(), earlier_name, 0);
    if (failure == 0) {
        failure = rename_entry(save, staging, save, d->dirname, 0);
        if (failure != 0 && rename_entry(aside.descriptor(), earlier_name, save, d->dirname, 0) != 0) {
            log(ZeMetaType::Error, tr("The earlier output directory could not be put back; it lies at ") + aside.current_path()
                                       + QLatin1Char('/') + earlier_name);
            return failure;
        }
    }
    if (failure != 0) {
        aside.remove();
        return failure;
    }
    replaced = true;
    return 0;
}

bool ZeTask_ExtractInternalData::unpack_archive(const QString &copy, const QString &archive, int destination, QString &refusal)
{
    const ZePatch &patch = *d->patch;
    const QString password = patch.data().full_part.passwd + ZeDefine::instance()->digest_salt() + uuid_text(patch.uuid());
    ZeArchiveExtractor extractor;
    extractor.set_archive(copy, destination);
    extractor.set_archive_name(archive);
    extractor.set_password(password);
    const QMetaObject::Connection cancel =
        connect(this, &ZeTask::interruption_requested, &extractor, &ZeArchiveExtractor::cancel, Qt::DirectConnection);
    if (is_interruption_requested())
        extractor.cancel();
    const int code = extractor.extract();
    disconnect(cancel);
    if (code != ZeArchiveExtractor::NoError && code != ZeArchiveExtractor::Cancelled) {
        refusal = extractor.error_text();
        log(ZeMetaType::Error, refusal);
    }
    return code == ZeArchiveExtractor::NoError;
}

QString ZeTask_ExtractInternalData::scratch_directory()
{
    if (!d->scratch)
        d->scratch.reset(new ZePrivateDirectory(QStringLiteral("zemo-extract")));
    return d->scratch->is_valid() ? d->scratch->path() : QString();
}

bool ZeTask_ExtractInternalData::unpack_patch_archive(const QString &archive, const QString &label, bool verified, int destination,
                                                      bool &missing, QString &error, QString &suggestion)
{
    missing = false;
    const QString scratch = scratch_directory();
    // A package archive is used only as the loading verified it against the patch's digest.
    const ZePatchData::VerifiedArchive verification = d->patch->data().verified_archives.value(label);
    QString copy;
    QString detail;
    const ZePatchArchive::Copy copied = scratch.isEmpty() ? ZePatchArchive::Failed
                                                          : ZePatchArchive::copy(this, archive, scratch, verified ? &verification : nullptr,
                                                                                 copy, detail);
    if (finish_if_interrupted())
        return false;
    switch (copied) {
    case ZePatchArchive::Copied:
        break;
    case ZePatchArchive::Missing:
        missing = true;
        return false;
    case ZePatchArchive::Changed:
        error = tr("The patch data changed after it was verified: ") + label;
        suggestion = tr("Please make sure that nothing changes the patch files during the extraction and try again.");
        return false;
    case ZePatchArchive::TooLarge:
        error = tr("%1 does not fit into the free space of %2.").arg(QFileInfo(archive).fileName(), temp_dir().path());
        suggestion = tr("Please free some space there and try the extraction again.");
        return false;
    case ZePatchArchive::Failed:
        error = tr("Unable to copy the patch data into a private temporary directory: ")
                + (scratch.isEmpty() ? temp_dir().path() : detail);
        suggestion = tr("Please check the disk space and directory permissions and try again.");
        return false;
    }
    QString refusal;
    const bool unpacked = unpack_archive(copy, archive, destination, refusal);
    QFile::remove(copy);
    if (finish_if_interrupted())
        return false;
    if (!unpacked) {
        // The console shows the message alone: it says what is wrong with which archive.
        error = tr("Failed to decode patch metadata") + (refusal.isEmpty() ? QString() : QStringLiteral(": ") + refusal);
        suggestion = tr("Please check the integrity of the patch file and try the extraction again.");
        return false;
    }
    return true;
}

bool ZeTask_ExtractInternalData::unpack_sources(int destination, QString &error, QString &suggestion)
{
    log(ZeMetaType::Info, tr("Start unpacking..."));
    const ZeDefine *define = ZeDefine::instance();
    const QSharedPointer<ZePatch> patch = d->patch;
    const QStringList sources = patch->source_names(false, false);
    if (sources.isEmpty())
        log(ZeMetaType::Warning, tr("No package found in patch."));
    for (const QString &source : sources) {
        if (finish_if_interrupted())
            return false;
        const QString archive = patch->root_directory() + define->mimedata_dir() + QLatin1Char('/') + source + define->data_suffix();
        log(ZeMetaType::Info, tr("Uncompressing: ") + source);
        bool missing = !is_bare_file_name(source);
        if (missing || !unpack_patch_archive(archive, source, true, destination, missing, error, suggestion)) {
            if (missing) {
                error = tr("Patch metadata file missing: ") + source;
                suggestion = tr("Please ensure the patch metadata file is present and try again.");
            }
            return false;
        }
        for (const ZePackageData &package : patch->packages_of_source(source, false, false)) {
            if (finish_if_interrupted())
                return false;
            struct stat info;
            if (!is_bare_file_name(package.filename)
                || ::fstatat(destination, QFile::encodeName(package.filename).constData(), &info, AT_SYMLINK_NOFOLLOW) != 0
                || !S_ISREG(info.st_mode)) {
                error = tr("Patch metadata file missing: ") + source;
                suggestion = tr("Please check the patch extraction process and ensure all files were extracted correctly.");
                return false;
            }
        }
    }
    return true;
}

void ZeTask_ExtractInternalData::set_output_group_and_mode()
{
    const InvokingUser user = invoking_user();
    if (!change_group_and_mode(d->staging.descriptor(), user.known ? gid_t(user.gid) : 0, output_mode, this))
        log(ZeMetaType::Warning, tr("Unable to modify file permissions."));
}

bool ZeTask_ExtractInternalData::extract_packages(QString &error, QString &suggestion)
{
    if (!create_output_directory(error, suggestion))
        return false;
    if (!unpack_sources(d->staging.descriptor(), error, suggestion))
        return false;
    if (finish_if_interrupted())
        return false;
    set_output_group_and_mode();
    return publish_output(error, suggestion);
}

bool ZeTask_ExtractInternalData::extract_project(QString &error, QString &suggestion)
{
    const ZeDefine *define = ZeDefine::instance();
    if (!create_output_directory(error, suggestion))
        return false;
    const int out = d->staging.descriptor();

    log(ZeMetaType::Info, tr("Create container directory."));
    ZeHeldDirectory container;
    if (::mkdirat(out, QFile::encodeName(define->container_dir_name()).constData(), 0700) != 0
        || container.open_entry(out, define->container_dir_name()) != 0) {
        unwritable_texts(error, suggestion);
        return false;
    }

    log(ZeMetaType::Info, tr("Generate Project File."));
    if (!write_project_file(error, suggestion))
        return false;

    if (!unpack_sources(container.descriptor(), error, suggestion))
        return false;
    if (finish_if_interrupted())
        return false;
    log(ZeMetaType::Info, tr("Extract configuration file..."));

    const QSharedPointer<ZePatch> patch = d->patch;
    if (patch->barrier()) {
        // The configuration archive is no part of the patch's digest: it is copied as it is.
        const QString config = patch->root_directory() + QLatin1Char('/') + define->config_dir_name();
        bool missing = false;
        if (!unpack_patch_archive(config + define->config_suffix(), define->config_dir_name() + define->config_suffix(), false, out,
                                  missing, error, suggestion)
            && !missing)
            return false;
    } else if (!copy_config_directory(error, suggestion)) {
        return false;
    }

    if (finish_if_interrupted())
        return false;
    set_output_group_and_mode();
    return publish_output(error, suggestion);
}

bool ZeTask_ExtractInternalData::write_project_file(QString &error, QString &suggestion)
{
    const QSharedPointer<ZePatch> patch = d->patch;
    const QString file_name = bare_file_name(patch->name() + ZeDefine::instance()->project_suffix());
    const int descriptor =
        ::openat(d->staging.descriptor(), QFile::encodeName(file_name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // The key goes in only once the file is known to be root's alone as its file system keeps it.
    const QString refusal =
        descriptor < 0 ? QString() : ZePrivateMode::make_private(descriptor, 0600, d->staging.current_path() + QLatin1Char('/') + file_name);
    QFile file;
    if (descriptor < 0 || !refusal.isEmpty() || !file.open(descriptor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        if (descriptor >= 0)
            ::close(descriptor);
        if (refusal.isEmpty())
            unwritable_texts(error, suggestion);
        else
            not_private_texts(refusal, error, suggestion);
        return false;
    }
    const QByteArray text = ZeProjectData::to_json_text(patch->data().full_part);
    if (file.write(text) == text.size() && file.flush())
        return true;
    unwritable_texts(error, suggestion);
    return false;
}

bool ZeTask_ExtractInternalData::copy_config_directory(QString &error, QString &suggestion)
{
    const QString name = ZeDefine::instance()->config_dir_name();
    const QString root = QFileInfo(d->patch->root_directory()).canonicalFilePath();
    // The patch folder as it is now, held: the configuration folder is read in it, whatever
    // its path names later.
    ZeHeldDirectory patch;
    if (root.isEmpty() || patch.open(root) != 0) {
        error = tr("The patch data changed after it was verified: ") + name;
        suggestion = tr("Please make sure that nothing changes the patch files during the extraction and try again.");
        return false;
    }
    // A patch without a configuration folder (a link or a file under its name included) has
    // no configuration data.
    struct stat status;
    const QString config = root + QLatin1Char('/') + name;
    if (!ZeSameMount::status_of(patch.descriptor(), QFile::encodeName(name).constData(), status)) {
        if (errno != EXDEV)
            return true;
        error = tr("The configuration folder %1 is a file system mounted there, which an extraction does not enter.").arg(config);
        suggestion = tr("Please copy the configuration data into the patch folder itself and try the extraction again.");
        return false;
    }
    if (!S_ISDIR(status.st_mode))
        return true;
    log(ZeMetaType::Info, tr("Data is being extracted..."));
    const ZeDefine *define = ZeDefine::instance();
    const qint64 limit = define->config_copy_limit_bytes();
    const ZeFolderCopy::Result copied = ZeFolderCopy::copy(patch.descriptor(), name, d->staging.descriptor(), limit);
    if (finish_if_interrupted())
        return false;
    switch (copied) {
    case ZeFolderCopy::PartlyCopied:
        // A file system mounted in it is left out as well: it is no part of the patch's folder.
        log(ZeMetaType::Warning, tr("Part of the configuration folder could not be read with its owner's rights and was left out: ")
                                     + config);
        return true;
    case ZeFolderCopy::Copied:
        return true;
    case ZeFolderCopy::Stalled:
        error = tr("The copy of the configuration folder was stopped or did not end in time: ") + config;
        suggestion = tr("The folder is read with its owner's rights, and its owner's processes may stop or hold up that "
                        "copy. Please make sure that nothing does and try the extraction again.");
        return false;
    case ZeFolderCopy::LeftBehind:
        error = tr("The copy of the configuration folder %1 did not end, nor when it was killed: process %2 waits on a file system "
                   "that does not answer and was left behind.")
                    .arg(config, ZeFolderRights::left_behind());
        suggestion = tr("The folder is read with its owner's rights, and a file system of its owner's that never answers holds "
                        "that copy. Please unmount it (fusermount -u) and try the extraction again.");
        return false;
    case ZeFolderCopy::NoRoom:
        error = tr("%1 does not fit into the free space of %2.").arg(config, d->savepath);
        suggestion = tr("Please free some space there and try the extraction again.");
        return false;
    case ZeFolderCopy::OverLimit:
        error = tr("The configuration folder %1 holds more than the %2 that an extraction copies.")
                    .arg(config, define->human_size_text(define->human_size_from_bytes(double(limit))));
        suggestion = tr("A configuration folder holds a patch's scripts and settings: please check where this one comes from.");
        return false;
    case ZeFolderCopy::Failed:
        break;
    }
    error = tr("Unable to copy the configuration folder: ") + config;
    suggestion = tr("Please check the free space of the save path and try the extraction again. If the issue continues, contact "
                    "technology support for further assistance.");
    return false;
}

}
