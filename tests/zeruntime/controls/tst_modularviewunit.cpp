#include <QtTest>

#include <QLabel>

#include "controls/modularviewunit.h"

class TestModularViewUnit : public QObject
{
    Q_OBJECT

private slots:
    void stateShowsItsTextAndColour_data();
    void stateShowsItsTextAndColour();
    void lightRunsOnlyWhileRunningOrRollingBack();
    void lightWrapsBelowOneAndResumesWhereItStopped();
};

namespace {

QLabel *state_label(const ModularViewUnit &tile)
{
    const QList<QLabel *> labels = tile.findChildren<QLabel *>();
    return labels.last();
}

}

void TestModularViewUnit::stateShowsItsTextAndColour_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("styleSheet");

    QTest::newRow("pending") << 0 << "Pending" << "color:#808080";
    QTest::newRow("running") << 1 << "Running" << "color:#0199ff";
    QTest::newRow("completed") << 2 << "Completed" << "color:#228B22";
    QTest::newRow("error") << 3 << "Error Occurred" << "color:#ff0000";
    QTest::newRow("rolling back") << 4 << "Rolling Back" << "color:#ff8500";
    QTest::newRow("unknown") << 7 << "Unknown State" << "color:#2c2c2c";
}

void TestModularViewUnit::stateShowsItsTextAndColour()
{
    QFETCH(int, state);
    QFETCH(QString, text);
    QFETCH(QString, styleSheet);

    ModularViewUnit tile;
    tile.set_state(static_cast<ModularViewUnit::ModularViewUnitState>(state));
    QCOMPARE(int(tile.state()), state);
    QCOMPARE(state_label(tile)->text(), text);
    QCOMPARE(state_label(tile)->styleSheet(), styleSheet);
}

void TestModularViewUnit::lightRunsOnlyWhileRunningOrRollingBack()
{
    ModularViewUnit tile;
    QCOMPARE(tile.state(), ModularViewUnit::MVUS_Pending);
    QCOMPARE(state_label(tile)->text(), QStringLiteral("Pending"));
    // The light's clock ticks in every state; only some states move the light.
    QSignalSpy ticks(tile.findChild<QTimer *>(QString(), Qt::FindDirectChildrenOnly), &QTimer::timeout);
    QVERIFY(ticks.isValid());
    QTRY_VERIFY(ticks.count() >= 3);
    QCOMPARE(tile.phase(), 0.0);

    tile.set_state(ModularViewUnit::MVUS_Running);
    QTRY_VERIFY(tile.phase() >= 0.03);

    tile.set_state(ModularViewUnit::MVUS_Completed);
    const double stopped = tile.phase();
    ticks.clear();
    QTRY_VERIFY(ticks.count() >= 3);
    QCOMPARE(tile.phase(), stopped);
}

void TestModularViewUnit::lightWrapsBelowOneAndResumesWhereItStopped()
{
    ModularViewUnit tile;
    tile.set_state(ModularViewUnit::MVUS_Running);
    double last = tile.phase();
    bool wrapped = false;
    QElapsedTimer clock;
    clock.start();
    while (!wrapped && clock.elapsed() < 10000) {
        QTest::qWait(20);
        const double now = tile.phase();
        QVERIFY(now < 1.0);
        wrapped = now < last;
        last = now;
    }
    QVERIFY(wrapped);

    tile.set_state(ModularViewUnit::MVUS_ErrorOccured);
    const double stopped = tile.phase();
    tile.set_state(ModularViewUnit::MVUS_RollingBack);
    QCOMPARE(tile.phase(), stopped);
    QTRY_VERIFY(tile.phase() != stopped);
}

QTEST_MAIN(TestModularViewUnit)
#include "tst_modularviewunit.moc"
