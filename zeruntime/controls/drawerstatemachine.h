#ifndef DRAWERSTATEMACHINE_H
#define DRAWERSTATEMACHINE_H

#include <QStateMachine>

class Drawer;
class DrawerWidget;
class QState;

// Opens and closes a Drawer: slides its panel and fades the dimming (opacity 0 to 0.4).
class DrawerStateMachine : public QStateMachine
{
    Q_OBJECT
    Q_PROPERTY(qreal opacity WRITE setOpacity READ opacity)

public:
    DrawerStateMachine(DrawerWidget *panel, Drawer *drawer);
    ~DrawerStateMachine() override;

    void setOpacity(qreal opacity);
    qreal opacity() const { return m_opacity; }

    bool isInClosedState() const;

    // The closed position depends on the panel's width at the time of the call.
    void assignStateProperties();

signals:
    void signalOpen();
    void signalClose();

private:
    DrawerWidget *const m_panel;
    Drawer *const m_drawer;
    QState *const m_openingState;
    QState *const m_openedState;
    QState *const m_closingState;
    QState *const m_closedState;
    qreal m_opacity = 0;
};

#endif // DRAWERSTATEMACHINE_H
