#include "overview.h"

#include "fileviewer.h"
#include "fittingitemdelegate.h"

#include "controls/commandtext.h"
#include "controls/flatbutton.h"
#include "controls/messagebox.h"
#include "controls/navbar.h"
#include "controls/raisedbutton.h"
#include "model/zehistory.h"
#include "task/zeinstalljournal.h"
#include "zedefine.h"
#include "zepilex.h"
#include "zeutility.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <mutex>

using zemo::ZeDefine;
using zemo::ZeHistory;
using zemo::ZeHistoryMimeData;
using zemo::ZeHistoryUnitData;
using zemo::ZeMetaType;

class OverviewData : public QSharedData
{
public:
    // Shown only while the installed-patch list has a current entry.
    QList<QWidget *> detail_widgets;
    // Gathers the notices that the records changed into one rereading.
    QTimer *refresh_timer = nullptr;
    QFileSystemWatcher *journal_watcher = nullptr;
};

namespace {

const QString own_icon = QStringLiteral(":/zemo/resource/engine_zemo.png");
const QString legacy_icon = QStringLiteral(":/zemo/resource/engine_zaredaver.png");
const QString interrupted_icon = QStringLiteral(":/zemo/resource/icon_warning2.png");
// The white sign stands out on the detail pane's grey only: the list's light rows take the coloured one.
const QString interrupted_list_icon = QStringLiteral(":/zemo/resource/dialog-warning.svg");
const int detail_pane_width = 320;

const QString list_style = QStringLiteral(
    "QListWidget{color:rgb(0,0,0);background:rgba(0,0,0,20);border:none;}"
    "QListWidget::Item{color:rgb(0,0,0);background:transparent;height:30px;border:none;padding:5px;}"
    "QListWidget::Item:hover{color:rgb(0,0,0);background:rgba(64,158,255,30);border:none;padding:5px;}"
    "QListWidget::Item:selected{color:rgb(0,0,0);background:rgba(64,158,255,50);border-left:3px solid '#0199ff';padding:2px;}"
    "QListWidget::Item:selected:active{color:rgb(0,0,0);background:rgba(64,158,255,70);border-left:3px solid '#0199ff';padding:2px;}");

bool is_legacy(const ZeHistoryUnitData &unit)
{
    return unit.action == ZeMetaType::HAT_InstallByZaredaver || unit.action == ZeMetaType::HAT_RestoreByZaredaver;
}

bool is_own(const ZeHistoryUnitData &unit)
{
    return unit.action == ZeMetaType::HAT_InstallByZemo || unit.action == ZeMetaType::HAT_RestoreByZemo;
}

// The same installation in every reading of the history: its patch and its time.
QString record_key(const ZeHistoryUnitData &unit)
{
    const QMap<QString, QString> &values = unit.values;
    return QStringList { values.value(QStringLiteral("uuid")), values.value(QStringLiteral("md5sum")),
                         values.value(QStringLiteral("installdatetime")), values.value(QStringLiteral("datetime")) }
        .join(QLatin1Char('/'));
}

QString interrupted_key(const QString &id)
{
    return QStringLiteral("unfinished/") + id;
}

// Whether the records show the installation rolled back: its unfinished installation's entry
// gone or marked so, or a restore as the newest record of its patch.
bool rolled_back(const ZeHistoryUnitData &unit, const QString &interrupted_id)
{
    if (!interrupted_id.isEmpty()) {
        zemo::ZeInstallJournal::Entry entry;
        return !zemo::ZeInstallJournal().find(interrupted_id, entry) || entry.stage == zemo::ZeInstallJournal::Stage::RolledBack;
    }
    const QString uuid = unit.values.value(QStringLiteral("uuid"));
    const QString key = uuid.isEmpty() ? QStringLiteral("md5sum") : QStringLiteral("uuid");
    const QString patch = uuid.isEmpty() ? unit.values.value(key) : uuid;
    const ZeHistoryMimeData units = ZeHistory::instance()->units();
    const auto newest = std::find_if(units.crbegin(), units.crend(),
                                     [&](const ZeHistoryUnitData &record) { return record.values.value(key) == patch; });
    return newest != units.crend()
           && (newest->action == ZeMetaType::HAT_RestoreByZemo || newest->action == ZeMetaType::HAT_RestoreByZaredaver);
}

ZeHistoryUnitData record_of(const QListWidgetItem *item)
{
    return item->data(Qt::UserRole).value<ZeHistoryUnitData>();
}

QListWidgetItem *make_entry(const ZeHistoryUnitData &unit, const QString &text)
{
    auto *item = new QListWidgetItem(QIcon(is_own(unit) ? own_icon : legacy_icon), text);
    item->setToolTip(zemo::plain_tooltip(text));
    item->setStatusTip(text);
    item->setData(Qt::UserRole, QVariant::fromValue(unit));
    return item;
}

// A record's time as the file names of reports and logs carry it; empty when it is no time.
QString file_time(const QString &record_time)
{
    const ZeDefine *define = ZeDefine::instance();
    return QDateTime::fromString(record_time, define->history_time_format()).toString(define->file_time_format());
}

QListWidget *make_list(QWidget *parent, QObject *filter)
{
    auto *list = new QListWidget(parent);
    list->setStyleSheet(list_style);
    list->setMinimumHeight(280);
    list->installEventFilter(filter);
    list->viewport()->setStyleSheet(QStringLiteral(".QWidget{background:transparent;}"));
    list->viewport()->setAttribute(Qt::WA_Hover);
    return list;
}

FlatButton *make_caption(const QString &text, QWidget *parent)
{
    auto *caption = new FlatButton(parent, PlainPreset);
    caption->setBackgroundColor(QColor(0, 0, 0, 50));
    caption->setForegroundColor(Qt::white);
    caption->setFixedHeight(28);
    caption->setText(text);
    caption->setToolTip(text);
    caption->setStatusTip(text);
    return caption;
}

RaisedButton *make_action(const QString &icon, const QString &text, ButtonRole role, QWidget *parent)
{
    auto *button = new RaisedButton(parent);
    button->setIcon(QIcon(icon));
    button->setText(text);
    button->setToolTip(text);
    button->setStatusTip(text);
    button->setRole(role);
    return button;
}

// Where an own record's report is: its own path, or the name under which the installation
// exports reports; "#" when the patch does not let its report be viewed.
QString report_path_of(const ZeHistoryUnitData &unit)
{
    const QString path = unit.values.value(QStringLiteral("reportsavepath"));
    if (!path.isEmpty())
        return path;
    return QDir(ZeDefine::instance()->report_dir())
        .filePath(unit.values.value(QStringLiteral("uuid")) + QLatin1Char('_') + file_time(unit.values.value(QStringLiteral("installdatetime")))
                  + QStringLiteral(".html"));
}

void paint_centred_note(QWidget *widget, const QFont &view_font, const QString &text)
{
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QFont font = view_font;
    font.setPixelSize(18);
    painter.setFont(font);
    painter.setPen(QColor(Qt::darkGray));
    painter.drawText(widget->rect(), Qt::AlignCenter, text);
}

int run_box(QWidget *parent, MessageBox::MessageType type, const QString &message, const QString &submessage,
            const QList<MessageBoxButton> &buttons)
{
    MessageBox box(type, message, submessage, QString(), buttons, parent);
    return box.exec();
}

}

