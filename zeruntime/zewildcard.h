#ifndef ZEWILDCARD_H
#define ZEWILDCARD_H

#include <QString>
#include <QStringView>
#include <QVector>

namespace zemo {

// A Unix shell wildcard pattern, read once and matched against any number of texts: "*" is
// any run of characters (slashes and line feeds included), "?" any one character, "[...]" a
// set ("[^...]" its complement, a "]" first in it a member, "a-z" a range), and every other
// character stands for itself; an unclosed "[" too. Where backslashes escape, a backslash
// outside a set makes the next character literal; otherwise it is an ordinary character.
// A range that runs backwards makes the pattern invalid: it then matches nothing, so that
// neither a match nor its negation holds. Safe to share between threads once built.
//
//     const ZeWildcard pattern(QStringLiteral("lib*-dev"), ZeWildcard::BackslashEscapes);
//     pattern.matches(name);
class ZeWildcard
{
public:
    enum Backslash {
        BackslashEscapes,
        BackslashLiteral,
    };

    ZeWildcard(const QString &pattern, Backslash backslash, Qt::CaseSensitivity sensitivity = Qt::CaseSensitive);

    bool is_valid() const;
    // The whole text matches the pattern.
    bool matches(QStringView text) const;
    // Some run of the text, perhaps empty, matches the pattern.
    bool occurs_in(QStringView text) const;

private:
    struct Range
    {
        QChar first;
        QChar last;
    };
    struct Token
    {
        enum Kind { Literal, AnyOne, AnyRun, Set };
        Kind kind = Literal;
        QChar literal;
        QVector<Range> ranges;
        bool negated = false;
    };

    int read_set(const QString &pattern, int open);
    bool accepts(const Token &token, QChar c) const;
    bool match(QStringView text, bool floating) const;

    QVector<Token> m_tokens;
    Qt::CaseSensitivity m_sensitivity;
    bool m_valid = true;
};

}

#endif // ZEWILDCARD_H
