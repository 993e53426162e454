#include "messagebox.h"

#include "zedefine.h"

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QMovie>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextFrame>
#include <QVBoxLayout>

#include <cmath>

#include "circularprogress.h"
#include "commandtext.h"
#include "flatbutton.h"
#include "progress.h"
#include "textfield.h"
#include "windowchrome.h"
#include "xatomhelper.h"

namespace {

const char raw_text_property[] = "_raw_data";
const QString loading_movie_path = QStringLiteral(":/zemo/resource/ani_loading3.gif");
const QString fallback_icon_path = QStringLiteral(":/zemo/resource/dialog-info.svg");

constexpr int content_width = 330;
// Room beside a command's own width, and between a widened box and the screen's edges.
constexpr int command_slack = 4;
constexpr int screen_margin = 60;
constexpr int picture_side = 64;
constexpr int spinner_diameter = 50;
constexpr int detail_height = 120;
constexpr int input_height = 35;
constexpr int button_height = 30;

// Waiting and Help show no picture of their own; the spinner or an empty area stands instead.
const QHash<int, QString> &picture_table()
{
    static const QHash<int, QString> table{
        {MessageBox::Waiting, QString()},
        {MessageBox::Loading, loading_movie_path},
        {MessageBox::Help, QString()},
        {MessageBox::Question, QStringLiteral(":/zemo/resource/dialog-question.svg")},
        {MessageBox::Info, QStringLiteral(":/zemo/resource/dialog-info.svg")},
        {MessageBox::Warning, QStringLiteral(":/zemo/resource/dialog-warning.svg")},
        {MessageBox::Error, QStringLiteral(":/zemo/resource/dialog-error.svg")},
        {MessageBox::Success, QStringLiteral(":/zemo/resource/dialog-success.svg")},
    };
    return table;
}

// A drag belongs to the pointer, not to a box: one press-move-release at a time in the process.
WindowChrome box_chrome;

}

class MessageBoxData
{
public:
    MessageBoxData()
        : movie(new QMovie(loading_movie_path))
    {
    }

    // The icon label may still point at the movie while the box's children go down.
    ~MessageBoxData() { movie->deleteLater(); }

    MessageBox::MessageType type = MessageBox::Info;
    QMovie *movie;
    int escape_button = -1;
    // Twice the middle of the box's frame where it was last placed (by its dialog, the user
    // or the window system), kept in whole pixels; growing moves the box only around it.
    QPoint doubled_middle;
    bool growing = false;
};

MessageBox::MessageBox(QWidget *parent)
    : QDialog(parent)
    , d(new MessageBoxData)
{
    qRegisterMetaType<MessageBoxButton>("MessageBoxButton");
    qRegisterMetaType<QList<MessageBoxButton>>("QList<MessageBoxButton>");
    setup_ui();
    setup_connections();
    set_message_type(Info);
    set_buttons({{tr("Cancel"), int(ButtonRole::Default), true}, {tr("Ok"), int(ButtonRole::Primary), true}});
}

MessageBox::MessageBox(MessageType type, const QString &message, const QString &submessage, const QString &detail,
                       const QList<MessageBoxButton> &buttons, QWidget *parent)
    : MessageBox(parent)
{
    set_message_type(type);
    set_message(message);
    set_submessage(submessage);
    set_detail(detail);
    set_buttons(buttons);
}

MessageBox::~MessageBox() = default;

