#ifndef STYLESYNTAXHIGHLIGHTER_H
#define STYLESYNTAXHIGHLIGHTER_H

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QSyntaxHighlighter>

class SyntaxStyle;

// One highlighting rule: every match of the pattern gets the syntax style's format of that name.
struct HighlightRule
{
    QRegularExpression pattern;
    QString styleName;
};

// A highlighter that applies its rules in list order to each block, a later rule's format
// winning where two matches overlap. Give it the style before the document, and rules
// before highlighting starts: neither setter re-highlights.
class StyleSyntaxHighlighter : public QSyntaxHighlighter
{
public:
    explicit StyleSyntaxHighlighter(QTextDocument *document = nullptr);

    void setSyntaxStyle(SyntaxStyle *style);
    SyntaxStyle *syntaxStyle() const;
    void setHighlightRules(const QList<HighlightRule> &rules);

protected:
    void highlightBlock(const QString &text) override;

private:
    SyntaxStyle *m_syntaxStyle;
    QList<HighlightRule> m_highlightRules;
};

#endif // STYLESYNTAXHIGHLIGHTER_H
