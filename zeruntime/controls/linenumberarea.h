#ifndef LINENUMBERAREA_H
#define LINENUMBERAREA_H

#include <QWidget>

class CodeEditor;
class SyntaxStyle;
class QTextBlock;

// The strip of line numbers at the left of a code editor, the current line's number in its
// own colour; the editor places it and tells it when to repaint.
class LineNumberArea : public QWidget
{
    Q_OBJECT

public:
    explicit LineNumberArea(CodeEditor *parent);

    void setSyntaxStyle(SyntaxStyle *style);
    SyntaxStyle *syntaxStyle() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTextBlock firstVisibleBlock() const;

    SyntaxStyle *m_syntaxStyle;
    CodeEditor *m_codeEditor;
};

#endif // LINENUMBERAREA_H
