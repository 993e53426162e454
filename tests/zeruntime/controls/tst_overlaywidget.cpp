#include <QtTest>

#include "controls/overlaywidget.h"

class TestOverlayWidget : public QObject
{
    Q_OBJECT

private slots:
    void followsParentResizeAndMove();
    void reparentingFollowsTheNewParentOnly();
    void withoutParentGeometryIsNull();
};

namespace {
class ProbeOverlay : public OverlayWidget
{
public:
    using OverlayWidget::OverlayWidget;
    using OverlayWidget::overlayGeometry;
};
}

void TestOverlayWidget::followsParentResizeAndMove()
{
    QWidget window;
    auto *host = new QWidget(&window);
    host->resize(120, 40);
    auto *overlay = new OverlayWidget(host);
    QCOMPARE(overlay->geometry(), QRect(0, 0, 120, 40));

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    host->resize(200, 60);
    QCOMPARE(overlay->geometry(), QRect(0, 0, 200, 60));
    host->move(30, 10);
    QCOMPARE(overlay->geometry(), QRect(0, 0, 200, 60));
}

void TestOverlayWidget::reparentingFollowsTheNewParentOnly()
{
    QWidget window;
    auto *first = new QWidget(&window);
    auto *second = new QWidget(&window);
    first->resize(50, 50);
    second->resize(80, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    auto *overlay = new OverlayWidget(first);
    overlay->setParent(second);
    QCOMPARE(overlay->geometry(), QRect(0, 0, 80, 30));
    first->resize(300, 300);
    QCOMPARE(overlay->geometry(), QRect(0, 0, 80, 30));
    second->resize(90, 35);
    QCOMPARE(overlay->geometry(), QRect(0, 0, 90, 35));
}

void TestOverlayWidget::withoutParentGeometryIsNull()
{
    ProbeOverlay overlay;
    QVERIFY(overlay.overlayGeometry().isNull());
}

QTEST_MAIN(TestOverlayWidget)
#include "tst_overlaywidget.moc"
