#include "zepilex.h"

#include "controls/iconbutton.h"
#include "controls/windowchrome.h"
#include "controls/xatomhelper.h"
#include "views/installer.h"
#include "views/overview.h"
#include "zedefine.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QHoverEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <array>

namespace {

const int title_bar_height = 40;
const QSize minimum_window_size(720, 530);

// Hit regions of the one-pixel window border, in the order in which a press is matched.
enum Region { LeftEdge, RightEdge, TopEdge, BottomEdge, TopLeft, TopRight, BottomLeft, BottomRight, RegionCount };

struct ResizeRegion
{
    QRect rect;
    bool pressed = false;
};

} // namespace

// The window's pointer state: the resize started by a press on the border and the drag
// started by a press on the title bar.
class ZePilexPrivate
{
public:
    std::array<ResizeRegion, RegionCount> regions;
    bool resize_armed = false;
    QPoint press_point;
    QRect press_geometry;
    WindowChrome drag;

    int region_at(const QPoint &pos) const
    {
        for (int i = 0; i < RegionCount; ++i) {
            if (regions[size_t(i)].rect.contains(pos))
                return i;
        }
        return -1;
    }
    int pressed_region() const
    {
        for (int i = 0; i < RegionCount; ++i) {
            if (regions[size_t(i)].pressed)
                return i;
        }
        return -1;
    }
};

ZePilex *ZePilex::instance()
{
    // The window lives as long as the process; a function-local static is created once even
    // when two threads ask at the same time.
    static ZePilex *window = new ZePilex;
    return window;
}

ZePilex::ZePilex(QWidget *parent)
    : QWidget(parent)
    , d(new ZePilexPrivate)
{
    setup_ui();
    setup_connections();
}

ZePilex::~ZePilex() = default;

bool ZePilex::open(const QString &path)
{
    // Without a patch the window opens on the installed patches and their logs.
    const bool opened = path.isEmpty() ? Overview::activate() : Installer::load_patch(path);
    if (opened)
        show();
    return opened;
}

void ZePilex::set_close_button_visible(bool visible)
{
    close_button->setVisible(visible);
}

bool ZePilex::is_close_button_visible() const
{
    return close_button->isVisibleTo(const_cast<ZePilex *>(this));
}

QStackedWidget *ZePilex::view_stack() const
{
    return m_view_stack;
}

void ZePilex::setWindowTitle(const QString &title)
{
    title_label->setText(title);
    QWidget::setWindowTitle(title);
}

void ZePilex::setup_ui()
{
    XAtomHelper *helper = XAtomHelper::instance();
    helper->apply_window_hints(this);
    connect(helper, &XAtomHelper::compositorToggled, this, [this] { update(); });

    setAttribute(Qt::WA_Hover);
    setMinimumSize(minimum_window_size);
    setProperty("useStyleWindowManager", false);

    QFile style(QStringLiteral(":/zemo/resource/style.qss"));
    if (style.exists() && style.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(style.readAll()));

    setup_title_bar();

    m_view_stack = new QStackedWidget(this);

    QVBoxLayout *main_layout = new QVBoxLayout(this);
    main_layout->addWidget(title_bar);
    main_layout->addWidget(m_view_stack, 1);
    main_layout->setSpacing(0);
    main_layout->setContentsMargins(0, 0, 0, 0);

    for (QAbstractButton *button : findChildren<QAbstractButton *>()) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
    }
}

