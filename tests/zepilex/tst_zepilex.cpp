#include <QtTest>

#include <QLabel>
#include <QLayout>
#include <QStackedWidget>

#include "controls/iconbutton.h"
#include "views/help.h"
#include "zepilex.h"

namespace {

IconButton *button_with_tip(QWidget *window, const QString &tip)
{
    for (IconButton *button : window->findChildren<IconButton *>()) {
        if (button->toolTip() == tip)
            return button;
    }
    return nullptr;
}

QWidget *title_bar_of(QWidget *window)
{
    return window->layout()->itemAt(0)->widget();
}

void press(QWidget *target, const QPoint &pos, QEvent::Type type = QEvent::MouseButtonPress)
{
    QMouseEvent event(type, pos, target->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

void hover(QWidget *target, const QPoint &pos)
{
    QHoverEvent event(QEvent::HoverMove, pos, pos);
    QCoreApplication::sendEvent(target, &event);
}

} // namespace

class TestZePilex : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void isAFramelessWindowWithItsOwnTitleBar();
    void titleGoesToLabelAndWindow();
    void closeButtonCanBeHidden();
    void edgesResize_data();
    void edgesResize();
    void cursorTellsTheEdge_data();
    void cursorTellsTheEdge();
    void maximizedWindowNeitherResizesNorDrags();
    void maximizeButtonFollowsTheState();
    void titleBarDragsTheWindow();
    void faceIsAGradientWithAnOutline();
    void helpPageIsCreatedOnce();

private:
    ZePilex *window = nullptr;
};

void TestZePilex::init()
{
    window = new ZePilex;
    window->setGeometry(100, 100, 900, 600);
    // A hidden window keeps its resize event until it is shown; the border regions need it now.
    QResizeEvent resize(window->size(), QSize());
    QCoreApplication::sendEvent(window, &resize);
}

void TestZePilex::cleanup()
{
    delete window;
    window = nullptr;
}

void TestZePilex::isAFramelessWindowWithItsOwnTitleBar()
{
    QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(window->testAttribute(Qt::WA_Hover));
    QCOMPARE(window->minimumSize(), QSize(720, 530));
    QCOMPARE(window->property("useStyleWindowManager"), QVariant(false));
    QVERIFY(window->styleSheet().startsWith("*{font-family:'Roboto';font-size:13px;outline:0px;color:'#2c2c2c';}"));
    QCOMPARE(title_bar_of(window)->height(), 40);
    QVERIFY(window->view_stack());
    QCOMPARE(window->layout()->itemAt(1)->widget(), window->view_stack());
    for (const QString &tip : QStringList { "Minimize", "Maximize", "Close" }) {
        IconButton *button = button_with_tip(window, tip);
        QVERIFY2(button, qPrintable(tip));
        QCOMPARE(button->size(), QSize(30, 30));
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(!button->isHighlighted());
    }
    QCOMPARE(button_with_tip(window, "Close")->color(), QColor(255, 0, 0, 150));
}

void TestZePilex::titleGoesToLabelAndWindow()
{
    window->setWindowTitle("Wizard");
    QCOMPARE(window->windowTitle(), QString("Wizard"));
    bool found = false;
    for (QLabel *label : window->findChildren<QLabel *>())
        found = found || label->text() == "Wizard";
    QVERIFY(found);
}

void TestZePilex::closeButtonCanBeHidden()
{
    QVERIFY(window->is_close_button_visible());
    window->set_close_button_visible(false);
    QVERIFY(!window->is_close_button_visible());
    window->set_close_button_visible(true);
    QVERIFY(window->is_close_button_visible());
}

void TestZePilex::edgesResize_data()
{
    QTest::addColumn<QPoint>("pressed");
    QTest::addColumn<QList<QPoint>>("moves");
    QTest::addColumn<QRect>("geometry");

    // The window stands at (100, 100) with 900 x 600.
    QTest::newRow("left edge shrinks") << QPoint(0, 300) << QList<QPoint> { { 80, 300 } } << QRect(180, 100, 820, 600);
    // Each step works from the current geometry; a step below 720 pixels is dropped.
    QTest::newRow("left edge stops at the minimum width")
        << QPoint(0, 300) << QList<QPoint> { { 150, 300 }, { 30, 300 }, { 10, 300 } } << QRect(280, 100, 720, 600);
    QTest::newRow("right edge back to the press point") << QPoint(899, 300) << QList<QPoint> { { 950, 300 }, { 899, 300 } }
                                                         << QRect(100, 100, 900, 600);
    QTest::newRow("bottom edge") << QPoint(450, 599) << QList<QPoint> { { 450, 650 } } << QRect(100, 100, 900, 651);
    QTest::newRow("top edge") << QPoint(450, 0) << QList<QPoint> { { 450, 30 } } << QRect(100, 130, 900, 570);
    QTest::newRow("bottom-right corner") << QPoint(899, 599) << QList<QPoint> { { 920, 640 } } << QRect(100, 100, 921, 641);
    QTest::newRow("top-left corner") << QPoint(0, 0) << QList<QPoint> { { 20, 10 } } << QRect(120, 110, 880, 590);
    QTest::newRow("inside moves nothing") << QPoint(450, 300) << QList<QPoint> { { 10, 10 } } << QRect(100, 100, 900, 600);
}

void TestZePilex::edgesResize()
{
    QFETCH(QPoint, pressed);
    QFETCH(QList<QPoint>, moves);
    QFETCH(QRect, geometry);

    press(window, pressed);
    for (const QPoint &move : moves)
        hover(window, move);
    QCOMPARE(window->geometry(), geometry);

    // After the release the same moves only change the cursor.
    press(window, pressed, QEvent::MouseButtonRelease);
    for (const QPoint &move : moves)
        hover(window, move);
    QCOMPARE(window->geometry(), geometry);
}

void TestZePilex::cursorTellsTheEdge_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<int>("shape");
    QTest::newRow("left") << QPoint(0, 300) << int(Qt::SizeHorCursor);
    QTest::newRow("right") << QPoint(899, 300) << int(Qt::SizeHorCursor);
    QTest::newRow("top") << QPoint(400, 0) << int(Qt::SizeVerCursor);
    QTest::newRow("bottom") << QPoint(400, 599) << int(Qt::SizeVerCursor);
    QTest::newRow("top-left") << QPoint(0, 0) << int(Qt::SizeFDiagCursor);
    QTest::newRow("bottom-right") << QPoint(899, 599) << int(Qt::SizeFDiagCursor);
    QTest::newRow("top-right") << QPoint(899, 0) << int(Qt::SizeBDiagCursor);
    QTest::newRow("bottom-left") << QPoint(0, 599) << int(Qt::SizeBDiagCursor);
    QTest::newRow("inside") << QPoint(400, 300) << int(Qt::ArrowCursor);
}

