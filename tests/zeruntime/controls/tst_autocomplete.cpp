#include <QtTest>

#include <QElapsedTimer>
#include <QGraphicsOpacityEffect>
#include <QState>
#include <QVBoxLayout>

#include "controls/autocomplete.h"
#include "controls/autocompletestatemachine.h"
#include "controls/flatbutton.h"
#include "support/zetimerwait.h"

class TestAutoComplete : public QObject
{
    Q_OBJECT

private slots:
    void typingProposesMatchesInSourceOrder_data();
    void typingProposesMatchesInSourceOrder();
    void shrinkingResultsDropsTheFirstRows();
    void clickingARowFadesTheMenuAndSelects();
    void menuFollowsTheFieldWithItsFrame();
    void textFromCodeDoesNotSearch();
    void deletingTheFieldTakesTheMenuAlong();
};

namespace {

struct Fixture
{
    Fixture()
    {
        window.resize(400, 400);
        field = new AutoComplete(&window);
        field->setGeometry(20, 30, 200, 40);
        field->setDataSource({"Abc", "cab", "xyz"});
        machine = window.findChild<AutoCompleteStateMachine *>();
        menu = qobject_cast<QWidget *>(machine->parent());
    }

    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    QList<FlatButton *> rows() const
    {
        QList<FlatButton *> buttons;
        for (int i = 0; i < menu->layout()->count(); ++i)
            buttons.push_back(qobject_cast<FlatButton *>(menu->layout()->itemAt(i)->widget()));
        return buttons;
    }

    QStringList labels() const
    {
        QStringList texts;
        for (FlatButton *row : rows())
            texts.push_back(row->text());
        return texts;
    }

    QString state() const { return (*machine->configuration().begin())->objectName(); }

    qreal opacity() const { return static_cast<QGraphicsOpacityEffect *>(menu->graphicsEffect())->opacity(); }

    // Another widget of the window beside the field, other than the menu.
    QWidget *frame() const
    {
        for (QWidget *child : window.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (child != field && child != menu)
                return child;
        return nullptr;
    }

    QWidget window;
    AutoComplete *field = nullptr;
    AutoCompleteStateMachine *machine = nullptr;
    QWidget *menu = nullptr;
};

} // namespace

void TestAutoComplete::typingProposesMatchesInSourceOrder_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("proposals");
    QTest::newRow("case-insensitive substring") << "ab" << QStringList{"Abc", "cab"};
    QTest::newRow("trimmed") << "  XY " << QStringList{"xyz"};
    QTest::newRow("spaces only") << "   " << QStringList{};
    QTest::newRow("no match") << "q" << QStringList{};
}

void TestAutoComplete::typingProposesMatchesInSourceOrder()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, proposals);
    Fixture f;
    QVERIFY(f.show());
    QVERIFY(f.menu->isHidden());
    QCOMPARE(f.menu->parentWidget(), &f.window);

    // Open the menu first, so that no results must close it.
    QTest::keyClicks(f.field, "c");
    QCOMPARE(f.labels(), QStringList({"Abc", "cab"}));
    QTRY_COMPARE(f.state(), QString("openState"));
    QVERIFY(f.menu->isVisible());
    QTRY_COMPARE(f.opacity(), 1.0);

    f.field->clear();
    QTest::keyClicks(f.field, typed);
    QCOMPARE(f.labels(), proposals);
    QCOMPARE(f.menu->height(), 35 * proposals.size());
    QTRY_COMPARE(f.state(), QString(proposals.isEmpty() ? "closedState" : "openState"));
    QCOMPARE(f.menu->isVisible(), !proposals.isEmpty());
    for (FlatButton *row : f.rows()) {
        QCOMPARE(row->height(), 35);
        QCOMPARE(row->role(), ButtonRole::Primary);
        QCOMPARE(row->textAlignment(), Qt::AlignLeft | Qt::AlignVCenter);
        QCOMPARE(row->cornerRadius(), 0.0);
        QVERIFY(!row->isHaloEnabled());
        QCOMPARE(row->font().pointSize(), 12);
    }
}

