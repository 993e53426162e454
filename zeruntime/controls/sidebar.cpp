#include "sidebar.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QVBoxLayout>

#include "iconbutton.h"

namespace {
const QColor accent(QStringLiteral("#0199ff"));
constexpr int button_side = 40;
constexpr int icon_side = 25;
constexpr int marker_inset = 8;
constexpr int separator_spacing = 15;
constexpr int tip_gap = 9;
constexpr int tip_height = 40;
}

SideBar::SideBar(QWidget *parent)
    : QWidget(parent)
{
    shadowEffect.reset(new QGraphicsDropShadowEffect(this));
    shadowEffect->setBlurRadius(10);
    shadowEffect->setColor(Qt::gray);
    shadowEffect->setOffset(0, 0);
    setGraphicsEffect(shadowEffect.data());

    itemLayout.reset(new QVBoxLayout(this));
    itemLayout->setContentsMargins(5, 5, 5, 5);
    itemLayout->setSpacing(5);

    // A window of its own, so the name can float outside the bar.
    tipLabel.reset(new QLabel);
    tipLabel->setProperty("useStyleWindowManager", false);
    tipLabel->setWindowFlags(Qt::ToolTip | Qt::BypassGraphicsProxyWidget);
    tipLabel->setFocusPolicy(Qt::NoFocus);
    QFont tipFont = font();
    tipFont.setWeight(75);
    tipFont.setPixelSize(15);
    tipLabel->setFont(tipFont);
    tipLabel->setAlignment(Qt::AlignCenter);
    tipLabel->setStyleSheet(QStringLiteral("QLabel{border: 1px solid '#ffffff';background: '#0199ff';color: '#ffffff';}"));

    marker.reset(new QWidget(this));
    marker->setGeometry(QRect(QPoint(1, 13), QPoint(4, 36)));
    marker->raise();
    marker->installEventFilter(this);

    markerAnimation.reset(new QPropertyAnimation(marker.data(), "geometry", this));
    markerAnimation->setDuration(200);
    markerAnimation->setEasingCurve(QEasingCurve::OutCubic);
    connect(markerAnimation.data(), &QAbstractAnimation::finished, this, [this]() { update(); });

    buttonGroup.reset(new QButtonGroup(this));
    connect(buttonGroup.data(), QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked), this, &SideBar::moveMarker);
}

SideBar::~SideBar() = default;

void SideBar::addItem(const QString &name, const QIcon &icon, const QString &tip)
{
    IconButton *button = items.value(name);
    if (!button) {
        button = new IconButton(icon, this);
        button->setCheckable(true);
        button->installEventFilter(this);
        // Clicked before it joins the group and before anyone listens: the first item starts
        // current without a signal.
        if (items.isEmpty())
            button->click();
        items.insert(name, button);
        buttonGroup->addButton(button);
        connect(button, &QAbstractButton::clicked, this, [this, name]() { emit triggered(name); });
    } else {
        // Appended again below, at the end, not a second time.
        itemLayout->removeWidget(button);
    }
    button->setText(name);
    button->setToolTip(tip);
    button->setStatusTip(tip);
    button->setOverlayMode(1);
    button->setRippleEnabled(true);
    button->setFixedSize(button_side, button_side);
    button->setIconSize(QSize(icon_side, icon_side));
    button->stackUnder(marker.data());
    itemLayout->addWidget(button);
}

void SideBar::removeItem(const QString &name)
{
    IconButton *button = items.take(name);
    if (!button)
        return;
    itemLayout->removeWidget(button);
    buttonGroup->removeButton(button);
    button->deleteLater();
}

void SideBar::addSeparator()
{
    itemLayout->addSpacing(separator_spacing);
}

void SideBar::setCurrentItem(const QString &name)
{
    if (IconButton *button = items.value(name))
        button->click();
}

void SideBar::moveMarker()
{
    QAbstractButton *current = buttonGroup->checkedButton();
    if (!current)
        return;
    markerAnimation->stop();
    const QRect button = current->geometry();
    markerAnimation->setStartValue(marker->geometry());
    markerAnimation->setEndValue(
        QRect(QPoint(1, button.top() + marker_inset), QPoint(marker->width(), button.bottom() - marker_inset)));
    markerAnimation->start();
}

void SideBar::paintMarker()
{
    const int w = marker->width();
    const int h = marker->height();
    QPainter painter(marker.data());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(accent, w - 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(QPoint(w / 2, 3), QPoint(w / 2, h - 3));
}

void SideBar::showTip(IconButton *button)
{
    const QPoint global = button->mapToGlobal(QPoint(0, 0));
    const int bh = button->height();
    const int textWidth = QFontMetrics(tipLabel->font()).tightBoundingRect(button->text()).width();
    const int cy = (global.y() + global.y() + bh - 1) / 2;
    tipLabel->setGeometry(global.x() + button->width() + tip_gap, cy - 19, textWidth + 20, tip_height);
    tipLabel->setText(button->text());
    tipLabel->update();
    tipLabel->show();
}

bool SideBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == marker.data()) {
        if (event->type() == QEvent::Paint)
            paintMarker();
        else if (event->type() == QEvent::Show)
            moveMarker();
        return QWidget::eventFilter(watched, event);
    }
    auto *button = qobject_cast<IconButton *>(watched);
    if (!button || !buttonGroup->buttons().contains(button))
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::HoverEnter:
        showTip(button);
        break;
    case QEvent::Leave:
    case QEvent::HoverLeave:
        tipLabel->hide();
        break;
    case QEvent::ToolTip:
        // The floating name stands in for the tool tip.
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void SideBar::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRect(0, 0, width(), height()), 10, 10);

    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(accent);
    for (int i = 0; i < itemLayout->count(); ++i) {
        QLayoutItem *item = itemLayout->itemAt(i);
        if (!item->spacerItem())
            continue;
        const QRect r = item->geometry();
        const int middle = r.top() + (r.bottom() - r.top() + 1) / 2;
        painter.drawLine(QPoint(r.left(), middle), QPoint(r.right() + 1, middle));
    }
    painter.end();
    QWidget::paintEvent(event);
}
