#include "support/zebackupdisk.h"
#include "model/zehistory.h"
#include "model/zepatch.h"
#include "support/zedebfixture.h"
#include "support/zefaketool.h"
#include "support/zeloadtestpatch.h"
#include "support/zepatchbuilder.h"
#include "task/install/zetask_installpatch.h"
#include "zedefine.h"
#include "zetaskprocess.h"
#include "zetaskreport.h"
#include "zeutility.h"

#include <QScopeGuard>
#include <QSettings>
#include <QtTest>

#include <functional>

using namespace zemo;

namespace {

const QString backup_disk = QStringLiteral("/media/zeinstall");

QByteArray command(const QString &program, const QStringList &arguments, int *status)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(120000);
    *status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return process.readAllStandardOutput();
}

using Flow = QPair<bool, int>; // (rollback, flow)

// The engine over flows that only record their calls: each fails when its (rollback, flow)
// pair is listed, or stops the task when it is the interruption point; a listed changing flow
// says it changed the system, as a script that ran does.
class RecordingInstall : public ZeTask_InstallPatch
{
public:
    explicit RecordingInstall(const QSharedPointer<ZePatch> &patch)
        : ZeTask_InstallPatch(patch)
    {
        set_flow_pause(0);
        connect(this, &ZeTask_InstallPatch::flow_changed, this, [this](bool rb, ZeMetaType::InstallFlow flow) {
            current = qMakePair(rb, int(flow));
            announced << current;
            progress_at_announce << progress();
        }, Qt::DirectConnection);
    }

    QSet<Flow> failing;
    QSet<Flow> changing;
    Flow interrupt_at { false, -1 };
    std::function<void(RecordingInstall *)> on_flow;
    Flow current;
    QList<Flow> announced;
    QList<double> progress_at_announce;
    QList<Flow> called;

protected:
    bool step(QString &error, QString &suggestion)
    {
        called << current;
        if (changing.contains(current))
            note_system_change();
        if (on_flow)
            on_flow(this);
        if (current == interrupt_at) {
            quit();
            finish_if_interrupted();
            return false;
        }
        if (!failing.contains(current))
            return true;
        const QString what = QStringLiteral("%1 %2").arg(current.first ? "undo" : "do").arg(current.second);
        error = "failed " + what;
        suggestion = "mend " + what;
        return false;
    }
    bool skip_flow(QString &e, QString &s) override { return step(e, s); }
    bool deploy_engine_environment(QString &e, QString &s) override { return step(e, s); }
    bool probe_system_package_environment(QString &e, QString &s) override { return step(e, s); }
    bool unpack_package_data(QString &e, QString &s) override { return step(e, s); }
    bool remove_unpacked_package_data(QString &e, QString &s) override { return step(e, s); }
    bool execute_initialization_script(QString &e, QString &s) override { return step(e, s); }
    bool execute_os_backup(QString &e, QString &s) override { return step(e, s); }
    bool clean_os_backup(QString &e, QString &s) override { return step(e, s); }
    bool capture_package_snapshot(QString &e, QString &s) override { return step(e, s); }
    bool execute_pre_configuration_script(QString &e, QString &s) override { return step(e, s); }
    bool restore_os_backup(QString &e, QString &s) override { return step(e, s); }
    bool fit_dependency_compatibility(QString &e, QString &s) override { return step(e, s); }
    bool repackage_software_package_queue(QString &e, QString &s) override { return step(e, s); }
    bool execute_package_installation_process(QString &e, QString &s) override { return step(e, s); }
    bool execute_post_configuration_script(QString &e, QString &s) override { return step(e, s); }
    bool check_installation_result(QString &e, QString &s) override { return step(e, s); }
    bool commit_system_version(QString &e, QString &s) override { return step(e, s); }
    bool generate_report(QString &e, QString &s) override { return step(e, s); }
    bool withdraw_history_record(QString &e, QString &s) override { return step(e, s); }
    bool clean_up_fragmented_data(QString &e, QString &s) override { return step(e, s); }
};

// Runs one flow operation of the real task in the task's thread and keeps its outcome.
class FlowRunner : public ZeTask_InstallPatch
{
public:
    using Body = std::function<bool(FlowRunner *, QString &, QString &)>;
    using ZeTask_InstallPatch::ZeTask_InstallPatch;

    bool run_flow(const Body &flow)
    {
        m_body = flow;
        start();
        wait();
        return result;
    }

    bool result = false;
    QString error;
    QString suggestion;

    using ZeTask_InstallPatch::acquire_system_anchor;
    using ZeTask_InstallPatch::backup_base;
    using ZeTask_InstallPatch::cache_directory;
    using ZeTask_InstallPatch::capture_package_snapshot;
    using ZeTask_InstallPatch::clean_os_backup;
    using ZeTask_InstallPatch::clean_up_predecessor;
    using ZeTask_InstallPatch::clean_up_fragmented_data;
    using ZeTask_InstallPatch::commit_system_version;
    using ZeTask_InstallPatch::deploy_engine_environment;
    using ZeTask_InstallPatch::execute_initialization_script;
    using ZeTask_InstallPatch::execute_os_backup;
    using ZeTask_InstallPatch::execute_post_configuration_script;
    using ZeTask_InstallPatch::execute_pre_configuration_script;
    using ZeTask_InstallPatch::fit_dependency_compatibility;
    using ZeTask_InstallPatch::generate_report;
    using ZeTask_InstallPatch::probe_system_package_environment;
    using ZeTask_InstallPatch::remove_unpacked_package_data;
    using ZeTask_InstallPatch::restore_os_backup;
    using ZeTask_InstallPatch::unpack_package_data;

protected:
    void run() override
    {
        error = QStringLiteral("Unknown Error.");
        suggestion = QStringLiteral("No suggest.");
        result = m_body(this, error, suggestion);
        finish(result ? 0 : -1, result ? QString() : error, suggestion);
    }

private:
    Body m_body;
};

QStringList texts_at(const ZeTask &task, int level)
{
    QStringList texts;
    for (const ZeTaskLog &entry : task.logs()) {
        if (entry.level == level)
            texts << entry.text;
    }
    return texts;
}

QStringList all_texts(const ZeTask &task)
{
    QStringList texts;
    for (const ZeTaskLog &entry : task.logs())
        texts << entry.text;
    return texts;
}

QByteArray command_output(const QString &program, const QStringList &arguments)
{
    int status = 0;
    return command(program, arguments, &status);
}

QString read_file(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
}

}

Q_DECLARE_METATYPE(QList<Flow>)

// The installation task's engine and its non-package flows, as root in the throwaway root.
class TestZeTaskInstallPatchSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void engineUndoesEarlierFlowsLastFirst_data();
    void engineUndoesEarlierFlowsLastFirst();
    void engineGoesOnAfterAFailingUndo();
    void engineStopsOnQuitWithoutUndo();
    void undoThatLeavesAPackageHalfConfiguredIsNotAsBefore();
    void engineRefusesALockedPatch();
    void settersWhileRunning();

    void unpackFillsAFreshPrivateCache();
    void unpackFailures_data();
    void unpackFailures();
    void undoOfUnpackRemovesTheCache_data();
    void undoOfUnpackRemovesTheCache();

    void initializationScriptIsRunAsStored_data();
    void initializationScriptIsRunAsStored();
    void installationScriptsRunGlobalThenGroups();
    void installationScriptsStopAtTheFirstFailure();
    void unknownGroupFailsBeforeAnyScript();
    void scriptsSeeTheDebconfFrontEndAndTheirDirectory_data();
    void scriptsSeeTheDebconfFrontEndAndTheirDirectory();
    void quitKillsARunningScript();
    void packageTemplatesOverrideTheDefaultAnswers();

    void backupSwitchedOffSkipsAllThree();
    void extraOnlyBackupIsMadeRestoredAndCleaned();
    void backupUndoKeepsTheBackupOnlyAfterAFailedRestore_data();
    void backupUndoKeepsTheBackupOnlyAfterAFailedRestore();
    void failedBackupLeavesNothingBehind();
    void snapshotFillsThePackageList();

    void historyRecordFollowsThePatch_data();
    void historyRecordFollowsThePatch();
    void noHistoryRecordWhenThePatchAsksNone();
    void systemVersionChangesOnlyItsOwnKeys();
    void laterFailureWithdrawsTheHistoryRecord_data();
    void laterFailureWithdrawsTheHistoryRecord();

    void deployInstallsAnOlderOrBrokenEngine_data();
    void deployInstallsAnOlderOrBrokenEngine();
    void deployRefreshesOnlyTheCachesOfWrittenFiles_data();
    void deployRefreshesOnlyTheCachesOfWrittenFiles();
    void cleanUpRemovesCacheAndUnsupportedBackup();
    void cleanUpRemovesEarlierBackupsAndNothingElse();
    void cleanUpPurgesThePredecessor();

