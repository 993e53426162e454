#include "installer.h"

#include "installer_p.h"

#include "acmonitor.h"

#include "controls/commandtext.h"
#include "controls/flowlayout.h"
#include "controls/iconbutton.h"
#include "controls/messagebox.h"
#include "controls/modularviewunit.h"
#include "controls/navbar.h"
#include "controls/checkbox.h"
#include "controls/progress.h"
#include "controls/radiobutton.h"
#include "controls/textfield.h"
#include "controls/raisedbutton.h"
#include "zedefine.h"
#include "zepilex.h"
#include "zeutility.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QMovie>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>

using zemo::ZeDefine;

namespace {

const QString initial_step_text()
{
    return Installer::tr("Initializing Dravi Security Update installer...");
}

} // namespace

Installer *Installer::instance()
{
    static Installer *view = [] {
        ZePilex *window = ZePilex::instance();
        Installer *created = new Installer(window);
        window->view_stack()->addWidget(created);
        return created;
    }();
    return view;
}

Installer::Installer(QWidget *parent)
    : QWidget(parent)
    , d(new InstallerPrivate)
{
    setup_ui();
    setup_connections();
}

Installer::~Installer() = default;

void Installer::set_skip_checks(bool env, bool match_rules, bool controller)
{
    d->skip_env_check = env;
    d->skip_match_rule_check = match_rules;
    d->skip_controller_check = controller;
}

void Installer::setup_ui()
{
    const QString title = tr("System Update Installation Wizard");
    ZePilex::instance()->setWindowTitle(title);
    QGuiApplication::setApplicationDisplayName(title);

    setup_navigation();
    setup_overview_page();
    setup_license_page();
    setup_module_page();
    setup_backup_page();
    setup_power_page();
    setup_ready_page();
    setup_installing_page();
    setup_finish_page();

    for (QAbstractButton *button : findChildren<QAbstractButton *>()) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
    }
}

void Installer::setup_navigation()
{
    nav_bar = new NavBar(this);
    nav_bar->set_current_index(0);
    nav_bar->setFixedHeight(40);
    nav_bar->set_normal_colors(Qt::white, QColor(0, 0, 0, 90));
    nav_bar->set_checked_colors(Qt::white, QColor(255, 255, 255, 80));
    // The bar only shows where the wizard stands; the buttons below move it.
    nav_bar->set_transparent_for_mouse_events(true);
    nav_bar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    nav_bar->hide();

    page_stack = new QStackedWidget(this);

    technical_details_button = new IconButton(QIcon(QStringLiteral(":/zemo/resource/icon_running.svg")), this);
    technical_details_button->setRippleEnabled(true);
    technical_details_button->setFixedSize(30, 30);
    technical_details_button->setIconSize(QSize(20, 20));
    technical_details_button->setThemeColorsEnabled(false);
    technical_details_button->setColor(QColor(0, 0, 0, 50));
    technical_details_button->setHighlightColor(QColor(0, 0, 0, 50));
    technical_details_button->setHighlighted(false);
    technical_details_button->raise();
    technical_details_button->setText(tr("Technical Details"));
    technical_details_button->setToolTip(tr("Technical Details."));
    technical_details_button->setStatusTip(tr("Technical Details."));

    const auto make_button = [this](const QString &text, const QString &tip, const QString &icon) {
        RaisedButton *button = new RaisedButton(this);
        button->setFixedHeight(35);
        button->setMinimumWidth(120);
        button->setText(text);
        button->setToolTip(tip);
        button->setStatusTip(tip);
        if (!icon.isEmpty())
            button->setIcon(QIcon(icon));
        button->setRole(ButtonRole(3));
        button->hide();
        return button;
    };
    prepare_button = make_button(tr("Prepare for Installation"), tr("Prepare for Installation."), QString());
    previous_button = make_button(tr("Previous"), tr("Previous"), QString());
    previous_button->setThemeColorsEnabled(false);
    previous_button->setBackgroundColor(QColor(QStringLiteral("#78909C")));
    previous_button->setForegroundColor(Qt::white);
    next_button = make_button(tr("Next"), tr("Next"), QString());
    start_button = make_button(tr("Start Installation"), tr("Start Installation"), QString());
    retry_button = make_button(tr("Retry Installation"), tr("Retry Installation"), QStringLiteral(":/zemo/resource/icon_refresh.svg"));
    home_button = make_button(tr("Home"), tr("Home"), QStringLiteral(":/zemo/resource/icon.png"));
    view_report_button = make_button(tr("View Report"), tr("View Report"), QStringLiteral(":/zemo/resource/icon_report.svg"));
    view_log_button = make_button(tr("View Log"), tr("View Log"), QStringLiteral(":/zemo/resource/icon_license.svg"));

    QHBoxLayout *bottom_row = new QHBoxLayout;
    bottom_row->addWidget(technical_details_button);
    bottom_row->addStretch(1);
    for (RaisedButton *button : { prepare_button, previous_button, next_button, start_button, retry_button, home_button,
                                  view_report_button, view_log_button })
        bottom_row->addWidget(button);
    bottom_row->setContentsMargins(5, 0, 5, 5);
    bottom_row->setSpacing(10);

    QVBoxLayout *view_layout = new QVBoxLayout(this);
    view_layout->addWidget(nav_bar, 0, Qt::AlignCenter);
    view_layout->addWidget(page_stack, 1);
    view_layout->addLayout(bottom_row);
    view_layout->setContentsMargins(15, 15, 15, 15);
    view_layout->setSpacing(15);
}

