#include "task/authoring/zexlsxwriter.h"

#include <QProcess>
#include <QtTest>

using zemo::ZeXlsxWriter;

namespace {

// The owner, group and other bits; the "user" bits repeat the owner's for the caller.
QFile::Permissions mode_of(const QString &path)
{
    return QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

}

class TestZeXlsxWriter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void anotherReaderSeesTheStylesAndWidths();
    void failedSaveKeepsTheOldFile();

private:
    QTemporaryDir m_dir;
};

void TestZeXlsxWriter::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestZeXlsxWriter::anotherReaderSeesTheStylesAndWidths()
{
    ZeXlsxWriter writer(QStringLiteral("Group Config"));
    writer.write(1, 1, QStringLiteral("Category Name"), ZeXlsxWriter::HeaderStyle);
    writer.write(2, 1, QStringLiteral("body"), ZeXlsxWriter::BodyStyle);
    writer.write(2, 6, QStringLiteral("1"), ZeXlsxWriter::DefaultStyle);
    writer.set_column_width(1, 6, 30);
    writer.set_column_width(4, 4, 50);
    writer.set_column_width(5, 5, 80);
    const QString path = m_dir.filePath(QStringLiteral("styles.xlsx"));
    QVERIFY(writer.save(path));
    QCOMPARE(mode_of(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);

    // openpyxl, Debian's other xlsx implementation, describes what it finds.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral(R"PY(
import sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1])["Group Config"]
def style(ref):
    c = sheet[ref]
    b = c.border
    return "%s %s bold=%s size=%s h=%s v=%s wrap=%s border=%s,%s,%s,%s colour=%s" % (
        ref, c.data_type, c.font.b, c.font.sz, c.alignment.horizontal, c.alignment.vertical, c.alignment.wrap_text,
        b.left.style, b.right.style, b.top.style, b.bottom.style, b.left.color.rgb if b.left.color else None)
for ref in ("A1", "A2", "F2"):
    print(style(ref))
print(" ".join("%s=%g" % (k, sheet.column_dimensions[k].width) for k in "ABCDEF"))
)PY"), path});
    QVERIFY(python.waitForFinished(120000));
    QCOMPARE(python.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).trimmed().split('\n');
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(0), QStringLiteral("A1 s bold=True size=11.0 h=left v=center wrap=True border=thin,thin,thin,thin colour=FFC0C0C0"));
    QCOMPARE(lines.at(1), QStringLiteral("A2 s bold=False size=11.0 h=left v=center wrap=True border=thin,thin,thin,thin colour=FFC0C0C0"));
    QVERIFY2(lines.at(2).startsWith(QStringLiteral("F2 s bold=False size=11.0 h=None v=None wrap=None border=None")), qPrintable(lines.at(2)));
    // openpyxl reports the stored widths, which add the cell padding to the character counts.
    const QStringList widths = lines.at(3).split(' ');
    QCOMPARE(widths.size(), 6);
    QCOMPARE(widths.at(0).section('=', 1).toDouble(), widths.at(5).section('=', 1).toDouble());
    QVERIFY(widths.at(3).section('=', 1).toDouble() > widths.at(0).section('=', 1).toDouble());
    QVERIFY(widths.at(4).section('=', 1).toDouble() > widths.at(3).section('=', 1).toDouble());
}

void TestZeXlsxWriter::failedSaveKeepsTheOldFile()
{
    ZeXlsxWriter writer(QStringLiteral("Sheet"));
    writer.write(1, 1, QStringLiteral("new"), ZeXlsxWriter::BodyStyle);
    // No folder of that name: nothing can be written, and nothing else is touched.
    QVERIFY(!writer.save(m_dir.filePath(QStringLiteral("absent/template.xlsx"))));

    const QString path = m_dir.filePath(QStringLiteral("old.xlsx"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old content") > 0);
    old.close();
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    // An over-long sheet name makes the library refuse the workbook.
    ZeXlsxWriter refused(QString(40, QLatin1Char('x')));
    refused.write(1, 1, QStringLiteral("new"), ZeXlsxWriter::BodyStyle);
    QVERIFY(!refused.save(path));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old content"));
    old.close();
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("old.xlsx-")), QStringList());

    // A successful save replaces the file and keeps its mode.
    QVERIFY(writer.save(path));
    QCOMPARE(mode_of(path), QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QVERIFY(old.readAll().startsWith("PK"));
}

QTEST_GUILESS_MAIN(TestZeXlsxWriter)
#include "tst_zexlsxwriter.moc"