Overview *Overview::instance()
{
    static Overview *view = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        ZePilex *window = ZePilex::instance();
        view = new Overview(window);
        window->view_stack()->addWidget(view);
    });
    return view;
}

bool Overview::activate()
{
    ZePilex::instance()->view_stack()->setCurrentWidget(instance());
    return true;
}

Overview::Overview(QWidget *parent)
    : QWidget(parent)
    , d(new OverviewData)
{
    setup_ui();
    setup_connections();
    update_installed_patches();
    update_operation_logs();
}

Overview::~Overview() = default;

void Overview::setup_ui()
{
    const QString title = tr("System Update Management Tool");
    ZePilex::instance()->setWindowTitle(title);
    QGuiApplication::setApplicationDisplayName(title);

    auto *top = new QGridLayout(this);
    top->setContentsMargins(15, 15, 15, 15);
    top->setSpacing(10);
    top->setColumnStretch(0, 1);
    top->setRowStretch(1, 1);

    heading = new QLabel(tr("Installed Patches"), this);
    heading->setFixedHeight(35);
    heading->setStyleSheet(QStringLiteral("QLabel{font-size:21px;}"));
    heading->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    top->addWidget(heading, 0, 0);

    navbar = new NavBar(this);
    navbar->setFixedHeight(35);
    navbar->set_margin(0);
    navbar->set_item_width(100);
    navbar->set_normal_colors(Qt::white, QColor(0, 0, 0, 90));
    navbar->set_checked_colors(Qt::white, QColor(255, 255, 255, 80));
    navbar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    top->addWidget(navbar, 0, 1);

    pages = new QStackedWidget(this);
    top->addWidget(pages, 1, 0, 1, 2);

    notice_label = new QLabel(this);
    notice_label->setObjectName(QStringLiteral("Overview__notice"));
    notice_label->setTextFormat(Qt::PlainText);
    notice_label->setWordWrap(true);
    notice_label->setStyleSheet(
        QStringLiteral("QLabel{font-size:14px;padding:5px;border-left:3px solid '#0199ff';background:rgba(0,0,0,10);}"));
    notice_label->hide();
    top->addWidget(notice_label, 2, 0, 1, 2);

    auto *installed_page = new QWidget(pages);
    auto *installed_layout = new QGridLayout(installed_page);
    installed_layout->setContentsMargins(0, 0, 0, 0);
    installed_layout->setSpacing(15);
    installed_layout->setRowStretch(0, 1);
    installed_layout->setColumnStretch(1, 1);

    detail_pane = new QWidget(installed_page);
    detail_pane->setObjectName(QStringLiteral("Overview__details"));
    detail_pane->setFixedWidth(detail_pane_width);
    detail_pane->installEventFilter(this);
    installed_layout->addWidget(detail_pane, 0, 0, 2, 1);

    installed_list = make_list(installed_page, this);
    installed_list->setObjectName(QStringLiteral("Overview__installed_list"));
    // A long entry is cut in its middle, so that what it says last (an interrupted
    // installation's note) stays in view; the tool tip holds the whole text.
    installed_list->setItemDelegate(new FittingItemDelegate(installed_list));
    installed_list->setTextElideMode(Qt::ElideMiddle);
    installed_layout->addWidget(installed_list, 0, 1);

    auto *button_row = new QHBoxLayout;
    button_row->setContentsMargins(5, 5, 5, 5);
    button_row->setSpacing(10);
    button_row->addStretch(1);
    rollback_button = make_action(QStringLiteral(":/zemo/resource/icon_warning2.png"), tr("Rollback this update"),
                                  ButtonRole::Warning, installed_page);
    button_row->addWidget(rollback_button);
    report_button = make_action(QStringLiteral(":/zemo/resource/icon_report.svg"), tr("View report"), ButtonRole::Primary,
                                installed_page);
    button_row->addWidget(report_button);
    installed_layout->addLayout(button_row, 1, 1);
    pages->addWidget(installed_page);

    auto *detail_layout = new QGridLayout(detail_pane);
    detail_layout->setContentsMargins(15, 15, 15, 15);
    detail_layout->setSpacing(10);
    detail_layout->setColumnStretch(1, 1);
    detail_layout->setRowStretch(4, 1);
    icon_label = new QLabel(detail_pane);
    icon_label->setObjectName(QStringLiteral("Overview__icon"));
    icon_label->setAlignment(Qt::AlignCenter);
    icon_label->setFixedHeight(64);
    detail_layout->addWidget(icon_label, 0, 0, 1, 2);
    name_label = new QLabel(detail_pane);
    name_label->setObjectName(QStringLiteral("Overview__name"));
    name_label->setAlignment(Qt::AlignCenter);
    name_label->setWordWrap(true);
    // Names, times and what's new come from the patches: shown as they are, never as markup.
    name_label->setTextFormat(Qt::PlainText);
    name_label->setStyleSheet(QStringLiteral("QLabel{font-size:15px;padding-top:10px;padding-bottom:10px;}"));
    detail_layout->addWidget(name_label, 1, 0, 1, 2);
    detail_layout->addWidget(make_caption(tr("Publish on"), detail_pane), 2, 0);
    publish_label = new QLabel(detail_pane);
    publish_label->setObjectName(QStringLiteral("Overview__publish_time"));
    publish_label->setTextFormat(Qt::PlainText);
    publish_label->setFixedHeight(28);
    detail_layout->addWidget(publish_label, 2, 1);
    install_caption = make_caption(tr("Installed on"), detail_pane);
    install_caption->setObjectName(QStringLiteral("Overview__install_caption"));
    detail_layout->addWidget(install_caption, 3, 0);
    install_label = new QLabel(detail_pane);
    install_label->setObjectName(QStringLiteral("Overview__install_time"));
    install_label->setTextFormat(Qt::PlainText);
    install_label->setFixedHeight(28);
    detail_layout->addWidget(install_label, 3, 1);
    whatsnew_edit = new QTextEdit(detail_pane);
    whatsnew_edit->setObjectName(QStringLiteral("Overview__whatsnew"));
    whatsnew_edit->setReadOnly(true);
    whatsnew_edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    whatsnew_edit->setFocusPolicy(Qt::NoFocus);
    whatsnew_edit->setTextInteractionFlags(Qt::NoTextInteraction);
    whatsnew_edit->viewport()->setCursor(Qt::ArrowCursor);
    whatsnew_edit->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    whatsnew_edit->viewport()->installEventFilter(this);
    detail_layout->addWidget(whatsnew_edit, 4, 0, 1, 2);

    auto *log_page = new QWidget(pages);
    auto *log_layout = new QGridLayout(log_page);
    log_layout->setContentsMargins(0, 0, 0, 0);
    log_layout->setSpacing(10);
    log_list = make_list(log_page, this);
    log_list->setObjectName(QStringLiteral("Overview__log_list"));
    log_layout->addWidget(log_list, 0, 0);
    pages->addWidget(log_page);

    d->detail_widgets = { detail_pane, report_button, rollback_button };

    const QList<QAbstractButton *> buttons = findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
    }
}

