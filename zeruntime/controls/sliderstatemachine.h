#ifndef SLIDERSTATEMACHINE_H
#define SLIDERSTATEMACHINE_H

#include <QStateMachine>

class Slider;
class SliderThumb;
class SliderTrack;
class QState;

// Animates a Slider's knob, halo and colours: inactive, focused or hovered (a breathing halo),
// sliding, and, in parallel, whether the value sits at the minimum (a hollow knob).
class SliderStateMachine : public QStateMachine
{
    Q_OBJECT

public:
    SliderStateMachine(Slider *slider, SliderThumb *thumb, SliderTrack *track);
    ~SliderStateMachine() override;

    // Takes the states' colours from the slider's current colours.
    void setupProperties();

private:
    Slider *const m_slider;
    SliderThumb *const m_thumb;
    SliderTrack *const m_track;
    QState *const m_rootState;
    QState *const m_interactionGroup;
    QState *const m_valueGroup;
    QState *const m_inactiveState;
    QState *const m_focusState;
    QState *const m_slidingState;
    QState *const m_pulseOutState;
    QState *const m_pulseInState;
    QState *const m_minimumState;
    QState *const m_normalState;
};

#endif // SLIDERSTATEMACHINE_H
