#include <QtTest>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QSemaphore>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTextEdit>

#include "controls/checkbox.h"
#include "controls/flatbutton.h"
#include "controls/flatelement.h"
#include "controls/iconbutton.h"
#include "controls/messagebox.h"
#include "controls/modularviewunit.h"
#include "controls/navbar.h"
#include "controls/progress.h"
#include "controls/radiobutton.h"
#include "controls/raisedbutton.h"
#include "controls/textfield.h"
#include "model/zepatch.h"
#include "support/zemodalscript.h"
#include "task/install/zetask_installpatch.h"
#include "views/installer.h"
#include "views/installer_p.h"
#include "zepilex.h"

using zemo::ZeGroupData;
using zemo::ZePackageData;
using zemo::ZePatch;

namespace {

// An installation task that ends at once with the given code, for the finish page.
class EndingTask : public zemo::ZeTask_InstallPatch
{
public:
    EndingTask(const QSharedPointer<ZePatch> &patch, int code)
        : zemo::ZeTask_InstallPatch(patch)
        , m_code(code)
    {
    }

protected:
    void run() override { finish(m_code, QStringLiteral("ended")); }

private:
    int m_code;
};

struct GroupSpec
{
    QString name;
    QString category;
    bool default_selected = true;
    bool enabled = true;
    bool verified = false;
    double size_kib = 0;
};

// A patch as the loading task leaves it, made in memory: each group holds one package of its
// own source with the given installed size.
QSharedPointer<ZePatch> make_patch(const QList<GroupSpec> &groups, bool license = false, bool backup = false)
{
    QSharedPointer<ZePatch> patch(new ZePatch);
    patch->data().unlocked = true;
    zemo::ZeProjectData &project = patch->data().full_part;
    project.name = QStringLiteral("Demo Patch");
    project.whatsnew = QStringLiteral("Fixes.");
    project.need_os_backup = backup;
    project.allow_user_to_view_report = true;
    if (license)
        project.map_locale_license.insert(QStringLiteral("en_US"), QStringLiteral("Be nice."));
    int md5 = 0;
    for (const GroupSpec &spec : groups) {
        ZePackageData package;
        package.name = spec.name + QStringLiteral("-pkg");
        package.source = spec.name + QStringLiteral("-src");
        package.version = QStringLiteral("1.0");
        package.valid = true;
        package.size = spec.size_kib / 2;
        package.size_installed = spec.size_kib;
        package.md5sum = QStringLiteral("%1").arg(++md5, 32, 10, QLatin1Char('0'));
        project.map_md5sum_package.insert(package.md5sum, package);
        ZeGroupData group;
        group.name = spec.name;
        group.category = spec.category;
        group.description = spec.name + QStringLiteral(" module");
        group.default_selected = spec.default_selected;
        group.enabled = spec.enabled;
        group.verified = spec.verified;
        group.sources.insert(package.source);
        project.map_name_group.insert(group.name, group);
    }
    return patch;
}

QStringList nav_items(NavBar *bar)
{
    // The bar drops its old buttons with deleteLater.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList items;
    for (int i = 0; i < static_cast<QWidget *>(bar)->layout()->count(); ++i) {
        if (const QPushButton *button = qobject_cast<QPushButton *>(static_cast<QWidget *>(bar)->layout()->itemAt(i)->widget()))
            items.append(button->text());
    }
    return items;
}

using CategoryMarks = QMap<QString, int>; // category -> check state, -1 for none

} // namespace

Q_DECLARE_METATYPE(QList<GroupSpec>)

class TestInstaller : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pagesFollowThePatch_data();
    void pagesFollowThePatch();
    void bottomRowFollowsThePage_data();
    void bottomRowFollowsThePage();
    void previousStopsAtTheOverview();
    void finishPageTellsTheOutcome_data();
    void finishPageTellsTheOutcome();
    void stepTilesStandInTwoRows();
    void detailLineIsElidedToItsWidth();
    void longPatchNameIsCutInsideTheCard();
    void backupWarningShowsItsOwnTip();
    void withoutPatchNothingIsFilled();
    void licenceAgreementIsAskedAgainOnEveryPage();
    void backupOptionsFollowThePatch_data();
    void backupOptionsFollowThePatch();
    void backupChoiceShowsItsFieldsAndNeedsANewCheck();
    void progressLabelShowsOnlyProgress();

    void categoriesStartFromTheDefaults_data();
    void categoriesStartFromTheDefaults();
    void cardsFollowTheCategoryMark();
    void cardSubtextIsTheInstalledSize_data();
    void cardSubtextIsTheInstalledSize();
    void togglingCardsSetsTheCategoryMark();
    void greyedCardExplainsWhy_data();
    void greyedCardExplainsWhy();
    void componentInfoShowsAndCopiesTheGroup();
    void closingIsRefusedWhileInstalling();
    void checkingAnotherCategoryTakesItsSelectableGroups();
    void selectionIsWhatTheCardsShow();
    void moduleStepRefusesWhenNothingIsLeft();
    void partlyCheckedSelectAllChecksEverything();
    void menuActionsSelectAndReverse();
    void homeRestoresTheDefaults();
    void styleSheetsParseWithoutWarnings();

