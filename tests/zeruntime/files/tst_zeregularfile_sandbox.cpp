#include "files/zeregularfile.h"

#include <QFile>
#include <QtTest>

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

using zemo::ZeRegularFile;

namespace {

// A major number of the range kept for local use that no driver of this machine holds: an
// open of its device fails with ENXIO, which tells each attempt to open it.
int unclaimed_character_major()
{
    QFile devices("/proc/devices");
    if (!devices.open(QIODevice::ReadOnly))
        return -1;
    QList<int> claimed;
    for (const QByteArray &line : devices.readAll().split('\n')) {
        if (line.startsWith("Block"))
            break;
        claimed.append(line.trimmed().split(' ').value(0).toInt());
    }
    for (int major = 60; major <= 63; ++major) {
        if (!claimed.contains(major))
            return major;
    }
    return -1;
}

}

// A patch part that another user may swap for a link to a device while it is being opened: the
// device itself is never opened, as opening some devices has effects of its own (a watchdog
// starts counting, a tape rewinds).
class TestZeRegularFileSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void linkSwappedToADeviceNeverOpensIt();
};

void TestZeRegularFileSandbox::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("ZE_IN_SANDBOX"), "creates a device node: run through sandbox.sh");
}

void TestZeRegularFileSandbox::linkSwappedToADeviceNeverOpensIt()
{
    const int major = unclaimed_character_major();
    QVERIFY2(major > 0, "every major number of 60 to 63 is taken");
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QByteArray genuine = QFile::encodeName(directory.filePath("genuine"));
    const QByteArray device = QFile::encodeName(directory.filePath("device"));
    const QByteArray patch = QFile::encodeName(directory.filePath("patch.pp"));
    const QByteArray spare = QFile::encodeName(directory.filePath("spare"));
    QFile file(QFile::decodeName(genuine));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("patch\n") == 6);
    file.close();
    QCOMPARE(::mknod(device.constData(), S_IFCHR | 0600, makedev(major, 0)), 0);
    QCOMPARE(::symlink(genuine.constData(), patch.constData()), 0);
    QCOMPARE(::symlink(device.constData(), spare.constData()), 0);

    // The other user swaps the two links as fast as it can.
    std::atomic<bool> stop { false };
    std::thread swapper([&] {
        while (!stop)
            ::renameat2(AT_FDCWD, patch.constData(), AT_FDCWD, spare.constData(), RENAME_EXCHANGE);
    });
    QMap<int, int> results;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 1000) {
        QFile part;
        const ZeRegularFile::Result result = ZeRegularFile::open(part, QFile::decodeName(patch), ZeRegularFile::FollowLinks);
        ++results[result];
        if (result == ZeRegularFile::Opened && part.readAll() != "patch\n")
            ++results[-1];
    }
    stop = true;
    swapper.join();

    // Only the genuine file is read, and the device is refused without an attempt to open it.
    const QString counts = QString("opened %1, not regular %2, unreadable (the device's open failed) %3, misread %4")
                               .arg(results.value(ZeRegularFile::Opened))
                               .arg(results.value(ZeRegularFile::NotRegular))
                               .arg(results.value(ZeRegularFile::Unreadable))
                               .arg(results.value(-1));
    QVERIFY2(results.value(ZeRegularFile::Opened) > 0 && results.value(ZeRegularFile::NotRegular) > 0, qPrintable(counts));
    QVERIFY2(results.value(ZeRegularFile::Unreadable) == 0 && results.value(-1) == 0, qPrintable(counts));
}

QTEST_GUILESS_MAIN(TestZeRegularFileSandbox)
#include "tst_zeregularfile_sandbox.moc"
