#include "zetask_makeanchor.h"

#include "deb822/deb822.h"
#include "model/zehistoryunitdata.h"
#include "zedefine.h"
#include "zetaskprocess.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

namespace zemo {

namespace {

// rpm's presence marks the PP_Rpm platform; no other part runs it.
const QString rpm_program = QStringLiteral("rpm");
constexpr int step_count = 13;

// A value of os-release that holds a comma but no quotes reads as a list in INI syntax.
QString ini_text(const QVariant &value)
{
    if (value.type() == QVariant::StringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

ZeMetaType::OsType os_type_of(const QString &release)
{
    if (!release.contains(QLatin1String("dravi")))
        return ZeMetaType::OST_Any;
    if (release.contains(QLatin1String("cedrin")) || release.contains(QLatin1String("4.")))
        return ZeMetaType::OST_DraviOSV4;
    if (release.contains(QLatin1String("v10")))
        return ZeMetaType::OST_DraviOSV10;
    return ZeMetaType::OST_Any;
}

// The history's own rule: a record begins at a line opening it, and lines before the first
// such line belong to no record.
QStringList history_record_texts(const QString &content)
{
    static const QStringList openers { QStringLiteral("[update]"), QStringLiteral("[extension]"),
                                       QStringLiteral("[rollback]"), QStringLiteral("name=") };
    QStringList records;
    const QStringList lines = content.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const bool opens = std::any_of(openers.cbegin(), openers.cend(),
                                       [&line](const QString &opener) { return line.startsWith(opener); });
        if (opens)
            records.append(QString());
        if (!records.isEmpty())
            records.last() += line + QLatin1Char('\n');
    }
    return records;
}

} // namespace

class ZeTask_MakeAnchorPrivate
{
public:
    bool skip_dpkg_database = false;
    ZeAnchorData anchor;
};

ZeTask_MakeAnchor::ZeTask_MakeAnchor(QObject *parent)
    : ZeTask(QStringLiteral("MakeAnchor"), parent)
    , d(new ZeTask_MakeAnchorPrivate)
{
}

ZeTask_MakeAnchor::~ZeTask_MakeAnchor() = default;

void ZeTask_MakeAnchor::set_skip_dpkg_database(bool skip)
{
    if (isRunning())
        return;
    d->skip_dpkg_database = skip;
}

bool ZeTask_MakeAnchor::skip_dpkg_database() const
{
    return d->skip_dpkg_database;
}

ZeAnchorData ZeTask_MakeAnchor::anchor_data() const
{
    return d->anchor;
}

void ZeTask_MakeAnchor::run()
{
    const ZeDefine *define = ZeDefine::instance();
    const QProcessEnvironment minimal = ZeTaskProcess::minimal_environment();
    ZeAnchorData &anchor = d->anchor;

    log(ZeMetaType::Info, tr("Initialize task..."));
    anchor = ZeAnchorData();

    int step = 0;
    const auto step_done = [this, &step] { set_progress(++step * 100.0 / step_count); };
    // Runs one probe; its output is data, not a message for the log.
    const auto run_command = [this](ZeTaskProcess &process, const QString &program, const QStringList &arguments,
                                    const QProcessEnvironment &environment) {
        process.set_log_output(false);
        return process.run(program, arguments, environment);
    };

    // 1. An overlay root is the OS's power-down protection: nothing written survives a reboot.
    log(ZeMetaType::Info, tr("Determine whether the power-down protection environment."));
    {
        ZeTaskProcess process(this);
        const int status = run_command(process, define->bash_program(),
                                       { QStringLiteral("-c"), QStringLiteral("df -h | awk '$6 == \"/\"{print $1}'") },
                                       minimal);
        if (finish_if_interrupted())
            return;
        if (status != 0) {
            finish(-4, tr("'df -h' command returned an error: ") + QLatin1Char('\n')
                       + QString::fromLocal8Bit(process.standard_error()).trimmed());
            return;
        }
        anchor.pdp = QString::fromLocal8Bit(process.standard_output()).trimmed().toLower() == QLatin1String("overlay");
    }
    step_done();

    // 2. A backup partition named by a tag (UUID=, LABEL=) survives disk renumbering.
    log(ZeMetaType::Info, tr("Checking the status of the backup partition."));
    {
        ZeTaskProcess process(this);
        const int status = run_command(process, define->findmnt_program(),
                                       { QStringLiteral("--fstab"), QStringLiteral("--noheadings"),
                                         QStringLiteral("--output"), QStringLiteral("SOURCE"),
                                         define->backup_mount_point() },
                                       ZeTaskProcess::inherited_environment());
        if (finish_if_interrupted())
            return;
        if (status == 0) {
            const QString source = QString::fromLocal8Bit(process.standard_output()).trimmed();
            anchor.backup_partition_ready = !source.isEmpty() && !source.section(QLatin1Char('='), 1, 1).isEmpty();
        }
    }
    step_done();

    // 3. Debian's uname -p prints "unknown"; the machine name then tells the architecture.
    log(ZeMetaType::Info, tr("Determine processor architecture."));
    {
        ZeTaskProcess process(this);
        int status = run_command(process, define->uname_program(), { QStringLiteral("-p") }, minimal);
        if (finish_if_interrupted())
            return;
        if (status != 0) {
            finish(-4, tr("'uname -p' command returned an error: ") + QLatin1Char('\n')
                       + QString::fromLocal8Bit(process.standard_error()).trimmed());
            return;
        }
        QString machine = QString::fromLocal8Bit(process.standard_output()).toLower();
        if (machine.trimmed() == QLatin1String("unknown")) {
            status = run_command(process, define->uname_program(), { QStringLiteral("-m") }, minimal);
            if (finish_if_interrupted())
                return;
            if (status != 0) {
                finish(-4, tr("'uname -m' command returned an error: ") + QLatin1Char('\n')
                           + QString::fromLocal8Bit(process.standard_error()).trimmed());
                return;
            }
            machine = QString::fromLocal8Bit(process.standard_output()).toLower();
        }
        anchor.arch = define->arch_type_from_string(machine);
    }
    step_done();

    // 4 to 6. Which package tools answer; dpkg has no bit of its own in the set.
    const struct
    {
        QString first_line;
        QString program;
        QStringList arguments;
        ZeMetaType::PackagePlatform platform;
    } probes[] = {
        { tr("Check dpkg platform support."), define->dpkg_program(), { QStringLiteral("--version") }, ZeMetaType::PP_Dpkg },
        { tr("Check rpm platform support."), rpm_program, { QStringLiteral("--version") }, ZeMetaType::PP_Rpm },
        { tr("Check for Prandel Software Package Support."), define->prandel_program(), { QStringLiteral("-h") },
          ZeMetaType::PP_Prandel },
    };
    for (const auto &probe : probes) {
        log(ZeMetaType::Info, probe.first_line);
        ZeTaskProcess process(this);
        const int status = run_command(process, probe.program, probe.arguments, minimal);
        if (finish_if_interrupted())
            return;
        if (status == 0)
            anchor.platforms |= probe.platform;
        step_done();
    }

    // Each file step: its loading line with the path, the existence check, then the reading
    // line; a missing file leaves the field empty and the run goes on.
    const auto file_found = [this](const QString &loading, const QString &path, const QString &reading) {
        log(ZeMetaType::Info, loading + path);
        log(ZeMetaType::Info, tr("Check whether the file exists."));
        if (!QFileInfo::exists(path)) {
            log(ZeMetaType::Warning, tr("File not fount."));
            return false;
        }
        log(ZeMetaType::Info, reading);
        return true;
    };
    const auto read_file = [this](const QString &path, const QString &open_failure, QByteArray &content) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            log(ZeMetaType::Warning, open_failure);
            return false;
        }
        content = file.readAll().trimmed();
        return true;
    };

