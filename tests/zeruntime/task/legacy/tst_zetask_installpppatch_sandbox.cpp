#include "support/zelegacypatchtree.h"
#include "model/zehistory.h"
#include "model/zepatch.h"
#include "support/zepatchbuilder.h"
#include "support/zesmalldpkgdatabase.h"
#include "support/zesyncrecorder.h"
#include "task/legacy/zetask_installpppatch.h"
#include "task/load/zetask_loadpatch.h"
#include "zedefine.h"
#include "zeruntime.h"

#include <QtTest>

using namespace zemo;

namespace {

using Flow = QPair<bool, int>; // (rollback, flow)

QString run(const QString &program, const QStringList &arguments, int *status)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(-1);
    *status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The installed version of the package, empty when dpkg does not count it as installed.
QString installed_version(const QString &name)
{
    int status = 0;
    const QString text = run("dpkg-query", { "-W", "-f=${db:Status-Abbrev}${Version}", "--", name }, &status);
    return status == 0 && text.startsWith("ii ") ? text.mid(3) : QString();
}

QByteArray read_file(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The legacy task without its pauses, recording the flows it announces.
class LegacyInstall : public ZeTask_InstallPPPatch
{
public:
    explicit LegacyInstall(const QSharedPointer<ZePatch> &patch)
        : ZeTask_InstallPPPatch(patch)
    {
        set_flow_pause(0);
        connect(this, &ZeTask_InstallPatch::flow_changed, this, [this](bool rb, ZeMetaType::InstallFlow flow) {
            announced << qMakePair(rb, int(flow));
        }, Qt::DirectConnection);
    }

    QStringList log_texts() const
    {
        QStringList texts;
        for (const ZeTaskLog &entry : logs())
            texts << entry.text;
        return texts;
    }

    QList<Flow> announced;
};

QSharedPointer<ZePatch> load(const QString &path)
{
    ZeTask_LoadPatch task(path, QString());
    task.start();
    task.wait();
    return task.patch();
}

QList<Flow> forward_flows()
{
    QList<Flow> flows;
    for (int flow = 0; flow < 16; ++flow)
        flows << qMakePair(false, flow);
    return flows;
}

}

// Legacy patches installed with the real dpkg, dpkg-repack and history in the throwaway root.
class TestZeTaskInstallPPPatchSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void installsAMountedPatchModuleByModule();
    void failingModulesStopAndWalkBack_data();
    void failingModulesStopAndWalkBack();
    void fullDatabaseIsNamed();
    void moduleWithoutPackagesRunsOnlyItsScripts();
    void noModuleSelectedOnlyPreparesThePackageStore();
    void packageFilesChangedSinceLoadingAreRefused_data();
    void packageFilesChangedSinceLoadingAreRefused();

private:
    QTemporaryDir m_dir;
    QString m_log;
    QString m_tree;
    int m_counter = 0;
};

void TestZeTaskInstallPPPatchSandbox::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("ZE_IN_SANDBOX"), "installs packages with dpkg: run through sandbox.sh");
    QVERIFY(m_dir.isValid());
    m_log = m_dir.filePath("scripts.log");
}

void TestZeTaskInstallPPPatchSandbox::init()
{
    QFile::remove(m_log);
    m_tree = m_dir.filePath(QStringLiteral("tree%1").arg(++m_counter));
}

