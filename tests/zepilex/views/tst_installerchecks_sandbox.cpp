#include "views/installer.h"
#include "views/installer_p.h"

#include "acmonitor.h"
#include "controls/checkbox.h"
#include "controls/flatbutton.h"
#include "controls/messagebox.h"
#include "controls/textfield.h"
#include "model/zepatch.h"
#include "support/zemodalscript.h"
#include "support/zepatchbuilder.h"

#include <QLabel>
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

// A module with a category: such a patch may be installed again for the modules left out.
void add_categorised_group(zemo::ZeProjectData &project)
{
    zemo::ZeGroupData group;
    group.name = "Core";
    group.category = "Base";
    group.sources = { "zemo-hello" };
    project.map_name_group.insert(group.name, group);
}

// Whether the box, as it is drawn on the screen, shows the key icon: the icon's label holds
// it, and the box's picture has the key's gold where that label is.
bool shows_key_icon(MessageBox *box)
{
    const QImage key_icon = QPixmap(":/zemo/resource/icon_key_color.svg").toImage();
    if (key_icon.isNull())
        return false;
    const QImage screen = box->grab().toImage();
    for (QLabel *label : box->findChildren<QLabel *>()) {
        if (!label->isVisible() || label->pixmap(Qt::ReturnByValue).toImage() != key_icon)
            continue;
        const QRect area(label->mapTo(box, QPoint(0, 0)) * box->devicePixelRatioF(), label->size() * box->devicePixelRatioF());
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor pixel = screen.pixelColor(x, y);
                if (qAbs(pixel.red() - 0xf0) < 12 && qAbs(pixel.green() - 0xc3) < 12 && qAbs(pixel.blue() - 0x6a) < 12)
                    return true;
            }
        }
    }
    return false;
}

