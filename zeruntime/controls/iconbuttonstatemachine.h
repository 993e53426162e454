#ifndef ICONBUTTONSTATEMACHINE_H
#define ICONBUTTONSTATEMACHINE_H

#include <QStateMachine>

class IconButton;

// The hover fade of an IconButton: the overlay opacity rises to 0.2 while the pointer is over
// the button and falls back to 0 when it leaves.
class IconButtonStateMachine : public QStateMachine
{
    Q_OBJECT
    Q_PROPERTY(qreal overlayOpacity WRITE setOverlayOpacity READ overlayOpacity)

public:
    explicit IconButtonStateMachine(IconButton *parent);
    ~IconButtonStateMachine() override;

    void setOverlayOpacity(qreal opacity);
    qreal overlayOpacity() const { return m_overlayOpacity; }

    void setupProperties();

    QState *hoveredState() const { return m_hoveredState; }
    QState *normalState() const { return m_normalState; }

private:
    IconButton *const m_button;
    QState *const m_hoveredState;
    QState *const m_normalState;
    qreal m_overlayOpacity = 0;
};

#endif // ICONBUTTONSTATEMACHINE_H
