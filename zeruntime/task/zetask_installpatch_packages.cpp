#include "zetask_installpatch_p.h"

#include "task/zetask_deb822dependencyfittingv2.h"
#include "task/zetaskprocess.h"
#include "task/zetaskrunners.h"
#include "zedefine.h"
#include "zepatch.h"
#include "zetaskreport.h"
#include "zeutility.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace zemo {

namespace {

// A report cell: text from the patch or the system shown, never read as markup; the escaping
// also keeps the alternatives' " | " inside its column.
QString cell(const QString &text)
{
    return ZeTaskReport::escape_text(text);
}

bool by_name_and_version(const ZePackageData &left, const ZePackageData &right)
{
    if (left.name != right.name)
        return left.name < right.name;
    return left.version < right.version;
}

QList<ZePackageData> sorted_packages(const QList<ZePackageData> &packages)
{
    QList<ZePackageData> sorted = packages;
    std::sort(sorted.begin(), sorted.end(), by_name_and_version);
    return sorted;
}

// One row per package and text, in package order, so that the report reads alike every run.
QList<QStringList> text_rows(const ZePackageReasons &texts, const QString &prefix)
{
    QList<QStringList> rows;
    for (const ZePackageData &package : sorted_packages(texts.keys())) {
        QStringList lines = texts.value(package).values();
        lines.sort();
        for (const QString &line : qAsConst(lines))
            rows << QStringList{ cell(package.name), cell(package.source), cell(package.version), cell(prefix + line) };
    }
    return rows;
}

}

bool ZeTask_InstallPatch::probe_system_package_environment(QString &error, QString &suggestion)
{
    QSharedPointer<ZeTask_Deb822DependencyFittingV2> fitting(
        new ZeTask_Deb822DependencyFittingV2(d->patch, ZeTask_Deb822DependencyFittingV2::check_mode));
    const int code = run_child_task(fitting.data(), true);
    if (finish_if_interrupted())
        return false;
    if (code == 0)
        return true;

    const QStringList header{ tr("Package"), tr("Source"), tr("Version"), tr("Error") };
    report_append(tr("Pre-check of system package environment"), ZeMetaType::MIT_Paragraph,
                  ZeTaskReport::markdown_table(QList<QStringList>{ header } + text_rows(fitting->environment_faults(), QString())));
    if (d->patch->block_installation_on_unhealthy_environment()) {
        error = fitting->message();
        suggestion = fitting->suggestion();
        return false;
    }
    log(ZeMetaType::Warning, fitting->message());
    return true;
}

bool ZeTask_InstallPatch::fit_dependency_compatibility(QString &error, QString &suggestion)
{
    if (d->patch->package_count(false, false) == 0) {
        log(ZeMetaType::Info, tr("No available installation packages found, skip."));
        return true;
    }
    QSharedPointer<ZeTask_Deb822DependencyFittingV2> fitting(
        new ZeTask_Deb822DependencyFittingV2(d->patch, ZeTask_Deb822DependencyFittingV2::fitting_mode));
    fitting->set_package_groups(d->package_groups);
    const int code = run_child_task(fitting.data(), true);
    if (finish_if_interrupted())
        return false;
    if (code != 0) {
        const QStringList header{ tr("Package"), tr("Source"), tr("Version"), tr("Error") };
        report_append(tr("Post-installation system software package environment failure"), ZeMetaType::MIT_Paragraph,
                      ZeTaskReport::markdown_table(QList<QStringList>{ header } + text_rows(fitting->fitting_faults(), QString())));
        if (!d->patch->install_as_many_packages_as_possible()) {
            error = fitting->message();
            suggestion = fitting->suggestion();
            return false;
        }
        log(ZeMetaType::Warning, fitting->message());
    }

    d->install_queue = fitting->install_queue();
    d->skip_reasons = fitting->skip_reasons();

    QList<QStringList> rows{ { tr("Package"), tr("Source"), tr("Version"), tr("Strategy") } };
    for (const ZeInstallQueueEntry &entry : qAsConst(d->install_queue)) {
        for (const ZePackageData &package : sorted_packages(entry.second.values()))
            rows << QStringList{ cell(package.name), cell(package.source), cell(package.version), cell(tr("Install")) };
    }
    rows << text_rows(d->skip_reasons, tr("Skip: "));
    report_append(tr("Package List"), ZeMetaType::MIT_Paragraph, ZeTaskReport::markdown_table(rows));
    return true;
}

