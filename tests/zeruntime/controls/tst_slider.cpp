#include <QtTest>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QState>
#include <QStateMachine>

#include "controls/overlaywidget.h"
#include "controls/slider.h"
#include "controls/sliderstatemachine.h"
#include "controls/sliderthumb.h"
#include "controls/slidertrack.h"
#include "controls/style.h"
#include "support/zetimerwait.h"

class TestSlider : public QObject
{
    Q_OBJECT

private slots:
    void freshSliderShowsHollowKnobAtMinimum();
    void leavingAndReachingTheMinimumAnimateTheKnob();
    void thumbOffsetFollowsValueAndInversion_data();
    void thumbOffsetFollowsValueAndInversion();
    void pressOnTrackStepsByPageAndRepeats();
    void pressOnTrackWithoutPageStepJumpsAndDrags();
    void hoverWithoutFocusBreathesTheHalo();
    void hoverWithFocusLeavesMachineAlone();
    void layersFollowTheSlidersParent();
    void layersGoWithTheSlider();
    void focusedSliderDeletesCleanly();
    void sliderWithoutParentOpensNoWindowOfItsLayers();
    void sizeHintsAndPolicyFollowOrientation();
    void explicitColorsSwitchThemeOff();
};

namespace {

struct Fixture
{
    explicit Fixture(Qt::Orientation orientation = Qt::Horizontal)
    {
        window.resize(400, 300);
        // Takes the focus when the window is activated, so the slider starts without it.
        new QLineEdit(&window);
        slider = new Slider(&window);
        slider->setOrientation(orientation);
        slider->setRange(0, 99);
        slider->setGeometry(orientation == Qt::Horizontal ? QRect(50, 100, 220, 34) : QRect(50, 20, 34, 220));
        thumb = window.findChild<SliderThumb *>();
        track = window.findChild<SliderTrack *>();
        machine = slider->findChild<SliderStateMachine *>();
    }

    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    bool inState(const char *name) const
    {
        for (QAbstractState *state : machine->configuration())
            if (state->objectName() == QLatin1String(name))
                return true;
        return false;
    }

    QPoint trackPoint(int along) const
    {
        return slider->orientation() == Qt::Horizontal ? QPoint(along, slider->height() / 2)
                                                       : QPoint(slider->width() / 2, along);
    }

