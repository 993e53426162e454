#include "zetask_extractinternaldata.h"

#include "task/zetask_loadpatch.h"
#include "task/zetaskprocess.h"
#include "task/zetaskrunners.h"
#include "zearchiveextractor.h"
#include "zedefine.h"
#include "zepatch.h"
#include "zeprivilege.h"
#include "zeutility.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace zemo {

namespace {

const QString rsync_resource_prefix = QStringLiteral(":/zemo/resource/rsync/rsync-");
const QString rsync_copy_name = QStringLiteral("rsync-zemo");
constexpr int rsync_partial_transfer = 23;
constexpr int rsync_vanished_files = 24;
// The project file holds the patch key in the clear, as the project format needs: the output
// is for the invoking user's group only, never readable by everyone.
const mode_t output_mode = 0770;
// Only the tests set this: the process stops itself (SIGSTOP) where the extraction logs a line
// beginning with the text, so that a test can change the save location at that very moment and
// then let the run go on (SIGCONT).
const char *const stop_at_log_variable = "ZEPILEX_TEST_EXTRACT_STOP_AT";

// Places where an extraction plainly does not belong: the system's own trees and the kernel's
// file systems. Ordinary parents (/tmp, /root, /home, /mnt, /media, /opt) serve, as the output
// is always a fresh directory of its own.
// renameat2 with the errno of its failure, 0 on success.
int rename_path(const QByteArray &from, const QByteArray &to, unsigned int flags)
{
    return ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), flags) == 0 ? 0 : errno;
}

// renameat2's flags are refused by file systems that cannot honour them, FUSE (an NTFS disk
// through ntfs-3g) and NFS among them, and by kernels without the call.
bool flags_refused(int failure)
{
    return failure == EINVAL || failure == ENOSYS || failure == ENOTSUP || failure == EOPNOTSUPP;
}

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
    // The private directory beside the output that this run fills; it replaces the output only
    // once it is complete, so a failed run leaves an earlier extraction as it was.
    QString staging;
    QScopedPointer<QTemporaryDir> tool_directory;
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
    const QString stop_at = qEnvironmentVariable(stop_at_log_variable);
    if (!stop_at.isEmpty()) {
        connect(this, &ZeTask::log_changed, this, [stop_at](const ZeTaskLog &entry) {
            if (entry.text.startsWith(stop_at))
                ::raise(SIGSTOP);
        }, Qt::DirectConnection);
    }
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
    const QString word = row ? row->word : QStringLiteral("extract");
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
    d->staging.clear();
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
        log(ZeMetaType::Info, tr("The extract is complete, located at ") + output_directory());
        set_progress(100);
        finish(0, error, suggestion);
        return;
    }
    // Not the interruptible removal: a quit must still leave no partial output behind.
    if (!d->staging.isEmpty() && !force_remove_path(d->staging))
        log(ZeMetaType::Error, tr("Unable to remove the incomplete output directory: ") + d->staging);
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
    if (d->savepath.isEmpty() || !save.isDir()) {
        error = tr("The save path for extracted data does not exist.");
        suggestion = tr("Need to set a location that already exists to store the internal data to be exported.");
        return false;
    }
    if (finish_if_interrupted())
        return false;
    log(ZeMetaType::Info, tr("Checking if the target location is writable..."));
    if (!save.isWritable()) {
        error = tr("The save path is not writable.");
        suggestion = tr("Need to set up a location with write access to store internal data to be exported.");
        return false;
    }
    if (finish_if_interrupted())
        return false;
    const QString canonical = save.canonicalFilePath();
    if (canonical.isEmpty() || is_system_location(canonical)) {
        error = tr("The save path is a system directory.");
        suggestion = tr("Need to set up a location of your own, such as a folder in your home directory, to store the "
                        "internal data to be exported.");
        return false;
    }
    d->savepath = canonical;
    return true;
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
    log(ZeMetaType::Info, tr("Create target directory."));
    // Root's alone until the output is complete and handed to the invoking user's group: the
    // project file is written with the key in the clear. mkdtemp makes it 0700 under a name
    // nobody could have planted.
    QByteArray name = QFile::encodeName(d->savepath + QStringLiteral("/.") + d->dirname + QStringLiteral("-XXXXXX"));
    if (!::mkdtemp(name.data())) {
        error = tr("The save path cannot be written.");
        suggestion = tr("Need to set up a location with write access to store internal data to be exported.");
        return false;
    }
    d->staging = QFile::decodeName(name);
    return true;
}

