#include "zeconsolefixture.h"

#include "task/zeinstalljournal.h"
#include "zedebfixture.h"
#include "zedefine.h"
#include "zefaketool.h"
#include "zepatchbuilder.h"
#include "zesandboxsystem.h"

#include <QDir>

using zemo::ZeDefine;
using zemo::ZeMetaType;

namespace {

const QString backup_mount = QStringLiteral("/backup");
const QString reboot_marker = QStringLiteral("/var/tmp/zeconsole-rebooted");

}

ZeConsoleFixture::ZeConsoleFixture(const QString &work_dir)
    : m_work(work_dir)
{
}

ZeConsoleFixture::~ZeConsoleFixture() = default;

QString ZeConsoleFixture::set_up()
{
    // Root's home of the throwaway root shows the host's, which other work keeps changing:
    // this root gets one of its own.
    int status = -1;
    const QByteArray mounted = zesandbox::command("mount", {"-t", "tmpfs", "-o", "mode=0700", "zeconsole-root", "/root"}, &status);
    if (status != 0)
        return QString::fromUtf8(mounted);
    m_disk.reset(new ZeBackupDisk(backup_mount, m_work));
    const QString disk = m_disk->set_up();
    if (!disk.isEmpty())
        return disk;
    m_snapshots = QDir::cleanPath(ZeDefine::instance()->default_backup_savepath());
    if (!m_snapshots.startsWith(backup_mount + '/'))
        return QStringLiteral("the default snapshots lie outside ") + backup_mount;

    const QByteArray kill_in_preinst =
        QByteArray("#!/bin/sh\nif [ -n \"$") + kill_in_preinst_variable + "\" ]; then kill -s KILL 0; fi\n";
    m_old_v1 = zefixture::build_deb(QDir(m_work).filePath("v1"), "zcr-old", {{"opt/zcr/version.txt", "one\n"}});
    const QString old_v2 = zefixture::build_deb(QDir(m_work).filePath("v2"), "zcr-old", {{"opt/zcr/version.txt", "two\n"}},
                                                {{"preinst", kill_in_preinst}}, {}, "2.0");
    const QString added = zefixture::build_deb(QDir(m_work).filePath("new"), "zcr-new", {{"opt/zcr-new/new.txt", "new\n"}});
    // Interested in what zcr-new ships: its handler runs in the installation's final trigger
    // pass and in a restore's purge.
    const QByteArray handler = QByteArray("#!/bin/sh\ncase \"$") + trigger_variable
                               + "\" in\n  kill) if [ \"$1\" = triggered ]; then kill -s KILL 0; fi ;;\n  fail) exit 1 ;;\n"
                                 "  fail-once) if [ \"$1\" = triggered ] && [ ! -e " + trigger_failed_marker + " ]; then : > "
                               + trigger_failed_marker + "; exit 1; fi ;;\nesac\nexit 0\n";
    m_watch = zefixture::build_deb(QDir(m_work).filePath("watch"), "zcr-watch", {{"opt/zcr-watch/", ""}},
                                   {{"triggers", "interest /opt/zcr-new\n"}, {"postinst", handler}});
    if (m_old_v1.isEmpty() || old_v2.isEmpty() || added.isEmpty() || m_watch.isEmpty())
        return QStringLiteral("cannot build the packages");

    m_patch = QDir(m_work).filePath("patch");
    m_unbacked_patch = QDir(m_work).filePath("unbacked-patch");
    m_initialized_patch = QDir(m_work).filePath("initialized-patch");
    if (!build_patch(m_patch, true, {old_v2, added}) || !build_patch(m_unbacked_patch, false, {old_v2, added})
        || !build_patch(m_initialized_patch, true, {old_v2, added}, Initialization::WritesAFile))
        return QStringLiteral("cannot build the patch");
    ZePatchBuilder later;
    later.project().name = "Later fixture";
    later.project().uuid = QUuid(QString(later_uuid));
    later.project().need_os_reboot = false;
    later.project().need_os_backup = false;
    later.project().rollback_support = true;
    later.project().generate_patchinfo_content = true;
    m_later_patch = QDir(m_work).filePath("later-patch");
    if (!later.build(m_later_patch))
        return QStringLiteral("cannot build the later patch");
    // For as long as this root lives.
    return record_reboots(reboot_marker) ? QString() : QStringLiteral("cannot replace reboot");
}