private:
    Installer *view = nullptr;

    QStackedWidget *pages() const { return view->page_stack; }
    void load(const QSharedPointer<ZePatch> &patch)
    {
        view->d->patch = patch;
        view->init_mimedata();
    }
    QListWidgetItem *category(const QString &name) const;
    FlatElement *card(const QString &name) const;
    void click(FlatElement *card) const;
    // Goes to the module page, tries to leave it and answers the one box that refuses.
    SeenBox refusal_leaving_the_module_page();
};

void TestInstaller::init()
{
    view = new Installer(ZePilex::instance());
    ZePilex::instance()->view_stack()->addWidget(view);
    ZePilex::instance()->view_stack()->setCurrentWidget(view);
}

void TestInstaller::cleanup()
{
    delete view;
    view = nullptr;
}

QListWidgetItem *TestInstaller::category(const QString &name) const
{
    for (int row = 0; row < view->category_list->count(); ++row) {
        if (view->category_list->item(row)->data(Qt::UserRole).toString() == name)
            return view->category_list->item(row);
    }
    return nullptr;
}

FlatElement *TestInstaller::card(const QString &name) const
{
    for (FlatElement *each : view->group_cards()) {
        if (each->text() == name)
            return each;
    }
    return nullptr;
}

void TestInstaller::click(FlatElement *card) const
{
    QTest::mouseClick(card, Qt::LeftButton, Qt::NoModifier, card->rect().center());
}

void TestInstaller::pagesFollowThePatch_data()
{
    QTest::addColumn<bool>("license");
    QTest::addColumn<bool>("groups");
    QTest::addColumn<bool>("backup");
    QTest::addColumn<QStringList>("items");

    QTest::newRow("bare") << false << false << false << QStringList { "Notes" };
    QTest::newRow("licence only") << true << false << false << QStringList { "License", "Notes" };
    QTest::newRow("modules and backup") << false << true << true << QStringList { "Module", "Backup", "Notes" };
    QTest::newRow("all but power") << true << true << true << QStringList { "License", "Module", "Backup", "Notes" };
}

void TestInstaller::pagesFollowThePatch()
{
    QFETCH(bool, license);
    QFETCH(bool, groups);
    QFETCH(bool, backup);
    QFETCH(QStringList, items);

    // A full patch first, so that pages must also leave the stack again.
    load(make_patch({ { "g", "c" } }, true, true));
    const QList<GroupSpec> specs = groups ? QList<GroupSpec> { { "g", "c" } } : QList<GroupSpec> {};
    load(make_patch(specs, license, backup));

    QList<QWidget *> expected { view->page_overview };
    if (license)
        expected << view->page_license;
    if (groups)
        expected << view->page_module;
    if (backup)
        expected << view->page_backup;
    expected << view->page_ready << view->page_installing << view->page_finish;
    QList<QWidget *> actual;
    for (int i = 0; i < pages()->count(); ++i)
        actual << pages()->widget(i);
    QCOMPARE(actual, expected);
    QCOMPARE(nav_items(view->nav_bar), items);
    // Step bar item i stands for page i + 1.
    for (int i = 0; i < items.size(); ++i) {
        pages()->setCurrentIndex(i + 1);
        QCOMPARE(view->nav_bar->current_item(), items.at(i));
    }
}

void TestInstaller::bottomRowFollowsThePage_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("overview") << "overview" << QStringList { "Prepare for Installation" };
    QTest::newRow("licence") << "license" << QStringList { "Previous", "Next", "bar" };
    QTest::newRow("module") << "module" << QStringList { "Previous", "Next", "bar" };
    QTest::newRow("backup") << "backup" << QStringList { "Previous", "Next", "bar" };
    QTest::newRow("ready") << "ready" << QStringList { "Previous", "Start Installation", "bar" };
    QTest::newRow("installing") << "installing" << QStringList {};
    QTest::newRow("finish before any run") << "finish" << QStringList { "Home" };
}

void TestInstaller::bottomRowFollowsThePage()
{
    QFETCH(QString, page);
    QFETCH(QStringList, shown);

    load(make_patch({ { "g", "c" } }, true, true));
    const QMap<QString, QWidget *> by_name { { "overview", view->page_overview }, { "license", view->page_license },
                                             { "module", view->page_module },     { "backup", view->page_backup },
                                             { "ready", view->page_ready },       { "installing", view->page_installing },
                                             { "finish", view->page_finish } };
    pages()->setCurrentWidget(by_name.value(page));

    QStringList actual;
    for (RaisedButton *button : { view->prepare_button, view->previous_button, view->next_button, view->start_button,
                                  view->retry_button, view->home_button, view->view_report_button, view->view_log_button }) {
        if (button->isVisibleTo(view))
            actual << button->text();
    }
    if (view->nav_bar->isVisibleTo(view))
        actual << "bar";
    QCOMPARE(actual, shown);
    QVERIFY(view->technical_details_button->isVisibleTo(view));
}

