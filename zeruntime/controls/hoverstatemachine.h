#ifndef HOVERSTATEMACHINE_H
#define HOVERSTATEMACHINE_H

#include <QEvent>
#include <QStateMachine>

class QAbstractTransition;
class QState;
class QWidget;

// What raises a HoverStateMachine's overlay: the pointer entering the target, or the target
// being shown.
enum HoverTrigger {
    HoverOnEnter = 0,
    HoverOnShow = 1,
};

// An animated overlay opacity for any widget: it rises to hoverOpacity() while the trigger
// holds and falls back to 0 afterwards. The owner calls setupProperties() (or
// setHoverOpacity()), starts the machine and paints its overlay at overlayOpacity().
class HoverStateMachine : public QStateMachine
{
    Q_OBJECT
    Q_PROPERTY(qreal overlayOpacity WRITE setOverlayOpacity READ overlayOpacity)

public:
    HoverStateMachine(QWidget *target, int trigger, int duration);
    ~HoverStateMachine() override;

    void addAnimatedTransition(QAbstractTransition *transition, QState *source, QState *target);
    void addEventTransition(QObject *object, QEvent::Type type, QState *source, QState *target);
    void addHoverTransition(QObject *object, QEvent::Type type);
    void addRestTransition(QObject *object, QEvent::Type type);

    void setupProperties();

    void setHoverOpacity(qreal opacity);
    qreal hoverOpacity() const { return m_hoverOpacity; }

    void setOverlayOpacity(qreal opacity);
    qreal overlayOpacity() const { return m_overlayOpacity; }

    QState *hoverState() const { return m_hoverState; }
    QState *restState() const { return m_restState; }

private:
    QWidget *const m_target;
    QState *const m_hoverState;
    QState *const m_restState;
    qreal m_overlayOpacity = 0;
    qreal m_hoverOpacity = 0.2;
    const int m_duration;
};

#endif // HOVERSTATEMACHINE_H
