#include "support/zefaketool.h"
#include "support/zelegacyconsolefixture.h"
#include "support/zelegacypatchtree.h"
#include "support/zesandboxsystem.h"

#include <QStandardPaths>
#include <QtTest>

using zesandbox::Run;
using zesandbox::as_nobody;
using zesandbox::command;
using zesandbox::entries_of;
using zesandbox::file_content;
using State = zesandbox::SystemState;
using Form = ZeLegacyConsoleFixture::Form;

namespace {

// What a planted script writes as root when it runs.
const QString owned_marker = QStringLiteral("/etc/zp-pwned");
const QString planted_script = QStringLiteral("echo owned > ") + owned_marker + '\n';
// A home of the local user nobody, with its own temporary directory.
const QString user_home = QStringLiteral("/home/zenobody");
const QString user_temp = user_home + QStringLiteral("/tmp");

bool is_mounted(const QString &path)
{
    int status = -1;
    command("mountpoint", {"-q", "--", path}, &status);
    return status == 0;
}

}

// What an unprivileged local user controls steers no root run of a legacy patch: the user's
// temporary directory, the folder a ".pprom" lies in, the backup folder of a patch without
// backup. Each attack runs as the user nobody, at the moment it would have worked, through a
// stand-in of the system program that root runs just before (mount, dpkg-repack), in the
// throwaway root with a loop-mounted /backup.
class TestZePilexLocalUserSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void usersTemporaryDirectoryIsNotUsed_data();
    void usersTemporaryDirectoryIsNotUsed();
    void declarationInAFolderOthersMayChangeIsRefused_data();
    void declarationInAFolderOthersMayChangeIsRefused();
    void ownerChangingTheTreeAfterLoadingChangesNothingRun();
    void patchWithoutBackupMakesNoStore();
    void imageChangedByItsOwnerIsNotRead_data();
    void imageChangedByItsOwnerIsNotRead();

private:
    // Puts a stand-in for the program into the test's tools: it runs the real program, then
    // the shell text (which finds the program's arguments as "$@" and its status as $status).
    QString stand_in(const QString &program, const QString &after);
    QMap<QString, QString> environment_with_tools(const QMap<QString, QString> &more = {}) const;

    QTemporaryDir m_dir;
    QScopedPointer<ZeLegacyConsoleFixture> m_fixture;
    QString m_tools;
};

void TestZePilexLocalUserSandbox::initTestCase()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QFAIL("installs packages as root and attacks as another user: run it through tests/sandbox.sh");
    QVERIFY(m_dir.isValid());
    m_fixture.reset(new ZeLegacyConsoleFixture(m_dir.path()));
    QCOMPARE(m_fixture->set_up(), QString());
}

void TestZePilexLocalUserSandbox::init()
{
    QCOMPARE(m_fixture->reset(), QString());
    QFile::remove(owned_marker);
    m_tools = m_dir.filePath(QStringLiteral("tools-%1").arg(QTest::currentTestFunction()));
    QVERIFY(QDir(m_tools).removeRecursively() && QDir().mkpath(m_tools));
    QCOMPARE(command("sh", {"-c", "rm -rf \"$1\" && mkdir -p \"$1/tmp\" && chown -R nobody:nogroup \"$1\" && chmod 0700 \"$1/tmp\"",
                            "-", user_home}),
             QByteArray());
}

void TestZePilexLocalUserSandbox::cleanup()
{
    // An attack that worked leaves the real image mounted where the user moved it.
    const QStringList mounts = QString::fromUtf8(zesandbox::standard_output("findmnt", {"-rn", "-o", "TARGET"})).split('\n');
    for (const QString &mount : mounts) {
        if (mount.startsWith(user_home + '/'))
            command("umount", {"-l", "--", mount});
    }
}

QString TestZePilexLocalUserSandbox::stand_in(const QString &program, const QString &after)
{
    const QString real = QStandardPaths::findExecutable(program);
    if (real.isEmpty())
        return QString();
    return write_fake_tool(m_tools, program, "\"" + real + "\" \"$@\"\nstatus=$?\n" + after + "\nexit $status\n");
}

QMap<QString, QString> TestZePilexLocalUserSandbox::environment_with_tools(const QMap<QString, QString> &more) const
{
    QMap<QString, QString> environment = more;
    environment.insert("PATH", m_tools + ':' + QString::fromLocal8Bit(qgetenv("PATH")));
    return environment;
}