void TestInstaller::previousStopsAtTheOverview()
{
    load(make_patch({}, true));
    pages()->setCurrentWidget(view->page_license);
    view->previous_button->click();
    QCOMPARE(pages()->currentWidget(), view->page_overview);
    QVERIFY(!view->nav_bar->isVisibleTo(view));
    QVERIFY(view->prepare_button->isVisibleTo(view));
    view->previous_page();
    QCOMPARE(pages()->currentIndex(), 0);
}

void TestInstaller::finishPageTellsTheOutcome_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("report");
    QTest::addColumn<bool>("legacy");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("success") << 0 << true << false << "Installation Completed" << QStringList { "Home", "View Report" };
    QTest::newRow("failure") << -4 << true << false << "Error Occurred" << QStringList { "Retry Installation", "Home", "View Report" };
    QTest::newRow("failure, report withheld") << -4 << false << false << "Error Occurred" << QStringList { "Retry Installation", "Home" };
    QTest::newRow("legacy success") << 0 << false << true << "Installation Completed" << QStringList { "Home", "View Log" };
}

void TestInstaller::finishPageTellsTheOutcome()
{
    QFETCH(int, code);
    QFETCH(bool, report);
    QFETCH(bool, legacy);
    QFETCH(QString, title);
    QFETCH(QStringList, shown);

    const QSharedPointer<ZePatch> patch = make_patch({});
    patch->data().full_part.allow_user_to_view_report = report;
    patch->data().legacy_format = legacy;
    load(patch);
    QSharedPointer<EndingTask> task(new EndingTask(patch, code));
    task->start();
    QVERIFY(task->wait(10000));
    view->d->install_task = task;
    pages()->setCurrentWidget(view->page_finish);

    QStringList actual;
    for (RaisedButton *button : { view->prepare_button, view->previous_button, view->next_button, view->start_button,
                                  view->retry_button, view->home_button, view->view_report_button, view->view_log_button }) {
        if (button->isVisibleTo(view))
            actual << button->text();
    }
    QCOMPARE(actual, shown);
    QCOMPARE(view->finish_title_label->text(), title);
    QCOMPARE(view->finish_title_label->property("_state").toInt(), code);
    QCOMPARE(view->finish_title_label->height(), 100);
    QVERIFY(view->finish_title_label->width() > 0);
    QCOMPARE(view->finish_report_hint->isVisibleTo(view), report);
    QCOMPARE(view->finish_log_hint->isVisibleTo(view), legacy);

    // Leaving the finish page hides its buttons and hints again.
    view->home_button->click();
    QCOMPARE(pages()->currentIndex(), 0);
    QVERIFY(!view->home_button->isVisibleTo(view));
    QVERIFY(!view->finish_report_hint->isVisibleTo(view));
}

void TestInstaller::stepTilesStandInTwoRows()
{
    const QMetaEnum steps = QMetaEnum::fromType<zemo::ZeMetaType::InstallStep>();
    QCOMPARE(view->step_units.size(), steps.keyCount());
    QGridLayout *grid = qobject_cast<QGridLayout *>(view->map_widget->layout());
    QVERIFY(grid);
    for (int i = 0; i < steps.keyCount(); ++i) {
        ModularViewUnit *unit = view->step_units.value(steps.value(i));
        QVERIFY(unit);
        int row = -1, column = -1, row_span = 0, column_span = 0;
        grid->getItemPosition(grid->indexOf(unit), &row, &column, &row_span, &column_span);
        QCOMPARE(row, i / 3);
        QCOMPARE(column, i % 3);
        QCOMPARE(unit->state(), ModularViewUnit::MVUS_Pending);
    }
    // Any change of page puts every tile back to pending.
    view->step_units.first()->set_state(ModularViewUnit::MVUS_Completed);
    load(make_patch({}));
    pages()->setCurrentWidget(view->page_ready);
    QCOMPARE(view->step_units.first()->state(), ModularViewUnit::MVUS_Pending);
}

void TestInstaller::detailLineIsElidedToItsWidth()
{
    const QString text = QString("Unpacking ") + QString(300, QLatin1Char('x'));
    view->step_detail_label->setProperty("_text", text);
    view->step_detail_label->resize(200, 30);
    QResizeEvent resize(QSize(200, 30), QSize(100, 30));
    QCoreApplication::sendEvent(view->step_detail_label, &resize);
    const QString shown = view->step_detail_label->text();
    QVERIFY(shown.endsWith(QChar(0x2026)));
    QVERIFY(view->step_detail_label->fontMetrics().horizontalAdvance(shown) <= 200);
    QVERIFY(!view->step_detail_label->wordWrap());
}

