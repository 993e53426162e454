#ifndef ZECHECKSCRIPT_H
#define ZECHECKSCRIPT_H

#include <QHash>
#include <QScopedPointer>
#include <QString>

namespace zemo {

class ZePatch;
class ZeTask;

// Runs the controller scripts of the enabling and group-state checks for a task: each text is
// written to a file in a private 0700 directory of the object (random name, removed with the
// object) and run as "/bin/bash FILE" in the given working directory, with the package
// environment on the task's debconf socket. Both output channels are kept as one text and
// logged at Info; the task's quit() kills the script.
//
//     ZeCheckScript script(this, ZeCheckScript::Local8Bit);
//     QString file;
//     if (script.write(QStringLiteral("enabling.sh"), text, file, message, suggestion) != ZeCheckScript::Written) ...
//     const int status = script.run(file, patch->root_directory(), debconf->socket_path());
//     if (status < 0) ... script.start_error() says why it did not run to an exit status
class ZeCheckScript
{
public:
    enum Decoding { Utf8, Local8Bit };
    // The step at which writing a script file failed.
    enum WriteResult { Written, OpenFailed, WriteFailed, FlushFailed, PermissionFailed };

    ZeCheckScript(ZeTask *task, Decoding decoding);
    ~ZeCheckScript();

    // Writes the text (UTF-8) to name in the private directory with mode 0755. On failure the
    // texts say why (the file's own error description, or the permission failure).
    WriteResult write(const QString &name, const QString &text, QString &path, QString &error, QString &suggestion);
    // Removes a script file written earlier.
    void remove(const QString &path);
    // The script's exit status (0 to 255), or a negative ZeTaskProcess result when it could
    // not start or was killed.
    int run(const QString &path, const QString &working_directory, const QString &debconf_socket);
    // What the last run wrote on either channel, in arrival order, each chunk up to its first
    // NUL byte.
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

#endif // ZECHECKSCRIPT_H
