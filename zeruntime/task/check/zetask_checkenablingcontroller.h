#ifndef ZETASK_CHECKENABLINGCONTROLLER_H
#define ZETASK_CHECKENABLINGCONTROLLER_H

#include "zetask.h"

#include <QScopedPointer>
#include <QSharedPointer>

namespace zemo {

class ZeControllerScript;
class ZePatch;

// Decides whether a patch applies to the running system by running its enabling controller
// script (the "automatch" file of a legacy patch). Construct it with an unlocked patch, start
// it and read code() once its thread has finished: 0 passes (also when there is no script), a
// positive code is the script's refusal (message, and the script's output as suggestion), a
// negative code a failure of the check itself.
class ZeTask_CheckEnablingController : public ZeTask
{
    Q_OBJECT

public:
    explicit ZeTask_CheckEnablingController(QSharedPointer<ZePatch> patch, QObject *parent = nullptr);
    ~ZeTask_CheckEnablingController() override;

protected:
    void run() override;

private:
    void init_debconf_frontend();
    // The script file to run: a legacy tree's own "automatch", or the patch's text written to
    // the script's private directory. Empty once the task has finished (nothing to run, or a
    // failure).
    QString script_to_run(ZeControllerScript &script, const QString &working_directory);

    struct Private;
    QScopedPointer<Private> d;
};

}

#endif // ZETASK_CHECKENABLINGCONTROLLER_H
