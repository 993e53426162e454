#include "task/install/zetask_installpatch.h"
#include "model/zepatch.h"
#include "zedefine.h"
#include "zeutility.h"

#include <QtTest>

using namespace zemo;

// What the installation task keeps before it runs; the runs themselves write system paths and
// are tested in the sandbox.
class TestZeTaskInstallPatch : public QObject
{
    Q_OBJECT

private slots:
    void backupSavepathNamesTheTasksImage_data();
    void backupSavepathNamesTheTasksImage();
    void defaultsBeforeAnySetter();
    void packagesMatchOnInstanceAndVersion_data();
    void packagesMatchOnInstanceAndVersion();
};

void TestZeTaskInstallPatch::backupSavepathNamesTheTasksImage_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("stored"); // "%1" stands for the task's image file name
    QTest::newRow("directory with blanks around") << "  /media/disk  " << "/media/disk/%1";
    QTest::newRow("directory with its slash") << "/media/disk/" << "/media/disk/%1";
    QTest::newRow("already the image path") << "/media/disk/%1" << "/media/disk/%1";
    QTest::newRow("blanks only") << " \t " << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("another image name") << "/media/disk/pmu-backup-0.zeimg" << "/media/disk/pmu-backup-0.zeimg/%1";
}

void TestZeTaskInstallPatch::backupSavepathNamesTheTasksImage()
{
    QFETCH(QString, given);
    QFETCH(QString, stored);
    ZeTask_InstallPatch task(QSharedPointer<ZePatch>(new ZePatch));
    const QString image = ZeDefine::instance()->backup_file_prefix() + uuid_hex(task.uuid()) + ZeDefine::instance()->image_suffix();
    QCOMPARE(image.size(), QString("pmu-backup-").size() + 32 + QString(".zeimg").size());
    task.set_backup_savepath(given.arg(image));
    QCOMPARE(task.backup_savepath(), stored.isEmpty() ? QString() : stored.arg(image));
}

void TestZeTaskInstallPatch::defaultsBeforeAnySetter()
{
    ZeTask_InstallPatch task(QSharedPointer<ZePatch>(new ZePatch));
    QCOMPARE(task.name(), QString("InstallPatch"));
    QVERIFY(task.package_groups().isEmpty());
    QVERIFY(task.backup_savepath().isEmpty());
    QVERIFY(task.backup_enabled());
    QVERIFY(QFileInfo(task.debconf_socket_path()).exists());
    task.set_backup_enabled(false);
    task.set_package_groups({"b", "a"});
    QVERIFY(!task.backup_enabled());
    QCOMPARE(task.package_groups(), QStringList({"b", "a"}));
}

void TestZeTaskInstallPatch::packagesMatchOnInstanceAndVersion_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("arch");
    QTest::addColumn<bool>("match");
    QTest::newRow("same") << "hello" << "1.0-1" << int(ZeMetaType::AT_Amd64) << true;
    QTest::newRow("other version") << "hello" << "1.0-2" << int(ZeMetaType::AT_Amd64) << false;
    // dpkg records a version without its epoch 0.
    QTest::newRow("equal version written otherwise") << "hello" << "0:1.0-1" << int(ZeMetaType::AT_Amd64) << true;
    QTest::newRow("other case") << "Hello" << "1.0-1" << int(ZeMetaType::AT_Amd64) << false;
    QTest::newRow("another architecture's instance") << "hello" << "1.0-1" << int(ZeMetaType::AT_I386) << false;
}

void TestZeTaskInstallPatch::packagesMatchOnInstanceAndVersion()
{
    QFETCH(QString, name);
    QFETCH(QString, version);
    QFETCH(int, arch);
    QFETCH(bool, match);
    ZeTask_InstallPatch task(QSharedPointer<ZePatch>(new ZePatch));
    ZePackageData queued;
    queued.name = "hello";
    queued.version = "1.0-1";
    queued.arch = ZeMetaType::AT_Amd64;
    queued.valid = true;
    ZePackageData installed;
    installed.name = name;
    installed.version = version;
    installed.arch = ZeMetaType::ArchType(arch);
    installed.md5sum = "other";
    QCOMPARE(task.match_package_or_cancel(queued, installed), match);
}

QTEST_GUILESS_MAIN(TestZeTaskInstallPatch)
#include "tst_zetask_installpatch.moc"
