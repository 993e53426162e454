#include "zetask_installpatch_p.h"

#include "deb822/deb822.h"
#include "deb822/deb822config.h"
#include "deb822/deb822multiarch.h"
#include "deb822/zedpkgstates.h"
#include "files/zetaskrunners.h"
#include "model/zepatch.h"
#include "task/fitting/zetask_deb822dependencyfittingv2.h"
#include "task/zecontrollerscript.h"
#include "zedefine.h"
#include "zeinstallplan.h"
#include "zetaskprocess.h"
#include "zetaskreport.h"
#include "zeutility.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>

#include <cerrno>
#include <unistd.h>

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

// The first package of the texts, in package order, with its first text: "name (version): text".
QString first_fault(const ZePackageReasons &texts)
{
    const QList<ZePackageData> packages = sorted_packages(texts.keys());
    if (packages.isEmpty())
        return QString();
    QStringList lines = texts.value(packages.first()).values();
    lines.sort();
    return QStringLiteral("%1 (%2): %3").arg(packages.first().name, packages.first().version, lines.value(0));
}

// The packages whose maintainer script dpkg reports as failed, read from its English output
// (" installed NAME package post-installation script subprocess returned error exit status 1").
QSet<QString> packages_with_failed_scripts(const QByteArray &dpkg_output)
{
    static const QRegularExpression failed(QStringLiteral("^\\s*(?:installed|new) (\\S+) package \\S+ script subprocess returned "
                                                          "error exit status"),
                                           QRegularExpression::MultilineOption);
    QSet<QString> packages;
    QRegularExpressionMatchIterator matches = failed.globalMatch(QString::fromUtf8(dpkg_output));
    while (matches.hasNext())
        packages.insert(matches.next().captured(1).section(QLatin1Char(':'), 0, 0));
    return packages;
}

// A line of debconf-set-selections: owner, question, type and answer. Empty for what that
// format cannot carry (a type debconf does not store, an answer over several lines or ending in
// a backslash, which the reader joins with the next line); such a question is still answered
// by the front end whenever debconf shows it. The names were checked before the run began.
QString selection_line(const QString &owner, const QString &question, const QString &type, const QString &answer)
{
    if (type.isEmpty() || answer.contains(QLatin1Char('\n')) || answer.contains(QLatin1Char('\r'))
        || answer.endsWith(QLatin1Char('\\')))
        return QString();
    return QStringList{ owner, question, type, answer }.join(QLatin1Char(' '));
}

// Whether the unpacked package named "name" or "name:arch" declares an interest in a trigger,
// read from the control file dpkg keeps for it (named with the architecture for Multi-Arch:
// same packages only).
bool watches_triggers(const QString &info_directory, const QString &operand)
{
    static const QRegularExpression interest(QStringLiteral("^\\s*interest(-await|-noawait)?\\s"),
                                             QRegularExpression::MultilineOption);
    for (const QString &name : { operand, operand.section(QLatin1Char(':'), 0, 0) }) {
        QFile file(info_directory + QLatin1Char('/') + name + QStringLiteral(".triggers"));
        if (file.open(QIODevice::ReadOnly))
            return interest.match(QString::fromUtf8(file.readAll())).hasMatch();
    }
    return false;
}

// The checked package file under a second name in the batch directory, both inside the
// cache only root enters: nothing is copied, and clearing the batch directory leaves the
// cache's file. A copy where the file system has no such names.
bool place_in_batch(const QString &source, const QString &target)
{
    return ::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0
        || (errno != EEXIST && QFile::copy(source, target));
}

// The step's packages in the order dpkg is to configure them, the watchers of triggers as late
// as their dependants allow.
QStringList configure_operands(const ZeInstallStep &step)
{
    const QString info_directory = QFileInfo(ZeDefine::instance()->dpkg_status_path()).path() + QStringLiteral("/info");
    const auto watches = [&info_directory](const ZePackageData &package) {
        return watches_triggers(info_directory, Deb822MultiArch::instance_name(package));
    };
    QStringList names;
    for (const auto &item : ZeInstallPlan::configure_order(step, watches).items)
        names << Deb822MultiArch::instance_name(item.second);
    names.removeDuplicates();
    return names;
}

