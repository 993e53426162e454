#include "technicaldetails.h"

#include "controls/messagebox.h"
#include "controls/raisedbutton.h"
#include "controls/ripple.h"
#include "controls/rippleoverlay.h"
#include "controls/windowchrome.h"
#include "controls/xatomhelper.h"
#include "dialogchrome.h"
#include "extractinternaldata.h"
#include "model/zepatch.h"
#include "task/load/zetask_extractinternaldata.h"
#include "zedefine.h"
#include "zeutility.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <functional>

using zemo::ZeDefine;
using zemo::ZeMetaType;

class TechnicalDetailsData : public QSharedData
{
public:
    zemo::ZeAnchorData snapshot;
    QSharedPointer<zemo::ZePatch> patch;
    int click_count = 0;
    bool modifier_held = false;
};

namespace {

WindowChrome details_chrome;

// The rows copied to the clipboard: "OS" to "File Version".
constexpr int copied_rows = 8;
constexpr int uuid_row = 6;

QLabel *make_picture(const QString &path, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFixedSize(80, 80);
    label->setScaledContents(true);
    label->setPixmap(QPixmap(path));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// Marks with zero-width spaces where the text may break besides its blanks.
QString with_breaks(const QString &text, const std::function<bool(int)> &break_before)
{
    QString broken;
    for (int i = 0; i < text.size(); ++i) {
        if (i > 0 && break_before(i))
            broken.append(QChar(0x200B));
        broken.append(text.at(i));
    }
    return broken;
}

// The value as the label shows it at the width: it wraps at its blanks. A word longer than the
// width breaks after its hyphens (a uuid keeps its groups whole; the line breaker would not
// break there, before a digit); a part still longer (a long kernel token) may break between
// any two characters, so that nothing is cut at the dialog's edge.
QString breakable_text(const QString &text, const QFontMetrics &metrics, int width)
{
    QStringList words = text.split(QLatin1Char(' '));
    for (QString &word : words) {
        if (metrics.horizontalAdvance(word) <= width)
            continue;
        QStringList parts = word.split(QLatin1Char('-'));
        for (int i = 0; i < parts.size(); ++i) {
            const QString part = i + 1 < parts.size() ? parts.at(i) + QLatin1Char('-') : parts.at(i);
            if (metrics.horizontalAdvance(part) <= width)
                parts[i] = part;
            else
                parts[i] = with_breaks(part, [&part](int at) { return !part.at(at).isLowSurrogate(); });
        }
        word = parts.join(QChar(0x200B));
    }
    return words.join(QLatin1Char(' '));
}

void show_value(QLabel *value)
{
    value->setText(breakable_text(value->property("_text").toString(), value->fontMetrics(), value->width()));
}

void paint_divider(QWidget *widget, int x, int top, int bottom)
{
    QPainter painter(widget);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(QColor(0, 0, 0, 50));
    painter.drawLine(x, top, x, bottom);
}

}

TechnicalDetails::TechnicalDetails(const zemo::ZeAnchorData &snapshot, QSharedPointer<zemo::ZePatch> patch, QWidget *parent)
    : QDialog(parent)
    , d(new TechnicalDetailsData)
{
    d->snapshot = snapshot;
    d->patch = patch;
    setup_ui();
    fill_rows();
    setup_connections();
}

TechnicalDetails::~TechnicalDetails() = default;

void TechnicalDetails::setup_ui()
{
    setWindowTitle(tr("Technical Details"));
    setFixedSize(400, 460);
    setAttribute(Qt::WA_Hover);
    setProperty("useStyleWindowManager", false);
    XAtomHelper::instance()->apply_window_hints(this);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(5, 20, 5, 5);
    outer->setSpacing(0);

    header = new QWidget(this);
    header->installEventFilter(this);
    auto *header_layout = new QHBoxLayout(header);
    header_layout->setContentsMargins(5, 5, 5, 5);
    header_layout->setSpacing(50);
    header_layout->addStretch();
    header_layout->addWidget(make_picture(ZeDefine::instance()->app_logo(), header));
    header_layout->addWidget(make_picture(ZeDefine::instance()->brand_icon(), header));
    header_layout->addStretch();
    ripples = new RippleOverlay(header);
    outer->addWidget(header);

    body = new QWidget(this);
    body->installEventFilter(this);
    auto *body_layout = new QVBoxLayout(body);
    body_layout->setContentsMargins(20, 20, 20, 10);
    scroll = new QScrollArea(body);
    scroll->setWidgetResizable(true);
    scroll->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setSizeAdjustPolicy(QAbstractScrollArea::AdjustIgnored);
    body_layout->addWidget(scroll);
    outer->addWidget(body, 1);

    container = new QWidget;
    container->setObjectName(QStringLiteral("TechnicalDetails__ptr_widget_info_container"));
    container->setStyleSheet(QStringLiteral("#TechnicalDetails__ptr_widget_info_container{background: transparent;}"));
    container->installEventFilter(this);
    grid = new QGridLayout(container);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(15);
    grid->setVerticalSpacing(5);
    const QStringList row_captions = { tr("OS"),   tr("Arch"),         tr("Build ID"),         tr("Dist ID"),
                                       tr("Kernel"), tr("Zemo Pilex"), tr("UUID"),             tr("File Version"),
                                       tr("Rollback Support"), tr("Install Mode") };
    for (int row = 0; row < row_captions.size(); ++row) {
        auto *caption = new QLabel(row_captions.at(row), container);
        caption->setAlignment(Qt::AlignRight | Qt::AlignTop);
        auto *value = new QLabel(container);
        // System and patch texts are shown as they are, never as markup.
        value->setTextFormat(Qt::PlainText);
        value->setWordWrap(true);
        value->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        value->installEventFilter(this);
        grid->addWidget(caption, row, 0);
        grid->addWidget(value, row, 1);
        captions << caption;
        values << value;
    }
    scroll->setWidget(container);

    RaisedButton *copy = DialogChrome::make_button(tr("Copy to Clipboard"), this);
    copy->setObjectName(QStringLiteral("TechnicalDetails__copy"));
    copy->setRole(ButtonRole::Primary);
    connect(copy, &QAbstractButton::clicked, this, &TechnicalDetails::copy_to_clipboard);
    RaisedButton *close = DialogChrome::make_dismiss_button(tr("Close"), this);
    close->setObjectName(QStringLiteral("TechnicalDetails__close"));
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
    outer->addLayout(DialogChrome::button_row({ copy, close }, QMargins(5, 5, 5, 5), 5));

    DialogChrome::point_buttons(this);
}

void TechnicalDetails::fill_rows()
{
    const ZeDefine *define = ZeDefine::instance();
    const auto or_dashes = [](const QString &text) { return text.isEmpty() ? tr("--") : text; };
    const zemo::ZePatch *patch = d->patch.data();
    const QStringList texts = {
        or_dashes(d->snapshot.name),
        define->arch_type_text(d->snapshot.arch),
        or_dashes(d->snapshot.buildid),
        or_dashes(d->snapshot.distid),
        or_dashes(d->snapshot.kernel),
        define->app_version(),
        patch ? zemo::uuid_text(patch->uuid()) : QString(),
        patch ? patch->version() : QString(),
        patch && patch->rollback_support() ? tr("Support") : tr("Not Support"),
        define->install_mode_text(patch ? patch->install_mode() : ZeMetaType::IM_OverwriteInstallation),
    };
    for (int row = 0; row < texts.size(); ++row) {
        values.at(row)->setProperty("_text", texts.at(row));
        show_value(values.at(row));
    }
    const bool legacy = patch && patch->legacy_format();
    captions.at(uuid_row)->setVisible(!legacy);
    values.at(uuid_row)->setVisible(!legacy);
}

void TechnicalDetails::setup_connections()
{
    connect(this, &TechnicalDetails::unpack_requested, this, [this] { unpack_patch(); });
    connect(XAtomHelper::instance(), &XAtomHelper::compositorToggled, this, QOverload<>::of(&QWidget::update));
}

void TechnicalDetails::copy_to_clipboard()
{
    QStringList lines;
    for (int row = 0; row < copied_rows; ++row)
        lines << captions.at(row)->text() + QStringLiteral(": ") + values.at(row)->property("_text").toString();
    QGuiApplication::clipboard()->setText(lines.join(QLatin1Char('\n')), QClipboard::Clipboard);
    MessageBox box(MessageBox::Success, tr("Successful"), tr("The information has been copied to the clipboard"), QString(),
                   { { tr("OK"), 3, true } }, this);
    box.exec();
}

void TechnicalDetails::unpack_patch(const QString &savepath, ZeMetaType::ExtractTargetType target, const QString &password)
{
    if (!d->patch || d->patch->legacy_format()) {
        MessageBox box(MessageBox::Info, tr("The pp/pprom format does not support extraction of internal data"), QString(),
                       QString(), { { tr("Close"), 0, true } }, this);
        box.exec();
        return;
    }

    ExtractInternalData form(d->patch->encrypted(), this);
    form.set_savepath(savepath);
    form.set_target(target);
    form.set_password(password);
    if (form.exec() == 0)
        return;

    MessageBox box(MessageBox::Loading, tr("Extracting Internal Data"), tr("just a moment..."), QString(), {}, this);
    box.set_progress_visiable(true);

    qRegisterMetaType<zemo::ZeTaskLog>("zemo::ZeTaskLog");
    QScopedPointer<zemo::ZeTask_ExtractInternalData> task(
        new zemo::ZeTask_ExtractInternalData(d->patch, form.savepath(), form.target(), form.password(), this));
    connect(task.data(), &zemo::ZeTask::progress_changed, &box, &MessageBox::set_progress, Qt::BlockingQueuedConnection);
    connect(task.data(), &zemo::ZeTask::log_changed, &box, [&box](const zemo::ZeTaskLog &entry) {
        box.add_log_detail(entry);
    }, Qt::BlockingQueuedConnection);
    zemo::ZeTask_ExtractInternalData *running = task.data();
    connect(running, &zemo::ZeTask::finished, &box, [&box, running] {
        const bool succeeded = running->code() == 0;
        box.set_message_type(succeeded ? MessageBox::Success : MessageBox::Error);
        box.set_message(tr("Extract Internal Data"));
        box.set_submessage(succeeded ? tr("Extracted Successfully") : tr("Error Occurred"));
        if (succeeded)
            box.set_buttons({ { tr("Copy Path"), 3, true }, { tr("Close"), 0, true } });
        else
            box.set_buttons({ { tr("Copy Detail"), 3, true }, { tr("Back"), 0, true } });
        // A success that kept something (part of an earlier output, what a killed extraction
        // left) says so in the details.
        box.set_detail_visiable(!succeeded || !running->message().isEmpty());
        box.set_progress_visiable(!succeeded);
    });

    task->start(QThread::InheritPriority);
    const int result = box.exec();

    if (task->isRunning()) {
        // The box was closed while extracting: the task is stopped (it removes what it began)
        // and awaited with events running, as its log lines wait for the GUI thread.
        QEventLoop loop;
        connect(running, &zemo::ZeTask::finished, &loop, &QEventLoop::quit);
        task->quit();
        if (task->isRunning())
            loop.exec();
        return;
    }
    if (result != 0)
        return;

    const bool succeeded = task->code() == 0;
    QString submessage;
    if (succeeded) {
        QGuiApplication::clipboard()->setText(task->output_directory());
        submessage = tr("The output path has been copied to the clipboard");
    } else {
        QGuiApplication::clipboard()->setText(box.detail());
        submessage = tr("The information has been copied to the clipboard");
    }
    MessageBox copied(MessageBox::Success, tr("Successful"), submessage, QString(), { { tr("OK"), 3, true } }, this);
    copied.exec();
}

void TechnicalDetails::header_clicked(const QPoint &position)
{
    auto *ripple = new Ripple(position);
    ripple->setColor(QColor(120, 144, 156, 50));
    ripples->addRipple(ripple);
    if (!d->modifier_held)
        return;
    if (++d->click_count < gesture_clicks)
        return;
    d->click_count = 0;
    emit unpack_requested();
}

void TechnicalDetails::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Made a frameless top-level window, the dialog is no longer placed over its parent by
    // the window system: it is put there here.
    DialogChrome::centre_on_parent_window(this);
}

