#ifndef ZEXLSXWRITER_H
#define ZEXLSXWRITER_H

#include <QScopedPointer>
#include <QString>
#include <QStringList>

namespace zemo {

// Writes a one-sheet xlsx workbook of text cells, as the authoring program's templates are.
// Cells and column widths are gathered in memory; save() writes the whole file at once, so a
// writer that is dropped before save() leaves nothing on disk. Rows and columns count from 1.
//
//     ZeXlsxWriter writer(tr("Group Config"));
//     writer.write(1, 1, tr("Category Name"), ZeXlsxWriter::HeaderStyle);
//     writer.set_column_width(1, 6, 30);
//     if (!writer.save(path)) ...
class ZeXlsxWriter
{
public:
    enum CellStyle {
        DefaultStyle, // the spreadsheet's own default
        BodyStyle,    // left, vertically centred, 11 pt, thin light grey border, wrapped
        HeaderStyle,  // the body style in bold
    };

    explicit ZeXlsxWriter(const QString &sheet_name);
    ~ZeXlsxWriter();

    // A later write to the same cell replaces the earlier one. Any text comes back unchanged
    // from a reader of spreadsheet escapes, control characters and NUL included.
    void write(int row, int column, const QString &text, CellStyle style);
    // The texts into the row's cells from column 1 on, all in one style.
    void write_row(int row, const QStringList &texts, CellStyle style);
    // A later width for a column replaces the earlier one.
    void set_column_width(int first_column, int last_column, double width);

    // Writes the workbook next to the path and moves it over the path only once it is
    // complete: a failed save leaves an existing file as it was. False on any failure.
    bool save(const QString &path) const;

private:
    struct Private;
    QScopedPointer<Private> d;
};

}

#endif // ZEXLSXWRITER_H
