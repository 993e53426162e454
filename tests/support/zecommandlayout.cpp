#include "zecommandlayout.h"

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

QString command_layout_fault(const QLabel *label, const QString &command)
{
    // The label's text laid out as the label lays it out: in its font, over its width.
    QTextDocument document;
    document.setDefaultFont(label->font());
    document.setDocumentMargin(0);
    if (label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
        document.setHtml(label->text());
    else
        document.setPlainText(label->text());
    const int width = label->contentsRect().width();
    document.setTextWidth(width);
    return command_layout_fault(&document, command, width);
}

QString command_layout_fault(QTextDocument *document, const QString &command, qreal width)
{
    document->documentLayout()->documentSize();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.text().trimmed() != command)
            continue;
        const QTextLayout *layout = block.layout();
        if (layout->lineCount() != 1)
            return QStringLiteral("the command is broken into %1 lines").arg(layout->lineCount());
        if (width >= 0 && layout->lineAt(0).naturalTextWidth() > width)
            return QStringLiteral("the command is %1 pixels wide in %2").arg(layout->lineAt(0).naturalTextWidth()).arg(width);
        return QString();
    }
    return QStringLiteral("no line of its own holds the command: ") + document->toPlainText();
}
