#include "switchbutton.h"

#include <cmath>

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTimer>

namespace {
constexpr int tick_ms = 30;
constexpr int disabled_track_alpha = 60;
}

SwitchButton::SwitchButton(QWidget *parent)
    : QWidget(parent)
    , timer(new QTimer(this))
{
    setCursor(Qt::PointingHandCursor);
    timer->setInterval(tick_ms);
    connect(timer, &QTimer::timeout, this, &SwitchButton::updateValue);
}

SwitchButton::~SwitchButton()
{
    if (timer->isActive())
        timer->stop();
}

int SwitchButton::getSpace() const { return space; }
int SwitchButton::getRectRadius() const { return rectRadius; }
bool SwitchButton::getChecked() const { return checked; }
bool SwitchButton::getShowText() const { return showText; }
bool SwitchButton::getShowCircle() const { return showCircle; }
bool SwitchButton::getAnimation() const { return animation; }
SwitchButton::ButtonStyle SwitchButton::getButtonStyle() const { return buttonStyle; }
QColor SwitchButton::getBgColorOff() const { return bgColorOff; }
QColor SwitchButton::getBgColorOn() const { return bgColorOn; }
QColor SwitchButton::getSliderColorOff() const { return sliderColorOff; }
QColor SwitchButton::getSliderColorOn() const { return sliderColorOn; }
QColor SwitchButton::getTextColorOff() const { return textColorOff; }
QColor SwitchButton::getTextColorOn() const { return textColorOn; }
QString SwitchButton::getTextOff() const { return textOff; }
QString SwitchButton::getTextOn() const { return textOn; }
int SwitchButton::sliderOffset() const { return startX; }
int SwitchButton::sliderTarget() const { return endX; }

QSize SwitchButton::sizeHint() const
{
    return QSize(70, 30);
}

QSize SwitchButton::minimumSizeHint() const
{
    return QSize(10, 5);
}

void SwitchButton::mousePressEvent(QMouseEvent *)
{
    toggle();
}

void SwitchButton::toggle()
{
    checked = !checked;
    emit checkedChanged(checked);
    moveToState();
}

int SwitchButton::targetFor(int width, int height) const
{
    if (!checked)
        return 0;
    switch (buttonStyle) {
    case ButtonStyle_Rect:
        return width - width / 2;
    case ButtonStyle_CircleIn:
    case ButtonStyle_CircleOut:
        return width - height;
    }
    return endX;
}

void SwitchButton::moveToState()
{
    step = width() / 7;
    endX = targetFor(width(), height());
    if (animation) {
        timer->start();
    } else {
        startX = endX;
        update();
    }
}

void SwitchButton::updateValue()
{
    if (checked) {
        if (startX < endX) {
            startX += step;
        } else {
            startX = endX;
            timer->stop();
        }
    } else {
        if (endX < startX) {
            startX -= step;
        } else {
            startX = endX;
            timer->stop();
        }
    }
    update();
}

int SwitchButton::deferDelay() const
{
    // Before the first resize the switch has no geometry to move in; give the layout a moment.
    return step == 0 ? 10 : 0;
}

void SwitchButton::setChecked(bool value)
{
    if (value == checked)
        return;
    // Decided when the timer fires: two calls before it fires must not flip the switch back.
    QTimer::singleShot(deferDelay(), this, [this, value]() {
        if (checked != value)
            toggle();
    });
}

void SwitchButton::setCheckedWithoutSignal(bool value)
{
    if (value == checked)
        return;
    checked = value;
    QTimer::singleShot(deferDelay(), this, &SwitchButton::moveToState);
}

template<typename T>
static bool assign(T &member, const T &value)
{
    if (member == value)
        return false;
    member = value;
    return true;
}

