#include "support/scriptedtask.h"
#include "zedefine.h"
#include "zeutility.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QtTest>

using zemo::ZeMetaType;
using zemo::ZeTask;

// Writes the task log files into the real log directory: runs only in the throwaway root.
class TestZeTaskSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void logFileIsNamedAfterTaskAndStartTime();
    void restartWritesANewFile();
    void unwritableLogDirectoryOnlyLosesTheFileLine();
};

namespace {

QStringList file_lines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<cannot open %1>").arg(path)};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}

void TestZeTaskSandbox::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("ZE_IN_SANDBOX"), "writes /var/log: run through tests/sandbox.sh");
    QVERIFY(zemo::force_remove_path(zemo::ZeDefine::instance()->log_dir()));
}

void TestZeTaskSandbox::logFileIsNamedAfterTaskAndStartTime()
{
    ScriptedTask task(QStringLiteral("InstallPatch"), [](ScriptedTask &self) {
        self.set_progress(12.5);
        self.log(ZeMetaType::Info, QStringLiteral("unpacking 100% of %1"));
        self.log(ZeMetaType::Error, QStringLiteral("two\nlines"));
        self.finish(-3, QStringLiteral("broken"));
    });
    task.set_log_printing(ZeMetaType::TLPPT_LogFile);
    task.start();
    QVERIFY(task.wait(20000));

    const QString expected = QStringLiteral("/var/log/zemo/InstallPatch_") + task.start_datetime().toString(QStringLiteral("yyyyMMddhhmmsszzz"))
                             + QStringLiteral(".log");
    QCOMPARE(task.log_file_path(), expected);
    const QStringList lines = file_lines(expected);
    QCOMPARE(lines.size(), 4);
    const QString stamp = QStringLiteral("^\\d{8} \\d\\d:\\d\\d:\\d\\d\\.\\d{3} ");
    QVERIFY2(QRegularExpression(stamp + QStringLiteral("Info 12\\.50% unpacking 100% of %1$")).match(lines.at(0)).hasMatch(), qPrintable(lines.at(0)));
    QVERIFY2(QRegularExpression(stamp + QStringLiteral("Error 12\\.50% two$")).match(lines.at(1)).hasMatch(), qPrintable(lines.at(1)));
    QCOMPARE(lines.at(2), QStringLiteral("lines"));
    QVERIFY2(QRegularExpression(stamp + QStringLiteral("Error 12\\.50% -3:broken$")).match(lines.at(3)).hasMatch(), qPrintable(lines.at(3)));
}

void TestZeTaskSandbox::restartWritesANewFile()
{
    ScriptedTask task(QStringLiteral("LoadPatch"), [](ScriptedTask &self) { self.log(ZeMetaType::Info, QStringLiteral("run")); });
    task.set_log_printing(ZeMetaType::TLPPT_LogFile);
    task.start();
    QVERIFY(task.wait(20000));
    const QString first = task.log_file_path();
    // The file is named after the start to the millisecond.
    const QDateTime started = QDateTime::currentDateTime();
    QTRY_VERIFY(QDateTime::currentDateTime() > started);
    task.start();
    QVERIFY(task.wait(20000));
    QVERIFY(task.log_file_path() != first);
    QCOMPARE(file_lines(first).size(), 1);
    QCOMPARE(file_lines(task.log_file_path()).size(), 1);
}

void TestZeTaskSandbox::unwritableLogDirectoryOnlyLosesTheFileLine()
{
    const QString dir = zemo::ZeDefine::instance()->log_dir();
    QVERIFY(zemo::force_remove_path(dir));
    QFile blocker(dir);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    ScriptedTask task(QStringLiteral("MakeAnchor"), [](ScriptedTask &self) { self.log(ZeMetaType::Info, QStringLiteral("still here")); });
    task.set_log_printing(ZeMetaType::TLPPT_LogFile);
    task.start();
    QVERIFY(task.wait(20000));
    QCOMPARE(task.logs().size(), 1);
    QVERIFY(task.log_file_path().isEmpty());
    QVERIFY(QFile::remove(dir));
}

QTEST_GUILESS_MAIN(TestZeTaskSandbox)
#include "tst_zetask_sandbox.moc"
