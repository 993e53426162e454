#include <QtTest>

#include <QElapsedTimer>

#include "controls/switchbutton.h"
#include "support/zetimerwait.h"

class TestSwitchButton : public QObject
{
    Q_OBJECT

private slots:
    void newSwitchIsOffInCircleStyleWithOffWordRightOfSlider();
    void anyMouseButtonToggles_data();
    void anyMouseButtonToggles();
    void setCheckedFlipsLaterFromTheEventLoop();
    void repeatedSetCheckedEndsInTheAskedState();
    void setCheckedWithoutSignalIsQuiet();
    void sliderTarget_data();
    void sliderTarget();
    void animationAdvancesOneSeventhOfTheWidthPerTick();
    void resizeWhileOnJumpsToTheNewRightEnd();
    void disabledTrackIsFaintSliderKeepsItsColour();
    void settersIgnoreEqualValues();
};

namespace {

QColor pixel(SwitchButton &button, int x, int y)
{
    return button.grab().toImage().pixelColor(x, y);
}

}

void TestSwitchButton::newSwitchIsOffInCircleStyleWithOffWordRightOfSlider()
{
    SwitchButton button;
    button.resize(button.sizeHint());
    QCOMPARE(button.sizeHint(), QSize(70, 30));
    QCOMPARE(button.minimumSizeHint(), QSize(10, 5));
    QVERIFY(!button.getChecked());
    QCOMPARE(button.getButtonStyle(), SwitchButton::ButtonStyle_CircleIn);
    QVERIFY(!button.getAnimation());
    QCOMPARE(button.getTextOff(), QStringLiteral("关闭"));
    QCOMPARE(button.getTextOn(), QStringLiteral("开启"));
    QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);

    // Slider: a white disc at the left; the word is drawn in the free part to its right.
    const QImage image = button.grab().toImage();
    QCOMPARE(image.pixelColor(15, 15), QColor(Qt::white));
    QCOMPARE(image.pixelColor(68, 15), QColor(111, 122, 126));
    bool text_pixels = false;
    for (int x = 35; x < 65 && !text_pixels; ++x)
        for (int y = 5; y < 25 && !text_pixels; ++y)
            text_pixels = image.pixelColor(x, y) != QColor(111, 122, 126);
    QVERIFY(text_pixels);
}

void TestSwitchButton::anyMouseButtonToggles_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("left") << int(Qt::LeftButton);
    QTest::newRow("right") << int(Qt::RightButton);
    QTest::newRow("middle") << int(Qt::MiddleButton);
}

void TestSwitchButton::anyMouseButtonToggles()
{
    QFETCH(int, button);
    SwitchButton sw;
    sw.resize(70, 30);
    QSignalSpy spy(&sw, &SwitchButton::checkedChanged);
    QTest::mousePress(&sw, Qt::MouseButton(button));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), true);
    QVERIFY(sw.getChecked());
    QCOMPARE(sw.sliderOffset(), 40);
    QTest::mousePress(&sw, Qt::MouseButton(button));
    QCOMPARE(spy.count(), 2);
    QVERIFY(!sw.getChecked());
    QCOMPARE(sw.sliderOffset(), 0);
}