private:
    QSharedPointer<ZePatch> make_patch(const std::function<void(ZeProjectData &)> &edit = {}) const;
    QSharedPointer<ZePatch> build_patch(ZePatchBuilder &builder, const QString &name, bool barrier = false);

    QTemporaryDir m_dir;
    QScopedPointer<ZeBackupDisk> m_disk;
    QString m_hello;
    QString m_world;
};

void TestZeTaskInstallPatchSandbox::initTestCase()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QFAIL("writes /var/cache/zemo, /etc and /usr as root: run it through tests/sandbox.sh");
    qRegisterMetaType<ZeMetaType::InstallFlow>();
    qRegisterMetaType<ZeMetaType::InstallStep>();
    QVERIFY(m_dir.isValid());

    m_disk.reset(new ZeBackupDisk(backup_disk, m_dir.path()));
    QCOMPARE(m_disk->set_up(), QString());

    m_hello = ZePatchBuilder::make_deb(m_dir.filePath("debs"), "hello", "1.0-1", "all");
    m_world = ZePatchBuilder::make_deb(m_dir.filePath("debs"), "world", "2.0", "all", {"Source: planet"});
    QVERIFY(!m_hello.isEmpty());
    QVERIFY(!m_world.isEmpty());
}

void TestZeTaskInstallPatchSandbox::init()
{
    QFile::remove(ZeDefine::instance()->patchinfo_path());
    ZeHistory::instance()->update();
}

QSharedPointer<ZePatch> TestZeTaskInstallPatchSandbox::make_patch(const std::function<void(ZeProjectData &)> &edit) const
{
    QSharedPointer<ZePatch> patch(new ZePatch);
    patch->data().unlocked = true;
    patch->data().root_directory = m_dir.path();
    patch->data().full_part.name = "Demo";
    patch->data().full_part.backup_config.default_savepath = backup_disk + "/snapshots/";
    if (edit)
        edit(patch->data().full_part);
    return patch;
}

QSharedPointer<ZePatch> TestZeTaskInstallPatchSandbox::build_patch(ZePatchBuilder &builder, const QString &name, bool barrier)
{
    builder.set_barrier(barrier);
    const QString root = m_dir.filePath(name);
    QString error;
    if (!builder.build(root, &error)) {
        qWarning("%s", qPrintable(error));
        return {};
    }
    // Loaded as the installation always gets a patch: its archives verified on the way.
    return load_test_patch(root, builder.project().passwd);
}

void TestZeTaskInstallPatchSandbox::engineUndoesEarlierFlowsLastFirst_data()
{
    QTest::addColumn<int>("failed");
    QTest::addColumn<bool>("changing"); // the failing flow says it changed the system
    QTest::addColumn<int>("undoneFrom");
    QTest::addColumn<int>("code");
    QTest::newRow("first flow: nothing to undo") << 0 << false << -1 << -1;
    QTest::newRow("snapshot") << 5 << false << 4 << -6;
    QTest::newRow("pre-installation script that changed nothing") << 6 << false << 5 << -7;
    QTest::newRow("pre-installation script that changed the system") << 6 << true << 6 << -7;
    QTest::newRow("package installation") << 9 << false << 8 << -10;
    // Every flow after the package installation is taken as changing the system.
    QTest::newRow("clean-up") << 14 << false << 14 << -15;
    QTest::newRow("nothing fails") << -1 << false << -1 << 0;
}

void TestZeTaskInstallPatchSandbox::engineUndoesEarlierFlowsLastFirst()
{
    QFETCH(int, failed);
    QFETCH(bool, changing);
    QFETCH(int, undoneFrom);
    QFETCH(int, code);
    RecordingInstall task(make_patch());
    if (failed >= 0)
        task.failing << Flow(false, failed);
    if (changing)
        task.changing << Flow(false, failed);
    QSignalSpy steps(&task, &ZeTask_InstallPatch::step_changed);
    task.start();
    QVERIFY(task.wait(60000));

    QList<Flow> expected;
    const int last_done = failed < 0 ? 15 : failed;
    for (int flow = 0; flow <= last_done; ++flow)
        expected << Flow(false, flow);
    for (int flow = undoneFrom; flow >= 0; --flow)
        expected << Flow(true, flow);
    QCOMPARE(task.announced, expected);
    QCOMPARE(task.called, expected);
    QCOMPARE(steps.size(), expected.size());
    QCOMPARE(steps.at(failed < 0 ? 6 : 0).at(1).value<ZeMetaType::InstallStep>(),
             ZeDefine::instance()->install_step_of_flow(failed < 0 ? 6 : 0));
    QCOMPARE(task.code(), code);

    const QStringList info = texts_at(task, ZeMetaType::Info);
    if (failed < 0) {
        QVERIFY(task.message().isEmpty());
        QVERIFY(task.suggestion().isEmpty());
        QCOMPARE(task.progress(), 100.0);
        QVERIFY(info.contains("Installation of the patch has been completed."));
        return;
    }
    QCOMPARE(task.message(), QString("The patch install fails to be installed because: failed do %1").arg(failed));
    QCOMPARE(task.suggestion(), QString("mend do %1").arg(failed));
    QVERIFY(texts_at(task, ZeMetaType::Error).contains(QString("failed do %1").arg(failed)));
    QVERIFY(info.contains("An error occurred during installation and is being rolled back."));
    // Nothing changed unless the failed flow did, and then these flows restore nothing: the
    // closing line never claims the system is back.
    const QStringList closing = undoneFrom < failed
        ? texts_at(task, ZeMetaType::Info).filter("Nothing was changed: the installation stopped before it installed a package")
        : texts_at(task, ZeMetaType::Warning).filter("The packages and files changed by this installation were not restored from "
                                                     "its backup.");
    QVERIFY2(closing.size() == 1, qPrintable(all_texts(task).join('\n')));
    QVERIFY2(info.filter("rolled back to the state before installation").isEmpty(), qPrintable(info.join('\n')));
    QCOMPARE(task.system_as_before(), undoneFrom < failed);
    QCOMPARE(info.filter("Rollback: ").size(), undoneFrom + 1);
    if (undoneFrom >= 0) {
        QCOMPARE(info.filter("Rollback: ").first(), "Rollback: " + ZeDefine::instance()->install_flow_text(undoneFrom));
        // Every completed flow is worth 6.25; each undo of one takes its share back.
        QCOMPARE(task.progress_at_announce.at(failed + 1), failed * 6.25);
    }
    QCOMPARE(task.progress(), 0.0);
}

