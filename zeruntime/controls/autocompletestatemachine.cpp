#include "autocompletestatemachine.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QState>
#include <QWidget>

AutoCompleteStateMachine::AutoCompleteStateMachine(QWidget *menu)
    : QStateMachine(menu)
    , m_menu(menu)
    , m_closedState(new QState)
    , m_openState(new QState)
    , m_closingState(new QState)
    , m_opacityEffect(new QGraphicsOpacityEffect)
    , m_opacityAnimation(new QPropertyAnimation(m_opacityEffect, "opacity", this))
{
    m_menu->setGraphicsEffect(m_opacityEffect);

    m_closedState->setObjectName(QStringLiteral("closedState"));
    m_openState->setObjectName(QStringLiteral("openState"));
    m_closingState->setObjectName(QStringLiteral("closingState"));
    addState(m_closedState);
    addState(m_openState);
    addState(m_closingState);
    setInitialState(m_closedState);

    m_closedState->addTransition(this, &AutoCompleteStateMachine::shouldOpen, m_openState);
    m_openState->addTransition(this, &AutoCompleteStateMachine::shouldClose, m_closedState);
    m_openState->addTransition(this, &AutoCompleteStateMachine::shouldFade, m_closingState);
    m_closingState->addTransition(m_opacityAnimation, &QAbstractAnimation::finished, m_closedState);

    // Visibility is never animated: only the opacity fades.
    m_closedState->assignProperty(m_menu, "visible", false);
    m_closedState->assignProperty(m_opacityEffect, "opacity", 0);
    m_openState->assignProperty(m_menu, "visible", true);
    m_openState->assignProperty(m_opacityEffect, "opacity", 1);
    m_closingState->assignProperty(m_opacityEffect, "opacity", 0);

    m_opacityAnimation->setDuration(240);
    addDefaultAnimation(m_opacityAnimation);
}

AutoCompleteStateMachine::~AutoCompleteStateMachine() = default;
