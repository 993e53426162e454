#include "codeeditor.h"

#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QCompleter>
#include <QFontDatabase>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>

#include "framedtextattribute.h"
#include "linenumberarea.h"
#include "stylesyntaxhighlighter.h"
#include "syntaxstyle.h"

namespace {
struct BracketPair
{
    QChar open;
    QChar close;
};

// Walked in this order by the key handling and the bracket match: for the quote pairs the
// opening test comes first, so a typed quote always gets its partner.
const BracketPair bracket_pairs[] = {
    {QLatin1Char('('), QLatin1Char(')')}, {QLatin1Char('{'), QLatin1Char('}')}, {QLatin1Char('['), QLatin1Char(']')},
    {QLatin1Char('"'), QLatin1Char('"')}, {QLatin1Char('\''), QLatin1Char('\'')},
};

bool isReturn(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}
}

CodeEditor::CodeEditor(QWidget *parent)
    : QTextEdit(parent)
    , m_highlighter(nullptr)
    , m_syntaxStyle(nullptr)
    , m_lineNumberArea(new LineNumberArea(this))
    , m_completer(nullptr)
    , m_framedAttribute(new FramedTextAttribute(this))
    , m_autoIndentation(true)
    , m_autoParentheses(true)
    , m_replaceTab(true)
    , m_tabReplace(4, QLatin1Char(' '))
{
    document()->documentLayout()->registerHandler(FramedTextAttribute::type, m_framedAttribute);

    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setFixedPitch(true);
    font.setPointSize(10);
    setFont(font);

    connect(document(), &QTextDocument::blockCountChanged, this, &CodeEditor::updateLineNumberAreaWidth);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, m_lineNumberArea, QOverload<>::of(&QWidget::update));
    connect(this, &QTextEdit::cursorPositionChanged, this, &CodeEditor::updateExtraSelection);
    connect(this, &QTextEdit::selectionChanged, this, &CodeEditor::onSelectionChanged);

    setSyntaxStyle(SyntaxStyle::defaultStyle());
}

CodeEditor::~CodeEditor() = default;

void CodeEditor::setSyntaxStyle(SyntaxStyle *style)
{
    m_syntaxStyle = style;
    m_framedAttribute->setSyntaxStyle(style);
    m_lineNumberArea->setSyntaxStyle(style);
    if (m_highlighter)
        m_highlighter->setSyntaxStyle(style);
    updateStyle();
}

SyntaxStyle *CodeEditor::syntaxStyle() const
{
    return m_syntaxStyle;
}

void CodeEditor::setHighlighter(StyleSyntaxHighlighter *highlighter)
{
    if (m_highlighter)
        m_highlighter->setDocument(nullptr);
    m_highlighter = highlighter;
    if (m_highlighter) {
        // The style first: taking the document starts highlighting, which needs the style.
        m_highlighter->setSyntaxStyle(m_syntaxStyle);
        m_highlighter->setDocument(document());
    }
}

void CodeEditor::setCompleter(QCompleter *completer)
{
    if (m_completer)
        disconnect(m_completer, nullptr, this, nullptr);
    m_completer = completer;
    if (!m_completer)
        return;
    m_completer->setWidget(this);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    connect(m_completer, QOverload<const QString &>::of(&QCompleter::activated), this, &CodeEditor::insertCompletion);
}

QCompleter *CodeEditor::completer() const
{
    return m_completer;
}

void CodeEditor::setAutoIndentation(bool enabled)
{
    m_autoIndentation = enabled;
}

bool CodeEditor::autoIndentation() const
{
    return m_autoIndentation;
}

void CodeEditor::setAutoParentheses(bool enabled)
{
    m_autoParentheses = enabled;
}

bool CodeEditor::autoParentheses() const
{
    return m_autoParentheses;
}

void CodeEditor::setTabReplace(bool enabled)
{
    m_replaceTab = enabled;
}

bool CodeEditor::tabReplace() const
{
    return m_replaceTab;
}

void CodeEditor::setTabReplaceSize(int size)
{
    m_tabReplace = QString(qMax(0, size), QLatin1Char(' '));
}

int CodeEditor::tabReplaceSize() const
{
    return m_tabReplace.size();
}

void CodeEditor::frameSelectionOccurrences(const QTextCursor &cursor)
{
    const QString text = cursor.selectedText();
    if (text.isEmpty())
        return;
    // Framing inserts an object in front of each hit; the hit's cursor moves along with its
    // text, so searching on from it never finds the same occurrence twice.
    QTextCursor found = document()->find(text, QTextCursor(document()));
    while (found.hasSelection()) {
        m_framedAttribute->frame(found);
        found = document()->find(text, found);
    }
}

void CodeEditor::insertCompletion(const QString &completion)
{
    if (!m_completer || m_completer->widget() != this)
        return;
    QTextCursor cursor = textCursor();
    cursor.select(QTextCursor::WordUnderCursor);
    cursor.insertText(completion);
    setTextCursor(cursor);
}

void CodeEditor::updateLineNumberAreaWidth(int)
{
    setViewportMargins(m_lineNumberArea->sizeHint().width(), 0, 0, 0);
}

