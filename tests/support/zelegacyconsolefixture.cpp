#include "zelegacyconsolefixture.h"

#include "task/zeinstalljournal.h"
#include "zedebfixture.h"
#include "zedefine.h"
#include "zefaketool.h"
#include "zelegacypatchtree.h"
#include "zesandboxsystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using zemo::ZeDefine;

namespace {

const QString backup_mount = QStringLiteral("/backup");
const QString reboot_marker = QStringLiteral("/var/tmp/zelegacy-rebooted");

// A package built under its own name, copied into the module under the name the legacy format
// wants.
bool add_to_module(const QString &deb, const QString &module_directory, const QString &name, const QString &version)
{
    return !deb.isEmpty() && QDir().mkpath(module_directory)
           && QFile::copy(deb, QDir(module_directory).filePath(QStringLiteral("%1_%2_all.deb").arg(name, version)));
}

}

ZeLegacyConsoleFixture::ZeLegacyConsoleFixture(const QString &work_dir)
    : m_work(work_dir)
{
}

ZeLegacyConsoleFixture::~ZeLegacyConsoleFixture() = default;

QString ZeLegacyConsoleFixture::set_up()
{
    int status = -1;
    const QByteArray mounted = zesandbox::command("mount", {"-t", "tmpfs", "-o", "mode=0700", "zelegacy-root", "/root"}, &status);
    if (status != 0)
        return QString::fromUtf8(mounted);
    m_disk.reset(new ZeBackupDisk(backup_mount, m_work));
    const QString disk = m_disk->set_up();
    if (!disk.isEmpty())
        return disk;
    m_snapshots = QDir::cleanPath(ZeDefine::instance()->default_backup_savepath());
    if (!m_snapshots.startsWith(backup_mount + '/'))
        return QStringLiteral("the default snapshots lie outside ") + backup_mount;

    auto kill_if = [](const char *variable) {
        return QByteArray("if [ -n \"$") + variable + "\" ]; then kill -s KILL 0; fi\n";
    };
    // The configuration file stays the maintainer's first until the third version: dpkg keeps an
    // edit of it beside the second one, with or without a way back.
    const QByteArray conffiles = QByteArray(conffile) + '\n';
    m_zpa_v1 = zefixture::build_deb(QDir(m_work).filePath("v1"), "zpa", {{"opt/zpa/version.txt", "one\n"}, {"etc/zpa.conf", "one\n"}},
                                    {{"conffiles", conffiles}});
    const QString zpa_v2 = zefixture::build_deb(QDir(m_work).filePath("v2"), "zpa", {{"opt/zpa/version.txt", "two\n"}, {"etc/zpa.conf", "one\n"}},
                                                {{"preinst", "#!/bin/sh\n" + kill_if(kill_in_preinst_variable)}, {"conffiles", conffiles}},
                                                {}, "2.0");
    m_conffile.reset(new zesandbox::EditedConffile("zpa", QLatin1String(conffile),
                                                   zefixture::build_deb(QDir(m_work).filePath("v3"), "zpa",
                                                                        {{"opt/zpa/version.txt", "six\n"}, {"etc/zpa.conf", "six\n"}},
                                                                        {{"conffiles", conffiles}}, {}, "3.0")));
    const QString zpb = zefixture::build_deb(QDir(m_work).filePath("new"), "zpb", {{"opt/zpb/new.txt", "new\n"}});

    ZeLegacyPatchTree tree(QDir(m_work).filePath("tree"));
    const QByteArray declaration = "Legacy rollback fixture\n2.0\nUpgrades zpa and adds zpb.";
    const QByteArray before_install = QByteArray("echo changed > ") + settings_file + "\necho added > " + script_file + "\n"
                                      + kill_if(kill_in_script_variable) + "if [ -n \"$" + fail_before_install_variable
                                      + "\" ]; then exit 2; fi\n";
    const QByteArray after_install = QByteArray("if [ -n \"$") + fail_after_install_variable + "\" ]; then exit 3; fi\n";
    if (m_zpa_v1.isEmpty() || !add_to_module(zpa_v2, tree.path("core"), "zpa", "2.0") || !add_to_module(zpb, tree.path("core"), "zpb", "1.0")
        || !tree.write("core/a.before_install", before_install) || !tree.write("core/a.after_install", after_install)
        || !tree.write("info", declaration) || !tree.write("update.pprom", declaration))
        return QStringLiteral("cannot write the legacy tree");
    m_patches.insert(DeclarationFile, tree.path("update.pprom"));
    const QString no_backup_tree = QDir(m_work).filePath("tree-nobackup");
    int copied = -1;
    zesandbox::command("cp", {"-a", "--", tree.root(), no_backup_tree}, &copied);
    if (copied != 0 || !ZeLegacyPatchTree(no_backup_tree).write("nobackup", QByteArray()))
        return QStringLiteral("cannot write the legacy tree without backup");
    m_patches.insert(NoBackupDeclarationFile, ZeLegacyPatchTree(no_backup_tree).path("update.pprom"));

    // zpa's every change, the legacy restore's dpkg --install among them, sets its handler off.
    const QByteArray handler = QByteArray("#!/bin/sh\nif [ \"$1\" = triggered ] && [ -n \"$") + kill_in_trigger_variable
                               + "\" ]; then kill -s KILL 0; fi\nexit 0\n";
    m_watcher = zefixture::build_deb(QDir(m_work).filePath("watch"), "zlg-watch", {{"opt/zlg-watch/", ""}},
                                     {{"triggers", "interest /opt/zpa\n"}, {"postinst", handler}});
    if (m_watcher.isEmpty())
        return QStringLiteral("cannot build the watcher");

    m_zpx_v1 = zefixture::build_deb(QDir(m_work).filePath("zpx-v1"), "zpx", {{"opt/zpx/version.txt", "one\n"}});
    const QString zpx_v2 = zefixture::build_deb(QDir(m_work).filePath("zpx-v2"), "zpx", {{"opt/zpx/version.txt", "two\n"}}, {}, {}, "2.0");
    const QString zpshared = zefixture::build_deb(QDir(m_work).filePath("zpshared"), "zpshared", {{"opt/zpshared/new.txt", "new\n"}});
    ZeLegacyPatchTree shared(QDir(m_work).filePath("shared"));
    const QByteArray shared_declaration = "Legacy shared modules fixture\n1.0\nTwo modules share packages.";
    auto kill_in_module = [](const char *module) {
        return QByteArray("if [ \"$") + kill_in_script_variable + "\" = " + module + " ]; then kill -s KILL 0; fi\n";
    };
    if (m_zpx_v1.isEmpty() || !add_to_module(zpa_v2, shared.path("one"), "zpa", "2.0") || !add_to_module(zpx_v2, shared.path("one"), "zpx", "2.0")
        || !add_to_module(zpshared, shared.path("one"), "zpshared", "1.0") || !add_to_module(zpx_v2, shared.path("two"), "zpx", "2.0")
        || !add_to_module(zpshared, shared.path("two"), "zpshared", "1.0") || !shared.write("one/a.before_install", kill_in_module("one"))
        || !shared.write("two/a.before_install", kill_in_module("two")) || !shared.write("update.pprom", shared_declaration))
        return QStringLiteral("cannot write the shared modules' tree");
    m_patches.insert(SharedModules, shared.path("update.pprom"));

    m_tools = QDir(m_work).filePath("tools");
    m_repack_count = QDir(m_work).filePath("repack-count");
    const QString counting_repack =
        QStringLiteral("n=$(( $(cat %1 2>/dev/null || echo 0) + 1 ))\necho $n > %1\n"
                       "if [ \"$%2\" = $n ]; then kill -s KILL 0; fi\n"
                       "if [ \"$%4\" = $n ]; then echo \"dpkg-repack: cannot rebuild $*\" >&2; exit 1; fi\n"
                       "/usr/bin/dpkg-repack \"$@\" || exit $?\n"
                       "if [ \"$%3\" = $n ]; then kill -s KILL 0; fi\n")
            .arg(m_repack_count, QLatin1String(kill_before_repack_variable), QLatin1String(kill_after_repack_variable),
                 QLatin1String(fail_repack_variable));
    if (!QDir().mkpath(m_tools) || write_fake_tool(m_tools, "dpkg-repack", counting_repack).isEmpty())
        return QStringLiteral("cannot write the counting dpkg-repack");
    const QList<QPair<Form, ZeLegacyPatchTree::Packing>> packings{{SquashfsImage, ZeLegacyPatchTree::Squashfs},
                                                                  {TarArchive, ZeLegacyPatchTree::TarGz}};
    for (const auto &packing : packings) {
        const QString file = QDir(m_work).filePath(packing.first == SquashfsImage ? "squashfs.pp" : "tar.pp");
        QString error;
        if (!ZeLegacyPatchTree::pack(packing.second, tree.root(), file, &error))
            return error;
        m_patches.insert(packing.first, file);
    }
    if (!record_reboots(reboot_marker))
        return QStringLiteral("cannot replace reboot");
    const QString installed = reset();
    return installed.isEmpty() ? m_conffile->learn_upgrade() : installed;
}

