// The wizard's eight pages, built once in stack order by the constructor.

#include "installer.h"

#include "installer_p.h"

#include "controls/checkbox.h"
#include "controls/flatbutton.h"
#include "controls/flowlayout.h"
#include "controls/iconbutton.h"
#include "controls/modularviewunit.h"
#include "controls/navbar.h"
#include "controls/progress.h"
#include "controls/radiobutton.h"
#include "controls/style.h"
#include "controls/textfield.h"
#include "zedefine.h"
#include "zemetatype.h"
#include "zeutility.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMetaEnum>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>

using zemo::ZeDefine;

namespace {

// A text box the user reads but never edits or selects in.
QTextEdit *make_read_only_text(QWidget *parent)
{
    QTextEdit *edit = new QTextEdit(parent);
    edit->setReadOnly(true);
    edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setTextInteractionFlags(Qt::NoTextInteraction);
    edit->viewport()->setCursor(Qt::ArrowCursor);
    return edit;
}

QScrollArea *make_scroll_area(QWidget *parent)
{
    QScrollArea *area = new QScrollArea(parent);
    area->setWidgetResizable(true);
    area->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    area->setSizeAdjustPolicy(QAbstractScrollArea::AdjustIgnored);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return area;
}

// A transparent widget inside a scroll area; the name keeps its style rule from reaching
// the children.
QWidget *make_area_content(QWidget *parent, const QString &object_name)
{
    QWidget *content = new QWidget(parent);
    content->setObjectName(object_name);
    content->setStyleSheet(QStringLiteral("#%1{background:transparent;}").arg(object_name));
    return content;
}

void set_text_and_tips(QAbstractButton *button, const QString &text)
{
    button->setText(text);
    button->setToolTip(text);
    button->setStatusTip(text);
}

FlatButton *make_caption_button(QWidget *parent, const QString &text)
{
    FlatButton *button = new FlatButton(parent);
    button->setBackgroundColor(QColor(0, 0, 0, 60));
    button->setForegroundColor(Qt::white);
    button->setFixedHeight(28);
    set_text_and_tips(button, text);
    return button;
}

// A title label sized to its text in the given font; the view paints its text in a gradient.
void style_title(QLabel *label, int pixel_size, int extra_width, int height)
{
    QFont font = label->font();
    font.setPixelSize(pixel_size);
    font.setWeight(70);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(QFontMetrics(font).boundingRect(label->text()).width() + extra_width, height);
}

QLabel *make_hint(QWidget *parent, const QString &style, const QString &text)
{
    QLabel *label = new QLabel(parent);
    label->setWordWrap(true);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setStyleSheet(style);
    label->setText(text);
    return label;
}

QLabel *make_picture(QWidget *parent, const QString &path, int size)
{
    QLabel *label = new QLabel(parent);
    label->setScaledContents(true);
    label->setFixedSize(size, size);
    label->setPixmap(QPixmap(path));
    return label;
}

// The card of the backup and power pages: icon and explanation over the page's own rows.
QHBoxLayout *make_card_header(QWidget *card, const QString &icon, QLabel *text)
{
    QHBoxLayout *header = new QHBoxLayout;
    header->addWidget(make_picture(card, icon, 64));
    header->addWidget(text, 1);
    header->setSpacing(25);
    header->setContentsMargins(15, 0, 0, 0);
    return header;
}

// Keeps a fixed-width card in the middle of its page, vertically centred.
void centre_card(QWidget *page, QWidget *card)
{
    QGridLayout *layout = new QGridLayout(page);
    layout->addWidget(card, 1, 1);
    layout->setRowStretch(0, 1);
    layout->setRowStretch(2, 1);
}

const QString card_text_style = QStringLiteral(
    "QLabel{padding:5px;border-left:3px solid '#0199ff';background:rgba(0,0,0,10);font-size:15px;}");
const QString hint_style = QStringLiteral("QLabel{font-size:17px;color:#2c2c2c}");

} // namespace

