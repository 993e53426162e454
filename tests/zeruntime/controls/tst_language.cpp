#include <QtTest>

#include "controls/language.h"

namespace {
struct WordList
{
    explicit WordList(const QByteArray &xml)
        : buffer(new QBuffer)
    {
        buffer->setData(xml);
        buffer->open(QIODevice::ReadOnly);
    }
    QScopedPointer<QBuffer> buffer;
};
}

class TestLanguage : public QObject
{
    Q_OBJECT

private slots:
    void shippedWordLists_data();
    void shippedWordLists();
    void scriptOperatorsAreRegularExpressions();
    void sectionsAreStoredOnlyWithEntries_data();
    void sectionsAreStoredOnlyWithEntries();
    void brokenListKeepsCompletedSections();
    void askingForAMissingSectionAddsIt();
    void noDeviceLoadsNothing();
};

void TestLanguage::shippedWordLists_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QList<int>>("counts");

    QTest::newRow("script") << "style-script.xml" << QStringList{"Function", "Keyword", "Operator"} << QList<int>{11, 32, 21};
    QTest::newRow("text") << "style-text.xml" << QStringList() << QList<int>();
}

void TestLanguage::shippedWordLists()
{
    QFETCH(QString, file);
    QFETCH(QStringList, keys);
    QFETCH(QList<int>, counts);

    QFile list(QStringLiteral(":/zemo/resource/syntax-style/") + file);
    QVERIFY(list.open(QIODevice::ReadOnly));
    Language language(&list);
    QVERIFY(language.isLoaded());
    QCOMPARE(language.keys(), keys);
    for (int i = 0; i < keys.size(); ++i)
        QCOMPARE(language.names(keys.at(i)).size(), counts.at(i));
}

void TestLanguage::scriptOperatorsAreRegularExpressions()
{
    QFile list(QStringLiteral(":/zemo/resource/syntax-style/style-script.xml"));
    QVERIFY(list.open(QIODevice::ReadOnly));
    Language language(&list);
    const QStringList operators = language.names(QStringLiteral("Operator"));
    QCOMPARE(operators.mid(13, 8), (QStringList{"!=", "<", ">", "!", "-a", "&&", "-o", "\\|\\|"}));
    for (const QString &entry : operators) {
        const QRegularExpression pattern(entry);
        QVERIFY2(pattern.isValid(), qPrintable(entry));
    }
    QVERIFY(QRegularExpression(operators.first()).match(QStringLiteral("a + b")).hasMatch());
    QCOMPARE(language.names(QStringLiteral("Keyword")).last(), QStringLiteral("-L"));
    QCOMPARE(language.names(QStringLiteral("Function")).first(), QStringLiteral("cp"));
}

void TestLanguage::sectionsAreStoredOnlyWithEntries_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("firstEntries");

    QTest::newRow("empty section is not stored")
        << QByteArray("<root><section name=\"A\"/><section name=\"B\"><name>b</name></section></root>")
        << QStringList{"B"} << QStringList{"b"};
    QTest::newRow("later non-empty section of a name replaces the earlier")
        << QByteArray("<root><section name=\"A\"><name>one</name><name>two</name></section>"
                      "<section name=\"A\"><name>three</name></section></root>")
        << QStringList{"A"} << QStringList{"three"};
    QTest::newRow("later empty section of a name keeps the earlier")
        << QByteArray("<root><section name=\"A\"><name>one</name></section><section name=\"A\"/></root>")
        << QStringList{"A"} << QStringList{"one"};
    QTest::newRow("section without a name")
        << QByteArray("<root><section><name>x</name></section></root>") << QStringList{""} << QStringList{"x"};
    QTest::newRow("other elements are passed over")
        << QByteArray("<root><section name=\"A\"><note>skip</note><name>kept</name></section></root>")
        << QStringList{"A"} << QStringList{"kept"};
}

void TestLanguage::sectionsAreStoredOnlyWithEntries()
{
    QFETCH(QByteArray, xml);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, firstEntries);

    WordList list(xml);
    Language language(list.buffer.data());
    QVERIFY(language.isLoaded());
    QCOMPARE(language.keys(), keys);
    QCOMPARE(language.names(keys.first()), firstEntries);
}

void TestLanguage::brokenListKeepsCompletedSections()
{
    // Entries read before the error are kept, those of the broken section included.
    WordList list("<root><section name=\"A\"><name>a</name></section>"
                  "<section name=\"B\"><name>b</name></oops><name>c</name></root>");
    Language language(list.buffer.data());
    QVERIFY(!language.isLoaded());
    QCOMPARE(language.keys(), (QStringList{"A", "B"}));
    QCOMPARE(language.names(QStringLiteral("A")), QStringList{"a"});
    QCOMPARE(language.names(QStringLiteral("B")), QStringList{"b"});
}

void TestLanguage::askingForAMissingSectionAddsIt()
{
    WordList list("<root><section name=\"B\"><name>b</name></section></root>");
    Language language(list.buffer.data());
    QVERIFY(language.names(QStringLiteral("A")).isEmpty());
    QCOMPARE(language.keys(), (QStringList{"A", "B"}));
}

void TestLanguage::noDeviceLoadsNothing()
{
    Language language(nullptr);
    QVERIFY(!language.isLoaded());
    QVERIFY(language.keys().isEmpty());
    QVERIFY(!language.load(nullptr));

    WordList list("<root><section name=\"A\"><name>a</name></section></root>");
    QVERIFY(language.load(list.buffer.data()));
    QVERIFY(!language.load(nullptr));
    QVERIFY(language.isLoaded());
}

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
