#include <QtTest>

#include "controls/scrollbar.h"
#include "controls/scrollbarstatemachine.h"
#include "controls/style.h"

class TestScrollBar : public QObject
{
    Q_OBJECT

private slots:
    void sizeHintFollowsOrientation();
    void handleCoversPageShareOfTheBar_data();
    void handleCoversPageShareOfTheBar();
    void fadesInWhileHovered();
    void themeColorsComeBackAndGoAgain();
};

void TestScrollBar::sizeHintFollowsOrientation()
{
    ScrollBar bar;
    bar.setOrientation(Qt::Vertical);
    QCOMPARE(bar.sizeHint(), QSize(10, 1));
    bar.setOrientation(Qt::Horizontal);
    QCOMPARE(bar.sizeHint(), QSize(1, 10));
    QCOMPARE(bar.style(), &Style::instance());
    QVERIFY(bar.hasMouseTracking());
}

void TestScrollBar::handleCoversPageShareOfTheBar_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("pageStep");
    QTest::addColumn<int>("position");
    QTest::addColumn<QRect>("handle");

    // u = 200 / (maximum + page step - minimum - 1)
    QTest::newRow("top") << 0 << 100 << 10 << 0 << QRect(0, 0, 10, 18);
    QTest::newRow("middle") << 0 << 100 << 10 << 50 << QRect(0, 91, 10, 18);
    QTest::newRow("minimum not subtracted") << 20 << 120 << 10 << 20 << QRect(0, 36, 10, 18);
    QTest::newRow("nothing to scroll") << 0 << 0 << 1 << 0 << QRect(0, 0, 10, 200);
}

void TestScrollBar::handleCoversPageShareOfTheBar()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, pageStep);
    QFETCH(int, position);
    QFETCH(QRect, handle);

    ScrollBar bar;
    bar.setOrientation(Qt::Vertical);
    bar.resize(10, 200);
    bar.setRange(minimum, maximum);
    bar.setPageStep(pageStep);
    bar.setSliderPosition(position);
    QCOMPARE(bar.handleRect(), handle);
    QVERIFY(!bar.grab().isNull());
}

void TestScrollBar::fadesInWhileHovered()
{
    ScrollBar bar;
    bar.resize(10, 200);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    auto *machine = bar.findChild<ScrollBarStateMachine *>();
    QVERIFY(machine);
    QCOMPARE(machine->opacity(), 0.0);

    QElapsedTimer clock;
    clock.start();
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(&bar, &enter);
    QTRY_VERIFY_WITH_TIMEOUT(machine->opacity() > 0.0 && machine->opacity() < 1.0, 300);
    QTRY_COMPARE(machine->opacity(), 1.0);
    QVERIFY(clock.elapsed() >= 300);

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&bar, &leave);
    QTRY_COMPARE(machine->opacity(), 0.0);
}

void TestScrollBar::themeColorsComeBackAndGoAgain()
{
    QWidget parent;
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, QColor(10, 20, 30));
    parent.setPalette(palette);
    auto *bar = new ScrollBar(&parent);
    const Style &style = Style::instance();
    QCOMPARE(bar->backgroundColor(), style.themeColor(QStringLiteral("border")));
    QCOMPARE(bar->sliderColor(), style.themeColor(QStringLiteral("primary1")));
    QCOMPARE(bar->canvasColor(), parent.palette().color(bar->backgroundRole()));

    bar->setSliderColor(Qt::red);
    bar->setCanvasColor(Qt::blue);
    QVERIFY(!bar->themeColorsEnabled());
    QCOMPARE(bar->sliderColor(), QColor(Qt::red));
    QCOMPARE(bar->backgroundColor(), style.themeColor(QStringLiteral("border")));

    bar->setThemeColorsEnabled(true);
    QCOMPARE(bar->sliderColor(), style.themeColor(QStringLiteral("primary1")));
    QCOMPARE(bar->canvasColor(), parent.palette().color(bar->backgroundRole()));
    bar->setThemeColorsEnabled(false);
    QCOMPARE(bar->sliderColor(), QColor(Qt::red));
    QCOMPARE(bar->canvasColor(), QColor(Qt::blue));
}

QTEST_MAIN(TestScrollBar)
#include "tst_scrollbar.moc"
