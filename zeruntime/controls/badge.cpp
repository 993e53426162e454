#include "badge.h"

#include <QFontMetrics>
#include <QPainter>

#include "style.h"
#include "themecolors.h"

class BadgeData
{
public:
    explicit BadgeData(Badge *owner) : q(owner) {}

    void init();

    Badge *const q;
    QString text;
    QColor textColor;
    QColor backgroundColor;
    QSize textSize;
    QIcon icon;
    qreal x = 0;
    qreal y = 0;
    int padding = 10;
    ThemeColors colors;
};

void BadgeData::init()
{
    q->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font(q->font());
    font.setPointSizeF(10);
    font.setStyleName(QStringLiteral("Bold"));
    q->setFont(font);
    q->setText(QStringLiteral("+1"));
}

Badge::Badge(QWidget *parent)
    : OverlayWidget(parent)
    , d(new BadgeData(this))
{
    d->init();
}

Badge::Badge(const QIcon &icon, QWidget *parent)
    : Badge(parent)
{
    setIcon(icon);
}

Badge::Badge(const QString &text, QWidget *parent)
    : Badge(parent)
{
    setText(text);
}

Badge::~Badge() = default;

QSize Badge::sizeHint() const
{
    const int side = diameter() + 4;
    return QSize(side, side);
}

void Badge::setRelativePosition(const QPointF &pos)
{
    setRelativePosition(pos.x(), pos.y());
}

void Badge::setRelativePosition(qreal x, qreal y)
{
    d->x = x;
    d->y = y;
    update();
}

QPointF Badge::relativePosition() const
{
    return QPointF(d->x, d->y);
}

void Badge::setRelativeXPosition(qreal x)
{
    d->x = x;
    update();
}

qreal Badge::relativeXPosition() const
{
    return d->x;
}

void Badge::setRelativeYPosition(qreal y)
{
    d->y = y;
    update();
}

qreal Badge::relativeYPosition() const
{
    return d->y;
}

void Badge::setThemeColorsEnabled(bool value)
{
    if (d->colors.setEnabled(value))
        update();
}

bool Badge::themeColorsEnabled() const
{
    return d->colors.enabled();
}

void Badge::setTextColor(const QColor &color)
{
    d->colors.set(d->textColor, color);
    update();
}

QColor Badge::textColor() const
{
    return d->colors.resolve(d->textColor, QStringLiteral("canvas"));
}

void Badge::setBackgroundColor(const QColor &color)
{
    d->colors.set(d->backgroundColor, color);
    update();
}

QColor Badge::backgroundColor() const
{
    return d->colors.resolve(d->backgroundColor, QStringLiteral("accent1"));
}

void Badge::setIcon(const QIcon &icon)
{
    d->icon = icon;
    update();
}

QIcon Badge::icon() const
{
    return d->icon;
}

void Badge::setText(const QString &text)
{
    d->text = text;
    if (!d->icon.isNull())
        d->icon = QIcon();
    d->textSize = QFontMetrics(font()).size(Qt::TextShowMnemonic, text);
    update();
}

QString Badge::text() const
{
    return d->text;
}

int Badge::diameter() const
{
    if (!d->icon.isNull())
        return 24;
    return d->padding + qMax(d->textSize.width(), d->textSize.height());
}

void Badge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(d->x, d->y);

    const QColor fill = isEnabled() ? backgroundColor() : Style::instance().themeColor(QStringLiteral("disabled"));
    painter.setBrush(QBrush(fill, Qt::SolidPattern));
    painter.setPen(Qt::NoPen);

    const qreal side = diameter();
    const QRectF circle((width() - side) / 2, (height() - side) / 2, side, side);
    painter.drawEllipse(circle);

    if (d->icon.isNull()) {
        painter.setPen(textColor());
        painter.setBrush(Qt::NoBrush);
        painter.drawText(circle.translated(0, -0.5), Qt::AlignCenter, d->text);
        return;
    }

    QPixmap pixmap = d->icon.pixmap(16, 16, QIcon::Normal, QIcon::Off);
    QPainter tint(&pixmap);
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(pixmap.rect(), textColor());
    tint.end();
    QRect square(0, 0, 16, 16);
    square.moveCenter(circle.center().toPoint());
    painter.drawPixmap(square, pixmap);
}
