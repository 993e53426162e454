#include "linenumberarea.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>

#include "codeeditor.h"
#include "syntaxstyle.h"

LineNumberArea::LineNumberArea(CodeEditor *parent)
    : QWidget(parent)
    , m_syntaxStyle(nullptr)
    , m_codeEditor(parent)
{
}

void LineNumberArea::setSyntaxStyle(SyntaxStyle *style)
{
    m_syntaxStyle = style;
}

SyntaxStyle *LineNumberArea::syntaxStyle() const
{
    return m_syntaxStyle;
}

QSize LineNumberArea::sizeHint() const
{
    if (!m_codeEditor)
        return QWidget::sizeHint();
    const int digits = QString::number(qMax(1, m_codeEditor->document()->blockCount())).size();
    return QSize(13 + digits * m_codeEditor->fontMetrics().horizontalAdvance(QLatin1Char('9')), 0);
}

QTextBlock LineNumberArea::firstVisibleBlock() const
{
    const QTextDocument *document = m_codeEditor->document();
    const QRect viewport = m_codeEditor->viewport()->geometry();
    const int scrolled = m_codeEditor->verticalScrollBar()->sliderPosition();
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next()) {
        const QRect place = document->documentLayout()
                                ->blockBoundingRect(block)
                                .translated(viewport.topLeft())
                                .translated(0, -scrolled)
                                .toRect();
        if (viewport.intersects(place))
            return block;
    }
    return document->firstBlock();
}

void LineNumberArea::paintEvent(QPaintEvent *event)
{
    const QTextCharFormat text = m_syntaxStyle ? m_syntaxStyle->getFormat(QStringLiteral("Text")) : QTextCharFormat();
    const QTextCharFormat current =
        m_syntaxStyle ? m_syntaxStyle->getFormat(QStringLiteral("CurrentLineNumber")) : QTextCharFormat();
    const QTextCharFormat other = m_syntaxStyle ? m_syntaxStyle->getFormat(QStringLiteral("LineNumber")) : QTextCharFormat();

    QPainter painter(this);
    painter.fillRect(event->rect(), text.background().color());
    painter.setFont(m_codeEditor->font());

    const QAbstractTextDocumentLayout *layout = m_codeEditor->document()->documentLayout();
    const int scrolled = m_codeEditor->verticalScrollBar()->value();
    const int currentBlock = m_codeEditor->textCursor().blockNumber();
    const int width = sizeHint().width();
    const int lineHeight = m_codeEditor->fontMetrics().height();

    QTextBlock block = firstVisibleBlock();
    int number = block.blockNumber();
    int top = int(layout->blockBoundingRect(block).y() - scrolled);
    int bottom = top + int(layout->blockBoundingRect(block).height());
    while (block.isValid() && top <= event->rect().bottom()) {
        if (block.isVisible() && bottom >= event->rect().top()) {
            painter.setPen(number == currentBlock ? current.foreground().color() : other.foreground().color());
            painter.drawText(-5, top, width, lineHeight, Qt::AlignRight, QString::number(number + 1));
        }
        block = block.next();
        top = bottom;
        bottom = top + int(layout->blockBoundingRect(block).height());
        ++number;
    }
}
