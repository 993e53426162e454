#include "deb822database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace zemo {

namespace {

const QString updates_name = QStringLiteral("updates");
// dpkg names its journal's files by a number of at least four digits and refuses longer names.
constexpr int journal_name_limit = 10;
// What MS-DOS tools left at the end of text files; dpkg's parser takes it for a line's end.
constexpr char dos_end = '\x1a';

// dpkg's character classes are the C locale's, whatever the system's locale.
bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

bool is_alnum(char c)
{
    return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

QString quoted(const char *text, int size)
{
    return QString::fromUtf8(text, size);
}

// Why dpkg refuses a name, empty when it takes it; others are the characters it allows besides
// letters and digits.
QString illegal_name(const QByteArray &name, const char *others)
{
    if (name.isEmpty())
        return QStringLiteral("may not be empty string");
    if (!is_alnum(name.at(0)))
        return QStringLiteral("must start with an alphanumeric character");
    for (const char c : name) {
        if (!is_alnum(c) && !std::strchr(others, c))
            return QStringLiteral("character '%1' not allowed (only letters, digits and characters '%2')")
                .arg(QString::fromLatin1(&c, 1), QString::fromLatin1(others));
    }
    return QString();
}

QString illegal_package_name(const QByteArray &name)
{
    return illegal_name(name, "-+._");
}

// A field as the parser found it, by offsets into the file's bytes.
struct ScannedStanza
{
    int start = 0;
    int end = 0;
    int line = 0;
    QVector<Deb822Entry::Field> fields;
};

// dpkg's stanza parser, step by step: what it takes, what it refuses and where it ends a field
// or a stanza decide which packages it sees.
class Scanner
{
public:
    explicit Scanner(const QByteArray &data) : m_data(data.constData()), m_size(data.size()) {}

    // False with the reason on a syntax error; *found false once no stanza is left.
    bool next(ScannedStanza *stanza, bool *found, QString *reason)
    {
        *found = false;
        char c = 0;
        for (;;) {
            if (at_end())
                return true;
            c = get();
            if (c != '\n' && c != dos_end)
                break;
            ++m_line;
        }
        // dpkg passes over a last character that follows the blank lines alone.
        if (at_end())
            return true;
        *found = true;
        stanza->fields.clear();
        stanza->start = m_position - 1;
        stanza->line = m_line;
        for (;;) {
            Deb822Entry::Field field{m_position - 1, 0, 0, 0};
            while (!at_end() && !is_space(c) && c != ':' && c != dos_end)
                c = get();
            field.name_size = m_position - field.name - 1;
            const QString name = quoted(m_data + field.name, field.name_size);
            if (field.name_size == 0)
                return fail(reason, QStringLiteral("empty field name"));
            if (m_data[field.name] == '-')
                return fail(reason, QStringLiteral("field name '%1' cannot start with hyphen").arg(name));
            while (!at_end() && c != '\n' && is_space(c))
                c = get();
            if (at_end())
                return fail(reason, QStringLiteral("end of file after field name '%1'").arg(name));
            if (c == '\n')
                return fail(reason, QStringLiteral("newline in field name '%1'").arg(name));
            if (c == dos_end)
                return fail(reason, QStringLiteral("MSDOS end of file (^Z) in field name '%1'").arg(name));
            if (c != ':')
                return fail(reason, QStringLiteral("field name '%1' must be followed by colon").arg(name));
            while (!at_end()) {
                c = get();
                if (c == '\n' || !is_space(c))
                    break;
            }
            if (at_end())
                return fail(reason, QStringLiteral("end of file before value of field '%1' (missing final newline)").arg(name));
            if (c == dos_end)
                return fail(reason, QStringLiteral("MSDOS end of file (^Z) in value of field '%1' (missing newline?)").arg(name));
            // A line of blanks inside a stanza continues the field (dpkg only warns about it); a
            // stanza ends at an empty line alone.
            field.value = m_position - 1;
            for (;;) {
                if (c == '\n' || c == dos_end) {
                    ++m_line;
                    if (at_end())
                        break;
                    c = get();
                    if (at_end() || c == '\n' || !is_space(c))
                        break;
                    --m_position;
                }
                if (at_end())
                    return fail(reason, QStringLiteral("end of file during value of field '%1' (missing final newline)").arg(name));
                c = get();
            }
            field.value_size = m_position - field.value - 1;
            while (field.value_size > 0 && is_space(m_data[field.value + field.value_size - 1]))
                --field.value_size;
            stanza->fields << field;
            stanza->end = field.value + field.value_size;
            if (at_end() || c == '\n' || c == dos_end)
                return true;
        }
    }

    int line() const { return m_line; }

private:
    bool at_end() const { return m_position >= m_size; }
    char get() { return m_data[m_position++]; }

    static bool fail(QString *reason, const QString &text)
    {
        *reason = text;
        return false;
    }

    const char *m_data;
    int m_size;
    int m_position = 0;
    int m_line = 0;
};

// dpkg's word lists, in its order: a value is matched by its beginning, in any case.
const char *const want_words[] = {"unknown", "install", "hold", "deinstall", "purge", nullptr};
const char *const flag_words[] = {"ok", "reinstreq", nullptr};
const char *const status_words[] = {"not-installed",    "config-files",     "half-installed", "unpacked", "half-configured",
                                    "triggers-awaited", "triggers-pending", "installed",      nullptr};
const char *const boolean_words[] = {"no", "yes", nullptr};
const char *const multi_arch_words[] = {"no", "foreign", "allowed", "same", nullptr};

enum StatusIndex { NotInstalled = 0, ConfigFiles = 1, HalfInstalled = 2, TriggersAwaited = 5, TriggersPending = 6, Installed = 7 };
enum MultiArchIndex { Same = 3 };

// dpkg's parse of a word from a list: by prefix, in any case, blanks after it skipped. The
// last word may have nothing after it.
bool read_word(const char *&text, const char *const *words, bool last, const QString &what, int *index, QString *reason)
{
    if (!*text) {
        *reason = what + QStringLiteral(": is missing a value");
        return false;
    }
    for (int i = 0; words[i]; ++i) {
        const size_t size = std::strlen(words[i]);
        if (qstrnicmp(text, words[i], uint(size)) != 0)
            continue;
        text += size;
        while (is_space(*text))
            ++text;
        if (last && *text) {
            *reason = what + QStringLiteral(": has trailing junk");
            return false;
        }
        *index = i;
        return true;
    }
    *reason = what + QStringLiteral(": has invalid value '%1'").arg(QString::fromUtf8(text));
    return false;
}

struct Version
{
    int epoch = 0;
    QByteArray upstream;
    QByteArray revision;

    QString text() const
    {
        QString shown = epoch ? QString::number(epoch) + QLatin1Char(':') : QString();
        shown += QString::fromUtf8(upstream);
        if (!revision.isEmpty())
            shown += QLatin1Char('-') + QString::fromUtf8(revision);
        return shown;
    }
};

// dpkg's reading of a version in its database, where it only warns about characters a version
// may not hold.
bool read_version(const char *text, Version *version, QString *reason)
{
    while (is_blank(*text))
        ++text;
    if (!*text) {
        *reason = QStringLiteral("version string is empty");
        return false;
    }
    const char *end = text;
    while (*end && !is_blank(*end))
        ++end;
    const char *after = end;
    while (is_blank(*after))
        ++after;
    if (*after) {
        *reason = QStringLiteral("version string has embedded spaces");
        return false;
    }
    const char *colon = static_cast<const char *>(std::memchr(text, ':', size_t(end - text)));
    version->epoch = 0;
    if (colon) {
        char *epoch_end = nullptr;
        errno = 0;
        const long epoch = std::strtol(text, &epoch_end, 10);
        if (epoch_end == text) {
            *reason = QStringLiteral("epoch in version is empty");
            return false;
        }
        if (epoch_end != colon) {
            *reason = QStringLiteral("epoch in version is not number");
            return false;
        }
        if (epoch < 0) {
            *reason = QStringLiteral("epoch in version is negative");
            return false;
        }
        if (epoch > INT_MAX || errno == ERANGE) {
            *reason = QStringLiteral("epoch in version is too big");
            return false;
        }
        if (colon + 1 == end) {
            *reason = QStringLiteral("nothing after colon in version number");
            return false;
        }
        version->epoch = int(epoch);
        text = colon + 1;
    }
    const QByteArray whole(text, int(end - text));
    const int hyphen = whole.lastIndexOf('-');
    version->upstream = hyphen < 0 ? whole : whole.left(hyphen);
    version->revision = hyphen < 0 ? QByteArray() : whole.mid(hyphen + 1);
    if (hyphen >= 0 && version->revision.isEmpty()) {
        *reason = QStringLiteral("revision number is empty");
        return false;
    }
    if (version->upstream.isEmpty()) {
        *reason = QStringLiteral("upstream version is empty");
        return false;
    }
    return true;
}

// The fields dpkg knows, each read by its own rule; any other field is the package's own.
enum class Known {
    Package, Essential, Protected, Status, Priority, Section, InstalledSize, Origin, Maintainer, Bugs, Architecture,
    MultiArch, Source, Version, Revision, ConfigVersion, Relation, Conffiles, ArchiveDetail, Description, TriggersPending,
    TriggersAwaited, Other
};

struct KnownField
{
    const char *name;
    Known kind;
};

const KnownField known_fields[] = {
    {"Package", Known::Package},           {"Essential", Known::Essential},       {"Protected", Known::Protected},
    {"Status", Known::Status},             {"Priority", Known::Priority},         {"Section", Known::Section},
    {"Installed-Size", Known::InstalledSize}, {"Origin", Known::Origin},          {"Maintainer", Known::Maintainer},
    {"Bugs", Known::Bugs},                 {"Architecture", Known::Architecture}, {"Multi-Arch", Known::MultiArch},
    {"Source", Known::Source},             {"Version", Known::Version},           {"Revision", Known::Revision},
    {"Config-Version", Known::ConfigVersion}, {"Replaces", Known::Relation},      {"Provides", Known::Relation},
    {"Depends", Known::Relation},          {"Pre-Depends", Known::Relation},      {"Recommends", Known::Relation},
    {"Suggests", Known::Relation},         {"Breaks", Known::Relation},           {"Conflicts", Known::Relation},
    {"Enhances", Known::Relation},         {"Conffiles", Known::Conffiles},       {"Filename", Known::ArchiveDetail},
    {"Size", Known::ArchiveDetail},        {"MD5sum", Known::ArchiveDetail},      {"MSDOS-Filename", Known::ArchiveDetail},
    {"Description", Known::Description},   {"Triggers-Pending", Known::TriggersPending},
    {"Triggers-Awaited", Known::TriggersAwaited},
};

bool is_named(const char *name, int size, const char *known)
{
    return int(std::strlen(known)) == size && qstrnicmp(name, known, uint(size)) == 0;
}

int known_index(const char *name, int size)
{
    for (int i = 0; i < int(std::size(known_fields)); ++i) {
        if (is_named(name, size, known_fields[i].name))
            return i;
    }
    return -1;
}

QList<QByteArray> words_of(const QByteArray &value)
{
    QList<QByteArray> words;
    QByteArray word;
    for (const char c : value) {
        if (!is_space(c)) {
            word += c;
        } else if (!word.isEmpty()) {
            words << word;
            word.clear();
        }
    }
    if (!word.isEmpty())
        words << word;
    return words;
}

// One record as dpkg takes it in.
struct Record
{
    QByteArray name;
    bool has_name = false;
    QByteArray architecture;
    bool has_architecture = false;
    int multi_arch = 0;
    int want = 0;
    int flag = 0;
    int status = NotInstalled;
    Version version;
    bool has_version = false;
    bool has_config_version = false;
    bool triggers_pending = false;
    bool triggers_awaited = false;

    bool same() const { return multi_arch == Same; }
};

bool read_conffiles(const QByteArray &value, QString *reason)
{
    for (const QByteArray &line : value.split('\n')) {
        if (line.isEmpty())
            continue;
        if (line.at(0) != ' ') {
            *reason = QStringLiteral("value for 'Conffiles' field has line starting with non-space '%1'").arg(QLatin1Char(line.at(0)));
            return false;
        }
        QList<QByteArray> words = line.trimmed().split(' ');
        if (words.size() > 2 && (words.last() == "obsolete" || words.last() == "remove-on-upgrade"))
            words.removeLast();
        const QByteArray path = words.mid(0, words.size() - 1).join(' ').trimmed();
        if (words.size() < 2 || path.isEmpty() || path == "/") {
            *reason = QStringLiteral("value for 'Conffiles' field has malformed line '%1'").arg(QString::fromUtf8(line.trimmed()));
            return false;
        }
    }
    return true;
}

bool read_triggers_pending(const QByteArray &value, Record *record, QString *reason)
{
    QList<QByteArray> seen;
    for (const QByteArray &word : words_of(value)) {
        if (std::any_of(word.cbegin(), word.cend(), [](char c) { return uchar(c) <= ' ' || uchar(c) >= 0177; })) {
            *reason = QStringLiteral("illegal pending trigger name '%1': trigger name contains invalid character").arg(QString::fromUtf8(word));
            return false;
        }
        if (seen.contains(word)) {
            *reason = QStringLiteral("duplicate pending trigger '%1'").arg(QString::fromUtf8(word));
            return false;
        }
        seen << word;
        record->triggers_pending = true;
    }
    return true;
}

bool read_triggers_awaited(const QByteArray &value, Record *record, QString *reason)
{
    for (const QByteArray &word : words_of(value)) {
        const int colon = word.indexOf(':');
        const QByteArray name = colon < 0 ? word : word.left(colon);
        QString why = illegal_package_name(name);
        if (why.isEmpty() && colon >= 0)
            why = illegal_name(word.mid(colon + 1), "-");
        if (!why.isEmpty()) {
            *reason = QStringLiteral("illegal package name in awaited trigger '%1': illegal package name in specifier '%1': %2")
                          .arg(QString::fromUtf8(word), why);
            return false;
        }
        record->triggers_awaited = true;
    }
    return true;
}

// dpkg's reading of a relationship field: terms of a package name, an architecture after a
// colon and a version in parentheses, alternatives after "|" where the field allows them.
bool read_relations(const QString &field, const char *p, QString *reason)
{
    const bool alternatives = field != QLatin1String("Conflicts") && field != QLatin1String("Breaks")
                              && field != QLatin1String("Provides") && field != QLatin1String("Replaces");
    const auto skip_spaces = [&p] {
        while (is_space(*p))
            ++p;
    };
    const auto fail = [reason, &field](const QString &text) {
        *reason = QStringLiteral("'%1' field, %2").arg(field, text);
        return false;
    };
    if (!*p)
        return true;
    for (;;) {
        const char *start = p;
        while (*p && !is_space(*p) && *p != ':' && *p != '(' && *p != ',' && *p != '|')
            ++p;
        const QByteArray name(start, int(p - start));
        if (name.isEmpty())
            return fail(QStringLiteral("missing package name, or garbage where package name expected"));
        const QString illegal = illegal_package_name(name);
        if (!illegal.isEmpty())
            return fail(QStringLiteral("invalid package name '%1': %2").arg(QString::fromUtf8(name), illegal));
        const QString reference = QStringLiteral("reference to '%1': ").arg(QString::fromUtf8(name));
        if (*p == ':') {
            start = ++p;
            while (*p && !is_space(*p) && *p != '(' && *p != ',' && *p != '|')
                ++p;
            const QByteArray architecture(start, int(p - start));
            if (architecture.isEmpty())
                return fail(QStringLiteral("missing architecture name, or garbage where architecture name expected"));
            const QString wrong = illegal_name(architecture, "-");
            if (!wrong.isEmpty())
                return fail(reference + QStringLiteral("invalid architecture name '%1': %2").arg(QString::fromUtf8(architecture), wrong));
        }
        skip_spaces();
        if (*p == '(') {
            ++p;
            skip_spaces();
            const char first = *p;
            if (first == '<' || first == '>') {
                const char second = *++p;
                if (second == '=' || second == first)
                    ++p;
                else if (second == '<' || second == '>')
                    return fail(reference + QStringLiteral("bad version relationship %1%2").arg(QChar::fromLatin1(first)).arg(QChar::fromLatin1(second)));
            } else if (first == '=') {
                ++p;
            }
            skip_spaces();
            start = p;
            while (*p && *p != ')' && *p != '(' && !is_space(*p))
                ++p;
            const QByteArray text(start, int(p - start));
            skip_spaces();
            if (*p == '(')
                return fail(reference + QStringLiteral("version contains '('"));
            if (!*p)
                return fail(reference + QStringLiteral("version unterminated"));
            if (*p != ')')
                return fail(reference + QStringLiteral("version contains ' '"));
            Version version;
            QString why;
            if (!read_version(text.constData(), &version, &why))
                return fail(reference + QStringLiteral("version '%1': %2").arg(QString::fromUtf8(text), why));
            ++p;
            skip_spaces();
        }
        if (!*p)
            return true;
        if (*p == ',') {
            ++p;
            skip_spaces();
            continue;
        }
        if (*p != '|')
            return fail(QStringLiteral("syntax error after reference to package '%1'").arg(QString::fromUtf8(name)));
        if (!alternatives) {
            *reason = QStringLiteral("alternatives ('|') not allowed in '%1' field").arg(field);
            return false;
        }
        ++p;
        skip_spaces();
    }
}

// One field's value read into the record by its rule; false with dpkg's reason.
bool read_field(Known kind, const char *field_name, const QByteArray &value, Record *record, QString *reason)
{
    const QString field = QString::fromLatin1(field_name);
    const char *text = value.constData();
    switch (kind) {
    case Known::Package: {
        const QString why = illegal_package_name(value);
        if (!why.isEmpty()) {
            *reason = QStringLiteral("invalid package name in 'Package' field: %1").arg(why);
            return false;
        }
        record->name = value.toLower();
        record->has_name = true;
        return true;
    }
    case Known::Essential:
    case Known::Protected: {
        int word = 0;
        return !*text || read_word(text, boolean_words, true, QStringLiteral("boolean (yes/no) '%1' field").arg(field), &word, reason);
    }
    case Known::Status:
        return read_word(text, want_words, false, QStringLiteral("first (want) word in 'Status' field"), &record->want, reason)
               && read_word(text, flag_words, false, QStringLiteral("second (error) word in 'Status' field"), &record->flag, reason)
               && read_word(text, status_words, true, QStringLiteral("third (status) word in 'Status' field"), &record->status, reason);
    case Known::Architecture:
        record->architecture = value;
        record->has_architecture = true;
        return true;
    case Known::MultiArch:
        return !*text
               || read_word(text, multi_arch_words, true, QStringLiteral("quadstate (foreign/allowed/same/no) 'Multi-Arch' field"),
                            &record->multi_arch, reason);
    case Known::Version:
    case Known::ConfigVersion: {
        Version version;
        if (!read_version(text, &version, reason)) {
            *reason = QStringLiteral("'%1' field value '%2': %3").arg(field, QString::fromUtf8(value), *reason);
            return false;
        }
        if (kind == Known::Version) {
            record->version = version;
            record->has_version = true;
        } else {
            record->has_config_version = true;
        }
        return true;
    }
    case Known::Revision:
        record->version.revision = value;
        return true;
    case Known::Relation:
        return read_relations(field, text, reason);
    case Known::Conffiles:
        return read_conffiles(value, reason);
    case Known::ArchiveDetail:
        *reason = QStringLiteral("archive details '%1' field not allowed in status file").arg(field);
        return false;
    case Known::TriggersPending:
        return read_triggers_pending(value, record, reason);
    case Known::TriggersAwaited:
        return read_triggers_awaited(value, record, reason);
    default:
        return true;
    }
}

// The fields of a stanza into the record, with dpkg's checks of each field and of the fields
// together.
bool read_record(const char *data, const ScannedStanza &stanza, Record *record, QString *reason)
{
    QVector<int> seen(int(std::size(known_fields)), 0);
    QList<QByteArray> own;
    for (const Deb822Entry::Field &field : stanza.fields) {
        const char *name = data + field.name;
        const int known = known_index(name, field.name_size);
        if (known < 0) {
            const QByteArray lowered = QByteArray(name, field.name_size).toLower();
            if (field.name_size < 2) {
                *reason = QStringLiteral("user-defined field name '%1' too short").arg(quoted(name, field.name_size));
                return false;
            }
            if (own.contains(lowered)) {
                *reason = QStringLiteral("duplicate value for user-defined field '%1'").arg(quoted(name, field.name_size));
                return false;
            }
            own << lowered;
            continue;
        }
        if (seen[known]++) {
            *reason = QStringLiteral("duplicate value for '%1' field").arg(QLatin1String(known_fields[known].name));
            return false;
        }
        // dpkg hands each rule the value as a C string: it ends at a NUL byte.
        QByteArray value(data + field.value, field.value_size);
        const int nul = value.indexOf('\0');
        if (nul >= 0)
            value.truncate(nul);
        if (!read_field(known_fields[known].kind, known_fields[known].name, value, record, reason))
            return false;
    }
    return true;
}

QString status_name(int status)
{
    return QLatin1String(status_words[status]);
}

bool verify_record(const Record &record, QString *reason)
{
    const auto fail = [reason](const QString &text) {
        *reason = text;
        return false;
    };
    if (!record.has_name)
        return fail(QStringLiteral("missing 'Package' field"));
    if (record.status != NotInstalled && record.status != HalfInstalled && !record.has_version)
        return fail(QStringLiteral("missing 'Version' field"));
    if (record.same() && record.architecture.isEmpty())
        return fail(QStringLiteral("package has 'Multi-Arch: same' field but is missing architecture"));
    if (record.same() && record.architecture == "all")
        return fail(QStringLiteral("package has 'Multi-Arch: same' field but is architecture 'all'"));
    if (record.has_config_version && (record.status == Installed || record.status == NotInstalled))
        return fail(QStringLiteral("'Config-Version' field present for package with inappropriate 'Status' field"));
    if (record.triggers_awaited && (record.status <= ConfigFiles || record.status >= TriggersPending))
        return fail(QStringLiteral("package has status %1 but triggers are awaited").arg(status_name(record.status)));
    if (record.status == TriggersAwaited && !record.triggers_awaited)
        return fail(QStringLiteral("package has status triggers-awaited but no triggers awaited"));
    if (record.triggers_pending && record.status != TriggersPending && record.status != TriggersAwaited)
        return fail(QStringLiteral("package has status %1 but triggers are pending").arg(status_name(record.status)));
    if (record.status == TriggersPending && !record.triggers_pending)
        return fail(QStringLiteral("package has status triggers-pending but no triggers pending"));
    return true;
}

// One instance slot of a package, as dpkg keeps them: a fresh package has one slot of no
// architecture at all, which its first record takes.
struct Slot
{
    bool used = false;
    Record record;
    Deb822Entry entry;
    int order = 0;

    bool present() const { return used && record.status != NotInstalled; }
};

// dpkg's picture of the packages while it reads: the instances of each package by name.
class Fold
{
public:
    enum class Source { Status, Journal };

    // dpkg's checks that the instances of one package can stand together, then the record over
    // the slot it stands for.
    bool add(Source source, const Record &record, const Deb822Entry &entry, QString *reason)
    {
        QVector<Slot> &instances = m_packages[record.name];
        if (instances.isEmpty())
            instances.resize(1);
        int single = 0;
        int multiple = 0;
        const auto count = [&single, &multiple](const Record &counted) {
            if (counted.status != NotInstalled)
                ++(counted.same() ? multiple : single);
        };
        if (source == Source::Status)
            count(record);
        int present = 0;
        for (const Slot &slot : qAsConst(instances)) {
            if (slot.present()) {
                count(slot.record);
                ++present;
            }
        }
        if (single > 1) {
            *reason = QStringLiteral("multiple non-coinstallable package instances present; most probably due to an upgrade "
                                     "from an unofficial dpkg");
            return false;
        }
        if (single > 0 && multiple > 0) {
            *reason = QStringLiteral("mixed non-coinstallable and coinstallable package instances present; most probably due to "
                                     "an upgrade from an unofficial dpkg");
            return false;
        }
        const bool selection = source == Source::Status && record.status == NotInstalled;
        if (present > 1 && !selection && !record.same()) {
            *reason = QStringLiteral("package %1 (%2) with field 'Multi-Arch: %3' is not co-installable with %4 which has "
                                     "multiple installed instances")
                          .arg(QString::fromUtf8(record.name + ':' + record.architecture), record.version.text(),
                               QLatin1String(multi_arch_words[record.multi_arch]), QString::fromUtf8(record.name));
            m_unframed = true;
            return false;
        }
        Slot &slot = instances[slot_for(source, instances, record, present)];
        if (!slot.used)
            slot.order = m_order++;
        slot.used = true;
        slot.record = record;
        slot.entry = entry;
        return true;
    }

    // A refusal dpkg words without the file and line it read.
    bool is_unframed() const { return m_unframed; }

    QList<Deb822Entry> present() const
    {
        QVector<const Slot *> kept;
        for (const QVector<Slot> &instances : m_packages) {
            for (const Slot &slot : instances) {
                if (slot.present())
                    kept << &slot;
            }
        }
        std::sort(kept.begin(), kept.end(), [](const Slot *a, const Slot *b) { return a->order < b->order; });
        QList<Deb822Entry> entries;
        for (const Slot *slot : qAsConst(kept))
            entries << slot->entry;
        return entries;
    }

private:
    // The status file keeps a slot for each architecture. A journal record of a package with
    // one instance takes that instance's place whatever its architecture (dpkg cross-grades),
    // unless both are Multi-Arch: same.
    static int slot_for(Source source, QVector<Slot> &instances, const Record &record, int present)
    {
        if (source == Source::Journal && present == 1) {
            const int only = int(std::find_if(instances.cbegin(), instances.cend(), [](const Slot &slot) { return slot.present(); })
                                 - instances.cbegin());
            if (!(instances.at(only).record.same() && record.same()))
                return only;
        }
        if (instances.size() == 1 && !instances.at(0).used)
            return 0;
        for (int i = 0; i < instances.size(); ++i) {
            if (instances.at(i).record.architecture == record.architecture)
                return i;
        }
        instances.resize(instances.size() + 1);
        return instances.size() - 1;
    }

    QHash<QByteArray, QVector<Slot>> m_packages;
    int m_order = 0;
    bool m_unframed = false;
};

QString journal_directory(const QString &status_path)
{
    return QFileInfo(status_path).dir().filePath(updates_name);
}

// The files of dpkg's journal in the order it reads them: names of ASCII digits alone, all of
// one length (dpkg refuses others), in name order.
bool journal_files(const QString &status_path, QStringList *files, QString *error)
{
    const QDir updates(journal_directory(status_path));
    files->clear();
    int length = -1;
    for (const QString &name : updates.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
            continue;
        if (name.size() > journal_name_limit) {
            *error = Deb822Database::tr("updates directory contains file '%1' whose name is too long (length=%2, max=%3)")
                         .arg(name)
                         .arg(name.size())
                         .arg(journal_name_limit);
            return false;
        }
        if (length >= 0 && name.size() != length) {
            *error = Deb822Database::tr("updates directory contains files with different length names (both %1 and %2)")
                         .arg(name.size())
                         .arg(length);
            return false;
        }
        length = name.size();
        *files << updates.filePath(name);
    }
    return true;
}

bool read_bytes(const QString &path, QByteArray *data, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || QFileInfo(path).isDir()) {
        *error = Deb822Database::tr("reading package info file '%1': %2")
                     .arg(path, QFileInfo(path).isDir() ? QStringLiteral("Is a directory") : file.errorString());
        return false;
    }
    *data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = Deb822Database::tr("reading package info file '%1': %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// Every record of one file of the database into the fold.
bool fold_file(const QString &path, Fold::Source source, Fold &fold, QString *error)
{
    QByteArray data;
    if (!read_bytes(path, &data, error))
        return false;
    Scanner scanner(data);
    for (;;) {
        ScannedStanza stanza;
        bool found = false;
        QString reason;
        Record record;
        bool read = scanner.next(&stanza, &found, &reason);
        if (read && !found)
            return true;
        if (read)
            read = read_record(data.constData(), stanza, &record, &reason) && verify_record(record, &reason);
        Deb822Entry entry;
        if (read) {
            entry.name = QString::fromUtf8(record.name);
            entry.architecture = QString::fromUtf8(record.architecture);
            entry.version = record.has_version ? record.version.text() : QString();
            entry.multi_arch_same = record.same();
            entry.want = QLatin1String(want_words[record.want]);
            entry.error_flag = QLatin1String(flag_words[record.flag]);
            entry.status = status_name(record.status);
            entry.stanza = data.mid(stanza.start, stanza.end - stanza.start);
            entry.offset = source == Fold::Source::Status ? stanza.start : -1;
            entry.fields = stanza.fields;
            for (Deb822Entry::Field &field : entry.fields) {
                field.name -= stanza.start;
                field.value -= stanza.start;
            }
            read = fold.add(source, record, entry, &reason);
        }
        if (!read) {
            if (fold.is_unframed())
                *error = reason;
            else if (record.has_name)
                *error = Deb822Database::tr("parsing file '%1' near line %2 package '%3': %4")
                             .arg(path)
                             .arg(scanner.line())
                             .arg(QString::fromUtf8(record.name), reason);
            else
                *error = Deb822Database::tr("parsing file '%1' near line %2: %3").arg(path).arg(scanner.line()).arg(reason);
            return false;
        }
    }
}

}

QString Deb822Entry::instance() const
{
    return multi_arch_same ? name + QLatin1Char(':') + architecture : name;
}

void Deb822Entry::for_each_field(const std::function<void(const QByteArray &, const QByteArray &)> &visit) const
{
    for (const Field &field : fields)
        visit(QByteArray::fromRawData(stanza.constData() + field.name, field.name_size),
              QByteArray::fromRawData(stanza.constData() + field.value, field.value_size));
}

QByteArray Deb822Entry::value(const char *field) const
{
    for (const Field &each : fields) {
        if (is_named(stanza.constData() + each.name, each.name_size, field))
            return stanza.mid(each.value, each.value_size);
    }
    return QByteArray();
}

bool Deb822Database::read(const QString &status_path, QList<Deb822Entry> *entries, QString *error)
{
    QString reason;
    QStringList journal;
    Fold fold;
    bool read = journal_files(status_path, &journal, &reason)
                && fold_file(status_path, Fold::Source::Status, fold, &reason);
    for (int i = 0; read && i < journal.size(); ++i)
        read = fold_file(journal.at(i), Fold::Source::Journal, fold, &reason);
    if (!read) {
        if (error)
            *error = reason;
        return false;
    }
    *entries = fold.present();
    return true;
}

bool Deb822Database::has_journal(const QString &status_path)
{
    QStringList journal;
    QString error;
    return !journal_files(status_path, &journal, &error) || !journal.isEmpty();
}

}