void Installer::setup_connections()
{
    ZePilex::instance()->installEventFilter(this);
    connect(previous_button, &QAbstractButton::clicked, this, &Installer::previous_page);
    connect(home_button, &QAbstractButton::clicked, this, &Installer::go_home);
    connect(page_stack, &QStackedWidget::currentChanged, this, &Installer::update_controls);
    connect(category_list, &QListWidget::itemClicked, this, &Installer::apply_category_check);
    connect(category_list, &QListWidget::currentItemChanged, this, &Installer::show_category_groups);
    connect(category_list, &QListWidget::itemChanged, this, &Installer::summarise_categories);
    connect(select_all_check, &QCheckBox::stateChanged, this, &Installer::apply_select_all);
    connect(group_info_action, &QAction::triggered, this, &Installer::show_component_info);
    connect(select_all_action, &QAction::triggered, this, &Installer::select_all_in_category);
    connect(reverse_selection_action, &QAction::triggered, this, &Installer::reverse_selection);
    connect(default_backup_radio, &QAbstractButton::toggled, this, [this] { d->backup_checked = false; });
    connect(custom_backup_radio, &QAbstractButton::toggled, this, [this](bool on) {
        backup_path_field->setVisible(on);
        select_backup_path_button->setVisible(on);
        custom_backup_hint->setVisible(on);
        d->backup_checked = false;
    });
    connect(no_backup_radio, &QAbstractButton::toggled, this, [this](bool on) {
        no_backup_hint->setVisible(on);
        d->backup_checked = false;
    });
    connect(view_bar, &NavBar::current_item_changed, map_log_stack, &QStackedWidget::setCurrentIndex);
    connect(progress_bar, &QProgressBar::valueChanged, this, [this](int value) {
        progress_label->setText(QStringLiteral("%1%").arg(value));
        progress_label->setVisible(value > 0);
    });
    connect(prepare_button, &QAbstractButton::clicked, this, &Installer::next_page);
    connect(next_button, &QAbstractButton::clicked, this, &Installer::next_page);
    connect(start_button, &QAbstractButton::clicked, this, &Installer::start_installation);
    connect(retry_button, &QAbstractButton::clicked, this, &Installer::start_installation);
    connect(view_report_button, &QAbstractButton::clicked, this, [this] { export_report(true); });
    connect(view_log_button, &QAbstractButton::clicked, this, &Installer::display_log);
    connect(technical_details_button, &QAbstractButton::clicked, this, &Installer::show_technical_details);
    connect(select_backup_path_button, &QAbstractButton::clicked, this, &Installer::select_backup_savepath);
    connect(zemo::ACMonitor::instance(), &zemo::ACMonitor::ac_changed, this, &Installer::check_power_adapter);
    check_power_adapter();

    d->processing_movie.reset(new QMovie(QStringLiteral(":/zemo/resource/ani_processing.gif"), QByteArray(), this));
    // The animation's first half leads in once; after it only the second half repeats.
    connect(d->processing_movie.data(), &QMovie::frameChanged, this, [this](int frame) {
        if (frame == 59)
            d->processing_movie->jumpToFrame(30);
    });
    d->processing_movie->setScaledSize(QSize(70, 70));
    d->processing_movie->setCacheMode(QMovie::CacheAll);
    step_icon_label->setMovie(d->processing_movie.data());
    d->processing_movie->start();
}