// However the undo went, its ending is what dpkg shows: a package it leaves half configured,
// which dpkg cannot configure either, is named against what dpkg held before, the system is not
// called as before, and the way out is the package's removal, not dpkg's finishing again.
void TestZeTaskInstallPatchSandbox::undoThatLeavesAPackageHalfConfiguredIsNotAsBefore()
{
    const QString marker = m_dir.filePath("stuck-fails");
    const QString deb = zefixture::build_deb(m_dir.filePath("stuck"), "zt-stuck", {{"opt/zt-stuck/", ""}},
                                             {{"postinst", "#!/bin/sh\n[ -e '" + marker.toUtf8() + "' ] && exit 1\nexit 0\n"}});
    QVERIFY(!deb.isEmpty());
    QVERIFY(QFile(marker).open(QIODevice::WriteOnly));
    const auto purge = qScopeGuard([&] {
        QFile::remove(marker);
        QProcess::execute("dpkg", {"--purge", "--force-all", "--", "zt-stuck"});
    });
    RecordingInstall task(make_patch());
    task.failing << Flow(false, ZeMetaType::IF_ExecutingPostConfigurationScript);
    task.on_flow = [&deb](RecordingInstall *install) {
        if (install->current == Flow(true, ZeMetaType::IF_ExecutingPreConfigurationScript))
            QProcess::execute("dpkg", {"--install", "--", deb});
    };
    task.start();
    QVERIFY(task.wait(300000));

    const QString notes = task.rollback_notes().join('\n');
    QVERIFY2(!task.system_as_before(), qPrintable(notes));
    QVERIFY2(!notes.contains("rolled back to the state before installation")
                 && notes.contains("zt-stuck (half-configured 1.0, was not installed)")
                 && notes.contains("Remove what the installation added: dpkg --purge zt-stuck") && !notes.contains("--configure -a"),
             qPrintable(notes));
}

void TestZeTaskInstallPatchSandbox::engineGoesOnAfterAFailingUndo()
{
    RecordingInstall task(make_patch());
    task.failing << Flow(false, 9) << Flow(true, 6) << Flow(true, 4);
    task.start();
    QVERIFY(task.wait(60000));
    QCOMPARE(task.called.last(), Flow(true, 0));
    QCOMPARE(task.called.size(), 10 + 9);
    QCOMPARE(task.code(), -10);
    QCOMPARE(task.message(), QString("The patch install fails to be installed because: failed do 9"));
    const QStringList errors = texts_at(task, ZeMetaType::Error);
    QVERIFY(errors.contains("The patch rollback fails to be installed because: failed undo 4"));
    QVERIFY(!texts_at(task, ZeMetaType::Info).filter("The system has been rolled back").size());
}

void TestZeTaskInstallPatchSandbox::engineStopsOnQuitWithoutUndo()
{
    // A security module's directory, so that the run really sets its no-sign marker.
    const QString marker = ZeDefine::instance()->nosign_marker_path();
    QVERIFY(QDir().mkpath(QFileInfo(marker).path()));
    RecordingInstall task(make_patch());
    task.interrupt_at = Flow(false, 7);
    bool marked_while_running = false;
    task.on_flow = [&](RecordingInstall *) { marked_while_running = QFileInfo::exists(marker); };
    task.start();
    QVERIFY(task.wait(60000));
    QCOMPARE(task.code(), -254);
    QCOMPARE(task.message(), ZeDefine::instance()->task_terminated_text());
    QVERIFY(task.suggestion().isEmpty());
    QCOMPARE(task.called.last(), Flow(false, 7));
    QVERIFY(texts_at(task, ZeMetaType::Info).contains("An error occurred during installation and is being rolled back."));
    // The security module's marker is taken away again on the way out.
    QVERIFY(marked_while_running);
    QVERIFY(!QFileInfo::exists(marker));
    QVERIFY(QDir(QFileInfo(QFileInfo(marker).path()).path()).removeRecursively());
}

void TestZeTaskInstallPatchSandbox::engineRefusesALockedPatch()
{
    QSharedPointer<ZePatch> patch = make_patch();
    patch->data().unlocked = false;
    RecordingInstall task(patch);
    task.start();
    QVERIFY(task.wait(60000));
    QCOMPARE(task.code(), -1);
    QVERIFY(task.called.isEmpty());
    QVERIFY(task.message().startsWith("The patch install fails to be installed because: "));
}

void TestZeTaskInstallPatchSandbox::settersWhileRunning()
{
    RecordingInstall task(make_patch());
    task.set_package_groups({"kept"});
    task.on_flow = [](RecordingInstall *self) {
        if (self->current != Flow(false, 3))
            return;
        self->set_package_groups({"changed"});
        self->set_backup_savepath("/media/disk");
        self->set_backup_enabled(false);
    };
    task.start();
    QVERIFY(task.wait(60000));
    QCOMPARE(task.code(), 0);
    QCOMPARE(task.package_groups(), QStringList { "kept" });
    QVERIFY(task.backup_savepath().isEmpty());
    QVERIFY(!task.backup_enabled());
}

void TestZeTaskInstallPatchSandbox::unpackFillsAFreshPrivateCache()
{
    ZePatchBuilder builder;
    QVERIFY(builder.add_package(m_hello));
    QVERIFY(builder.add_package(m_world));
    builder.add_config_file("settings.ini", "answer=42\n");
    const QSharedPointer<ZePatch> patch = build_patch(builder, "unpack", true);
    QVERIFY(patch);
    FlowRunner task(patch);
    const QString cache = task.cache_directory();
    QCOMPARE(cache, "/var/cache/zemo/cache/" + uuid_text(patch->uuid()));
    QVERIFY(QDir().mkpath(cache));
    QVERIFY(QFile(cache + "/stale").open(QIODevice::WriteOnly));

    QVERIFY2(task.run_flow(&FlowRunner::unpack_package_data), qPrintable(task.error));
    QVERIFY(!QFileInfo::exists(cache + "/stale"));
    QCOMPARE(QDir(cache).entryList(QDir::Files, QDir::Name), QStringList({QFileInfo(m_hello).fileName(), QFileInfo(m_world).fileName()}));
    QCOMPARE(read_file(cache + "/config/settings.ini"), QString("answer=42\n"));
    QCOMPARE(QFileInfo(cache).permissions() & 0x0077, QFileDevice::Permissions());
    QCOMPARE(QFileInfo("/var/cache/zemo/cache").permissions() & 0x0077, QFileDevice::Permissions());
    const QStringList info = texts_at(task, ZeMetaType::Info);
    QVERIFY(info.contains("Decoding the configuration file..."));
    QVERIFY(info.contains("Uncompressing: hello"));
    QVERIFY(info.contains("Uncompressing: planet"));
    // The archive password is never written anywhere.
    QVERIFY(!all_texts(task).join('\n').contains(builder.archive_password()));
}

void TestZeTaskInstallPatchSandbox::unpackFailures_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("barrier");
    QTest::newRow("wrong password, no configuration") << "password" << "Failed to decode patch metadata" << false;
    QTest::newRow("wrong password, configuration first") << "password" << "Patch profile decoding failure" << true;
    QTest::newRow("missing package archive") << "archive" << "Patch metadata file missing: hello" << false;
    QTest::newRow("package file absent from its archive") << "file" << "Patch metadata file missing: hello" << false;
    QTest::newRow("source name climbing out") << "source" << "Invalid source package name in the patch: ../hello" << false;
}

void TestZeTaskInstallPatchSandbox::unpackFailures()
{
    QFETCH(QString, fault);
    QFETCH(QString, error);
    QFETCH(bool, barrier);
    ZePatchBuilder builder;
    QVERIFY(builder.add_package(m_hello));
    if (barrier)
        builder.add_config_file("settings.ini", "x\n");
    const QSharedPointer<ZePatch> patch = build_patch(builder, "faulty-" + fault + (barrier ? "-barrier" : ""), barrier);
    QVERIFY(patch);
    ZeProjectData &project = patch->data().full_part;
    const QString md5 = project.map_md5sum_package.firstKey();
    if (fault == "password")
        project.passwd = "another key";
    else if (fault == "archive")
        QVERIFY(QFile::remove(patch->root_directory() + "/mimedata/hello.zedata"));
    else if (fault == "file")
        project.map_md5sum_package[md5].filename = "hello_1.0-2_all.deb";
    else if (fault == "source")
        project.map_md5sum_package[md5].source = "../hello";
    FlowRunner task(patch);
    QVERIFY(!task.run_flow(&FlowRunner::unpack_package_data));
    QCOMPARE(task.error, error);
    QVERIFY(!QFileInfo::exists("/var/cache/zemo/hello.deb"));
}

