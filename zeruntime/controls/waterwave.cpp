#include "waterwave.h"

#include <cmath>

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace {
constexpr int tick_ms = 20;
constexpr double phase_per_tick = 0.05;
constexpr double highest_wave = 0.1;
}

WaterWave::WaterWave(QWidget *parent)
    : QPushButton(parent)
    , timer(new QTimer(this))
{
    timer->setInterval(tick_ms);
    connect(timer, &QTimer::timeout, this, [this]() {
        offset += phase_per_tick;
        update();
    });
}

WaterWave::~WaterWave()
{
    if (timer->isActive())
        timer->stop();
}

int WaterWave::value() const { return currentValue; }
double WaterWave::radius() const { return borderRadius; }
double WaterWave::waterHeight() const { return waterHeight_; }
double WaterWave::waterDensity() const { return waterDensity_; }
QColor WaterWave::backgroundColor() const { return backgroundColor_; }
QColor WaterWave::waveColor1() const { return waveColor1_; }
QColor WaterWave::waveColor2() const { return waveColor2_; }
double WaterWave::phase() const { return offset; }
bool WaterWave::isRunning() const { return timer->isActive(); }

void WaterWave::set_value(int value)
{
    if (value < minValue || value > maxValue || value == currentValue)
        return;
    currentValue = value;
    update();
    emit value_changed(value);
    // At an empty or full box the waves keep whatever the caller chose with start() and stop().
    if (value > minValue && value < maxValue)
        start();
}

void WaterWave::set_radius(double radius)
{
    if (qFuzzyCompare(radius, borderRadius))
        return;
    borderRadius = radius;
    update();
}

void WaterWave::set_water_height(double height)
{
    if (height > highest_wave || qFuzzyCompare(height, waterHeight_))
        return;
    waterHeight_ = height;
    update();
}

void WaterWave::set_water_density(double density)
{
    if (qFuzzyCompare(density, waterDensity_))
        return;
    waterDensity_ = density;
    update();
}

void WaterWave::set_background_color(const QColor &color)
{
    if (color == backgroundColor_)
        return;
    backgroundColor_ = color;
    update();
}

void WaterWave::set_wave_color(const QColor &first, const QColor &second)
{
    waveColor1_ = first;
    waveColor2_ = second;
    update();
}

void WaterWave::start()
{
    if (!timer->isActive())
        timer->start();
}

void WaterWave::stop()
{
    if (timer->isActive())
        timer->stop();
}

void WaterWave::paintEvent(QPaintEvent *)
{
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setPen(Qt::NoPen);

    QPainterPath box;
    box.addRoundedRect(QRectF(0, 0, w, h), borderRadius, borderRadius);
    painter.setBrush(backgroundColor_);
    painter.drawPath(box);

    // The divisor is 100 whatever the bounds: the level is a percentage of the box.
    const double level = (1 - currentValue / 100.0) * h;
    const double amplitude = h * waterHeight_;
    const double k = waterDensity_ * M_PI / w;
    const double shift = k * (w / 2);
    QPainterPath first;
    QPainterPath second;
    first.moveTo(0, h);
    second.moveTo(0, h);
    for (int x = 0; x <= w; ++x) {
        first.lineTo(x, level + amplitude * std::sin(k * x + offset));
        second.lineTo(x, level + amplitude * std::sin(k * x + offset + shift));
    }
    first.lineTo(w, h);
    second.lineTo(w, h);

    painter.save();
    painter.setBrush(waveColor1_);
    painter.drawPath(box.intersected(first));
    painter.setBrush(waveColor2_);
    painter.drawPath(box.intersected(second));
    painter.restore();
}