// The instances dpkg's work got as far as the state, with the version as dpkg recorded it.
QList<ZePackageData> packages_in_state(const ZeDpkgStates &states, Deb822::State state)
{
    QList<ZePackageData> packages;
    for (auto it = states.states().cbegin(); it != states.states().cend(); ++it) {
        if (!Deb822::has_reached(it->status, state))
            continue;
        ZePackageData package;
        package.name = it.key().section(QLatin1Char(':'), 0, 0);
        package.arch = ZeDefine::instance()->arch_type_from_string(it->architecture);
        package.version = it->version;
        packages << package;
    }
    return packages;
}

// The "[P%] label" line of each queue entry, P its share of the queue before it. It is logged
// when dpkg starts to unpack the entry's first package, so that it stands right before that
// package's lines; dpkg's messages are read in the English the package runs are given.
class EntryProgress
{
public:
    EntryProgress(ZeTask *task, const ZeInstallQueue &queue)
        : m_task(task)
    {
        for (int index = 0; index < queue.size(); ++index) {
            m_labels << queue.at(index).first;
            for (const ZePackageData &package : queue.at(index).second) {
                m_entry_of_file.insert(package.filename, index);
                m_entry_of_name.insert(package.name, index);
            }
        }
    }

    // "Selecting previously unselected package NAME." or "Preparing to unpack PATH ...", the
    // path shortened to ".../FILE" when long.
    void on_dpkg_line(const QString &line)
    {
        static const QRegularExpression selecting(QStringLiteral("^Selecting previously unselected package ([^\\s:]+)(:\\S+)?\\.$"));
        static const QRegularExpression preparing(QStringLiteral("^Preparing to unpack (.*/)?([^/]+) \\.\\.\\.$"));
        QRegularExpressionMatch match = selecting.match(line);
        if (match.hasMatch()) {
            log_up_to(m_entry_of_name.value(match.captured(1), -1));
            return;
        }
        match = preparing.match(line);
        if (match.hasMatch())
            log_up_to(m_entry_of_file.value(match.captured(2), -1));
    }

    // The run's first entry has its line before dpkg says anything, and every entry of the run
    // has its line once the run is over, whatever dpkg printed.
    void begin(const ZeInstallStep &step)
    {
        log_up_to(m_entry_of_file.value(step.items.value(0).second.filename, -1));
    }
    void reach(const ZeInstallStep &step)
    {
        for (const auto &item : step.items)
            log_up_to(m_entry_of_file.value(item.second.filename, -1));
    }
    // Entries without packages are logged all the same.
    void finish() { log_up_to(m_labels.size() - 1); }

private:
    void log_up_to(int index)
    {
        for (; m_logged <= index; ++m_logged) {
            const double percent = 100.0 * m_logged / m_labels.size();
            m_task->log(ZeMetaType::Info, QStringLiteral("[%1%] %2").arg(QString::number(percent, 'f', 2), m_labels.at(m_logged)));
        }
    }

    ZeTask *m_task;
    QStringList m_labels;
    QHash<QString, int> m_entry_of_file;
    QHash<QString, int> m_entry_of_name;
    int m_logged = 0;
};

}


