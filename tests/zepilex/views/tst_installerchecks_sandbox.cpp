#include "views/installer.h"
#include "views/installer_p.h"

#include "controls/checkbox.h"
#include "controls/flatbutton.h"
#include "controls/messagebox.h"
#include "controls/textfield.h"
#include "support/messageboxdriver.h"
#include "support/zepatchbuilder.h"
#include "zepatch.h"

#include <QStackedWidget>
#include <QTextEdit>
#include <QtTest>

namespace {

const QString patch_uuid = QStringLiteral("1b2c3d4e-5f60-4a7b-8c9d-0e1f2a3b4c5d");

void write_history(const QString &uuid)
{
    QFile file("/etc/.patchinfo");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("name=Wizard fix\nversion=1.0\nuuid=%1\ntype=BAT_SecurityFixPatch\nformat=x\nsize=1KB\n"
                              "publishdatetime=2026-03-04 05:06:07.000\ninstalldatetime=2026-03-05 08:00:00.000\n"
                              "backupsavepath=#\nlogsavepath=\nreportsavepath=#\nlasterror=\nwhatsnew=\n")
                   .arg(uuid)
                   .toUtf8());
}

}

// The checks behind the wizard's forward buttons, with real patches, the real system snapshot
// and the real history file of the throwaway root (whose overlay root looks like power-down
// protection).
class TestInstallerChecksSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void overviewChecks_data();
    void overviewChecks();
    void protectedPatchIsUnlockedWithItsKey();
    void licenceModuleAndPowerPagesHoldTheUser();

private:
    QString build_patch(const QString &name, const std::function<void(ZeProjectData &)> &edit);
    void load(const QString &root);
    QString page_name() const;

    QTemporaryDir m_dir;
    QString m_hello;
    Installer *m_view = nullptr;
};

void TestInstallerChecksSandbox::initTestCase()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QFAIL("reads and writes the system's history: run it through tests/sandbox.sh");
    QVERIFY(m_dir.isValid());
    m_hello = ZePatchBuilder::make_deb(m_dir.filePath("debs"), "zemo-hello", "1.0-1", "all");
    QVERIFY(!m_hello.isEmpty());
    m_view = Installer::instance();
}

void TestInstallerChecksSandbox::init()
{
    QFile::remove("/etc/.patchinfo");
    m_view->set_skip_checks(true, false, false);
}

QString TestInstallerChecksSandbox::build_patch(const QString &name, const std::function<void(ZeProjectData &)> &edit)
{
    ZePatchBuilder builder;
    builder.project().name = "Wizard fix";
    builder.project().uuid = QUuid(patch_uuid);
    builder.project().arch = zemo::ZeMetaType::AT_Any;
    builder.project().need_os_backup = false;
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

void TestInstallerChecksSandbox::load(const QString &root)
{
    QVERIFY(!root.isEmpty());
    QVERIFY(Installer::load_patch(root));
    m_view->page_stack->setCurrentIndex(0);
}

QString TestInstallerChecksSandbox::page_name() const
{
    QWidget *page = m_view->page_stack->currentWidget();
    const QMap<QWidget *, QString> names = { { m_view->page_overview, "overview" }, { m_view->page_license, "license" },
                                             { m_view->page_module, "module" },     { m_view->page_backup, "backup" },
                                             { m_view->page_power, "power" },       { m_view->page_ready, "ready" } };
    return names.value(page, "other");
}

void TestInstallerChecksSandbox::overviewChecks_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("skip_env");
    QTest::addColumn<bool>("skip_rules");
    QTest::addColumn<bool>("skip_controller");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("page");

    const QStringList none;
    QTest::newRow("power-down protection refused")
        << "plain" << false << false << false
        << QStringList { "Currently in Power Down Protection environment\nThis update cannot be installed on the current system, "
                         "please reboot to a normal environment and try the installation again." }
        << "overview";
    QTest::newRow("environment checks skipped") << "plain" << true << false << false << none << "ready";
    QTest::newRow("installed already")
        << "installed" << true << false << false
        << QStringList { "This update has been installed on the current system.\nInstallation Time: 2026-03-05 08:00:00.000" }
        << "overview";
    QTest::newRow("installed already, modules with categories")
        << "installed with categories" << true << false << false << none << "module";
    QTest::newRow("installed already, reinstalling allowed") << "installed, multiple" << true << false << false << none << "ready";
    QTest::newRow("other architecture")
        << "other arch" << true << false << false
        << QStringList { "Patch Architecture Mismatch\nThis Patch cannot be installed on the current system environment." }
        << "overview";
    QTest::newRow("rule not matched")
        << "rule" << true << false << false
        << QStringList { "This Patch is not applicable to current system, please contact Dravi Software for the correct Patch!\n" }
        << "overview";
    QTest::newRow("rule not matched, rules skipped") << "rule" << true << true << false << none << "ready";
    QTest::newRow("enabling controller refuses")
        << "controller" << true << false << false
        << QStringList { "This update does not apply to the current operating system.\n" } << "overview";
    QTest::newRow("enabling controller skipped") << "controller" << true << false << true << none << "ready";
}

