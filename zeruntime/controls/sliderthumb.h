#ifndef SLIDERTHUMB_H
#define SLIDERTHUMB_H

#include <QColor>

#include "overlaywidget.h"

class Slider;

// The knob of a Slider and its translucent halo, painted on a layer over the slider's parent.
// Its offset is the knob's place along the track in pixels.
class SliderThumb : public OverlayWidget
{
    Q_OBJECT
    Q_PROPERTY(qreal diameter WRITE setDiameter READ diameter)
    Q_PROPERTY(qreal borderWidth WRITE setBorderWidth READ borderWidth)
    Q_PROPERTY(QColor borderColor WRITE setBorderColor READ borderColor)
    Q_PROPERTY(QColor fillColor WRITE setFillColor READ fillColor)
    Q_PROPERTY(qreal haloSize WRITE setHaloSize READ haloSize)
    Q_PROPERTY(QColor haloColor WRITE setHaloColor READ haloColor)

public:
    explicit SliderThumb(Slider *slider);
    ~SliderThumb() override;

    void setDiameter(qreal diameter);
    qreal diameter() const { return m_diameter; }
    void setBorderWidth(qreal width);
    qreal borderWidth() const { return m_borderWidth; }
    void setBorderColor(const QColor &color);
    QColor borderColor() const { return m_borderColor; }
    void setFillColor(const QColor &color);
    QColor fillColor() const { return m_fillColor; }
    void setHaloSize(qreal size);
    qreal haloSize() const { return m_haloSize; }
    void setHaloColor(const QColor &color);
    QColor haloColor() const { return m_haloColor; }

    void setOffset(int offset);
    int offset() const { return m_offset; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Slider *const m_slider;
    QColor m_borderColor;
    QColor m_fillColor;
    QColor m_haloColor;
    qreal m_diameter = 11;
    qreal m_borderWidth = 2;
    qreal m_haloSize = 0;
    int m_offset = 0;
};

#endif // SLIDERTHUMB_H
