#ifndef TOGGLERIPPLEOVERLAY_H
#define TOGGLERIPPLEOVERLAY_H

#include "rippleoverlay.h"

class Toggle;
class ToggleThumb;
class ToggleTrack;

// The ripple layer of a Toggle, beside it on its parent: it keeps itself around the thumb
// wherever the thumb slides and starts a ripple on the thumb after every toggle of an
// enabled toggle, in the track's current colour.
class ToggleRippleOverlay : public RippleOverlay
{
    Q_OBJECT

public:
    ToggleRippleOverlay(ToggleThumb *thumb, ToggleTrack *track, Toggle *toggle);
    ~ToggleRippleOverlay() override;

protected slots:
    void addToggleRipple();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    QRect overlayGeometry() const override;

private:
    Toggle *const m_toggle;
    ToggleThumb *const m_thumb;
    ToggleTrack *const m_track;
};

#endif // TOGGLERIPPLEOVERLAY_H