void Overview::setup_connections()
{
    navbar->set_items({ tr("Installed Patches"), tr("Operation Logs") });
    connect(navbar, &NavBar::current_item_changed, this, [this](int index, const QString &item) {
        heading->setText(item);
        pages->setCurrentIndex(index);
    });
    connect(installed_list, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem *current) { show_details(current); });
    connect(log_list, &QListWidget::itemDoubleClicked, this, &Overview::display_log);
    connect(report_button, &QAbstractButton::clicked, this, &Overview::display_report);
    connect(rollback_button, &QAbstractButton::clicked, this, &Overview::restore);

    // A rollback from the console, or from another window, changes the records under the lists.
    d->refresh_timer = new QTimer(this);
    d->refresh_timer->setSingleShot(true);
    d->refresh_timer->setInterval(100);
    connect(d->refresh_timer, &QTimer::timeout, this, &Overview::refresh);
    const auto schedule = [this] { d->refresh_timer->start(); };
    connect(ZeHistory::instance(), &ZeHistory::history_changed, this, schedule);
    d->journal_watcher = new QFileSystemWatcher(this);
    connect(d->journal_watcher, &QFileSystemWatcher::directoryChanged, this, schedule);
}

void Overview::watch_journal()
{
    const QString directory = zemo::ZeInstallJournal().directory();
    if (QFileInfo(directory).isDir() && !d->journal_watcher->directories().contains(directory))
        d->journal_watcher->addPath(directory);
}

