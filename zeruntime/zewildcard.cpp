#include "zewildcard.h"

namespace zemo {

ZeWildcard::ZeWildcard(const QString &pattern, Backslash backslash, Qt::CaseSensitivity sensitivity)
    : m_sensitivity(sensitivity)
{
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        Token token;
        if (c == QLatin1Char('*')) {
            token.kind = Token::AnyRun;
        } else if (c == QLatin1Char('?')) {
            token.kind = Token::AnyOne;
        } else if (c == QLatin1Char('[')) {
            const int close = read_set(pattern, i);
            if (close > i) {
                i = close;
                continue;
            }
            token.literal = c;
        } else if (c == QLatin1Char('\\') && backslash == BackslashEscapes && i + 1 < pattern.size()) {
            token.literal = pattern.at(++i);
        } else {
            token.literal = c;
        }
        m_tokens << token;
    }
}

// Appends the set that opens at the index and returns the index of its "]"; returns the
// opening index itself, appending nothing, when no "]" closes it.
int ZeWildcard::read_set(const QString &pattern, int open)
{
    Token token;
    token.kind = Token::Set;
    int k = open + 1;
    token.negated = k < pattern.size() && pattern.at(k) == QLatin1Char('^');
    if (token.negated)
        ++k;
    for (bool first = true; k < pattern.size() && (first || pattern.at(k) != QLatin1Char(']')); first = false) {
        const QChar low = pattern.at(k);
        if (k + 2 < pattern.size() && pattern.at(k + 1) == QLatin1Char('-') && pattern.at(k + 2) != QLatin1Char(']')) {
            token.ranges << Range{low, pattern.at(k + 2)};
            k += 3;
        } else {
            token.ranges << Range{low, low};
            ++k;
        }
    }
    if (k >= pattern.size())
        return open;
    // Only a closed set is one: an unclosed "[" and what follows are plain characters.
    for (const Range &range : qAsConst(token.ranges))
        m_valid = m_valid && range.first <= range.last;
    m_tokens << token;
    return k;
}

bool ZeWildcard::is_valid() const
{
    return m_valid;
}

bool ZeWildcard::matches(QStringView text) const
{
    return match(text, false);
}

bool ZeWildcard::occurs_in(QStringView text) const
{
    return match(text, true);
}

bool ZeWildcard::accepts(const Token &token, QChar c) const
{
    const bool folded = m_sensitivity == Qt::CaseInsensitive;
    switch (token.kind) {
    case Token::AnyOne:
        return true;
    case Token::Literal:
        return folded ? token.literal.toCaseFolded() == c.toCaseFolded() : token.literal == c;
    case Token::Set:
        for (const Range &range : token.ranges) {
            const auto within = [&range](QChar x) { return range.first <= x && x <= range.last; };
            if (within(c) || (folded && (within(c.toLower()) || within(c.toUpper()))))
                return !token.negated;
        }
        return token.negated;
    case Token::AnyRun:
        break;
    }
    return false;
}

// Walks text and tokens together; on a mismatch it goes back to the last "*" and lets it
// take one character more. A floating match has a "*" before and after the pattern.
bool ZeWildcard::match(QStringView text, bool floating) const
{
    if (!m_valid)
        return false;
    const int count = m_tokens.size();
    int ti = 0;
    int pi = 0;
    int star_pi = floating ? 0 : -1;
    int star_ti = 0;
    while (!(floating && pi == count) && ti < text.size()) {
        if (pi < count && m_tokens.at(pi).kind == Token::AnyRun) {
            star_pi = ++pi;
            star_ti = ti;
        } else if (pi < count && accepts(m_tokens.at(pi), text.at(ti))) {
            ++pi;
            ++ti;
        } else if (star_pi < 0) {
            return false;
        } else {
            pi = star_pi;
            ti = ++star_ti;
        }
    }
    while (pi < count && m_tokens.at(pi).kind == Token::AnyRun)
        ++pi;
    return pi == count;
}

}