void TestZeTaskInstallPatchSandbox::undoOfUnpackRemovesTheCache_data()
{
    QTest::addColumn<bool>("clean_up");
    QTest::newRow("undo of the unpacking") << false;
    QTest::newRow("clean-up") << true;
}

void TestZeTaskInstallPatchSandbox::undoOfUnpackRemovesTheCache()
{
    QFETCH(bool, clean_up);
    FlowRunner task(make_patch());
    const FlowRunner::Body removal = clean_up ? FlowRunner::Body([](FlowRunner *self, QString &error, QString &suggestion) {
        return self->clean_up_predecessor(ZeAnchorData(), false, error, suggestion);
    })
                                              : FlowRunner::Body(&FlowRunner::remove_unpacked_package_data);
    const QString cache = task.cache_directory();
    QVERIFY(task.run_flow(removal));
    QVERIFY(QDir().mkpath(cache + "/deep"));
    QVERIFY(QFile(cache + "/deep/package.deb").open(QIODevice::WriteOnly));
    QVERIFY(QFile::link(cache + "/deep", cache + "/link"));
    // The cache goes without a program started for it.
    const QByteArray path = qgetenv("PATH");
    const auto restore_path = qScopeGuard([&path] { qputenv("PATH", path); });
    qputenv("PATH", QFile::encodeName(m_dir.filePath("no-programs")));
    QVERIFY(task.run_flow(removal));
    QVERIFY(!QFileInfo::exists(cache));
    QVERIFY(QFileInfo::exists(ZeDefine::instance()->cache_dir()));
}

void TestZeTaskInstallPatchSandbox::initializationScriptIsRunAsStored_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<QString>("logged");
    QTest::newRow("empty") << "" << true << "Empty content, skipped.";
    QTest::newRow("blanks are run, not trimmed") << " \n \n" << true << "";
    QTest::newRow("failing") << "echo starting; exit 3" << false << "starting";
}

void TestZeTaskInstallPatchSandbox::initializationScriptIsRunAsStored()
{
    QFETCH(QString, script);
    QFETCH(bool, passes);
    QFETCH(QString, logged);
    FlowRunner task(make_patch([&](ZeProjectData &project) { project.script_initialization_controller = script; }));
    const QString file = task.cache_directory() + "/initialization_controller.sh";
    QFile::remove(file);
    QVERIFY(QDir().mkpath(task.cache_directory()));
    QCOMPARE(task.run_flow(&FlowRunner::execute_initialization_script), passes);
    if (!logged.isEmpty())
        QVERIFY(texts_at(task, ZeMetaType::Info).contains(logged));
    QCOMPARE(QFileInfo::exists(file), !script.isEmpty());
    if (!script.isEmpty())
        QCOMPARE(QFileInfo(file).permissions(), QFileDevice::Permissions(0x7755));
    if (!passes) {
        QCOMPARE(task.error, QString("Initialization controller script returns an error."));
        QCOMPARE(task.suggestion, QString("There was a problem with the initialization controller script. Please try re-running the "
                                          "installer and if the problem persists, contact support."));
    }
}

void TestZeTaskInstallPatchSandbox::installationScriptsRunGlobalThenGroups()
{
    const QString trace = m_dir.filePath("trace");
    QFile::remove(trace);
    const QSharedPointer<ZePatch> patch = make_patch([&](ZeProjectData &project) {
        project.script_pre_installation = "echo global >> '" + trace + "'";
        project.script_post_installation = "echo post-global >> '" + trace + "'; echo complaint >&2";
        for (const QString &name : QStringList { "alpha", "beta", "gamma" }) {
            ZeGroupData group;
            group.name = name;
            group.script_pre_installation = name == "beta" ? "  \n " : "echo " + name + " >> '" + trace + "'";
            project.map_name_group.insert(name, group);
        }
    });
    FlowRunner task(patch);
    task.set_package_groups({"gamma", "beta", "alpha"});
    QVERIFY(QDir().mkpath(task.cache_directory()));
    QVERIFY2(task.run_flow(&FlowRunner::execute_pre_configuration_script), qPrintable(task.error));
    QCOMPARE(read_file(trace), QString("global\ngamma\nalpha\n"));
    const QStringList info = texts_at(task, ZeMetaType::Info);
    QVERIFY(info.contains("Prepare to execute the global pre-installation scripts..."));
    QVERIFY(info.contains("Prepare to execute the pre-installation scripts of module beta..."));
    QVERIFY(info.contains("Empty content, skipped."));

    // Standard error is an Error entry even when the script passes.
    QVERIFY2(task.run_flow(&FlowRunner::execute_post_configuration_script), qPrintable(task.error));
    QVERIFY(texts_at(task, ZeMetaType::Error).contains("complaint"));
    QVERIFY(texts_at(task, ZeMetaType::Info).contains("Prepare to execute the post-installation scripts of module gamma..."));
    QCOMPARE(read_file(trace), QString("global\ngamma\nalpha\npost-global\n"));
}

void TestZeTaskInstallPatchSandbox::installationScriptsStopAtTheFirstFailure()
{
    const QString trace = m_dir.filePath("trace-stop");
    QFile::remove(trace);
    const QSharedPointer<ZePatch> patch = make_patch([&](ZeProjectData &project) {
        project.script_post_installation = "exit 1";
        ZeGroupData group;
        group.name = "after";
        group.script_post_installation = "echo ran >> '" + trace + "'";
        project.map_name_group.insert(group.name, group);
    });
    FlowRunner task(patch);
    task.set_package_groups({"after"});
    QVERIFY(QDir().mkpath(task.cache_directory()));
    QVERIFY(!task.run_flow(&FlowRunner::execute_post_configuration_script));
    QCOMPARE(task.error, QString("The post-installation script returns an error."));
    QVERIFY(!QFileInfo::exists(trace));
}

void TestZeTaskInstallPatchSandbox::unknownGroupFailsBeforeAnyScript()
{
    const QString trace = m_dir.filePath("trace-unknown");
    QFile::remove(trace);
    FlowRunner task(make_patch([&](ZeProjectData &project) { project.script_pre_installation = "touch '" + trace + "'"; }));
    task.set_package_groups({"missing"});
    QVERIFY(QDir().mkpath(task.cache_directory()));
    QVERIFY(!task.run_flow(&FlowRunner::execute_pre_configuration_script));
    QCOMPARE(task.error, QString("Metadata missing, group not found: missing"));
    QVERIFY(!QFileInfo::exists(trace));
}

void TestZeTaskInstallPatchSandbox::scriptsSeeTheDebconfFrontEndAndTheirDirectory_data()
{
    QTest::addColumn<bool>("barrier");
    QTest::newRow("patch root") << false;
    QTest::newRow("patch cache") << true;
}

void TestZeTaskInstallPatchSandbox::scriptsSeeTheDebconfFrontEndAndTheirDirectory()
{
    QFETCH(bool, barrier);
    const QString out = m_dir.filePath("seen");
    QFile::remove(out);
    ZePackageData package;
    package.name = "kernel-bits";
    package.md5sum = "AA";
    ZeConfigTemplateData answer;
    answer.config = "linux-base/removing-running-kernel";
    answer.value = "true";
    package.config << answer;
    const QSharedPointer<ZePatch> patch = make_patch([&](ZeProjectData &project) {
        project.map_md5sum_package.insert(package.md5sum, package);
        project.script_initialization_controller = "#!/bin/false\npwd > '" + out + "'\necho \"$DEBCONF_PIPE $DEBIAN_FRONTEND $LC_ALL $BASH\" >> '"
                                                   + out + "'\n";
    });
    patch->data().free_part.barrier = barrier;
    FlowRunner task(patch);
    QVERIFY(QDir().mkpath(task.cache_directory()));
    QVERIFY2(task.run_flow(&FlowRunner::execute_initialization_script), qPrintable(task.error));
    const QString directory = barrier ? task.cache_directory() : m_dir.path();
    // The interpreter is named by its full path: a bash earlier on the search path has no say.
    QCOMPARE(read_file(out), QString("%1\n%2 passthrough %3 /bin/bash\n")
                                 .arg(directory, task.debconf_socket_path(), zemo::ZeTaskProcess::english_locale()));
}

