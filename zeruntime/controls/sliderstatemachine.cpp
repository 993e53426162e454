#include "sliderstatemachine.h"

#include <QAbstractTransition>
#include <QEasingCurve>
#include <QEventTransition>
#include <QPropertyAnimation>
#include <QSignalTransition>
#include <QState>

#include "slider.h"
#include "sliderthumb.h"
#include "slidertrack.h"
#include "statetransition.h"

namespace {

QPropertyAnimation *animation(QObject *target, const char *property, int duration, QObject *parent,
                              QEasingCurve::Type curve = QEasingCurve::Linear)
{
    auto *result = new QPropertyAnimation(target, property, parent);
    result->setDuration(duration);
    result->setEasingCurve(curve);
    return result;
}

QState *namedState(const char *name, QState *parent)
{
    auto *state = new QState(parent);
    state->setObjectName(QString::fromLatin1(name));
    return state;
}

} // namespace

SliderStateMachine::SliderStateMachine(Slider *slider, SliderThumb *thumb, SliderTrack *track)
    : QStateMachine(slider)
    , m_slider(slider)
    , m_thumb(thumb)
    , m_track(track)
    , m_rootState(new QState(QState::ParallelStates, this))
    , m_interactionGroup(namedState("interactionGroup", m_rootState))
    , m_valueGroup(namedState("valueGroup", m_rootState))
    , m_inactiveState(namedState("inactiveState", m_interactionGroup))
    , m_focusState(namedState("focusState", m_interactionGroup))
    , m_slidingState(namedState("slidingState", m_interactionGroup))
    , m_pulseOutState(namedState("pulseOutState", m_focusState))
    , m_pulseInState(namedState("pulseInState", m_focusState))
    , m_minimumState(namedState("minimumState", m_valueGroup))
    , m_normalState(namedState("normalState", m_valueGroup))
{
    m_rootState->setObjectName(QStringLiteral("rootState"));
    setInitialState(m_rootState);
    m_interactionGroup->setInitialState(m_inactiveState);
    m_focusState->setInitialState(m_pulseOutState);
    m_valueGroup->setInitialState(m_minimumState);

    m_inactiveState->assignProperty(thumb, "diameter", 11.0);
    m_inactiveState->assignProperty(thumb, "haloSize", 0.0);
    m_focusState->assignProperty(thumb, "diameter", 11.0);
    m_slidingState->assignProperty(thumb, "diameter", 17.0);
    m_slidingState->assignProperty(thumb, "haloSize", 0.0);
    m_pulseOutState->assignProperty(thumb, "haloSize", 35.0);
    m_pulseInState->assignProperty(thumb, "haloSize", 28.0);
    m_minimumState->assignProperty(thumb, "borderWidth", 2.0);
    m_normalState->assignProperty(thumb, "borderWidth", 0.0);

    // Entering and leaving the focused look.
    const auto addFocusAnimations = [this](QAbstractTransition *transition) {
        transition->addAnimation(animation(m_thumb, "haloSize", 250, this, QEasingCurve::InOutSine));
        transition->addAnimation(animation(m_track, "fillColor", 250, this));
    };
    const auto addKindTransition = [](QState *from, StateTransitionType kind, QState *to) {
        auto *transition = new StateTransition(kind);
        transition->setTargetState(to);
        from->addTransition(transition);
        return transition;
    };
    const auto addEventTransition = [this](QState *from, QEvent::Type type, QState *to) {
        auto *transition = new QEventTransition(m_slider, type);
        transition->setTargetState(to);
        from->addTransition(transition);
        return transition;
    };

    addFocusAnimations(addKindTransition(m_inactiveState, SliderHoverOn, m_focusState));
    addFocusAnimations(addEventTransition(m_inactiveState, QEvent::FocusIn, m_focusState));
    addFocusAnimations(addEventTransition(m_focusState, QEvent::FocusOut, m_inactiveState));
    addFocusAnimations(addKindTransition(m_focusState, SliderHoverOff, m_inactiveState));

    // The halo breathes while the slider is focused or hovered.
    QSignalTransition *pulse = m_pulseOutState->addTransition(m_pulseOutState, &QState::propertiesAssigned, m_pulseInState);
    pulse->addAnimation(animation(thumb, "haloSize", 1000, this, QEasingCurve::InOutSine));
    pulse = m_pulseInState->addTransition(m_pulseInState, &QState::propertiesAssigned, m_pulseOutState);
    pulse->addAnimation(animation(thumb, "haloSize", 1000, this, QEasingCurve::InOutSine));

    for (QSignalTransition *transition :
         {m_focusState->addTransition(slider, &QAbstractSlider::sliderPressed, m_slidingState),
          m_slidingState->addTransition(slider, &QAbstractSlider::sliderReleased, m_focusState)}) {
        transition->addAnimation(animation(thumb, "diameter", 70, this));
        transition->addAnimation(animation(thumb, "haloSize", 250, this, QEasingCurve::InOutSine));
    }

    for (QAbstractTransition *transition : {addKindTransition(m_minimumState, SliderLeftMinimum, m_normalState),
                                            addKindTransition(m_normalState, SliderAtMinimum, m_minimumState)}) {
        transition->addAnimation(animation(thumb, "fillColor", 200, this));
        transition->addAnimation(animation(thumb, "haloColor", 300, this));
        transition->addAnimation(animation(thumb, "borderColor", 200, this));
        transition->addAnimation(animation(thumb, "borderWidth", 200, this));
    }

    setupProperties();
}

SliderStateMachine::~SliderStateMachine() = default;

void SliderStateMachine::setupProperties()
{
    const QColor trackColor = m_slider->trackColor();
    const QColor thumbColor = m_slider->thumbColor();
    // The hollow knob at the minimum shows whatever lies behind the slider.
    const QWidget *parent = m_slider->parentWidget();
    const QColor background = parent ? parent->palette().color(m_slider->backgroundRole())
                                     : m_slider->palette().color(QPalette::Base);

    m_inactiveState->assignProperty(m_track, "fillColor", trackColor.lighter(130));
    m_slidingState->assignProperty(m_track, "fillColor", trackColor);
    m_focusState->assignProperty(m_track, "fillColor", trackColor);

    m_minimumState->assignProperty(m_thumb, "fillColor", background);
    m_minimumState->assignProperty(m_thumb, "haloColor", trackColor);
    m_minimumState->assignProperty(m_thumb, "borderColor", trackColor);

    m_normalState->assignProperty(m_thumb, "fillColor", thumbColor);
    m_normalState->assignProperty(m_thumb, "haloColor", thumbColor);
    m_normalState->assignProperty(m_thumb, "borderColor", thumbColor);

    m_slider->update();
}
