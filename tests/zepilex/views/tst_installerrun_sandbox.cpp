#include "views/installer.h"
#include "views/installer_p.h"

#include "controls/commandtext.h"
#include "controls/flatbutton.h"
#include "controls/flatelement.h"
#include "controls/messagebox.h"
#include "controls/modularviewunit.h"
#include "controls/radiobutton.h"
#include "controls/raisedbutton.h"
#include "controls/textfield.h"
#include "model/zehistory.h"
#include "model/zepatch.h"
#include "support/zebackupdisk.h"
#include "support/zecommandlayout.h"
#include "support/zedebfixture.h"
#include "support/zefaketool.h"
#include "support/zelegacypatchtree.h"
#include "support/zemodalscript.h"
#include "support/zepatchbuilder.h"
#include "support/zesandboxsystem.h"
#include "support/zewholeoutput.h"
#include "task/install/zetask_installpatch.h"
#include "task/legacy/zetask_installpppatch.h"
#include "task/zeinstalljournal.h"
#include "zedefine.h"
#include "zepilex.h"
#include "zeruntime.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QStackedWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

#include <sys/mount.h>

using zemo::ZeMetaType;
using zemo::ZeProjectData;

namespace {

const QString patch_uuid = QStringLiteral("2c3d4e5f-6071-4b8c-9d0e-1f2a3b4c5d6e");
const QString backup_disk = QStringLiteral("/media/zewizard-run");
const QString extra_dir = QStringLiteral("/opt/zewizard-run");

bool write_text(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// What a label shows of the text: its rich form when it names a command.
QString shown_as(const QString &text)
{
    return CommandText::commands(text).isEmpty() ? text : CommandText::to_html(text);
}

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
// the finish page, the report and the reboot offer; what the task is given (the modules and the
// backup location chosen, the legacy kind of task for a legacy patch), and how its end meets an
// interruption warning still standing.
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
    void rebootThatFailsIsToldAndTheBoxCloses();
    void failedRunTellsWhatItsUndoLeft_data();
    void failedRunTellsWhatItsUndoLeft();
    void failureBoxTellsTheEndingAndItsCause_data();
    void failureBoxTellsTheEndingAndItsCause();
    void installAfterAKillNamesTheWayBackAndChangesNothing();
    void logClaimsNoSwitchOfWhatIsAbsent();
    void chosenModulesAndBackupLocationReachTheTask();
    void legacyPatchGetsTheLegacyInstallation();
    void interruptionWarningGoesWhenTheRunEnds();
    void logLinesReachTheDetailLineAndTheLogView();
    void stepChangesMarkTheTiles_data();
    void stepChangesMarkTheTiles();

private:
    QString build_patch(const QString &name, const std::function<void(ZeProjectData &)> &edit,
                        const QStringList &more_debs = QStringList());
    void load(const QString &root);
    // Starts the installation and waits for the finish page; the script answers the
    // confirmation and whatever follows.
    bool run_to_finish();
    // What the finish page says under the patch's name.
    QLabel *finish_note() const;

    QTemporaryDir m_dir;
    QScopedPointer<ZeBackupDisk> m_disk;
    QString m_hello;
    QString m_extra;
    QString m_broken;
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
    m_extra = ZePatchBuilder::make_deb(m_dir.filePath("debs"), "zemo-wizard-extra", "1.0-1", "all");
    QVERIFY(!m_extra.isEmpty());
    // Its postinst fails: dpkg leaves it half configured.
    m_broken = zefixture::build_deb(m_dir.filePath("debs"), "zemo-wizard-broken", { { "usr/share/zemo-wizard-broken/data", "x" } },
                                    { { "postinst", "#!/bin/sh\nexit 1\n" } });
    QVERIFY(!m_broken.isEmpty());
    m_disk.reset(new ZeBackupDisk(backup_disk, m_dir.path()));
    QCOMPARE(m_disk->set_up(), QString());
    QVERIFY(QDir().mkpath(extra_dir));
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
    QProcess::execute("dpkg", { "--purge", "--", "zemo-wizard", "zemo-wizard-extra", "zemo-wizard-broken" });
    QDir(zemo::ZeDefine::instance()->report_dir()).removeRecursively();
    // An interrupted installation of the patch would refuse the next one.
    const zemo::ZeInstallJournal journal;
    for (const zemo::ZeInstallJournal::Entry &entry : journal.entries())
        QVERIFY(journal.remove(entry.id));
}

QString TestInstallerRunSandbox::build_patch(const QString &name, const std::function<void(ZeProjectData &)> &edit,
                                             const QStringList &more_debs)
{
    return ZePatchBuilder::build_plain_patch(m_dir.filePath(name), "Wizard run", QUuid(patch_uuid), QStringList{m_hello} + more_debs,
                                             [&edit](ZeProjectData &project) {
                                                 project.need_os_reboot = false;
                                                 project.allow_multiple_installations = true;
                                                 project.allow_user_to_view_report = true;
                                                 if (edit)
                                                     edit(project);
                                             });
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

QLabel *TestInstallerRunSandbox::finish_note() const
{
    return m_view->findChild<QLabel *>("Installer__finish_note");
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
    // Without a backup, the packages the run installed before its script failed stay.
    QVERIFY2(offer.submessage.startsWith("The packages and files changed by this installation were not restored: there was no "
                                         "backup to go back to."),
             qPrintable(offer.submessage));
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
    // The box that waits for the restart, closed once the stand-in has run.
    script.then([&](QWidget *modal) {
        auto *box = qobject_cast<MessageBox *>(modal);
        if (!box || box->message() != QLatin1String("Rebooting") || read_lines(m_reboot_marker).isEmpty())
            return false;
        seen << seen_box(box);
        box->close();
        return true;
    });
    QVERIFY(run_to_finish());
    QTRY_COMPARE_WITH_TIMEOUT(seen.size(), 3, 120000);
    QCOMPARE(seen.at(1).message, QString("Installation successful"));
    QCOMPARE(read_lines(m_reboot_marker), QStringList { "0" });
    QCOMPARE(seen.at(2).submessage, QString("just a moment..."));
}

// A reboot command that fails is told at once, with the advice and a way out of the box.
void TestInstallerRunSandbox::rebootThatFailsIsToldAndTheBoxCloses()
{
    const QString tools = m_dir.filePath("failing-tools");
    QVERIFY(QDir().mkpath(tools));
    QVERIFY(!write_fake_tool(tools, "reboot", "echo refused >> '" + m_reboot_marker + "'\nexit 1\n").isEmpty());
    const QByteArray path = qgetenv("PATH");
    prepend_to_path(tools);
    load(build_patch("reboot-fails", [](ZeProjectData &project) { project.need_os_reboot = true; }));
    QList<SeenBox> seen;
    QElapsedTimer waited;
    bool escape_closed = false;
    ModalScript script;
    script.answer_box(1, &seen).answer_box(1, &seen); // "Start Installation", "Reboot Now"
    script.then([&](QWidget *modal) {
        auto *box = qobject_cast<MessageBox *>(modal);
        // The box that waits for the restart, before or after it said the restart failed.
        if (!box || (box->message() != QLatin1String("Rebooting") && box->message() != QLatin1String("Restart by hand")))
            return false;
        if (!waited.isValid())
            waited.start();
        // Well before the wait for a restart that never comes ends.
        if (!box->button(0) && waited.elapsed() < 15000)
            return false;
        seen << seen_box(box);
        QTest::keyClick(box, Qt::Key_Escape);
        // A box Escape left open is closed, so that the run goes on to tell it.
        escape_closed = !box->isVisible();
        if (!escape_closed)
            box->close();
        return true;
    });
    const bool finished = run_to_finish();
    QTRY_COMPARE_WITH_TIMEOUT(script.pending(), 0, 30000);
    qputenv("PATH", path);
    QVERIFY(finished);
    QVERIFY(escape_closed);
    QCOMPARE(read_lines(m_reboot_marker), QStringList { "refused" });
    QCOMPARE(seen.size(), 3);
    QCOMPARE(seen.at(2).message, QString("Restart by hand"));
    QCOMPARE(seen.at(2).submessage, QString("The reboot could not be started, please restart the device yourself."));
    QCOMPARE(seen.at(2).buttons, QStringList { "Close" });
    QVERIFY(waited.elapsed() < 15000);
}

// A package's postinst fails: dpkg leaves it half configured and the other package of the patch
// installed. The box says what the undo took back and names every package not as before, as the
// run's log does, with a way out that works from there: never dpkg's finishing, which failed.
void TestInstallerRunSandbox::failedRunTellsWhatItsUndoLeft_data()
{
    QTest::addColumn<bool>("backup");
    QTest::addColumn<bool>("reboot");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QStringList>("named");
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("no backup, reboot needed")
        << false << true << "The packages and files changed by this installation were not restored: there was no backup to go back to."
        << QStringList { "zemo-wizard-broken (half-configured 1.0, was not installed)", "zemo-wizard (installed 1.0-1, was not installed)",
                         "dpkg could not configure zemo-wizard-broken",
                         "Remove what the installation added: dpkg --purge zemo-wizard zemo-wizard-broken" }
        << QStringList { "Reboot Later", "Reboot Now" };
    // The package dpkg left half configured makes the undo no success: the backup and the way
    // back stay. The files came back, the packages did not: both are named against the state
    // before the installation, and the way out takes them away before the backup is tried again.
    QTest::newRow("extra paths only, no reboot needed")
        << true << false
        << "The patch rollback fails to be installed because: The files were put back. The backup holds no software packages: "
           "the packages installed or changed by this update stay as they are."
        << QStringList { "zemo-wizard-broken (half-configured 1.0, was not installed)", "zemo-wizard (installed 1.0-1, was not installed)",
                         "dpkg could not configure zemo-wizard-broken",
                         "Remove what the installation added: dpkg --purge zemo-wizard zemo-wizard-broken",
                         "Then roll the update back again: " }
        << QStringList { "Close" };
}

void TestInstallerRunSandbox::failedRunTellsWhatItsUndoLeft()
{
    QFETCH(bool, backup);
    QFETCH(bool, reboot);
    QFETCH(QString, outcome);
    QFETCH(QStringList, named);
    QFETCH(QStringList, buttons);
    QVERIFY(write_text(extra_dir + "/settings.conf", "original\n"));
    load(build_patch("half-configured", [reboot](ZeProjectData &project) {
        project.need_os_reboot = reboot;
        project.need_os_backup = true;
        project.backup_config.strategy = ZeMetaType::BS_ExtraOnly;
        project.backup_config.extra_filepath.insert(extra_dir, true);
        project.backup_config.allow_user_change_backup_location = true;
    }, { m_broken }));
    if (backup) {
        m_view->custom_backup_radio->setChecked(true);
        m_view->backup_path_field->setText(backup_disk);
    } else {
        m_view->no_backup_radio->setChecked(true);
    }
    QList<SeenBox> seen;
    ModalScript script;
    script.answer_box(1, &seen).answer_box(0, &seen); // "Start Installation", then "Reboot Later" or "Close"
    QVERIFY(run_to_finish());
    QTRY_COMPARE(seen.size(), 2);
    zemo::ZeTask_InstallPatch *task = m_view->d->install_task.data();
    ZE_VERIFY_OUTPUT(task->code() != 0, task_output(task));
    QCOMPARE(package_status("zemo-wizard-broken"), QString("install ok half-configured"));

    const SeenBox ending = seen.at(1);
    QCOMPARE(ending.type, int(MessageBox::Error));
    QCOMPARE(ending.message, QString("Installation failed"));
    QCOMPARE(ending.buttons, buttons);
    QVERIFY2(!ending.submessage.contains("reverted"), qPrintable(ending.submessage));
    QVERIFY2(ending.submessage.startsWith(outcome), qPrintable(ending.submessage));
    for (const QString &part : named)
        QVERIFY2(ending.submessage.contains(part), qPrintable(part + '\n' + ending.submessage));
    QVERIFY2(!ending.submessage.contains("--configure -a"), qPrintable(ending.submessage));
    // The words are the run's own closing lines, which its log holds line by line.
    for (const QString &note : task->rollback_notes()) {
        for (const QString &line : note.split('\n'))
            ZE_VERIFY_OUTPUT(task_output(task).contains(line), line + '\n' + task_output(task));
    }
    QVERIFY(!QFileInfo::exists(m_reboot_marker));
}

// The box of a failed run says where the run left the system, as the run's own closing lines
// do, and why it failed, in the user's words: the package and the dependency it lacks, the
// package whose script failed. It offers a restart only when the run changed something.
void TestInstallerRunSandbox::failureBoxTellsTheEndingAndItsCause_data()
{
    QTest::addColumn<QString>("package");
    QTest::addColumn<QString>("ending");
    QTest::addColumn<QStringList>("cause");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("status");
    QTest::newRow("missing dependency")
        << "zemo-wizard-needy"
        << "Nothing was changed: the installation stopped before it installed a package or ran a script of the patch."
        << QStringList { "Cause: A package of the patch cannot be installed: zemo-wizard-needy (1.0): ", "zemo-wizard-missing-lib" }
        << QStringList { "Close" } << QString();
    QTest::newRow("failing script")
        << "zemo-wizard-broken"
        << "The packages and files changed by this installation were not restored: there was no backup to go back to."
        << QStringList { "Cause: The package zemo-wizard-broken (1.0) could not be installed: its installation script failed." }
        << QStringList { "Reboot Later", "Reboot Now" } << "install ok half-configured";
}

void TestInstallerRunSandbox::failureBoxTellsTheEndingAndItsCause()
{
    QFETCH(QString, package);
    QFETCH(QString, ending);
    QFETCH(QStringList, cause);
    QFETCH(QStringList, buttons);
    QFETCH(QString, status);
    const QString needy = ZePatchBuilder::make_deb(m_dir.filePath("debs"), "zemo-wizard-needy", "1.0", "all",
                                                   { "Depends: zemo-wizard-missing-lib (>= 2.0)" });
    QVERIFY(!needy.isEmpty());
    load(build_patch(package, [](ZeProjectData &project) { project.need_os_reboot = true; },
                     { package == "zemo-wizard-needy" ? needy : m_broken }));
    QList<SeenBox> seen;
    ModalScript script;
    script.answer_box(1, &seen).answer_box(0, &seen); // "Start Installation", then "Close" or "Reboot Later"
    QVERIFY(run_to_finish());
    QTRY_COMPARE(seen.size(), 2);
    zemo::ZeTask_InstallPatch *task = m_view->d->install_task.data();
    ZE_VERIFY_OUTPUT(task->code() != 0, task_output(task));
    QCOMPARE(package_status(package), status);

    const SeenBox box = seen.at(1);
    QCOMPARE(box.message, QString("Installation failed"));
    QCOMPARE(box.buttons, buttons);
    QVERIFY2(box.submessage.startsWith(ending), qPrintable(box.submessage));
    for (const QString &part : cause)
        QVERIFY2(box.submessage.contains(part), qPrintable(box.submessage));
    QVERIFY2(!box.submessage.contains("reverted") && !box.submessage.contains("contact"), qPrintable(box.submessage));
    if (status.isEmpty())
        QVERIFY2(!box.submessage.contains("restart") && !box.submessage.contains("reboot", Qt::CaseInsensitive),
                 qPrintable(box.submessage));
    // The ending is the one the run's log closes with, which the console prints last.
    ZE_VERIFY_OUTPUT(task_output(task).contains(ending), task_output(task));
    // The finish page keeps the words once the box is gone.
    QLabel *note = finish_note();
    QVERIFY(note && note->isVisibleTo(m_view));
    QCOMPARE(note->text(), shown_as(box.submessage));
    QVERIFY(!QFileInfo::exists(m_reboot_marker));
}

// The installer was killed, as a power cut would end it, once it had installed the patch's
// packages: they stay, and so does the record of the interrupted installation. Installing the
// patch again from the wizard changes nothing; its box says so, names both ways to roll the
// interrupted installation back first, and offers no restart.
void TestInstallerRunSandbox::installAfterAKillNamesTheWayBackAndChangesNothing()
{
    QVERIFY(write_text(extra_dir + "/settings.conf", "original\n"));
    const QString root = build_patch("killed", [](ZeProjectData &project) {
        project.need_os_reboot = true;
        project.need_os_backup = true;
        project.backup_config.strategy = ZeMetaType::BS_ExtraOnly;
        project.backup_config.extra_filepath.insert(extra_dir, true);
        project.backup_config.allow_user_change_backup_location = true;
    }, { m_extra });
    QVERIFY(!root.isEmpty());
    const zesandbox::Run killed = zesandbox::run_console(
        { "--skip-all-check", "--install", root, "--backup-savepath", backup_disk },
        { { "ZEPILEX_TEST_KILL_AT_FLOW", QString::number(ZeMetaType::IF_ExecutingPostConfigurationScript) } });
    QVERIFY2(killed.killed, qPrintable(killed.describe()));
    QCOMPARE(package_status("zemo-wizard-extra"), QString("install ok installed"));
    const QList<zemo::ZeInstallJournal::Entry> interrupted = zemo::ZeInstallJournal().entries();
    QCOMPARE(interrupted.size(), 1);

    load(root);
    m_view->custom_backup_radio->setChecked(true);
    m_view->backup_path_field->setText(backup_disk);
    QList<SeenBox> seen;
    ModalScript script;
    script.answer_box(1, &seen).answer_box(0, &seen); // "Start Installation", then "Close"
    QVERIFY(run_to_finish());
    QTRY_COMPARE(seen.size(), 2);
    zemo::ZeTask_InstallPatch *task = m_view->d->install_task.data();
    ZE_VERIFY_OUTPUT(task->code() != 0, task_output(task));

    const SeenBox box = seen.at(1);
    QCOMPARE(box.message, QString("Installation failed"));
    QCOMPARE(box.buttons, QStringList { "Close" });
    QVERIFY2(box.submessage.startsWith("Nothing was changed"), qPrintable(box.submessage));
    QVERIFY2(box.submessage.contains("was interrupted and the system has not been rolled back yet")
                 && box.submessage.contains("\"Rollback this update\"")
                 && box.submessage.contains("zepilex --nogui --restore " + patch_uuid),
             qPrintable(box.submessage));
    QVERIFY2(!box.submessage.contains("reverted") && !box.submessage.contains("reboot", Qt::CaseInsensitive),
             qPrintable(box.submessage));
    // The system is as the kill left it, and the way back with it.
    QCOMPARE(package_status("zemo-wizard"), QString("install ok installed"));
    QCOMPARE(package_status("zemo-wizard-extra"), QString("install ok installed"));
    const QList<zemo::ZeInstallJournal::Entry> after = zemo::ZeInstallJournal().entries();
    QCOMPARE(after.size(), 1);
    QCOMPARE(after.first().id, interrupted.first().id);
    QVERIFY(QFileInfo::exists(after.first().backup));
    QLabel *note = finish_note();
    QVERIFY(note && note->isVisibleTo(m_view));
    QCOMPARE(note->text(), shown_as(box.submessage));
}

// Debian has neither the OS security module nor a default backup partition to prepare: a
// backup into an image on a disk already mounted at /backup switches and prepares nothing, and
// the log claims neither.
void TestInstallerRunSandbox::logClaimsNoSwitchOfWhatIsAbsent()
{
    const zemo::ZeDefine *define = zemo::ZeDefine::instance();
    QVERIFY(!QFileInfo::exists(QFileInfo(define->nosign_marker_path()).path()));
    QVERIFY(!QFileInfo::exists(define->signing_tool_path()));
    QVERIFY(!QFileInfo::exists(define->security_module_status_path()));
    const QString mount_point = QDir::cleanPath(define->backup_mount_point());
    QVERIFY(QDir().mkpath(mount_point));
    QCOMPARE(::mount("zewizard-backup", QFile::encodeName(mount_point).constData(), "tmpfs", 0, "mode=0755"), 0);
    const QString images = mount_point + "/zewizard-images";
    QVERIFY(QDir().mkpath(images));
    QVERIFY(write_text(extra_dir + "/settings.conf", "original\n"));
    load(build_patch("absent", [](ZeProjectData &project) {
        project.need_os_backup = true;
        project.backup_config.strategy = ZeMetaType::BS_ExtraOnly;
        project.backup_config.extra_filepath.insert(extra_dir, true);
        project.backup_config.allow_user_change_backup_location = true;
    }));
    m_view->custom_backup_radio->setChecked(true);
    const QString location = m_view->backup_path_field->text();
    m_view->backup_path_field->setText(images);
    QList<SeenBox> seen;
    ModalScript script;
    script.answer_box(1, &seen);
    const bool finished = run_to_finish();
    const QStringList image_files = QDir(images).entryList({ "*.zeimg" }, QDir::Files);
    ::umount2(QFile::encodeName(mount_point).constData(), MNT_DETACH);
    m_view->backup_path_field->setText(location);
    QVERIFY(finished);
    zemo::ZeTask_InstallPatch *task = m_view->d->install_task.data();
    const QString log = task_output(task);
    ZE_VERIFY_OUTPUT(task->code() == 0, log);
    QCOMPARE(image_files.size(), 1);
    for (const char *claim : { "Security", "Initializing system default backup partition" })
        ZE_VERIFY_OUTPUT(!log.contains(claim), log);
    ZE_VERIFY_OUTPUT(log.contains("Executing os backup"), log);
}

void TestInstallerRunSandbox::chosenModulesAndBackupLocationReachTheTask()
{
    QVERIFY(write_text(extra_dir + "/settings.conf", "original\n"));
    load(build_patch("chosen", [](ZeProjectData &project) {
        project.need_os_backup = true;
        project.backup_config.strategy = ZeMetaType::BS_ExtraOnly;
        project.backup_config.extra_filepath.insert(extra_dir, true);
        project.backup_config.allow_user_change_backup_location = true;
        project.backup_config.default_savepath = "/backup/zemo-snapshots/";
        zemo::ZeGroupData core;
        core.name = "Core";
        core.category = "Base";
        core.sources = { "zemo-wizard" };
        zemo::ZeGroupData optional = core;
        optional.name = "Extra";
        optional.sources = { "zemo-wizard-extra" };
        project.map_name_group.insert(core.name, core);
        project.map_name_group.insert(optional.name, optional);
    }, { m_extra }));
    // The user leaves "Extra" out and keeps the backup on a disk of their own.
    m_view->category_list->setCurrentRow(0);
    FlatElement *extra_card = nullptr;
    for (FlatElement *card : m_view->group_cards()) {
        if (card->text() == "Extra")
            extra_card = card;
    }
    QVERIFY(extra_card && extra_card->isChecked());
    extra_card->setChecked(false);
    m_view->custom_backup_radio->setChecked(true);
    m_view->backup_path_field->setText(backup_disk);

    QList<SeenBox> seen;
    ModalScript script;
    script.answer_box(1, &seen);
    QVERIFY(run_to_finish());
    zemo::ZeTask_InstallPatch *task = m_view->d->install_task.data();
    QCOMPARE(task->package_groups(), QStringList { "Core" });
    // The task puts its image into the chosen directory and names it there.
    QVERIFY2(task->backup_savepath().startsWith(backup_disk + "/"), qPrintable(task->backup_savepath()));
    QVERIFY(task->backup_enabled());
    ZE_VERIFY_OUTPUT(task->code() == 0, task_output(task));
    QCOMPARE(package_status("zemo-wizard"), QString("install ok installed"));
    QVERIFY(package_status("zemo-wizard-extra") != "install ok installed");

    // The backup went where the user chose, and the history points there.
    zemo::ZeHistory::instance()->update();
    zemo::ZeHistoryUnitData record;
    QVERIFY(zemo::ZeHistory::instance()->find_installed_patch(patch_uuid, record));
    const QString backup = record.values.value("backupsavepath");
    QVERIFY2(backup.startsWith(backup_disk + "/"), qPrintable(backup));
    QVERIFY(QFileInfo::exists(backup));
    QCOMPARE(messages_of(seen), QStringList { "Important Reminder" });
}

void TestInstallerRunSandbox::legacyPatchGetsTheLegacyInstallation()
{
    ZeLegacyPatchTree tree(m_dir.filePath("legacy-tree"));
    QVERIFY(tree.write("info", "Legacy wizard\n1.0\nOne module."));
    QVERIFY(!tree.add_package("core", "zemo-wizard-legacy", "1.0").isEmpty());
    const QString file = m_dir.filePath("legacy.pp");
    QString error;
    QVERIFY2(ZeLegacyPatchTree::pack(ZeLegacyPatchTree::Squashfs, tree.root(), file, &error), qPrintable(error));
    load(file);
    QVERIFY(m_view->d->patch->legacy_format());
    QCOMPARE(m_view->d->selected_groups, QSet<QString> { "core" });

    QList<SeenBox> seen;
    ModalScript script;
    script.answer_box(1, &seen).answer_box(0, &seen); // "Start Installation", then "Reboot Later" if asked
    QVERIFY(run_to_finish());
    auto *task = dynamic_cast<zemo::ZeTask_InstallPPPatch *>(m_view->d->install_task.data());
    QVERIFY(task);
    ZE_VERIFY_OUTPUT(task->code() == 0, task_output(task));
    QCOMPARE(task->package_groups(), QStringList { "core" });
    QCOMPARE(package_status("zemo-wizard-legacy"), QString("install ok installed"));
    QVERIFY(m_view->view_log_button->isVisibleTo(m_view));

    // The overview does not list a legacy installation: the finish page and the report name the
    // console's way back, with the uuid its record holds and the backup that record points to.
    zemo::ZeHistory::instance()->update();
    const zemo::ZeHistoryMimeData units = zemo::ZeHistory::instance()->units();
    QCOMPARE(units.size(), 1);
    const QString uuid = units.first().values.value("uuid");
    QVERIFY(!uuid.isEmpty());
    QVERIFY(QFileInfo::exists(units.first().values.value("backupsavepath")));
    const QString command = zemo::ZeDefine::instance()->app_binary_path() + " --nogui --restore " + uuid;
    const QString way_back = "To roll this installation back: " + command;
    QLabel *note = finish_note();
    QVERIFY(note && note->isVisibleTo(m_view));
    QCOMPARE(note->text(), shown_as(way_back));
    // The command stands whole on a line of its own, to be selected and copied as it is typed,
    // as the window lays the page out.
    ZePilex::instance()->show();
    QVERIFY(QTest::qWaitForWindowExposed(ZePilex::instance()));
    const QString fault = command_layout_fault(note, command);
    ZePilex::instance()->hide();
    QCOMPARE(fault, QString());
    QVERIFY(note->textInteractionFlags() & Qt::TextSelectableByMouse);
    QTextDocument shown;
    shown.setHtml(note->text());
    note->setSelection(0, shown.characterCount() - 1);
    QVERIFY2(note->selectedText().contains(command), qPrintable(note->selectedText()));
    QFile report(task->report_file_path());
    QVERIFY2(report.open(QIODevice::ReadOnly), qPrintable(report.fileName()));
    const QString written = QString::fromUtf8(report.readAll());
    QVERIFY2(written.contains("--nogui --restore " + uuid), qPrintable(written));
    ZE_VERIFY_OUTPUT(task_output(task).contains(way_back), task_output(task));
    QProcess::execute("dpkg", { "--purge", "--", "zemo-wizard-legacy" });
}

void TestInstallerRunSandbox::interruptionWarningGoesWhenTheRunEnds()
{
    const QString hold = m_dir.filePath("hold-install");
    QVERIFY(write_text(hold, "held\n"));
    load(build_patch("held", [&hold](ZeProjectData &project) {
        project.need_os_reboot = true;
        project.script_post_installation = "while [ -e '" + hold + "' ]; do sleep 0.1; done";
    }));
    ZePilex *window = ZePilex::instance();
    window->show();

    // "Start Installation"; then, once the run has ended, the reboot offer is answered with
    // "Reboot Later", noting whether the warning was still there at that moment.
    QList<SeenBox> seen;
    QPointer<MessageBox> warning;
    bool warning_gone_before_offer = false;
    ModalScript script;
    script.answer_box(1, &seen).then([&](QWidget *modal) {
        auto *box = qobject_cast<MessageBox *>(modal);
        if (!box || box->message() != QLatin1String("Installation successful"))
            return false;
        warning_gone_before_offer = !warning || !warning->isVisible();
        seen << seen_box(box);
        box->button(0)->click();
        return true;
    });
    m_view->start_installation();
    QVERIFY(m_view->d->install_task);
    QTRY_VERIFY_WITH_TIMEOUT(m_view->d->install_task->isRunning(), 60000);

    // The user tries to close the window and leaves the warning standing.
    QVERIFY(!window->close());
    warning = m_view->d->interruption_warning;
    QVERIFY(warning && warning->isVisible());
    QFile::remove(hold);

    QTRY_VERIFY_WITH_TIMEOUT(m_view->page_stack->currentWidget() == m_view->page_finish, 300000);
    QTRY_COMPARE(script.pending(), 0);
    // The run's end took the warning away before it asked about the reboot.
    QVERIFY(warning_gone_before_offer);
    QCOMPARE(messages_of(seen), QStringList({ "Important Reminder", "Installation successful" }));
    QTRY_VERIFY(!QApplication::activeModalWidget());
    ZE_VERIFY_OUTPUT(m_view->d->install_task->code() == 0, task_output(m_view->d->install_task.data()));
    QVERIFY(window->close());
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
