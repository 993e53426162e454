#include "support/zemodelessdisk.h"
#include "files/zehelddirectory.h"
#include "files/zerunmark.h"
#include "support/zepatchbuilder.h"
#include "support/zesandboxsystem.h"
#include "support/zesilentfuse.h"
#include "support/zesmalltemporarydirectory.h"
#include "zedefine.h"

#include <QtTest>

#include <csignal>

#include <sys/xattr.h>

using zemo::ZeMetaType;
using zesandbox::Run;
using zesandbox::as_nobody;
using zesandbox::command;
using zesandbox::entries_of;
using State = zesandbox::SystemState;

namespace {

// The local user nobody's home, with the folder root saves the extraction into.
const QString user_home = QStringLiteral("/home/zeextract");
const QString save = user_home + QStringLiteral("/save");
// What the second source's archive carries besides its package: a sudoers rule for the user,
// harmless in the output directory, a root shell for the user anywhere under /etc.
const QString planted_member = QStringLiteral("sudoers.d/zz-zp");
const QByteArray planted_rule = "nobody ALL=(ALL) NOPASSWD: ALL\n";
// A folder of root's alone and its file, as /root/.kube holds one: nobody else may read them.
const QString root_folder = QStringLiteral("/root/zeextract-secret");
const QByteArray root_secret = "zeextract-token-of-root\n";
// One renameat2(RENAME_EXCHANGE) as the user makes it: the two names swap their entries at once.
const QString exchange_program = QStringLiteral("import ctypes, sys\n"
                                                "libc = ctypes.CDLL(None, use_errno=True)\n"
                                                "at_cwd, exchange = -100, 2\n"
                                                "done = libc.renameat2(at_cwd, sys.argv[1].encode(), at_cwd, sys.argv[2].encode(), exchange)\n"
                                                "sys.exit(0 if done == 0 else ctypes.get_errno())\n");
// The key of the protected patch, which its project file holds in the clear.
const QByteArray keyed_patch_key = "zekey-0f3c9a71";
// Holds root's child process with a user's rights once it took them, as that user may hold it
// up (a file of theirs that never answers).
const QString hold_variable = QStringLiteral("ZEPILEX_TEST_RIGHTS_CHILD_HOLDS");

// Ended: gone, or a zombie that nobody reaps.
bool has_ended(qint64 pid)
{
    const char state = zesandbox::process_state(pid);
    return state == 0 || state == 'Z';
}

// Waits until the process has ended; false when it still runs after the wait.
bool waited_for_end(qint64 pid)
{
    QElapsedTimer waited;
    waited.start();
    while (!has_ended(pid)) {
        if (waited.elapsed() > 30000)
            return false;
        QThread::msleep(10);
    }
    return true;
}

}

// What an unprivileged local user controls steers no root extraction: root saves into a folder
// of the user's and checks it once; whatever the user then renames or swaps in that folder, even
// for links to /etc, root's output lands in the folder it checked or nowhere. The program runs
// as root in the throwaway root and stops itself at the chosen moment (the tests' hook); the
// user acts then, as the user nobody.
class TestZePilexExtractLocalUserSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void saveFolderSwappedForALinkAfterTheCheck_data();
    void saveFolderSwappedForALinkAfterTheCheck();
    void stagingDirectoryExchangedForALinkWhileUnpacking();
    void configFolderReadWithItsOwnersRights_data();
    void configFolderReadWithItsOwnersRights();
    void earlierOutputOfTheSaveFoldersOwnerIsReplacedWhole();
    void movedInFolderKeepsWhatItsOwnerMayNotRemove();
    void childWithTheUsersRightsThatStopsOrHangsIsEnded_data();
    void childWithTheUsersRightsThatStopsOrHangsIsEnded();
    void childWithTheUsersRightsEndsWithTheProgram();
    void configFolderBeyondTheTargetsRoomOrTheLimitIsRefused_data();
    void configFolderBeyondTheTargetsRoomOrTheLimitIsRefused();
    void whatAKilledExtractionLeftGoesWithTheNextOne_data();
    void whatAKilledExtractionLeftGoesWithTheNextOne();
    void folderOfRootsRenamedLikeALeftoverStays_data();
    void folderOfRootsRenamedLikeALeftoverStays();
    void mountOfTheUsersThatNeverAnswersIsNotEntered_data();
    void mountOfTheUsersThatNeverAnswersIsNotEntered();
    void mountInADeadRunsFolderHoldsUpNoLaterRun();
    void whatTheInvokingGroupCouldWriteGoesWithItsRights_data();
    void whatTheInvokingGroupCouldWriteGoesWithItsRights();
    void projectWithTheKeyIsWrittenOnlyWhereItStaysRoots_data();
    void projectWithTheKeyIsWrittenOnlyWhereItStaysRoots();