void TestInstallerChecksSandbox::overviewChecks()
{
    QFETCH(QString, setup);
    QFETCH(bool, skip_env);
    QFETCH(bool, skip_rules);
    QFETCH(bool, skip_controller);
    QFETCH(QStringList, boxes);
    QFETCH(QString, page);

    const QString rule_file = m_dir.filePath("release-id");
    QFile id(rule_file);
    QVERIFY(id.open(QIODevice::WriteOnly));
    id.write("dravi-desktop\n");
    id.close();

    const QString root = build_patch(QString(QTest::currentDataTag()).replace(' ', '-').remove(','), [&](ZeProjectData &project) {
        if (setup == "installed, multiple")
            project.allow_multiple_installations = true;
        if (setup == "installed with categories") {
            zemo::ZeGroupData group;
            group.name = "Core";
            group.category = "Base";
            group.sources = { "zemo-hello" };
            project.map_name_group.insert(group.name, group);
        }
        if (setup == "other arch")
            project.arch = QSysInfo::currentCpuArchitecture() == "arm64" ? zemo::ZeMetaType::AT_Amd64 : zemo::ZeMetaType::AT_Arm64;
        if (setup == "rule") {
            ZeOsMatchData rule;
            rule.id_type = zemo::ZeMetaType::OIT_CustomId;
            rule.match_file = rule_file;
            rule.match = "dravi-server";
            project.os_match.insert(rule);
        }
        if (setup == "controller")
            project.script_enabling_controller = "echo 'not here' >&2\nexit 3\n";
    });
    if (setup.startsWith("installed"))
        write_history(patch_uuid);
    load(root);
    m_view->set_skip_checks(skip_env, skip_rules, skip_controller);

    MessageBoxDriver driver;
    m_view->next_page();
    QStringList seen;
    for (const MessageBoxDriver::Seen &box : driver.seen()) {
        // The script's own refusal names the patch's suggestion, which is not the view's text.
        seen << box.message + "\n" + (setup == "controller" ? QString() : box.submessage);
    }
    QCOMPARE(seen, boxes);
    QCOMPARE(page_name(), page);
}

