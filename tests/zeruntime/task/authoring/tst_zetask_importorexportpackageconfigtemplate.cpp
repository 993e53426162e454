#include "support/zepackagefixture.h"
#include "support/zexlsxfixture.h"
#include "task/authoring/zeproject.h"
#include "task/authoring/zetask_importorexportpackageconfigtemplate.h"
#include "task/authoring/zexlsxreader.h"

#include <QSignalSpy>
#include <QtTest>

using zemo::ZeProject;
using Task = zemo::ZeTask_ImportOrExportPackageConfigTemplate;

namespace {

QString md5(const QString &spec)
{
    return zefixture::package_record(spec).md5sum;
}

// The names of the forced packages, sorted.
QStringList forced(const ZeProject &project)
{
    QStringList names;
    for (const zemo::ZePackageData &package : project.packages(false, true))
        names << package.name;
    return names;
}

int run(Task &task)
{
    task.start();
    return task.wait(60000) ? task.code() : -9999;
}

const QString header = QStringLiteral("Source|Package|Version|Md5sum|Force Installation");

}

class TestZeTaskPackageConfigTemplate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void exportListsEveryPackageBySource();
    void importSetsTheFlagsOfListedPackages_data();
    void importSetsTheFlagsOfListedPackages();
    void failures_data();
    void failures();

private:
    QTemporaryDir m_dir;
};

void TestZeTaskPackageConfigTemplate::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestZeTaskPackageConfigTemplate::exportListsEveryPackageBySource()
{
    QSharedPointer<ZeProject> project = zefixture::project_with({"zlib 1; Source: b-src", "alib 2; Source: b-src; Force: yes", "tool 1; Source: a-src"});
    const QString path = m_dir.filePath(QStringLiteral("export.xlsx"));
    Task task(project, path, Task::Export);
    QCOMPARE(run(task), 0);

    zemo::ZeXlsxReader reader;
    QVERIFY(reader.load(path));
    QVERIFY(reader.select_sheet(QStringLiteral("Package Config")));
    QStringList rows;
    for (int row = 1; row <= reader.last_row(); ++row) {
        QStringList cells;
        for (int column = 1; column <= 5; ++column)
            cells << reader.cell(row, column);
        rows << cells.join('|');
    }
    QCOMPARE(rows, (QStringList{header, "a-src|tool|1|" + md5("tool 1") + "|0", "b-src|alib|2|" + md5("alib 2") + "|1",
                                "b-src|zlib|1|" + md5("zlib 1") + "|0"}));

    // The exported template, read back unchanged, changes nothing.
    QSignalSpy changes(project.data(), &ZeProject::package_changed);
    Task importer(project, path, Task::Import);
    QCOMPARE(run(importer), 0);
    QCOMPARE(changes.count(), 0);

    const QString empty = m_dir.filePath(QStringLiteral("empty.xlsx"));
    Task nothing(zefixture::project_with({}), empty, Task::Export);
    QCOMPARE(run(nothing), 0);
    QVERIFY(reader.load(empty) && reader.select_sheet(QStringLiteral("Package Config")));
    QCOMPARE(reader.last_row(), 1);
}

void TestZeTaskPackageConfigTemplate::importSetsTheFlagsOfListedPackages_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("forced");
    QTest::addColumn<int>("changes");

    const QString a = md5("a 1");
    const QString b = md5("b 1");
    QTest::newRow("flags set and cleared") << QStringList{header, "a|a|1|" + a + "|1", "b|b|1|" + b + "|0"}
                                           << QStringList{"a", "c"} << 2;
    QTest::newRow("the same flag changes nothing") << QStringList{header, "c|c|1|" + md5("c 1") + "|1", "b|b|1|" + b + "|1"}
                                                   << QStringList{"b", "c"} << 0;
    // Source, name and version must be there, but only the checksum finds the package.
    QTest::newRow("rows with an empty cell or a foreign checksum are left out")
        << QStringList{header, "|a|1|" + a + "|1", "a|a|1|" + a + "|", "x|y|9|" + md5("x 9") + "|1", "other|name|9|" + a + "|1"}
        << QStringList{"a", "b", "c"} << 1;
    QTest::newRow("the last row of a checksum decides") << QStringList{header, "a|a|1|" + a + "|1", "a|a|1|" + a + "|0"}
                                                        << QStringList{"b", "c"} << 2;
    QTest::newRow("text that is no number clears") << QStringList{header, "b|b|1|" + b + "|yes"} << QStringList{"c"} << 1;
    QTest::newRow("an empty first row loses no row")
        << QStringList{"", header, "a|a|1|" + a + "|1", "b|b|1|" + b + "|0"} << QStringList{"a", "c"} << 2;
}

void TestZeTaskPackageConfigTemplate::importSetsTheFlagsOfListedPackages()
{
    QFETCH(QStringList, rows);
    QFETCH(QStringList, forced);
    QFETCH(int, changes);
    QSharedPointer<ZeProject> project = zefixture::project_with({"a 1", "b 1; Force: yes", "c 1; Force: yes"});
    const QString path = m_dir.filePath(QStringLiteral("import-%1.xlsx").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-')));
    QVERIFY(zefixture::write_xlsx(path, QStringLiteral("Package Config"), rows));
    QSignalSpy spy(project.data(), &ZeProject::package_changed);
    Task task(project, path, Task::Import);
    QCOMPARE(run(task), 0);
    QCOMPARE(::forced(*project), forced);
    QCOMPARE(spy.count(), changes);
}

void TestZeTaskPackageConfigTemplate::failures_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("suggestion");

    const QString other_sheet = m_dir.filePath(QStringLiteral("other-sheet.xlsx"));
    QVERIFY(zefixture::write_xlsx(other_sheet, QStringLiteral("Group Config"), {header}));
    const QString wide = m_dir.filePath(QStringLiteral("six.xlsx"));
    QVERIFY(zefixture::write_xlsx(wide, QStringLiteral("Package Config"), {header + "|More"}));
    const QString absent = m_dir.filePath(QStringLiteral("absent.xlsx"));

    QTest::newRow("missing file") << int(Task::Import) << absent
                                  << QStringLiteral("Failed to load file '%1'. Make sure it is a valid Excel file.").arg(absent)
                                  << "Check if the file exists and is not corrupted. Try opening and re-saving it with Excel.";
    QTest::newRow("no such sheet") << int(Task::Import) << other_sheet << "Worksheet 'Package Config' not found."
                                   << "Verify that you are using the correct template. Add a worksheet named 'Package Config' "
                                      "if it is missing.";
    QTest::newRow("six columns") << int(Task::Import) << wide << "The worksheet does not match the required template format."
                                 << "Please verify that the template file is valid.";
    QTest::newRow("unwritable place") << int(Task::Export) << m_dir.filePath(QStringLiteral("absent/export.xlsx"))
                                      << "File save failed" << "Check if the save location is writable";
}

void TestZeTaskPackageConfigTemplate::failures()
{
    QFETCH(int, mode);
    QFETCH(QString, path);
    QFETCH(QString, message);
    QFETCH(QString, suggestion);
    Task task(zefixture::project_with({"a 1"}), path, Task::Mode(mode));
    QCOMPARE(run(task), -1);
    QCOMPARE(task.message(), message);
    QCOMPARE(task.suggestion(), suggestion);
}

QTEST_GUILESS_MAIN(TestZeTaskPackageConfigTemplate)
#include "tst_zetask_importorexportpackageconfigtemplate.moc"
