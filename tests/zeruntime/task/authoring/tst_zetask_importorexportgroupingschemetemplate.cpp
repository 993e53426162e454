#include "support/zepackagefixture.h"
#include "support/zexlsxfixture.h"
#include "task/authoring/zeproject.h"
#include "task/authoring/zetask_importorexportgroupingschemetemplate.h"
#include "task/authoring/zexlsxreader.h"

#include <QtTest>

using zemo::ZeProject;
using Task = zemo::ZeTask_ImportOrExportGroupingSchemeTemplate;

namespace {

zemo::ZeGroupData group(const QString &name, const QString &category, const QStringList &sources,
                        const QString &description = QString(), bool selected = false)
{
    zemo::ZeGroupData data;
    data.name = name;
    data.category = category;
    data.sources = QSet<QString>(sources.cbegin(), sources.cend());
    data.description = description;
    data.default_selected = selected;
    return data;
}

// "name [category] sources... 'description' selected" per group of the project, by name.
QStringList group_lines(const ZeProject &project)
{
    QStringList lines;
    for (const zemo::ZeGroupData &data : project.groups_in_category(QString())) {
        QStringList sources = data.sources.values();
        sources.sort();
        lines << QStringLiteral("%1 [%2] %3 '%4' %5")
                     .arg(data.name, data.category, sources.join(' '), data.description)
                     .arg(data.default_selected ? 1 : 0);
    }
    return lines;
}

QStringList row_texts(const zemo::ZeXlsxReader &reader)
{
    QStringList rows;
    for (int row = 1; row <= reader.last_row(); ++row) {
        QStringList cells;
        for (int column = 1; column <= 6; ++column)
            cells << reader.cell(row, column);
        rows << cells.join('|');
    }
    return rows;
}

int run(Task &task)
{
    task.start();
    return task.wait(60000) ? task.code() : -9999;
}

const QString header = QStringLiteral("Category Name|Group Name|Source Package|Binary Package|Description|Default Select");

}

class TestZeTaskGroupingSchemeTemplate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void exportWritesGroupsThenLooseSources();
    void exportedTemplateImportsBack();
    void importTakesTheRowsThatNameAGroup_data();
    void importTakesTheRowsThatNameAGroup();
    void failures_data();
    void failures();
    void interruptionChangesNothing();

private:
    QTemporaryDir m_dir;
    QSharedPointer<ZeProject> m_project;
};

void TestZeTaskGroupingSchemeTemplate::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestZeTaskGroupingSchemeTemplate::exportWritesGroupsThenLooseSources()
{
    QSharedPointer<ZeProject> project =
        zefixture::project_with({"libsuite 2; Source: suite", "suite-bin 2; Source: suite", "tool 1", "loose 3", "alone 1"});
    project->update_group(group("Zeta", "Extras", {"tool"}, "the tool", false));
    project->update_group(group("Base", "Core", {"suite"}, "the suite", true));
    project->update_group(group("Empty", "Core", {}));
    const QString path = m_dir.filePath(QStringLiteral("export.xlsx"));
    Task task(project, path, Task::Export);
    QCOMPARE(run(task), 0);
    QCOMPARE(task.message(), QString());

    zemo::ZeXlsxReader reader;
    QVERIFY(reader.load(path));
    QCOMPARE(reader.sheet_names(), QStringList{QStringLiteral("Group Config")});
    QVERIFY(reader.select_sheet(QStringLiteral("Group Config")));
    QCOMPARE(row_texts(reader), (QStringList{header, "Core|Base|suite|libsuite(2)\rsuite-bin(2)|the suite|1",
                                             "Extras|Zeta|tool|tool(1)|the tool|0", "||alone|alone(1)||1",
                                             "||loose|loose(3)||1"}));
}

void TestZeTaskGroupingSchemeTemplate::exportedTemplateImportsBack()
{
    QSharedPointer<ZeProject> project = zefixture::project_with({"a 1", "b 1", "c 1", "d 1"});
    project->update_group(group("One", "Cat", {"a", "b"}, "first", true));
    project->update_group(group("Two", "Other", {"c"}, "line 1\nline 2", false));
    const QStringList before = group_lines(*project);
    const QString path = m_dir.filePath(QStringLiteral("round.xlsx"));
    Task exporter(project, path, Task::Export);
    QCOMPARE(run(exporter), 0);

    project->clear_groups();
    Task importer(project, path, Task::Import);
    QCOMPARE(run(importer), 0);
    QCOMPARE(group_lines(*project), before);
}

