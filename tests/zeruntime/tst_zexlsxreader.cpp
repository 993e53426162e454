#include "zexlsxreader.h"
#include "zexlsxwriter.h"

#include <QProcess>
#include <QtTest>

using zemo::ZeXlsxReader;
using zemo::ZeXlsxWriter;

namespace {

// Runs a Python script with openpyxl, Debian's other xlsx implementation, on the path.
bool run_openpyxl(const QString &script, const QString &path)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
    if (!python.waitForFinished(120000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        qWarning().noquote() << python.readAllStandardError();
        return false;
    }
    return true;
}

// The used range and every cell of the selected sheet, one "A1=text" per cell with a value.
QStringList sheet_lines(const ZeXlsxReader &reader)
{
    QStringList lines{QStringLiteral("range %1:%2 %3:%4")
                          .arg(reader.first_row())
                          .arg(reader.last_row())
                          .arg(reader.first_column())
                          .arg(reader.last_column())};
    for (int row = reader.first_row(); row <= reader.last_row(); ++row) {
        for (int column = reader.first_column(); column <= reader.last_column(); ++column) {
            if (!reader.cell(row, column).isEmpty())
                lines << QStringLiteral("%1%2=%3").arg(QChar('A' + column - 1)).arg(row).arg(reader.cell(row, column));
        }
    }
    return lines;
}

}

class TestZeXlsxReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readsWhatTheWriterWrote();
    void readsAnotherWritersWorkbook();
    void refusesWhatIsNoWorkbook_data();
    void refusesWhatIsNoWorkbook();

private:
    QTemporaryDir m_dir;
};

void TestZeXlsxReader::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestZeXlsxReader::readsWhatTheWriterWrote()
{
    ZeXlsxWriter writer(QStringLiteral("Gruppen \u00fcbersicht"));
    writer.write(1, 1, QStringLiteral("Header"), ZeXlsxWriter::HeaderStyle);
    writer.write(2, 2, QStringLiteral("a(1)\rb(2)"), ZeXlsxWriter::BodyStyle);
    writer.write(3, 3, QStringLiteral("<&> _x0041_ \u4e2d\u6587"), ZeXlsxWriter::DefaultStyle);
    writer.write(4, 2, QString(), ZeXlsxWriter::BodyStyle);
    const QString path = m_dir.filePath(QStringLiteral("round.xlsx"));
    QVERIFY(writer.save(path));

    ZeXlsxReader reader;
    QVERIFY(reader.load(path));
    QCOMPARE(reader.sheet_names(), QStringList{QStringLiteral("Gruppen \u00fcbersicht")});
    QVERIFY(!reader.select_sheet(QStringLiteral("Other")));
    QVERIFY(reader.select_sheet(QStringLiteral("Gruppen \u00fcbersicht")));
    // The carriage return and a text that looks like an escape survive the trip.
    QCOMPARE(sheet_lines(reader), (QStringList{"range 1:3 1:3", "A1=Header", "B2=a(1)\rb(2)",
                                               QStringLiteral("C3=<&> _x0041_ \u4e2d\u6587")}));
}

void TestZeXlsxReader::readsAnotherWritersWorkbook()
{
    // Inline strings, rich text runs, numbers, booleans, a formula, and a second sheet first.
    const QString path = m_dir.filePath(QStringLiteral("other.xlsx"));
    QVERIFY(run_openpyxl(QStringLiteral(R"PY(
import sys, openpyxl
book = openpyxl.Workbook()
first = book.active
first.title = "Notes"
first["A1"] = "not this one"
sheet = book.create_sheet("Package Config")
sheet["B2"] = "text"
sheet["C2"] = 1
sheet["D2"] = 2.5
sheet["E2"] = True
sheet["B3"] = "=1+1"
sheet["F4"] = "line one\nline two"
sheet["C5"] = ""
book.save(sys.argv[1])
)PY"),
                         path));
    ZeXlsxReader reader;
    QVERIFY(reader.load(path));
    QCOMPARE(reader.sheet_names(), (QStringList{"Notes", "Package Config"}));
    QVERIFY(reader.select_sheet(QStringLiteral("Package Config")));
    // A formula without a computed value and an empty text hold no value.
    QCOMPARE(sheet_lines(reader),
             (QStringList{"range 2:4 2:6", "B2=text", "C2=1", "D2=2.5", "E2=1", "F4=line one\nline two"}));
}

void TestZeXlsxReader::refusesWhatIsNoWorkbook_data()
{
    QTest::addColumn<QString>("path");

    const QString text = m_dir.filePath(QStringLiteral("text.xlsx"));
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("Source,Package\n") > 0);
    file.close();
    const QString zip = m_dir.filePath(QStringLiteral("plain.xlsx"));
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QStringLiteral("import sys, zipfile; zipfile.ZipFile(sys.argv[1], 'w').writestr('a.xml', '<a/>')"), zip});
    QVERIFY(python.waitForFinished(60000) && python.exitCode() == 0);

    QTest::newRow("missing") << m_dir.filePath(QStringLiteral("absent.xlsx"));
    QTest::newRow("plain text") << text;
    QTest::newRow("zip without a workbook") << zip;
    QTest::newRow("directory") << m_dir.path();
}

void TestZeXlsxReader::refusesWhatIsNoWorkbook()
{
    QFETCH(QString, path);
    ZeXlsxReader reader;
    QVERIFY(!reader.load(path));
    QCOMPARE(reader.sheet_names(), QStringList());
}

QTEST_GUILESS_MAIN(TestZeXlsxReader)
#include "tst_zexlsxreader.moc"