void MessageBox::setup_ui()
{
    setWindowTitle(tr("Dialog"));
    setAttribute(Qt::WA_Hover, true);
    QPalette pal = palette();
    pal.setColor(QPalette::All, QPalette::Window, QColor(QStringLiteral("#f0f4ff")));
    setPalette(pal);
    // The desktop's style would otherwise draw its own frame around the outline painted here.
    setProperty("useStyleWindowManager", false);
    XAtomHelper::instance()->apply_window_hints(this);

    content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    content->setFixedWidth(content_width);

    spinner = new CircularProgress(content);
    spinner->setObjectName(QStringLiteral("spinner"));
    spinner->setFixedSize(picture_side, picture_side);
    spinner->setSize(spinner_diameter);
    spinner->setProgressMode(Indeterminate);

    icon_label = new QLabel(content);
    icon_label->setObjectName(QStringLiteral("icon"));
    icon_label->setFixedSize(picture_side, picture_side);
    icon_label->setScaledContents(true);

    message_label = new QLabel(content);
    message_label->setObjectName(QStringLiteral("message"));
    message_label->setTextFormat(Qt::PlainText);
    message_label->setFixedWidth(content_width);
    message_label->setWordWrap(true);
    message_label->setAlignment(Qt::AlignCenter);
    QFont message_font = message_label->font();
    message_font.setWeight(70);
    message_label->setFont(message_font);
    message_label->setStyleSheet(QStringLiteral("font-size:16px;"));

    submessage_label = new QLabel(content);
    submessage_label->setObjectName(QStringLiteral("submessage"));
    submessage_label->setTextFormat(Qt::PlainText);
    submessage_label->setFixedWidth(content_width);
    submessage_label->setWordWrap(true);
    submessage_label->setAlignment(Qt::AlignCenter);
    submessage_label->setStyleSheet(QStringLiteral("font-size:15px;color:darkgray;"));

    detail_edit = new QTextEdit(content);
    detail_edit->setObjectName(QStringLiteral("detail"));
    detail_edit->setReadOnly(true);
    detail_edit->setFixedHeight(detail_height);
    // Words stay whole; only a word longer than a line (a long path) is broken.
    detail_edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    detail_edit->hide();

    input_field = new TextField(content);
    input_field->setObjectName(QStringLiteral("input"));
    input_field->setFixedHeight(input_height);
    input_field->hide();

    warning_label = new QLabel(content);
    warning_label->setObjectName(QStringLiteral("warning"));
    warning_label->setTextFormat(Qt::PlainText);
    warning_label->setWordWrap(true);
    warning_label->setStyleSheet(QStringLiteral("color: red;"));
    warning_label->hide();

    progress_bar = new Progress(content);
    progress_bar->setObjectName(QStringLiteral("progress"));
    progress_bar->setProgress(-1);
    progress_bar->setProgressMode(Indeterminate);
    progress_bar->hide();

    auto *content_layout = new QVBoxLayout(content);
    content_layout->setContentsMargins(0, 0, 0, 0);
    content_layout->setSpacing(15);
    content_layout->addWidget(spinner, 0, Qt::AlignCenter);
    content_layout->addWidget(icon_label, 0, Qt::AlignCenter);
    content_layout->addWidget(message_label);
    content_layout->addWidget(submessage_label);
    content_layout->addWidget(detail_edit, 1);
    content_layout->addWidget(input_field);
    content_layout->addWidget(warning_label);
    content_layout->addWidget(progress_bar);

    button_row = new QWidget(this);
    button_row->setObjectName(QStringLiteral("buttons"));
    button_layout = new QHBoxLayout(button_row);
    button_layout->setContentsMargins(0, 0, 0, 0);
    button_layout->setSpacing(10);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(15, 30, 15, 15);
    outer->setSpacing(15);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    outer->addWidget(content);
    outer->addWidget(button_row);

    message_label->installEventFilter(this);
    submessage_label->installEventFilter(this);
}

void MessageBox::setup_connections()
{
    connect(XAtomHelper::instance(), &XAtomHelper::compositorToggled, this, [this]() { update(); });
}

MessageBox::MessageType MessageBox::message_type() const
{
    return d->type;
}

QString MessageBox::message() const
{
    return message_label->property(raw_text_property).toString();
}

QString MessageBox::submessage() const
{
    return submessage_label->property(raw_text_property).toString();
}

QString MessageBox::detail() const
{
    return detail_edit->toPlainText();
}

int MessageBox::progress() const
{
    return progress_bar->value();
}

FlatButton *MessageBox::button(int index) const
{
    return index >= 0 && index < buttons.size() ? buttons.at(index) : nullptr;
}

void MessageBox::set_escape_button(int index)
{
    d->escape_button = index;
}

TextField *MessageBox::input() const
{
    return input_field;
}

void MessageBox::show_picture_area()
{
    spinner->hide();
    icon_label->show();
}

void MessageBox::stop_movie()
{
    if (d->movie->state() == QMovie::Running)
        d->movie->stop();
}

void MessageBox::set_message_type(MessageType _type)
{
    d->type = _type;
    stop_movie();
    if (_type == Waiting) {
        icon_label->hide();
        spinner->show();
        return;
    }
    show_picture_area();
    if (_type == Loading) {
        icon_label->setMovie(d->movie);
        d->movie->start();
        return;
    }
    icon_label->setPixmap(QPixmap(picture_table().value(_type, fallback_icon_path)));
}

void MessageBox::set_icon(QPixmap pixmap)
{
    show_picture_area();
    stop_movie();
    icon_label->setPixmap(pixmap);
}

void MessageBox::set_movie(QString movie)
{
    show_picture_area();
    stop_movie();
    d->movie->setFileName(movie);
    d->movie->start();
}

