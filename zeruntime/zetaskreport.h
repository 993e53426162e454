#ifndef ZETASKREPORT_H
#define ZETASKREPORT_H

#include "zemetatype.h"
#include "zetasklog.h"

#include <QList>
#include <QObject>
#include <QScopedPointer>
#include <QStringList>

namespace zemo {

class ZeTask;

// A task's report: named sections of markdown lines in display order, exported as markdown,
// HTML or PDF. The task's thread adds sections while it runs and finalize() frames them with
// "Basic" and "Log"; the creator exports it once the task has finished.
//
// Text from outside the program (script and dpkg output, names and texts of a patch) goes
// through escape_text() before it is put into a line, so that it is shown as it is and never
// read as markup; the report escapes the log entries, the last error and the suggestion itself.
// A table keeps each cell on its row whatever line breaks the cell holds.
class ZeTaskReport : public QObject
{
    Q_OBJECT

public:
    explicit ZeTaskReport(QObject *parent = nullptr);
    ~ZeTaskReport() override;

    void append_item(const QString &section, ZeMetaType::MarkdownItemType type, const QString &text);
    void append_items(const QString &section, ZeMetaType::MarkdownItemType type, const QStringList &texts);
    // Names in ascending order, not display order.
    QStringList sections() const;
    void remove_section(const QString &name);
    void move_section(const QString &name, int position);
    void finalize(const ZeTask *task);
    QString title() const;

    bool to_markdown(QString &out) const;
    bool to_html(QString &out) const;
    bool export_markdown(const QString &path, QString &error) const;
    bool export_html(const QString &path, QString &error) const;
    bool export_pdf(const QString &path, QString &error) const;

    static QString format_text(ZeMetaType::MarkdownFormatType type, const QString &text);
    static QString format_item(ZeMetaType::MarkdownItemType type, const QString &text);
    static QStringList format_items(ZeMetaType::MarkdownItemType type, const QStringList &texts);
    static QString markdown_table(const QList<QStringList> &rows);
    static QString digest(const QString &text);
    static QString escape_text(const QString &text);
    // The same for text placed inside a line (a sentence's part): its blanks stay, as they
    // start no line there, and its line breaks become HTML breaks, so that the text never ends
    // the line (or the list item) it stands in.
    static QString escape_inline(const QString &text);

private:
    struct Private;
    QScopedPointer<Private> d;
};

// The report line of one log entry.
QString format_task_log(const ZeTaskLog &entry);

}

#endif
