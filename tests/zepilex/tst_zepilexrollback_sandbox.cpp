#include "support/zebackupdisk.h"
#include "support/zefaketool.h"
#include "support/zepatchbuilder.h"
#include "support/zetestinstallation.h"
#include "task/zetask_loadpatch.h"
#include "zedefine.h"
#include "zehistory.h"
#include "zepatch.h"
#include "zeutility.h"

#include <QDirIterator>
#include <QProcess>
#include <QtTest>

using namespace zemo;

namespace {

const QString backup_disk = QStringLiteral("/media/zerollback");
const QString extra_dir = QStringLiteral("/etc/zrb-extra");
const QString excluded_file = extra_dir + QStringLiteral("/keep.conf");
const QString reboot_marker = QStringLiteral("/var/tmp/zerollback-rebooted");
// Files the run itself writes under /etc whatever is rolled back: the history and its lock.
const QStringList own_files = {QStringLiteral("/etc/.patchinfo"), QStringLiteral("/etc/.patchinfo.lock")};

enum class Route { Undo, ConsoleRestore };

QByteArray command(const QString &program, const QStringList &arguments, int *status = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(-1);
    if (status)
        *status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return process.readAllStandardOutput() + process.readAllStandardError();
}

bool write_file(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

QByteArray file_content(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A package that installs one file per entry of files (path below / -> content).
QString build_deb(const QString &directory, const QString &name, const QString &version, const QMap<QString, QByteArray> &files)
{
    QTemporaryDir tree;
    bool written = write_file(tree.filePath("DEBIAN/control"),
                              QStringLiteral("Package: %1\nVersion: %2\nArchitecture: all\nMaintainer: Test <test@example.org>\n"
                                             "Description: rollback fixture\n")
                                  .arg(name, version)
                                  .toUtf8());
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        written = written && write_file(tree.filePath(it.key()), it.value());
    QDir().mkpath(directory);
    const QString output = QStringLiteral("%1/%2_%3_all.deb").arg(directory, name, version);
    int status = -1;
    if (written)
        command("dpkg-deb", {"--root-owner-group", "--build", tree.path(), output}, &status);
    return status == 0 ? output : QString();
}

// What a user would compare: every path under /etc and /opt, and every package with its
// version and state.
struct SystemState
{
    QSet<QString> files;
    QStringList packages;
};

SystemState capture()
{
    SystemState state;
    for (const QString &root : {QStringLiteral("/etc"), QStringLiteral("/opt")}) {
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!own_files.contains(path))
                state.files.insert(path);
        }
    }
    state.packages = QString::fromUtf8(command("dpkg-query", {"-W", "-f=${Package} ${Version} ${db:Status-Abbrev}\n"}))
                         .split('\n', Qt::SkipEmptyParts);
    state.packages.sort();
    return state;
}

QString listed(QSet<QString> paths)
{
    QStringList list = paths.values();
    list.sort();
    return list.join('\n');
}

QString log_text(const ZeTask &task)
{
    QStringList lines;
    for (const ZeTaskLog &entry : task.logs())
        lines << QString::number(entry.level) + QLatin1Char(' ') + entry.text;
    return lines.join('\n');
}

}

Q_DECLARE_METATYPE(Route)
Q_DECLARE_METATYPE(ZeMetaType::BackupStrategy)

// Every way back a user can take, checked the way a user would find it broken: the files
// around what was backed up and the package set, before and after.
class TestZePilexRollbackSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void rollbackBringsBackWhatTheBackupHolds_data();
    void rollbackBringsBackWhatTheBackupHolds();

private:
    QSharedPointer<ZePatch> build_patch(ZeMetaType::BackupStrategy strategy, const QMap<QString, bool> &extra, bool script_fails);

    QTemporaryDir m_dir;
    QString m_old_v1;
    QString m_old_v2;
    QString m_new;
    QScopedPointer<ZeBackupDisk> m_disk;
    int m_patches = 0;
};

