#include "support/zefaketool.h"
#include "support/zepackagefixture.h"
#include "task/authoring/zeproject.h"
#include "task/authoring/zetask_diffproject.h"
#include "zedefine.h"
#include "zeutility.h"

#include <QtTest>

using zemo::ZeMetaType;
using zemo::ZeProject;
using zemo::ZeTask_DiffProject;

namespace {

QString file_text(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<unreadable>");
}

QStringList files_in(const QString &directory)
{
    QStringList names = QDir(directory).entryList(QDir::Files | QDir::Hidden);
    for (QString &name : names)
        name = QDir(directory).filePath(name);
    return names;
}

int run(ZeTask_DiffProject &task)
{
    task.start();
    return task.wait(60000) ? task.code() : -9999;
}

}

class TestZeTaskDiffProject : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dumpsEverySection();
    void emptyProjectKeepsEveryHeader();
    void startsTheComparisonOnBothDumps();
    void finishesWithoutTheComparisonProgram();
    void failures();

private:
    QSharedPointer<ZeProject> full_project() const;

    QTemporaryDir m_dir;
    QString m_temp;
    QString m_path;
};

void TestZeTaskDiffProject::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_path = QString::fromLocal8Bit(qgetenv("PATH"));
}

void TestZeTaskDiffProject::init()
{
    // Each test's dumps land in a directory of their own.
    m_temp = m_dir.filePath(QString::fromLatin1(QTest::currentTestFunction()));
    QVERIFY(QDir().mkpath(m_temp));
    qputenv("TMPDIR", QFile::encodeName(m_temp));
}

void TestZeTaskDiffProject::cleanup()
{
    qputenv("PATH", QFile::encodeName(m_path));
}

QSharedPointer<ZeProject> TestZeTaskDiffProject::full_project() const
{
    QSharedPointer<ZeProject> project(new ZeProject);
    project->set_name(QStringLiteral("demo"));
    project->set_version(QStringLiteral("2.0.1"));
    project->set_whatsnew(QStringLiteral("fixes"));
    project->set_datetime(QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7)));
    project->set_passwd(QStringLiteral("secret-key"));
    project->set_limit_arch(ZeMetaType::AT_Amd64);
    project->set_need_os_reboot(false);
    project->set_install_mode(ZeMetaType::IM_UpgradeOnly);
    project->set_script_enabling_controller(QStringLiteral("exit 0"));
    project->set_script_post_installation(QStringLiteral("echo done\necho twice"));
    project->set_backup_default_savepath(QStringLiteral("/backup/"));
    project->set_backup_alternate_savepath(QStringLiteral("/alternate/"));
    project->set_backup_strategy(ZeMetaType::BS_Minimum);
    project->set_backup_extra_filepath({{QStringLiteral("/etc/b"), false}, {QStringLiteral("/etc/a"), true}});
    project->set_backup_extra_packages({QStringLiteral("never-written")});
    project->set_license(QStringLiteral("zh_CN"), QStringLiteral("xu ke"));
    project->set_license(QStringLiteral("en_US"), QStringLiteral("licence\ntext"));
    zemo::ZeOsMatchData rule;
    rule.match = QStringLiteral("12*");
    project->set_os_match({rule});
    for (const QString &spec : {QStringLiteral("tool 9.0"), QStringLiteral("tool 10.0"), QStringLiteral("!lib 1"),
                                QStringLiteral("app 1; Force: yes")}) {
        zemo::ZePackageData package = zefixture::package_record(spec);
        package.arch = ZeMetaType::AT_Any;
        project->update_package(package);
    }
    return project;
}

