#include "deb822/deb822installer.h"

#include "zemetatype.h"

#include <cstring>

namespace zemo {

class Deb822InstallerPrivate : public QSharedData
{
};

namespace {

// The maker's distribution words stand where Ubuntu's word stands in version strings, and must
// order exactly like it ("1.0-1dravi1" equals "1.0-1ubuntu1").
const QLatin1String kMakerWord("dravi");
const QLatin1String kMakerDistributionWord("tirn");
const QLatin1String kUbuntuWord("ubuntu");

const QStringView kZero(u"0");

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

inline bool word_at(const char16_t *p, const char16_t *end, QLatin1String word)
{
    if (end - p < word.size())
        return false;
    for (int k = 0; k < word.size(); ++k) {
        if (p[k] != char16_t(word[k].unicode()))
            return false;
    }
    return true;
}

inline bool maker_word_at(const char16_t *p, const char16_t *end)
{
    return (*p == u'd' && word_at(p, end, kMakerWord)) || (*p == u't' && word_at(p, end, kMakerDistributionWord));
}

struct VersionViews
{
    QStringView epoch = kZero;
    QStringView upstream = kZero;
    QStringView revision = kZero;
};

// Whether any of the four UTF-16 units packed in x equals unit.
inline bool has_unit(quint64 x, char16_t unit)
{
    constexpr quint64 low = 0x0001000100010001ULL;
    constexpr quint64 high = 0x8000800080008000ULL;
    const quint64 y = x ^ (low * unit);
    return (y - low) & ~y & high;
}

inline quint64 four_units(const char16_t *p)
{
    quint64 units;
    std::memcpy(&units, p, sizeof units);
    return units;
}

// First ':' of [p, end), four units a step: almost no version has an epoch, so the search
// usually runs to the end, and it runs for every comparison.
const char16_t *find_colon(const char16_t *p, const char16_t *end)
{
    for (; end - p >= 4 && !has_unit(four_units(p), u':'); p += 4) {
    }
    for (; p != end; ++p) {
        if (*p == u':')
            return p;
    }
    return nullptr;
}

Q_ALWAYS_INLINE VersionViews split_view(QStringView v)
{
    const char16_t *const begin = reinterpret_cast<const char16_t *>(v.data());
    const char16_t *const end = begin + v.size();
    VersionViews parts;
    const char16_t *rest = begin;
    if (const char16_t *colon = find_colon(begin, end)) {
        if (colon != begin)
            parts.epoch = QStringView(begin, colon - begin);
        rest = colon + 1;
    }
    const char16_t *restEnd = end;
    for (const char16_t *p = end; p != rest;) {
        if (*--p == u'-') {
            if (p + 1 != end)
                parts.revision = QStringView(p + 1, end - p - 1);
            restEnd = p;
            break;
        }
    }
    if (restEnd != rest)
        parts.upstream = QStringView(rest, restEnd - rest);
    return parts;
}

// The Debian walk over two version parts. With DetectMakerWords it gives up (setting *makerWord)
// when its position in either text is the start of a maker word: a word can change the result
// only where the walk reaches it, since the walk visits every letter up to the first
// difference. So versions without one are compared in place, uncopied.
template<bool DetectMakerWords>
Q_ALWAYS_INLINE int walk_fragments(QStringView a, QStringView b, bool *makerWord)
{
    const char16_t *pa = reinterpret_cast<const char16_t *>(a.data());
    const char16_t *pb = reinterpret_cast<const char16_t *>(b.data());
    const char16_t *const ea = pa + a.size();
    const char16_t *const eb = pb + b.size();
    for (;;) {
        if (pa == ea) {
            if (pb == eb)
                return 0;
            return *pb == u'~' ? 1 : -1;
        }
        if (pb == eb)
            return *pa == u'~' ? -1 : 1;

        // Beyond ASCII a non-digit can weigh 0 like the end of the text, so the walk must stop
        // at an end instead of stepping past it.
        while (!is_digit(*pa) || !is_digit(*pb)) {
            const char16_t ca = *pa;
            const char16_t cb = *pb;
            // Equal characters weigh alike; a maker word is looked for only where one could
            // start, or where the walk is about to decide.
            if (ca != cb || (DetectMakerWords && (ca == u'd' || ca == u't'))) {
                if (DetectMakerWords && (maker_word_at(pa, ea) || maker_word_at(pb, eb))) {
                    *makerWord = true;
                    return 0;
                }
                const int ac = order_of(ca);
                const int bc = order_of(cb);
                if (ac != bc)
                    return ac - bc;
            }
            ++pa;
            ++pb;
            if (pa == ea || pb == eb)
                break;
        }

        while (pa != ea && *pa == u'0')
            ++pa;
        while (pb != eb && *pb == u'0')
            ++pb;

        int first_diff = 0;
        while (pa != ea && pb != eb && is_digit(*pa) && is_digit(*pb)) {
            if (first_diff == 0)
                first_diff = latin1_code(*pa) - latin1_code(*pb);
            ++pa;
            ++pb;
        }
        if (pa != ea && is_digit(*pa))
            return 1;
        if (pb != eb && is_digit(*pb))
            return -1;
        if (first_diff != 0)
            return first_diff;
    }
}

template<bool DetectMakerWords>
int compare_parts(const VersionViews &a, const VersionViews &b, bool *makerWord)
{
    // Without epochs both sides are the same "0" in memory, the usual case.
    int r = a.epoch.data() == b.epoch.data() && a.epoch.size() == b.epoch.size()
                ? 0
                : walk_fragments<DetectMakerWords>(a.epoch, b.epoch, makerWord);
    if (r == 0 && !(DetectMakerWords && *makerWord))
        r = walk_fragments<DetectMakerWords>(a.upstream, b.upstream, makerWord);
    if (r == 0 && !(DetectMakerWords && *makerWord))
        r = walk_fragments<DetectMakerWords>(a.revision, b.revision, makerWord);
    return r;
}

QString with_ubuntu_word(const QString &v, bool distributionWord)
{
    QString copy = v;
    copy.replace(kMakerWord, kUbuntuWord);
    if (distributionWord)
        copy.replace(kMakerDistributionWord, kUbuntuWord);
    return copy;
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
    return walk_fragments<false>(a, b, nullptr);
}

Deb822Installer::VersionParts Deb822Installer::split_version(const QString &version)
{
    const QString v = with_ubuntu_word(version, false);
    const VersionViews views = split_view(v);
    return {views.epoch.toString(), views.upstream.toString(), views.revision.toString()};
}

int Deb822Installer::compare_version(const QString &a, const QString &b)
{
    if (a.size() == b.size() && a == b)
        return 0;
    if (a.isEmpty())
        return -1;
    if (b.isEmpty())
        return 1;

    bool makerWord = false;
    const int r = compare_parts<true>(split_view(a), split_view(b), &makerWord);
    if (!makerWord)
        return r;
    // Putting "ubuntu" in makes no new maker word, so the copies need no second look.
    const QString na = with_ubuntu_word(a, true);
    const QString nb = with_ubuntu_word(b, true);
    return compare_parts<false>(split_view(na), split_view(nb), nullptr);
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
