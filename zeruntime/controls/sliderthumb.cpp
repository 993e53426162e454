#include "sliderthumb.h"

#include <QEvent>
#include <QPainter>

#include "slider.h"

SliderThumb::SliderThumb(Slider *slider)
    : m_slider(slider)
{
    slider->installEventFilter(this);
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

SliderThumb::~SliderThumb() = default;

void SliderThumb::setDiameter(qreal diameter)
{
    m_diameter = diameter;
    update();
}

void SliderThumb::setBorderWidth(qreal width)
{
    m_borderWidth = width;
    update();
}

void SliderThumb::setBorderColor(const QColor &color)
{
    m_borderColor = color;
    update();
}

void SliderThumb::setFillColor(const QColor &color)
{
    m_fillColor = color;
    update();
}

void SliderThumb::setHaloSize(qreal size)
{
    m_haloSize = size;
    update();
}

void SliderThumb::setHaloColor(const QColor &color)
{
    m_haloColor = color;
    update();
}

void SliderThumb::setOffset(int offset)
{
    m_offset = offset;
    update();
}

bool SliderThumb::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_slider) {
        // The knob is painted where the slider is.
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            update();
    }
    return OverlayWidget::eventFilter(watched, event);
}

void SliderThumb::paintEvent(QPaintEvent *)
{
    const bool horizontal = m_slider->orientation() == Qt::Horizontal;
    const bool enabled = m_slider->isEnabled();
    const bool atMinimum = m_slider->value() == m_slider->minimum();
    const QPointF origin = m_slider->pos();
    const QPointF center = origin + (horizontal ? QPointF(m_offset + 10, m_slider->height() / 2)
                                                : QPointF(m_slider->width() / 2, m_offset + 10));

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(m_haloColor, Qt::SolidPattern));
    painter.setOpacity(0.15);
    painter.drawEllipse(center, m_haloSize / 2, m_haloSize / 2);

    const QColor knob = enabled ? m_fillColor : m_slider->disabledColor();
    painter.setBrush(!enabled && atMinimum ? QBrush(Qt::NoBrush) : QBrush(knob, Qt::SolidPattern));
    if (enabled || atMinimum) {
        painter.setPen(QPen(m_borderColor, !enabled && atMinimum ? 1.7 : m_borderWidth));
        painter.setBrush(QBrush(m_borderColor, Qt::SolidPattern));
    } else {
        painter.setPen(Qt::NoPen);
    }

    painter.setOpacity(1);
    const qreal diameter = enabled ? m_diameter : 7;
    painter.drawEllipse(center, diameter / 2, diameter / 2);
}