void TestZeTaskDiffProject::dumpsEverySection()
{
    const QSharedPointer<ZeProject> project = full_project();
    const zemo::ZeDefine *define = zemo::ZeDefine::instance();
    const QString all = define->arch_type_text(ZeMetaType::AT_Any);
    auto package_line = [&](const QString &spec, const QString &flags) {
        const zemo::ZePackageData package = zefixture::package_record(spec);
        return QStringLiteral("%1 %2 %3 %4 %5").arg(package.name, package.version, all, package.md5sum, flags);
    };
    zemo::ZeOsMatchData rule;
    rule.match = QStringLiteral("12*");
    const QString expected = QStringList{
        "====== Basic ======\n"
        "name: demo\nversion: 2.0.1\nwhatsnew: fixes\nuuid: " + zemo::uuid_text(project->uuid()) + "\n"
        "datetime: 2026-12-14 09:05:07\narch: " + define->arch_type_text(ZeMetaType::AT_Amd64) + "\n"
        "need os reboot: false\nneed os backup: true\nrollback support: true\n"
        "allow laptops tobe left unplugged: true\nallow multiple installations: false\n"
        "generate patchinfo content: true\nblock installation on unhealthy environment: true\n"
        "install as many packages as possible: false\nallow user to view report: true\n"
        "install mode: " + define->install_mode_text(ZeMetaType::IM_UpgradeOnly) + "\npasswd: ****",
        "====== Backup Config ======\n"
        "default savepath: /backup/\nalternate savepath: /alternate/\nstrategy: " + define->backup_strategy_text(ZeMetaType::BS_Minimum) + "\n"
        "allow user change backup location: true\ncleanup outdate backups after installation: true\n"
        "enabling alternate backup location: false\nallow user skip backup process: true\nextra filepath: \n"
        " [+] /etc/a\n [-] /etc/b",
        "====== OS Match ======\n -> " + os_match_rule_text(rule),
        "====== Controller ======\n"
        "--- enabling controller ---\nexit 0\n\n--- post-installation controller ---\necho done\necho twice\n",
        "====== License ======\n--- en_US ---\nlicence\ntext\n\n--- zh_CN ---\nxu ke\n",
        // Versions compare as text: 10.0 before 9.0.
        "====== Packages ======\n" + package_line("app 1", "valid(true) force(true)") + "\n"
            + package_line("lib 1", "valid(false) force(false)") + "\n" + package_line("tool 10.0", "valid(true) force(false)")
            + "\n" + package_line("tool 9.0", "valid(true) force(false)")}
                                 .join("\n\n");
    const QStringList actual_lines = ZeTask_DiffProject::project_dump(project).split('\n');
    const QStringList expected_lines = expected.split('\n');
    for (int i = 0; i < qMin(actual_lines.size(), expected_lines.size()); ++i)
        QCOMPARE(actual_lines.at(i), expected_lines.at(i));
    QCOMPARE(ZeTask_DiffProject::project_dump(project), expected);
    QVERIFY(!expected.contains(QStringLiteral("secret-key")));
}

void TestZeTaskDiffProject::emptyProjectKeepsEveryHeader()
{
    QSharedPointer<ZeProject> project(new ZeProject);
    const QString dump = ZeTask_DiffProject::project_dump(project);
    QVERIFY(dump.contains(QStringLiteral("\npasswd: \n\n====== Backup Config ======\n")));
    QVERIFY(dump.endsWith(QStringLiteral("extra filepath: \n\n====== OS Match ======\n\n\n====== Controller ======\n\n\n"
                                         "====== License ======\n\n\n====== Packages ======\n")));
}

void TestZeTaskDiffProject::startsTheComparisonOnBothDumps()
{
    QTemporaryDir tools;
    const QString record = tools.filePath(QStringLiteral("arguments"));
    QVERIFY(!write_fake_tool(tools.path(), QStringLiteral("meld"),
                             QStringLiteral("for a in \"$@\"; do echo \"$a\" >> '%1.part'; done; mv '%1.part' '%1'").arg(record))
                 .isEmpty());
    prepend_to_path(tools.path());

    const QSharedPointer<ZeProject> left = full_project();
    QSharedPointer<ZeProject> right(new ZeProject);
    right->set_name(QStringLiteral("other"));
    ZeTask_DiffProject task(left, right);
    QCOMPARE(run(task), 0);
    QCOMPARE(task.message(), QString());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(record), 30000);

    const QStringList arguments = read_lines(record);
    QCOMPARE(arguments.size(), 3);
    QCOMPARE(arguments.at(0), QStringLiteral("--"));
    QVERIFY(QFileInfo(arguments.at(1)).isAbsolute() && arguments.at(1).startsWith(m_temp));
    QCOMPARE(file_text(arguments.at(1)), ZeTask_DiffProject::project_dump(left));
    QCOMPARE(file_text(arguments.at(2)), ZeTask_DiffProject::project_dump(right));
}

void TestZeTaskDiffProject::finishesWithoutTheComparisonProgram()
{
    QTemporaryDir empty;
    replace_path(empty.path());
    QSharedPointer<ZeProject> project(new ZeProject);
    ZeTask_DiffProject task(project, project);
    QCOMPARE(run(task), 0);
    // Both dumps stay for whoever looks.
    const QStringList dumps = files_in(m_temp);
    QCOMPARE(dumps.size(), 2);
    QCOMPARE(file_text(dumps.at(0)), ZeTask_DiffProject::project_dump(project));
}

void TestZeTaskDiffProject::failures()
{
    QSharedPointer<ZeProject> project(new ZeProject);
    ZeTask_DiffProject missing(project, QSharedPointer<ZeProject>());
    QCOMPARE(run(missing), -1);
    QCOMPARE(missing.message(), QStringLiteral("Damaged data."));

    // A temporary "directory" that is a file takes no temporary files.
    const QString blocked = m_dir.filePath(QStringLiteral("blocked"));
    QFile file(blocked);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    qputenv("TMPDIR", QFile::encodeName(blocked));
    ZeTask_DiffProject unwritable(project, project);
    QCOMPARE(run(unwritable), -2);
    QCOMPARE(unwritable.message(), QStringLiteral("Unknown Error."));
    QCOMPARE(unwritable.suggestion(), QString());
}

QTEST_GUILESS_MAIN(TestZeTaskDiffProject)
#include "tst_zetask_diffproject.moc"
