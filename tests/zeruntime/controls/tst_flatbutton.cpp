#include <QtTest>

#include <QFontDatabase>
#include <QPainterPath>
#include <QPropertyAnimation>

#include "controls/flatbutton.h"
#include "controls/flatbuttonstatemachine.h"
#include "controls/ripple.h"
#include "controls/rippleoverlay.h"
#include "controls/style.h"
#include "support/zetimerwait.h"

class TestFlatButton : public QObject
{
    Q_OBJECT

private slots:
    void robotoFacesAreInTheResources();
    void plainButtonDefaults();
    void roleColors_data();
    void roleColors();
    void unknownRoleWarnsAndHasNoTextColor();
    void explicitColorsAndThemeSwitch();
    void overlayColorByMode();
    void transparentFillUsesOpaqueTextColor();
    void hoverAndFocusStates();
    void mouseFocusGoesStraightToPressed();
    void checkedOverlayFollowsCheckedState();
    void checkablePresetTogglesOnClick();
    void ripplePlacement_data();
    void ripplePlacement();
    void rightPressEmitsRclickedWithRipple();
    void sizeHint();
    void clipPathFollowsSize();
    void disabledButtonDrawsOnlyTheDisabledFill();
    void narrowIconButtonDrawing_data();
    void narrowIconButtonDrawing();
};

static FlatButtonStateMachine *machineOf(FlatButton *button)
{
    return button->findChild<FlatButtonStateMachine *>();
}

static RippleOverlay *overlayOf(FlatButton *button)
{
    return button->findChild<RippleOverlay *>();
}

static void send(QObject *target, QEvent::Type type)
{
    QEvent event(type);
    QCoreApplication::sendEvent(target, &event);
}

static void sendFocus(QObject *target, QEvent::Type type, Qt::FocusReason reason)
{
    QFocusEvent event(type, reason);
    QCoreApplication::sendEvent(target, &event);
}

static QImage renderOf(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The buttons name the family "Roboto", which the windowed start registers from these faces.
void TestFlatButton::robotoFacesAreInTheResources()
{
    const QStringList faces = {"Thin", "ThinItalic", "Italic", "Light", "LightItalic", "Regular",
                               "Medium", "MediumItalic", "Bold", "BoldItalic", "Black", "BlackItalic"};
    for (const QString &face : faces) {
        const int id = QFontDatabase::addApplicationFont(":/zemo/resource/fonts/Roboto/Roboto-" + face + ".ttf");
        QVERIFY2(id >= 0, qPrintable(face));
        QCOMPARE(QFontDatabase::applicationFontFamilies(id), QStringList{"Roboto"});
    }
}

void TestFlatButton::plainButtonDefaults()
{
    FlatButton button;
    QCOMPARE(button.role(), ButtonRole::Default);
    QCOMPARE(button.backgroundColor(), QColor(0, 0, 0, 20));
    QCOMPARE(button.foregroundColor(), QColor("#0199ff"));
    QCOMPARE(button.font().family(), QStringLiteral("Roboto"));
    QCOMPARE(button.font().pointSize(), 10);
    QCOMPARE(button.font().weight(), 57);
    QCOMPARE(button.fontSize(), 10.5);
    QCOMPARE(button.contentsMargins(), QMargins(10, 5, 10, 5));
    QCOMPARE(button.style(), &Style::instance());
    QCOMPARE(button.overlayMode(), OverlayHover);
    QCOMPARE(button.ripplePlacement(), RippleAtPress);
    QCOMPARE(button.fillMode(), Qt::OpaqueMode);
    QCOMPARE(button.cornerRadius(), 8.0);
    QVERIFY(!button.isCheckable());
    QVERIFY(machineOf(&button)->isRunning());
    QVERIFY(machineOf(&button)->configuration().contains(machineOf(&button)->neutralState()));
}

void TestFlatButton::roleColors_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("text");
    QTest::newRow("success") << int(ButtonRole::Success) << QColor("#27ae60") << QColor(Qt::white);
    QTest::newRow("smart") << int(ButtonRole::Smart) << QColor("#726de9") << QColor(Qt::white);
    QTest::newRow("primary") << int(ButtonRole::Primary) << QColor("#0199ff") << QColor(Qt::white);
    QTest::newRow("secondary") << int(ButtonRole::Secondary) << QColor("#e0e6ff") << QColor("#0199ff");
    QTest::newRow("warning") << int(ButtonRole::Warning) << QColor("#ff8000") << QColor(Qt::white);
    QTest::newRow("error") << int(ButtonRole::Error) << QColor("#d50000") << QColor(Qt::white);
    QTest::newRow("select-to-delete") << int(ButtonRole::SelectToDelete) << QColor(Qt::white) << QColor(255, 80, 80);
    QTest::newRow("select-to-edit") << int(ButtonRole::SelectToEdit) << QColor("#78909c") << QColor(Qt::white);
    QTest::newRow("gray") << int(ButtonRole::Gray) << QColor("#c0c0c0") << QColor(Qt::white);
}

