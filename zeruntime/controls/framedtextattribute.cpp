#include "framedtextattribute.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "syntaxstyle.h"

namespace {
// The format property that carries the framed text.
constexpr int framed_text_property = 1;
}

FramedTextAttribute::FramedTextAttribute(QObject *parent)
    : QObject(parent)
    , m_syntaxStyle(nullptr)
{
}

void FramedTextAttribute::setSyntaxStyle(SyntaxStyle *style)
{
    m_syntaxStyle = style;
}

SyntaxStyle *FramedTextAttribute::syntaxStyle() const
{
    return m_syntaxStyle;
}

QSizeF FramedTextAttribute::intrinsicSize(QTextDocument *, int, const QTextFormat &)
{
    // Zero size: the framed text after the object keeps its place on screen.
    return QSizeF(0, 0);
}

void FramedTextAttribute::drawObject(QPainter *painter, const QRectF &rect, QTextDocument *, int,
                                     const QTextFormat &format)
{
    const QFont font = format.toCharFormat().font();
    const QString text = format.property(framed_text_property).toString();
    const QRect bounds = QFontMetrics(font).boundingRect(text);
    // The layout gives the object's place on the base line; the frame reaches up over the text.
    const QRectF frame(rect.x(), rect.y() - bounds.height() + 4, bounds.width(), bounds.height());

    const QTextCharFormat occurrences = m_syntaxStyle ? m_syntaxStyle->getFormat(QStringLiteral("Occurrences"))
                                                      : QTextCharFormat();
    painter->save();
    painter->setPen(occurrences.background().color());
    painter->setRenderHint(QPainter::Antialiasing);
    painter->drawRoundedRect(frame, 4, 4, Qt::AbsoluteSize);
    painter->restore();
}

void FramedTextAttribute::frame(QTextCursor cursor)
{
    QTextCharFormat format;
    format.setObjectType(type);
    format.setProperty(framed_text_property, cursor.selectedText());
    cursor.setPosition(cursor.selectionStart());
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
}

void FramedTextAttribute::clear(QTextCursor cursor)
{
    QTextDocument *document = cursor.document();
    if (!document)
        return;
    for (int index = 0; index < document->blockCount(); ++index) {
        const QTextBlock block = document->findBlockByNumber(index);
        int removed = 0;
        for (const QTextLayout::FormatRange &range : block.textFormats()) {
            if (range.format.objectType() != type)
                continue;
            // Frames of the same text side by side share one format range: remove every
            // object of the range, not only its first.
            cursor.setPosition(block.position() + range.start - removed);
            cursor.setPosition(cursor.position() + range.length, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            removed += range.length;
        }
    }
}