void TestZeTaskInstallPatchSandbox::quitKillsARunningScript()
{
    FlowRunner task(make_patch([](ZeProjectData &project) { project.script_initialization_controller = "echo sleeping; sleep 60"; }));
    QVERIFY(QDir().mkpath(task.cache_directory()));
    connect(&task, &ZeTask::log_changed, &task, [&task](const ZeTaskLog &entry) {
        if (entry.text == "sleeping")
            task.quit();
    }, Qt::DirectConnection);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!task.run_flow(&FlowRunner::execute_initialization_script));
    QVERIFY(timer.elapsed() < 30000);
    QCOMPARE(task.code(), -254);
    QCOMPARE(task.message(), ZeDefine::instance()->task_terminated_text());
}

void TestZeTaskInstallPatchSandbox::packageTemplatesOverrideTheDefaultAnswers()
{
    const QString templates = m_dir.filePath("kernel.templates");
    QFile file(templates);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Template: linux-base/removing-running-kernel\nType: boolean\nDefault: true\nDescription: Abort kernel removal?\n\n"
               "Template: zetest/untouched\nType: boolean\nDefault: true\nDescription: Untouched\n");
    file.close();
    const QString out = m_dir.filePath("answers");
    const QString script = ". /usr/share/debconf/confmodule\n"
                           "db_x_loadtemplatefile '" + templates + "' zetest\n"
                           "for q in linux-base/removing-running-kernel zetest/untouched; do\n"
                           "  db_fset $q seen false; db_input critical $q || true\n"
                           "done\n"
                           "db_go\n"
                           "db_get linux-base/removing-running-kernel; echo \"$RET\" > '" + out + "'\n"
                           "db_get zetest/untouched; echo \"$RET\" >> '" + out + "'\n";
    const auto patch_with = [&](const QString &value) {
        return make_patch([&](ZeProjectData &project) {
            project.script_initialization_controller = script;
            if (value.isEmpty())
                return;
            ZePackageData package;
            package.name = "kernel-bits";
            package.md5sum = "BB";
            ZeConfigTemplateData answer;
            answer.config = "linux-base/removing-running-kernel";
            answer.value = value;
            package.config << answer;
            project.map_md5sum_package.insert(package.md5sum, package);
        });
    };

    FlowRunner defaults(patch_with(QString()));
    QVERIFY(QDir().mkpath(defaults.cache_directory()));
    QVERIFY2(defaults.run_flow(&FlowRunner::execute_initialization_script), qPrintable(all_texts(defaults).join('\n')));
    QCOMPARE(read_file(out), QString("false\ntrue\n"));

    FlowRunner overridden(patch_with("true"));
    QVERIFY(QDir().mkpath(overridden.cache_directory()));
    QVERIFY2(overridden.run_flow(&FlowRunner::execute_initialization_script), qPrintable(all_texts(overridden).join('\n')));
    QCOMPARE(read_file(out), QString("true\ntrue\n"));
}

void TestZeTaskInstallPatchSandbox::backupSwitchedOffSkipsAllThree()
{
    FlowRunner task(make_patch());
    task.set_backup_enabled(false);
    QVERIFY(task.run_flow(&FlowRunner::execute_os_backup));
    QVERIFY(texts_at(task, ZeMetaType::Info).contains("No need to backup system data"));
    QVERIFY(task.run_flow(&FlowRunner::restore_os_backup));
    QVERIFY(texts_at(task, ZeMetaType::Info).contains("No system data is backed up, skip the restore step."));
    QVERIFY(task.run_flow(&FlowRunner::clean_os_backup));
    QVERIFY(texts_at(task, ZeMetaType::Info).contains("No system data is backed up, skip the cleanup step."));
    QVERIFY(!QFileInfo::exists(task.backup_base()));
}

void TestZeTaskInstallPatchSandbox::extraOnlyBackupIsMadeRestoredAndCleaned()
{
    const QString guarded = "/opt/zemo-guarded";
    QVERIFY(QDir().mkpath(guarded));
    QFile file(guarded + "/settings.conf");
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("original\n");
    file.close();
    FlowRunner task(make_patch([&](ZeProjectData &project) {
        project.backup_config.strategy = ZeMetaType::BS_ExtraOnly;
        project.backup_config.extra_filepath.insert(guarded, true);
    }));
    QVERIFY2(task.run_flow(&FlowRunner::execute_os_backup), qPrintable(task.error));
    const QString base = task.backup_base();
    QCOMPARE(base, backup_disk + "/snapshots/" + task.uuid().toString(QUuid::WithBraces));
    QVERIFY(QFileInfo::exists(base + "/data" + guarded + "/settings.conf"));

    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("changed by the installation\n");
    file.close();
    QVERIFY2(task.run_flow(&FlowRunner::restore_os_backup), qPrintable(task.error));
    QCOMPARE(read_file(guarded + "/settings.conf"), QString("original\n"));

    QVERIFY(task.run_flow(&FlowRunner::clean_os_backup));
    QVERIFY(!QFileInfo::exists(base));
    QVERIFY(QFileInfo::exists(guarded + "/settings.conf"));
}

void TestZeTaskInstallPatchSandbox::backupUndoKeepsTheBackupOnlyAfterAFailedRestore_data()
{
    QTest::addColumn<bool>("restoreRuns");
    QTest::addColumn<bool>("restoreFails");
    QTest::addColumn<bool>("kept");
    // A failure at the snapshot or the pre-configuration script: nothing was restored.
    QTest::newRow("failure before any change") << false << false << false;
    QTest::newRow("restore succeeded") << true << false << false;
    // The backup is then the only way back left.
    QTest::newRow("restore failed") << true << true << true;
}

void TestZeTaskInstallPatchSandbox::backupUndoKeepsTheBackupOnlyAfterAFailedRestore()
{
    QFETCH(bool, restoreRuns);
    QFETCH(bool, restoreFails);
    QFETCH(bool, kept);
    const QString guarded = "/opt/zemo-undo";
    QVERIFY(QDir().mkpath(guarded));
    QVERIFY(QFile(guarded + "/settings.conf").open(QIODevice::WriteOnly));
    FlowRunner task(make_patch([&](ZeProjectData &project) {
        project.backup_config.strategy = ZeMetaType::BS_ExtraOnly;
        project.backup_config.extra_filepath.insert(guarded, true);
    }));
    QVERIFY2(task.run_flow(&FlowRunner::execute_os_backup), qPrintable(task.error));
    const QString base = task.backup_base();
    // A backup that lost a file is refused by the restore.
    if (restoreFails)
        QVERIFY(QFile::remove(base + "/data" + guarded + "/settings.conf"));
    if (restoreRuns)
        QCOMPARE(task.run_flow(&FlowRunner::restore_os_backup), !restoreFails);
    QVERIFY(task.run_flow(&FlowRunner::clean_os_backup));
    QCOMPARE(QFileInfo::exists(base + "/data" + guarded), kept);
    QVERIFY(QDir(guarded).removeRecursively());
    if (kept)
        QVERIFY(QDir(base).removeRecursively());
}

