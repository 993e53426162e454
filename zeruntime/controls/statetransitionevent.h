#ifndef STATETRANSITIONEVENT_H
#define STATETRANSITIONEVENT_H

#include <QEvent>

// What a widget tells its own state machine through a StateTransitionEvent.
enum StateTransitionType {
    SnackbarShow = 1,
    SnackbarHide = 2,
    SnackbarWait = 3,
    SnackbarNext = 4,
    ButtonPressed = 5,
    ButtonChecked = 6,
    ButtonUnchecked = 7,
    SliderAtMinimum = 10,
    SliderLeftMinimum = 11,
    SliderHoverOn = 12,
    SliderHoverOff = 13,
    DialogShow = 14,
    DialogHide = 15,
};

// The event a kit widget posts to its QStateMachine to drive it from code (a press, a change
// of the checked state, a dialog shown). Post it with new; the machine deletes it.
struct StateTransitionEvent : public QEvent
{
    static constexpr QEvent::Type eventType = QEvent::Type(QEvent::User + 1);

    explicit StateTransitionEvent(StateTransitionType kind) : QEvent(eventType), kind(kind) {}

    StateTransitionType kind;
};

#endif // STATETRANSITIONEVENT_H
