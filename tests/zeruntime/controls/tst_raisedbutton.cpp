#include <QtTest>

#include <QGraphicsDropShadowEffect>
#include <QStateMachine>

#include "controls/flatbuttonstatemachine.h"
#include "controls/raisedbutton.h"
#include "support/xvfbrerun.h"

class TestRaisedButton : public QObject
{
    Q_OBJECT

private slots:
    void flatOutsideTheWexoDesktop();
    void shadowDeepensWhilePressedOnTheWexoDesktop();
    void disablingStopsTheShadowMachine();
};

static QGraphicsDropShadowEffect *shadowOf(RaisedButton *button)
{
    return button->findChild<QGraphicsDropShadowEffect *>();
}

static QStateMachine *shadowMachineOf(RaisedButton *button)
{
    for (QStateMachine *machine : button->findChildren<QStateMachine *>()) {
        if (!qobject_cast<FlatButtonStateMachine *>(machine))
            return machine;
    }
    return nullptr;
}

void TestRaisedButton::flatOutsideTheWexoDesktop()
{
    if (running_under_xvfb())
        QSKIP("the offscreen case");
    RaisedButton button("Next");
    QCOMPARE(button.text(), QStringLiteral("Next"));
    QCOMPARE(button.graphicsEffect(), nullptr);
    QCOMPARE(button.fillMode(), Qt::OpaqueMode);
    QCOMPARE(button.minimumHeight(), 30);
    QCOMPARE(button.baseOpacity(), 0.3);
    QCOMPARE(button.backgroundColor(), QColor(0, 0, 0, 20));
    QVERIFY(shadowMachineOf(&button)->isRunning());
}

void TestRaisedButton::shadowDeepensWhilePressedOnTheWexoDesktop()
{
    if (!running_under_xvfb()) {
        QProcessEnvironment extra;
        extra.insert("XDG_CURRENT_DESKTOP", "wexo");
        bool passed = false;
        QString output;
        QString why;
        if (!rerun_under_xvfb(QStringLiteral("shadowDeepensWhilePressedOnTheWexoDesktop"), extra, &passed, &output, &why))
            QSKIP(qPrintable(why));
        QVERIFY2(passed, qPrintable(output));
        return;
    }

    RaisedButton button;
    auto *effect = qobject_cast<QGraphicsDropShadowEffect *>(button.graphicsEffect());
    QVERIFY(effect);
    QCOMPARE(effect->color(), QColor(0, 0, 0, 75));
    QTRY_COMPARE(effect->blurRadius(), 7.0);
    QCOMPARE(effect->offset(), QPointF(0, 2));

    button.resize(80, 30);
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_COMPARE(effect->blurRadius(), 29.0);
    QCOMPARE(effect->offset(), QPointF(0, 5));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_COMPARE(effect->blurRadius(), 7.0);

    QCOMPARE(effect->offset(), QPointF(0, 2));
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&button, &doubleClick);
    QTRY_COMPARE(effect->blurRadius(), 29.0);
}

void TestRaisedButton::disablingStopsTheShadowMachine()
{
    if (running_under_xvfb())
        QSKIP("the offscreen case");
    RaisedButton button;
    QStateMachine *machine = shadowMachineOf(&button);
    QGraphicsDropShadowEffect *effect = shadowOf(&button);
    button.setEnabled(false);
    QTRY_VERIFY(!machine->isRunning());
    QVERIFY(!effect->isEnabled());
    button.setEnabled(true);
    QTRY_VERIFY(machine->isRunning());
    QVERIFY(effect->isEnabled());
}

QTEST_MAIN(TestRaisedButton)
#include "tst_raisedbutton.moc"
