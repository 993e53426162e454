#include "zeruntime.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using zemo::ZeMetaType;
using zemo::ZeRuntime;

namespace {

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

}

// Mounts a loop image: runs only in the throwaway root.
class TestZeRuntimeSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void mountInsideADeclaredDirectoryKeepsItsFiles();
};

void TestZeRuntimeSandbox::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("ZE_IN_SANDBOX"), "mounts file systems: run through tests/sandbox.sh");
}

void TestZeRuntimeSandbox::mountInsideADeclaredDirectoryKeepsItsFiles()
{
    QTemporaryDir base(QStringLiteral("/var/tmp/zeruntime-XXXXXX"));
    const QString image = base.filePath(QStringLiteral("legacy.img"));
    const QString work = base.filePath(QStringLiteral("work"));
    const QString mount_point = work + QStringLiteral("/mnt");
    const QString check = base.filePath(QStringLiteral("check"));
    QVERIFY(run(QStringLiteral("truncate"), {QStringLiteral("-s"), QStringLiteral("8M"), image}));
    QVERIFY(run(QStringLiteral("mkfs.ext4"), {QStringLiteral("-q"), QStringLiteral("-F"), image}));
    QVERIFY(QDir().mkpath(mount_point));
    QVERIFY(QDir().mkpath(check));
    QVERIFY(run(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("loop"), image, mount_point}));
    QVERIFY(run(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("echo patch data > \"$1\"/keep.txt; echo scratch > \"$2\"/scratch.txt"),
                                         QStringLiteral("-"), mount_point, work}));

    // The directory sorts before the mount point inside it, yet must be removed after it.
    ZeRuntime *runtime = ZeRuntime::instance();
    runtime->declare_temporary_resource(work, ZeMetaType::TRT_DIR);
    runtime->declare_temporary_resource(mount_point, ZeMetaType::TRT_MOUNT);
    runtime->clean_temporary_resources();
    runtime->withdraw_temporary_resource(work);
    runtime->withdraw_temporary_resource(mount_point);

    QVERIFY(!QFile::exists(work));
    QVERIFY(run(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("loop"), image, check}));
    QFile kept(check + QStringLiteral("/keep.txt"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("patch data\n"));
    kept.close();
    QVERIFY(run(QStringLiteral("umount"), {check}));
}

QTEST_GUILESS_MAIN(TestZeRuntimeSandbox)
#include "tst_zeruntime_sandbox.moc"
