#include "views/installer.h"
#include "views/installer_p.h"

#include "controls/flatbutton.h"
#include "controls/flatelement.h"
#include "controls/messagebox.h"
#include "controls/radiobutton.h"
#include "controls/raisedbutton.h"
#include "controls/textfield.h"
#include "support/zebackupdisk.h"
#include "support/zefaketool.h"
#include "support/zelegacypatchtree.h"
#include "support/zemodalscript.h"
#include "support/zepatchbuilder.h"
#include "support/zewholeoutput.h"
#include "task/zetask_installpppatch.h"
#include "zehistory.h"
#include "zepatch.h"
#include "zepilex.h"

#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QStackedWidget>
#include <QtTest>

using zemo::ZeMetaType;

namespace {

const QString patch_uuid = QStringLiteral("3d4e5f60-7182-4c9d-8e0f-2a3b4c5d6e7f");
const QString backup_disk = QStringLiteral("/media/zewizard-task");
const QString extra_dir = QStringLiteral("/opt/zewizard-task");

QString package_status(const QString &name)
{
    QProcess process;
    process.start("dpkg-query", { "-W", "-f=${Status}", name });
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

bool write_text(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

}

// The installation task the wizard starts, with real patches and the real dpkg in the throwaway
// root: what it is given (the modules and the backup location the user chose, the legacy kind
// of task for a legacy patch), and how its end meets an interruption warning still standing.
class TestInstallerTaskSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void chosenModulesAndBackupLocationReachTheTask();
    void legacyPatchGetsTheLegacyInstallation();
    void interruptionWarningGoesWhenTheRunEnds();

private:
    QString build_patch(const QString &name, const std::function<void(ZeProjectData &)> &edit);
    void load(const QString &root);
    // Starts the installation and waits for the finish page; a script answers the
    // confirmation and whatever follows.
    bool run_to_finish();

    QTemporaryDir m_dir;
    QScopedPointer<ZeBackupDisk> m_disk;
    QString m_hello;
    QString m_extra;
    Installer *m_view = nullptr;
};

void TestInstallerTaskSandbox::initTestCase()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QFAIL("installs packages as root: run it through tests/sandbox.sh");
    QVERIFY(m_dir.isValid());
    m_hello = ZePatchBuilder::make_deb(m_dir.filePath("debs"), "zemo-wizard-core", "1.0-1", "all");
    QVERIFY(!m_hello.isEmpty());
    m_extra = ZePatchBuilder::make_deb(m_dir.filePath("debs"), "zemo-wizard-extra", "1.0-1", "all");
    QVERIFY(!m_extra.isEmpty());
    m_disk.reset(new ZeBackupDisk(backup_disk, m_dir.path()));
    QCOMPARE(m_disk->set_up(), QString());
    QVERIFY(QDir().mkpath(extra_dir));
    const QString tools = m_dir.filePath("tools");
    QVERIFY(QDir().mkpath(tools));
    QVERIFY(!write_fake_tool(tools, "reboot", "exit 0").isEmpty());
    prepend_to_path(tools);
    m_view = Installer::instance();
    m_view->set_skip_checks(true, true, true);
}

QString TestInstallerTaskSandbox::build_patch(const QString &name, const std::function<void(ZeProjectData &)> &edit)
{
    ZePatchBuilder builder;
    builder.project().name = "Wizard task";
    builder.project().uuid = QUuid(patch_uuid);
    builder.project().arch = ZeMetaType::AT_Any;
    builder.project().need_os_backup = false;
    builder.project().need_os_reboot = false;
    builder.project().allow_multiple_installations = true;
    if (!builder.add_package(m_hello) || !builder.add_package(m_extra))
        return QString();
    if (edit)
        edit(builder.project());
    const QString root = m_dir.filePath(name);
    QString error;
    if (!builder.build(root, &error))
        qWarning("%s", qPrintable(error));
    return root;
}

void TestInstallerTaskSandbox::load(const QString &root)
{
    QVERIFY(!root.isEmpty());
    QVERIFY(Installer::load_patch(root));
    m_view->page_stack->setCurrentWidget(m_view->page_ready);
}

bool TestInstallerTaskSandbox::run_to_finish()
{
    m_view->start_installation();
    if (m_view->page_stack->currentWidget() != m_view->page_installing || !m_view->d->install_task)
        return false;
    (void)QTest::qWaitFor([this] { return m_view->page_stack->currentWidget() == m_view->page_finish; }, 300000);
    return m_view->page_stack->currentWidget() == m_view->page_finish;
}

void TestInstallerTaskSandbox::chosenModulesAndBackupLocationReachTheTask()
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
        core.sources = { "zemo-wizard-core" };
        zemo::ZeGroupData optional = core;
        optional.name = "Extra";
        optional.sources = { "zemo-wizard-extra" };
        project.map_name_group.insert(core.name, core);
        project.map_name_group.insert(optional.name, optional);
    }));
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
    QCOMPARE(package_status("zemo-wizard-core"), QString("install ok installed"));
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

void TestInstallerTaskSandbox::legacyPatchGetsTheLegacyInstallation()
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
    QProcess::execute("dpkg", { "--purge", "--", "zemo-wizard-legacy" });
}

void TestInstallerTaskSandbox::interruptionWarningGoesWhenTheRunEnds()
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

QTEST_MAIN(TestInstallerTaskSandbox)
#include "tst_installertask_sandbox.moc"