void TestZePilexRollbackSandbox::initTestCase()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QFAIL("installs packages and restores /etc as root: run it through tests/sandbox.sh");
    qRegisterMetaType<ZeMetaType::InstallFlow>();
    qRegisterMetaType<ZeMetaType::InstallStep>();
    QVERIFY(m_dir.isValid());

    m_disk.reset(new ZeBackupDisk(backup_disk, m_dir.path()));
    QCOMPARE(m_disk->set_up(), QString());

    // The reboot a console restore schedules becomes a recorder, for as long as this root lives.
    const QStringList reboots = QString::fromLocal8Bit(command("bash", {"-c", "type -ap reboot"})).split('\n', Qt::SkipEmptyParts);
    for (const QString &reboot : reboots) {
        QFile::remove(reboot);
        QVERIFY(write_fake_tool(QFileInfo(reboot).path(), "reboot", "date +%s >> " + reboot_marker) == reboot);
    }

    // The upgrade replaces the content of the old version's file: only a restored package
    // brings it back.
    const QString debs = m_dir.filePath("debs");
    m_old_v1 = build_deb(debs, "zrb-old", "1.0", {{"opt/zrb/version.txt", "one\n"}});
    m_old_v2 = build_deb(debs, "zrb-old", "2.0", {{"opt/zrb/version.txt", "two\n"}});
    m_new = build_deb(debs, "zrb-new", "1.0", {{"opt/zrb-new/new.txt", "new\n"}});
    QVERIFY(!m_old_v1.isEmpty() && !m_old_v2.isEmpty() && !m_new.isEmpty());
}

void TestZePilexRollbackSandbox::init()
{
    command("dpkg", {"--purge", "--force-all", "--", "zrb-new", "zrb-old"});
    int status = 0;
    const QByteArray output = command("dpkg", {"--install", "--", m_old_v1}, &status);
    QVERIFY2(status == 0, output.constData());
    QVERIFY(QDir(extra_dir).removeRecursively());
    QVERIFY(write_file(extra_dir + "/settings.conf", "original\n"));
    QVERIFY(write_file(extra_dir + "/nested/deep.conf", "deep\n"));
    QVERIFY(write_file(excluded_file, "kept\n"));
    for (const QString &path : own_files)
        QFile::remove(path);
    ZeHistory::instance()->update();
    const QStringList backups = QDir(backup_disk).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : backups) {
        if (name != "lost+found")
            QVERIFY(QDir(backup_disk + '/' + name).removeRecursively());
    }
}

QSharedPointer<ZePatch> TestZePilexRollbackSandbox::build_patch(ZeMetaType::BackupStrategy strategy, const QMap<QString, bool> &extra,
                                                               bool script_fails)
{
    ZePatchBuilder builder;
    ZeProjectData &project = builder.project();
    project.name = "Rollback fixture";
    project.uuid = QUuid::createUuid();
    project.need_os_reboot = false;
    project.need_os_backup = true;
    project.rollback_support = true;
    project.generate_patchinfo_content = true;
    project.backup_config.strategy = strategy;
    project.backup_config.default_savepath = backup_disk + "/snapshots/";
    project.backup_config.extra_filepath = extra;
    // What an installation does next to its packages: it changes a backed-up file, adds one
    // beside it, and changes the path the backup leaves out.
    project.script_post_installation = QStringLiteral("echo changed > %1/settings.conf\n"
                                                      "echo added > %1/added-by-patch\n"
                                                      "echo changed > %2\n"
                                                      "exit %3\n")
                                           .arg(extra_dir, excluded_file)
                                           .arg(script_fails ? 1 : 0);
    if (!builder.add_package(m_old_v2) || !builder.add_package(m_new))
        return {};
    const QString root = m_dir.filePath(QStringLiteral("patch%1").arg(++m_patches));
    QString error;
    if (!builder.build(root, &error)) {
        qWarning("%s", qPrintable(error));
        return {};
    }
    ZeTask_LoadPatch load(root, QString());
    load.start();
    load.wait();
    return load.patch() && load.patch()->unlocked() ? load.patch() : QSharedPointer<ZePatch>();
}

void TestZePilexRollbackSandbox::rollbackBringsBackWhatTheBackupHolds_data()
{
    QTest::addColumn<Route>("route");
    QTest::addColumn<ZeMetaType::BackupStrategy>("strategy");
    QTest::addColumn<bool>("extra");    // extra_dir is an extra path to back up
    QTest::addColumn<bool>("excluded"); // excluded_file is left out of it
    QTest::addColumn<bool>("image");    // the backup goes to a custom location as a squashfs image

    const QList<QPair<Route, QString>> routes = {{Route::Undo, "undo"}, {Route::ConsoleRestore, "console restore"}};
    for (const auto &route : routes) {
        const auto row = [&route](const char *name) -> QTestData & { return QTest::newRow(qPrintable(route.second + ", " + name)) << route.first; };
        row("minimum without extra paths") << ZeMetaType::BS_Minimum << false << false << false;
        row("minimum with an extra path") << ZeMetaType::BS_Minimum << true << false << false;
        row("extra only, included and excluded path") << ZeMetaType::BS_ExtraOnly << true << true << false;
        row("minimum into an image") << ZeMetaType::BS_Minimum << true << true << true;
        row("extra only into an image") << ZeMetaType::BS_ExtraOnly << true << true << true;
    }
}

