#include "deb822/deb822installer.h"

#include "zemetatype.h"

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

inline bool is_digit(QChar c)
{
    const ushort u = c.unicode();
    if (u < 128)
        return u >= '0' && u <= '9';
    return c.isDigit();
}

inline int latin1_code(QChar c)
{
    const ushort u = c.unicode();
    return u < 256 ? u : 0;
}

bool starts_with_at(QStringView text, qsizetype pos, QLatin1String word)
{
    if (text.size() - pos < word.size())
        return false;
    for (int k = 0; k < word.size(); ++k) {
        if (text[pos + k] != QLatin1Char(word[k]))
            return false;
    }
    return true;
}

// One scan instead of two QString::contains calls: almost no version carries the words, and
// the comparison must not copy its arguments for the common case.
bool has_maker_word(QStringView text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('d') && starts_with_at(text, i, kMakerWord))
            return true;
        if (c == QLatin1Char('t') && starts_with_at(text, i, kMakerDistributionWord))
            return true;
    }
    return false;
}

struct VersionViews
{
    QStringView epoch = kZero;
    QStringView upstream = kZero;
    QStringView revision = kZero;
};

VersionViews split_view(QStringView v)
{
    VersionViews parts;
    QStringView rest = v;
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (v[i] == QLatin1Char(':')) {
            if (i > 0)
                parts.epoch = v.left(i);
            rest = v.mid(i + 1);
            break;
        }
    }
    for (qsizetype i = rest.size() - 1; i >= 0; --i) {
        if (rest[i] == QLatin1Char('-')) {
            if (i + 1 < rest.size())
                parts.revision = rest.mid(i + 1);
            rest = rest.left(i);
            break;
        }
    }
    if (!rest.isEmpty())
        parts.upstream = rest;
    return parts;
}

int compare_views(QStringView a, QStringView b)
{
    const VersionViews pa = split_view(a);
    const VersionViews pb = split_view(b);
    int r = Deb822Installer::compare_fragment(pa.epoch, pb.epoch);
    if (r == 0)
        r = Deb822Installer::compare_fragment(pa.upstream, pb.upstream);
    if (r == 0)
        r = Deb822Installer::compare_fragment(pa.revision, pb.revision);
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
    const qsizetype na = a.size();
    const qsizetype nb = b.size();
    qsizetype i = 0;
    qsizetype j = 0;
    for (;;) {
        if (i >= na) {
            if (j >= nb)
                return 0;
            return b[j] == QLatin1Char('~') ? 1 : -1;
        }
        if (j >= nb)
            return a[i] == QLatin1Char('~') ? -1 : 1;

        // Beyond ASCII a non-digit can weigh 0 like the end of the text, so the walk must stop
        // at an end instead of stepping past it.
        while (!is_digit(a[i]) || !is_digit(b[j])) {
            const int ac = char_order(a[i]);
            const int bc = char_order(b[j]);
            if (ac != bc)
                return ac - bc;
            ++i;
            ++j;
            if (i >= na || j >= nb)
                break;
        }

        while (i < na && a[i] == QLatin1Char('0'))
            ++i;
        while (j < nb && b[j] == QLatin1Char('0'))
            ++j;

        int first_diff = 0;
        while (i < na && j < nb && is_digit(a[i]) && is_digit(b[j])) {
            if (first_diff == 0)
                first_diff = latin1_code(a[i]) - latin1_code(b[j]);
            ++i;
            ++j;
        }
        if (i < na && is_digit(a[i]))
            return 1;
        if (j < nb && is_digit(b[j]))
            return -1;
        if (first_diff != 0)
            return first_diff;
    }
}

Deb822Installer::VersionParts Deb822Installer::split_version(const QString &version)
{
    QString v = version;
    v.replace(kMakerWord, kUbuntuWord);
    const VersionViews views = split_view(v);
    return {views.epoch.toString(), views.upstream.toString(), views.revision.toString()};
}

int Deb822Installer::compare_version(const QString &a, const QString &b)
{
    if (a == b)
        return 0;
    if (a.isEmpty())
        return -1;
    if (b.isEmpty())
        return 1;

    const auto normalised = [](const QString &v) {
        QString copy = v;
        copy.replace(kMakerWord, kUbuntuWord);
        copy.replace(kMakerDistributionWord, kUbuntuWord);
        return copy;
    };
    if (has_maker_word(a) || has_maker_word(b))
        return compare_views(normalised(a), normalised(b));
    return compare_views(a, b);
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