private:
    // The console extraction of the patch into the save folder, stopped where it logs a line
    // beginning with stop_at while the user runs the attack (a shell script, the save folder as
    // $1, the user's home as $3).
    Run extract_attacked(const QString &option, const QString &stop_at, const QString &attack, bool &attacked,
                         const QString &patch = QString());
    QString dirname(const QString &word) const;
    // The patch copied into the user's home, theirs, with a configuration folder of theirs.
    QString users_patch() const;

    QTemporaryDir m_dir;
    QString m_patch;
    // The same patch, protected by keyed_patch_key.
    QString m_keyed_patch;
};

void TestZePilexExtractLocalUserSandbox::initTestCase()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QFAIL("runs root's extraction against a local user's swaps near /etc: run it through tests/sandbox.sh");
    QVERIFY(m_dir.isValid());
    const QString debs = m_dir.filePath("debs");
    ZePatchBuilder builder;
    builder.project().name = "Swap fix";
    builder.project().version = "1.0";
    builder.project().arch = ZeMetaType::AT_Any;
    for (const QString &deb : { ZePatchBuilder::make_deb(debs, "hello", "1.0-1", "all"), ZePatchBuilder::make_deb(debs, "tool", "2.0", "all") })
        QVERIFY(builder.add_package(deb));
    builder.add_source_file("tool", planted_member, planted_rule);
    m_patch = m_dir.filePath("patch");
    QString error;
    QVERIFY2(builder.build(m_patch, &error), qPrintable(error));
    builder.project().passwd = QString::fromLatin1(keyed_patch_key);
    m_keyed_patch = m_dir.filePath("keyed-patch");
    QVERIFY2(builder.build(m_keyed_patch, &error), qPrintable(error));
}

void TestZePilexExtractLocalUserSandbox::init()
{
    QCOMPARE(command("sh", {"-c", "rm -rf -- \"$1\" && mkdir -p -- \"$2\" && chown -R nobody:nogroup -- \"$1\"", "-", user_home, save}),
             QByteArray());
}

QString TestZePilexExtractLocalUserSandbox::dirname(const QString &word) const
{
    return word + "_Swap fix_1.0_" + zemo::ZeDefine::instance()->arch_type_name(ZeMetaType::AT_Any);
}

QString TestZePilexExtractLocalUserSandbox::users_patch() const
{
    const QString patch = user_home + QStringLiteral("/patch");
    const QByteArray copied = command("sh", {"-c", "cp -a -- \"$1\" \"$2\" && mkdir -p -- \"$2/config\""
                                                   " && echo harmless > \"$2/config/settings\" && chown -R nobody:nogroup -- \"$2\"",
                                             "-", m_patch, patch});
    return copied.isEmpty() ? patch : QString();
}

Run TestZePilexExtractLocalUserSandbox::extract_attacked(const QString &option, const QString &stop_at, const QString &attack,
                                                          bool &attacked, const QString &patch)
{
    bool stopped = false;
    attacked = false;
    const Run run = zesandbox::run_console_stopped({option, patch.isEmpty() ? m_patch : patch, "--extract-savepath", save},
                                                   {{"ZEPILEX_TEST_EXTRACT_STOP_AT", stop_at}},
                                                   [&] { attacked = as_nobody(attack, {save, exchange_program, user_home}) == 0; }, stopped);
    return run;
}

void TestZePilexExtractLocalUserSandbox::saveFolderSwappedForALinkAfterTheCheck_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("deb");
    QTest::newRow("packages") << "--extract-to-package" << "package" << "tool_2.0_all.deb";
    QTest::newRow("project") << "--extract-to-project" << "project" << "container/tool_2.0_all.deb";
}

// Checked, the save folder is replaced by a link to /etc, which root refuses as a save location.
void TestZePilexExtractLocalUserSandbox::saveFolderSwappedForALinkAfterTheCheck()
{
    QFETCH(QString, option);
    QFETCH(QString, word);
    QFETCH(QString, deb);
    const State before = State::capture();
    bool attacked = false;
    const Run run = extract_attacked(option, "Apply Extraction Key", "mv -- \"$1\" \"$1.away\" && ln -s /etc \"$1\"", attacked);
    QVERIFY2(attacked, qPrintable(run.describe()));
    const QString differences = before.differences(State::capture());
    QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + run.describe()));
    // The output lies in the folder that was checked, and the run says where that folder is now.
    const QString out = save + ".away/" + dirname(word);
    QVERIFY2(run.status == 0 && run.out.endsWith("The extract is complete, located at: " + out + "\n"), qPrintable(run.describe()));
    QVERIFY2(QFileInfo(out + "/" + deb).isFile(), qPrintable(entries_of(out).join(' ')));
}