bool ZeTask_ExtractInternalData::publish_output(QString &error, QString &suggestion)
{
    if (finish_if_interrupted())
        return false;
    const QByteArray staging = QFile::encodeName(d->staging);
    const QByteArray output = QFile::encodeName(output_directory());
    // An earlier output is swapped out in one step, so the name never lacks a whole output.
    int failure = rename_path(staging, output, RENAME_NOREPLACE);
    bool replaced = false;
    if (failure == EEXIST) {
        failure = rename_path(staging, output, RENAME_EXCHANGE);
        replaced = failure == 0;
    }
    // The staging name now holds the earlier output, or nothing.
    QString earlier = d->staging;
    if (flags_refused(failure))
        failure = publish_output_plainly(earlier, replaced);
    if (failure != 0) {
        error = tr("The save path cannot be written.");
        suggestion = tr("Need to set up a location with write access to store internal data to be exported.");
        return false;
    }
    if (replaced && !force_remove_path(earlier))
        log(ZeMetaType::Warning, tr("Unable to remove the earlier output directory: ") + earlier);
    d->staging.clear();
    return true;
}

int ZeTask_ExtractInternalData::publish_output_plainly(QString &earlier, bool &replaced)
{
    const QByteArray staging = QFile::encodeName(d->staging);
    const QByteArray output = QFile::encodeName(output_directory());
    struct stat info;
    if (::lstat(output.constData(), &info) != 0)
        return errno == ENOENT ? rename_path(staging, output, 0) : errno;
    // A fresh directory of root's, beside the output, takes the earlier output while the new one
    // moves in, and gives it back when that fails.
    QByteArray aside = QFile::encodeName(d->savepath + QStringLiteral("/.") + d->dirname + QStringLiteral("-XXXXXX"));
    if (!::mkdtemp(aside.data()))
        return errno;
    const QByteArray kept = aside + "/earlier";
    int failure = rename_path(output, kept, 0);
    if (failure == 0) {
        failure = rename_path(staging, output, 0);
        if (failure != 0 && rename_path(kept, output, 0) != 0) {
            log(ZeMetaType::Error, tr("The earlier output directory could not be put back; it lies at ") + QFile::decodeName(kept));
            return failure;
        }
    }
    if (failure != 0) {
        ::rmdir(aside.constData());
        return failure;
    }
    earlier = QFile::decodeName(aside);
    replaced = true;
    return 0;
}

bool ZeTask_ExtractInternalData::unpack_archive(const QString &archive, const QString &destination)
{
    const ZePatch &patch = *d->patch;
    const QString password = patch.data().full_part.passwd + ZeDefine::instance()->digest_salt() + uuid_text(patch.uuid());
    ZeArchiveExtractor extractor;
    extractor.set_archive(archive, destination);
    extractor.set_password(password);
    const QMetaObject::Connection cancel =
        connect(this, &ZeTask::interruption_requested, &extractor, &ZeArchiveExtractor::cancel, Qt::DirectConnection);
    if (is_interruption_requested())
        extractor.cancel();
    const int code = extractor.extract();
    disconnect(cancel);
    if (code != ZeArchiveExtractor::NoError && code != ZeArchiveExtractor::Cancelled)
        log(ZeMetaType::Error, extractor.error_text());
    return code == ZeArchiveExtractor::NoError;
}

