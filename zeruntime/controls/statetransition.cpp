#include "statetransition.h"

StateTransition::StateTransition(StateTransitionType kind)
    : m_kind(kind)
{
}

bool StateTransition::eventTest(QEvent *event)
{
    return event->type() == StateTransitionEvent::eventType
        && static_cast<StateTransitionEvent *>(event)->kind == m_kind;
}
