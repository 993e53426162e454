#include "support/zebackupdisk.h"
#include "model/zepatch.h"
#include "support/zefaketool.h"
#include "support/zepatchbuilder.h"
#include "support/zesmalldpkgdatabase.h"
#include "support/zetestinstallation.h"
#include "task/install/zetask_installpatch.h"
#include "task/load/zetask_loadpatch.h"
#include "zedefine.h"
#include "zetaskreport.h"
#include "zeutility.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

using zemo::ZeMetaType;
using zemo::ZePatch;
using zemo::ZeProjectData;

namespace {

QString run(const QString &program, const QStringList &arguments, int *status = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(-1);
    if (status)
        *status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// "version" of an installed package, empty when dpkg does not count it as installed.
QString installed_version(const QString &name)
{
    int status = 0;
    const QString text = run("dpkg-query", { "-W", "-f=${db:Status-Abbrev}${Version}", "--", name }, &status);
    return status == 0 && text.startsWith("ii ") ? text.mid(3) : QString();
}

QStringList log_texts(const zemo::ZeTask &task)
{
    QStringList texts;
    for (const zemo::ZeTaskLog &entry : task.logs())
        texts << entry.text;
    return texts;
}

QStringList log_texts_at(const zemo::ZeTask &task, int level)
{
    QStringList texts;
    for (const zemo::ZeTaskLog &entry : task.logs()) {
        if (entry.level == level)
            texts << entry.text;
    }
    return texts;
}

QString report_markdown(const zemo::ZeTask &task)
{
    QString text;
    task.report()->to_markdown(text);
    return text;
}

// The package store of the minimum backup the task made in the patch's default location.
QString package_store(const ZePatch &patch, const zemo::ZeTask &task)
{
    return patch.backup_default_savepath() + task.uuid().toString(QUuid::WithBraces) + zemo::ZeDefine::instance()->package_store_dir();
}

// The names a store lists as added by the installation, which its restore purges.
QByteArray new_package_list(const QString &store)
{
    QFile list(store + "newpackage.list");
    return list.open(QIODevice::ReadOnly) ? list.readAll() : QByteArray("(no list)");
}

// Another package tool installs a package while the installation backs the system up, after
// the installation first read the system.
class InstallationBesideAnotherTool : public ZeTestInstallation
{
public:
    InstallationBesideAnotherTool(const QSharedPointer<ZePatch> &patch, const QString &deb)
        : ZeTestInstallation(patch)
        , m_deb(deb)
    {
    }
    int other_tool_status = -1;

protected:
    bool execute_os_backup(QString &error, QString &suggestion) override
    {
        ::run("dpkg", { "--install", "--", m_deb }, &other_tool_status);
        return ZeTestInstallation::execute_os_backup(error, suggestion);
    }

private:
    QString m_deb;
};

}

class TestZeTaskInstallPatchPackagesSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void logsEachQueueEntryBeforeItsPackages();
    void preDependencyOfTheSameSourceIsConfiguredFirst();
    void everyAnswerOfThePatchReachesItsQuestion();
    void answersThatCannotBeStoredStopTheInstallation();
    void triggersAreProcessedOnceByTheEnd();
    void fullDatabaseInTheLastRunIsNamed();
    void installedProgramFindsItsLibraryThroughLdconfig();
    void maintainerScriptsRunTheSystemsPrograms();
    void failingPackageFailsTheInstallation();
    void failureInTheMiddleNamesThePackageAndRollsBack();
    void resultCheckFindsAMissingPackage();
    void unhealthySystemBlocksBeforeAnythingChanges();
    void minimumBackupStoresReplacedPackagesAndListsNewOnes();
    void minimumBackupStoresWhatAnotherToolInstalledMeanwhile();
    void patchWithoutBackupGetsNoPackageStore();
    void customMinimumBackupPacksTheStoreIntoTheImage();
    void tolerantPatchListsSkippedPackages();
    void anyProviderMeetsAVersionedDependency_data();
    void anyProviderMeetsAVersionedDependency();
    void fittingSeesWhatAScriptChanged_data();
    void fittingSeesWhatAScriptChanged();
    void quitWhileDpkgRunsEndsTheTask();
    void failingInitializationScriptIsNotClaimedUndone();

private:
    // Builds a .deb with extra control lines ("Depends: x"), control members (maintainer
    // scripts, "templates", "triggers": name -> text, all executable) and files (path ->
    // content; those under usr/bin/ executable).
    QString make_deb(const QString &name, const QString &version, const QStringList &control,
                     const QMap<QString, QString> &members, const QMap<QString, QByteArray> &files = {});
    QSharedPointer<ZePatch> build_and_load(const QStringList &debs,
                                           const std::function<void(ZeProjectData &)> &configure = {});
    // With zt-old 1.0 installed, a patch of the minimum strategy that upgrades it to 2.0; null
    // when anything failed.
    QSharedPointer<ZePatch> minimum_backup_upgrade(bool need_os_backup);

    QTemporaryDir m_work;
    QString m_debs;
    int m_patches = 0;
};

void TestZeTaskInstallPatchPackagesSandbox::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("ZE_IN_SANDBOX"), "installs packages with dpkg: run through sandbox.sh");
    QVERIFY(m_work.isValid());
    m_debs = m_work.filePath("debs");
}

void TestZeTaskInstallPatchPackagesSandbox::init()
{
    for (const char *name : { "zt-lib", "zt-app", "zt-broken", "zt-old", "zt-new", "zt-fails", "zt-needs", "zt-prov-a", "zt-prov-b",
                              "zt-base", "zt-tool", "zt-asks", "zt-watch", "zt-a", "zt-b", "zt-ldlib", "zt-ldrun" })
        run("dpkg", { "--purge", "--force-all", "--", name });
}

