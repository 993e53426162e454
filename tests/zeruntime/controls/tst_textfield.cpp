#include <QtTest>

#include <QContextMenuEvent>
#include <QElapsedTimer>

#include "controls/style.h"
#include "controls/textfield.h"
#include "controls/textfieldlabel.h"
#include "controls/textfieldstatemachine.h"
#include "support/zetimerwait.h"

class TestTextField : public QObject
{
    Q_OBJECT

private slots:
    void newFieldIsFramelessOnATransparentBase();
    void focusGrowsTheInkBarFromTheCentre();
    void inputLineByFieldState_data();
    void inputLineByFieldState();
    void labelRestsInsideAndRisesOnFocus();
    void textFromCodeMovesTheLabelAtOnce();
    void hiddenLabelKeepsItsWidgetButPaintsNothing();
    void contextMenuIsNotOffered();
    void explicitColorsSwitchTheThemeOff();
};

namespace {

QColor theme(const char *key)
{
    return Style::instance().themeColor(QLatin1String(key));
}

struct Fixture
{
    Fixture()
    {
        window.resize(300, 200);
        other = new QLineEdit(&window);
        other->setGeometry(10, 10, 100, 30);
        field = new TextField(&window);
        field->setGeometry(10, 100, 200, 50);
        machine = field->findChild<TextFieldStateMachine *>();
    }

    bool show()
    {
        window.show();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        other->setFocus();
        return other->hasFocus();
    }

    bool focusField()
    {
        field->setFocus();
        return QTest::qWaitFor([this] { return field->hasFocus(); });
    }

    QImage render() const
    {
        QImage image(field->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        field->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }

    TextFieldLabel *label() const { return field->findChild<TextFieldLabel *>(); }

    QWidget window;
    QLineEdit *other = nullptr;
    TextField *field = nullptr;
    TextFieldStateMachine *machine = nullptr;
};

int countInRow(const QImage &image, int row, const QColor &color)
{
    int count = 0;
    for (int x = 0; x < image.width(); ++x)
        count += image.pixelColor(x, row) == color;
    return count;
}

} // namespace

void TestTextField::newFieldIsFramelessOnATransparentBase()
{
    TextField field;
    QVERIFY(!field.hasFrame());
    QCOMPARE(field.palette().color(QPalette::Active, QPalette::Base), QColor(Qt::transparent));
    QCOMPARE(field.palette().color(QPalette::Disabled, QPalette::Base), QColor(Qt::transparent));
    QCOMPARE(field.textMargins(), QMargins(0, 2, 0, 4));
    QCOMPARE(field.font().family(), QString("Roboto"));
    QCOMPARE(field.font().pointSize(), 10);
    QCOMPARE(field.style(), &Style::instance());
    QVERIFY(field.testAttribute(Qt::WA_Hover));
    QVERIFY(!field.hasLabel());
    QVERIFY(!field.findChild<TextFieldLabel *>());
    auto *machine = field.findChild<TextFieldStateMachine *>();
    QVERIFY(machine->isRunning());
    QCOMPARE((*machine->configuration().begin())->objectName(), QString("normalState"));
}

void TestTextField::focusGrowsTheInkBarFromTheCentre()
{
    Fixture f;
    QVERIFY(f.show());
    QImage image = f.render();
    QCOMPARE(countInRow(image, 49, theme("border")), 200);
    QCOMPARE(countInRow(image, 48, theme("primary")), 0);

    QElapsedTimer clock;
    clock.start();
    QVERIFY(f.focusField());
    bool sawPartialBar = false;
    while (f.machine->progress() < 1 && clock.elapsed() < 5000) {
        const qreal progress = f.machine->progress();
        if (progress > 0.2 && progress < 0.8) {
            image = f.render();
            const int ink = countInRow(image, 48, theme("primary"));
            // Grows symmetrically from the centre.
            if (ink > 0 && ink < 200) {
                sawPartialBar = true;
                QCOMPARE(image.pixelColor(100, 48), theme("primary"));
                QVERIFY(image.pixelColor(0, 48) != theme("primary"));
                QVERIFY(image.pixelColor(199, 48) != theme("primary"));
            }
        }
        QTest::qWait(5);
    }
    QVERIFY(clock.elapsed() >= 250);
    QVERIFY(sawPartialBar);
    image = f.render();
    QCOMPARE(countInRow(image, 48, theme("primary")), 200);
    QCOMPARE(countInRow(image, 49, theme("primary")), 200);

    f.other->setFocus();
    QTRY_COMPARE(f.machine->progress(), 0.0);
    QCOMPARE(countInRow(f.render(), 48, theme("primary")), 0);
}

void TestTextField::inputLineByFieldState_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("inputLine");
    QTest::addColumn<bool>("line");
    QTest::addColumn<bool>("dashed");
    QTest::newRow("editable") << false << true << true << true << false;
    QTest::newRow("read-only") << true << true << true << false << false;
    QTest::newRow("disabled") << false << false << true << true << true;
    QTest::newRow("input line off") << false << true << false << false << false;
}

