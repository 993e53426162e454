#include "circularprogress.h"

#include <QPainter>
#include <QPainterPath>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

#include "circularprogressdelegate.h"
#include "style.h"
#include "themecolors.h"

class CircularProgressData
{
public:
    explicit CircularProgressData(CircularProgress *owner) : q(owner) {}

    CircularProgress *const q;
    CircularProgressDelegate *delegate = nullptr;
    int progressMode = Indeterminate;
    QColor color;
    qreal lineWidth = 6.25;
    int size = 64;
    ThemeColors colors;
};

CircularProgress::CircularProgress(QWidget *parent)
    : QProgressBar(parent)
    , d(new CircularProgressData(this))
{
    d->delegate = new CircularProgressDelegate(this);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);

    // Runs for the widget's whole life, whatever the mode.
    auto *group = new QParallelAnimationGroup(this);
    group->setLoopCount(-1);

    auto *length = new QPropertyAnimation(d->delegate, "dashLength", group);
    length->setEasingCurve(QEasingCurve::InOutQuad);
    length->setStartValue(0.1);
    length->setKeyValueAt(0.15, 0.2);
    length->setKeyValueAt(0.6, 20.0);
    length->setKeyValueAt(0.7, 20.0);
    length->setEndValue(20.0);

    auto *offset = new QPropertyAnimation(d->delegate, "dashOffset", group);
    offset->setEasingCurve(QEasingCurve::InOutSine);
    offset->setStartValue(0.0);
    offset->setKeyValueAt(0.15, 0.0);
    offset->setKeyValueAt(0.6, -7.0);
    offset->setKeyValueAt(0.7, -7.0);
    offset->setEndValue(-25.0);

    auto *angle = new QPropertyAnimation(d->delegate, "angle", group);
    angle->setEasingCurve(QEasingCurve::Linear);
    angle->setStartValue(0);
    angle->setEndValue(719);

    for (QPropertyAnimation *animation : {length, offset, angle}) {
        animation->setDuration(2050);
        group->addAnimation(animation);
    }
    group->start();
}

CircularProgress::~CircularProgress() = default;

void CircularProgress::setProgressMode(ProgressMode mode)
{
    d->progressMode = mode;
    update();
}

ProgressMode CircularProgress::progressMode() const
{
    return ProgressMode(d->progressMode);
}

void CircularProgress::setThemeColorsEnabled(bool value)
{
    if (d->colors.setEnabled(value))
        update();
}

bool CircularProgress::themeColorsEnabled() const
{
    return d->colors.enabled();
}

void CircularProgress::setColor(const QColor &color)
{
    d->colors.set(d->color, color);
    update();
}

QColor CircularProgress::color() const
{
    return d->colors.resolve(d->color, QStringLiteral("primary1"));
}

void CircularProgress::setLineWidth(qreal width)
{
    d->lineWidth = width;
    update();
    updateGeometry();
}

qreal CircularProgress::lineWidth() const
{
    return d->lineWidth;
}

void CircularProgress::setSize(int size)
{
    d->size = size;
    update();
    updateGeometry();
}

int CircularProgress::size() const
{
    return d->size;
}

QSize CircularProgress::sizeHint() const
{
    const int side = int(d->size + d->lineWidth + 8);
    return QSize(side, side);
}

void CircularProgress::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int w = width();
    const int h = height();
    const int s = d->size;

    QPen pen;
    pen.setCapStyle(Qt::RoundCap);
    pen.setWidthF(d->lineWidth);

    if (!isEnabled()) {
        pen.setColor(Style::instance().themeColor(QStringLiteral("border")));
        painter.setPen(pen);
        const int cx = (w - 1) / 2;
        const int cy = (h - 1) / 2;
        painter.drawLine(cx - 20, cy - 20, cx + 20, cy + 20);
        painter.drawLine(cx + 20, cy - 20, cx - 20, cy + 20);
        return;
    }

    pen.setColor(color());
    if (d->progressMode == Indeterminate) {
        painter.translate(w / 2, h / 2);
        painter.rotate(d->delegate->angle());
        // Dash units are multiples of the pen width; they scale with the ring.
        pen.setDashPattern({s * d->delegate->dashLength() / 50, s * 30.0 / 50});
        pen.setDashOffset(s * d->delegate->dashOffset() / 50);
        painter.setPen(pen);
        painter.drawEllipse(QRect(QPoint(-s / 2, -s / 2), QPoint(s / 2 - 1, s / 2 - 1)));
        return;
    }

    // Wide enough that a large range does not overflow on the way.
    const qint64 span = qint64(maximum()) - minimum();
    const int sweep = span == 0 ? 0 : int((qint64(value()) - minimum()) * 360 / span);
    const QRectF square((w - s) / 2, (h - s) / 2, s, s);
    QPainterPath path;
    path.arcMoveTo(square, 0);
    path.arcTo(square, 0, sweep);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}