QString TestZeTaskInstallPatchPackagesSandbox::make_deb(const QString &name, const QString &version, const QStringList &control,
                                                        const QMap<QString, QString> &members, const QMap<QString, QByteArray> &files)
{
    QTemporaryDir tree;
    const auto write = [&tree](const QString &path, const QByteArray &content, bool executable) {
        QFile out(tree.filePath(path));
        return QDir().mkpath(QFileInfo(out).path()) && out.open(QIODevice::WriteOnly) && out.write(content) == content.size()
            && (!executable || out.setPermissions(QFile::Permissions(0x7755)));
    };
    const QString text = QStringLiteral("Package: %1\nVersion: %2\nArchitecture: all\nMaintainer: Test <test@example.org>\n"
                                        "Description: test package\n")
                             .arg(name, version)
                         + (control.isEmpty() ? QString() : control.join('\n') + '\n');
    bool written = write("DEBIAN/control", text.toUtf8(), false);
    for (auto member = members.cbegin(); member != members.cend(); ++member)
        written = written && write("DEBIAN/" + member.key(), member.value().toUtf8(), true);
    for (auto file = files.cbegin(); file != files.cend(); ++file)
        written = written && write(file.key(), file.value(), file.key().startsWith("usr/bin/"));
    QDir().mkpath(m_debs);
    const QString output = m_debs + QStringLiteral("/%1_%2_all.deb").arg(name, version);
    int status = -1;
    if (written)
        run("dpkg-deb", { "--root-owner-group", "--build", tree.path(), output }, &status);
    return status == 0 ? output : QString();
}

QSharedPointer<ZePatch> TestZeTaskInstallPatchPackagesSandbox::build_and_load(
    const QStringList &debs, const std::function<void(ZeProjectData &)> &configure)
{
    ZePatchBuilder builder;
    builder.project().name = "packages";
    builder.project().need_os_backup = false;
    builder.project().need_os_reboot = false;
    builder.project().block_installation_on_unhealthy_environment = true;
    for (const QString &deb : debs) {
        if (!builder.add_package(deb))
            return {};
    }
    if (configure)
        configure(builder.project());
    const QString root = m_work.filePath(QStringLiteral("patch%1").arg(++m_patches));
    QString error;
    if (!builder.build(root, &error)) {
        qWarning() << error;
        return {};
    }
    zemo::ZeTask_LoadPatch load(root, QString());
    load.start();
    load.wait();
    return load.patch() && load.patch()->unlocked() ? load.patch() : QSharedPointer<ZePatch>();
}

QSharedPointer<ZePatch> TestZeTaskInstallPatchPackagesSandbox::minimum_backup_upgrade(bool need_os_backup)
{
    int status = 0;
    run("dpkg", { "--install", "--", ZePatchBuilder::make_deb(m_debs, "zt-old", "1.0", "all") }, &status);
    if (status != 0)
        return {};
    return build_and_load({ ZePatchBuilder::make_deb(m_debs, "zt-old", "2.0", "all") }, [need_os_backup](ZeProjectData &project) {
        project.need_os_backup = need_os_backup;
        project.backup_config.strategy = ZeMetaType::BS_Minimum;
    });
}

void TestZeTaskInstallPatchPackagesSandbox::logsEachQueueEntryBeforeItsPackages()
{
    const QString lib = ZePatchBuilder::make_deb(m_debs, "zt-lib", "1.0", "all", { "Source: zt-base" });
    const QString app = ZePatchBuilder::make_deb(m_debs, "zt-app", "2.0", "all", { "Pre-Depends: zt-lib (>= 1.0)" });
    const QSharedPointer<ZePatch> patch = build_and_load({ app, lib });
    QVERIFY(patch);

    ZeTestInstallation task(patch);
    task.start();
    QVERIFY(task.wait(300000));
    QVERIFY2(task.code() == 0, qPrintable(task.message()));
    QCOMPARE(installed_version("zt-lib"), QString("1.0"));
    QCOMPARE(installed_version("zt-app"), QString("2.0"));

    // The pre-dependency goes first and is configured before the next entry is unpacked; each
    // entry's line stands before its own package's lines.
    const QStringList texts = log_texts(task);
    const int first = texts.indexOf("[0.00%] zt-base");
    const int second = texts.indexOf("[50.00%] zt-app");
    QVERIFY(first >= 0 && second > first);
    const QStringList between = texts.mid(first, second - first);
    QVERIFY(between.filter("zt-lib").size() > 0);
    QVERIFY(between.filter("zt-app").isEmpty());
    QVERIFY(texts.indexOf("Verifying package zt-app(2.0)") > second);
    // dpkg's notes on standard error are no errors of the installation.
    QCOMPARE(log_texts_at(task, ZeMetaType::Error), QStringList());

    const QString report = report_markdown(task);
    QVERIFY(report.contains("Package List"));
    QVERIFY(report.contains("| zt\\-lib | zt\\-base | 1\\.0 | Install |"));
    QVERIFY(!report.contains("Pre-check of system package environment"));
}

void TestZeTaskInstallPatchPackagesSandbox::preDependencyOfTheSameSourceIsConfiguredFirst()
{
    // What the tool's preinst needs, the base's postinst makes: dpkg unpacks the tool only once
    // the base is configured, although both come from one source.
    const QString base = make_deb("zt-base", "1.0", { "Source: zt-pair" },
                                  { { "postinst", "#!/bin/sh\nmkdir -p /var/lib/zt-pair\ntouch /var/lib/zt-pair/ready\n" } });
    const QString tool = make_deb("zt-tool", "1.0", { "Source: zt-pair", "Pre-Depends: zt-base" },
                                  { { "preinst", "#!/bin/sh\n[ -e /var/lib/zt-pair/ready ] || { echo base not configured >&2; exit 1; }\n" } });
    QVERIFY(!base.isEmpty() && !tool.isEmpty());
    const QSharedPointer<ZePatch> patch = build_and_load({ tool, base });
    QVERIFY(patch);

    ZeTestInstallation task(patch);
    task.start();
    QVERIFY(task.wait(300000));
    QVERIFY2(task.code() == 0, qPrintable(log_texts(task).join('\n')));
    QCOMPARE(installed_version("zt-base"), QString("1.0"));
    QCOMPARE(installed_version("zt-tool"), QString("1.0"));
    QCOMPARE(log_texts(task).filter("[0.00%] zt-pair").size(), 1);
}

