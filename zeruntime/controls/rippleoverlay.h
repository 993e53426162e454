#ifndef RIPPLEOVERLAY_H
#define RIPPLEOVERLAY_H

#include <QPainterPath>
#include <QScopedPointer>

#include "overlaywidget.h"

class Ripple;
class RippleOverlayData;

// The layer over a widget on which its press ripples are painted, optionally clipped to a
// shape. It never takes a click. addRipple() starts a ripple and owns it until it ends.
class RippleOverlay : public OverlayWidget
{
    Q_OBJECT

public:
    explicit RippleOverlay(QWidget *parent = nullptr);
    ~RippleOverlay() override;

    void addRipple(Ripple *ripple);
    void addRippleAt(const QPoint &position, qreal radius = 300);
    void removeRipple(Ripple *ripple);

    QList<Ripple *> ripples() const;

    void setClipPath(const QPainterPath &path);
    QPainterPath clipPath() const;
    void setClipping(bool enable);
    bool hasClipping() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QScopedPointer<RippleOverlayData> d;
};

#endif // RIPPLEOVERLAY_H
