#include "flatelement.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "zeutility.h"

class FlatElementData : public QSharedData
{
public:
    QString subtext;
    bool selectable = true;
    bool shadow = false;
};

namespace {
constexpr int icon_size = 46;
constexpr int text_left = icon_size + 10;
constexpr qreal corner_radius = 8;
}

FlatElement::FlatElement(QWidget *parent)
    : QPushButton(parent)
    , d(new FlatElementData)
{
    setCheckable(true);
    setFixedSize(200, 60);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    // The hover shade is drawn here, whatever the style: repaint on entering and leaving.
    setAttribute(Qt::WA_Hover);
}

FlatElement::~FlatElement() = default;

void FlatElement::set_subtext(const QString &subtext)
{
    d->subtext = subtext;
}

QString FlatElement::subtext() const
{
    return d->subtext;
}

void FlatElement::set_selectable(bool selectable)
{
    d->selectable = selectable;
    update();
}

bool FlatElement::is_selectable() const
{
    return d->selectable;
}

void FlatElement::set_shadow(bool shadow)
{
    d->shadow = shadow;
    if (shadow)
        zemo::apply_drop_shadow(this, Qt::lightGray);
    else
        setGraphicsEffect(nullptr);
    update();
}

bool FlatElement::has_shadow() const
{
    return d->shadow;
}

bool FlatElement::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        // Listeners hear the state before the push button toggles it, then the new one.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            emit toggled(isChecked());
        break;
    case QEvent::Paint:
        paint_card();
        return true;
    default:
        break;
    }
    return QPushButton::event(event);
}

void FlatElement::paint_card()
{
    const int w = width();
    const int h = height();
    const int text_width = w - icon_size - 20;

    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);

    const QPixmap pixmap = icon().pixmap(QSize(icon_size, icon_size),
                                         d->selectable ? QIcon::Normal : QIcon::Disabled, QIcon::Off);

    QFont title_font = font();
    title_font.setPixelSize(15);
    const QString title = QFontMetrics(title_font).elidedText(text(), Qt::ElideRight, text_width, Qt::TextWrapAnywhere);
    QFont subtext_font = font();
    subtext_font.setPixelSize(13);
    const QString subtext = QFontMetrics(subtext_font).elidedText(d->subtext, Qt::ElideRight, text_width, Qt::TextWrapAnywhere);

    QColor title_color(QStringLiteral("#2c2c2c"));
    QColor subtext_color(Qt::darkGray);
    QColor fill(Qt::transparent);
    if (!d->selectable) {
        title_color = QColor(QStringLiteral("#ffffff"));
        subtext_color = QColor(QStringLiteral("#ffffff"));
        fill = QColor(0, 0, 0, 50);
    } else if (d->shadow) {
        fill = QColor(QStringLiteral("#f0f4ff"));
    } else if (isCheckable() && isChecked()) {
        fill = QColor(64, 158, 255, 100);
    }
    const QPen outline(Qt::transparent);

    const QRect card(0, 0, w, h);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(card, corner_radius, corner_radius, Qt::AbsoluteSize);

    if (isDown()) {
        painter.setBrush(QColor(0, 0, 0, 70));
        painter.drawRoundedRect(card, corner_radius, corner_radius, Qt::AbsoluteSize);
    } else if (underMouse()) {
        painter.setBrush(QColor(0, 0, 0, 30));
        painter.drawRoundedRect(card, corner_radius, corner_radius, Qt::AbsoluteSize);
    }

    const int inset = outline.width() / 2;
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRect(inset, inset, w - 2 * inset, h - 2 * inset), corner_radius, corner_radius,
                            Qt::AbsoluteSize);

    painter.setPen(Qt::NoPen);
    painter.drawPixmap(QRect(5, 7, icon_size, icon_size), pixmap);

    painter.setPen(title_color);
    painter.setFont(title_font);
    painter.drawText(QRect(text_left, 5, text_width, 30), Qt::AlignLeft | Qt::AlignVCenter, title);

    painter.setPen(subtext_color);
    painter.setFont(subtext_font);
    painter.drawText(QRect(text_left, 35, text_width, 20), Qt::AlignLeft | Qt::AlignTop, subtext);
}
