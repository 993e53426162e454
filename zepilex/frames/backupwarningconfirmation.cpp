#include "backupwarningconfirmation.h"

#include "controls/buttonrole.h"
#include "controls/checkbox.h"
#include "controls/messagebox.h"
#include "controls/raisedbutton.h"
#include "controls/windowchrome.h"
#include "controls/xatomhelper.h"
#include "dialogchrome.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

WindowChrome warning_chrome;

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

    RaisedButton *continue_button = DialogChrome::make_button(tr("Continue"), this);
    continue_button->setRole(ButtonRole::Warning);
    RaisedButton *cancel_button = DialogChrome::make_dismiss_button(tr("Cancel"), this);
    connect(continue_button, &QAbstractButton::clicked, this, &BackupWarningConfirmation::continue_clicked);
    connect(cancel_button, &QAbstractButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 0, 15, 0);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addWidget(d->risk_text, 1);
    layout->addSpacing(15);
    layout->addWidget(d->accept_check);
    layout->addLayout(DialogChrome::button_row({ continue_button, cancel_button }, QMargins(5, 15, 5, 10), 10));

    DialogChrome::point_buttons(this);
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
    warning_chrome.follow(this, event);
    QDialog::mousePressEvent(event);
}

void BackupWarningConfirmation::mouseMoveEvent(QMouseEvent *event)
{
    warning_chrome.follow(this, event);
    QDialog::mouseMoveEvent(event);
}

void BackupWarningConfirmation::mouseReleaseEvent(QMouseEvent *event)
{
    warning_chrome.follow(this, event);
    QDialog::mouseReleaseEvent(event);
}

void BackupWarningConfirmation::paintEvent(QPaintEvent *event)
{
    WindowChrome::paint_window(this);
    QDialog::paintEvent(event);
}
