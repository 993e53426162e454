#include "zetask_installpatch_p.h"

#include "deb822/deb822.h"
#include "deb822/zedpkgstates.h"
#include "model/zehistory.h"
#include "model/zepatch.h"
#include "zedefine.h"
#include "zeutility.h"

namespace zemo {

namespace {

// A name shown in a message, its line breaks and other control characters made visible.
QString shown_name(const QString &name)
{
    QString shown;
    for (const QChar c : name)
        shown += c.category() == QChar::Other_Control ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0')) : QString(c);
    return shown;
}

}

bool ZeTask_InstallPatch::refuse_malformed_names()
{
    // The names reach debconf-set-selections' lines, where a blank or a line break would make
    // an answer land on another package's question.
    QStringList malformed;
    for (const ZePackageData &package : d->patch->packages(false, false)) {
        if (!Deb822::is_package_name(package.name))
            malformed << tr("package \"%1\"").arg(shown_name(package.name));
        for (const ZeConfigTemplateData &question : package.config) {
            if (!Deb822::is_question_name(question.config))
                malformed << tr("debconf question \"%1\" of %2").arg(shown_name(question.config), shown_name(package.name));
        }
    }
    if (malformed.isEmpty())
        return false;
    malformed.removeDuplicates();
    refuse_installation(tr("The patch names packages or debconf questions in a way Debian does not allow: %1.")
                            .arg(malformed.join(QStringLiteral(", "))),
                        tr("Nothing was changed. The patch is damaged or was built wrongly; ask its publisher for a corrected "
                           "patch."));
    return true;
}

bool ZeTask_InstallPatch::read_unfinished_packages(QStringList &unfinished, QString &error)
{
    unfinished.clear();
    // Nothing has changed yet: this reading is also the one of the packages before.
    d->packages_before_read = d->packages_before.read(&error);
    if (!d->packages_before_read) {
        error = tr("dpkg's database could not be read: %1").arg(error);
        return false;
    }
    const ZeDpkgStates &states = d->packages_before;
    for (auto it = states.states().cbegin(); it != states.states().cend(); ++it) {
        if (it->presence() != Deb822::Presence::Unfinished)
            continue;
        if (it->error_flag == QLatin1String("reinstreq"))
            unfinished << QStringLiteral("%1 (%2)").arg(it->shown, tr("needs to be reinstalled"));
        else
            unfinished << QStringLiteral("%1 (%2)").arg(it->shown, ZeDpkgStates::status_text(it->status));
    }
    return true;
}

bool ZeTask_InstallPatch::refuse_over_unfinished_packages()
{
    QStringList unfinished;
    QString reason;
    const bool read = read_unfinished_packages(unfinished, reason);
    if (finish_if_interrupted())
        return true;
    if (read && unfinished.isEmpty())
        return false;
    if (read)
        reason = tr("dpkg's work on these packages was left unfinished: %1. %2")
                     .arg(unfinished.join(QStringLiteral(", ")), unfinished_packages_way_out());
    refuse_installation(reason, tr("Nothing was changed. Bring dpkg's work to an end as said, then install the patch again."));
    return true;
}

QString ZeTask_InstallPatch::unfinished_packages_way_out() const
{
    ZeHistory *history = ZeHistory::instance();
    history->update();
    for (const ZeInstallJournal::Entry &entry : ZeInstallJournal().restorable(history->installed_patches())) {
        if (entry.refused)
            continue;
        const QMap<QString, QString> &values = entry.record.values;
        return tr("An installation of %1, started %2, was interrupted and left them so; roll it back first, with \"Rollback "
                  "this update\" in the window's overview or from the console: %3")
            .arg(values.value(QStringLiteral("name")), values.value(QStringLiteral("installdatetime")),
                 ZeDefine::instance()->restore_command(values.value(QStringLiteral("uuid"))));
    }
    return tr("Let dpkg finish its work first: dpkg --configure -a");
}

}
