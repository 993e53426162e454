#include <QtTest>

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>

#include "controls/appbar.h"
#include "controls/style.h"

class TestAppBar : public QObject
{
    Q_OBJECT

private slots:
    void barHasShadowRowLayoutAndHeight();
    void paintsItsBackgroundColor();
};

void TestAppBar::barHasShadowRowLayoutAndHeight()
{
    AppBar bar;
    QCOMPARE(bar.sizeHint(), QSize(-1, 64));
    QVERIFY(qobject_cast<QHBoxLayout *>(bar.layout()));
    auto *shadow = qobject_cast<QGraphicsDropShadowEffect *>(bar.graphicsEffect());
    QVERIFY(shadow);
    QCOMPARE(shadow->blurRadius(), 11.0);
    QCOMPARE(shadow->color(), QColor(0, 0, 0, 50));
    QCOMPARE(shadow->offset(), QPointF(0, 3));
}

void TestAppBar::paintsItsBackgroundColor()
{
    AppBar bar;
    bar.resize(200, 64);
    const QColor primary = Style::instance().themeColor(QStringLiteral("primary1"));
    QCOMPARE(bar.backgroundColor(), primary);
    QCOMPARE(bar.foregroundColor(), primary);
    bar.setGraphicsEffect(nullptr);
    QCOMPARE(bar.grab().toImage().pixelColor(100, 32), primary);

    bar.setBackgroundColor(QColor(20, 40, 60));
    QVERIFY(!bar.themeColorsEnabled());
    QCOMPARE(bar.foregroundColor(), primary);
    QCOMPARE(bar.grab().toImage().pixelColor(100, 32), QColor(20, 40, 60));
    bar.setThemeColorsEnabled(true);
    QCOMPARE(bar.backgroundColor(), primary);
}

QTEST_MAIN(TestAppBar)
#include "tst_appbar.moc"
