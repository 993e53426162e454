#include "files/partition.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace
{
QByteArray device(const QByteArray &path, const QByteArray &mountpoint, const QByteArray &fstype,
                  const QByteArray &uuid, const QByteArray &children = QByteArray())
{
    QByteArray entry = "{\"label\": null, \"type\": \"part\", \"path\": \"" + path + "\", \"mountpoint\": " + mountpoint
        + ", \"fstype\": " + fstype + ", \"uuid\": " + uuid
        + ", \"ro\": false, \"rm\": false, \"hotplug\": false, \"fssize\": null, \"fsused\": null,"
          " \"fsavail\": null, \"fsuse%\": null";
    if (!children.isEmpty())
        entry += ", \"children\": [" + children + "]";
    return entry + "}";
}

QByteArray devices(const QByteArrayList &entries)
{
    return "{\"blockdevices\": [" + entries.join(',') + "]}";
}

// A disk with an EFI partition, a root partition and an LVM volume on a third partition,
// beside a USB stick holding one mounted partition.
const QByteArray nested_tree = devices({
    device("/dev/sda", "null", "null", "null",
           device("/dev/sda1", "\"/boot/efi\"", "\"vfat\"", "\"1234-ABCD\"") + ","
               + device("/dev/sda2", "\"/\"", "\"ext4\"", "\"0f3c-root\"") + ","
               + device("/dev/sda3", "null", "\"LVM2_member\"", "\"pv-uuid\"",
                        device("/dev/mapper/vg-home", "\"/home\"", "\"ext4\"", "\"home-uuid\""))),
    device("/dev/sdb", "null", "null", "null", device("/dev/sdb1", "\"/backup\"", "\"ext4\"", "\"bk-uuid\"")),
});

QStringList paths_of(const QList<Partition> &list)
{
    QStringList paths;
    for (const Partition &p : list)
        paths << p.path();
    return paths;
}
}

class TestPartition : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listsMountedDevicesParentsFirst_data();
    void listsMountedDevicesParentsFirst();
    void readsColumnsOfOneDevice_data();
    void readsColumnsOfOneDevice();
    void describesEveryFieldButUsage();
    void copiesShareValuesAndDetachOnAssignment();

    void lookupsCompareExactly_data();
    void lookupsCompareExactly();
    void lookupRunsLsblkWithJsonByteOutputArguments();
    void emptyTextNeverRunsLsblk();
    void failingOrMissingLsblkFindsNothing_data();
    void failingOrMissingLsblkFindsNothing();

    void realLsblkOutputParses();

private:
    void write_fake_lsblk(const QByteArray &output, int status = 0);

    QTemporaryDir *fake_bin = nullptr;
    QByteArray saved_path;
};

void TestPartition::init()
{
    fake_bin = new QTemporaryDir;
    QVERIFY(fake_bin->isValid());
    saved_path = qgetenv("PATH");
}

void TestPartition::cleanup()
{
    qputenv("PATH", saved_path);
    delete fake_bin;
    fake_bin = nullptr;
}

// A stand-in lsblk that records its arguments and each run, then prints the canned output.
void TestPartition::write_fake_lsblk(const QByteArray &output, int status)
{
    QFile json(fake_bin->filePath("output.json"));
    QVERIFY(json.open(QIODevice::WriteOnly));
    json.write(output);
    json.close();
    QFile script(fake_bin->filePath("lsblk"));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/arguments\"\n"
                 "echo run >> \"$(dirname \"$0\")/runs\"\ncat \"$(dirname \"$0\")/output.json\"\nexit "
                 + QByteArray::number(status) + "\n");
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("PATH", fake_bin->path().toUtf8() + ":" + saved_path);
}

void TestPartition::listsMountedDevicesParentsFirst_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("paths");

    QTest::newRow("top-level partition") << devices({ device("/dev/sdb1", "\"/data\"", "\"ext4\"", "\"u1\"") })
                                         << QStringList { "/dev/sdb1" };
    QTest::newRow("nested disks, partitions and volumes")
        << nested_tree << QStringList { "/dev/sda1", "/dev/sda2", "/dev/mapper/vg-home", "/dev/sdb1" };
    // Without udev's records lsblk knows neither type nor uuid of a mounted device.
    QTest::newRow("unmounted devices left out, untyped and uuid-less ones kept")
        << devices({ device("/dev/sdc1", "null", "\"ext4\"", "\"u1\""), device("/dev/sdc2", "\"/x\"", "null", "\"u2\""),
                     device("/dev/sdc3", "\"/y\"", "\"ext4\"", "null"), device("/dev/sdc4", "\"/z\"", "\"xfs\"", "\"u4\"") })
        << QStringList { "/dev/sdc2", "/dev/sdc3", "/dev/sdc4" };
    QTest::newRow("columns absent count as null")
        << QByteArray("{\"blockdevices\": [{\"path\": \"/dev/sdd1\", \"fstype\": \"ext4\"}, {\"path\": \"/dev/sdd2\", \"mountpoint\": \"/m\"}]}")
        << QStringList { "/dev/sdd2" };
    QTest::newRow("elements that are not objects skipped")
        << QByteArray("{\"blockdevices\": [1, \"x\", " + device("/dev/sde1", "\"/e\"", "\"ext4\"", "\"u\"") + "]}")
        << QStringList { "/dev/sde1" };
    QTest::newRow("no blockdevices key") << QByteArray("{\"devices\": []}") << QStringList();
    QTest::newRow("not JSON") << QByteArray("lsblk: unknown column") << QStringList();
    QTest::newRow("empty output") << QByteArray() << QStringList();
}

