#include "zedefine.h"
#include "support/zefaketool.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

using zemo::ZeDefine;

// Stands fake programs in for the installed copy at /usr/bin/zepilex, which exists only in
// the throwaway root.
class TestZeDefineSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void componentInfosProbeTheInstalledProgram_data();
    void componentInfosProbeTheInstalledProgram();
    void componentInfosGiveUpOnAHangingProgram();
};

void TestZeDefineSandbox::initTestCase()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QSKIP("writes system paths: runs only inside tests/sandbox.sh");
}

void TestZeDefineSandbox::componentInfosProbeTheInstalledProgram_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("executable");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("version");
    QTest::newRow("prints its version") << "[ \"$*\" = --version ] || exit 9\nprintf '  3.3.28\\n\\n'" << true << true << "3.3.28";
    QTest::newRow("fails") << "echo 3.3.28; exit 2" << true << false << "--";
    QTest::newRow("cannot start") << "echo 3.3.28" << false << false << "--";
    QTest::newRow("killed by a signal") << "kill -9 $$" << true << false << "--";
}

void TestZeDefineSandbox::componentInfosProbeTheInstalledProgram()
{
    QFETCH(QString, body);
    QFETCH(bool, executable);
    QFETCH(bool, installed);
    QFETCH(QString, version);
    const QString program = ZeDefine::instance()->app_binary_path();
    const QFileInfo place(program);
    QCOMPARE(write_fake_tool(place.path(), place.fileName(), body), program);
    if (!executable)
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner));

    const QList<zemo::AppComponentInfo> infos = ZeDefine::instance()->component_infos();
    QCOMPARE(infos.size(), 2);
    QCOMPARE(infos.at(1).name, QStringLiteral("zepilex"));
    QCOMPARE(infos.at(1).installed, installed);
    QCOMPARE(infos.at(1).version, version);
    QVERIFY(QFile::remove(program));
}

void TestZeDefineSandbox::componentInfosGiveUpOnAHangingProgram()
{
    const QString program = ZeDefine::instance()->app_binary_path();
    const QFileInfo place(program);
    QCOMPARE(write_fake_tool(place.path(), place.fileName(), QStringLiteral("exec sleep 60")), program);
    QElapsedTimer clock;
    clock.start();
    const QList<zemo::AppComponentInfo> infos = ZeDefine::instance()->component_infos();
    QVERIFY2(clock.elapsed() < 8000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!infos.at(1).installed);
    QCOMPARE(infos.at(1).version, QStringLiteral("--"));
    QVERIFY(QFile::remove(program));
}

QTEST_MAIN(TestZeDefineSandbox)
#include "tst_zedefine_sandbox.moc"
