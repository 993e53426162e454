#ifndef SLIDERTRACK_H
#define SLIDERTRACK_H

#include <QColor>

#include "overlaywidget.h"

class Slider;
class SliderThumb;

// The track of a Slider, painted on a layer over the slider's parent right under the knob's:
// the part behind the knob in the thumb colour, the rest in the track's fill colour.
class SliderTrack : public OverlayWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor fillColor WRITE setFillColor READ fillColor)

public:
    SliderTrack(SliderThumb *thumb, Slider *slider);
    ~SliderTrack() override;

    void setFillColor(const QColor &color);
    QColor fillColor() const { return m_fillColor; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Slider *const m_slider;
    SliderThumb *const m_thumb;
    QColor m_fillColor;
    int m_trackWidth = 2;
};

#endif // SLIDERTRACK_H