void TestZeTaskInstallPatchPackagesSandbox::everyAnswerOfThePatchReachesItsQuestion()
{
    // debconf shows a question to the front end only at or above its priority threshold (high):
    // the low one must get the patch's answer all the same. The other two have no answer in
    // the patch and keep what a non-interactive installation gives them, their default, unseen:
    // the open one reaches the front end, which answers it for nobody to see.
    const QString templates = "Template: zt-asks/high\nType: string\nDefault: default-high\nDescription: high\n\n"
                              "Template: zt-asks/low\nType: string\nDefault: default-low\nDescription: low\n\n"
                              "Template: zt-asks/other\nType: string\nDefault: default-other\nDescription: other\n\n"
                              "Template: zt-asks/open\nType: string\nDefault: default-open\nDescription: open\n";
    const QString config = "#!/bin/sh\n. /usr/share/debconf/confmodule\n"
                           "db_input high zt-asks/high || true\ndb_input low zt-asks/low || true\n"
                           "db_input low zt-asks/other || true\ndb_input high zt-asks/open || true\ndb_go || true\n";
    const QString postinst = "#!/bin/sh\nset -e\n. /usr/share/debconf/confmodule\nmkdir -p /var/lib/zt-asks\n"
                             "for q in high low other open; do db_get zt-asks/$q; echo \"$q=$RET\" >> /var/lib/zt-asks/got; done\n";
    const QString asks = make_deb("zt-asks", "1.0", {}, { { "templates", templates }, { "config", config }, { "postinst", postinst } });
    QVERIFY(!asks.isEmpty());
    const QSharedPointer<ZePatch> patch = build_and_load({ asks }, [](ZeProjectData &project) {
        for (zemo::ZePackageData &package : project.map_md5sum_package) {
            package.config = { { "zt-asks/high", ZeMetaType::TTT_String, "patch-high", QString() },
                               { "zt-asks/low", ZeMetaType::TTT_String, "the patch's low answer", QString() } };
        }
    });
    QVERIFY(patch);

    ZeTestInstallation task(patch);
    task.start();
    QVERIFY(task.wait(300000));
    QVERIFY2(task.code() == 0, qPrintable(log_texts(task).join('\n')));
    QFile got("/var/lib/zt-asks/got");
    QVERIFY(got.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(got.readAll()),
             QString("high=patch-high\nlow=the patch's low answer\nother=default-other\nopen=default-open\n"));
    // debconf's own record: the patch's answers seen, as debconf-set-selections leaves them.
    QStringList shown;
    for (const QString &line : run("debconf-show", { "zt-asks" }).split('\n'))
        shown << line.trimmed();
    QCOMPARE(shown.filter("zt-asks/").size(), 4);
    QVERIFY2(shown.contains("* zt-asks/low: the patch's low answer"), qPrintable(shown.join('\n')));
    QVERIFY2(shown.contains("zt-asks/other: default-other"), qPrintable(shown.join('\n')));
    QVERIFY2(shown.contains("zt-asks/open: default-open"), qPrintable(shown.join('\n')));
}

void TestZeTaskInstallPatchPackagesSandbox::answersThatCannotBeStoredStopTheInstallation()
{
    const QString tools = m_work.filePath("failing-debconf");
    QVERIFY(QDir().mkpath(tools));
    QVERIFY(!write_fake_tool(tools, "debconf-set-selections", "echo cannot store >&2\nexit 1").isEmpty());
    const QByteArray saved_path = qgetenv("PATH");
    const auto restore_path = qScopeGuard([&saved_path] { qputenv("PATH", saved_path); });
    prepend_to_path(tools);
    const QString asks = make_deb("zt-unstored", "1.0", {},
                                  { { "templates", "Template: zt-unstored/high\nType: string\nDefault: d\nDescription: high\n" },
                                    { "postinst", "#!/bin/sh\nmkdir -p /var/lib/zt-unstored\ntouch /var/lib/zt-unstored/configured\n" } });
    QVERIFY(!asks.isEmpty());
    const QSharedPointer<ZePatch> patch = build_and_load({ asks }, [](ZeProjectData &project) {
        for (zemo::ZePackageData &package : project.map_md5sum_package)
            package.config = { { "zt-unstored/high", ZeMetaType::TTT_String, "patch-high", QString() } };
    });
    QVERIFY(patch);

    ZeTestInstallation task(patch);
    task.start();
    QVERIFY(task.wait(300000));
    QCOMPARE(task.code(), -(ZeMetaType::IF_ExecutingPackageInstallationProcess + 1));
    QVERIFY2(task.message().endsWith("The debconf answers of the patch could not be stored."), qPrintable(task.message()));
    // dpkg never ran: the package would otherwise be configured with answers it was not given.
    QVERIFY(installed_version("zt-unstored").isEmpty());
    QVERIFY(!QFileInfo::exists("/var/lib/zt-unstored/configured"));
}

