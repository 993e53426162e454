#include <QtTest>

#include <QPushButton>
#include <QState>

#include "controls/snackbar.h"
#include "controls/snackbarstatemachine.h"
#include "controls/style.h"

class TestSnackbar : public QObject
{
    Q_OBJECT

private slots:
    void messageSlidesUpStaysAndLeaves();
    void queuedMessagesFollowInTurn();
    void instantMessageOnEmptyQueueShowsAtOnce();
    void instantMessageReplacesTheShownOne();
    void instantMessageWhileLeavingComesNext();
    void clickToDismissTakesMouseOnlyWhileUp();
    void colorsFollowThemeUntilSet();
};

namespace {

struct Fixture
{
    Fixture()
    {
        window.resize(600, 400);
        beneath = new QPushButton(QStringLiteral("beneath"), &window);
        beneath->setGeometry(250, 360, 100, 30);
        snackbar = new Snackbar(&window);
        snackbar->setAutoHideDuration(150);
        machine = snackbar->findChild<SnackbarStateMachine *>();
        window.show();
    }

    bool inState(const char *name) const
    {
        for (QAbstractState *state : machine->configuration())
            if (state->objectName() == QLatin1String(name))
                return true;
        return false;
    }

    QWidget window;
    QPushButton *beneath;
    Snackbar *snackbar;
    SnackbarStateMachine *machine;
};

} // namespace

void TestSnackbar::messageSlidesUpStaysAndLeaves()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QVERIFY(f.inState("hiddenState"));
    QCOMPARE(f.machine->offset(), 1.0);
    QCOMPARE(f.snackbar->font().family(), QStringLiteral("Roboto"));
    QCOMPARE(f.snackbar->fontSize(), 10.0);

    f.snackbar->addMessage(QStringLiteral("saved"));
    QTRY_VERIFY(f.inState("visibleState"));
    QTRY_VERIFY_WITH_TIMEOUT(f.machine->offset() > 0.0 && f.machine->offset() < 1.0, 250);
    QTRY_COMPARE(f.machine->offset(), 0.0);
    QTRY_VERIFY(f.machine->timer()->isActive());
    QCOMPARE(f.machine->timer()->interval(), 150);

    QTRY_VERIFY(f.inState("hidingState"));
    QTRY_VERIFY(f.inState("hiddenState"));
    QCOMPARE(f.machine->offset(), 1.0);
    QVERIFY(f.snackbar->messages().isEmpty());
}

void TestSnackbar::queuedMessagesFollowInTurn()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    f.snackbar->addMessage(QStringLiteral("one"));
    f.snackbar->addMessage(QStringLiteral("two"));
    QTRY_COMPARE(f.machine->offset(), 0.0);
    QCOMPARE(f.snackbar->messages(), QStringList({QStringLiteral("one"), QStringLiteral("two")}));

    QTRY_COMPARE(f.snackbar->messages(), QStringList({QStringLiteral("two")}));
    QVERIFY(f.inState("visibleState"));
    QTRY_COMPARE(f.machine->offset(), 0.0);
    QTRY_VERIFY(f.snackbar->messages().isEmpty());
    QTRY_VERIFY(f.inState("hiddenState"));

    f.snackbar->dequeue();
    QVERIFY(f.snackbar->messages().isEmpty());
}

void TestSnackbar::instantMessageOnEmptyQueueShowsAtOnce()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    f.snackbar->addInstantMessage(QStringLiteral("now"));
    QTRY_VERIFY(f.inState("visibleState"));
    QCOMPARE(f.snackbar->messages(), QStringList({QStringLiteral("now")}));
    QTRY_COMPARE(f.machine->offset(), 0.0);
}

void TestSnackbar::instantMessageReplacesTheShownOne()
{
    Fixture f;
    f.snackbar->setAutoHideDuration(5000);
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    f.snackbar->addMessage(QStringLiteral("first"));
    f.snackbar->addMessage(QStringLiteral("queued"));
    QTRY_VERIFY(f.machine->timer()->isActive());

    f.snackbar->addInstantMessage(QStringLiteral("urgent"));
    QVERIFY(!f.machine->timer()->isActive());
    QCOMPARE(f.snackbar->messages(),
             QStringList({QStringLiteral("first"), QStringLiteral("urgent"), QStringLiteral("queued")}));
    QTRY_VERIFY(f.inState("hidingState"));
    QTRY_COMPARE(f.snackbar->messages(), QStringList({QStringLiteral("urgent"), QStringLiteral("queued")}));
    QTRY_VERIFY(f.inState("visibleState"));
}

void TestSnackbar::instantMessageWhileLeavingComesNext()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    f.snackbar->addMessage(QStringLiteral("leaving"));
    f.snackbar->addMessage(QStringLiteral("queued"));
    QTRY_VERIFY(f.inState("hidingState"));
    f.snackbar->addInstantMessage(QStringLiteral("urgent"));
    QVERIFY(f.inState("hidingState"));
    QCOMPARE(f.snackbar->messages(),
             QStringList({QStringLiteral("leaving"), QStringLiteral("urgent"), QStringLiteral("queued")}));
    QTRY_COMPARE(f.snackbar->messages().first(), QStringLiteral("urgent"));
    QTRY_VERIFY(f.inState("visibleState"));
}

void TestSnackbar::clickToDismissTakesMouseOnlyWhileUp()
{
    Fixture f;
    f.snackbar->setAutoHideDuration(5000);
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));

    f.snackbar->addMessage(QStringLiteral("passes through"));
    QTRY_VERIFY(f.machine->timer()->isActive());
    QCOMPARE(f.window.childAt(300, 375), f.beneath);
    f.snackbar->addInstantMessage(QStringLiteral("next"));

    f.snackbar->setClickToDismissMode(true);
    QTRY_VERIFY(f.machine->timer()->isActive());
    QCOMPARE(f.window.childAt(300, 375), f.snackbar);
    QCOMPARE(f.window.childAt(10, 10), f.snackbar);

    QTest::mouseClick(f.snackbar, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(!f.machine->timer()->isActive());
    QCOMPARE(f.window.childAt(300, 375), f.beneath);
    QTRY_VERIFY(f.inState("hiddenState"));
    QCOMPARE(f.window.childAt(300, 375), f.beneath);
}

void TestSnackbar::colorsFollowThemeUntilSet()
{
    Fixture f;
    const Style &style = Style::instance();
    QCOMPARE(f.snackbar->backgroundColor(), style.themeColor(QStringLiteral("text")));
    QCOMPARE(f.snackbar->textColor(), style.themeColor(QStringLiteral("canvas")));
    QCOMPARE(f.snackbar->backgroundOpacity(), 0.9);
    QCOMPARE(f.snackbar->boxWidth(), 300);

    f.snackbar->setTextColor(Qt::yellow);
    QVERIFY(!f.snackbar->themeColorsEnabled());
    QCOMPARE(f.snackbar->textColor(), QColor(Qt::yellow));
    QCOMPARE(f.snackbar->backgroundColor(), style.themeColor(QStringLiteral("text")));
    f.snackbar->setThemeColorsEnabled(true);
    QCOMPARE(f.snackbar->textColor(), style.themeColor(QStringLiteral("canvas")));
}

QTEST_MAIN(TestSnackbar)
#include "tst_snackbar.moc"
