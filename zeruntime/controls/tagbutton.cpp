#include "tagbutton.h"

#include <QPainter>

namespace {
constexpr qreal corner_radius = 8;
}

TagButton::TagButton(QWidget *parent)
    : QPushButton(parent)
{
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setFlat(true);
}

QSize TagButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(text()) + 10, metrics.height() + 10);
}

void TagButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QRect whole(0, 0, width(), height());

    painter.setPen(Qt::NoPen);
    painter.setBrush(isEnabled() ? QColor(QStringLiteral("#0199ff")) : QColor(Qt::gray));
    painter.drawRoundedRect(whole, corner_radius, corner_radius);
    // A disabled tag does not answer the pointer, so it shows no hover shade either.
    if (isEnabled() && underMouse()) {
        painter.setBrush(QColor(255, 255, 255, 50));
        painter.drawRoundedRect(whole, corner_radius, corner_radius);
    }

    painter.setFont(font());
    painter.setPen(QColor(QStringLiteral("#ffffff")));
    painter.setBrush(Qt::NoBrush);
    const QString shown = painter.fontMetrics().elidedText(text(), Qt::ElideRight, width() - 2);
    painter.drawText(QRect(QPoint(0, 0), QPoint(width() - 1, height() - 1)), Qt::AlignCenter, shown);
}
