#include <QtTest>

#include "controls/checkableicon.h"
#include "controls/radiobutton.h"
#include "controls/rippleoverlay.h"
#include "controls/style.h"
#include "support/zetimerwait.h"

class TestRadioButton : public QObject
{
    Q_OBJECT

private slots:
    void newButtonShowsOnlyTheEmptyRing();
    void pressesAreExclusiveAndTheCheckedOneStays();
    void centreGrowsWhileTheRingShrinks();
};

namespace {

struct Pair
{
    Pair()
    {
        window.resize(300, 100);
        first = new RadioButton(&window);
        first->setGeometry(10, 10, 100, 30);
        second = new RadioButton(&window);
        second->setGeometry(10, 50, 100, 30);
    }

    static CheckableIcon *centre(RadioButton *button) { return button->findChildren<CheckableIcon *>().value(0); }
    static CheckableIcon *ring(RadioButton *button) { return button->findChildren<CheckableIcon *>().value(1); }

    QWidget window;
    RadioButton *first = nullptr;
    RadioButton *second = nullptr;
};

} // namespace

void TestRadioButton::newButtonShowsOnlyTheEmptyRing()
{
    RadioButton button;
    QVERIFY(button.autoExclusive());
    QVERIFY(button.isCheckable());
    QCOMPARE(button.spacing(), 8);
    QCOMPARE(Pair::centre(&button)->iconSize(), 0.0);
    QCOMPARE(Pair::ring(&button)->iconSize(), 16.0);
    QCOMPARE(Pair::ring(&button)->opacity(), 1.0);
    QCOMPARE(button.checkedIcon().pixmap(128).toImage(),
             QIcon(":/zemo/resource/checkbox-indeterminate.png").pixmap(128).toImage());
    QCOMPARE(button.uncheckedIcon().pixmap(128).toImage(),
             QIcon(":/zemo/resource/checkbox-unchecked.png").pixmap(128).toImage());
}

void TestRadioButton::pressesAreExclusiveAndTheCheckedOneStays()
{
    Pair pair;
    pair.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pair.window));
    QSignalSpy pressed(pair.second, &Checkable::mousepressed);

    QTest::mouseClick(pair.first, Qt::LeftButton);
    QVERIFY(pair.first->isChecked());
    QTest::mouseClick(pair.second, Qt::LeftButton);
    QVERIFY(pair.second->isChecked());
    QVERIFY(!pair.first->isChecked());

    // The checked member of an exclusive group cannot be unchecked; the press still counts.
    QTest::mouseClick(pair.second, Qt::LeftButton);
    QVERIFY(pair.second->isChecked());
    QCOMPARE(pressed.count(), 2);
}

void TestRadioButton::centreGrowsWhileTheRingShrinks()
{
    Pair pair;
    pair.first->setChecked(true);
    QTRY_COMPARE(Pair::centre(pair.first)->iconSize(), 16.0);
    QTRY_COMPARE(Pair::ring(pair.first)->iconSize(), 0.0);
    QCOMPARE(Pair::centre(pair.first)->opacity(), 1.0);

    pair.second->setChecked(true);
    QTRY_COMPARE(Pair::centre(pair.first)->iconSize(), 0.0);
    QTRY_COMPARE(Pair::ring(pair.first)->iconSize(), 16.0);
    QCOMPARE(Pair::ring(pair.first)->opacity(), 1.0);

    // Disabled twins keep the sizes of their enabled states, once any animation has ended.
    QTRY_COMPARE(Pair::centre(pair.second)->iconSize(), 16.0);
    QTRY_COMPARE(Pair::ring(pair.second)->iconSize(), 0.0);
    pair.second->setEnabled(false);
    QVERIFY(timers_due_have_fired(300));
    QCOMPARE(Pair::centre(pair.second)->iconSize(), 16.0);
    QCOMPARE(Pair::ring(pair.second)->iconSize(), 0.0);
    QCOMPARE(Pair::centre(pair.second)->color(), Style::instance().themeColor("accent3"));
}

QTEST_MAIN(TestRadioButton)
#include "tst_radiobutton.moc"
