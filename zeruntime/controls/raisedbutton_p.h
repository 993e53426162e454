#ifndef RAISEDBUTTON_P_H
#define RAISEDBUTTON_P_H

#include "flatbutton_p.h"
#include "raisedbutton.h"

class QGraphicsDropShadowEffect;
class QState;
class QStateMachine;

// The members of a RaisedButton: the shadow and the machine that deepens it on a press.
class RaisedButtonPrivate : public FlatButtonPrivate
{
    Q_DISABLE_COPY(RaisedButtonPrivate)
    Q_DECLARE_PUBLIC(RaisedButton)

public:
    explicit RaisedButtonPrivate(RaisedButton *q);
    ~RaisedButtonPrivate() override;

    void init();

    QStateMachine *shadowStateMachine = nullptr;
    QState *normalState = nullptr;
    QState *pressedState = nullptr;
    QGraphicsDropShadowEffect *effect = nullptr;
};

#endif // RAISEDBUTTON_P_H
