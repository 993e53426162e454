#ifndef SLIDER_H
#define SLIDER_H

#include <QAbstractSlider>
#include <QColor>
#include <QScopedPointer>

class SliderData;

// A material slider on Qt's abstract slider (range, value, steps, keys and the pressed,
// moved and released signals are the base's). The knob and the track are painted by two
// layers over the slider's parent, so the knob's halo may reach beyond the slider. A press on
// the track steps by a page towards the press, repeating while held, unless page-step mode is
// off: then the knob jumps there and dragging starts.
class Slider : public QAbstractSlider
{
    Q_OBJECT
    Q_PROPERTY(QColor thumbColor WRITE setThumbColor READ thumbColor)
    Q_PROPERTY(QColor trackColor WRITE setTrackColor READ trackColor)
    Q_PROPERTY(QColor disabledColor WRITE setDisabledColor READ disabledColor)

public:
    explicit Slider(QWidget *parent = nullptr);
    ~Slider() override;

    void setThemeColorsEnabled(bool value);
    bool themeColorsEnabled() const;

    void setThumbColor(const QColor &color);
    QColor thumbColor() const;
    void setTrackColor(const QColor &color);
    QColor trackColor() const;
    void setDisabledColor(const QColor &color);
    QColor disabledColor() const;

    void setPageStepMode(bool pageStep);
    bool pageStepMode() const;

    // Hides QAbstractSlider's: the knob has to move to the mirrored place.
    void setInvertedAppearance(bool value);

    QSize minimumSizeHint() const override;

    bool isHovered() const;

    // In the slider's own coordinates.
    QRect trackBoundingRect() const;
    QRect thumbBoundingRect() const;

protected:
    void sliderChange(SliderChange change) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    int valueFromPosition(const QPoint &position) const;
    void updateThumbOffset();
    void setHovered(bool hovered);

private:
    QScopedPointer<SliderData> d;
};

#endif // SLIDER_H
