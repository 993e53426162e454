#ifndef ZEXLSXFIXTURE_H
#define ZEXLSXFIXTURE_H

#include <QString>

// Hand-made xlsx workbooks that no spreadsheet program would write, for the tests of the
// template readers: one sheet whose <sheetData> content is given as XML, and a shared-strings
// part of one string of blanks that unpacks to shared_bytes (none when 0).
//
//     zefixture::craft_xlsx(path, "Group Config", R"(<row r="1"><c r="A1" t="inlineStr">...)");
//
// False on failure.
namespace zefixture {

bool craft_xlsx(const QString &path, const QString &sheet, const QString &sheet_data, qint64 shared_bytes = 0);

}

#endif // ZEXLSXFIXTURE_H
