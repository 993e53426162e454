#include "zetaskreport.h"

#include "zedefine.h"
#include "zetask.h"
#include "zeutility.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QMap>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>

#include <md4c-html.h>

namespace zemo {

namespace {

const char *const html_template_path = ":/zemo/resource/markdown-template/markdown.template";
const char *const report_time_format = "yyyy-MM-dd hh:mm:ss.zzz";

void append_html_chunk(const MD_CHAR *text, MD_SIZE size, void *userdata)
{
    static_cast<QByteArray *>(userdata)->append(text, int(size));
}

// Length of the run of fence characters (``` or ~~~) that opens a trimmed line, 0 if none.
int fence_run(const QString &trimmed)
{
    if (!trimmed.startsWith(QLatin1String("```")) && !trimmed.startsWith(QLatin1String("~~~")))
        return 0;
    int run = 0;
    while (run < trimmed.size() && trimmed.at(run) == trimmed.at(0))
        ++run;
    return run;
}

// md4c 0.4.8 has no flag that renders soft line breaks as hard ones, so every line gets the two
// trailing blanks of a hard break. Fenced code is left alone: md4c would print the blanks.
QString with_hard_breaks(const QString &markdown)
{
    QStringList lines = markdown.split(QLatin1Char('\n'));
    QChar fence_char;
    int fence_length = 0;
    for (QString &line : lines) {
        int indent = 0;
        while (indent < line.size() && line.at(indent) == QLatin1Char(' '))
            ++indent;
        const QString trimmed = line.trimmed();
        const int run = indent < 4 ? fence_run(trimmed) : 0;
        if (fence_length > 0) {
            if (run >= fence_length && trimmed.at(0) == fence_char && run == trimmed.size())
                fence_length = 0;
            continue;
        }
        if (run > 0) {
            fence_char = trimmed.at(0);
            fence_length = run;
            continue;
        }
        if (!trimmed.isEmpty())
            line += QLatin1String("  ");
    }
    return lines.join(QLatin1Char('\n'));
}

// Appends the character so that markdown reads it as itself: a backslash makes any ASCII
// punctuation character plain text.
void append_plain(QString &out, QChar c)
{
    static const QString punctuation = QStringLiteral("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~");
    if (punctuation.contains(c))
        out += QLatin1Char('\\');
    out += c;
}

// The renderer ends a line at a line feed, a carriage return or both: each becomes an HTML
// break, which keeps the text on its line.
QString line_breaks_as_html(QString text)
{
    static const QRegularExpression line_break(QStringLiteral("\r\n|\r|\n"));
    return text.replace(line_break, QStringLiteral("<br>"));
}

// The three exports refuse a blank path before rendering anything, and replace the file whole
// or not at all: a failed write is a failure, whatever file of that name exists.
bool refuse_blank_path(const QString &path, QString &error)
{
    if (!path.trimmed().isEmpty())
        return false;
    error = ZeTaskReport::tr("File save path is empty.");
    return true;
}

bool html_for_export(const ZeTaskReport &report, const QString &path, QString &html, QString &error)
{
    if (refuse_blank_path(path, error))
        return false;
    if (report.to_html(html))
        return true;
    error = ZeTaskReport::tr("Failed to convert html format");
    return false;
}

bool write_export(const QString &path, const QByteArray &content, const QString &failure, QString &error)
{
    if (!content.isEmpty() && write_file_atomically(path, content))
        return true;
    error = failure + path;
    return false;
}

}

struct ZeTaskReport::Private
{
    QStringList order;
    QMap<QString, QStringList> lines;
    QString title;

