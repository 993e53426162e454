#ifndef FLATBUTTON_P_H
#define FLATBUTTON_P_H

#include <QColor>

#include "flatbutton.h"
#include "themecolors.h"

class FlatButtonStateMachine;
class RippleOverlay;

// The members of a FlatButton; buttons derived from it extend this record.
class FlatButtonPrivate
{
    Q_DISABLE_COPY(FlatButtonPrivate)
    Q_DECLARE_PUBLIC(FlatButton)

public:
    explicit FlatButtonPrivate(FlatButton *q);
    virtual ~FlatButtonPrivate();

    void init();

    FlatButton *const q_ptr;
    RippleOverlay *rippleOverlay = nullptr;
    FlatButtonStateMachine *stateMachine = nullptr;
    ButtonRole role = ButtonRole::Default;
    RipplePlacement ripplePlacement = RippleAtPress;
    IconPlacement iconPlacement = IconLeft;
    OverlayMode overlayMode = OverlayHover;
    Qt::BGMode fillMode = Qt::OpaqueMode;
    Qt::Alignment textAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
    QColor backgroundColor;
    QColor foregroundColor;
    QColor overlayColor;
    QColor disabledColor;
    QColor disabledBackgroundColor;
    qreal fixedRippleRadius = 64;
    qreal cornerRadius = 8;
    qreal baseOpacity = 0.13;
    qreal fontSize = 10.5;
    ThemeColors colors;
    bool useFixedRippleRadius = false;
    bool haloEnabled = false;
};

#endif // FLATBUTTON_P_H