QListWidgetItem *Overview::installed_entry(const QString &key) const
{
    for (int row = 0; row < installed_list->count(); ++row) {
        if (installed_list->item(row)->data(entry_key_role).toString() == key)
            return installed_list->item(row);
    }
    return nullptr;
}

QString Overview::gone_line(const ZeHistoryUnitData &unit, const QString &interrupted_id) const
{
    const QString name = unit.values.value(!interrupted_id.isEmpty() || is_own(unit) ? QStringLiteral("name") : QStringLiteral("patch"));
    if (rolled_back(unit, interrupted_id))
        return tr("\"%1\" has already been rolled back: it is no longer listed.").arg(name);
    return tr("\"%1\" is no longer listed: the records of installed patches have changed.").arg(name);
}

QHash<QString, QString> Overview::reread()
{
    struct Listed
    {
        ZeHistoryUnitData unit;
        QString interrupted_id;
    };
    QHash<QString, Listed> before;
    for (int row = 0; row < installed_list->count(); ++row) {
        const QListWidgetItem *item = installed_list->item(row);
        before.insert(item->data(entry_key_role).toString(),
                      { record_of(item), item->data(interrupted_installation_role).toString() });
    }
    update_installed_patches();
    update_operation_logs();
    QHash<QString, QString> gone;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!installed_entry(it.key()))
            gone.insert(it.key(), gone_line(it->unit, it->interrupted_id));
    }
    return gone;
}