void TestFlatButton::roleColors()
{
    QFETCH(int, role);
    QFETCH(QColor, fill);
    QFETCH(QColor, text);
    FlatButton button("OK", ButtonRole(role));
    QCOMPARE(button.role(), ButtonRole(role));
    QCOMPARE(button.backgroundColor(), fill);
    QCOMPARE(button.foregroundColor(), text);
    QCOMPARE(button.text(), QStringLiteral("OK"));
}

void TestFlatButton::unknownRoleWarnsAndHasNoTextColor()
{
    FlatButton button;
    button.setRole(ButtonRole(12));
    QTest::ignoreMessage(QtWarningMsg, "A theme color matching the key ' \"text-text\" ' could not be found.");
    QVERIFY(!button.foregroundColor().isValid());
    QCOMPARE(button.backgroundColor(), Style::instance().themeColor("text"));
}

void TestFlatButton::explicitColorsAndThemeSwitch()
{
    FlatButton button;
    button.setThemeColorsEnabled(false);
    QCOMPARE(button.backgroundColor(), QColor(0, 0, 0, 20));
    QCOMPARE(button.disabledForegroundColor(), QColor(Qt::white));

    button.setThemeColorsEnabled(true);
    button.setForegroundColor(Qt::red);
    QVERIFY(!button.themeColorsEnabled());
    QCOMPARE(button.foregroundColor(), QColor(Qt::red));
    QCOMPARE(button.backgroundColor(), QColor(0, 0, 0, 20));

    button.setRole(ButtonRole::Primary);
    QVERIFY(button.themeColorsEnabled());
    QCOMPARE(button.foregroundColor(), QColor(Qt::white));
    button.setThemeColorsEnabled(false);
    QCOMPARE(button.foregroundColor(), QColor(Qt::red));

    button.setDisabledBackgroundColor(Qt::green);
    QCOMPARE(button.disabledBackgroundColor(), QColor(Qt::green));
}

void TestFlatButton::overlayColorByMode()
{
    FlatButton button("x", ButtonRole::Warning);
    QColor hover("#bbdefb");
    hover.setAlpha(225);
    QCOMPARE(button.overlayColor(), hover);
    button.setOverlayMode(OverlayFill);
    QCOMPARE(button.overlayColor(), QColor("#ff8000"));
    button.setOverlayMode(OverlayNone);
    QCOMPARE(button.overlayColor(), QColor(Qt::transparent));
    button.setOverlayColor(Qt::blue);
    QCOMPARE(button.overlayMode(), OverlayFill);
    QCOMPARE(button.overlayColor(), QColor(Qt::blue));
}

void TestFlatButton::transparentFillUsesOpaqueTextColor()
{
    FlatButton button("x", ButtonRole::Secondary);
    button.setFillMode(Qt::TransparentMode);
    QCOMPARE(button.foregroundColor(), QColor(Qt::white));
    button.resize(60, 30);
    const QImage image = renderOf(&button);
    QCOMPARE(image.pixelColor(3, 15), QColor(Qt::white));
}