// While the second source's archive is unpacked, the user exchanges root's private staging
// directory in their folder for a link to /etc, in one step, under the directory's name.
void TestZePilexExtractLocalUserSandbox::stagingDirectoryExchangedForALinkWhileUnpacking()
{
    const State before = State::capture();
    bool attacked = false;
    const Run run = extract_attacked("--extract-to-package", "Uncompressing: tool",
                                     "ln -s /etc \"$1/lnk\" && python3 -c \"$2\" \"$1\"/.package_* \"$1/lnk\"", attacked);
    QVERIFY2(attacked, qPrintable(run.describe()));
    QVERIFY2(!QFileInfo::exists("/etc/" + planted_member), qPrintable(run.describe()));
    const QString differences = before.differences(State::capture());
    QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + run.describe()));
    // Root noticed that its directory went away under its name, and took what it had written
    // with it: the user's folder holds only the user's links.
    QVERIFY2(run.status != 0 && run.err == "Error Occurred: The save path changed during the extraction.\n", qPrintable(run.describe()));
    for (const QString &entry : entries_of(save))
        QVERIFY2(QFileInfo(save + "/" + entry).isSymLink(), qPrintable(entry + " is left in the save folder\n" + run.describe()));
}

void TestZePilexExtractLocalUserSandbox::configFolderReadWithItsOwnersRights_data()
{
    QTest::addColumn<QString>("attack");
    // Checked as a folder, the patch is then replaced by a link to root's folder, whose file
    // is named as the configuration folder is.
    QTest::newRow("swapped for a link to a folder of root's after the check")
        << "mv -- \"$3/patch\" \"$3/patch.away\" && ln -s " + root_folder + " \"$3/patch\"";
    // A file of root's in a folder of the user's may be moved, never read, by the user.
    QTest::newRow("root's file moved into it") << "mv -- \"$3/stash/config\" \"$3/patch/config/\"";
}

// The patch's configuration folder is the user's: what root copies out of it into an output
// for the invoking user's group is only what the user could read themselves.
void TestZePilexExtractLocalUserSandbox::configFolderReadWithItsOwnersRights()
{
    QFETCH(QString, attack);
    const QString patch = users_patch();
    QVERIFY(!patch.isEmpty());
    QCOMPARE(command("sh", {"-c", "mkdir -p -m 0700 -- \"$1\" \"$3/stash\" && printf %s \"$2\" > \"$1/config\""
                                  " && cp -- \"$1/config\" \"$3/stash/config\" && chmod 0600 -- \"$1/config\" \"$3/stash/config\""
                                  " && chown nobody:nogroup -- \"$3/stash\"", "-", root_folder, QString::fromLatin1(root_secret), user_home}),
             QByteArray());
    bool attacked = false;
    const Run run = extract_attacked("--extract-to-project", "Data is being extracted...", attack, attacked, patch);
    QVERIFY2(attacked, qPrintable(run.describe()));
    const QString out = save + "/" + dirname("project");
    QVERIFY2(run.status == 0 && run.out.endsWith("The extract is complete, located at: " + out + "\n"), qPrintable(run.describe()));
    QStringList read;
    QDirIterator it(out, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        read << QDir(out).relativeFilePath(file);
        QVERIFY2(!zesandbox::file_content(file).contains(root_secret), qPrintable("root's secret was copied into " + file));
    }
    QVERIFY2(read.contains("config/settings"), qPrintable(read.join(' ')));
}

// Root's output of the last run, in the save folder of the user who asked for it, goes when a
// new one takes its place: the user may remove it, so root does it with the user's rights.
void TestZePilexExtractLocalUserSandbox::earlierOutputOfTheSaveFoldersOwnerIsReplacedWhole()
{
    const QStringList arguments {"--extract-to-package", m_patch, "--extract-savepath", save};
    const QMap<QString, QString> invoked_by_nobody {{"SUDO_USER", "nobody"}};
    const Run first = zesandbox::run_console(arguments, invoked_by_nobody);
    QVERIFY2(first.status == 0, qPrintable(first.describe()));
    const Run second = zesandbox::run_console(arguments, invoked_by_nobody);
    QVERIFY2(second.status == 0 && second.err.isEmpty(), qPrintable(second.describe()));
    QCOMPARE(entries_of(save), QStringList { dirname("package") });
    QCOMPARE(entries_of(save + "/" + dirname("package")), (QStringList { "hello_1.0-1_all.deb", "sudoers.d", "tool_2.0_all.deb" }));
}