void TestSwitchButton::setCheckedFlipsLaterFromTheEventLoop()
{
    SwitchButton sw;
    QSignalSpy spy(&sw, &SwitchButton::checkedChanged);
    QElapsedTimer clock;
    clock.start();
    sw.setChecked(false);
    sw.setChecked(true);
    QVERIFY(!sw.getChecked());
    QCOMPARE(spy.count(), 0);
    // Never resized yet: the flip waits 10 ms.
    QTRY_COMPARE(spy.count(), 1);
    QVERIFY2(clock.elapsed() >= 10, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(sw.getChecked());
    QCOMPARE(spy.at(0).at(0).toBool(), true);
    QVERIFY(timers_due_have_fired(10));
    QCOMPARE(spy.count(), 1);

    sw.resize(70, 30);
    sw.setChecked(false);
    QCOMPARE(spy.count(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 2);
    QVERIFY(!sw.getChecked());
}

void TestSwitchButton::repeatedSetCheckedEndsInTheAskedState()
{
    SwitchButton sw;
    sw.resize(70, 30);
    QSignalSpy spy(&sw, &SwitchButton::checkedChanged);
    sw.setChecked(true);
    sw.setChecked(true);
    QVERIFY(timers_due_have_fired(10));
    QVERIFY(sw.getChecked());
    QCOMPARE(spy.count(), 1);

    // A press before the deferred flip already did what was asked.
    sw.setChecked(false);
    QTest::mousePress(&sw, Qt::LeftButton);
    QVERIFY(timers_due_have_fired(10));
    QVERIFY(!sw.getChecked());
    QCOMPARE(spy.count(), 2);
}

void TestSwitchButton::setCheckedWithoutSignalIsQuiet()
{
    SwitchButton sw;
    sw.resize(70, 30);
    QSignalSpy spy(&sw, &SwitchButton::checkedChanged);
    sw.setCheckedWithoutSignal(true);
    QVERIFY(sw.getChecked());
    QCOMPARE(sw.sliderOffset(), 0);
    QTRY_COMPARE(sw.sliderOffset(), 40);
    QCOMPARE(spy.count(), 0);
}

void TestSwitchButton::sliderTarget_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("target");
    QTest::newRow("rect 70x30") << 0 << QSize(70, 30) << 35;
    QTest::newRow("rect 71x30") << 0 << QSize(71, 30) << 36;
    QTest::newRow("circle in 70x30") << 1 << QSize(70, 30) << 40;
    QTest::newRow("circle out 100x20") << 2 << QSize(100, 20) << 80;
}

void TestSwitchButton::sliderTarget()
{
    QFETCH(int, style);
    QFETCH(QSize, size);
    QFETCH(int, target);
    SwitchButton sw;
    sw.setButtonStyle(SwitchButton::ButtonStyle(style));
    sw.resize(size);
    QTest::mousePress(&sw, Qt::LeftButton);
    QCOMPARE(sw.sliderTarget(), target);
    QCOMPARE(sw.sliderOffset(), target);
    QTest::mousePress(&sw, Qt::LeftButton);
    QCOMPARE(sw.sliderTarget(), 0);
    QCOMPARE(sw.sliderOffset(), 0);
}

void TestSwitchButton::animationAdvancesOneSeventhOfTheWidthPerTick()
{
    SwitchButton sw;
    sw.setAnimation(true);
    sw.resize(70, 30);
    QTest::mousePress(&sw, Qt::LeftButton);
    auto *timer = sw.findChild<QTimer *>();
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 30);
    // Ticks by hand, so the steps are seen one by one.
    timer->stop();
    QList<int> offsets;
    for (int i = 0; i < 5; ++i) {
        sw.updateValue();
        offsets << sw.sliderOffset();
    }
    QCOMPARE(offsets, (QList<int>{10, 20, 30, 40, 40}));

    QTest::mousePress(&sw, Qt::LeftButton);
    QVERIFY(timer->isActive());
    QTRY_COMPARE(sw.sliderOffset(), 0);
    QTRY_VERIFY(!timer->isActive());
}

void TestSwitchButton::resizeWhileOnJumpsToTheNewRightEnd()
{
    SwitchButton sw;
    sw.setAnimation(true);
    sw.resize(70, 30);
    sw.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sw));
    sw.setCheckedWithoutSignal(true);
    sw.resize(120, 30);
    QCOMPARE(sw.sliderOffset(), 90);
    QCOMPARE(pixel(sw, 120 - 15, 15), QColor(Qt::white));
}

void TestSwitchButton::disabledTrackIsFaintSliderKeepsItsColour()
{
    SwitchButton sw;
    sw.setShowText(false);
    sw.resize(70, 30);
    sw.setEnabled(false);
    QImage image(sw.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    sw.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    QCOMPARE(image.pixelColor(15, 15), QColor(Qt::white));
    QCOMPARE(image.pixelColor(55, 15).alpha(), 60);
    const QColor track = image.pixelColor(55, 15);
    // Rounding through premultiplied alpha moves a channel by a step or two.
    QVERIFY2(qAbs(track.red() - 111) <= 3 && qAbs(track.green() - 122) <= 3 && qAbs(track.blue() - 126) <= 3,
             qPrintable(track.name()));
}

void TestSwitchButton::settersIgnoreEqualValues()
{
    SwitchButton sw;
    sw.setTextOn(QStringLiteral("ON"));
    sw.setBgColorOn(Qt::red);
    sw.setSpace(4);
    QCOMPARE(sw.getTextOn(), QStringLiteral("ON"));
    QCOMPARE(sw.property("bgColorOn").value<QColor>(), QColor(Qt::red));
    QCOMPARE(sw.property("space").toInt(), 4);
    QVERIFY(sw.setProperty("textOff", QStringLiteral("OFF")));
    QCOMPARE(sw.getTextOff(), QStringLiteral("OFF"));
}

QTEST_MAIN(TestSwitchButton)
#include "tst_switchbutton.moc"
