#include "popupoverlay.h"

#include <QCoreApplication>
#include <QMutex>
#include <QPainter>
#include <QPointer>

PopupOverlay::PopupOverlay()
    : OverlayWidget(nullptr)
{
    hide();
}

PopupOverlay *PopupOverlay::instance()
{
    static QMutex creation;
    // A widget the overlay was attached to deletes it along with itself; the next caller then
    // gets a fresh overlay rather than a dangling one.
    static QPointer<PopupOverlay> overlay;
    QMutexLocker lock(&creation);
    if (!overlay) {
        static const bool cleanup_registered = [] {
            qAddPostRoutine([] { delete overlay.data(); });
            return true;
        }();
        Q_UNUSED(cleanup_registered)
        overlay = new PopupOverlay;
    }
    return overlay;
}

void PopupOverlay::attachTo(QWidget *widget)
{
    setParent(widget);
}

void PopupOverlay::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 100));
    painter.drawRect(rect());
    painter.end();
    OverlayWidget::paintEvent(event);
}
