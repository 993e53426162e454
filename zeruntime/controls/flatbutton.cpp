#include "flatbutton.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>

#include "flatbutton_p.h"
#include "flatbuttonstatemachine.h"
#include "ripple.h"
#include "rippleoverlay.h"
#include "style.h"

namespace {

QString roleFillKey(ButtonRole role)
{
    switch (role) {
    case ButtonRole::Default: return QStringLiteral("default");
    case ButtonRole::Success: return QStringLiteral("success");
    case ButtonRole::Smart: return QStringLiteral("smart");
    case ButtonRole::Primary: return QStringLiteral("primary");
    case ButtonRole::Secondary: return QStringLiteral("secondary");
    case ButtonRole::Warning: return QStringLiteral("warning");
    case ButtonRole::Error: return QStringLiteral("error");
    case ButtonRole::SelectToDelete: return QStringLiteral("select-to-delete");
    case ButtonRole::SelectToEdit: return QStringLiteral("select-to-edit");
    case ButtonRole::Gray: return QStringLiteral("gray");
    }
    return QStringLiteral("text");
}

QString roleTextKey(ButtonRole role)
{
    return roleFillKey(role) + QStringLiteral("-text");
}

QColor themeColor(const QString &key)
{
    return Style::instance().themeColor(key);
}

QColor blend(const QColor &source, const QColor &target, qreal progress)
{
    if (qFuzzyCompare(progress, 1.0))
        return target;
    const auto mix = [progress](int from, int to) { return int(from * (1 - progress) + to * progress); };
    return QColor(mix(source.red(), target.red()), mix(source.green(), target.green()),
                  mix(source.blue(), target.blue()), mix(source.alpha(), target.alpha()));
}

} // namespace

FlatButtonPrivate::FlatButtonPrivate(FlatButton *q)
    : q_ptr(q)
{
}

FlatButtonPrivate::~FlatButtonPrivate() = default;

void FlatButtonPrivate::init()
{
    Q_Q(FlatButton);

    rippleOverlay = new RippleOverlay(q);
    stateMachine = new FlatButtonStateMachine(q);

    q->setStyle(&Style::instance());
    q->setAttribute(Qt::WA_Hover);
    q->setMouseTracking(true);
    q->setContentsMargins(10, 5, 10, 5);

    q->setFont(QFont(QStringLiteral("Roboto"), int(fontSize), 57, false));

    QPainterPath path;
    path.addRoundedRect(q->rect(), cornerRadius, cornerRadius);
    rippleOverlay->setClipPath(path);
    rippleOverlay->setClipping(true);

    stateMachine->setupProperties();
    if (haloEnabled)
        stateMachine->startHaloAnimation();
    stateMachine->start();
    // Enter the initial states now, so the button paints from its resting values at once.
    QCoreApplication::sendPostedEvents(stateMachine, QEvent::MetaCall);
}

FlatButton::FlatButton(QWidget *parent, ButtonPreset preset)
    : FlatButton(*new FlatButtonPrivate(this), parent, preset)
{
}

FlatButton::FlatButton(const QString &text, QWidget *parent, ButtonPreset preset)
    : FlatButton(parent, preset)
{
    setText(text);
}

FlatButton::FlatButton(const QString &text, ButtonRole role, QWidget *parent, ButtonPreset preset)
    : FlatButton(text, parent, preset)
{
    setRole(role);
}

FlatButton::FlatButton(FlatButtonPrivate &d, QWidget *parent, ButtonPreset preset)
    : QPushButton(parent)
    , d_ptr(&d)
{
    d_func()->init();
    applyPreset(preset);
}

FlatButton::~FlatButton() = default;

void FlatButton::applyPreset(ButtonPreset preset)
{
    switch (preset) {
    case PlainPreset:
        setOverlayMode(OverlayHover);
        break;
    case CheckablePreset:
        setOverlayMode(OverlayHover);
        setCheckable(true);
        setHaloEnabled(false);
        break;
    }
}

void FlatButton::setThemeColorsEnabled(bool value)
{
    Q_D(FlatButton);
    if (d->colors.setEnabled(value))
        d->stateMachine->setupProperties();
}

