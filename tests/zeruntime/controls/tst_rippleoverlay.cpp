#include <QtTest>

#include <QPropertyAnimation>

#include "controls/ripple.h"
#include "controls/rippleoverlay.h"

class TestRippleOverlay : public QObject
{
    Q_OBJECT

private slots:
    void rippleDefaults();
    void ripplesRunInOrderAndLeaveWhenDone();
    void removingAStrangerChangesNothing();
    void sameColorDoesNotRepaint();
    void overlayDestructionStopsItsRipples();
    void clipPathCutsRipples();
};

namespace {
// Counts its own paint events, so a test can tell whether something asked for a repaint.
class CountingOverlay : public RippleOverlay
{
public:
    using RippleOverlay::RippleOverlay;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ++paints;
        RippleOverlay::paintEvent(event);
    }
};
}

void TestRippleOverlay::rippleDefaults()
{
    Ripple ripple(QPoint(3, 4));
    QCOMPARE(ripple.center(), QPoint(3, 4));
    QCOMPARE(ripple.radius(), 0.0);
    QCOMPARE(ripple.opacity(), 0.0);
    QCOMPARE(ripple.color(), QColor(Qt::black));
    QCOMPARE(ripple.brush().style(), Qt::SolidPattern);
    QCOMPARE(ripple.radiusAnimation()->endValue().toReal(), 300.0);
    QCOMPARE(ripple.opacityAnimation()->startValue().toReal(), 0.5);
    QCOMPARE(ripple.duration(), 800);
}

void TestRippleOverlay::ripplesRunInOrderAndLeaveWhenDone()
{
    QWidget host;
    host.resize(100, 100);
    RippleOverlay overlay(&host);
    overlay.addRippleAt(QPoint(10, 10), 40);
    auto *second = new Ripple(QPoint(20, 20));
    second->setDuration(200);
    overlay.addRipple(second);

    const QList<Ripple *> ripples = overlay.ripples();
    QCOMPARE(ripples.size(), 2);
    QCOMPARE(ripples.at(1), second);
    QCOMPARE(second->overlay(), &overlay);
    QCOMPARE(ripples.at(0)->radiusAnimation()->endValue().toReal(), 40.0);
    QCOMPARE(ripples.at(0)->state(), QAbstractAnimation::Running);

    QPointer<Ripple> first = ripples.at(0);
    QPointer<Ripple> short_lived = second;
    QTRY_COMPARE(overlay.ripples(), QList<Ripple *>{first.data()});
    QTRY_VERIFY(short_lived.isNull());
    QTRY_VERIFY_WITH_TIMEOUT(first.isNull(), 3000);
    QVERIFY(overlay.ripples().isEmpty());
}

void TestRippleOverlay::removingAStrangerChangesNothing()
{
    RippleOverlay overlay;
    overlay.addRippleAt(QPoint(1, 1), 10);
    QPointer<Ripple> stranger = new Ripple(QPoint());
    overlay.removeRipple(stranger);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!stranger.isNull());
    QCOMPARE(overlay.ripples().size(), 1);
    delete stranger;
}

void TestRippleOverlay::sameColorDoesNotRepaint()
{
    CountingOverlay overlay;
    overlay.resize(50, 50);
    overlay.show();
    QVERIFY(QTest::qWaitForWindowExposed(&overlay));
    auto *ripple = new Ripple(QPoint(5, 5));
    ripple->setOverlay(&overlay);
    QCoreApplication::processEvents();

    overlay.paints = 0;
    ripple->setColor(ripple->color());
    QCoreApplication::processEvents();
    QCOMPARE(overlay.paints, 0);

    ripple->setColor(Qt::red);
    QTRY_VERIFY(overlay.paints > 0);
    delete ripple;
}

void TestRippleOverlay::overlayDestructionStopsItsRipples()
{
    auto *overlay = new RippleOverlay;
    overlay->addRippleAt(QPoint(1, 1), 10);
    QPointer<Ripple> ripple = overlay->ripples().first();
    delete overlay;
    QVERIFY(!ripple.isNull());
    QCOMPARE(ripple->state(), QAbstractAnimation::Stopped);
    QCOMPARE(ripple->overlay(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(ripple.isNull());
}

void TestRippleOverlay::clipPathCutsRipples()
{
    QWidget host;
    host.resize(40, 40);
    RippleOverlay overlay(&host);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(0, 0, 40, 40), 15, 15);
    overlay.setClipPath(rounded);
    overlay.setClipping(true);

    auto *ripple = new Ripple(QPoint(0, 0));
    ripple->setColor(Qt::red);
    overlay.addRipple(ripple);
    ripple->pause();
    ripple->setRadius(60);
    ripple->setOpacity(1);

    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    overlay.render(&image);
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(image.pixel(20, 20), QColor(Qt::red).rgba());

    overlay.setClipping(false);
    image.fill(Qt::transparent);
    overlay.render(&image);
    QCOMPARE(image.pixel(0, 0), QColor(Qt::red).rgba());
}

QTEST_MAIN(TestRippleOverlay)
#include "tst_rippleoverlay.moc"
