#include <QtTest>

#include <QPushButton>
#include <QStackedLayout>
#include <QState>
#include <QStateMachine>
#include <QVBoxLayout>

#include "controls/dialog.h"
#include "controls/dialogproxy.h"
#include "controls/dialogwindow.h"
#include "support/zetimerwait.h"

class TestDialog : public QObject
{
    Q_OBJECT

private slots:
    void startsHiddenAndLetsMouseThrough();
    void showFadesInThenSwallowsMouse();
    void hideDuringShowGoesBackWithoutTurningOpaque();
    void repeatedShowAndHideAreIgnoredButShowRaises();
    void followsParentAndStaysCentred();
};

namespace {

struct Fixture
{
    Fixture()
    {
        window.resize(800, 600);
        beneath = new QPushButton(QStringLiteral("beneath"), &window);
        beneath->setGeometry(350, 250, 100, 40);
        dialog = new Dialog(&window);
        auto *content = new QVBoxLayout;
        content->addWidget(new QPushButton(QStringLiteral("inside")));
        dialog->setContentLayout(content);
        proxy = dialog->findChild<DialogProxy *>();
        panel = dialog->findChild<DialogWindow *>();
        machine = dialog->findChild<QStateMachine *>();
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
    Dialog *dialog;
    DialogProxy *proxy;
    DialogWindow *panel;
    QStateMachine *machine;
};

} // namespace

void TestDialog::startsHiddenAndLetsMouseThrough()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QVERIFY(f.proxy && f.panel && f.machine);
    QTRY_COMPARE(f.proxy->paintMode(), DialogProxy::Transparent);
    QVERIFY(f.inState("hiddenState"));
    QCOMPARE(f.proxy->opacity(), 0.0);
    QCOMPARE(f.panel->offset(), 200);
    QCOMPARE(f.dialog->geometry(), f.window.rect());
    QVERIFY(f.dialog->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(f.window.childAt(370, 260), f.beneath);
    QVERIFY(f.proxy->isVisible());
    QVERIFY(!f.panel->isVisible());
}

void TestDialog::showFadesInThenSwallowsMouse()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QElapsedTimer clock;
    clock.start();
    f.dialog->showDialog();
    QTRY_VERIFY_WITH_TIMEOUT(f.proxy->opacity() > 0.0 && f.proxy->opacity() < 1.0, 250);
    QCOMPARE(f.proxy->paintMode(), DialogProxy::SemiTransparent);
    QVERIFY(f.panel->offset() < 200);
    QVERIFY(f.dialog->testAttribute(Qt::WA_TransparentForMouseEvents));

    QTRY_COMPARE(f.proxy->paintMode(), DialogProxy::Opaque);
    QVERIFY(clock.elapsed() >= 250);
    QVERIFY(f.inState("visibleState"));
    QCOMPARE(f.proxy->opacity(), 1.0);
    QCOMPARE(f.panel->offset(), 0);
    QVERIFY(f.panel->isVisible());
    QVERIFY(!f.dialog->testAttribute(Qt::WA_TransparentForMouseEvents));
    QWidget *hit = f.window.childAt(370, 260);
    QVERIFY(hit != f.beneath);
    QVERIFY(hit == f.dialog || f.dialog->isAncestorOf(hit));

    f.dialog->hideDialog();
    QVERIFY(f.dialog->testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(f.proxy->isVisible());
    QTRY_COMPARE(f.proxy->paintMode(), DialogProxy::Transparent);
    QCOMPARE(f.panel->offset(), 200);
    QCOMPARE(f.window.childAt(370, 260), f.beneath);
}

void TestDialog::hideDuringShowGoesBackWithoutTurningOpaque()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    f.dialog->showDialog();
    QTRY_VERIFY_WITH_TIMEOUT(f.proxy->opacity() > 0.0 && f.proxy->opacity() < 0.9, 250);
    const qreal reached = f.proxy->opacity();
    f.dialog->hideDialog();
    QTRY_VERIFY(f.inState("hiddenState"));
    QTRY_VERIFY(f.proxy->opacity() < reached);
    QElapsedTimer clock;
    clock.start();
    while (f.proxy->paintMode() != DialogProxy::Transparent && clock.elapsed() < 3000) {
        QVERIFY(f.proxy->paintMode() != DialogProxy::Opaque);
        QTest::qWait(5);
    }
    QCOMPARE(f.proxy->paintMode(), DialogProxy::Transparent);
    QVERIFY(f.dialog->testAttribute(Qt::WA_TransparentForMouseEvents));
}

void TestDialog::repeatedShowAndHideAreIgnoredButShowRaises()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    f.dialog->hideDialog();
    QVERIFY(timers_due_have_fired(50));
    QVERIFY(f.inState("hiddenState"));
    QTRY_COMPARE(f.proxy->paintMode(), DialogProxy::Transparent);

    f.dialog->showDialog();
    QTRY_COMPARE(f.proxy->paintMode(), DialogProxy::Opaque);
    auto *later = new QWidget(&f.window);
    later->show();
    QCOMPARE(f.window.children().last(), later);
    f.dialog->showDialog();
    QCOMPARE(f.window.children().last(), f.dialog);
    QVERIFY(timers_due_have_fired(50));
    QVERIFY(f.inState("visibleState"));
    QCOMPARE(f.proxy->paintMode(), DialogProxy::Opaque);
}

void TestDialog::followsParentAndStaysCentred()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    f.dialog->showDialog();
    QTRY_COMPARE(f.proxy->paintMode(), DialogProxy::Opaque);
    f.window.resize(1000, 700);
    QCOMPARE(f.dialog->geometry(), QRect(0, 0, 1000, 700));
    QTRY_VERIFY(qAbs(f.panel->parentWidget()->geometry().center().x() - 500) <= 1);
    const QMargins margins = f.dialog->layout()->contentsMargins();
    const int middle = (700 - margins.top() - margins.bottom()) / 2 + margins.top();
    QVERIFY(qAbs(f.panel->parentWidget()->geometry().center().y() - middle) <= 1);
    QVERIFY(f.panel->width() >= 400);
}

QTEST_MAIN(TestDialog)
#include "tst_dialog.moc"
