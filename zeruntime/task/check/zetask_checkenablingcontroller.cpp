#include "zetask_checkenablingcontroller.h"

#include "deb822/deb822config.h"
#include "model/zepatch.h"
#include "task/zecontrollerscript.h"
#include "zedefine.h"

#include <QDir>
#include <QFileInfo>

namespace zemo {

namespace {

const QString legacy_script_name = QStringLiteral("automatch");
const QString script_file_name = QStringLiteral("enabling_controller.sh");

}

struct ZeTask_CheckEnablingController::Private
{
    QSharedPointer<ZePatch> patch;
    QSharedPointer<Deb822Config> debconf;
    QString output;
};

ZeTask_CheckEnablingController::ZeTask_CheckEnablingController(QSharedPointer<ZePatch> patch, QObject *parent)
    : ZeTask(QStringLiteral("CheckEnablingController"), parent)
    , d(new Private)
{
    d->patch = patch;
    init_debconf_frontend();
}

ZeTask_CheckEnablingController::~ZeTask_CheckEnablingController() = default;

void ZeTask_CheckEnablingController::init_debconf_frontend()
{
    d->debconf.reset(new Deb822Config);
    d->debconf->set_auto_answer(true);
    d->debconf->set_preset_answers(ZeControllerScript::preset_answers(d->patch.data()));
}

void ZeTask_CheckEnablingController::run()
{
    log(ZeMetaType::Info, tr("Initialize task..."));
    d->output.clear();
    log(ZeMetaType::Info, tr("Checking patch metadata..."));

    const QSharedPointer<ZePatch> patch = d->patch;
    if (!patch) {
        finish(-1, tr("Patch metadata is missing or corrupted."),
               tr("Patch metadata is missing or corrupted. Please try to re-run the installation program and if the "
                  "problem persists, contact a technician."));
        return;
    }
    if (!patch->unlocked()) {
        finish(-2, tr("Encrypted patch metadata"),
               tr("The patch metadata information is still unlocked. Please try to re-run the installer and contact a "
                  "technician if the problem persists."));
        return;
    }
    if (finish_if_interrupted())
        return;
    log(ZeMetaType::Info, tr("Enabling Configuration Intercept Triggers."));

    const QString working_directory = QFileInfo(patch->root_directory()).absoluteFilePath();
    ZeControllerScript script(this, ZeControllerScript::CollectedLocal8Bit);
    const QString file = script_to_run(script, working_directory);
    if (file.isEmpty() || finish_if_interrupted())
        return;

    const int status = script.run(file, working_directory, d->debconf->socket_path());
    d->output = script.output();
    if (finish_if_interrupted())
        return;
    // A script that never ran, or died of a signal, has given no answer: never a pass.
    if (status < 0) {
        finish(-7, tr("The enabling controller script could not be run."), script.start_error());
        return;
    }
    if (status != 0) {
        finish(status, tr("This update does not apply to the current operating system."), d->output.trimmed());
        return;
    }
    log(ZeMetaType::Info, tr("Passed the Enable Controller Check task."));
    finish(0);
}

QString ZeTask_CheckEnablingController::script_to_run(ZeControllerScript &script, const QString &working_directory)
{
    const QString empty_script = tr("Enabling controller script is empty and does not need to be executed.");
    if (d->patch->legacy_format()) {
        if (!QFileInfo(working_directory).isDir()) {
            finish(-3, tr("Grouping directory lost."),
                   tr("Please close the program and open it again to try again, if the problem persists contact a "
                      "technician."));
            return QString();
        }
        // Run where it lies, byte for byte: the tree is root's own (a read-only image or a
        // private directory), and the script may find its neighbours through $0.
        const QString file = QDir(working_directory).filePath(legacy_script_name);
        if (!QFileInfo::exists(file)) {
            log(ZeMetaType::Info, empty_script);
            finish(0);
            return QString();
        }
        return file;
    }

    log(ZeMetaType::Info, tr("Enabling controller script being extracted..."));
    const QString text = d->patch->script_enabling_controller().trimmed();
    if (text.isEmpty()) {
        log(ZeMetaType::Info, empty_script);
        finish(0);
        return QString();
    }
    if (finish_if_interrupted())
        return QString();
    QString file, error, suggestion;
    switch (script.write(script_file_name, text, file, error, suggestion)) {
    case ZeControllerScript::Written:
        return file;
    case ZeControllerScript::OpenFailed:
        finish(-3, error, suggestion);
        break;
    case ZeControllerScript::WriteFailed:
        finish(-4, error, suggestion);
        break;
    case ZeControllerScript::FlushFailed:
        finish(-5, error, suggestion);
        break;
    case ZeControllerScript::PermissionFailed:
        finish(-6, error, suggestion);
        break;
    }
    return QString();
}

}