void Installer::setup_overview_page()
{
    page_overview = new QWidget(page_stack);
    page_stack->addWidget(page_overview);

    logo_label = make_picture(page_overview, QStringLiteral(":/zemo/resource/logo.png"), 100);
    wizard_title_label = new QLabel(tr("System Update Installation Wizard"), page_overview);
    style_title(wizard_title_label, 23, 10, 50);
    wizard_title_label->installEventFilter(this);

    patch_card = make_scroll_area(page_overview);
    patch_card->installEventFilter(this);
    QWidget *content = make_area_content(this, QStringLiteral("Installer__ptr_widget_overview_patch"));
    patch_card->setWidget(content);
    patch_type_button = make_caption_button(content, tr("Patch"));
    patch_name_label = new QLabel(content);
    patch_name_label->setTextFormat(Qt::PlainText);
    patch_name_label->setFixedHeight(28);
    patch_name_label->setStyleSheet(QStringLiteral("QLabel{color:#3c3c3c;}"));
    // A long name is cut to the card instead of widening the card's grid past its edge.
    patch_name_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    patch_name_label->installEventFilter(this);
    whats_new_button = make_caption_button(content, tr("What's New"));
    whats_new_edit = make_read_only_text(content);
    whats_new_edit->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);

    QHBoxLayout *header = new QHBoxLayout;
    header->addStretch(1);
    header->addWidget(logo_label);
    header->addWidget(wizard_title_label);
    header->addStretch(1);
    header->setContentsMargins(0, 0, 10, 0);
    header->setSpacing(0);

    QGridLayout *card_layout = new QGridLayout(content);
    card_layout->addWidget(patch_type_button, 0, 0);
    card_layout->addWidget(patch_name_label, 0, 1);
    card_layout->addWidget(whats_new_button, 2, 0);
    card_layout->addWidget(whats_new_edit, 2, 1, 2, 1);
    card_layout->setColumnStretch(1, 1);
    card_layout->setRowStretch(3, 1);
    card_layout->setContentsMargins(15, 15, 15, 15);
    card_layout->setSpacing(10);

    QVBoxLayout *layout = new QVBoxLayout(page_overview);
    layout->addLayout(header);
    layout->addWidget(patch_card, 1);
    layout->setContentsMargins(10, 0, 10, 10);
    layout->setSpacing(10);
}

void Installer::setup_license_page()
{
    page_license = new QWidget(page_stack);
    page_stack->addWidget(page_license);

    license_edit = make_read_only_text(page_license);
    license_edit->setStyleSheet(QStringLiteral("QTextEdit{background:transparent;border:none;padding:5px;}"));
    license_edit->installEventFilter(this);
    license_check = new CheckBox(page_license);
    license_check->setFixedHeight(30);
    set_text_and_tips(license_check, tr("I have read and agree to the Installation License"));
    license_check->setChecked(false);
    license_check->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    QVBoxLayout *layout = new QVBoxLayout(page_license);
    layout->addWidget(license_edit, 1);
    layout->addWidget(license_check, 0, Qt::AlignHCenter);
    layout->setContentsMargins(10, 0, 10, 10);
    layout->setSpacing(10);
}

