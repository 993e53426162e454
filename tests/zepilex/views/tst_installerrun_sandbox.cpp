#include "views/installer.h"
#include "views/installer_p.h"

#include "controls/messagebox.h"
#include "controls/flatbutton.h"
#include "controls/modularviewunit.h"
#include "controls/radiobutton.h"
#include "controls/raisedbutton.h"
#include "support/zefaketool.h"
#include "support/zemodalscript.h"
#include "support/zepatchbuilder.h"
#include "support/zewholeoutput.h"
#include "task/zetask_installpatch.h"
#include "zedefine.h"
#include "zepatch.h"
#include "zepilex.h"
#include "zeruntime.h"

#include <QClipboard>
#include <QLabel>
#include <QProcess>
#include <QStackedWidget>
#include <QTextEdit>
#include <QtTest>

using zemo::ZeMetaType;

namespace {

const QString patch_uuid = QStringLiteral("2c3d4e5f-6071-4b8c-9d0e-1f2a3b4c5d6e");

QString package_status(const QString &name)
{
    QProcess process;
    process.start("dpkg-query", { "-W", "-f=${Status}", name });
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

}

// The installation run from the wizard: the lock and the confirmation, a real patch installed
// by the real task with the real dpkg in the throwaway root, the installing page following it,
// the finish page, the report and the reboot offer.
class TestInstallerRunSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void refusedOrDeclinedStartsNothing_data();
    void refusedOrDeclinedStartsNothing();
    void installsAndWritesTheReportOnce();
    void failedRunOffersRetryAndReboot();
    void rebootNowRunsReboot();
    void logLinesReachTheDetailLineAndTheLogView();
    void stepChangesMarkTheTiles_data();
    void stepChangesMarkTheTiles();

private:
    QString build_patch(const QString &name, const std::function<void(ZeProjectData &)> &edit);
    void load(const QString &root);
    // Starts the installation and waits for the finish page; the script answers the
    // confirmation and whatever follows.
    bool run_to_finish();

    QTemporaryDir m_dir;
    QString m_hello;
    QString m_reboot_marker;
    Installer *m_view = nullptr;
};

void TestInstallerRunSandbox::initTestCase()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QFAIL("installs packages as root: run it through tests/sandbox.sh");
    QVERIFY(m_dir.isValid());
    m_hello = ZePatchBuilder::make_deb(m_dir.filePath("debs"), "zemo-wizard", "1.0-1", "all");
    QVERIFY(!m_hello.isEmpty());
    const QString tools = m_dir.filePath("tools");
    QVERIFY(QDir().mkpath(tools));
    m_reboot_marker = m_dir.filePath("rebooted");
    QVERIFY(!write_fake_tool(tools, "reboot", "echo \"$#\" >> '" + m_reboot_marker + "'\n").isEmpty());
    prepend_to_path(tools);
    // Neither PKEXEC_UID nor SUDO_USER: no desktop user to open a viewer for.
    qunsetenv("PKEXEC_UID");
    qunsetenv("SUDO_USER");
    m_view = Installer::instance();
    m_view->set_skip_checks(true, true, true);
}

void TestInstallerRunSandbox::init()
{
    QFile::remove("/etc/.patchinfo");
    QFile::remove(m_reboot_marker);
    QProcess::execute("dpkg", { "--purge", "--", "zemo-wizard" });
    QDir(zemo::ZeDefine::instance()->report_dir()).removeRecursively();
}

QString TestInstallerRunSandbox::build_patch(const QString &name, const std::function<void(ZeProjectData &)> &edit)
{
    ZePatchBuilder builder;
    builder.project().name = "Wizard run";
    builder.project().uuid = QUuid(patch_uuid);
    builder.project().arch = ZeMetaType::AT_Any;
    builder.project().need_os_backup = false;
    builder.project().need_os_reboot = false;
    builder.project().allow_multiple_installations = true;
    builder.project().allow_user_to_view_report = true;
    if (!builder.add_package(m_hello))
        return QString();
    if (edit)
        edit(builder.project());
    const QString root = m_dir.filePath(name);
    QString error;
    if (!builder.build(root, &error))
        qWarning("%s", qPrintable(error));
    return root;
}

void TestInstallerRunSandbox::load(const QString &root)
{
    QVERIFY(!root.isEmpty());
    QVERIFY(Installer::load_patch(root));
    m_view->page_stack->setCurrentWidget(m_view->page_ready);
}