void TestInstaller::longPatchNameIsCutInsideTheCard()
{
    const QSharedPointer<ZePatch> patch = make_patch({});
    QString name = "Cumulative security and stability update for the desktop edition, kernel, firmware and the base system ";
    name += QString(120 - name.size(), QLatin1Char('x'));
    QCOMPARE(name.size(), 120);
    patch->data().full_part.name = name;
    load(patch);
    // The window at its smallest, where the name cannot be shown whole.
    ZePilex *window = ZePilex::instance();
    window->resize(window->minimumSize());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    QLabel *label = view->patch_name_label;
    QTRY_VERIFY2(label->text().endsWith(QChar(0x2026)),
                 qPrintable(QString("%1 wide: %2").arg(label->width()).arg(label->text())));
    QCOMPARE(label->toolTip(), name);
    QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
    // Nothing of the card's content reaches past the card.
    QWidget *viewport = view->patch_card->viewport();
    for (QWidget *part : { static_cast<QWidget *>(label), static_cast<QWidget *>(view->whats_new_edit) }) {
        const QRect area(part->mapTo(viewport, QPoint(0, 0)), part->size());
        QVERIFY2(viewport->rect().contains(area), qPrintable(QString("%1,%2 %3x%4 in %5x%6")
                                                                 .arg(area.x()).arg(area.y()).arg(area.width())
                                                                 .arg(area.height()).arg(viewport->width()).arg(viewport->height())));
    }

    // A window wide enough shows the whole name, without a tip.
    window->resize(1600, 600);
    QTRY_COMPARE(label->text(), name);
    QVERIFY(label->toolTip().isEmpty());
    window->resize(window->minimumSize());
    patch->data().full_part.name = "Short fix";
    load(patch);
    QCOMPARE(label->text(), QString("Short fix"));
    QVERIFY(label->toolTip().isEmpty());
    window->hide();
}

void TestInstaller::backupWarningShowsItsOwnTip()
{
    IconButton *icon = view->backup_partition_warning;
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(icon, &enter);
    QVERIFY(!view->backup_partition_tip->isHidden());
    QCOMPARE(view->backup_partition_tip->x(), icon->geometry().right() + 10);
    QCOMPARE(view->backup_partition_tip->height(), 30);

    QHelpEvent tool_tip(QEvent::ToolTip, QPoint(1, 1), icon->mapToGlobal(QPoint(1, 1)));
    QVERIFY(view->eventFilter(icon, &tool_tip));

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(icon, &leave);
    QVERIFY(view->backup_partition_tip->isHidden());
}

void TestInstaller::withoutPatchNothingIsFilled()
{
    view->init_mimedata();
    QCOMPARE(pages()->count(), 8);
    QVERIFY(view->patch_name_label->text().isEmpty());
    QCOMPARE(view->category_list->count(), 0);
}

void TestInstaller::licenceAgreementIsAskedAgainOnEveryPage()
{
    load(make_patch({ { "g", "c" } }, true));
    pages()->setCurrentWidget(view->page_license);
    view->license_check->setChecked(true);
    pages()->setCurrentWidget(view->page_module);
    QVERIFY(!view->license_check->isChecked());
    view->previous_page();
    QCOMPARE(pages()->currentWidget(), view->page_license);
    QVERIFY(!view->license_check->isChecked());
    QCOMPARE(view->license_edit->toPlainText(), QString("Be nice."));
}

void TestInstaller::backupOptionsFollowThePatch_data()
{
    QTest::addColumn<QString>("savepath");
    QTest::addColumn<bool>("partition_ready");
    QTest::addColumn<bool>("may_change");
    QTest::addColumn<bool>("may_skip");
    QTest::addColumn<bool>("default_enabled");
    QTest::addColumn<QString>("checked");

    QTest::newRow("partition ready") << "/backup/zemo-snapshots/" << true << true << true << true << "default";
    QTest::newRow("elsewhere needs no partition") << "/var/backups/" << false << false << false << true << "default";
    QTest::newRow("no partition: custom") << "/backup/zemo-snapshots/" << false << true << true << false << "custom";
    QTest::newRow("no partition: skip") << "/backup/zemo-snapshots/" << false << false << true << false << "none";
    QTest::newRow("no partition, no way out") << "/backup/zemo-snapshots/" << false << false << false << false << "default";
}

