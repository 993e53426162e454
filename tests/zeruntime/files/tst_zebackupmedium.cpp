#include "files/zebackupmedium.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/sysmacros.h>

using zemo::ZeBackupMedium;

Q_DECLARE_METATYPE(ZeBackupMedium::Mount)

namespace {

// A file of the fake sysfs ("path=content"), or a link ("path->target", the target from its root).
using Layout = QStringList;

bool lay_out(const QString &root, const Layout &layout)
{
    for (const QString &line : layout) {
        const int arrow = line.indexOf(QLatin1String("->"));
        const QString path = root + '/' + (arrow >= 0 ? line.left(arrow) : line.section('=', 0, 0));
        if (!QDir().mkpath(QFileInfo(path).path()))
            return false;
        if (arrow >= 0) {
            if (!QFile::link(root + '/' + line.mid(arrow + 2), path))
                return false;
            continue;
        }
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(line.section('=', 1).toUtf8() + '\n') < 0)
            return false;
    }
    return true;
}

const QString sata_disk = QStringLiteral("devices/pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0/block/sda");
const QString usb_port = QStringLiteral("devices/pci0000:00/0000:00:14.0/usb1/1-1");
const QString usb_disk = usb_port + QStringLiteral("/1-1:1.0/host6/target6:0:0/6:0:0:0/block/sdb");

Layout usb_stick(bool says_removable)
{
    return {usb_port + "/subsystem->bus/usb", usb_disk + QStringLiteral("/removable=%1").arg(says_removable ? 1 : 0),
            usb_disk + "/sdb1/dev=8:17", "dev/block/8:17->" + usb_disk + "/sdb1"};
}

}

// What the system's sysfs tells of a device, laid out as the kernel lays it out for the disks
// that cannot be attached here (a USB stick, a Thunderbolt disk), and the marks a user's mount
// leaves in the mount table.
class TestZeBackupMedium : public QObject
{
    Q_OBJECT

private slots:
    void deviceIsJudgedWithAllItStandsOn_data();
    void deviceIsJudgedWithAllItStandsOn();
    void mountOfAUserIsKnownByItsMarks_data();
    void mountOfAUserIsKnownByItsMarks();
    void tableLineHandingTheMountToUsersIsRefused_data();
    void tableLineHandingTheMountToUsersIsRefused();
};

void TestZeBackupMedium::deviceIsJudgedWithAllItStandsOn_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<QString>("refusal");

    QTest::newRow("partition of a fixed disk")
        << Layout{"devices/pci0000:00/0000:00:17.0/subsystem->bus/pci", sata_disk + "/removable=0", sata_disk + "/sda3/dev=8:3",
                  "dev/block/8:3->" + sata_disk + "/sda3"}
        << 8 << 3 << QString();
    QTest::newRow("partition of a USB stick") << usb_stick(true) << 8 << 17 << "/dev/sdb1 is a removable device";
    QTest::newRow("USB disk that says it is fixed") << usb_stick(false) << 8 << 17 << "/dev/sdb1 is a device on the USB bus";
    const QString thunderbolt = QStringLiteral("devices/pci0000:00/0000:00:07.0/0000:05:00.0");
    QTest::newRow("disk behind a Thunderbolt port")
        << Layout{thunderbolt + "/removable=removable", thunderbolt + "/nvme/nvme1/nvme1n1/removable=0",
                  thunderbolt + "/nvme/nvme1/nvme1n1/nvme1n1p1/dev=259:5", "dev/block/259:5->" + thunderbolt + "/nvme/nvme1/nvme1n1/nvme1n1p1"}
        << 259 << 5 << "/dev/nvme1n1p1 is a removable device";
    QTest::newRow("encrypted volume on a USB stick")
        << (usb_stick(true) << "devices/virtual/block/dm-0/removable=0"
                            << "devices/virtual/block/dm-0/dev=254:0"
                            << "devices/virtual/block/dm-0/slaves/sdb1->" + usb_disk + "/sdb1"
                            << "dev/block/254:0->devices/virtual/block/dm-0")
        << 254 << 0 << "/dev/sdb1 is a removable device";
    QTest::newRow("device the system does not describe") << Layout{} << 9 << 9 << "the device 9:9 is not one the system describes";
}

