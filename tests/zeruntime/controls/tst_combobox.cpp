#include <QtTest>

#include <QListView>

#include "controls/combobox.h"

class TestComboBox : public QObject
{
    Q_OBJECT

private slots:
    void popupIsAFramelessTranslucentListView();
    void checkIconFollowsTheCurrentItem();
    void fieldShadeFollowsTheMouse();
    void textIsClippedShortOfTheArrow();
};

namespace {

QImage render(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    widget.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

QImage icon_image(const QIcon &icon)
{
    return icon.pixmap(20, 20).toImage();
}

}

void TestComboBox::popupIsAFramelessTranslucentListView()
{
    ComboBox box;
    auto *view = qobject_cast<QListView *>(box.view());
    QVERIFY(view);
    QWidget *popup = view->window();
    QVERIFY(popup->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(popup->windowFlags() & Qt::NoDropShadowWindowHint);
    QVERIFY(popup->testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(popup->focusPolicy(), Qt::NoFocus);
}

void TestComboBox::checkIconFollowsTheCurrentItem()
{
    const QImage checked = icon_image(QIcon(QStringLiteral(":/zemo/resource/cbx_1.png")));
    const QImage unchecked = icon_image(QIcon(QStringLiteral(":/zemo/resource/cbx_-1.png")));
    QVERIFY(!checked.isNull());
    QVERIFY(checked != unchecked);

    ComboBox box;
    box.addItem(QStringLiteral("amd64"), 1);
    box.addItem(QStringLiteral("arm64"), 2);
    box.addItem(QStringLiteral("loongarch64"), 3);
    QCOMPARE(box.itemData(1).toInt(), 2);
    auto marks = [&box, &checked]() {
        QList<bool> result;
        for (int i = 0; i < box.count(); ++i)
            result << (icon_image(box.itemIcon(i)) == checked);
        return result;
    };
    QCOMPARE(marks(), (QList<bool>{true, false, false}));
    QCOMPARE(box.checkedIndex(), 0);

    box.setCurrentIndex(2);
    QCOMPARE(marks(), (QList<bool>{false, false, true}));
    QCOMPARE(icon_image(box.itemIcon(0)), unchecked);
    box.setCurrentIndex(1);
    QCOMPARE(marks(), (QList<bool>{false, true, false}));
    QCOMPARE(box.checkedIndex(), 1);
}

void TestComboBox::fieldShadeFollowsTheMouse()
{
    ComboBox box;
    box.resize(160, 30);
    const QColor resting = render(box).pixelColor(5, 15);
    box.setAttribute(Qt::WA_UnderMouse, true);
    const QColor hovered = render(box).pixelColor(5, 15);
    // Black at alpha 20 over white, and lighter, alpha 10, under the mouse.
    QVERIFY2(qAbs(resting.red() - 235) <= 1, qPrintable(resting.name()));
    QVERIFY2(qAbs(hovered.red() - 245) <= 1, qPrintable(hovered.name()));
}

void TestComboBox::textIsClippedShortOfTheArrow()
{
    ComboBox box;
    QFont font = box.font();
    font.setPixelSize(20);
    box.setFont(font);
    box.addItem(QString(60, QChar('W')));
    box.resize(200, 30);
    const QImage image = render(box);
    auto dark_in_column = [&image](int x) {
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y).red() < 100)
                return true;
        return false;
    };
    QVERIFY(dark_in_column(100));
    // Columns from W - 32 up to the arrow stay free of text.
    for (int x = 200 - 32; x < 200 - 22; ++x)
        QVERIFY2(!dark_in_column(x), qPrintable(QString::number(x)));
    bool arrow = false;
    for (int x = 200 - 22; x < 200 - 10; ++x)
        arrow = arrow || dark_in_column(x);
    QVERIFY(arrow);
}

QTEST_MAIN(TestComboBox)
#include "tst_combobox.moc"
