#include "zerollbackfixture.h"

#include "model/zehistory.h"
#include "model/zepatch.h"
#include "task/load/zetask_loadpatch.h"
#include "zepatchbuilder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using zemo::ZeMetaType;

namespace {

using zesandbox::command;
using zesandbox::file_content;
using zesandbox::write_file;

const QString excluded_name = QStringLiteral("/keep.conf");
// zrb-old's configuration file, which the administrator edited, and one its versions drop on
// upgrade (a mark dpkg keeps in its records alone, the file being gone).
const QByteArray conffiles = "/etc/zrb-old.conf\nremove-on-upgrade /etc/zrb-gone.conf\n";

// A package that installs one file per entry of files (path below / -> content), with the
// conffiles given. Every file is dated alike, as a reproducible build dates them: two versions
// of a file of the same size differ by their content alone.
QString build_deb(const QString &directory, const QString &name, const QString &version, const QMap<QString, QByteArray> &files,
                  const QByteArray &conffiles = QByteArray())
{
    QTemporaryDir tree;
    bool written = write_file(tree.filePath("DEBIAN/control"),
                              QStringLiteral("Package: %1\nVersion: %2\nArchitecture: all\nMaintainer: Test <test@example.org>\n"
                                             "Description: rollback fixture\n")
                                  .arg(name, version)
                                  .toUtf8())
                   && (conffiles.isEmpty() || write_file(tree.filePath("DEBIAN/conffiles"), conffiles));
    const QDateTime built = QDateTime::fromSecsSinceEpoch(1700000000);
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QFile file(tree.filePath(it.key()));
        written = written && write_file(file.fileName(), it.value()) && file.open(QIODevice::ReadWrite)
                  && file.setFileTime(built, QFileDevice::FileModificationTime);
    }
    QDir().mkpath(directory);
    const QString output = QStringLiteral("%1/%2_%3_all.deb").arg(directory, name, version);
    int status = -1;
    if (written)
        command("dpkg-deb", {"--root-owner-group", "--build", tree.path(), output}, &status);
    return status == 0 ? output : QString();
}

QString listed(const QSet<QString> &paths)
{
    QStringList list = paths.values();
    list.sort();
    return list.join('\n');
}

QString expect(const QString &what, const QByteArray &actual, const QByteArray &expected)
{
    return actual == expected ? QString() : QStringLiteral("%1 holds \"%2\", not \"%3\"\n").arg(what, actual, expected);
}

}

ZeRollbackFixture::ZeRollbackFixture(const QString &work_dir, const QString &backup_location)
    : m_work(work_dir)
    , m_backup_location(backup_location)
    , m_extra_dir(QStringLiteral("/etc/zrb-extra"))
{
}

void ZeRollbackFixture::set_extra_location(const QString &directory, const QString &link)
{
    m_extra_dir = directory;
    m_extra_link = link;
}

QString ZeRollbackFixture::set_up()
{
    // The upgrade replaces the content of the old version's file: only a restored package
    // brings it back.
    const QString debs = QDir(m_work).filePath("rollback-debs");
    // The configuration file stays the maintainer's first until the third version: dpkg keeps
    // an edit of it beside the second one, with or without a way back.
    const auto old = [&debs](const QString &version, const QByteArray &content, const QByteArray &configuration) {
        return build_deb(debs, "zrb-old", version, {{"opt/zrb/version.txt", content}, {"etc/zrb-old.conf", configuration}},
                         conffiles);
    };
    m_old_v1 = old("1.0", "one\n", "one\n");
    m_old_v2 = old("2.0", "two\n", "one\n");
    const QString old_v3 = old("3.0", "six\n", "six\n");
    m_new = build_deb(debs, "zrb-new", "1.0", {{"opt/zrb-new/new.txt", "new\n"}});
    if (m_old_v1.isEmpty() || m_old_v2.isEmpty() || old_v3.isEmpty() || m_new.isEmpty())
        return QStringLiteral("cannot build the packages");
    m_conffile.reset(new zesandbox::EditedConffile("zrb-old", "/etc/zrb-old.conf", old_v3));
    const QString installed = reset();
    return installed.isEmpty() ? m_conffile->learn_upgrade() : installed;
}

QString ZeRollbackFixture::reset()
{
    command("dpkg", {"--purge", "--force-all", "--", "zrb-new", "zrb-old"});
    int status = 0;
    const QByteArray output = command("dpkg", {"--install", "--", m_old_v1}, &status);
    if (status != 0)
        return QString::fromUtf8(output);
    if (!m_conffile->edit())
        return QStringLiteral("cannot edit ") + m_conffile->path();
    if (!QDir(m_extra_dir).removeRecursively() || !write_file(m_extra_dir + "/settings.conf", "original\n")
        || !write_file(m_extra_dir + "/nested/deep.conf", "deep\n") || !write_file(m_extra_dir + excluded_name, "kept\n"))
        return QStringLiteral("cannot write ") + m_extra_dir;
    if (!m_extra_link.isEmpty()) {
        // A restore that went wrong may have left a directory in the link's place.
        if (!QFileInfo(m_extra_link).isSymLink())
            QDir(m_extra_link).removeRecursively();
        QFile::remove(m_extra_link);
        if (!QFile::link(m_extra_dir, m_extra_link))
            return QStringLiteral("cannot link ") + m_extra_link;
    }
    for (const QString &path : {QStringLiteral("/etc/.patchinfo"), QStringLiteral("/etc/.patchinfo.lock")})
        QFile::remove(path);
    zemo::ZeHistory::instance()->update();
    const QStringList backups = QDir(m_backup_location).entryList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot);
    for (const QString &name : backups) {
        const QString path = m_backup_location + '/' + name;
        if (name != "lost+found" && !(QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path)))
            return QStringLiteral("cannot remove ") + path;
    }
    return QString();
}

