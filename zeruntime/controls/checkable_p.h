#ifndef CHECKABLE_P_H
#define CHECKABLE_P_H

#include <QColor>
#include <QPointer>

#include "checkable.h"
#include "parentlayers.h"
#include "themecolors.h"

class CheckableIcon;
class QSignalTransition;
class QState;
class QStateMachine;
class RippleOverlay;

// The members of a Checkable; CheckBox and RadioButton construct their own kind of it.
class CheckablePrivate
{
    Q_DISABLE_COPY(CheckablePrivate)
    Q_DECLARE_PUBLIC(Checkable)

public:
    explicit CheckablePrivate(Checkable *q);
    virtual ~CheckablePrivate();

    void init();
    void assignStateColors();
    void updateRippleGeometry();
    bool inState(QState *state) const;

    Checkable *const q_ptr;
    ParentLayers layers;
    // Lives on the button's parent so that the ripple may spread beyond the button.
    QPointer<RippleOverlay> rippleOverlay;
    CheckableIcon *checkedIconWidget = nullptr;
    CheckableIcon *uncheckedIconWidget = nullptr;
    QStateMachine *stateMachine = nullptr;
    QState *uncheckedState = nullptr;
    QState *checkedState = nullptr;
    QState *uncheckedDisabledState = nullptr;
    QState *checkedDisabledState = nullptr;
    QSignalTransition *toCheckedTransition = nullptr;
    QSignalTransition *toUncheckedTransition = nullptr;
    Checkable::LabelPosition labelPosition = Checkable::Right;
    int textAlignment = Qt::AlignCenter;
    QColor checkedColor;
    QColor uncheckedColor;
    QColor textColor;
    QColor disabledColor;
    ThemeColors colors;
    qreal iconSize = 16;
    int spacing = 8;
};

#endif // CHECKABLE_P_H