bool TestInstallerRunSandbox::run_to_finish()
{
    m_view->start_installation();
    if (m_view->page_stack->currentWidget() != m_view->page_installing || !m_view->d->install_task)
        return false;
    (void)QTest::qWaitFor([this] { return m_view->page_stack->currentWidget() == m_view->page_finish; }, 300000);
    return m_view->page_stack->currentWidget() == m_view->page_finish;
}

void TestInstallerRunSandbox::refusedOrDeclinedStartsNothing_data()
{
    QTest::addColumn<bool>("held_elsewhere");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("message");
    QTest::newRow("lock held") << true << 0 << "Detection of other processes performing system update installation actions";
    QTest::newRow("back") << false << 0 << "Important Reminder";
    QTest::newRow("close request") << false << int(MessageBox::closed_result) << "Important Reminder";
}

void TestInstallerRunSandbox::refusedOrDeclinedStartsNothing()
{
    QFETCH(bool, held_elsewhere);
    QFETCH(int, answer);
    QFETCH(QString, message);
    load(build_patch("declined", nullptr));
    zemo::ZeRuntime *runtime = zemo::ZeRuntime::instance();
    if (held_elsewhere)
        QVERIFY(runtime->acquire_single_instance());

    QList<SeenBox> seen;
    ModalScript script;
    script.answer_box(answer, &seen);
    m_view->start_installation();
    QCOMPARE(messages_of(seen), QStringList { message });
    QVERIFY(!m_view->d->install_task);
    QCOMPARE(m_view->page_stack->currentWidget(), m_view->page_ready);
    if (held_elsewhere)
        runtime->release_single_instance();
    // The lock is free again for the next installer.
    QVERIFY(runtime->acquire_single_instance());
    runtime->release_single_instance();
}

void TestInstallerRunSandbox::installsAndWritesTheReportOnce()
{
    load(build_patch("installs", nullptr));
    m_view->default_backup_radio->setChecked(true);
    {
        QList<SeenBox> seen;
        ModalScript script;
        script.answer_box(1, &seen); // "Start Installation"
        QVERIFY(run_to_finish());
        QCOMPARE(messages_of(seen), QStringList { "Important Reminder" });
    }

    zemo::ZeTask_InstallPatch *task = m_view->d->install_task.data();
    ZE_VERIFY_OUTPUT(task->code() == 0, task_output(task));
    QCOMPARE(task->backup_savepath(), QString());
    QVERIFY(task->backup_enabled());
    QCOMPARE(package_status("zemo-wizard"), QString("install ok installed"));
    QCOMPARE(m_view->finish_title_label->text(), QString("Installation Completed"));
    QVERIFY(m_view->home_button->isVisibleTo(m_view));
    QVERIFY(!m_view->retry_button->isVisibleTo(m_view));
    QVERIFY(ZePilex::instance()->is_close_button_visible());
    QVERIFY(zemo::ZeRuntime::instance()->acquire_single_instance());
    zemo::ZeRuntime::instance()->release_single_instance();

    const QString name = patch_uuid + "_" + task->start_datetime().toString("yyyyMMddhhmmsszzz") + ".html";
    const QString report = zemo::ZeDefine::instance()->report_dir() + "/" + name;
    QCOMPARE(QDir(zemo::ZeDefine::instance()->report_dir()).entryList(QDir::Files), QStringList { name });

    // "View Report" opens the written report without writing it again; without a desktop user
    // to open it for, the path can be copied.
    QFile file(report);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("kept");
    file.close();
    QList<SeenBox> viewing;
    ModalScript script;
    script.answer_box(1, &viewing).answer_box(0, &viewing); // "Copy File Path", then "OK"
    m_view->export_report(true);
    QCOMPARE(messages_of(viewing), QStringList({ "Tip", "Successful" }));
    // The reason is told as it is: a viewer is there, but nobody to run it for.
    QCOMPARE(viewing.first().submessage,
             QString("The program was started by the administrator without a desktop user, and no viewer is ever run with "
                     "administrator rights, you can check this file yourself."));
    QCOMPARE(QGuiApplication::clipboard()->text(), report);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("kept"));
}