void Installer::previous_page()
{
    const int index = page_stack->currentIndex();
    if (index >= 1)
        page_stack->setCurrentIndex(index - 1);
}

void Installer::go_home()
{
    page_stack->setCurrentIndex(0);
    init_mimedata();
}

void Installer::update_controls()
{
    QWidget *page = page_stack->currentWidget();
    const bool on_overview = page == page_overview;
    const bool on_choice = page == page_license || page == page_module || page == page_backup || page == page_power;
    const bool on_ready = page == page_ready;
    const bool on_finish = page == page_finish;
    const zemo::ZeTask_InstallPatch *task = d->install_task.data();
    const zemo::ZePatch *patch = d->patch.data();

    prepare_button->setVisible(on_overview);
    previous_button->setVisible(on_choice || on_ready);
    next_button->setVisible(on_choice);
    start_button->setVisible(on_ready);
    retry_button->setVisible(on_finish && task && task->code() != 0);
    home_button->setVisible(on_finish);
    view_report_button->setVisible(on_finish && task && patch && patch->allow_user_to_view_report());
    view_log_button->setVisible(on_finish && task && patch && patch->legacy_format());
    nav_bar->setVisible(on_choice || on_ready);

    nav_bar->set_current_index(page_stack->currentIndex() - 1);
    license_check->setChecked(false);
    step_title_label->setText(initial_step_text());
    show_elided(step_detail_label, initial_step_text());
    progress_bar->setProgress(-1);
    view_bar->set_current_index(0);
    log_view->clear();
    finish_report_hint->setVisible(on_finish && patch && patch->allow_user_to_view_report());
    finish_log_hint->setVisible(on_finish && task && patch && patch->legacy_format());
    if (task) {
        const int code = task->code();
        finish_title_label->setProperty("_state", code);
        finish_title_label->setText(code == 0 ? tr("Installation Completed") : tr("Error Occurred"));
        QFont font = finish_title_label->font();
        font.setPixelSize(32);
        font.setWeight(70);
        finish_title_label->setFont(font);
        // Centred, the text takes its advance, which a last letter's overhang may make wider than
        // its bounding box ("terminée"): the wider of both is never cut.
        const QFontMetrics metrics(font);
        const QString title = finish_title_label->text();
        finish_title_label->setFixedSize(qMax(metrics.boundingRect(title).width(), metrics.horizontalAdvance(title)), 100);
        finish_title_label->update();
    }
    // A command the user is to type stands whole on a line of its own.
    const QString note = on_finish && task ? finish_note(*task) : QString();
    const bool commands = !CommandText::commands(note).isEmpty();
    finish_note_label->setTextFormat(commands ? Qt::RichText : Qt::PlainText);
    finish_note_label->setText(commands ? CommandText::to_html(note) : note);
    finish_note_area->setVisible(!note.isEmpty());
    for (ModularViewUnit *unit : qAsConst(step_units))
        unit->set_state(ModularViewUnit::MVUS_Pending);
}

