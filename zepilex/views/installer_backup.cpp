// The backup page's choice and its check, and the power page's adapter state.

#include "installer.h"

#include "installer_p.h"

#include "acmonitor.h"
#include "controls/messagebox.h"
#include "controls/radiobutton.h"
#include "controls/textfield.h"
#include "files/partition.h"
#include "frames/directorychooser.h"
#include "task/backup/zetask_osbackup.h"
#include "zedefine.h"

#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QStorageInfo>

using zemo::ZeDefine;
using zemo::ZeMetaType;
using zemo::ZeTask_OsBackup;

void Installer::check_backup_savepath()
{
    if (no_backup_radio->isChecked()) {
        MessageBox box(MessageBox::Warning, tr("Attention Please"), QString(), QString(),
                       { MessageBoxButton { tr("Cancel"), 0, true }, MessageBoxButton { tr("Continue"), 5, true } }, this);
        box.set_detail(kind_sentence(KindSentence::NoBackupRisks));
        d->backup_checked = box.exec() == 1;
        return;
    }
    if (!d->patch)
        return;

    const QString location = default_backup_radio->isChecked() ? QString() : backup_path_field->text();
    if (custom_backup_radio->isChecked() && location.isEmpty()) {
        MessageBox box(MessageBox::Info, tr("Missing Backup Save Location"),
                       tr("You chose to customize the backup save location, but did not set a directory to save to."), QString(),
                       { MessageBoxButton { tr("Cancel"), 0, true },
                         MessageBoxButton { tr("Select Backup Save Location"), 3, true } },
                       this);
        if (box.exec() != 0 && select_backup_savepath())
            check_backup_savepath();
        return;
    }

    // The dry run over the whole system may take minutes: Cancel, Escape and closing the box
    // all stop it and lead back to the page.
    MessageBox box(MessageBox::Loading, tr("Checking Backup Save Loaction Status"), tr("just a moment..."), QString(),
                   { MessageBoxButton { tr("Cancel"), 0, true } }, this);
    box.set_escape_button(0);
    box.set_progress_visiable(true);

    const QSharedPointer<ZeTask_OsBackup> task = make_backup_probe(location);
    ZeTask_OsBackup *probe = task.data();
    connect(probe, &zemo::ZeTask::progress_changed, &box, &MessageBox::set_progress, Qt::BlockingQueuedConnection);
    connect(
        probe, &zemo::ZeTask::log_changed, &box,
        [&box](const zemo::ZeTaskLog &entry) {
            box.add_log_detail(entry);
        },
        Qt::BlockingQueuedConnection);
    connect(probe, &zemo::ZeTask::finished, &box, [this, probe, &box] {
        d->backup_checked = probe->code() == 0;
        // A box already answered is not turned into an error box nobody waits for.
        if (!box.isVisible())
            return;
        if (probe->code() == 0) {
            box.accept();
            return;
        }
        // The error box has nothing in progress, and without the bar it fits on the window.
        box.set_progress_visiable(false);
        box.set_message_type(MessageBox::Error);
        box.set_message(probe->message());
        box.set_submessage(probe->suggestion());
        box.set_buttons({ MessageBoxButton { tr("Back"), 0, true }, MessageBoxButton { tr("Copy Detail"), 3, true } });
    });

    probe->start(QThread::InheritPriority);
    const int result = box.exec();
    // Only an answer to the error box may copy: cancelling the probe leaves nothing to tell.
    const bool answered_error = box.message_type() == MessageBox::Error;
    wait_for_closed_probe(probe);
    if (answered_error && result != 0) {
        QGuiApplication::clipboard()->setText(box.detail(), QClipboard::Clipboard);
        MessageBox copied(MessageBox::Success, tr("Successful"), tr("The information has been copied to the clipboard"), QString(),
                          { MessageBoxButton { tr("OK"), 3, true } }, this);
        copied.exec();
    }
}

QSharedPointer<ZeTask_OsBackup> Installer::make_backup_probe(const QString &location) const
{
    return zemo::ZeTask_InstallPatch::make_backup_probe(*d->patch, location);
}

// Cancel or a close request ends the probe box while the probe may still run; the task must
// not be deleted under its running thread, so it is stopped (its rsync killed) and its end
// awaited, which also lets its finished handler clear the backup check.
void Installer::wait_for_closed_probe(ZeTask_OsBackup *probe)
{
    QEventLoop loop;
    connect(probe, &zemo::ZeTask::finished, &loop, &QEventLoop::quit);
    if (!probe->isFinished()) {
        probe->quit();
        loop.exec();
    }
    probe->wait();
    // The queued finished handler of the box runs before the result is read.
    QCoreApplication::sendPostedEvents();
}

// The chooser and its refusal stand over the wizard's window, not in the middle of the screen.
bool Installer::select_backup_savepath()
{
    forever {
        const QString directory = DirectoryChooser::choose(this, tr("Selecting the backup save path"), QStringLiteral("/"));
        if (directory.isEmpty())
            return false;

        MessageBox refusal(MessageBox::Error, QString(), QString(), QString(),
                           { MessageBoxButton { tr("Back"), 0, true },
                             MessageBoxButton { tr("Select Backup Save Location"), 3, true } },
                           this);
        const QStorageInfo storage(directory);
        Partition device;
        if (!storage.isValid() || !storage.isReady()
            || !Partition::find_by_device_path(QString::fromLocal8Bit(storage.device()), device)) {
            refusal.set_message(tr("Catalog does not exist or device is not ready"));
            refusal.set_submessage(tr("Please check if the selected directory exists, or if the device where the directory is "
                                      "located is mounted correctly, and then retry this procedure."));
        } else if (device.is_hotplug()) {
            refusal.set_message(tr("The selected path is located on an external device"));
            refusal.set_submessage(
                tr("The custom location only supports backup to local disk, please reselect the backup location."));
        } else if (device.is_read_only()) {
            refusal.set_message(tr("The selected catalog is read-only"));
            refusal.set_submessage(tr("Make sure that the selected directory is writable, and then retry this procedure."));
        } else {
            backup_path_field->setText(directory);
            d->backup_checked = false;
            return true;
        }
        if (refusal.exec() == 0)
            return false;
    }
}

void Installer::check_power_adapter()
{
    const bool on_ac = zemo::ACMonitor::instance()->is_on_ac_power();
    if (on_ac) {
        ac_status_icon->setPixmap(QPixmap(QStringLiteral(":/zemo/resource/dialog-success.svg")));
        ac_status_label->setText(tr("Power adapter is connected."));
    } else {
        ac_status_icon->setPixmap(QPixmap(QStringLiteral(":/zemo/resource/dialog-warning.svg")));
        ac_status_label->setText(tr("Please plug in the power adapter for your device."));
    }
    d->ac_online = on_ac;
}