void MessageBox::set_label_text(QLabel *label, const QString &text, const QString &shown)
{
    label->setText(shown);
    label->setProperty(raw_text_property, text);
    label->adjustSize();
    label->setVisible(!text.isEmpty());
}

void MessageBox::set_message(QString text)
{
    setWindowTitle(text);
    set_label_text(message_label, text, text);
}

void MessageBox::set_submessage(QString text)
{
    // A command the user is to type stands whole on a line of its own, to be selected and
    // copied; the box widens to hold it.
    const QStringList commands = CommandText::commands(text);
    submessage_label->setTextFormat(commands.isEmpty() ? Qt::PlainText : Qt::RichText);
    submessage_label->setTextInteractionFlags(commands.isEmpty() ? Qt::NoTextInteraction : Qt::TextSelectableByMouse);
    fit_content_width(commands);
    set_label_text(submessage_label, text, commands.isEmpty() ? text : CommandText::to_html(text));
}

void MessageBox::fit_content_width(const QStringList &commands)
{
    submessage_label->ensurePolished();
    const QFontMetrics metrics(submessage_label->font());
    int width = content_width;
    for (const QString &command : commands)
        width = qMax(width, metrics.horizontalAdvance(command) + command_slack);
    // Never past the screen: the command then scrolls out of sight rather than the buttons.
    if (const QScreen *screen = this->screen())
        width = qMin(width, screen->availableGeometry().width() - screen_margin);
    width = qMax(width, content_width);
    content->setFixedWidth(width);
    message_label->setFixedWidth(width);
    submessage_label->setFixedWidth(width);
}

void MessageBox::set_detail(QString text)
{
    detail_edit->setText(text);
    detail_edit->setVisible(!text.isEmpty());
}

void MessageBox::add_detail(QString text)
{
    detail_edit->append(text);
    const int end = detail_end_on_whole_line();
    detail_edit->moveCursor(QTextCursor::End);
    detail_edit->verticalScrollBar()->setValue(end);
    detail_edit->show();
}

// A log followed to its newest line is scrolled as far as it goes, which would leave its
// oldest visible line cut at the top. The view ends instead where a line begins, just past the
// end of the scrolling, with a little room left after the text to scroll there. The room may
// bring in the scroll bar, which narrows and rewraps the text: then it is measured again.
int MessageBox::detail_end_on_whole_line()
{
    QTextDocument *document = detail_edit->document();
    QTextFrame *root = document->rootFrame();
    QTextFrameFormat format = root->frameFormat();
    const QScrollBar *scroll = detail_edit->verticalScrollBar();
    const auto leave_room = [&](qreal room) {
        format.setBottomMargin(room);
        root->setFrameFormat(format);
    };
    const qreal margin = document->documentMargin();
    for (int attempt = 0; attempt < 3; ++attempt) {
        const qreal width = document->textWidth();
        leave_room(margin);
        const int end = scroll->maximum();
        if (end <= 0)
            return 0;
        const int line_top = first_line_top_from(end);
        leave_room(margin + line_top - end + 1);
        if (qFuzzyCompare(width, document->textWidth()))
            return line_top;
    }
    return scroll->maximum();
}

// Where, in whole pixels, the first line of the detail's text that starts at or below y
// begins to show on its own: at its top, or lower where the line above it, with its leading,
// still reaches into it (its descenders would show there). Else y.
int MessageBox::first_line_top_from(int y) const
{
    const QTextDocument *document = detail_edit->document();
    const QAbstractTextDocumentLayout *layout = document->documentLayout();
    qreal above_bottom = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const qreal block_top = layout->blockBoundingRect(block).top();
        for (int i = 0; i < block.layout()->lineCount(); ++i) {
            const QTextLine line = block.layout()->lineAt(i);
            const int line_top = int(std::ceil(qMax(block_top + line.y(), above_bottom)));
            if (line_top >= y)
                return line_top;
            above_bottom = block_top + line.y() + line.height();
        }
    }
    return y;
}

void MessageBox::add_log_detail(const zemo::ZeTaskLog &entry)
{
    add_detail(QStringLiteral("<b>%1</b> %2").arg(zemo::ZeDefine::instance()->log_level_text(entry.level).toHtmlEscaped(),
                                                  entry.text.toHtmlEscaped()));
}

void MessageBox::set_progress(double value)
{
    progress_bar->setProgress(static_cast<int>(value));
    update();
}

