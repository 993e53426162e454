#include <QtTest>

#include "controls/waterwave.h"
#include "support/zetimerwait.h"

class TestWaterWave : public QObject
{
    Q_OBJECT

private slots:
    void newButtonIsEmptyAndStill();
    void setValue_data();
    void setValue();
    void boundsLeaveTheWavesAsTheCallerSetThem();
    void waterHeightAboveATenthIsIgnored();
    void wavesLieInOppositePhase();
    void timerAdvancesThePhase();
};

namespace {

QImage render(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

}

void TestWaterWave::newButtonIsEmptyAndStill()
{
    WaterWave wave;
    wave.resize(100, 100);
    QCOMPARE(wave.value(), 0);
    QVERIFY(!wave.isRunning());
    QCOMPARE(wave.backgroundColor(), QColor(100, 100, 100));
    QCOMPARE(wave.waveColor1(), QColor(100, 184, 255, 100));
    QCOMPARE(wave.waveColor2(), QColor(100, 184, 255, 200));
    const QImage image = render(wave);
    QCOMPARE(image.pixelColor(50, 50), QColor(100, 100, 100));
    QCOMPARE(image.pixelColor(50, 90), QColor(100, 100, 100));
    QCOMPARE(image.pixelColor(0, 0), QColor(100, 100, 100));
    QVERIFY(timers_due_have_fired(60));
    QCOMPARE(wave.phase(), 0.0);
}

void TestWaterWave::setValue_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<bool>("running");
    QTest::newRow("101") << 101 << false << false;
    QTest::newRow("-1") << -1 << false << false;
    QTest::newRow("equal 0") << 0 << false << false;
    QTest::newRow("50") << 50 << true << true;
    QTest::newRow("1") << 1 << true << true;
    QTest::newRow("100") << 100 << true << false;
}

void TestWaterWave::setValue()
{
    QFETCH(int, value);
    QFETCH(bool, taken);
    QFETCH(bool, running);
    WaterWave wave;
    QSignalSpy spy(&wave, &WaterWave::value_changed);
    wave.set_value(value);
    QCOMPARE(wave.value(), taken ? value : 0);
    QCOMPARE(spy.count(), taken ? 1 : 0);
    if (taken)
        QCOMPARE(spy.at(0).at(0).toInt(), value);
    QCOMPARE(wave.isRunning(), running);
    wave.set_value(value);
    QCOMPARE(spy.count(), taken ? 1 : 0);
}

void TestWaterWave::boundsLeaveTheWavesAsTheCallerSetThem()
{
    WaterWave wave;
    wave.set_value(50);
    QVERIFY(wave.isRunning());
    wave.set_value(100);
    QVERIFY(wave.isRunning());
    wave.stop();
    wave.set_value(0);
    QVERIFY(!wave.isRunning());
    wave.start();
    wave.start();
    QVERIFY(wave.isRunning());
}

void TestWaterWave::waterHeightAboveATenthIsIgnored()
{
    WaterWave wave;
    wave.set_water_height(0.2);
    QCOMPARE(wave.waterHeight(), 0.03);
    wave.set_water_height(0.05);
    QCOMPARE(wave.waterHeight(), 0.05);
    wave.set_water_height(0.1);
    QCOMPARE(wave.waterHeight(), 0.1);
}

void TestWaterWave::wavesLieInOppositePhase()
{
    // 200 x 100, half full, amplitude 10: at x = 50 the first wave is down at y = 60 and the
    // second up at y = 40; at x = 150 the other way round.
    WaterWave wave;
    wave.resize(200, 100);
    wave.set_value(50);
    wave.stop();
    wave.set_water_height(0.1);
    wave.set_wave_color(Qt::red, Qt::green);
    const QImage image = render(wave);
    QCOMPARE(image.pixelColor(50, 30), QColor(100, 100, 100));
    QCOMPARE(image.pixelColor(50, 45), QColor(Qt::green));
    QCOMPARE(image.pixelColor(150, 45), QColor(Qt::red));
    QCOMPARE(image.pixelColor(50, 65), QColor(Qt::green));
    QCOMPARE(image.pixelColor(150, 65), QColor(Qt::green));
    QCOMPARE(image.pixelColor(150, 30), QColor(100, 100, 100));
}

void TestWaterWave::timerAdvancesThePhase()
{
    WaterWave wave;
    auto *timer = wave.findChild<QTimer *>();
    QCOMPARE(timer->interval(), 20);
    wave.start();
    QTRY_VERIFY(wave.phase() >= 0.1);
    wave.stop();
    const double stopped = wave.phase();
    QVERIFY(timers_due_have_fired(60));
    QCOMPARE(wave.phase(), stopped);
    // Each tick adds a twentieth.
    QCOMPARE(qRound(stopped / 0.05) * 0.05, stopped);
}

QTEST_MAIN(TestWaterWave)
#include "tst_waterwave.moc"
