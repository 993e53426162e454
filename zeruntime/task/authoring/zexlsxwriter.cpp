#include "zexlsxwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPair>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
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

// Whether XML can carry the character at the position as it is: not a control character
// other than tab and line feed (a carriage return would be read back as a line feed, and NUL
// would end the library's text), not U+FFFE or U+FFFF, and not half of a surrogate pair.
bool xml_carries(const QString &text, int position)
{
    const ushort c = text.at(position).unicode();
    if (c < 0x20)
        return c == '\t' || c == '\n';
    if (c == 0xFFFE || c == 0xFFFF)
        return false;
    if (QChar::isHighSurrogate(c))
        return position + 1 < text.size() && text.at(position + 1).isLowSurrogate();
    if (QChar::isLowSurrogate(c))
        return position > 0 && text.at(position - 1).isHighSurrogate();
    return true;
}

// Whether "x" and four hex digits follow the position.
bool escape_code_follows(const QString &text, int position)
{
    if (position + 5 >= text.size() || text.at(position + 1) != QLatin1Char('x'))
        return false;
    const QStringRef digits = text.midRef(position + 2, 4);
    return std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c.unicode() < 128 && isxdigit(c.unicode()); });
}

// The cell text as spreadsheet readers take it back: they read "_xHHHH_" as the character of
// that code, left to right. A character XML cannot carry is written so; so is an underscore
// that, with what follows, could be read as such an escape: whatever comes after "_xHHHH"
// (a literal underscore, or the escape of the next character) may close it.
QString spreadsheet_text(const QString &text)
{
    QString written;
    written.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const bool literal_start = text.at(i) == QLatin1Char('_') && escape_code_follows(text, i);
        if (literal_start || !xml_carries(text, i))
            written += QStringLiteral("_x%1_").arg(QString::number(text.at(i).unicode(), 16).toUpper(), 4, QLatin1Char('0'));
        else
            written += text.at(i);
    }
    return written;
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
    d->cells.insert(qMakePair(row, column), qMakePair(spreadsheet_text(text), style));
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
