#include "dialogchrome.h"

#include "controls/raisedbutton.h"
#include "controls/xatomhelper.h"

#include <QHBoxLayout>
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

void DialogChrome::paint_window(QWidget *window)
{
    QPainter painter(window);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF area = QRectF(window->rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal height = window->height();
    QPen outline;
    outline.setWidth(1);
    if (XAtomHelper::instance()->compositor_running())
        outline.setColor(QColor(220, 220, 220));
    else
        outline.setBrush(window_gradient(0, height));
    painter.setPen(outline);
    painter.setBrush(window_gradient(height, 0));
    painter.drawRect(area);
}

void DialogChrome::press(QWidget *window, QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    active = true;
    offset = event->globalPos() - window->pos();
}

void DialogChrome::move(QWidget *window, QMouseEvent *event)
{
    if (!active || window->isMinimized() || window->isMaximized())
        return;
    window->move(event->globalPos() - offset);
}

void DialogChrome::release(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        active = false;
}

RaisedButton *DialogChrome::make_button(const QString &text, QWidget *parent)
{
    auto *button = new RaisedButton(text, parent);
    button->setToolTip(text);
    button->setStatusTip(text);
    button->setFixedHeight(30);
    return button;
}

RaisedButton *DialogChrome::make_dismiss_button(const QString &text, QWidget *parent)
{
    RaisedButton *button = make_button(text, parent);
    button->setThemeColorsEnabled(false);
    button->setBackgroundColor(QColor(150, 150, 150));
    button->setForegroundColor(Qt::white);
    return button;
}

QHBoxLayout *DialogChrome::button_row(const QList<QWidget *> &buttons, const QMargins &margins, int spacing)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(margins);
    row->setSpacing(spacing);
    row->addStretch();
    for (QWidget *button : buttons)
        row->addWidget(button);
    row->addStretch();
    return row;
}

void DialogChrome::point_buttons(QWidget *window)
{
    const QList<QAbstractButton *> buttons = window->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
    }
}
