#include <QtTest>

#include <QPushButton>

#include "controls/navbar.h"

class TestNavBar : public QObject
{
    Q_OBJECT

private slots:
    void newBarHasNothingChecked();
    void addItemRefusesEmptyAndRepeatedTexts();
    void setItemsChecksTheFirstOnceForEqualLists();
    void setItemsWithAnEmptyListClearsSilently();
    void slotsCheckByPositionAndText();
    void movesFollowTheGroupIds();
    void replacedItemsContinueTheIdsBelowTheOldOnes();
    void clickingTheCheckedItemEmitsNothing();
    void removingTheCheckedItemLeavesNoneChecked();
    void itemWidthAppliesToExistingAndLaterItems();
    void longerTextWidensOnlyItsOwnItem();
    void highlightFollowsTheCheckedButton();
    void transparentBarLetsClicksThrough();
};

namespace {

using Signals = QList<QList<QVariant>>;

QPushButton *button_of(const NavBar &bar, const QString &text)
{
    const QList<QPushButton *> buttons = bar.findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

}

void TestNavBar::newBarHasNothingChecked()
{
    NavBar bar;
    QSignalSpy spy(&bar, &NavBar::current_item_changed);
    bar.set_current_index(0);
    QCOMPARE(bar.current_item(), QString());
    QCOMPARE(bar.current_index(), -1);
    QCOMPARE(spy.count(), 0);
}

void TestNavBar::addItemRefusesEmptyAndRepeatedTexts()
{
    NavBar bar;
    QSignalSpy spy(&bar, &NavBar::current_item_changed);
    bar.add_item(QStringLiteral("One"));
    bar.add_item(QString());
    bar.add_item(QStringLiteral("One"));
    bar.add_item(QStringLiteral("Two"));
    QCOMPARE(bar.findChildren<QPushButton *>().size(), 2);
    QCOMPARE(bar.current_index(), -1);
    QCOMPARE(spy.count(), 0);

    bar.set_current_index(1);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0), (QList<QVariant>{1, QStringLiteral("Two")}));
    QCOMPARE(bar.current_item(), QStringLiteral("Two"));
}

void TestNavBar::setItemsChecksTheFirstOnceForEqualLists()
{
    NavBar bar;
    QSignalSpy spy(&bar, &NavBar::current_item_changed);
    const QStringList items{QStringLiteral("Map View"), QStringLiteral("Log View")};
    bar.set_items(items);
    bar.set_items(items);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0), (QList<QVariant>{0, QStringLiteral("Map View")}));
    QCOMPARE(bar.current_item(), QStringLiteral("Map View"));
}

void TestNavBar::setItemsWithAnEmptyListClearsSilently()
{
    NavBar bar;
    bar.set_items({QStringLiteral("A"), QStringLiteral("B")});
    QSignalSpy spy(&bar, &NavBar::current_item_changed);
    bar.set_items({});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(bar.findChildren<QPushButton *>().size(), 0);
    QCOMPARE(bar.current_index(), -1);
    QCOMPARE(spy.count(), 0);
}

