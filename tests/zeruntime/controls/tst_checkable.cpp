#include <QtTest>

#include <QPropertyAnimation>
#include <QStateMachine>

#include "controls/checkable.h"
#include "controls/checkableicon.h"
#include "controls/checkbox.h"
#include "controls/ripple.h"
#include "controls/rippleoverlay.h"
#include "controls/style.h"

class TestCheckable : public QObject
{
    Q_OBJECT

private slots:
    void pressTogglesAtOnceWithARipple_data();
    void pressTogglesAtOnceWithARipple();
    void disabledButtonIgnoresThePress();
    void keyboardTogglesWithoutRipple();
    void enabledChangeFlipsToTheDisabledTwin();
    void explicitColorsSwitchTheThemeOff();
    void sizeHintFollowsTextIconAndSpacing_data();
    void sizeHintFollowsTextIconAndSpacing();
    void iconsCoverTheButtonAndOverlayGrowsAroundIt();
    void reparentingMovesTheOverlay();
    void paintsTheTintedIconOnTheLabelsOtherSide_data();
    void paintsTheTintedIconOnTheLabelsOtherSide();
};

namespace {

QColor theme(const char *key)
{
    return Style::instance().themeColor(QLatin1String(key));
}

QString currentState(const Checkable &button)
{
    const auto *machine = button.findChild<QStateMachine *>();
    const QSet<QAbstractState *> configuration = machine->configuration();
    return configuration.size() == 1 ? (*configuration.begin())->objectName() : QString();
}

struct Fixture
{
    Fixture()
    {
        window.resize(300, 200);
        button = new Checkable(&window);
        button->setGeometry(40, 50, 100, 30);
        overlay = window.findChild<RippleOverlay *>();
        const QList<CheckableIcon *> icons = button->findChildren<CheckableIcon *>();
        checkedIcon = icons.value(0);
        uncheckedIcon = icons.value(1);
    }

    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    QWidget window;
    Checkable *button = nullptr;
    RippleOverlay *overlay = nullptr;
    CheckableIcon *checkedIcon = nullptr;
    CheckableIcon *uncheckedIcon = nullptr;
};

} // namespace

void TestCheckable::pressTogglesAtOnceWithARipple_data()
{
    QTest::addColumn<bool>("checkedBefore");
    QTest::addColumn<int>("position");
    QTest::addColumn<QPoint>("center");
    QTest::addColumn<qreal>("endRadius");
    QTest::addColumn<qreal>("startOpacity");
    QTest::addColumn<QColor>("color");
    // Centres in the overlay, which reaches 4 pixels (a quarter icon) beyond the 100 x 30 button.
    QTest::newRow("unchecked, label right") << false << int(Checkable::Right) << QPoint(19, 19) << 12.0 << 0.5
                                            << QColor(Qt::blue);
    QTest::newRow("unchecked, label left") << false << int(Checkable::Left) << QPoint(96, 19) << 12.0 << 0.5
                                           << QColor(Qt::blue);
    QTest::newRow("checked, label right") << true << int(Checkable::Right) << QPoint(19, 19) << 0.0 << 1.0
                                          << QColor(Qt::red);
}

void TestCheckable::pressTogglesAtOnceWithARipple()
{
    QFETCH(bool, checkedBefore);
    QFETCH(int, position);
    QFETCH(QPoint, center);
    QFETCH(qreal, endRadius);
    QFETCH(qreal, startOpacity);
    QFETCH(QColor, color);
    Fixture f;
    f.button->setCheckedColor(Qt::red);
    f.button->setUncheckedColor(Qt::blue);
    f.button->setLabelPosition(Checkable::LabelPosition(position));
    f.button->setChecked(checkedBefore);
    QVERIFY(f.show());

    QSignalSpy mousepressed(f.button, &Checkable::mousepressed);
    QSignalSpy toggled(f.button, &QAbstractButton::toggled);
    QSignalSpy clicked(f.button, &QAbstractButton::clicked);
    QSignalSpy pressed(f.button, &QAbstractButton::pressed);
    QTest::mousePress(f.button, Qt::LeftButton, {}, QPoint(50, 15));

    // Toggled on the press itself, before any release.
    QCOMPARE(f.button->isChecked(), !checkedBefore);
    QCOMPARE(toggled.count(), 1);
    QCOMPARE(mousepressed.count(), 1);
    QCOMPARE(pressed.count(), 0);
    QCOMPARE(f.overlay->ripples().size(), 1);
    const Ripple *ripple = f.overlay->ripples().first();
    QCOMPARE(ripple->center(), center);
    QCOMPARE(ripple->radiusAnimation()->endValue().toReal(), endRadius);
    QCOMPARE(ripple->opacityAnimation()->startValue().toReal(), startOpacity);
    QCOMPARE(ripple->color(), color);

    QTest::mouseRelease(f.button, Qt::LeftButton, {}, QPoint(50, 15));
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(f.button->isChecked(), !checkedBefore);
    QTRY_VERIFY(f.overlay->ripples().isEmpty());
}

