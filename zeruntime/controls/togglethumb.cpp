#include "togglethumb.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QPainter>

#include "toggle.h"

ToggleThumb::ToggleThumb(Toggle *parent)
    : QWidget(parent)
    , m_toggle(parent)
{
    auto *shadow = new QGraphicsDropShadowEffect;
    shadow->setBlurRadius(6);
    shadow->setColor(QColor(0, 0, 0, 80));
    shadow->setOffset(QPointF(0, 1));
    setGraphicsEffect(shadow);

    parent->installEventFilter(this);
}

ToggleThumb::~ToggleThumb() = default;

void ToggleThumb::setShift(qreal shift)
{
    if (m_shift == shift)
        return;
    m_shift = shift;
    updateOffset();
}

void ToggleThumb::setThumbColor(const QColor &color)
{
    m_thumbColor = color;
    update();
}

void ToggleThumb::updateOffset()
{
    const QSize extent = size();
    m_offset = m_toggle->orientation() == Qt::Horizontal ? (extent.width() - extent.height()) * m_shift
                                                         : (extent.height() - extent.width()) * m_shift;
    update();
}

bool ToggleThumb::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_toggle && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        setGeometry(m_toggle->rect().adjusted(8, 8, -8, -8));
        updateOffset();
    }
    return QWidget::eventFilter(watched, event);
}

void ToggleThumb::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const bool enabled = m_toggle->isEnabled();
    painter.setBrush(QBrush(enabled ? m_thumbColor : QColor(Qt::white), Qt::SolidPattern));

    QRectF circle;
    if (m_toggle->orientation() == Qt::Horizontal) {
        const int side = height() - 10;
        circle = QRectF(m_offset + 5, 5, side, side);
    } else {
        const int side = width() - 10;
        circle = QRectF(5, m_offset + 5, side, side);
    }
    painter.drawEllipse(circle);

    if (!enabled) {
        painter.setBrush(QBrush(m_toggle->disabledColor(), Qt::SolidPattern));
        painter.drawEllipse(circle);
    }
}