void TestNavBar::slotsCheckByPositionAndText()
{
    NavBar bar;
    bar.set_items({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    QSignalSpy spy(&bar, &NavBar::current_item_changed);

    bar.set_current_index(3);
    bar.set_current_index(-1);
    bar.set_current_item(QStringLiteral("D"));
    QCOMPARE(spy.count(), 0);

    bar.set_current_index(2);
    bar.set_current_item(QStringLiteral("B"));
    bar.set_current_item(QStringLiteral("B"));
    QCOMPARE(spy, (Signals{{2, QStringLiteral("C")}, {1, QStringLiteral("B")}}));
}

void TestNavBar::movesFollowTheGroupIds()
{
    NavBar bar;
    bar.add_item(QStringLiteral("A"));
    bar.add_item(QStringLiteral("B"));
    bar.add_item(QStringLiteral("C"));
    QSignalSpy spy(&bar, &NavBar::current_item_changed);

    bar.move_to_next();
    QCOMPARE(spy.count(), 0);
    bar.move_to_previous();
    QCOMPARE(bar.current_index(), -2);
    QCOMPARE(bar.current_item(), QStringLiteral("A"));

    bar.move_to_next();
    QCOMPARE(spy.count(), 1);
    bar.move_to_previous();
    QCOMPARE(bar.current_index(), -3);
    bar.move_to_previous();
    QCOMPARE(bar.current_index(), -4);
    bar.move_to_previous();
    QCOMPARE(bar.current_index(), -4);
    bar.move_to_next();
    QCOMPARE(spy, (Signals{{0, QStringLiteral("A")}, {1, QStringLiteral("B")}, {2, QStringLiteral("C")},
                           {1, QStringLiteral("B")}}));
}

void TestNavBar::replacedItemsContinueTheIdsBelowTheOldOnes()
{
    NavBar bar;
    bar.set_items({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    QCOMPARE(bar.current_index(), -2);
    QSignalSpy spy(&bar, &NavBar::current_item_changed);
    bar.set_items({QStringLiteral("D"), QStringLiteral("E")});
    QCOMPARE(bar.current_index(), -5);
    QCOMPARE(spy, (Signals{{0, QStringLiteral("D")}}));

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    bar.move_to_previous();
    QCOMPARE(bar.current_item(), QStringLiteral("E"));
    QCOMPARE(spy.last(), (QList<QVariant>{1, QStringLiteral("E")}));
}

void TestNavBar::clickingTheCheckedItemEmitsNothing()
{
    NavBar bar;
    bar.set_items({QStringLiteral("A"), QStringLiteral("B")});
    bar.resize(200, 30);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QSignalSpy spy(&bar, &NavBar::current_item_changed);

    QTest::mouseClick(button_of(bar, QStringLiteral("A")), Qt::LeftButton);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(bar.current_item(), QStringLiteral("A"));

    QTest::mouseClick(button_of(bar, QStringLiteral("B")), Qt::LeftButton);
    QCOMPARE(spy, (Signals{{1, QStringLiteral("B")}}));
}

void TestNavBar::removingTheCheckedItemLeavesNoneChecked()
{
    NavBar bar;
    bar.set_items({QStringLiteral("A"), QStringLiteral("B")});
    QSignalSpy spy(&bar, &NavBar::current_item_changed);
    bar.remove_item(QStringLiteral("A"));
    bar.remove_item(QStringLiteral("missing"));
    QCOMPARE(bar.current_index(), -1);
    QCOMPARE(bar.current_item(), QString());
    QCOMPARE(bar.findChildren<QPushButton *>().size(), 1);
    QCOMPARE(spy.count(), 0);

    bar.set_current_index(0);
    QCOMPARE(spy, (Signals{{0, QStringLiteral("B")}}));
}

void TestNavBar::itemWidthAppliesToExistingAndLaterItems()
{
    NavBar bar;
    bar.add_item(QStringLiteral("A"));
    QCOMPARE(button_of(bar, QStringLiteral("A"))->maximumWidth(), 80);
    bar.set_item_width(100);
    bar.add_item(QStringLiteral("B"));
    QCOMPARE(button_of(bar, QStringLiteral("A"))->maximumWidth(), 100);
    QCOMPARE(button_of(bar, QStringLiteral("B"))->minimumWidth(), 100);
}

// The installing page's French "Vue du journal" is wider than the items' 80 pixels.
void TestNavBar::longerTextWidensOnlyItsOwnItem()
{
    NavBar bar;
    bar.set_items({ QStringLiteral("Carte"), QStringLiteral("Vue du journal") });
    QPushButton *short_item = button_of(bar, QStringLiteral("Carte"));
    QPushButton *long_item = button_of(bar, QStringLiteral("Vue du journal"));
    const auto text_width = [](QPushButton *button) { return button->fontMetrics().horizontalAdvance(button->text()); };
    QVERIFY(text_width(long_item) > 70);
    QCOMPARE(short_item->width(), 80);
    QVERIFY2(long_item->width() > text_width(long_item), qPrintable(QString::number(long_item->width())));

    // A larger font, from the bar or a style sheet, widens the item again.
    QFont larger = bar.font();
    larger.setPixelSize(20);
    bar.setFont(larger);
    QVERIFY2(long_item->width() > text_width(long_item), qPrintable(QString::number(long_item->width())));
    QCOMPARE(short_item->width(), 80);
}

void TestNavBar::highlightFollowsTheCheckedButton()
{
    QWidget window;
    window.resize(400, 40);
    auto *bar = new NavBar(&window);
    bar->set_items({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    bar->set_current_index(2);

    const QColor highlight(0x01, 0x99, 0xff);
    QPushButton *c = button_of(*bar, QStringLiteral("C"));
    QTRY_COMPARE(bar->grab().toImage().pixelColor(c->geometry().center().x(), 2), highlight);
    QPushButton *a = button_of(*bar, QStringLiteral("A"));
    QCOMPARE(bar->grab().toImage().pixelColor(a->geometry().center().x(), 2), QColor(Qt::white));

    bar->set_margin(50);
    QTRY_COMPARE(bar->grab().toImage().pixelColor(c->geometry().center().x(), 2), highlight);
}

void TestNavBar::transparentBarLetsClicksThrough()
{
    QWidget window;
    window.resize(300, 40);
    auto *below = new QPushButton(&window);
    below->setGeometry(0, 0, 300, 40);
    auto *bar = new NavBar(&window);
    bar->setGeometry(0, 0, 300, 40);
    bar->set_items({QStringLiteral("A"), QStringLiteral("B")});
    bar->set_transparent_for_mouse_events(true);
    bar->add_item(QStringLiteral("C"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QSignalSpy clicks(below, &QPushButton::clicked);
    QSignalSpy changes(bar, &NavBar::current_item_changed);
    for (const QString &text : {QStringLiteral("B"), QStringLiteral("C")}) {
        QPushButton *item = button_of(*bar, text);
        QVERIFY(item->testAttribute(Qt::WA_TransparentForMouseEvents));
        const QPoint at = item->geometry().center();
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
    }
    QCOMPARE(clicks.count(), 2);
    QCOMPARE(changes.count(), 0);

    bar->set_current_item(QStringLiteral("C"));
    QCOMPARE(changes, (Signals{{2, QStringLiteral("C")}}));
}

QTEST_MAIN(TestNavBar)
#include "tst_navbar.moc"
