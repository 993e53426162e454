#include <QtTest>

#include "controls/textbutton.h"

class TestTextButton : public QObject
{
    Q_OBJECT

private slots:
    void newButtonIsNormalWithoutFocus();
    void fillFollowsStateAndCheck_data();
    void fillFollowsStateAndCheck();
    void pressDarkensMoreThanHover_data();
    void pressDarkensMoreThanHover();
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

QColor darkened(const QColor &colour, int alpha)
{
    const double keep = 1 - alpha / 255.0;
    return QColor(qRound(colour.red() * keep), qRound(colour.green() * keep), qRound(colour.blue() * keep));
}

}

void TestTextButton::newButtonIsNormalWithoutFocus()
{
    TextButton button;
    QCOMPARE(button.getState(), TextButton::Normal);
    QCOMPARE(button.focusPolicy(), Qt::NoFocus);
    QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(!button.testAttribute(Qt::WA_Hover));
}

void TestTextButton::fillFollowsStateAndCheck_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("checkable");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("text");
    const QColor white(Qt::white);
    const QColor gray(QStringLiteral("#bdc3c7"));
    QTest::newRow("Flat") << 0 << true << 0 << QColor(Qt::transparent) << QColor(Qt::black);
    QTest::newRow("Normal") << 1 << true << 0 << gray << white;
    QTest::newRow("Lighter") << 2 << true << 0 << QColor(QStringLiteral("#0199ff")) << white;
    QTest::newRow("Warning") << 3 << true << 0 << QColor(QStringLiteral("#ff8000")) << white;
    QTest::newRow("Danger") << 4 << true << 0 << QColor(QStringLiteral("#e74c3c")) << white;
    QTest::newRow("Danger disabled") << 4 << false << 0 << QColor(QStringLiteral("#aaaaaa")) << white;
    QTest::newRow("Danger checkable, unchecked") << 4 << true << 1 << gray << white;
    QTest::newRow("Danger checkable, checked") << 4 << true << 2 << QColor(QStringLiteral("#e74c3c")) << white;
    QTest::newRow("Flat checkable, unchecked") << 0 << true << 1 << gray << white;
    QTest::newRow("Lighter disabled, checked") << 2 << false << 2 << QColor(QStringLiteral("#aaaaaa")) << white;
}

void TestTextButton::fillFollowsStateAndCheck()
{
    QFETCH(int, state);
    QFETCH(bool, enabled);
    QFETCH(int, checkable);
    QFETCH(QColor, fill);
    QFETCH(QColor, text);
    TextButton button;
    button.setText(QStringLiteral("III"));
    QFont font = button.font();
    font.setPixelSize(20);
    font.setBold(true);
    button.setFont(font);
    button.resize(100, 40);
    button.setState(TextButton::State(state));
    button.setEnabled(enabled);
    button.setCheckable(checkable > 0);
    button.setChecked(checkable == 2);
    const QImage image = render(button);
    QVERIFY2(near(image.pixelColor(6, 20), fill), qPrintable(image.pixelColor(6, 20).name(QColor::HexArgb)));
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    bool text_seen = false;
    for (int x = 35; x < 65 && !text_seen; ++x)
        text_seen = near(image.pixelColor(x, 20), text);
    QVERIFY(text_seen);
}

void TestTextButton::pressDarkensMoreThanHover_data()
{
    QTest::addColumn<bool>("down");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<int>("shade");
    QTest::newRow("plain") << false << false << 0;
    QTest::newRow("hovered") << false << true << 30;
    QTest::newRow("down") << true << false << 70;
    QTest::newRow("down and hovered") << true << true << 70;
}

void TestTextButton::pressDarkensMoreThanHover()
{
    QFETCH(bool, down);
    QFETCH(bool, hovered);
    QFETCH(int, shade);
    TextButton button;
    button.resize(100, 40);
    button.setState(TextButton::Lighter);
    button.setDown(down);
    button.setAttribute(Qt::WA_UnderMouse, hovered);
    const QColor got = render(button).pixelColor(6, 20);
    QVERIFY2(near(got, darkened(QColor(QStringLiteral("#0199ff")), shade)), qPrintable(got.name()));
}

QTEST_MAIN(TestTextButton)
#include "tst_textbutton.moc"