void TestInstaller::backupOptionsFollowThePatch()
{
    QFETCH(QString, savepath);
    QFETCH(bool, partition_ready);
    QFETCH(bool, may_change);
    QFETCH(bool, may_skip);
    QFETCH(bool, default_enabled);
    QFETCH(QString, checked);

    const QSharedPointer<ZePatch> patch = make_patch({}, false, true);
    patch->data().full_part.backup_config.default_savepath = savepath;
    patch->data().full_part.backup_config.allow_user_change_backup_location = may_change;
    patch->data().full_part.backup_config.allow_user_skip_backup_process = may_skip;
    view->d->anchor.backup_partition_ready = partition_ready;
    load(patch);

    QCOMPARE(view->default_backup_radio->isEnabled(), default_enabled);
    QCOMPARE(view->backup_partition_warning->isHidden(), default_enabled);
    QCOMPARE(view->custom_backup_radio->isHidden(), !may_change);
    QCOMPARE(view->no_backup_radio->isHidden(), !may_skip);
    const QMap<QString, RadioButton *> options { { "default", view->default_backup_radio },
                                                 { "custom", view->custom_backup_radio },
                                                 { "none", view->no_backup_radio } };
    for (auto it = options.cbegin(); it != options.cend(); ++it)
        QCOMPARE(it.value()->isChecked(), it.key() == checked);
}

void TestInstaller::backupChoiceShowsItsFieldsAndNeedsANewCheck()
{
    const QSharedPointer<ZePatch> patch = make_patch({}, false, true);
    patch->data().full_part.backup_config.default_savepath = "/var/backups/";
    patch->data().full_part.backup_config.allow_user_change_backup_location = true;
    patch->data().full_part.backup_config.allow_user_skip_backup_process = true;
    load(patch);

    view->d->backup_checked = true;
    view->custom_backup_radio->setChecked(true);
    QVERIFY(!view->d->backup_checked);
    QVERIFY(!view->backup_path_field->isHidden());
    QVERIFY(!view->select_backup_path_button->isHidden());
    QVERIFY(!view->custom_backup_hint->isHidden());
    QVERIFY(view->no_backup_hint->isHidden());

    view->d->backup_checked = true;
    view->no_backup_radio->setChecked(true);
    QVERIFY(!view->d->backup_checked);
    QVERIFY(view->backup_path_field->isHidden());
    QVERIFY(view->custom_backup_hint->isHidden());
    QVERIFY(!view->no_backup_hint->isHidden());

    view->d->backup_checked = true;
    view->default_backup_radio->setChecked(true);
    QVERIFY(!view->d->backup_checked);
    QVERIFY(view->no_backup_hint->isHidden());
}

void TestInstaller::progressLabelShowsOnlyProgress()
{
    view->progress_bar->setProgress(42);
    QCOMPARE(view->progress_label->text(), QString("42%"));
    QVERIFY(!view->progress_label->isHidden());
    view->progress_bar->setProgress(0);
    QVERIFY(view->progress_label->isHidden());
}

void TestInstaller::categoriesStartFromTheDefaults_data()
{
    QTest::addColumn<QList<GroupSpec>>("groups");
    QTest::addColumn<CategoryMarks>("marks");
    QTest::addColumn<int>("select_all");
    QTest::addColumn<bool>("select_all_enabled");
    QTest::addColumn<QStringList>("selected");

    QTest::newRow("all chosen")
        << QList<GroupSpec> { { "a1", "A" }, { "a2", "A" }, { "b1", "B" } }
        << CategoryMarks { { "A", Qt::Checked }, { "B", Qt::Checked } } << int(Qt::Checked) << true
        << QStringList { "a1", "a2", "b1" };
    QTest::newRow("mixed")
        << QList<GroupSpec> { { "a1", "A" }, { "a2", "A", false }, { "b1", "B", false } }
        << CategoryMarks { { "A", Qt::PartiallyChecked }, { "B", Qt::Unchecked } } << int(Qt::PartiallyChecked) << true
        << QStringList { "a1" };
    QTest::newRow("one of two categories chosen")
        << QList<GroupSpec> { { "a1", "A" }, { "b1", "B", false } }
        << CategoryMarks { { "A", Qt::Checked }, { "B", Qt::Unchecked } } << int(Qt::PartiallyChecked) << true
        << QStringList { "a1" };
    QTest::newRow("none chosen") << QList<GroupSpec> { { "a1", "A", false } } << CategoryMarks { { "A", Qt::Unchecked } }
                                 << int(Qt::Unchecked) << true << QStringList {};
    QTest::newRow("installed and disabled groups count for nothing")
        << QList<GroupSpec> { { "a1", "A", true, true, true }, { "a2", "A" }, { "b1", "B", true, false } }
        << CategoryMarks { { "A", Qt::Checked }, { "B", -1 } } << int(Qt::Checked) << true << QStringList { "a2" };
    QTest::newRow("nothing left to install")
        << QList<GroupSpec> { { "a1", "A", true, true, true } } << CategoryMarks { { "A", -1 } } << int(Qt::Unchecked) << false
        << QStringList {};
}

