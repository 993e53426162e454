#ifndef ZEXLSXFIXTURE_H
#define ZEXLSXFIXTURE_H

#include <QString>
#include <QStringList>

// Workbooks for the tests of the template readers. False on failure.
namespace zefixture {

// As a spreadsheet program writes it: openpyxl, Debian's other xlsx writer, makes one sheet
// of the rows, their cells split at "|" (an empty cell has no value).
//
//     zefixture::write_xlsx(path, "Group Config", {"Category Name|Group Name|...", "Base|Core|a||d|1"});
bool write_xlsx(const QString &path, const QString &sheet, const QStringList &rows);

// Hand-made, as no spreadsheet program would write it: one sheet whose <sheetData> content
// is given as XML, and a shared-strings part of one string of blanks that unpacks to
// shared_bytes (none when 0).
//
//     zefixture::craft_xlsx(path, "Group Config", R"(<row r="1"><c r="A1" t="inlineStr">...)");
bool craft_xlsx(const QString &path, const QString &sheet, const QString &sheet_data, qint64 shared_bytes = 0);

}

#endif // ZEXLSXFIXTURE_H