void TestFlatButton::hoverAndFocusStates()
{
    FlatButton button("x");
    FlatButtonStateMachine *machine = machineOf(&button);

    send(&button, QEvent::Enter);
    QTRY_VERIFY(machine->configuration().contains(machine->hoveredState()));
    QTRY_COMPARE(machine->overlayOpacity(), 0.13);
    sendFocus(&button, QEvent::FocusIn, Qt::TabFocusReason);
    QTRY_VERIFY(machine->configuration().contains(machine->hoveredFocusedState()));
    QTRY_COMPARE(machine->haloOpacity(), 0.13);
    QTRY_COMPARE(machine->haloSize(), 0.7);
    send(&button, QEvent::Leave);
    QTRY_VERIFY(machine->configuration().contains(machine->neutralFocusedState()));
    QTRY_COMPARE(machine->overlayOpacity(), 0.0);
    sendFocus(&button, QEvent::FocusOut, Qt::TabFocusReason);
    QTRY_VERIFY(machine->configuration().contains(machine->neutralState()));
    QTRY_COMPARE(machine->haloOpacity(), 0.0);

    button.setBaseOpacity(0.3);
    send(&button, QEvent::Enter);
    QTRY_COMPARE(machine->overlayOpacity(), 0.3);
}

void TestFlatButton::mouseFocusGoesStraightToPressed()
{
    FlatButton button("x");
    FlatButtonStateMachine *machine = machineOf(&button);
    send(&button, QEvent::Enter);
    QTRY_VERIFY(machine->configuration().contains(machine->hoveredState()));

    sendFocus(&button, QEvent::FocusIn, Qt::MouseFocusReason);
    QTRY_VERIFY(machine->configuration().contains(machine->pressedState()));
    QCOMPARE(machine->haloSize(), 4.0);
    QVERIFY(!machine->configuration().contains(machine->hoveredFocusedState()));

    send(&button, QEvent::Leave);
    QTRY_VERIFY(machine->configuration().contains(machine->neutralFocusedState()));
}

void TestFlatButton::checkedOverlayFollowsCheckedState()
{
    FlatButton button("x", ButtonRole::Primary);
    button.setCheckable(true);
    FlatButtonStateMachine *machine = machineOf(&button);
    QCOMPARE(machine->checkedOverlayProgress(), 0.0);

    QElapsedTimer clock;
    clock.start();
    button.setChecked(true);
    QVERIFY(machine->configuration().contains(machine->checkedState()));
    QTRY_COMPARE(machine->checkedOverlayProgress(), 1.0);
    QVERIFY(clock.elapsed() >= 150);

    button.setChecked(false);
    QVERIFY(machine->configuration().contains(machine->uncheckedState()));
    QTRY_COMPARE(machine->checkedOverlayProgress(), 0.0);

    // A checked button that stops being checkable is unchecked and loses its overlay.
    button.setChecked(true);
    QTRY_COMPARE(machine->checkedOverlayProgress(), 1.0);
    button.setCheckable(false);
    QVERIFY(!button.isChecked());
    QTRY_COMPARE(machine->checkedOverlayProgress(), 0.0);
}

void TestFlatButton::checkablePresetTogglesOnClick()
{
    FlatButton button("x", nullptr, CheckablePreset);
    QVERIFY(button.isCheckable());
    QVERIFY(!button.isHaloEnabled());
    button.resize(80, 30);
    QTest::mouseClick(&button, Qt::LeftButton);
    QVERIFY(button.isChecked());
    QTRY_COMPARE(machineOf(&button)->checkedOverlayProgress(), 1.0);
    button.toggle();
    QTRY_COMPARE(machineOf(&button)->checkedOverlayProgress(), 0.0);
}

void TestFlatButton::ripplePlacement_data()
{
    QTest::addColumn<int>("placement");
    QTest::addColumn<bool>("fixedRadius");
    QTest::addColumn<QPoint>("center");
    QTest::addColumn<qreal>("radius");
    QTest::newRow("at press") << int(RippleAtPress) << false << QPoint(12, 7) << 80.0;
    QTest::newRow("at centre") << int(RippleAtCenter) << false << QPoint(49, 19) << 80.0;
    QTest::newRow("fixed radius") << int(RippleAtPress) << true << QPoint(12, 7) << 64.0;
    QTest::newRow("off") << int(RippleOff) << false << QPoint() << 0.0;
}