void Installer::setup_module_page()
{
    page_module = new QWidget(page_stack);
    page_stack->addWidget(page_module);

    module_hint_label = new QLabel(tr("Now, let's select the components that need to be installed."), page_module);
    module_hint_label->setStyleSheet(QStringLiteral("QLabel{font-size:17px;}"));
    module_hint_label->setWordWrap(true);

    category_list = new QListWidget(page_module);
    category_list->setSelectionMode(QAbstractItemView::SingleSelection);
    category_list->setFixedWidth(230);
    category_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    category_list->setStyleSheet(QStringLiteral(
        "QListWidget{color:rgb(0,0,0);background:transparent;border:none;}"
        "QListWidget::Item{color:rgb(0,0,0);background:transparent;height:25px;border:none;padding:5px;}"
        "QListWidget::Item:hover{color:rgb(0,0,0);background:rgba(64,158,255,30);border:none;padding:5px;}"
        "QListWidget::Item:selected{color:rgb(0,0,0);background:rgba(64,158,255,50);border:none;padding:5px;}"));
    category_list->installEventFilter(this);

    group_area = make_scroll_area(page_module);
    group_area->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    group_area->installEventFilter(this);
    group_container = make_area_content(group_area, QStringLiteral("Installer__ptr_widget_module_group_container"));
    group_area->setWidget(group_container);
    group_layout = new FlowLayout(group_container, 0, 5, 5);

    select_all_check = new QCheckBox(tr("Select all module"), page_module);
    select_all_check->setFixedHeight(30);
    select_all_check->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    select_all_check->setStyleSheet(QStringLiteral(
        "QCheckBox{spacing:5px;}QCheckBox::indicator{width:16px;height:16px;}"
        "QCheckBox::indicator:disable{width:0px;image:none;}"
        "QCheckBox::indicator:enabled:unchecked{width:16px;image:url(:/zemo/resource/checkbox-unchecked.png);}"
        "QCheckBox::indicator:enabled:checked{width:16px;image:url(:/zemo/resource/checkbox-checked.png);}"
        "QCheckBox::indicator:enabled:indeterminate{width:16px;image:url(:/zemo/resource/checkbox-indeterminate.png);}"));

    group_menu = new QMenu(this);
    group_info_action = new QAction(QIcon(QStringLiteral(":/zemo/resource/icon_attention.svg")), tr("Info"), group_menu);
    reverse_selection_action =
        new QAction(QIcon(QStringLiteral(":/zemo/resource/icon_reserve_selection.svg")), tr("Reverse Selection"), group_menu);
    select_all_action =
        new QAction(QIcon(QStringLiteral(":/zemo/resource/icon_selectall.svg")), tr("Select All/No Selection"), group_menu);

    QGridLayout *layout = new QGridLayout(page_module);
    layout->addWidget(module_hint_label, 0, 0, 1, 2);
    layout->addWidget(category_list, 1, 0);
    layout->addWidget(group_area, 1, 1);
    layout->addWidget(select_all_check, 2, 0, 1, 2, Qt::AlignHCenter);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->setHorizontalSpacing(10);
    layout->setVerticalSpacing(15);
    layout->setRowStretch(1, 1);
    layout->setColumnStretch(1, 1);
}

void Installer::setup_backup_page()
{
    page_backup = new QWidget(page_stack);
    page_stack->addWidget(page_backup);

    backup_card = new QWidget(page_backup);
    backup_card->setFixedWidth(640);
    backup_card->installEventFilter(this);
    backup_text_label = make_hint(backup_card, card_text_style,
                                  tr("Before installation, we will walk you through the creation of a DraviOS snapshot. "
                                     "This step is essential to keep your data safe and prevent possible surprises during the "
                                     "installation process. Backup will help you quickly restore your system to a stable state "
                                     "when needed to maximize the security of your data."));
    QLabel *options_title = new QLabel(tr("Backup Options"), backup_card);
    options_title->setStyleSheet(QStringLiteral("QLabel{font-size:15px;color:'#4c4c4c';}"));

    QFont option_font = font();
    option_font.setPixelSize(15);
    const auto make_option = [this, &option_font](const QString &text) {
        RadioButton *option = new RadioButton(backup_card);
        option->setFont(option_font);
        option->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        option->setText(text);
        return option;
    };
    default_backup_radio = make_option(tr("Default Backup Location"));
    custom_backup_radio = make_option(tr("Customize the Backup Save Location"));
    no_backup_radio = make_option(tr("No backup"));
    const QColor warning = Style::instance().themeColor(QStringLiteral("warning"));
    no_backup_radio->setCheckedColor(warning);
    no_backup_radio->setUncheckedColor(warning);

    const QString no_partition = tr("Current system does not have a backup partition");
    backup_partition_warning = new IconButton(QIcon(QStringLiteral(":/zemo/resource/dialog-warning.svg")), backup_card);
    backup_partition_warning->setText(no_partition);
    backup_partition_warning->installEventFilter(this);
    backup_partition_tip = new QLabel(no_partition, backup_card);
    backup_partition_tip->hide();
    QFont tip_font = font();
    tip_font.setPixelSize(13);
    backup_partition_tip->setFont(tip_font);
    backup_partition_tip->setAlignment(Qt::AlignCenter);
    backup_partition_tip->setStyleSheet(QStringLiteral("QLabel{border: 1px solid '#ffffff';background: '#0199ff';color: '#ffffff';}"));

    backup_path_field = new TextField(backup_card);
    backup_path_field->setFixedHeight(30);
    backup_path_field->setReadOnly(true);
    backup_path_field->setPlaceholderText(tr("Backup Save Location"));
    backup_path_field->hide();
    select_backup_path_button = new FlatButton(backup_card);
    select_backup_path_button->setThemeColorsEnabled(false);
    select_backup_path_button->setBackgroundColor(QColor(QStringLiteral("#78909C")));
    select_backup_path_button->setForegroundColor(Qt::white);
    select_backup_path_button->setFixedHeight(30);
    set_text_and_tips(select_backup_path_button, tr("Select Backup Save Location"));
    select_backup_path_button->setIcon(QIcon(QStringLiteral(":/zemo/resource/icon_more.svg")));
    select_backup_path_button->hide();
    custom_backup_hint = make_hint(backup_card,
                                   QStringLiteral("QLabel{padding:5px;border-left:3px solid '#0199ff';background:rgba(0,0,0,10);font-size:13px;}"),
                                   tr("Custom location backup only supports backup to local disk, please make sure to save the "
                                      "backup file properly in order to roll back this upgrade if needed."));
    custom_backup_hint->hide();
    no_backup_hint = make_hint(backup_card,
                               QStringLiteral("QLabel{padding:5px;border-left:3px solid '#ff8000';background:rgba(0,0,0,10);font-size:13px;}"),
                               tr("You have chosen not to back up, please be aware that this may result in the inability to roll "
                                  "back the upgrade or restore data if the system upgrade fails."));
    no_backup_hint->hide();

    QHBoxLayout *default_row = new QHBoxLayout;
    default_row->addWidget(default_backup_radio);
    default_row->addWidget(backup_partition_warning);
    default_row->addStretch(1);
    default_row->setContentsMargins(0, 0, 0, 0);
    default_row->setSpacing(5);

    QGridLayout *options = new QGridLayout;
    options->addWidget(options_title, 0, 0, 1, 2);
    options->addLayout(default_row, 1, 0, 1, 2);
    options->addWidget(custom_backup_radio, 2, 0, 1, 2);
    options->addWidget(backup_path_field, 3, 0);
    options->addWidget(select_backup_path_button, 3, 1);
    options->addWidget(custom_backup_hint, 4, 0, 1, 2);
    options->addWidget(no_backup_radio, 5, 0, 1, 2);
    options->addWidget(no_backup_hint, 6, 0, 1, 2);
    options->setColumnStretch(0, 1);
    options->setSpacing(10);
    options->setContentsMargins(0, 0, 0, 0);

    QVBoxLayout *card_layout = new QVBoxLayout(backup_card);
    card_layout->addLayout(make_card_header(backup_card, QStringLiteral(":/zemo/resource/icon_backup.svg"), backup_text_label));
    card_layout->addLayout(options);
    card_layout->setSpacing(15);
    card_layout->setContentsMargins(15, 15, 15, 15);
    centre_card(page_backup, backup_card);
}

