#include "slidertrack.h"

#include <QEvent>
#include <QPainter>

#include "slider.h"
#include "sliderthumb.h"

SliderTrack::SliderTrack(SliderThumb *thumb, Slider *slider)
    : m_slider(slider)
    , m_thumb(thumb)
{
    slider->installEventFilter(this);
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    connect(slider, &Slider::sliderMoved, this, qOverload<>(&SliderTrack::update));
}

SliderTrack::~SliderTrack() = default;

void SliderTrack::setFillColor(const QColor &color)
{
    m_fillColor = color;
    update();
}

bool SliderTrack::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_slider) {
        // The track is painted where the slider is.
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            update();
    }
    return OverlayWidget::eventFilter(watched, event);
}

void SliderTrack::paintEvent(QPaintEvent *)
{
    const bool horizontal = m_slider->orientation() == Qt::Horizontal;
    const bool enabled = m_slider->isEnabled();
    const int w = m_slider->width();
    const int h = m_slider->height();
    const qreal offset = m_thumb->offset();

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const QBrush active(enabled ? m_slider->thumbColor() : m_slider->disabledColor(), Qt::SolidPattern);
    const QBrush inactive(enabled ? m_fillColor : m_slider->disabledColor(), Qt::SolidPattern);

    painter.translate(QPointF(m_slider->pos())
                      + (horizontal ? QPointF(10, h / 2 - m_trackWidth / 2) : QPointF(w / 2 - m_trackWidth / 2, 10)));

    const QRectF box = horizontal ? QRectF(0, 0, w - 20, m_trackWidth) : QRectF(0, 0, m_trackWidth, h - 20);
    QRectF lead = horizontal ? QRectF(0, 0, offset, m_trackWidth) : QRectF(0, 0, m_trackWidth, offset);
    QRectF tail = (horizontal ? QRectF(offset, 0, w, m_trackWidth) : QRectF(0, offset, m_trackWidth, h)).intersected(box);

    if (!enabled) {
        // A gap on either side of the small disabled knob.
        if (horizontal) {
            if (lead.width() < 9)
                lead = QRectF();
            else
                lead.setRight(lead.right() - 6);
            if (tail.width() < 9)
                tail = QRectF();
            else
                tail.setLeft(tail.left() + 6);
        } else {
            if (lead.height() < 9)
                lead = QRectF();
            else
                lead.setBottom(lead.bottom() - 6);
            if (tail.height() < 9)
                tail = QRectF();
            else
                tail.setTop(tail.top() + 6);
        }
    }

    const bool inverted = m_slider->invertedAppearance();
    painter.fillRect(tail, inverted ? active : inactive);
    painter.fillRect(lead, inverted ? inactive : active);
}