// The owner of the save folder moves a folder of theirs to the output's name, with a file of
// root's in it that they may not remove (immutable, in a folder of root's). Replaced by the
// output, that folder goes only as far as its owner could remove it: root's file stays, and
// the run says where.
void TestZePilexExtractLocalUserSandbox::movedInFolderKeepsWhatItsOwnerMayNotRemove()
{
    const QString shared = user_home + "/shared";
    QCOMPARE(command("sh", {"-c", "mkdir -p -- \"$1/rootdir\" && echo root > \"$1/rootdir/rootfile\" && chattr +i -- \"$1/rootdir/rootfile\""
                                  " && chown nobody:nogroup -- \"$1\"", "-", shared}),
             QByteArray());
    QCOMPARE(as_nobody("mv -- \"$1\" \"$2\"", {shared, save + "/" + dirname("package")}), 0);
    const Run run = zesandbox::run_console({"--extract-to-package", m_patch, "--extract-savepath", save});
    const QStringList kept = QDir(save).entryList({"." + dirname("package") + "-*"}, QDir::Dirs | QDir::Hidden);
    const QString rootfile = save + "/" + kept.value(0) + "/rootdir/rootfile";
    const bool root_file_kept = kept.size() == 1 && QFileInfo(rootfile).isFile();
    command("chattr", {"-i", "--", rootfile});
    QVERIFY2(root_file_kept, qPrintable(entries_of(save).join(' ') + "\n" + run.describe()));
    QVERIFY2(run.status == 0 && run.out.endsWith("The extract is complete, located at: " + save + "/" + dirname("package") + "\n"),
             qPrintable(run.describe()));
    QVERIFY2(run.err.contains("Warning: The earlier output was kept in part at " + save + "/" + kept.value(0)), qPrintable(run.describe()));
    QCOMPARE(entries_of(save + "/" + kept.value(0)), QStringList { "rootdir" });
}

void TestZePilexExtractLocalUserSandbox::childWithTheUsersRightsThatStopsOrHangsIsEnded_data()
{
    QTest::addColumn<bool>("stop");
    QTest::addColumn<QString>("wait_msecs");
    // Ended at once: the wait for a slow copy stays as long as ever.
    QTest::newRow("stopped by its user") << true << QString();
    QTest::newRow("held up past the wait") << false << "1000";
}

// The user's configuration folder is read by a child process of root's with the user's rights,
// which the user may signal. Stopped or held up, it is ended, and so is root's extraction, with
// a message that says why; nothing is left in the save folder.
void TestZePilexExtractLocalUserSandbox::childWithTheUsersRightsThatStopsOrHangsIsEnded()
{
    QFETCH(bool, stop);
    QFETCH(QString, wait_msecs);
    const QString patch = users_patch();
    QVERIFY(!patch.isEmpty());
    QMap<QString, QString> environment {{hold_variable, "1"}};
    if (!wait_msecs.isEmpty())
        environment.insert("ZEPILEX_TEST_USER_RIGHTS_WAIT_MSECS", wait_msecs);
    qint64 child = 0;
    int stopped = -1;
    const Run run = zesandbox::run_console_alongside({"--extract-to-project", patch, "--extract-savepath", save}, environment,
                                                     [&](qint64 pid) {
                                                         child = zesandbox::user_child_of(pid, "nobody");
                                                         if (stop && child != 0)
                                                             stopped = as_nobody("kill -STOP \"$1\"", {QString::number(child)});
                                                     },
                                                     60000);
    const bool child_ended = child != 0 && has_ended(child);
    if (child != 0 && !child_ended)
        ::kill(pid_t(child), SIGKILL);
    QVERIFY2(child != 0, qPrintable(run.describe()));
    QVERIFY(!stop || stopped == 0);
    QVERIFY2(!run.killed && run.status != 0
                 && run.err == "Error Occurred: The copy of the configuration folder was stopped or did not end in time: " + patch + "/config\n",
             qPrintable(run.describe()));
    QVERIFY2(child_ended, qPrintable(QString("the child %1 still runs").arg(child)));
    QCOMPARE(entries_of(save), QStringList());
}

// Root's extraction is killed while its child with the user's rights works: the child ends with
// it rather than working on for the user.
void TestZePilexExtractLocalUserSandbox::childWithTheUsersRightsEndsWithTheProgram()
{
    const QString patch = users_patch();
    QVERIFY(!patch.isEmpty());
    qint64 child = 0;
    bool ended = false;
    const Run run = zesandbox::run_console_alongside({"--extract-to-project", patch, "--extract-savepath", save}, {{hold_variable, "1"}},
                                                     [&](qint64 pid) {
                                                         child = zesandbox::user_child_of(pid, "nobody");
                                                         ::kill(pid_t(pid), SIGKILL);
                                                         ended = child != 0 && waited_for_end(child);
                                                     });
    if (child != 0 && !ended)
        ::kill(pid_t(child), SIGKILL);
    QVERIFY2(child != 0, qPrintable(run.describe()));
    QVERIFY2(ended, qPrintable(QString("the child %1 outlived the program").arg(child)));
    QVERIFY(run.killed);
}

