// The checks behind the wizard's forward buttons: what must hold before the page being left
// may be passed, and the short tasks that find it out.

#include "installer.h"

#include "installer_p.h"

#include "controls/checkbox.h"
#include "controls/flatbutton.h"
#include "controls/messagebox.h"
#include "controls/textfield.h"
#include "model/zehistory.h"
#include "task/check/zetask_checkenablingcontroller.h"
#include "task/check/zetask_checkgroupstate.h"
#include "task/check/zetask_makeanchor.h"
#include "task/check/zetask_testmatches.h"
#include "task/load/zetask_loadpatch.h"
#include "zedefine.h"
#include "zeutility.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QStackedWidget>

#include <memory>

using zemo::ZeDefine;
using zemo::ZeMetaType;

namespace {

// A refusal: the box tells why the page cannot be left, and the user can only go back.
void refuse(QWidget *parent, MessageBox::MessageType type, const QString &message, const QString &submessage)
{
    MessageBox box(type, message, QString(), QString(), { MessageBoxButton { Installer::tr("Back"), 0, true } }, parent);
    box.set_submessage(submessage);
    box.exec();
}

}

void Installer::next_page()
{
    QWidget *page = page_stack->currentWidget();
    if (page == page_overview) {
        if (!check_overview())
            return;
    } else if (page == page_license) {
        if (!license_check->isChecked()) {
            refuse(this, MessageBox::Warning, tr("Attention Please"),
                   tr("Before continuing with the installation process, check the button at the bottom of the page to agree "
                      "to the Installation License Agreement."));
            return;
        }
    } else if (page == page_module) {
        // The select-all box is disabled when no module of the patch is left to choose.
        if (!select_all_check->isEnabled()) {
            refuse(this, MessageBox::Success, tr("Attention Please"),
                   tr("All available modules have been installed in the current system environment."));
            return;
        }
        if (d->selected_groups.isEmpty()) {
            refuse(this, MessageBox::Warning, tr("Attention Please"), tr("Select at least one group to continue installation."));
            return;
        }
    } else if (page == page_backup) {
        if (!d->backup_checked) {
            check_backup_savepath();
            if (d->backup_checked)
                next_page();
            return;
        }
    } else if (page == page_power) {
        if (!d->ac_online && !confirm_on_battery())
            return;
    }
    const int next = page_stack->currentIndex() + 1;
    if (next < page_stack->count())
        page_stack->setCurrentIndex(next);
}

bool Installer::check_overview()
{
    if (!d->patch) {
        refuse(this, MessageBox::Error, tr("Error Occurred"), tr("Metadata Exception."));
        QCoreApplication::exit(-10);
        return false;
    }
    if (!acquire_system_info(false))
        return false;

    const QString run_again = tr("This update cannot be installed on the current system, please reboot to a normal "
                                 "environment and try the installation again.");
    if (!d->skip_env_check && d->anchor.oslive) {
        refuse(this, MessageBox::Error, tr("Currently in LiveCD environment"), run_again);
        return false;
    }
    if (!d->skip_env_check && d->anchor.pdp) {
        refuse(this, MessageBox::Error, tr("Currently in Power Down Protection environment"), run_again);
        return false;
    }

    const QSharedPointer<zemo::ZePatch> patch = d->patch;
    const QString kind = ZeDefine::instance()->build_as_type_short_text(patch->build_as());
    if (patch->arch() != ZeMetaType::AT_Any && patch->arch() != d->anchor.arch) {
        refuse(this, MessageBox::Error, tr("%1 Architecture Mismatch").arg(kind), kind_sentence(KindSentence::CannotBeInstalled));
        return false;
    }

    // A protected patch's free part carries neither its reinstall permission nor its modules,
    // and its rules are not verified: the key is asked first, so that the reinstall rule and
    // the match rules read the checked full data.
    if (!check_unlocked() || !check_not_installed())
        return false;
    if (!d->skip_match_rule_check && !d->patch->os_match().isEmpty() && !check_matches()) {
        refuse(this, MessageBox::Error, kind_sentence(KindSentence::NotApplicable), QString());
        return false;
    }
    if (!d->skip_controller_check && !check_enabling_controller())
        return false;
    return check_group_state();
}

bool Installer::check_not_installed()
{
    // A patch whose modules carry categories may be installed again for the modules left out.
    if (d->patch->allow_multiple_installations() || d->patch->category_count() != 0)
        return true;
    zemo::ZeHistory::instance()->update();
    zemo::ZeHistoryUnitData unit;
    if (!zemo::ZeHistory::instance()->find_installed_patch(zemo::uuid_text(d->patch->uuid()), unit))
        return true;
    refuse(this, MessageBox::Info, tr("This update has been installed on the current system."),
           tr("Installation Time: ") + unit.values.value(QStringLiteral("installdatetime")));
    return false;
}

