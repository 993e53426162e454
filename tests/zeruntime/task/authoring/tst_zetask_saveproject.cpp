#include "deb822/deb822.h"
#include "model/zepatch.h"
#include "support/zeloadtestpatch.h"
#include "support/zepackagefixture.h"
#include "support/zepatchbuilder.h"
#include "task/authoring/zeproject.h"
#include "task/authoring/zetask_saveproject.h"

#include <QtTest>

using zemo::ZeMetaType;
using zemo::ZeProject;
using zemo::ZeTask_SaveProject;
using zemo::ZeTaskLog;

namespace {

const QString terminated = QStringLiteral("The task has been terminated intentionally.");

QByteArray read_file(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the task to its end; stop_at names the log line at which it is asked to stop.
void run_task(ZeTask_SaveProject &task, const QString &stop_at = QString())
{
    if (!stop_at.isEmpty()) {
        QObject::connect(&task, &ZeTask_SaveProject::log_changed, &task, [&task, stop_at](const ZeTaskLog &entry) {
            if (entry.text == stop_at)
                task.quit();
        }, Qt::DirectConnection);
    }
    task.start();
    QVERIFY(task.wait(30000));
}

}

class TestZeTaskSaveProject : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void savedProjectOpensToTheSameRecord();
    void savedProjectTravelsWholeThroughAPatch();
    void refusals_data();
    void refusals();
    void stopLeavesTheSavedFileAsItWas_data();
    void stopLeavesTheSavedFileAsItWas();

private:
    QScopedPointer<QTemporaryDir> m_dir;
    QScopedPointer<ZeProject> m_project;
};

void TestZeTaskSaveProject::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    ZeMetaType::CreateErrorType error;
    m_project.reset(ZeProject::create(m_dir->path(), "p", &error));
    QVERIFY(m_project);
}

void TestZeTaskSaveProject::savedProjectOpensToTheSameRecord()
{
    zemo::ZePackageData hello = zefixture::package_record("hello 1.0; Depends: libc6 (>= 2.36) | musl; Force: yes");
    hello.tags = {ZeMetaType::DFT_Tool};
    m_project->update_package(hello);
    zemo::ZeGroupData group;
    group.name = "tools";
    group.sources = {"hello"};
    m_project->update_group(group);
    zemo::ZeOsMatchData rule;
    rule.match = "12*";
    m_project->set_os_match({rule});
    m_project->set_license("zh_CN", "许可");
    m_project->set_passwd("key");
    m_project->set_backup_extra_filepath({{"/etc/app", true}});

    ZeTask_SaveProject task(m_project.data());
    run_task(task);
    QCOMPARE(task.code(), 0);
    QCOMPARE(task.message(), QString());
    QVERIFY(!m_project->is_modified());

    ZeMetaType::OpenErrorType error;
    QScopedPointer<ZeProject> reopened(ZeProject::open(m_project->project_file(), &error));
    QVERIFY(reopened);
    // Compared as text: a group's icon comes back from its PNG form as an equal picture in
    // another pixel format.
    QCOMPARE(QString(zemo::ZeProjectData::to_json_text(*reopened->project_data())), QString(zemo::ZeProjectData::to_json_text(*m_project->project_data())));
    QCOMPARE(reopened->packages().first().tags, hello.tags);
    QCOMPARE(reopened->license("zh_CN"), QString("许可"));

    QStringList lines;
    for (const ZeTaskLog &entry : task.logs())
        lines << entry.text;
    QVERIFY(lines.contains("Project save path is: " + m_project->project_file()));
    QVERIFY(!lines.join('\n').contains("\"passwd\""));
}