void TestPartition::listsMountedDevicesParentsFirst()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, paths);
    QCOMPARE(paths_of(Partition::parse_block_devices(json)), paths);
}

void TestPartition::readsColumnsOfOneDevice_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("ro");
    QTest::addColumn<bool>("rm");
    QTest::addColumn<bool>("hotplug");
    QTest::addColumn<quint64>("fssize");
    QTest::addColumn<quint64>("fsavail");
    QTest::addColumn<double>("fsuse");

    QTest::newRow("numbers")
        << QByteArray("{\"blockdevices\": [{\"label\": \"DATA\", \"path\": \"/dev/sdb1\", \"mountpoint\": \"/data\","
                      " \"fstype\": \"ext4\", \"uuid\": \"u\", \"ro\": true, \"rm\": true, \"hotplug\": true,"
                      " \"fssize\": 5000000000000, \"fsused\": 1, \"fsavail\": 4999999999999, \"fsuse%\": \"7%\"}]}")
        << "DATA" << true << true << true << quint64(5000000000000) << quint64(4999999999999) << 0.07;
    QTest::newRow("sizes as texts, flags as texts, null label and usage")
        << QByteArray("{\"blockdevices\": [{\"label\": null, \"path\": \"/dev/sdb1\", \"mountpoint\": \"/data\","
                      " \"fstype\": \"ext4\", \"uuid\": \"u\", \"ro\": \"1\", \"rm\": 0, \"hotplug\": null,"
                      " \"fssize\": \"1024\", \"fsused\": null, \"fsavail\": \"512\", \"fsuse%\": null}]}")
        << "" << false << false << false << quint64(1024) << quint64(512) << 0.0;
    QTest::newRow("usage that is no number")
        << QByteArray("{\"blockdevices\": [{\"path\": \"/dev/sdb1\", \"mountpoint\": \"/data\", \"fstype\": \"ext4\","
                      " \"uuid\": \"u\", \"fsuse%\": \"-\"}]}")
        << "" << false << false << false << quint64(0) << quint64(0) << 0.0;
}

void TestPartition::readsColumnsOfOneDevice()
{
    QFETCH(QByteArray, json);
    const QList<Partition> list = Partition::parse_block_devices(json);
    QCOMPARE(list.size(), 1);
    const Partition &p = list.first();
    QTEST(p.label(), "label");
    QTEST(p.is_read_only(), "ro");
    QTEST(p.is_removable(), "rm");
    QTEST(p.is_hotplug(), "hotplug");
    QTEST(p.fssize(), "fssize");
    QTEST(p.fsavail(), "fsavail");
    QFETCH(double, fsuse);
    QVERIFY(qAbs(p.fsuse() - fsuse) < 1e-12);
    QCOMPARE(p.fstype(), QString("ext4"));
    QCOMPARE(p.mountpoint(), QString("/data"));
}

void TestPartition::describesEveryFieldButUsage()
{
    const QList<Partition> list = Partition::parse_block_devices(
        "{\"blockdevices\": [{\"label\": null, \"path\": \"/dev/sdb1\", \"mountpoint\": \"/data\", \"fstype\": \"ext4\","
        " \"uuid\": \"u-1\", \"ro\": false, \"rm\": true, \"hotplug\": false, \"fssize\": 100, \"fsused\": 40,"
        " \"fsavail\": 60, \"fsuse%\": \"40%\"}]}");
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first().describe(),
             QString("[label] null\n[fstype] ext4\n[path] /dev/sdb1\n[mountpoint] /data\n[uuid] u-1\n[ro] false\n"
                     "[rm] true\n[hotplug] false\n[total size] 100 bytes\n[used size] 40 bytes\n"
                     "[available size] 60 bytes"));
    const Partition blank;
    QVERIFY(blank.describe().startsWith("[label] null\n[fstype] null\n"));
}

void TestPartition::copiesShareValuesAndDetachOnAssignment()
{
    const QList<Partition> list = Partition::parse_block_devices(nested_tree);
    Partition copy(list.at(1));
    QCOMPARE(copy.path(), QString("/dev/sda2"));
    QVERIFY(copy.parent() == nullptr);
    copy = list.at(0);
    QCOMPARE(copy.path(), QString("/dev/sda1"));
    QCOMPARE(list.at(1).path(), QString("/dev/sda2"));
}

