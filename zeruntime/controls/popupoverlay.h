#ifndef POPUPOVERLAY_H
#define POPUPOVERLAY_H

#include "overlaywidget.h"

// The one translucent dark layer of the process, laid over any widget (for example behind a
// pop-up) with attachTo(); show() and hide() it like any widget. It starts hidden.
class PopupOverlay : public OverlayWidget
{
    Q_OBJECT

public:
    static PopupOverlay *instance();

    void attachTo(QWidget *widget);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PopupOverlay();
};

#endif // POPUPOVERLAY_H
