#include "extractinternaldata.h"

#include "controls/flowlayout.h"
#include "controls/iconbutton.h"
#include "controls/messagebox.h"
#include "controls/raisedbutton.h"
#include "controls/textfield.h"
#include "controls/windowchrome.h"
#include "controls/xatomhelper.h"
#include "dialogchrome.h"
#include "directorychooser.h"
#include "zedefine.h"

#include <QAction>
#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QMetaEnum>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardPaths>
#include <QVBoxLayout>

using zemo::ZeMetaType;

class ExtractInternalDataData : public QSharedData
{
public:
    bool key_needed = false;
};

namespace {

WindowChrome form_chrome;

QLabel *make_caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFixedHeight(30);
    return label;
}

}

ExtractInternalData::ExtractInternalData(bool key_needed, QWidget *parent)
    : QDialog(parent)
    , d(new ExtractInternalDataData)
{
    d->key_needed = key_needed;
    setup_ui();
    setup_connections();
}

ExtractInternalData::~ExtractInternalData() = default;

void ExtractInternalData::setup_ui()
{
    setWindowTitle(tr("Extract Internal Data"));
    setFixedSize(390, d->key_needed ? 315 : 250);
    setAttribute(Qt::WA_Hover);
    setProperty("useStyleWindowManager", false);
    XAtomHelper::instance()->apply_window_hints(this);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 5, 10, 5);
    outer->setSpacing(0);

    auto *title = new QLabel(windowTitle(), this);
    title->setFixedHeight(50);
    title->setAlignment(Qt::AlignCenter);
    QFont title_font = font();
    title_font.setPixelSize(15);
    title->setFont(title_font);
    outer->addWidget(title);

    body = new QWidget(this);
    body->installEventFilter(this);
    auto *body_layout = new QVBoxLayout(body);
    body_layout->setContentsMargins(15, 5, 15, 15);
    body_layout->setSpacing(5);
    outer->addWidget(body, 1);

    auto *savepath_grid = new QGridLayout;
    savepath_grid->setContentsMargins(0, 0, 0, 0);
    savepath_grid->setVerticalSpacing(0);
    savepath_grid->setHorizontalSpacing(5);
    savepath_grid->setColumnStretch(0, 1);
    savepath_grid->addWidget(make_caption(tr("Saved Location"), body), 0, 0, 1, 2);
    savepath_field = new TextField(body);
    savepath_field->setFixedHeight(30);
    savepath_field->setReadOnly(true);
    savepath_grid->addWidget(savepath_field, 1, 0);
    auto *browse = new IconButton(QIcon(QStringLiteral(":/zemo/resource/icon_browse.svg")), body);
    browse->setObjectName(QStringLiteral("ExtractInternalData__browse"));
    browse->setFixedSize(30, 30);
    browse->setText(tr("Browse..."));
    browse->setToolTip(browse->text());
    browse->setStatusTip(browse->text());
    connect(browse, &QAbstractButton::clicked, this, &ExtractInternalData::browse_savepath);
    savepath_grid->addWidget(browse, 1, 1);
    body_layout->addLayout(savepath_grid);

    auto *key_box = new QVBoxLayout;
    key_box->setContentsMargins(0, 0, 0, 0);
    key_box->setSpacing(0);
    QLabel *key_caption = make_caption(tr("Extract Passsword"), body);
    key_box->addWidget(key_caption);
    password_field = new TextField(body);
    password_field->setFixedHeight(30);
    password_field->setEchoMode(QLineEdit::Password);
    password_field->setStyleSheet(QStringLiteral("QWidget{padding-left: 5px; padding-right: 15px;}"));
    password_field->setInputLineColor(Qt::transparent);
    password_action = password_field->addAction(QIcon(), QLineEdit::TrailingPosition);
    password_action->setCheckable(true);
    show_password(false);
    key_box->addWidget(password_field);
    key_caption->setVisible(d->key_needed);
    password_field->setVisible(d->key_needed);
    body_layout->addLayout(key_box);

    auto *target_row = new QHBoxLayout;
    target_row->setContentsMargins(0, 0, 0, 0);
    target_row->setSpacing(0);
    target_row->setAlignment(Qt::AlignCenter);
    target_row->addWidget(make_caption(tr("Extarct Target"), body));
    auto *targets = new FlowLayout(10, 10, 10);
    target_group = new QButtonGroup(this);
    target_group->setExclusive(true);
    const QMetaEnum target_enum = QMetaEnum::fromType<ZeMetaType::ExtractTargetType>();
    for (int i = 0; i < target_enum.keyCount(); ++i) {
        const int value = target_enum.value(i);
        const QString text = zemo::ZeDefine::instance()->extract_target_type_text(value);
        auto *button = new RaisedButton(text, body);
        button->setToolTip(text);
        button->setStatusTip(text);
        button->setCheckable(true);
        button->setRole(ButtonRole::Secondary);
        target_group->addButton(button, value);
        targets->addWidget(button);
        if (i == 0)
            button->setChecked(true);
    }
    target_row->addLayout(targets, 1);
    body_layout->addLayout(target_row);
    body_layout->addStretch();

    RaisedButton *start = DialogChrome::make_button(tr("Start Extract"), this);
    start->setObjectName(QStringLiteral("ExtractInternalData__start"));
    start->setRole(ButtonRole::Primary);
    connect(start, &QAbstractButton::clicked, this, &ExtractInternalData::check_userform);
    RaisedButton *cancel = DialogChrome::make_dismiss_button(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("ExtractInternalData__cancel"));
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    outer->addLayout(DialogChrome::button_row({ start, cancel }, QMargins(5, 15, 5, 10), 5));

    DialogChrome::point_buttons(this);
}

