#include "support/zeconsolefixture.h"
#include "model/zehistory.h"
#include "support/zefaketool.h"
#include "support/zesandboxsystem.h"
#include "task/backup/zebackupseal.h"
#include "task/zeinstalljournal.h"
#include "zedefine.h"

#include <QDirIterator>
#include <QtTest>

using zemo::ZeDefine;
using zemo::ZeMetaType;
using zesandbox::Run;
using zesandbox::command;
using zesandbox::entries_of;
using zesandbox::write_file;
using State = zesandbox::SystemState;

namespace {

const QString patch_uuid = QLatin1String(ZeConsoleFixture::patch_uuid);
const QString extra_root = QLatin1String(ZeConsoleFixture::extra_root);
// Hidden, so that the comparison of the system's states passes over it.
const QString root_filler = QStringLiteral("/root/.zfill");

// What a program moved aside is called meanwhile.
const QString hidden_suffix = QStringLiteral(".zehidden");

// Runs the shell command; empty when it exited 0, else what it printed.
QString shell(const QString &script, const QStringList &arguments = {})
{
    int status = -1;
    const QByteArray output = command("sh", QStringList{"-c", script, "sh"} + arguments, &status);
    return status == 0 ? QString() : QString::fromUtf8(output) + QStringLiteral(" (exit %1)").arg(status);
}

// The errors first: Qt Test cuts long messages short.
QString told(const Run &run)
{
    return QStringLiteral("status %1\n--- err ---\n%2\n--- out, its end ---\n%3").arg(run.status).arg(run.err, run.out.right(2000));
}

bool installed_on_record(QString *backup = nullptr)
{
    zemo::ZeHistory history(ZeDefine::instance()->patchinfo_path());
    history.update();
    zemo::ZeHistoryUnitData unit;
    if (!history.find_installed_patch(patch_uuid, unit))
        return false;
    if (backup)
        *backup = unit.values.value(QStringLiteral("backupsavepath"));
    return true;
}

}

// A rollback from the console checks all it needs before it changes anything: room in root's
// work directory and on the file systems it writes to. What it cannot know before (a step that
// still fails) is told with what was put back, the cause and the way out, which works. Run as
// root in the throwaway root with a loop-mounted /backup.
class TestZePilexRestoreRoomSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fullWorkDirectory_data();
    void fullWorkDirectory();
    void fullTargetIsRefusedBeforeAnyChange();
    void whatTheRestoreCannotDoWithoutIsFoundBeforeAnyChange();
    void failureAfterTheFirstChangeNamesWhatWasPutBack();

private:
    // Installs the patch, backed up to a snapshot or an image, over a system whose extra
    // directory in /root holds a file of the size; the state before the installation and after.
    void install(qint64 big_file_size, bool image, State &before, State &installed);

    QTemporaryDir m_dir;
    QScopedPointer<ZeConsoleFixture> m_fixture;
    // A program moved aside, to be put back whatever the test did.
    QString m_hidden;
};

void TestZePilexRestoreRoomSandbox::initTestCase()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QFAIL("installs packages and restores /etc as root: run it through tests/sandbox.sh");
    QVERIFY(m_dir.isValid());
    m_fixture.reset(new ZeConsoleFixture(m_dir.path()));
    QCOMPARE(m_fixture->set_up(), QString());
}

void TestZePilexRestoreRoomSandbox::init()
{
    QCOMPARE(m_fixture->reset(), QString());
}

void TestZePilexRestoreRoomSandbox::cleanup()
{
    if (!m_hidden.isEmpty())
        QFile::rename(m_hidden + hidden_suffix, m_hidden);
    m_hidden.clear();
    const QString work = ZeDefine::instance()->root_work_dir();
    for (int i = 0; i < 4 && shell("mountpoint -q -- \"$1\"", {work}).isEmpty(); ++i)
        command("umount", {"--", work});
    QFile::remove(root_filler);
    // Root's home as the fixture made it: no bound but the default one.
    command("mount", {"-o", "remount,size=50%", "/root"});
}

void TestZePilexRestoreRoomSandbox::install(qint64 big_file_size, bool image, State &before, State &installed)
{
    QVERIFY(write_file(extra_root + "/big.bin", QByteArray(big_file_size, 'b')));
    before = State::capture();
    const QStringList location = image ? QStringList{"--backup-savepath", QLatin1String(ZeConsoleFixture::image_folder)} : QStringList();
    const Run install = zesandbox::run_console(QStringList{"--skip-env-check", "--install", m_fixture->patch()} + location);
    QVERIFY2(install.status == 0, qPrintable(told(install)));
    installed = State::capture();
}

