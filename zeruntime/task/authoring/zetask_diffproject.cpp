#include "zetask_diffproject.h"

#include "model/zeosmatchdata.h"
#include "model/zeprojectdata.h"
#include "zedefine.h"
#include "zeproject.h"
#include "zeutility.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryFile>

#include <algorithm>

namespace zemo {

namespace {

QString flag_text(bool value)
{
    return value ? ZeTask_DiffProject::tr("true") : ZeTask_DiffProject::tr("false");
}

QString section(const QString &header, const QStringList &lines)
{
    return header + lines.join(QLatin1Char('\n'));
}

QString basic_section(const ZeProjectData &data)
{
    const ZeDefine *define = ZeDefine::instance();
    return section(ZeTask_DiffProject::tr("====== Basic ======\n"),
                   {ZeTask_DiffProject::tr("name: ") + data.name,
                    ZeTask_DiffProject::tr("version: ") + data.version,
                    ZeTask_DiffProject::tr("whatsnew: ") + data.whatsnew,
                    ZeTask_DiffProject::tr("uuid: ") + uuid_text(data.uuid),
                    ZeTask_DiffProject::tr("datetime: ") + data.datetime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                    ZeTask_DiffProject::tr("arch: ") + define->arch_type_text(data.arch),
                    ZeTask_DiffProject::tr("need os reboot: ") + flag_text(data.need_os_reboot),
                    ZeTask_DiffProject::tr("need os backup: ") + flag_text(data.need_os_backup),
                    ZeTask_DiffProject::tr("rollback support: ") + flag_text(data.rollback_support),
                    ZeTask_DiffProject::tr("allow laptops tobe left unplugged: ") + flag_text(data.allow_laptops_tobe_left_unplugged),
                    ZeTask_DiffProject::tr("allow multiple installations: ") + flag_text(data.allow_multiple_installations),
                    ZeTask_DiffProject::tr("generate patchinfo content: ") + flag_text(data.generate_patchinfo_content),
                    ZeTask_DiffProject::tr("block installation on unhealthy environment: ")
                        + flag_text(data.block_installation_on_unhealthy_environment),
                    ZeTask_DiffProject::tr("install as many packages as possible: ")
                        + flag_text(data.install_as_many_packages_as_possible),
                    ZeTask_DiffProject::tr("allow user to view report: ") + flag_text(data.allow_user_to_view_report),
                    ZeTask_DiffProject::tr("install mode: ") + define->install_mode_text(data.install_mode),
                    // Whether there is a password may differ; what it is stays out of every file.
                    ZeTask_DiffProject::tr("passwd: ") + (data.passwd.isEmpty() ? QString() : QStringLiteral("****"))});
}

QString backup_section(const ZeBackupConfigData &backup)
{
    QStringList lines{
        ZeTask_DiffProject::tr("default savepath: ") + backup.default_savepath,
        ZeTask_DiffProject::tr("alternate savepath: ") + backup.alternate_savepath,
        ZeTask_DiffProject::tr("strategy: ") + ZeDefine::instance()->backup_strategy_text(backup.strategy),
        ZeTask_DiffProject::tr("allow user change backup location: ") + flag_text(backup.allow_user_change_backup_location),
        ZeTask_DiffProject::tr("cleanup outdate backups after installation: ")
            + flag_text(backup.cleanup_outdate_backups_after_installation),
        ZeTask_DiffProject::tr("enabling alternate backup location: ") + flag_text(backup.enabling_alternate_backup_location),
        ZeTask_DiffProject::tr("allow user skip backup process: ") + flag_text(backup.allow_user_skip_backup_process),
        ZeTask_DiffProject::tr("extra filepath: ")};
    for (auto path = backup.extra_filepath.cbegin(); path != backup.extra_filepath.cend(); ++path)
        lines << (path.value() ? QStringLiteral(" [+] ") : QStringLiteral(" [-] ")) + path.key();
    return section(ZeTask_DiffProject::tr("====== Backup Config ======\n"), lines);
}

QString os_match_section(const ZeProjectData &data)
{
    QStringList lines;
    for (const ZeOsMatchData &rule : data.os_match)
        lines << QStringLiteral(" -> ") + os_match_rule_text(rule);
    return section(ZeTask_DiffProject::tr("====== OS Match ======\n"), lines);
}

QString controller_section(const ZeProjectData &data)
{
    const QList<QPair<QString, QString>> scripts{
        {ZeTask_DiffProject::tr("--- enabling controller ---\n"), data.script_enabling_controller},
        {ZeTask_DiffProject::tr("--- initialization controller ---\n"), data.script_initialization_controller},
        {ZeTask_DiffProject::tr("--- pre-installation controller ---\n"), data.script_pre_installation},
        {ZeTask_DiffProject::tr("--- post-installation controller ---\n"), data.script_post_installation},
        {ZeTask_DiffProject::tr("--- verification controller ---\n"), data.script_verification_controller}};
    QStringList entries;
    for (const QPair<QString, QString> &script : scripts) {
        if (!script.second.isEmpty())
            entries << script.first + script.second + QLatin1Char('\n');
    }
    return section(ZeTask_DiffProject::tr("====== Controller ======\n"), entries);
}

QString license_section(const ZeProjectData &data)
{
    QStringList entries;
    for (auto license = data.map_locale_license.cbegin(); license != data.map_locale_license.cend(); ++license)
        entries << QStringLiteral("--- ") + license.key() + QStringLiteral(" ---\n") + license.value() + QLatin1Char('\n');
    return section(ZeTask_DiffProject::tr("====== License ======\n"), entries);
}

QString package_section(const ZeProjectData &data)
{
    QList<ZePackageData> packages = data.map_md5sum_package.values();
    // Plain text order, not Debian's: the dump only has to be stable.
    std::sort(packages.begin(), packages.end(), [](const ZePackageData &a, const ZePackageData &b) {
        if (a.name != b.name)
            return a.name < b.name;
        if (a.version != b.version)
            return a.version < b.version;
        if (a.arch != b.arch)
            return a.arch < b.arch;
        return a.md5sum < b.md5sum;
    });
    QStringList lines;
    for (const ZePackageData &package : qAsConst(packages))
        lines << QStringLiteral("%1 %2 %3 %4 valid(%5) force(%6)")
                     .arg(package.name, package.version, ZeDefine::instance()->arch_type_text(package.arch), package.md5sum,
                          flag_text(package.valid), flag_text(package.force_installation));
    return section(ZeTask_DiffProject::tr("====== Packages ======\n"), lines);
}

// The dump in a new temporary file that outlives the task; empty when it cannot be written,
// and then no file is left behind.
QString write_dump(const QString &dump)
{
    QTemporaryFile file;
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    const QByteArray text = dump.toUtf8();
    const bool written = file.write(text) == text.size() && file.flush();
    file.close();
    if (written)
        return file.fileName();
    file.remove();
    return QString();
}

QString data_dump(const ZeProjectData &data)
{
    return QStringList{basic_section(data), backup_section(data.backup_config), os_match_section(data),
                       controller_section(data), license_section(data), package_section(data)}
        .join(QStringLiteral("\n\n"));
}

}

struct ZeTask_DiffProject::Private
{
    // Taken in the creator's thread: the records the task compares.
    QSharedDataPointer<ZeProjectData> left;
    QSharedDataPointer<ZeProjectData> right;
};

ZeTask_DiffProject::ZeTask_DiffProject(QSharedPointer<ZeProject> left, QSharedPointer<ZeProject> right, QObject *parent)
    : ZeTask(QStringLiteral("DiffProject"), parent)
    , d(new Private)
{
    if (left)
        d->left = left->project_data();
    if (right)
        d->right = right->project_data();
}

ZeTask_DiffProject::~ZeTask_DiffProject() = default;

QString ZeTask_DiffProject::project_dump(const QSharedPointer<ZeProject> &project)
{
    if (!project)
        return QString();
    const QSharedDataPointer<ZeProjectData> shared = project->project_data();
    return data_dump(*shared.constData());
}

void ZeTask_DiffProject::run()
{
    if (!d->left || !d->right) {
        finish(-1, tr("Damaged data."));
        return;
    }
    const QString left = write_dump(data_dump(*d->left.constData()));
    const QString right = left.isEmpty() ? QString() : write_dump(data_dump(*d->right.constData()));
    if (left.isEmpty() || right.isEmpty()) {
        // The dumps hold the projects' scripts: none is left behind for a comparison that never starts.
        if (!left.isEmpty())
            QFile::remove(left);
        finish(-2, tr("Unknown Error."));
        return;
    }
    // Whether the comparison program could start is its own matter: it shows nothing back.
    QProcess::startDetached(ZeDefine::instance()->meld_program(), {QStringLiteral("--"), left, right});
    finish(0);
}

}
