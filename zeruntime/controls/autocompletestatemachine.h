#ifndef AUTOCOMPLETESTATEMACHINE_H
#define AUTOCOMPLETESTATEMACHINE_H

#include <QStateMachine>

class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QState;

// Shows, hides and fades the proposal menu of an AutoComplete: opening fades it in, fading
// hides it once faded out, closing hides it at once. Signals without a transition from the
// current state are ignored.
class AutoCompleteStateMachine : public QStateMachine
{
    Q_OBJECT

public:
    explicit AutoCompleteStateMachine(QWidget *menu);
    ~AutoCompleteStateMachine() override;

signals:
    void shouldOpen();
    void shouldClose();
    void shouldFade();

private:
    QWidget *const m_menu;
    QState *const m_closedState;
    QState *const m_openState;
    QState *const m_closingState;
    QGraphicsOpacityEffect *const m_opacityEffect;
    QPropertyAnimation *const m_opacityAnimation;
};

#endif // AUTOCOMPLETESTATEMACHINE_H
