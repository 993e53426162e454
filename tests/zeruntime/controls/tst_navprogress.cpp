#include <QtTest>

#include "controls/navprogress.h"

class TestNavProgress : public QObject
{
    Q_OBJECT

private slots:
    void startsWithFiveStepsAtTheFirst();
    void stepSettersKeepTheirBounds();
    void reachedStepsPaintInTheReachedColour_data();
    void reachedStepsPaintInTheReachedColour();
};

void TestNavProgress::startsWithFiveStepsAtTheFirst()
{
    NavProgress progress;
    QCOMPARE(progress.sizeHint(), QSize(500, 80));
    QCOMPARE(progress.minimumSizeHint(), QSize(50, 20));
    QCOMPARE(progress.getMaxStep(), 5);
    QCOMPARE(progress.getCurrentStep(), 1);
    QCOMPARE(progress.getNavStyle(), NavProgress::NavStyle_JD);
    QCOMPARE(progress.getTopInfo().size(), 5);
    QCOMPARE(progress.property("currentBackground").value<QColor>(), QColor(100, 184, 255));
}

void TestNavProgress::stepSettersKeepTheirBounds()
{
    NavProgress progress;
    for (int refused : {0, -1, 6}) {
        progress.setCurrentStep(refused);
        QCOMPARE(progress.getCurrentStep(), 1);
    }
    progress.setMaxStep(6);
    QCOMPARE(progress.getMaxStep(), 5);

    progress.setCurrentStep(4);
    progress.setMaxStep(2);
    QCOMPARE(progress.getMaxStep(), 2);
    QCOMPARE(progress.getCurrentStep(), 4);
    progress.setCurrentStep(3);
    QCOMPARE(progress.getCurrentStep(), 4);

    progress.setTopInfo({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                         QStringLiteral("e"), QStringLiteral("f")});
    progress.setMaxStep(6);
    QCOMPARE(progress.getMaxStep(), 6);
}

void TestNavProgress::reachedStepsPaintInTheReachedColour_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QPoint>("reached");
    QTest::addColumn<QPoint>("pending");

    // Circles of a 500 x 80 indicator at its second step: columns of 100 pixels, centres at
    // x = 50 + 100 i; the points lie inside a circle and beside its number or check mark.
    QTest::newRow("JD, first step") << int(NavProgress::NavStyle_JD) << QPoint(38, 24) << QPoint(434, 24);
    QTest::newRow("TB, first step") << int(NavProgress::NavStyle_TB) << QPoint(41, 40) << QPoint(441, 40);
    QTest::newRow("ZFB, current step only") << int(NavProgress::NavStyle_ZFB) << QPoint(150, 40) << QPoint(50, 40);
}

void TestNavProgress::reachedStepsPaintInTheReachedColour()
{
    QFETCH(int, style);
    QFETCH(QPoint, reached);
    QFETCH(QPoint, pending);

    NavProgress progress;
    progress.resize(500, 80);
    progress.setNavStyle(static_cast<NavProgress::NavStyle>(style));
    progress.setCurrentStep(2);
    const QImage image = progress.grab().toImage();
    QCOMPARE(image.pixelColor(reached), QColor(100, 184, 255));
    QCOMPARE(image.pixelColor(pending), QColor(100, 100, 100));
}

QTEST_MAIN(TestNavProgress)
#include "tst_navprogress.moc"
