#include "task/check/zetask_makeanchor.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using zemo::ZeMetaType;
using zemo::ZeTask_MakeAnchor;

namespace
{
QString trimmed_file(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll().trimmed()) : QString();
}

QStringList info_entries(const zemo::ZeTask &task)
{
    QStringList texts;
    for (const zemo::ZeTaskLog &entry : task.logs()) {
        if (entry.level == ZeMetaType::Info)
            texts << entry.text;
    }
    return texts;
}
}

// The snapshot of this very machine: it only reads, so it runs on the host.
class TestZeTaskMakeAnchor : public QObject
{
    Q_OBJECT

private slots:
    void snapshotOfThisMachine();
    void skipFlagIsRefusedWhileRunning();
};

void TestZeTaskMakeAnchor::snapshotOfThisMachine()
{
    ZeTask_MakeAnchor task;
    task.start();
    QVERIFY(task.wait(120000));
    QCOMPARE(task.code(), 0);
    QCOMPARE(task.progress(), 100.0);
    QVERIFY(info_entries(task).contains("Anchor data collection complete."));
    const zemo::ZeAnchorData anchor = task.anchor_data();

    QProcess uname;
    uname.start("uname", { "-m" });
    QVERIFY(uname.waitForFinished());
    if (uname.readAllStandardOutput().trimmed() == "x86_64")
        QCOMPARE(anchor.arch, ZeMetaType::AT_Amd64);
    else
        QVERIFY(anchor.arch != ZeMetaType::AT_Any);

    QSettings release("/etc/os-release", QSettings::IniFormat);
    QCOMPARE(anchor.name, release.value("PRETTY_NAME").toString());
    QCOMPARE(anchor.kernel, trimmed_file("/proc/version"));
    QCOMPARE(anchor.cmdline, trimmed_file("/proc/cmdline"));

    bool has_dpkg = false;
    for (const zemo::ZePackageData &package : anchor.package_list)
        has_dpkg = has_dpkg || package.name == "dpkg";
    QVERIFY(has_dpkg);
    if (QStandardPaths::findExecutable("rpm").isEmpty() && QStandardPaths::findExecutable("prandel").isEmpty())
        QCOMPARE(int(anchor.platforms), 0);
}

void TestZeTaskMakeAnchor::skipFlagIsRefusedWhileRunning()
{
    // A uname that hangs keeps the task running while the flag is set.
    QTemporaryDir bin;
    QFile uname(bin.filePath("uname"));
    QVERIFY(uname.open(QIODevice::WriteOnly));
    const QString started = bin.filePath("started");
    uname.write(QStringLiteral("#!/bin/sh\ntouch '%1'\nexec sleep 60\n").arg(started).toUtf8());
    uname.close();
    QVERIFY(uname.setPermissions(QFile::ReadOwner | QFile::ExeOwner));
    const QByteArray saved_path = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8() + ":" + saved_path);

    ZeTask_MakeAnchor task;
    task.start();
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(started), 120000);
    task.set_skip_dpkg_database(true);
    const bool skip_while_running = task.skip_dpkg_database();
    task.quit();
    const bool ended = task.wait(20000);
    qputenv("PATH", saved_path);
    QVERIFY(ended);
    QVERIFY(!skip_while_running);
    QCOMPARE(task.code(), -254);

    task.set_skip_dpkg_database(true);
    QVERIFY(task.skip_dpkg_database());
}

QTEST_GUILESS_MAIN(TestZeTaskMakeAnchor)
#include "tst_zetask_makeanchor.moc"
