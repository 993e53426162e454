#include "deb822.h"

#include "deb822database.h"
#include "deb822feature.h"
#include "files/zeprivatedirectory.h"
#include "zedefine.h"
#include "zetaskprocess.h"
#include "zeutility.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegExp>
#include <QRegularExpression>
#include <QStringView>

#include <apt-pkg/configuration.h>
#include <apt-pkg/debfile.h>
#include <apt-pkg/deblistparser.h>
#include <apt-pkg/error.h>
#include <apt-pkg/fileutl.h>
#include <apt-pkg/hashes.h>
#include <apt-pkg/init.h>
#include <apt-pkg/pkgcache.h>
#include <apt-pkg/pkgsystem.h>
#include <apt-pkg/tagfile.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <mutex>
#include <unordered_set>

#include <sys/stat.h>

namespace zemo {

namespace {

// libapt-pkg resolves architecture qualifiers and ":native" suffixes against APT::Architecture;
// before its configuration is loaded every qualified term comes back excluded (empty name).
void ensure_apt_initialised()
{
    static std::once_flag once;
    std::call_once(once, [] {
        pkgInitConfig(*_config);
        pkgInitSystem(*_config, _system);
        _error->Discard();
    });
}

// libapt-pkg queues its messages per thread; nothing here reports them, and left alone they
// would pile up in a long-running task thread.
void discard_apt_errors()
{
    if (!_error->empty())
        _error->Discard();
}

void set_error(QString *error, const QString &message)
{
    if (error)
        *error = message;
}

QString text_up_to_nul(const QByteArray &bytes)
{
    const int nul = bytes.indexOf('\0');
    return QString::fromUtf8(bytes.constData(), nul < 0 ? bytes.size() : nul);
}

QString first_word(const QString &value)
{
    const QVector<QStringRef> words = value.splitRef(QLatin1Char(' '), Qt::SkipEmptyParts);
    return words.isEmpty() ? QString() : words.first().toString();
}

double installed_size(const QString &value)
{
    bool ok = false;
    const qlonglong size = value.toLongLong(&ok, 10);
    return ok ? double(size) : 0;
}

// "same", "foreign" or "allowed" as the field's value names them; "no" (dpkg's default) and
// anything dpkg does not know as empty.
QString multi_arch_value(const QString &value)
{
    static const QStringList known{ QStringLiteral("same"), QStringLiteral("foreign"), QStringLiteral("allowed") };
    const QString word = value.toLower();
    return known.contains(word) ? known.at(known.indexOf(word)) : QString();
}

inline bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// libapt-pkg 2.6 reads past the end of a field when a term's architecture or restriction list
// is not closed ("a <x y") and throws when a list holds two blanks in a row ("a <!x  y>").
// Control data comes from untrusted packages, so neither reaches it: blanks are brought down to
// one, which changes nothing for a well-formed field, and a term whose lists are not closed
// ends the field as any malformed term does.
QByteArray single_blanks(const QByteArray &field)
{
    QByteArray result;
    result.reserve(field.size());
    bool blank = false;
    for (const char c : field) {
        const bool space = is_blank(c);
        if (!space)
            result += c;
        else if (!blank)
            result += ' ';
        blank = space;
    }
    return result;
}

// Walks one term as the library does (name, version in parentheses, one architecture list,
// restriction lists) and tells whether every list it opens is closed.
bool term_lists_closed(const char *p, const char *end)
{
    const auto skip_blanks = [&p, end] {
        while (p != end && is_blank(*p))
            ++p;
    };
    const auto skip_past = [&p, end](char close) {
        while (p != end && *p != close)
            ++p;
        if (p == end)
            return false;
        ++p;
        return true;
    };
    skip_blanks();
    while (p != end && !is_blank(*p) && !std::strchr("()<>,|[]", *p))
        ++p;
    skip_blanks();
    if (p != end && *p == '(') {
        if (!skip_past(')'))
            return false;
        skip_blanks();
    }
    if (p != end && *p == '[') {
        if (!skip_past(']'))
            return false;
        skip_blanks();
    }
    while (p != end && *p == '<') {
        if (!skip_past('>'))
            return false;
        skip_blanks();
    }
    return true;
}

const QLatin1String kWantWords[] = {QLatin1String("unknown"), QLatin1String("install"), QLatin1String("hold"),
                                    QLatin1String("deinstall"), QLatin1String("purge")};
const QLatin1String kErrorFlagWords[] = {QLatin1String("ok"), QLatin1String("reinstreq")};
// The status words, in the order of Deb822::State.
const QLatin1String kStatusWords[] = {QLatin1String("not-installed"), QLatin1String("config-files"),
                                      QLatin1String("half-installed"), QLatin1String("unpacked"),
                                      QLatin1String("half-configured"), QLatin1String("triggers-awaited"),
                                      QLatin1String("triggers-pending"), QLatin1String("installed")};

template<std::size_t N>
bool is_one_of(const QStringRef &word, const QLatin1String (&list)[N])
{
    for (const QLatin1String &w : list) {
        if (word == w)
            return true;
    }
    return false;
}

// The control fields whose values are relationship lists, with the kind that names their list
// in a package record.
struct RelationField
{
    QLatin1String name;
    ZeMetaType::Deb822DependencyType kind;
};

const RelationField kRelationFields[] = {
    {QLatin1String("Depends"), ZeMetaType::DDT_General},
    {QLatin1String("Pre-Depends"), ZeMetaType::DDT_Previous},
    {QLatin1String("Suggests"), ZeMetaType::DDT_Suggests},
    {QLatin1String("Recommends"), ZeMetaType::DDT_Recommends},
    {QLatin1String("Enhances"), ZeMetaType::DDT_Enhances},
    {QLatin1String("Conflicts"), ZeMetaType::DDT_Conflicts},
    {QLatin1String("Replaces"), ZeMetaType::DDT_Replaces},
    {QLatin1String("Obsoletes"), ZeMetaType::DDT_Obsoletes},
    {QLatin1String("Breaks"), ZeMetaType::DDT_Breaks},
    {QLatin1String("Provides"), ZeMetaType::DDT_Provides},
};

// A fresh record as both readers start it; priority keeps the record's own initial value.
ZePackageData new_record()
{
    ZePackageData package;
    package.valid = false;
    package.platform = ZeMetaType::PP_Dpkg;
    package.arch = ZeMetaType::AT_Other;
    return package;
}

enum class StatusField {
    Package,
    Status,
    Source,
    Version,
    Architecture,
    MultiArch,
    Essential,
    Protected,
    Maintainer,
    Section,
    Priority,
    Homepage,
    Description,
    InstalledSize,
    Relation,
    Other
};

struct StatusFieldName
{
    QLatin1String name;
    StatusField field;
};

const StatusFieldName kStatusFields[] = {
    {QLatin1String("Package"), StatusField::Package},
    {QLatin1String("Status"), StatusField::Status},
    {QLatin1String("Source"), StatusField::Source},
    {QLatin1String("Version"), StatusField::Version},
    {QLatin1String("Architecture"), StatusField::Architecture},
    {QLatin1String("Multi-Arch"), StatusField::MultiArch},
    {QLatin1String("Essential"), StatusField::Essential},
    {QLatin1String("Protected"), StatusField::Protected},
    {QLatin1String("Maintainer"), StatusField::Maintainer},
    {QLatin1String("Section"), StatusField::Section},
    {QLatin1String("Priority"), StatusField::Priority},
    {QLatin1String("Homepage"), StatusField::Homepage},
    {QLatin1String("Description"), StatusField::Description},
    {QLatin1String("Installed-Size"), StatusField::InstalledSize},
};

// dpkg takes a field's name in any case.
StatusField status_field(const QByteArray &name, ZeMetaType::Deb822DependencyType *kind)
{
    const auto is = [&name](QLatin1String known) {
        return name.size() == known.size() && qstrnicmp(name.constData(), known.data(), uint(known.size())) == 0;
    };
    for (const StatusFieldName &f : kStatusFields) {
        if (is(f.name))
            return f.field;
    }
    for (const RelationField &f : kRelationFields) {
        if (is(f.name)) {
            *kind = f.kind;
            return StatusField::Relation;
        }
    }
    return StatusField::Other;
}

// Or-groups and relationship lists hashed by their terms.
struct RelationHash
{
    size_t operator()(const QList<ZeLimitData> &group) const
    {
        size_t h = 0;
        for (const ZeLimitData &term : group)
            h = h * 31 + qHash(term.package_name) + qHash(term.limit_version) * 7 + qHash(term.architecture) * 13
                + size_t(term.limit_type);
        return h;
    }

