#ifndef TABSINKBAR_H
#define TABSINKBAR_H

#include <QRect>

#include "overlaywidget.h"

class QPropertyAnimation;
class Tabs;

// The two-pixel bar under a Tabs bar's current tab; animate() lets it glide there from where
// it was, changing its width on the way.
class TabsInkBar : public OverlayWidget
{
    Q_OBJECT
    Q_PROPERTY(qreal tweenValue WRITE setTweenValue READ tweenValue)

public:
    explicit TabsInkBar(Tabs *parent);
    ~TabsInkBar() override;

    void setTweenValue(qreal value);
    qreal tweenValue() const { return m_tween; }

    QRect barGeometry() const { return m_geometry; }

    void refreshGeometry();
    void animate();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Tabs *const m_tabs;
    QPropertyAnimation *const m_animation;
    QRect m_geometry;
    QRect m_previousGeometry;
    qreal m_tween = 0;
};

#endif // TABSINKBAR_H
