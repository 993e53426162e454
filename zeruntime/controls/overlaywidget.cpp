#include "overlaywidget.h"

#include <QEvent>

OverlayWidget::OverlayWidget(QWidget *parent)
    : QWidget(parent)
{
    if (parent) {
        parent->installEventFilter(this);
        // An already laid-out parent may never resize again: cover it from the start.
        setGeometry(parent->rect());
    }
}

OverlayWidget::~OverlayWidget() = default;

bool OverlayWidget::event(QEvent *event)
{
    if (parent()) {
        switch (event->type()) {
        case QEvent::ParentChange:
            parent()->installEventFilter(this);
            setGeometry(overlayGeometry());
            break;
        case QEvent::ParentAboutToChange:
            parent()->removeEventFilter(this);
            break;
        default:
            break;
        }
    }
    return QWidget::event(event);
}

bool OverlayWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        setGeometry(overlayGeometry());
    return QWidget::eventFilter(watched, event);
}

QRect OverlayWidget::overlayGeometry() const
{
    const QWidget *widget = parentWidget();
    return widget ? widget->rect() : QRect();
}