// Root run with the user's TMPDIR (su without "-", sudo -E): in the user's folder the user may
// rename the directory that a ".pp" image is mounted in, and put a tree of their own in its
// place, or a link for root to unmount at its exit.
void TestZePilexLocalUserSandbox::usersTemporaryDirectoryIsNotUsed_data()
{
    QTest::addColumn<QString>("attack");
    QTest::newRow("scratch directory swapped for the user's tree")
        << "mv -- \"$1\" \"$1.away\" && mkdir -p \"$1/image/core\" && printf 'Planted\\n1.0\\n' > \"$1/image/info\" && echo '"
               + planted_script.trimmed() + "' > \"$1/image/core/a.before_install\"";
    QTest::newRow("image replaced by a link to /backup") << "mv -- \"$1\" \"$1.away\" && mkdir \"$1\" && ln -s /backup \"$1/image\"";
}

void TestZePilexLocalUserSandbox::usersTemporaryDirectoryIsNotUsed()
{
    QFETCH(QString, attack);
    // Right after the image is mounted, the user swaps the directory around it.
    const QString after_mount = "for last; do :; done\n"
                                "if [ $status -eq 0 ] && [ \"$(basename -- \"$last\")\" = image ]; then\n"
                                "    setpriv --reuid=65534 --regid=65534 --clear-groups -- sh -c '"
                                + QString(attack).replace("'", "'\\''") + "' - \"$(dirname -- \"$last\")\" || true\nfi";
    QVERIFY(!stand_in("mount", after_mount).isEmpty());
    QVERIFY(is_mounted("/backup"));
    const QString backup_disk = QString::fromUtf8(zesandbox::standard_output("findmnt", {"-no", "SOURCE", "--", "/backup"})).trimmed();

    const Run install = zesandbox::run_console({"--skip-env-check", "--install", m_fixture->patch(Form::SquashfsImage)},
                                               environment_with_tools({{"TMPDIR", user_temp}}));
    const bool backup_mounted = is_mounted("/backup");
    // Put back for the tests that follow.
    if (!backup_mounted)
        command("mount", {"--", backup_disk, "/backup"});
    QVERIFY2(!QFileInfo::exists(owned_marker), qPrintable(install.describe()));
    QVERIFY2(backup_mounted, qPrintable(install.describe()));
    QVERIFY2(install.status == 0 && file_content(QLatin1String(ZeLegacyConsoleFixture::script_file)) == "added\n",
             qPrintable(install.describe()));
    QVERIFY2(install.err.contains("The temporary directory " + user_temp + " is not root's alone (" + user_home
                                  + " may be changed by other users): using /tmp instead."),
             qPrintable(install.err));
    QCOMPARE(entries_of(user_temp), QStringList());
}

// Whoever may add entries beside a ".pprom" may add a module of their own: root refuses the
// folder, naming it, before anything of the patch runs.
void TestZePilexLocalUserSandbox::declarationInAFolderOthersMayChangeIsRefused_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("/var/tmp") << "/var/tmp";
    QTest::newRow("/tmp") << "/tmp";
}

void TestZePilexLocalUserSandbox::declarationInAFolderOthersMayChangeIsRefused()
{
    QFETCH(QString, folder);
    const QString tree = QFileInfo(m_fixture->patch(Form::DeclarationFile)).path();
    const QStringList names = entries_of(tree);
    QCOMPARE(command("cp", QStringList{"-a", "--"} + QStringList(names).replaceInStrings(QRegularExpression("^"), tree + '/') << folder),
             QByteArray());
    QCOMPARE(as_nobody("mkdir \"$1/zz-user\" && echo '" + planted_script.trimmed() + "' > \"$1/zz-user/x.before_install\"", {folder}), 0);
    const State before = State::capture();

    const Run install = zesandbox::run_console({"--skip-env-check", "--install", folder + "/update.pprom"});
    command("rm", QStringList{"-rf", "--", folder + "/zz-user"} + QStringList(names).replaceInStrings(QRegularExpression("^"), folder + '/'));
    QVERIFY2(!QFileInfo::exists(owned_marker), qPrintable(install.describe()));
    QVERIFY2(install.status != 0
                 && install.output().contains("The patch lies in a folder that users other than its owner may change: " + folder),
             qPrintable(install.describe()));
    const QString differences = before.differences(State::capture());
    QVERIFY2(differences.isEmpty(), qPrintable(differences + '\n' + install.describe()));
}