void TestZeBackupMedium::deviceIsJudgedWithAllItStandsOn()
{
    QFETCH(Layout, layout);
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(QString, refusal);
    QTemporaryDir sysfs;
    QVERIFY(sysfs.isValid());
    QVERIFY(lay_out(sysfs.path(), layout));
    QCOMPARE(ZeBackupMedium(sysfs.path()).device_refusal(makedev(major, minor)), refusal);
}

void TestZeBackupMedium::mountOfAUserIsKnownByItsMarks_data()
{
    QTest::addColumn<ZeBackupMedium::Mount>("mount");
    QTest::addColumn<QString>("refusal");
    const auto mount = [](const QString &target, const QString &fstype, const QString &options, uid_t owner = 0) {
        return ZeBackupMedium::Mount{target, "/dev/sdz1", fstype, options.split(','), owner};
    };
    QTest::newRow("fixed disk mounted by root") << mount("/srv/backup", "ext4", "rw,relatime") << QString();
    QTest::newRow("desktop's disk service") << mount("/media/nobody/STICK", "vfat", "rw,nosuid,nodev,uhelper=udisks2")
                                            << "the file system at /media/nobody/STICK was mounted for a user by the desktop's "
                                               "disk service (uhelper=udisks2)";
    QTest::newRow("user option of the file-system table") << mount("/mnt/stick", "ext4", "rw,nosuid,user=nobody")
                                                          << "the file system at /mnt/stick was mounted by the user nobody";
    QTest::newRow("a user's media folder") << mount("/media/nobody/STICK", "ext4", "rw")
                                           << "the file system at /media/nobody/STICK lies among the removable media of the user nobody";
    QTest::newRow("a user's media folder below /run") << mount("/run/media/nobody/STICK", "ext4", "rw")
                                                      << "the file system at /run/media/nobody/STICK lies among the removable media "
                                                         "of the user nobody";
    QTest::newRow("media folder named after no user") << mount("/media/zetest-backup", "ext4", "rw") << QString();
    QTest::newRow("FUSE served by a user") << mount("/home/zenobody/remote", "fuse.sshfs", "rw,user_id=65534,group_id=65534")
                                           << "the file system at /home/zenobody/remote is served by the user nobody (FUSE)";
    QTest::newRow("FUSE served by root") << mount("/mnt/windows", "fuseblk", "rw,user_id=0,group_id=0,allow_other") << QString();
    QTest::newRow("root belonging to a user") << mount("/mnt/data", "exfat", "rw,uid=65534", 65534)
                                              << "the root of the file system at /mnt/data belongs to the user nobody";
}

void TestZeBackupMedium::mountOfAUserIsKnownByItsMarks()
{
    QFETCH(ZeBackupMedium::Mount, mount);
    QFETCH(QString, refusal);
    QCOMPARE(ZeBackupMedium::mount_refusal(mount), refusal);
}

void TestZeBackupMedium::tableLineHandingTheMountToUsersIsRefused_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("option");
    QTest::newRow("root's alone") << "nosuid,nodev,noauto,usrquota,grpid,nousers" << QString();
    QTest::newRow("user") << "noauto,user,nosuid" << "user";
    QTest::newRow("users") << "nosuid,nodev,noauto,users" << "users";
    QTest::newRow("owner") << "owner,noauto" << "owner";
    QTest::newRow("group") << "defaults,group" << "group";
    QTest::newRow("user with a name") << "user=nobody" << "user=nobody";
}

void TestZeBackupMedium::tableLineHandingTheMountToUsersIsRefused()
{
    QFETCH(QString, options);
    QFETCH(QString, option);
    const QString refusal = ZeBackupMedium::table_refusal("/backup", options.split(','));
    QCOMPARE(refusal, option.isEmpty() ? QString()
                                       : "the file-system table lets users other than root mount or unmount /backup (option " + option + ")");
}

QTEST_GUILESS_MAIN(TestZeBackupMedium)
#include "tst_zebackupmedium.moc"
