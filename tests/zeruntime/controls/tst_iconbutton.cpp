#include <QtTest>

#include <QPropertyAnimation>

#include "controls/iconbutton.h"
#include "controls/iconbuttonstatemachine.h"
#include "controls/ripple.h"
#include "controls/rippleoverlay.h"
#include "controls/style.h"

class TestIconButton : public QObject
{
    Q_OBJECT

private slots:
    void colorByRole_data();
    void colorByRole();
    void explicitColorsAndHighlight();
    void hoverFadesInAndOutAndEmitsMouseEntered();
    void hoverOverlayPainting_data();
    void hoverOverlayPainting();
    void highlightPlateShowsWhenHighlightedOrChecked();
    void rippleOverlaySurroundsTheButtonOnItsParent();
    void pressStartsACentredRipple();
    void reparentingMovesTheOverlay();
};

static QIcon solidIcon(const QColor &color, int size = 16)
{
    QPixmap pixmap(size, size);
    pixmap.fill(color);
    return QIcon(pixmap);
}

static QImage renderOf(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

static bool near(const QColor &actual, const QColor &expected)
{
    return qAbs(actual.red() - expected.red()) <= 2 && qAbs(actual.green() - expected.green()) <= 2
        && qAbs(actual.blue() - expected.blue()) <= 2;
}

static void send(QObject *target, QEvent::Type type)
{
    QEvent event(type);
    QCoreApplication::sendEvent(target, &event);
}

void TestIconButton::colorByRole_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("key");
    QTest::newRow("default") << int(ButtonRole::Default) << "hover";
    QTest::newRow("success") << int(ButtonRole::Success) << "text";
    QTest::newRow("smart") << int(ButtonRole::Smart) << "text";
    QTest::newRow("primary") << int(ButtonRole::Primary) << "primary";
    QTest::newRow("secondary") << int(ButtonRole::Secondary) << "secondary";
    QTest::newRow("warning") << int(ButtonRole::Warning) << "warning";
    QTest::newRow("error") << int(ButtonRole::Error) << "error";
    QTest::newRow("select-to-delete") << int(ButtonRole::SelectToDelete) << "text";
    QTest::newRow("select-to-edit") << int(ButtonRole::SelectToEdit) << "text";
    QTest::newRow("gray") << int(ButtonRole::Gray) << "gray";
}

void TestIconButton::colorByRole()
{
    QFETCH(int, role);
    QFETCH(QString, key);
    IconButton button(solidIcon(Qt::black));
    button.setRole(ButtonRole(role));
    QCOMPARE(button.color(), Style::instance().themeColor(key));
    QCOMPARE(button.highlightColor(), button.color());
}

void TestIconButton::explicitColorsAndHighlight()
{
    IconButton button(solidIcon(Qt::black));
    QCOMPARE(button.disabledColor(), Style::instance().themeColor("disabled"));
    QCOMPARE(button.style(), &Style::instance());
    QCOMPARE(button.sizeHint(), button.iconSize());
    QCOMPARE(button.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QVERIFY(!button.isHighlighted());

    button.setHighlightColor(Qt::green);
    QVERIFY(button.isHighlighted());
    QVERIFY(!button.themeColorsEnabled());
    QCOMPARE(button.highlightColor(), QColor(Qt::green));
    QCOMPARE(button.color(), QColor("#bbdefb"));

    button.setColor(Qt::red);
    QCOMPARE(button.color(), QColor(Qt::red));
    button.setThemeColorsEnabled(true);
    QCOMPARE(button.color(), QColor("#bbdefb"));
    QCOMPARE(button.highlightColor(), QColor("#bbdefb"));
}

void TestIconButton::hoverFadesInAndOutAndEmitsMouseEntered()
{
    IconButton button(solidIcon(Qt::black));
    auto *machine = button.findChild<IconButtonStateMachine *>();
    QVERIFY(machine->isRunning());
    QSignalSpy entered(&button, &IconButton::mouseEntered);

    send(&button, QEvent::Enter);
    QCOMPARE(entered.count(), 1);
    QTRY_COMPARE(machine->overlayOpacity(), 0.2);
    send(&button, QEvent::Leave);
    QTRY_COMPARE(machine->overlayOpacity(), 0.0);
    send(&button, QEvent::Enter);
    QCOMPARE(entered.count(), 2);
}

void TestIconButton::hoverOverlayPainting_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QColor>("expected");
    // The overlay colour over white: #bbdefb at 0.6 in mode 1, at 0.2 otherwise.
    QTest::newRow("mode 1") << 1 << true << QColor(0xd6, 0xeb, 0xfd);
    QTest::newRow("mode 2") << 2 << true << QColor(0xf1, 0xf8, 0xfe);
    QTest::newRow("mode 0") << 0 << true << QColor(Qt::white);
    QTest::newRow("disabled") << 1 << false << QColor(Qt::white);
}