bool ZeTask_InstallPatch::probe_system_package_environment(QString &error, QString &suggestion)
{
    QSharedPointer<ZeTask_Deb822DependencyFittingV2> fitting(
        new ZeTask_Deb822DependencyFittingV2(d->patch, ZeTask_Deb822DependencyFittingV2::check_mode));
    const int code = run_fitting(*fitting);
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
        const QString fault = first_fault(fitting->environment_faults());
        if (!fault.isEmpty())
            note_failure_cause(tr("A package of the system is not in order: %1").arg(fault));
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
    if (d->package_controls_read)
        fitting->set_package_controls(d->package_controls);
    const int code = run_fitting(*fitting);
    if (finish_if_interrupted())
        return false;
    if (code != 0) {
        const QStringList header{ tr("Package"), tr("Source"), tr("Version"), tr("Error") };
        report_append(tr("Post-installation system software package environment failure"), ZeMetaType::MIT_Paragraph,
                      ZeTaskReport::markdown_table(QList<QStringList>{ header } + text_rows(fitting->fitting_faults(), QString())));
        if (!d->patch->install_as_many_packages_as_possible()) {
            error = fitting->message();
            suggestion = fitting->suggestion();
            const QString fault = first_fault(fitting->fitting_faults());
            if (!fault.isEmpty())
                note_failure_cause(tr("A package of the patch cannot be installed: %1").arg(fault));
            return false;
        }
        log(ZeMetaType::Warning, fitting->message());
    }

    d->install_queue = fitting->install_queue();
    d->install_steps = fitting->install_steps();
    d->removed_packages = fitting->removed_packages();
    d->skip_reasons = fitting->skip_reasons();

    QList<QStringList> rows{ { tr("Package"), tr("Source"), tr("Version"), tr("Strategy") } };
    for (const ZeInstallQueueEntry &entry : qAsConst(d->install_queue)) {
        for (const ZePackageData &package : sorted_packages(entry.second.values()))
            rows << QStringList{ cell(package.name), cell(package.source), cell(package.version), cell(tr("Install")) };
    }
    for (const ZePackageData &package : sorted_packages(d->removed_packages)) {
        rows << QStringList{ cell(package.name), cell(package.source), cell(package.version),
                             cell(tr("Remove: a package of the patch replaces it")) };
    }
    rows << text_rows(d->skip_reasons, tr("Skip: "));
    report_append(tr("Package List"), ZeMetaType::MIT_Paragraph, ZeTaskReport::markdown_table(rows));
    return true;
}

int ZeTask_InstallPatch::run_fitting(ZeTask_Deb822DependencyFittingV2 &fitting)
{
    // The fitting judges the packages the flows share, read here when there is no reading yet
    // or dpkg's status changed since. Where dpkg's database cannot be read, the fitting is left
    // to take its snapshot itself, as it does on its own.
    if (!shared_anchor_is_current()) {
        ZeAnchorData anchor;
        QString error;
        QString suggestion;
        if (!shared_system_anchor(anchor, error, suggestion)) {
            if (finish_if_interrupted())
                return terminated_code;
            log(ZeMetaType::Error, error);
        }
    }
    const bool current = shared_anchor_is_current();
    if (current)
        fitting.set_system_anchor(d->shared_anchor);
    const QByteArray status = current ? d->shared_anchor_status : package_status_identity();
    const int code = run_child_task(&fitting, true);
    if (!is_interruption_requested() && fitting.system_anchor(d->shared_anchor))
        d->shared_anchor_status = status;
    return code;
}

