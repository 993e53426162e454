#include "textbutton.h"

#include <QPainter>

namespace {

constexpr qreal corner_radius = 8;

struct Paints
{
    QColor text;
    QColor fill;
};

}

TextButton::TextButton(QWidget *parent)
    : QPushButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

TextButton::State TextButton::getState() const
{
    return state;
}

void TextButton::setState(State value)
{
    state = value;
    update();
}

void TextButton::paintEvent(QPaintEvent *)
{
    const QColor white(QStringLiteral("#ffffff"));
    Paints paints{white, QColor(QStringLiteral("#bdc3c7"))};
    if (!isEnabled()) {
        paints.fill = QColor(QStringLiteral("#aaaaaa"));
    } else if (isCheckable() && !isChecked()) {
        // The gray of Normal, whatever the state: an unchecked toggle reads as off.
    } else {
        switch (state) {
        case Flat:
            paints = {QColor(QStringLiteral("#000000")), QColor(Qt::transparent)};
            break;
        case Normal:
            break;
        case Lighter:
            paints.fill = QColor(QStringLiteral("#0199ff"));
            break;
        case Warning:
            paints.fill = QColor(QStringLiteral("#ff8000"));
            break;
        case Danger:
            paints.fill = QColor(QStringLiteral("#e74c3c"));
            break;
        }
    }
    const QPen border(QColor(Qt::transparent), 1);

    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QRect whole(0, 0, width(), height());
    painter.setPen(Qt::NoPen);
    painter.setBrush(paints.fill);
    painter.drawRoundedRect(whole, corner_radius, corner_radius);
    if (isDown()) {
        painter.setBrush(QColor(0, 0, 0, 70));
        painter.drawRoundedRect(whole, corner_radius, corner_radius);
    } else if (underMouse()) {
        painter.setBrush(QColor(0, 0, 0, 30));
        painter.drawRoundedRect(whole, corner_radius, corner_radius);
    }

    const int inset = border.width() / 2;
    painter.setPen(border);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(whole.adjusted(inset, inset, -inset, -inset), corner_radius, corner_radius);

    painter.setPen(paints.text);
    painter.drawText(QRect(QPoint(0, 0), QPoint(width() - 1, height() - 1)), Qt::AlignCenter, text());
}
