#include "zepilexcommandline.h"

#include "zedefine.h"
#include "zeutility.h"

#include <QObject>
#include <QVector>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace zemo {

class ZePilexCommandLinePrivate
{
public:
    QList<QCommandLineOption> options;
    QCommandLineParser parser;
    QStringList arguments;
    // A refusal of our own; otherwise the parser's error counts.
    QString error_text;
};

namespace {

QCommandLineOption flag_option(const QString &name, const QString &description)
{
    return QCommandLineOption(name, description);
}

QCommandLineOption value_option(const QString &name, const QString &value_name, const QString &description)
{
    return QCommandLineOption(name, description, value_name);
}

// The texts are looked up before any translator is installed, so the help stays English.
QList<QCommandLineOption> option_table()
{
    QList<QCommandLineOption> table {
        flag_option(QStringLiteral("nogui"), QObject::tr("Disable the Graphical User Interface (No-GUI).")),
        flag_option(QStringLiteral("debug"), QObject::tr("Enable log debugging output (No-GUI).")),
        value_option(QStringLiteral("info"), QObject::tr("<patch>"), QObject::tr("Display patch information.")),
        value_option(QStringLiteral("extract-to-package"), QObject::tr("<patch>"), QObject::tr("Extract all packages in the patch.")),
        value_option(QStringLiteral("extract-to-project"), QObject::tr("<patch>"), QObject::tr("Extracting patch internal data as project.")),
        value_option(QStringLiteral("extract-key"), QObject::tr("<key>"), QObject::tr("[extract only] Set extract key.")),
        value_option(QStringLiteral("extract-savepath"), QObject::tr("<path>"), QObject::tr("[extract only] Set extract save path.")),
        value_option(QStringLiteral("install"), QObject::tr("<patch>"), QObject::tr("Install patch file to local system.")),
        value_option(QStringLiteral("patch-key"), QObject::tr("<key>"), QObject::tr("[install only] Set patch key. Other local users can read it on the command line while the program starts: use --keys-on-stdin instead.")),
        value_option(QStringLiteral("backup-savepath"), QObject::tr("<path>"), QObject::tr("[install only] Set patch backup home.")),
        flag_option(QStringLiteral("skip-all-check"), QObject::tr("[install only] Skip all check items.")),
        flag_option(QStringLiteral("skip-env-check"), QObject::tr("[install only] Skip system environment checks (LiveCD | powerdown protection).")),
        flag_option(QStringLiteral("skip-match-rule-check"), QObject::tr("[install only] Skip match-rule checks (distid | buildid | other).")),
        flag_option(QStringLiteral("skip-controller-check"), QObject::tr("[install only] Skip enable-controller checks.")),
        flag_option(QStringLiteral("history"), QObject::tr("Display patch installation history.")),
        value_option(QStringLiteral("restore"), QObject::tr("<uuid>"), QObject::tr("Restore to the most recent system state.")),
        flag_option(QStringLiteral("version"), QObject::tr("Display version information.")),
        flag_option(QStringLiteral("help"), QObject::tr("Display help information.")),
        flag_option(QStringLiteral("jumpout"), QObject::tr("[gui only] GUI mode command line startup actively detaches from the terminal marker, circumventing the problem that the terminal is always present when the self-contained patch is double-clicked to run.")),
        value_option(working_directory_option_name(), QObject::tr("<directory path>"), QObject::tr("Configure the current run path to avoid the problem that relative paths cannot be opened after the “pkexec” command is authorized.")),
        flag_option(QStringLiteral("keys-on-stdin"), QObject::tr("Read --patch-key and --extract-key from standard input, each argument ended by a NUL byte, so that no key shows on a command line.")),
    };
    table[ZePilexCommandLine::JumpOut].setFlags(QCommandLineOption::HiddenFromHelp);
    table[ZePilexCommandLine::CurPath].setFlags(QCommandLineOption::HiddenFromHelp);
    return table;
}

// More than any keys take; standard input is read no further.
constexpr qint64 max_key_input = 1 << 16;

const QStringList &key_option_words()
{
    static const QStringList words { QStringLiteral("--patch-key"), QStringLiteral("--extract-key") };
    return words;
}

// What each argument is to the key options, as the parser reads the list: the first argument
// (the program) and anything after "--" are no options.
enum class KeyPart { None, Option, Value, OptionWithValue };

QVector<KeyPart> key_parts(const QStringList &arguments)
{
    QVector<KeyPart> parts(arguments.size(), KeyPart::None);
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--"))
            break;
        for (const QString &word : key_option_words()) {
            if (argument == word) {
                parts[i] = KeyPart::Option;
                if (i + 1 < arguments.size())
                    parts[++i] = KeyPart::Value;
                break;
            }
            if (argument.startsWith(word + QLatin1Char('='))) {
                parts[i] = KeyPart::OptionWithValue;
                break;
            }
        }
    }
    return parts;
}

