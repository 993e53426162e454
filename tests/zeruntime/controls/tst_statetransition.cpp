#include <QtTest>

#include <QSignalTransition>
#include <QState>
#include <QStateMachine>

#include "controls/statetransition.h"

class TestStateTransition : public QObject
{
    Q_OBJECT

private slots:
    void firesOnlyOnItsOwnKind();
};

void TestStateTransition::firesOnlyOnItsOwnKind()
{
    QStateMachine machine;
    auto *unchecked = new QState(&machine);
    auto *checked = new QState(&machine);
    auto *transition = new StateTransition(ButtonChecked);
    transition->setTargetState(checked);
    unchecked->addTransition(transition);
    machine.setInitialState(unchecked);
    machine.start();
    QCoreApplication::processEvents();
    QVERIFY(machine.configuration().contains(unchecked));

    machine.postEvent(new StateTransitionEvent(ButtonUnchecked));
    machine.postEvent(new QEvent(QEvent::User));
    machine.postEvent(new QEvent(QEvent::Type(QEvent::User + 2)));
    QCoreApplication::processEvents();
    QVERIFY(machine.configuration().contains(unchecked));

    machine.postEvent(new StateTransitionEvent(ButtonChecked));
    QCoreApplication::processEvents();
    QVERIFY(machine.configuration().contains(checked));
}

QTEST_MAIN(TestStateTransition)
#include "tst_statetransition.moc"