void TestZeTaskInstallPatchPackagesSandbox::triggersAreProcessedOnceByTheEnd()
{
    // An installed package watches a directory that the patch's two sources both fill: its
    // trigger runs after both are unpacked and sees both, once, as apt would run it.
    const QString watch = make_deb("zt-watch", "1.0", {},
                                   { { "triggers", "interest /usr/share/zt-watched\n" },
                                     { "postinst", "#!/bin/sh\n[ \"$1\" = triggered ] || exit 0\nmkdir -p /var/lib/zt-watch\n"
                                                   "echo run >> /var/lib/zt-watch/runs\nls /usr/share/zt-watched > /var/lib/zt-watch/index\n" } });
    QVERIFY(!watch.isEmpty());
    int status = 0;
    run("dpkg", { "--install", "--", watch }, &status);
    QCOMPARE(status, 0);
    const QString a = make_deb("zt-a", "1.0", {}, {}, { { "usr/share/zt-watched/a", "a\n" } });
    const QString b = make_deb("zt-b", "1.0", {}, {}, { { "usr/share/zt-watched/b", "b\n" } });
    const QSharedPointer<ZePatch> patch = build_and_load({ a, b });
    QVERIFY(patch);

    ZeTestInstallation task(patch);
    task.start();
    QVERIFY(task.wait(300000));
    QVERIFY2(task.code() == 0, qPrintable(log_texts(task).join('\n')));
    QCOMPARE(run("cat", { "/var/lib/zt-watch/index" }), QString("a\nb"));
    QCOMPARE(run("cat", { "/var/lib/zt-watch/runs" }), QString("run"));
    QCOMPARE(run("dpkg-query", { "-W", "-f=${db:Status-Abbrev}", "zt-watch" }), QString("ii"));
}

// dpkg's database runs out of room in the last configure run, which also runs the triggers: the
// closing message names the file system with its directory, and the way out, not only that dpkg
// failed.
void TestZeTaskInstallPatchPackagesSandbox::fullDatabaseInTheLastRunIsNamed()
{
    const QString watch = make_deb("zt-watch", "1.0", {},
                                   { { "triggers", "interest /usr/share/zt-watched\n" }, { "postinst", "#!/bin/sh\nexit 0\n" } });
    QVERIFY(!watch.isEmpty());
    int status = 0;
    run("dpkg", { "--install", "--", watch }, &status);
    QCOMPARE(status, 0);
    const QString a = make_deb("zt-a", "1.0", {}, {}, { { "usr/share/zt-watched/a", "a\n" } });
    const QSharedPointer<ZePatch> patch = build_and_load({ a });
    QVERIFY(patch);
    ZeSmallDpkgDatabase database(m_work.path());
    QCOMPARE(database.set_up(), QString());
    const QString tools = m_work.filePath("filling-dpkg");
    QVERIFY(QDir().mkpath(tools));
    QVERIFY(!write_fake_tool(tools, "dpkg",
                             QStringLiteral("case \" $* \" in *\" --no-triggers \"*) ;; *\" --configure \"*) %1;; esac\n"
                                            "exec /usr/bin/dpkg \"$@\"")
                                 .arg(ZeSmallDpkgDatabase::fill_command))
                 .isEmpty());
    const QByteArray saved_path = qgetenv("PATH");
    const auto restore_path = qScopeGuard([&saved_path] { qputenv("PATH", saved_path); });
    prepend_to_path(tools);

    ZeTestInstallation task(patch);
    task.start();
    QVERIFY(task.wait(300000));
    QCOMPARE(task.code(), -(ZeMetaType::IF_ExecutingPackageInstallationProcess + 1));
    QCOMPARE(task.message(), QString("The patch install fails to be installed because: An error occurred in the dpkg program. "
                                     "No space left on device in /var/lib/dpkg."));
    QCOMPARE(task.suggestion(), QString("Free some space in /var/lib/dpkg, then run the installation again."));
}

// A library in a directory of its own is found only through ldconfig's cache, which libc-bin's
// trigger rebuilds: deferred while the packages are unpacked, it must have run by the end.
void TestZeTaskInstallPatchPackagesSandbox::installedProgramFindsItsLibraryThroughLdconfig()
{
    QTemporaryDir build;
    QVERIFY(build.isValid());
    const auto write_source = [&build](const QString &name, const QByteArray &text) {
        QFile out(build.filePath(name));
        return out.open(QIODevice::WriteOnly) && out.write(text) == text.size();
    };
    QVERIFY(write_source("ztld.c", "int ztld_answer(void) { return 42; }\n"));
    QVERIFY(write_source("main.c", "#include <stdio.h>\nint ztld_answer(void);\n"
                                   "int main(void) { printf(\"%d\\n\", ztld_answer()); return 0; }\n"));
    int status = -1;
    run("cc", { "-shared", "-fPIC", "-Wl,-soname,libztld.so.1", "-o", build.filePath("libztld.so.1"), build.filePath("ztld.c") },
        &status);
    QCOMPARE(status, 0);
    run("cc", { "-o", build.filePath("zt-ldrun"), build.filePath("main.c"), build.filePath("libztld.so.1") }, &status);
    QCOMPARE(status, 0);
    const auto bytes = [&build](const QString &name) {
        QFile in(build.filePath(name));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    };
    const QString lib = make_deb("zt-ldlib", "1.0", {}, { { "triggers", "activate-noawait ldconfig\n" } },
                                 { { "opt/zt-ldlib/libztld.so.1", bytes("libztld.so.1") },
                                   { "etc/ld.so.conf.d/zt-ldlib.conf", "/opt/zt-ldlib\n" } });
    const QString program = make_deb("zt-ldrun", "1.0", { "Depends: zt-ldlib" }, {}, { { "usr/bin/zt-ldrun", bytes("zt-ldrun") } });
    QVERIFY(!lib.isEmpty() && !program.isEmpty());
    const QSharedPointer<ZePatch> patch = build_and_load({ program, lib });
    QVERIFY(patch);

    ZeTestInstallation task(patch);
    task.start();
    QVERIFY(task.wait(300000));
    QVERIFY2(task.code() == 0, qPrintable(log_texts(task).join('\n')));
    QCOMPARE(run("/usr/bin/zt-ldrun", {}, &status), QString("42"));
    QCOMPARE(status, 0);
    QCOMPARE(run("dpkg-query", { "-W", "-f=${db:Status-Abbrev}", "libc-bin" }), QString("ii"));
}