void TestCheckable::disabledButtonIgnoresThePress()
{
    Fixture f;
    f.button->setEnabled(false);
    QVERIFY(f.show());
    QSignalSpy mousepressed(f.button, &Checkable::mousepressed);
    QTest::mouseClick(f.button, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(!f.button->isChecked());
    QCOMPARE(mousepressed.count(), 0);
    QVERIFY(f.overlay->ripples().isEmpty());
}

void TestCheckable::keyboardTogglesWithoutRipple()
{
    Fixture f;
    f.button->setFocusPolicy(Qt::StrongFocus);
    QVERIFY(f.show());
    f.window.activateWindow();
    f.button->setFocus();
    QSignalSpy clicked(f.button, &QAbstractButton::clicked);
    QTest::keyClick(f.button, Qt::Key_Space);
    QVERIFY(f.button->isChecked());
    QCOMPARE(clicked.count(), 1);
    QVERIFY(f.overlay->ripples().isEmpty());
    QTRY_COMPARE(currentState(*f.button), QString("checkedState"));
}

void TestCheckable::enabledChangeFlipsToTheDisabledTwin()
{
    Fixture f;
    QCOMPARE(currentState(*f.button), QString("uncheckedState"));
    QCOMPARE(f.uncheckedIcon->color(), theme("primary"));
    QCOMPARE(f.checkedIcon->opacity(), 0.0);

    f.button->setChecked(true);
    QTRY_COMPARE(currentState(*f.button), QString("checkedState"));
    QCOMPARE(f.checkedIcon->opacity(), 1.0);
    QCOMPARE(f.uncheckedIcon->opacity(), 0.0);

    f.button->setEnabled(false);
    QTRY_COMPARE(currentState(*f.button), QString("checkedDisabledState"));
    QCOMPARE(f.checkedIcon->color(), theme("accent3"));
    QCOMPARE(f.checkedIcon->opacity(), 1.0);

    // Toggling while disabled stays among the disabled twins.
    f.button->setChecked(false);
    QTRY_COMPARE(currentState(*f.button), QString("uncheckedDisabledState"));
    QCOMPARE(f.uncheckedIcon->color(), theme("accent3"));
    QCOMPARE(f.uncheckedIcon->opacity(), 1.0);

    f.button->setEnabled(true);
    QTRY_COMPARE(currentState(*f.button), QString("uncheckedState"));
    QCOMPARE(f.uncheckedIcon->color(), theme("primary"));
}

void TestCheckable::explicitColorsSwitchTheThemeOff()
{
    Fixture f;
    QCOMPARE(f.button->checkedColor(), theme("primary"));
    QCOMPARE(f.button->textColor(), theme("text"));
    QCOMPARE(f.button->disabledColor(), theme("accent3"));

    f.button->setUncheckedColor(Qt::green);
    QVERIFY(!f.button->themeColorsEnabled());
    QCOMPARE(f.button->uncheckedColor(), QColor(Qt::green));
    QCOMPARE(f.button->checkedColor(), theme("primary"));
    QCOMPARE(f.button->textColor(), theme("text"));
    // Recoloured at once, without waiting for a state change.
    QCOMPARE(f.uncheckedIcon->color(), QColor(Qt::green));

    f.button->setChecked(true);
    QTRY_COMPARE(currentState(*f.button), QString("checkedState"));
    f.button->setCheckedColor(Qt::red);
    QCOMPARE(f.checkedIcon->color(), QColor(Qt::red));

    // The current value again changes nothing, not even the icons' colours.
    f.checkedIcon->setColor(Qt::yellow);
    f.button->setThemeColorsEnabled(false);
    QCOMPARE(f.checkedIcon->color(), QColor(Qt::yellow));

    f.button->setThemeColorsEnabled(true);
    QCOMPARE(f.button->uncheckedColor(), theme("primary"));
    QCOMPARE(f.button->checkedColor(), theme("primary"));
    QCOMPARE(f.checkedIcon->color(), theme("primary"));
    f.button->setChecked(false);
    QTRY_COMPARE(currentState(*f.button), QString("uncheckedState"));
    QCOMPARE(f.uncheckedIcon->color(), theme("primary"));
}

void TestCheckable::sizeHintFollowsTextIconAndSpacing_data()
{
    QTest::addColumn<bool>("checkBox");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("spacing");
    QTest::newRow("checkable, no text") << false << QString() << 8;
    QTest::newRow("checkable, text") << false << QString("Install &all") << 8;
    QTest::newRow("check box, no text") << true << QString() << 13;
    QTest::newRow("check box, text") << true << QString("Install &all") << 13;
}

void TestCheckable::sizeHintFollowsTextIconAndSpacing()
{
    QFETCH(bool, checkBox);
    QFETCH(QString, text);
    QFETCH(int, spacing);
    QScopedPointer<Checkable> button(checkBox ? new CheckBox : new Checkable);
    QCOMPARE(button->spacing(), spacing);
    QCOMPARE(button->font().family(), QString("Roboto"));
    QCOMPARE(button->font().pointSize(), 11);
    QCOMPARE(button->style(), &Style::instance());
    button->setText(text);
    const int textWidth = text.isEmpty() ? -spacing - 16 : button->fontMetrics().size(Qt::TextShowMnemonic, text).width();
    QCOMPARE(button->sizeHint(), text.isEmpty() ? QSize(16, 16) : QSize(textWidth + 16 + spacing, 16));

    button->setIconSize(20);
    QCOMPARE(button->sizeHint().height(), 20);
}

void TestCheckable::iconsCoverTheButtonAndOverlayGrowsAroundIt()
{
    Fixture f;
    QCOMPARE(f.overlay->parentWidget(), &f.window);
    QVERIFY(f.show());
    QCOMPARE(f.checkedIcon->geometry(), QRect(0, 0, 100, 30));
    QCOMPARE(f.uncheckedIcon->geometry(), QRect(0, 0, 100, 30));
    QCOMPARE(f.overlay->geometry(), QRect(36, 46, 108, 38));

    // The overlay would cover the whole parent on its resize; it stays around the button.
    f.window.resize(400, 300);
    QCOMPARE(f.overlay->geometry(), QRect(36, 46, 108, 38));
    f.button->setIconSize(24);
    f.button->setGeometry(10, 10, 50, 40);
    QCOMPARE(f.uncheckedIcon->geometry(), QRect(0, 0, 50, 40));
    QCOMPARE(f.overlay->geometry(), QRect(4, 4, 62, 52));

    QPointer<RippleOverlay> guard = f.overlay;
    delete f.button;
    QVERIFY(guard.isNull());
}

void TestCheckable::reparentingMovesTheOverlay()
{
    Fixture f;
    QWidget other;
    other.resize(200, 200);
    f.button->setParent(&other);
    QVERIFY(!f.window.findChild<RippleOverlay *>());
    QCOMPARE(f.overlay->parentWidget(), &other);
    QVERIFY(!f.overlay->isHidden());

    CheckBox orphan;
    QSignalSpy mousepressed(&orphan, &Checkable::mousepressed);
    QTest::mouseClick(&orphan, Qt::LeftButton);
    QVERIFY(orphan.isChecked());
    QCOMPARE(mousepressed.count(), 1);
}

void TestCheckable::paintsTheTintedIconOnTheLabelsOtherSide_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("iconLeft");
    QTest::newRow("label right") << int(Checkable::Right) << 0;
    // The icon ends two pixels before the right edge.
    QTest::newRow("label left") << int(Checkable::Left) << 100 - 16 - 2;
}