    // 7. OS name and generation.
    const QString os_release = define->os_release_path();
    if (file_found(tr("Loading OS Name: "), os_release, tr("Reading OS Name..."))) {
        QSettings release(os_release, QSettings::IniFormat);
        release.setIniCodec("UTF-8");
        anchor.name = ini_text(release.value(QStringLiteral("PRETTY_NAME")));
        anchor.ostype = os_type_of((anchor.name + ini_text(release.value(QStringLiteral("VERSION")))
                                    + ini_text(release.value(QStringLiteral("VERSION_ID"))))
                                       .toLower());
    }
    if (finish_if_interrupted())
        return;
    step_done();

    // 8. Distribution id.
    const QString os_info = define->os_info_path();
    if (file_found(tr("Loading Dravi DistID: "), os_info, tr("Reading Dravi DistID..."))) {
        QSettings info(os_info, QSettings::IniFormat);
        info.setIniCodec("UTF-8");
        anchor.distid = ini_text(info.value(QStringLiteral("dist/dist_id")));
    }
    if (finish_if_interrupted())
        return;
    step_done();

    // 9. Build id: the digits that end the build file.
    const QString os_build = define->os_build_path();
    QByteArray content;
    if (file_found(tr("Loading Dravi BuildID: "), os_build, tr("Reading Dravi BuildID..."))
        && read_file(os_build, tr("File open failed."), content)) {
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("\\d+$")).match(QString::fromLatin1(content));
        if (match.hasMatch())
            anchor.buildid = match.captured();
        else
            log(ZeMetaType::Warning, tr("Dravi BuildID match failed."));
    }
    if (finish_if_interrupted())
        return;
    step_done();

    // 10. Kernel.
    const QString proc_version = define->proc_version_path();
    if (file_found(tr("Loading OS Kernel Information: "), proc_version, tr("Reading OS Kernel Information..."))
        && read_file(proc_version, tr("File open failed."), content))
        anchor.kernel = QString::fromLatin1(content);
    if (finish_if_interrupted())
        return;
    step_done();

    // 11. Kernel command line; a live medium boots with the separate word "live".
    const QString proc_cmdline = define->proc_cmdline_path();
    if (file_found(tr("Loading Cmdline: "), proc_cmdline, tr("Reading Cmdline..."))
        && read_file(proc_cmdline, tr("File cannot be opened."), content)) {
        anchor.cmdline = QString::fromUtf8(content);
        anchor.oslive = content.split(' ').contains(QByteArrayLiteral("live"));
    }
    if (finish_if_interrupted())
        return;
    step_done();

    // 12. Installed packages.
    if (d->skip_dpkg_database) {
        log(ZeMetaType::Info, tr("Skip checking the dpkg database."));
    } else {
        const QString status_path = define->dpkg_status_path();
        log(ZeMetaType::Info, tr("Loading Dpkg Database: ") + status_path);
        log(ZeMetaType::Info, tr("Check whether the file exists."));
        log(ZeMetaType::Info, tr("Reading Dpkg Database..."));
        QString error;
        if (!Deb822::parse_status_file(status_path, &anchor.package_list, &error))
            log(ZeMetaType::Error, error);
    }
    if (finish_if_interrupted())
        return;
    step_done();

    // 13. Installed-patch history.
    const QString patchinfo = define->patchinfo_path();
    if (file_found(tr("Loading PatchInfo: "), patchinfo, tr("Reading PatchInfo..."))
        && read_file(patchinfo, tr("File cannot be opened."), content)) {
        const QStringList records = history_record_texts(QString::fromUtf8(content));
        for (const QString &record : records) {
            ZeHistoryUnitData unit;
            history_unit_from_text(unit, record);
            anchor.patchinfo.append(unit);
        }
    }
    if (finish_if_interrupted())
        return;
    step_done();

    log(ZeMetaType::Info, tr("Anchor data collection complete."));
    finish(0);
}

} // namespace zemo
