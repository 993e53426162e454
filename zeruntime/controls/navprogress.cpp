#include "navprogress.h"

#include <QDebug>
#include <QFontDatabase>
#include <QPainter>
#include <QPolygon>

namespace {

const QString icon_font_family = QStringLiteral("FontAwesome");
const QString icon_font_resource = QStringLiteral(":/zemo/resource/fontawesome-webfont.ttf");
const QChar check_mark_glyph(0xf00c);

// A font of the pixel size; a widget too small for any text keeps the base size instead of
// asking for a size that is not one.
QFont sized_font(QFont font, int pixel_size)
{
    if (pixel_size > 0)
        font.setPixelSize(pixel_size);
    return font;
}

QPen line_pen(const QColor &color, qreal width)
{
    QPen pen(color);
    pen.setWidthF(width);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

QRect circle_rect(int cx, int top, int radius)
{
    return QRect(cx - radius, top, 2 * radius, 2 * radius);
}

// Step columns: n columns of width s across the widget, centres at s/2 + i*s.
struct Columns
{
    Columns(int width, int count)
        : s(count > 0 ? width / count : 0)
        , h(s / 2)
    {
    }
    int centre(int i) const { return h + i * s; }
    QRect rect(int i, int top, int height) const { return QRect(i * s, top, s, height); }

    int s;
    int h;
};

// A line from the centre of each of the first count columns to the next one's, at height y.
void draw_chain(QPainter *painter, const Columns &columns, int count, int y, const QPen &pen)
{
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    for (int i = 0; i < count - 1; ++i)
        painter->drawLine(columns.centre(i), y, columns.centre(i + 1), y);
}

// The chain of the reached steps, and half a column on towards the next step.
void draw_reached_chain(QPainter *painter, const Columns &columns, int reached, int steps, int y, const QPen &pen)
{
    draw_chain(painter, columns, reached, y, pen);
    if (reached > 0 && reached < steps) {
        const int cx = columns.centre(reached - 1);
        painter->drawLine(cx, y, cx + columns.h, y);
    }
}

// A filled disc of radius r on each of the first count columns, its top at top.
void draw_discs(QPainter *painter, const Columns &columns, int count, int top, int r, const QColor &color)
{
    painter->setPen(Qt::NoPen);
    painter->setBrush(color);
    for (int i = 0; i < count; ++i)
        painter->drawEllipse(circle_rect(columns.centre(i), top, r));
}

// The pen, font and no brush that captions are drawn with.
void set_caption_style(QPainter *painter, const QFont &font, const QColor &color)
{
    painter->setFont(font);
    painter->setPen(color);
    painter->setBrush(Qt::NoBrush);
}

// A label centred in the disc of each of the first count columns: the step number, or the given text.
void draw_disc_labels(QPainter *painter, const Columns &columns, int count, int top, int r, const QFont &font,
                      const QColor &color, const QString &text = QString())
{
    set_caption_style(painter, font, color);
    for (int i = 0; i < count; ++i)
        painter->drawText(circle_rect(columns.centre(i), top, r), Qt::AlignCenter, text.isEmpty() ? QString::number(i + 1) : text);
}

// texts[i] centred in the band [top, top + height) of each of the first count columns.
void draw_captions(QPainter *painter, const Columns &columns, int count, int top, int height, const QStringList &texts)
{
    for (int i = 0; i < count; ++i)
        painter->drawText(columns.rect(i, top, height), Qt::AlignCenter, texts.value(i));
}

}

NavProgress::NavProgress(QWidget *parent)
    : QWidget(parent)
    , topInfo({QStringLiteral("step1"), QStringLiteral("step2"), QStringLiteral("step3"), QStringLiteral("step4"),
               QStringLiteral("step5")})
    , bottomInfo({QStringLiteral("2016-11-24 20:57:58"), QStringLiteral("2016-11-24 21:55:56")})
    , maxStep(5)
    , currentStep(1)
    , navStyle(NavStyle_JD)
    , background(100, 100, 100)
    , foreground(255, 255, 255)
    , currentBackground(100, 184, 255)
    , currentForeground(255, 255, 255)
{
    QFontDatabase database;
    if (!database.families().contains(icon_font_family)) {
        const int id = QFontDatabase::addApplicationFont(icon_font_resource);
        if (QFontDatabase::applicationFontFamilies(id).isEmpty())
            qDebug() << "load fontawesome-webfont.ttf error";
    }
    if (QFontDatabase().families().contains(icon_font_family)) {
        iconFont = QFont(icon_font_family);
        iconFont.setHintingPreference(QFont::PreferNoHinting);
    }
    setFont(QFont(QStringLiteral("Microsoft Yahei"), 10));
}

NavProgress::~NavProgress() = default;

QStringList NavProgress::getTopInfo() const { return topInfo; }
QStringList NavProgress::getBottomInfo() const { return bottomInfo; }
int NavProgress::getMaxStep() const { return maxStep; }
int NavProgress::getCurrentStep() const { return currentStep; }
NavProgress::NavStyle NavProgress::getNavStyle() const { return navStyle; }
QColor NavProgress::getBackground() const { return background; }
QColor NavProgress::getForeground() const { return foreground; }
QColor NavProgress::getCurrentBackground() const { return currentBackground; }
QColor NavProgress::getCurrentForeground() const { return currentForeground; }

QSize NavProgress::sizeHint() const
{
    return QSize(500, 80);
}

QSize NavProgress::minimumSizeHint() const
{
    return QSize(50, 20);
}

void NavProgress::setTopInfo(const QStringList &value)
{
    if (value == topInfo)
        return;
    topInfo = value;
    update();
}

void NavProgress::setBottomInfo(const QStringList &value)
{
    if (value == bottomInfo)
        return;
    bottomInfo = value;
    update();
}

void NavProgress::setMaxStep(int value)
{
    if (value == maxStep || value > topInfo.size())
        return;
    maxStep = value;
    update();
}

void NavProgress::setCurrentStep(int value)
{
    if (value == currentStep || value < 1 || value > maxStep)
        return;
    currentStep = value;
    update();
}

void NavProgress::setNavStyle(NavProgress::NavStyle value)
{
    if (value == navStyle)
        return;
    navStyle = value;
    update();
}

void NavProgress::setBackground(const QColor &value)
{
    if (value == background)
        return;
    background = value;
    update();
}

void NavProgress::setForeground(const QColor &value)
{
    if (value == foreground)
        return;
    foreground = value;
    update();
}

void NavProgress::setCurrentBackground(const QColor &value)
{
    if (value == currentBackground)
        return;
    currentBackground = value;
    update();
}

void NavProgress::setCurrentForeground(const QColor &value)
{
    if (value == currentForeground)
        return;
    currentForeground = value;
    update();
}

void NavProgress::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    switch (navStyle) {
    case NavStyle_JD:
        drawStepsJD(&painter);
        drawTextsJD(&painter);
        drawReachedJD(&painter);
        drawReachedTextsJD(&painter);
        break;
    case NavStyle_TB:
        drawStepsTB(&painter);
        drawTextsTB(&painter);
        drawReachedTB(&painter);
        break;
    case NavStyle_ZFB:
        drawStepsZFB(&painter);
        drawTextsZFB(&painter);
        drawCurrentZFB(&painter);
        break;
    }
}

