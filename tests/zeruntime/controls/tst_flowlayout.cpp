#include <QtTest>

#include <QProxyStyle>
#include <QSpacerItem>
#include <QWidget>

#include "controls/flowlayout.h"

class TestFlowLayout : public QObject
{
    Q_OBJECT

private slots:
    void wrapsRowsAtTheRightEdge_data();
    void wrapsRowsAtTheRightEdge();
    void oversizedItemTakesARowOfItsOwn();
    void narrowsItemsToTheHostWidth();
    void rowsOfZeroHeightNeverWrap();
    void emptyLayoutSizes();
    void indexesOutOfRangeGiveNothing();
    void unsetSpacingComesFromTheItemsStyle();
};

namespace {

class SpacedStyle : public QProxyStyle
{
public:
    int layoutSpacing(QSizePolicy::ControlType, QSizePolicy::ControlType, Qt::Orientation orientation,
                      const QStyleOption *, const QWidget *) const override
    {
        return orientation == Qt::Horizontal ? 7 : 9;
    }
};

QWidget *add_box(QWidget *host, FlowLayout *layout, QSize size)
{
    auto *box = new QWidget(host);
    box->setFixedSize(size);
    layout->addWidget(box);
    return box;
}

}

void TestFlowLayout::wrapsRowsAtTheRightEdge_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<QPoint>>("positions");
    QTest::addColumn<int>("height");

    QTest::newRow("615: two rows of three")
        << 615 << QList<QPoint>{{0, 0}, {205, 0}, {410, 0}, {0, 65}, {205, 65}, {410, 65}} << 125;
    QTest::newRow("611: the last pixel a row of three needs")
        << 611 << QList<QPoint>{{0, 0}, {205, 0}, {410, 0}, {0, 65}, {205, 65}, {410, 65}} << 125;
    QTest::newRow("610: three rows of two")
        << 610 << QList<QPoint>{{0, 0}, {205, 0}, {0, 65}, {205, 65}, {0, 130}, {205, 130}} << 190;
}

void TestFlowLayout::wrapsRowsAtTheRightEdge()
{
    QFETCH(int, width);
    QFETCH(QList<QPoint>, positions);
    QFETCH(int, height);

    QWidget host;
    host.resize(width, 400);
    auto *layout = new FlowLayout(&host, 0, 5, 5);
    QList<QWidget *> boxes;
    for (int i = 0; i < positions.size(); ++i)
        boxes << add_box(&host, layout, QSize(200, 60));

    QCOMPARE(layout->heightForWidth(width), height);
    layout->setGeometry(QRect(0, 0, width, 400));
    for (int i = 0; i < boxes.size(); ++i)
        QCOMPARE(boxes.at(i)->geometry(), QRect(positions.at(i), QSize(200, 60)));
}

void TestFlowLayout::oversizedItemTakesARowOfItsOwn()
{
    QWidget host;
    host.resize(1000, 400);
    auto *layout = new FlowLayout(&host, 10, 5, 5);
    QWidget *first = add_box(&host, layout, QSize(100, 30));
    QWidget *wide = add_box(&host, layout, QSize(500, 40));
    QWidget *next = add_box(&host, layout, QSize(100, 30));

    layout->setGeometry(QRect(0, 0, 300, 400));
    QCOMPARE(first->pos(), QPoint(10, 10));
    QCOMPARE(wide->geometry(), QRect(10, 45, 500, 40));
    QCOMPARE(next->pos(), QPoint(10, 90));
    QCOMPARE(layout->heightForWidth(300), 10 + 30 + 5 + 40 + 5 + 30 + 10);
}

void TestFlowLayout::narrowsItemsToTheHostWidth()
{
    QWidget host;
    host.resize(150, 200);
    auto *layout = new FlowLayout(&host, 10, 5, 5);
    auto *spacer = new QSpacerItem(400, 20);
    layout->addItem(spacer);

    layout->setGeometry(QRect(0, 0, 150, 200));
    QCOMPARE(spacer->geometry(), QRect(10, 10, 130, 20));
    QCOMPARE(layout->heightForWidth(150), 40);
}

void TestFlowLayout::rowsOfZeroHeightNeverWrap()
{
    FlowLayout layout(0, 5, 5);
    auto *flat = new QSpacerItem(300, 0);
    auto *next = new QSpacerItem(300, 10);
    layout.addItem(flat);
    layout.addItem(next);

    QCOMPARE(layout.heightForWidth(200), 10);
}

void TestFlowLayout::emptyLayoutSizes()
{
    FlowLayout layout(7, 5, 5);
    QCOMPARE(layout.heightForWidth(500), 14);
    QCOMPARE(layout.minimumSize(), QSize(13, 13));
    QCOMPARE(layout.sizeHint(), QSize(13, 13));
    QCOMPARE(layout.expandingDirections(), Qt::Orientations());
    QVERIFY(layout.hasHeightForWidth());
}

void TestFlowLayout::indexesOutOfRangeGiveNothing()
{
    FlowLayout layout(0, 5, 5);
    auto *item = new QSpacerItem(10, 10);
    layout.addItem(item);

    QVERIFY(!layout.itemAt(-1));
    QVERIFY(!layout.itemAt(1));
    QVERIFY(!layout.takeAt(-1));
    QVERIFY(!layout.takeAt(1));
    QCOMPARE(layout.count(), 1);
    QCOMPARE(layout.takeAt(0), item);
    QCOMPARE(layout.count(), 0);
    delete item;
}

void TestFlowLayout::unsetSpacingComesFromTheItemsStyle()
{
    FlowLayout layout(0);
    QCOMPARE(layout.horizontalSpacing(), -1);
    QCOMPARE(layout.verticalSpacing(), -1);

    QWidget host;
    auto *parented = new FlowLayout(&host, 0);
    QCOMPARE(parented->horizontalSpacing(), host.style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, &host));

    SpacedStyle style;
    QWidget owner;
    QWidget *a = add_box(&owner, &layout, QSize(50, 20));
    QWidget *b = add_box(&owner, &layout, QSize(50, 20));
    a->setStyle(&style);
    b->setStyle(&style);
    layout.setGeometry(QRect(0, 0, 500, 100));
    QCOMPARE(b->pos(), QPoint(57, 0));
    QCOMPARE(layout.heightForWidth(100), 20 + 9 + 20);
}

QTEST_MAIN(TestFlowLayout)
#include "tst_flowlayout.moc"