bool ZeConsoleFixture::build_patch(const QString &root, bool backup, const QStringList &debs,
                                   Initialization initialization) const
{
    const QString extra_etc = QLatin1String(ZeConsoleFixture::extra_etc);
    const QString extra_root = QLatin1String(ZeConsoleFixture::extra_root);
    ZePatchBuilder builder;
    zemo::ZeProjectData &project = builder.project();
    project.name = "Crash fixture";
    project.uuid = QUuid(QString(patch_uuid));
    project.need_os_reboot = false;
    project.need_os_backup = backup;
    project.rollback_support = true;
    project.generate_patchinfo_content = true;
    project.backup_config.strategy = ZeMetaType::BS_Minimum;
    project.backup_config.default_savepath = ZeDefine::instance()->default_backup_savepath();
    project.backup_config.extra_filepath.insert(extra_etc + '/', true);
    project.backup_config.extra_filepath.insert(extra_root + '/', true);
    project.script_pre_installation = QStringLiteral("echo changed > %1/settings.conf\necho added > %2/added-before\n"
                                                     "if [ -n \"$%3\" ]; then mkdir -p %1/made-before/inner; exit 1; fi\n")
                                          .arg(extra_etc, extra_root, QLatin1String(fail_pre_installation_variable));
    project.script_post_installation = QStringLiteral("echo added > %1/added-after\nrm %2/removed.conf\n").arg(extra_etc, extra_root);
    if (initialization == Initialization::WritesAFile)
        project.script_initialization_controller = QStringLiteral("echo initialized > %1\n").arg(QLatin1String(initialized_file));
    for (const QString &deb : debs) {
        if (!builder.add_package(deb))
            return false;
    }
    return builder.build(root);
}

QString ZeConsoleFixture::reset()
{
    const QString extra_etc = QLatin1String(ZeConsoleFixture::extra_etc);
    const QString extra_root = QLatin1String(ZeConsoleFixture::extra_root);
    const QString image_folder = QLatin1String(ZeConsoleFixture::image_folder);
    zesandbox::command("dpkg", {"--purge", "--force-all", "--", "zcr-new", "zcr-old", "zcr-watch"});
    QFile::remove(QLatin1String(trigger_failed_marker));
    int status = 0;
    const QByteArray output = zesandbox::command("dpkg", {"--install", "--", m_old_v1, m_watch}, &status);
    if (status != 0)
        return QString::fromUtf8(output);
    for (const QString &directory : {extra_etc, extra_root}) {
        if (!QDir(directory).removeRecursively())
            return QStringLiteral("cannot remove ") + directory;
    }
    if (!zesandbox::write_file(extra_etc + "/settings.conf", "original\n") || !zesandbox::write_file(extra_etc + "/nested/deep.conf", "deep\n")
        || !zesandbox::write_file(extra_root + "/removed.conf", "kept\n"))
        return QStringLiteral("cannot write the extra directories");
    QFile::remove(ZeDefine::instance()->patchinfo_path());
    for (const QString &directory : {zemo::ZeInstallJournal().directory(), ZeDefine::instance()->cache_dir(), m_snapshots, image_folder}) {
        if (!QDir(directory).removeRecursively())
            return QStringLiteral("cannot remove ") + directory;
    }
    // The folders a backup lands in are root's, and writable by root alone.
    for (const QString &directory : {backup_mount, image_folder}) {
        if (!QDir().mkpath(directory) || !QFile::setPermissions(directory, QFile::Permissions(0x7755)))
            return QStringLiteral("cannot make ") + directory;
    }
    return QString();
}