void NavProgress::drawStepsJD(QPainter *painter)
{
    painter->save();
    const Columns columns(width(), maxStep);
    const int r = height() / 4;
    const int t = height() / 20;
    draw_chain(painter, columns, maxStep, t + r, line_pen(background, r * 0.25));
    draw_discs(painter, columns, maxStep, t, r, background);
    draw_disc_labels(painter, columns, maxStep, t, r, sized_font(font(), r), foreground);
    painter->restore();
}

void NavProgress::drawTextsJD(QPainter *painter)
{
    painter->save();
    const Columns columns(width(), maxStep);
    const int h = height();
    set_caption_style(painter, sized_font(font(), h / 4), background);
    draw_captions(painter, columns, maxStep, h / 2, h / 2, topInfo);
    painter->restore();
}

void NavProgress::drawReachedJD(QPainter *painter)
{
    painter->save();
    const Columns columns(width(), maxStep);
    const int r = height() / 4;
    const int t = height() / 20;
    const int rc = height() / 4 - height() / 20;
    draw_reached_chain(painter, columns, currentStep, maxStep, t + r, line_pen(currentBackground, rc / 7));
    draw_discs(painter, columns, currentStep, 2 * t, rc, currentBackground);
    draw_disc_labels(painter, columns, currentStep, 2 * t, rc, sized_font(font(), rc), currentForeground);
    painter->restore();
}

