#include <QtTest>

#include <QPropertyAnimation>

#include "controls/progress.h"
#include "controls/progressdelegate.h"
#include "controls/style.h"

class TestProgress : public QObject
{
    Q_OBJECT

private slots:
    void setProgressPicksTheMode_data();
    void setProgressPicksTheMode();
    void fillByModeAndState_data();
    void fillByModeAndState();
    void slidingOffsetRunsEndlessly();
    void colorPropertiesSwitchTheThemeOff();
};

namespace {

QColor theme(const char *key)
{
    return Style::instance().themeColor(QLatin1String(key));
}

QColor over(const QColor &color, const QColor &background)
{
    const qreal a = color.alphaF();
    const auto mix = [a](int top, int bottom) { return qRound(top * a + bottom * (1 - a)); };
    return QColor(mix(color.red(), background.red()), mix(color.green(), background.green()),
                  mix(color.blue(), background.blue()));
}

bool near(const QColor &actual, const QColor &expected)
{
    return qAbs(actual.red() - expected.red()) <= 2 && qAbs(actual.green() - expected.green()) <= 2
        && qAbs(actual.blue() - expected.blue()) <= 2;
}

} // namespace

void TestProgress::setProgressPicksTheMode_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("stored");
    QTest::newRow("inside") << 30 << int(Determinate) << 30;
    QTest::newRow("minimum") << 10 << int(Determinate) << 10;
    QTest::newRow("maximum") << 90 << int(Determinate) << 90;
    QTest::newRow("below") << 9 << int(Indeterminate) << 50;
    QTest::newRow("above") << 91 << int(Indeterminate) << 50;
}

void TestProgress::setProgressPicksTheMode()
{
    QFETCH(int, value);
    QFETCH(int, mode);
    QFETCH(int, stored);
    Progress progress;
    QCOMPARE(progress.progressMode(), Indeterminate);
    progress.setRange(10, 90);
    progress.setProgress(50);
    QCOMPARE(progress.progressMode(), Determinate);

    progress.setProgress(value);
    QCOMPARE(int(progress.progressMode()), mode);
    QCOMPARE(progress.value(), stored);

    // Back inside the range, the fill shows the value again.
    progress.setProgress(70);
    QCOMPARE(progress.progressMode(), Determinate);
    QCOMPARE(progress.value(), 70);
}

void TestProgress::fillByModeAndState_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<qreal>("offset");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("fillFrom");
    QTest::addColumn<int>("fillTo");
    QTest::newRow("determinate quarter") << int(Determinate) << 0 << 100 << 25 << 0.0 << true << 0 << 50;
    QTest::newRow("determinate offset range") << int(Determinate) << 100 << 200 << 150 << 0.0 << true << 0 << 100;
    QTest::newRow("determinate full") << int(Determinate) << 0 << 100 << 100 << 0.0 << true << 0 << 200;
    QTest::newRow("determinate empty range") << int(Determinate) << 5 << 5 << 5 << 0.0 << true << 0 << 0;
    QTest::newRow("indeterminate start") << int(Indeterminate) << 0 << 100 << 25 << 0.0 << true << 0 << 0;
    QTest::newRow("indeterminate slid") << int(Indeterminate) << 0 << 100 << 25 << 0.75 << true << 100 << 200;
    QTest::newRow("disabled") << int(Determinate) << 0 << 100 << 100 << 0.0 << false << 0 << 0;
}

void TestProgress::fillByModeAndState()
{
    QFETCH(int, mode);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(qreal, offset);
    QFETCH(bool, enabled);
    QFETCH(int, fillFrom);
    QFETCH(int, fillTo);
    Progress progress;
    progress.resize(200, 20);
    progress.setRange(minimum, maximum);
    progress.setValue(value);
    progress.setProgressMode(ProgressMode(mode));
    progress.setEnabled(enabled);
    progress.findChild<QPropertyAnimation *>()->pause();
    progress.findChild<ProgressDelegate *>()->setOffset(offset);

    QImage image(progress.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    progress.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const QColor track = enabled ? theme("border") : over(theme("disabled"), Qt::white);
    for (int x = 5; x < 195; x += 10) {
        const QColor expected = x >= fillFrom && x < fillTo ? theme("primary1") : track;
        QVERIFY2(near(image.pixelColor(x, 10), expected), qPrintable(QString("%1: %2").arg(x).arg(image.pixelColor(x, 10).name())));
    }
    // Six pixels high, centred: rows 7 to 12.
    QCOMPARE(image.pixelColor(100, 5), QColor(Qt::white));
    QCOMPARE(image.pixelColor(100, 14), QColor(Qt::white));
    QVERIFY(image.pixelColor(100, 8) != QColor(Qt::white));
}

void TestProgress::slidingOffsetRunsEndlessly()
{
    Progress progress;
    auto *animation = progress.findChild<QPropertyAnimation *>();
    QCOMPARE(animation->state(), QAbstractAnimation::Running);
    QCOMPARE(animation->loopCount(), -1);
    QCOMPARE(animation->duration(), 1000);
    ProgressDelegate *delegate = progress.findChild<ProgressDelegate *>();
    QTRY_VERIFY(animation->currentLoop() >= 1);
    QVERIFY(delegate->offset() >= 0 && delegate->offset() <= 1);

    // A determinate bar keeps the animation running.
    progress.setProgress(10);
    QCOMPARE(animation->state(), QAbstractAnimation::Running);
}

void TestProgress::colorPropertiesSwitchTheThemeOff()
{
    Progress progress;
    QCOMPARE(progress.progressColor(), theme("primary1"));
    QCOMPARE(progress.backgroundColor(), theme("border"));
    QVERIFY(progress.setProperty("backgroundColor", QColor(Qt::red)));
    QCOMPARE(progress.backgroundColor(), QColor(Qt::red));
    QCOMPARE(progress.progressColor(), theme("primary1"));
    QVERIFY(!progress.themeColorsEnabled());
    progress.setThemeColorsEnabled(true);
    QCOMPARE(progress.backgroundColor(), theme("border"));
}

QTEST_MAIN(TestProgress)
#include "tst_progress.moc"