QSharedPointer<zemo::ZePatch> ZeRollbackFixture::build_patch(ZeMetaType::BackupStrategy strategy, bool extra, bool excluded,
                                                             Script script)
{
    ZePatchBuilder builder;
    zemo::ZeProjectData &project = builder.project();
    project.name = "Rollback fixture";
    project.uuid = QUuid::createUuid();
    project.need_os_reboot = false;
    project.need_os_backup = true;
    project.rollback_support = true;
    project.generate_patchinfo_content = true;
    project.backup_config.strategy = strategy;
    project.backup_config.default_savepath = m_backup_location + "/snapshots/";
    // The patch names the directory as its user sees it: through the link, when there is one.
    const QString named = m_extra_link.isEmpty() ? m_extra_dir : m_extra_link;
    if (extra)
        project.backup_config.extra_filepath.insert(named + '/', true);
    if (excluded)
        project.backup_config.extra_filepath.insert(named + excluded_name, false);
    // What an installation does next to its packages.
    const QString changes = QStringLiteral("echo changed > %1/settings.conf\n"
                                           "echo added > %1/added-by-patch\n"
                                           "echo changed > %2\n"
                                           "exit %3\n")
                                .arg(named, named + excluded_name)
                                .arg(script == Script::PostInstallation ? 0 : 1);
    if (script == Script::FailingModulePreInstallation) {
        zemo::ZeGroupData module;
        module.name = QLatin1String(module_name);
        module.script_pre_installation = changes;
        project.map_name_group.insert(module.name, module);
    } else {
        project.script_post_installation = changes;
    }
    if (!builder.add_package(m_old_v2) || !builder.add_package(m_new))
        return {};
    const QString root = QDir(m_work).filePath(QStringLiteral("rollback-patch%1").arg(++m_patches));
    if (!builder.build(root))
        return {};
    zemo::ZeTask_LoadPatch load(root, QString());
    load.start();
    load.wait();
    return load.patch() && load.patch()->unlocked() ? load.patch() : QSharedPointer<zemo::ZePatch>();
}

QString ZeRollbackFixture::check_rolled_back(const State &before, const State &after, ZeMetaType::BackupStrategy strategy,
                                             bool extra, bool excluded) const
{
    QString trouble;
    // Every file that was there before is there again.
    const QSet<QString> before_paths = before.paths();
    const QSet<QString> after_paths = after.paths();
    if (!(before_paths - after_paths).isEmpty())
        trouble += "missing:\n" + listed(before_paths - after_paths) + '\n';
    // Packages come back whenever the backup holds them; an extra-only backup holds paths only.
    const bool packages_restored = strategy != ZeMetaType::BS_ExtraOnly;
    if (packages_restored && after.packages != before.packages)
        trouble += "packages before:\n" + before.packages.join('\n') + "\npackages after:\n" + after.packages.join('\n') + '\n';
    // dpkg's records as they were decide what the next upgrade does with the administrator's edit.
    const QString records = packages_restored ? before.record_differences(after) : QString();
    if (!records.isEmpty())
        trouble += records + '\n';
    if (!packages_restored && !(after.packages.contains("zrb-old 2.0 ii ") && after.packages.contains("zrb-new 1.0 ii ")))
        trouble += "the patch's packages are not as it left them:\n" + after.packages.filter("zrb-").join('\n') + '\n';
    trouble += expect("/opt/zrb/version.txt", file_content("/opt/zrb/version.txt"), packages_restored ? "one\n" : "two\n");

    // What was backed up holds its earlier content, and what the patch added there is gone;
    // what was not backed up, or was left out, stays exactly as the installation left it.
    QSet<QString> expected_new;
    trouble += expect("settings.conf", file_content(m_extra_dir + "/settings.conf"), extra ? "original\n" : "changed\n");
    if (!extra)
        expected_new << m_extra_dir + "/added-by-patch";
    trouble += expect("keep.conf", file_content(m_extra_dir + excluded_name), extra && !excluded ? "kept\n" : "changed\n");
    trouble += expect("deep.conf", file_content(m_extra_dir + "/nested/deep.conf"), "deep\n");
    if (!m_extra_link.isEmpty() && QFile::symLinkTarget(m_extra_link) != m_extra_dir)
        trouble += m_extra_link + " is no longer a link to " + m_extra_dir + '\n';
    if (!packages_restored)
        expected_new << "/opt/zrb-new" << "/opt/zrb-new/new.txt";
    // Where dpkg installed 2.0, it put the maintainer's configuration file beside the edited one:
    // a full backup alone takes /etc back.
    QSet<QString> new_paths = after_paths - before_paths;
    if (strategy != ZeMetaType::BS_Full)
        new_paths.remove(m_conffile->path() + ".dpkg-dist");
    if (new_paths != expected_new)
        trouble += "new:\n" + listed(new_paths) + '\n';
    return trouble;
}

QString ZeRollbackFixture::check_later_upgrade() const
{
    return m_conffile->check_upgrade();
}

QString ZeRollbackFixture::closing_line(ZeMetaType::BackupStrategy strategy, bool extra)
{
    if (strategy == ZeMetaType::BS_ExtraOnly)
        return QStringLiteral("but the packages installed or changed by this installation were not");
    // A minimum backup without extra paths is its package store alone: the files stay changed.
    if (strategy == ZeMetaType::BS_Minimum && !extra)
        return QStringLiteral("The packages installed or changed by this installation were rolled back, but no file");
    return QStringLiteral("The system has been rolled back to the state before installation.");
}