void TestInstaller::categoriesStartFromTheDefaults()
{
    QFETCH(QList<GroupSpec>, groups);
    QFETCH(CategoryMarks, marks);
    QFETCH(int, select_all);
    QFETCH(bool, select_all_enabled);
    QFETCH(QStringList, selected);

    load(make_patch(groups));
    QCOMPARE(view->category_list->count(), marks.size());
    for (auto it = marks.cbegin(); it != marks.cend(); ++it) {
        QListWidgetItem *item = category(it.key());
        QVERIFY(item);
        if (it.value() < 0) {
            QVERIFY(!item->data(Qt::CheckStateRole).isValid());
            QCOMPARE(item->text(), "[Installed] " + it.key());
            QCOMPARE(item->foreground().color(), QColor(Qt::darkGray));
        } else {
            QCOMPARE(int(item->checkState()), it.value());
            QCOMPARE(item->text(), it.key());
        }
    }
    QCOMPARE(int(view->select_all_check->checkState()), select_all);
    QCOMPARE(view->select_all_check->isEnabled(), select_all_enabled);
    QCOMPARE(view->select_all_check->text(), select_all_enabled ? QString("Select all module") : QString("No modules to check"));
    QStringList actual = view->d->selected_groups.values();
    actual.sort();
    QCOMPARE(actual, selected);
    QVERIFY(view->category_list->currentRow() == 0);
}

void TestInstaller::cardsFollowTheCategoryMark()
{
    load(make_patch({ { "a1", "A" }, { "a2", "A" }, { "b1", "B" }, { "b2", "B", false }, { "b3", "B", true, true, true } }));
    view->category_list->setCurrentItem(category("A"));
    QCOMPARE(view->group_cards().size(), 2);
    QVERIFY(card("a1")->isChecked() && card("a2")->isChecked());

    view->category_list->setCurrentItem(category("B"));
    QCOMPARE(view->group_cards().size(), 3);
    QCOMPARE(category("B")->checkState(), Qt::PartiallyChecked);
    QVERIFY(card("b1")->isChecked());
    QVERIFY(!card("b2")->isChecked());
    // The installed group is greyed and cannot be chosen; it comes last.
    QVERIFY(!card("b3")->is_selectable());
    QVERIFY(!card("b3")->isCheckable());
    QCOMPARE(view->group_cards().last(), card("b3"));
    QCOMPARE(card("b1")->toolTip(), QString("b1 b1 module"));
    QCOMPARE(card("b1")->property("_ze_gdata").value<ZeGroupData>().name, QString("b1"));
}

void TestInstaller::cardSubtextIsTheInstalledSize_data()
{
    QTest::addColumn<double>("kib");
    QTest::addColumn<QString>("text");
    QTest::newRow("megabytes") << 1536.0 << "1.50MB";
    QTest::newRow("kilobytes") << 512.0 << "512.00KB";
}

void TestInstaller::cardSubtextIsTheInstalledSize()
{
    QFETCH(double, kib);
    QFETCH(QString, text);
    GroupSpec spec { "g", "C" };
    spec.size_kib = kib;
    load(make_patch({ spec }));
    QVERIFY(card("g"));
    QCOMPARE(card("g")->subtext(), text);
}

void TestInstaller::togglingCardsSetsTheCategoryMark()
{
    load(make_patch({ { "a1", "A" }, { "a2", "A" }, { "a3", "A", true, true, true } }));
    QCOMPARE(category("A")->checkState(), Qt::Checked);

    click(card("a1"));
    QVERIFY(!card("a1")->isChecked());
    QCOMPARE(category("A")->checkState(), Qt::PartiallyChecked);
    QCOMPARE(view->select_all_check->checkState(), Qt::PartiallyChecked);
    QVERIFY(!view->d->selected_groups.contains("a1"));

    click(card("a2"));
    QCOMPARE(category("A")->checkState(), Qt::Unchecked);
    QCOMPARE(view->select_all_check->checkState(), Qt::Unchecked);
    QVERIFY(view->d->selected_groups.isEmpty());

    click(card("a1"));
    click(card("a2"));
    QCOMPARE(category("A")->checkState(), Qt::Checked);
    QCOMPARE(view->select_all_check->checkState(), Qt::Checked);
    QCOMPARE(view->d->selected_groups, QSet<QString>({ "a1", "a2" }));
}

void TestInstaller::greyedCardExplainsWhy_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("verified");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("message");

    QTest::newRow("installed") << true << true << "" << "This module is already installed on your computer, no need to install it again";
    QTest::newRow("not applicable, with reason") << false << false << "Needs a newer kernel" << "Needs a newer kernel";
    QTest::newRow("not applicable") << false << true << "" << "This module does not require installation";
}

void TestInstaller::greyedCardExplainsWhy()
{
    QFETCH(bool, enabled);
    QFETCH(bool, verified);
    QFETCH(QString, state);
    QFETCH(QString, message);

    const QSharedPointer<ZePatch> patch = make_patch({ { "a1", "A" }, { "a2", "A", true, enabled, verified } });
    patch->data().full_part.map_name_group["a2"].state = state;
    load(patch);
    QList<SeenBox> seen;
    ModalScript script;
    script.answer_box(0, &seen);
    click(card("a2"));
    QCOMPARE(script.pending(), 0);
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().type, int(MessageBox::Info));
    QCOMPARE(seen.first().message, message);
    QCOMPARE(seen.first().buttons, QStringList({ "OK" }));
    QVERIFY(!card("a2")->isChecked());
    QCOMPARE(view->d->selected_groups, QSet<QString>({ "a1" }));
    QCOMPARE(category("A")->checkState(), Qt::Checked);
}

