#include "files/partition.h"

#include <QProcess>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString mount_point = QStringLiteral("/backup");

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

}

// The real lsblk on a real mounted disk: an ext4 image on a loop device set up by hand, which
// udev never described, as a user mounts a spare disk at /backup.
class TestPartitionSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void findsAMountedLocalDiskUdevNeverDescribed();

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

void TestPartitionSandbox::initTestCase()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QFAIL("mounts a disk as root: run it through tests/sandbox.sh");
    QVERIFY(m_dir.isValid());
    const QString image = m_dir.filePath("disk.ext4");
    QVERIFY(QDir().mkpath(mount_point));
    QVERIFY(run("truncate", { "-s", "32M", image }) && run("mkfs.ext4", { "-q", "-F", image }));
    // Loop devices outlive the sandbox's mount namespace: the disk is unmounted at the end.
    m_mounted = run("mount", { "-o", "loop", image, mount_point });
    QVERIFY(m_mounted);
}

void TestPartitionSandbox::cleanupTestCase()
{
    if (m_mounted)
        run("umount", { mount_point });
}

// The backup location check looks the directory's device up like this, and the capacity probe
// then judges the device's file-system type.
void TestPartitionSandbox::findsAMountedLocalDiskUdevNeverDescribed()
{
    const QStorageInfo storage(mount_point);
    QVERIFY(storage.isValid() && storage.isReady());
    Partition device;
    QVERIFY2(Partition::find_by_device_path(QString::fromLocal8Bit(storage.device()), device), storage.device().constData());
    QCOMPARE(device.mountpoint(), mount_point);
    QCOMPARE(device.fstype(), QString("ext4"));
    QVERIFY(!device.is_read_only());
    QVERIFY(!device.is_hotplug());
}

QTEST_GUILESS_MAIN(TestPartitionSandbox)
#include "tst_partition_sandbox.moc"
