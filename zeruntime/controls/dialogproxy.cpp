#include "dialogproxy.h"

#include <QEvent>
#include <QPainter>
#include <QStackedLayout>

#include "dialog.h"
#include "dialogwindow.h"

DialogProxy::DialogProxy(DialogWindow *window, QStackedLayout *stack, Dialog *dialog, QWidget *parent)
    : QWidget(parent)
    , m_window(window)
    , m_stack(stack)
    , m_dialog(dialog)
{
}

DialogProxy::~DialogProxy() = default;

void DialogProxy::setOpacity(qreal opacity)
{
    m_paintMode = SemiTransparent;
    m_opacity = opacity;
    update();
    m_dialog->update();
}

QSize DialogProxy::sizeHint() const
{
    return m_window->sizeHint();
}

void DialogProxy::makeOpaque()
{
    m_dialog->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    m_stack->setCurrentIndex(0);
    m_paintMode = Opaque;
    m_opacity = 1;
    update();
}

void DialogProxy::makeTransparent()
{
    m_opacity = 0;
    m_paintMode = Transparent;
    update();
}

bool DialogProxy::event(QEvent *event)
{
    // The snapshot is taken of the hidden panel, so the panel must already have the size the
    // stacked layout gives the proxy.
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        m_window->setGeometry(geometry());
    return QWidget::event(event);
}

void DialogProxy::paintEvent(QPaintEvent *)
{
    if (m_paintMode == Transparent)
        return;
    QPainter painter(this);
    if (m_paintMode == SemiTransparent)
        painter.setOpacity(m_opacity);
    const QPixmap snapshot = m_window->grab(m_window->rect());
    painter.drawPixmap(0, 0, snapshot);
}