void SwitchButton::setSpace(int value) { if (assign(space, value)) update(); }
void SwitchButton::setRectRadius(int value) { if (assign(rectRadius, value)) update(); }
void SwitchButton::setShowText(bool value) { if (assign(showText, value)) update(); }
void SwitchButton::setShowCircle(bool value) { if (assign(showCircle, value)) update(); }
void SwitchButton::setAnimation(bool value) { if (assign(animation, value)) update(); }
void SwitchButton::setButtonStyle(ButtonStyle value) { if (assign(buttonStyle, value)) update(); }
void SwitchButton::setBgColorOff(const QColor &color) { if (assign(bgColorOff, color)) update(); }
void SwitchButton::setBgColorOn(const QColor &color) { if (assign(bgColorOn, color)) update(); }
void SwitchButton::setSliderColorOff(const QColor &color) { if (assign(sliderColorOff, color)) update(); }
void SwitchButton::setSliderColorOn(const QColor &color) { if (assign(sliderColorOn, color)) update(); }
void SwitchButton::setTextColorOff(const QColor &color) { if (assign(textColorOff, color)) update(); }
void SwitchButton::setTextColorOn(const QColor &color) { if (assign(textColorOn, color)) update(); }
void SwitchButton::setTextOff(const QString &text) { if (assign(textOff, text)) update(); }
void SwitchButton::setTextOn(const QString &text) { if (assign(textOn, text)) update(); }

void SwitchButton::resizeEvent(QResizeEvent *)
{
    step = width() / 50;
    startX = targetFor(width(), height());
    update();
}

void SwitchButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.save();
    drawTrack(&painter);
    painter.restore();
    painter.save();
    drawSlider(&painter);
    painter.restore();
}

void SwitchButton::drawTrack(QPainter *painter)
{
    const int w = width();
    const int h = height();
    const int side = qMin(w, h);

    QColor fill = checked ? bgColorOn : bgColorOff;
    if (!isEnabled())
        fill.setAlpha(disabled_track_alpha);
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);

    if (buttonStyle == ButtonStyle_Rect) {
        painter->drawRoundedRect(QRect(0, 0, w, h), rectRadius, rectRadius);
    } else if (buttonStyle == ButtonStyle_CircleIn) {
        QPainterPath path;
        path.addRect(side / 2, 0, w - side, h);
        path.addEllipse(0, 0, side, side);
        path.addEllipse(w - side, 0, side, side);
        path.setFillRule(Qt::WindingFill);
        painter->drawPath(path.simplified());
    } else if (buttonStyle == ButtonStyle_CircleOut) {
        painter->drawRoundedRect(QRect(h / 2, space, w - h, h - 2 * space), rectRadius, rectRadius);
        return;
    } else {
        return;
    }

    if (showText) {
        const int edge = buttonStyle == ButtonStyle_Rect ? w / 2 - 5 : side - 2 * space - 5;
        if (checked) {
            painter->setPen(textColorOn);
            painter->drawText(QRect(QPoint(0, 0), QPoint(w - 1 - edge, h - 1)), Qt::AlignCenter, textOn);
        } else {
            painter->setPen(textColorOff);
            painter->drawText(QRect(QPoint(edge, 0), QPoint(w - 1, h - 1)), Qt::AlignCenter, textOff);
        }
    } else if (showCircle) {
        const int d = side / 2;
        const int top = (h - d) / 2;
        QPen pen(checked ? textColorOn : textColorOff, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        const int left = checked ? side / 4 : int(std::floor(w - 1.5 * d));
        painter->drawEllipse(left, top, d, d);
    }
}

void SwitchButton::drawSlider(QPainter *painter)
{
    const int w = width();
    const int h = height();
    const int side = qMin(w, h);
    const QColor color = checked ? sliderColorOn : sliderColorOff;
    painter->setPen(Qt::NoPen);
    painter->setBrush(color);

    switch (buttonStyle) {
    case ButtonStyle_Rect:
        painter->drawRoundedRect(QRect(space + startX, space, w / 2 - 2 * space, h - 2 * space), rectRadius, rectRadius);
        break;
    case ButtonStyle_CircleIn:
        painter->drawEllipse(QRect(space + startX, space, side - 2 * space, side - 2 * space));
        break;
    case ButtonStyle_CircleOut: {
        const QRect circle(startX, 0, h, h);
        QRadialGradient gradient(circle.center(), h / 2.0);
        if (checked) {
            gradient.setColorAt(0, Qt::white);
            gradient.setColorAt(0.5, Qt::white);
            gradient.setColorAt(0.6, sliderColorOn);
            gradient.setColorAt(1, sliderColorOn);
        } else {
            gradient.setColorAt(0, sliderColorOff);
            gradient.setColorAt(0.5, sliderColorOff);
            gradient.setColorAt(0.6, bgColorOff);
            gradient.setColorAt(1, bgColorOff);
        }
        painter->setBrush(gradient);
        painter->drawEllipse(circle);
        break;
    }
    }
}
