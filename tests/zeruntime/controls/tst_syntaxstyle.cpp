#include <QtTest>

#include "controls/syntaxstyle.h"

namespace {
QString resourceText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QStringList styleNamesIn(const QString &scheme)
{
    QStringList names;
    QXmlStreamReader reader(scheme);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("style"))
            names << reader.attributes().value(QLatin1String("name")).toString();
    }
    return names;
}

QString schemeWith(const QString &styles)
{
    return QStringLiteral("<style-scheme version=\"1.0\" name=\"Test\">%1</style-scheme>").arg(styles);
}
}

class TestSyntaxStyle : public QObject
{
    Q_OBJECT

private slots:
    void shippedSchemesHoldTheSameStylesInOrder();
    void shippedSchemeRows_data();
    void shippedSchemeRows();
    void styleAttributesAreReadExactly_data();
    void styleAttributesAreReadExactly();
    void unknownUnderlineIsReportedAndDropped();
    void laterStyleOfTheSameNameWins();
    void brokenSchemeKeepsWhatCameBeforeTheError();
    void secondLoadAddsStylesAndRenames();
    void defaultStyleIsSharedAndEmpty();
};

void TestSyntaxStyle::shippedSchemesHoldTheSameStylesInOrder()
{
    const QString light = resourceText(QStringLiteral(":/zemo/resource/syntax-style/style-light.xml"));
    const QString dark = resourceText(QStringLiteral(":/zemo/resource/syntax-style/style-drak.xml"));
    QStringList lightNames = styleNamesIn(light);
    QCOMPARE(lightNames.size(), 63);
    QCOMPARE(lightNames.removeDuplicates(), 0);
    QCOMPARE(styleNamesIn(dark), lightNames);
    QCOMPARE(lightNames.first(), QStringLiteral("Text"));
    QVERIFY(lightNames.contains(QStringLiteral("Overloaded Operator")));
    QCOMPARE(lightNames.last(), QStringLiteral("OutputArgument"));

    SyntaxStyle lightStyle;
    QVERIFY(lightStyle.load(light));
    QVERIFY(lightStyle.isLoaded());
    QCOMPARE(lightStyle.name(), QStringLiteral("Light"));
    SyntaxStyle darkStyle;
    QVERIFY(darkStyle.load(dark));
    QCOMPARE(darkStyle.name(), QStringLiteral("Dark"));
}

void TestSyntaxStyle::shippedSchemeRows_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("foreground");
    QTest::addColumn<QString>("background");
    QTest::addColumn<int>("weight");

    // An empty colour means the style carries no such brush; weight 0 means no weight at all.
    const QString light = QStringLiteral("style-light.xml");
    const QString dark = QStringLiteral("style-drak.xml");
    QTest::newRow("light Text") << light << "Text" << "#000000" << "#ffffff" << 0;
    QTest::newRow("light Selection") << light << "Selection" << "#eff0f1" << "#3daee9" << 0;
    QTest::newRow("light Parentheses") << light << "Parentheses" << "#ff0000" << "#b4eeb4" << 0;
    QTest::newRow("light CurrentLine") << light << "CurrentLine" << "" << "#eeeeee" << 0;
    QTest::newRow("light CurrentLineNumber") << light << "CurrentLineNumber" << "#808080" << "" << 75;
    QTest::newRow("light Occurrences") << light << "Occurrences" << "" << "#b4b4b4" << 0;
    QTest::newRow("light Operator") << light << "Operator" << "" << "" << 0;
    QTest::newRow("light Function") << light << "Function" << "#00677c" << "#ffffff" << 0;
    QTest::newRow("dark Text") << dark << "Text" << "#f8f8f2" << "#282a36" << 0;
    QTest::newRow("dark Selection") << dark << "Selection" << "" << "#0199ff" << 0;
    QTest::newRow("dark Parentheses") << dark << "Parentheses" << "#f8f8f2" << "" << 75;
    QTest::newRow("dark CurrentLine") << dark << "CurrentLine" << "#000000" << "#383b4c" << 0;
    QTest::newRow("dark Keyword, bold false") << dark << "Keyword" << "#d55fca" << "" << 0;
    QTest::newRow("dark Comment") << dark << "Comment" << "#66cd00" << "" << 0;
    QTest::newRow("dark Number") << dark << "Number" << "#bd93f9" << "" << 0;
}

void TestSyntaxStyle::shippedSchemeRows()
{
    QFETCH(QString, file);
    QFETCH(QString, style);
    QFETCH(QString, foreground);
    QFETCH(QString, background);
    QFETCH(int, weight);

    SyntaxStyle scheme;
    QVERIFY(scheme.load(resourceText(QStringLiteral(":/zemo/resource/syntax-style/") + file)));
    const QTextCharFormat format = scheme.getFormat(style);
    QCOMPARE(format.hasProperty(QTextFormat::ForegroundBrush), !foreground.isEmpty());
    QCOMPARE(format.hasProperty(QTextFormat::BackgroundBrush), !background.isEmpty());
    if (!foreground.isEmpty())
        QCOMPARE(format.foreground().color().name(), foreground);
    if (!background.isEmpty())
        QCOMPARE(format.background().color().name(), background);
    QCOMPARE(format.hasProperty(QTextFormat::FontWeight), weight != 0);
    if (weight)
        QCOMPARE(format.fontWeight(), weight);
}

