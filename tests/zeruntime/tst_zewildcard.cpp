#include "zewildcard.h"

#include <QtTest>

using namespace zemo;

class TestZeWildcard : public QObject
{
    Q_OBJECT

private slots:
    void wholeAndPartialMatches_data();
    void wholeAndPartialMatches();
    void backwardRangeMatchesNothing();
};

void TestZeWildcard::wholeAndPartialMatches_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("escapes");
    QTest::addColumn<bool>("caseInsensitive");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<bool>("part");

    QTest::newRow("star spans slashes and line feeds") << "a*z" << true << false << "a/b\nc-z" << true << true;
    QTest::newRow("star backtracks") << "lib*-dev" << true << false << "lib-dev-dev" << true << true;
    QTest::newRow("star at the end only") << "lib*-dev" << true << false << "libfoo-devel" << false << true;
    QTest::newRow("question mark is one character") << "b?d" << true << false << "abcde" << false << true;
    QTest::newRow("question mark needs a character") << "b?d" << true << false << "abde" << false << false;
    QTest::newRow("set") << "20[12]4" << true << false << "2024" << true << true;
    QTest::newRow("range") << "v[0-9]" << true << false << "v7" << true << true;
    QTest::newRow("complement") << "[^a-z]*" << true << false << "b2024" << false << true;
    QTest::newRow("closing bracket first in a set") << "[]x]" << true << false << "]" << true << true;
    QTest::newRow("dash at a set's end") << "[a-]" << true << false << "-" << true << true;
    QTest::newRow("unclosed bracket") << "a[b" << true << false << "a[b" << true << true;
    QTest::newRow("unclosed bracket with a backwards range") << "x[z-a" << false << false << "x[z-a" << true << true;
    QTest::newRow("escaped star") << "a\\*" << true << false << "a*" << true << true;
    QTest::newRow("escaped star is no star") << "a\\*" << true << false << "ab" << false << false;
    QTest::newRow("lone backslash at the end") << "a\\" << true << false << "a\\" << true << true;
    QTest::newRow("literal backslash") << "a\\*" << false << false << "a\\bc" << true << true;
    QTest::newRow("backslash in a set is a member") << "[\\]" << true << false << "\\" << true << true;
    QTest::newRow("regex characters") << "v1.0+(x)" << false << false << "v1.0+(x)" << true << true;
    QTest::newRow("case kept") << "desk*" << false << false << "Desktop-SP1" << false << false;
    QTest::newRow("case ignored") << "desk*" << false << true << "Desktop-SP1" << true << true;
    QTest::newRow("case ignored in a range") << "[a-c]x" << false << true << "BX" << true << true;
    QTest::newRow("case ignored in a complement") << "[^a-c]" << false << true << "B" << false << false;
    QTest::newRow("empty pattern, empty text") << "" << true << false << "" << true << true;
    QTest::newRow("empty pattern, some text") << "" << true << false << "x" << false << true;
    QTest::newRow("only stars") << "**" << true << false << "" << true << true;
}

void TestZeWildcard::wholeAndPartialMatches()
{
    QFETCH(QString, pattern);
    QFETCH(bool, escapes);
    QFETCH(bool, caseInsensitive);
    QFETCH(QString, text);
    QFETCH(bool, whole);
    QFETCH(bool, part);
    const ZeWildcard wildcard(pattern, escapes ? ZeWildcard::BackslashEscapes : ZeWildcard::BackslashLiteral,
                              caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    QVERIFY(wildcard.is_valid());
    QCOMPARE(wildcard.matches(text), whole);
    QCOMPARE(wildcard.occurs_in(text), part);
}

void TestZeWildcard::backwardRangeMatchesNothing()
{
    const ZeWildcard wildcard(QStringLiteral("*[z-a]*"), ZeWildcard::BackslashLiteral);
    QVERIFY(!wildcard.is_valid());
    QVERIFY(!wildcard.matches(QStringLiteral("m")));
    QVERIFY(!wildcard.occurs_in(QStringLiteral("m")));
}

QTEST_GUILESS_MAIN(TestZeWildcard)
#include "tst_zewildcard.moc"