void Installer::place_page(QWidget *page, bool present, const QString &item, QStringList &items)
{
    if (!present) {
        page_stack->removeWidget(page);
        items.removeAll(item);
        return;
    }
    if (page_stack->indexOf(page) < 0)
        page_stack->insertWidget(items.indexOf(item) + 1, page);
}

void Installer::init_mimedata()
{
    if (!d->patch)
        return;
    const QSharedPointer<zemo::ZePatch> patch = d->patch;
    const QString license_item = tr("License");
    const QString module_item = tr("Module");
    const QString backup_item = tr("Backup");
    const QString power_item = tr("Power");
    QStringList items { license_item, module_item, backup_item, power_item, tr("Notes") };
    place_page(page_license, !patch->license_locales().isEmpty(), license_item, items);
    place_page(page_module, patch->group_count() != 0, module_item, items);
    place_page(page_backup, patch->need_os_backup(), backup_item, items);
    place_page(page_power, zemo::ACMonitor::instance()->has_battery(), power_item, items);
    nav_bar->set_items(items);

    show_elided(patch_name_label, patch->name());
    whats_new_edit->setPlainText(patch->whatsnew());
    license_edit->setText(patch->license(QLocale::system().name()));

    rebuild_module_selection();
    init_backup_options();

    const QString kind = ZeDefine::instance()->build_as_type_short_text(patch->build_as());
    patch_type_button->setText(kind);
    patch_type_button->setToolTip(kind);
    patch_type_button->setStatusTip(kind);
    ready_patch_label->setText(patch->name());
    finish_patch_label->setText(patch->name());
    category_list->setVisible(!patch->legacy_format());
    update_controls();
}

void Installer::init_backup_options()
{
    // A default location on the backup partition needs that partition in the file-system table.
    const bool default_available = !d->patch->backup_default_savepath().startsWith(ZeDefine::instance()->backup_mount_point())
                                   || d->anchor.backup_partition_ready;
    default_backup_radio->setEnabled(default_available);
    backup_partition_warning->setVisible(!default_available);
    custom_backup_radio->setVisible(d->patch->allow_user_change_backup_location());
    no_backup_radio->setVisible(d->patch->allow_user_skip_backup_process());
    if (default_available)
        default_backup_radio->setChecked(true);
    else if (!custom_backup_radio->isHidden())
        custom_backup_radio->setChecked(true);
    else if (!no_backup_radio->isHidden())
        no_backup_radio->setChecked(true);
    else
        default_backup_radio->setChecked(true);
}

bool Installer::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Paint:
        if (watched == patch_card || watched == license_edit || watched == backup_card || watched == power_card) {
            paint_card(static_cast<QWidget *>(watched));
        } else if (watched == wizard_title_label) {
            paint_gradient_title(wizard_title_label, 23, QColor(QStringLiteral("#4286f4")), QColor(QStringLiteral("#373B44")));
            return true;
        } else if (watched == ready_title_label) {
            paint_gradient_title(ready_title_label, 32, QColor(QStringLiteral("#4760FF")), QColor(QStringLiteral("#0DCCFF")));
            return true;
        } else if (watched == finish_title_label) {
            bool numeric = false;
            const int state = finish_title_label->property("_state").toInt(&numeric);
            if (numeric) {
                if (state == 0)
                    paint_gradient_title(finish_title_label, 32, QColor(QStringLiteral("#11998e")), QColor(QStringLiteral("#38ef7d")));
                else
                    paint_gradient_title(finish_title_label, 32, QColor(QStringLiteral("#ff4b1f")), QColor(QStringLiteral("#ff9068")));
            }
            return true;
        } else if (watched == category_list) {
            paint_card(category_list);
            if (category_list->count() == 0)
                paint_empty_hint(category_list, tr("No Category"));
        } else if (watched == group_area && group_layout->count() == 0) {
            paint_card(group_area);
            paint_empty_hint(group_area, tr("No Group"));
        }
        break;
    case QEvent::Enter:
    case QEvent::HoverEnter:
        if (watched == backup_partition_warning)
            show_backup_partition_tip();
        break;
    case QEvent::Leave:
    case QEvent::HoverLeave:
        if (watched == backup_partition_warning)
            backup_partition_tip->hide();
        break;
    case QEvent::ToolTip:
        if (watched == backup_partition_warning)
            return true;
        break;
    case QEvent::Close:
        if (watched == ZePilex::instance() && refuse_close_while_installing()) {
            event->ignore();
            return true;
        }
        break;
    case QEvent::Resize:
        if (watched == step_detail_label || watched == patch_name_label)
            show_elided(static_cast<QLabel *>(watched));
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void Installer::paint_card(QWidget *widget)
{
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 50));
    painter.drawRoundedRect(widget->rect(), 5, 5);
}