// Types the key into the key box once it asks, as a user would, and submits it.
ModalScript::Step type_key(const QString &key, QList<SeenBox> *seen, bool *submit_follows_text = nullptr,
                           bool *key_icon_shown = nullptr)
{
    return [=](QWidget *modal) {
        auto *box = qobject_cast<MessageBox *>(modal);
        if (!box || !box->isVisible() || !box->button(1) || !box->message().startsWith("Protected "))
            return false;
        *seen << seen_box(box);
        if (submit_follows_text) {
            bool follows = !box->button(1)->isEnabled();
            box->input()->setText("x");
            follows = follows && box->button(1)->isEnabled();
            box->input()->clear();
            *submit_follows_text = follows && !box->button(1)->isEnabled();
        }
        if (key_icon_shown)
            *key_icon_shown = shows_key_icon(box);
        box->input()->setText(key);
        box->button(1)->click();
        return true;
    };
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
    void protectedPatchIsJudgedInstalledByItsFullData_data();
    void protectedPatchIsJudgedInstalledByItsFullData();
    void licenceModuleAndPowerPagesHoldTheUser();

private:
    QString build_patch(const QString &name, const std::function<void(zemo::ZeProjectData &)> &edit);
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

QString TestInstallerChecksSandbox::build_patch(const QString &name, const std::function<void(zemo::ZeProjectData &)> &edit)
{
    return ZePatchBuilder::build_plain_patch(m_dir.filePath(name), "Wizard fix", QUuid(patch_uuid), {m_hello}, edit);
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
        << QStringList { "Patch Architecture Mismatch\nThis patch cannot be installed on the current system environment." }
        << "overview";
    QTest::newRow("rule not matched")
        << "rule" << true << false << false
        << QStringList { "This patch is not applicable to current system, please contact Dravi Software for the correct patch!\n" }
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

    const QString root = build_patch(QString(QTest::currentDataTag()).replace(' ', '-').remove(','), [&](zemo::ZeProjectData &project) {
        if (setup == "installed, multiple")
            project.allow_multiple_installations = true;
        if (setup == "installed with categories")
            add_categorised_group(project);
        if (setup == "other arch")
            project.arch = QSysInfo::currentCpuArchitecture() == "arm64" ? zemo::ZeMetaType::AT_Amd64 : zemo::ZeMetaType::AT_Arm64;
        if (setup == "rule") {
            zemo::ZeOsMatchData rule;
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

    // Every box is answered with its first button; one more than expected would be caught.
    QList<SeenBox> answered;
    ModalScript script;
    for (int i = 0; i <= boxes.size(); ++i)
        script.answer_box_with_buttons(0, &answered);
    m_view->next_page();
    QStringList seen;
    for (const SeenBox &box : answered) {
        // The script's own refusal names the patch's suggestion, which is not the view's text.
        seen << box.message + "\n" + (setup == "controller" ? QString() : box.submessage);
    }
    QCOMPARE(seen, boxes);
    QCOMPARE(page_name(), page);
}

void TestInstallerChecksSandbox::protectedPatchIsUnlockedWithItsKey()
{
    const QString root = build_patch("protected", [](zemo::ZeProjectData &project) {
        project.passwd = "open sesame";
        project.whatsnew = "Only in the full data";
    });
    load(root);
    QVERIFY(!m_view->d->patch->unlocked());

    {
        bool submit_follows_text = false;
        bool key_icon_shown = false;
        QList<SeenBox> seen;
        ModalScript script;
        script.then(type_key("wrong", &seen, &submit_follows_text, &key_icon_shown))
            .answer_box_with_buttons(1, &seen) // "Retry"
            .then(type_key("open sesame", &seen))
            .answer_box_with_buttons(0, &seen);
        m_view->next_page();

        QCOMPARE(messages_of(seen), QStringList({ "Protected Patch", "Secret Key Error or Corrupted File", "Protected Patch" }));
        QCOMPARE(script.pending(), 1);
        QCOMPARE(seen.first().submessage, patch_uuid);
        QCOMPARE(seen.at(1).buttons, QStringList({ "Cancel", "Retry" }));
        QVERIFY(submit_follows_text);
        QVERIFY(key_icon_shown);
        QVERIFY(m_view->d->patch->unlocked());
        QCOMPARE(m_view->whats_new_edit->toPlainText(), QString("Only in the full data"));
        QCOMPARE(page_name(), QString("ready"));
    }

    // "Cancel" on the key box leaves the wizard where it was, with the patch still locked.
    load(root);
    QList<SeenBox> cancelled;
    ModalScript cancelling;
    cancelling.answer_box_with_buttons(0, &cancelled);
    m_view->next_page();
    QCOMPARE(messages_of(cancelled), QStringList { "Protected Patch" });
    QVERIFY(!m_view->d->patch->unlocked());
    QCOMPARE(page_name(), QString("overview"));
}

void TestInstallerChecksSandbox::protectedPatchIsJudgedInstalledByItsFullData_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("page");
    QTest::newRow("reinstalling allowed") << "multiple" << QStringList { "Protected Patch" } << "ready";
    QTest::newRow("modules with categories") << "categories" << QStringList { "Protected Patch" } << "module";
    QTest::newRow("neither") << "plain"
                             << QStringList { "Protected Patch", "This update has been installed on the current system." }
                             << "overview";
}

void TestInstallerChecksSandbox::protectedPatchIsJudgedInstalledByItsFullData()
{
    QFETCH(QString, setup);
    QFETCH(QStringList, boxes);
    QFETCH(QString, page);
    // The permission and the modules are in the protected data only.
    const QString root = build_patch("protected-installed-" + setup, [&](zemo::ZeProjectData &project) {
        project.passwd = "open sesame";
        project.allow_multiple_installations = setup == "multiple";
        if (setup == "categories")
            add_categorised_group(project);
    });
    write_history(patch_uuid);
    load(root);
    m_view->set_skip_checks(true, false, false);

    QList<SeenBox> seen;
    ModalScript script;
    script.then(type_key("open sesame", &seen));
    for (int i = 1; i <= boxes.size(); ++i)
        script.answer_box_with_buttons(0, &seen);
    m_view->next_page();
    QCOMPARE(messages_of(seen), boxes);
    QCOMPARE(page_name(), page);
}

void TestInstallerChecksSandbox::licenceModuleAndPowerPagesHoldTheUser()
{
    const QString root = build_patch("pages", [](zemo::ZeProjectData &project) {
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
        QList<SeenBox> seen;
        ModalScript script;
        script.answer_box(0, &seen).answer_box(0, &seen);
        m_view->next_page();
        QCOMPARE(messages_of(seen), QStringList { "Attention Please" });
        QCOMPARE(page_name(), QString("license"));
        m_view->license_check->setChecked(true);
        m_view->next_page();
        QCOMPARE(page_name(), QString("module"));
        QCOMPARE(seen.size(), 1);
    }
    {
        QList<SeenBox> seen;
        ModalScript script;
        script.answer_box(0, &seen);
        const QSet<QString> chosen = m_view->d->selected_groups;
        QCOMPARE(chosen, QSet<QString> { "Core" });
        m_view->d->selected_groups.clear();
        m_view->next_page();
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.first().submessage, QString("Select at least one group to continue installation."));
        QCOMPARE(page_name(), QString("module"));
        m_view->d->selected_groups = chosen;
    }

    // The power page is in the stack only on a machine with a battery; put it there.
    m_view->page_stack->insertWidget(m_view->page_stack->indexOf(m_view->page_ready), m_view->page_power);
    // The machine's own power state, polled every second, must not undo the one set here.
    QObject::disconnect(zemo::ACMonitor::instance(), nullptr, m_view, nullptr);
    m_view->d->ac_online = false;
    struct PowerCase
    {
        bool unplugged_allowed;
        int answer;
        QString page;
    };
    // Closing the question goes on like "Continue"; closing the refusal refuses like "Back".
    const QList<PowerCase> cases { { true, 1, "ready" }, { true, 0, "power" }, { true, MessageBox::closed_result, "ready" },
                                   { false, 0, "power" }, { false, MessageBox::closed_result, "power" } };
    for (const PowerCase &power : cases) {
        m_view->d->patch->data().full_part.allow_laptops_tobe_left_unplugged = power.unplugged_allowed;
        m_view->page_stack->setCurrentWidget(m_view->page_power);
        QList<SeenBox> seen;
        ModalScript script;
        script.answer_box(power.answer, &seen);
        m_view->next_page();
        const QString row = QStringLiteral("allowed %1, answer %2").arg(power.unplugged_allowed).arg(power.answer);
        QVERIFY2(seen.size() == 1, qPrintable(row));
        QCOMPARE(seen.first().buttons, power.unplugged_allowed ? QStringList({ "Back", "Continue" }) : QStringList { "Back" });
        QVERIFY2(page_name() == power.page, qPrintable(row + ": " + page_name()));
    }
    m_view->page_stack->removeWidget(m_view->page_power);
}

QTEST_MAIN(TestInstallerChecksSandbox)
#include "tst_installerchecks_sandbox.moc"