void Installer::setup_power_page()
{
    page_power = new QWidget(page_stack);
    page_stack->addWidget(page_power);

    power_card = new QWidget(page_power);
    power_card->setFixedWidth(640);
    power_card->installEventFilter(this);
    QLabel *power_text = make_hint(power_card, card_text_style,
                                   tr("To ensure smooth completion of the installation and to avoid installation failures or "
                                      "unplanned interruptions due to insufficient power, be sure to plug the device into the "
                                      "power adapter and keep it plugged in throughout."));
    ac_status_icon = new QLabel(power_card);
    ac_status_icon->setScaledContents(true);
    ac_status_icon->setFixedSize(35, 35);
    ac_status_icon->setStyleSheet(QStringLiteral("QLabel{padding:5px;}"));
    ac_status_label = new QLabel(power_card);
    ac_status_label->setAlignment(Qt::AlignCenter);
    ac_status_label->setFixedHeight(35);
    QFont status_font = ac_status_label->font();
    status_font.setWeight(70);
    ac_status_label->setFont(status_font);
    ac_status_label->setStyleSheet(QStringLiteral("QLabel{font-size:17px}"));

    QHBoxLayout *status_row = new QHBoxLayout;
    status_row->addStretch(1);
    status_row->addWidget(ac_status_icon);
    status_row->addWidget(ac_status_label);
    status_row->addStretch(1);
    status_row->setSpacing(0);
    status_row->setContentsMargins(0, 0, 0, 0);

    QVBoxLayout *card_layout = new QVBoxLayout(power_card);
    card_layout->addLayout(make_card_header(power_card, QStringLiteral(":/zemo/resource/icon_power_adapter.svg"), power_text));
    card_layout->addLayout(status_row);
    card_layout->setSpacing(15);
    card_layout->setContentsMargins(15, 15, 15, 15);
    centre_card(page_power, power_card);
}

