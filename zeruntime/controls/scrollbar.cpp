#include "scrollbar.h"

#include <QPainter>
#include <QPainterPath>

#include "scrollbarstatemachine.h"
#include "style.h"
#include "themecolors.h"

class ScrollBarData
{
public:
    explicit ScrollBarData(ScrollBar *owner) : q(owner) {}

    ScrollBar *const q;
    ScrollBarStateMachine *stateMachine = nullptr;
    QColor backgroundColor;
    QColor sliderColor;
    QColor canvasColor;
    bool hideOnMouseOut = true;
    ThemeColors colors;
};

ScrollBar::ScrollBar(QWidget *parent)
    : QScrollBar(parent)
    , d(new ScrollBarData(this))
{
    d->stateMachine = new ScrollBarStateMachine(this);
    setMouseTracking(true);
    setStyle(&Style::instance());
    d->stateMachine->start();
}

ScrollBar::~ScrollBar() = default;

QSize ScrollBar::sizeHint() const
{
    return orientation() == Qt::Horizontal ? QSize(1, 10) : QSize(10, 1);
}

void ScrollBar::setThemeColorsEnabled(bool value)
{
    if (d->colors.setEnabled(value))
        update();
}

bool ScrollBar::themeColorsEnabled() const
{
    return d->colors.enabled();
}

void ScrollBar::setCanvasColor(const QColor &color)
{
    d->colors.set(d->canvasColor, color);
    update();
}

QColor ScrollBar::canvasColor() const
{
    if (d->colors.overrides(d->canvasColor))
        return d->canvasColor;
    // Without a parent the bar's own palette says what lies behind it.
    const QWidget *parent = parentWidget();
    return (parent ? parent->palette() : palette()).color(backgroundRole());
}

void ScrollBar::setBackgroundColor(const QColor &color)
{
    d->colors.set(d->backgroundColor, color);
    update();
}

QColor ScrollBar::backgroundColor() const
{
    return d->colors.resolve(d->backgroundColor, QStringLiteral("border"));
}

void ScrollBar::setSliderColor(const QColor &color)
{
    d->colors.set(d->sliderColor, color);
    update();
}

QColor ScrollBar::sliderColor() const
{
    return d->colors.resolve(d->sliderColor, QStringLiteral("primary1"));
}

void ScrollBar::setHideOnMouseOut(bool value)
{
    d->hideOnMouseOut = value;
    update();
}

bool ScrollBar::hideOnMouseOut() const
{
    return d->hideOnMouseOut;
}

QRect ScrollBar::handleRect() const
{
    const bool horizontal = orientation() == Qt::Horizontal;
    const int length = horizontal ? width() : height();
    const int units = maximum() + pageStep() - minimum() - 1;
    // With nothing to scroll the handle fills the bar.
    const qreal unit = units > 0 ? qreal(length) / units : 0;
    const int start = units > 0 ? int(sliderPosition() * unit) : 0;
    const int size = units > 0 ? int(pageStep() * unit) : length;
    return horizontal ? QRect(start, 0, size, height()) : QRect(0, start, width(), size);
}

void ScrollBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), canvasColor());

    painter.setBrush(QBrush(backgroundColor(), Qt::SolidPattern));
    painter.setPen(Qt::NoPen);
    if (d->hideOnMouseOut)
        painter.setOpacity(d->stateMachine->opacity());

    const QRect track = rect().adjusted(2, 2, -2, -2);
    QPainterPath clip;
    clip.addRoundedRect(track, 3, 3);
    painter.setClipPath(clip);
    painter.drawRect(track);

    painter.setBrush(QBrush(sliderColor(), Qt::SolidPattern));
    painter.drawRoundedRect(handleRect(), 9, 9);
}