void CodeEditor::updateLineNumberArea(const QRect &rect)
{
    m_lineNumberArea->update(0, rect.y(), m_lineNumberArea->sizeHint().width(), rect.height());
    placeLineNumberArea();
    if (rect.contains(viewport()->rect()))
        updateLineNumberAreaWidth(0);
}

void CodeEditor::updateExtraSelection()
{
    setExtraSelections(currentLineSelection() + bracketSelections());
}

void CodeEditor::updateStyle()
{
    if (m_highlighter)
        m_highlighter->rehighlight();
    if (m_syntaxStyle) {
        const QTextCharFormat text = m_syntaxStyle->getFormat(QStringLiteral("Text"));
        QPalette colours = palette();
        colours.setColor(QPalette::Text, text.foreground().color());
        colours.setColor(QPalette::Base, text.background().color());
        colours.setColor(QPalette::Highlight, m_syntaxStyle->getFormat(QStringLiteral("Selection")).background().color());
        setPalette(colours);
    }
    updateExtraSelection();
}

void CodeEditor::onSelectionChanged()
{
}

void CodeEditor::keyPressEvent(QKeyEvent *event)
{
    if (completerTakesKey(event)) {
        updateCompleter(event);
        return;
    }
    // A read-only editor gets nothing typed, replaced or removed by the conveniences below.
    const bool editable = !isReadOnly();
    if (editable && m_replaceTab && event->key() == Qt::Key_Tab && event->modifiers() == Qt::NoModifier) {
        insertPlainText(m_tabReplace);
        return;
    }
    const int width = indentationWidth();
    const int tabs = tabCount(width);
    if (editable && m_autoIndentation && isReturn(event) && charUnderCursor() == QLatin1Char('}')
        && charUnderCursor(-1) == QLatin1Char('{')) {
        openBracedBlock(width, tabs);
        return;
    }
    if (editable && m_replaceTab && event->key() == Qt::Key_Backtab) {
        unindent(width);
        return;
    }

    QTextEdit::keyPressEvent(event);

    if (editable && m_autoIndentation && isReturn(event))
        insertPlainText(indentation(width, tabs, 0));
    if (editable && m_autoParentheses)
        closeBracket(event->text());
    updateCompleter(event);
}

// Keys that go to the completer instead of the text: those its visible popup acts on, and
// the Control+Space shortcut that opens it.
bool CodeEditor::completerTakesKey(QKeyEvent *event) const
{
    if (!m_completer)
        return false;
    const int key = event->key();
    if (m_completer->popup()->isVisible()
        && (key == Qt::Key_Escape || key == Qt::Key_Tab || key == Qt::Key_Backtab || isReturn(event))) {
        event->ignore();
        return true;
    }
    return (event->modifiers() & Qt::ControlModifier) && key == Qt::Key_Space;
}

// Return between "{" and "}": an indented middle line for the cursor, the closing brace below
// it at the line's own indentation.
void CodeEditor::openBracedBlock(int width, int tabs)
{
    const QString closingIndentation = indentation(width, tabs, 0);
    insertPlainText(QStringLiteral("\n") + indentation(width, tabs, 1) + QStringLiteral("\n") + closingIndentation);
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::Left, QTextCursor::MoveAnchor, closingIndentation.size() + 1);
    setTextCursor(cursor);
}

// Backtab removes up to one tab replacement of blanks from the start of the line. A tab counts
// as several columns of the width, so the removal stops at the line's first other character
// rather than reaching into its text.
void CodeEditor::unindent(int width)
{
    QTextCursor cursor = textCursor();
    const QString line = cursor.block().text();
    int blanks = 0;
    while (blanks < line.size() && (line.at(blanks) == QLatin1Char(' ') || line.at(blanks) == QLatin1Char('\t')))
        ++blanks;
    cursor.movePosition(QTextCursor::StartOfBlock);
    cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, qMin(qMin(width, tabReplaceSize()), blanks));
    cursor.removeSelectedText();
}

void CodeEditor::closeBracket(const QString &typed)
{
    for (const BracketPair &pair : bracket_pairs) {
        if (typed == QString(pair.open)) {
            insertPlainText(QString(pair.close));
            moveCursor(QTextCursor::Left);
            return;
        }
        if (typed == QString(pair.close)) {
            // Typing a closing bracket in front of the same one steps over it.
            if (charUnderCursor() == pair.close) {
                textCursor().deletePreviousChar();
                moveCursor(QTextCursor::Right);
            }
            return;
        }
    }
}