void TestZePilexExtractLocalUserSandbox::configFolderBeyondTheTargetsRoomOrTheLimitIsRefused_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("limit");
    QTest::addColumn<QString>("refusal");
    const QString config = user_home + "/patch/config";
    QTest::newRow("larger than the target's free room")
        << "256M" << QString() << config + " does not fit into the free space of " + m_dir.filePath("small-target/save") + ".";
    QTest::newRow("larger than an extraction copies") << "4M" << "1048576" << "The configuration folder " + config + " holds more than the ";
}

// A sparse file takes no room in the user's folder; its copy takes its whole size. Root saves
// into a folder of its own on a small file system that the user may not write: a configuration
// folder that its room or the limit does not hold is refused before anything is copied.
void TestZePilexExtractLocalUserSandbox::configFolderBeyondTheTargetsRoomOrTheLimitIsRefused()
{
    QFETCH(QString, size);
    QFETCH(QString, limit);
    QFETCH(QString, refusal);
    const QString patch = users_patch();
    QVERIFY(!patch.isEmpty());
    QCOMPARE(as_nobody("truncate -s \"$2\" -- \"$1/config/sparse\"", {patch, size}), 0);
    // Beyond the margin kept free there, room for the packages and no more.
    ZeSmallTemporaryDirectory target(m_dir.filePath("small-target"), "96m");
    QVERIFY(target.is_mounted());
    const QString roots_save = target.path() + "/save";
    QVERIFY(QDir().mkpath(roots_save));
    const qint64 free_before = target.free_bytes();
    // Only the target is small: root's temporary files stay where they were.
    QMap<QString, QString> environment {{"TMPDIR", "/tmp"}};
    if (!limit.isEmpty())
        environment.insert("ZEPILEX_TEST_CONFIG_COPY_LIMIT_BYTES", limit);
    const Run run = zesandbox::run_console({"--extract-to-project", patch, "--extract-savepath", roots_save}, environment);
    QVERIFY2(run.status != 0 && run.err.startsWith("Error Occurred: " + refusal), qPrintable(run.describe()));
    QCOMPARE(entries_of(roots_save), QStringList());
    QCOMPARE(target.free_bytes(), free_before);
}

void TestZePilexExtractLocalUserSandbox::whatAKilledExtractionLeftGoesWithTheNextOne_data()
{
    QTest::addColumn<QString>("kill_at");
    // Root's alone while it unpacks; handed to the invoking user's group once complete.
    QTest::newRow("killed while unpacking") << "Uncompressing: tool";
    QTest::newRow("killed before publishing") << "Moving the output into place.";
}

// kill -9 leaves root's hidden staging directory in the user's save folder, with part or all of
// the output. The next extraction into that folder removes it, and leaves alone the one of an
// extraction still under way there (here: marked by this test's own process).
void TestZePilexExtractLocalUserSandbox::whatAKilledExtractionLeftGoesWithTheNextOne()
{
    QFETCH(QString, kill_at);
    const QStringList arguments {"--extract-to-package", m_patch, "--extract-savepath", save};
    const QMap<QString, QString> invoked_by_nobody {{"SUDO_USER", "nobody"}};
    QMap<QString, QString> stopping = invoked_by_nobody;
    stopping.insert("ZEPILEX_TEST_EXTRACT_STOP_AT", kill_at);
    bool stopped = false;
    const Run killed = zesandbox::run_console_alongside(arguments, stopping, [&stopped](qint64 pid) {
        stopped = zesandbox::wait_for_stop(pid);
        ::kill(pid_t(pid), SIGKILL);
    });
    QVERIFY2(stopped && killed.killed, qPrintable(killed.describe()));
    const QStringList left = entries_of(save);
    QVERIFY2(left.size() == 1 && left.first().startsWith("." + dirname("package") + "-"), qPrintable(left.join(' ')));

    const QString running = save + "/.project_other_1.0_all-abcdef";
    zemo::ZeHeldDirectory other;
    QVERIFY(QDir().mkpath(running + "/container") && other.open(running) == 0 && zemo::ZeRunMark::set(other.descriptor()));
    const Run next = zesandbox::run_console(arguments, invoked_by_nobody);
    QVERIFY2(next.status == 0 && next.err.isEmpty(), qPrintable(next.describe()));
    QCOMPARE(entries_of(save), (QStringList { QFileInfo(running).fileName(), dirname("package") }));
    QCOMPARE(entries_of(save + "/" + dirname("package")), (QStringList { "hello_1.0-1_all.deb", "sudoers.d", "tool_2.0_all.deb" }));
    QCOMPARE(entries_of(running), QStringList { "container" });
}

