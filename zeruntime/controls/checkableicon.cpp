#include "checkableicon.h"

#include <QPainter>

#include "checkable.h"

CheckableIcon::CheckableIcon(const QIcon &icon, Checkable *parent)
    : QWidget(parent)
    , m_checkable(parent)
    , m_icon(icon)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

CheckableIcon::~CheckableIcon() = default;

QSize CheckableIcon::sizeHint() const
{
    return QSize(int(m_iconSize), int(m_iconSize));
}

void CheckableIcon::setIcon(const QIcon &icon)
{
    m_icon = icon;
    update();
}

// The states and their animations write these on every tick, so no equality test is wanted.
void CheckableIcon::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void CheckableIcon::setIconSize(qreal size)
{
    m_iconSize = size;
    update();
}

void CheckableIcon::setOpacity(qreal opacity)
{
    m_opacity = opacity;
    update();
}

void CheckableIcon::paintEvent(QPaintEvent *)
{
    QPixmap pixmap = m_icon.pixmap(QSize(int(m_iconSize), int(m_iconSize)), QIcon::Normal, QIcon::Off);
    int side = int(m_iconSize);
    // While the size animates it is fractional: scale the 16 pixel image instead.
    if (pixmap.width() != m_iconSize) {
        pixmap = m_icon.pixmap(QSize(16, 16), QIcon::Normal, QIcon::Off);
        side = 16;
    }
    if (pixmap.isNull())
        return;

    // Only the image's alpha counts: it takes the one colour of the state.
    {
        QPainter tint(&pixmap);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(pixmap.rect(), m_color);
    }

    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setOpacity(m_opacity);
    const qreal z = (height() - m_iconSize) / 2;
    if (m_checkable->labelPosition() == Checkable::Right)
        painter.translate(z, z);
    else
        painter.translate(width() + z - m_checkable->iconSize() - 2, z);
    painter.scale(m_iconSize / side, m_iconSize / side);
    painter.drawPixmap(0, 0, pixmap);
}
