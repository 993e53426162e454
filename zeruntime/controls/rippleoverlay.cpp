#include "rippleoverlay.h"

#include <QPainter>
#include <QPropertyAnimation>

#include "ripple.h"

class RippleOverlayData
{
public:
    QList<Ripple *> ripples;
    QPainterPath clipPath;
    bool clipping = false;
};

RippleOverlay::RippleOverlay(QWidget *parent)
    : OverlayWidget(parent)
    , d(new RippleOverlayData)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

RippleOverlay::~RippleOverlay() = default;

void RippleOverlay::addRipple(Ripple *ripple)
{
    ripple->setOverlay(this);
    d->ripples.push_back(ripple);
    ripple->start(QAbstractAnimation::KeepWhenStopped);
    // A ripple must never outlive the layer it paints on.
    connect(this, &QObject::destroyed, ripple, &QAbstractAnimation::stop);
    connect(this, &QObject::destroyed, ripple, &QObject::deleteLater);
}

void RippleOverlay::addRippleAt(const QPoint &position, qreal radius)
{
    Ripple *ripple = new Ripple(position);
    ripple->radiusAnimation()->setEndValue(radius);
    addRipple(ripple);
}

void RippleOverlay::removeRipple(Ripple *ripple)
{
    if (d->ripples.removeOne(ripple)) {
        ripple->setOverlay(nullptr);
        ripple->deleteLater();
        update();
    }
}

QList<Ripple *> RippleOverlay::ripples() const
{
    return d->ripples;
}

void RippleOverlay::setClipPath(const QPainterPath &path)
{
    d->clipPath = path;
    update();
}

QPainterPath RippleOverlay::clipPath() const
{
    return d->clipPath;
}

void RippleOverlay::setClipping(bool enable)
{
    d->clipping = enable;
    update();
}

bool RippleOverlay::hasClipping() const
{
    return d->clipping;
}

void RippleOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (d->clipping)
        painter.setClipPath(d->clipPath);
    for (const Ripple *ripple : qAsConst(d->ripples)) {
        const qreal radius = ripple->radius();
        const QPointF center = ripple->center();
        painter.setOpacity(ripple->opacity());
        painter.setBrush(ripple->brush());
        painter.drawEllipse(QRectF(center.x() - radius, center.y() - radius, 2 * radius, 2 * radius));
    }
}