bool ZeTask_InstallPatch::execute_package_installation_process(QString &error, QString &suggestion)
{
    if (d->install_queue.isEmpty()) {
        log(ZeMetaType::Info, tr("No available installation packages found, skip."));
        return true;
    }
    log(ZeMetaType::Info, tr("Preparing Installation Program..."));

    const QString base = cache_directory() + QLatin1Char('/');
    const QString batch = base + ZeDefine::instance()->batch_install_name();
    if (!QDir().mkdir(batch) || !QFileInfo(batch).isDir()) {
        cache_failure_texts(error, suggestion);
        return false;
    }
    note_system_change();
    if (!preseed_debconf_answers(base, error, suggestion))
        return false;
    const auto unseen = qScopeGuard([this, &base] { leave_auto_answers_unseen(base); });

    ZeTaskProcess process(this);
    process.set_working_directory(base);
    // dpkg and the maintainer scripts write progress and notes on standard error too: one
    // stream at Info keeps their order, and a failure still shows dpkg's own error lines.
    process.set_merged_channels(true);
    EntryProgress progress(this, d->install_queue);
    // The triggers the runs activate wait for the end, where they run once, as apt runs them;
    // dpkg itself runs those that a dependency awaits before it goes on. The last configure run
    // is that end: it runs them itself, which spares a run of dpkg.
    const bool last_configures = !d->install_steps.isEmpty() && d->install_steps.last().kind == ZeInstallStep::Configure;
    for (int index = 0; index < d->install_steps.size(); ++index) {
        const ZeInstallStep &step = d->install_steps.at(index);
        if (step.kind == ZeInstallStep::Configure) {
            const DpkgStep kind = index + 1 == d->install_steps.size() ? DpkgStep::ConfigureAtTheEnd : DpkgStep::Configure;
            if (!run_dpkg_step(process, kind, step, configure_operands(step), error, suggestion)) {
                finish_pending_triggers(process);
                return false;
            }
            continue;
        }
        QStringList files;
        if (!fill_batch_directory(batch, step, files, error, suggestion))
            return false;
        progress.begin(step);
        process.set_line_handler([&progress](const QString &line) { progress.on_dpkg_line(line); });
        const bool unpacked = run_dpkg_step(process, DpkgStep::Unpack, step, files, error, suggestion);
        process.set_line_handler(nullptr);
        progress.reach(step);
        if (!unpacked) {
            finish_pending_triggers(process);
            return false;
        }
    }
    progress.finish();
    if (last_configures || run_dpkg_step(process, DpkgStep::Triggers, ZeInstallStep(), QStringList(), error, suggestion))
        return true;
    finish_pending_triggers(process);
    return false;
}

void ZeTask_InstallPatch::cache_failure_texts(QString &error, QString &suggestion) const
{
    error = tr("The cache path cannot be written: ") + cache_directory() + QLatin1Char('/');
    suggestion = retry_suggestion();
}

QString ZeTask_InstallPatch::retry_suggestion()
{
    return tr("Please try running the installation again. If the issue persists, you may need to check the installation log "
              "for more details or contact support for assistance.");
}

