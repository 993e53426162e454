#include "zexlsxreader.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QVector>
#include <QXmlStreamReader>

#include <set>

#include <archive.h>
#include <archive_entry.h>

namespace zemo {

namespace {

const QString office_document_type = QStringLiteral("/officeDocument");
const QString shared_strings_type = QStringLiteral("/sharedStrings");

// A template is a few megabytes of XML at most. A small zip may unpack to gigabytes, so what
// its members expand to is bounded while they are read.
constexpr qint64 xml_limit = 32 * 1024 * 1024;

// The bounds of a sheet in the xlsx format: rows 1 to 1048576, columns A to XFD.
constexpr int max_row = 1048576;
constexpr int max_column = 16384;

enum class ContainerRead { Read, Unreadable, TooLarge };

// The members of the zip container that hold XML, by their path inside it.
ContainerRead read_container(const QString &path, QHash<QString, QByteArray> *members)
{
    struct archive *reader = archive_read_new();
    archive_read_support_format_zip(reader);
    ContainerRead read = archive_read_open_filename(reader, QFile::encodeName(path).constData(), 64 * 1024) == ARCHIVE_OK
        ? ContainerRead::Read
        : ContainerRead::Unreadable;
    qint64 expanded = 0;
    struct archive_entry *entry = nullptr;
    while (read == ContainerRead::Read) {
        const int status = archive_read_next_header(reader, &entry);
        if (status == ARCHIVE_EOF)
            break;
        if (status != ARCHIVE_OK && status != ARCHIVE_WARN) {
            read = ContainerRead::Unreadable;
            break;
        }
        const char *utf8 = archive_entry_pathname_utf8(entry);
        QString name = utf8 ? QString::fromUtf8(utf8) : QFile::decodeName(archive_entry_pathname(entry));
        while (name.startsWith(QLatin1Char('/')))
            name.remove(0, 1);
        if (!name.endsWith(QLatin1String(".xml")) && !name.endsWith(QLatin1String(".rels")))
            continue;
        QByteArray data;
        char buffer[64 * 1024];
        la_ssize_t size;
        while ((size = archive_read_data(reader, buffer, sizeof buffer)) > 0) {
            expanded += size;
            if (expanded > xml_limit)
                break;
            data.append(buffer, int(size));
        }
        if (expanded > xml_limit) {
            read = ContainerRead::TooLarge;
            break;
        }
        if (size < 0) {
            read = ContainerRead::Unreadable;
            break;
        }
        members->insert(name, data);
    }
    archive_read_free(reader);
    return read;
}

// A relationship target resolved against the directory of the part that names it.
QString resolve_target(const QString &base_directory, const QString &target)
{
    const QString joined = target.startsWith(QLatin1Char('/')) ? target : base_directory + QLatin1Char('/') + target;
    QString path = QDir::cleanPath(joined);
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    return path;
}

QString directory_of(const QString &part)
{
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash);
}

QString relationships_of(const QString &part)
{
    const QString directory = directory_of(part);
    const QString file = part.mid(directory.isEmpty() ? 0 : directory.size() + 1);
    return (directory.isEmpty() ? QString() : directory + QLatin1Char('/')) + QStringLiteral("_rels/") + file
        + QStringLiteral(".rels");
}

struct Relationship
{
    QString type;
    QString target;
};

// Relationship id -> type and resolved target of the part's relationships.
QHash<QString, Relationship> read_relationships(const QHash<QString, QByteArray> &members, const QString &part)
{
    QHash<QString, Relationship> relationships;
    QXmlStreamReader xml(members.value(relationships_of(part)));
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("Relationship"))
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        relationships.insert(attributes.value(QLatin1String("Id")).toString(),
                             {attributes.value(QLatin1String("Type")).toString(),
                              resolve_target(directory_of(part), attributes.value(QLatin1String("Target")).toString())});
    }
    return relationships;
}

// Spreadsheet text escapes characters XML cannot carry (a carriage return among them) as
// "_xHHHH_"; "_x005F_" escapes the underscore of a literal "_xHHHH_".
QString unescape(const QString &text)
{
    if (!text.contains(QLatin1String("_x")))
        return text;
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString result;
    int position = 0;
    QRegularExpressionMatchIterator matches = escape.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        result += text.midRef(position, match.capturedStart() - position);
        result += QChar(match.captured(1).toUShort(nullptr, 16));
        position = match.capturedEnd();
    }
    return result + text.midRef(position);
}

