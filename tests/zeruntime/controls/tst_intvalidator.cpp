#include <QtTest>

#include "controls/intvalidator.h"

class TestIntValidator : public QObject
{
    Q_OBJECT

private slots:
    void validate_data();
    void validate();
};

void TestIntValidator::validate_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("state");
    QTest::newRow("empty") << QString() << int(QValidator::Intermediate);
    QTest::newRow("50") << QStringLiteral("50") << int(QValidator::Acceptable);
    QTest::newRow("1") << QStringLiteral("1") << int(QValidator::Acceptable);
    QTest::newRow("100") << QStringLiteral("100") << int(QValidator::Acceptable);
    QTest::newRow("0 below") << QStringLiteral("0") << int(QValidator::Invalid);
    QTest::newRow("101 above") << QStringLiteral("101") << int(QValidator::Invalid);
    QTest::newRow("1000 above") << QStringLiteral("1000") << int(QValidator::Invalid);
    QTest::newRow("lone minus") << QStringLiteral("-") << int(QValidator::Invalid);
    QTest::newRow("letters") << QStringLiteral("abc") << int(QValidator::Invalid);
    QTest::newRow("hex") << QStringLiteral("0x10") << int(QValidator::Invalid);
    QTest::newRow("decimal point") << QStringLiteral("5.5") << int(QValidator::Invalid);
}

void TestIntValidator::validate()
{
    QFETCH(QString, input);
    QFETCH(int, state);
    IntValidator validator(1, 100);
    int pos = 2;
    QString text = input;
    QCOMPARE(int(validator.validate(text, pos)), state);
    QCOMPARE(text, input);
    QCOMPARE(pos, 2);
}

QTEST_MAIN(TestIntValidator)
#include "tst_intvalidator.moc"
