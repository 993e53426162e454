#include <QtTest>

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "controls/framedtextattribute.h"
#include "controls/syntaxstyle.h"

namespace {
const QChar object_mark = QChar::ObjectReplacementCharacter;

QTextCursor selectionIn(QTextDocument &document, int anchor, int position)
{
    QTextCursor cursor(&document);
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    return cursor;
}
}

class TestFramedTextAttribute : public QObject
{
    Q_OBJECT

private slots:
    void frameGoesInFrontOfTheSelection_data();
    void frameGoesInFrontOfTheSelection();
    void framedTextKeepsItsPlace();
    void frameIsDrawnAboveTheObjectsPlace();
    void clearRemovesEveryFrame_data();
    void clearRemovesEveryFrame();
};

void TestFramedTextAttribute::frameGoesInFrontOfTheSelection_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");

    QTest::newRow("left to right") << 2 << 5;
    QTest::newRow("right to left") << 5 << 2;
}

void TestFramedTextAttribute::frameGoesInFrontOfTheSelection()
{
    QFETCH(int, anchor);
    QFETCH(int, position);

    QTextDocument document(QStringLiteral("x abc y"));
    FramedTextAttribute attribute;
    attribute.frame(selectionIn(document, anchor, position));
    QCOMPARE(document.toPlainText(), QStringLiteral("x ") + object_mark + QStringLiteral("abc y"));

    QTextCursor object(&document);
    object.setPosition(3);
    const QTextCharFormat format = object.charFormat();
    QCOMPARE(format.objectType(), FramedTextAttribute::type);
    QCOMPARE(FramedTextAttribute::type, 101);
    QCOMPARE(format.property(1).toString(), QStringLiteral("abc"));
}

void TestFramedTextAttribute::framedTextKeepsItsPlace()
{
    QTextDocument document(QStringLiteral("x abc y"));
    FramedTextAttribute attribute;
    document.documentLayout()->registerHandler(FramedTextAttribute::type, &attribute);
    document.setTextWidth(400);
    const qreal before = document.firstBlock().layout()->lineAt(0).cursorToX(2);

    attribute.frame(selectionIn(document, 2, 5));
    document.documentLayout()->documentSize();
    QTextLine line = document.firstBlock().layout()->lineAt(0);
    QCOMPARE(line.cursorToX(3), before);
    QCOMPARE(attribute.intrinsicSize(&document, 2, QTextFormat()), QSizeF(0, 0));
}

void TestFramedTextAttribute::frameIsDrawnAboveTheObjectsPlace()
{
    SyntaxStyle style;
    QVERIFY(style.load(QStringLiteral("<style-scheme><style name=\"Occurrences\" background=\"#ff0000\"/></style-scheme>")));
    FramedTextAttribute attribute;
    attribute.setSyntaxStyle(&style);
    QCOMPARE(attribute.syntaxStyle(), &style);

    QTextCharFormat format;
    format.setFontPointSize(14);
    format.setProperty(1, QStringLiteral("framed words"));
    const QRect bounds = QFontMetrics(format.font()).boundingRect(QStringLiteral("framed words"));
    QVERIFY(bounds.width() > 20 && bounds.height() > 8);

    QImage image(300, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        attribute.drawObject(&painter, QRectF(100, 60, 0, 0), nullptr, 0, format);
    }
    // The frame spans the text's bounding size and reaches up from the layout's place, 4 pixels
    // below its top; antialiasing may spread the outline by a pixel to either side.
    const QRect expected(100, 60 - bounds.height() + 4, bounds.width(), bounds.height());
    QRect drawn;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel != QColor(Qt::white)) {
                QVERIFY2(pixel.red() == 255 && pixel.green() == pixel.blue(), "the outline is drawn in the Occurrences colour");
                drawn |= QRect(x, y, 1, 1);
            }
        }
    }
    QVERIFY2(qAbs(drawn.left() - expected.left()) <= 1 && qAbs(drawn.top() - expected.top()) <= 1
                 && qAbs(drawn.right() - expected.right() - 1) <= 1 && qAbs(drawn.bottom() - expected.bottom() - 1) <= 1,
             qPrintable(QStringLiteral("drawn %1,%2 %3x%4")
                            .arg(drawn.x()).arg(drawn.y()).arg(drawn.width()).arg(drawn.height())));
    // Only an outline: the inside keeps what was there.
    QCOMPARE(image.pixelColor(expected.center()), QColor(Qt::white));
}

void TestFramedTextAttribute::clearRemovesEveryFrame_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("framedStarts");
    QTest::addColumn<int>("length");

    // Each start is a position in the document as framed so far.
    QTest::newRow("no frames") << "abc abc" << QList<int>() << 3;
    QTest::newRow("two frames in one block") << "abc x abc" << QList<int>{6, 0} << 3;
    QTest::newRow("frames in two blocks") << "ab\nx ab\nab" << QList<int>{8, 5, 0} << 2;
    QTest::newRow("frames of one text side by side") << "abab" << QList<int>{2, 3, 0} << 2;
}

void TestFramedTextAttribute::clearRemovesEveryFrame()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, framedStarts);
    QFETCH(int, length);

    QTextDocument document(text);
    QTextCursor bold(&document);
    bold.setPosition(1);
    bold.setPosition(2, QTextCursor::KeepAnchor);
    QTextCharFormat strong;
    strong.setFontWeight(QFont::Bold);
    bold.mergeCharFormat(strong);

    FramedTextAttribute attribute;
    for (int start : framedStarts)
        attribute.frame(selectionIn(document, start, start + length));
    QCOMPARE(document.toPlainText().count(object_mark), framedStarts.size());

    attribute.clear(QTextCursor(&document));
    QCOMPARE(document.toPlainText(), text);
    QTextCursor second(&document);
    second.setPosition(2);
    QCOMPARE(second.charFormat().fontWeight(), int(QFont::Bold));
}

QTEST_MAIN(TestFramedTextAttribute)
#include "tst_framedtextattribute.moc"