void TestIconButton::hoverOverlayPainting()
{
    QFETCH(int, mode);
    QFETCH(bool, enabled);
    QFETCH(QColor, expected);
    IconButton button(solidIcon(Qt::black, 4));
    button.setIconSize(QSize(4, 4));
    button.resize(40, 40);
    button.setOverlayMode(mode);
    button.setEnabled(enabled);
    auto *machine = button.findChild<IconButtonStateMachine *>();
    send(&button, QEvent::Enter);
    QTRY_COMPARE(machine->overlayOpacity(), 0.2);

    const QImage image = renderOf(&button);
    const QColor probe = image.pixelColor(8, 8);
    QVERIFY2(near(probe, expected), qPrintable(probe.name()));
    // A disabled button draws its icon's disabled pixmap.
    QCOMPARE(image.pixelColor(19, 19) == QColor(Qt::black), enabled);
}

void TestIconButton::highlightPlateShowsWhenHighlightedOrChecked()
{
    IconButton button(solidIcon(Qt::black, 4));
    button.setIconSize(QSize(4, 4));
    button.resize(30, 30);
    QCOMPARE(renderOf(&button).pixelColor(6, 6), QColor(Qt::white));

    button.setHighlightColor(QColor(0, 0, 255));
    QVERIFY(near(renderOf(&button).pixelColor(6, 6), QColor(127, 127, 255)));
    button.setHighlighted(false);
    QCOMPARE(renderOf(&button).pixelColor(6, 6), QColor(Qt::white));
    button.setCheckable(true);
    button.setChecked(true);
    QVERIFY(near(renderOf(&button).pixelColor(6, 6), QColor(127, 127, 255)));
}

void TestIconButton::rippleOverlaySurroundsTheButtonOnItsParent()
{
    QWidget parent;
    parent.resize(200, 100);
    auto *button = new IconButton(solidIcon(Qt::black), &parent);
    auto *overlay = parent.findChild<RippleOverlay *>();
    QVERIFY(overlay);
    QCOMPARE(overlay->parentWidget(), &parent);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    button->setGeometry(50, 20, 24, 24);
    QCOMPARE(overlay->geometry(), QRect(38, 8, 48, 48));
    parent.resize(300, 150);
    QCOMPARE(overlay->geometry(), QRect(38, 8, 48, 48));
    button->move(10, 10);
    QCOMPARE(overlay->geometry(), QRect(-2, -2, 48, 48));

    QPointer<RippleOverlay> guard = overlay;
    delete button;
    QVERIFY(guard.isNull());
}

void TestIconButton::pressStartsACentredRipple()
{
    QWidget parent;
    parent.resize(200, 100);
    auto *button = new IconButton(solidIcon(Qt::black), &parent);
    button->setGeometry(50, 20, 24, 24);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    auto *overlay = parent.findChild<RippleOverlay *>();

    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(2, 2));
    QVERIFY(overlay->ripples().isEmpty());

    button->setRippleEnabled(true);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(overlay->ripples().size(), 1);
    Ripple *ripple = overlay->ripples().first();
    QCOMPARE(ripple->center(), QPoint(24, 24));
    QCOMPARE(ripple->radiusAnimation()->endValue().toReal(), 16.0);
    QCOMPARE(ripple->duration(), 800);
}

void TestIconButton::reparentingMovesTheOverlay()
{
    QWidget first;
    QWidget second;
    first.resize(100, 100);
    second.resize(100, 100);
    auto *button = new IconButton(solidIcon(Qt::black), &first);
    button->setParent(&second);
    auto *overlay = second.findChild<RippleOverlay *>();
    QVERIFY(overlay);
    QVERIFY(!first.findChild<RippleOverlay *>());

    IconButton orphan(solidIcon(Qt::black));
    QVERIFY(orphan.findChild<RippleOverlay *>() == nullptr);
}

QTEST_MAIN(TestIconButton)
#include "tst_iconbutton.moc"
