#ifndef ZECONTROLLERSCRIPT_H
#define ZECONTROLLERSCRIPT_H

#include <QHash>
#include <QScopedPointer>
#include <QString>

namespace zemo {

class ZePatch;
class ZeTask;

// Runs a patch's controller scripts for a task, installation flows and checks alike: the text
// is written to a file with mode 0755 and run as "/bin/bash FILE" in the given working
// directory, with the package environment on the task's debconf socket, so the script's first
// line has no say. The task's quit() kills the script. The installation logs the script's
// output channel by channel (standard output at Info, standard error at Error); the checks keep
// both channels as one text, logged at Info, since a refusing script's words become their
// suggestion.
//
//     ZeControllerScript script(this, ZeControllerScript::CollectedLocal8Bit);
//     QString file;
//     if (script.write(QStringLiteral("enabling.sh"), text, file, message, suggestion) != ZeControllerScript::Written) ...
//     const int status = script.run(file, patch->root_directory(), debconf->socket_path());
//     if (status < 0) ... script.start_error() says why it did not run to an exit status
class ZeControllerScript
{
public:
    enum Output { LoggedByChannel, CollectedUtf8, CollectedLocal8Bit };
    // The step at which writing a script file failed.
    enum WriteResult { Written, OpenFailed, WriteFailed, FlushFailed, PermissionFailed };

    ZeControllerScript(ZeTask *task, Output output);
    ~ZeControllerScript();

    // Writes the text (UTF-8) to name in a private 0700 directory of the object (random name,
    // removed with the object), for scripts that have no place of their own.
    WriteResult write(const QString &name, const QString &text, QString &path, QString &error, QString &suggestion);
    // Writes the text (UTF-8) to path with mode 0755. On failure the texts say why (the
    // file's own error description, or the permission failure).
    WriteResult write_file(const QString &path, const QString &text, QString &error, QString &suggestion);
    // Removes a script file written earlier.
    void remove(const QString &path);
    // The script's exit status (0 to 255), or a negative ZeTaskProcess result when it could
    // not start or was killed.
    int run(const QString &path, const QString &working_directory, const QString &debconf_socket);
    // With a collected output, what the last run wrote on either channel, in arrival order,
    // each chunk up to its first NUL byte.
    QString output() const;
    QString start_error() const;

    // The answers a debconf front end gives for the patch's scripts: the definitions' presets,
    // then every package's template entries in package-name order (a later package wins). The
    // presets alone without a patch.
    static QHash<QString, QString> preset_answers(const ZePatch *patch);

private:
    struct Private;
    QScopedPointer<Private> d;
};

}

#endif // ZECONTROLLERSCRIPT_H