void MessageBox::set_buttons(QList<MessageBoxButton> entries)
{
    for (FlatButton *old : qAsConst(buttons)) {
        button_layout->removeWidget(old);
        delete old;
    }
    buttons.clear();

    for (int i = 0; i < entries.size(); ++i) {
        const MessageBoxButton &entry = entries.at(i);
        auto *button = new FlatButton(entry.text, button_row, PlainPreset);
        button->setEnabled(entry.enabled);
        button->setFixedHeight(button_height);
        connect(button, &QAbstractButton::clicked, this, [this, i]() { done(i); });
        button->setRole(ButtonRole(entry.role));
        button_layout->addWidget(button);
        buttons.append(button);
    }
    disable_button_focus();
    button_row->setVisible(!entries.isEmpty());
}

void MessageBox::disable_button_focus()
{
    const QList<QAbstractButton *> all = findChildren<QAbstractButton *>();
    for (QAbstractButton *button : all) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
    }
}

void MessageBox::set_warning(QString warning)
{
    const QString trimmed = warning.trimmed();
    warning_label->setText(trimmed);
    warning_label->setVisible(!trimmed.isEmpty());
}

void MessageBox::set_icon_visiable(bool state)
{
    icon_label->setVisible(state);
}

void MessageBox::set_message_visiable(bool state)
{
    message_label->setVisible(state);
}

void MessageBox::set_label_wordwrap(QLabel *label, bool state)
{
    label->setWordWrap(state);
    label->adjustSize();
}

void MessageBox::set_message_wordwarp(bool state)
{
    set_label_wordwrap(message_label, state);
}

void MessageBox::set_submessage_visiable(bool state)
{
    submessage_label->setVisible(state);
}

void MessageBox::set_submessage_wordwarp(bool state)
{
    set_label_wordwrap(submessage_label, state);
}

void MessageBox::set_detail_visiable(bool state)
{
    detail_edit->setVisible(state);
}

void MessageBox::set_input_visiable(bool state)
{
    input_field->setVisible(state);
}

void MessageBox::set_progress_visiable(bool state)
{
    progress_bar->setVisible(state);
}

void MessageBox::set_buttons_visiable(bool state)
{
    button_row->setVisible(state);
}

bool MessageBox::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == message_label || watched == submessage_label)
        && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        auto *label = static_cast<QLabel *>(watched);
        const QVariant raw = label->property(raw_text_property);
        // The stored text stays whole; only what the label shows is cut to its width.
        if (!label->wordWrap() && raw.isValid())
            label->setText(label->fontMetrics().elidedText(raw.toString(), Qt::ElideRight, label->width()));
    }
    return QDialog::eventFilter(watched, event);
}

void MessageBox::paintEvent(QPaintEvent *event)
{
    WindowChrome::paint_outline(this);
    QDialog::paintEvent(event);
}

void MessageBox::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    if (d->growing)
        return;
    const QRect frame = frameGeometry();
    d->doubled_middle = frame.topLeft() * 2 + QPoint(frame.width(), frame.height());
}

// The layout fixes the box's size, so a box that gets parts while shown (a busy box turned
// into an error box) grows from its top-left corner: it grows around its middle instead, so it
// stays where it was placed, on its window, and within the screen.
void MessageBox::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (!isVisible() || !event->oldSize().isValid())
        return;
    QRect frame = frameGeometry();
    frame.moveTopLeft((d->doubled_middle - QPoint(frame.width(), frame.height())) / 2);
    if (const QScreen *shown_on = screen()) {
        const QRect area = shown_on->availableGeometry();
        frame.moveRight(qMin(frame.right(), area.right()));
        frame.moveBottom(qMin(frame.bottom(), area.bottom()));
        frame.moveLeft(qMax(frame.left(), area.left()));
        frame.moveTop(qMax(frame.top(), area.top()));
    }
    d->growing = true;
    move(frame.topLeft());
    d->growing = false;
}

void MessageBox::closeEvent(QCloseEvent *event)
{
    done(closed_result);
    event->accept();
}

void MessageBox::keyPressEvent(QKeyEvent *event)
{
    // A box ends only by a click, a close request or its caller: a stray Return must never
    // answer a question about the system for the user. Escape gives only an answer the box's
    // caller named harmless.
    switch (event->key()) {
    case Qt::Key_Escape:
        if (FlatButton *escape = button(d->escape_button)) {
            if (escape->isEnabled())
                escape->click();
        }
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void MessageBox::mousePressEvent(QMouseEvent *event)
{
    if (box_chrome.follow(this, event))
        setFocus();
    QDialog::mousePressEvent(event);
}

void MessageBox::mouseMoveEvent(QMouseEvent *event)
{
    box_chrome.follow(this, event);
    QDialog::mouseMoveEvent(event);
}

void MessageBox::mouseReleaseEvent(QMouseEvent *event)
{
    box_chrome.follow(this, event);
    QDialog::mouseReleaseEvent(event);
}
