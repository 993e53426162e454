#include <QtTest>

#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

#include "controls/circularprogress.h"
#include "controls/circularprogressdelegate.h"
#include "controls/style.h"

class TestCircularProgress : public QObject
{
    Q_OBJECT

private slots:
    void sizeHintFollowsSizeAndLineWidth();
    void determinateArcSweepsCounterClockwise_data();
    void determinateArcSweepsCounterClockwise();
    void disabledShowsACross();
    void indeterminateDashRotatesEndlessly();
};

namespace {

QImage renderOf(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

void TestCircularProgress::sizeHintFollowsSizeAndLineWidth()
{
    CircularProgress progress;
    QCOMPARE(progress.sizeHint(), QSize(78, 78));
    QCOMPARE(progress.sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
    QCOMPARE(progress.sizePolicy().verticalPolicy(), QSizePolicy::MinimumExpanding);
    QCOMPARE(progress.progressMode(), Indeterminate);
    progress.setSize(50);
    QCOMPARE(progress.sizeHint(), QSize(64, 64));
    progress.setLineWidth(10);
    QCOMPARE(progress.sizeHint(), QSize(68, 68));
    QCOMPARE(progress.color(), Style::instance().themeColor("primary1"));
}

void TestCircularProgress::determinateArcSweepsCounterClockwise_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("east");
    QTest::addColumn<bool>("north");
    QTest::addColumn<bool>("west");
    QTest::addColumn<bool>("south");
    // Never set: the base value -1 gives a sweep of -3 degrees, just the cap at three o'clock.
    QTest::newRow("unset") << -1 << true << false << false << false;
    QTest::newRow("quarter") << 30 << true << true << false << false;
    QTest::newRow("three quarters") << 80 << true << true << true << true;
}

void TestCircularProgress::determinateArcSweepsCounterClockwise()
{
    QFETCH(int, value);
    QFETCH(bool, east);
    QFETCH(bool, north);
    QFETCH(bool, west);
    QFETCH(bool, south);
    CircularProgress progress;
    progress.resize(100, 100);
    progress.setColor(Qt::red);
    progress.setProgressMode(Determinate);
    if (value >= 0)
        progress.setValue(value);
    QCOMPARE(progress.value(), value);

    const QImage image = renderOf(&progress);
    // The ring of diameter 64 around (50, 50).
    const auto painted = [&image](int x, int y) { return image.pixelColor(x, y) == QColor(Qt::red); };
    QCOMPARE(painted(82, 50), east);
    QCOMPARE(painted(50, 18), north);
    QCOMPARE(painted(18, 50), west);
    QCOMPARE(painted(50, 82) || painted(50, 81), south);
    QVERIFY(!painted(50, 50));
}

void TestCircularProgress::disabledShowsACross()
{
    CircularProgress progress;
    progress.resize(101, 101);
    progress.setColor(Qt::red);
    progress.setProgressMode(Determinate);
    progress.setValue(100);
    progress.setEnabled(false);
    const QImage image = renderOf(&progress);
    const QColor border = Style::instance().themeColor("border");
    QCOMPARE(image.pixelColor(50, 50), border);
    QCOMPARE(image.pixelColor(35, 35), border);
    QCOMPARE(image.pixelColor(65, 35), border);
    // No ring, whatever the size.
    QCOMPARE(image.pixelColor(82, 50), QColor(Qt::white));
}

void TestCircularProgress::indeterminateDashRotatesEndlessly()
{
    CircularProgress progress;
    progress.resize(100, 100);
    auto *group = progress.findChild<QParallelAnimationGroup *>();
    QCOMPARE(group->state(), QAbstractAnimation::Running);
    QCOMPARE(group->loopCount(), -1);
    QCOMPARE(group->duration(), 2050);

    auto *delegate = progress.findChild<CircularProgressDelegate *>();
    QTRY_VERIFY(delegate->angle() > 30);
    QVERIFY(delegate->angle() <= 719);
    QVERIFY(delegate->dashLength() >= 0.1 && delegate->dashLength() <= 20);

    group->pause();
    delegate->setAngle(0);
    delegate->setDashLength(4);
    delegate->setDashOffset(0);
    progress.setColor(Qt::red);
    const QImage image = renderOf(&progress);
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            red += image.pixelColor(x, y) == QColor(Qt::red);
    // A dash of 32 pixels, a sixth of the ring of 200.
    QVERIFY2(red > 50 && red < 500, qPrintable(QString::number(red)));
}

QTEST_MAIN(TestCircularProgress)
#include "tst_circularprogress.moc"