void TestZePilexRollbackSandbox::rollbackBringsBackWhatTheBackupHolds()
{
    QFETCH(Route, route);
    QFETCH(ZeMetaType::BackupStrategy, strategy);
    QFETCH(bool, extra);
    QFETCH(bool, excluded);
    QFETCH(bool, image);

    QMap<QString, bool> extra_paths;
    if (extra)
        extra_paths.insert(extra_dir + '/', true);
    if (excluded)
        extra_paths.insert(excluded_file, false);
    const QSharedPointer<ZePatch> patch = build_patch(strategy, extra_paths, route == Route::Undo);
    QVERIFY(patch);
    const SystemState before = capture();

    ZeTestInstallation install(patch);
    if (image)
        install.set_backup_savepath(backup_disk + "/custom");
    install.start();
    QVERIFY(install.wait(600000));
    const QString install_log = log_text(install);

    if (route == Route::Undo) {
        QVERIFY2(install.code() == -(ZeMetaType::IF_ExecutingPostConfigurationScript + 1), qPrintable(install_log));
    } else {
        QVERIFY2(install.code() == 0, qPrintable(install_log));
        QCOMPARE(QString::fromUtf8(file_content("/opt/zrb/version.txt")), QString("two\n"));
        QFile::remove(reboot_marker);
        QProcess console;
        console.start(QStringLiteral(ZEPILEX_BINARY), {"--nogui", "--restore", uuid_text(patch->uuid())});
        QVERIFY(console.waitForFinished(600000));
        const QString out = QString::fromUtf8(console.readAllStandardOutput());
        const QString err = QString::fromUtf8(console.readAllStandardError());
        QVERIFY2(console.exitCode() == 0 && out.endsWith("Successful, System will reboot in 5 seconds.\n"),
                 qPrintable(out + err + "\n--- installation ---\n" + install_log));
    }

    const SystemState after = capture();
    // Every file that was there before is there again.
    QVERIFY2((before.files - after.files).isEmpty(), qPrintable("missing:\n" + listed(before.files - after.files)));
    // Packages come back whenever the backup holds them; an extra-only backup holds paths only,
    // and the rollback says so instead of claiming the system is back.
    const bool packages_restored = strategy != ZeMetaType::BS_ExtraOnly;
    if (packages_restored) {
        QCOMPARE(after.packages, before.packages);
        QCOMPARE(QString::fromUtf8(file_content("/opt/zrb/version.txt")), QString("one\n"));
    } else {
        QVERIFY(after.packages.contains("zrb-old 2.0 ii "));
        QVERIFY(after.packages.contains("zrb-new 1.0 ii "));
    }
    if (route == Route::Undo) {
        const QString closing = packages_restored ? "The system has been rolled back to the state before installation."
                                                  : "but the packages installed or changed by this installation were not";
        QVERIFY2(log_text(install).contains(closing), qPrintable(log_text(install)));
    }

    // What was backed up holds its earlier content, and what the patch added there is gone;
    // what was not backed up, or was left out, stays exactly as the installation left it.
    QSet<QString> expected_new;
    if (extra) {
        QCOMPARE(file_content(extra_dir + "/settings.conf"), QByteArray("original\n"));
        QVERIFY(!QFileInfo::exists(extra_dir + "/added-by-patch"));
    } else {
        QCOMPARE(file_content(extra_dir + "/settings.conf"), QByteArray("changed\n"));
        expected_new << extra_dir + "/added-by-patch";
    }
    QCOMPARE(file_content(excluded_file), excluded ? QByteArray("changed\n") : extra ? QByteArray("kept\n") : QByteArray("changed\n"));
    QCOMPARE(file_content(extra_dir + "/nested/deep.conf"), QByteArray("deep\n"));
    if (!packages_restored)
        expected_new << "/opt/zrb-new" << "/opt/zrb-new/new.txt";
    QVERIFY2(after.files - before.files == expected_new, qPrintable("new:\n" + listed(after.files - before.files)));
}

QTEST_GUILESS_MAIN(TestZePilexRollbackSandbox)
#include "tst_zepilexrollback_sandbox.moc"
