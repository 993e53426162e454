#include "slider.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyle>

#include "parentlayers.h"
#include "sliderstatemachine.h"
#include "sliderthumb.h"
#include "slidertrack.h"
#include "statetransitionevent.h"
#include "style.h"
#include "themecolors.h"

namespace {

// Room left at each end of the track for the knob.
constexpr int trackMargin = 10;

} // namespace

class SliderData
{
public:
    explicit SliderData(Slider *owner) : q(owner), layers(owner) {}

    void applySizePolicy();
    QRect thumbHitRect() const;

    Slider *const q;
    // The thumb and the track paint from the slider: they go with it.
    ParentLayers layers;
    SliderThumb *thumb = nullptr;
    SliderTrack *track = nullptr;
    SliderStateMachine *stateMachine = nullptr;
    QColor thumbColor;
    QColor trackColor;
    QColor disabledColor;
    int oldValue = 0;
    int trackWidth = 2;
    bool hoverTrack = false;
    bool hoverThumb = false;
    bool hover = false;
    bool stepping = false;
    bool pageStepMode = true;
    ThemeColors colors;
};

void SliderData::applySizePolicy()
{
    q->setSizePolicy(q->orientation() == Qt::Horizontal ? QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed)
                                                        : QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding));
    // Not the user's choice, so that an orientation change may replace it.
    q->setAttribute(Qt::WA_WState_OwnSizePolicy, false);
}

QRect SliderData::thumbHitRect() const
{
    QRect rect(0, 0, 16, 16);
    rect.moveCenter(q->thumbBoundingRect().center());
    return rect;
}

Slider::Slider(QWidget *parent)
    : QAbstractSlider(parent)
    , d(new SliderData(this))
{
    d->thumb = new SliderThumb(this);
    d->track = new SliderTrack(d->thumb, this);
    // The track first: the thumb is stacked over it.
    d->layers.add(d->track, ParentLayers::WhileOwnerVisible);
    d->layers.add(d->thumb, ParentLayers::WhileOwnerVisible);
    d->stateMachine = new SliderStateMachine(this, d->thumb, d->track);
    d->oldValue = value();

    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setPageStep(1);
    d->applySizePolicy();

    d->stateMachine->start();
    QCoreApplication::processEvents();
}

// The machine goes first: a focused slider loses its focus only in ~QWidget, and the focus-out
// would start the machine animating the knob and track, which go with the private data.
Slider::~Slider()
{
    delete d->stateMachine;
}

void Slider::setThemeColorsEnabled(bool value)
{
    if (d->colors.setEnabled(value))
        d->stateMachine->setupProperties();
}

bool Slider::themeColorsEnabled() const
{
    return d->colors.enabled();
}

void Slider::setThumbColor(const QColor &color)
{
    d->colors.set(d->thumbColor, color);
    d->stateMachine->setupProperties();
    update();
}

QColor Slider::thumbColor() const
{
    return d->colors.resolve(d->thumbColor, QStringLiteral("primary1"));
}

void Slider::setTrackColor(const QColor &color)
{
    d->colors.set(d->trackColor, color);
    d->stateMachine->setupProperties();
    update();
}

QColor Slider::trackColor() const
{
    return d->colors.resolve(d->trackColor, QStringLiteral("accent3"));
}

void Slider::setDisabledColor(const QColor &color)
{
    d->colors.set(d->disabledColor, color);
    d->stateMachine->setupProperties();
    update();
}

QColor Slider::disabledColor() const
{
    return d->colors.resolve(d->disabledColor, QStringLiteral("disabled"));
}

void Slider::setPageStepMode(bool pageStep)
{
    d->pageStepMode = pageStep;
}

bool Slider::pageStepMode() const
{
    return d->pageStepMode;
}

void Slider::setInvertedAppearance(bool value)
{
    QAbstractSlider::setInvertedAppearance(value);
    updateThumbOffset();
}

QSize Slider::minimumSizeHint() const
{
    return orientation() == Qt::Horizontal ? QSize(130, 34) : QSize(34, 130);
}

bool Slider::isHovered() const
{
    return d->hover;
}

QRect Slider::trackBoundingRect() const
{
    const int w = width();
    const int h = height();
    const int track = d->trackWidth;
    return orientation() == Qt::Horizontal
               ? QRect(trackMargin, h / 2 - track / 2, w - 2 * trackMargin, track)
               : QRect(w / 2 - track / 2, trackMargin, track, h - 2 * trackMargin);
}

