#include "zexlsxfixture.h"

#include <QDebug>
#include <QProcess>

namespace zefixture {

namespace {

bool run_python(const QString &script, const QStringList &arguments)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + arguments);
    if (!python.waitForFinished(120000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        qWarning().noquote() << python.readAllStandardError();
        return false;
    }
    return true;
}

}

bool write_xlsx(const QString &path, const QString &sheet, const QStringList &rows)
{
    return run_python(QStringLiteral(R"PY(
import sys, openpyxl
book = openpyxl.Workbook()
book.active.title = sys.argv[2]
for line in sys.argv[3:]:
    book.active.append([cell if cell != "" else None for cell in line.split("|")])
book.save(sys.argv[1])
)PY"),
                      QStringList{path, sheet} + rows);
}

bool craft_xlsx(const QString &path, const QString &sheet, const QString &sheet_data, qint64 shared_bytes)
{
    // The blanks are written a mebibyte at a time: the part never exists whole in memory.
    static const char script[] = R"PY(
import sys, zipfile
path, sheet, data, shared = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
package = "http://schemas.openxmlformats.org/package/2006/relationships"
office = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as book:
    book.writestr("[Content_Types].xml",
        '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
        '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
        '<Default Extension="xml" ContentType="application/xml"/></Types>')
    book.writestr("_rels/.rels", '<Relationships xmlns="%s"><Relationship Id="rId1" Type="%s/officeDocument" '
                  'Target="xl/workbook.xml"/></Relationships>' % (package, office))
    book.writestr("xl/workbook.xml", '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="%s" sheetId="1" '
                  'r:id="rId1"/></sheets></workbook>' % (main, office, sheet))
    book.writestr("xl/_rels/workbook.xml.rels", '<Relationships xmlns="%s">'
                  '<Relationship Id="rId1" Type="%s/worksheet" Target="worksheets/sheet1.xml"/>'
                  '<Relationship Id="rId2" Type="%s/sharedStrings" Target="sharedStrings.xml"/>'
                  '</Relationships>' % (package, office, office))
    book.writestr("xl/worksheets/sheet1.xml", '<worksheet xmlns="%s"><sheetData>%s</sheetData></worksheet>' % (main, data))
    if shared:
        with book.open("xl/sharedStrings.xml", "w", force_zip64=True) as part:
            part.write(b'<sst xmlns="%s"><si><t>' % main.encode())
            chunk = b" " * (1 << 20)
            for _ in range(shared >> 20):
                part.write(chunk)
            part.write(b" " * (shared & ((1 << 20) - 1)) + b"</t></si></sst>")
)PY";
    return run_python(QString::fromUtf8(script), {path, sheet, sheet_data, QString::number(shared_bytes)});
}

}