bool TechnicalDetails::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == header) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton)
                header_clicked(mouse->pos());
        } else if (event->type() == QEvent::Paint) {
            const int middle = (header->height() - 1) / 2;
            paint_divider(header, (header->width() - 1) / 2, middle - 10, middle + 10);
        }
    } else if (watched == body && event->type() == QEvent::Paint) {
        QPainter painter(body);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 15));
        painter.drawRoundedRect(scroll->geometry().adjusted(-5, -5, 5, 5), 10, 10);
    } else if (event->type() == QEvent::Resize && values.contains(static_cast<QLabel *>(watched))) {
        show_value(static_cast<QLabel *>(watched));
    } else if (watched == container && event->type() == QEvent::Paint) {
        if (grid->itemAtPosition(0, 0) && grid->itemAtPosition(0, 1)) {
            const int x = captions.first()->geometry().right() / 2 + values.first()->geometry().left() / 2;
            paint_divider(container, x, 10, container->height() - 11);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TechnicalDetails::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    case gesture_key:
        d->modifier_held = true;
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

void TechnicalDetails::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == gesture_key) {
        d->modifier_held = false;
        d->click_count = 0;
    }
    QDialog::keyReleaseEvent(event);
}

void TechnicalDetails::paintEvent(QPaintEvent *event)
{
    WindowChrome::paint_window(this);
    QDialog::paintEvent(event);
}

void TechnicalDetails::mousePressEvent(QMouseEvent *event)
{
    details_chrome.follow(this, event);
    QDialog::mousePressEvent(event);
}

void TechnicalDetails::mouseMoveEvent(QMouseEvent *event)
{
    details_chrome.follow(this, event);
    QDialog::mouseMoveEvent(event);
}

void TechnicalDetails::mouseReleaseEvent(QMouseEvent *event)
{
    details_chrome.follow(this, event);
    QDialog::mouseReleaseEvent(event);
}