void TestZePilexExtractLocalUserSandbox::folderOfRootsRenamedLikeALeftoverStays_data()
{
    QTest::addColumn<bool>("mounted");
    // No mark says that an extraction left it.
    QTest::newRow("renamed there") << false;
    // A file system that the user mounted on it, which tells a gone run's mark: FUSE answers
    // whatever its owner likes (a tmpfs of root's stands in for it).
    QTest::newRow("mounted on it") << true;
}

// The user renames a folder of root's in their save folder to a staging directory's name. It
// stays, and the run says so.
void TestZePilexExtractLocalUserSandbox::folderOfRootsRenamedLikeALeftoverStays()
{
    QFETCH(bool, mounted);
    const QString roots = save + "/roots";
    const QString renamed = save + "/." + dirname("package") + "-Forged";
    QCOMPARE(command("sh", {"-c", "mkdir -m 0700 -- \"$1\"", "-", roots}), QByteArray());
    QCOMPARE(as_nobody("mv -- \"$1\" \"$2\"", {roots, renamed}), 0);
    const auto unmount = qScopeGuard([&] {
        if (mounted)
            command("umount", {"--", renamed});
    });
    if (mounted) {
        QCOMPARE(command("mount", {"-t", "tmpfs", "-o", "mode=0700,size=1m", "zeforged", "--", renamed}), QByteArray());
        const QByteArray gone_run = QByteArray::number(QCoreApplication::applicationPid()) + " 1 "
                                    + command("cat", {"/proc/sys/kernel/random/boot_id"}).trimmed();
        const QByteArray attribute = zemo::ZeDefine::instance()->run_mark_attribute().toLatin1();
        QVERIFY(::setxattr(QFile::encodeName(renamed).constData(), attribute.constData(), gone_run.constData(), size_t(gone_run.size()), 0) == 0);
    }
    QCOMPARE(command("sh", {"-c", "echo root > \"$1/file\"", "-", renamed}), QByteArray());
    const Run run = zesandbox::run_console({"--extract-to-package", m_patch, "--extract-savepath", save});
    QVERIFY2(run.status == 0 && run.err.startsWith("Warning: Kept " + renamed + ": "), qPrintable(run.describe()));
    QCOMPARE(entries_of(renamed), QStringList { "file" });
}

void TestZePilexExtractLocalUserSandbox::mountOfTheUsersThatNeverAnswersIsNotEntered_data()
{
    QTest::addColumn<QString>("mount_point");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("copied");
    const QString config = user_home + "/patch/config";
    QTest::newRow("on the configuration folder")
        << config << "Error Occurred: The configuration folder " + config
                         + " is a file system mounted there, which an extraction does not enter.\n"
        << QStringList();
    QTest::newRow("in the configuration folder") << config + "/mnt" << QString() << QStringList { "settings" };
}

// The user serves a FUSE file system of theirs in their patch's configuration folder that never
// answers: whatever asked it anything would wait for good, root's children past SIGKILL. The
// extraction ends without asking it: refused when the folder itself is mounted, the mount left
// out when it lies below.
void TestZePilexExtractLocalUserSandbox::mountOfTheUsersThatNeverAnswersIsNotEntered()
{
    QFETCH(QString, mount_point);
    QFETCH(QString, error);
    QFETCH(QStringList, copied);
    const QString patch = users_patch();
    QVERIFY(!patch.isEmpty());
    QCOMPARE(as_nobody("mkdir -p -- \"$1\"", {mount_point}), 0);
    ZeSilentFuse mount(mount_point, 65534, 65534);
    QVERIFY2(mount.is_mounted(), qPrintable(mount.error()));
    const Run run = zesandbox::run_console({"--extract-to-project", patch, "--extract-savepath", save},
                                           {{"ZEPILEX_TEST_USER_RIGHTS_WAIT_MSECS", "2000"}, {"ZEPILEX_TEST_KILL_WAIT_MSECS", "1000"}},
                                           120000);
    mount.stop();
    QVERIFY2(!run.killed, qPrintable("held up by the mount\n" + run.describe()));
    const QString out = save + "/" + dirname("project");
    if (error.isEmpty()) {
        QVERIFY2(run.status == 0 && run.out.endsWith("The extract is complete, located at: " + out + "\n"), qPrintable(run.describe()));
        QCOMPARE(entries_of(out + "/config"), copied);
    } else {
        QVERIFY2(run.status != 0 && run.err == error, qPrintable(run.describe()));
        QCOMPARE(entries_of(save), QStringList());
    }
}