// The text of a string item (<si> or <is>): its own <t> or the <t> of its runs, without the
// phonetic hints.
QString read_string_item(QXmlStreamReader &xml)
{
    const QString item = xml.name().toString();
    QString text;
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (xml.name() == QLatin1String("t") && phonetic == 0)
                text += xml.readElementText();
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("rPh"))
                --phonetic;
            else if (xml.name() == item)
                break;
        }
    }
    return unescape(text);
}

QStringList read_shared_strings(const QByteArray &data)
{
    QStringList strings;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("si"))
            strings << read_string_item(xml);
    }
    return strings;
}

// "BC12" -> row 12, column 55; false for a malformed reference. A sheet has at most three
// column letters ("XFD"); the row is not bounded here.
bool parse_reference(const QStringRef &reference, qint64 *row, qint64 *column)
{
    int letters = 0;
    qint64 col = 0;
    while (letters < reference.size() && letters < 3) {
        const ushort letter = reference.at(letters).toUpper().unicode();
        if (letter < 'A' || letter > 'Z')
            break;
        col = col * 26 + (letter - 'A' + 1);
        ++letters;
    }
    bool ok = false;
    const qint64 r = reference.mid(letters).toLongLong(&ok);
    if (letters == 0 || !ok || r < 1 || col < 1)
        return false;
    *row = r;
    *column = col;
    return true;
}

QString number_text(const QString &value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? QString::number(number, 'g', QLocale::FloatingPointShortest) : value;
}

}

struct ZeXlsxReader::Private
{
    QHash<QString, QByteArray> members;
    QStringList shared_strings;
    QStringList sheet_names;
    QHash<QString, QString> sheet_parts; // name -> path inside the container

    // Why the last load or sheet selection failed, beyond the file being no workbook.
    bool too_large = false;
    bool out_of_bounds = false;

    QHash<QPair<int, int>, QString> cells;
    std::set<int> rows; // those holding a value
    int first_row = 0;
    int last_row = 0;
    int first_column = 0;
    int last_column = 0;

    bool read_workbook(const QString &workbook);
    bool read_sheet(const QByteArray &data);
    QString read_cell(QXmlStreamReader &xml, const QString &type);
    void put(int row, int column, const QString &text);
};

bool ZeXlsxReader::Private::read_workbook(const QString &workbook)
{
    const QHash<QString, Relationship> relationships = read_relationships(members, workbook);
    for (const Relationship &relationship : relationships) {
        if (relationship.type.endsWith(shared_strings_type))
            shared_strings = read_shared_strings(members.value(relationship.target));
    }
    QXmlStreamReader xml(members.value(workbook));
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("sheet"))
            continue;
        QString id;
        for (const QXmlStreamAttribute &attribute : xml.attributes()) {
            if (attribute.name() == QLatin1String("id"))
                id = attribute.value().toString();
        }
        const QString name = xml.attributes().value(QLatin1String("name")).toString();
        sheet_names << name;
        sheet_parts.insert(name, relationships.value(id).target);
    }
    return !xml.hasError();
}

QString ZeXlsxReader::Private::read_cell(QXmlStreamReader &xml, const QString &type)
{
    QString value;
    bool inline_text = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("v")) {
                value = xml.readElementText();
            } else if (xml.name() == QLatin1String("is")) {
                value = read_string_item(xml);
                inline_text = true;
            } else {
                xml.skipCurrentElement();
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("c")) {
            break;
        }
    }
    if (inline_text || type == QLatin1String("inlineStr"))
        return value;
    if (type == QLatin1String("s")) {
        bool ok = false;
        const int index = value.toInt(&ok);
        return ok && index >= 0 && index < shared_strings.size() ? shared_strings.at(index) : QString();
    }
    if (type == QLatin1String("str") || type == QLatin1String("e") || type == QLatin1String("d"))
        return unescape(value);
    // Booleans read as the numbers a flag column expects.
    if (type == QLatin1String("b")) {
        const QString flag = value.trimmed();
        return flag.isEmpty() || flag == QLatin1String("0") ? flag : QStringLiteral("1");
    }
    return value.isEmpty() ? value : number_text(value.trimmed());
}

void ZeXlsxReader::Private::put(int row, int column, const QString &text)
{
    if (text.isEmpty())
        return;
    cells.insert(qMakePair(row, column), text);
    rows.insert(row);
    if (first_row == 0 || row < first_row)
        first_row = row;
    if (first_column == 0 || column < first_column)
        first_column = column;
    last_row = qMax(last_row, row);
    last_column = qMax(last_column, column);
}

