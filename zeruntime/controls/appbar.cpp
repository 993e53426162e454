#include "appbar.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>

#include "style.h"

class AppBarData
{
public:
    explicit AppBarData(AppBar *owner) : q(owner) {}

    AppBar *const q;
    bool useThemeColors = true;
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
    if (d->useThemeColors == value)
        return;
    d->useThemeColors = value;
    update();
}

bool AppBar::themeColorsEnabled() const
{
    return d->useThemeColors;
}

void AppBar::setForegroundColor(const QColor &color)
{
    d->foregroundColor = color;
    d->useThemeColors = false;
    update();
}

QColor AppBar::foregroundColor() const
{
    if (!d->useThemeColors && d->foregroundColor.isValid())
        return d->foregroundColor;
    return Style::instance().themeColor(QStringLiteral("primary1"));
}

void AppBar::setBackgroundColor(const QColor &color)
{
    d->backgroundColor = color;
    d->useThemeColors = false;
    update();
}

QColor AppBar::backgroundColor() const
{
    if (!d->useThemeColors && d->backgroundColor.isValid())
        return d->backgroundColor;
    return Style::instance().themeColor(QStringLiteral("primary1"));
}

void AppBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColor());
}