// A login shell's PATH may put a user's own tools (a Python of pyenv's, say) before the
// system's: dpkg's maintainer scripts find the system's, as under apt.
void TestZeTaskInstallPatchPackagesSandbox::maintainerScriptsRunTheSystemsPrograms()
{
    const QString tools = m_work.filePath("user-tools");
    QVERIFY(QDir().mkpath(tools));
    QVERIFY(!write_fake_tool(tools, "python3", "exit 0").isEmpty());
    const QByteArray saved_path = qgetenv("PATH");
    const auto restore_path = qScopeGuard([&saved_path] { qputenv("PATH", saved_path); });
    prepend_to_path(tools);
    const QString lib = make_deb("zt-lib", "1.0", {},
                                 { { "postinst", "#!/bin/sh\nmkdir -p /var/lib/zt-lib\n"
                                                 "command -v python3 > /var/lib/zt-lib/python3 || true\n" } });
    QVERIFY(!lib.isEmpty());
    const QSharedPointer<ZePatch> patch = build_and_load({ lib });
    QVERIFY(patch);

    ZeTestInstallation task(patch);
    task.start();
    QVERIFY(task.wait(300000));
    QVERIFY2(task.code() == 0, qPrintable(log_texts(task).join('\n')));
    QFile found("/var/lib/zt-lib/python3");
    QVERIFY(found.open(QIODevice::ReadOnly));
    const QString python = QString::fromUtf8(found.readAll()).trimmed();
    QVERIFY2(!python.startsWith(tools), qPrintable(python));
}

void TestZeTaskInstallPatchPackagesSandbox::failingPackageFailsTheInstallation()
{
    const QString lib = ZePatchBuilder::make_deb(m_debs, "zt-lib", "1.0", "all");
    const QString fails = make_deb("zt-fails", "1.0", {}, { { "preinst", "#!/bin/sh\necho refusing >&2\nexit 1\n" } });
    QVERIFY(!fails.isEmpty());
    const QSharedPointer<ZePatch> patch = build_and_load({ lib, fails });
    QVERIFY(patch);

    ZeTestInstallation task(patch);
    task.start();
    QVERIFY(task.wait(300000));
    QCOMPARE(task.code(), -(ZeMetaType::IF_ExecutingPackageInstallationProcess + 1));
    QCOMPARE(task.message(), QString("The patch install fails to be installed because: An error occurred in the dpkg program."));
    QVERIFY(installed_version("zt-fails").isEmpty());
    // The maintainer script's complaint and dpkg's own error line, in the order they came.
    const QStringList info = log_texts_at(task, ZeMetaType::Info);
    const int refusing = info.indexOf("refusing");
    QVERIFY2(refusing >= 0, qPrintable(log_texts(task).join('\n')));
    QVERIFY(!info.mid(refusing).filter("error processing archive").isEmpty());
}

void TestZeTaskInstallPatchPackagesSandbox::failureInTheMiddleNamesThePackageAndRollsBack()
{
    const QString old_version = make_deb("zt-old", "1.0", {}, {}, { { "opt/zt-old/version", "one\n" } });
    int status = 0;
    run("dpkg", { "--install", "--", old_version }, &status);
    QCOMPARE(status, 0);
    const QString before = run("dpkg-query", { "-W", "-f=${Package} ${Version} ${db:Status-Abbrev}\n" });
    // The queue runs zt-old, zt-fails, zt-new; the middle one's configuration fails.
    const QString upgrade = make_deb("zt-old", "2.0", {}, {}, { { "opt/zt-old/version", "two\n" } });
    const QString fails = make_deb("zt-fails", "1.0", { "Depends: zt-old (>= 2.0)" },
                                   { { "postinst", "#!/bin/sh\necho cannot configure >&2\nexit 1\n" } });
    const QString added = make_deb("zt-new", "1.0", { "Depends: zt-fails" }, {});
    // The rollback restores from a backup partition.
    ZeBackupDisk disk("/media/zt-undo", m_work.path());
    QCOMPARE(disk.set_up(), QString());
    const QSharedPointer<ZePatch> patch = build_and_load({ upgrade, fails, added }, [](ZeProjectData &project) {
        project.need_os_backup = true;
        project.backup_config.strategy = ZeMetaType::BS_Minimum;
        project.backup_config.default_savepath = "/media/zt-undo/snapshots/";
    });
    QVERIFY(patch);

    ZeTestInstallation task(patch);
    task.start();
    QVERIFY(task.wait(300000));
    const QString log = log_texts(task).join('\n');
    QVERIFY2(task.code() == -(ZeMetaType::IF_ExecutingPackageInstallationProcess + 1), qPrintable(log));
    const QStringList progress = log_texts(task).filter(QRegularExpression("^\\[[0-9.]+%\\] zt-[a-z]+$"));
    QCOMPARE(progress, QStringList({ "[0.00%] zt-old", "[33.33%] zt-fails", "[66.67%] zt-new" }));
    QVERIFY2(log_texts_at(task, ZeMetaType::Error).contains("Package zt-fails(1.0) of zt-fails failed to configure."), qPrintable(log));
    QVERIFY2(report_markdown(task).contains("| zt\\-fails | zt\\-fails | 1\\.0 | Configuration failed |"), qPrintable(report_markdown(task)));

    // The rollback takes every package back to where it was.
    const QStringList was = before.split('\n');
    const QStringList is = run("dpkg-query", { "-W", "-f=${Package} ${Version} ${db:Status-Abbrev}\n" }).split('\n');
    QVERIFY2(is == was, qPrintable("before:\n" + was.filter("zt-").join('\n') + "\nafter:\n" + is.filter("zt-").join('\n')
                                   + "\n" + log.mid(log.indexOf("Rollback"))));
    QCOMPARE(run("cat", { "/opt/zt-old/version" }), QString("one"));
}

