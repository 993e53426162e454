#include <QtTest>

#include <QElapsedTimer>

#include "controls/checkableicon.h"
#include "controls/checkbox.h"

class TestCheckBox : public QObject
{
    Q_OBJECT

private slots:
    void firstCheckOnlyFadesTheMarkIn();
    void uncheckShrinksTheMarkAndLaterChecksGrowIt();
};

namespace {

struct Run
{
    qint64 msecs = 0;
    QList<qreal> sizes;
};

// Samples the mark until the condition holds, keeping every size seen on the way.
template<typename Done>
Run follow(CheckableIcon *mark, Done done)
{
    Run run;
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000) {
        run.sizes.push_back(mark->iconSize());
        QTest::qWait(10);
    }
    run.msecs = clock.elapsed();
    return run;
}

bool between(const QList<qreal> &values, qreal low, qreal high)
{
    for (qreal value : values)
        if (value > low && value < high)
            return true;
    return false;
}

} // namespace

void TestCheckBox::firstCheckOnlyFadesTheMarkIn()
{
    CheckBox box;
    CheckableIcon *mark = box.findChildren<CheckableIcon *>().value(0);
    CheckableIcon *ring = box.findChildren<CheckableIcon *>().value(1);
    QCOMPARE(mark->iconSize(), 16.0);
    QCOMPARE(mark->opacity(), 0.0);

    box.setChecked(true);
    const Run run = follow(mark, [&] { return mark->opacity() == 1.0 && ring->opacity() == 0.0; });
    QVERIFY(run.msecs >= 400);
    for (qreal size : run.sizes)
        QCOMPARE(size, 16.0);
}

void TestCheckBox::uncheckShrinksTheMarkAndLaterChecksGrowIt()
{
    CheckBox box;
    CheckableIcon *mark = box.findChildren<CheckableIcon *>().value(0);
    box.setChecked(true);
    QTRY_COMPARE(mark->opacity(), 1.0);

    box.setChecked(false);
    const Run shrinking = follow(mark, [&] { return mark->iconSize() == 0.0; });
    QVERIFY2(shrinking.msecs >= 1200, qPrintable(QString::number(shrinking.msecs)));
    QVERIFY(between(shrinking.sizes, 0, 16));
    QCOMPARE(mark->opacity(), 0.0);

    box.setChecked(true);
    const Run growing = follow(mark, [&] { return mark->iconSize() == 16.0; });
    QVERIFY2(growing.msecs >= 250, qPrintable(QString::number(growing.msecs)));
    QVERIFY(between(growing.sizes, 0, 16));
    QTRY_COMPARE(mark->opacity(), 1.0);
}

QTEST_MAIN(TestCheckBox)
#include "tst_checkbox.moc"