QStringList read_key_arguments(int fd)
{
    QByteArray input;
    char block[4096];
    ssize_t count = 0;
    while (input.size() <= max_key_input && ((count = ::read(fd, block, sizeof block)) > 0 || (count < 0 && errno == EINTR))) {
        if (count > 0)
            input.append(block, int(count));
    }
    QStringList arguments;
    for (const QByteArray &argument : input.split('\0'))
        arguments.append(QString::fromUtf8(argument));
    // Each argument ends with its NUL: the part after the last one is empty.
    if (!arguments.isEmpty() && arguments.last().isEmpty())
        arguments.removeLast();
    return arguments;
}

QString help_line(const QCommandLineOption &option)
{
    QStringList names;
    for (const QString &name : option.names())
        names.append((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
    const QString head = names.join(QStringLiteral(", ")) + QLatin1Char(' ') + option.valueName();
    return QStringLiteral("  ") + head.leftJustified(30) + option.description();
}

} // namespace

ZePilexCommandLine::ZePilexCommandLine()
    : d(new ZePilexCommandLinePrivate)
{
    d->options = option_table();
    d->parser.setApplicationDescription(ZeDefine::instance()->app_title());
    d->parser.addOptions(d->options);
}

ZePilexCommandLine::~ZePilexCommandLine() = default;

ZePilexCommandLine *ZePilexCommandLine::instance()
{
    static ZePilexCommandLine command_line;
    return &command_line;
}

const QCommandLineOption &ZePilexCommandLine::option(Option which) const
{
    return d->options.at(which);
}

QList<QCommandLineOption> ZePilexCommandLine::options() const
{
    return d->options;
}

void ZePilexCommandLine::set_arguments(int argc, char **argv)
{
    d->arguments.clear();
    for (int i = 0; i < argc; ++i)
        d->arguments.append(QString::fromUtf8(argv[i]));
}

QStringList ZePilexCommandLine::arguments() const
{
    return d->arguments;
}

bool ZePilexCommandLine::parse()
{
    d->error_text.clear();
    if (!d->parser.parse(d->arguments))
        return false;
    if (!is_set(KeysOnStdin))
        return true;
    const QStringList keys = read_key_arguments(STDIN_FILENO);
    // Read as a command line of their own, behind an empty program argument.
    if (key_parts(QStringList { QString() } + keys).mid(1).contains(KeyPart::None)) {
        d->error_text = QObject::tr("Only key options can be read from standard input.");
        return false;
    }
    d->arguments += keys;
    return d->parser.parse(d->arguments);
}

void ZePilexCommandLine::hide_keys(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromUtf8(argv[i]));
    const QVector<KeyPart> parts = key_parts(arguments);
    for (int i = 0; i < argc; ++i) {
        char *value = parts.at(i) == KeyPart::Value ? argv[i]
                      : parts.at(i) == KeyPart::OptionWithValue ? std::strchr(argv[i], '=') + 1
                                                                : nullptr;
        if (value)
            std::memset(value, 0, std::strlen(value));
    }
}

QStringList ZePilexCommandLine::take_keys(QStringList &arguments)
{
    const QVector<KeyPart> parts = key_parts(arguments);
    QStringList kept;
    QStringList keys;
    for (int i = 0; i < arguments.size(); ++i)
        (parts.at(i) == KeyPart::None ? kept : keys).append(arguments.at(i));
    arguments = kept;
    return keys;
}

QString ZePilexCommandLine::parse_error_text() const
{
    return d->error_text.isEmpty() ? d->parser.errorText() : d->error_text;
}

bool ZePilexCommandLine::any_option_set() const
{
    return !d->parser.optionNames().isEmpty();
}

bool ZePilexCommandLine::is_set(Option which) const
{
    return d->parser.isSet(option(which));
}

QString ZePilexCommandLine::value(Option which) const
{
    return option_value(d->parser, option(which));
}

QString ZePilexCommandLine::help_text() const
{
    QStringList lines;
    for (const QCommandLineOption &option : d->options) {
        if (!(option.flags() & QCommandLineOption::HiddenFromHelp))
            lines.append(help_line(option));
    }
    const QString first_argument = d->arguments.value(0);
    return QStringList {
        d->parser.applicationDescription(),
        QObject::tr("Usage: %1 [options]").arg(first_argument),
        QString(),
        QObject::tr("Options: "),
        lines.join(QLatin1Char('\n')),
    }.join(QLatin1Char('\n'));
}

} // namespace zemo
