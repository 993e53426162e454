#include "zedefine.h"
#include "model/zehistory.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

using namespace zemo;

// The process-wide history over the system's own file, run only inside the throwaway root.
class TestZeHistorySandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void commitThenRemoveOnTheSystemFile();
    void immutableFileStaysUnchanged();
    void changesAreSeenAfterAFirstUseFromATaskThread();
};

namespace {

bool chattr(const char *flag, const QString &path)
{
    return QProcess::execute(QStringLiteral("chattr"), {QLatin1String(flag), QStringLiteral("--"), path}) == 0;
}

QByteArray content(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

ZeHistoryUnitData install(const QString &name)
{
    ZeHistoryUnitData unit;
    unit.values = {{QStringLiteral("name"), name},
                   {QStringLiteral("uuid"), QStringLiteral("u-") + name},
                   {QStringLiteral("type"), QStringLiteral("BAT_SecurityFixPatch")},
                   {QStringLiteral("installdatetime"), QStringLiteral("2024-05-17T08:30:15")}};
    return unit;
}

}

void TestZeHistorySandbox::initTestCase()
{
    if (!qEnvironmentVariableIsSet("ZE_IN_SANDBOX"))
        QSKIP("writes the system's history file: runs only inside the test sandbox");
    // The first use comes from a thread that ends soon after, as an installation task's may.
    ZeHistory *made = nullptr;
    QScopedPointer<QThread> task_thread(QThread::create([&made] { made = ZeHistory::instance(); }));
    task_thread->start();
    QVERIFY(task_thread->wait(10000));
    QCOMPARE(made, ZeHistory::instance());
    QCOMPARE(ZeHistory::instance()->path(), ZeDefine::instance()->patchinfo_path());
    QCOMPARE(ZeHistory::instance(), ZeHistory::instance());
}

void TestZeHistorySandbox::commitThenRemoveOnTheSystemFile()
{
    ZeHistory *history = ZeHistory::instance();
    QVERIFY(history->commit(install(QStringLiteral("first"))));
    QVERIFY(history->commit(install(QStringLiteral("second"))));
    history->update();
    const ZeHistoryMimeData installed = history->installed_patches();
    QVERIFY(installed.size() >= 2);
    QCOMPARE(installed.at(installed.size() - 2).values.value(QStringLiteral("name")), QStringLiteral("first"));
    QCOMPARE(history->units().last().values.value(QStringLiteral("name")), QStringLiteral("second"));
    QVERIFY(content(history->path()).contains("name=first\n"));
    QVERIFY(history->remove(install(QStringLiteral("first"))));
    QVERIFY(!content(history->path()).contains("name=first\n"));
}

void TestZeHistorySandbox::immutableFileStaysUnchanged()
{
    ZeHistory *history = ZeHistory::instance();
    const QString path = history->path();
    QVERIFY(history->commit(install(QStringLiteral("kept"))));
    const QByteArray before = content(path);
    const ZeHistoryMimeData units = history->units();
    if (!chattr("+i", path))
        QSKIP("the sandbox's file system takes no immutable attribute");
    const bool committed = history->commit(install(QStringLiteral("refused")));
    const QPair<QString, QString> error = history->last_error();
    chattr("-i", path);
    QVERIFY(!committed);
    QCOMPARE(content(path), before);
    QCOMPARE(history->units(), units);
    QVERIFY(!error.first.isEmpty());
    QVERIFY(error.second.startsWith(QLatin1String("Unable to open the .patchinfo file for writing.")));
}

void TestZeHistorySandbox::changesAreSeenAfterAFirstUseFromATaskThread()
{
    ZeHistory *history = ZeHistory::instance();
    QCOMPARE(history->thread(), QCoreApplication::instance()->thread());
    QVERIFY(history->commit(install(QStringLiteral("watched"))));
    QCoreApplication::processEvents();
    QSignalSpy changed(history, &ZeHistory::history_changed);
    QFile file(history->path());
    QVERIFY(file.open(QIODevice::Append));
    QVERIFY(file.write("\nname=written-by-another-program\n") > 0);
    file.close();
    QVERIFY(changed.wait(5000));
    QCOMPARE(history->units().last().values.value(QStringLiteral("name")), QStringLiteral("written-by-another-program"));
}

QTEST_GUILESS_MAIN(TestZeHistorySandbox)
#include "tst_zehistory_sandbox.moc"