QString ZeLegacyConsoleFixture::check_later_upgrade() const
{
    return m_conffile->check_upgrade();
}

QString ZeLegacyConsoleFixture::reset()
{
    zesandbox::command("dpkg", {"--purge", "--force-all", "--", "zlg-watch", "zpb", "zpshared", "zpa", "zpx"});
    QFile::remove(m_repack_count);
    int status = 0;
    const QByteArray output = zesandbox::command("dpkg", {"--install", "--", m_zpa_v1, m_zpx_v1}, &status);
    if (status != 0)
        return QString::fromUtf8(output);
    if (!m_conffile->edit())
        return QStringLiteral("cannot edit ") + conffile;
    const QString settings = QLatin1String(settings_file);
    if (!QDir(QFileInfo(settings).path()).removeRecursively() || !zesandbox::write_file(settings, "original\n"))
        return QStringLiteral("cannot write ") + settings;
    QFile::remove(ZeDefine::instance()->patchinfo_path());
    for (const QString &directory : {zemo::ZeInstallJournal().directory(), ZeDefine::instance()->cache_dir(), m_snapshots}) {
        if (!QDir(directory).removeRecursively())
            return QStringLiteral("cannot remove ") + directory;
    }
    if (!QDir().mkpath(backup_mount) || !QFile::setPermissions(backup_mount, QFile::Permissions(0x7755)))
        return QStringLiteral("cannot make ") + backup_mount;
    return QString();
}