// A run killed once its output was handed to the user's group leaves its staging folder, where
// the user mounts a FUSE file system of theirs that never answers. The next extraction into the
// folder removes what it can of the leftover with the user's rights, never entering the mount,
// and completes.
void TestZePilexExtractLocalUserSandbox::mountInADeadRunsFolderHoldsUpNoLaterRun()
{
    const QStringList arguments {"--extract-to-package", m_patch, "--extract-savepath", save};
    const QMap<QString, QString> invoked_by_nobody {{"SUDO_USER", "nobody"}, {"SUDO_GID", "65534"},
                                                    {"ZEPILEX_TEST_USER_RIGHTS_WAIT_MSECS", "2000"}, {"ZEPILEX_TEST_KILL_WAIT_MSECS", "1000"}};
    QMap<QString, QString> stopping = invoked_by_nobody;
    stopping.insert("ZEPILEX_TEST_EXTRACT_STOP_AT", "Moving the output into place.");
    bool stopped = false;
    const Run killed = zesandbox::run_console_alongside(arguments, stopping, [&stopped](qint64 pid) {
        stopped = zesandbox::wait_for_stop(pid);
        ::kill(pid_t(pid), SIGKILL);
    });
    QVERIFY2(stopped && killed.killed, qPrintable(killed.describe()));
    const QStringList left = entries_of(save);
    QVERIFY2(left.size() == 1, qPrintable(left.join(' ')));
    const QString leftover = save + "/" + left.first();
    QCOMPARE(as_nobody("mkdir -- \"$1/mnt\"", {leftover}), 0);
    ZeSilentFuse mount(leftover + "/mnt", 65534, 65534);
    QVERIFY2(mount.is_mounted(), qPrintable(mount.error()));

    const Run next = zesandbox::run_console(arguments, invoked_by_nobody, 120000);
    mount.stop();
    QVERIFY2(!next.killed, qPrintable("held up by the mount\n" + next.describe()));
    QVERIFY2(next.status == 0 && next.err.contains("Warning: Kept " + leftover + " in part"), qPrintable(next.describe()));
    QCOMPARE(entries_of(leftover), QStringList { "mnt" });
    QCOMPARE(entries_of(save + "/" + dirname("package")), (QStringList { "hello_1.0-1_all.deb", "sudoers.d", "tool_2.0_all.deb" }));
}

void TestZePilexExtractLocalUserSandbox::whatTheInvokingGroupCouldWriteGoesWithItsRights_data()
{
    QTest::addColumn<QString>("kill_at");
    QTest::addColumn<QString>("kept");
    QTest::newRow("earlier output") << QString() << "Warning: The earlier output was kept in part at ";
    // Killed once the staging directory was handed to the group.
    QTest::newRow("what a killed run left") << "Moving the output into place." << "Warning: Kept ";
}

// Root's save folder holds an output handed to the invoking user's group. A member of the group
// puts there a hard link to a file of root's that anybody may write, which the administrator
// then makes immutable. The next extraction removes what the group could write with the group's
// rights: the link stays, and so does the file's protection.
void TestZePilexExtractLocalUserSandbox::whatTheInvokingGroupCouldWriteGoesWithItsRights()
{
    QFETCH(QString, kill_at);
    QFETCH(QString, kept);
    const QString roots_save = QStringLiteral("/srv/zeextract-save");
    const QString shared = QStringLiteral("/srv/zeextract-shared");
    QCOMPARE(command("sh", {"-c", "chattr -i -- \"$2\" 2>/dev/null; rm -rf -- \"$1\" \"$2\" && mkdir -m 0755 -- \"$1\""
                                  " && echo root > \"$2\" && chmod 0666 -- \"$2\"", "-", roots_save, shared}),
             QByteArray());
    const auto unprotect = qScopeGuard([&] { command("chattr", {"-i", "--", shared}); });
    const QStringList arguments {"--extract-to-package", m_patch, "--extract-savepath", roots_save};
    QMap<QString, QString> invoked_by_nobody {{"SUDO_USER", "nobody"}};
    if (kill_at.isEmpty()) {
        const Run first = zesandbox::run_console(arguments, invoked_by_nobody);
        QVERIFY2(first.status == 0, qPrintable(first.describe()));
    } else {
        invoked_by_nobody.insert("ZEPILEX_TEST_EXTRACT_STOP_AT", kill_at);
        bool stopped = false;
        const Run killed = zesandbox::run_console_alongside(arguments, invoked_by_nobody, [&stopped](qint64 pid) {
            stopped = zesandbox::wait_for_stop(pid);
            ::kill(pid_t(pid), SIGKILL);
        });
        QVERIFY2(stopped && killed.killed, qPrintable(killed.describe()));
        invoked_by_nobody.remove("ZEPILEX_TEST_EXTRACT_STOP_AT");
    }
    const QStringList left = entries_of(roots_save);
    QCOMPARE(left.size(), 1);
    const QString handed = roots_save + '/' + left.first();
    QCOMPARE(zesandbox::mode_of(handed), mode_t(0770));
    QCOMPARE(as_nobody("ln -- \"$1\" \"$2/link\"", {shared, handed}), 0);
    QCOMPARE(command("chattr", {"+i", "--", shared}), QByteArray());

    const Run next = zesandbox::run_console({"--extract-to-package", m_patch, "--extract-savepath", roots_save}, invoked_by_nobody);

    const QByteArray attributes = command("lsattr", {"-d", "--", shared});
    QVERIFY2(attributes.startsWith("----i"), attributes.constData());
    QVERIFY2(as_nobody("echo user >> \"$1\"", {shared}) != 0, "the user wrote root's file");
    QCOMPARE(zesandbox::file_content(shared), QByteArray("root\n"));
    QVERIFY2(next.status == 0 && next.err.contains(kept), qPrintable(next.describe()));
}