void TestZeTaskSaveProject::savedProjectTravelsWholeThroughAPatch()
{
    const QString deb = ZePatchBuilder::make_deb(m_dir->filePath("debs"), "hello", "1.0-1", "all", {"Source: hello-src"});
    QVERIFY(!deb.isEmpty());
    zemo::ZePackageData hello;
    QVERIFY(zemo::Deb822::parse_deb_file(deb, &hello));
    hello.force_installation = true;
    m_project->update_package(hello);
    zemo::ZeGroupData group;
    group.name = "base";
    group.sources = {"hello-src"};
    m_project->update_group(group);
    m_project->set_name("Round trip");
    m_project->set_passwd("patch-key");
    m_project->set_limit_arch(ZeMetaType::AT_Amd64);
    m_project->set_script_post_installation("exit 0");
    m_project->set_license("en_US", "Licence text");

    ZeTask_SaveProject task(m_project.data());
    run_task(task);
    QCOMPARE(task.code(), 0);
    const QByteArray saved = read_file(m_project->project_file());

    // The authoring program builds the patch from the project as it reads it from the file.
    ZeMetaType::OpenErrorType error;
    QScopedPointer<ZeProject> reopened(ZeProject::open(m_project->project_file(), &error));
    QVERIFY(reopened);
    ZePatchBuilder builder;
    QVERIFY(builder.add_package(deb));
    builder.project() = *reopened->project_data();
    const QString root = m_dir->filePath("patch");
    QVERIFY(builder.build(root));

    const QSharedPointer<zemo::ZePatch> patch = load_test_patch(root, "patch-key");
    QVERIFY(patch && patch->unlocked());
    QCOMPARE(QString(zemo::ZeProjectData::to_json_text(patch->data().full_part)), QString(saved));
    QCOMPARE(patch->data().full_part.map_md5sum_package.value(hello.md5sum).force_installation, true);
}

void TestZeTaskSaveProject::refusals_data()
{
    QTest::addColumn<QString>("case_name");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");

    QTest::newRow("no project") << "null" << -1 << "Project data is null.";
    QTest::newRow("no project file") << "unsaved" << -2 << "Save path is empty.";
    QTest::newRow("directory gone") << "gone" << -3 << "Failed to open project file for writing.";
}

void TestZeTaskSaveProject::refusals()
{
    QFETCH(QString, case_name);
    QFETCH(int, code);
    QFETCH(QString, message);
    ZeProject unsaved;
    ZeProject *project = m_project.data();
    if (case_name == "null")
        project = nullptr;
    else if (case_name == "unsaved")
        project = &unsaved;
    else
        QVERIFY(QDir(m_dir->filePath("p")).removeRecursively());
    if (project)
        project->set_name("changed");

    ZeTask_SaveProject task(project);
    run_task(task);
    QCOMPARE(task.code(), code);
    QCOMPARE(task.message(), message);
    if (project)
        QVERIFY(project->is_modified());
}

void TestZeTaskSaveProject::stopLeavesTheSavedFileAsItWas_data()
{
    QTest::addColumn<QString>("stop_at");
    QTest::newRow("right after the start") << "Initialize task...";
    QTest::newRow("after opening") << "Opening project file for writing...";
    QTest::newRow("while writing") << "Writing project data to file...";
}

void TestZeTaskSaveProject::stopLeavesTheSavedFileAsItWas()
{
    QFETCH(QString, stop_at);
    const QByteArray saved = read_file(m_project->project_file());
    QVERIFY(!saved.isEmpty());
    m_project->set_name("unsaved change");

    ZeTask_SaveProject task(m_project.data());
    run_task(task, stop_at);
    QCOMPARE(task.code(), -254);
    QCOMPARE(task.message(), terminated);
    QCOMPARE(read_file(m_project->project_file()), saved);
    QVERIFY(m_project->is_modified());
    QStringList entries = QDir(m_dir->filePath("p")).entryList(QDir::Files | QDir::Hidden);
    entries.removeAll("p.zeproj.profile");
    QCOMPARE(entries, QStringList({"p.zeproj"}));
}

QTEST_MAIN(TestZeTaskSaveProject)
#include "tst_zetask_saveproject.moc"