    size_t operator()(const ZeRelationList &relations) const
    {
        size_t h = 0;
        for (const QList<ZeLimitData> &group : relations)
            h = h * 131 + (*this)(group);
        return h;
    }
};

// The values that repeat throughout a status file, each kept once for one reading of it: the
// same relationship list, or-group, package name, version or tag set held by many records
// shares its data with all of them, as Qt's implicitly shared values allow, so thousands of
// installed packages cost a fraction of the memory.
class SharedStatusValues
{
public:
    QString text(const QString &value)
    {
        if (value.isEmpty())
            return value;
        return *m_texts.insert(value);
    }

    ZeRelationList relations(const QString &field)
    {
        ZeRelationList relations = Deb822::parse_depends(field);
        const auto known = m_relations.find(relations);
        if (known != m_relations.end())
            return *known;
        for (QList<ZeLimitData> &group : relations) {
            const auto same = m_groups.find(group);
            if (same != m_groups.end()) {
                group = *same;
                continue;
            }
            for (ZeLimitData &term : group) {
                term.package_name = text(term.package_name);
                term.limit_version = text(term.limit_version);
                term.architecture = text(term.architecture);
            }
            m_groups.insert(group);
        }
        m_relations.insert(relations);
        return relations;
    }

    QSet<ZeMetaType::Deb822FeatureTag> tags(const QSet<ZeMetaType::Deb822FeatureTag> &tags)
    {
        if (tags.isEmpty())
            return tags;
        return *m_tags.insert(tags);
    }

private:
    QSet<QString> m_texts;
    std::unordered_set<QList<ZeLimitData>, RelationHash> m_groups;
    std::unordered_set<ZeRelationList, RelationHash> m_relations;
    QSet<QSet<ZeMetaType::Deb822FeatureTag>> m_tags;
};

// The first line of a description, then its continuation lines as written, a line of a lone
// full stop standing for a line break.
QString status_description(const QByteArray &value)
{
    const QList<QByteArray> lines = value.split('\n');
    QString description = QString::fromUtf8(lines.first());
    for (int i = 1; i < lines.size(); ++i)
        description += lines.at(i) == " ." ? QStringLiteral("\n") : QString::fromUtf8(lines.at(i));
    return description;
}

// Reads one package of dpkg's database into *package; false when dpkg counts it as not present.
bool read_status_entry(const Deb822Entry &entry, ZePackageData *package, SharedStatusValues &shared)
{
    const int state = Deb822::status_state(QStringList{entry.want, entry.error_flag, entry.status}.join(QLatin1Char(' ')));
    if (state == 0)
        return false;
    package->valid = state == 1;
    const ZeDefine *define = ZeDefine::instance();
    entry.for_each_field([&](const QByteArray &name, const QByteArray &bytes) {
        ZeMetaType::Deb822DependencyType kind = ZeMetaType::DDT_General;
        const StatusField field = status_field(name, &kind);
        if (field == StatusField::Other || field == StatusField::Status)
            return;
        const QString value = field == StatusField::Description ? status_description(bytes) : QString::fromUtf8(bytes);
        switch (field) {
        case StatusField::Package:
            package->name = entry.name;
            break;
        case StatusField::Source:
            package->source = first_word(value.isEmpty() ? package->name : value);
            break;
        case StatusField::Version:
            package->version = shared.text(entry.version);
            break;
        case StatusField::Architecture:
            package->arch = define->arch_type_from_string(value);
            break;
        case StatusField::MultiArch:
            package->multi_arch = multi_arch_value(value);
            break;
        case StatusField::Essential:
            package->essential = define->is_yes(value);
            break;
        case StatusField::Protected:
            package->is_protected = define->is_yes(value);
            break;
        case StatusField::Maintainer:
            package->maintainer = shared.text(value);
            break;
        case StatusField::Section:
            package->section = shared.text(value);
            break;
        case StatusField::Priority:
            package->priority = define->priority_from_string(value);
            break;
        case StatusField::Homepage:
            package->homepage = shared.text(value);
            break;
        case StatusField::Description:
            package->description = value;
            package->description_short = QString::fromUtf8(bytes.contains('\n') ? bytes.left(bytes.indexOf('\n')) : bytes);
            break;
        case StatusField::InstalledSize:
            package->size_installed = installed_size(value);
            break;
        case StatusField::Relation:
            (*package).*DependencyFieldTable[kind] = shared.relations(value);
            break;
        case StatusField::Status:
        case StatusField::Other:
            break;
        }
    });
    return true;
}

QString control_value(const pkgTagSection &section, const char *field)
{
    const APT::StringView value = section.Find(APT::StringView(field));
    return QString::fromUtf8(value.data(), int(value.size()));
}

// dpkg's own character classes are ASCII only.
bool is_ascii_digit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool is_ascii_alnum(QChar c)
{
    return is_ascii_digit(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// Whether every character is a letter, a digit or one of others.
bool has_only(const QString &text, QLatin1String others)
{
    return std::all_of(text.cbegin(), text.cend(),
                       [others](QChar c) { return is_ascii_alnum(c) || (c.unicode() < 128 && others.contains(c.toLatin1())); });
}

// A name that starts with a letter or digit and holds nothing but letters, digits and the
// characters given; dpkg takes letters in either case (and lower-cases a package name).
bool is_dpkg_name(const QString &name, QLatin1String others)
{
    return !name.isEmpty() && is_ascii_alnum(name.at(0)) && has_only(name, others);
}

// An epoch as dpkg reads it (with strtol): an optional sign and decimal digits, neither
// negative nor beyond an int.
bool is_dpkg_epoch(const QStringRef &epoch)
{
    const bool negative = epoch.startsWith(QLatin1Char('-'));
    QStringRef digits = epoch.mid(negative || epoch.startsWith(QLatin1Char('+')) ? 1 : 0);
    if (digits.isEmpty() || !std::all_of(digits.cbegin(), digits.cend(), is_ascii_digit))
        return false;
    while (digits.size() > 1 && digits.at(0) == QLatin1Char('0'))
        digits = digits.mid(1);
    if (digits.size() > 10)
        return false;
    const qlonglong value = digits.toLongLong();
    return (!negative || value == 0) && value <= std::numeric_limits<int>::max();
}

// A version as dpkg reads one from a package's control file: [epoch:]upstream[-revision], no
// blank or line break inside, an upstream part that starts with a digit. dpkg-deb refuses to
// build, and dpkg to install, a package with any other version.
bool is_dpkg_version(QString version)
{
    version = version.trimmed();
    if (version.isEmpty() || std::any_of(version.cbegin(), version.cend(), [](QChar c) { return c.isSpace(); }))
        return false;
    const int colon = version.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        if (!is_dpkg_epoch(version.leftRef(colon)) || colon + 1 == version.size())
            return false;
        version.remove(0, colon + 1);
    }
    const int hyphen = version.lastIndexOf(QLatin1Char('-'));
    const QString upstream = hyphen < 0 ? version : version.left(hyphen);
    const QString revision = hyphen < 0 ? QString() : version.mid(hyphen + 1);
    if (hyphen >= 0 && revision.isEmpty())
        return false;
    return !upstream.isEmpty() && is_ascii_digit(upstream.at(0)) && has_only(upstream, QLatin1String(".-+~:"))
           && has_only(revision, QLatin1String(".+~"));
}

// Why dpkg would refuse the package's Package, Version or Architecture field, or empty when it
// takes all three: a value dpkg refuses (a multi-line version, say) must not enter a project,
// where it would be taken for a package dpkg can install.
QString dpkg_control_refusal(const QString &name, const QString &version, const QString &arch)
{
    if (!is_dpkg_name(name.trimmed(), QLatin1String("+-.")))
        return Deb822::tr("dpkg does not accept the package name \"%1\".").arg(name);
    if (!is_dpkg_version(version))
        return Deb822::tr("dpkg does not accept the package version \"%1\".").arg(version);
    if (!is_dpkg_name(arch.trimmed(), QLatin1String("-")))
        return Deb822::tr("dpkg does not accept the package architecture \"%1\".").arg(arch);
    return QString();
}

// Whether dpkg reads the value of a yes/no field (Essential, Protected) or of Multi-Arch, as it
// reads them: without regard to case, and an absent field as the default.
bool is_dpkg_word(const QString &value, const QStringList &words)
{
    return value.isEmpty() || words.contains(value.toLower());
}

// Why dpkg refuses a relationship field of a package file, or empty when it reads the field: a
// term it cannot parse (libapt-pkg's plain parse stops exactly there, and at an architecture or
// restriction list too, which a binary package may not carry), a version it does not take, and
// in Provides any architecture qualifier: dpkg installs such a package, but then takes it for
// the provider of no name a dependency can ask for, not even the one before the qualifier.
QString relation_field_refusal(QLatin1String field, const QString &value)
{
    // libapt-pkg takes a list that ends in a separator; dpkg misses the term after it.
    const QString trimmed = value.trimmed();
    if (trimmed.endsWith(QLatin1Char(',')) || trimmed.endsWith(QLatin1Char('|')))
        return Deb822::tr("dpkg cannot read its %1 field \"%2\"").arg(field, value);
    const QByteArray bytes = value.toUtf8();
    const char *position = bytes.constData();
    const char *const end = position + bytes.size();
    while (position && position != end) {
        APT::StringView name;
        APT::StringView version;
        unsigned int op = 0;
        position = debListParser::ParseDepends(position, end, name, version, op, false, false, false, std::string());
        if (!position)
            return Deb822::tr("dpkg cannot read its %1 field \"%2\"").arg(field, value);
        const QString term = QString::fromUtf8(name.data(), int(name.size()));
        const QString limit = QString::fromUtf8(version.data(), int(version.size()));
        if (!limit.isEmpty() && !is_dpkg_version(limit))
            return Deb822::tr("dpkg does not accept the version \"%1\" in its %2 field").arg(limit, field);
        if (field == QLatin1String("Provides") && term.contains(QLatin1Char(':')))
            return Deb822::tr("it provides \"%1\": dpkg takes a name provided with an architecture for no name that a "
                              "dependency can ask for")
                .arg(term);
    }
    return QString();
}

// The field dpkg finds twice in the control data, which it refuses; empty when none is.
QString repeated_field(const pkgTagSection &section)
{
    QSet<QString> seen;
    for (unsigned int i = 0; i < section.Count(); ++i) {
        const char *start = nullptr;
        const char *stop = nullptr;
        section.Get(start, stop, i);
        const char *colon = static_cast<const char *>(std::memchr(start, ':', size_t(stop - start)));
        const QString name = QString::fromUtf8(start, int((colon ? colon : stop) - start)).trimmed();
        if (seen.contains(name.toLower()))
            return name;
        seen.insert(name.toLower());
    }
    return QString();
}

// Why dpkg refuses to unpack the package of this control data on any system, in the user's
// words; empty when it takes it.
QString control_refusal(const pkgTagSection &section)
{
    const QString architecture = control_value(section, "Architecture");
    QString refusal = dpkg_control_refusal(control_value(section, "Package"), control_value(section, "Version"), architecture);
    if (!refusal.isEmpty())
        return refusal;
    const QString repeated = repeated_field(section);
    if (!repeated.isEmpty())
        return Deb822::tr("its control data holds the %1 field twice").arg(repeated);
    const QString multi_arch = control_value(section, "Multi-Arch");
    if (!is_dpkg_word(multi_arch, { QStringLiteral("no"), QStringLiteral("same"), QStringLiteral("foreign"), QStringLiteral("allowed") }))
        return Deb822::tr("dpkg does not accept \"Multi-Arch: %1\"").arg(multi_arch);
    for (const char *field : { "Essential", "Protected" }) {
        const QString value = control_value(section, field);
        if (!is_dpkg_word(value, { QStringLiteral("yes"), QStringLiteral("no") }))
            return Deb822::tr("dpkg does not accept \"%1: %2\"").arg(QLatin1String(field), value);
    }
    // One package for every architecture cannot be installed once for each of them.
    if (architecture.trimmed() == QLatin1String("all") && multi_arch_value(multi_arch) == QLatin1String("same"))
        return Deb822::tr("dpkg does not accept a package of architecture all that is \"Multi-Arch: same\"");
    for (const RelationField &f : kRelationFields) {
        refusal = relation_field_refusal(f.name, control_value(section, f.name.data()));
        if (!refusal.isEmpty())
            return refusal;
    }
    return QString();
}

// A package file's Description without its synopsis, paragraphs separated by a blank line and
// list items as bullets on lines of their own.
QString format_description(QString text)
{
    const int synopsisEnd = text.indexOf(QLatin1Char('\n'));
    if (synopsisEnd >= 0)
        text.remove(0, synopsisEnd + 1);

    static const QString bullet = QStringLiteral("\n\r \u2022");
    const QRegExp listMarker(QStringLiteral("\n( |\t)+(-|\\*)"));
    const QRegExp blankRun(QStringLiteral("\\ \\ +"));
    const QString bulletStart = QStringLiteral("\n \u2022 ");
    QString result;
    const QStringList pieces = text.split(QStringLiteral("\n ."));
    for (int i = 0; i < pieces.size(); ++i) {
        QString piece = pieces.at(i);
        piece.replace(listMarker, bullet);
        piece.remove(QLatin1Char('\n'));
        piece.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        piece.replace(blankRun, QStringLiteral(" "));
        if (i == 0 || piece.startsWith(bulletStart))
            result += piece;
        else
            result += QLatin1String("\n\n") + piece;
    }
    return result;
}

// What a failed command said, or why it never started.
QString failure_text(const ZeTaskProcess &process, int status)
{
    if (status == ZeTaskProcess::not_started)
        return process.error_text();
    return QString::fromLocal8Bit(process.standard_error()).trimmed();
}

// tar lists a directory before its contents; only the entries that hold nothing are kept.
// The next entry must lie below the directory, not merely begin with its text: "./bin/foo"
// followed by "./bin/foobar" are two files.
QStringList leaf_entries(const QStringList &entries)
{
    QStringList leaves;
    for (int i = 0; i < entries.size(); ++i) {
        QString directory = entries.at(i);
        if (!directory.endsWith(QLatin1Char('/')))
            directory += QLatin1Char('/');
        if (i + 1 < entries.size() && entries.at(i + 1).startsWith(directory))
            continue;
        leaves << entries.at(i);
    }
    return leaves;
}

}

bool Deb822::is_package_name(const QString &name)
{
    static const QRegularExpression rule(ZeDefine::instance()->package_name_pattern());
    // "$" would also match before a final line break.
    return !name.endsWith(QLatin1Char('\n')) && rule.match(name).hasMatch();
}

bool Deb822::is_instance_name(const QString &text)
{
    static const QRegularExpression architecture(QStringLiteral("\\A[a-z0-9-]+\\z"));
    const int colon = text.indexOf(QLatin1Char(':'));
    return colon < 0 ? is_package_name(text)
                     : is_package_name(text.left(colon)) && architecture.match(text.mid(colon + 1)).hasMatch();
}

bool Deb822::is_question_name(const QString &name)
{
    static const QRegularExpression rule(QStringLiteral("\\A[^\\s\\p{Cc}]+\\z"));
    return rule.match(name).hasMatch();
}

int Deb822::status_state(const QString &status)
{
    if (status.isEmpty())
        return 0;
    const QVector<QStringRef> words = status.splitRef(QLatin1Char(' '));
    if (words.size() != 3)
        return -1;
    const QStringRef &want = words.at(0);
    const QStringRef &flag = words.at(1);
    const QStringRef &state = words.at(2);
    if (!is_one_of(want, kWantWords) || !is_one_of(flag, kErrorFlagWords) || !read_state(state, nullptr))
        return -1;
    switch (presence(state, flag)) {
    case Presence::Installed:
        return 1;
    case Presence::Absent:
        return 0;
    case Presence::Unfinished:
        break;
    }
    return -1;
}

bool Deb822::read_state(QStringView word, State *state)
{
    for (std::size_t index = 0; index < std::size(kStatusWords); ++index) {
        if (word == kStatusWords[index]) {
            if (state)
                *state = State(index);
            return true;
        }
    }
    return false;
}

bool Deb822::has_reached(QStringView word, State state)
{
    State read = State::NotInstalled;
    return read_state(word, &read) && read >= state;
}

Deb822::Presence Deb822::presence(QStringView state, QStringView error_flag)
{
    // Whatever is selected for it, a package dpkg holds as not installed or with only its
    // configuration files left (a first installation that failed and was taken back, a removed
    // package) is not there for dpkg's checks of dependencies and conflicts.
    State read = State::HalfInstalled;
    if (error_flag == QLatin1String("reinstreq") || !read_state(state, &read))
        return Presence::Unfinished;
    if (read == State::Installed)
        return Presence::Installed;
    return read <= State::ConfigFiles ? Presence::Absent : Presence::Unfinished;
}

QString Deb822::native_architecture()
{
    ensure_apt_initialised();
    static const QString architecture = QString::fromStdString(_config->Find("APT::Architecture"));
    return architecture;
}

ZeRelationList Deb822::parse_depends(const QString &value)
{
    ensure_apt_initialised();
    QByteArray bytes = value.toUtf8();
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    if (bytes.contains('[') || bytes.contains('<'))
        bytes = single_blanks(bytes);

    ZeRelationList groups;
    QList<ZeLimitData> alternatives;
    const char *position = bytes.constData();
    const char *const end = position + bytes.size();
    try {
        while (position && position != end) {
            APT::StringView name;
            APT::StringView version;
            unsigned int op = 0;
            // Asked to look for architecture qualifiers and restriction lists, the library builds
            // an architecture matcher and reads the build profiles for every term, which costs
            // more than all the rest. A term without them parses alike either way, and the plain
            // parse fails exactly where one follows: only then is the full parse needed.
            // The architecture after a colon is kept as written: which instances of a package
            // meet "pkg:any" or "pkg:i386" is decided where the instances are known.
            const char *next = debListParser::ParseDepends(position, end, name, version, op, false, false, false,
                                                           std::string());
            if (!next && term_lists_closed(position, end))
                next = debListParser::ParseDepends(position, end, name, version, op, true, false, true, std::string());
            position = next;
            if (!position)
                break;
            // A term that an architecture qualifier or build profile excludes comes back nameless
            // but keeps its "|": the alternatives around it still form one group.
            if (!name.empty()) {
                ZeLimitData term;
                term.package_name = QString::fromUtf8(name.data(), int(name.size()));
                const int colon = term.package_name.indexOf(QLatin1Char(':'));
                if (colon >= 0) {
                    term.architecture = term.package_name.mid(colon + 1);
                    term.package_name.truncate(colon);
                }
                term.limit_version = QString::fromUtf8(version.data(), int(version.size()));
                term.limit_type = ZeMetaType::LimitType(op & 0x0F);
                alternatives.append(term);
            }
            if (!(op & pkgCache::Dep::Or) && !alternatives.isEmpty()) {
                groups.append(alternatives);
                alternatives.clear();
            }
        }
    } catch (...) {
        // A malformed term ends the list; what came before it stands.
    }
    if (!alternatives.isEmpty())
        groups.append(alternatives);
    discard_apt_errors();
    return groups;
}

bool Deb822::parse_status_file(const QString &path, QList<ZePackageData> *packages, QString *error)
{
    if (path.isEmpty()) {
        set_error(error, tr("Empty file path."));
        return false;
    }
    if (!QFileInfo::exists(path)) {
        set_error(error, tr("File not found."));
        return false;
    }
    QList<Deb822Entry> entries;
    QString refusal;
    if (!Deb822Database::read(path, &entries, &refusal)) {
        set_error(error, refusal);
        return false;
    }

    const bool skipSet = qEnvironmentVariableIsSet("DPKG_MAINTSCRIPT_PACKAGE");
    const QString skipName = QString::fromLatin1(qgetenv("DPKG_MAINTSCRIPT_PACKAGE").constData());
    QList<ZePackageData> result;
    SharedStatusValues shared;
    for (const Deb822Entry &entry : qAsConst(entries)) {
        ZePackageData package = new_record();
        if (!read_status_entry(entry, &package, shared))
            continue;
        if (package.source.isEmpty())
            package.source = package.name;
        Deb822Feature::instance()->detect_features(package);
        // The package whose maintainer script runs this program is being changed right now.
        if (skipSet && package.name == skipName)
            continue;
        package.tags = shared.tags(package.tags);
        result.append(package);
    }
    *packages = result;
    return true;
}

bool Deb822::read_control(const QString &path, Deb822Control *control, QString *error)
{
    if (path.isEmpty()) {
        set_error(error, tr("Empty file path."));
        return false;
    }
    ensure_apt_initialised();
    const ZeDefine *define = ZeDefine::instance();
    Deb822Control read;
    ZePackageData &record = read.package;
    record = new_record();
    try {
        FileFd fd(QFile::encodeName(path).toStdString(), FileFd::ReadOnly);
        debDebFile deb(fd);
        debDebFile::MemControlExtract extract("control");
        if (!extract.Read(deb)) {
            discard_apt_errors();
            set_error(error, tr("File Read Failure."));
            return false;
        }
        const pkgTagSection &section = extract.Section;
        record.filename = QFileInfo(path).fileName();
        record.valid = true;
        record.name = control_value(section, "Package");
        const QString source = control_value(section, "Source");
        record.source = first_word(source.isEmpty() ? record.name : source);
        record.version = control_value(section, "Version");
        read.architecture = control_value(section, "Architecture");
        record.arch = define->arch_type_from_string(read.architecture);
        record.multi_arch = multi_arch_value(control_value(section, "Multi-Arch"));
        record.essential = define->is_yes(control_value(section, "Essential"));
        record.is_protected = define->is_yes(control_value(section, "Protected"));
        record.maintainer = control_value(section, "Maintainer");
        record.section = control_value(section, "Section");
        record.priority = define->priority_from_string(control_value(section, "Priority"));
        record.homepage = control_value(section, "Homepage");
        const QString description = control_value(section, "Description");
        const int synopsisEnd = description.indexOf(QLatin1Char('\n'));
        record.description_short = synopsisEnd < 0 ? description : description.left(synopsisEnd);
        record.description = format_description(description);
        record.size_installed = installed_size(control_value(section, "Installed-Size"));
        for (const RelationField &f : kRelationFields)
            record.*DependencyFieldTable[f.kind] = parse_depends(control_value(section, f.name.data()));
        read.refusal = control_refusal(section);
    } catch (...) {
        discard_apt_errors();
        set_error(error, tr("The file is invalid."));
        return false;
    }
    discard_apt_errors();
    *control = read;
    return true;
}

bool Deb822::parse_deb_file(const QString &path, ZePackageData *package, QString *error)
{
    Deb822Control control;
    if (!read_control(path, &control, error))
        return false;
    ZePackageData &record = control.package;
    const QString refusal = dpkg_control_refusal(record.name, record.version, control.architecture);
    if (!refusal.isEmpty()) {
        set_error(error, refusal);
        return false;
    }

    // The checksum keys the package in a project, so a file that cannot be hashed is not read.
    FileFd fd(QFile::encodeName(path).toStdString(), FileFd::ReadOnly);
    Hashes hashes(Hashes::MD5SUM);
    const unsigned long long fileSize = fd.IsOpen() ? fd.FileSize() : 0;
    if (!fd.IsOpen() || !hashes.AddFD(fd, fileSize)) {
        discard_apt_errors();
        set_error(error, tr("File Read Failure."));
        return false;
    }
    record.md5sum = QString::fromStdString(hashes.GetHashString(Hashes::MD5SUM).HashValue()).toUpper();
    record.size = double(fileSize) / 1024.0;

    record.templates = read_templates(path, error);
    Deb822Feature::instance()->detect_features(record);
    *package = record;
    return true;
}

QString Deb822::read_templates(const QString &path, QString *error)
{
    ZePrivateDirectory directory(QStringLiteral("zemo-deb822"));
    if (!directory.is_valid()) {
        set_error(error, tr("Unable to generate temporary cache directory."));
        return QString();
    }

    QProcess dpkg;
    dpkg.start(ZeDefine::instance()->dpkg_program(),
               {QStringLiteral("-e"), QStringLiteral("--"), QFileInfo(path).absoluteFilePath(), directory.path()});
    const bool started = dpkg.waitForStarted(-1);
    const bool finished = started && finish_within(dpkg, ZeDefine::instance()->unattended_wait_msecs());
    if (!finished || dpkg.exitStatus() != QProcess::NormalExit || dpkg.exitCode() != 0) {
        const QString reason = started ? QString::fromLocal8Bit(dpkg.readAllStandardError()).trimmed() : dpkg.errorString();
        set_error(error, tr("'dpkg -e' command returned an error: ") + reason);
        return QString();
    }

    // The control member comes from an untrusted package: a "templates" that is a link must not
    // make root read a file outside the directory.
    QString templates;
    const QDir dir(directory.path());
    const QFileInfoList entries = dir.entryInfoList({QStringLiteral("*.templates"), QStringLiteral("templates")},
                                                    QDir::Files | QDir::NoSymLinks, QDir::Unsorted);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink() || !entry.isFile())
            continue;
        QFile file(entry.filePath());
        if (!file.open(QIODevice::ReadOnly)) {
            set_error(error, tr("File cannot be opened."));
            break;
        }
        templates += text_up_to_nul(file.readAll()).trimmed() + QLatin1Char('\n');
    }
    return templates;
}