bool Installer::confirm_on_battery()
{
    MessageBox box(MessageBox::Warning, tr("Attention Please"), QString(), QString(), QList<MessageBoxButton>(), this);
    if (!d->patch || !d->patch->allow_laptops_tobe_left_unplugged()) {
        // A refusal: however the box is left, the wizard stays.
        box.set_submessage(tr("Please connect the power adapter for this device."));
        box.set_buttons({ MessageBoxButton { tr("Back"), 0, true } });
        box.exec();
        return false;
    }
    box.set_submessage(tr("It has been detected that your device is not connected to the power adapter. This might cause "
                          "the installation process to be interrupted due to insufficient battery power. Please confirm "
                          "whether you want to continue?"));
    box.set_buttons({ MessageBoxButton { tr("Back"), 0, true }, MessageBoxButton { tr("Continue"), 5, true } });
    return box.exec() != 0;
}

bool Installer::acquire_system_info(bool skip_dpkg_database)
{
    std::unique_ptr<zemo::ZeTask_MakeAnchor> task(new zemo::ZeTask_MakeAnchor(this));
    task->set_skip_dpkg_database(skip_dpkg_database);
    zemo::ZeTask_MakeAnchor *snapshot = task.get();
    ModalTaskRun run;
    run.box_parent = this;
    run.success_parent = this;
    run.start_text = tr("Acquiring System Information");
    run.failed = [snapshot] { return snapshot->code() != 0; };
    run.error_message = [] { return tr("Unable to Acquire System Information"); };
    run.error_submessage = [snapshot] { return snapshot->message(); };
    run.log_lines_as_detail = true;
    run.copy_button_text = tr("Cpoy Detail");
    if (!run_task_modally(snapshot, run))
        return false;
    d->anchor = snapshot->anchor_data();
    return true;
}

namespace {

// The runs of the patch's own checks: the task's message titles the error box, its suggestion
// follows and is what the copy button takes.
ModalTaskRun script_check_run(Installer *view, zemo::ZeTask *task, const QString &start_text)
{
    ModalTaskRun run;
    run.box_parent = view;
    run.success_parent = view;
    run.start_text = start_text;
    run.failed = [task] { return task->code() != 0; };
    run.error_message = [task] { return task->message(); };
    run.error_submessage = [task] { return task->suggestion(); };
    run.copy_button_text = Installer::tr("Cpoy Detail");
    run.copy_detail = false;
    return run;
}

}

bool Installer::check_matches()
{
    if (!d->patch || !d->patch->unlocked())
        return false;
    std::unique_ptr<zemo::ZeTask_TestMatches> task(new zemo::ZeTask_TestMatches(d->patch, this));
    if (!run_task_modally(task.get(), script_check_run(this, task.get(), tr("Checking the system version and status..."))))
        return false;
    return task->passed();
}

bool Installer::check_enabling_controller()
{
    if (!d->patch || !d->patch->unlocked())
        return false;
    std::unique_ptr<zemo::ZeTask_CheckEnablingController> task(new zemo::ZeTask_CheckEnablingController(d->patch, this));
    return run_task_modally(task.get(),
                            script_check_run(this, task.get(), tr("Checking the basic installation conditions is underway...")));
}

bool Installer::check_group_state()
{
    if (!d->patch || !d->patch->unlocked())
        return false;
    std::unique_ptr<zemo::ZeTask_CheckGroupState> task(new zemo::ZeTask_CheckGroupState(d->patch, this));
    ModalTaskRun run = script_check_run(this, task.get(), tr("Checking the basic installation conditions is underway..."));
    run.start_submessage = tr("Just a moment...");
    run.log_lines_to_submessage = false;
    if (!run_task_modally(task.get(), run))
        return false;
    init_mimedata();
    return true;
}

bool Installer::check_unlocked()
{
    // A wrong key offers another try; each try asks for the key afresh.
    forever {
        if (!d->patch)
            return false;
        if (d->patch->unlocked())
            return true;

        QString key;
        if (!ask_patch_key(key))
            return false;

        zemo::ZeTask_LoadPatch task(d->patch->root_directory(), key);
        ModalTaskRun run;
        run.box_parent = this;
        run.success_parent = this;
        run.start_text = tr("Loading %1 Data").arg(ZeDefine::instance()->build_as_type_short_text(d->patch->build_as()));
        run.failed = [&task] { return task.patch().isNull(); };
        run.error_message = [] { return tr("File Open Failed"); };
        run.error_submessage = [&task] { return task.message(); };
        run.log_lines_as_detail = true;
        run.copy_button_text = tr("Copy Detail");
        if (!run_task_modally(&task, run))
            return false;

        const QSharedPointer<zemo::ZePatch> reloaded = task.patch();
        if (reloaded->unlocked()) {
            d->patch = reloaded;
            init_mimedata();
            return true;
        }
        MessageBox wrong_key(MessageBox::Error, tr("Secret Key Error or Corrupted File"), task.message(), QString(),
                             { MessageBoxButton { tr("Cancel"), 0, true }, MessageBoxButton { tr("Retry"), 3, true } }, this);
        if (wrong_key.exec() == 0)
            return false;
    }
}

