#include "support/zebackupdisk.h"
#include "model/zehistory.h"
#include "model/zepatch.h"
#include "support/zefaketool.h"
#include "support/zepatchbuilder.h"
#include "support/zerollbackfixture.h"
#include "support/zesandboxsystem.h"
#include "support/zetestinstallation.h"
#include "support/zewholeoutput.h"
#include "task/backup/zebackupseal.h"
#include "task/load/zetask_loadpatch.h"
#include "zeutility.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

using zemo::ZeMetaType;
using zesandbox::Run;
using zesandbox::file_content;
using State = zesandbox::SystemState;
using Script = ZeRollbackFixture::Script;

namespace {

const QString backup_disk = QStringLiteral("/media/zeguards");
const QString reboot_marker = QStringLiteral("/var/tmp/zeguards-rebooted");

}

// What the console's rollback must refuse, or must say it could not do, found the way a user
// would find it: every path under /etc, /opt and /root and the package set compared before and
// after, on a loop-mounted backup disk in the throwaway root.
class TestZePilexRollbackGuardsSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void restoreRefusesARecordWidenedToEtc();
    void restoreWithoutARecordBringsBackWhatItHolds();
    void symlinkedExtraPathComesBackAsALink();
    void olderPatchIsNotRolledBackUnderANewerOne();
    void incompleteBackupStopsTheInstallation();

private:
    // Installs the patch as the installation task does; empty when it succeeded, else its log.
    QString install(const QSharedPointer<zemo::ZePatch> &patch);
    QString backup_of(const QSharedPointer<zemo::ZePatch> &patch) const;
    QSharedPointer<zemo::ZePatch> build_dependent_patch();

    QTemporaryDir m_dir;
    QScopedPointer<ZeBackupDisk> m_disk;
    QScopedPointer<ZeRollbackFixture> m_fixture;
};

void TestZePilexRollbackGuardsSandbox::initTestCase()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QFAIL("installs packages and restores /etc as root: run it through tests/sandbox.sh");
    qRegisterMetaType<ZeMetaType::InstallFlow>();
    qRegisterMetaType<ZeMetaType::InstallStep>();
    QVERIFY(m_dir.isValid());
    m_disk.reset(new ZeBackupDisk(backup_disk, m_dir.path()));
    QCOMPARE(m_disk->set_up(), QString());
    m_fixture.reset(new ZeRollbackFixture(m_dir.path(), backup_disk));
    QCOMPARE(m_fixture->set_up(), QString());

    QVERIFY(record_reboots(reboot_marker));
}

void TestZePilexRollbackGuardsSandbox::init()
{
    QProcess dpkg;
    dpkg.start("dpkg", {"--purge", "--force-all", "--", "zrb-dep"});
    QVERIFY(dpkg.waitForFinished());
    m_fixture->set_extra_location(QStringLiteral("/etc/zrb-extra"));
}

QString TestZePilexRollbackGuardsSandbox::install(const QSharedPointer<zemo::ZePatch> &patch)
{
    ZeTestInstallation installation(patch);
    installation.start();
    if (!installation.wait(500000))
        return QStringLiteral("the installation did not end");
    return installation.code() == 0 ? QString() : task_output(&installation);
}

QString TestZePilexRollbackGuardsSandbox::backup_of(const QSharedPointer<zemo::ZePatch> &patch) const
{
    zemo::ZeHistory::instance()->update();
    zemo::ZeHistoryUnitData record;
    return zemo::ZeHistory::instance()->find_installed_patch(zemo::uuid_text(patch->uuid()), record)
               ? record.values.value(QStringLiteral("backupsavepath"))
               : QString();
}

QSharedPointer<zemo::ZePatch> TestZePilexRollbackGuardsSandbox::build_dependent_patch()
{
    const QString deb = ZePatchBuilder::make_deb(m_dir.filePath("debs"), "zrb-dep", "1.0", "all", {"Depends: zrb-new"});
    ZePatchBuilder builder;
    zemo::ZeProjectData &project = builder.project();
    project.name = "Dependent fixture";
    project.uuid = QUuid::createUuid();
    project.need_os_reboot = false;
    project.need_os_backup = true;
    project.rollback_support = true;
    project.generate_patchinfo_content = true;
    project.backup_config.strategy = ZeMetaType::BS_Minimum;
    project.backup_config.default_savepath = backup_disk + "/snapshots/";
    const QString root = m_dir.filePath("dependent-patch");
    if (deb.isEmpty() || !builder.add_package(deb) || !builder.build(root))
        return {};
    zemo::ZeTask_LoadPatch load(root, QString());
    load.start();
    load.wait();
    return load.patch() && load.patch()->unlocked() ? load.patch() : QSharedPointer<zemo::ZePatch>();
}