void TestInstaller::componentInfoShowsAndCopiesTheGroup()
{
    GroupSpec spec { "Kernel <b>fix</b>", "A" };
    spec.size_kib = 3072;
    load(make_patch({ spec }));
    view->group_info_action->setData(QVariant::fromValue(card(spec.name)->property("_ze_gdata").value<ZeGroupData>()));

    const QString lines = "Name: Kernel <b>fix</b>\nSize: 1.50MB\nInstalled Size: 3.00MB\nDescription: Kernel <b>fix</b> module\n"
                          "Package List: \n - Kernel <b>fix</b>-pkg[1.0]";
    QList<SeenBox> seen;
    ModalScript script;
    script.answer_box(1, &seen).answer_box(0, &seen);
    view->group_info_action->trigger();
    QCOMPARE(script.pending(), 0);
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen.at(0).message, spec.name);
    QCOMPARE(seen.at(0).submessage, QString("1.50MB"));
    // The detail shows the texts as they are, markup-like names included.
    QCOMPARE(seen.at(0).detail, lines);
    QCOMPARE(seen.at(0).buttons, QStringList({ "Close", "Copy" }));
    QCOMPARE(QGuiApplication::clipboard()->text(), lines);
    QCOMPARE(seen.at(1).submessage, QString("The component information has been copied to the clipboard."));

    QGuiApplication::clipboard()->setText("untouched");
    seen.clear();
    script.answer_box(0, &seen);
    view->group_info_action->trigger();
    QCOMPARE(script.pending(), 0);
    QCOMPARE(seen.size(), 1);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("untouched"));
}

namespace {

// An installation that runs until it is let go.
class HeldTask : public zemo::ZeTask_InstallPatch
{
public:
    using zemo::ZeTask_InstallPatch::ZeTask_InstallPatch;
    QSemaphore release;

protected:
    void run() override
    {
        release.acquire();
        finish(0);
    }
};

} // namespace

void TestInstaller::closingIsRefusedWhileInstalling()
{
    const QSharedPointer<ZePatch> patch = make_patch({});
    load(patch);
    QSharedPointer<HeldTask> task(new HeldTask(patch));
    view->d->install_task = task;
    task->start();
    QTRY_VERIFY(task->isRunning());

    ZePilex *window = ZePilex::instance();
    window->show();
    // The warning does not wait in a loop of its own, and asking twice shows it once.
    QVERIFY(!window->close());
    QVERIFY(!window->close());
    QVERIFY(window->isVisible());
    QPointer<MessageBox> warning = view->d->interruption_warning;
    QVERIFY(warning && warning->isVisible());
    QCOMPARE(window->findChildren<MessageBox *>().size(), 1);
    const SeenBox seen = seen_box(warning);
    QCOMPARE(seen.type, int(MessageBox::Warning));
    QCOMPARE(seen.message, QString("This process does not allow interruptions"));
    QVERIFY(seen.detail.startsWith("This is an atomic process"));
    QCOMPARE(seen.buttons, QStringList({ "I already know" }));
    warning->button(0)->click();
    QVERIFY(!warning || !warning->isVisible());

    // Asked again at once, while the answered one awaits its deletion, a new warning shows.
    QVERIFY(!window->close());
    QVERIFY(view->d->interruption_warning && view->d->interruption_warning->isVisible());
    QTRY_VERIFY(!warning);

    // A warning still open when the installation ends no longer applies and goes.
    task->release.release();
    QVERIFY(task->wait(10000));
    view->dismiss_interruption_warning();
    QTRY_VERIFY(!view->d->interruption_warning);
    QVERIFY(window->close());
    QVERIFY(!window->isVisible());
}

void TestInstaller::checkingAnotherCategoryTakesItsSelectableGroups()
{
    load(make_patch({ { "a1", "A" }, { "b1", "B", false }, { "b2", "B", true, true, true }, { "b3", "B", true, false } }));
    QCOMPARE(view->category_list->currentItem(), category("A"));
    QListWidgetItem *other = category("B");
    other->setCheckState(Qt::Checked);
    emit view->category_list->itemClicked(other);
    // The installed and the inapplicable group stay out; no cards of B were built.
    QCOMPARE(view->d->selected_groups, QSet<QString>({ "a1", "b1" }));
    QVERIFY(card("a1") && !card("b1"));

    other->setCheckState(Qt::Unchecked);
    emit view->category_list->itemClicked(other);
    QCOMPARE(view->d->selected_groups, QSet<QString>({ "a1" }));
}

