#include "hoverstatemachine.h"

#include <QEventTransition>
#include <QPropertyAnimation>
#include <QState>
#include <QWidget>

HoverStateMachine::HoverStateMachine(QWidget *target, int trigger, int duration)
    : QStateMachine(target)
    , m_target(target)
    , m_hoverState(new QState(this))
    , m_restState(new QState(this))
    , m_duration(duration)
{
    target->installEventFilter(this);
    setInitialState(m_restState);

    switch (trigger) {
    case HoverOnEnter:
        addHoverTransition(target, QEvent::Enter);
        addRestTransition(target, QEvent::Leave);
        break;
    case HoverOnShow:
        addHoverTransition(target, QEvent::Show);
        addRestTransition(target, QEvent::Hide);
        break;
    default:
        break;
    }
}

HoverStateMachine::~HoverStateMachine() = default;

void HoverStateMachine::addAnimatedTransition(QAbstractTransition *transition, QState *source, QState *target)
{
    transition->setTargetState(target);
    auto *animation = new QPropertyAnimation(this, QByteArrayLiteral("overlayOpacity"), this);
    animation->setDuration(m_duration);
    transition->addAnimation(animation);
    source->addTransition(transition);
}

void HoverStateMachine::addEventTransition(QObject *object, QEvent::Type type, QState *source, QState *target)
{
    addAnimatedTransition(new QEventTransition(object, type), source, target);
}

void HoverStateMachine::addHoverTransition(QObject *object, QEvent::Type type)
{
    addEventTransition(object, type, m_restState, m_hoverState);
}

void HoverStateMachine::addRestTransition(QObject *object, QEvent::Type type)
{
    addEventTransition(object, type, m_hoverState, m_restState);
}

void HoverStateMachine::setupProperties()
{
    m_restState->assignProperty(this, "overlayOpacity", 0.0);
    m_hoverState->assignProperty(this, "overlayOpacity", m_hoverOpacity);
    m_target->update();
}

void HoverStateMachine::setHoverOpacity(qreal opacity)
{
    m_hoverOpacity = opacity;
    setupProperties();
}

void HoverStateMachine::setOverlayOpacity(qreal opacity)
{
    m_overlayOpacity = opacity;
    m_target->update();
}
