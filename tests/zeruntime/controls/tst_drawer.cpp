#include <QtTest>

#include <QLayout>
#include <QPushButton>
#include <QState>
#include <QStateMachine>
#include <QVBoxLayout>

#include "controls/drawer.h"
#include "controls/drawerstatemachine.h"
#include "controls/drawerwidget.h"
#include "support/zetimerwait.h"

class TestDrawer : public QObject
{
    Q_OBJECT

private slots:
    void closedPanelSitsOutOfSightForItsWidth();
    void openAndCloseSlideThePanel();
    void overlayModeClosesOnPressOutsideOnly();
    void pressesNeverCloseWithoutOverlayOrClickToClose();
    void openWhileClosingIsIgnoredButTakesTheMouse();
    void closedDrawerLetsPressesThrough();
    void dimsOnlyWhileNotClosed();
    void firstParentResizeMakesRoomForShadow();
};

namespace {

struct Fixture
{
    Fixture()
    {
        window.resize(700, 500);
        window.setAutoFillBackground(true);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, Qt::white);
        window.setPalette(palette);
        beneath = new QPushButton(QStringLiteral("beneath"), &window);
        beneath->setGeometry(20, 20, 100, 30);
        drawer = new Drawer(&window);
        auto *layout = new QVBoxLayout;
        layout->addWidget(new QPushButton(QStringLiteral("inside")));
        drawer->setDrawerLayout(layout);
        panel = drawer->findChild<DrawerWidget *>();
        machine = drawer->findChild<DrawerStateMachine *>();
    }

    bool inState(const char *name) const
    {
        for (QAbstractState *state : machine->configuration())
            if (state->objectName() == QLatin1String(name))
                return true;
        return false;
    }

    bool showWindow()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    QWidget window;
    QPushButton *beneath;
    Drawer *drawer;
    DrawerWidget *panel;
    DrawerStateMachine *machine;
};

} // namespace

void TestDrawer::closedPanelSitsOutOfSightForItsWidth()
{
    Fixture f;
    QVERIFY(f.showWindow());
    QCOMPARE(f.drawer->drawerWidth(), 250);
    QCOMPARE(f.panel->width(), 266);
    QCOMPARE(f.panel->offset(), -298);
    QCOMPARE(f.panel->geometry(), QRect(-298, 0, 266, 500));

    f.drawer->setDrawerWidth(400);
    QCOMPARE(f.panel->width(), 416);
    QCOMPARE(f.panel->offset(), -448);
    QVERIFY(f.panel->geometry().right() < 0);

    f.drawer->openDrawer();
    QTRY_VERIFY(f.inState("openedState"));
    f.drawer->closeDrawer();
    QTRY_VERIFY(f.inState("closedState"));
    QCOMPARE(f.panel->offset(), -448);
}

void TestDrawer::openAndCloseSlideThePanel()
{
    Fixture f;
    QVERIFY(f.showWindow());
    QVERIFY(f.inState("closedState"));
    f.drawer->openDrawer();
    QVERIFY(f.inState("openingState"));
    QTRY_VERIFY_WITH_TIMEOUT(f.panel->offset() > -298 && f.panel->offset() < 0, 200);
    QTRY_VERIFY(f.inState("openedState"));
    QCOMPARE(f.panel->offset(), 0);
    QCOMPARE(f.machine->opacity(), 0.4);
    QCOMPARE(f.panel->geometry(), QRect(0, 0, 266, 500));

    f.window.resize(800, 600);
    QCOMPARE(f.panel->geometry(), QRect(0, 0, 266, 600));

    f.drawer->closeDrawer();
    QVERIFY(f.inState("closingState"));
    QTRY_VERIFY(f.inState("closedState"));
    QCOMPARE(f.panel->offset(), -298);
    QCOMPARE(f.machine->opacity(), 0.0);
}