void TestZePilexRollbackGuardsSandbox::restoreRefusesARecordWidenedToEtc()
{
    QCOMPARE(m_fixture->reset(), QString());
    const QSharedPointer<zemo::ZePatch> patch = m_fixture->build_patch(ZeMetaType::BS_Minimum, true, false, Script::PostInstallation);
    QVERIFY(patch);
    const QString log = install(patch);
    ZE_VERIFY_OUTPUT(log.isEmpty(), log);
    const State installed = State::capture();

    // The backup holds /etc/zrb-extra alone; a damaged or foreign record names all of /etc. A
    // sealed backup is refused as changed before its record is read: this one is as an earlier
    // version made it, without a seal.
    QVERIFY(zemo::ZeBackupSeal().remove(backup_of(patch)));
    const QString manifest = QDir::cleanPath(backup_of(patch) + "/.zemo-manifest");
    QFile file(manifest);
    QVERIFY2(file.open(QIODevice::ReadWrite), qPrintable(manifest));
    QJsonObject record = QJsonDocument::fromJson(file.readAll()).object();
    QJsonArray includes = record.value("includes").toArray();
    includes.append("/etc");
    record.insert("includes", includes);
    QVERIFY(file.resize(0) && file.write(QJsonDocument(record).toJson()) > 0);
    file.close();

    const Run run = zesandbox::run_console({"--restore", zemo::uuid_text(patch->uuid())});
    QVERIFY2(run.status == 1 && run.err.startsWith("Error Occurred: The backup's record of its contents cannot be read: " + manifest),
             qPrintable(run.describe()));
    const QString trouble = installed.differences(State::capture());
    QVERIFY2(trouble.isEmpty(), qPrintable(trouble + run.describe()));
    QCOMPARE(file_content("/etc/zrb-extra/settings.conf"), QByteArray("changed\n"));
}

void TestZePilexRollbackGuardsSandbox::restoreWithoutARecordBringsBackWhatItHolds()
{
    // Outside the directories every full backup holds: no built-in list brings it back.
    m_fixture->set_extra_location(QStringLiteral("/root/zrb-extra"));
    QCOMPARE(m_fixture->reset(), QString());
    const QSharedPointer<zemo::ZePatch> patch = m_fixture->build_patch(ZeMetaType::BS_Minimum, true, false, Script::PostInstallation);
    QVERIFY(patch);
    const State before = State::capture();
    const QString log = install(patch);
    ZE_VERIFY_OUTPUT(log.isEmpty(), log);
    // A backup made by an older version, which kept no record and no seal.
    QVERIFY(zemo::ZeBackupSeal().remove(backup_of(patch)));
    QVERIFY(QFile::remove(backup_of(patch) + "/.zemo-manifest"));

    const Run run = zesandbox::run_console({"--restore", zemo::uuid_text(patch->uuid())});
    QVERIFY2(run.status == 0, qPrintable(run.describe()));
    // Everything is back; only what the installation added where the backup held files stays,
    // and the console says so. The maintainer's configuration file dpkg put beside the edited
    // one stays too: the backup does not hold /etc.
    const State after = State::capture();
    State expected = before;
    for (const QString &added : {QStringLiteral("/root/zrb-extra/added-by-patch"), QStringLiteral("/etc/zrb-old.conf.dpkg-dist")})
        expected.files.insert(added, after.files.value(added));
    const QString trouble = expected.differences(after);
    const QByteArray settings = file_content("/root/zrb-extra/settings.conf");
    QVERIFY(QDir("/root/zrb-extra").removeRecursively());
    QVERIFY2(trouble.isEmpty(), qPrintable(trouble + run.describe()));
    QCOMPARE(settings, QByteArray("original\n"));
    QCOMPARE(file_content("/opt/zrb/version.txt"), QByteArray("one\n"));
    QVERIFY2(run.out.endsWith("The backup carries no record of what it copied: everything it holds was brought back, but files "
                              "added since it was taken were kept.\nSuccessful, System will reboot in 5 seconds.\n"),
             qPrintable(run.describe()));
}