void ZePilex::setup_title_bar()
{
    title_bar = new QWidget(this);
    title_bar->setFixedHeight(title_bar_height);
    title_bar->installEventFilter(this);

    title_group = new QWidget(title_bar);
    title_group->setFixedHeight(title_bar_height);
    icon_label = new QLabel(title_group);
    icon_label->setFixedSize(30, 30);
    icon_label->setStyleSheet(QStringLiteral("QLabel{padding:2px;}"));
    icon_label->setScaledContents(true);
    icon_label->setPixmap(QApplication::windowIcon().pixmap(icon_label->size()));
    title_label = new QLabel(title_group);
    title_label->setFixedHeight(35);
    title_label->setScaledContents(true);
    QFont title_font = title_label->font();
    title_font.setWeight(70);
    title_label->setFont(title_font);
    title_label->setStyleSheet(QStringLiteral("QLabel{font-size:15px;color:#5e5e5e;}"));
    title_label->setText(zemo::ZeDefine::instance()->app_title());
    QHBoxLayout *title_group_layout = new QHBoxLayout(title_group);
    title_group_layout->addWidget(icon_label, 0);
    title_group_layout->addWidget(title_label, 1);
    title_group_layout->setSpacing(3);
    title_group_layout->setContentsMargins(10, 0, 0, 0);

    button_group = new QWidget(title_bar);
    button_group->setFixedHeight(title_bar_height);
    const auto make_button = [this](const QString &icon, const QString &text, const QColor &color) {
        IconButton *button = new IconButton(QIcon(icon), button_group);
        button->setFixedSize(30, 30);
        button->setIconSize(QSize(16, 16));
        button->setThemeColorsEnabled(false);
        button->setColor(color);
        button->setHighlightColor(color);
        button->setHighlighted(false);
        button->setText(text);
        button->setToolTip(text);
        button->setStatusTip(text);
        return button;
    };
    minimize_button = make_button(QStringLiteral(":/zemo/resource/wm_minisize.svg"), tr("Minimize"), QColor(0, 0, 0, 50));
    maximize_button = make_button(QStringLiteral(":/zemo/resource/wm_maxisize.svg"), tr("Maximize"), QColor(0, 0, 0, 50));
    close_button = make_button(QStringLiteral(":/zemo/resource/wm_close.svg"), tr("Close"), QColor(255, 0, 0, 150));
    QHBoxLayout *button_layout = new QHBoxLayout(button_group);
    button_layout->addWidget(minimize_button);
    button_layout->addWidget(maximize_button);
    button_layout->addWidget(close_button);
    button_layout->setSpacing(5);
    button_layout->setContentsMargins(0, 0, 8, 0);

    QHBoxLayout *title_bar_layout = new QHBoxLayout(title_bar);
    title_bar_layout->addWidget(title_group);
    title_bar_layout->addStretch(1);
    title_bar_layout->addWidget(button_group);
    title_bar_layout->setSpacing(5);
    title_bar_layout->setContentsMargins(0, 3, 0, 0);
}

void ZePilex::setup_connections()
{
    connect(close_button, &QAbstractButton::clicked, this, &QWidget::close);
    connect(minimize_button, &QAbstractButton::clicked, this, &QWidget::showMinimized);
    connect(maximize_button, &QAbstractButton::clicked, this, [this] {
        if (isMaximized())
            showNormal();
        else
            showMaximized();
    });
}

bool ZePilex::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
        place_resize_regions(static_cast<QResizeEvent *>(event)->size());
        break;
    case QEvent::MouseButtonPress:
        arm_resize(static_cast<QMouseEvent *>(event)->localPos().toPoint());
        break;
    case QEvent::MouseButtonRelease:
        setCursor(Qt::ArrowCursor);
        d->resize_armed = false;
        for (ResizeRegion &region : d->regions)
            region.pressed = false;
        break;
    case QEvent::HoverMove:
        hover(static_cast<QHoverEvent *>(event)->pos());
        break;
    case QEvent::WindowStateChange:
        follow_window_state();
        break;
    case QEvent::Paint:
        WindowChrome::paint_window(this);
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool ZePilex::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == title_bar) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            if (isMaximized())
                showNormal();
            else
                showMaximized();
        }
        d->drag.follow(this, event);
    }
    return QWidget::eventFilter(watched, event);
}