void TestZeTaskInstallPPPatchSandbox::installsAMountedPatchModuleByModule()
{
    const QByteArray log = m_log.toUtf8();
    ZeLegacyPatchTree tree(m_tree);
    QVERIFY(tree.write("info", "Legacy Demo\n1.0\nTwo modules."));
    QVERIFY(!tree.add_package("core", "zelegacy-hello", "1.0").isEmpty());
    QVERIFY(!tree.add_package("extra", "zelegacy-tool", "1.0").isEmpty());
    QVERIFY(tree.write("core/shell", "echo shell >> " + log + "\npwd >> " + log + "\necho \"$BASH\" >> " + log + "\n"));
    QVERIFY(tree.write("core/b.before_install", "echo b-before >> " + log + "\n"));
    QVERIFY(tree.write("core/a.before_install", "echo a-before >> " + log + "\n"));
    QVERIFY(tree.write("core/z.after_install", "echo after-$(dpkg-query -W -f='${Version}' zelegacy-hello) >> " + log + "\n"));
    QVERIFY(tree.write("core/.hidden.before_install", "exit 9\n"));
    const QString file = m_dir.filePath("demo.pp");
    QString error;
    QVERIFY2(ZeLegacyPatchTree::pack(ZeLegacyPatchTree::Squashfs, m_tree, file, &error), qPrintable(error));

    // The older tool is on the system: the module replaces it and its package is kept.
    const QString old_tool = ZePatchBuilder::make_deb(m_dir.filePath("old"), "zelegacy-tool", "0.9");
    int status = 0;
    run("dpkg", { "-i", old_tool }, &status);
    QCOMPARE(status, 0);

    const QSharedPointer<ZePatch> patch = load(file);
    QVERIFY(patch);
    const QString root = patch->root_directory();
    LegacyInstall task(patch);
    task.set_package_groups({ "core", "extra" });
    const ZeSyncRecorder syncs;
    task.start();
    QVERIFY(task.wait(600000));
    QVERIFY2(task.code() == 0, qPrintable(task.message() + "\n" + task.log_texts().join('\n')));
    QCOMPARE(task.progress(), 100.0);

    QCOMPARE(installed_version("zelegacy-hello"), QStringLiteral("1.0"));
    QCOMPARE(installed_version("zelegacy-tool"), QStringLiteral("1.0"));
    QCOMPARE(QString::fromUtf8(read_file(m_log)).split('\n', Qt::SkipEmptyParts),
             QStringList({ "shell", root + "/core", "/bin/bash", "a-before", "b-before", "after-1.0" }));

    const QString store = ZeDefine::instance()->default_backup_savepath() + task.uuid().toString(QUuid::WithBraces)
                          + ZeDefine::instance()->package_store_dir();
    QVERIFY(QFileInfo::exists(store + "zelegacy-tool_0.9_all.deb"));
    QCOMPARE(read_file(store + ZeDefine::instance()->new_package_list_name()), QByteArray("zelegacy-hello:all"));
    QCOMPARE(task.module_packages().keys(), QStringList({ "core", "extra" }));
    // The store is a way back only once it is on the disk: its packages before the tree's record
    // names it, the tree it was moved into before the history promises it.
    const QString backup_tree = QFileInfo(QDir::cleanPath(store)).path();
    const QString manifest = QDir(backup_tree).filePath(ZeDefine::instance()->backup_manifest_name());
    QVERIFY2(syncs.synced_whole(store, manifest), qPrintable(store + " was not synced before " + manifest + " was written"));
    const QString history = ZeHistory::instance()->path();
    QVERIFY2(syncs.synced_whole(backup_tree, history), qPrintable(backup_tree + " was not synced before " + history + " was written"));

    // Skipped flows are announced but leave no line; the image stays as it was.
    QCOMPARE(task.announced, forward_flows());
    const QStringList texts = task.log_texts();
    for (int skipped : { 2, 3, 4, 6, 7, 8, 10 })
        QVERIFY(!texts.contains(ZeDefine::instance()->install_flow_text(skipped)));
    QVERIFY(texts.contains(ZeDefine::instance()->install_flow_text(ZeMetaType::IF_ExecutingPackageInstallationProcess)));

    ZeHistory::instance()->update();
    const ZeHistoryUnitData record = ZeHistory::instance()->units().last();
    QCOMPARE(record.values.value("name"), QStringLiteral("Legacy Demo"));
    QCOMPARE(record.values.value("publishdatetime"), QStringLiteral("--"));
    QCOMPARE(record.values.value("format"), QStringLiteral("BTT_PPFormat"));
    QCOMPARE(record.values.value("type"), QStringLiteral("BAT_SecurityFixPatch"));
    QCOMPARE(record.values.value("backupsavepath"),
             ZeDefine::instance()->default_backup_savepath() + task.uuid().toString(QUuid::WithBraces) + ZeDefine::instance()->data_root());
    QCOMPARE(record.values.value("reportsavepath"), QStringLiteral("#"));

    ZeRuntime::instance()->clean_temporary_resources();
}

void TestZeTaskInstallPPPatchSandbox::failingModulesStopAndWalkBack_data()
{
    QTest::addColumn<QString>("shell");
    QTest::addColumn<QString>("after_install");
    QTest::addColumn<bool>("misnamed_file");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("installed");
    QTest::addColumn<QStringList>("ran");

    QTest::newRow("shell script fails") << "echo shell >> LOG; exit 3" << QString() << false
                                        << "The pre-installation script returns an error." << QString() << QStringList({ "shell" });
    QTest::newRow("post-installation script fails") << QString() << "echo after >> LOG; exit 1" << false
                                                    << "The post-installation script returns an error." << "1.0"
                                                    << QStringList({ "before", "after" });
    QTest::newRow("package file misnamed") << QString() << QString() << true << "Package component data file missing." << QString()
                                           << QStringList();
}

