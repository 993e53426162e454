#include <QtTest>

#include <QGraphicsDropShadowEffect>
#include <QPainterPath>

#include "controls/floatingactionbutton.h"
#include "controls/rippleoverlay.h"

class TestFloatingActionButton : public QObject
{
    Q_OBJECT

private slots:
    void sitsInItsCornerAndFollowsTheParent();
    void corners_data();
    void corners();
    void miniModeShrinksShadowAndRipples();
    void paintsAPrimaryDiscWithAWhiteIcon();
};

static QIcon solidIcon()
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::black);
    return QIcon(pixmap);
}

void TestFloatingActionButton::sitsInItsCornerAndFollowsTheParent()
{
    QWidget parent;
    parent.resize(400, 300);
    auto *button = new FloatingActionButton(solidIcon(), &parent);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QCOMPARE(button->geometry(), QRect(310, 208, 56, 56));
    QCOMPARE(button->role(), ButtonRole::Primary);
    QCOMPARE(button->sizeHint(), QSize(56, 56));

    parent.resize(500, 320);
    QCOMPARE(button->geometry(), QRect(500 - 56 - 34, 320 - 56 - 36, 56, 56));
    button->setCornerOffset(10, 20);
    QCOMPARE(button->cornerOffset(), QSize(10, 20));
    QCOMPARE(button->geometry(), QRect(500 - 56 - 10, 320 - 56 - 20, 56, 56));

    QWidget other;
    other.resize(200, 200);
    button->setParent(&other);
    QCOMPARE(button->geometry(), QRect(200 - 56 - 10, 200 - 56 - 20, 56, 56));
    parent.resize(600, 600);
    QCOMPARE(button->geometry(), QRect(200 - 56 - 10, 200 - 56 - 20, 56, 56));
}

void TestFloatingActionButton::corners_data()
{
    QTest::addColumn<int>("corner");
    QTest::addColumn<QPoint>("topLeft");
    QTest::newRow("top left") << int(Qt::TopLeftCorner) << QPoint(34, 36);
    QTest::newRow("top right") << int(Qt::TopRightCorner) << QPoint(310, 36);
    QTest::newRow("bottom left") << int(Qt::BottomLeftCorner) << QPoint(34, 208);
    QTest::newRow("bottom right") << int(Qt::BottomRightCorner) << QPoint(310, 208);
}

void TestFloatingActionButton::corners()
{
    QFETCH(int, corner);
    QFETCH(QPoint, topLeft);
    QWidget parent;
    parent.resize(400, 300);
    auto *button = new FloatingActionButton(solidIcon(), &parent);
    button->setCorner(Qt::Corner(corner));
    QCOMPARE(button->corner(), Qt::Corner(corner));
    QCOMPARE(button->geometry(), QRect(topLeft, QSize(56, 56)));
}

void TestFloatingActionButton::miniModeShrinksShadowAndRipples()
{
    QWidget parent;
    parent.resize(400, 300);
    auto *button = new FloatingActionButton(solidIcon(), &parent);
    QCOMPARE(button->fixedRippleRadius(), 50.0);
    QVERIFY(button->isFixedRippleRadiusEnabled());
    auto *effect = button->findChild<QGraphicsDropShadowEffect *>();
    QCOMPARE(effect->color(), QColor(0, 0, 0, 105));

    button->setMiniMode(true);
    QVERIFY(button->isMiniMode());
    QCOMPARE(button->geometry(), QRect(326, 224, 40, 40));
    QCOMPARE(button->sizeHint(), QSize(40, 40));
    QCOMPARE(button->fixedRippleRadius(), 30.0);
    QCOMPARE(effect->color(), QColor(0, 0, 0, 80));
    QPainterPath disc;
    disc.addEllipse(0, 0, 40, 40);
    QCOMPARE(button->findChild<RippleOverlay *>()->clipPath(), disc);

    button->setMiniMode(false);
    QCOMPARE(button->geometry(), QRect(310, 208, 56, 56));
    QCOMPARE(button->fixedRippleRadius(), 50.0);
}

void TestFloatingActionButton::paintsAPrimaryDiscWithAWhiteIcon()
{
    QWidget parent;
    parent.resize(400, 300);
    auto *button = new FloatingActionButton(solidIcon(), &parent);
    QImage image(button->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    button->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    QCOMPARE(image.pixelColor(27, 27), QColor(Qt::white));
    QCOMPARE(image.pixelColor(27, 4), QColor("#0199ff"));
    QCOMPARE(image.pixelColor(1, 1).alpha(), 0);
}

QTEST_MAIN(TestFloatingActionButton)
#include "tst_floatingactionbutton.moc"
