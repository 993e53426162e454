#include "iconbutton.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>

#include "iconbutton_p.h"
#include "iconbuttonstatemachine.h"
#include "rippleoverlay.h"
#include "style.h"

IconButtonPrivate::IconButtonPrivate(IconButton *q)
    : q_ptr(q)
    , layers(q)
{
}

IconButtonPrivate::~IconButtonPrivate() = default;

void IconButtonPrivate::init()
{
    Q_Q(IconButton);

    rippleOverlay = new RippleOverlay;
    layers.add(rippleOverlay, ParentLayers::WhileOnParent);
    stateMachine = new IconButtonStateMachine(q);

    rippleOverlay->installEventFilter(q);

    q->setStyle(&Style::instance());
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    policy.setWidthForHeight(true);
    q->setSizePolicy(policy);
    q->setAttribute(Qt::WA_Hover);

    stateMachine->setupProperties();
    stateMachine->start();
    // Enter the resting state now, so the button paints from its resting values at once.
    QCoreApplication::sendPostedEvents(stateMachine, QEvent::MetaCall);
}

void IconButtonPrivate::updateRippleGeometry()
{
    Q_Q(IconButton);
    if (!rippleOverlay)
        return;
    const QRect button = q->geometry();
    const int width = button.width();
    const int height = button.height();
    const QPoint center = button.center();
    rippleOverlay->setGeometry(center.x() - (width - 1), center.y() - (height - 1), 2 * width, 2 * height);
}

IconButton::IconButton(const QIcon &icon, QWidget *parent)
    : IconButton(*new IconButtonPrivate(this), parent)
{
    setIcon(icon);
}

IconButton::IconButton(IconButtonPrivate &d, QWidget *parent)
    : QAbstractButton(parent)
    , d_ptr(&d)
{
    d_func()->init();
}

IconButton::~IconButton() = default;

void IconButton::setThemeColorsEnabled(bool value)
{
    Q_D(IconButton);
    if (d->colors.setEnabled(value))
        update();
}

bool IconButton::themeColorsEnabled() const
{
    return d_func()->colors.enabled();
}

void IconButton::setColor(const QColor &color)
{
    Q_D(IconButton);
    d->colors.set(d->color, color);
    update();
}

QColor IconButton::color() const
{
    Q_D(const IconButton);
    if (d->colors.overrides(d->color))
        return d->color;
    QString key;
    switch (d->role) {
    case ButtonRole::Default: key = QStringLiteral("hover"); break;
    case ButtonRole::Primary: key = QStringLiteral("primary"); break;
    case ButtonRole::Secondary: key = QStringLiteral("secondary"); break;
    case ButtonRole::Warning: key = QStringLiteral("warning"); break;
    case ButtonRole::Error: key = QStringLiteral("error"); break;
    case ButtonRole::Gray: key = QStringLiteral("gray"); break;
    default: key = QStringLiteral("text"); break;
    }
    return Style::instance().themeColor(key);
}

void IconButton::setDisabledColor(const QColor &color)
{
    Q_D(IconButton);
    d->colors.set(d->disabledColor, color);
    update();
}

QColor IconButton::disabledColor() const
{
    Q_D(const IconButton);
    return d->colors.resolve(d->disabledColor, QStringLiteral("disabled"));
}

void IconButton::setHighlightColor(const QColor &color)
{
    Q_D(IconButton);
    d->colors.set(d->highlightColor, color);
    d->highlighted = true;
}

QColor IconButton::highlightColor() const
{
    Q_D(const IconButton);
    if (d->colors.overrides(d->highlightColor))
        return d->highlightColor;
    return color();
}

void IconButton::setHighlighted(bool value)
{
    d_func()->highlighted = value;
}

bool IconButton::isHighlighted() const
{
    return d_func()->highlighted;
}

void IconButton::setRole(ButtonRole role)
{
    d_func()->role = role;
    update();
}

ButtonRole IconButton::role() const
{
    return d_func()->role;
}

void IconButton::setOverlayMode(int mode)
{
    d_func()->overlayMode = mode;
    update();
}

int IconButton::overlayMode() const
{
    return d_func()->overlayMode;
}

void IconButton::setOverlayShape(int shape)
{
    d_func()->overlayShape = shape;
    update();
}

int IconButton::overlayShape() const
{
    return d_func()->overlayShape;
}

void IconButton::setRippleEnabled(bool value)
{
    d_func()->rippleEnabled = value;
}

bool IconButton::isRippleEnabled() const
{
    return d_func()->rippleEnabled;
}

QSize IconButton::sizeHint() const
{
    return iconSize();
}

bool IconButton::event(QEvent *event)
{
    Q_D(IconButton);
    switch (event->type()) {
    case QEvent::Enter:
        emit mouseEntered();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        d->updateRippleGeometry();
        break;
    case QEvent::ParentChange:
        d->updateRippleGeometry();
        break;
    default:
        break;
    }
    return QAbstractButton::event(event);
}

bool IconButton::eventFilter(QObject *watched, QEvent *event)
{
    Q_D(IconButton);
    // The overlay covers its parent by itself; pull it back around the button each time.
    if (watched == d->rippleOverlay && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        d->updateRippleGeometry();
    return QAbstractButton::eventFilter(watched, event);
}

void IconButton::mousePressEvent(QMouseEvent *event)
{
    Q_D(IconButton);
    if (d->rippleEnabled && d->rippleOverlay) {
        const QSize size = d->rippleOverlay->size();
        d->rippleOverlay->addRippleAt(QPoint(qRound(size.width() / 2.0), qRound(size.height() / 2.0)), iconSize().width());
    }
    QAbstractButton::mousePressEvent(event);
}

void IconButton::paintEvent(QPaintEvent *)
{
    Q_D(IconButton);
    QPainter painter(this);

    if (d->overlayMode != 0) {
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        const qreal opacity = d->stateMachine->overlayOpacity();
        QColor brush;
        if (d->overlayMode == 1) {
            painter.setOpacity(3 * opacity);
            brush = color();
        } else {
            painter.setOpacity(opacity);
            brush = Style::instance().themeColor(QStringLiteral("hover"));
            brush.setAlpha(255);
        }
        painter.setBrush(isEnabled() ? brush : QColor(Qt::transparent));
        painter.setPen(Qt::NoPen);
        const QRect area(0, 0, width(), height());
        switch (d->overlayShape) {
        case 0:
            painter.drawEllipse(area);
            break;
        case 1:
            painter.drawRoundedRect(area, 5, 5);
            break;
        case 2:
            painter.drawRect(area);
            break;
        default:
            break;
        }
    }

    const QSize extent = iconSize();
    const QPixmap pixmap = icon().pixmap(extent, isEnabled() ? QIcon::Normal : QIcon::Disabled, QIcon::Off);

    if (d->highlighted || isChecked()) {
        painter.setOpacity(0.5);
        painter.setBrush(highlightColor());
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRect(0, 0, width(), height()), 5, 5);
    }

    painter.setOpacity(1);
    painter.drawPixmap((width() - 1) / 2 - (extent.width() - 1) / 2, (height() - 1) / 2 - (extent.height() - 1) / 2, pixmap);
}
