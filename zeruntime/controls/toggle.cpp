#include "toggle.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPropertyAnimation>
#include <QSignalTransition>
#include <QState>
#include <QStateMachine>

#include "parentlayers.h"
#include "themecolors.h"
#include "togglerippleoverlay.h"
#include "togglethumb.h"
#include "toggletrack.h"

class ToggleData
{
public:
    explicit ToggleData(Toggle *owner) : q(owner), layers(owner) {}

    void setupProperties();

    Toggle *const q;
    // The ripple overlay reads the thumb and the track, children of the toggle.
    ParentLayers layers;
    ToggleTrack *track = nullptr;
    ToggleThumb *thumb = nullptr;
    // Lives on the toggle's parent so that the ripple may spread beyond the toggle.
    QPointer<ToggleRippleOverlay> rippleOverlay;
    QStateMachine *stateMachine = nullptr;
    QState *offState = nullptr;
    QState *onState = nullptr;
    Qt::Orientation orientation = Qt::Horizontal;
    QColor disabledColor;
    QColor activeColor;
    QColor inactiveColor;
    QColor trackColor;
    ThemeColors colors;
};

void ToggleData::setupProperties()
{
    if (q->isEnabled()) {
        const qreal shift = thumb->shift();
        if (qFuzzyCompare(shift, 1)) {
            thumb->setThumbColor(q->activeColor());
            track->setTrackColor(q->activeColor().lighter(110));
        } else if (qFuzzyIsNull(shift)) {
            thumb->setThumbColor(q->inactiveColor());
            track->setTrackColor(q->trackColor());
        }
    }
    offState->assignProperty(track, "trackColor", q->trackColor().lighter(110));
    offState->assignProperty(thumb, "thumbColor", q->inactiveColor());
    onState->assignProperty(track, "trackColor", q->activeColor().lighter(110));
    onState->assignProperty(thumb, "thumbColor", q->activeColor());
    q->update();
}

Toggle::Toggle(QWidget *parent)
    : QAbstractButton(parent)
    , d(new ToggleData(this))
{
    d->track = new ToggleTrack(this);
    d->thumb = new ToggleThumb(this);
    d->rippleOverlay = new ToggleRippleOverlay(d->thumb, d->track, this);
    d->layers.add(d->rippleOverlay, ParentLayers::WhileOnParent);
    d->stateMachine = new QStateMachine(this);
    d->offState = new QState;
    d->onState = new QState;
    d->offState->setObjectName(QStringLiteral("offState"));
    d->onState->setObjectName(QStringLiteral("onState"));

    setCheckable(true);
    setChecked(false);
    setSizePolicy(QSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum));

    d->stateMachine->addState(d->offState);
    d->stateMachine->addState(d->onState);
    d->stateMachine->setInitialState(d->offState);
    d->offState->assignProperty(d->thumb, "shift", 0);
    d->onState->assignProperty(d->thumb, "shift", 1);

    const auto addToggledTransition = [this](QState *from, QState *to) {
        QSignalTransition *transition = from->addTransition(this, &QAbstractButton::toggled, to);
        auto *shift = new QPropertyAnimation(d->thumb, "shift", this);
        shift->setDuration(200);
        shift->setEasingCurve(QEasingCurve::OutQuad);
        transition->addAnimation(shift);
        auto *trackColor = new QPropertyAnimation(d->track, "trackColor", this);
        trackColor->setDuration(150);
        transition->addAnimation(trackColor);
        auto *thumbColor = new QPropertyAnimation(d->thumb, "thumbColor", this);
        thumbColor->setDuration(150);
        transition->addAnimation(thumbColor);
    };
    addToggledTransition(d->offState, d->onState);
    addToggledTransition(d->onState, d->offState);

    d->setupProperties();
    d->stateMachine->start();
    // Enter the off state now, so the toggle paints from its values at once.
    QCoreApplication::sendPostedEvents(d->stateMachine, QEvent::MetaCall);
}

Toggle::~Toggle() = default;

void Toggle::setThemeColorsEnabled(bool value)
{
    if (d->colors.setEnabled(value))
        d->setupProperties();
}

bool Toggle::themeColorsEnabled() const
{
    return d->colors.enabled();
}

void Toggle::setDisabledColor(const QColor &color)
{
    d->colors.set(d->disabledColor, color);
    d->setupProperties();
}

QColor Toggle::disabledColor() const
{
    return d->colors.resolve(d->disabledColor, QStringLiteral("disabled"));
}

void Toggle::setActiveColor(const QColor &color)
{
    d->colors.set(d->activeColor, color);
    d->setupProperties();
}

QColor Toggle::activeColor() const
{
    return d->colors.resolve(d->activeColor, QStringLiteral("primary"));
}

void Toggle::setInactiveColor(const QColor &color)
{
    d->colors.set(d->inactiveColor, color);
    d->setupProperties();
}

QColor Toggle::inactiveColor() const
{
    return d->colors.resolve(d->inactiveColor, QStringLiteral("canvas"));
}

void Toggle::setTrackColor(const QColor &color)
{
    d->colors.set(d->trackColor, color);
    d->setupProperties();
}

QColor Toggle::trackColor() const
{
    return d->colors.resolve(d->trackColor, QStringLiteral("accent3"));
}

void Toggle::setOrientation(Qt::Orientation orientation)
{
    if (d->orientation == orientation)
        return;
    d->orientation = orientation;
    updateGeometry();
}

Qt::Orientation Toggle::orientation() const
{
    return d->orientation;
}

QSize Toggle::sizeHint() const
{
    return d->orientation == Qt::Horizontal ? QSize(64, 48) : QSize(48, 64);
}

void Toggle::paintEvent(QPaintEvent *)
{
    // The track and the thumb paint themselves.
}
