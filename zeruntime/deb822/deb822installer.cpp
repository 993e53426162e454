#include "deb822installer.h"

#include "zemetatype.h"

#include <QtAlgorithms>

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace zemo {

class Deb822InstallerPrivate : public QSharedData
{
};

namespace {

// The maker's distribution words stand where Ubuntu's word stands in version strings, and must
// order exactly like it ("1.0-1dravi1" equals "1.0-1ubuntu1").
const QLatin1String kMakerWord("dravi");
const QLatin1String kUbuntuWord("ubuntu");
const char16_t kUbuntuUnits[] = u"ubuntu";

const char16_t kZeroUnit[] = u"0";

// Weights of the ASCII characters, the only ones almost every version holds.
struct AsciiOrder
{
    short weight[128];

    constexpr AsciiOrder()
        : weight()
    {
        for (int c = 0; c < 128; ++c) {
            if (c >= '0' && c <= '9')
                weight[c] = 0;
            else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
                weight[c] = short(c);
            else if (c == '~')
                weight[c] = -1;
            else if (c == 0)
                weight[c] = 0;
            else
                weight[c] = short(c + 256);
        }
    }
};

constexpr AsciiOrder kAsciiOrder;

inline bool is_digit(char16_t c)
{
    if (c < 128)
        return char16_t(c - u'0') < 10;
    return QChar(c).isDigit();
}

inline int order_of(char16_t c)
{
    if (c < 128)
        return kAsciiOrder.weight[c];
    return Deb822Installer::char_order(QChar(c));
}

inline int latin1_code(char16_t c)
{
    return c < 256 ? c : 0;
}

// The length of the maker word that begins at p, 0 when none does.
inline int maker_word_at(const char16_t *p, const char16_t *end)
{
    const qsizetype left = end - p;
    if (p[0] == u'd')
        return left >= 5 && p[1] == u'r' && p[2] == u'a' && p[3] == u'v' && p[4] == u'i' ? 5 : 0;
    if (p[0] == u't')
        return left >= 4 && p[1] == u'i' && p[2] == u'r' && p[3] == u'n' ? 4 : 0;
    return 0;
}

// One side of the walk over a version part, reading the text as it stands.
struct TextCursor
{
    const char16_t *p;
    const char16_t *end;

    bool at_end() const { return p == end; }
    char16_t current() const { return *p; }
    void advance() { ++p; }
    void enter_maker_word() {}
};

// One side of the walk that reads each maker word as "ubuntu". The words hold neither ":" nor
// "-", so one never crosses the bounds of a part; a cursor inside a word still stands on the
// word's first letter, so the digit runs, which no word is part of, are read from the text.
struct MakerWordCursor
{
    const char16_t *p;
    const char16_t *end;
    const char16_t *word = nullptr; // the next unit of "ubuntu" while it stands for a maker word
    int skipped = 0; // the length of that maker word

    bool at_end() const { return !word && p == end; }
    char16_t current() const { return word ? *word : *p; }

    void advance()
    {
        if (!word) {
            ++p;
        } else if (*++word == 0) {
            word = nullptr;
            p += skipped;
        }
    }

    // The walk calls this wherever it reads a non-digit: a word can begin only there.
    void enter_maker_word()
    {
        if (word)
            return;
        skipped = maker_word_at(p, end);
        if (skipped)
            word = kUbuntuUnits;
    }
};

// How a walk treats the maker words: not at all (a single fragment), by giving up where it
// reaches one (the in-place comparison), or by reading each as "ubuntu".
enum class MakerWords { Ignored, Detected, Read };

inline quint64 four_units(const char16_t *p)
{
    quint64 units;
    std::memcpy(&units, p, sizeof units);
    return units;
}

// Where the walk over two parts that begin alike may start instead of at their beginnings:
// the last place before their first difference where both stand between a digit run and
// what is no digit. Up to there the walk sees the same characters on both sides and decides
// nothing.
template<typename Cursor>
Q_ALWAYS_INLINE void skip_common_start(Cursor &a, Cursor &b)
{
    const qsizetype length = std::min(a.end - a.p, b.end - b.p);
    qsizetype same = 0;
    for (; length - same >= 4 && four_units(a.p + same) == four_units(b.p + same); same += 4) {
    }
    while (same < length && a.p[same] == b.p[same])
        ++same;
    const auto digit_at = [same](const Cursor &c) { return c.p + same != c.end && is_digit(c.p[same]); };
    if (same > 0 && !(is_digit(a.p[same - 1]) && !digit_at(a) && !digit_at(b))) {
        --same;
        while (same > 0 && !(is_digit(a.p[same - 1]) && !is_digit(a.p[same])))
            --same;
    }
    a.p += same;
    b.p += same;
}

// The Debian walk over two version parts: non-digit runs compared by weight, digit runs as
// numbers without leading zeros; an end counts as a character of weight 0 that is no digit.
// With MakerWords::Detected it stops at the first maker word it reads, setting *makerWord.
template<MakerWords Words, typename Cursor>
Q_ALWAYS_INLINE int walk_fragments(Cursor a, Cursor b, bool *makerWord)
{
    skip_common_start(a, b);
    for (;;) {
        if (a.at_end()) {
            if (b.at_end())
                return 0;
            return b.current() == u'~' ? 1 : -1;
        }
        if (b.at_end())
            return a.current() == u'~' ? -1 : 1;

        // Beyond ASCII a non-digit can weigh 0 like the end of the text, so the walk must stop
        // at an end instead of stepping past it.
        for (;;) {
            if (Words == MakerWords::Read) {
                a.enter_maker_word();
                b.enter_maker_word();
            }
            const char16_t ca = a.current();
            const char16_t cb = b.current();
            if (ca == cb) {
                if (is_digit(ca))
                    break;
                if (Words == MakerWords::Detected && (ca == u'd' || ca == u't')
                    && (maker_word_at(a.p, a.end) || maker_word_at(b.p, b.end))) {
                    *makerWord = true;
                    return 0;
                }
            } else {
                if (is_digit(ca) && is_digit(cb))
                    break;
                if (Words == MakerWords::Detected && (maker_word_at(a.p, a.end) || maker_word_at(b.p, b.end))) {
                    *makerWord = true;
                    return 0;
                }
                const int wa = order_of(ca);
                const int wb = order_of(cb);
                if (wa != wb)
                    return wa - wb;
            }
            a.advance();
            b.advance();
            if (a.at_end() || b.at_end())
                break;
        }

        while (a.p != a.end && *a.p == u'0')
            ++a.p;
        while (b.p != b.end && *b.p == u'0')
            ++b.p;
        int first_diff = 0;
        while (a.p != a.end && b.p != b.end && is_digit(*a.p) && is_digit(*b.p)) {
            if (first_diff == 0)
                first_diff = latin1_code(*a.p) - latin1_code(*b.p);
            ++a.p;
            ++b.p;
        }
        if (a.p != a.end && is_digit(*a.p))
            return 1;
        if (b.p != b.end && is_digit(*b.p))
            return -1;
        if (first_diff != 0)
            return first_diff;
    }
}

// The first ":" and the last "-" of a version text.
struct Separators
{
    const char16_t *colon = nullptr;
    const char16_t *hyphen = nullptr;
};

// Every comparison looks at every character of both texts for these two, so on x86 they are
// looked for eight (or four) at a time, as libapt-pkg's memchr does.
Q_ALWAYS_INLINE Separators find_separators(const char16_t *begin, const char16_t *end)
{
    Separators found;
    const char16_t *p = begin;
#ifdef __SSE2__
    const __m128i colons = _mm_set1_epi16(short(u':'));
    const __m128i hyphens = _mm_set1_epi16(short(u'-'));
    // Two mask bits a unit; a block read again at the end only finds what it found before.
    const auto look = [&](const char16_t *block, __m128i units, uint mask) {
        const uint colon = uint(_mm_movemask_epi8(_mm_cmpeq_epi16(units, colons))) & mask;
        const uint hyphen = uint(_mm_movemask_epi8(_mm_cmpeq_epi16(units, hyphens))) & mask;
        if (colon && !found.colon)
            found.colon = block + qCountTrailingZeroBits(colon) / 2;
        if (hyphen)
            found.hyphen = block + (31 - qCountLeadingZeroBits(hyphen)) / 2;
    };
    if (end - p >= 8) {
        for (; end - p >= 8; p += 8)
            look(p, _mm_loadu_si128(reinterpret_cast<const __m128i *>(p)), 0xFFFF);
        if (p != end)
            look(end - 8, _mm_loadu_si128(reinterpret_cast<const __m128i *>(end - 8)), 0xFFFF);
        return found;
    }
    if (end - p >= 4) {
        look(p, _mm_loadl_epi64(reinterpret_cast<const __m128i *>(p)), 0xFF);
        if (end - p > 4)
            look(end - 4, _mm_loadl_epi64(reinterpret_cast<const __m128i *>(end - 4)), 0xFF);
        return found;
    }
#endif
    for (; p != end; ++p) {
        if (*p == u':') {
            if (!found.colon)
                found.colon = p;
        } else if (*p == u'-') {
            found.hyphen = p;
        }
    }
    return found;
}

struct Fragment
{
    const char16_t *begin;
    const char16_t *end;
};

// The three parts of a version; an empty or missing part reads as "0".
struct VersionFragments
{
    Fragment epoch;
    Fragment upstream;
    Fragment revision;
    bool has_epoch;
};

inline Fragment fragment(const char16_t *begin, const char16_t *end)
{
    if (begin == end)
        return {kZeroUnit, kZeroUnit + 1};
    return {begin, end};
}

// The epoch ends at the first ":", the revision begins after the last "-" behind it.
Q_ALWAYS_INLINE VersionFragments split_fragments(QStringView v)
{
    const char16_t *const begin = reinterpret_cast<const char16_t *>(v.data());
    const char16_t *const end = begin + v.size();
    const Separators found = find_separators(begin, end);
    const char16_t *const rest = found.colon ? found.colon + 1 : begin;
    const char16_t *const hyphen = found.hyphen && found.hyphen >= rest ? found.hyphen : end;
    const Fragment zero{kZeroUnit, kZeroUnit + 1};
    VersionFragments fragments;
    fragments.has_epoch = found.colon != nullptr;
    fragments.epoch = found.colon ? fragment(begin, found.colon) : zero;
    fragments.upstream = fragment(rest, hyphen);
    fragments.revision = hyphen != end ? fragment(hyphen + 1, end) : zero;
    return fragments;
}

template<MakerWords Words, typename Cursor>
Q_ALWAYS_INLINE int compare_fragments(const VersionFragments &a, const VersionFragments &b, bool *makerWord)
{
    // Without epochs both sides are the same "0", the usual case.
    int r = 0;
    if (a.has_epoch || b.has_epoch)
        r = walk_fragments<Words>(Cursor{a.epoch.begin, a.epoch.end}, Cursor{b.epoch.begin, b.epoch.end}, makerWord);
    if (r == 0 && !*makerWord)
        r = walk_fragments<Words>(Cursor{a.upstream.begin, a.upstream.end}, Cursor{b.upstream.begin, b.upstream.end}, makerWord);
    if (r == 0 && !*makerWord)
        r = walk_fragments<Words>(Cursor{a.revision.begin, a.revision.end}, Cursor{b.revision.begin, b.revision.end}, makerWord);
    return r;
}

}

Deb822Installer::Deb822Installer(QObject *parent)
    : QObject(parent)
    , d(new Deb822InstallerPrivate)
{
}

Deb822Installer::~Deb822Installer() = default;

int Deb822Installer::char_order(QChar c)
{
    const ushort u = c.unicode();
    if (u < 128) {
        if (u >= '0' && u <= '9')
            return 0;
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z'))
            return u;
        if (u == '~')
            return -1;
        if (u == 0)
            return 0;
        return u + 256;
    }
    if (c.isDigit())
        return 0;
    if (c.isLetter())
        return u < 256 ? u : 0;
    return u < 256 ? u + 256 : 256;
}

int Deb822Installer::compare_fragment(QStringView a, QStringView b)
{
    const char16_t *const pa = reinterpret_cast<const char16_t *>(a.data());
    const char16_t *const pb = reinterpret_cast<const char16_t *>(b.data());
    return walk_fragments<MakerWords::Ignored>(TextCursor{pa, pa + a.size()}, TextCursor{pb, pb + b.size()}, nullptr);
}

Deb822Installer::VersionParts Deb822Installer::split_version(const QString &version)
{
    const QString v = QString(version).replace(kMakerWord, kUbuntuWord);
    const VersionFragments fragments = split_fragments(v);
    const auto text = [](const Fragment &f) { return QString(reinterpret_cast<const QChar *>(f.begin), int(f.end - f.begin)); };
    return {text(fragments.epoch), text(fragments.upstream), text(fragments.revision)};
}

int Deb822Installer::compare_version(const QString &a, const QString &b)
{
    if (a.isEmpty())
        return b.isEmpty() ? 0 : -1;
    if (b.isEmpty())
        return 1;

    // Equal texts walk to 0 like any equal versions. Versions without a maker word where the
    // walk reaches are compared as they stand; the others are walked again reading the words
    // as "ubuntu". Neither copies anything.
    const VersionFragments va = split_fragments(a);
    const VersionFragments vb = split_fragments(b);
    bool makerWord = false;
    const int r = compare_fragments<MakerWords::Detected, TextCursor>(va, vb, &makerWord);
    if (!makerWord)
        return r;
    bool unused = false;
    return compare_fragments<MakerWords::Read, MakerWordCursor>(va, vb, &unused);
}

bool Deb822Installer::check_version(const QString &version, const QString &limit, int relation)
{
    if (limit.isEmpty())
        return true;
    if (version.isEmpty())
        return false;
    const int r = compare_version(version, limit);
    switch (relation) {
    case ZeMetaType::LUT_LessThan_Or_EqualTo:
        return r <= 0;
    case ZeMetaType::LUT_GreaterThan_Or_EqualTo:
        return r >= 0;
    case ZeMetaType::LUT_LessThan:
        return r < 0;
    case ZeMetaType::LUT_GreaterThan:
        return r > 0;
    case ZeMetaType::LUT_EqualTo:
        return r == 0;
    case ZeMetaType::LUT_NotEqualTo:
        return r != 0;
    default:
        return false;
    }
}

}
