#ifndef SCROLLBAR_H
#define SCROLLBAR_H

#include <QColor>
#include <QScopedPointer>
#include <QScrollBar>

class ScrollBarData;

// A thin material scroll bar for scroll areas: a rounded track and handle that fade in while
// the pointer is over the bar (unless hideOnMouseOut() is off). Scrolling itself is Qt's.
class ScrollBar : public QScrollBar
{
    Q_OBJECT
    Q_PROPERTY(QColor canvasColor WRITE setCanvasColor READ canvasColor)
    Q_PROPERTY(QColor backgroundColor WRITE setBackgroundColor READ backgroundColor)
    Q_PROPERTY(QColor sliderColor WRITE setSliderColor READ sliderColor)

public:
    explicit ScrollBar(QWidget *parent = nullptr);
    ~ScrollBar() override;

    QSize sizeHint() const override;

    void setThemeColorsEnabled(bool value);
    bool themeColorsEnabled() const;

    void setCanvasColor(const QColor &color);
    QColor canvasColor() const;
    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const;
    void setSliderColor(const QColor &color);
    QColor sliderColor() const;

    void setHideOnMouseOut(bool value);
    bool hideOnMouseOut() const;

    // The part of the bar, along its length, that the handle covers.
    QRect handleRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QScopedPointer<ScrollBarData> d;
};

#endif // SCROLLBAR_H