void Installer::paint_gradient_title(QWidget *label, int pixel_size, const QColor &from, const QColor &to)
{
    QPainter painter(label);
    QFont font = label->font();
    font.setPixelSize(pixel_size);
    painter.setFont(font);
    QLinearGradient gradient(0, label->height() / 2.0, label->width(), label->height() / 2.0);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.setPen(QPen(QBrush(gradient), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawText(label->rect(), Qt::AlignCenter, static_cast<QLabel *>(label)->text());
}

void Installer::paint_empty_hint(QWidget *widget, const QString &text)
{
    QPainter painter(widget);
    QFont font = widget->font();
    font.setPixelSize(17);
    painter.setFont(font);
    painter.setPen(Qt::gray);
    painter.setBrush(Qt::NoBrush);
    painter.drawText(widget->rect(), Qt::AlignCenter, text);
}

bool Installer::refuse_close_while_installing()
{
    if (!d->install_task || !d->install_task->isRunning())
        return false;
    // The warning waits for its answer without a loop of its own: the installation's end,
    // which may ask about a reboot, must never run nested inside it and pile its boxes on a
    // warning that no longer applies. Asking again brings the one warning to the front.
    // An answered warning is only hidden until its deferred deletion.
    if (d->interruption_warning && d->interruption_warning->isVisible()) {
        d->interruption_warning->raise();
        d->interruption_warning->activateWindow();
        return true;
    }
    MessageBox *box = new MessageBox(MessageBox::Warning, tr("This process does not allow interruptions"), QString(),
                                     tr("This is an atomic process, if interruption occurs, it will cause unpredictable results "
                                        "(e.g., the system can not be used normally, data corruption or loss, etc.), please do "
                                        "not use your computer until the upgrade is completed. In case of failure or problem, "
                                        "please contact Dravi Software technical team."),
                                     { MessageBoxButton { tr("I already know"), 3, true } }, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->set_submessage_visiable(false);
    d->interruption_warning = box;
    box->open();
    return true;
}

void Installer::dismiss_interruption_warning()
{
    if (d->interruption_warning)
        d->interruption_warning->close();
}

void Installer::show_elided(QLabel *label, const QString &text)
{
    label->setProperty("_text", text);
    show_elided(label);
}

void Installer::show_elided(QLabel *label)
{
    const QString text = label->property("_text").toString();
    const QString shown = label->fontMetrics().elidedText(text, Qt::ElideRight, label->width());
    label->setText(shown);
    label->setToolTip(shown == text ? QString() : zemo::plain_tooltip(text));
}

void Installer::show_backup_partition_tip()
{
    const QRect icon = backup_partition_warning->geometry();
    const int width = backup_partition_tip->fontMetrics().tightBoundingRect(backup_partition_tip->text()).width() + 16;
    backup_partition_tip->setGeometry(icon.right() + 10, icon.center().y() - 14, width, 30);
    backup_partition_tip->update();
    backup_partition_tip->show();
}