void TestTextField::inputLineByFieldState()
{
    QFETCH(bool, readOnly);
    QFETCH(bool, enabled);
    QFETCH(bool, inputLine);
    QFETCH(bool, line);
    QFETCH(bool, dashed);
    Fixture f;
    f.field->setInputLineColor(QColor(0, 128, 0));
    f.field->setReadOnly(readOnly);
    f.field->setEnabled(enabled);
    f.field->setShowInputLine(inputLine);
    QVERIFY(f.show());
    if (enabled)
        QVERIFY(f.focusField());
    QTRY_COMPARE(f.machine->progress(), enabled ? 1.0 : 0.0);

    const QImage image = f.render();
    const int green = countInRow(image, 49, QColor(0, 128, 0));
    if (!line)
        QCOMPARE(green, 0);
    else if (dashed)
        QVERIFY2(green > 50 && green < 190, qPrintable(QString::number(green)));
    else
        QCOMPARE(green, enabled ? 0 : 200); // the focused field's ink bar covers it
    QCOMPARE(countInRow(image, 48, theme("primary")), line && enabled ? 200 : 0);
}

void TestTextField::labelRestsInsideAndRisesOnFocus()
{
    Fixture f;
    f.field->setLabel("Save path");
    QVERIFY(f.field->hasLabel());
    QCOMPARE(f.field->label(), QString("Save path"));
    QCOMPARE(f.field->contentsMargins(), QMargins(0, 23, 0, 0));
    TextFieldLabel *label = f.label();
    QVERIFY(label);
    QCOMPARE(label->offset(), QPointF(0, 26));
    QCOMPARE(label->color(), theme("accent3"));
    QCOMPARE(label->font().weight(), 57);
    QVERIFY(label->testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(f.show());
    QCOMPARE(label->geometry(), QRect(0, 0, 200, 50));

    QElapsedTimer clock;
    clock.start();
    QVERIFY(f.focusField());
    QTRY_COMPARE(label->offset(), QPointF(0, -2));
    QVERIFY(clock.elapsed() >= 150);
    QTRY_COMPARE(label->color(), theme("primary"));

    f.other->setFocus();
    QTRY_COMPARE(label->offset(), QPointF(0, 26));
    QTRY_COMPARE(label->color(), theme("accent3"));

    // A second label call relabels the same widget.
    f.field->setLabel("Target");
    QCOMPARE(f.field->findChildren<TextFieldLabel *>().size(), 1);
    f.field->setLabelFontSize(8.5);
    QCOMPARE(label->font().pointSizeF(), 8.5);
}

void TestTextField::textFromCodeMovesTheLabelAtOnce()
{
    Fixture f;
    f.field->setLabel("Name");
    TextFieldLabel *label = f.label();
    QVERIFY(f.show());

    f.field->setText("zepilex");
    QCOMPARE(label->offset(), QPointF(0, -2));
    f.field->clear();
    QCOMPARE(label->offset(), QPointF(0, 26));

    // Text kept when the focus leaves keeps the label raised.
    QVERIFY(f.focusField());
    QTest::keyClicks(f.field, "ab");
    f.other->setFocus();
    QTRY_COMPARE(label->color(), theme("accent3"));
    QVERIFY(timers_due_have_fired(250));
    QCOMPARE(label->offset(), QPointF(0, -2));
}

void TestTextField::hiddenLabelKeepsItsWidgetButPaintsNothing()
{
    Fixture f;
    f.field->setLabelColor(QColor(255, 0, 0));
    f.field->setLabel("Label");
    QVERIFY(f.show());
    const auto redPixels = [&f] {
        const QImage image = f.render();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            count += countInRow(image, y, QColor(255, 0, 0));
        return count;
    };
    QVERIFY(redPixels() > 0);

    f.field->setShowLabel(false);
    QVERIFY(f.label());
    QCOMPARE(f.field->contentsMargins(), QMargins());
    QCOMPARE(redPixels(), 0);
    f.field->setShowLabel(true);
    QVERIFY(redPixels() > 0);
}

void TestTextField::contextMenuIsNotOffered()
{
    Fixture f;
    QVERIFY(f.show());
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), f.field->mapToGlobal(QPoint(5, 5)));
    QVERIFY(QCoreApplication::sendEvent(f.field, &event));
    QVERIFY(!event.isAccepted());
    QVERIFY(!QApplication::activePopupWidget());
}

void TestTextField::explicitColorsSwitchTheThemeOff()
{
    Fixture f;
    const QColor platformText = f.field->palette().color(QPalette::Text);
    QCOMPARE(f.field->textColor(), theme("text"));
    f.field->setInkColor(Qt::red);
    QVERIFY(!f.field->themeColorsEnabled());
    QCOMPARE(f.field->inkColor(), QColor(Qt::red));
    QCOMPARE(f.field->labelColor(), theme("accent3"));
    QCOMPARE(f.field->inputLineColor(), theme("border"));
    // Only an explicit text colour reaches the palette the typed text is drawn with.
    QCOMPARE(f.field->palette().color(QPalette::Text), platformText);

    f.field->setTextColor(Qt::blue);
    QCOMPARE(f.field->palette().color(QPalette::Active, QPalette::Text), QColor(Qt::blue));
    QCOMPARE(f.field->palette().color(QPalette::Disabled, QPalette::Text), QColor(Qt::blue));

    f.field->setLabel("Ink");
    QVERIFY(f.show());
    QVERIFY(f.focusField());
    QTRY_COMPARE(f.label()->color(), QColor(Qt::red));

    f.field->setThemeColorsEnabled(true);
    QCOMPARE(f.field->inkColor(), theme("primary"));
    f.other->setFocus();
    QVERIFY(f.focusField());
    QTRY_COMPARE(f.label()->color(), theme("primary"));
}

QTEST_MAIN(TestTextField)
#include "tst_textfield.moc"