void TestCheckable::paintsTheTintedIconOnTheLabelsOtherSide()
{
    QFETCH(int, position);
    QFETCH(int, iconLeft);
    QPixmap square(16, 16);
    square.fill(Qt::black);
    QWidget window;
    window.resize(200, 100);
    auto *button = new Checkable(&window);
    button->setUncheckedIcon(QIcon(square));
    button->setUncheckedColor(QColor(0, 0, 255));
    button->setLabelPosition(Checkable::LabelPosition(position));
    button->setGeometry(0, 0, 100, 16);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QImage image(button->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    button->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    QCOMPARE(image.pixelColor(iconLeft + 1, 8), QColor(0, 0, 255));
    QCOMPARE(image.pixelColor(iconLeft + 14, 8), QColor(0, 0, 255));
    const int outside = iconLeft == 0 ? 17 : iconLeft - 1;
    QCOMPARE(image.pixelColor(outside, 8), QColor(Qt::white));

    // A disabled button tints its unchecked icon in the disabled colour.
    button->setDisabledColor(QColor(255, 0, 0));
    button->setEnabled(false);
    QTRY_COMPARE(currentState(*button), QString("uncheckedDisabledState"));
    image.fill(Qt::white);
    button->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    QCOMPARE(image.pixelColor(iconLeft + 8, 8), QColor(255, 0, 0));
}

QTEST_MAIN(TestCheckable)
#include "tst_checkable.moc"