void NavProgress::drawReachedTextsJD(QPainter *painter)
{
    painter->save();
    const Columns columns(width(), maxStep);
    const int h = height();
    set_caption_style(painter, sized_font(font(), h / 4), currentBackground);
    draw_captions(painter, columns, currentStep, h / 2, h / 2, topInfo);
    painter->restore();
}

void NavProgress::drawStepsTB(QPainter *painter)
{
    painter->save();
    const Columns columns(width(), maxStep);
    const int r = height() / 6;
    const int y = height() / 2;
    draw_chain(painter, columns, maxStep, y, line_pen(background, r * 0.25));
    draw_discs(painter, columns, maxStep, y - r, r, background);
    draw_disc_labels(painter, columns, maxStep, y - r, r, sized_font(font(), r), foreground);
    painter->restore();
}

void NavProgress::drawTextsTB(QPainter *painter)
{
    painter->save();
    const Columns columns(width(), maxStep);
    const int h = height();
    set_caption_style(painter, sized_font(font(), h / 6), background);
    draw_captions(painter, columns, maxStep, 0, h / 3, topInfo);
    draw_captions(painter, columns, currentStep, 2 * (h / 3), h / 3, bottomInfo);
    painter->restore();
}

void NavProgress::drawReachedTB(QPainter *painter)
{
    painter->save();
    const Columns columns(width(), maxStep);
    const int y = height() / 2;
    const int rc = height() / 6 - height() / 30;
    draw_reached_chain(painter, columns, currentStep, maxStep, y, line_pen(currentBackground, rc / 7));
    draw_discs(painter, columns, currentStep, y - rc, rc, currentBackground);
    if (rc > 0)
        iconFont.setPixelSize(rc);
    draw_disc_labels(painter, columns, currentStep, y - rc, rc, iconFont, currentForeground, QString(check_mark_glyph));
    painter->restore();
}

void NavProgress::drawStepsZFB(QPainter *painter)
{
    painter->save();
    const Columns columns(width(), maxStep);
    const int r = height() / 9;
    const int y = height() / 2;
    draw_chain(painter, columns, maxStep, y, line_pen(background, r * 0.25));
    draw_discs(painter, columns, maxStep, y - r, r, background);
    painter->restore();
}

void NavProgress::drawTextsZFB(QPainter *painter)
{
    painter->save();
    const Columns columns(width(), maxStep);
    const int h = height();
    set_caption_style(painter, sized_font(font(), h / 6), background);
    draw_captions(painter, columns, maxStep, 0, h / 3, topInfo);
    if (!bottomInfo.isEmpty() && maxStep > 0) {
        painter->drawText(columns.rect(0, 2 * (h / 3), h / 3), Qt::AlignCenter, bottomInfo.first());
        if (maxStep > 1)
            painter->drawText(columns.rect(maxStep - 1, 2 * (h / 3), h / 3), Qt::AlignCenter, bottomInfo.last());
    }
    painter->restore();
}

void NavProgress::drawCurrentZFB(QPainter *painter)
{
    painter->save();
    const Columns columns(width(), maxStep);
    const int h = height();
    const int r = h / 9;
    const int y = h / 2;
    const int c = currentStep >= 2 ? columns.centre(currentStep - 1) : columns.centre(0);
    painter->setPen(Qt::NoPen);
    painter->setBrush(currentBackground);
    painter->drawEllipse(circle_rect(c, y - r, r));

    const QRect bubble(c - columns.s / 4, 0, columns.h, h / 4);
    painter->drawRoundedRect(bubble, h / 8, h / 8, Qt::AbsoluteSize);
    QFont bubble_font = sized_font(QFont(), static_cast<int>((h / 4) / 1.9));
    bubble_font.setWeight(QFont::Bold);
    painter->setFont(bubble_font);
    painter->setPen(currentForeground);
    painter->drawText(bubble, Qt::AlignCenter, topInfo.value(currentStep - 1));

    painter->setPen(Qt::NoPen);
    const QPolygon pointer({QPoint(c - 10, h / 4), QPoint(c + 10, h / 4), QPoint(c, h / 4 + 10)});
    painter->drawPolygon(pointer, Qt::OddEvenFill);
    painter->restore();
}