// A failing module stops the run in flow 9; the legacy flows have nothing to undo.
void TestZeTaskInstallPPPatchSandbox::failingModulesStopAndWalkBack()
{
    QFETCH(QString, shell);
    QFETCH(QString, after_install);
    QFETCH(bool, misnamed_file);
    QFETCH(QString, error);
    QFETCH(QString, installed);
    QFETCH(QStringList, ran);

    const QString package = QStringLiteral("zelegacy-fail%1").arg(m_counter);
    ZeLegacyPatchTree tree(m_tree);
    QVERIFY(tree.write("patch.pprom", "Failing\n1.0\n"));
    const QString deb = tree.add_package("core", package, "1.0");
    QVERIFY(!deb.isEmpty());
    if (misnamed_file)
        QVERIFY(QFile::rename(deb, tree.path("core/package.deb")));
    if (!shell.isEmpty())
        QVERIFY(tree.write("core/shell", shell.replace("LOG", m_log).toUtf8()));
    QVERIFY(tree.write("core/a.before_install", "echo before >> " + m_log.toUtf8() + "\n"));
    if (!after_install.isEmpty())
        QVERIFY(tree.write("core/a.after_install", after_install.replace("LOG", m_log).toUtf8()));

    const QSharedPointer<ZePatch> patch = load(tree.path("patch.pprom"));
    QVERIFY(patch);
    LegacyInstall task(patch);
    task.set_package_groups({ "core" });
    task.start();
    QVERIFY(task.wait(600000));
    QCOMPARE(task.code(), -10);
    QCOMPARE(task.message(), "The patch install fails to be installed because: " + error);
    QCOMPARE(installed_version(package), installed);
    QCOMPARE(QString::fromUtf8(read_file(m_log)).split('\n', Qt::SkipEmptyParts), ran);

    // Once a module's script ran the failed flow had changed the system: it is undone too.
    QList<Flow> expected = forward_flows().mid(0, 10);
    for (int flow = ran.isEmpty() ? 8 : 9; flow >= 0; --flow)
        expected << qMakePair(true, flow);
    QCOMPARE(task.announced, expected);
    QCOMPARE(task.progress(), 0.0);
    const QStringList texts = task.log_texts();
    const ZeDefine *define = ZeDefine::instance();
    for (int flow : { 5, 1, 0 })
        QVERIFY(texts.contains("Rollback: " + define->install_flow_text(flow)));
    QVERIFY(!texts.contains("Rollback: " + define->install_flow_text(ZeMetaType::IF_ExecutingOSBackup)));
}

// A module's dpkg run that finds its database's file system full: the closing message names it
// with its directory, as the native installation's does.
void TestZeTaskInstallPPPatchSandbox::fullDatabaseIsNamed()
{
    ZeLegacyPatchTree tree(m_tree);
    QVERIFY(tree.write("patch.pprom", "Full\n1.0\n"));
    QVERIFY(tree.write("nobackup", QByteArray()));
    QVERIFY(!tree.add_package("core", "zelegacy-full", "1.0").isEmpty());
    QVERIFY(tree.write("core/a.before_install", QByteArray(ZeSmallDpkgDatabase::fill_command) + "\n"));
    const QSharedPointer<ZePatch> patch = load(tree.path("patch.pprom"));
    QVERIFY(patch);
    ZeSmallDpkgDatabase database(m_dir.path());
    QCOMPARE(database.set_up(), QString());

    LegacyInstall task(patch);
    task.set_package_groups({ "core" });
    task.start();
    QVERIFY(task.wait(600000));
    QCOMPARE(task.code(), -10);
    QCOMPARE(task.message(), QString("The patch install fails to be installed because: An error occurred in the dpkg program. "
                                     "No space left on device in /var/lib/dpkg."));
    QCOMPARE(task.suggestion(), QString("Free some space in /var/lib/dpkg, then run the installation again."));
}

