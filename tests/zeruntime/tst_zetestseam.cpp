#include "zetestseam.h"

#include <QFile>
#include <QtTest>

using namespace zemo;

class TestZeTestSeam : public QObject
{
    Q_OBJECT

private slots:
    void testMayOnlyLowerAWait_data();
    void testMayOnlyLowerAWait();
    void killAtFlowNeedsANumber();
    void onlyTheTestsCopyOfTheProgramReadsSwitches_data();
    void onlyTheTestsCopyOfTheProgramReadsSwitches();
};

void TestZeTestSeam::testMayOnlyLowerAWait_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint64>("expected");

    QTest::newRow("unset") << QByteArray() << qint64(1000);
    QTest::newRow("lower") << QByteArray("0") << qint64(0);
    QTest::newRow("higher stays the program's") << QByteArray("5000") << qint64(1000);
    QTest::newRow("negative") << QByteArray("-1") << qint64(1000);
    QTest::newRow("no number") << QByteArray("soon") << qint64(1000);
}

void TestZeTestSeam::testMayOnlyLowerAWait()
{
    QFETCH(QByteArray, text);
    QFETCH(qint64, expected);

    const char *const variable = "ZEPILEX_TEST_FLOW_PAUSE_MSECS";
    const QByteArray before = qgetenv(variable);
    if (text.isNull())
        qunsetenv(variable);
    else
        qputenv(variable, text);
    const qint64 lowered = ZeTestSeam::lowered(ZeTestSeam::FlowPause, 1000);
    qputenv(variable, before);
    QCOMPARE(lowered, expected);
}

void TestZeTestSeam::killAtFlowNeedsANumber()
{
    const char *const variable = "ZEPILEX_TEST_KILL_AT_FLOW";
    qunsetenv(variable);
    QCOMPARE(ZeTestSeam::kill_at_flow(), -1);
    qputenv(variable, "x");
    QCOMPARE(ZeTestSeam::kill_at_flow(), -1);
    qputenv(variable, "6");
    QCOMPARE(ZeTestSeam::kill_at_flow(), 6);
    qunsetenv(variable);
}

void TestZeTestSeam::onlyTheTestsCopyOfTheProgramReadsSwitches_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("readsSwitches");

    QTest::newRow("shipped") << QStringLiteral(ZEPILEX_SHIPPED_BINARY) << false;
    QTest::newRow("tests' copy") << QStringLiteral(ZEPILEX_BINARY) << true;
}

// The program runs as root: whoever sets its environment must not be able to stop, slow or
// kill it on the way. The tests' copy carrying the names shows that the search would find them.
void TestZeTestSeam::onlyTheTestsCopyOfTheProgramReadsSwitches()
{
    QFETCH(QString, program);
    QFETCH(bool, readsSwitches);

    QFile binary(program);
    QVERIFY2(binary.open(QIODevice::ReadOnly), qPrintable(program + ": " + binary.errorString()));
    const bool found = binary.readAll().contains("ZEPILEX_TEST_");
    QVERIFY2(found == readsSwitches, qPrintable(program + (found ? " holds a test switch" : " holds no test switch")));
}

QTEST_GUILESS_MAIN(TestZeTestSeam)

#include "tst_zetestseam.moc"
