#include "zetask_installpatch_p.h"

#include "model/zepatch.h"
#include "task/zecontrollerscript.h"
#include "zedefine.h"
#include "zetaskprocess.h"

#include <QList>
#include <QPair>

namespace zemo {

bool ZeTask_InstallPatch::run_controller_script(const QString &text, const QString &path, int &exit_status, QString &error,
                                                QString &suggestion)
{
    exit_status = ZeTaskProcess::not_started;
    if (finish_if_interrupted())
        return false;
    ZeControllerScript script(this, ZeControllerScript::LoggedByChannel);
    if (script.write_file(path, text, error, suggestion) != ZeControllerScript::Written)
        return false;
    note_system_change();
    exit_status = script.run(path, script_working_directory(), debconf_socket_path());
    return !finish_if_interrupted();
}

bool ZeTask_InstallPatch::execute_initialization_script(QString &error, QString &suggestion)
{
    log(ZeMetaType::Info, tr("Preparing to execute the initialization controller script..."));
    const QString text = d->patch->script_initialization_controller();
    if (text.isEmpty()) {
        log(ZeMetaType::Info, tr("Empty content, skipped."));
        return true;
    }
    const QString path = cache_directory() + QLatin1Char('/') + ZeDefine::instance()->initialization_controller_script();
    int status = 0;
    const bool ran = run_controller_script(text, path, status, error, suggestion);
    // It runs before the backup: should the run stop before that, nothing takes it back.
    if (status != ZeTaskProcess::not_started) {
        d->rollback_outcome = RollbackOutcome::ScriptUnbacked;
        d->initialization_script_ran = true;
    }
    if (!ran)
        return false;
    if (status != 0) {
        error = tr("Initialization controller script returns an error.");
        suggestion = tr("There was a problem with the initialization controller script. Please try re-running the installer and if "
                        "the problem persists, contact support.");
        return false;
    }
    return true;
}

bool ZeTask_InstallPatch::run_installation_scripts(bool post_installation, QString &error, QString &suggestion)
{
    const ZeDefine *define = ZeDefine::instance();
    // The log line that announces each script, then its text. Each is a whole sentence, so that
    // every language words it itself.
    QList<QPair<QString, QString>> scripts;
    const QString global_text = post_installation ? d->patch->script_post_installation() : d->patch->script_pre_installation();
    scripts.append(qMakePair(post_installation ? tr("Prepare to execute the global post-installation scripts...")
                                               : tr("Prepare to execute the global pre-installation scripts..."),
                             global_text.trimmed()));
    for (const QString &name : qAsConst(d->package_groups)) {
        if (finish_if_interrupted())
            return false;
        bool found = false;
        const ZeGroupData group = d->patch->group(name, &found);
        if (!found) {
            error = tr("Metadata missing, group not found: %1").arg(name);
            suggestion = tr("Metadata missing, please close the installer completely and then reopen and try the installation again, "
                            "if the problem persists, please contact support.");
            return false;
        }
        const QString text = post_installation ? group.script_post_installation : group.script_pre_installation;
        scripts.append(qMakePair(post_installation ? tr("Prepare to execute the post-installation scripts of module %1...").arg(group.name)
                                                   : tr("Prepare to execute the pre-installation scripts of module %1...").arg(group.name),
                                 text.trimmed()));
    }

    const QString path = cache_directory() + QLatin1Char('/')
                         + (post_installation ? define->post_installation_script() : define->pre_installation_script());
    for (const auto &script : qAsConst(scripts)) {
        if (finish_if_interrupted())
            return false;
        log(ZeMetaType::Info, script.first);
        if (script.second.isEmpty()) {
            log(ZeMetaType::Info, tr("Empty content, skipped."));
            continue;
        }
        int status = 0;
        if (!run_controller_script(script.second, path, status, error, suggestion))
            return false;
        if (status == 0)
            continue;
        script_failure_texts(post_installation, ScriptFailureWording::Installation, error, suggestion);
        return false;
    }
    return true;
}

void ZeTask_InstallPatch::script_failure_texts(bool post_installation, ScriptFailureWording wording, QString &error,
                                               QString &suggestion)
{
    if (!post_installation) {
        error = tr("The pre-installation script returns an error.");
        suggestion = tr("There was an issue with the pre-installation script. Please try running the installer again or contact "
                        "support if the problem persists.");
        return;
    }
    error = tr("The post-installation script returns an error.");
    suggestion = wording == ScriptFailureWording::LegacyModule
        ? tr("There was an issue with the post-installation script. Please try running the installer again or contact support if "
             "the problem persists.")
        : tr("Please try restarting the installation process. If the problem persists, contact support for further assistance.");
}

bool ZeTask_InstallPatch::execute_pre_configuration_script(QString &error, QString &suggestion)
{
    return run_installation_scripts(false, error, suggestion);
}

bool ZeTask_InstallPatch::execute_post_configuration_script(QString &error, QString &suggestion)
{
    return run_installation_scripts(true, error, suggestion);
}

}