void TestZeTaskInstallPatchSandbox::failedBackupLeavesNothingBehind()
{
    const QString guarded = "/opt/zemo-partial";
    QVERIFY(QDir().mkpath(guarded));
    QVERIFY(QFile(guarded + "/settings.conf").open(QIODevice::WriteOnly));
    // The copy leaves files out, as it does when the backup disk fills up meanwhile.
    const QString tools = m_dir.filePath("partial-rsync");
    QVERIFY(QDir().mkpath(tools));
    QVERIFY(!write_fake_tool(tools, "rsync", "case \" $* \" in *\" -aAHXrn \"*) exec /usr/bin/rsync \"$@\";; esac\n"
                                             "/usr/bin/rsync \"$@\"\necho 'rsync: some file: No space left on device (28)' >&2\nexit 23")
                 .isEmpty());
    const QByteArray path = qgetenv("PATH");
    prepend_to_path(tools);
    FlowRunner task(make_patch([&](ZeProjectData &project) {
        project.backup_config.strategy = ZeMetaType::BS_ExtraOnly;
        project.backup_config.extra_filepath.insert(guarded, true);
    }));
    const bool made = task.run_flow(&FlowRunner::execute_os_backup);
    qputenv("PATH", path);
    QVERIFY(QDir(guarded).removeRecursively());
    QVERIFY(!made);
    QCOMPARE(task.error, QStringLiteral("The backup is incomplete: the backup location has run out of free space."));
    QVERIFY(!QFileInfo::exists(task.backup_base()));
    // With no backup made, the rollback has nothing to restore from.
    QVERIFY(task.run_flow(&FlowRunner::restore_os_backup));
    QVERIFY(texts_at(task, ZeMetaType::Info).contains("No system data is backed up, skip the restore step."));
}

void TestZeTaskInstallPatchSandbox::snapshotFillsThePackageList()
{
    // The flows look at nothing of the system but its packages: the result check, the probe and
    // the fitting read them from dpkg's database without starting a program.
    ZePatchBuilder builder;
    QVERIFY(builder.add_package(m_hello));
    builder.project().block_installation_on_unhealthy_environment = true;
    const QSharedPointer<ZePatch> patch = build_patch(builder, "snapshot");
    QVERIFY(patch);
    const QByteArray path = qgetenv("PATH");
    const auto restore_path = qScopeGuard([&path] { qputenv("PATH", path); });
    qputenv("PATH", QFile::encodeName(m_dir.filePath("no-programs")));

    FlowRunner task(patch);
    ZeAnchorData anchor;
    QVERIFY2(task.run_flow([&anchor](FlowRunner *self, QString &error, QString &suggestion) {
        return self->acquire_system_anchor(anchor, error, suggestion) && self->probe_system_package_environment(error, suggestion)
            && self->fit_dependency_compatibility(error, suggestion);
    }), qPrintable(task.error));
    QVERIFY(texts_at(task, ZeMetaType::Info).contains("Acquiring System Information"));
    QVERIFY(std::any_of(anchor.package_list.cbegin(), anchor.package_list.cend(),
                        [](const ZePackageData &package) { return package.name == "dpkg" && package.valid; }));
    QString report;
    task.report()->to_markdown(report);
    QVERIFY2(report.contains("| hello | hello | 1\\.0\\-1 | Install |"), qPrintable(report));
}

void TestZeTaskInstallPatchSandbox::historyRecordFollowsThePatch_data()
{
    QTest::addColumn<bool>("rollback");
    QTest::addColumn<bool>("backup_made");
    QTest::addColumn<bool>("custom");
    QTest::addColumn<bool>("view_report");
    QTest::addColumn<QString>("backup_value"); // "tree", "image", "#" or ""
    QTest::newRow("rollback, backup made") << true << true << false << true << "tree";
    QTest::newRow("rollback, no backup") << true << false << false << true << "#";
    QTest::newRow("rollback, custom image") << true << true << true << false << "image";
    QTest::newRow("no rollback support") << false << true << false << true << "";
}

void TestZeTaskInstallPatchSandbox::historyRecordFollowsThePatch()
{
    QFETCH(bool, rollback);
    QFETCH(bool, backup_made);
    QFETCH(bool, custom);
    QFETCH(bool, view_report);
    QFETCH(QString, backup_value);
    const QSharedPointer<ZePatch> patch = make_patch([&](ZeProjectData &project) {
        project.name = "Kernel fix";
        project.version = "5.10.2";
        project.whatsnew = "Closes a hole.";
        project.datetime = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 89));
        project.rollback_support = rollback;
        project.allow_user_to_view_report = view_report;
    });
    patch->data().free_part.as = ZeMetaType::BAT_FeatureExtensionPacks;
    patch->data().free_part.type = ZeMetaType::BTT_Debian822ComponentSet;
    FlowRunner task(patch);
    if (custom)
        task.set_backup_savepath(m_dir.filePath("media"));
    const QString tree = task.backup_base() + "/data/";
    if (backup_made) {
        QVERIFY(QDir().mkpath(custom ? m_dir.filePath("media") : tree));
        if (custom)
            QVERIFY(QFile(task.backup_savepath()).open(QIODevice::WriteOnly));
    }
    QVERIFY2(task.run_flow(&FlowRunner::generate_report), qPrintable(task.error));

    ZeHistory::instance()->update();
    const ZeHistoryMimeData units = ZeHistory::instance()->units();
    QCOMPARE(units.size(), 1);
    const QMap<QString, QString> values = units.first().values;
    QCOMPARE(units.first().action, ZeMetaType::HAT_InstallByZemo);
    QCOMPARE(values.value("name"), QString("Kernel fix"));
    QCOMPARE(values.value("version"), QString("5.10.2"));
    QCOMPARE(values.value("uuid"), uuid_text(patch->uuid()));
    QCOMPARE(values.value("type"), QString("BAT_FeatureExtensionPacks"));
    QCOMPARE(values.value("format"), QString("BTT_Debian822ComponentSet"));
    QCOMPARE(values.value("size"), QString("0.00KB"));
    QCOMPARE(values.value("publishdatetime"), QString("2026-03-04 05:06:07.089"));
    QCOMPARE(values.value("whatsnew"), QString("Closes a hole."));
    QCOMPARE(values.value("installdatetime"), task.start_datetime().toString("yyyy-MM-dd hh:mm:ss.zzz"));
    const QString expected_backup = backup_value == "tree" ? tree : backup_value == "image" ? task.backup_savepath() : backup_value;
    QCOMPARE(values.value("backupsavepath"), expected_backup);
    QCOMPARE(values.value("reportsavepath"),
             view_report ? "/var/cache/zemo/report/" + uuid_text(patch->uuid()) + "_"
                               + task.start_datetime().toString("yyyyMMddhhmmsszzz") + ".html"
                         : QString("#"));
    QCOMPARE(task.report_file_path().section('/', 0, 4), QString("/var/cache/zemo/report"));
}

void TestZeTaskInstallPatchSandbox::noHistoryRecordWhenThePatchAsksNone()
{
    FlowRunner task(make_patch([](ZeProjectData &project) { project.generate_patchinfo_content = false; }));
    QVERIFY(task.run_flow(&FlowRunner::generate_report));
    QVERIFY(!QFileInfo::exists(ZeDefine::instance()->patchinfo_path()));
}

void TestZeTaskInstallPatchSandbox::systemVersionChangesOnlyItsOwnKeys()
{
    const QString path = ZeDefine::instance()->system_version_conf_path();
    const QByteArray before = "; maintained by the vendor\n[VENDOR]\nname=Dravi Linux, édition \"pro\"; x\n\n"
                              "[SYSTEM]\n# build of the base system\nbuild = 1\ncodename=飞 ; 鸟\n\n[OTHER]\nbuild=keep\n";
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(before);
    file.close();

    FlowRunner unchanged(make_patch());
    QVERIFY(unchanged.run_flow(&FlowRunner::commit_system_version));
    QCOMPARE(read_file(path).toUtf8(), before);

    FlowRunner task(make_patch([](ZeProjectData &project) {
        project.sys_target_version.insert("build", "2");
        project.sys_target_version.insert("release", "2026.12 «winter»");
    }));
    QVERIFY(task.run_flow(&FlowRunner::commit_system_version));
    // Written as QSettings writes it, the value reads back through QSettings as it was given.
    QCOMPARE(QSettings(path, QSettings::IniFormat).value("SYSTEM/release").toString(), QString("2026.12 «winter»"));
    QCOMPARE(read_file(path).toUtf8(),
             QByteArray("; maintained by the vendor\n[VENDOR]\nname=Dravi Linux, édition \"pro\"; x\n\n"
                        "[SYSTEM]\n# build of the base system\nbuild=2\ncodename=飞 ; 鸟\nrelease=2026.12 \\xabwinter\\xbb\n\n"
                        "[OTHER]\nbuild=keep\n"));

    // A version file that cannot be written costs the installation a warning, nothing more.
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkpath(path));
    FlowRunner blocked(make_patch([](ZeProjectData &project) { project.sys_target_version.insert("build", "3"); }));
    QVERIFY(blocked.run_flow(&FlowRunner::commit_system_version));
    QVERIFY(!texts_at(blocked, ZeMetaType::Warning).filter(path).isEmpty());
    QVERIFY(QDir(path).removeRecursively());
}

