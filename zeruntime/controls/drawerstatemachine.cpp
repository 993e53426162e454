#include "drawerstatemachine.h"

#include <QEasingCurve>
#include <QPropertyAnimation>
#include <QSignalTransition>
#include <QState>

#include "drawer.h"
#include "drawerwidget.h"

DrawerStateMachine::DrawerStateMachine(DrawerWidget *panel, Drawer *drawer)
    : QStateMachine(drawer)
    , m_panel(panel)
    , m_drawer(drawer)
    , m_openingState(new QState(this))
    , m_openedState(new QState(this))
    , m_closingState(new QState(this))
    , m_closedState(new QState(this))
{
    m_openingState->setObjectName(QStringLiteral("openingState"));
    m_openedState->setObjectName(QStringLiteral("openedState"));
    m_closingState->setObjectName(QStringLiteral("closingState"));
    m_closedState->setObjectName(QStringLiteral("closedState"));
    setInitialState(m_closedState);

    const auto animate = [this](QSignalTransition *transition, bool opening) {
        auto *offset = new QPropertyAnimation(m_panel, QByteArrayLiteral("offset"), this);
        offset->setDuration(220);
        offset->setEasingCurve(opening ? QEasingCurve::OutCirc : QEasingCurve::InCirc);
        transition->addAnimation(offset);
        auto *opacity = new QPropertyAnimation(this, QByteArrayLiteral("opacity"), this);
        opacity->setDuration(220);
        transition->addAnimation(opacity);
    };

    animate(m_closedState->addTransition(this, &DrawerStateMachine::signalOpen, m_openingState), true);
    animate(m_openingState->addTransition(this, &DrawerStateMachine::signalClose, m_closingState), false);
    animate(m_openedState->addTransition(this, &DrawerStateMachine::signalClose, m_closingState), false);
    m_openingState->addTransition(m_openingState, &QState::propertiesAssigned, m_openedState);
    m_closingState->addTransition(m_closingState, &QState::propertiesAssigned, m_closedState);
}

DrawerStateMachine::~DrawerStateMachine() = default;

void DrawerStateMachine::setOpacity(qreal opacity)
{
    m_opacity = opacity;
    m_drawer->update();
}

bool DrawerStateMachine::isInClosedState() const
{
    return configuration().contains(m_closedState);
}

void DrawerStateMachine::assignStateProperties()
{
    m_openingState->assignProperty(m_panel, "offset", 0);
    m_openingState->assignProperty(this, "opacity", 0.4);

    const int closedOffset = -m_panel->width() - 32;
    m_closingState->assignProperty(m_panel, "offset", closedOffset);
    m_closingState->assignProperty(this, "opacity", 0.0);
    m_closedState->assignProperty(m_panel, "offset", closedOffset);
    m_closedState->assignProperty(this, "opacity", 0.0);
}