void TestZePilex::cursorTellsTheEdge()
{
    QFETCH(QPoint, pos);
    QFETCH(int, shape);
    window->setCursor(Qt::WaitCursor);
    hover(window, pos);
    QCOMPARE(int(window->cursor().shape()), shape);
}

void TestZePilex::maximizedWindowNeitherResizesNorDrags()
{
    window->setWindowState(Qt::WindowMaximized);
    QVERIFY(window->isMaximized());
    const QRect before = window->geometry();
    window->setCursor(Qt::WaitCursor);

    hover(window, QPoint(0, 300));
    QCOMPARE(window->cursor().shape(), Qt::WaitCursor);
    press(window, QPoint(0, 300));
    hover(window, QPoint(100, 300));
    QCOMPARE(window->geometry(), before);

    QWidget *bar = title_bar_of(window);
    press(bar, QPoint(200, 10));
    QMouseEvent move(QEvent::MouseMove, QPoint(260, 40), bar->mapToGlobal(QPoint(260, 40)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &move);
    QCOMPARE(window->geometry(), before);
}

void TestZePilex::maximizeButtonFollowsTheState()
{
    IconButton *maximize = button_with_tip(window, "Maximize");
    QVERIFY(maximize);
    window->setWindowState(Qt::WindowMaximized);
    QCOMPARE(maximize->text(), QString("Restore"));
    QCOMPARE(maximize->toolTip(), QString("Restore"));
    QCOMPARE(maximize->icon().pixmap(16).toImage(), QIcon(":/zemo/resource/wm_return.svg").pixmap(16).toImage());

    // A double click on the title bar of a maximized window restores it.
    window->show();
    press(title_bar_of(window), QPoint(200, 10), QEvent::MouseButtonDblClick);
    QTRY_VERIFY(!window->isMaximized());
    QCOMPARE(maximize->text(), QString("Maximize"));
    QCOMPARE(maximize->icon().pixmap(16).toImage(), QIcon(":/zemo/resource/wm_maxisize.svg").pixmap(16).toImage());
}

void TestZePilex::titleBarDragsTheWindow()
{
    QWidget *bar = title_bar_of(window);
    press(bar, QPoint(200, 10));
    const QPoint target = bar->mapToGlobal(QPoint(200, 10)) + QPoint(30, 25);
    QMouseEvent move(QEvent::MouseMove, QPoint(230, 35), target, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &move);
    QCOMPARE(window->pos(), QPoint(130, 125));

    press(bar, QPoint(230, 35), QEvent::MouseButtonRelease);
    QMouseEvent later(QEvent::MouseMove, QPoint(0, 0), QPoint(0, 0), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &later);
    QCOMPARE(window->pos(), QPoint(130, 125));
}

void TestZePilex::faceIsAGradientWithAnOutline()
{
    window->resize(800, 600);
    const QImage face = window->grab().toImage();
    // The face runs from white at the top to light blue at the bottom; without a compositor
    // the outline runs the other way.
    const QColor top_inside = face.pixelColor(400, 2);
    const QColor bottom_inside = face.pixelColor(400, 597);
    QVERIFY2(top_inside.blue() > 250 && top_inside.red() > 240, qPrintable(top_inside.name()));
    QVERIFY2(bottom_inside.red() < 180, qPrintable(bottom_inside.name()));
    const QColor top_outline = face.pixelColor(400, 0);
    QVERIFY2(top_outline.red() < 180, qPrintable(top_outline.name()));
}

void TestZePilex::helpPageIsCreatedOnce()
{
    QStackedWidget *stack = ZePilex::instance()->view_stack();
    const int before = stack->count();
    Help::activate();
    QCOMPARE(stack->count(), before + 1);
    QVERIFY(qobject_cast<Help *>(stack->currentWidget()));
    stack->setCurrentIndex(0);
    Help::activate();
    QCOMPARE(stack->count(), before + 1);
    QVERIFY(qobject_cast<Help *>(stack->currentWidget()));
}

QTEST_MAIN(TestZePilex)
#include "tst_zepilex.moc"