void TestFlatButton::ripplePlacement()
{
    QFETCH(int, placement);
    QFETCH(bool, fixedRadius);
    QFETCH(QPoint, center);
    QFETCH(qreal, radius);
    FlatButton button("x", ButtonRole::Primary);
    button.resize(100, 40);
    button.setRipplePlacement(RipplePlacement(placement));
    button.setFixedRippleRadiusEnabled(fixedRadius);
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(12, 7));

    const QList<Ripple *> ripples = overlayOf(&button)->ripples();
    if (placement == RippleOff) {
        QVERIFY(ripples.isEmpty());
        return;
    }
    QCOMPARE(ripples.size(), 1);
    Ripple *ripple = ripples.first();
    QCOMPARE(ripple->center(), center);
    QCOMPARE(ripple->radiusAnimation()->endValue().toReal(), radius);
    QCOMPARE(ripple->radiusAnimation()->duration(), 850);
    QCOMPARE(ripple->opacityAnimation()->startValue().toReal(), 0.35);
    QCOMPARE(ripple->opacityAnimation()->duration(), 1300);
    QCOMPARE(ripple->color(), QColor(Qt::white));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(12, 7));
}

void TestFlatButton::rightPressEmitsRclickedWithRipple()
{
    FlatButton button("x");
    button.resize(100, 40);
    QSignalSpy rclicked(&button, &FlatButton::rclicked);
    QTest::mousePress(&button, Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(rclicked.count(), 1);
    QCOMPARE(overlayOf(&button)->ripples().size(), 1);
    QTest::mouseRelease(&button, Qt::RightButton, {}, QPoint(5, 5));
}

void TestFlatButton::sizeHint()
{
    FlatButton button("Install");
    const QSize text = button.fontMetrics().size(Qt::TextSingleLine, "Install");
    QCOMPARE(button.sizeHint(), text + QSize(20, 10));

    QPixmap pixmap(16, 40);
    pixmap.fill(Qt::red);
    button.setIcon(QIcon(pixmap));
    button.setIconSize(QSize(16, 40));
    QCOMPARE(button.sizeHint(), QSize(text.width() + 16 + 5 + 20, qMax(text.height(), 40) + 10));
}

void TestFlatButton::clipPathFollowsSize()
{
    FlatButton button("x");
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    button.resize(90, 36);
    QPainterPath expected;
    expected.addRoundedRect(QRectF(0, 0, 90, 36), 8, 8);
    QCOMPARE(overlayOf(&button)->clipPath(), expected);
    QVERIFY(overlayOf(&button)->hasClipping());
    QCOMPARE(overlayOf(&button)->geometry(), QRect(0, 0, 90, 36));

    button.setCornerRadius(3);
    QPainterPath smaller;
    smaller.addRoundedRect(QRectF(0, 0, 90, 36), 3, 3);
    QCOMPARE(overlayOf(&button)->clipPath(), smaller);
}

void TestFlatButton::disabledButtonDrawsOnlyTheDisabledFill()
{
    FlatButton button("", ButtonRole::Primary);
    button.setHaloEnabled(true);
    button.setCheckable(true);
    button.setChecked(true);
    button.resize(60, 30);
    button.setEnabled(false);
    send(&button, QEvent::Enter);
    QVERIFY(timers_due_have_fired(250));
    const QImage image = renderOf(&button);
    QCOMPARE(image.pixelColor(30, 15), QColor("#c0c0c0"));
    QCOMPARE(image.pixelColor(30, 2), QColor("#c0c0c0"));
}

void TestFlatButton::narrowIconButtonDrawing_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("iconDrawn");
    QTest::newRow("text rectangle as wide as the icon") << 26 << false;
    QTest::newRow("icon alone, centred") << 30 << true;
}

void TestFlatButton::narrowIconButtonDrawing()
{
    QFETCH(int, width);
    QFETCH(bool, iconDrawn);
    FlatButton button("Some text");
    button.setFillMode(Qt::TransparentMode);
    button.setForegroundColor(Qt::red);
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::blue);
    button.setIcon(QIcon(pixmap));
    button.setIconSize(QSize(16, 16));
    button.resize(width, 30);

    const QImage image = renderOf(&button);
    int tinted = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor color = image.pixelColor(x, y);
            if (color.red() > 200 && color.green() < 60)
                ++tinted;
            QVERIFY(color.blue() < 200 || color.green() > 200);
        }
    }
    if (!iconDrawn) {
        QCOMPARE(tinted, 0);
        return;
    }
    QCOMPARE(tinted, 16 * 16);
    QCOMPARE(image.pixelColor(width / 2, 15), QColor(Qt::red));
    QCOMPARE(image.pixelColor(5 + (width - 10 - 16) / 2, 7), QColor(Qt::red));
}

QTEST_MAIN(TestFlatButton)
#include "tst_flatbutton.moc"
