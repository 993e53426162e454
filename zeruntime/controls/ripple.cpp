#include "ripple.h"

#include <QEasingCurve>
#include <QPropertyAnimation>

#include "rippleoverlay.h"
#include "style.h"

Ripple::Ripple(const QPoint &center, QObject *parent)
    : Ripple(center, nullptr, parent)
{
}

Ripple::Ripple(const QPoint &center, RippleOverlay *overlay, QObject *parent)
    : QParallelAnimationGroup(parent)
    , m_overlay(overlay)
    , m_radiusAnimation(new QPropertyAnimation(this, QByteArrayLiteral("radius"), this))
    , m_opacityAnimation(new QPropertyAnimation(this, QByteArrayLiteral("opacity"), this))
    , m_center(center)
{
    for (QPropertyAnimation *animation : {m_radiusAnimation, m_opacityAnimation}) {
        animation->setEasingCurve(QEasingCurve::OutQuad);
        animation->setDuration(800);
        addAnimation(animation);
    }
    m_opacityAnimation->setStartValue(0.5);
    m_opacityAnimation->setEndValue(0.0);
    m_radiusAnimation->setStartValue(0.0);
    m_radiusAnimation->setEndValue(300.0);

    QColor color = Style::instance().themeColor(QStringLiteral("ripple"));
    color.setAlpha(255);
    m_brush.setColor(color);
    m_brush.setStyle(Qt::SolidPattern);

    connect(this, &Ripple::finished, this, &Ripple::destroy);
}

Ripple::~Ripple() = default;

void Ripple::setOverlay(RippleOverlay *overlay)
{
    m_overlay = overlay;
}

void Ripple::setRadius(qreal radius)
{
    if (m_radius == radius)
        return;
    m_radius = radius;
    update();
}

void Ripple::setOpacity(qreal opacity)
{
    if (m_opacity == opacity)
        return;
    m_opacity = opacity;
    update();
}

void Ripple::setColor(const QColor &color)
{
    if (m_brush.color() == color)
        return;
    m_brush.setColor(color);
    update();
}

void Ripple::setBrush(const QBrush &brush)
{
    m_brush = brush;
    update();
}

void Ripple::setRadiusEndValue(qreal radius)
{
    m_radiusAnimation->setEndValue(radius);
}

void Ripple::setOpacityStartValue(qreal opacity)
{
    m_opacityAnimation->setStartValue(opacity);
}

void Ripple::setDuration(int msecs)
{
    m_radiusAnimation->setDuration(msecs);
    m_opacityAnimation->setDuration(msecs);
}

void Ripple::destroy()
{
    if (m_overlay)
        m_overlay->removeRipple(this);
}

void Ripple::update()
{
    if (m_overlay)
        m_overlay->update();
}
