#ifndef FLATBUTTONSTATEMACHINE_H
#define FLATBUTTONSTATEMACHINE_H

#include <QStateMachine>

class FlatButton;
class QSequentialAnimationGroup;

// The animations of a FlatButton: hover, focus and press in one region, checked and
// unchecked in a parallel one. The button paints from the properties it animates.
class FlatButtonStateMachine : public QStateMachine
{
    Q_OBJECT
    Q_PROPERTY(qreal overlayOpacity WRITE setOverlayOpacity READ overlayOpacity)
    Q_PROPERTY(qreal checkedOverlayProgress WRITE setCheckedOverlayProgress READ checkedOverlayProgress)
    Q_PROPERTY(qreal haloOpacity WRITE setHaloOpacity READ haloOpacity)
    Q_PROPERTY(qreal haloSize WRITE setHaloSize READ haloSize)
    Q_PROPERTY(qreal haloScaleFactor WRITE setHaloScaleFactor READ haloScaleFactor)

public:
    explicit FlatButtonStateMachine(FlatButton *parent);
    ~FlatButtonStateMachine() override;

    void setOverlayOpacity(qreal opacity);
    qreal overlayOpacity() const { return m_overlayOpacity; }
    void setCheckedOverlayProgress(qreal progress);
    qreal checkedOverlayProgress() const { return m_checkedOverlayProgress; }
    void setHaloOpacity(qreal opacity);
    qreal haloOpacity() const { return m_haloOpacity; }
    void setHaloSize(qreal size);
    qreal haloSize() const { return m_haloSize; }
    void setHaloScaleFactor(qreal factor);
    qreal haloScaleFactor() const { return m_haloScaleFactor; }

    void startHaloAnimation();
    void stopHaloAnimation();
    void setupProperties();
    // Posts ButtonChecked or ButtonUnchecked when the button's checked state moved since last seen.
    void syncCheckedState();

    QState *neutralState() const { return m_neutralState; }
    QState *neutralFocusedState() const { return m_neutralFocusedState; }
    QState *hoveredState() const { return m_hoveredState; }
    QState *hoveredFocusedState() const { return m_hoveredFocusedState; }
    QState *pressedState() const { return m_pressedState; }
    QState *checkedState() const { return m_checkedState; }
    QState *uncheckedState() const { return m_uncheckedState; }

signals:
    void buttonPressed();
    void buttonChecked();
    void buttonUnchecked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addEventTransition(QObject *object, QEvent::Type type, QState *from, QState *to);
    void addAnimatedTransition(QAbstractTransition *transition, QState *from, QState *to);

    FlatButton *const m_button;
    QState *const m_topLevelState;
    QState *const m_configState;
    QState *const m_checkableState;
    QState *const m_checkedState;
    QState *const m_uncheckedState;
    QState *const m_neutralState;
    QState *const m_neutralFocusedState;
    QState *const m_hoveredState;
    QState *const m_hoveredFocusedState;
    QState *const m_pressedState;
    QSequentialAnimationGroup *const m_haloAnimation;
    qreal m_overlayOpacity = 0;
    qreal m_checkedOverlayProgress = 0;
    qreal m_haloOpacity = 0;
    qreal m_haloSize = 0.8;
    qreal m_haloScaleFactor = 1;
    bool m_wasChecked = false;
};

#endif // FLATBUTTONSTATEMACHINE_H
