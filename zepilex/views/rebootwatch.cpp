#include "rebootwatch.h"

#include "controls/messagebox.h"
#include "zedefine.h"

#include <QFile>
#include <QProcess>

namespace {

// The shell's script: wait, restart, and write the command's status to standard output, the
// status file; the command's own output goes nowhere.
const QString restart_script = QStringLiteral("sleep \"$1\"; \"$2\" >/dev/null 2>&1; echo \"$?\"");
constexpr int status_poll_msecs = 200;

}

RebootWatch::RebootWatch(MessageBox *box)
    : QObject(box)
    , box(box)
{
    status_timer.setInterval(status_poll_msecs);
    connect(&status_timer, &QTimer::timeout, this, &RebootWatch::read_status);
    wait_timer.setSingleShot(true);
    connect(&wait_timer, &QTimer::timeout, this, [this] { advise(tr("The system has not restarted: please restart it yourself.")); });
}

bool RebootWatch::start(int delay_secs)
{
    const zemo::ZeDefine *define = zemo::ZeDefine::instance();
    QProcess shell;
    shell.setProgram(define->bash_program());
    shell.setArguments({ QStringLiteral("-c"), restart_script, define->bash_program(), QString::number(delay_secs),
                         define->reboot_program() });
    shell.setStandardInputFile(QProcess::nullDevice());
    shell.setStandardOutputFile(status_dir.isValid() ? status_dir.filePath(QStringLiteral("status")) : QProcess::nullDevice());
    shell.setStandardErrorFile(QProcess::nullDevice());
    if (!shell.startDetached()) {
        advise(tr("The reboot could not be started, please restart the device yourself."));
        return false;
    }
    status_timer.start();
    wait_timer.start(delay_secs * 1000 + define->reboot_wait_msecs());
    return true;
}

void RebootWatch::read_status()
{
    QFile status(status_dir.filePath(QStringLiteral("status")));
    if (!status.open(QIODevice::ReadOnly))
        return;
    const QByteArray line = status.readAll();
    if (!line.endsWith('\n'))
        return;
    // A restart under way ends the program before long: only the wait tells when it did not.
    if (line.trimmed() == "0") {
        status_timer.stop();
        return;
    }
    advise(tr("The reboot could not be started, please restart the device yourself."));
}

void RebootWatch::advise(const QString &advice)
{
    status_timer.stop();
    wait_timer.stop();
    // A box that only waited for the restart no longer says it is under way.
    if (box->message_type() == MessageBox::Waiting || box->message_type() == MessageBox::Loading) {
        box->set_message_type(MessageBox::Warning);
        box->set_message(tr("Restart by hand"));
    }
    box->set_submessage(advice);
    box->set_buttons({ { tr("Close"), 0, true } });
    box->set_escape_button(0);
}
