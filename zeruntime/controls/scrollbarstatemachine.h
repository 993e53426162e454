#ifndef SCROLLBARSTATEMACHINE_H
#define SCROLLBARSTATEMACHINE_H

#include <QStateMachine>

class QScrollBar;
class QState;

// Fades a ScrollBar's track and handle in (opacity 1) while the pointer is over it and out
// (opacity 0) after it leaves.
class ScrollBarStateMachine : public QStateMachine
{
    Q_OBJECT
    Q_PROPERTY(qreal opacity WRITE setOpacity READ opacity)

public:
    explicit ScrollBarStateMachine(QScrollBar *scrollBar);
    ~ScrollBarStateMachine() override;

    void setOpacity(qreal opacity);
    qreal opacity() const { return m_opacity; }

private:
    QScrollBar *const m_scrollBar;
    QState *const m_hoverState;
    QState *const m_idleState;
    qreal m_opacity = 0;
};

#endif // SCROLLBARSTATEMACHINE_H
