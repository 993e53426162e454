#include "support/zexlsxfixture.h"
#include "task/authoring/zexlsxreader.h"
#include "task/authoring/zexlsxwriter.h"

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

QString inline_cell(const QString &reference, const QString &text)
{
    const QString place = reference.isEmpty() ? QString() : QStringLiteral(" r=\"%1\"").arg(reference);
    return QStringLiteral("<c%1 t=\"inlineStr\"><is><t>%2</t></is></c>").arg(place, text);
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
    void escapeLikeTextsComeBackUnchanged();
    void refusesAWorkbookThatUnpacksTooFar();
    void refusesCellsBeyondTheSheet_data();
    void refusesCellsBeyondTheSheet();
    void readsTheLastRowAndColumn();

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

void TestZeXlsxReader::escapeLikeTextsComeBackUnchanged()
{
    // Texts that look like escapes, alone, side by side, sharing an underscore, or escaped;
    // characters XML cannot carry, alone or right after a text that looks like an escape.
    const QStringList texts{"_x0041_x0042_", "_x0041__x0042_", "_x0041_x0042_x0043_", "__x0041_", "_x005F_",
                            "_x005F_x0041_", "x0041_", "_x004_", "_x00zz_", "a\rb_x000D_", "_x0041\r", "_x0041\x01z",
                            "_x0041z", QString::fromUtf16(u"nul\0inside", 10), "\x1b[0m\x7f", "tab\tand\nline\r\n",
                            QString(QChar(0xFFFE)) + QChar(0xFFFF), QString(QChar(0xD800)) + "lone" + QChar(0xDC00),
                            QString::fromUtf16(u"\U0001F600 pair"), "  blanks around  "};
    ZeXlsxWriter writer(QStringLiteral("Sheet"));
    for (int row = 1; row <= texts.size(); ++row)
        writer.write(row, 1, texts.at(row - 1), ZeXlsxWriter::BodyStyle);
    const QString path = m_dir.filePath(QStringLiteral("escapes.xlsx"));
    QVERIFY(writer.save(path));

    ZeXlsxReader reader;
    QVERIFY(reader.load(path) && reader.select_sheet(QStringLiteral("Sheet")));
    QStringList read;
    for (int row = 1; row <= texts.size(); ++row)
        read << reader.cell(row, 1);
    QCOMPARE(read, texts);
}

// A zip of two megabytes may hold a part of gigabytes: it is refused once it passes what a
// template could hold, without being unpacked whole.
void TestZeXlsxReader::refusesAWorkbookThatUnpacksTooFar()
{
    const QString path = m_dir.filePath(QStringLiteral("bomb.xlsx"));
    QVERIFY(zefixture::craft_xlsx(path, QStringLiteral("Sheet"), inline_cell("A1", "a"), qint64(256) << 20));
    QVERIFY(QFileInfo(path).size() < 2 << 20);
    ZeXlsxReader reader;
    QString error, suggestion;
    QVERIFY(!reader.open_template(path, QStringLiteral("Sheet"), 1, error, suggestion));
    QCOMPARE(error, QStringLiteral("The file '%1' unpacks to more than 32 MB, far more than a template holds.").arg(path));
    QCOMPARE(suggestion, QStringLiteral("The file is damaged or is no template. Export a new template and fill it in."));
    QCOMPARE(reader.sheet_names(), QStringList());

    // Just below the bound the same workbook is read.
    QVERIFY(zefixture::craft_xlsx(path, QStringLiteral("Sheet"), inline_cell("A1", "a"), qint64(31) << 20));
    QVERIFY2(reader.open_template(path, QStringLiteral("Sheet"), 1, error, suggestion), qPrintable(error));
    QCOMPARE(reader.cell(1, 1), QStringLiteral("a"));
}

void TestZeXlsxReader::refusesCellsBeyondTheSheet_data()
{
    QTest::addColumn<QString>("data");

    const QString row_a1_f1 = "<row r=\"1\">" + inline_cell("A1", "a") + inline_cell("F1", "f") + "</row>";
    // The used range would reach row 2147483647 and its rows be walked one by one.
    QTest::newRow("cell in the last row an int holds")
        << row_a1_f1 + "<row r=\"2147483647\">" + inline_cell("A2147483647", "z") + "</row>";
    // The row after it would overflow the count.
    QTest::newRow("row after the last row an int holds")
        << "<row r=\"2147483647\">" + inline_cell("", "a") + "</row><row>" + inline_cell("", "b") + "</row>";
    QTest::newRow("row after the last row of a sheet")
        << "<row r=\"1048576\">" + inline_cell("", "a") + "</row><row>" + inline_cell("", "b") + "</row>";
    QTest::newRow("reference beyond any int") << "<row>" + inline_cell("A99999999999", "a") + "</row>";
    QTest::newRow("column after XFD") << "<row r=\"1\">" + inline_cell("XFE1", "a") + "</row>";
}

void TestZeXlsxReader::refusesCellsBeyondTheSheet()
{
    QFETCH(QString, data);
    const QString path = m_dir.filePath(QStringLiteral("beyond.xlsx"));
    QVERIFY(zefixture::craft_xlsx(path, QStringLiteral("Group Config"), data));
    ZeXlsxReader reader;
    QVERIFY(reader.load(path));
    QVERIFY(!reader.select_sheet(QStringLiteral("Group Config")));
    QString error, suggestion;
    QVERIFY(!reader.open_template(path, QStringLiteral("Group Config"), 6, error, suggestion));
    QCOMPARE(error, QStringLiteral("Worksheet 'Group Config' places cells beyond the last row or column a worksheet has."));
    QCOMPARE(suggestion, QStringLiteral("The file is damaged or is no template. Export a new template and fill it in."));
}

void TestZeXlsxReader::readsTheLastRowAndColumn()
{
    const QString path = m_dir.filePath(QStringLiteral("corner.xlsx"));
    QVERIFY(zefixture::craft_xlsx(path, QStringLiteral("Sheet"),
                                  "<row r=\"1\">" + inline_cell("A1", "a") + "</row><row r=\"1048576\">"
                                      + inline_cell("XFD1048576", "z") + "</row>"));
    ZeXlsxReader reader;
    QVERIFY(reader.load(path) && reader.select_sheet(QStringLiteral("Sheet")));
    QCOMPARE(reader.last_row(), 1048576);
    QCOMPARE(reader.last_column(), 16384);
    QCOMPARE(reader.cell(1048576, 16384), QStringLiteral("z"));
    // Only the rows that hold a value are walked.
    QCOMPARE(reader.rows_from(1), (QList<int>{1, 1048576}));
    QCOMPARE(reader.rows_from(2), QList<int>{1048576});
}

QTEST_GUILESS_MAIN(TestZeXlsxReader)
#include "tst_zexlsxreader.moc"