void Overview::refresh()
{
    if (!restoring)
        show_notice(reread().values());
}

void Overview::show_notice(QStringList lines)
{
    if (lines.isEmpty())
        return;
    lines.sort();
    notice_label->setText(lines.join(QLatin1Char('\n')));
    notice_label->show();
}

void Overview::changeEvent(QEvent *event)
{
    // Back from a console or another window, the user finds the lists as the records are now.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        d->refresh_timer->start();
    QWidget::changeEvent(event);
}

void Overview::update_installed_patches()
{
    const QListWidgetItem *current = installed_list->currentItem();
    const QString current_key = current ? current->data(entry_key_role).toString() : QString();
    ZeHistory *history = ZeHistory::instance();
    history->update();
    ZeHistoryMimeData units = history->installed_patches();
    std::reverse(units.begin(), units.end());

    installed_list->clear();
    for (const ZeHistoryUnitData &unit : qAsConst(units)) {
        const QString text = unit.values.value(is_own(unit) ? QStringLiteral("name") : QStringLiteral("patch"));
        QListWidgetItem *item = make_entry(unit, text);
        item->setData(entry_key_role, record_key(unit));
        installed_list->addItem(item);
    }
    // Its packages and files may be half changed: what the user most needs to roll back.
    watch_journal();
    const QList<zemo::ZeInstallJournal::Entry> interrupted = zemo::ZeInstallJournal().restorable(history->installed_patches());
    for (const zemo::ZeInstallJournal::Entry &entry : interrupted) {
        const QString name = entry.record.values.value(QStringLiteral("name"));
        QListWidgetItem *item = make_entry(entry.record, tr("%1 (installation interrupted)").arg(name));
        item->setIcon(QIcon(interrupted_list_icon));
        item->setData(interrupted_installation_role, entry.id);
        item->setData(entry_key_role, interrupted_key(entry.id));
        installed_list->insertItem(0, item);
    }
    for (QWidget *widget : qAsConst(d->detail_widgets))
        widget->setVisible(installed_list->count() > 0);
    // The entry the user chose stays chosen while it is listed.
    if (installed_list->count() > 0) {
        QListWidgetItem *again = current_key.isEmpty() ? nullptr : installed_entry(current_key);
        installed_list->setCurrentItem(again ? again : installed_list->item(0));
    }
}