bool ZeTask_InstallPatch::execute_package_installation_process(QString &error, QString &suggestion)
{
    if (d->install_queue.isEmpty()) {
        log(ZeMetaType::Info, tr("No available installation packages found, skip."));
        return true;
    }
    log(ZeMetaType::Info, tr("Preparing Installation Program..."));

    const ZeDefine *define = ZeDefine::instance();
    const QString base = cache_directory() + QLatin1Char('/');
    const QString batch = base + define->batch_install_name();
    const QString cache_error = tr("The cache path cannot be written: ") + base;
    const QString retry = tr("Please try running the installation again. If the issue persists, you may need to check the "
                             "installation log for more details or contact support for assistance.");
    if (!QDir().mkdir(batch) || !QFileInfo(batch).isDir()) {
        error = cache_error;
        suggestion = retry;
        return false;
    }

    // dpkg gets the files of the entry as a list after "--": nothing of the patch reaches a
    // shell, and only this entry's files are named.
    const QStringList options{ QStringLiteral("--install"),
                               QStringLiteral("--auto-deconfigure"),
                               QStringLiteral("--no-debsig"),
                               QStringLiteral("--force-configure-any"),
                               QStringLiteral("--force-hold"),
                               QStringLiteral("--force-bad-verify"),
                               QStringLiteral("--force-confdef"),
                               QStringLiteral("--force-confold"),
                               QStringLiteral("--force-confmiss"),
                               QStringLiteral("--force-confask"),
                               QStringLiteral("--force-depends"),
                               QStringLiteral("--force-depends-version"),
                               QStringLiteral("--") };
    ZeTaskProcess process(this);
    process.set_working_directory(base);
    // dpkg and the maintainer scripts write progress and notes on standard error too: one
    // stream at Info keeps their order, and a failure still shows dpkg's own error lines.
    process.set_merged_channels(true);
    const QProcessEnvironment environment = ZeTaskProcess::package_environment(debconf_socket_path());

    const int total = d->install_queue.size();
    double percent = 0;
    for (const ZeInstallQueueEntry &entry : qAsConst(d->install_queue)) {
        if (finish_if_interrupted())
            return false;
        log(ZeMetaType::Info, QStringLiteral("[%1%] %2").arg(QString::number(percent, 'f', 2), entry.first));
        percent += 100.0 / total;
        if (entry.second.isEmpty())
            continue;

        const bool cleared = force_clear_directory_interruptible(batch, this);
        if (finish_if_interrupted())
            return false;
        const QFileInfoList leftovers = QDir(batch).entryInfoList({ QStringLiteral("*.deb") }, QDir::Files | QDir::Hidden);
        for (const QFileInfo &leftover : leftovers) {
            if (finish_if_interrupted())
                return false;
            QFile::remove(leftover.absoluteFilePath());
        }
        // The previous entry's packages must never reach this entry's dpkg run.
        if (!cleared || !QDir(batch).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty()) {
            error = cache_error;
            suggestion = retry;
            return false;
        }

        QStringList files;
        for (const ZePackageData &package : entry.second) {
            const QString target = batch + QLatin1Char('/') + package.filename;
            if (!is_bare_file_name(package.filename) || !QFile::copy(base + package.filename, target)) {
                error = cache_error;
                suggestion = retry;
                return false;
            }
            files << target;
        }
        files.sort();

        if (!wait_for_dpkg_unlock(this)) {
            error = tr("An error occurred in the dpkg program.");
            suggestion = tr("dpkg frontend lock is locked by another process.");
            return false;
        }
        const int status = process.run(define->dpkg_program(), options + files, environment);
        if (finish_if_interrupted())
            return false;
        if (status != 0) {
            error = tr("An error occurred in the dpkg program.");
            suggestion = retry;
            return false;
        }
    }
    return true;
}

bool ZeTask_InstallPatch::check_installation_result(QString &error, QString &suggestion)
{
    const QString script = d->patch->script_verification_controller().trimmed();
    if (!script.isEmpty()) {
        log(ZeMetaType::Info, tr("Prepare to execute verification controller scripts..."));
        const QString path = cache_directory() + QLatin1Char('/') + ZeDefine::instance()->verification_controller_script();
        int status = 0;
        if (!run_controller_script(script, path, status, error, suggestion))
            return false;
        if (status != 0) {
            error = tr("The verification controller script returns an error.");
            suggestion = tr("There was an issue with the verification controller script. Please try running the installer again "
                            "or contact support if the problem persists.");
            return false;
        }
    }

    if (!acquire_system_anchor(d->snapshot_after, error, suggestion))
        return false;

    QList<ZePackageData> failed;
    for (const ZeInstallQueueEntry &entry : qAsConst(d->install_queue)) {
        for (const ZePackageData &package : entry.second) {
            if (finish_if_interrupted())
                return false;
            log(ZeMetaType::Info, tr("Verifying package %1(%2)").arg(package.name, package.version));
            const QList<ZePackageData> &installed = d->snapshot_after.package_list;
            const auto match = std::find_if(installed.cbegin(), installed.cend(), [&](const ZePackageData &candidate) {
                return match_package_or_cancel(package, candidate);
            });
            if (is_interruption_requested())
                return false;
            if (match == installed.cend() || !match->valid) {
                log(ZeMetaType::Warning, tr("Package %1(%2) failed to pass validation").arg(package.name, package.version));
                failed << package;
            }
        }
    }
    if (failed.isEmpty())
        return true;

    QStringList lines{ tr("Installation of failed packages:") };
    for (const ZePackageData &package : qAsConst(failed))
        lines << QStringLiteral(" - %1(%2)").arg(package.name, package.version);
    error = lines.join(QLatin1Char('\n'));
    suggestion = tr("Please try installing the failed packages again or check the installation log for more details. If the "
                    "issue persists, contact support for assistance.");
    return false;
}

}