QRect Slider::thumbBoundingRect() const
{
    const int offset = d->thumb->offset();
    return orientation() == Qt::Horizontal ? QRect(offset, height() / 2 - 10, 20, 20)
                                           : QRect(width() / 2 - 10, offset, 20, 20);
}

int Slider::valueFromPosition(const QPoint &position) const
{
    const bool horizontal = orientation() == Qt::Horizontal;
    const int along = (horizontal ? position.x() : position.y()) - trackMargin;
    const int span = (horizontal ? width() : height()) - 2 * trackMargin;
    return QStyle::sliderValueFromPosition(minimum(), maximum(), along, span, invertedAppearance());
}

void Slider::updateThumbOffset()
{
    const int span = (orientation() == Qt::Horizontal ? width() : height()) - 2 * trackMargin;
    d->thumb->setOffset(QStyle::sliderPositionFromValue(minimum(), maximum(), sliderPosition(), span,
                                                        invertedAppearance()));
}

void Slider::setHovered(bool hovered)
{
    if (d->hover == hovered)
        return;
    d->hover = hovered;
    // Focus already shows the lively look; hover only matters without it.
    if (!hasFocus())
        d->stateMachine->postEvent(new StateTransitionEvent(hovered ? SliderHoverOn : SliderHoverOff));
    update();
}

void Slider::sliderChange(SliderChange change)
{
    if (change == SliderOrientationChange) {
        d->applySizePolicy();
    } else if (change == SliderValueChange) {
        if (value() == minimum()) {
            triggerAction(SliderToMinimum);
            d->stateMachine->postEvent(new StateTransitionEvent(SliderAtMinimum));
        } else if (value() == maximum()) {
            triggerAction(SliderToMaximum);
        }
        if (d->oldValue == minimum())
            d->stateMachine->postEvent(new StateTransitionEvent(SliderLeftMinimum));
        d->oldValue = value();
    }
    updateThumbOffset();
    QAbstractSlider::sliderChange(change);
}

void Slider::mousePressEvent(QMouseEvent *event)
{
    const QPoint position = event->localPos().toPoint();
    if (d->thumbHitRect().contains(position)) {
        setSliderDown(true);
        return;
    }
    const int target = valueFromPosition(position);
    if (d->pageStepMode) {
        d->stepping = true;
        const SliderAction action = target > sliderPosition() ? SliderPageStepAdd : SliderPageStepSub;
        triggerAction(action);
        setRepeatAction(action, 400, 8);
        return;
    }
    setSliderPosition(target);
    d->thumb->setHaloSize(0);
    d->thumb->update();
    setSliderDown(true);
}

void Slider::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint position = event->localPos().toPoint();
    if (isSliderDown()) {
        setSliderPosition(valueFromPosition(position));
    } else {
        const bool onTrack = trackBoundingRect().adjusted(-2, -2, 2, 2).contains(position);
        if (onTrack != d->hoverTrack) {
            d->hoverTrack = onTrack;
            update();
        }
        const bool onThumb = d->thumbHitRect().contains(position);
        if (onThumb != d->hoverThumb) {
            d->hoverThumb = onThumb;
            update();
        }
        setHovered(d->hoverTrack || d->hoverThumb);
    }
    QAbstractSlider::mouseMoveEvent(event);
}

void Slider::mouseReleaseEvent(QMouseEvent *event)
{
    if (isSliderDown()) {
        setSliderDown(false);
    } else if (d->stepping) {
        d->stepping = false;
        setRepeatAction(SliderNoAction, 0, 50);
    }
    QAbstractSlider::mouseReleaseEvent(event);
}

void Slider::leaveEvent(QEvent *event)
{
    if (d->hoverTrack) {
        d->hoverTrack = false;
        update();
    }
    if (d->hoverThumb) {
        d->hoverThumb = false;
        update();
    }
    setHovered(false);
    QAbstractSlider::leaveEvent(event);
}

void Slider::showEvent(QShowEvent *event)
{
    updateThumbOffset();
    QAbstractSlider::showEvent(event);
}

void Slider::resizeEvent(QResizeEvent *event)
{
    // The knob's place along the track scales with the track's length.
    updateThumbOffset();
    QAbstractSlider::resizeEvent(event);
}