// Root's work directory full to the last block, or to the last inode too: a restore from a
// snapshot needs no room there, and one from an image only the inodes of its own directory and
// mount point. One that cannot make them changes nothing, says why and where, and restores once
// there is room.
void TestZePilexRestoreRoomSandbox::fullWorkDirectory_data()
{
    QTest::addColumn<bool>("image");
    QTest::addColumn<bool>("inodesToo");
    QTest::addColumn<bool>("refused");
    QTest::newRow("snapshot, no block left") << false << false << false;
    QTest::newRow("snapshot, no inode left either") << false << true << false;
    QTest::newRow("image, no block left") << true << false << false;
    QTest::newRow("image, no inode left either") << true << true << true;
}

void TestZePilexRestoreRoomSandbox::fullWorkDirectory()
{
    QFETCH(bool, image);
    QFETCH(bool, inodesToo);
    QFETCH(bool, refused);
    State before;
    State installed;
    install(1024, image, before, installed);
    if (QTest::currentTestFailed())
        return;
    const QString work = ZeDefine::instance()->root_work_dir();
    QVERIFY(QDir().mkpath(work));
    QCOMPARE(shell("mount -t tmpfs -o size=1M,nr_inodes=16,mode=0700 zework \"$1\"", {work}), QString());
    shell("head -c 2M /dev/zero > \"$1/fill\"", {work});
    if (inodesToo)
        shell("i=0; while : > \"$1/fill-$i\"; do i=$((i+1)); done", {work});

    const Run restore = zesandbox::run_console({"--restore", patch_uuid});
    if (!refused) {
        QVERIFY2(restore.status == 0 && restore.output().contains("Successful, System will reboot in 5 seconds."),
                 qPrintable(told(restore)));
        const QString differences = before.differences(State::capture());
        QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + told(restore)));
        return;
    }
    QVERIFY2(restore.status == 1 && restore.err.contains(work) && restore.err.contains("No space left on device")
                 && restore.err.contains("Nothing was changed") && restore.err.contains("--restore " + patch_uuid),
             qPrintable(told(restore)));
    const QString changed = installed.differences(State::capture());
    QVERIFY2(changed.isEmpty(), qPrintable(changed + '\n' + told(restore)));
    QVERIFY(installed_on_record());

    QCOMPARE(shell("rm -f -- \"$1\"/fill*", {work}), QString());
    const Run again = zesandbox::run_console({"--restore", patch_uuid});
    QVERIFY2(again.status == 0, qPrintable(told(again)));
    const QString differences = before.differences(State::capture());
    QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + told(again)));
}

// A file the restore must write back does not fit on its file system: nothing changes, the
// message names the file system and what it lacks, and once room is freed the way out it names
// restores.
void TestZePilexRestoreRoomSandbox::fullTargetIsRefusedBeforeAnyChange()
{
    constexpr qint64 big = 600 * 1024;
    State before;
    State installed;
    install(big, false, before, installed);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(QFile::remove(extra_root + "/big.bin"));
    installed = State::capture();
    // Root's home is a tmpfs of its own: bounded to what it holds and a little, then filled.
    QCOMPARE(shell("used=$(df --output=used -k /root | tail -n 1); mount -o remount,size=$((used + 1024))k /root"), QString());
    shell("head -c 2M /dev/zero > \"$1\"", {root_filler});

    const Run restore = zesandbox::run_console({"--restore", patch_uuid});
    QVERIFY2(restore.status == 1 && restore.err.contains("No space left to restore the system in /root")
                 && restore.err.contains("Nothing was changed") && restore.err.contains("--restore " + patch_uuid),
             qPrintable(told(restore)));
    const QString changed = installed.differences(State::capture());
    QVERIFY2(changed.isEmpty(), qPrintable(changed + '\n' + told(restore)));
    QVERIFY(installed_on_record());

    QVERIFY(QFile::remove(root_filler));
    const Run again = zesandbox::run_console({"--restore", patch_uuid});
    QVERIFY2(again.status == 0, qPrintable(told(again)));
    const QString differences = before.differences(State::capture());
    QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + told(again)));
}