void TestZeTaskInstallPatchPackagesSandbox::resultCheckFindsAMissingPackage()
{
    const QString lib = ZePatchBuilder::make_deb(m_debs, "zt-lib", "1.0", "all");
    const QString app = ZePatchBuilder::make_deb(m_debs, "zt-app", "2.0", "all");
    // What dpkg installed is gone again by the time the result is checked.
    const QSharedPointer<ZePatch> patch = build_and_load({ lib, app }, [](ZeProjectData &project) {
        project.script_post_installation = "dpkg --purge zt-app zt-lib\n";
    });
    QVERIFY(patch);

    ZeTestInstallation task(patch);
    task.start();
    QVERIFY(task.wait(300000));
    QCOMPARE(task.code(), -(ZeMetaType::IF_CheckingInstallationResult + 1));
    QCOMPARE(task.message(), QString("The patch install fails to be installed because: Installation of failed packages:\n"
                                     " - zt-app(2.0)\n - zt-lib(1.0)"));
    QVERIFY(!log_texts(task).filter("Package zt-app(2.0) failed to pass validation").isEmpty());
}

void TestZeTaskInstallPatchPackagesSandbox::unhealthySystemBlocksBeforeAnythingChanges()
{
    const QString broken = ZePatchBuilder::make_deb(m_debs, "zt-broken", "1.0", "all", { "Depends: zt-nowhere" });
    int status = 0;
    run("dpkg", { "--install", "--force-depends", "--", broken }, &status);
    QCOMPARE(status, 0);
    const QString app = ZePatchBuilder::make_deb(m_debs, "zt-app", "2.0", "all");
    const QSharedPointer<ZePatch> patch = build_and_load({ app });
    QVERIFY(patch);

    ZeTestInstallation task(patch);
    task.start();
    QVERIFY(task.wait(300000));
    QCOMPARE(task.code(), -(ZeMetaType::IF_ProbingSystemPackageEnvironment + 1));
    QCOMPARE(task.message(),
             QString("The patch install fails to be installed because: The target environment is not self-consistent."));
    QVERIFY(installed_version("zt-app").isEmpty());
    const QString report = report_markdown(task);
    QVERIFY(report.contains("Pre-check of system package environment"));
    QVERIFY(report.contains("zt\\-broken"));
    QVERIFY(report.contains("Dependency not found\\: zt\\-nowhere"));
    // The log tells the same, and that the refusal changed nothing.
    const QStringList errors = log_texts_at(task, ZeMetaType::Error);
    QVERIFY2(errors.contains("zt-broken 1.0: Dependency not found: zt-nowhere"), qPrintable(log_texts(task).join('\n')));
    QVERIFY(log_texts_at(task, ZeMetaType::Info)
                .contains("Nothing was changed: the installation stopped before it installed a package or ran a script of the patch."));
    QVERIFY(log_texts(task).filter("rolled back to the state before installation").isEmpty());
}

void TestZeTaskInstallPatchPackagesSandbox::minimumBackupStoresReplacedPackagesAndListsNewOnes()
{
    const QString old_version = ZePatchBuilder::make_deb(m_debs, "zt-old", "1.0", "all");
    int status = 0;
    run("dpkg", { "--install", "--", old_version }, &status);
    QCOMPARE(status, 0);
    const QString upgrade = ZePatchBuilder::make_deb(m_debs, "zt-old", "2.0", "all");
    const QString added = ZePatchBuilder::make_deb(m_debs, "zt-new", "1.0", "all");
    const QSharedPointer<ZePatch> patch = build_and_load({ upgrade, added }, [](ZeProjectData &project) {
        project.need_os_backup = true;
        project.backup_config.strategy = ZeMetaType::BS_Minimum;
        project.backup_config.extra_packages = { "hostname", "zt-not-installed", "-bad name" };
    });
    QVERIFY(patch);

    ZeTestInstallation task(patch);
    task.start();
    QVERIFY(task.wait(300000));
    QVERIFY2(task.code() == 0, qPrintable(task.message()));
    QCOMPARE(installed_version("zt-old"), QString("2.0"));

    const QString store = package_store(*patch, task);
    QCOMPARE(new_package_list(store), QByteArray("zt-new:all"));
    QCOMPARE(run("dpkg-deb", { "--field", store + "zt-old_1.0_all.deb", "Version" }), QString("1.0"));
    QVERIFY(!QDir(store).entryList({ "hostname_*.deb" }).isEmpty());
    QCOMPARE(QDir(store).entryList({ "*.deb" }).size(), 2);
    const QStringList texts = log_texts(task);
    QVERIFY(texts.contains("[100.00%] Backing up software package: zt-old:all"));
    QVERIFY(!texts.filter("-bad name").filter("Not a package name").isEmpty());
}

