#include "zecontrollerscript.h"

#include "model/zepatch.h"
#include "zedefine.h"
#include "zetask.h"
#include "zetaskprocess.h"
#include "zeutility.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

namespace zemo {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("zemo::ZeControllerScript", text);
}

// The context is named here: lupdate files a tr() of a free function under the namespace, a
// context no lookup asks for, and the text would never be translated.
const char *const kOpenSuggestion = QT_TRANSLATE_NOOP("zemo::ZeControllerScript",
                                                      "Unable to open the script file for writing. Please check if the "
                                                      "file path is correct and you have write permissions.");

}

struct ZeControllerScript::Private
{
    QPointer<ZeTask> task;
    Output output_mode = LoggedByChannel;
    QScopedPointer<QTemporaryDir> directory;
    QString output;
    QString start_error;
};

ZeControllerScript::ZeControllerScript(ZeTask *task, Output output)
    : d(new Private)
{
    d->task = task;
    d->output_mode = output;
}

ZeControllerScript::~ZeControllerScript() = default;

ZeControllerScript::WriteResult ZeControllerScript::write(const QString &name, const QString &text, QString &path, QString &error,
                                                          QString &suggestion)
{
    if (!d->directory) {
        // mkdtemp: a random name and mode 0700, so no other user can swap or read the script.
        d->directory.reset(new QTemporaryDir(private_temp_template(QStringLiteral("zemo-check"))));
        if (!d->directory->isValid()) {
            error = d->directory->errorString();
            suggestion = tr(kOpenSuggestion);
            d->directory.reset();
            return OpenFailed;
        }
    }
    path = d->directory->filePath(name);
    return write_file(path, text, error, suggestion);
}

ZeControllerScript::WriteResult ZeControllerScript::write_file(const QString &path, const QString &text, QString &error, QString &suggestion)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error = file.errorString();
        suggestion = tr(kOpenSuggestion);
        return OpenFailed;
    }
    const QByteArray content = text.toUtf8();
    if (file.write(content) != content.size()) {
        error = file.errorString();
        suggestion = tr("Failed to write to the script file. Please check if the file is not read-only or disk space is available.");
        return WriteFailed;
    }
    if (!file.flush()) {
        error = file.errorString();
        suggestion = tr("Failed to flush the script file contents. Please check if the disk is not full or write-protected.");
        return FlushFailed;
    }
    file.close();
    if (!QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                         | QFile::ReadOther | QFile::ExeOther)) {
        error = tr("The script file cannot be granted executable permission.");
        suggestion = tr("The script file could not be made executable. Please check if you have the necessary permissions to "
                        "modify file permissions.");
        return PermissionFailed;
    }
    return Written;
}

void ZeControllerScript::remove(const QString &path)
{
    QFile::remove(path);
}

int ZeControllerScript::run(const QString &path, const QString &working_directory, const QString &debconf_socket)
{
    d->output.clear();
    d->start_error.clear();
    ZeTaskProcess process(d->task);
    process.set_working_directory(working_directory);
    if (d->output_mode != LoggedByChannel) {
        process.set_log_output(false);
        process.set_merged_channels(true);
        process.set_output_handler([this](const QByteArray &chunk) {
            const int nul = chunk.indexOf('\0');
            const QByteArray bytes = nul >= 0 ? chunk.left(nul) : chunk;
            const QString text = d->output_mode == CollectedLocal8Bit ? QString::fromLocal8Bit(bytes) : QString::fromUtf8(bytes);
            d->output.append(text);
            if (d->task)
                d->task->log(ZeMetaType::Info, text);
        });
    }
    const int status = process.run(ZeDefine::instance()->script_interpreter(), { path }, ZeTaskProcess::package_environment(debconf_socket));
    if (status == ZeTaskProcess::not_started)
        d->start_error = process.error_text();
    else if (status == ZeTaskProcess::crashed)
        d->start_error = tr("The script was killed or crashed.");
    return status;
}

QString ZeControllerScript::output() const
{
    return d->output;
}

QString ZeControllerScript::start_error() const
{
    return d->start_error;
}

QHash<QString, QString> ZeControllerScript::preset_answers(const ZePatch *patch)
{
    QHash<QString, QString> answers = ZeDefine::instance()->debconf_preset_answers();
    if (!patch)
        return answers;
    for (const ZePackageData &package : patch->packages(false, false)) {
        for (const ZeConfigTemplateData &entry : package.config)
            answers.insert(entry.config, entry.value);
    }
    return answers;
}

}