void TestSyntaxStyle::styleAttributesAreReadExactly_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<int>("underline");

    QTest::newRow("bold true") << "bold=\"true\"" << true << false << 0;
    QTest::newRow("bold True is not bold") << "bold=\"True\"" << false << false << 0;
    QTest::newRow("italic true") << "italic=\"true\"" << false << true << 0;
    QTest::newRow("italic yes is not italic") << "italic=\"yes\"" << false << false << 0;
    QTest::newRow("single underline") << "underlineStyle=\"SingleUnderline\"" << false << false << 1;
    QTest::newRow("dot line") << "underlineStyle=\"DotLine\"" << false << false << 3;
    QTest::newRow("spell check") << "underlineStyle=\"SpellCheckUnderline\"" << false << false << 7;
    QTest::newRow("underline colour alone") << "underlineColor=\"#ff0000\"" << false << false << 0;
}

void TestSyntaxStyle::styleAttributesAreReadExactly()
{
    QFETCH(QString, attributes);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(int, underline);

    SyntaxStyle scheme;
    QVERIFY(scheme.load(schemeWith(QStringLiteral("<style name=\"S\" %1/>").arg(attributes))));
    const QTextCharFormat format = scheme.getFormat(QStringLiteral("S"));
    QCOMPARE(format.fontWeight() == 75, bold);
    QCOMPARE(format.fontItalic(), italic);
    QCOMPARE(int(format.underlineStyle()), underline);
    QVERIFY(!format.hasProperty(QTextFormat::TextUnderlineColor));
}

void TestSyntaxStyle::unknownUnderlineIsReportedAndDropped()
{
    SyntaxStyle scheme;
    QTest::ignoreMessage(QtDebugMsg, "Unknown underline value  \"Squiggle\"");
    QVERIFY(scheme.load(schemeWith(QStringLiteral("<style name=\"S\" foreground=\"#123456\" underlineStyle=\"Squiggle\"/>"))));
    const QTextCharFormat format = scheme.getFormat(QStringLiteral("S"));
    QCOMPARE(int(format.underlineStyle()), int(QTextCharFormat::NoUnderline));
    QCOMPARE(format.foreground().color(), QColor(0x12, 0x34, 0x56));
}

void TestSyntaxStyle::laterStyleOfTheSameNameWins()
{
    SyntaxStyle scheme;
    QVERIFY(scheme.load(schemeWith(QStringLiteral("<style name=\"S\" foreground=\"#ff0000\" bold=\"true\"/>"
                                                  "<group><style name=\"S\" background=\"#00ff00\"/></group>"
                                                  "<style background=\"#0000ff\"/>"))));
    const QTextCharFormat format = scheme.getFormat(QStringLiteral("S"));
    QVERIFY(!format.hasProperty(QTextFormat::ForegroundBrush));
    QVERIFY(!format.hasProperty(QTextFormat::FontWeight));
    QCOMPARE(format.background().color(), QColor(Qt::green));
    QCOMPARE(scheme.getFormat(QString()).background().color(), QColor(Qt::blue));
    QVERIFY(scheme.getFormat(QStringLiteral("Missing")).properties().isEmpty());
}

void TestSyntaxStyle::brokenSchemeKeepsWhatCameBeforeTheError()
{
    SyntaxStyle scheme;
    QVERIFY(!scheme.load(QStringLiteral("<style-scheme name=\"Broken\"><style name=\"A\" foreground=\"#010203\"/>"
                                        "<style name=\"B\" foreground=\"#040506\"></oops>")));
    QVERIFY(!scheme.isLoaded());
    QCOMPARE(scheme.name(), QStringLiteral("Broken"));
    QCOMPARE(scheme.getFormat(QStringLiteral("A")).foreground().color(), QColor(1, 2, 3));
}

void TestSyntaxStyle::secondLoadAddsStylesAndRenames()
{
    SyntaxStyle scheme;
    QVERIFY(scheme.load(schemeWith(QStringLiteral("<style name=\"A\" foreground=\"#010203\"/>"))));
    QVERIFY(!scheme.load(QStringLiteral("<style-scheme><style name=\"B\"")));
    QVERIFY(!scheme.isLoaded());
    QVERIFY(scheme.load(QStringLiteral("<style-scheme name=\"Second\"><style name=\"B\" foreground=\"#040506\"/></style-scheme>")));
    QCOMPARE(scheme.name(), QStringLiteral("Second"));
    QCOMPARE(scheme.getFormat(QStringLiteral("A")).foreground().color(), QColor(1, 2, 3));
    QCOMPARE(scheme.getFormat(QStringLiteral("B")).foreground().color(), QColor(4, 5, 6));
    QVERIFY(scheme.load(QStringLiteral("<style-scheme/>")));
    QCOMPARE(scheme.name(), QStringLiteral("Second"));
}

void TestSyntaxStyle::defaultStyleIsSharedAndEmpty()
{
    SyntaxStyle *style = SyntaxStyle::defaultStyle();
    QCOMPARE(SyntaxStyle::defaultStyle(), style);
    QVERIFY(!style->isLoaded());
    QVERIFY(style->name().isEmpty());
    QVERIFY(style->getFormat(QStringLiteral("Text")).properties().isEmpty());
    // What the editor reads from an empty format: an empty brush, whose colour is black.
    QCOMPARE(style->getFormat(QStringLiteral("Text")).background().color(), QColor(Qt::black));
}

QTEST_MAIN(TestSyntaxStyle)
#include "tst_syntaxstyle.moc"
