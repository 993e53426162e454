#include "windowchrome.h"

#include "xatomhelper.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace {

QLinearGradient window_gradient(qreal from_y, qreal to_y)
{
    QLinearGradient gradient(0, from_y, 0, to_y);
    gradient.setColorAt(0, QColor(QStringLiteral("#9CD3FF")));
    gradient.setColorAt(0.7, QColor(QStringLiteral("#E3F6FF")));
    gradient.setColorAt(1, Qt::white);
    return gradient;
}

}

void WindowChrome::paint_window(QWidget *window)
{
    paint(window, window_gradient(window->height(), 0));
}

void WindowChrome::paint_outline(QWidget *window)
{
    paint(window, Qt::NoBrush);
}

void WindowChrome::paint(QWidget *window, const QBrush &face)
{
    QPainter painter(window);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // While a compositor draws shadows a quiet grey line is enough; without one the outline is
    // the face's gradient turned over, which keeps it visible against both ends of the face.
    if (XAtomHelper::instance()->compositor_running())
        painter.setPen(QPen(QColor(220, 220, 220), 1));
    else
        painter.setPen(QPen(window_gradient(0, window->height()), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(face);
    // The pen's centre runs half a pixel inside, so the line covers exactly the border pixels
    // instead of smearing over two rows at half strength.
    painter.drawRect(QRectF(window->rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

bool WindowChrome::follow(QWidget *window, const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return press(window, static_cast<const QMouseEvent *>(event));
    case QEvent::MouseMove:
        move(window, static_cast<const QMouseEvent *>(event));
        return false;
    case QEvent::MouseButtonRelease:
        release(static_cast<const QMouseEvent *>(event));
        return false;
    default:
        return false;
    }
}

bool WindowChrome::press(QWidget *window, const QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    active = true;
    offset = event->screenPos().toPoint() - window->pos();
    return true;
}

void WindowChrome::move(QWidget *window, const QMouseEvent *event) const
{
    if (!active || window->isMinimized() || window->isMaximized())
        return;
    window->move(event->screenPos().toPoint() - offset);
}

void WindowChrome::release(const QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        active = false;
}
