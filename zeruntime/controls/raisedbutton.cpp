#include "raisedbutton.h"

#include <QCoreApplication>
#include <QEventTransition>
#include <QGraphicsDropShadowEffect>
#include <QPropertyAnimation>
#include <QState>
#include <QStateMachine>

#include <tuple>

#include "raisedbutton_p.h"
#include "xatomhelper.h"

RaisedButtonPrivate::RaisedButtonPrivate(RaisedButton *q)
    : FlatButtonPrivate(q)
{
}

RaisedButtonPrivate::~RaisedButtonPrivate() = default;

void RaisedButtonPrivate::init()
{
    Q_Q(RaisedButton);

    shadowStateMachine = new QStateMachine(q);
    normalState = new QState;
    pressedState = new QState;
    effect = new QGraphicsDropShadowEffect;

    effect->setBlurRadius(8);
    effect->setOffset(0, 2);
    effect->setColor(QColor(0, 0, 0, 75));

    q->setFillMode(Qt::OpaqueMode);
    q->setMinimumHeight(30);

    // Only the wexo desktop draws the window around such a shadow well; elsewhere the button
    // stays flat, but its machine runs all the same.
    if (XAtomHelper::instance()->is_wexo_desktop())
        q->setGraphicsEffect(effect);
    else
        effect->setParent(q);

    q->setBaseOpacity(0.3);

    shadowStateMachine->addState(normalState);
    shadowStateMachine->addState(pressedState);

    normalState->assignProperty(effect, "offset", QPointF(0, 2));
    normalState->assignProperty(effect, "blurRadius", 7);
    pressedState->assignProperty(effect, "offset", QPointF(0, 5));
    pressedState->assignProperty(effect, "blurRadius", 29);

    for (auto [type, from, to] : {std::make_tuple(QEvent::MouseButtonPress, normalState, pressedState),
                                  std::make_tuple(QEvent::MouseButtonDblClick, normalState, pressedState),
                                  std::make_tuple(QEvent::MouseButtonRelease, pressedState, normalState)}) {
        auto *transition = new QEventTransition(q, type);
        transition->setTargetState(to);
        from->addTransition(transition);
    }

    for (const char *property : {"offset", "blurRadius"}) {
        auto *animation = new QPropertyAnimation(effect, property, shadowStateMachine);
        animation->setDuration(100);
        shadowStateMachine->addDefaultAnimation(animation);
    }

    shadowStateMachine->setInitialState(normalState);
    shadowStateMachine->start();
    QCoreApplication::sendPostedEvents(shadowStateMachine, QEvent::MetaCall);
}

RaisedButton::RaisedButton(QWidget *parent)
    : RaisedButton(*new RaisedButtonPrivate(this), parent)
{
}

RaisedButton::RaisedButton(const QString &text, QWidget *parent)
    : RaisedButton(parent)
{
    setText(text);
}

RaisedButton::RaisedButton(RaisedButtonPrivate &d, QWidget *parent)
    : FlatButton(d, parent, PlainPreset)
{
    d_func()->init();
}

RaisedButton::~RaisedButton() = default;

bool RaisedButton::event(QEvent *event)
{
    Q_D(RaisedButton);
    if (event->type() == QEvent::EnabledChange) {
        if (isEnabled()) {
            d->shadowStateMachine->start();
            d->effect->setEnabled(true);
        } else {
            d->shadowStateMachine->stop();
            d->effect->setEnabled(false);
        }
    }
    return FlatButton::event(event);
}
