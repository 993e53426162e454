#include <QtTest>

#include <QPropertyAnimation>
#include <QElapsedTimer>

#include "controls/ripple.h"
#include "controls/style.h"
#include "controls/toggle.h"
#include "controls/togglerippleoverlay.h"
#include "controls/togglethumb.h"
#include "controls/toggletrack.h"

class TestToggle : public QObject
{
    Q_OBJECT

private slots:
    void newToggleRestsAtTheOffEnd();
    void checkingFromCodeSlidesRecoloursAndRipples_data();
    void checkingFromCodeSlidesRecoloursAndRipples();
    void clickTogglesBackAndForth();
    void disabledTogglePaintsGreyAndStartsNoRipple();
    void trackIsPaintedRoundedAndCentred_data();
    void trackIsPaintedRoundedAndCentred();
    void explicitTrackColorAtRestIsPlainUntilTheNextToggle();
    void reparentingMovesTheOverlay();
};

namespace {

QColor theme(const char *key)
{
    return Style::instance().themeColor(QLatin1String(key));
}

QColor over(const QColor &color, qreal opacity)
{
    const qreal a = color.alphaF() * opacity;
    const auto mix = [a](int top) { return qRound(top * a + 255 * (1 - a)); };
    return QColor(mix(color.red()), mix(color.green()), mix(color.blue()));
}

bool near(const QColor &actual, const QColor &expected)
{
    return qAbs(actual.red() - expected.red()) <= 3 && qAbs(actual.green() - expected.green()) <= 3
        && qAbs(actual.blue() - expected.blue()) <= 3;
}

struct Fixture
{
    explicit Fixture(Qt::Orientation orientation = Qt::Horizontal)
    {
        window.resize(300, 200);
        toggle = new Toggle(&window);
        toggle->setOrientation(orientation);
        toggle->setGeometry(QRect(QPoint(100, 50), toggle->sizeHint()));
        thumb = toggle->findChild<ToggleThumb *>();
        track = toggle->findChild<ToggleTrack *>();
        overlay = window.findChild<ToggleRippleOverlay *>();
    }

    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    QImage render() const
    {
        QImage image(toggle->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        toggle->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }

    QWidget window;
    Toggle *toggle = nullptr;
    ToggleThumb *thumb = nullptr;
    ToggleTrack *track = nullptr;
    ToggleRippleOverlay *overlay = nullptr;
};

} // namespace

void TestToggle::newToggleRestsAtTheOffEnd()
{
    Fixture f;
    QVERIFY(f.show());
    QVERIFY(f.toggle->isCheckable());
    QVERIFY(!f.toggle->isChecked());
    QCOMPARE(f.toggle->sizeHint(), QSize(64, 48));
    QCOMPARE(f.toggle->sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
    QCOMPARE(f.thumb->shift(), 0.0);
    QCOMPARE(f.thumb->offset(), 0.0);
    QCOMPARE(f.thumb->thumbColor(), theme("canvas"));
    QCOMPARE(f.track->trackColor(), theme("accent3").lighter(110));
    QCOMPARE(f.track->geometry(), QRect(0, 0, 64, 48));
    QCOMPARE(f.thumb->geometry(), QRect(8, 8, 48, 32));
    QVERIFY(f.overlay);
    QCOMPARE(f.overlay->parentWidget(), &f.window);
}

void TestToggle::checkingFromCodeSlidesRecoloursAndRipples_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("hint");
    QTest::addColumn<QRect>("thumbGeometry");
    QTest::addColumn<QRect>("restingOverlay");
    QTest::addColumn<QRect>("shiftedOverlay");
    QTest::newRow("horizontal") << int(Qt::Horizontal) << QSize(64, 48) << QRect(8, 8, 48, 32)
                                << QRect(QPoint(90, 30), QPoint(173, 117)) << QRect(QPoint(106, 30), QPoint(189, 117));
    QTest::newRow("vertical") << int(Qt::Vertical) << QSize(48, 64) << QRect(8, 8, 32, 48)
                              << QRect(QPoint(90, 30), QPoint(157, 133)) << QRect(QPoint(90, 46), QPoint(157, 149));
}

void TestToggle::checkingFromCodeSlidesRecoloursAndRipples()
{
    QFETCH(int, orientation);
    QFETCH(QSize, hint);
    QFETCH(QRect, thumbGeometry);
    QFETCH(QRect, restingOverlay);
    QFETCH(QRect, shiftedOverlay);
    Fixture f{Qt::Orientation(orientation)};
    QCOMPARE(f.toggle->sizeHint(), hint);
    QVERIFY(f.show());
    QCOMPARE(f.thumb->geometry(), thumbGeometry);
    QTRY_COMPARE(f.overlay->geometry(), restingOverlay);

    QElapsedTimer clock;
    clock.start();
    f.toggle->setChecked(true);
    QCOMPARE(f.overlay->ripples().size(), 1);
    QPointer<Ripple> ripple = f.overlay->ripples().first();
    QCOMPARE(ripple->center(), QPoint(34, 44));
    QCOMPARE(ripple->radiusAnimation()->endValue().toReal(), 26.0);
    QCOMPARE(ripple->opacityAnimation()->startValue().toReal(), 0.8);

    QTRY_COMPARE(f.thumb->offset(), 16.0);
    QVERIFY(clock.elapsed() >= 150);
    QTRY_COMPARE(f.thumb->thumbColor(), theme("primary"));
    QTRY_COMPARE(f.track->trackColor(), theme("primary").lighter(110));
    // The overlay follows the thumb and the ripple takes the track's colour as it paints.
    QTRY_COMPARE(f.overlay->geometry(), shiftedOverlay);
    // Unless a slow machine already let the ripple end.
    f.thumb->repaint();
    if (ripple)
        QCOMPARE(ripple->color(), theme("primary").lighter(110));

    f.toggle->setChecked(false);
    QTRY_COMPARE(f.thumb->offset(), 0.0);
    QTRY_COMPARE(f.track->trackColor(), theme("accent3").lighter(110));
    QTRY_COMPARE(f.thumb->thumbColor(), theme("canvas"));
}

void TestToggle::clickTogglesBackAndForth()
{
    Fixture f;
    QVERIFY(f.show());
    QSignalSpy toggled(f.toggle, &QAbstractButton::toggled);
    QTest::mouseClick(f.toggle, Qt::LeftButton, {}, QPoint(32, 24));
    QVERIFY(f.toggle->isChecked());
    QTRY_COMPARE(f.thumb->shift(), 1.0);
    QTest::mouseClick(f.toggle, Qt::LeftButton, {}, QPoint(32, 24));
    QVERIFY(!f.toggle->isChecked());
    QTRY_COMPARE(f.thumb->shift(), 0.0);
    QCOMPARE(toggled.count(), 2);
}

void TestToggle::disabledTogglePaintsGreyAndStartsNoRipple()
{
    Fixture f;
    f.toggle->setEnabled(false);
    QVERIFY(f.show());
    const QImage image = f.render();
    // The track in "disabled" at 0.6; the thumb white, then "disabled" over it.
    const QColor disabled = theme("disabled");
    QVERIFY2(near(image.pixelColor(48, 24), over(disabled, 0.6)), qPrintable(image.pixelColor(48, 24).name()));
    QVERIFY2(near(image.pixelColor(24, 24), over(disabled, 1)), qPrintable(image.pixelColor(24, 24).name()));

    f.toggle->setChecked(true);
    QTRY_COMPARE(f.thumb->offset(), 16.0);
    QVERIFY(f.overlay->ripples().isEmpty());

    // Enabled again, it needs no state change to paint in its colours.
    f.toggle->setEnabled(true);
    f.toggle->setChecked(false);
    QCOMPARE(f.overlay->ripples().size(), 1);
}

void TestToggle::trackIsPaintedRoundedAndCentred_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QPoint>("inside");
    QTest::addColumn<QPoint>("beyondEnd");
    QTest::addColumn<QPoint>("beyondSide");
    // 36 x 16 at (14, 16) when horizontal, 16 x 36 at (16, 14) when vertical.
    QTest::newRow("horizontal") << int(Qt::Horizontal) << QPoint(47, 24) << QPoint(51, 24) << QPoint(47, 14);
    QTest::newRow("vertical") << int(Qt::Vertical) << QPoint(24, 47) << QPoint(24, 51) << QPoint(14, 47);
}