void TestZeTaskGroupingSchemeTemplate::importTakesTheRowsThatNameAGroup_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("groups");

    QTest::newRow("a source goes to its first row")
        << QStringList{header, "Cat|One|a||first|1", "Cat|Two|a||second|1", "Cat|Two|b||second|0"}
        << QStringList{"One [Cat] a 'first' 1", "Two [Cat] b 'second' 0"};
    QTest::newRow("rows without a group or with a foreign source are left out")
        << QStringList{header, "|One|a|||1", "Cat||b|||1", "Cat|One|nowhere|x(1)||1", "Cat|One|c|||"}
        << QStringList{"One [Cat] c '' 0"};
    QTest::newRow("a later row of a group decides its texts and flag")
        << QStringList{header, "Old|One|a|edited freely|first|1", "New|One|b||last|no"}
        << QStringList{"One [New] a b 'last' 0"};
    QTest::newRow("only the header clears every group") << QStringList{header} << QStringList();
    // Counting the used range's rows from its first, an empty first row lost the last one.
    QTest::newRow("an empty first row loses no row")
        << QStringList{"", "", header, "Cat|One|a|||1", "Cat|One|b|||0"} << QStringList{"One [Cat] a b '' 0"};
}

void TestZeTaskGroupingSchemeTemplate::importTakesTheRowsThatNameAGroup()
{
    QFETCH(QStringList, rows);
    QFETCH(QStringList, groups);
    QSharedPointer<ZeProject> project = zefixture::project_with({"a 1", "b 1", "c 1"});
    zemo::ZeGroupData before = group("One", "Was", {"c"}, "kept?", true);
    before.icon = QStringLiteral("icon");
    project->update_group(before);
    project->update_group(group("Gone", "Was", {"b"}));
    const QString path = m_dir.filePath(QStringLiteral("import-%1.xlsx").arg(QTest::currentDataTag()).replace(' ', '-'));
    QVERIFY(zefixture::write_xlsx(path, QStringLiteral("Group Config"), rows));
    Task task(project, path, Task::Import);
    QCOMPARE(run(task), 0);
    QCOMPARE(group_lines(*project), groups);
    // A group is made anew from its rows: nothing of the former one of that name is kept.
    QVERIFY(!project->group(QStringLiteral("One")).icon.isValid());
}