// The tree comes from the package: a link anywhere on the way could point root at any file of
// the system, so every component must be a real directory and the last one a regular file.
QString Deb822::changelog_below(const QString &directory, const QString &package)
{
    if (package.isEmpty() || package == QLatin1String(".") || package.contains(QLatin1Char('/'))
        || package.contains(QLatin1String("..")) || package.contains(QChar(0)))
        return QString();
    const auto is_a = [](const QString &path, mode_t type) {
        struct stat status;
        return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && (status.st_mode & S_IFMT) == type;
    };
    QString documentation = directory;
    for (const QString &component : {QStringLiteral("usr"), QStringLiteral("share"), QStringLiteral("doc"), package}) {
        documentation += QLatin1Char('/') + component;
        if (!is_a(documentation, S_IFDIR))
            return QString();
    }
    // A package built from a Debian revision has the first; a native package only the second.
    for (const QString &name : {QStringLiteral("changelog.Debian.gz"), QStringLiteral("changelog.gz")}) {
        const QString path = documentation + QLatin1Char('/') + name;
        if (is_a(path, S_IFREG))
            return path;
    }
    return QString();
}

QString Deb822::read_changelog(const QString &path, const QString &package, QString *error)
{
    ZePrivateDirectory directory(QStringLiteral("zemo-deb822"));
    if (!directory.is_valid()) {
        set_error(error, tr("Unable to generate temporary cache directory."));
        return QString();
    }

    const ZeDefine *define = ZeDefine::instance();
    ZeTaskProcess dpkg(nullptr);
    const int unpacked = dpkg.run(define->dpkg_program(),
                                  {QStringLiteral("-x"), QStringLiteral("--"), QFileInfo(path).absoluteFilePath(), directory.path()},
                                  ZeTaskProcess::inherited_environment());
    if (unpacked != 0) {
        set_error(error, tr("'dpkg -x' command returned an error: ") + failure_text(dpkg, unpacked));
        return QString();
    }

    const QString changelog = changelog_below(directory.path(), package);
    if (changelog.isEmpty())
        return QString();
    ZeTaskProcess zcat(nullptr);
    const int status = zcat.run(define->zcat_program(), {QStringLiteral("--"), changelog}, ZeTaskProcess::inherited_environment());
    if (status != 0) {
        set_error(error, tr("'zcat' command returned an error: ") + failure_text(zcat, status));
        return QString();
    }
    return QString::fromUtf8(zcat.standard_output()).trimmed();
}