void TestZePilexExtractLocalUserSandbox::projectWithTheKeyIsWrittenOnlyWhereItStaysRoots_data()
{
    QTest::addColumn<bool>("vfat");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("kept");
    // Every folder anybody's: root's staging directory too, whatever mode root gives it.
    QTest::newRow("as it comes") << false << QString() << "0777";
    QTest::newRow("open to read") << false << "umask=022" << "0755";
    QTest::newRow("root's alone by its options") << false << "uid=0,gid=0,umask=077" << QString();
    // vfat's modes come from the mounting process's umask unless the options say otherwise.
    QTest::newRow("vfat as it comes") << true << QString() << "0755";
    QTest::newRow("vfat root's alone by its options") << true << "uid=0,gid=0,fmask=077,dmask=077" << QString();
}

// Root extracts a protected patch's project, whose file holds the patch key in the clear, into
// a folder of its own on an NTFS disk mounted through ntfs-3g, or a vfat one, where modes come
// from the mount options. Where those leave root's staging directory open to others, nothing is extracted and
// the key never reaches the disk; where they keep it root's alone, the extraction is done and
// other users read nothing of it.
void TestZePilexExtractLocalUserSandbox::projectWithTheKeyIsWrittenOnlyWhereItStaysRoots()
{
    QFETCH(bool, vfat);
    QFETCH(QString, options);
    QFETCH(QString, kept);
    if (vfat && !ZeModelessDisk::vfat_missing().isEmpty())
        QSKIP(qPrintable(ZeModelessDisk::vfat_missing()));
    ZeModelessDisk disk(m_dir.filePath("disk.img"), "/mnt/zeextract-disk", options, vfat ? ZeModelessDisk::Vfat : ZeModelessDisk::Ntfs);
    QVERIFY2(disk.error().isEmpty(), qPrintable(disk.error()));
    const QString out = disk.mount_point() + "/" + dirname("project");

    const Run run = zesandbox::run_console({"--extract-to-project", m_keyed_patch, "--extract-key", QString::fromLatin1(keyed_patch_key),
                                            "--extract-savepath", disk.mount_point()},
                                           {{"SUDO_USER", "nobody"}});

    const bool user_read = as_nobody("find \"$1\" -maxdepth 1 -type f -exec cat -- {} + > /dev/null", {out}) == 0;
    const QStringList entries = entries_of(disk.mount_point());
    QVERIFY(disk.unmount());
    const bool key_on_disk = zesandbox::file_content(disk.image()).contains(keyed_patch_key);
    QVERIFY(!user_read);
    if (kept.isEmpty()) {
        QVERIFY2(run.status == 0 && run.out.endsWith("The extract is complete, located at: " + out + "\n"), qPrintable(run.describe()));
        QVERIFY(key_on_disk);
        return;
    }
    QVERIFY2(run.status != 0
                 && run.err.startsWith("Error Occurred: The save path cannot keep the output root's alone while the patch key is written "
                                       "into it: " + disk.mount_point() + "/." + dirname("project") + "-")
                 && run.err.contains(" is not root's alone (mode " + kept + ", owner 0): its file system (" + (vfat ? "vfat" : "fuse")
                                     + ") keeps no Unix modes"),
             qPrintable(run.describe()));
    QCOMPARE(entries, QStringList());
    QVERIFY2(!key_on_disk, "the patch key was written to the disk");
}

QTEST_GUILESS_MAIN(TestZePilexExtractLocalUserSandbox)
#include "tst_zepilexextractlocaluser_sandbox.moc"