void TestZeTaskGroupingSchemeTemplate::failures_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("suggestion");

    const QString text = m_dir.filePath(QStringLiteral("text.xlsx"));
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("a,b\n") > 0);
    file.close();
    const QString other_sheet = m_dir.filePath(QStringLiteral("other-sheet.xlsx"));
    QVERIFY(zefixture::write_xlsx(other_sheet, QStringLiteral("Package Config"), {header}));
    const QString wide = m_dir.filePath(QStringLiteral("wide.xlsx"));
    QVERIFY(zefixture::write_xlsx(wide, QStringLiteral("Group Config"), {header + "|Extra"}));
    const QString narrow = m_dir.filePath(QStringLiteral("narrow.xlsx"));
    QVERIFY(zefixture::write_xlsx(narrow, QStringLiteral("Group Config"), {"Category Name|Group Name|Source Package"}));

    // Templates found by fuzzing the reader: a part that unpacks to gigabytes, a used range
    // reaching row 2147483647, and a row numbered after that one.
    const QString bomb = m_dir.filePath(QStringLiteral("bomb.xlsx"));
    QVERIFY(zefixture::craft_xlsx(bomb, QStringLiteral("Group Config"), QString(), qint64(256) << 20));
    const QString cell = QStringLiteral("<c r=\"%1\" t=\"inlineStr\"><is><t>x</t></is></c>");
    const QString far = m_dir.filePath(QStringLiteral("far.xlsx"));
    QVERIFY(zefixture::craft_xlsx(far, QStringLiteral("Group Config"),
                                  "<row r=\"1\">" + cell.arg("A1") + cell.arg("F1") + "</row><row r=\"2147483647\">"
                                      + cell.arg("A2147483647") + "</row>"));
    const QString overflow = m_dir.filePath(QStringLiteral("overflow.xlsx"));
    QVERIFY(zefixture::craft_xlsx(overflow, QStringLiteral("Group Config"),
                                  "<row r=\"2147483647\"><c t=\"inlineStr\"><is><t>x</t></is></c></row>"
                                  "<row><c t=\"inlineStr\"><is><t>y</t></is></c></row>"));
    const QString remake = QStringLiteral("The file is damaged or is no template. Export a new template and fill it in.");
    const QString beyond = QStringLiteral("Worksheet 'Group Config' places cells beyond the last row or column a worksheet has.");

    const QString shape = QStringLiteral("The worksheet does not match the required template format.");
    const QString shape_hint = QStringLiteral("Please verify that the template file is valid.");
    QTest::newRow("not a workbook") << int(Task::Import) << text
                                    << QStringLiteral("Failed to load file '%1'. Make sure it is a valid Excel file.").arg(text)
                                    << "Check if the file exists and is not corrupted. Try opening and re-saving it with Excel.";
    QTest::newRow("no such sheet") << int(Task::Import) << other_sheet << "Worksheet 'Group Config' not found."
                                   << "Verify that you are using the correct template. Add a worksheet named 'Group Config' if "
                                      "it is missing.";
    QTest::newRow("part unpacking to 256 MB") << int(Task::Import) << bomb
                                              << QStringLiteral("The file '%1' unpacks to more than 32 MB, far more than a "
                                                                "template holds.").arg(bomb)
                                              << remake;
    QTest::newRow("cell in row 2147483647") << int(Task::Import) << far << beyond << remake;
    QTest::newRow("row after row 2147483647") << int(Task::Import) << overflow << beyond << remake;
    QTest::newRow("seven columns") << int(Task::Import) << wide << shape << shape_hint;
    QTest::newRow("three columns") << int(Task::Import) << narrow << shape << shape_hint;
    QTest::newRow("unwritable place") << int(Task::Export) << m_dir.filePath(QStringLiteral("absent/export.xlsx"))
                                      << "File save failed" << "Check if the save location is writable";
    QTest::newRow("unknown mode") << 7 << m_dir.filePath(QStringLiteral("never.xlsx")) << QString() << QString();
}

void TestZeTaskGroupingSchemeTemplate::failures()
{
    QFETCH(int, mode);
    QFETCH(QString, path);
    QFETCH(QString, message);
    QFETCH(QString, suggestion);
    QSharedPointer<ZeProject> project = zefixture::project_with({"a 1"});
    project->update_group(group("One", "Cat", {"a"}));
    Task task(project, path, Task::Mode(mode));
    QCOMPARE(run(task), -1);
    QCOMPARE(task.message(), message);
    QCOMPARE(task.suggestion(), suggestion);
    QCOMPARE(group_lines(*project), QStringList{"One [Cat] a '' 0"});
    QVERIFY(mode == Task::Import || !QFileInfo::exists(path));
}

void TestZeTaskGroupingSchemeTemplate::interruptionChangesNothing()
{
    QSharedPointer<ZeProject> project = zefixture::project_with({"a 1"});
    project->update_group(group("One", "Cat", {"a"}));
    const QString template_path = m_dir.filePath(QStringLiteral("interrupted-import.xlsx"));
    QVERIFY(zefixture::write_xlsx(template_path, QStringLiteral("Group Config"), {header, "New|Two|a|||1"}));
    const QString export_path = m_dir.filePath(QStringLiteral("interrupted-export.xlsx"));
    for (const auto &[mode, path] : {qMakePair(Task::Import, template_path), qMakePair(Task::Export, export_path)}) {
        Task task(project, path, mode);
        connect(&task, &zemo::ZeTask::started, &task, [&task] { task.quit(); }, Qt::DirectConnection);
        QCOMPARE(run(task), -254);
        QCOMPARE(task.message(), QStringLiteral("The task has been terminated intentionally."));
    }
    QCOMPARE(group_lines(*project), QStringList{"One [Cat] a '' 0"});
    QVERIFY(!QFileInfo::exists(export_path));
}

QTEST_GUILESS_MAIN(TestZeTaskGroupingSchemeTemplate)
#include "tst_zetask_importorexportgroupingschemetemplate.moc"