bool FlatButton::themeColorsEnabled() const
{
    return d_func()->colors.enabled();
}

void FlatButton::setRole(ButtonRole role)
{
    Q_D(FlatButton);
    d->role = role;
    d->stateMachine->setupProperties();
    d->colors.setEnabled(true);
    update();
}

ButtonRole FlatButton::role() const
{
    return d_func()->role;
}

void FlatButton::setForegroundColor(const QColor &color)
{
    Q_D(FlatButton);
    d->colors.set(d->foregroundColor, color);
    update();
}

QColor FlatButton::foregroundColor() const
{
    Q_D(const FlatButton);
    if (d->colors.overrides(d->foregroundColor))
        return d->foregroundColor;
    if (d->fillMode == Qt::OpaqueMode)
        return themeColor(roleTextKey(d->role));
    return themeColor(QStringLiteral("opqtxt"));
}

void FlatButton::setBackgroundColor(const QColor &color)
{
    Q_D(FlatButton);
    d->colors.set(d->backgroundColor, color);
    update();
}

QColor FlatButton::backgroundColor() const
{
    Q_D(const FlatButton);
    if (d->colors.overrides(d->backgroundColor))
        return d->backgroundColor;
    return themeColor(roleFillKey(d->role));
}

void FlatButton::setOverlayColor(const QColor &color)
{
    Q_D(FlatButton);
    d->colors.set(d->overlayColor, color);
    setOverlayMode(OverlayFill);
    update();
}

QColor FlatButton::overlayColor() const
{
    Q_D(const FlatButton);
    if (d->colors.overrides(d->overlayColor))
        return d->overlayColor;
    switch (d->overlayMode) {
    case OverlayFill:
        return backgroundColor();
    case OverlayHover: {
        QColor color = themeColor(QStringLiteral("hover"));
        color.setAlpha(225);
        return color;
    }
    case OverlayNone:
        break;
    }
    return QColor(Qt::transparent);
}

void FlatButton::setDisabledForegroundColor(const QColor &color)
{
    Q_D(FlatButton);
    d->colors.set(d->disabledColor, color);
    update();
}

QColor FlatButton::disabledForegroundColor() const
{
    Q_D(const FlatButton);
    if (d->colors.overrides(d->disabledColor))
        return d->disabledColor;
    return themeColor(QStringLiteral("disabledFg"));
}

void FlatButton::setDisabledBackgroundColor(const QColor &color)
{
    Q_D(FlatButton);
    d->colors.set(d->disabledBackgroundColor, color);
    update();
}

QColor FlatButton::disabledBackgroundColor() const
{
    Q_D(const FlatButton);
    if (d->colors.overrides(d->disabledBackgroundColor))
        return d->disabledBackgroundColor;
    return themeColor(QStringLiteral("disabledBg"));
}

void FlatButton::setFontSize(qreal size)
{
    Q_D(FlatButton);
    d->fontSize = size;
    QFont f(font());
    f.setPointSizeF(size);
    setFont(f);
    update();
}

qreal FlatButton::fontSize() const
{
    return d_func()->fontSize;
}

void FlatButton::setHaloEnabled(bool value)
{
    Q_D(FlatButton);
    d->haloEnabled = value;
    if (value)
        d->stateMachine->startHaloAnimation();
    else
        d->stateMachine->stopHaloAnimation();
    update();
}

bool FlatButton::isHaloEnabled() const
{
    return d_func()->haloEnabled;
}

void FlatButton::setOverlayMode(OverlayMode mode)
{
    Q_D(FlatButton);
    d->overlayMode = mode;
    d->stateMachine->setupProperties();
}

OverlayMode FlatButton::overlayMode() const
{
    return d_func()->overlayMode;
}

void FlatButton::setRipplePlacement(RipplePlacement placement)
{
    d_func()->ripplePlacement = placement;
}

RipplePlacement FlatButton::ripplePlacement() const
{
    return d_func()->ripplePlacement;
}

void FlatButton::setIconPlacement(IconPlacement placement)
{
    d_func()->iconPlacement = placement;
    update();
}

IconPlacement FlatButton::iconPlacement() const
{
    return d_func()->iconPlacement;
}