// What the system held when the packages were saved counts, not what it held when the
// installation began: a package installed meanwhile is saved, never listed as new, which a
// rollback would purge.
void TestZeTaskInstallPatchPackagesSandbox::minimumBackupStoresWhatAnotherToolInstalledMeanwhile()
{
    const QString meanwhile = ZePatchBuilder::make_deb(m_debs, "zt-old", "1.0", "all");
    const QString upgrade = ZePatchBuilder::make_deb(m_debs, "zt-old", "2.0", "all");
    const QString added = ZePatchBuilder::make_deb(m_debs, "zt-new", "1.0", "all");
    const QSharedPointer<ZePatch> patch = build_and_load({ upgrade, added }, [](ZeProjectData &project) {
        project.need_os_backup = true;
        project.backup_config.strategy = ZeMetaType::BS_Minimum;
    });
    QVERIFY(patch);

    InstallationBesideAnotherTool task(patch, meanwhile);
    task.start();
    QVERIFY(task.wait(300000));
    QCOMPARE(task.other_tool_status, 0);
    QVERIFY2(task.code() == 0, qPrintable(task.message()));
    QCOMPARE(installed_version("zt-old"), QString("2.0"));

    const QString store = package_store(*patch, task);
    QCOMPARE(new_package_list(store), QByteArray("zt-new:all"));
    QCOMPARE(QDir(store).entryList({ "*.deb" }), QStringList{ "zt-old_1.0_all.deb" });
}

// The package store is a part of the backup: a patch that makes no backup leaves nothing on
// the backup disk, whatever its strategy says.
void TestZeTaskInstallPatchPackagesSandbox::patchWithoutBackupGetsNoPackageStore()
{
    const QSharedPointer<ZePatch> patch = minimum_backup_upgrade(false);
    QVERIFY(patch);

    ZeTestInstallation task(patch);
    task.start();
    QVERIFY(task.wait(300000));
    QVERIFY2(task.code() == 0, qPrintable(task.message()));
    QCOMPARE(installed_version("zt-old"), QString("2.0"));
    const QString run_directory = patch->backup_default_savepath() + task.uuid().toString(QUuid::WithBraces);
    QVERIFY2(!QFileInfo::exists(run_directory), qPrintable(run_directory));
    QVERIFY(log_texts(task).filter("Backing up software package").isEmpty());
}

void TestZeTaskInstallPatchPackagesSandbox::customMinimumBackupPacksTheStoreIntoTheImage()
{
    const QSharedPointer<ZePatch> patch = minimum_backup_upgrade(true);
    QVERIFY(patch);
    int status = 0;

    // A custom location must lie on a real partition: a loop-mounted ext4 image, which a fake
    // lsblk describes (it reports no file system types here).
    const QString image = m_work.filePath("custom.ext4");
    const QString directory = "/media/zt-custom";
    run("truncate", { "-s", "64M", image }, &status);
    QCOMPARE(status, 0);
    run("chmod", { "0600", image }, &status);
    QCOMPARE(status, 0);
    run("mkfs.ext4", { "-q", "-F", image }, &status);
    QCOMPARE(status, 0);
    QVERIFY(QDir().mkpath(directory));
    run("mount", { "-o", "loop", image, directory }, &status);
    QCOMPARE(status, 0);
    // Loop devices outlive the sandbox's mount namespace: the image is let go on every way out.
    const auto unmount = qScopeGuard([&directory] { run("umount", { directory }); });
    const QString device = run("findmnt", { "-n", "-o", "SOURCE", directory });
    const QString tools = m_work.filePath("tools");
    QVERIFY(QDir().mkpath(tools));
    QVERIFY(!write_fake_tool(tools, "lsblk",
                             QStringLiteral("cat <<EOF\n{\"blockdevices\": [{\"label\":null, \"type\":\"loop\", "
                                            "\"fstype\":\"ext4\", \"path\":\"%1\", \"mountpoint\":\"%2\", "
                                            "\"uuid\":\"0000-fake\", \"ro\":false, \"rm\":false, \"hotplug\":false}]}\nEOF")
                                 .arg(device, directory))
                 .isEmpty());
    prepend_to_path(tools);

    ZeTestInstallation task(patch);
    task.set_backup_savepath(directory);
    task.start();
    QVERIFY(task.wait(300000));
    QVERIFY2(task.code() == 0, qPrintable(task.message()));

    // The image holds the backup tree's data directory itself, the package store at its top;
    // the tree it was made from is gone.
    const QString listing = run("unsquashfs", { "-lc", task.backup_savepath() });
    QVERIFY2(listing.contains("squashfs-root/.zemo-package/zt-old_1.0_all.deb"), qPrintable(listing));
    QVERIFY(listing.contains("squashfs-root/.zemo-package/newpackage.list"));
    QVERIFY(!QFileInfo::exists(directory + "/" + task.uuid().toString(QUuid::WithBraces)));
}

void TestZeTaskInstallPatchPackagesSandbox::tolerantPatchListsSkippedPackages()
{
    const QString app = ZePatchBuilder::make_deb(m_debs, "zt-app", "2.0", "all", { "Depends: zt-nowhere | zt-elsewhere" });
    const QSharedPointer<ZePatch> patch = build_and_load({ app }, [](ZeProjectData &project) {
        project.install_as_many_packages_as_possible = true;
    });
    QVERIFY(patch);

    ZeTestInstallation task(patch);
    task.start();
    QVERIFY(task.wait(300000));
    QVERIFY2(task.code() == 0, qPrintable(task.message()));
    QVERIFY(installed_version("zt-app").isEmpty());
    const QString report = report_markdown(task);
    QVERIFY2(report.contains("| zt\\-app | zt\\-app | 2\\.0 | Skip\\: Dependency not found\\: zt\\-nowhere \\| zt\\-elsewhere |"),
             qPrintable(report));
    QVERIFY(log_texts(task).contains("No available installation packages found, skip."));
    QVERIFY(!QFileInfo::exists(zemo::ZeDefine::instance()->cache_dir() + "/" + zemo::uuid_text(patch->uuid()) + "/"
                               + zemo::ZeDefine::instance()->batch_install_name()));
}

