#include <QtTest>

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QLayout>
#include <QPropertyAnimation>

#include "controls/iconbutton.h"
#include "controls/sidebar.h"

class TestSideBar : public QObject
{
    Q_OBJECT

private slots:
    void firstItemStartsCurrentWithoutSignal();
    void markerSlidesToTheClickedItem();
    void setCurrentItemClicksKnownItemsOnly();
    void addingAnExistingNameReusesItsButton();
    void removedItemLeavesGroupAndIsDeletedLater();
    void hoverFloatsTheNameBesideTheButton();
    void separatorIsALineAcrossItsSpacing();
};

namespace {

QList<IconButton *> buttons_of(SideBar &bar)
{
    return bar.findChildren<IconButton *>();
}

IconButton *button_named(SideBar &bar, const QString &name)
{
    for (IconButton *button : buttons_of(bar))
        if (button->text() == name)
            return button;
    return nullptr;
}

QWidget *marker_of(SideBar &bar)
{
    for (QWidget *child : bar.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (!qobject_cast<IconButton *>(child))
            return child;
    return nullptr;
}

QLabel *tip_of()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *label = qobject_cast<QLabel *>(top))
            return label;
    return nullptr;
}

QRect marker_for(QWidget *button)
{
    const QRect g = button->geometry();
    return QRect(QPoint(1, g.top() + 8), QPoint(4, g.bottom() - 8));
}

void fill(SideBar &bar)
{
    bar.addItem(QStringLiteral("Home"), QIcon(), QStringLiteral("Go home"));
    bar.addItem(QStringLiteral("Logs"), QIcon(), QStringLiteral("Operation logs"));
    bar.addSeparator();
    bar.addItem(QStringLiteral("Help"), QIcon(), QStringLiteral("Help pages"));
}

}

void TestSideBar::firstItemStartsCurrentWithoutSignal()
{
    SideBar bar;
    QSignalSpy spy(&bar, &SideBar::triggered);
    fill(bar);
    QCOMPARE(spy.count(), 0);
    IconButton *home = button_named(bar, QStringLiteral("Home"));
    QVERIFY(home->isChecked());
    QCOMPARE(home->size(), QSize(40, 40));
    QCOMPARE(home->iconSize(), QSize(25, 25));
    QCOMPARE(home->toolTip(), QStringLiteral("Go home"));
    QCOMPARE(home->statusTip(), QStringLiteral("Go home"));
    QVERIFY(home->isRippleEnabled());
    QVERIFY(!button_named(bar, QStringLiteral("Logs"))->isChecked());

    auto *shadow = qobject_cast<QGraphicsDropShadowEffect *>(bar.graphicsEffect());
    QVERIFY(shadow);
    QCOMPARE(shadow->blurRadius(), 10.0);

    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QTRY_COMPARE(marker_of(bar)->geometry(), marker_for(home));
    QCOMPARE(marker_of(bar)->geometry(), QRect(1, 13, 4, 24));
}

void TestSideBar::markerSlidesToTheClickedItem()
{
    SideBar bar;
    fill(bar);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QSignalSpy spy(&bar, &SideBar::triggered);
    IconButton *help = button_named(bar, QStringLiteral("Help"));
    QTest::mouseClick(help, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("Help"));
    QVERIFY(help->isChecked());
    auto *animation = bar.findChild<QPropertyAnimation *>();
    QCOMPARE(animation->state(), QAbstractAnimation::Running);
    QCOMPARE(animation->duration(), 200);
    QTRY_COMPARE(marker_of(bar)->geometry(), marker_for(help));
    QVERIFY(marker_of(bar)->y() > 13 + 2 * 45);
}

