#include <QtTest>

#include "controls/tagbutton.h"

class TestTagButton : public QObject
{
    Q_OBJECT

private slots:
    void newTagTakesNoFocusAndFitsItsText();
    void fill_data();
    void fill();
    void longTextEndsInAnEllipsis();
};

namespace {

QImage render(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) <= 2 && qAbs(a.green() - b.green()) <= 2 && qAbs(a.blue() - b.blue()) <= 2
        && qAbs(a.alpha() - b.alpha()) <= 2;
}

}

void TestTagButton::newTagTakesNoFocusAndFitsItsText()
{
    TagButton tag;
    tag.setText(QStringLiteral("amd64"));
    QVERIFY(tag.testAttribute(Qt::WA_Hover));
    QVERIFY(tag.isFlat());
    QCOMPARE(tag.focusPolicy(), Qt::NoFocus);
    QCOMPARE(tag.cursor().shape(), Qt::PointingHandCursor);
    const QFontMetrics metrics(tag.font());
    QCOMPARE(tag.sizeHint(), QSize(metrics.horizontalAdvance(QStringLiteral("amd64")) + 10, metrics.height() + 10));
}

void TestTagButton::fill_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<QColor>("colour");
    const QColor blue(QStringLiteral("#0199ff"));
    const QColor lighter(qRound(0x01 + (255 - 0x01) * 50 / 255.0), qRound(0x99 + (255 - 0x99) * 50 / 255.0), 255);
    QTest::newRow("enabled") << true << false << blue;
    QTest::newRow("enabled, hovered") << true << true << lighter;
    QTest::newRow("disabled") << false << false << QColor(Qt::gray);
    QTest::newRow("disabled, hovered shows no shade") << false << true << QColor(Qt::gray);
}

void TestTagButton::fill()
{
    QFETCH(bool, enabled);
    QFETCH(bool, hovered);
    QFETCH(QColor, colour);
    TagButton tag;
    tag.setText(QStringLiteral("x"));
    tag.resize(80, 30);
    tag.setEnabled(enabled);
    tag.setAttribute(Qt::WA_UnderMouse, hovered);
    const QImage image = render(tag);
    QVERIFY2(near(image.pixelColor(4, 15), colour), qPrintable(image.pixelColor(4, 15).name()));
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    // The text is white on the tag.
    bool white = false;
    for (int x = 30; x < 50; ++x)
        for (int y = 5; y < 25; ++y)
            white = white || image.pixelColor(x, y) == QColor(Qt::white);
    QVERIFY(white);
}

void TestTagButton::longTextEndsInAnEllipsis()
{
    TagButton tag;
    tag.setText(QStringLiteral("a tag text that is far too long for the tag"));
    tag.resize(60, 24);
    const QString expected = tag.fontMetrics().elidedText(tag.text(), Qt::ElideRight, 58);
    QVERIFY(expected.endsWith(QChar(0x2026)));

    TagButton reference;
    reference.setText(expected);
    reference.resize(60, 24);
    QCOMPARE(render(tag), render(reference));
}

QTEST_MAIN(TestTagButton)
#include "tst_tagbutton.moc"