void Overview::update_operation_logs()
{
    ZeHistory *history = ZeHistory::instance();
    history->update();
    ZeHistoryMimeData units = history->units();
    std::reverse(units.begin(), units.end());

    log_list->clear();
    for (const ZeHistoryUnitData &unit : qAsConst(units)) {
        QString time;
        QString label;
        QString name;
        switch (unit.action) {
        case ZeMetaType::HAT_InstallByZemo:
            time = unit.values.value(QStringLiteral("installdatetime"));
            label = tr("[Install]");
            name = unit.values.value(QStringLiteral("name"));
            break;
        case ZeMetaType::HAT_RestoreByZemo:
            time = unit.values.value(QStringLiteral("rollbackdatetime"));
            label = tr("[Restore]");
            name = unit.values.value(QStringLiteral("name"));
            break;
        case ZeMetaType::HAT_InstallByZaredaver:
            time = unit.values.value(QStringLiteral("datetime")) + QStringLiteral(".000");
            label = tr("[Install]");
            name = unit.values.value(QStringLiteral("patch"));
            break;
        case ZeMetaType::HAT_RestoreByZaredaver:
            time = unit.values.value(QStringLiteral("datetime_restore")) + QStringLiteral(".000");
            label = tr("[Restore]");
            name = unit.values.value(QStringLiteral("patch"));
            break;
        }
        log_list->addItem(make_entry(unit, QStringList { time, label, name }.join(QLatin1Char(' '))));
    }
    if (log_list->count() > 0)
        log_list->setCurrentRow(0);
}

void Overview::show_details(QListWidgetItem *item)
{
    for (QWidget *widget : qAsConst(d->detail_widgets))
        widget->setVisible(item != nullptr);
    if (!item)
        return;
    const ZeHistoryUnitData unit = record_of(item);
    // An interrupted installation was never installed: it shows the warning and the way back.
    const bool interrupted = !item->data(interrupted_installation_role).toString().isEmpty();
    const QString icon = interrupted ? interrupted_icon : unit.action == ZeMetaType::HAT_InstallByZemo ? own_icon : legacy_icon;
    icon_label->setPixmap(QPixmap(icon).scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));

    const bool newest = installed_list->row(item) == 0;
    const bool has_backup = !unit.values.value(QStringLiteral("backupsavepath")).isEmpty();
    rollback_button->setRole(newest && has_backup ? ButtonRole::Warning : ButtonRole::Gray);

    if (unit.action == ZeMetaType::HAT_InstallByZemo) {
        name_label->setText(unit.values.value(QStringLiteral("name")));
        publish_label->setText(unit.values.value(QStringLiteral("publishdatetime")));
        install_label->setText(unit.values.value(QStringLiteral("installdatetime")));
    } else {
        name_label->setText(unit.values.value(QStringLiteral("patch")));
        publish_label->setText(tr("--"));
        install_label->setText(unit.values.value(QStringLiteral("datetime")));
    }
    report_button->setVisible(unit.values.value(QStringLiteral("reportsavepath")) != QLatin1String("#"));
    // A legacy record answers with its tip; an own one without its report file (an interrupted
    // installation never wrote one) offers nothing to view.
    const bool report_found = is_legacy(unit) || QFileInfo::exists(report_path_of(unit));
    report_button->setEnabled(report_found);
    const QString report_tip = report_found ? tr("View report") : tr("No report document found for this update.");
    report_button->setToolTip(report_tip);
    report_button->setStatusTip(report_tip);
    install_caption->setVisible(!interrupted);
    install_label->setVisible(!interrupted);
    // The way back of an interrupted installation is a command to select and copy.
    whatsnew_edit->setTextInteractionFlags(interrupted ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                                       : Qt::NoTextInteraction);
    whatsnew_edit->setFocusPolicy(interrupted ? Qt::ClickFocus : Qt::NoFocus);
    whatsnew_edit->viewport()->setCursor(interrupted ? Qt::IBeamCursor : Qt::ArrowCursor);
    const QString whatsnew = unit.values.value(QStringLiteral("whatsnew"));
    if (!interrupted) {
        detail_pane->setFixedWidth(detail_pane_width);
        whatsnew_edit->setPlainText(whatsnew);
        return;
    }
    const QString command = ZeDefine::instance()->restore_command(unit.values.value(QStringLiteral("uuid")));
    const QString note = tr("The installation of this update, started %1, was interrupted before it finished: the system may be "
                            "left half changed. Roll it back with \"Rollback this update\", or from the console: %2")
                             .arg(unit.values.value(QStringLiteral("installdatetime")), command);
    whatsnew_edit->setHtml(CommandText::to_html(whatsnew.isEmpty() ? note : note + QStringLiteral("\n\n") + whatsnew));
    detail_pane->setFixedWidth(std::max(detail_pane_width, pane_width_for(command)));
}

