#include "appbar.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>

#include "themecolors.h"

class AppBarData
{
public:
    explicit AppBarData(AppBar *owner) : q(owner) {}

    AppBar *const q;
    ThemeColors colors;
    QColor foregroundColor;
    QColor backgroundColor;
};

AppBar::AppBar(QWidget *parent)
    : QWidget(parent)
    , d(new AppBarData(this))
{
    auto *effect = new QGraphicsDropShadowEffect;
    effect->setBlurRadius(11);
    effect->setColor(QColor(0, 0, 0, 50));
    effect->setOffset(0, 3);
    setGraphicsEffect(effect);

    setLayout(new QHBoxLayout);
}

AppBar::~AppBar() = default;

QSize AppBar::sizeHint() const
{
    return QSize(-1, 64);
}

void AppBar::setThemeColorsEnabled(bool value)
{
    if (d->colors.setEnabled(value))
        update();
}

bool AppBar::themeColorsEnabled() const
{
    return d->colors.enabled();
}

void AppBar::setForegroundColor(const QColor &color)
{
    d->colors.set(d->foregroundColor, color);
    update();
}

QColor AppBar::foregroundColor() const
{
    return d->colors.resolve(d->foregroundColor, QStringLiteral("primary1"));
}

void AppBar::setBackgroundColor(const QColor &color)
{
    d->colors.set(d->backgroundColor, color);
    update();
}

QColor AppBar::backgroundColor() const
{
    return d->colors.resolve(d->backgroundColor, QStringLiteral("primary1"));
}

void AppBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColor());
}