void TestDrawer::overlayModeClosesOnPressOutsideOnly()
{
    Fixture f;
    f.drawer->setOverlayMode(true);
    QVERIFY(f.showWindow());
    f.drawer->openDrawer();
    QTRY_VERIFY(f.inState("openedState"));

    QTest::mousePress(&f.window, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseRelease(&f.window, Qt::LeftButton, {}, QPoint(100, 100));
    QVERIFY(timers_due_have_fired(20));
    QVERIFY(f.inState("openedState"));

    QTest::mousePress(&f.window, Qt::LeftButton, {}, QPoint(400, 100));
    QVERIFY(f.inState("closingState"));
    QVERIFY(f.drawer->testAttribute(Qt::WA_TransparentForMouseEvents));
    QTRY_VERIFY(f.inState("closedState"));
}

void TestDrawer::pressesNeverCloseWithoutOverlayOrClickToClose()
{
    Fixture f;
    QVERIFY(f.showWindow());
    f.drawer->openDrawer();
    QTRY_VERIFY(f.inState("openedState"));
    QTest::mousePress(&f.window, Qt::LeftButton, {}, QPoint(400, 100));
    QVERIFY(timers_due_have_fired(20));
    QVERIFY(f.inState("openedState"));

    f.drawer->setClickOutsideToClose(true);
    QTest::mousePress(&f.window, Qt::LeftButton, {}, QPoint(100, 100));
    QVERIFY(timers_due_have_fired(20));
    QVERIFY(f.inState("openedState"));
    QTest::mousePress(&f.window, Qt::LeftButton, {}, QPoint(400, 100));
    QVERIFY(f.inState("closingState"));
}

void TestDrawer::openWhileClosingIsIgnoredButTakesTheMouse()
{
    Fixture f;
    f.drawer->setOverlayMode(true);
    QVERIFY(f.showWindow());
    f.drawer->openDrawer();
    QTRY_VERIFY(f.inState("openedState"));
    f.drawer->closeDrawer();
    f.drawer->openDrawer();
    QVERIFY(f.inState("closingState"));
    QTRY_VERIFY(f.inState("closedState"));
    QCOMPARE(f.window.childAt(30, 30), f.drawer);

    QTest::mousePress(&f.window, Qt::LeftButton, {}, QPoint(30, 30));
    QVERIFY(f.drawer->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(f.window.childAt(30, 30), f.beneath);
    QVERIFY(f.inState("closedState"));
}

void TestDrawer::closedDrawerLetsPressesThrough()
{
    Fixture f;
    QVERIFY(f.showWindow());
    QCOMPARE(f.window.childAt(30, 30), f.beneath);
    f.drawer->openDrawer();
    QTRY_VERIFY(f.inState("openedState"));
    QWidget *hit = f.window.childAt(30, 30);
    QVERIFY(hit == f.drawer || f.drawer->isAncestorOf(hit));
    QCOMPARE(f.window.childAt(400, 30), nullptr);

    f.drawer->closeDrawer();
    QTRY_VERIFY(f.inState("closedState"));
    QCOMPARE(f.window.childAt(30, 30), f.beneath);
}

void TestDrawer::dimsOnlyWhileNotClosed()
{
    Fixture f;
    f.drawer->setOverlayMode(true);
    QVERIFY(f.showWindow());
    const QPoint probe(600, 400);
    QCOMPARE(f.window.grab().toImage().pixelColor(probe), QColor(Qt::white));

    f.drawer->openDrawer();
    QTRY_VERIFY(f.inState("openedState"));
    const QColor dimmed = f.window.grab().toImage().pixelColor(probe);
    QVERIFY(qAbs(dimmed.value() - 153) <= 2);

    f.drawer->closeDrawer();
    QTRY_VERIFY(f.inState("closedState"));
    QCOMPARE(f.window.grab().toImage().pixelColor(probe), QColor(Qt::white));
}

void TestDrawer::firstParentResizeMakesRoomForShadow()
{
    Fixture f;
    QLayout *panelLayout = f.panel->layout();
    QVERIFY(panelLayout->contentsMargins().right() != 16);
    QVERIFY(f.showWindow());
    QCOMPARE(panelLayout->contentsMargins(), QMargins(0, 0, 16, 0));
}

QTEST_MAIN(TestDrawer)
#include "tst_drawer.moc"
