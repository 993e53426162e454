#ifndef WATERWAVE_H
#define WATERWAVE_H

#include <QColor>
#include <QPushButton>

class QTimer;

// A push button that shows a value from 0 to 100 as water in a rounded box, with two sine
// waves on its surface that roll while its timer runs. Setting a value strictly between the
// bounds starts the waves; start() and stop() let the caller decide at an empty or full box.
class WaterWave : public QPushButton
{
    Q_OBJECT

public:
    explicit WaterWave(QWidget *parent = nullptr);
    ~WaterWave() override;

    int value() const;
    double radius() const;
    double waterHeight() const;
    double waterDensity() const;
    QColor backgroundColor() const;
    QColor waveColor1() const;
    QColor waveColor2() const;
    // The waves' phase and whether they roll.
    double phase() const;
    bool isRunning() const;

signals:
    void value_changed(int value);

public slots:
    void set_value(int value);
    void set_radius(double radius);
    void set_water_height(double height);
    void set_water_density(double density);
    void set_background_color(const QColor &color);
    void set_wave_color(const QColor &first, const QColor &second);
    void start();
    void stop();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int maxValue = 100;
    int minValue = 0;
    int currentValue = 0;
    double waterHeight_ = 0.03;
    double waterDensity_ = 2.0;
    QColor backgroundColor_ = QColor(100, 100, 100);
    QColor waveColor1_ = QColor(100, 184, 255, 100);
    QColor waveColor2_ = QColor(100, 184, 255, 200);
    double offset = 0;
    double borderRadius = 0;
    QTimer *timer;
};

#endif // WATERWAVE_H