void TestZeTaskInstallPatchSandbox::laterFailureWithdrawsTheHistoryRecord_data()
{
    QTest::addColumn<int>("failed");
    QTest::newRow("clean-up fails") << int(ZeMetaType::IF_CleaningUpFragmentedData);
    QTest::newRow("nothing fails") << -1;
}

void TestZeTaskInstallPatchSandbox::laterFailureWithdrawsTheHistoryRecord()
{
    QFETCH(int, failed);
    // The engine over recording flows, but with the real history record and its withdrawal.
    class HistoryInstall : public RecordingInstall
    {
    public:
        using RecordingInstall::RecordingInstall;

    protected:
        bool generate_report(QString &e, QString &s) override { return ZeTask_InstallPatch::generate_report(e, s) && step(e, s); }
        bool withdraw_history_record(QString &e, QString &s) override
        {
            return step(e, s) && ZeTask_InstallPatch::withdraw_history_record(e, s);
        }
    };
    const QSharedPointer<ZePatch> patch = make_patch();
    QVERIFY(QFile(ZeDefine::instance()->patchinfo_path()).open(QIODevice::WriteOnly));
    QVERIFY(ZeHistory::instance()->commit(ZeHistoryUnitData{ZeMetaType::HAT_InstallByZemo, {{"name", "Earlier"}, {"uuid", "other"}}}));
    HistoryInstall task(patch);
    if (failed >= 0)
        task.failing << Flow(false, failed);
    task.start();
    QVERIFY(task.wait(60000));

    ZeHistory::instance()->update();
    QStringList uuids;
    for (const ZeHistoryUnitData &unit : ZeHistory::instance()->units())
        uuids << unit.values.value("uuid");
    const QStringList expected = failed < 0 ? QStringList{"other", uuid_text(patch->uuid())} : QStringList{"other"};
    QCOMPARE(uuids, expected);
}

void TestZeTaskInstallPatchSandbox::deployInstallsAnOlderOrBrokenEngine_data()
{
    QTest::addColumn<QString>("probe");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<QString>("logged");
    QTest::newRow("newer engine stays") << "echo 999.0" << false << "Current Version: %1 | Local version: 999.0";
    QTest::newRow("same engine stays") << "echo %1" << false << "Current Version: %1 | Local version: %1";
    QTest::newRow("older engine replaced") << "echo 0.0.1" << true << "Current Version: %1 | Local version: 0.0.1";
    QTest::newRow("broken engine replaced") << "echo damaged >&2; exit 4" << true << "Loss or corruption of the local engine.";
    QTest::newRow("missing engine installed") << "" << true << "Loss or corruption of the local engine.";
}

void TestZeTaskInstallPatchSandbox::deployInstallsAnOlderOrBrokenEngine()
{
    QFETCH(QString, probe);
    QFETCH(bool, replaced);
    QFETCH(QString, logged);
    const ZeDefine *define = ZeDefine::instance();
    const QString version = define->app_version();
    const QString engine = define->app_binary_path();
    const QStringList files = {define->app_icon_path(), define->desktop_file_path(), define->installer_desktop_file_path(),
                               define->pp_mime_file_path(), define->pprom_mime_file_path()};
    for (const QString &path : files)
        QFile::remove(path);
    QFile::remove(engine);
    const QByteArray fake = "#!/bin/sh\n" + QString(probe).replace("%1", version).toUtf8() + "\n";
    if (!probe.isEmpty()) {
        QFile script(engine);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(fake);
        script.close();
        QVERIFY(script.setPermissions(QFileDevice::Permissions(0x7755)));
        // A present file is left alone unless the engine is replaced.
        QFile desktop(define->desktop_file_path());
        QVERIFY(desktop.open(QIODevice::WriteOnly));
        desktop.write("kept");
    }

    FlowRunner task(make_patch());
    QVERIFY2(task.run_flow(&FlowRunner::deploy_engine_environment), qPrintable(task.error));
    QVERIFY(texts_at(task, ZeMetaType::Info).contains(logged.replace("%1", version)));
    const QByteArray installed = read_file(engine).toUtf8();
    QCOMPARE(installed == fake, !replaced);
    if (replaced)
        QCOMPARE(QFileInfo(engine).size(), QFileInfo(QCoreApplication::applicationFilePath()).size());
    for (const QString &path : files)
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    QCOMPARE(read_file(define->desktop_file_path()) == "kept", !replaced && !probe.isEmpty());
    QCOMPARE(read_file(define->installer_desktop_file_path()), define->installer_desktop_entry_content());
    QVERIFY(texts_at(task, ZeMetaType::Info).contains("Refreshing icon caches..."));
}

void TestZeTaskInstallPatchSandbox::deployRefreshesOnlyTheCachesOfWrittenFiles_data()
{
    QTest::addColumn<QString>("missing"); // the deployed file that is missing beforehand
    QTest::addColumn<QString>("outdated"); // the cache older than the files it lists beforehand
    QTest::addColumn<QStringList>("refreshed");
    const ZeDefine *define = ZeDefine::instance();
    QTest::newRow("everything in place") << QString() << QString() << QStringList();
    QTest::newRow("icon missing") << define->app_icon_path() << QString() << QStringList{"update-icon-caches"};
    QTest::newRow("desktop entry missing") << define->installer_desktop_file_path() << QString()
                                           << QStringList{"update-desktop-database"};
    QTest::newRow("MIME definition missing") << define->pprom_mime_file_path() << QString() << QStringList{"update-mime-database"};
    // A run killed after writing a file and before rebuilding its cache.
    QTest::newRow("MIME cache not rebuilt") << QString() << define->mime_dir() + "mime.cache" << QStringList{"update-mime-database"};
    QTest::newRow("icon cache not rebuilt") << QString() << define->icon_theme_dir() + "icon-theme.cache"
                                            << QStringList{"update-icon-caches"};
}

