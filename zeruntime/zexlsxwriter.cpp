#include "zexlsxwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPair>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cstdio>

namespace zemo {

namespace {

constexpr double font_size = 11;
constexpr lxw_color_t border_colour = 0xC0C0C0; // Qt::lightGray

void set_body_format(lxw_format *format)
{
    format_set_align(format, LXW_ALIGN_LEFT);
    format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
    format_set_font_size(format, font_size);
    format_set_border(format, LXW_BORDER_THIN);
    format_set_border_color(format, border_colour);
    format_set_text_wrap(format);
}

}

struct ZeXlsxWriter::Private
{
    QString sheet_name;
    QMap<QPair<int, int>, QPair<QString, CellStyle>> cells;
    QMap<int, double> widths;

    bool write_workbook(const QString &path) const;
};

ZeXlsxWriter::ZeXlsxWriter(const QString &sheet_name)
    : d(new Private)
{
    d->sheet_name = sheet_name;
}

ZeXlsxWriter::~ZeXlsxWriter() = default;

void ZeXlsxWriter::write(int row, int column, const QString &text, CellStyle style)
{
    if (row < 1 || column < 1)
        return;
    // Readers take "_xHHHH_" in a cell text for an escaped character; the library escapes the
    // control characters that way but leaves such a literal text alone, so its underscore is
    // escaped here. Two such texts may share an underscore ("_x0041_x0042_"): each is escaped,
    // which a match that consumed the shared underscore would miss.
    static const QRegularExpression literal(QStringLiteral("_(?=x[0-9A-Fa-f]{4}_)"));
    QString escaped = text;
    escaped.replace(literal, QStringLiteral("_x005F_"));
    d->cells.insert(qMakePair(row, column), qMakePair(escaped, style));
}

void ZeXlsxWriter::write_row(int row, const QStringList &texts, CellStyle style)
{
    for (int column = 1; column <= texts.size(); ++column)
        write(row, column, texts.at(column - 1), style);
}

void ZeXlsxWriter::set_column_width(int first_column, int last_column, double width)
{
    for (int column = qMax(1, first_column); column <= last_column; ++column)
        d->widths.insert(column, width);
}

bool ZeXlsxWriter::Private::write_workbook(const QString &path) const
{
    lxw_workbook *workbook = workbook_new(QFile::encodeName(path).constData());
    if (!workbook)
        return false;
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, sheet_name.toUtf8().constData());
    lxw_format *body = workbook_add_format(workbook);
    lxw_format *header = workbook_add_format(workbook);
    bool written = sheet && body && header;
    if (written) {
        set_body_format(body);
        set_body_format(header);
        format_set_bold(header);
        for (auto column = widths.cbegin(); column != widths.cend(); ++column)
            written &= worksheet_set_column(sheet, lxw_col_t(column.key() - 1), lxw_col_t(column.key() - 1), column.value(),
                                            nullptr)
                == LXW_NO_ERROR;
        for (auto cell = cells.cbegin(); cell != cells.cend(); ++cell) {
            lxw_format *format = cell->second == BodyStyle ? body : cell->second == HeaderStyle ? header : nullptr;
            written &= worksheet_write_string(sheet, lxw_row_t(cell.key().first - 1), lxw_col_t(cell.key().second - 1),
                                              cell->first.toUtf8().constData(), format)
                == LXW_NO_ERROR;
        }
    }
    // Closing frees the workbook whatever happened, and is what writes the file.
    return workbook_close(workbook) == LXW_NO_ERROR && written;
}

bool ZeXlsxWriter::save(const QString &path) const
{
    const QFileInfo target(path);
    QTemporaryFile partial(QDir(target.absolutePath()).filePath(QStringLiteral(".%1-XXXXXX").arg(target.fileName())));
    if (!partial.open())
        return false;
    partial.close();
    if (!d->write_workbook(partial.fileName()))
        return false;
    // A new file gets the usual mode of a user's document rather than the temporary file's 0600.
    const QFile::Permissions mode = target.exists() ? QFile::permissions(target.absoluteFilePath())
                                                    : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    if (!QFile::setPermissions(partial.fileName(), mode))
        return false;
    if (::rename(QFile::encodeName(partial.fileName()).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        return false;
    partial.setAutoRemove(false);
    return true;
}

}