void TestAutoComplete::shrinkingResultsDropsTheFirstRows()
{
    Fixture f;
    f.field->setDataSource({"alpha", "beta", "gamma", "delta"});
    QVERIFY(f.show());
    QTest::keyClicks(f.field, "a");
    QCOMPARE(f.labels(), QStringList({"alpha", "beta", "gamma", "delta"}));
    f.field->clear();
    QTest::keyClicks(f.field, "ta");
    QCOMPARE(f.labels(), QStringList({"beta", "delta"}));
    const QList<FlatButton *> rows = f.rows();
    QPointer<FlatButton> first = rows.value(0);
    QPointer<FlatButton> last = rows.value(1);

    // Without a search in between: from two results straight to one.
    f.field->setText("g");
    QTest::keyClicks(f.field, "a");
    QCOMPARE(f.field->text(), QString("ga"));
    QTRY_VERIFY(first.isNull());
    QVERIFY(last);
    QCOMPARE(last->text(), QString("gamma"));
    QCOMPARE(f.menu->height(), 35);
}

void TestAutoComplete::clickingARowFadesTheMenuAndSelects()
{
    Fixture f;
    QVERIFY(f.show());
    QSignalSpy selected(f.field, &AutoComplete::itemSelected);
    QSignalSpy edited(f.field, &QLineEdit::textEdited);
    QTest::keyClicks(f.field, "ab");
    QTRY_COMPARE(f.opacity(), 1.0);
    edited.clear();

    QState *closing = f.machine->findChild<QState *>("closingState");
    QState *closed = f.machine->findChild<QState *>("closedState");
    bool visibleWhileFading = false;
    connect(closing, &QState::entered, this, [&] { visibleWhileFading = f.menu->isVisible(); });
    QElapsedTimer clock;
    qint64 closedAfter = -1;
    connect(closed, &QState::entered, this, [&] { closedAfter = clock.elapsed(); });
    clock.start();
    QTest::mouseClick(f.rows().value(1), Qt::LeftButton);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.first().first().toString(), QString("cab"));
    QCOMPARE(f.field->text(), QString("cab"));
    QCOMPARE(edited.count(), 0);
    QTRY_VERIFY(closedAfter >= 0);
    QVERIFY(visibleWhileFading);
    QVERIFY2(closedAfter >= 200, qPrintable(QString::number(closedAfter)));
    QVERIFY(!f.menu->isVisible());
    QCOMPARE(f.opacity(), 0.0);
}

void TestAutoComplete::menuFollowsTheFieldWithItsFrame()
{
    Fixture f;
    QVERIFY(f.show());
    QWidget *frame = f.frame();
    QVERIFY(frame);
    QCOMPARE(f.menu->geometry().topLeft(), QPoint(20, 76));
    QCOMPARE(f.menu->width(), 200);

    QTest::keyClicks(f.field, "ab");
    QTRY_VERIFY(frame->isVisible());
    QCOMPARE(frame->geometry(), f.menu->geometry());

    f.field->setGeometry(50, 100, 250, 30);
    QCOMPARE(f.menu->geometry().topLeft(), QPoint(50, 136));
    QCOMPARE(f.menu->width(), 250);
    QCOMPARE(frame->geometry(), f.menu->geometry());

    // Closing hides the menu at once and its frame with it.
    f.field->clear();
    QTest::keyClicks(f.field, " ");
    QTRY_VERIFY(!f.menu->isVisible());
    QVERIFY(!frame->isVisible());

    QWidget other;
    f.field->setParent(&other);
    QCOMPARE(f.menu->parentWidget(), &other);
    QCOMPARE(frame->parentWidget(), &other);
}

void TestAutoComplete::textFromCodeDoesNotSearch()
{
    Fixture f;
    QVERIFY(f.show());
    f.field->setText("ab");
    QVERIFY(timers_due_have_fired(50));
    QVERIFY(f.rows().isEmpty());
    QCOMPARE(f.state(), QString("closedState"));

    // A new source is used from the next edit on.
    f.field->setDataSource({"abba"});
    QTest::keyClicks(f.field, "b");
    QCOMPARE(f.labels(), QStringList({"abba"}));
}

void TestAutoComplete::deletingTheFieldTakesTheMenuAlong()
{
    Fixture f;
    QPointer<QWidget> menu = f.menu;
    QPointer<QWidget> frame = f.frame();
    delete f.field;
    QVERIFY(menu.isNull());
    QVERIFY(frame.isNull());
}

QTEST_MAIN(TestAutoComplete)
#include "tst_autocomplete.moc"
