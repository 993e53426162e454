#include "backupwarningconfirmation.h"

#include "controls/buttonrole.h"
#include "controls/checkbox.h"
#include "controls/messagebox.h"
#include "controls/raisedbutton.h"
#include "controls/xatomhelper.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// One drag at a time in the whole program, so the state is shared by every such dialog.
struct DragState
{
    bool dragging = false;
    QPoint offset;
};

DragState &drag_state()
{
    static DragState state;
    return state;
}

QLinearGradient frame_gradient(const QPointF &from, const QPointF &to)
{
    QLinearGradient gradient(from, to);
    gradient.setColorAt(0, QColor("#9CD3FF"));
    gradient.setColorAt(0.7, QColor("#E3F6FF"));
    gradient.setColorAt(1, Qt::white);
    return gradient;
}

}

struct BackupWarningConfirmation::Private
{
    QTextEdit *risk_text = nullptr;
    CheckBox *accept_check = nullptr;
};

BackupWarningConfirmation::BackupWarningConfirmation(QWidget *parent)
    : QDialog(parent)
    , d(new Private)
{
    setup_ui();
}

BackupWarningConfirmation::~BackupWarningConfirmation() = default;

CheckBox *BackupWarningConfirmation::accept_check() const
{
    return d->accept_check;
}

QTextEdit *BackupWarningConfirmation::risk_text() const
{
    return d->risk_text;
}

void BackupWarningConfirmation::setup_ui()
{
    setWindowTitle(tr("Regarding the Risks of No Backup"));
    setFixedSize(540, 460);
    setAttribute(Qt::WA_Hover);
    // The desktop's style would otherwise draw its own frame around ours.
    setProperty("useStyleWindowManager", false);
    XAtomHelper::instance()->apply_window_hints(this);
    connect(XAtomHelper::instance(), &XAtomHelper::compositorToggled, this, qOverload<>(&QWidget::update));

    auto *title = new QLabel(windowTitle(), this);
    title->setFixedHeight(50);
    title->setAlignment(Qt::AlignCenter);
    QFont title_font = font();
    title_font.setPixelSize(15);
    title->setFont(title_font);

    d->risk_text = new QTextEdit(this);
    d->risk_text->setReadOnly(true);
    d->risk_text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    d->risk_text->setFocusPolicy(Qt::NoFocus);
    d->risk_text->setTextInteractionFlags(Qt::NoTextInteraction);
    d->risk_text->viewport()->setCursor(Qt::ArrowCursor);
    // The layout alone decides the height; the text scrolls when it does not fit.
    d->risk_text->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    d->risk_text->setHtml(
        tr("Dear user, you have chosen not to make backups during this system upgrade. Here, we strongly recommend that you "
           "understand the possible risks associated with this choice:"
           "<p><span style=\"color:white;background:rgba(255,128,0,180);\">Risk of Data Loss</span> If something unexpected "
           "happens during the system upgrade process, such as power failure, upgrade program error, software compatibility "
           "issues, etc., it may cause your current system files, settings, application data and other important information "
           "to be lost or damaged. Since you do not choose to backup, you will not be able to recover these data through the "
           "backup file, which may cause irreparable damage to you.</p>"
           "<p><span style=\"color:white;background:rgba(255,128,0,180);\">Difficulty in system rollback</span> Usually, if "
           "there is any problem with the system after upgrade, we can roll back the system to the state before upgrade by "
           "using the backup file to ensure the stability and normal use of the system. However, without backup, system "
           "rollback will become very complicated and difficult to realize, you may need to spend a lot of time and effort to "
           "reinstall the system and recover data, which may cause great inconvenience to your work and life.</p>"
           "<p><span style=\"color:white;background:rgba(255,128,0,180);\">Responsibility</span> Once you choose not to "
           "backup and any subsequent problems caused by not backing up, you will be responsible for it. We will try our best "
           "to provide you with technical support and assistance, but the consequences of not being able to recover your data "
           "or roll back your system due to lack of backup files are beyond our control.</p>"
           "<p>We understand that the backup operation may take up some of your time and storage space, but in order to "
           "protect your data security and system stability, we still strongly recommend that you take a backup before "
           "upgrading your system. If you have questions or need help with the backup operation, please feel free to consult "
           "our help documentation or contact our customer service.</p>"));

    const QString accept_text = tr("I have read the above, am aware of the consequences and voluntarily accept the risk");
    d->accept_check = new CheckBox(this);
    d->accept_check->setText(accept_text);
    d->accept_check->setToolTip(accept_text);
    d->accept_check->setStatusTip(accept_text);
    d->accept_check->setFixedHeight(30);
    d->accept_check->setChecked(false);
    d->accept_check->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    auto *continue_button = new RaisedButton(tr("Continue"), this);
    continue_button->setRole(ButtonRole::Warning);
    auto *cancel_button = new RaisedButton(tr("Cancel"), this);
    cancel_button->setThemeColorsEnabled(false);
    cancel_button->setBackgroundColor(QColor(150, 150, 150));
    cancel_button->setForegroundColor(Qt::white);
    for (RaisedButton *button : {continue_button, cancel_button}) {
        button->setFixedHeight(30);
        button->setToolTip(button->text());
        button->setStatusTip(button->text());
    }
    connect(continue_button, &QAbstractButton::clicked, this, &BackupWarningConfirmation::continue_clicked);
    connect(cancel_button, &QAbstractButton::clicked, this, &QDialog::reject);

    auto *button_row = new QHBoxLayout;
    button_row->setContentsMargins(5, 15, 5, 10);
    button_row->setSpacing(10);
    button_row->addStretch();
    button_row->addWidget(continue_button);
    button_row->addWidget(cancel_button);
    button_row->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 0, 15, 0);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addWidget(d->risk_text, 1);
    layout->addSpacing(15);
    layout->addWidget(d->accept_check);
    layout->addLayout(button_row);

    for (QAbstractButton *button : findChildren<QAbstractButton *>()) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
    }
}

void BackupWarningConfirmation::continue_clicked()
{
    if (d->accept_check->isChecked()) {
        accept();
        return;
    }
    MessageBox box(MessageBox::Warning, tr("Attention Please"), QString(), QString(),
                   { MessageBoxButton { tr("Back"), int(ButtonRole::Default), true } }, this);
    box.set_submessage(tr("If you wish to proceed, please read and confirm the content above first."));
    box.exec();
}

void BackupWarningConfirmation::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        drag_state().dragging = true;
        drag_state().offset = event->globalPos() - pos();
    }
    QDialog::mousePressEvent(event);
}

void BackupWarningConfirmation::mouseMoveEvent(QMouseEvent *event)
{
    if (drag_state().dragging && !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        move(event->globalPos() - drag_state().offset);
    QDialog::mouseMoveEvent(event);
}

void BackupWarningConfirmation::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        drag_state().dragging = false;
    QDialog::mouseReleaseEvent(event);
}

void BackupWarningConfirmation::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF area = rect();
    painter.setBrush(frame_gradient(area.bottomLeft(), area.topLeft()));
    if (XAtomHelper::instance()->compositor_running())
        painter.setPen(QPen(QColor(220, 220, 220), 1));
    else
        painter.setPen(QPen(QBrush(frame_gradient(area.topLeft(), area.bottomLeft())), 1));
    painter.drawRect(area);
    painter.end();
    QDialog::paintEvent(event);
}