void TestInstallerRunSandbox::failedRunOffersRetryAndReboot()
{
    load(build_patch("fails", [](ZeProjectData &project) {
        project.need_os_reboot = true;
        project.script_post_installation = "exit 1";
    }));
    m_view->no_backup_radio->setChecked(true);
    QList<SeenBox> seen;
    ModalScript script;
    script.answer_box(1, &seen).answer_box(MessageBox::closed_result, &seen);
    QVERIFY(run_to_finish());
    QTRY_COMPARE(seen.size(), 2);

    const SeenBox offer = seen.at(1);
    QCOMPARE(offer.message, QString("Installation failed"));
    QVERIFY(offer.submessage.startsWith("An exception occurred during the installation process."));
    QCOMPARE(offer.buttons, QStringList({ "Reboot Later", "Reboot Now" }));
    QVERIFY(!QFileInfo::exists(m_reboot_marker));

    // The run failed where the patch made it fail: its post-installation script, flow 10.
    zemo::ZeTask_InstallPatch *task = m_view->d->install_task.data();
    ZE_VERIFY_OUTPUT(task->code() == -11, task_output(task));
    ZE_VERIFY_OUTPUT(task->message().contains("The post-installation script returns an error."), task_output(task));
    QVERIFY(!task->backup_enabled());
    QCOMPARE(m_view->finish_title_label->text(), QString("Error Occurred"));
    QVERIFY(m_view->retry_button->isVisibleTo(m_view));
    QCOMPARE(QDir(zemo::ZeDefine::instance()->report_dir()).entryList(QDir::Files).size(), 1);
}

void TestInstallerRunSandbox::rebootNowRunsReboot()
{
    load(build_patch("reboots", [](ZeProjectData &project) { project.need_os_reboot = true; }));
    QList<SeenBox> seen;
    ModalScript script;
    script.answer_box(1, &seen).answer_box(1, &seen); // "Start Installation", "Reboot Now"
    QVERIFY(run_to_finish());
    QTRY_COMPARE(seen.size(), 2);
    QCOMPARE(seen.at(1).message, QString("Installation successful"));
    QTRY_COMPARE(read_lines(m_reboot_marker), QStringList { "0" });
}

void TestInstallerRunSandbox::logLinesReachTheDetailLineAndTheLogView()
{
    m_view->log_view->clear();
    zemo::ZeTaskLog entry;
    entry.level = ZeMetaType::Info;
    entry.text = "first line\nsecond <b>line</b>";
    m_view->show_install_log(entry);
    entry.level = ZeMetaType::Error;
    entry.text = "failed";
    m_view->show_install_log(entry);
    QCOMPARE(m_view->log_view->toPlainText(), QString("[Info] first line\nsecond <b>line</b>\n[Error] failed"));
    QCOMPARE(m_view->step_detail_label->property("_text").toString(), QString("failed"));

    entry.text = QString("word ").repeated(100) + "\nend";
    m_view->show_install_log(entry);
    QCOMPARE(m_view->step_detail_label->property("_text").toString(), QString("word ").repeated(100) + " end");
    QVERIFY(m_view->step_detail_label->text().endsWith(QChar(0x2026)));
}

void TestInstallerRunSandbox::stepChangesMarkTheTiles_data()
{
    QTest::addColumn<bool>("rollback");
    QTest::addColumn<int>("step");
    QTest::addColumn<QList<int>>("states");
    QTest::newRow("installing") << false << int(ZeMetaType::IS_InstallPatch) << QList<int> { 2, 2, 2, 1, 0, 0 };
    QTest::newRow("rolling back") << true << int(ZeMetaType::IS_InstallPatch) << QList<int> { 2, 2, 2, 4, 0, 0 };
    QTest::newRow("first step") << false << int(ZeMetaType::IS_DeployEnvironment) << QList<int> { 1, 0, 0, 0, 0, 0 };
    QTest::newRow("last step") << false << int(ZeMetaType::IS_GeneratReport) << QList<int> { 2, 2, 2, 2, 2, 1 };
}

void TestInstallerRunSandbox::stepChangesMarkTheTiles()
{
    QFETCH(bool, rollback);
    QFETCH(int, step);
    QFETCH(QList<int>, states);
    m_view->show_install_step(rollback, ZeMetaType::InstallStep(step));
    QList<int> seen;
    for (ModularViewUnit *unit : qAsConst(m_view->step_units))
        seen << int(unit->state());
    QCOMPARE(seen, states);
}

QTEST_MAIN(TestInstallerRunSandbox)
#include "tst_installerrun_sandbox.moc"