    void append_lines(const QString &section, const QStringList &new_lines)
    {
        if (!order.contains(section))
            order.append(section);
        lines[section].append(new_lines);
    }
};

ZeTaskReport::ZeTaskReport(QObject *parent)
    : QObject(parent)
    , d(new Private)
{
}

ZeTaskReport::~ZeTaskReport() = default;

void ZeTaskReport::append_item(const QString &section, ZeMetaType::MarkdownItemType type, const QString &text)
{
    d->append_lines(section, {format_item(type, text)});
}

void ZeTaskReport::append_items(const QString &section, ZeMetaType::MarkdownItemType type, const QStringList &texts)
{
    d->append_lines(section, format_items(type, texts));
}

QStringList ZeTaskReport::sections() const
{
    return d->lines.keys();
}

void ZeTaskReport::remove_section(const QString &name)
{
    d->order.removeAll(name);
    d->lines.remove(name);
}

void ZeTaskReport::move_section(const QString &name, int position)
{
    const int from = d->order.indexOf(name);
    if (from < 0 || position < 0 || position >= d->order.size())
        return;
    d->order.move(from, position);
}

void ZeTaskReport::finalize(const ZeTask *task)
{
    if (!task)
        return;
    d->title = task->name();

    const QString basic = tr("Basic");
    d->order.removeAll(basic);
    d->order.prepend(basic);

    const int code = task->code();
    QStringList facts;
    facts << format_text(ZeMetaType::MFT_Bold, tr("Task: ")) + task->name();
    facts << format_text(ZeMetaType::MFT_Bold, tr("UUID: ")) + uuid_text(task->uuid());
    facts << format_text(ZeMetaType::MFT_Bold, tr("Start Time: ")) + task->start_datetime().toString(QLatin1String(report_time_format));
    facts << format_text(ZeMetaType::MFT_Bold, tr("Finish Time: ")) + QDateTime::currentDateTime().toString(QLatin1String(report_time_format));
    facts << format_text(ZeMetaType::MFT_Bold, tr("Execution Result: ")) + (code != 0 ? tr("Failed") : tr("Success"));
    facts << format_text(ZeMetaType::MFT_Bold, tr("Exit Code: ")) + QString::number(code);
    if (code != 0)
        facts << format_text(ZeMetaType::MFT_Bold, tr("Last Error: ")) + escape_text(task->message());
    append_item(basic, ZeMetaType::MIT_Paragraph, facts.join(QLatin1Char('\n')));

    const QString log = tr("Log");
    d->order.removeAll(log);
    d->order.append(log);
    QStringList entries;
    const QList<ZeTaskLog> logs = task->logs();
    for (const ZeTaskLog &entry : logs)
        entries << format_task_log(entry);
    append_item(log, ZeMetaType::MIT_Paragraph, entries.join(QLatin1Char('\n')));
}

QString ZeTaskReport::title() const
{
    return d->title;
}

bool ZeTaskReport::to_markdown(QString &out) const
{
    QStringList lines;
    for (const QString &name : qAsConst(d->order)) {
        lines << format_item(ZeMetaType::MIT_H2, name);
        lines << d->lines.value(name);
    }
    out = lines.join(QStringLiteral("\n\n"));
    return true;
}

bool ZeTaskReport::to_html(QString &out) const
{
    QString markdown;
    if (!to_markdown(markdown))
        return false;
    const QByteArray input = with_hard_breaks(markdown).toUtf8();
    QByteArray rendered;
    if (md_html(input.constData(), MD_SIZE(input.size()), append_html_chunk, &rendered, MD_DIALECT_GITHUB,
                MD_HTML_FLAG_DEBUG | MD_HTML_FLAG_SKIP_UTF8_BOM)
        != 0)
        return false;

    QFile file(QString::fromLatin1(html_template_path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QString html = QString::fromUtf8(file.readAll());
    const ZeDefine *define = ZeDefine::instance();
    html.replace(define->report_title_placeholder(), d->title);
    html.replace(define->report_context_placeholder(), QString::fromUtf8(rendered));
    out = html;
    return true;
}

bool ZeTaskReport::export_markdown(const QString &path, QString &error) const
{
    if (refuse_blank_path(path, error))
        return false;
    QString markdown;
    if (!to_markdown(markdown)) {
        error = tr("Failed to convert markdown format");
        return false;
    }
    const QString content = QStringLiteral("---\n%1\n---\n").arg(digest(markdown)) + markdown;
    return write_export(path, content.toUtf8(), tr("File cannot be written: "), error);
}

bool ZeTaskReport::export_html(const QString &path, QString &error) const
{
    QString html;
    if (!html_for_export(*this, path, html, error))
        return false;
    const QString content = html + QStringLiteral("\n<!-- %1 -->").arg(digest(html));
    return write_export(path, content.toUtf8(), tr("File cannot be written: "), error);
}

bool ZeTaskReport::export_pdf(const QString &path, QString &error) const
{
    QString html;
    if (!html_for_export(*this, path, html, error))
        return false;
    // Printed into memory first, so the file is written (and its failure seen) in one place.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(QPageLayout::Portrait);
        writer.setTitle(d->title);
        QTextDocument document;
        document.setHtml(html);
        document.print(&writer);
    }
    return write_export(path, pdf.data(), tr("An exception occurred on a file write: "), error);
}

QString ZeTaskReport::format_text(ZeMetaType::MarkdownFormatType type, const QString &text)
{
    return ZeDefine::instance()->markdown_format_template(type).arg(text.trimmed());
}

QString ZeTaskReport::format_item(ZeMetaType::MarkdownItemType type, const QString &text)
{
    const QString pattern = ZeDefine::instance()->markdown_item_template(type);
    if (type == ZeMetaType::MIT_OrderedList)
        return pattern.arg(QStringLiteral("1"), text.trimmed());
    return pattern.arg(text.trimmed());
}

QStringList ZeTaskReport::format_items(ZeMetaType::MarkdownItemType type, const QStringList &texts)
{
    QStringList lines;
    const QString pattern = ZeDefine::instance()->markdown_item_template(type);
    for (int i = 0; i < texts.size(); ++i) {
        if (type == ZeMetaType::MIT_OrderedList)
            lines << pattern.arg(QString::number(i + 1), texts.at(i).trimmed());
        else
            lines << pattern.arg(texts.at(i).trimmed());
    }
    lines << QStringLiteral("\n");
    return lines;
}

QString ZeTaskReport::markdown_table(const QList<QStringList> &rows)
{
    if (rows.isEmpty())
        return QString();
    // A table row is one line: a line break in a cell would end the row and start another.
    auto row_line = [](QStringList cells) {
        for (QString &cell : cells)
            cell = line_breaks_as_html(cell);
        return QStringLiteral("| ") + cells.join(QStringLiteral(" | ")) + QStringLiteral(" |");
    };
    QStringList lines;
    lines << row_line(rows.first());
    lines << QStringLiteral("|") + QStringLiteral(" ---- |").repeated(rows.first().size());
    for (int i = 1; i < rows.size(); ++i)
        lines << row_line(rows.at(i));
    return QLatin1Char('\n') + lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString ZeTaskReport::digest(const QString &text)
{
    if (text.isEmpty())
        return QString();
    const QString salt = ZeDefine::instance()->digest_salt();
    return QString::fromLatin1(QCryptographicHash::hash((salt + text + salt).toUtf8(), QCryptographicHash::Md5).toHex());
}

// Markdown gives meaning only to ASCII punctuation (links, emphasis, code, tables, raw HTML and
// entities, the markers of headings, lists and quotes) and to the blanks that indent a line into
// code. Every punctuation character is made plain text, and the leading blanks of a line go,
// which HTML would not show anyway. The renderer ends a line at a carriage return as well as at
// a line feed, so both start a line here.
QString ZeTaskReport::escape_text(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() * 2);
    bool line_start = true;
    for (const QChar c : text) {
        if (line_start && (c == QLatin1Char(' ') || c == QLatin1Char('\t')))
            continue;
        line_start = c == QLatin1Char('\n') || c == QLatin1Char('\r');
        append_plain(escaped, c);
    }
    return escaped;
}

QString ZeTaskReport::escape_inline(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() * 2);
    for (const QChar c : text)
        append_plain(escaped, c);
    return line_breaks_as_html(escaped);
}

QString format_task_log(const ZeTaskLog &entry)
{
    QString line = QStringList{entry.time.toString(ZeDefine::instance()->log_time_format()), ZeDefine::instance()->log_level_text(entry.level),
                               QStringLiteral("[%1%]").arg(QString::number(entry.progress, 'f', 3)), ZeTaskReport::escape_text(entry.text)}
                       .join(QLatin1Char(' '));
    if (entry.level == ZeMetaType::Error)
        line += QLatin1Char('\n');
    return line;
}

}