int Overview::pane_width_for(const QString &line) const
{
    // The line unbroken, beside the room a vertical scroll bar takes once the text is long.
    const QMargins pane = detail_pane->layout()->contentsMargins();
    const int margin = int(std::ceil(whatsnew_edit->document()->documentMargin())) + whatsnew_edit->frameWidth();
    return whatsnew_edit->fontMetrics().horizontalAdvance(line) + 2 * margin
           + whatsnew_edit->verticalScrollBar()->sizeHint().width() + pane.left() + pane.right();
}

void Overview::display_report()
{
    QListWidgetItem *item = installed_list->currentItem();
    if (!item)
        return;
    const ZeHistoryUnitData unit = record_of(item);
    if (is_legacy(unit)) {
        run_box(this, MessageBox::Info, tr("Tip"),
                tr("This update was installed by an older version of the tool and does not support viewing reports."),
                { { tr("Back"), 0, true } });
        return;
    }
    const QString path = report_path_of(unit);
    if (path == QLatin1String("#")) {
        run_box(this, MessageBox::Info, tr("Tip"), tr("This report is not supported for viewing."), { { tr("Back"), 0, true } });
        return;
    }
    if (!QFileInfo::exists(path)) {
        run_box(this, MessageBox::Error, tr("Error Occurred"), tr("No report document found for this update."),
                { { tr("Back"), 0, true } });
        return;
    }
    FileViewer::open(this, path, tr("There is no HTML viewer available on the current system, you can check this file yourself."),
                     tr("The report path has been copied to the clipboard."));
}

void Overview::display_log(QListWidgetItem *item)
{
    if (!item)
        return;
    const ZeHistoryUnitData unit = record_of(item);
    if (is_legacy(unit)) {
        run_box(this, MessageBox::Info, tr("Tip"),
                tr("This update was installed by an older version of the tool and does not support viewing logs."),
                { { tr("Back"), 0, true } });
        return;
    }
    QString path = unit.values.value(QStringLiteral("logsavepath"));
    if (path.isEmpty()) {
        // An installation's log is named after the start of its task, which its record keeps
        // as installdatetime; a rollback's record keeps its own start as rollbackdatetime.
        const QString time_key = unit.action == ZeMetaType::HAT_RestoreByZemo ? QStringLiteral("rollbackdatetime")
                                                                               : QStringLiteral("installdatetime");
        path = QDir(ZeDefine::instance()->log_dir())
                   .filePath(QStringLiteral("InstallPatch_") + file_time(unit.values.value(time_key)) + QStringLiteral(".log"));
    }
    if (!QFileInfo::exists(path)) {
        run_box(this, MessageBox::Error, tr("Error Occurred"), tr("No logs found."), { { tr("Back"), 0, true } });
        return;
    }
    FileViewer::open(this, path, tr("There is no TXT viewer available on your current system, you can view this file yourself."),
                     tr("The log file path has been copied to the clipboard."));
}

bool Overview::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        if (watched == detail_pane) {
            QPainter painter(detail_pane);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0, 0, 0, 20));
            painter.drawRoundedRect(detail_pane->rect(), 5, 5, Qt::AbsoluteSize);
        } else if ((watched == installed_list || watched == log_list) && static_cast<QListWidget *>(watched)->count() == 0) {
            paint_centred_note(static_cast<QWidget *>(watched), font(), tr("No Record"));
        } else if (whatsnew_edit && watched == whatsnew_edit->viewport() && whatsnew_edit->toPlainText().isEmpty()) {
            paint_centred_note(whatsnew_edit->viewport(), font(), tr("No Description"));
        }
    }
    return QWidget::eventFilter(watched, event);
}
