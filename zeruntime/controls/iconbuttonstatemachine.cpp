#include "iconbuttonstatemachine.h"

#include <QEventTransition>
#include <QPropertyAnimation>

#include <tuple>

#include "iconbutton.h"

IconButtonStateMachine::IconButtonStateMachine(IconButton *parent)
    : QStateMachine(parent)
    , m_button(parent)
    , m_hoveredState(new QState(this))
    , m_normalState(new QState(this))
{
    setInitialState(m_normalState);

    for (auto [type, from, to] : {std::make_tuple(QEvent::Enter, m_normalState, m_hoveredState),
                                  std::make_tuple(QEvent::Leave, m_hoveredState, m_normalState)}) {
        auto *transition = new QEventTransition(parent, type);
        transition->setTargetState(to);
        auto *animation = new QPropertyAnimation(this, QByteArrayLiteral("overlayOpacity"), this);
        animation->setDuration(150);
        transition->addAnimation(animation);
        from->addTransition(transition);
    }

    parent->installEventFilter(this);
}

IconButtonStateMachine::~IconButtonStateMachine() = default;

void IconButtonStateMachine::setOverlayOpacity(qreal opacity)
{
    m_overlayOpacity = opacity;
    m_button->update();
}

void IconButtonStateMachine::setupProperties()
{
    m_normalState->assignProperty(this, "overlayOpacity", 0);
    m_hoveredState->assignProperty(this, "overlayOpacity", 0.2);
    m_button->update();
}
