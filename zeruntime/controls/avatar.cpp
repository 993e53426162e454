#include "avatar.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "style.h"
#include "themecolors.h"

class AvatarData
{
public:
    explicit AvatarData(Avatar *owner) : q(owner) {}

    void init();
    void scaleImage();

    Avatar *const q;
    int size = 40;
    AvatarKind kind = AvatarLetter;
    QChar letter;
    QImage image;
    QIcon icon;
    QPixmap pixmap;
    ThemeColors colors;
    QColor textColor;
    QColor backgroundColor;
};

void AvatarData::init()
{
    QFont font(q->font());
    font.setPointSizeF(16);
    q->setFont(font);
    q->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
}

void AvatarData::scaleImage()
{
    pixmap = QPixmap::fromImage(image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

Avatar::Avatar(QWidget *parent)
    : QWidget(parent)
    , d(new AvatarData(this))
{
    d->init();
}

Avatar::Avatar(const QChar &letter, QWidget *parent)
    : Avatar(parent)
{
    setLetter(letter);
}

Avatar::Avatar(const QIcon &icon, QWidget *parent)
    : Avatar(parent)
{
    setIcon(icon);
}

Avatar::Avatar(const QImage &image, QWidget *parent)
    : Avatar(parent)
{
    setImage(image);
}

Avatar::~Avatar() = default;

QSize Avatar::sizeHint() const
{
    return QSize(d->size + 2, d->size + 2);
}

void Avatar::setThemeColorsEnabled(bool value)
{
    if (d->colors.setEnabled(value))
        update();
}

bool Avatar::themeColorsEnabled() const
{
    return d->colors.enabled();
}

void Avatar::setTextColor(const QColor &color)
{
    d->colors.set(d->textColor, color);
    update();
}

QColor Avatar::textColor() const
{
    return d->colors.resolve(d->textColor, QStringLiteral("canvas"));
}

void Avatar::setBackgroundColor(const QColor &color)
{
    d->colors.set(d->backgroundColor, color);
    update();
}

QColor Avatar::backgroundColor() const
{
    return d->colors.resolve(d->backgroundColor, QStringLiteral("primary1"));
}

void Avatar::setSize(int size)
{
    d->size = size;
    // Scaled from the picture as set, so shrinking and growing again loses nothing.
    if (!d->image.isNull())
        d->scaleImage();
    QFont f(font());
    f.setPointSize(16 * size / 40);
    setFont(f);
    update();
}

int Avatar::size() const
{
    return d->size;
}

void Avatar::setLetter(const QChar &letter)
{
    d->letter = letter;
    d->kind = AvatarLetter;
    update();
}

void Avatar::setImage(const QImage &image)
{
    d->image = image;
    d->kind = AvatarImage;
    d->scaleImage();
    update();
}

void Avatar::setIcon(const QIcon &icon)
{
    d->icon = icon;
    d->kind = AvatarIcon;
    update();
}

AvatarKind Avatar::kind() const
{
    return d->kind;
}

void Avatar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const int w = width();
    const int h = height();
    const int s = d->size;
    const QRect circle((w - s) / 2, (h - s) / 2, s, s);

    if (!isEnabled()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QBrush(Style::instance().themeColor(QStringLiteral("disabled")), Qt::SolidPattern));
        painter.drawEllipse(circle);
        return;
    }

    if (d->kind == AvatarImage) {
        const QRect square(w / 2 - s / 2, h / 2 - s / 2, s, s);
        QPainterPath path;
        path.addEllipse(square);
        painter.setClipPath(path);
        painter.drawPixmap(square, d->pixmap);
        return;
    }

    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(backgroundColor(), Qt::SolidPattern));
    painter.drawEllipse(circle);

    if (d->kind == AvatarIcon) {
        const int half = s / 2;
        QPixmap pixmap = d->icon.pixmap(half, half, QIcon::Normal, QIcon::Off);
        QPainter tint(&pixmap);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(pixmap.rect(), textColor());
        tint.end();
        painter.drawPixmap(QRect((w - half) / 2, (h - half) / 2, half, half), pixmap);
        return;
    }

    if (d->letter.isNull())
        return;
    painter.setPen(textColor());
    painter.setBrush(Qt::NoBrush);
    painter.drawText(rect(), Qt::AlignCenter, QString(d->letter));
}
