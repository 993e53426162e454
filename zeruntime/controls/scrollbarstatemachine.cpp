#include "scrollbarstatemachine.h"

#include <QEventTransition>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QState>

ScrollBarStateMachine::ScrollBarStateMachine(QScrollBar *scrollBar)
    : QStateMachine(scrollBar)
    , m_scrollBar(scrollBar)
    , m_hoverState(new QState(this))
    , m_idleState(new QState(this))
{
    m_hoverState->setObjectName(QStringLiteral("hoverState"));
    m_idleState->setObjectName(QStringLiteral("idleState"));
    setInitialState(m_idleState);

    auto *enter = new QEventTransition(scrollBar, QEvent::Enter);
    enter->setTargetState(m_hoverState);
    m_idleState->addTransition(enter);
    auto *leave = new QEventTransition(scrollBar, QEvent::Leave);
    leave->setTargetState(m_idleState);
    m_hoverState->addTransition(leave);

    m_idleState->assignProperty(this, "opacity", 0.0);
    m_hoverState->assignProperty(this, "opacity", 1.0);

    auto *animation = new QPropertyAnimation(this, QByteArrayLiteral("opacity"), this);
    animation->setDuration(340);
    addDefaultAnimation(animation);
}

ScrollBarStateMachine::~ScrollBarStateMachine() = default;

void ScrollBarStateMachine::setOpacity(qreal opacity)
{
    m_opacity = opacity;
    m_scrollBar->update();
}
