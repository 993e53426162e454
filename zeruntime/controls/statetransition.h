#ifndef STATETRANSITION_H
#define STATETRANSITION_H

#include <QAbstractTransition>

#include "statetransitionevent.h"

// A transition that fires on a StateTransitionEvent of one kind. Add it to a state with
// QState::addTransition and give it a target state.
class StateTransition : public QAbstractTransition
{
    Q_OBJECT

public:
    explicit StateTransition(StateTransitionType kind);

    StateTransitionType kind() const { return m_kind; }

protected:
    bool eventTest(QEvent *event) override;
    void onTransition(QEvent *) override {}

private:
    const StateTransitionType m_kind;
};

#endif // STATETRANSITION_H