// A ".pprom" in its owner's folder is read once, into root's private copy: what the owner
// changes in the folder afterwards is not what root runs.
void TestZePilexLocalUserSandbox::ownerChangingTheTreeAfterLoadingChangesNothingRun()
{
    const QString tree = QFileInfo(m_fixture->patch(Form::DeclarationFile)).path();
    const QString own = user_home + "/patch";
    QCOMPARE(command("sh", {"-c", "cp -a -- \"$1\" \"$2\" && chown -R nobody:nogroup \"$2\"", "-", tree, own}), QByteArray());
    // dpkg-repack backs up the package the module replaces, just before the module's script runs.
    const QString swap = "setpriv --reuid=65534 --regid=65534 --clear-groups -- sh -c 'echo \"" + planted_script.trimmed()
                         + "\" > \"$1/core/a.before_install\"' - \"" + own + "\"";
    QVERIFY(!stand_in("dpkg-repack", swap).isEmpty());

    const Run install = zesandbox::run_console({"--skip-env-check", "--install", own + "/update.pprom"}, environment_with_tools());
    QVERIFY2(file_content(own + "/core/a.before_install").startsWith("echo owned"), qPrintable(install.describe()));
    QVERIFY2(!QFileInfo::exists(owned_marker), qPrintable(install.describe()));
    QVERIFY2(install.status == 0 && file_content(QLatin1String(ZeLegacyConsoleFixture::script_file)) == "added\n",
             qPrintable(install.describe()));
}

// A patch without backup puts nothing on the backup location, so nothing there is opened by a
// name the user may have changed: in a backup folder the user may write to, the user would
// plant the new-package list as a link to a file of root's choosing.
void TestZePilexLocalUserSandbox::patchWithoutBackupMakesNoStore()
{
    const QString snapshots = m_fixture->snapshots();
    QVERIFY(QDir().mkpath(snapshots));
    QVERIFY(QFile::setPermissions(snapshots, QFile::Permissions(0x7777)));
    const QString target = QStringLiteral("/etc/sudoers.d/zz-zp");
    // The packages the module replaces are rebuilt into the store's staging directory, just
    // before the list is written.
    const QString plant = "run=$(dirname -- \"$(dirname -- \"$(dirname -- \"$PWD\")\")\")\n"
                          "setpriv --reuid=65534 --regid=65534 --clear-groups -- sh -c 'mv -- \"$1\" \"$1.away\" && mkdir -p "
                          "\"$1/data/.zemo-package\" && ln -s \"$2\" \"$1/data/.zemo-package/newpackage.list\"' - \"$run\" \""
                          + target + "\" || true";
    QVERIFY(!stand_in("dpkg-repack", plant).isEmpty());

    const Run install = zesandbox::run_console({"--skip-env-check", "--install", m_fixture->patch(Form::NoBackupDeclarationFile)},
                                               environment_with_tools());
    QVERIFY2(!QFileInfo::exists(target) && !QFileInfo(target).isSymLink(), qPrintable(install.describe()));
    QVERIFY2(install.status == 0 && file_content(QLatin1String(ZeLegacyConsoleFixture::script_file)) == "added\n",
             qPrintable(install.describe()));
    QCOMPARE(entries_of(snapshots), QStringList());
}

// Root reads a ".pp" of the user's as the file it checked was then: the user swaps the file for
// another after the check, or rewrites it while root has it mounted (the two images alike but
// in the bytes of their declarations).
void TestZePilexLocalUserSandbox::imageChangedByItsOwnerIsNotRead_data()
{
    QTest::addColumn<QString>("stop_at");
    QTest::addColumn<QString>("attack");
    QTest::newRow("swapped for another image after the check") << "Preparing data..." << "mv -f -- \"$2\" \"$1\"";
    QTest::newRow("rewritten while mounted") << "Initializing metadata..." << "cat -- \"$2\" > \"$1\"";
}

void TestZePilexLocalUserSandbox::imageChangedByItsOwnerIsNotRead()
{
    QFETCH(QString, stop_at);
    QFETCH(QString, attack);
    const QString patch = user_home + "/update.pp";
    const QString other = user_home + "/other.pp";
    for (const QString &name : { QStringLiteral("A"), QStringLiteral("B") }) {
        const ZeLegacyPatchTree tree(m_dir.filePath("image-" + name));
        QVERIFY(tree.write("info", "Image " + name.toUtf8() + "\n1.0\n"));
        QVERIFY(tree.write("core/shell", "exit 0\n"));
        QString error;
        QVERIFY2(ZeLegacyPatchTree::pack(ZeLegacyPatchTree::PlainSquashfs, tree.root(), name == "A" ? patch : other, &error),
                 qPrintable(error));
    }
    QCOMPARE(command("chown", {"nobody:nogroup", "--", patch, other}), QByteArray());

    bool stopped = false;
    bool attacked = false;
    const Run info = zesandbox::run_console_stopped({"--info", patch}, {{"ZEPILEX_TEST_LOAD_STOP_AT", stop_at}},
                                                    [&] { attacked = as_nobody(attack, {patch, other}) == 0; }, stopped);
    QVERIFY2(stopped && attacked, qPrintable(info.describe()));
    QVERIFY2(info.status == 0 && info.out.contains("Name: Image A") && !info.output().contains("Image B"), qPrintable(info.describe()));
}

QTEST_GUILESS_MAIN(TestZePilexLocalUserSandbox)
#include "tst_zepilexlocaluser_sandbox.moc"