void FlatButton::setCornerRadius(qreal radius)
{
    d_func()->cornerRadius = radius;
    updateClipPath();
    update();
}

qreal FlatButton::cornerRadius() const
{
    return d_func()->cornerRadius;
}

void FlatButton::setFillMode(Qt::BGMode mode)
{
    Q_D(FlatButton);
    d->fillMode = mode;
    d->stateMachine->setupProperties();
}

Qt::BGMode FlatButton::fillMode() const
{
    return d_func()->fillMode;
}

void FlatButton::setBaseOpacity(qreal opacity)
{
    Q_D(FlatButton);
    d->baseOpacity = opacity;
    d->stateMachine->setupProperties();
}

qreal FlatButton::baseOpacity() const
{
    return d_func()->baseOpacity;
}

void FlatButton::setFixedRippleRadiusEnabled(bool value)
{
    d_func()->useFixedRippleRadius = value;
}

bool FlatButton::isFixedRippleRadiusEnabled() const
{
    return d_func()->useFixedRippleRadius;
}

void FlatButton::setFixedRippleRadius(qreal radius)
{
    Q_D(FlatButton);
    d->fixedRippleRadius = radius;
    d->useFixedRippleRadius = true;
}

qreal FlatButton::fixedRippleRadius() const
{
    return d_func()->fixedRippleRadius;
}

void FlatButton::setTextAlignment(Qt::Alignment alignment)
{
    d_func()->textAlignment = alignment;
}

Qt::Alignment FlatButton::textAlignment() const
{
    return d_func()->textAlignment;
}

void FlatButton::setCheckable(bool value)
{
    Q_D(FlatButton);
    // Unchecking a button by making it uncheckable must take the checked overlay away too.
    QAbstractButton::setCheckable(value);
    d->stateMachine->syncCheckedState();
    QCoreApplication::sendPostedEvents(d->stateMachine);
}

void FlatButton::setChecked(bool value)
{
    Q_D(FlatButton);
    QAbstractButton::setChecked(value);
    d->stateMachine->syncCheckedState();
    QCoreApplication::sendPostedEvents(d->stateMachine);
}

QSize FlatButton::sizeHint() const
{
    ensurePolished();
    QSize label = fontMetrics().size(Qt::TextSingleLine, text());
    if (!icon().isNull()) {
        label.rwidth() += iconSize().width() + 5;
        label.setHeight(qMax(label.height(), iconSize().height()));
    }
    return label.grownBy(contentsMargins());
}

void FlatButton::mousePressEvent(QMouseEvent *event)
{
    Q_D(FlatButton);
    if (d->ripplePlacement != RippleOff) {
        const QPoint center = d->ripplePlacement == RippleAtCenter ? rect().center() : event->pos();
        const qreal radius = d->useFixedRippleRadius ? d->fixedRippleRadius : 0.8 * width();
        auto *ripple = new Ripple(center);
        ripple->setRadiusEndValue(radius);
        ripple->setOpacityStartValue(0.35);
        ripple->radiusAnimation()->setDuration(850);
        ripple->opacityAnimation()->setDuration(1300);
        ripple->setColor(foregroundColor());
        d->rippleOverlay->addRipple(ripple);
    }
    if (event->button() == Qt::RightButton)
        emit rclicked();
    QPushButton::mousePressEvent(event);
}

void FlatButton::mouseReleaseEvent(QMouseEvent *event)
{
    QPushButton::mouseReleaseEvent(event);
    d_func()->stateMachine->syncCheckedState();
}

void FlatButton::checkStateSet()
{
    d_func()->stateMachine->syncCheckedState();
    QPushButton::checkStateSet();
}

void FlatButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    updateClipPath();
}

void FlatButton::paintEvent(QPaintEvent *)
{
    Q_D(FlatButton);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    if (d->cornerRadius > 0) {
        QPainterPath path;
        path.addRoundedRect(rect(), d->cornerRadius, d->cornerRadius);
        painter.setClipPath(path);
        painter.setClipping(true);
    }

    paintBackground(&painter);
    paintHalo(&painter);

    painter.setOpacity(1);
    painter.setClipping(false);

    paintForeground(&painter);
}