void TestInstaller::selectionIsWhatTheCardsShow()
{
    load(make_patch({ { "a1", "A" }, { "b1", "B" }, { "b2", "B", true, false } }));
    view->select_all_check->click();
    view->select_all_check->click();
    view->category_list->setCurrentItem(category("B"));
    view->select_all_check->click();

    QCOMPARE(view->select_all_check->checkState(), Qt::Unchecked);
    for (FlatElement *each : view->group_cards())
        QVERIFY2(!each->isChecked(), qPrintable(each->text()));
    QCOMPARE(view->d->selected_groups, QSet<QString>());

    // Nothing shown as chosen, so nothing is installed.
    const SeenBox refusal = refusal_leaving_the_module_page();
    QCOMPARE(refusal.submessage, QString("Select at least one group to continue installation."));
}

void TestInstaller::moduleStepRefusesWhenNothingIsLeft()
{
    load(make_patch({ { "a1", "A", true, true, true }, { "b1", "B", true, false } }));
    const SeenBox refusal = refusal_leaving_the_module_page();
    QCOMPARE(refusal.type, int(MessageBox::Success));
    QCOMPARE(refusal.message, QString("Attention Please"));
    QCOMPARE(refusal.submessage, QString("All available modules have been installed in the current system environment."));
    QCOMPARE(refusal.buttons, QStringList { "Back" });
}

SeenBox TestInstaller::refusal_leaving_the_module_page()
{
    pages()->setCurrentWidget(view->page_module);
    QList<SeenBox> seen;
    ModalScript script;
    script.answer_box(0, &seen);
    view->next_page();
    [&] {
        QCOMPARE(script.pending(), 0);
        QCOMPARE(seen.size(), 1);
        QCOMPARE(pages()->currentWidget(), view->page_module);
    }();
    return seen.value(0);
}

void TestInstaller::partlyCheckedSelectAllChecksEverything()
{
    load(make_patch({ { "a1", "A", false }, { "a2", "A" }, { "b1", "B", false } }));
    QCOMPARE(view->select_all_check->checkState(), Qt::PartiallyChecked);
    view->select_all_check->click();
    QCOMPARE(view->select_all_check->checkState(), Qt::Checked);
    QCOMPARE(category("A")->checkState(), Qt::Checked);
    QCOMPARE(category("B")->checkState(), Qt::Checked);
    QVERIFY(card("a1")->isChecked() && card("a2")->isChecked());
    QCOMPARE(view->d->selected_groups, QSet<QString>({ "a1", "a2", "b1" }));

    view->select_all_check->click();
    QCOMPARE(category("A")->checkState(), Qt::Unchecked);
    QCOMPARE(category("B")->checkState(), Qt::Unchecked);
    QVERIFY(view->d->selected_groups.isEmpty());
}

void TestInstaller::menuActionsSelectAndReverse()
{
    load(make_patch({ { "a1", "A" }, { "a2", "A", false }, { "a3", "A", true, true, true } }));
    QCOMPARE(category("A")->checkState(), Qt::PartiallyChecked);

    view->select_all_action->trigger();
    QVERIFY(card("a1")->isChecked() && card("a2")->isChecked());
    QCOMPARE(category("A")->checkState(), Qt::Checked);

    view->select_all_action->trigger();
    QVERIFY(!card("a1")->isChecked() && !card("a2")->isChecked());
    QCOMPARE(category("A")->checkState(), Qt::Unchecked);

    card("a1")->setChecked(true);
    view->reverse_selection_action->trigger();
    QVERIFY(!card("a1")->isChecked() && card("a2")->isChecked());
    QVERIFY(!card("a3")->isChecked());
    QCOMPARE(view->d->selected_groups, QSet<QString>({ "a2" }));
}

void TestInstaller::homeRestoresTheDefaults()
{
    load(make_patch({ { "a1", "A" }, { "a2", "A" } }, true));
    click(card("a1"));
    QCOMPARE(view->d->selected_groups, QSet<QString>({ "a2" }));
    pages()->setCurrentWidget(view->page_finish);
    view->home_button->click();
    QCOMPARE(pages()->currentIndex(), 0);
    QCOMPARE(view->d->selected_groups, QSet<QString>({ "a1", "a2" }));
    QVERIFY(card("a1")->isChecked());
}


namespace {

QStringList qt_warnings;

void keep_warning(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtWarningMsg)
        qt_warnings << text;
}

}

// Qt says on standard error which style sheet values it cannot read; the wizard's pages
// print nothing when they are polished.
void TestInstaller::styleSheetsParseWithoutWarnings()
{
    // Style sheets are read as the pages are built.
    delete view;
    qt_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keep_warning);
    init();
    load(make_patch({ { "g", "c" } }, true, true));
    for (QWidget *widget : view->findChildren<QWidget *>())
        widget->ensurePolished();
    qInstallMessageHandler(previous);
    QCOMPARE(qt_warnings.filter(QRegularExpression("QCss|color", QRegularExpression::CaseInsensitiveOption)), QStringList());
}

QTEST_MAIN(TestInstaller)
#include "tst_installer.moc"
