#include <QtTest>

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "controls/stylesyntaxhighlighter.h"
#include "controls/syntaxstyle.h"

namespace {
// One letter a style: the masks below say, character by character, which rule's format won.
const QMap<QChar, QString> styleOfLetter = {
    {QLatin1Char('K'), QStringLiteral("Keyword")},
    {QLatin1Char('S'), QStringLiteral("String")},
    {QLatin1Char('C'), QStringLiteral("Comment")},
    {QLatin1Char('N'), QStringLiteral("Number")},
};

SyntaxStyle *testStyle()
{
    static SyntaxStyle style;
    if (!style.isLoaded()) {
        style.load(QStringLiteral("<style-scheme name=\"T\">"
                                  "<style name=\"Keyword\" foreground=\"#000001\"/>"
                                  "<style name=\"String\" foreground=\"#000002\"/>"
                                  "<style name=\"Comment\" foreground=\"#000003\"/>"
                                  "<style name=\"Number\" foreground=\"#000004\" bold=\"true\"/>"
                                  "</style-scheme>"));
    }
    return &style;
}

// The mask of one block: '.' where no rule's format applies, else the letter of its style.
QString maskOf(const QTextBlock &block)
{
    QString mask(block.length() - 1, QLatin1Char('.'));
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        for (auto it = styleOfLetter.cbegin(); it != styleOfLetter.cend(); ++it) {
            if (testStyle()->getFormat(it.value()) == range.format)
                mask.replace(range.start, range.length, QString(range.length, it.key()));
        }
    }
    return mask;
}

QList<HighlightRule> shellRules()
{
    return {
        {QRegularExpression(QStringLiteral("\\b(if|then|fi|echo)\\b")), QStringLiteral("Keyword")},
        {QRegularExpression(QStringLiteral("\\b[0-9]+\\b")), QStringLiteral("Number")},
        {QRegularExpression(QStringLiteral("\"[^\"]*\"")), QStringLiteral("String")},
        {QRegularExpression(QStringLiteral("#.*$")), QStringLiteral("Comment")},
    };
}
}

class TestStyleSyntaxHighlighter : public QObject
{
    Q_OBJECT

private slots:
    void rulesColourTheirMatches_data();
    void rulesColourTheirMatches();
    void rulesApplyToEveryBlock();
    void noStyleLeavesTheTextPlain();
    void settersWaitForTheNextHighlighting();
};

void TestStyleSyntaxHighlighter::rulesColourTheirMatches_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("mask");

    QTest::newRow("keywords and a number")
        << "if true; then exit 3; fi"
        << "KK.......KKKK......N..KK";
    QTest::newRow("a word inside another is not a keyword")
        << "iffy fifo echo"
        << "..........KKKK";
    QTest::newRow("later rule wins: a string over a keyword and a number")
        << "echo \"if 12\" 12"
        << "KKKK.SSSSSSS.NN";
    QTest::newRow("later rule wins: a comment over everything")
        << "x=1 # if \"s\" 2"
        << "..N.CCCCCCCCCC";
    QTest::newRow("nothing to colour")
        << "ls -l"
        << ".....";
}

void TestStyleSyntaxHighlighter::rulesColourTheirMatches()
{
    QFETCH(QString, text);
    QFETCH(QString, mask);

    QTextDocument document(text);
    StyleSyntaxHighlighter highlighter;
    highlighter.setSyntaxStyle(testStyle());
    highlighter.setHighlightRules(shellRules());
    highlighter.setDocument(&document);
    // A highlighter given a document with text highlights it once the event loop runs.
    QCoreApplication::processEvents();
    QCOMPARE(maskOf(document.firstBlock()), mask);
}

void TestStyleSyntaxHighlighter::rulesApplyToEveryBlock()
{
    QTextDocument document;
    StyleSyntaxHighlighter highlighter(&document);
    highlighter.setSyntaxStyle(testStyle());
    highlighter.setHighlightRules(shellRules());
    // Edits are highlighted as they happen once the document is laid out, as in an editor.
    document.documentLayout();
    QTextCursor(&document).insertText(QStringLiteral("# one\necho 2\n\"three\""));
    QStringList masks;
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next())
        masks << maskOf(block);
    QCOMPARE(masks, (QStringList{"CCCCC", "KKKK.N", "SSSSSSS"}));
    QCOMPARE(highlighter.syntaxStyle(), testStyle());
}

void TestStyleSyntaxHighlighter::noStyleLeavesTheTextPlain()
{
    QTextDocument document(QStringLiteral("if true; then echo \"x\"; fi # done"));
    StyleSyntaxHighlighter highlighter;
    highlighter.setHighlightRules(shellRules());
    highlighter.setDocument(&document);
    QCoreApplication::processEvents();
    QVERIFY(document.firstBlock().layout()->formats().isEmpty());
}

void TestStyleSyntaxHighlighter::settersWaitForTheNextHighlighting()
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("echo 1"));
    StyleSyntaxHighlighter highlighter(&document);
    highlighter.setSyntaxStyle(testStyle());
    QCoreApplication::processEvents();
    highlighter.setHighlightRules(shellRules());
    QCOMPARE(maskOf(document.firstBlock()), QStringLiteral("......"));
    highlighter.rehighlight();
    QCOMPARE(maskOf(document.firstBlock()), QStringLiteral("KKKK.N"));
}

QTEST_MAIN(TestStyleSyntaxHighlighter)
#include "tst_stylesyntaxhighlighter.moc"