void ZePilex::place_resize_regions(const QSize &size)
{
    const int w = size.width();
    const int h = size.height();
    d->regions[LeftEdge].rect = QRect(0, 1, 1, h - 2);
    d->regions[RightEdge].rect = QRect(w - 1, 1, 1, h - 2);
    d->regions[TopEdge].rect = QRect(1, 0, w - 2, 1);
    d->regions[BottomEdge].rect = QRect(1, h - 1, w - 2, 1);
    d->regions[TopLeft].rect = QRect(0, 0, 1, 1);
    d->regions[TopRight].rect = QRect(w - 1, 0, 1, 1);
    d->regions[BottomLeft].rect = QRect(0, h - 1, 1, 1);
    d->regions[BottomRight].rect = QRect(w - 1, h - 1, 1, 1);
}

void ZePilex::arm_resize(const QPoint &pos)
{
    d->press_point = pos;
    d->press_geometry = geometry();
    const int region = d->region_at(pos);
    if (region >= 0)
        d->regions[size_t(region)].pressed = true;
    d->resize_armed = true;
}

void ZePilex::hover(const QPoint &pos)
{
    if (isMaximized())
        return;
    if (d->resize_armed) {
        resize_by(pos);
        return;
    }
    switch (d->region_at(pos)) {
    case LeftEdge:
    case RightEdge:
        setCursor(Qt::SizeHorCursor);
        break;
    case TopEdge:
    case BottomEdge:
        setCursor(Qt::SizeVerCursor);
        break;
    case TopLeft:
    case BottomRight:
        setCursor(Qt::SizeFDiagCursor);
        break;
    case TopRight:
    case BottomLeft:
        setCursor(Qt::SizeBDiagCursor);
        break;
    default:
        setCursor(Qt::ArrowCursor);
        break;
    }
}

void ZePilex::resize_by(const QPoint &pos)
{
    const int dx = pos.x() - d->press_point.x();
    const int dy = pos.y() - d->press_point.y();
    const QRect p = d->press_geometry;
    const QRect c = geometry();
    const int min_w = minimumWidth();
    const int min_h = minimumHeight();
    // The left and top sides move the window's origin, so they work from the current geometry;
    // the right and bottom sides keep the origin and work from the geometry at the press.
    switch (d->pressed_region()) {
    case LeftEdge:
        if (c.width() - dx >= min_w)
            setGeometry(c.left() + dx, p.top(), c.width() - dx, p.height());
        break;
    case RightEdge:
        setGeometry(p.left(), p.top(), p.width() + dx, p.height());
        break;
    case TopEdge:
        if (c.height() - dy >= min_h)
            setGeometry(p.left(), c.top() + dy, p.width(), c.height() - dy);
        break;
    case BottomEdge:
        setGeometry(p.left(), p.top(), p.width(), p.height() + dy);
        break;
    case TopLeft:
        if (c.width() - dx >= min_w)
            setGeometry(c.left() + dx, c.top(), c.width() - dx, c.height() - dy);
        if (c.height() - dy >= min_h)
            setGeometry(geometry().left(), geometry().top() + dy, c.width() - dx, c.height() - dy);
        break;
    case TopRight:
        if (c.height() - dy >= min_h)
            setGeometry(c.left(), c.top() + dy, p.width() + dx, c.height() - dy);
        break;
    case BottomLeft:
        if (c.width() - dx >= min_w)
            setGeometry(c.left() + dx, c.top(), c.width() - dx, p.height() + dy);
        if (p.height() + dy >= min_h)
            setGeometry(geometry().left(), geometry().top(), c.width() - dx, p.height() + dy);
        break;
    case BottomRight:
        setGeometry(c.left(), c.top(), p.width() + dx, p.height() + dy);
        break;
    default:
        break;
    }
}

void ZePilex::follow_window_state()
{
    const bool maximized = isMaximized();
    const QString text = maximized ? tr("Restore") : tr("Maximize");
    maximize_button->setText(text);
    maximize_button->setToolTip(text);
    maximize_button->setStatusTip(text);
    maximize_button->setIcon(QIcon(maximized ? QStringLiteral(":/zemo/resource/wm_return.svg")
                                             : QStringLiteral(":/zemo/resource/wm_maxisize.svg")));
    update();
}
