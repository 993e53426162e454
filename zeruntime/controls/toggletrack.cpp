#include "toggletrack.h"

#include <QEvent>
#include <QPainter>

#include "toggle.h"

ToggleTrack::ToggleTrack(Toggle *parent)
    : QWidget(parent)
    , m_toggle(parent)
{
    parent->installEventFilter(this);
}

ToggleTrack::~ToggleTrack() = default;

void ToggleTrack::setTrackColor(const QColor &color)
{
    m_trackColor = color;
    update();
}

bool ToggleTrack::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_toggle && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        setGeometry(m_toggle->rect());
    return QWidget::eventFilter(watched, event);
}

void ToggleTrack::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (m_toggle->isEnabled()) {
        painter.setBrush(QBrush(m_trackColor, Qt::SolidPattern));
        painter.setOpacity(0.8);
    } else {
        painter.setBrush(QBrush(m_toggle->disabledColor(), Qt::SolidPattern));
        painter.setOpacity(0.6);
    }

    const int w = width();
    const int h = height();
    if (m_toggle->orientation() == Qt::Horizontal) {
        const int radius = h / 4 - 4;
        painter.drawRoundedRect(QRect(14, h / 4 + 4, w - 28, h / 2 - 8), radius, radius);
    } else {
        const int radius = w / 4 - 4;
        painter.drawRoundedRect(QRect(w / 4 + 4, 14, w / 2 - 8, h - 28), radius, radius);
    }
}