void ExtractInternalData::setup_connections()
{
    connect(password_action, &QAction::toggled, this, &ExtractInternalData::show_password);
    connect(XAtomHelper::instance(), &XAtomHelper::compositorToggled, this, QOverload<>::of(&QWidget::update));
}

void ExtractInternalData::set_savepath(const QString &savepath)
{
    savepath_field->setText(savepath);
}

QString ExtractInternalData::savepath() const
{
    return savepath_field->text();
}

void ExtractInternalData::set_target(ZeMetaType::ExtractTargetType target)
{
    if (QAbstractButton *button = target_group->button(target))
        static_cast<FlatButton *>(button)->setChecked(true);
}

ZeMetaType::ExtractTargetType ExtractInternalData::target() const
{
    return ZeMetaType::ExtractTargetType(target_group->checkedId());
}

void ExtractInternalData::set_password(const QString &password)
{
    password_field->setText(password);
}

QString ExtractInternalData::password() const
{
    return password_field->text();
}

void ExtractInternalData::browse_savepath()
{
    QString path = DirectoryChooser::choose(this, tr("Choose Directory"), QStandardPaths::writableLocation(QStandardPaths::HomeLocation));
    if (path.isEmpty())
        return;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    savepath_field->setText(path);
}

void ExtractInternalData::check_userform()
{
    QStringList errors;
    if (savepath_field->text().isEmpty())
        errors << tr(" - The extraction target location is not set.");
    if (d->key_needed && password_field->text().isEmpty())
        errors << tr(" - No extraction key entered.");
    if (errors.isEmpty()) {
        accept();
        return;
    }
    MessageBox box(MessageBox::Warning, tr("Attention Please"), tr("There are some errors in the form"), QString(),
                   { { tr("Close"), 0, true } }, this);
    box.set_detail(errors.join(QLatin1Char('\n')));
    box.exec();
}

void ExtractInternalData::show_password(bool shown)
{
    password_field->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    password_action->setIcon(QIcon(shown ? QStringLiteral(":/zemo/resource/icon_hide_passwd.svg")
                                         : QStringLiteral(":/zemo/resource/icon_show_passwd.svg")));
    const QString text = shown ? tr("Hide Password") : tr("Show Password");
    password_action->setText(text);
    password_action->setToolTip(text);
    password_action->setStatusTip(text);
}

bool ExtractInternalData::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == body && event->type() == QEvent::Paint) {
        QPainter painter(body);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 15));
        painter.drawRoundedRect(QRect(0, 0, body->width(), body->height()), 10, 10);
    }
    return QDialog::eventFilter(watched, event);
}

void ExtractInternalData::paintEvent(QPaintEvent *event)
{
    WindowChrome::paint_window(this);
    QDialog::paintEvent(event);
}

void ExtractInternalData::mousePressEvent(QMouseEvent *event)
{
    form_chrome.follow(this, event);
    QDialog::mousePressEvent(event);
}

void ExtractInternalData::mouseMoveEvent(QMouseEvent *event)
{
    form_chrome.follow(this, event);
    QDialog::mouseMoveEvent(event);
}

void ExtractInternalData::mouseReleaseEvent(QMouseEvent *event)
{
    form_chrome.follow(this, event);
    QDialog::mouseReleaseEvent(event);
}