bool Installer::ask_patch_key(QString &key)
{
    const QString kind = ZeDefine::instance()->build_as_type_short_text(d->patch->build_as());
    MessageBox box(MessageBox::Question, tr("Protected %1").arg(kind), zemo::uuid_text(d->patch->uuid()), QString(),
                   { MessageBoxButton { tr("Cancel"), 0, true }, MessageBoxButton { tr("Submit"), 3, false } }, this);
    box.set_input_visiable(true);
    box.set_icon(QPixmap(QStringLiteral(":/zemo/resource/icon_key_color.svg")));
    TextField *input = box.input();
    input->setPlaceholderText(tr("Enter the secret key to unlock."));
    input->setEchoMode(QLineEdit::Password);
    input->setStyleSheet(QStringLiteral("QWidget{padding-left: 5px; padding-right: 15px;}"));

    auto *reveal = new QAction(QIcon(QStringLiteral(":/zemo/resource/icon_show_passwd.svg")), tr("Show Password"), input);
    reveal->setCheckable(true);
    reveal->setToolTip(tr("Show Password"));
    reveal->setStatusTip(tr("Show Password"));
    input->addAction(reveal, QLineEdit::TrailingPosition);
    connect(reveal, &QAction::toggled, input, [reveal, input](bool shown) {
        const QString text = shown ? tr("Hide Password") : tr("Show Password");
        reveal->setIcon(QIcon(shown ? QStringLiteral(":/zemo/resource/icon_hide_passwd.svg")
                                    : QStringLiteral(":/zemo/resource/icon_show_passwd.svg")));
        reveal->setText(text);
        reveal->setToolTip(text);
        reveal->setStatusTip(text);
        input->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    });
    connect(input, &QLineEdit::textChanged, &box, [&box](const QString &text) { box.button(1)->setEnabled(!text.isEmpty()); });

    if (box.exec() == 0)
        return false;
    key = input->text();
    return true;
}

QString Installer::kind_sentence(KindSentence sentence) const
{
    // Whole sentences for each kind of patch, never a kind's name put into one: each
    // language words the article, the case and the capital itself.
    struct Wording
    {
        KindSentence sentence;
        int kind;
        const char *text;
    };
    static const Wording wordings[] = {
        { KindSentence::NoBackupRisks, ZeMetaType::BAT_SecurityFixPatch,
          QT_TR_NOOP("Direct installation without backup may involve the following risks: \n"
                     "If the patch is installed abnormally, it cannot be automatically restored to the system state before the "
                     "patch is installed; \n"
                     "If the system runs abnormally after the patch is installed, it cannot be manually restored to the system "
                     "state before the patch is installed.") },
        { KindSentence::NoBackupRisks, ZeMetaType::BAT_FeatureExtensionPacks,
          QT_TR_NOOP("Direct installation without backup may involve the following risks: \n"
                     "If the expansion CD-ROM is installed abnormally, it cannot be automatically restored to the system state "
                     "before the expansion CD-ROM is installed; \n"
                     "If the system runs abnormally after the expansion CD-ROM is installed, it cannot be manually restored to "
                     "the system state before the expansion CD-ROM is installed.") },
        { KindSentence::CannotBeInstalled, ZeMetaType::BAT_SecurityFixPatch,
          QT_TR_NOOP("This patch cannot be installed on the current system environment.") },
        { KindSentence::CannotBeInstalled, ZeMetaType::BAT_FeatureExtensionPacks,
          QT_TR_NOOP("This expansion CD-ROM cannot be installed on the current system environment.") },
        { KindSentence::NotApplicable, ZeMetaType::BAT_SecurityFixPatch,
          QT_TR_NOOP("This patch is not applicable to current system, please contact Dravi Software for the correct patch!") },
        { KindSentence::NotApplicable, ZeMetaType::BAT_FeatureExtensionPacks,
          QT_TR_NOOP("This expansion CD-ROM is not applicable to current system, please contact Dravi Software for the correct "
                     "expansion CD-ROM!") },
    };
    const int kind = d->patch && d->patch->build_as() == ZeMetaType::BAT_FeatureExtensionPacks ? ZeMetaType::BAT_FeatureExtensionPacks
                                                                                               : ZeMetaType::BAT_SecurityFixPatch;
    for (const Wording &wording : wordings) {
        if (wording.sentence == sentence && wording.kind == kind)
            return tr(wording.text);
    }
    return QString();
}