void Installer::setup_ready_page()
{
    page_ready = new QWidget(page_stack);
    page_stack->addWidget(page_ready);

    ready_title_label = new QLabel(tr("Everything is ready"), page_ready);
    style_title(ready_title_label, 32, 0, 100);
    ready_title_label->installEventFilter(this);
    zemo::apply_drop_shadow(ready_title_label, QColor(255, 255, 255, 70));
    ready_hint_label = new QLabel(page_ready);
    ready_hint_label->setAlignment(Qt::AlignCenter);
    ready_hint_label->setStyleSheet(hint_style);
    ready_hint_label->setText(tr("Click the <span style=\"font-weight:bold;color:rgb(70,70,70);\">&nbsp;\"Start Installation\"&nbsp;</span> "
                                 "button to start the installation process."));
    ready_patch_label = new QLabel(page_ready);
    ready_patch_label->setTextFormat(Qt::PlainText);
    ready_patch_label->setAlignment(Qt::AlignCenter);
    ready_patch_label->setWordWrap(true);
    ready_patch_label->setStyleSheet(QStringLiteral("QLabel{font-size:15px;border-color:color:#2c2c2c;background:rgba(255,255,255,75);}"));

    QVBoxLayout *layout = new QVBoxLayout(page_ready);
    layout->addStretch(3);
    layout->addWidget(ready_title_label, 0, Qt::AlignHCenter);
    layout->addWidget(ready_hint_label);
    layout->addSpacing(15);
    layout->addWidget(ready_patch_label);
    layout->addStretch(5);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
}

void Installer::setup_installing_page()
{
    page_installing = new QWidget(page_stack);
    page_stack->addWidget(page_installing);

    step_icon_label = new QLabel(page_installing);
    step_icon_label->setFixedSize(70, 70);
    step_icon_label->setScaledContents(true);
    step_title_label = new QLabel(page_installing);
    step_title_label->setFixedHeight(35);
    step_title_label->setWordWrap(false);
    step_title_label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    step_title_label->setStyleSheet(QStringLiteral("QLabel{color:'#2c2c2c';font-size:18px;}"));
    step_title_label->setText(tr("Initializing Dravi Security Update installer..."));
    step_detail_label = new QLabel(page_installing);
    step_detail_label->setTextFormat(Qt::PlainText);
    step_detail_label->setFixedHeight(30);
    step_detail_label->setWordWrap(false);
    step_detail_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    step_detail_label->setStyleSheet(QStringLiteral("QLabel{color:'#4c4c4c';font-size:13px;}"));
    show_elided(step_detail_label, step_title_label->text());
    step_detail_label->installEventFilter(this);

    view_bar = new NavBar(page_installing);
    view_bar->set_current_index(0);
    view_bar->setFixedHeight(35);
    view_bar->set_normal_colors(Qt::white, QColor(0, 0, 0, 90));
    view_bar->set_checked_colors(Qt::white, QColor(255, 255, 255, 80));
    view_bar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    view_bar->set_items({ tr("Map View", "installing"), tr("Log View", "installing") });

    map_log_stack = new QStackedWidget(page_installing);
    progress_bar = new Progress(page_installing);
    progress_bar->setProgress(-1);
    progress_bar->setProgressMode(Indeterminate);
    progress_label = new QLabel(page_installing);
    progress_label->setFixedHeight(35);
    progress_label->setStyleSheet(QStringLiteral("QLabel{color:'#2c2c2c';font-size:15px;}"));
    progress_label->hide();

    QScrollArea *map_area = make_scroll_area(map_log_stack);
    map_area->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    map_log_stack->addWidget(map_area);
    map_widget = make_area_content(map_area, QStringLiteral("Installer__ptr_widget_installing_mapview"));
    map_area->setWidget(map_widget);
    QGridLayout *map_layout = new QGridLayout(map_widget);
    log_view = make_read_only_text(map_log_stack);
    map_log_stack->addWidget(log_view);

    const QMetaEnum steps = QMetaEnum::fromType<zemo::ZeMetaType::InstallStep>();
    const ZeDefine *define = ZeDefine::instance();
    for (int i = 0; i < steps.keyCount(); ++i) {
        const int step = steps.value(i);
        ModularViewUnit *unit = new ModularViewUnit(map_widget);
        unit->set_state(ModularViewUnit::MVUS_Pending);
        unit->set_text(define->install_step_text(step));
        unit->set_icon(define->install_step_icon(step));
        step_units.insert(step, unit);
        map_layout->addWidget(unit, i / 3, i % 3);
    }

    QGridLayout *header = new QGridLayout;
    header->addWidget(step_icon_label, 0, 0, 2, 1);
    header->addWidget(step_title_label, 0, 1);
    header->addWidget(step_detail_label, 1, 1);
    header->addWidget(view_bar, 0, 2, 2, 1);
    header->setVerticalSpacing(5);
    header->setHorizontalSpacing(10);
    header->setColumnStretch(1, 1);
    header->setContentsMargins(0, 0, 0, 0);

    QHBoxLayout *progress_row = new QHBoxLayout;
    progress_row->addWidget(progress_bar, 1);
    progress_row->addWidget(progress_label);
    progress_row->setSpacing(10);
    progress_row->setContentsMargins(0, 0, 0, 0);

    QVBoxLayout *layout = new QVBoxLayout(page_installing);
    layout->addLayout(header);
    layout->addWidget(map_log_stack, 1);
    layout->addLayout(progress_row);
    layout->setSpacing(10);
    layout->setContentsMargins(0, 0, 0, 0);
}

