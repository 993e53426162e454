#ifndef CODEEDITOR_H
#define CODEEDITOR_H

#include <QTextEdit>

class FramedTextAttribute;
class LineNumberArea;
class QCompleter;
class StyleSyntaxHighlighter;
class SyntaxStyle;

// A plain-text editor for scripts: line numbers at the left, the current line and matching
// brackets highlighted, new lines indented like the one before, brackets and quotes closed as
// they are typed, Tab typed as spaces, an optional word completer, and syntax highlighting in
// the colours of a SyntaxStyle. The highlighter, the style and the completer stay the caller's.
class CodeEditor : public QTextEdit
{
    Q_OBJECT

public:
    explicit CodeEditor(QWidget *parent = nullptr);
    ~CodeEditor() override;

    void setSyntaxStyle(SyntaxStyle *style);
    SyntaxStyle *syntaxStyle() const;
    void setHighlighter(StyleSyntaxHighlighter *highlighter);
    void setCompleter(QCompleter *completer);
    QCompleter *completer() const;

    void setAutoIndentation(bool enabled);
    bool autoIndentation() const;
    void setAutoParentheses(bool enabled);
    bool autoParentheses() const;
    void setTabReplace(bool enabled);
    bool tabReplace() const;
    void setTabReplaceSize(int size);
    int tabReplaceSize() const;

    void frameSelectionOccurrences(const QTextCursor &cursor);

public slots:
    void insertCompletion(const QString &completion);
    void updateLineNumberAreaWidth(int);
    void updateLineNumberArea(const QRect &rect);
    void updateExtraSelection();
    void updateStyle();
    void onSelectionChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    bool completerTakesKey(QKeyEvent *event) const;
    void openBracedBlock(int width, int tabs);
    void unindent(int width);
    void closeBracket(const QString &typed);
    void updateCompleter(QKeyEvent *event);
    void placeLineNumberArea();
    QList<QTextEdit::ExtraSelection> currentLineSelection() const;
    QList<QTextEdit::ExtraSelection> bracketSelections() const;
    QChar charUnderCursor(int offset = 0) const;
    QString wordUnderCursor() const;
    int indentationWidth() const;
    int tabCount(int width) const;
    int tabStopInSpaces() const;
    QString indentation(int width, int tabs, int extraStops) const;

    StyleSyntaxHighlighter *m_highlighter;
    SyntaxStyle *m_syntaxStyle;
    LineNumberArea *m_lineNumberArea;
    QCompleter *m_completer;
    FramedTextAttribute *m_framedAttribute;
    bool m_autoIndentation;
    bool m_autoParentheses;
    bool m_replaceTab;
    QString m_tabReplace;
};

#endif // CODEEDITOR_H