bool ZeTask_InstallPatch::preseed_debconf_answers(const QString &base, QString &error, QString &suggestion)
{
    const ZeDefine *define = ZeDefine::instance();
    const QHash<QString, QString> answers = ZeControllerScript::preset_answers(d->patch.data());
    QStringList questions;
    QHash<QString, QString> line_of;
    for (const ZeInstallQueueEntry &entry : qAsConst(d->install_queue)) {
        for (const ZePackageData &package : sorted_packages(entry.second.values())) {
            for (const ZeConfigTemplateData &question : package.config) {
                const QString line = selection_line(package.name, question.config, define->template_type_name(question.type),
                                                    answers.value(question.config));
                if (line.isEmpty() || line_of.contains(question.config))
                    continue;
                questions << question.config;
                line_of.insert(question.config, line);
            }
        }
    }
    if (questions.isEmpty())
        return true;

    // An answer debconf already holds was given by the administrator or by an earlier
    // installation, and debconf's database does not tell which: both are marked seen. The
    // patch answers only what is still open, as apt's front end would, and says which
    // questions keep an answer it would have given otherwise.
    QSet<QString> answered;
    if (!read_answered_questions(base, questions, answered)) {
        error = tr("The debconf database could not be read.");
        suggestion = retry_suggestion();
        return false;
    }
    QStringList lines;
    for (const QString &question : qAsConst(questions)) {
        if (answered.contains(question))
            log(ZeMetaType::Warning, tr("Keeping the answer debconf already holds for %1.").arg(question));
        else
            lines << line_of.value(question);
    }
    if (lines.isEmpty())
        return true;

    // The file may hold passwords: it lives in the root-only cache, and only until stored.
    const QString path = base + define->debconf_selections_name();
    if (!write_file_atomically(path, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(),
                               QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        cache_failure_texts(error, suggestion);
        return false;
    }
    log(ZeMetaType::Info, tr("Storing the debconf answers of the packages..."));
    ZeTaskProcess process(this);
    const int status = process.run(define->debconf_set_selections_program(), QStringList{ QStringLiteral("--"), path },
                                   ZeTaskProcess::english_environment());
    QFile::remove(path);
    if (finish_if_interrupted())
        return false;
    if (status != 0) {
        error = tr("The debconf answers of the patch could not be stored.");
        suggestion = retry_suggestion();
        return false;
    }
    return true;
}

bool ZeTask_InstallPatch::read_answered_questions(const QString &base, const QStringList &questions, QSet<QString> &answered)
{
    QStringList commands;
    for (const QString &question : questions)
        commands << QStringLiteral("FGET %1 seen").arg(question);
    // "0 true" for a question seen, "0 false" or "10 ... doesn't exist" for one still open.
    QStringList replies;
    if (!run_debconf_commands(base, commands, replies))
        return false;
    for (int i = 0; i < replies.size(); ++i) {
        const QString &reply = replies.at(i);
        if (reply == QLatin1String("0 true"))
            answered.insert(questions.at(i));
        else if (reply != QLatin1String("0 false") && !reply.startsWith(QLatin1String("10 ")))
            return false;
    }
    return true;
}

bool ZeTask_InstallPatch::run_debconf_commands(const QString &base, const QStringList &commands, QStringList &replies)
{
    const ZeDefine *define = ZeDefine::instance();
    const QString path = base + define->debconf_queries_name();
    if (!write_file_atomically(path, (commands.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(),
                               QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    ZeTaskProcess process(this);
    process.set_log_output(false);
    process.set_standard_input_file(path);
    // debconf-communicate exits with the code of its last command: each reply is read instead.
    const int status = process.run(define->debconf_communicate_program(), QStringList(), ZeTaskProcess::english_environment());
    QFile::remove(path);
    if (status == ZeTaskProcess::not_started || status == ZeTaskProcess::crashed)
        return false;
    replies = QString::fromUtf8(process.standard_output()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return replies.size() == commands.size();
}

void ZeTask_InstallPatch::leave_auto_answers_unseen(const QString &base)
{
    QStringList commands;
    for (const QString &question : d->debconf->unpreset_auto_answers())
        commands << QStringLiteral("FSET %1 seen false").arg(question);
    QStringList replies;
    if (!commands.isEmpty() && !run_debconf_commands(base, commands, replies))
        log(ZeMetaType::Warning, tr("debconf could not be told that nobody saw the questions answered for the packages."));
}

bool ZeTask_InstallPatch::fill_batch_directory(const QString &batch, const ZeInstallStep &step, QStringList &files,
                                               QString &error, QString &suggestion)
{
    const bool cleared = force_clear_directory_interruptible(batch, this);
    if (finish_if_interrupted())
        return false;
    // The previous run's packages must never reach this run.
    if (!cleared || !QDir(batch).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty()) {
        cache_failure_texts(error, suggestion);
        return false;
    }
    const QString base = cache_directory() + QLatin1Char('/');
    for (const auto &item : step.items) {
        if (finish_if_interrupted())
            return false;
        const QString &name = item.second.filename;
        const QString target = batch + QLatin1Char('/') + name;
        if (!is_bare_file_name(name) || !place_in_batch(base + name, target)) {
            cache_failure_texts(error, suggestion);
            return false;
        }
        files << target;
    }
    return true;
}

bool ZeTask_InstallPatch::run_dpkg_step(ZeTaskProcess &process, DpkgStep step, const ZeInstallStep &packages,
                                        const QStringList &operands, QString &error, QString &suggestion)
{
    // dpkg gets the packages as a list after "--": nothing of the patch reaches a shell, and
    // only this run's packages are named. Unpacking and configuring defer the triggers they
    // activate to the end. The plan configures every pre-dependency before its dependent is
    // unpacked and every dependency before or with its dependent: these runs force no
    // dependency, so that a run dpkg finds otherwise fails instead of running a maintainer
    // script without what it needs, and configure only what they name (dpkg would otherwise
    // also configure an unpacked alternative the plan holds back for later).
    static const QHash<int, QStringList> actions{ { int(DpkgStep::Unpack), { QStringLiteral("--unpack") } },
                                                  { int(DpkgStep::Configure), { QStringLiteral("--configure") } },
                                                  { int(DpkgStep::ConfigureAtTheEnd), { QStringLiteral("--configure") } },
                                                  { int(DpkgStep::Triggers), { QStringLiteral("--triggers-only"), QStringLiteral("--pending") } } };
    QStringList arguments = actions.value(int(step));
    arguments << QStringLiteral("--auto-deconfigure")
              << QStringLiteral("--no-debsig")
              << QStringLiteral("--force-hold")
              << QStringLiteral("--force-bad-verify")
              << QStringLiteral("--force-confdef")
              << QStringLiteral("--force-confold")
              << QStringLiteral("--force-confmiss")
              << QStringLiteral("--force-confask");
    if (step == DpkgStep::Triggers)
        arguments << QStringLiteral("--force-configure-any") << QStringLiteral("--force-depends") << QStringLiteral("--force-depends-version");
    else if (step == DpkgStep::ConfigureAtTheEnd)
        arguments << QStringLiteral("--") << operands;
    else
        arguments << QStringLiteral("--no-triggers") << QStringLiteral("--") << operands;

    if (!wait_for_package_locks(error, suggestion))
        return false;
    const int status = process.run(ZeDefine::instance()->dpkg_program(), arguments,
                                   ZeTaskProcess::dpkg_environment(debconf_socket_path()));
    if (finish_if_interrupted())
        return false;
    if (step == DpkgStep::Unpack) {
        deselect_removed_packages(d->snapshot.package_list);
        if (finish_if_interrupted())
            return false;
    }
    if (status == 0)
        return true;
    if (step != DpkgStep::Triggers)
        report_failed_packages(step, packages, process.standard_output() + process.standard_error());
    dpkg_failure_texts(process, error, suggestion);
    return false;
}

void ZeTask_InstallPatch::deselect_removed_packages(const QList<ZePackageData> &before)
{
    // dpkg removes an installed package that one it unpacks conflicts with and replaces, and
    // leaves it selected for installation with its configuration files: a later dselect-upgrade
    // would bring it back. apt removes such a package itself, which deselects it; so does dpkg's
    // removal of what is left of it.
    const ZeDefine *define = ZeDefine::instance();
    ZeDpkgStates states;
    QString error;
    if (!states.read(&error)) {
        log(ZeMetaType::Warning, tr("dpkg's states after the unpacking could not be read: %1").arg(error));
        return;
    }
    QStringList removed;
    for (auto it = states.states().cbegin(); it != states.states().cend(); ++it) {
        if (it->selection != QLatin1String("install") || it->error_flag != QLatin1String("ok")
            || it->status != QLatin1String("config-files"))
            continue;
        const QString name = it.key().section(QLatin1Char(':'), 0, 0);
        const ZeMetaType::ArchType arch = define->arch_type_from_string(it->architecture);
        if (std::any_of(before.cbegin(), before.cend(), [&](const ZePackageData &package) {
                return package.valid && package.name == name && package.arch == arch;
            }))
            removed << it->shown;
    }
    if (removed.isEmpty() || !wait_for_dpkg_unlock(this))
        return;
    ZeTaskProcess dpkg(this);
    dpkg.set_merged_channels(true);
    const int removal = dpkg.run(define->dpkg_program(), QStringList{ QStringLiteral("--remove"), QStringLiteral("--") } + removed,
                                 ZeTaskProcess::dpkg_environment(debconf_socket_path()));
    if (finish_if_interrupted())
        return;
    if (removal == 0)
        log(ZeMetaType::Info, tr("Deselected the packages dpkg removed for the ones that replace them, as apt leaves them: %1")
                                  .arg(removed.join(QStringLiteral(", "))));
    else
        log(ZeMetaType::Warning, tr("The packages dpkg removed for the ones that replace them could not be deselected: %1")
                                     .arg(removed.join(QStringLiteral(", "))));
}

void ZeTask_InstallPatch::dpkg_failure_texts(const ZeTaskProcess &process, QString &error, QString &suggestion) const
{
    QString full;
    error = dpkg_failure_text(process.standard_output() + process.standard_error(), &full);
    suggestion = full.isEmpty() ? retry_suggestion() : tr("Free some space in %1, then run the installation again.").arg(full);
}

void ZeTask_InstallPatch::finish_pending_triggers(ZeTaskProcess &process)
{
    if (is_interruption_requested())
        return;
    // The packages configured so far may have activated triggers of installed packages: they
    // run now, as they would have at the end, so that neither the undo nor the next
    // installation finds them pending. What dpkg leaves unfinished after the undo is named at
    // the ending, with the way out.
    log(ZeMetaType::Info, tr("Processing the triggers the configured packages activated..."));
    QString error;
    QString suggestion;
    if (!run_dpkg_step(process, DpkgStep::Triggers, ZeInstallStep(), QStringList(), error, suggestion))
        log(ZeMetaType::Warning, tr("dpkg could not process the pending triggers."));
}

void ZeTask_InstallPatch::report_failed_packages(DpkgStep step, const ZeInstallStep &packages, const QByteArray &dpkg_output)
{
    const QSet<QString> failed_scripts = packages_with_failed_scripts(dpkg_output);
    QStringList script_causes;
    QStringList other_causes;
    // Without dpkg's states nothing can be said about any package.
    ZeDpkgStates states;
    if (!states.read(nullptr))
        return;
    const QList<ZePackageData> reached =
        packages_in_state(states, step == DpkgStep::Unpack ? Deb822::State::Unpacked : Deb822::State::TriggersAwaited);

    QList<QStringList> rows;
    for (const auto &item : packages.items) {
        const ZePackageData &package = item.second;
        if (std::any_of(reached.cbegin(), reached.cend(),
                        [&](const ZePackageData &instance) { return match_package_or_cancel(package, instance); }))
            continue;
        const QString text = step == DpkgStep::Unpack ? tr("Package %1(%2) of %3 failed to unpack.")
                                                      : tr("Package %1(%2) of %3 failed to configure.");
        log(ZeMetaType::Error, text.arg(package.name, package.version, item.first));
        // A package whose own script failed is the cause; the ones that waited for it follow.
        if (failed_scripts.contains(package.name))
            script_causes << tr("The package %1 (%2) could not be installed: its installation script failed.")
                                 .arg(package.name, package.version);
        else
            other_causes << (step == DpkgStep::Unpack ? tr("dpkg could not unpack the package %1 (%2).")
                                                      : tr("dpkg could not configure the package %1 (%2)."))
                                .arg(package.name, package.version);
        rows << QStringList{ cell(package.name), cell(item.first), cell(package.version),
                             cell(step == DpkgStep::Unpack ? tr("Unpacking failed") : tr("Configuration failed")) };
    }
    if (rows.isEmpty())
        return;
    note_failure_cause((script_causes + other_causes).first());
    const QStringList header{ tr("Package"), tr("Source"), tr("Version"), tr("Error") };
    report_append(tr("Failed packages"), ZeMetaType::MIT_Paragraph, ZeTaskReport::markdown_table(QList<QStringList>{ header } + rows));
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