void TestZeTaskInstallPatchPackagesSandbox::anyProviderMeetsAVersionedDependency_data()
{
    QTest::addColumn<QString>("other");
    QTest::newRow("the other provider at a lower version") << "Provides: zt-virtual (= 1)";
    QTest::newRow("the other provider without a version") << "Provides: zt-virtual";
}

// Two packages provide one name; only the one fitted first meets the dependency, and dpkg
// configures the dependent package with it.
void TestZeTaskInstallPatchPackagesSandbox::anyProviderMeetsAVersionedDependency()
{
    QFETCH(QString, other);
    const QString meeting = ZePatchBuilder::make_deb(m_debs, "zt-prov-a", "1.0", "all", { "Provides: zt-virtual (= 2)" });
    const QString lower = ZePatchBuilder::make_deb(m_debs, "zt-prov-b", "1.0", "all", { other });
    const QString needs = ZePatchBuilder::make_deb(m_debs, "zt-needs", "1.0", "all", { "Depends: zt-virtual (>= 2)" });
    const QSharedPointer<ZePatch> patch = build_and_load({ needs, meeting, lower });
    QVERIFY(patch);

    ZeTestInstallation task(patch);
    task.start();
    QVERIFY(task.wait(300000));
    QVERIFY2(task.code() == 0, qPrintable(task.message() + '\n' + log_texts(task).join('\n')));
    for (const char *name : { "zt-prov-a", "zt-prov-b", "zt-needs" })
        QCOMPARE(installed_version(name), QString("1.0"));
    QCOMPARE(run("dpkg", { "--audit" }), QString());
}

void TestZeTaskInstallPatchPackagesSandbox::fittingSeesWhatAScriptChanged_data()
{
    QTest::addColumn<bool>("initialization");
    QTest::newRow("initialization script") << true;
    QTest::newRow("pre-installation script") << false;
}

// The flows before the package installation share one reading of the system, but a script in
// between may change it: here one removes the library that the fitting would otherwise count
// as installed at the patch's version and leave out.
void TestZeTaskInstallPatchPackagesSandbox::fittingSeesWhatAScriptChanged()
{
    QFETCH(bool, initialization);
    const QString lib = ZePatchBuilder::make_deb(m_debs, "zt-lib", "1.0", "all");
    const QString app = ZePatchBuilder::make_deb(m_debs, "zt-app", "1.0", "all", { "Depends: zt-lib" });
    int status = 0;
    run("dpkg", { "--install", "--", lib }, &status);
    QCOMPARE(status, 0);
    const QSharedPointer<ZePatch> patch = build_and_load({ lib, app }, [initialization](ZeProjectData &project) {
        project.install_mode = ZeMetaType::IM_FullUpgrade;
        (initialization ? project.script_initialization_controller : project.script_pre_installation) =
            "dpkg --purge zt-lib\n";
    });
    QVERIFY(patch);

    ZeTestInstallation task(patch);
    task.start();
    QVERIFY(task.wait(300000));
    QVERIFY2(task.code() == 0, qPrintable(task.message() + '\n' + log_texts(task).join('\n')));
    QVERIFY2(report_markdown(task).contains("| zt\\-lib | zt\\-lib | 1\\.0 | Install |"), qPrintable(report_markdown(task)));
    QCOMPARE(installed_version("zt-lib"), QString("1.0"));
    QCOMPARE(installed_version("zt-app"), QString("1.0"));
}

void TestZeTaskInstallPatchPackagesSandbox::quitWhileDpkgRunsEndsTheTask()
{
    const QString slow = make_deb("zt-fails", "1.0", {}, { { "preinst", "#!/bin/sh\necho waiting\nexec sleep 60\n" } });
    QVERIFY(!slow.isEmpty());
    const QSharedPointer<ZePatch> patch = build_and_load({ slow });
    QVERIFY(patch);

    ZeTestInstallation task(patch);
    QElapsedTimer timer;
    timer.start();
    task.start();
    QTRY_VERIFY_WITH_TIMEOUT(log_texts(task).contains("waiting"), 120000);
    task.quit();
    QVERIFY(task.wait(30000));
    QVERIFY(timer.elapsed() < 55000);
    QCOMPARE(task.code(), -254);
    QCOMPARE(task.message(), QString("The task has been terminated intentionally."));
    QVERIFY(installed_version("zt-fails").isEmpty());
}

// The initialization script runs before any backup: when it changed the system and failed, the
// undo has nothing to take its change back with, and the ending says so instead of claiming the
// system is as before.
void TestZeTaskInstallPatchPackagesSandbox::failingInitializationScriptIsNotClaimedUndone()
{
    const QString marker = m_work.filePath("changed-by-initialization");
    const QSharedPointer<ZePatch> patch = build_and_load({ ZePatchBuilder::make_deb(m_debs, "zt-init", "1.0", "all") },
                                                         [&marker](ZeProjectData &project) {
                                                             project.script_initialization_controller =
                                                                 "echo changed > '" + marker + "'\nexit 1\n";
                                                         });
    QVERIFY(patch);

    ZeTestInstallation task(patch);
    task.start();
    QVERIFY(task.wait(300000));
    const QString told = log_texts(task).join('\n');
    QVERIFY2(task.code() != 0 && QFileInfo::exists(marker), qPrintable(told));
    QVERIFY2(!task.system_as_before() && told.contains("What the patch's initialization script changed was not taken back")
                 && !told.contains("rolled back to the state before installation"),
             qPrintable(told));
    QVERIFY(installed_version("zt-init").isEmpty());
}

QTEST_GUILESS_MAIN(TestZeTaskInstallPatchPackagesSandbox)
#include "tst_zetask_installpatch_packages_sandbox.moc"
