#include "floatingactionbutton.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <QState>

#include "raisedbutton_p.h"
#include "rippleoverlay.h"

class FloatingActionButtonPrivate : public RaisedButtonPrivate
{
    Q_DISABLE_COPY(FloatingActionButtonPrivate)
    Q_DECLARE_PUBLIC(FloatingActionButton)

public:
    explicit FloatingActionButtonPrivate(FloatingActionButton *q) : RaisedButtonPrivate(q) {}

    void init();
    void setupShadow();
    QRect cornerGeometry() const;
    int diameter() const { return mini ? 40 : 56; }

    Qt::Corner corner = Qt::BottomRightCorner;
    bool mini = false;
    int horizontalOffset = 34;
    int verticalOffset = 36;
};

void FloatingActionButtonPrivate::init()
{
    Q_Q(FloatingActionButton);

    q->setRole(ButtonRole::Primary);
    q->setFixedSize(56, 56);
    q->setGeometry(cornerGeometry());
    setupShadow();
    if (q->parentWidget())
        q->parentWidget()->installEventFilter(q);
    q->setFixedRippleRadius(50);
}

void FloatingActionButtonPrivate::setupShadow()
{
    struct Shadow
    {
        int alpha;
        QPointF normalOffset;
        int normalBlur;
        QPointF pressedOffset;
        int pressedBlur;
    };
    const Shadow shadow = mini ? Shadow{80, {0, 3}, 13, {0, 7}, 20} : Shadow{105, {0, 6}, 16, {0, 11}, 28};

    effect->setColor(QColor(0, 0, 0, shadow.alpha));
    normalState->assignProperty(effect, "offset", shadow.normalOffset);
    normalState->assignProperty(effect, "blurRadius", shadow.normalBlur);
    pressedState->assignProperty(effect, "offset", shadow.pressedOffset);
    pressedState->assignProperty(effect, "blurRadius", shadow.pressedBlur);
}

QRect FloatingActionButtonPrivate::cornerGeometry() const
{
    Q_Q(const FloatingActionButton);
    const QWidget *parent = q->parentWidget();
    if (!parent)
        return QRect();

    const int size = diameter();
    const int right = parent->width() - size - horizontalOffset;
    const int bottom = parent->height() - size - verticalOffset;
    switch (corner) {
    case Qt::TopLeftCorner:
        return QRect(horizontalOffset, verticalOffset, size, size);
    case Qt::TopRightCorner:
        return QRect(right, verticalOffset, size, size);
    case Qt::BottomLeftCorner:
        return QRect(horizontalOffset, bottom, size, size);
    case Qt::BottomRightCorner:
        break;
    }
    return QRect(right, bottom, size, size);
}

FloatingActionButton::FloatingActionButton(const QIcon &icon, QWidget *parent)
    : RaisedButton(*new FloatingActionButtonPrivate(this), parent)
{
    d_func()->init();
    setIcon(icon);
}

FloatingActionButton::~FloatingActionButton() = default;

void FloatingActionButton::setMiniMode(bool value)
{
    Q_D(FloatingActionButton);
    if (d->mini == value)
        return;
    d->mini = value;
    setFixedSize(d->diameter(), d->diameter());
    setFixedRippleRadius(value ? 30 : 50);
    d->setupShadow();
    updateClipPath();
    setGeometry(d->cornerGeometry());
    update();
}

bool FloatingActionButton::isMiniMode() const
{
    return d_func()->mini;
}

void FloatingActionButton::setCorner(Qt::Corner corner)
{
    Q_D(FloatingActionButton);
    if (d->corner == corner)
        return;
    d->corner = corner;
    setGeometry(d->cornerGeometry());
    update();
}

Qt::Corner FloatingActionButton::corner() const
{
    return d_func()->corner;
}

void FloatingActionButton::setCornerOffset(int horizontal, int vertical)
{
    Q_D(FloatingActionButton);
    d->horizontalOffset = horizontal;
    d->verticalOffset = vertical;
    setGeometry(d->cornerGeometry());
    update();
}

QSize FloatingActionButton::cornerOffset() const
{
    Q_D(const FloatingActionButton);
    return QSize(d->horizontalOffset, d->verticalOffset);
}

void FloatingActionButton::setHorizontalOffset(int offset)
{
    Q_D(FloatingActionButton);
    d->horizontalOffset = offset;
    setGeometry(d->cornerGeometry());
    update();
}

int FloatingActionButton::horizontalOffset() const
{
    return d_func()->horizontalOffset;
}

void FloatingActionButton::setVerticalOffset(int offset)
{
    Q_D(FloatingActionButton);
    d->verticalOffset = offset;
    setGeometry(d->cornerGeometry());
    update();
}

int FloatingActionButton::verticalOffset() const
{
    return d_func()->verticalOffset;
}

QSize FloatingActionButton::sizeHint() const
{
    return d_func()->mini ? QSize(40, 40) : QSize(56, 56);
}

bool FloatingActionButton::event(QEvent *event)
{
    Q_D(FloatingActionButton);
    if (parentWidget()) {
        switch (event->type()) {
        case QEvent::ParentChange:
            parentWidget()->installEventFilter(this);
            setGeometry(d->cornerGeometry());
            break;
        case QEvent::ParentAboutToChange:
            parentWidget()->removeEventFilter(this);
            break;
        default:
            break;
        }
    }
    return RaisedButton::event(event);
}

bool FloatingActionButton::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        setGeometry(d_func()->cornerGeometry());
    return RaisedButton::eventFilter(watched, event);
}

void FloatingActionButton::paintEvent(QPaintEvent *)
{
    Q_D(FloatingActionButton);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const int size = d->diameter();
    const int half = d->mini ? 19 : 27;
    const QRect square((width() - 1) / 2 - half, (height() - 1) / 2 - half, size, size);

    painter.setPen(Qt::NoPen);
    painter.setBrush(isEnabled() ? backgroundColor() : disabledBackgroundColor());
    painter.drawEllipse(square);

    const int iconExtent = d->mini ? 18 : 24;
    QPixmap pixmap = icon().pixmap(QSize(iconExtent, iconExtent), QIcon::Normal, QIcon::Off);
    {
        QPainter tint(&pixmap);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(pixmap.rect(), isEnabled() ? foregroundColor() : disabledForegroundColor());
    }
    const int shift = d->mini ? 8 : 11;
    const QPoint center((square.left() + square.right()) / 2, (square.top() + square.bottom()) / 2);
    painter.drawPixmap(center.x() - shift, center.y() - shift, pixmap);
}

void FloatingActionButton::updateClipPath()
{
    Q_D(FloatingActionButton);
    const int size = d->diameter();
    QPainterPath path;
    path.addEllipse(0, 0, size, size);
    d->rippleOverlay->setClipPath(path);
}
