#include "togglerippleoverlay.h"

#include <QEvent>

#include "ripple.h"
#include "toggle.h"
#include "togglethumb.h"
#include "toggletrack.h"

ToggleRippleOverlay::ToggleRippleOverlay(ToggleThumb *thumb, ToggleTrack *track, Toggle *toggle)
    : m_toggle(toggle)
    , m_thumb(thumb)
    , m_track(track)
{
    connect(toggle, &QAbstractButton::toggled, this, &ToggleRippleOverlay::addToggleRipple);
    thumb->installEventFilter(this);
}

ToggleRippleOverlay::~ToggleRippleOverlay() = default;

void ToggleRippleOverlay::addToggleRipple()
{
    if (!m_toggle->isEnabled())
        return;
    const bool horizontal = m_toggle->orientation() == Qt::Horizontal;
    const int f = horizontal ? m_toggle->height() / 2 : m_toggle->width() / 2;
    const int t = horizontal ? m_thumb->height() / 2 : m_thumb->width() / 2;

    // The centre of the thumb's circle, whose end the overlay keeps 10 and 20 pixels around.
    auto *ripple = new Ripple(QPoint(f + 10, f + 20));
    ripple->setColor(m_track->trackColor());
    ripple->setRadiusEndValue(t + 10);
    ripple->setOpacityStartValue(0.8);
    addRipple(ripple);
}

bool ToggleRippleOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_thumb && event->type() == QEvent::Paint) {
        setGeometry(overlayGeometry());
        const QColor color = m_track->trackColor();
        for (Ripple *ripple : ripples())
            ripple->setColor(color);
    }
    return RippleOverlay::eventFilter(watched, event);
}

QRect ToggleRippleOverlay::overlayGeometry() const
{
    const QRect toggle = m_toggle->geometry();
    const qreal o = m_thumb->offset();
    if (m_toggle->orientation() == Qt::Horizontal)
        return QRect(QPoint(toggle.left() + int(o - 10), toggle.top() - 20),
                     QPoint(toggle.right() + int(o + 10), toggle.bottom() + 20));
    return QRect(QPoint(toggle.left() - 10, toggle.top() + int(o - 20)),
                 QPoint(toggle.right() + 10, toggle.bottom() + int(o + 20)));
}
