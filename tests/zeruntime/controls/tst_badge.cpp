#include <QtTest>

#include "controls/badge.h"
#include "controls/style.h"

class TestBadge : public QObject
{
    Q_OBJECT

private slots:
    void newBadgeShowsPlusOneCentredOnParent();
    void iconReplacesTextUntilTextIsSetAgain();
    void relativePositionMovesTheCircle();
    void colorsFollowThemeUntilSet();
};

void TestBadge::newBadgeShowsPlusOneCentredOnParent()
{
    QWidget parent;
    parent.resize(100, 60);
    Badge badge(&parent);
    QCOMPARE(badge.text(), QStringLiteral("+1"));
    QCOMPARE(badge.font().styleName(), QStringLiteral("Bold"));
    QCOMPARE(badge.font().pointSizeF(), 10.0);
    QVERIFY(badge.testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(badge.geometry(), parent.rect());

    const QSize text = QFontMetrics(badge.font()).size(Qt::TextShowMnemonic, QStringLiteral("+1"));
    const int diameter = 10 + qMax(text.width(), text.height());
    QCOMPARE(badge.diameter(), diameter);
    QCOMPARE(badge.sizeHint(), QSize(diameter + 4, diameter + 4));

    const QImage drawn = parent.grab().toImage();
    const QColor accent = Style::instance().themeColor(QStringLiteral("accent1"));
    QCOMPARE(drawn.pixelColor(50 - diameter / 2 + 2, 30), accent);
    QVERIFY(drawn.pixelColor(50 - diameter / 2 - 3, 30) != accent);
}

void TestBadge::iconReplacesTextUntilTextIsSetAgain()
{
    Badge badge(QStringLiteral("7"));
    const int textDiameter = badge.diameter();
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::black);
    badge.setIcon(QIcon(pixmap));
    QCOMPARE(badge.text(), QStringLiteral("7"));
    QCOMPARE(badge.diameter(), 24);
    badge.setText(QStringLiteral("8"));
    QVERIFY(badge.icon().isNull());
    QCOMPARE(badge.diameter(), textDiameter);
}

void TestBadge::relativePositionMovesTheCircle()
{
    QWidget parent;
    parent.resize(100, 60);
    Badge badge(&parent);
    badge.setRelativePosition(30, -10);
    QCOMPARE(badge.relativePosition(), QPointF(30, -10));
    badge.setRelativeYPosition(5);
    QCOMPARE(badge.relativeXPosition(), 30.0);
    QCOMPARE(badge.relativeYPosition(), 5.0);

    const QImage drawn = parent.grab().toImage();
    const QColor accent = Style::instance().themeColor(QStringLiteral("accent1"));
    QVERIFY(drawn.pixelColor(50, 35) != accent);
    QCOMPARE(drawn.pixelColor(80 - badge.diameter() / 2 + 2, 35), accent);
}

void TestBadge::colorsFollowThemeUntilSet()
{
    Badge badge;
    const Style &style = Style::instance();
    QCOMPARE(badge.textColor(), style.themeColor(QStringLiteral("canvas")));
    QCOMPARE(badge.backgroundColor(), style.themeColor(QStringLiteral("accent1")));
    badge.setTextColor(Qt::black);
    QVERIFY(!badge.themeColorsEnabled());
    QCOMPARE(badge.textColor(), QColor(Qt::black));
    QCOMPARE(badge.backgroundColor(), style.themeColor(QStringLiteral("accent1")));
    badge.setThemeColorsEnabled(true);
    QCOMPARE(badge.textColor(), style.themeColor(QStringLiteral("canvas")));
}

QTEST_MAIN(TestBadge)
#include "tst_badge.moc"