void TestZeTaskInstallPatchSandbox::deployRefreshesOnlyTheCachesOfWrittenFiles()
{
    QFETCH(QString, missing);
    QFETCH(QString, outdated);
    QFETCH(QStringList, refreshed);
    const ZeDefine *define = ZeDefine::instance();
    // The same engine is installed and its files are in place, but for the missing one.
    QFile engine(define->app_binary_path());
    QVERIFY(engine.open(QIODevice::WriteOnly));
    engine.write("#!/bin/sh\necho " + define->app_version().toUtf8() + "\n");
    engine.close();
    QVERIFY(engine.setPermissions(QFileDevice::Permissions(0x7755)));
    for (const QString &path : {define->app_icon_path(), define->desktop_file_path(), define->installer_desktop_file_path(),
                                define->pp_mime_file_path(), define->pprom_mime_file_path()}) {
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(path == missing ? (!file.exists() || file.remove()) : file.open(QIODevice::WriteOnly));
        QVERIFY(path == missing || file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    }
    // Each cache rebuilt after its files were written, but the outdated one.
    for (const QString &cache : {define->mime_dir() + "mime.cache", define->applications_dir() + "mimeinfo.cache",
                                 define->icon_theme_dir() + "icon-theme.cache"}) {
        QFile file(cache);
        QVERIFY(file.open(QIODevice::Append));
        const QDateTime time = QDateTime::currentDateTime().addSecs(cache == outdated ? -120 : 0);
        QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
    }
    const QString tools = m_dir.filePath("refresh-tools");
    const QString calls = m_dir.filePath("refresh-calls");
    QFile::remove(calls);
    const QString saved_path = qEnvironmentVariable("PATH");
    const auto restore_path = qScopeGuard([&saved_path] { qputenv("PATH", saved_path.toLocal8Bit()); });
    QVERIFY(QDir().mkpath(tools));
    for (const QString &tool : QStringList{"update-mime-database", "update-desktop-database", "update-icon-caches"})
        QVERIFY(!write_fake_tool(tools, tool, "echo " + tool + " >> '" + calls + "'").isEmpty());
    prepend_to_path(tools);

    FlowRunner task(make_patch());
    QVERIFY2(task.run_flow(&FlowRunner::deploy_engine_environment), qPrintable(task.error));
    QCOMPARE(read_lines(calls), refreshed);
    QCOMPARE(texts_at(task, ZeMetaType::Info).filter("Refreshing").size(), refreshed.size());
    if (!missing.isEmpty())
        QVERIFY(QFileInfo::exists(missing));
}

void TestZeTaskInstallPatchSandbox::cleanUpRemovesCacheAndUnsupportedBackup()
{
    const QString guarded = "/opt/zemo-cleanup";
    QVERIFY(QDir().mkpath(guarded));
    QVERIFY(QFile(guarded + "/file").open(QIODevice::WriteOnly));
    FlowRunner task(make_patch([&](ZeProjectData &project) {
        project.rollback_support = false;
        project.backup_config.strategy = ZeMetaType::BS_ExtraOnly;
        project.backup_config.extra_filepath.insert(guarded, true);
    }));
    QVERIFY2(task.run_flow(&FlowRunner::execute_os_backup), qPrintable(task.error));
    QVERIFY(QFileInfo::exists(task.backup_base() + "/data" + guarded + "/file"));
    QVERIFY(QDir().mkpath(task.cache_directory() + "/sub"));

    QVERIFY2(task.run_flow(&FlowRunner::clean_up_fragmented_data), qPrintable(task.error));
    QVERIFY(!QFileInfo::exists(task.cache_directory()));
    QVERIFY(!QFileInfo::exists(task.backup_base()));
    QVERIFY(QFileInfo::exists(guarded + "/file"));
    QVERIFY(texts_at(task, ZeMetaType::Info).contains("Cleaning up old backup nodes..."));
}

void TestZeTaskInstallPatchSandbox::cleanUpRemovesEarlierBackupsAndNothingElse()
{
    // An earlier installation's backup of a path the present patch knows nothing of.
    const QString earlier_path = "/opt/zemo-earlier";
    QVERIFY(QDir().mkpath(earlier_path));
    QVERIFY(QFile(earlier_path + "/file").open(QIODevice::WriteOnly));
    FlowRunner earlier(make_patch([&](ZeProjectData &project) {
        project.backup_config.strategy = ZeMetaType::BS_ExtraOnly;
        project.backup_config.extra_filepath.insert(earlier_path, true);
    }));
    QVERIFY2(earlier.run_flow(&FlowRunner::execute_os_backup), qPrintable(earlier.error));
    const QString earlier_backup = earlier.backup_base() + "/data/";
    QVERIFY(QFileInfo::exists(earlier_backup + earlier_path + "/file"));
    // Directories that some record names but that are no backups of this program.
    const QString not_a_backup = "/srv/zemo-not-a-backup";
    QVERIFY(QDir().mkpath(not_a_backup + "/etc"));
    QVERIFY(QFile(not_a_backup + "/notes.txt").open(QIODevice::WriteOnly));
    ZeHistory *history = ZeHistory::instance();
    QVERIFY(QFile(ZeDefine::instance()->patchinfo_path()).open(QIODevice::WriteOnly));
    for (const QString &path : {earlier_backup, not_a_backup, QString("/etc"), QString("/opt/zemo-earlier")})
        QVERIFY(history->commit(ZeHistoryUnitData{ZeMetaType::HAT_InstallByZemo, {{"uuid", "earlier"}, {"backupsavepath", path}}}));
    const QString before_etc = QString::fromUtf8(command_output("find", {"/etc", "/opt", "-xdev"}));

    // An earlier installation of the present patch itself: same uuid, earlier time. Its backup
    // goes; the present installation's own stays.
    const auto same_patch = [&](ZeProjectData &project) {
        project.uuid = QUuid("{5a3e0c9e-2f4b-4f61-9a57-0d3c1b2a4e6f}");
        project.backup_config.strategy = ZeMetaType::BS_ExtraOnly;
        project.backup_config.extra_filepath.insert(earlier_path, true);
    };
    FlowRunner again(make_patch(same_patch));
    QVERIFY2(again.run_flow(&FlowRunner::execute_os_backup), qPrintable(again.error));
    const QString again_backup = again.backup_base() + "/data/";
    QVERIFY(history->commit(ZeHistoryUnitData{ZeMetaType::HAT_InstallByZemo,
                                              {{"uuid", "5a3e0c9e-2f4b-4f61-9a57-0d3c1b2a4e6f"},
                                               {"installdatetime", "2020-01-01 00:00:00.000"},
                                               {"backupsavepath", again_backup}}}));

    FlowRunner task(make_patch(same_patch));
    QVERIFY2(task.run_flow([](FlowRunner *self, QString &error, QString &suggestion) {
        if (!self->execute_os_backup(error, suggestion))
            return false;
        const QString own = self->backup_base() + "/data/";
        const QString time = self->start_datetime().toString(ZeDefine::instance()->history_time_format());
        ZeHistory::instance()->commit(ZeHistoryUnitData{ZeMetaType::HAT_InstallByZemo,
                                                        {{"uuid", "5a3e0c9e-2f4b-4f61-9a57-0d3c1b2a4e6f"},
                                                         {"installdatetime", time},
                                                         {"backupsavepath", own}}});
        return self->clean_up_fragmented_data(error, suggestion);
    }), qPrintable(task.error));
    QVERIFY(!QFileInfo::exists(earlier.backup_base()));
    QVERIFY(!QFileInfo::exists(again.backup_base()));
    QVERIFY(QFileInfo::exists(task.backup_base() + "/data" + earlier_path + "/file"));
    QVERIFY(QFileInfo::exists(not_a_backup + "/notes.txt"));
    QCOMPARE(QString::fromUtf8(command_output("find", {"/etc", "/opt", "-xdev"})), before_etc);
    QVERIFY(QDir(not_a_backup).removeRecursively());
}

void TestZeTaskInstallPatchSandbox::cleanUpPurgesThePredecessor()
{
    const QString predecessor = ZePatchBuilder::make_deb(m_dir.filePath("debs"), "zaredaver", "3.0", "all");
    int status = 0;
    command("dpkg", {"--install", "--", predecessor}, &status);
    QCOMPARE(status, 0);
    QVERIFY(QDir().mkpath("/usr/share/zaredaver/nodes"));
    QVERIFY(QFile("/usr/share/zaredaver/nodes/node").open(QIODevice::WriteOnly));
    const QString before = QString::fromUtf8(command_output("dpkg-query", {"-W", "-f=${Package} ${db:Status-Abbrev}\n"}));

    FlowRunner task(make_patch());
    QVERIFY2(task.run_flow([](FlowRunner *self, QString &error, QString &suggestion) {
        ZeAnchorData after;
        return self->acquire_system_anchor(after, error, suggestion) && self->clean_up_predecessor(after, false, error, suggestion);
    }), qPrintable(task.error));
    QVERIFY(!QFileInfo::exists("/usr/share/zaredaver"));
    QVERIFY(QFileInfo::exists("/usr/share/doc"));
    QString expected = before;
    expected.remove("zaredaver ii \n");
    QCOMPARE(QString::fromUtf8(command_output("dpkg-query", {"-W", "-f=${Package} ${db:Status-Abbrev}\n"})), expected);
}

QTEST_GUILESS_MAIN(TestZeTaskInstallPatchSandbox)
#include "tst_zetask_installpatch_sandbox.moc"