void TestToggle::trackIsPaintedRoundedAndCentred()
{
    QFETCH(int, orientation);
    QFETCH(QPoint, inside);
    QFETCH(QPoint, beyondEnd);
    QFETCH(QPoint, beyondSide);
    Fixture f{Qt::Orientation(orientation)};
    f.toggle->setTrackColor(QColor(0, 0, 255));
    QVERIFY(f.show());
    const QImage image = f.render();
    QVERIFY2(near(image.pixelColor(inside), over(QColor(0, 0, 255), 0.8)), qPrintable(image.pixelColor(inside).name()));
    QCOMPARE(image.pixelColor(beyondEnd).blue() - image.pixelColor(beyondEnd).red() < 20, true);
    QCOMPARE(image.pixelColor(beyondSide).blue() - image.pixelColor(beyondSide).red() < 20, true);
}

void TestToggle::explicitTrackColorAtRestIsPlainUntilTheNextToggle()
{
    Fixture f;
    QVERIFY(f.show());
    f.toggle->setTrackColor(Qt::red);
    QVERIFY(!f.toggle->themeColorsEnabled());
    QCOMPARE(f.track->trackColor(), QColor(Qt::red));
    QCOMPARE(f.toggle->activeColor(), theme("primary"));

    f.toggle->setChecked(true);
    QTRY_COMPARE(f.thumb->shift(), 1.0);
    f.toggle->setChecked(false);
    QTRY_COMPARE(f.thumb->shift(), 0.0);
    QTRY_COMPARE(f.track->trackColor(), QColor(Qt::red).lighter(110));

    f.toggle->setThemeColorsEnabled(true);
    QCOMPARE(f.track->trackColor(), theme("accent3"));
}

void TestToggle::reparentingMovesTheOverlay()
{
    Fixture f;
    QWidget other;
    f.toggle->setParent(&other);
    QCOMPARE(f.overlay->parentWidget(), &other);
    QVERIFY(!f.window.findChild<ToggleRippleOverlay *>());

    QPointer<ToggleRippleOverlay> guard = f.overlay;
    delete f.toggle;
    QVERIFY(guard.isNull());
}

QTEST_MAIN(TestToggle)
#include "tst_toggle.moc"