void TestZePilexRollbackGuardsSandbox::symlinkedExtraPathComesBackAsALink()
{
    m_fixture->set_extra_location(QStringLiteral("/root/zrb-target"), QStringLiteral("/root/zrb-link"));
    QCOMPARE(m_fixture->reset(), QString());
    const QSharedPointer<zemo::ZePatch> patch = m_fixture->build_patch(ZeMetaType::BS_Minimum, true, false, Script::PostInstallation);
    QVERIFY(patch);
    const State before = State::capture();
    const QString log = install(patch);
    ZE_VERIFY_OUTPUT(log.isEmpty(), log);

    const Run run = zesandbox::run_console({"--restore", zemo::uuid_text(patch->uuid())});
    QVERIFY2(run.status == 0, qPrintable(run.describe()));
    const QString trouble = m_fixture->check_rolled_back(before, State::capture(), ZeMetaType::BS_Minimum, true, false);
    QFile::remove("/root/zrb-link");
    QDir("/root/zrb-link").removeRecursively();
    QDir("/root/zrb-target").removeRecursively();
    QVERIFY2(trouble.isEmpty(), qPrintable(trouble + run.describe()));
}

void TestZePilexRollbackGuardsSandbox::olderPatchIsNotRolledBackUnderANewerOne()
{
    QCOMPARE(m_fixture->reset(), QString());
    const QSharedPointer<zemo::ZePatch> older = m_fixture->build_patch(ZeMetaType::BS_Minimum, false, false, Script::PostInstallation);
    const QSharedPointer<zemo::ZePatch> newer = build_dependent_patch();
    QVERIFY(older && newer);
    QString log = install(older);
    ZE_VERIFY_OUTPUT(log.isEmpty(), log);
    // The newer patch's package needs one the older patch added.
    log = install(newer);
    ZE_VERIFY_OUTPUT(log.isEmpty(), log);
    const State installed = State::capture();

    const Run run = zesandbox::run_console({"--restore", zemo::uuid_text(older->uuid())});
    QVERIFY2(run.status == 1
                 && run.err == "Error Occurred: Please roll back \"Dependent fixture\" (" + zemo::uuid_text(newer->uuid())
                                   + ") first: it was installed after this update.\n",
             qPrintable(run.describe()));
    const QString trouble = installed.differences(State::capture());
    QVERIFY2(trouble.isEmpty(), qPrintable(trouble + run.describe()));
}

void TestZePilexRollbackGuardsSandbox::incompleteBackupStopsTheInstallation()
{
    QCOMPARE(m_fixture->reset(), QString());
    const QSharedPointer<zemo::ZePatch> patch = m_fixture->build_patch(ZeMetaType::BS_Minimum, true, false, Script::PostInstallation);
    QVERIFY(patch);
    const State before = State::capture();
    // Something else takes the backup disk's last inodes while the copy runs, and lets go of a
    // few once it is over: the copy is incomplete, and its record could still be written.
    const QString tools = m_dir.filePath("filling");
    QVERIFY(QDir().mkpath(tools));
    QVERIFY(!write_fake_tool(tools, "rsync",
                             QStringLiteral("case \" $* \" in *\" -aAHXrn \"*) exec /usr/bin/rsync \"$@\";; esac\n"
                                            "mkdir -p '%1/zefill' && (cd '%1/zefill' && seq 1 100000 | xargs touch) >/dev/null 2>&1\n"
                                            "/usr/bin/rsync \"$@\"\nstatus=$?\nrm -f '%1/zefill/1' '%1/zefill/2' '%1/zefill/3'\n"
                                            "exit $status")
                                 .arg(backup_disk))
                 .isEmpty());
    const QByteArray path = qgetenv("PATH");
    prepend_to_path(tools);
    ZeTestInstallation installation(patch);
    installation.start();
    QVERIFY(installation.wait(500000));
    qputenv("PATH", path);
    const QString log = task_output(&installation);

    ZE_VERIFY_OUTPUT(installation.code() == -(ZeMetaType::IF_ExecutingOSBackup + 1), log);
    ZE_VERIFY_OUTPUT(installation.message().endsWith("The backup is incomplete: the backup location has run out of inodes and can "
                                                     "hold no more files."),
                     log);
    const QString trouble = before.differences(State::capture());
    ZE_VERIFY_OUTPUT(trouble.isEmpty(), trouble + log);
    QCOMPARE(file_content("/etc/zrb-extra/settings.conf"), QByteArray("original\n"));
    QVERIFY(QDir(backup_disk + "/snapshots").entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

QTEST_GUILESS_MAIN(TestZePilexRollbackGuardsSandbox)
#include "tst_zepilexrollbackguards_sandbox.moc"