// dpkg handed no file at all fails: a module of scripts alone runs them and installs nothing.
void TestZeTaskInstallPPPatchSandbox::moduleWithoutPackagesRunsOnlyItsScripts()
{
    const QByteArray log = m_log.toUtf8();
    ZeLegacyPatchTree tree(m_tree);
    QVERIFY(tree.write("patch.pprom", "Scripts only\n1.0\n"));
    QVERIFY(tree.write("settings/shell", "echo shell >> " + log + "\n"));
    QVERIFY(tree.write("settings/a.after_install", "echo after >> " + log + "\n"));
    const QSharedPointer<ZePatch> patch = load(tree.path("patch.pprom"));
    QVERIFY(patch);
    LegacyInstall task(patch);
    task.set_package_groups({ "settings" });
    task.start();
    QVERIFY(task.wait(600000));
    QVERIFY2(task.code() == 0, qPrintable(task.message() + "\n" + task.log_texts().join('\n')));
    QCOMPARE(QString::fromUtf8(read_file(m_log)).split('\n', Qt::SkipEmptyParts), QStringList({ "shell", "after" }));
    QVERIFY(task.log_texts().contains("No available installation packages found, skip."));
}

void TestZeTaskInstallPPPatchSandbox::noModuleSelectedOnlyPreparesThePackageStore()
{
    ZeLegacyPatchTree tree(m_tree);
    QVERIFY(tree.write("patch.pprom", "Nothing chosen\n1.0\n"));
    QVERIFY(!tree.add_package("core", "zelegacy-unused", "1.0").isEmpty());
    const QSharedPointer<ZePatch> patch = load(tree.path("patch.pprom"));
    QVERIFY(patch);
    LegacyInstall task(patch);
    task.start();
    QVERIFY(task.wait(600000));
    QVERIFY2(task.code() == 0, qPrintable(task.message()));
    QVERIFY(installed_version("zelegacy-unused").isEmpty());
    const QString store = ZeDefine::instance()->default_backup_savepath() + task.uuid().toString(QUuid::WithBraces)
                          + ZeDefine::instance()->package_store_dir();
    QVERIFY(QFileInfo(store).isDir());
    ZeHistory::instance()->update();
    const ZeHistoryUnitData record = ZeHistory::instance()->units().last();
    QCOMPARE(record.values.value("name"), QStringLiteral("Nothing chosen"));
    QCOMPARE(record.values.value("type"), QStringLiteral("BAT_FeatureExtensionPacks"));
}

void TestZeTaskInstallPPPatchSandbox::packageFilesChangedSinceLoadingAreRefused_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("file");
    QTest::newRow("package rebuilt under its name") << "rebuilt" << "zelegacy-changed_1.0_all.deb";
    QTest::newRow("package added") << "added" << "zelegacy-added_1.0_all.deb";
    QTest::newRow("file the loading skipped turned into a package") << "skipped" << "notes.deb";
}

// dpkg installs the package files that the loading read, in the tree it left root's alone: one
// that changed since, or that it never saw, refuses the run before anything changes.
void TestZeTaskInstallPPPatchSandbox::packageFilesChangedSinceLoadingAreRefused()
{
    QFETCH(QString, change);
    QFETCH(QString, file);
    ZeLegacyPatchTree tree(m_tree);
    QVERIFY(tree.write("patch.pprom", "Changed\n1.0\n"));
    QVERIFY(!tree.add_package("core", "zelegacy-changed", "1.0").isEmpty());
    if (change == "skipped")
        QVERIFY(tree.write("core/notes.deb", "not a package\n"));
    QVERIFY(tree.write("core/a.before_install", "echo before >> " + m_log.toUtf8() + "\n"));
    const QSharedPointer<ZePatch> patch = load(tree.path("patch.pprom"));
    QVERIFY(patch);

    const QString other = m_dir.filePath("other-" + change);
    const QString name = change == "added" ? "zelegacy-added" : "zelegacy-changed";
    const QString deb = ZePatchBuilder::make_deb(other, name, "1.0", "all", { "Homepage: https://example.org/not-what-was-loaded" });
    QVERIFY(!deb.isEmpty());
    const QString target = patch->root_directory() + "/core/" + file;
    QFile::remove(target);
    QVERIFY(QFile::copy(deb, target));
    const QByteArray status_before = read_file("/var/lib/dpkg/status");

    LegacyInstall task(patch);
    task.set_package_groups({ "core" });
    task.start();
    QVERIFY(task.wait(600000));
    QCOMPARE(task.code(), -10);
    QCOMPARE(task.message(), "The patch install fails to be installed because: The package file does not match its record: core/" + file);
    QCOMPARE(task.suggestion(), QStringLiteral("Please check the integrity of the patch file and try reinstalling it."));
    QVERIFY(read_file("/var/lib/dpkg/status") == status_before);
    QVERIFY(!QFileInfo::exists(m_log));
    ZeRuntime::instance()->clean_temporary_resources();
}

QTEST_GUILESS_MAIN(TestZeTaskInstallPPPatchSandbox)
#include "tst_zetask_installpppatch_sandbox.moc"