    QWidget window;
    Slider *slider;
    SliderThumb *thumb;
    SliderTrack *track;
    SliderStateMachine *machine;
};

void moveMouse(QWidget *widget, const QPoint &position, Qt::MouseButtons buttons = Qt::NoButton)
{
    QMouseEvent event(QEvent::MouseMove, position, widget->mapToGlobal(position), Qt::NoButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

QColor theme(const char *key)
{
    return Style::instance().themeColor(QLatin1String(key));
}

} // namespace

void TestSlider::freshSliderShowsHollowKnobAtMinimum()
{
    Fixture f;
    QVERIFY(f.show());
    QVERIFY(f.thumb && f.track && f.machine);
    QVERIFY(f.inState("minimumState"));
    QVERIFY(f.inState("inactiveState"));
    QTRY_COMPARE(f.thumb->borderColor(), theme("accent3"));
    QCOMPARE(f.thumb->haloColor(), theme("accent3"));
    QCOMPARE(f.thumb->fillColor(), f.window.palette().color(f.slider->backgroundRole()));
    QCOMPARE(f.thumb->borderWidth(), 2.0);
    QCOMPARE(f.thumb->haloSize(), 0.0);
    QCOMPARE(f.thumb->diameter(), 11.0);
    QCOMPARE(f.track->fillColor(), theme("accent3").lighter(130));
    QCOMPARE(f.slider->pageStep(), 1);
    QCOMPARE(f.slider->focusPolicy(), Qt::StrongFocus);
}

void TestSlider::leavingAndReachingTheMinimumAnimateTheKnob()
{
    Fixture f;
    QVERIFY(f.show());
    QSignalSpy actions(f.slider, &QAbstractSlider::actionTriggered);

    f.slider->setValue(5);
    QTRY_VERIFY(f.inState("normalState"));
    QTRY_VERIFY_WITH_TIMEOUT(f.thumb->fillColor() != theme("primary1") && f.thumb->borderWidth() < 2.0, 150);
    QTRY_COMPARE(f.thumb->fillColor(), theme("primary1"));
    QTRY_COMPARE(f.thumb->borderWidth(), 0.0);
    QCOMPARE(f.thumb->borderColor(), theme("primary1"));
    QVERIFY(actions.isEmpty());

    f.slider->setValue(99);
    QCOMPARE(actions.count(), 1);
    QCOMPARE(actions.takeFirst().at(0).toInt(), int(QAbstractSlider::SliderToMaximum));
    QVERIFY(timers_due_have_fired(30));
    QVERIFY(f.inState("normalState"));

    f.slider->setValue(0);
    QCOMPARE(actions.count(), 1);
    QCOMPARE(actions.takeFirst().at(0).toInt(), int(QAbstractSlider::SliderToMinimum));
    QTRY_VERIFY(f.inState("minimumState"));
    QTRY_COMPARE(f.thumb->borderWidth(), 2.0);
    QTRY_COMPARE(f.thumb->borderColor(), theme("accent3"));
}

void TestSlider::thumbOffsetFollowsValueAndInversion_data()
{
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<bool>("inverted");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("offset");

    QTest::newRow("horizontal minimum") << Qt::Horizontal << false << 0 << 0;
    QTest::newRow("horizontal quarter") << Qt::Horizontal << false << 25 << 50;
    QTest::newRow("horizontal inverted") << Qt::Horizontal << true << 25 << 150;
    QTest::newRow("vertical quarter, minimum at the top") << Qt::Vertical << false << 25 << 50;
    QTest::newRow("vertical inverted") << Qt::Vertical << true << 25 << 150;
    QTest::newRow("maximum") << Qt::Horizontal << false << 100 << 200;
}

void TestSlider::thumbOffsetFollowsValueAndInversion()
{
    QFETCH(Qt::Orientation, orientation);
    QFETCH(bool, inverted);
    QFETCH(int, value);
    QFETCH(int, offset);

    Fixture f(orientation);
    f.slider->setRange(0, 100);
    QVERIFY(f.show());
    f.slider->setInvertedAppearance(inverted);
    f.slider->setValue(value);
    QCOMPARE(f.thumb->offset(), offset);

    // A longer slider keeps the knob at the same share of the track.
    f.slider->resize(orientation == Qt::Horizontal ? QSize(420, 34) : QSize(34, 420));
    QCOMPARE(f.thumb->offset(), offset * 2);
}

void TestSlider::pressOnTrackStepsByPageAndRepeats()
{
    Fixture f;
    QVERIFY(f.show());
    QSignalSpy pressed(f.slider, &QAbstractSlider::sliderPressed);
    QElapsedTimer clock;
    clock.start();
    QTest::mousePress(f.slider, Qt::LeftButton, {}, f.trackPoint(150));
    QCOMPARE(f.slider->value(), 1);
    QVERIFY(!f.slider->isSliderDown());
    // The press repeats, but only once it has been held a while.
    qint64 repeated_after = -1;
    QObject watch;
    connect(f.slider, &QAbstractSlider::valueChanged, &watch, [&] {
        if (repeated_after < 0)
            repeated_after = clock.elapsed();
    });
    QTRY_VERIFY(f.slider->value() > 5);
    QVERIFY2(repeated_after >= 250, qPrintable(QString::number(repeated_after)));
    QTest::mouseRelease(f.slider, Qt::LeftButton, {}, f.trackPoint(150));
    const int stopped = f.slider->value();
    QVERIFY(timers_due_have_fired(100));
    QCOMPARE(f.slider->value(), stopped);
    QVERIFY(pressed.isEmpty());

    f.slider->setValue(90);
    QTest::mousePress(f.slider, Qt::LeftButton, {}, f.trackPoint(20));
    QCOMPARE(f.slider->value(), 89);
    QTest::mouseRelease(f.slider, Qt::LeftButton, {}, f.trackPoint(20));
}

void TestSlider::pressOnTrackWithoutPageStepJumpsAndDrags()
{
    Fixture f;
    f.slider->setRange(0, 100);
    f.slider->setPageStepMode(false);
    QVERIFY(f.show());
    f.slider->setFocus();
    QTRY_VERIFY(f.inState("focusState"));

    QSignalSpy pressed(f.slider, &QAbstractSlider::sliderPressed);
    QSignalSpy released(f.slider, &QAbstractSlider::sliderReleased);
    QTest::mousePress(f.slider, Qt::LeftButton, {}, f.trackPoint(110));
    QCOMPARE(f.slider->value(), 50);
    QVERIFY(f.slider->isSliderDown());
    QCOMPARE(pressed.count(), 1);
    QTRY_VERIFY(f.inState("slidingState"));
    QTRY_COMPARE(f.thumb->diameter(), 17.0);
    QCOMPARE(f.thumb->haloSize(), 0.0);

    moveMouse(f.slider, f.trackPoint(160), Qt::LeftButton);
    QCOMPARE(f.slider->value(), 75);
    QTest::mouseRelease(f.slider, Qt::LeftButton, {}, f.trackPoint(160));
    QCOMPARE(released.count(), 1);
    QTRY_VERIFY(f.inState("focusState"));
    QTRY_COMPARE(f.thumb->diameter(), 11.0);

    // A press on the knob itself only takes hold of it.
    const QPoint knob = f.slider->thumbBoundingRect().center();
    QTest::mousePress(f.slider, Qt::LeftButton, {}, knob);
    QCOMPARE(f.slider->value(), 75);
    QVERIFY(f.slider->isSliderDown());
    QTest::mouseRelease(f.slider, Qt::LeftButton, {}, knob);
}

void TestSlider::hoverWithoutFocusBreathesTheHalo()
{
    Fixture f;
    QVERIFY(f.show());
    moveMouse(f.slider, f.trackPoint(100));
    QVERIFY(f.slider->isHovered());
    QTRY_VERIFY(f.inState("focusState"));
    QTRY_COMPARE(f.track->fillColor(), theme("accent3"));
    QTRY_VERIFY(f.thumb->haloSize() > 20.0);
    // The halo reached 35 before it turns to breathe in.
    QTRY_VERIFY(f.inState("pulseInState"));
    QTRY_VERIFY(f.thumb->haloSize() < 34.0);

    moveMouse(f.slider, QPoint(100, 1));
    QVERIFY(!f.slider->isHovered());
    QTRY_VERIFY(f.inState("inactiveState"));
    QTRY_COMPARE(f.thumb->haloSize(), 0.0);
    QTRY_COMPARE(f.track->fillColor(), theme("accent3").lighter(130));
}

void TestSlider::hoverWithFocusLeavesMachineAlone()
{
    Fixture f;
    QVERIFY(f.show());
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.slider->setFocus();
    QTRY_VERIFY(f.slider->hasFocus());
    QTRY_VERIFY(f.inState("focusState"));
    moveMouse(f.slider, f.trackPoint(100));
    QVERIFY(f.slider->isHovered());
    moveMouse(f.slider, QPoint(100, 1));
    QVERIFY(!f.slider->isHovered());
    QVERIFY(timers_due_have_fired(30));
    QVERIFY(f.inState("focusState"));
    f.slider->clearFocus();
    QTRY_VERIFY(f.inState("inactiveState"));
}

void TestSlider::layersFollowTheSlidersParent()
{
    Fixture f;
    QVERIFY(f.show());
    QCOMPARE(f.thumb->parentWidget(), &f.window);
    QCOMPARE(f.thumb->geometry(), f.window.rect());
    QCOMPARE(f.track->geometry(), f.window.rect());
    QVERIFY(f.thumb->testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(f.track->testAttribute(Qt::WA_TransparentForMouseEvents));
    const QObjectList &children = f.window.children();
    QVERIFY(children.indexOf(f.track) < children.indexOf(f.thumb));

    auto *other = new QWidget(&f.window);
    other->setGeometry(10, 10, 300, 200);
    other->show();
    f.slider->setParent(other);
    QCOMPARE(f.thumb->parentWidget(), other);
    QCOMPARE(f.track->parentWidget(), other);
    QCOMPARE(f.thumb->geometry(), QRect(0, 0, 300, 200));
    other->resize(320, 210);
    QCOMPARE(f.track->geometry(), QRect(0, 0, 320, 210));

    f.slider->show();
    QVERIFY(f.thumb->isVisible());
    f.slider->hide();
    QVERIFY(!f.thumb->isVisible());
    QVERIFY(!f.track->isVisible());
}

// The knob and the track paint from the slider: left on the parent, the parent's next repaint
// would call the deleted slider.
void TestSlider::layersGoWithTheSlider()
{
    Fixture f;
    QVERIFY(f.show());
    const QPointer<SliderThumb> thumb = f.thumb;
    const QPointer<SliderTrack> track = f.track;
    f.slider->setValue(40);
    delete f.slider;
    QVERIFY(thumb.isNull());
    QVERIFY(track.isNull());
    f.window.repaint();
    QVERIFY(f.window.findChildren<OverlayWidget *>().isEmpty());
}

// Deleting the focused widget moves the focus away, and the focus-out animates the knob: the
// slider must not leave a live animation behind to reach its deleted layers.
void TestSlider::focusedSliderDeletesCleanly()
{
    Fixture f;
    QVERIFY(f.show());
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.slider->setFocus();
    QTRY_VERIFY(f.slider->hasFocus());
    QTRY_VERIFY(f.inState("focusState"));
    delete f.slider;
    QVERIFY(timers_due_have_fired(50));
    f.window.repaint();
    QVERIFY(f.window.findChildren<OverlayWidget *>().isEmpty());
}

void TestSlider::sliderWithoutParentOpensNoWindowOfItsLayers()
{
    const auto visibleWindows = [] {
        QWidgetList windows = QApplication::topLevelWidgets();
        windows.erase(std::remove_if(windows.begin(), windows.end(), [](QWidget *window) { return !window->isVisible(); }),
                      windows.end());
        return windows;
    };
    Slider orphan;
    orphan.resize(200, 34);
    orphan.show();
    QVERIFY(QTest::qWaitForWindowExposed(&orphan));
    QCOMPARE(visibleWindows(), QWidgetList{&orphan});

    // Taken off its parent, the slider leaves nothing there and opens no window either.
    Fixture f;
    QVERIFY(f.show());
    f.slider->setParent(nullptr);
    f.slider->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.slider));
    QVERIFY(f.window.findChildren<OverlayWidget *>().isEmpty());
    QCOMPARE(visibleWindows().size(), 3);
    delete f.slider;
}

void TestSlider::sizeHintsAndPolicyFollowOrientation()
{
    Slider slider;
    QCOMPARE(slider.minimumSizeHint(), QSize(130, 34));
    QCOMPARE(slider.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(slider.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    slider.setOrientation(Qt::Vertical);
    QCOMPARE(slider.minimumSizeHint(), QSize(34, 130));
    QCOMPARE(slider.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(slider.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
}

void TestSlider::explicitColorsSwitchThemeOff()
{
    Fixture f;
    QVERIFY(f.show());
    QCOMPARE(f.slider->thumbColor(), theme("primary1"));
    QCOMPARE(f.slider->disabledColor(), theme("disabled"));

    f.slider->setTrackColor(Qt::darkGreen);
    QVERIFY(!f.slider->themeColorsEnabled());
    QCOMPARE(f.slider->trackColor(), QColor(Qt::darkGreen));
    QCOMPARE(f.slider->thumbColor(), theme("primary1"));
    f.slider->setValue(3);
    f.slider->setValue(0);
    QTRY_VERIFY(f.inState("minimumState"));
    QTRY_COMPARE(f.thumb->borderColor(), QColor(Qt::darkGreen));

    f.slider->setThemeColorsEnabled(true);
    QCOMPARE(f.slider->trackColor(), theme("accent3"));
}

QTEST_MAIN(TestSlider)
#include "tst_slider.moc"