// A sheet that places a row or a cell beyond the bounds of a sheet is refused whole: a
// crafted sheet must neither overflow the row count nor make a caller walk billions of rows.
bool ZeXlsxReader::Private::read_sheet(const QByteArray &data)
{
    cells.clear();
    rows.clear();
    first_row = last_row = first_column = last_column = 0;
    out_of_bounds = false;
    // A row or cell may leave out its reference; it then follows the one before it.
    qint64 row = 0;
    qint64 column = 0;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("row")) {
            bool ok = false;
            const qint64 number = xml.attributes().value(QLatin1String("r")).toLongLong(&ok);
            row = ok && number > 0 ? number : row + 1;
            column = 0;
            out_of_bounds = row > max_row;
        } else if (xml.name() == QLatin1String("c")) {
            const QXmlStreamAttributes attributes = xml.attributes();
            qint64 cell_row = row;
            qint64 cell_column = column + 1;
            // A cell whose reference cannot be read, or outside any row, has no place on the sheet.
            const bool placed = !attributes.hasAttribute(QLatin1String("r"))
                || parse_reference(attributes.value(QLatin1String("r")), &cell_row, &cell_column);
            const QString text = read_cell(xml, attributes.value(QLatin1String("t")).toString());
            if (!placed || cell_row < 1)
                continue;
            column = cell_column;
            out_of_bounds = cell_row > max_row || cell_column > max_column;
            if (!out_of_bounds)
                put(int(cell_row), int(cell_column), text);
        }
        if (out_of_bounds)
            return false;
    }
    return !xml.hasError();
}

ZeXlsxReader::ZeXlsxReader()
    : d(new Private)
{
}

ZeXlsxReader::~ZeXlsxReader() = default;

bool ZeXlsxReader::load(const QString &path)
{
    d.reset(new Private);
    const ContainerRead read = read_container(path, &d->members);
    if (read != ContainerRead::Read) {
        d.reset(new Private);
        d->too_large = read == ContainerRead::TooLarge;
        return false;
    }
    QString workbook;
    for (const Relationship &relationship : read_relationships(d->members, QString())) {
        if (relationship.type.endsWith(office_document_type))
            workbook = relationship.target;
    }
    if (workbook.isEmpty() || !d->members.contains(workbook) || !d->read_workbook(workbook)) {
        d.reset(new Private);
        return false;
    }
    return true;
}

QStringList ZeXlsxReader::sheet_names() const
{
    return d->sheet_names;
}

bool ZeXlsxReader::select_sheet(const QString &name)
{
    const QString part = d->sheet_parts.value(name);
    if (!d->sheet_parts.contains(name) || !d->members.contains(part))
        return false;
    return d->read_sheet(d->members.value(part));
}

bool ZeXlsxReader::open_template(const QString &path, const QString &sheet, int columns, QString &error,
                                 QString &suggestion)
{
    const QString remake = tr("The file is damaged or is no template. Export a new template and fill it in.");
    if (!load(path)) {
        if (d->too_large) {
            error = tr("The file '%1' unpacks to more than %2 MB, far more than a template holds.")
                        .arg(path)
                        .arg(xml_limit / (1024 * 1024));
            suggestion = remake;
        } else {
            error = tr("Failed to load file '%1'. Make sure it is a valid Excel file.").arg(path);
            suggestion = tr("Check if the file exists and is not corrupted. Try opening and re-saving it with Excel.");
        }
        return false;
    }
    if (!select_sheet(sheet)) {
        if (d->out_of_bounds) {
            error = tr("Worksheet '%1' places cells beyond the last row or column a worksheet has.").arg(sheet);
            suggestion = remake;
        } else {
            error = tr("Worksheet '%1' not found.").arg(sheet);
            suggestion = tr("Verify that you are using the correct template. Add a worksheet named '%1' if it is missing.").arg(sheet);
        }
        return false;
    }
    if (last_column() - first_column() != columns - 1) {
        error = tr("The worksheet does not match the required template format.");
        suggestion = tr("Please verify that the template file is valid.");
        return false;
    }
    return true;
}

int ZeXlsxReader::first_row() const
{
    return d->first_row;
}

int ZeXlsxReader::last_row() const
{
    return d->last_row;
}

int ZeXlsxReader::first_column() const
{
    return d->first_column;
}

int ZeXlsxReader::last_column() const
{
    return d->last_column;
}

QList<int> ZeXlsxReader::rows_from(int first) const
{
    return QList<int>(d->rows.lower_bound(first), d->rows.end());
}

QString ZeXlsxReader::cell(int row, int column) const
{
    return d->cells.value(qMakePair(row, column));
}

}
