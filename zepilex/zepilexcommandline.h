#ifndef ZEPILEXCOMMANDLINE_H
#define ZEPILEXCOMMANDLINE_H

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QScopedPointer>
#include <QString>
#include <QStringList>

namespace zemo {

class ZePilexCommandLinePrivate;

// The program's command line: the option table, the parser and the argument list, one per
// process. The entry point fills and parses it once; the console and windowed starts read
// options through is_set() and value().
class ZePilexCommandLine
{
public:
    // In table order, which is also the order of the help.
    enum Option {
        NoGui, Debug, Info, ExtractToPackage, ExtractToProject, ExtractKey, ExtractSavepath,
        Install, PatchKey, BackupSavepath, SkipAllCheck, SkipEnvCheck, SkipMatchRuleCheck,
        SkipControllerCheck, History, Restore, Version, Help, JumpOut, CurPath, KeysOnStdin
    };

    static ZePilexCommandLine *instance();
    ~ZePilexCommandLine();

    const QCommandLineOption &option(Option which) const;
    QList<QCommandLineOption> options() const;

    // The process's arguments as received, the program path first.
    void set_arguments(int argc, char **argv);
    QStringList arguments() const;

    // False on a parse error (unknown option, missing value); parse_error_text() says why.
    // With the hidden option that says so, the key options follow on standard input, each
    // argument ended by a NUL byte, and are parsed as if they stood at the end of the command
    // line; anything else there is a parse error.
    bool parse();
    QString parse_error_text() const;
    // True when at least one option of the table was given.
    bool any_option_set() const;
    bool is_set(Option which) const;
    // The option's value as option_value() reads it.
    QString value(Option which) const;

    // The help: description, usage line, empty line, "Options: " and one line per option
    // that is not hidden, its names and value name padded to 30 characters.
    QString help_text() const;

    // A key option (the patch key, the extraction key) must not stay on a command line, which
    // every user of the machine can read. hide_keys() blanks their values in the process's own
    // argument vector, once the arguments have been taken from it; take_keys() removes the key
    // options with their values from an argument list (the relaunch's) and gives them back in
    // their order.
    static void hide_keys(int argc, char **argv);
    static QStringList take_keys(QStringList &arguments);

private:
    ZePilexCommandLine();
    Q_DISABLE_COPY(ZePilexCommandLine)
    QScopedPointer<ZePilexCommandLinePrivate> d;
};

} // namespace zemo

#endif // ZEPILEXCOMMANDLINE_H
