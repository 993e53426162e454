#include "tab.h"

#include <QLayout>
#include <QPainter>

#include "tabs.h"

Tab::Tab(Tabs *parent)
    : FlatButton(parent, PlainPreset)
    , m_tabs(parent)
{
    setMinimumHeight(50);

    QFont f(font());
    f.setStyleName(QStringLiteral("Normal"));
    setFont(f);

    setCornerRadius(0);
    setRole(ButtonRole::Primary);
    setFillMode(Qt::OpaqueMode);
    setBaseOpacity(0.25);

    connect(this, &Tab::clicked, this, &Tab::activateTab);
}

Tab::~Tab() = default;

void Tab::setActive(bool state)
{
    m_active = state;
    update();
}

bool Tab::isActive() const
{
    return m_active;
}

QSize Tab::sizeHint() const
{
    if (icon().isNull())
        return FlatButton::sizeHint();
    return QSize(40, iconSize().height() + 46);
}

void Tab::activateTab()
{
    m_tabs->setCurrentTab(this);
}

void Tab::paintForeground(QPainter *painter)
{
    painter->setPen(foregroundColor());

    const bool hasIcon = !icon().isNull();
    // The icon takes the upper part of the tab and pushes the text down.
    if (hasIcon)
        painter->translate(0, 12);

    const QSize textSize = fontMetrics().size(Qt::TextSingleLine, text());
    const QPoint textOrigin(qRound((width() - textSize.width()) / 2.0), qRound((height() - textSize.height()) / 2.0));
    painter->drawText(QRect(textOrigin, textSize), Qt::AlignCenter, text());

    if (hasIcon) {
        const QSize size = iconSize();
        QPixmap pixmap = icon().pixmap(size, QIcon::Normal, QIcon::Off);
        QPainter tint(&pixmap);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(pixmap.rect(), painter->pen().color());
        tint.end();
        painter->drawPixmap(QRect(QPoint((width() - size.width()) / 2, 0), size), pixmap);
    }

    if (!m_active) {
        if (hasIcon)
            painter->translate(0, -12);
        painter->setOpacity(0.36);
        painter->fillRect(rect(), backgroundColor());
    }
}
