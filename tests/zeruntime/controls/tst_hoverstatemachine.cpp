#include <QtTest>

#include <QState>

#include "controls/hoverstatemachine.h"
#include "support/zetimerwait.h"

class TestHoverStateMachine : public QObject
{
    Q_OBJECT

private slots:
    void withoutSetupOpacityNeverMoves();
    void enterAndLeaveAnimateToHoverOpacity();
    void showAndHideTrigger();
    void unknownTriggerStaysAtRestUntilTransitionsAreAdded();
};

static void send(QObject *target, QEvent::Type type)
{
    QEvent event(type);
    QCoreApplication::sendEvent(target, &event);
}

void TestHoverStateMachine::withoutSetupOpacityNeverMoves()
{
    QWidget target;
    auto *machine = new HoverStateMachine(&target, HoverOnEnter, 50);
    machine->start();
    QCoreApplication::processEvents();
    send(&target, QEvent::Enter);
    QTRY_VERIFY(machine->configuration().contains(machine->hoverState()));
    QVERIFY(timers_due_have_fired(100));
    QCOMPARE(machine->overlayOpacity(), 0.0);
}

void TestHoverStateMachine::enterAndLeaveAnimateToHoverOpacity()
{
    QWidget target;
    auto *machine = new HoverStateMachine(&target, HoverOnEnter, 400);
    QCOMPARE(machine->parent(), &target);
    machine->setHoverOpacity(0.5);
    machine->start();
    QCoreApplication::processEvents();

    QElapsedTimer clock;
    clock.start();
    send(&target, QEvent::Enter);
    QTRY_VERIFY(machine->overlayOpacity() > 0.0);
    if (clock.elapsed() < 350)
        QVERIFY(machine->overlayOpacity() < 0.5);
    QTRY_COMPARE(machine->overlayOpacity(), 0.5);
    QVERIFY(clock.elapsed() >= 380);

    send(&target, QEvent::Leave);
    QTRY_COMPARE(machine->overlayOpacity(), 0.0);
}

void TestHoverStateMachine::showAndHideTrigger()
{
    QWidget target;
    auto *machine = new HoverStateMachine(&target, HoverOnShow, 30);
    machine->setupProperties();
    machine->start();
    QCoreApplication::processEvents();
    send(&target, QEvent::Enter);
    QVERIFY(timers_due_have_fired(60));
    QCOMPARE(machine->overlayOpacity(), 0.0);
    send(&target, QEvent::Show);
    QTRY_COMPARE(machine->overlayOpacity(), 0.2);
    send(&target, QEvent::Hide);
    QTRY_COMPARE(machine->overlayOpacity(), 0.0);
}

void TestHoverStateMachine::unknownTriggerStaysAtRestUntilTransitionsAreAdded()
{
    QWidget target;
    auto *machine = new HoverStateMachine(&target, 7, 30);
    machine->setupProperties();
    machine->start();
    QCoreApplication::processEvents();
    send(&target, QEvent::Enter);
    send(&target, QEvent::Show);
    QVERIFY(timers_due_have_fired(60));
    QVERIFY(machine->configuration().contains(machine->restState()));

    machine->addHoverTransition(&target, QEvent::FocusIn);
    machine->addRestTransition(&target, QEvent::FocusOut);
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(&target, &in);
    QTRY_COMPARE(machine->overlayOpacity(), 0.2);
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(&target, &out);
    QTRY_COMPARE(machine->overlayOpacity(), 0.0);
}

QTEST_MAIN(TestHoverStateMachine)
#include "tst_hoverstatemachine.moc"