// A program the restore runs that the system lacks, or a package of the backup's store that
// dpkg cannot read to its end (its bytes damaged on the backup disk, its size as recorded): the
// restore changes nothing and names the cause, and once the cause is gone it restores.
void TestZePilexRestoreRoomSandbox::whatTheRestoreCannotDoWithoutIsFoundBeforeAnyChange()
{
    State before;
    State installed;
    install(1024, false, before, installed);
    if (QTest::currentTestFailed())
        return;
    QStringList stored;
    QDirIterator found(m_fixture->snapshots(), {"*.deb"}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (found.hasNext())
        stored << found.next();
    QCOMPARE(stored.size(), 1);
    const QString deb = stored.first();
    const QByteArray intact = zesandbox::file_content(deb);
    QByteArray damaged = intact;
    // Inside the compressed file tree, past the header of its member.
    const int tree = damaged.indexOf("data.tar");
    QVERIFY(tree > 0 && damaged.size() > tree + 92);
    for (int i = tree + 76; i < tree + 92; ++i)
        damaged[i] = char(~damaged.at(i));

    struct Cause
    {
        QString program;
        bool damage;
        QString told;
    };
    const QList<Cause> causes = {
        {"/usr/bin/sync", false, "The program sync that the restore runs cannot be found."},
        {"/usr/bin/dpkg-query", false, "The program dpkg-query that the restore runs cannot be found."},
        {"/usr/bin/rsync", false, "The program rsync that the restore runs cannot be found."},
        // Not a backup that cannot be used: the backup is not at fault.
        {"/usr/bin/dpkg", false, "The program dpkg that the restore runs cannot be found."},
        {QString(), true, "The backup's package cannot be read: " + deb},
    };
    for (const Cause &cause : causes) {
        if (cause.damage) {
            // A sealed backup is refused as changed before its store is read: the store's own
            // check is what is left for one an earlier version made, which has no seal.
            QString backup;
            QVERIFY(installed_on_record(&backup));
            QVERIFY(zemo::ZeBackupSeal().remove(backup));
            QVERIFY(write_file(deb, damaged));
        } else {
            QVERIFY(QFile::rename(cause.program, cause.program + hidden_suffix));
            m_hidden = cause.program;
        }
        const Run restore = zesandbox::run_console({"--restore", patch_uuid});
        if (cause.damage)
            QVERIFY(write_file(deb, intact));
        else
            QVERIFY(QFile::rename(cause.program + hidden_suffix, cause.program));
        m_hidden.clear();
        const QString wayOut = cause.damage ? QStringLiteral("compressed data is corrupt") : "--restore " + patch_uuid;
        QVERIFY2(restore.status == 1 && restore.err.contains(cause.told) && restore.err.contains(wayOut),
                 qPrintable(cause.told + '\n' + told(restore)));
        const QString changed = installed.differences(State::capture());
        QVERIFY2(changed.isEmpty(), qPrintable(cause.told + '\n' + changed + '\n' + told(restore)));
        QVERIFY(installed_on_record());
    }

    const Run again = zesandbox::run_console({"--restore", patch_uuid});
    QVERIFY2(again.status == 0, qPrintable(told(again)));
    const QString differences = before.differences(State::capture());
    QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + told(again)));
}

// The copy of the files fails after the packages were put back (a disk that fills meanwhile):
// the message says what was put back and what not, the cause with its place and the way out;
// the record stays, and the way out restores.
void TestZePilexRestoreRoomSandbox::failureAfterTheFirstChangeNamesWhatWasPutBack()
{
    State before;
    State installed;
    install(1024, false, before, installed);
    if (QTest::currentTestFailed())
        return;
    const QString tools = m_dir.filePath("full-rsync");
    QVERIFY(QDir().mkpath(tools));
    QVERIFY(!write_fake_tool(tools, "rsync",
                             "echo 'rsync: [receiver] write failed on \"/root/zcr-extra/big.bin\": No space left on device (28)' >&2\n"
                             "exit 11")
                 .isEmpty());

    const Run failed = zesandbox::run_console({"--restore", patch_uuid}, {{"PATH", tools + ':' + qEnvironmentVariable("PATH")}});
    const QString failure = told(failed);
    QVERIFY2(failed.status == 1, qPrintable(failure));
    QVERIFY2(failed.err.contains("No space left on device") && failed.err.contains("/root"), qPrintable(failure));
    QVERIFY2(failed.err.contains("The software packages were put back") && failed.err.contains("the files were not"),
             qPrintable(failure));
    QVERIFY2(failed.err.contains("--restore " + patch_uuid), qPrintable(failure));
    QVERIFY(installed_on_record());
    QVERIFY2(!entries_of(m_fixture->snapshots()).isEmpty(), qPrintable(failure));

    const Run again = zesandbox::run_console({"--restore", patch_uuid});
    QVERIFY2(again.status == 0, qPrintable(failure + '\n' + told(again)));
    const QString differences = before.differences(State::capture());
    QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + told(again)));
}

QTEST_GUILESS_MAIN(TestZePilexRestoreRoomSandbox)
#include "tst_zepilexrestoreroom_sandbox.moc"
