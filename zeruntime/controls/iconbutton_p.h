#ifndef ICONBUTTON_P_H
#define ICONBUTTON_P_H

#include <QColor>
#include <QPointer>

#include "iconbutton.h"
#include "parentlayers.h"
#include "themecolors.h"

class IconButtonStateMachine;
class RippleOverlay;

// The members of an IconButton; buttons derived from it extend this record.
class IconButtonPrivate
{
    Q_DISABLE_COPY(IconButtonPrivate)
    Q_DECLARE_PUBLIC(IconButton)

public:
    explicit IconButtonPrivate(IconButton *q);
    virtual ~IconButtonPrivate();

    void init();
    void updateRippleGeometry();

    IconButton *const q_ptr;
    ParentLayers layers;
    // Lives on the button's parent so that ripples may spread beyond the button.
    QPointer<RippleOverlay> rippleOverlay;
    bool rippleEnabled = false;
    IconButtonStateMachine *stateMachine = nullptr;
    int overlayMode = 1;
    int overlayShape = 1;
    QColor color;
    ButtonRole role = ButtonRole::Default;
    QColor disabledColor;
    QColor highlightColor;
    ThemeColors colors;
    bool highlighted = false;
};

#endif // ICONBUTTON_P_H
