#include "progress.h"

#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>

#include "progressdelegate.h"
#include "style.h"
#include "themecolors.h"

class ProgressData
{
public:
    explicit ProgressData(Progress *owner) : q(owner) {}

    Progress *const q;
    ProgressDelegate *delegate = nullptr;
    int progressMode = Indeterminate;
    QColor progressColor;
    QColor backgroundColor;
    ThemeColors colors;
};

Progress::Progress(QWidget *parent)
    : QProgressBar(parent)
    , d(new ProgressData(this))
{
    d->delegate = new ProgressDelegate(this);

    // Runs for the bar's whole life, in either mode.
    auto *animation = new QPropertyAnimation(d->delegate, "offset", this);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(1000);
    animation->setEasingCurve(QEasingCurve::Linear);
    animation->setLoopCount(-1);
    animation->start();
}

Progress::~Progress() = default;

void Progress::setProgressMode(ProgressMode mode)
{
    d->progressMode = mode;
    update();
}

ProgressMode Progress::progressMode() const
{
    return ProgressMode(d->progressMode);
}

void Progress::setProgress(int value)
{
    const ProgressMode mode = value < minimum() || value > maximum() ? Indeterminate : Determinate;
    if (mode != d->progressMode)
        setProgressMode(mode);
    // The base keeps its previous value for one outside the range.
    setValue(value);
}

void Progress::setThemeColorsEnabled(bool value)
{
    if (d->colors.setEnabled(value))
        update();
}

bool Progress::themeColorsEnabled() const
{
    return d->colors.enabled();
}

void Progress::setProgressColor(const QColor &color)
{
    d->colors.set(d->progressColor, color);
    update();
}

QColor Progress::progressColor() const
{
    return d->colors.resolve(d->progressColor, QStringLiteral("primary1"));
}

void Progress::setBackgroundColor(const QColor &color)
{
    d->colors.set(d->backgroundColor, color);
    update();
}

QColor Progress::backgroundColor() const
{
    return d->colors.resolve(d->backgroundColor, QStringLiteral("border"));
}

void Progress::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int w = width();
    const int h = height();

    QBrush brush(Qt::SolidPattern);
    brush.setColor(isEnabled() ? backgroundColor() : Style::instance().themeColor(QStringLiteral("disabled")));
    painter.setBrush(brush);
    painter.setPen(Qt::NoPen);

    // The track is a six pixel rounded bar centred vertically; the fill is cut to it as well.
    QPainterPath track;
    track.addRoundedRect(0, h / 2 - 3, w, 6, 3, 3);
    painter.setClipPath(track);
    painter.drawRect(0, 0, w, h);

    if (!isEnabled())
        return;

    brush.setColor(progressColor());
    painter.setBrush(brush);
    if (d->progressMode == Indeterminate) {
        painter.drawRect(int(2 * w * d->delegate->offset() - w), 0, w, h);
    } else if (maximum() != minimum()) {
        // An empty range has no share to show.
        const qreal share = qreal(value() - minimum()) * w / (maximum() - minimum());
        painter.drawRect(0, 0, int(share), h);
    }
}
