#include "drawerwidget.h"

#include <QLinearGradient>
#include <QPainter>

DrawerWidget::DrawerWidget(QWidget *parent)
    : OverlayWidget(parent)
{
}

DrawerWidget::~DrawerWidget() = default;

void DrawerWidget::setOffset(int offset)
{
    m_offset = offset;
    if (parentWidget())
        setGeometry(parentWidget()->rect().translated(offset, 0));
    update();
}

QRect DrawerWidget::overlayGeometry() const
{
    return OverlayWidget::overlayGeometry().translated(m_offset, 0);
}

void DrawerWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    const int w = width();
    const int h = height();
    painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
    painter.drawRect(0, 0, w - 16, h);

    QLinearGradient gradient(QPointF(w - 16, 0), QPointF(w, 0));
    gradient.setColorAt(0, QColor(0, 0, 0, 80));
    gradient.setColorAt(0.5, QColor(0, 0, 0, 20));
    gradient.setColorAt(1, QColor(0, 0, 0, 0));
    painter.setBrush(QBrush(gradient));
    painter.drawRect(w - 16, 0, 16, h);
}