bool ZeTask_ExtractInternalData::unpack_sources(const QString &destination, QString &error, QString &suggestion)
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
        if (!is_bare_file_name(source) || !QFileInfo(archive).isFile()) {
            error = tr("Patch metadata file missing: ") + source;
            suggestion = tr("Please ensure the patch metadata file is present and try again.");
            return false;
        }
        const bool unpacked = unpack_archive(archive, destination);
        if (finish_if_interrupted())
            return false;
        if (!unpacked) {
            error = tr("Failed to decode patch metadata");
            suggestion = tr("Please check the integrity of the patch file and try the extraction again.");
            return false;
        }
        for (const ZePackageData &package : patch->packages_of_source(source, false, false)) {
            if (finish_if_interrupted())
                return false;
            if (!is_bare_file_name(package.filename) || !QFileInfo(QDir(destination).filePath(package.filename)).isFile()) {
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
    if (!change_group_and_mode(d->staging, user.known ? gid_t(user.gid) : 0, output_mode, this))
        log(ZeMetaType::Warning, tr("Unable to modify file permissions."));
}

bool ZeTask_ExtractInternalData::extract_packages(QString &error, QString &suggestion)
{
    if (!create_output_directory(error, suggestion))
        return false;
    if (!unpack_sources(d->staging, error, suggestion))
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
    const QDir out(d->staging);
    const QString unwritable = tr("The save path cannot be written.");
    const QString unwritable_suggestion = tr("Need to set up a location with write access to store internal data to be exported.");

    log(ZeMetaType::Info, tr("Create container directory."));
    if (!out.mkdir(define->container_dir_name())) {
        error = unwritable;
        suggestion = unwritable_suggestion;
        return false;
    }

    log(ZeMetaType::Info, tr("Generate Project File."));
    const QSharedPointer<ZePatch> patch = d->patch;
    const QString project_file = out.filePath(bare_file_name(patch->name() + define->project_suffix()));
    if (!write_file_atomically(project_file, ZeProjectData::to_json_text(patch->data().full_part))) {
        error = unwritable;
        suggestion = unwritable_suggestion;
        return false;
    }

    if (!unpack_sources(out.filePath(define->container_dir_name()), error, suggestion))
        return false;
    if (finish_if_interrupted())
        return false;
    log(ZeMetaType::Info, tr("Extract configuration file..."));

    const QString config = patch->root_directory() + QLatin1Char('/') + define->config_dir_name();
    if (patch->barrier()) {
        const QString archive = config + define->config_suffix();
        if (QFileInfo(archive).isFile()) {
            const bool unpacked = unpack_archive(archive, out.path());
            if (finish_if_interrupted())
                return false;
            if (!unpacked) {
                error = tr("Failed to decode patch metadata");
                suggestion = tr("Please check the integrity of the patch file and try the extraction again.");
                return false;
            }
        }
    } else if (QFileInfo(config).isDir()) {
        if (!copy_config_directory(config, error, suggestion))
            return false;
    }

    if (finish_if_interrupted())
        return false;
    set_output_group_and_mode();
    return publish_output(error, suggestion);
}

bool ZeTask_ExtractInternalData::provide_rsync(QString &program, QString &error, QString &suggestion)
{
    log(ZeMetaType::Info, tr("Releasing the rsync backup tool..."));
    const ZeDefine *define = ZeDefine::instance();
    program = define->rsync_program();
    const ZeMetaType::ArchType arch = define->arch_type_from_string(processor_architecture());
    if (arch == ZeMetaType::AT_Any || arch == ZeMetaType::AT_Other)
        return true;
    // The system's tool serves whenever the program carries no prebuilt copy for this processor.
    const QString resource = rsync_resource_prefix + define->arch_type_name(arch);
    if (!QFile::exists(resource))
        return true;
    const QString copy_suggestion = tr("Please check if you have the necessary permissions to write to the target location. If "
                                       "the problem persists, please contact support for assistance.");
    // A private 0700 directory: root runs this copy, so nobody else may plant or swap it.
    d->tool_directory.reset(new QTemporaryDir(private_temp_template(QStringLiteral("zemo-extract"))));
    const QString copy = d->tool_directory->isValid() ? d->tool_directory->filePath(rsync_copy_name) : QString();
    if (copy.isEmpty() || !QFile::copy(resource, copy)) {
        error = tr("rsync backup tool fails to copy to target location.");
        suggestion = copy_suggestion;
        return false;
    }
    if (!QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                         | QFile::ReadOther | QFile::ExeOther)) {
        error = tr("Unable to grant executable permissions to the rsync backup tool.");
        suggestion = tr("Please check the file permissions to ensure that the process has the necessary permissions to modify "
                        "the file. If the problem persists, please contact support for further assistance.");
        return false;
    }
    program = copy;
    return true;
}

bool ZeTask_ExtractInternalData::copy_config_directory(const QString &directory, QString &error, QString &suggestion)
{
    QString program;
    if (!provide_rsync(program, error, suggestion))
        return false;
    if (finish_if_interrupted())
        return false;
    log(ZeMetaType::Info, tr("Data is being extracted..."));
    ZeTaskProcess rsync(this);
    rsync.set_log_output(false);
    // No trailing "/" on the source: the directory itself lands in the output directory.
    const QStringList arguments { QStringLiteral("-aAHXr"), QStringLiteral("--info=progress2"), QStringLiteral("--ignore-missing-args"),
                                  QStringLiteral("--delete"), directory, d->staging + QLatin1Char('/') };
    const int status = rsync.run(program, arguments, ZeTaskProcess::minimal_environment());
    if (finish_if_interrupted())
        return false;
    if (status == 0 || status == rsync_partial_transfer || status == rsync_vanished_files)
        return true;
    const QByteArray standard_error = rsync.standard_error();
    const int nul = standard_error.indexOf('\0');
    error = QString::fromLocal8Bit(nul >= 0 ? standard_error.left(nul) : standard_error).trimmed();
    if (error.isEmpty())
        error = status == ZeTaskProcess::not_started ? rsync.error_text() : tr("rsync ended abnormally.");
    suggestion = tr("The rsync process encountered an error. Please try running the extract process again. If the issue "
                    "continues, contact technology support for further assistance.");
    return false;
}

}
