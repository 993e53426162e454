#ifndef ZEXLSXREADER_H
#define ZEXLSXREADER_H

#include <QCoreApplication>
#include <QList>
#include <QScopedPointer>
#include <QString>
#include <QStringList>

namespace zemo {

// Reads the cell texts of an xlsx workbook, whichever program wrote it: the zip container is
// opened with libarchive and the workbook, its shared strings and the sheets are read as XML.
// Shared, inline and formula strings, numbers and booleans all come back as text. Rows and
// columns count from 1. A workbook whose XML unpacks to more than a template could hold, or a
// sheet that places cells beyond the bounds of a worksheet, is refused.
//
//     ZeXlsxReader reader;
//     if (!reader.load(path) || !reader.select_sheet(name)) ...
//     for (int row : reader.rows_from(2))
//         reader.cell(row, 3);
class ZeXlsxReader
{
    Q_DECLARE_TR_FUNCTIONS(ZeXlsxReader)

public:
    ZeXlsxReader();
    ~ZeXlsxReader();

    // False when the file is no readable xlsx workbook.
    bool load(const QString &path);
    QStringList sheet_names() const;
    // False when the workbook has no sheet of that name, or the sheet cannot be read.
    bool select_sheet(const QString &name);
    // Loads a template workbook and selects its sheet, which must span the given number of
    // columns. Otherwise false, with a message and a suggestion for the user.
    bool open_template(const QString &path, const QString &sheet, int columns, QString &error, QString &suggestion);

    // The used range of the selected sheet: the smallest rectangle holding every cell with a
    // value. All four are 0 for a sheet without values.
    int first_row() const;
    int last_row() const;
    int first_column() const;
    int last_column() const;
    // The numbers of the rows from first on that hold a value, ascending.
    QList<int> rows_from(int first) const;
    // The text of a cell of the selected sheet; empty for a cell without a value.
    QString cell(int row, int column) const;

private:
    struct Private;
    QScopedPointer<Private> d;
};

}

#endif // ZEXLSXREADER_H
