#include <QtTest>

#include <QLayout>

#include "controls/style.h"
#include "controls/tab.h"
#include "controls/tabs.h"
#include "controls/tabsinkbar.h"

class TestTabs : public QObject
{
    Q_OBJECT

private slots:
    void firstTabBecomesCurrentSilently();
    void clickingATabMovesTheInkBar();
    void clickingTheCurrentTabSignalsAgain();
    void iconTabIsTallerAndNarrow();
    void barColorsRecolourExistingTabsOnly();
    void themeColorsBackRecolourTheTabs();
};

namespace {

struct Fixture
{
    Fixture()
    {
        tabs.resize(300, 50);
        inkBar = tabs.findChild<TabsInkBar *>();
    }

    Tab *tab(int index) const { return qobject_cast<Tab *>(tabs.layout()->itemAt(index)->widget()); }

    bool show()
    {
        tabs.show();
        return QTest::qWaitForWindowExposed(&tabs);
    }

    QRect expectedBar(int index) const
    {
        const QRect geometry = tab(index)->geometry();
        return QRect(geometry.left(), geometry.bottom() - 1, geometry.width(), 2);
    }

    Tabs tabs;
    TabsInkBar *inkBar;
};

} // namespace

void TestTabs::firstTabBecomesCurrentSilently()
{
    Fixture f;
    QCOMPARE(f.tabs.currentIndex(), -1);
    QSignalSpy changed(&f.tabs, &Tabs::currentChanged);
    f.tabs.addTab(QStringLiteral("One"));
    f.tabs.addTab(QStringLiteral("Two"));
    f.tabs.addTab(QStringLiteral("Three"));
    QCOMPARE(f.tabs.currentIndex(), 0);
    QVERIFY(changed.isEmpty());
    QVERIFY(f.tab(0)->isActive());
    QVERIFY(!f.tab(1)->isActive());
    QVERIFY(!f.tab(2)->isActive());
    QCOMPARE(f.tab(1)->minimumHeight(), 50);
    QCOMPARE(f.tab(1)->role(), ButtonRole::Primary);
    QCOMPARE(f.tab(1)->ripplePlacement(), RippleAtCenter);
    QVERIFY(f.tab(1)->isHaloEnabled());
    QCOMPARE(f.tabs.style(), &Style::instance());

    QVERIFY(f.show());
    QCOMPARE(f.inkBar->geometry(), f.tabs.rect());
    QCOMPARE(f.inkBar->barGeometry(), f.expectedBar(0));
}

void TestTabs::clickingATabMovesTheInkBar()
{
    Fixture f;
    f.tabs.addTab(QStringLiteral("One"));
    f.tabs.addTab(QStringLiteral("Two"));
    f.tabs.addTab(QStringLiteral("Three"));
    QVERIFY(f.show());
    QSignalSpy changed(&f.tabs, &Tabs::currentChanged);

    QTest::mouseClick(f.tab(2), Qt::LeftButton);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).toInt(), 2);
    QCOMPARE(f.tabs.currentIndex(), 2);
    QVERIFY(!f.tab(0)->isActive());
    QVERIFY(f.tab(2)->isActive());

    const int from = f.expectedBar(0).left();
    const int to = f.expectedBar(2).left();
    QTRY_VERIFY_WITH_TIMEOUT(f.inkBar->barGeometry().left() > from && f.inkBar->barGeometry().left() < to, 600);
    QTRY_COMPARE(f.inkBar->barGeometry(), f.expectedBar(2));

    f.tabs.resize(450, 60);
    QTRY_COMPARE(f.inkBar->barGeometry(), f.expectedBar(2));
    QCOMPARE(f.inkBar->geometry(), f.tabs.rect());
}

void TestTabs::clickingTheCurrentTabSignalsAgain()
{
    Fixture f;
    f.tabs.addTab(QStringLiteral("One"));
    f.tabs.addTab(QStringLiteral("Two"));
    QVERIFY(f.show());
    QSignalSpy changed(&f.tabs, &Tabs::currentChanged);
    QTest::mouseClick(f.tab(0), Qt::LeftButton);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).toInt(), 0);
    QVERIFY(f.tab(0)->isActive());
    QTRY_COMPARE(f.inkBar->barGeometry(), f.expectedBar(0));
}

void TestTabs::iconTabIsTallerAndNarrow()
{
    Fixture f;
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::black);
    f.tabs.addTab(QStringLiteral("Icon"), QIcon(pixmap));
    f.tabs.addTab(QStringLiteral("Plain"));
    QCOMPARE(f.tab(0)->iconSize(), QSize(22, 22));
    QCOMPARE(f.tab(0)->sizeHint(), QSize(40, 68));
    QCOMPARE(f.tab(1)->sizeHint(), static_cast<FlatButton *>(f.tab(1))->FlatButton::sizeHint());
}

void TestTabs::barColorsRecolourExistingTabsOnly()
{
    Fixture f;
    const Style &style = Style::instance();
    f.tabs.addTab(QStringLiteral("One"));
    QCOMPARE(f.tabs.inkColor(), style.themeColor(QStringLiteral("accent1")));
    QCOMPARE(f.tabs.backgroundColor(), style.themeColor(QStringLiteral("primary1")));
    QCOMPARE(f.tabs.textColor(), style.themeColor(QStringLiteral("canvas")));
    QCOMPARE(f.tab(0)->backgroundColor(), style.themeColor(QStringLiteral("primary")));

    f.tabs.setBackgroundColor(QColor(10, 20, 30));
    QVERIFY(!f.tabs.themeColorsEnabled());
    QCOMPARE(f.tab(0)->backgroundColor(), QColor(10, 20, 30));
    QCOMPARE(f.tab(0)->foregroundColor(), style.themeColor(QStringLiteral("canvas")));

    f.tabs.addTab(QStringLiteral("Two"));
    QCOMPARE(f.tab(1)->backgroundColor(), style.themeColor(QStringLiteral("primary")));
    f.tabs.setTextColor(Qt::yellow);
    QCOMPARE(f.tab(1)->backgroundColor(), QColor(10, 20, 30));
    QCOMPARE(f.tab(1)->foregroundColor(), QColor(Qt::yellow));

    f.tabs.setHaloEnabled(false);
    QVERIFY(!f.tab(0)->isHaloEnabled());
    f.tabs.setRipplePlacement(RippleOff);
    QCOMPARE(f.tab(1)->ripplePlacement(), RippleOff);
}

void TestTabs::themeColorsBackRecolourTheTabs()
{
    Fixture f;
    f.tabs.addTab(QStringLiteral("One"));
    f.tabs.setBackgroundColor(QColor(10, 20, 30));
    f.tabs.setTextColor(Qt::yellow);
    QCOMPARE(f.tab(0)->backgroundColor(), QColor(10, 20, 30));

    f.tabs.setThemeColorsEnabled(true);
    QVERIFY(f.tabs.themeColorsEnabled());
    QCOMPARE(f.tab(0)->backgroundColor(), f.tabs.backgroundColor());
    QCOMPARE(f.tab(0)->foregroundColor(), f.tabs.textColor());
    QCOMPARE(f.tabs.backgroundColor(), Style::instance().themeColor(QStringLiteral("primary1")));

    // Off again, the colours set before come back to the tabs.
    f.tabs.setThemeColorsEnabled(false);
    QCOMPARE(f.tab(0)->backgroundColor(), QColor(10, 20, 30));
    QCOMPARE(f.tab(0)->foregroundColor(), QColor(Qt::yellow));
}

QTEST_MAIN(TestTabs)
#include "tst_tabs.moc"
