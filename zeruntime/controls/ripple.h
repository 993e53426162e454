#ifndef RIPPLE_H
#define RIPPLE_H

#include <QBrush>
#include <QParallelAnimationGroup>
#include <QPoint>
#include <QPointer>

#include "rippleoverlay.h"

class QPropertyAnimation;

// One expanding, fading circle of a press. By default it grows from radius 0 to 300 while
// fading from 0.5 to 0 in 800 ms, in the theme's "ripple" colour; callers adjust the
// animations before handing it to RippleOverlay::addRipple, which starts and owns it.
class Ripple : public QParallelAnimationGroup
{
    Q_OBJECT
    Q_PROPERTY(qreal radius WRITE setRadius READ radius)
    Q_PROPERTY(qreal opacity WRITE setOpacity READ opacity)

public:
    explicit Ripple(const QPoint &center, QObject *parent = nullptr);
    Ripple(const QPoint &center, RippleOverlay *overlay, QObject *parent = nullptr);
    ~Ripple() override;

    void setOverlay(RippleOverlay *overlay);
    RippleOverlay *overlay() const { return m_overlay; }

    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    qreal opacity() const { return m_opacity; }
    void setOpacity(qreal opacity);

    QColor color() const { return m_brush.color(); }
    void setColor(const QColor &color);
    QBrush brush() const { return m_brush; }
    void setBrush(const QBrush &brush);
    QPoint center() const { return m_center; }

    QPropertyAnimation *radiusAnimation() const { return m_radiusAnimation; }
    QPropertyAnimation *opacityAnimation() const { return m_opacityAnimation; }

    void setRadiusEndValue(qreal radius);
    void setOpacityStartValue(qreal opacity);
    void setDuration(int msecs);

protected slots:
    void destroy();

private:
    void update();

    QPointer<RippleOverlay> m_overlay;
    QPropertyAnimation *const m_radiusAnimation;
    QPropertyAnimation *const m_opacityAnimation;
    qreal m_radius = 0;
    qreal m_opacity = 0;
    QPoint m_center;
    QBrush m_brush;
};

#endif // RIPPLE_H