void TestInstallerChecksSandbox::protectedPatchIsUnlockedWithItsKey()
{
    const QString root = build_patch("protected", [](ZeProjectData &project) {
        project.passwd = "open sesame";
        project.whatsnew = "Only in the full data";
    });
    load(root);
    QVERIFY(!m_view->d->patch->unlocked());

    QScopedPointer<MessageBoxDriver> driver(new MessageBoxDriver);
    bool submit_follows_text = false;
    const auto type_key = [&submit_follows_text](const QString &key) {
        return [&submit_follows_text, key](MessageBox *box) {
            submit_follows_text = !box->button(1)->isEnabled();
            box->input()->setText("x");
            submit_follows_text = submit_follows_text && box->button(1)->isEnabled();
            box->input()->clear();
            submit_follows_text = submit_follows_text && !box->button(1)->isEnabled();
            box->input()->setText(key);
            box->button(1)->click();
        };
    };
    driver->answer_with(type_key("wrong"));
    driver->answer(1); // "Retry"
    driver->answer_with(type_key("open sesame"));
    m_view->next_page();

    QCOMPARE(driver->messages(), QStringList({ "Protected Patch", "Secret Key Error or Corrupted File", "Protected Patch" }));
    QCOMPARE(driver->seen().first().submessage, patch_uuid);
    QCOMPARE(driver->seen().at(1).buttons, QStringList({ "Cancel", "Retry" }));
    QVERIFY(submit_follows_text);
    QVERIFY(m_view->d->patch->unlocked());
    QCOMPARE(m_view->whats_new_edit->toPlainText(), QString("Only in the full data"));
    QCOMPARE(page_name(), QString("ready"));

    driver.reset();

    // "Cancel" on the key box leaves the wizard where it was, with the patch still locked.
    load(root);
    MessageBoxDriver cancelling;
    m_view->next_page();
    QCOMPARE(cancelling.messages(), QStringList { "Protected Patch" });
    QVERIFY(!m_view->d->patch->unlocked());
    QCOMPARE(page_name(), QString("overview"));
}

void TestInstallerChecksSandbox::licenceModuleAndPowerPagesHoldTheUser()
{
    const QString root = build_patch("pages", [](ZeProjectData &project) {
        project.map_locale_license.insert("en_US", "Be nice.");
        zemo::ZeGroupData group;
        group.name = "Core";
        group.sources = { "zemo-hello" };
        project.map_name_group.insert(group.name, group);
        project.allow_laptops_tobe_left_unplugged = true;
    });
    load(root);
    m_view->page_stack->setCurrentWidget(m_view->page_license);
    {
        MessageBoxDriver driver;
        m_view->next_page();
        QCOMPARE(driver.messages(), QStringList { "Attention Please" });
        QCOMPARE(page_name(), QString("license"));
        m_view->license_check->setChecked(true);
        m_view->next_page();
        QCOMPARE(page_name(), QString("module"));
        QCOMPARE(driver.seen().size(), 1);
    }
    {
        MessageBoxDriver driver;
        const QSet<QString> chosen = m_view->d->selected_groups;
        QCOMPARE(chosen, QSet<QString> { "Core" });
        m_view->d->selected_groups.clear();
        m_view->next_page();
        QCOMPARE(driver.seen().size(), 1);
        QCOMPARE(driver.seen().first().submessage, QString("Select at least one group to continue installation."));
        QCOMPARE(page_name(), QString("module"));
        m_view->d->selected_groups = chosen;
    }

    // The power page is in the stack only on a machine with a battery; put it there.
    m_view->page_stack->insertWidget(m_view->page_stack->indexOf(m_view->page_ready), m_view->page_power);
    m_view->d->ac_online = false;
    for (const bool unplugged_allowed : { true, false }) {
        m_view->d->patch->data().full_part.allow_laptops_tobe_left_unplugged = unplugged_allowed;
        m_view->page_stack->setCurrentWidget(m_view->page_power);
        MessageBoxDriver driver;
        driver.answer(unplugged_allowed ? 1 : 0);
        m_view->next_page();
        QCOMPARE(driver.seen().size(), 1);
        QCOMPARE(driver.seen().first().buttons, unplugged_allowed ? QStringList({ "Back", "Continue" }) : QStringList { "Back" });
        QCOMPARE(page_name(), unplugged_allowed ? QString("ready") : QString("power"));
    }
    m_view->page_stack->removeWidget(m_view->page_power);
}

QTEST_MAIN(TestInstallerChecksSandbox)
#include "tst_installerchecks_sandbox.moc"
