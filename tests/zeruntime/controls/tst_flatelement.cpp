#include <QtTest>

#include <QGraphicsDropShadowEffect>

#include "controls/flatelement.h"

class TestFlatElement : public QObject
{
    Q_OBJECT

private slots:
    void startsAsAFixedCheckableCard();
    void leftReleaseAnnouncesTheStateBeforeTheToggle();
    void fillTellsTheState_data();
    void fillTellsTheState();
    void shadowAddsAndRemovesTheEffect();
};

namespace {

// A spot of the card that no text, icon or rounded corner covers.
QColor fill_of(FlatElement &card)
{
    QImage image(card.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    card.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image.pixelColor(195, 30);
}

QColor over_white(const QColor &color)
{
    const double a = color.alphaF();
    return QColor(qRound(color.red() * a + 255 * (1 - a)), qRound(color.green() * a + 255 * (1 - a)),
                  qRound(color.blue() * a + 255 * (1 - a)));
}

bool close_to(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) <= 2 && qAbs(a.green() - b.green()) <= 2 && qAbs(a.blue() - b.blue()) <= 2;
}

}

void TestFlatElement::startsAsAFixedCheckableCard()
{
    FlatElement card;
    QVERIFY(card.isCheckable());
    QVERIFY(!card.isChecked());
    QCOMPARE(card.minimumSize(), QSize(200, 60));
    QCOMPARE(card.maximumSize(), QSize(200, 60));
    QCOMPARE(card.focusPolicy(), Qt::NoFocus);
    QCOMPARE(card.cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(card.is_selectable());
    QVERIFY(!card.has_shadow());
}

void TestFlatElement::leftReleaseAnnouncesTheStateBeforeTheToggle()
{
    QWidget window;
    window.resize(400, 200);
    auto *card = new FlatElement(&window);
    card->move(10, 10);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy spy(card, &FlatElement::toggled);

    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(100, 30));
    QCOMPARE(spy, (QList<QList<QVariant>>{{false}, {true}}));

    spy.clear();
    QTest::mousePress(card, Qt::LeftButton, {}, QPoint(100, 30));
    QTest::mouseRelease(card, Qt::LeftButton, {}, QPoint(300, 150));
    QCOMPARE(spy, (QList<QList<QVariant>>{{true}}));
    QVERIFY(card->isChecked());

    spy.clear();
    QTest::mouseClick(card, Qt::RightButton, {}, QPoint(100, 30));
    QCOMPARE(spy.count(), 0);
}

void TestFlatElement::fillTellsTheState_data()
{
    QTest::addColumn<bool>("selectable");
    QTest::addColumn<bool>("shadow");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QColor>("fill");

    QTest::newRow("unchecked") << true << false << false << QColor(Qt::transparent);
    QTest::newRow("checked") << true << false << true << QColor(64, 158, 255, 100);
    QTest::newRow("shadow wins over checked") << true << true << true << QColor(0xf0, 0xf4, 0xff);
    QTest::newRow("not selectable") << false << false << true << QColor(0, 0, 0, 50);
}

void TestFlatElement::fillTellsTheState()
{
    QFETCH(bool, selectable);
    QFETCH(bool, shadow);
    QFETCH(bool, checked);
    QFETCH(QColor, fill);

    FlatElement card;
    card.set_selectable(selectable);
    card.setChecked(checked);
    card.set_shadow(shadow);
    card.setGraphicsEffect(nullptr);
    const QColor painted = fill_of(card);
    QVERIFY2(close_to(painted, over_white(fill)), qPrintable(painted.name()));
}

void TestFlatElement::shadowAddsAndRemovesTheEffect()
{
    FlatElement card;
    card.set_shadow(true);
    QVERIFY(card.has_shadow());
    auto *effect = qobject_cast<QGraphicsDropShadowEffect *>(card.graphicsEffect());
    QVERIFY(effect);
    QCOMPARE(effect->color(), QColor(Qt::lightGray));
    card.set_shadow(false);
    QVERIFY(!card.has_shadow());
    QVERIFY(!card.graphicsEffect());
}

QTEST_MAIN(TestFlatElement)
#include "tst_flatelement.moc"
