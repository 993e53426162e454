#include <QtTest>

#include "controls/style.h"
#include "controls/theme.h"

class TestTheme : public QObject
{
    Q_OBJECT

private slots:
    void defaultKeys_data();
    void defaultKeys();
    void missingKeyWarnsAndGivesInvalidColor();
    void paletteIndices_data();
    void paletteIndices();
    void setColorByKeyReplacesAndKeysAreCaseSensitive();
    void paletteIndexOutOfRangeIsRefused();
    void styleIsOneObjectOwningTheTheme();
};

static QColor withAlpha(const QColor &color, qreal alpha)
{
    QColor result = color;
    result.setAlphaF(alpha);
    return result;
}

void TestTheme::defaultKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("primary") << "primary" << QColor("#0199ff");
    QTest::newRow("primary1") << "primary1" << QColor("#00bcd4");
    QTest::newRow("primary2") << "primary2" << QColor("#0097a7");
    QTest::newRow("primary3") << "primary3" << withAlpha(Qt::black, 0.54);
    QTest::newRow("accent1") << "accent1" << QColor("#ff4081");
    QTest::newRow("text") << "text" << withAlpha(Qt::black, 0.87);
    QTest::newRow("disabled2") << "disabled2" << withAlpha(Qt::black, 0.12);
    QTest::newRow("hover") << "hover" << QColor("#bbdefb");
    QTest::newRow("ripple") << "ripple" << QColor("#000000");
    QTest::newRow("error") << "error" << QColor("#d50000");
    QTest::newRow("select-to-edit") << "select-to-edit" << QColor("#78909c");
    QTest::newRow("select-to-delete-text") << "select-to-delete-text" << QColor(255, 80, 80);
    QTest::newRow("gray") << "gray" << QColor("#c0c0c0");
    QTest::newRow("default") << "default" << QColor(0, 0, 0, 20);
    QTest::newRow("default-text") << "default-text" << QColor("#0199ff");
    QTest::newRow("disabledBg") << "disabledBg" << QColor("#c0c0c0");
    QTest::newRow("disabledFg") << "disabledFg" << QColor("#ffffff");
}

void TestTheme::defaultKeys()
{
    QFETCH(QString, key);
    QFETCH(QColor, expected);
    Theme theme;
    QCOMPARE(theme.colorByKey(key).rgba(), expected.rgba());
}

void TestTheme::missingKeyWarnsAndGivesInvalidColor()
{
    Theme theme;
    QTest::ignoreMessage(QtWarningMsg, "A theme color matching the key ' \"text-text\" ' could not be found.");
    QVERIFY(!theme.colorByKey("text-text").isValid());
}

void TestTheme::paletteIndices_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("red 50") << 0 << QColor("#ffebee");
    QTest::newRow("red A700") << 13 << QColor("#d50000");
    QTest::newRow("pink A200") << 25 << QColor("#ff4081");
    QTest::newRow("blue 100") << 71 << QColor("#bbdefb");
    QTest::newRow("cyan 500") << 103 << QColor("#00bcd4");
    QTest::newRow("deep orange A700") << 223 << QColor("#dd2c00");
    QTest::newRow("brown 50") << 224 << QColor("#efebe9");
    QTest::newRow("blue grey 400") << 238 << QColor("#78909c");
    QTest::newRow("grey 100") << 245 << QColor("#f5f5f5");
    QTest::newRow("grey 900") << 253 << QColor("#212121");
    QTest::newRow("black") << 254 << QColor(0, 0, 0);
    QTest::newRow("white") << 255 << QColor(255, 255, 255);
    QTest::newRow("transparent") << 256 << QColor(0, 0, 0, 0);
    QTest::newRow("black 0.26") << 260 << withAlpha(Qt::black, 0.26);
    QTest::newRow("white 1.0") << 262 << QColor(255, 255, 255);
    QTest::newRow("white 0.54") << 264 << withAlpha(Qt::white, 0.54);
}

void TestTheme::paletteIndices()
{
    QFETCH(int, index);
    QFETCH(QColor, expected);
    Theme theme;
    theme.setColorByKey("probe", index);
    QCOMPARE(theme.colorByKey("probe").rgba(), expected.rgba());
}

void TestTheme::setColorByKeyReplacesAndKeysAreCaseSensitive()
{
    Theme theme;
    theme.setColorByKey("hover", 254);
    QCOMPARE(theme.colorByKey("hover"), QColor(Qt::black));
    theme.setColorByKey("Hover", QColor(Qt::red));
    QCOMPARE(theme.colorByKey("Hover"), QColor(Qt::red));
    QCOMPARE(theme.colorByKey("hover"), QColor(Qt::black));
}

void TestTheme::paletteIndexOutOfRangeIsRefused()
{
    Theme theme;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("out of range"));
    theme.setColorByKey("primary", 265);
    QCOMPARE(theme.colorByKey("primary"), QColor("#0199ff"));
}

void TestTheme::styleIsOneObjectOwningTheTheme()
{
    Style &style = Style::instance();
    QCOMPARE(&Style::instance(), &style);
    const auto themes = style.findChildren<Theme *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(themes.size(), 1);
    QCOMPARE(style.themeColor("primary"), QColor("#0199ff"));

    auto *replacement = new Theme;
    replacement->setColorByKey("primary", QColor(Qt::green));
    style.setTheme(replacement);
    QCOMPARE(replacement->parent(), &style);
    QCOMPARE(style.themeColor("primary"), QColor(Qt::green));
    QCOMPARE(style.findChildren<Theme *>(QString(), Qt::FindDirectChildrenOnly).size(), 2);
}

QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
