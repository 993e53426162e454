#include "snackbarstatemachine.h"

#include <QEasingCurve>
#include <QEvent>
#include <QPropertyAnimation>
#include <QState>
#include <QTimer>

#include "snackbar.h"
#include "statetransition.h"

SnackbarStateMachine::SnackbarStateMachine(Snackbar *snackbar)
    : QStateMachine(snackbar)
    , m_snackbar(snackbar)
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    snackbar->installEventFilter(this);

    auto *hiddenState = new QState(this);
    hiddenState->setObjectName(QStringLiteral("hiddenState"));
    auto *visibleState = new QState(this);
    visibleState->setObjectName(QStringLiteral("visibleState"));
    auto *hidingState = new QState(this);
    hidingState->setObjectName(QStringLiteral("hidingState"));
    setInitialState(hiddenState);

    const auto addTransition = [](QState *from, StateTransitionType kind, QState *to) {
        auto *transition = new StateTransition(kind);
        transition->setTargetState(to);
        from->addTransition(transition);
    };
    addTransition(hiddenState, SnackbarShow, visibleState);
    addTransition(hiddenState, SnackbarHide, visibleState);
    addTransition(visibleState, SnackbarHide, hidingState);
    addTransition(hidingState, SnackbarWait, hiddenState);
    addTransition(hidingState, SnackbarNext, visibleState);

    hiddenState->assignProperty(this, "offset", 1.0);
    visibleState->assignProperty(this, "offset", 0.0);
    hidingState->assignProperty(this, "offset", 1.0);

    auto *animation = new QPropertyAnimation(this, QByteArrayLiteral("offset"), this);
    animation->setDuration(300);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    addDefaultAnimation(animation);

    connect(visibleState, &QState::propertiesAssigned, this, &SnackbarStateMachine::snackbarShown);
    connect(hidingState, &QState::propertiesAssigned, snackbar, &Snackbar::dequeue);
    connect(m_timer, &QTimer::timeout, this, &SnackbarStateMachine::progress);
}

SnackbarStateMachine::~SnackbarStateMachine() = default;

void SnackbarStateMachine::setOffset(qreal offset)
{
    m_offset = offset;
    m_snackbar->update();
}

void SnackbarStateMachine::progress()
{
    m_timer->stop();
    postEvent(new StateTransitionEvent(SnackbarHide));
    if (m_snackbar->clickToDismissMode())
        m_snackbar->setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

void SnackbarStateMachine::snackbarShown()
{
    m_timer->start(m_snackbar->autoHideDuration());
    if (m_snackbar->clickToDismissMode())
        m_snackbar->setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

bool SnackbarStateMachine::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_snackbar && event->type() == QEvent::MouseButtonPress && m_snackbar->clickToDismissMode())
        progress();
    return QStateMachine::eventFilter(watched, event);
}
