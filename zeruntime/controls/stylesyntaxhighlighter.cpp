#include "stylesyntaxhighlighter.h"

#include "syntaxstyle.h"

StyleSyntaxHighlighter::StyleSyntaxHighlighter(QTextDocument *document)
    : QSyntaxHighlighter(document)
    , m_syntaxStyle(nullptr)
{
}

void StyleSyntaxHighlighter::setSyntaxStyle(SyntaxStyle *style)
{
    m_syntaxStyle = style;
}

SyntaxStyle *StyleSyntaxHighlighter::syntaxStyle() const
{
    return m_syntaxStyle;
}

void StyleSyntaxHighlighter::setHighlightRules(const QList<HighlightRule> &rules)
{
    m_highlightRules = rules;
}

void StyleSyntaxHighlighter::highlightBlock(const QString &text)
{
    // Without a style every format would be empty: leave the block as the document has it.
    if (!m_syntaxStyle)
        return;
    for (const HighlightRule &rule : qAsConst(m_highlightRules)) {
        const QTextCharFormat format = m_syntaxStyle->getFormat(rule.styleName);
        QRegularExpressionMatchIterator matches = rule.pattern.globalMatch(text);
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            setFormat(match.capturedStart(), match.capturedLength(), format);
        }
    }
}