void FlatButton::paintBackground(QPainter *painter)
{
    Q_D(FlatButton);
    const qreal overlayOpacity = d->stateMachine->overlayOpacity();
    const qreal checkedProgress = d->stateMachine->checkedOverlayProgress();

    painter->setPen(Qt::NoPen);
    if (d->fillMode == Qt::OpaqueMode) {
        painter->setOpacity(1);
        painter->setBrush(isEnabled() ? backgroundColor() : disabledBackgroundColor());
        painter->drawRect(rect());
    }

    if (!isEnabled())
        return;

    if (overlayOpacity > 0) {
        painter->setOpacity(overlayOpacity);
        painter->setBrush(overlayColor());
        painter->drawRect(rect());
    }

    if (isCheckable() && checkedProgress > 0) {
        const qreal strength = d->fillMode == Qt::OpaqueMode ? 1 : 0.45;
        painter->setOpacity(checkedProgress * strength);
        painter->setBrush(foregroundColor());
        painter->drawRect(QRect(0, 0, width(), int(height() * checkedProgress)));
    }
}

void FlatButton::paintHalo(QPainter *painter)
{
    Q_D(FlatButton);
    const qreal opacity = d->stateMachine->haloOpacity();
    if (!d->haloEnabled || !isEnabled() || opacity <= 0)
        return;

    const qreal radius = width() * d->stateMachine->haloSize() * d->stateMachine->haloScaleFactor();
    painter->setPen(Qt::NoPen);
    painter->setBrush(isCheckable() ? backgroundColor() : foregroundColor());
    painter->setOpacity(opacity);
    painter->drawEllipse(QRectF(rect()).center(), radius, radius);
}

void FlatButton::paintForeground(QPainter *painter)
{
    Q_D(FlatButton);

    if (!isEnabled()) {
        painter->setPen(disabledForegroundColor());
    } else {
        const qreal progress = d->stateMachine->checkedOverlayProgress();
        if (isCheckable() && progress > 0) {
            const QColor target = d->fillMode == Qt::OpaqueMode ? backgroundColor() : QColor(Qt::white);
            painter->setPen(blend(foregroundColor(), target, progress));
        } else {
            painter->setPen(foregroundColor());
        }
    }

    const QRect textRect = rect().adjusted(5, 0, -5, 0);
    if (icon().isNull()) {
        painter->drawText(textRect, int(d->textAlignment),
                          fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width()));
        return;
    }

    const QSize iconExtent = iconSize();
    if (textRect.width() <= iconExtent.width())
        return;

    const QString label = fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width() - 1 - iconExtent.width() - 4);
    const int labelWidth = fontMetrics().size(Qt::TextSingleLine, label).width();
    const int iconTop = (height() - iconExtent.height()) / 2;

    QRect iconRect;
    if (textRect.width() < iconExtent.width() + 6) {
        iconRect = QRect(QPoint(textRect.left() + (textRect.width() - iconExtent.width()) / 2, iconTop), iconExtent);
    } else {
        const int left = textRect.left() + (textRect.width() - iconExtent.width() - labelWidth - 5) / 2;
        QRect labelRect(left, 0, labelWidth, height());
        if (d->iconPlacement == IconLeft) {
            iconRect = QRect(QPoint(left, iconTop), iconExtent);
            labelRect.moveLeft(left + iconExtent.width() + 4);
        } else {
            iconRect = QRect(QPoint(left + labelWidth + 4, iconTop), iconExtent);
        }
        painter->drawText(labelRect, int(d->textAlignment), label);
    }

    // The icon is drawn in the text colour, whatever colours it came with.
    QPixmap pixmap = icon().pixmap(iconExtent, QIcon::Normal, QIcon::Off);
    {
        QPainter tint(&pixmap);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(pixmap.rect(), painter->pen().color());
    }
    painter->drawPixmap(iconRect, pixmap.scaled(iconRect.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void FlatButton::updateClipPath()
{
    Q_D(FlatButton);
    QPainterPath path;
    path.addRoundedRect(rect(), d->cornerRadius, d->cornerRadius);
    d->rippleOverlay->setClipPath(path);
}