void TestPartition::lookupsCompareExactly_data()
{
    QTest::addColumn<QString>("by");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("found");

    QTest::newRow("device path of a nested partition") << "path" << "/dev/sdb1" << "/dev/sdb1";
    QTest::newRow("device path of a stacked volume") << "path" << "/dev/mapper/vg-home" << "/dev/mapper/vg-home";
    QTest::newRow("unmounted disk not listed") << "path" << "/dev/sda" << "";
    QTest::newRow("mount point") << "mount" << "/backup" << "/dev/sdb1";
    QTest::newRow("mount point with trailing slash") << "mount" << "/backup/" << "";
    QTest::newRow("uuid is case-sensitive") << "uuid" << "1234-abcd" << "";
    QTest::newRow("duplicate uuid gives the first listed") << "uuid" << "dup" << "/dev/sdx1";
}

void TestPartition::lookupsCompareExactly()
{
    QFETCH(QString, by);
    QFETCH(QString, text);
    QFETCH(QString, found);

    const QByteArray clone = devices({ device("/dev/sdx1", "\"/a\"", "\"ext4\"", "\"dup\""),
                                       device("/dev/sdy1", "\"/b\"", "\"ext4\"", "\"dup\"") });
    QByteArray tree = nested_tree;
    tree.chop(2);
    tree += "," + clone.mid(clone.indexOf('[') + 1);
    write_fake_lsblk(tree);

    Partition out = Partition::parse_block_devices(nested_tree).first();
    bool ok = false;
    if (by == "path")
        ok = Partition::find_by_device_path(text, out);
    else if (by == "mount")
        ok = Partition::find_by_mount_point(text, out);
    else
        ok = Partition::find_by_uuid(text, out);

    QCOMPARE(ok, !found.isEmpty());
    // A lookup that finds nothing leaves the caller's device as it was.
    QCOMPARE(out.path(), found.isEmpty() ? QString("/dev/sda1") : found);
}

void TestPartition::lookupRunsLsblkWithJsonByteOutputArguments()
{
    write_fake_lsblk(devices({ device("/dev/sdb1", "\"/data\"", "\"ext4\"", "\"u\"") }));
    Partition out;
    QVERIFY(Partition::find_by_device_path("/dev/sdb1", out));
    QCOMPARE(out.fstype(), QString("ext4"));
    QCOMPARE(out.mountpoint(), QString("/data"));
    QFile arguments(fake_bin->filePath("arguments"));
    QVERIFY(arguments.open(QIODevice::ReadOnly));
    QCOMPARE(arguments.readAll(),
             QByteArray("-o\nLABEL,TYPE,FSTYPE,PATH,MOUNTPOINT,UUID,RO,RM,HOTPLUG,FSSIZE,FSUSED,FSAVAIL,FSUSE%\n-Jbnp\n"));
}

void TestPartition::emptyTextNeverRunsLsblk()
{
    write_fake_lsblk(devices({ device("", "\"\"", "\"\"", "\"\"") }));
    Partition out;
    QVERIFY(!Partition::find_by_device_path(QString(), out));
    QVERIFY(!Partition::find_by_mount_point(QString(), out));
    QVERIFY(!Partition::find_by_uuid(QString(), out));
    QVERIFY(!QFile::exists(fake_bin->filePath("runs")));
}

void TestPartition::failingOrMissingLsblkFindsNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("exit status 1") << "status";
    QTest::newRow("prints nothing") << "silent";
    QTest::newRow("not on the search path") << "missing";
}

void TestPartition::failingOrMissingLsblkFindsNothing()
{
    QFETCH(QString, kind);
    const QByteArray one = devices({ device("/dev/sdb1", "\"/data\"", "\"ext4\"", "\"u\"") });
    if (kind == "status")
        write_fake_lsblk(one, 1);
    else if (kind == "silent")
        write_fake_lsblk(QByteArray());
    else
        qputenv("PATH", fake_bin->path().toUtf8());

    QVERIFY(Partition::load_block_devices().isEmpty());
    Partition out;
    QVERIFY(!Partition::find_by_device_path("/dev/sdb1", out));
    QVERIFY(!Partition::find_by_mount_point("/data", out));
    QVERIFY(!Partition::find_by_uuid("u", out));
}

void TestPartition::realLsblkOutputParses()
{
    if (QStandardPaths::findExecutable("lsblk").isEmpty())
        QSKIP("lsblk is not installed");
    QProcess lsblk;
    lsblk.start("lsblk", { "-o", "LABEL,TYPE,FSTYPE,PATH,MOUNTPOINT,UUID,RO,RM,HOTPLUG,FSSIZE,FSUSED,FSAVAIL,FSUSE%",
                           "-Jbnp" });
    QVERIFY(lsblk.waitForFinished(-1));
    QCOMPARE(lsblk.exitCode(), 0);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(lsblk.readAllStandardOutput(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QVERIFY(document.object().value("blockdevices").isArray());

    for (const Partition &p : Partition::load_block_devices()) {
        QVERIFY(!p.path().isEmpty());
        QVERIFY(!p.mountpoint().isEmpty());
        QVERIFY(p.fsuse() >= 0 && p.fsuse() <= 1);
    }
}

QTEST_GUILESS_MAIN(TestPartition)
#include "tst_partition.moc"
