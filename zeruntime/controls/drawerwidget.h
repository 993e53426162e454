#ifndef DRAWERWIDGET_H
#define DRAWERWIDGET_H

#include "overlaywidget.h"

// The sliding panel of a Drawer: white, with a shadow strip of 16 pixels along its right
// edge, moved right by its offset (negative while closed).
class DrawerWidget : public OverlayWidget
{
    Q_OBJECT
    Q_PROPERTY(int offset WRITE setOffset READ offset)

public:
    explicit DrawerWidget(QWidget *parent = nullptr);
    ~DrawerWidget() override;

    void setOffset(int offset);
    int offset() const { return m_offset; }

protected:
    void paintEvent(QPaintEvent *event) override;
    QRect overlayGeometry() const override;

private:
    int m_offset = 0;
};

#endif // DRAWERWIDGET_H
