#include <QtTest>

#include "controls/avatar.h"
#include "controls/style.h"

class TestAvatar : public QObject
{
    Q_OBJECT

private slots:
    void startsAsLetterOfSizeForty();
    void sizeScalesFontHintAndPicture();
    void settersChooseTheKind();
    void colorsFollowThemeUntilSet();
};

void TestAvatar::startsAsLetterOfSizeForty()
{
    Avatar avatar(QChar('Z'));
    QCOMPARE(avatar.kind(), AvatarLetter);
    QCOMPARE(avatar.size(), 40);
    QCOMPARE(avatar.sizeHint(), QSize(42, 42));
    QCOMPARE(avatar.font().pointSizeF(), 16.0);
    QCOMPARE(avatar.sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
    QCOMPARE(avatar.sizePolicy().verticalPolicy(), QSizePolicy::MinimumExpanding);
}

void TestAvatar::sizeScalesFontHintAndPicture()
{
    QImage picture(10, 10, QImage::Format_ARGB32);
    picture.fill(Qt::green);
    Avatar avatar(picture);
    avatar.resize(80, 80);
    avatar.setSize(64);
    QCOMPARE(avatar.font().pointSize(), 25);
    QCOMPARE(avatar.sizeHint(), QSize(66, 66));

    // Shrinking and growing again scales the picture as set, not the last scaled copy.
    avatar.setSize(20);
    avatar.setSize(64);
    const QImage drawn = avatar.grab().toImage();
    QCOMPARE(drawn.pixelColor(40, 40), QColor(Qt::green));
    QCOMPARE(drawn.pixelColor(40, 12), QColor(Qt::green));
}

void TestAvatar::settersChooseTheKind()
{
    Avatar avatar;
    QPixmap icon(16, 16);
    icon.fill(Qt::black);
    avatar.setIcon(QIcon(icon));
    QCOMPARE(avatar.kind(), AvatarIcon);
    avatar.setImage(QImage(4, 4, QImage::Format_RGB32));
    QCOMPARE(avatar.kind(), AvatarImage);
    avatar.setLetter(QChar('a'));
    QCOMPARE(avatar.kind(), AvatarLetter);

    avatar.resize(42, 42);
    avatar.setEnabled(false);
    const QColor disabled = Style::instance().themeColor(QStringLiteral("disabled"));
    QImage drawn(42, 42, QImage::Format_ARGB32);
    drawn.fill(Qt::transparent);
    avatar.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    QCOMPARE(drawn.pixelColor(21, 21).alpha(), disabled.alpha());
    QCOMPARE(drawn.pixelColor(1, 1).alpha(), 0);
}

void TestAvatar::colorsFollowThemeUntilSet()
{
    Avatar avatar;
    const Style &style = Style::instance();
    QCOMPARE(avatar.textColor(), style.themeColor(QStringLiteral("canvas")));
    QCOMPARE(avatar.backgroundColor(), style.themeColor(QStringLiteral("primary1")));
    avatar.setBackgroundColor(Qt::magenta);
    QVERIFY(!avatar.themeColorsEnabled());
    QCOMPARE(avatar.backgroundColor(), QColor(Qt::magenta));
    QCOMPARE(avatar.textColor(), style.themeColor(QStringLiteral("canvas")));
    avatar.setThemeColorsEnabled(true);
    QCOMPARE(avatar.backgroundColor(), style.themeColor(QStringLiteral("primary1")));
}

QTEST_MAIN(TestAvatar)
#include "tst_avatar.moc"