void CodeEditor::updateCompleter(QKeyEvent *event)
{
    if (!m_completer || event->key() == Qt::Key_Delete)
        return;
    const bool controlOrShift = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    if (controlOrShift && event->text().isEmpty())
        return;

    static const QString endOfWord = QStringLiteral("~!@#$%^&*()_+{}|:\"<>?,./;'[]\\-=");
    const bool shortcut = (event->modifiers() & Qt::ControlModifier) && event->key() == Qt::Key_Space;
    const QString prefix = wordUnderCursor();
    if (!shortcut && (event->text().isEmpty() || prefix.size() < 2 || endOfWord.contains(event->text().right(1)))) {
        m_completer->popup()->hide();
        return;
    }
    if (prefix != m_completer->completionPrefix()) {
        m_completer->setCompletionPrefix(prefix);
        m_completer->popup()->setCurrentIndex(m_completer->completionModel()->index(0, 0));
    }
    QRect place = cursorRect();
    place.setWidth(m_completer->popup()->sizeHintForColumn(0)
                   + m_completer->popup()->verticalScrollBar()->sizeHint().width());
    m_completer->complete(place);
}

void CodeEditor::focusInEvent(QFocusEvent *event)
{
    if (m_completer)
        m_completer->setWidget(this);
    QTextEdit::focusInEvent(event);
}

void CodeEditor::paintEvent(QPaintEvent *event)
{
    updateLineNumberArea(event->rect());
    QTextEdit::paintEvent(event);
}

void CodeEditor::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    placeLineNumberArea();
}

void CodeEditor::insertFromMimeData(const QMimeData *source)
{
    insertPlainText(source->text());
}

void CodeEditor::placeLineNumberArea()
{
    const QRect contents = contentsRect();
    m_lineNumberArea->setGeometry(contents.left(), contents.top(), m_lineNumberArea->sizeHint().width(), contents.height());
}

QList<QTextEdit::ExtraSelection> CodeEditor::currentLineSelection() const
{
    if (isReadOnly())
        return {};
    QTextEdit::ExtraSelection line;
    line.format = m_syntaxStyle->getFormat(QStringLiteral("CurrentLine"));
    // An empty foreground brush: the line's text is not painted over and keeps its colours.
    line.format.setForeground(QBrush());
    line.format.setProperty(QTextFormat::FullWidthSelection, true);
    line.cursor = textCursor();
    line.cursor.clearSelection();
    return {line};
}

QList<QTextEdit::ExtraSelection> CodeEditor::bracketSelections() const
{
    const QChar under = charUnderCursor();
    const QChar before = charUnderCursor(-1);
    const QTextDocument *doc = document();
    const int position = textCursor().position();
    for (const BracketPair &pair : bracket_pairs) {
        int direction;
        QChar counter;
        QChar active;
        int p = position;
        if (under == pair.open) {
            direction = 1;
            counter = pair.close;
            active = under;
        } else if (before == pair.close) {
            direction = -1;
            counter = pair.open;
            active = before;
            --p;
        } else {
            continue;
        }

        int count = 1;
        while (count != 0 && p > 0 && p < doc->characterCount() - 1) {
            p += direction;
            const QChar c = doc->characterAt(p);
            if (c == active)
                ++count;
            else if (c == counter)
                --count;
        }
        if (count != 0)
            return {};

        const QTextCursor::MoveOperation move = direction > 0 ? QTextCursor::Right : QTextCursor::Left;
        QTextEdit::ExtraSelection match;
        match.format = m_syntaxStyle->getFormat(QStringLiteral("Parentheses"));
        match.cursor = textCursor();
        match.cursor.clearSelection();
        match.cursor.movePosition(move, QTextCursor::MoveAnchor, qAbs(position - p));
        match.cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor);
        QTextEdit::ExtraSelection own = match;
        own.cursor = textCursor();
        own.cursor.clearSelection();
        own.cursor.movePosition(move, QTextCursor::KeepAnchor);
        return {match, own};
    }
    return {};
}

QChar CodeEditor::charUnderCursor(int offset) const
{
    const QTextCursor cursor = textCursor();
    const QString text = cursor.block().text();
    const int index = cursor.positionInBlock() + offset;
    // The block's end (its separator) counts as no character.
    if (index < 0 || index >= text.size())
        return QChar();
    return text.at(index);
}

QString CodeEditor::wordUnderCursor() const
{
    QTextCursor cursor = textCursor();
    cursor.select(QTextCursor::WordUnderCursor);
    return cursor.selectedText();
}

int CodeEditor::indentationWidth() const
{
    const QString line = textCursor().block().text();
    const qreal average = qMax(1, fontMetrics().averageCharWidth());
    int width = 0;
    for (const QChar c : line) {
        if (c == QLatin1Char(' '))
            ++width;
        else if (c == QLatin1Char('\t'))
            width = int(tabStopDistance() / average + width);
        else
            break;
    }
    return width;
}

int CodeEditor::tabCount(int width) const
{
    if (tabStopDistance() <= 0)
        return 0;
    return int((width * qMax(1, fontMetrics().averageCharWidth())) / tabStopDistance());
}

int CodeEditor::tabStopInSpaces() const
{
    return int(tabStopDistance() / qMax(1, fontMetrics().averageCharWidth()));
}

// The indentation of a line: the width plus some tab stops as spaces when Tab is typed as
// spaces, else as many tab characters.
QString CodeEditor::indentation(int width, int tabs, int extraStops) const
{
    if (m_replaceTab)
        return QString(width + extraStops * tabStopInSpaces(), QLatin1Char(' '));
    return QString(tabs + extraStops, QLatin1Char('\t'));
}
