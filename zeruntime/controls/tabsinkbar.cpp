#include "tabsinkbar.h"

#include <QEasingCurve>
#include <QEvent>
#include <QLayout>
#include <QPainter>
#include <QPropertyAnimation>

#include "tabs.h"

TabsInkBar::TabsInkBar(Tabs *parent)
    : OverlayWidget(parent)
    , m_tabs(parent)
    , m_animation(new QPropertyAnimation(parent))
{
    m_animation->setPropertyName("tweenValue");
    m_animation->setEasingCurve(QEasingCurve::OutCirc);
    m_animation->setTargetObject(this);
    m_animation->setDuration(700);

    m_tabs->installEventFilter(this);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

TabsInkBar::~TabsInkBar() = default;

void TabsInkBar::setTweenValue(qreal value)
{
    m_tween = value;
    refreshGeometry();
}

void TabsInkBar::refreshGeometry()
{
    const QLayout *layout = m_tabs->layout();
    const QLayoutItem *item = layout ? layout->itemAt(m_tabs->currentIndex()) : nullptr;
    if (!item)
        return;
    const QRect tab = item->geometry();
    const int top = tab.bottom() - 1;
    if (m_animation->state() == QAbstractAnimation::Running) {
        const qreal t = m_tween;
        const int left = int(m_previousGeometry.left() * (1 - t) + tab.left() * t);
        const int width = int(m_previousGeometry.width() * (1 - t) + tab.width() * t);
        m_geometry = QRect(left, top, width, 2);
    } else {
        m_geometry = QRect(tab.left(), top, tab.width(), 2);
    }
    m_tabs->update();
}

void TabsInkBar::animate()
{
    raise();
    m_previousGeometry = m_geometry;
    m_animation->stop();
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->start();
}

bool TabsInkBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tabs && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        refreshGeometry();
    return OverlayWidget::eventFilter(watched, event);
}

void TabsInkBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setOpacity(1);
    painter.fillRect(m_geometry, m_tabs->inkColor());
}