void Installer::setup_finish_page()
{
    page_finish = new QWidget(page_stack);
    page_stack->addWidget(page_finish);

    finish_title_label = new QLabel(page_finish);
    style_title(finish_title_label, 32, 0, 100);
    finish_title_label->installEventFilter(this);
    zemo::apply_drop_shadow(finish_title_label, QColor(255, 255, 255, 70));
    finish_report_hint = new QLabel(page_finish);
    finish_report_hint->setAlignment(Qt::AlignCenter);
    finish_report_hint->setStyleSheet(hint_style);
    finish_report_hint->setText(tr("Click the <span style=\"font-weight:bold;color:rgb(70,70,70);\">&nbsp;\"View Report\"&nbsp;</span> "
                                   "button to view the installation report."));
    finish_log_hint = new QLabel(page_finish);
    finish_log_hint->setAlignment(Qt::AlignCenter);
    finish_log_hint->setStyleSheet(hint_style);
    finish_log_hint->setText(tr("Click the <span style=\"font-weight:bold;color:rgb(70,70,70);\">&nbsp;\"View Log\"&nbsp;</span> "
                                "button to view the installation log."));
    finish_patch_label = new QLabel(page_finish);
    finish_patch_label->setTextFormat(Qt::PlainText);
    finish_patch_label->setAlignment(Qt::AlignCenter);
    finish_patch_label->setWordWrap(true);
    finish_patch_label->setStyleSheet(QStringLiteral("QLabel{font-size:16px;border-color:color:#2c2c2c;background:rgba(255,255,255,75);}"));
    // The run's ending stays on the page after its box is gone, and a way back can be copied
    // from it; a long one scrolls rather than pushing the page apart.
    finish_note_area = make_scroll_area(page_finish);
    finish_note_area->setMaximumHeight(150);
    finish_note_area->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
    QWidget *note_content = make_area_content(finish_note_area, QStringLiteral("Installer__ptr_widget_finish_note"));
    finish_note_area->setWidget(note_content);
    finish_note_label = new QLabel(note_content);
    finish_note_label->setObjectName(QStringLiteral("Installer__finish_note"));
    finish_note_label->setTextFormat(Qt::PlainText);
    finish_note_label->setAlignment(Qt::AlignCenter);
    finish_note_label->setWordWrap(true);
    finish_note_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    finish_note_label->setStyleSheet(QStringLiteral("QLabel{font-size:14px;color:#2c2c2c;}"));
    QVBoxLayout *note_layout = new QVBoxLayout(note_content);
    note_layout->addWidget(finish_note_label);
    note_layout->setContentsMargins(40, 5, 40, 5);
    finish_note_area->hide();

    QVBoxLayout *layout = new QVBoxLayout(page_finish);
    layout->addStretch(4);
    layout->addWidget(finish_title_label, 0, Qt::AlignHCenter);
    layout->addWidget(finish_report_hint);
    layout->addWidget(finish_log_hint);
    layout->addSpacing(15);
    layout->addWidget(finish_patch_label);
    layout->addSpacing(10);
    layout->addWidget(finish_note_area);
    layout->addStretch(5);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
}