void TestSideBar::setCurrentItemClicksKnownItemsOnly()
{
    SideBar bar;
    fill(bar);
    QSignalSpy spy(&bar, &SideBar::triggered);
    bar.setCurrentItem(QStringLiteral("Nowhere"));
    QCOMPARE(spy.count(), 0);
    bar.setCurrentItem(QStringLiteral("Home"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("Home"));
    QVERIFY(button_named(bar, QStringLiteral("Home"))->isChecked());
    bar.setCurrentItem(QStringLiteral("Logs"));
    QCOMPARE(spy.count(), 2);
    QVERIFY(button_named(bar, QStringLiteral("Logs"))->isChecked());
    QVERIFY(!button_named(bar, QStringLiteral("Home"))->isChecked());
}

void TestSideBar::addingAnExistingNameReusesItsButton()
{
    SideBar bar;
    fill(bar);
    IconButton *home = button_named(bar, QStringLiteral("Home"));
    bar.addItem(QStringLiteral("Home"), QIcon(), QStringLiteral("Start page"));
    QCOMPARE(buttons_of(bar).size(), 3);
    QCOMPARE(button_named(bar, QStringLiteral("Home")), home);
    QCOMPARE(home->toolTip(), QStringLiteral("Start page"));
    QCOMPARE(home->statusTip(), QStringLiteral("Start page"));

    auto *layout = bar.layout();
    QCOMPARE(layout->indexOf(home), layout->count() - 1);
    int occurrences = 0;
    for (int i = 0; i < layout->count(); ++i)
        occurrences += layout->itemAt(i)->widget() == home;
    QCOMPARE(occurrences, 1);

    QSignalSpy spy(&bar, &SideBar::triggered);
    QTest::mouseClick(home, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
}

void TestSideBar::removedItemLeavesGroupAndIsDeletedLater()
{
    SideBar bar;
    fill(bar);
    QPointer<IconButton> logs = button_named(bar, QStringLiteral("Logs"));
    bar.removeItem(QStringLiteral("Logs"));
    bar.removeItem(QStringLiteral("Logs"));
    QVERIFY(logs);
    QCOMPARE(bar.layout()->indexOf(logs), -1);
    QSignalSpy spy(&bar, &SideBar::triggered);
    bar.setCurrentItem(QStringLiteral("Logs"));
    QCOMPARE(spy.count(), 0);
    QTRY_VERIFY(!logs);
    QCOMPARE(buttons_of(bar).size(), 2);
}

void TestSideBar::hoverFloatsTheNameBesideTheButton()
{
    SideBar bar;
    fill(bar);
    bar.move(50, 60);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    IconButton *logs = button_named(bar, QStringLiteral("Logs"));

    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(logs, &enter);
    QLabel *tip = tip_of();
    QVERIFY(tip);
    QVERIFY(tip->isVisible());
    QCOMPARE(tip->text(), QStringLiteral("Logs"));
    QVERIFY(tip->windowFlags() & Qt::ToolTip);
    const QPoint corner = logs->mapToGlobal(QPoint(0, 0));
    const int width = QFontMetrics(tip->font()).tightBoundingRect(QStringLiteral("Logs")).width() + 20;
    QCOMPARE(tip->geometry(), QRect(corner.x() + 40 + 9, (2 * corner.y() + 39) / 2 - 19, width, 40));
    QCOMPARE(tip->font().pixelSize(), 15);

    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), corner + QPoint(5, 5));
    QVERIFY(QApplication::sendEvent(logs, &help));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(logs, &leave);
    QVERIFY(!tip->isVisible());
}

void TestSideBar::separatorIsALineAcrossItsSpacing()
{
    SideBar bar;
    fill(bar);
    bar.resize(50, 200);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    // The spacing sits between Logs and Help.
    const int logs_bottom = button_named(bar, QStringLiteral("Logs"))->geometry().bottom();
    const int help_top = button_named(bar, QStringLiteral("Help"))->geometry().top();
    QVERIFY(help_top - logs_bottom - 1 >= 15);
    QRect spacing;
    for (int i = 0; i < bar.layout()->count(); ++i)
        if (bar.layout()->itemAt(i)->spacerItem())
            spacing = bar.layout()->itemAt(i)->geometry();
    QCOMPARE(spacing.height(), 15);
    QVERIFY(spacing.top() > logs_bottom && spacing.bottom() < help_top);
    const int middle = spacing.top() + 15 / 2;
    const QImage image = bar.grab().toImage();
    QCOMPARE(image.pixelColor(25, middle), QColor(QStringLiteral("#0199ff")));
    QCOMPARE(image.pixelColor(25, middle - 2), QColor(Qt::white));
    QCOMPARE(image.pixelColor(25, middle + 2), QColor(Qt::white));
}

QTEST_MAIN(TestSideBar)
#include "tst_sidebar.moc"