QStringList Deb822::read_file_list(const QString &path, QString *error)
{
    ZePrivateDirectory directory(QStringLiteral("zemo-deb822"));
    if (!directory.is_valid()) {
        set_error(error, tr("Unable to generate temporary cache."));
        return QStringList();
    }

    const ZeDefine *define = ZeDefine::instance();
    ZeTaskProcess dpkg(nullptr);
    const int extracted = dpkg.run(define->dpkg_program(),
                                   {QStringLiteral("--fsys-tarfile"), QStringLiteral("--"), QFileInfo(path).absoluteFilePath()},
                                   ZeTaskProcess::inherited_environment());
    if (extracted != 0) {
        set_error(error, tr("'dpkg --fsys-tarfile' command returned an error: ") + failure_text(dpkg, extracted));
        return QStringList();
    }
    // A short write (a full disk) would leave tar a truncated archive to list in part.
    QFile archive(directory.path() + QStringLiteral("/data.tar"));
    const QByteArray data = dpkg.standard_output();
    if (!archive.open(QIODevice::WriteOnly | QIODevice::Truncate) || archive.write(data) != data.size() || !archive.flush()) {
        set_error(error, tr("Unable to generate temporary cache."));
        return QStringList();
    }

    ZeTaskProcess tar(nullptr);
    const int listed = tar.run(define->tar_program(), {QStringLiteral("-tf"), archive.fileName()},
                               ZeTaskProcess::inherited_environment());
    if (listed != 0) {
        set_error(error, tr("'tar -tf' command returned an error: ") + failure_text(tar, listed));
        return QStringList();
    }

    QStringList entries = QString::fromLatin1(tar.standard_output()).trimmed().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!entries.isEmpty())
        entries.removeFirst();
    return leaf_entries(entries);
}

}
