#include "flatbuttonstatemachine.h"

#include <QEventTransition>
#include <QFocusEvent>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

#include <tuple>

#include "flatbutton.h"
#include "statetransition.h"

FlatButtonStateMachine::FlatButtonStateMachine(FlatButton *parent)
    : QStateMachine(parent)
    , m_button(parent)
    , m_topLevelState(new QState(QState::ParallelStates))
    , m_configState(new QState(m_topLevelState))
    , m_checkableState(new QState(m_topLevelState))
    , m_checkedState(new QState(m_checkableState))
    , m_uncheckedState(new QState(m_checkableState))
    , m_neutralState(new QState(m_configState))
    , m_neutralFocusedState(new QState(m_configState))
    , m_hoveredState(new QState(m_configState))
    , m_hoveredFocusedState(new QState(m_configState))
    , m_pressedState(new QState(m_configState))
    , m_haloAnimation(new QSequentialAnimationGroup(this))
    , m_checkedOverlayProgress(parent->isChecked() ? 1 : 0)
    , m_wasChecked(parent->isChecked())
{
    Q_ASSERT(parent);

    parent->installEventFilter(this);

    addState(m_topLevelState);
    setInitialState(m_topLevelState);
    m_configState->setInitialState(m_neutralState);
    m_checkableState->setInitialState(parent->isChecked() ? m_checkedState : m_uncheckedState);

    addEventTransition(m_button, QEvent::FocusIn, m_neutralState, m_neutralFocusedState);
    addEventTransition(m_button, QEvent::FocusOut, m_neutralFocusedState, m_neutralState);
    addEventTransition(m_button, QEvent::Enter, m_neutralState, m_hoveredState);
    addEventTransition(m_button, QEvent::Leave, m_hoveredState, m_neutralState);
    addEventTransition(m_button, QEvent::Enter, m_neutralFocusedState, m_hoveredFocusedState);
    addEventTransition(m_button, QEvent::Leave, m_hoveredFocusedState, m_neutralFocusedState);
    addEventTransition(m_button, QEvent::FocusIn, m_hoveredState, m_hoveredFocusedState);
    addEventTransition(m_button, QEvent::FocusOut, m_hoveredFocusedState, m_hoveredState);
    addEventTransition(m_button, QEvent::Leave, m_pressedState, m_neutralFocusedState);
    addEventTransition(m_button, QEvent::FocusOut, m_pressedState, m_hoveredState);

    auto *press = new StateTransition(ButtonPressed);
    press->setTargetState(m_pressedState);
    m_hoveredState->addTransition(press);

    for (auto [kind, from, to] : {std::make_tuple(ButtonChecked, m_uncheckedState, m_checkedState),
                                  std::make_tuple(ButtonUnchecked, m_checkedState, m_uncheckedState)}) {
        auto *transition = new StateTransition(kind);
        transition->setTargetState(to);
        auto *animation = new QPropertyAnimation(this, QByteArrayLiteral("checkedOverlayProgress"), this);
        animation->setDuration(200);
        transition->addAnimation(animation);
        from->addTransition(transition);
    }
    m_checkedState->assignProperty(this, "checkedOverlayProgress", 1);
    m_uncheckedState->assignProperty(this, "checkedOverlayProgress", 0);

    for (QState *state : {m_neutralState, m_hoveredState})
        state->assignProperty(this, "haloSize", 0);
    for (QState *state : {m_neutralFocusedState, m_hoveredFocusedState})
        state->assignProperty(this, "haloSize", 0.7);
    m_pressedState->assignProperty(this, "haloSize", 4);

    for (auto [from, to] : {std::make_pair(0.56, 0.63), std::make_pair(0.63, 0.56)}) {
        auto *grow = new QPropertyAnimation(this, QByteArrayLiteral("haloScaleFactor"), this);
        grow->setStartValue(from);
        grow->setEndValue(to);
        grow->setDuration(840);
        grow->setEasingCurve(QEasingCurve::InOutSine);
        m_haloAnimation->addAnimation(grow);
    }
    m_haloAnimation->setLoopCount(-1);
}

FlatButtonStateMachine::~FlatButtonStateMachine() = default;

void FlatButtonStateMachine::setOverlayOpacity(qreal opacity)
{
    m_overlayOpacity = opacity;
    m_button->update();
}

void FlatButtonStateMachine::setCheckedOverlayProgress(qreal progress)
{
    m_checkedOverlayProgress = progress;
    m_button->update();
}

void FlatButtonStateMachine::setHaloOpacity(qreal opacity)
{
    m_haloOpacity = opacity;
    m_button->update();
}

void FlatButtonStateMachine::setHaloSize(qreal size)
{
    m_haloSize = size;
    m_button->update();
}

void FlatButtonStateMachine::setHaloScaleFactor(qreal factor)
{
    m_haloScaleFactor = factor;
    m_button->update();
}

void FlatButtonStateMachine::startHaloAnimation()
{
    m_haloAnimation->start();
}

void FlatButtonStateMachine::stopHaloAnimation()
{
    m_haloAnimation->stop();
}

void FlatButtonStateMachine::setupProperties()
{
    const qreal base = m_button->baseOpacity();
    const struct {
        QState *state;
        qreal overlay;
        qreal halo;
    } values[] = {
        {m_neutralState, 0, 0},
        {m_neutralFocusedState, 0, base},
        {m_hoveredState, base, 0},
        {m_hoveredFocusedState, base, base},
        {m_pressedState, base, 0},
    };
    for (const auto &value : values) {
        value.state->assignProperty(this, "overlayOpacity", value.overlay);
        value.state->assignProperty(this, "haloOpacity", value.halo);
    }
    m_button->update();
}

void FlatButtonStateMachine::syncCheckedState()
{
    const bool checked = m_button->isChecked();
    if (checked == m_wasChecked)
        return;
    m_wasChecked = checked;
    postEvent(new StateTransitionEvent(checked ? ButtonChecked : ButtonUnchecked));
}

bool FlatButtonStateMachine::eventFilter(QObject *watched, QEvent *event)
{
    // A click gives focus and presses at once: it goes straight to the pressed state rather
    // than through the focused ones.
    if (watched == m_button && event->type() == QEvent::FocusIn
        && static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason) {
        postEvent(new StateTransitionEvent(ButtonPressed));
        return true;
    }
    return QStateMachine::eventFilter(watched, event);
}

void FlatButtonStateMachine::addEventTransition(QObject *object, QEvent::Type type, QState *from, QState *to)
{
    addAnimatedTransition(new QEventTransition(object, type), from, to);
}

void FlatButtonStateMachine::addAnimatedTransition(QAbstractTransition *transition, QState *from, QState *to)
{
    transition->setTargetState(to);
    const struct {
        const char *property;
        int duration;
        QEasingCurve::Type easing;
    } animations[] = {
        {"overlayOpacity", 150, QEasingCurve::Linear},
        {"haloOpacity", 170, QEasingCurve::Linear},
        {"haloSize", 350, QEasingCurve::OutCubic},
    };
    for (const auto &animated : animations) {
        auto *animation = new QPropertyAnimation(this, animated.property, this);
        animation->setDuration(animated.duration);
        animation->setEasingCurve(animated.easing);
        transition->addAnimation(animation);
    }
    from->addTransition(transition);
}
