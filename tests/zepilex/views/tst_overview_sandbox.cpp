#include "controls/messagebox.h"
#include "controls/navbar.h"
#include "controls/raisedbutton.h"
#include "model/zehistory.h"
#include "support/zechildprocesses.h"
#include "support/zecommandlayout.h"
#include "support/zefaketool.h"
#include "support/zegoneinstaller.h"
#include "support/zemodalscript.h"
#include "support/zepatchbuilder.h"
#include "support/zesandboxsystem.h"
#include "task/backup/zetask_osbackup_p.h"
#include "task/zeinstalljournal.h"
#include "views/overview.h"
#include "zedefine.h"
#include "zepilex.h"
#include "zeruntime.h"
#include "zetask.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QStackedWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QtTest>

using zemo::ZeHistoryUnitData;
using zemo::ZeMetaType;

namespace {

const QString viewer_record = QStringLiteral("/tmp/zeoverview-viewer");
const QString reboot_marker = QStringLiteral("/var/tmp/zeoverview-rebooted");
const QString alpha_uuid = QStringLiteral("0a0a0a0a-1111-2222-3333-444444444444");
const QString beta_uuid = QStringLiteral("0b0b0b0b-1111-2222-3333-444444444444");
const QString gamma_uuid = QStringLiteral("0c0c0c0c-1111-2222-3333-444444444444");

using Values = QMap<QString, QString>;

ZeHistoryUnitData unit(ZeMetaType::HistoryAction action, const Values &values)
{
    ZeHistoryUnitData record;
    record.action = action;
    record.values = values;
    record.values.insert("type", "BAT_SecurityFixPatch");
    return record;
}

ZeHistoryUnitData own_install(const QString &name, const QString &uuid, const QString &installed, const Values &more = {})
{
    Values values { { "name", name }, { "version", "1.0" }, { "uuid", uuid }, { "publishdatetime", "2025-11-30 08:00:00.000" },
                    { "installdatetime", installed }, { "whatsnew", name + " fixes things" } };
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        values.insert(it.key(), it.value());
    return unit(ZeMetaType::HAT_InstallByZemo, values);
}

ZeHistoryUnitData legacy_install(const QString &patch, const QString &datetime)
{
    return unit(ZeMetaType::HAT_InstallByZaredaver,
                { { "patch", patch }, { "md5sum", "d41d8cd98f00b204e9800998ecf8427e" }, { "version", "0.9" }, { "datetime", datetime } });
}

void write_history(const QList<ZeHistoryUnitData> &records)
{
    QFile::remove(zemo::ZeDefine::instance()->patchinfo_path());
    for (const ZeHistoryUnitData &record : records)
        QVERIFY(zemo::ZeHistory::instance()->commit(record));
}

QByteArray file_content(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool write_file(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

QListWidget *list_of(Overview &view, const char *name)
{
    return view.findChild<QListWidget *>(name);
}

QStringList texts_of(QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

QString label_text(Overview &view, const char *name)
{
    return view.findChild<QLabel *>(name)->text();
}

RaisedButton *button_of(Overview &view, const QString &text)
{
    for (RaisedButton *button : view.findChildren<RaisedButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// The box a successful rollback ends with has no buttons: it is recorded and closed.
ModalScript::Step closing_success_box(QList<SeenBox> *seen)
{
    return [seen](QWidget *modal) {
        auto *box = qobject_cast<MessageBox *>(modal);
        if (!box || box->message() != QLatin1String("Rollback Successful"))
            return false;
        *seen << seen_box(box);
        box->close();
        return true;
    };
}

void set_invoking_user(const QByteArray &name)
{
    qunsetenv("PKEXEC_UID");
    if (name.isEmpty())
        qunsetenv("SUDO_USER");
    else
        qputenv("SUDO_USER", name);
}

}

// The overview on a real history file, reports and logs in the throwaway root: its two lists
// and the detail pane, opening reports and logs through sudo with a stand-in viewer, and the
// rollback with the real backup task, whose reboot is a stand-in as well.
class TestOverviewSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void emptyHistoryHidesTheDetails();
    void listsFollowTheHistory();
    void detailsFollowTheSelectedPatch();
    void pagesFollowTheNavigationBar();
    void reportOpening_data();
    void reportOpening();
    void logOpening_data();
    void logOpening();
    void missingViewerOffersThePath();
    void viewerTroubleIsToldAsItIs_data();
    void viewerTroubleIsToldAsItIs();
    void rollbackRefusals_data();
    void rollbackRefusals();
    void rollbackRestoresRecordsAndReboots();
    void rebootThatDoesNotComeIsToldAndTheBoxCloses();
    void rebootThatFailsIsToldAtOnceAndEscapeCloses();
    void rollbackOfExtraPathsSaysThePackagesStay();
    void interruptedEntryShowsItsNoteAndOffersNoReport();
    void interruptedEntryDetailSaysHowToRollItBack();
    void lockIsReleasedWhenTheRollbackEnds();
    void failedRollbackKeepsHistoryAndCopiesTheLog();
    void interruptedInstallationIsRolledBackFirst();
    void interruptedInstallationWithAGoneBackupNoLongerBlocks();
    void entryRolledBackFromTheConsoleIsDropped_data();
    void entryRolledBackFromTheConsoleIsDropped();
    void legacyRollbackSaysWhatStayed();

private:
    void write_rollback_fixture();
};

void TestOverviewSandbox::initTestCase()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QFAIL("writes /etc/.patchinfo, /var/log/zemo and /usr/local/bin as root: run it through tests/sandbox.sh");
    // sudo looks programs up in its own secure path, which holds /usr/local/bin.
    QVERIFY(!write_fake_tool("/usr/local/bin", zemo::ZeDefine::instance()->gvfs_open_program(),
                             "echo \"$(id -un) $*\" >> " + viewer_record).isEmpty());
    prepend_to_path("/usr/local/bin");
    QVERIFY(record_reboots(reboot_marker));
    QVERIFY(QDir().mkpath(QFileInfo(zemo::ZeDefine::instance()->nosign_marker_path()).path()));
}

void TestOverviewSandbox::init()
{
    QFile::remove(viewer_record);
    set_invoking_user("nobody");
}

void TestOverviewSandbox::emptyHistoryHidesTheDetails()
{
    QFile::remove(zemo::ZeDefine::instance()->patchinfo_path());
    Overview view;
    QCOMPARE(list_of(view, "Overview__installed_list")->count(), 0);
    QCOMPARE(list_of(view, "Overview__log_list")->count(), 0);
    QVERIFY(view.findChild<QWidget *>("Overview__details")->isHidden());
    QVERIFY(button_of(view, "View report")->isHidden());
    QVERIFY(button_of(view, "Rollback this update")->isHidden());
    QCOMPARE(ZePilex::instance()->windowTitle(), QStringLiteral("System Update Management Tool"));
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("System Update Management Tool"));
}

void TestOverviewSandbox::listsFollowTheHistory()
{
    ZeHistoryUnitData alpha = own_install("Alpha", alpha_uuid, "2026-01-02 03:04:05.678", { { "backupsavepath", "/backup/a" } });
    ZeHistoryUnitData restored = alpha;
    restored.action = ZeMetaType::HAT_RestoreByZemo;
    restored.values.insert("rollbackdatetime", "2026-02-01 00:00:00.000");
    ZeHistoryUnitData legacy_restore = unit(ZeMetaType::HAT_RestoreByZaredaver,
                                            { { "patch", "Older" }, { "datetime_restore", "2025-10-10 10:10:10" } });
    write_history({ alpha, legacy_install("Legacy", "2025-12-01 10:00:00"),
                    own_install("Beta", beta_uuid, "2026-01-15 12:00:00.000"), restored, legacy_restore });

    Overview view;
    // The rolled-back patch is gone from the installed patches; the newest comes first.
    QCOMPARE(texts_of(list_of(view, "Overview__installed_list")), (QStringList { "Beta", "Legacy" }));
    QCOMPARE(texts_of(list_of(view, "Overview__log_list")),
             (QStringList { "2025-10-10 10:10:10.000 [Restore] Older", "2026-02-01 00:00:00.000 [Restore] Alpha",
                            "2026-01-15 12:00:00.000 [Install] Beta", "2025-12-01 10:00:00.000 [Install] Legacy",
                            "2026-01-02 03:04:05.678 [Install] Alpha" }));
    QListWidget *logs = list_of(view, "Overview__log_list");
    QCOMPARE(logs->currentRow(), 0);
    QListWidgetItem *entry = logs->item(1);
    QCOMPARE(entry->toolTip(), entry->text());
    QCOMPARE(entry->statusTip(), entry->text());
    QCOMPARE(entry->data(Qt::UserRole).value<ZeHistoryUnitData>().values.value("rollbackdatetime"),
             QStringLiteral("2026-02-01 00:00:00.000"));
    QVERIFY(!entry->icon().isNull());
}

void TestOverviewSandbox::detailsFollowTheSelectedPatch()
{
    write_history({ legacy_install("Legacy", "2025-12-01 10:00:00"),
                    own_install("Alpha", alpha_uuid, "2026-01-02 03:04:05.678", { { "backupsavepath", "/backup/a" } }),
                    own_install("Beta", beta_uuid, "2026-01-15 12:00:00.000",
                                { { "backupsavepath", "/backup/b" }, { "reportsavepath", "#" },
                                  { "whatsnew", "Fixes <b>CVE-1</b> & <i>more</i>" } }) });
    Overview view;
    QListWidget *installed = list_of(view, "Overview__installed_list");
    RaisedButton *report = button_of(view, "View report");
    RaisedButton *rollback = button_of(view, "Rollback this update");
    QCOMPARE(installed->currentRow(), 0);
    QCOMPARE(label_text(view, "Overview__name"), QStringLiteral("Beta"));
    QCOMPARE(label_text(view, "Overview__publish_time"), QStringLiteral("2025-11-30 08:00:00.000"));
    QCOMPARE(label_text(view, "Overview__install_time"), QStringLiteral("2026-01-15 12:00:00.000"));
    // A patch's text is shown as it is, markup included.
    QCOMPARE(view.findChild<QTextEdit *>("Overview__whatsnew")->toPlainText(), QStringLiteral("Fixes <b>CVE-1</b> & <i>more</i>"));
    QCOMPARE(view.findChild<QLabel *>("Overview__name")->textFormat(), Qt::PlainText);
    QVERIFY(report->isHidden());
    QCOMPARE(rollback->role(), ButtonRole::Warning);

    installed->setCurrentRow(1);
    QCOMPARE(label_text(view, "Overview__name"), QStringLiteral("Alpha"));
    QVERIFY(!report->isHidden());
    // Only the newest patch can be rolled back, whatever its backup.
    QCOMPARE(rollback->role(), ButtonRole::Gray);

    installed->setCurrentRow(2);
    QCOMPARE(label_text(view, "Overview__name"), QStringLiteral("Legacy"));
    QCOMPARE(label_text(view, "Overview__publish_time"), QStringLiteral("--"));
    QCOMPARE(label_text(view, "Overview__install_time"), QStringLiteral("2025-12-01 10:00:00"));
    QCOMPARE(view.findChild<QTextEdit *>("Overview__whatsnew")->toPlainText(), QString());
    QVERIFY(!report->isHidden());
    QCOMPARE(rollback->role(), ButtonRole::Gray);
    QVERIFY(!view.findChild<QWidget *>("Overview__details")->isHidden());
}

void TestOverviewSandbox::pagesFollowTheNavigationBar()
{
    write_history({});
    Overview view;
    NavBar *navbar = view.findChild<NavBar *>();
    QStackedWidget *pages = nullptr;
    for (QStackedWidget *stack : view.findChildren<QStackedWidget *>()) {
        if (stack->count() == 2)
            pages = stack;
    }
    QVERIFY(navbar && pages);
    QLabel *heading = nullptr;
    for (QLabel *label : view.findChildren<QLabel *>()) {
        if (label->text() == QLatin1String("Installed Patches"))
            heading = label;
    }
    QVERIFY(heading);
    QCOMPARE(navbar->current_item(), QStringLiteral("Installed Patches"));
    QCOMPARE(pages->currentIndex(), 0);
    navbar->set_current_item("Operation Logs");
    QCOMPARE(heading->text(), QStringLiteral("Operation Logs"));
    QCOMPARE(pages->currentIndex(), 1);
    navbar->set_current_item("Installed Patches");
    QCOMPARE(heading->text(), QStringLiteral("Installed Patches"));
    QCOMPARE(pages->currentIndex(), 0);
}

void TestOverviewSandbox::reportOpening_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("submessage");
    const QString named = zemo::ZeDefine::instance()->report_dir() + "/" + alpha_uuid + "_20260102030405678.html";
    QTest::newRow("recorded path") << "/var/cache/zemo/report/kept.html" << "/var/cache/zemo/report/kept.html" << -1 << QString();
    QTest::newRow("empty path: named after uuid and install time") << QString() << named << -1 << QString();
    QTest::newRow("missing file") << "/var/cache/zemo/report/gone.html" << QString() << int(MessageBox::Error)
                                  << "No report document found for this update.";
    QTest::newRow("report not to be viewed") << "#" << QString() << int(MessageBox::Info)
                                             << "This report is not supported for viewing.";
    QTest::newRow("legacy record") << "legacy" << QString() << int(MessageBox::Info)
                                   << "This update was installed by an older version of the tool and does not support viewing "
                                      "reports.";
}

void TestOverviewSandbox::reportOpening()
{
    QFETCH(QString, record);
    QFETCH(QString, opened);
    QFETCH(int, type);
    QFETCH(QString, submessage);
    QVERIFY(write_file(zemo::ZeDefine::instance()->report_dir() + "/kept.html", "<html/>"));
    QVERIFY(write_file(zemo::ZeDefine::instance()->report_dir() + "/" + alpha_uuid + "_20260102030405678.html", "<html/>"));
    if (record == QLatin1String("legacy"))
        write_history({ legacy_install("Legacy", "2025-12-01 10:00:00") });
    else
        write_history({ own_install("Alpha", alpha_uuid, "2026-01-02 03:04:05.678", { { "reportsavepath", record } }) });
    Overview view;
    QList<SeenBox> seen;
    ModalScript script;
    if (type >= 0)
        script.answer_box(0, &seen);
    view.display_report();
    QCOMPARE(script.pending(), 0);
    if (type < 0) {
        QCOMPARE(seen.size(), 0);
        QTRY_COMPARE(read_lines(viewer_record), QStringList { "nobody " + opened });
        return;
    }
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].type, type);
    QCOMPARE(seen[0].message, type == MessageBox::Error ? QStringLiteral("Error Occurred") : QStringLiteral("Tip"));
    QCOMPARE(seen[0].submessage, submessage);
    QCOMPARE(seen[0].buttons, QStringList { "Back" });
    // A viewer started all the same would still run, or would have left its record.
    QTRY_VERIFY(!child_process_names().contains("sudo"));
    QCOMPARE(read_lines(viewer_record), QStringList());
}

void TestOverviewSandbox::logOpening_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("submessage");
    const QString log_dir = zemo::ZeDefine::instance()->log_dir();
    QTest::newRow("recorded path") << int(ZeMetaType::HAT_InstallByZemo) << log_dir + "/kept.log" << log_dir + "/kept.log"
                                   << QString();
    QTest::newRow("install without path: the installation's log") << int(ZeMetaType::HAT_InstallByZemo) << QString()
                                                                    << log_dir + "/InstallPatch_20260102030405678.log" << QString();
    QTest::newRow("restore without path: named after the rollback") << int(ZeMetaType::HAT_RestoreByZemo) << QString()
                                                                     << log_dir + "/InstallPatch_20260201000000000.log" << QString();
    QTest::newRow("missing file") << int(ZeMetaType::HAT_InstallByZemo) << log_dir + "/gone.log" << QString() << "No logs found.";
    QTest::newRow("legacy record") << int(ZeMetaType::HAT_InstallByZaredaver) << QString() << QString()
                                   << "This update was installed by an older version of the tool and does not support viewing logs.";
}

void TestOverviewSandbox::logOpening()
{
    QFETCH(int, action);
    QFETCH(QString, record);
    QFETCH(QString, opened);
    QFETCH(QString, submessage);
    const QString log_dir = zemo::ZeDefine::instance()->log_dir();
    for (const char *name : { "kept.log", "InstallPatch_20260102030405678.log", "InstallPatch_20260201000000000.log" })
        QVERIFY(write_file(log_dir + "/" + QLatin1String(name), "log\n"));
    ZeHistoryUnitData entry = own_install("Alpha", alpha_uuid, "2026-01-02 03:04:05.678", { { "logsavepath", record } });
    entry.action = ZeMetaType::HistoryAction(action);
    entry.values.insert("rollbackdatetime", "2026-02-01 00:00:00.000");
    if (action == ZeMetaType::HAT_InstallByZaredaver)
        entry = legacy_install("Legacy", "2025-12-01 10:00:00");
    write_history({ entry });
    Overview view;
    QListWidget *logs = list_of(view, "Overview__log_list");
    QCOMPARE(logs->count(), 1);
    QList<SeenBox> seen;
    ModalScript script;
    if (!submessage.isEmpty())
        script.answer_box(0, &seen);
    emit logs->itemDoubleClicked(logs->item(0));
    QCOMPARE(script.pending(), 0);
    if (submessage.isEmpty()) {
        QCOMPARE(seen.size(), 0);
        QTRY_COMPARE(read_lines(viewer_record), QStringList { "nobody " + opened });
        return;
    }
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].submessage, submessage);
    QCOMPARE(seen[0].buttons, QStringList { "Back" });
}

void TestOverviewSandbox::missingViewerOffersThePath()
{
    const QString report = zemo::ZeDefine::instance()->report_dir() + "/kept.html";
    const QString log = zemo::ZeDefine::instance()->log_dir() + "/kept.log";
    QVERIFY(write_file(report, "<html/>"));
    QVERIFY(write_file(log, "log\n"));
    write_history({ own_install("Alpha", alpha_uuid, "2026-01-02 03:04:05.678",
                                { { "reportsavepath", report }, { "logsavepath", log } }) });
    // No viewer on the desktop user's behalf can be found.
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(empty.path()));
    Overview view;
    QList<SeenBox> seen;
    QGuiApplication::clipboard()->clear();
    ModalScript script;
    script.answer_box(0, &seen);
    view.display_report();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());

    script.answer_box(1, &seen).answer_box(0, &seen);
    view.display_report();
    QCOMPARE(QGuiApplication::clipboard()->text(), report);

    // A closed box copies as well.
    script.answer_box(-255, &seen).answer_box(0, &seen);
    QListWidget *logs = list_of(view, "Overview__log_list");
    emit logs->itemDoubleClicked(logs->item(0));
    qputenv("PATH", path);
    QCOMPARE(QGuiApplication::clipboard()->text(), log);
    QCOMPARE(script.pending(), 0);

    QCOMPARE(seen.size(), 5);
    QCOMPARE(seen[0].type, int(MessageBox::Info));
    QCOMPARE(seen[0].submessage,
             QStringLiteral("There is no HTML viewer available on the current system, you can check this file yourself."));
    QCOMPARE(seen[0].buttons, (QStringList { "Close", "Copy File Path" }));
    QCOMPARE(seen[2].type, int(MessageBox::Success));
    QCOMPARE(seen[2].submessage, QStringLiteral("The report path has been copied to the clipboard."));
    QCOMPARE(seen[3].submessage,
             QStringLiteral("There is no TXT viewer available on your current system, you can view this file yourself."));
    QCOMPARE(seen[4].submessage, QStringLiteral("The log file path has been copied to the clipboard."));
    QCOMPARE(read_lines(viewer_record), QStringList());
}

void TestOverviewSandbox::viewerTroubleIsToldAsItIs_data()
{
    QTest::addColumn<QString>("trouble");
    QTest::addColumn<QString>("submessage");
    QTest::addColumn<QString>("detail");
    QTest::newRow("nobody to run it for")
        << "root start"
        << "The program was started by the administrator without a desktop user, and no viewer is ever run with administrator "
           "rights, you can check this file yourself."
        << QString();
    QTest::newRow("viewer fails") << "failing viewer"
                                  << "The viewer could not open this file, you can check this file yourself."
                                  << "gvfs-open: No application is registered as handling this file";
}

// The viewer is there, yet the file is not shown: the box says why rather than that there is
// no viewer, and still offers the path.
void TestOverviewSandbox::viewerTroubleIsToldAsItIs()
{
    QFETCH(QString, trouble);
    QFETCH(QString, submessage);
    QFETCH(QString, detail);
    const QString report = zemo::ZeDefine::instance()->report_dir() + "/kept.html";
    QVERIFY(write_file(report, "<html/>"));
    write_history({ own_install("Alpha", alpha_uuid, "2026-01-02 03:04:05.678", { { "reportsavepath", report } }) });
    const QByteArray path = qgetenv("PATH");
    const QString failing = QStringLiteral("/usr/local/lib/zeoverview-failing");
    if (trouble == "root start") {
        set_invoking_user(QByteArray());
    } else {
        QVERIFY(QDir().mkpath(failing));
        QVERIFY(!write_fake_tool(failing, zemo::ZeDefine::instance()->gvfs_open_program(),
                                 "echo \"$(id -un) $*\" >> " + viewer_record + "\necho '" + detail + "' >&2\nexit 4").isEmpty());
        QVERIFY(QFile::setPermissions(failing, QFile::Permissions(0x7755)));
        qputenv("PATH", QFile::encodeName(failing) + ":" + path);
    }
    Overview view;
    QList<SeenBox> seen;
    QGuiApplication::clipboard()->clear();
    ModalScript script;
    script.answer_box(1, &seen).answer_box(0, &seen);
    view.display_report();
    // A viewer that fails does so after it started: its box comes when it has ended.
    QTRY_COMPARE(script.pending(), 0);
    qputenv("PATH", path);
    QDir(failing).removeRecursively();

    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[0].type, int(MessageBox::Info));
    QCOMPARE(seen[0].message, QStringLiteral("Tip"));
    QCOMPARE(seen[0].submessage, submessage);
    QCOMPARE(seen[0].detail, detail);
    QCOMPARE(seen[0].buttons, (QStringList { "Close", "Copy File Path" }));
    QCOMPARE(QGuiApplication::clipboard()->text(), report);
    QCOMPARE(read_lines(viewer_record), trouble == "root start" ? QStringList() : QStringList { "nobody " + report });
}

void TestOverviewSandbox::rollbackRefusals_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("backup");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("extension_after");
    const QString no_rollback = QStringLiteral("This update does not support rollback.");
    const QString question = QStringLiteral("Attention please");
    QTest::newRow("older patch with a backup") << 1 << "/var/tmp/zeoverview-none" << QList<int> { 0 } << QStringList { no_rollback }
                                               << false;
    QTest::newRow("newest patch without a backup") << 0 << QString() << QList<int> { 0 } << QStringList { no_rollback } << false;
    QTest::newRow("installed without a backup") << 0 << "#" << QList<int> { 0 }
                                                << QStringList { "This installation cannot be rolled back because: it was made "
                                                                 "without a backup." }
                                                << false;
    QTest::newRow("cancelled") << 0 << "/var/tmp/zeoverview-none" << QList<int> { 0 } << QStringList { question } << false;
    QTest::newRow("question closed") << 0 << "/var/tmp/zeoverview-none" << QList<int> { -255 } << QStringList { question } << false;
    // The list shows security fixes only; an extension (a legacy ".pprom" among them) installed
    // later still stands on what the rollback would take away.
    QTest::newRow("extension installed later")
        << 0 << "/var/tmp/zeoverview-none" << QList<int> { 0 }
        << QStringList { "Please roll back \"Gamma\" (" + gamma_uuid + ") first: it was installed after this update." } << true;
}

void TestOverviewSandbox::rollbackRefusals()
{
    QFETCH(int, row);
    QFETCH(QString, backup);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, messages);
    QFETCH(bool, extension_after);
    QList<ZeHistoryUnitData> records { own_install("Alpha", alpha_uuid, "2026-01-02 03:04:05.678", { { "backupsavepath", backup } }),
                                       own_install("Beta", beta_uuid, "2026-01-15 12:00:00.000", { { "backupsavepath", backup } }) };
    if (extension_after) {
        records << own_install("Gamma", gamma_uuid, "2026-01-20 09:30:00.000", { { "backupsavepath", backup } });
        records.last().values.insert("type", "BAT_FeatureExtensionPacks");
    }
    write_history(records);
    const QByteArray history = file_content(zemo::ZeDefine::instance()->patchinfo_path());
    Overview view;
    list_of(view, "Overview__installed_list")->setCurrentRow(row);
    QList<SeenBox> seen;
    ModalScript script;
    for (int answer : answers)
        script.answer_box(answer, &seen);
    button_of(view, "Rollback this update")->click();
    QCOMPARE(script.pending(), 0);
    QCOMPARE(seen.size(), messages.size());
    for (int i = 0; i < seen.size(); ++i)
        QCOMPARE(seen[i].message, messages[i]);
    if (messages.first() == QLatin1String("Attention please")) {
        QCOMPARE(seen[0].type, int(MessageBox::Warning));
        QCOMPARE(seen[0].buttons, (QStringList { "Cancel", "Continue" }));
    } else {
        QCOMPARE(seen[0].type, int(MessageBox::Info));
        QCOMPARE(seen[0].buttons, QStringList { "Back" });
    }
    QVERIFY(!view.findChild<zemo::ZeTask *>());
    QCOMPARE(file_content(zemo::ZeDefine::instance()->patchinfo_path()), history);
}

// Gamma, installed last, with a snapshot to go back to, after Alpha.
void TestOverviewSandbox::write_rollback_fixture()
{
    // Backups live in folders root alone may change.
    const QString snapshot = QStringLiteral("/var/tmp/zeoverview-backups/snapshot");
    QVERIFY(write_file(snapshot + "/srv/zeoverview/change.txt", "before"));
    // The snapshot's record of what it copied: the restore deletes only inside that.
    zemo::osbackup::BackupRecord copied;
    copied.lists.includes = QStringList { "/srv/zeoverview/" };
    copied.taken = QDateTime::currentSecsSinceEpoch();
    copied.complete = true;
    QVERIFY(zemo::osbackup::stamp_includes(snapshot, copied) && zemo::osbackup::write_manifest(snapshot, copied));
    QVERIFY(write_file("/srv/zeoverview/change.txt", "after"));
    QVERIFY(write_file("/srv/zeoverview/added.txt", "added"));
    write_history({ own_install("Alpha", alpha_uuid, "2026-01-02 03:04:05.678"),
                    own_install("Gamma", gamma_uuid, "2026-01-20 09:30:00.000",
                                { { "backupsavepath", snapshot }, { "reportsavepath", "/var/cache/zemo/report/g.html" },
                                  { "logsavepath", "/var/log/zemo/InstallPatch_20260120093000000.log" } }) });
    QFile::remove(reboot_marker);
}

void TestOverviewSandbox::rollbackRestoresRecordsAndReboots()
{
    write_rollback_fixture();
    Overview view;
    QList<SeenBox> seen;
    bool busy_seen = false;
    ModalScript script;
    script.answer_box(1, &seen)
        .then([&](QWidget *modal) {
            auto *box = qobject_cast<MessageBox *>(modal);
            if (!box || box->message() != QLatin1String("Restoring"))
                return false;
            busy_seen = box->message_type() == MessageBox::Waiting && !box->button(0);
            // Closing the busy box only hides it: the restore goes on.
            box->close();
            return true;
        })
        .then(closing_success_box(&seen));
    button_of(view, "Rollback this update")->click();
    QCOMPARE(script.pending(), 0);
    QVERIFY(busy_seen);
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[1].type, int(MessageBox::Success));
    QCOMPARE(seen[1].submessage, QStringLiteral("System will reboot in 5 seconds."));
    QCOMPARE(seen[1].buttons, QStringList());
    QCOMPARE(file_content("/srv/zeoverview/change.txt"), QByteArray("before"));
    QVERIFY(!QFileInfo::exists("/srv/zeoverview/added.txt"));

    zemo::ZeHistory::instance()->update();
    const zemo::ZeHistoryMimeData units = zemo::ZeHistory::instance()->units();
    QCOMPARE(units.size(), 3);
    const ZeHistoryUnitData record = units.last();
    QCOMPARE(record.action, ZeMetaType::HAT_RestoreByZemo);
    QCOMPARE(record.values.value("name"), QStringLiteral("Gamma"));
    QCOMPARE(record.values.value("uuid"), gamma_uuid);
    QCOMPARE(record.values.value("installdatetime"), QStringLiteral("2026-01-20 09:30:00.000"));
    const QDateTime rolled_back = QDateTime::fromString(record.values.value("rollbackdatetime"), "yyyy-MM-dd hh:mm:ss.zzz");
    QVERIFY(rolled_back.isValid());
    QVERIFY(qAbs(rolled_back.secsTo(QDateTime::currentDateTime())) < 120);
    const QString log = record.values.value("logsavepath");
    QVERIFY2(log.startsWith(zemo::ZeDefine::instance()->log_dir() + "/OsBackup_"), qPrintable(log));
    QVERIFY(QFileInfo::exists(log));
    QCOMPARE(record.values.value("reportsavepath"), QString());
    QCOMPARE(record.values.value("lasterror"), QString());
    QVERIFY(!record.values.contains("backupsavepath"));
    QCOMPARE(zemo::ZeHistory::instance()->installed_patches().size(), 1);

    // The lists show the history as it is now: the rolled-back patch is gone and its rollback is
    // the newest operation, so the button cannot be used on it again.
    QCOMPARE(texts_of(list_of(view, "Overview__installed_list")), QStringList { "Alpha" });
    QVERIFY(texts_of(list_of(view, "Overview__log_list")).first().endsWith("[Restore] Gamma"));
    QCOMPARE(label_text(view, "Overview__name"), QStringLiteral("Alpha"));
    script.answer_box(0, &seen);
    button_of(view, "Rollback this update")->click();
    QCOMPARE(script.pending(), 0);
    QCOMPARE(seen.last().message, QStringLiteral("This update does not support rollback."));

    // The reboot comes from a shell left behind, about five seconds later.
    QVERIFY(!QFileInfo::exists(reboot_marker));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(reboot_marker), 120000);
    QDir("/srv/zeoverview").removeRecursively();
}

// The stand-in reboot here only leaves its marker, as a reboot that the system refused.
void TestOverviewSandbox::rebootThatDoesNotComeIsToldAndTheBoxCloses()
{
    write_rollback_fixture();
    qputenv("ZEPILEX_TEST_REBOOT_WAIT_MSECS", "300");
    zemo::ZeDefine::instance()->reload();
    Overview view;
    QList<SeenBox> seen;
    QElapsedTimer waited;
    ModalScript script;
    script.answer_box(1, &seen).then([&](QWidget *modal) {
        auto *box = qobject_cast<MessageBox *>(modal);
        if (!box || box->message() != QLatin1String("Rollback Successful"))
            return false;
        if (!waited.isValid())
            waited.start();
        if (!box->button(0) && waited.elapsed() < 10000)
            return false;
        seen << seen_box(box);
        if (box->button(0))
            box->button(0)->click();
        else
            box->close();
        return true;
    });
    button_of(view, "Rollback this update")->click();
    qunsetenv("ZEPILEX_TEST_REBOOT_WAIT_MSECS");
    zemo::ZeDefine::instance()->reload();

    QCOMPARE(script.pending(), 0);
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[1].type, int(MessageBox::Success));
    QCOMPARE(seen[1].submessage, QStringLiteral("The system has not restarted: please restart it yourself."));
    QCOMPARE(seen[1].buttons, QStringList { "Close" });
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(reboot_marker), 120000);
    QDir("/srv/zeoverview").removeRecursively();
}

// The reboot command fails: the box says so before the wait for a restart ends, and Escape
// closes it.
void TestOverviewSandbox::rebootThatFailsIsToldAtOnceAndEscapeCloses()
{
    write_rollback_fixture();
    QTemporaryDir tools;
    QVERIFY(!write_fake_tool(tools.path(), "reboot", "echo refused >> " + reboot_marker + "\nexit 1\n").isEmpty());
    const QByteArray path = qgetenv("PATH");
    prepend_to_path(tools.path());
    Overview view;
    QList<SeenBox> seen;
    QElapsedTimer waited;
    bool escape_closed = false;
    ModalScript script;
    script.answer_box(1, &seen).then([&](QWidget *modal) {
        auto *box = qobject_cast<MessageBox *>(modal);
        if (!box || box->message() != QLatin1String("Rollback Successful"))
            return false;
        if (!waited.isValid())
            waited.start();
        if (!box->button(0) && waited.elapsed() < 20000)
            return false;
        seen << seen_box(box);
        QTest::keyClick(box, Qt::Key_Escape);
        escape_closed = !box->isVisible();
        if (!escape_closed)
            box->close();
        return true;
    });
    button_of(view, "Rollback this update")->click();
    qputenv("PATH", path);

    QCOMPARE(script.pending(), 0);
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[1].submessage, QStringLiteral("The reboot could not be started, please restart the device yourself."));
    QCOMPARE(seen[1].buttons, QStringList { "Close" });
    QVERIFY(escape_closed);
    // Told when the command failed, about five seconds on, long before the wait would end.
    QVERIFY2(waited.elapsed() < 20000, qPrintable(QString::number(waited.elapsed())));
    QCOMPARE(read_lines(reboot_marker), QStringList { "refused" });
    QDir("/srv/zeoverview").removeRecursively();
}

// A backup of extra paths holds no packages: the box says that the patch's packages stay, as
// the console does, instead of a bare success.
void TestOverviewSandbox::rollbackOfExtraPathsSaysThePackagesStay()
{
    write_rollback_fixture();
    Overview view;
    QList<SeenBox> seen;
    ModalScript script;
    script.answer_box(1, &seen).then(closing_success_box(&seen));
    button_of(view, "Rollback this update")->click();
    QCOMPARE(script.pending(), 0);
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[1].message, QStringLiteral("Rollback Successful"));
    QVERIFY2(seen[1].detail.contains("The backup holds no software packages: the packages installed or changed by this update "
                                     "stay as they are."),
             qPrintable(seen[1].detail));
    QCOMPARE(file_content("/srv/zeoverview/change.txt"), QByteArray("before"));
    // The restart comes all the same; waited for, so that it falls into no other test.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(reboot_marker), 120000);
    QDir("/srv/zeoverview").removeRecursively();
}

// An interrupted installation never wrote a report: "View report" cannot be used on it, and
// its entry's note can always be read whole.
void TestOverviewSandbox::interruptedEntryShowsItsNoteAndOffersNoReport()
{
    const QString report = zemo::ZeDefine::instance()->report_dir() + "/" + alpha_uuid + "_20260102030405678.html";
    QVERIFY(write_file(report, "<html/>"));
    write_history({ own_install("Alpha", alpha_uuid, "2026-01-02 03:04:05.678") });
    zemo::ZeInstallJournal::Entry entry;
    entry.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    entry.stage = zemo::ZeInstallJournal::Stage::BackedUp;
    entry.backup = QStringLiteral("/var/tmp/zeoverview-interrupted-report");
    entry.record = own_install("Beta with a name long enough to fill the list", beta_uuid, "2026-02-01 00:00:00.000",
                               { { "backupsavepath", entry.backup } });
    QVERIFY(zegone::write_entry_of_a_gone_installer(entry));

    Overview view;
    QFile::remove(zemo::ZeInstallJournal().directory() + "/" + entry.id + ".json");
    QListWidget *installed = list_of(view, "Overview__installed_list");
    RaisedButton *view_report = button_of(view, "View report");
    const QString text = QStringLiteral("Beta with a name long enough to fill the list (installation interrupted)");
    QCOMPARE(installed->item(0)->text(), text);
    QCOMPARE(installed->item(0)->toolTip(), text);
    // Cut short, the entry keeps its end, the note, in view: it is no wider than the list.
    QCOMPARE(installed->textElideMode(), Qt::ElideMiddle);
    view.resize(700, 500);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_VERIFY(installed->fontMetrics().horizontalAdvance(text) > installed->viewport()->width());
    QTRY_VERIFY2(installed->visualItemRect(installed->item(0)).width() <= installed->viewport()->width(),
                 qPrintable(QString("entry %1 wide in a list of %2")
                                .arg(installed->visualItemRect(installed->item(0)).width())
                                .arg(installed->viewport()->width())));
    QCOMPARE(installed->currentRow(), 0);
    QVERIFY(!view_report->isHidden());
    QVERIFY(!view_report->isEnabled());
    QCOMPARE(view_report->toolTip(), QStringLiteral("No report document found for this update."));

    installed->setCurrentRow(1);
    QVERIFY(view_report->isEnabled());
    QCOMPARE(view_report->toolTip(), QStringLiteral("View report"));
}

// The detail of an interrupted installation says what happened and how to take it back; it was
// never installed, so it shows neither the installed shield nor an installation date.
void TestOverviewSandbox::interruptedEntryDetailSaysHowToRollItBack()
{
    write_history({ own_install("Alpha", alpha_uuid, "2026-01-02 03:04:05.678") });
    zemo::ZeInstallJournal::Entry entry;
    entry.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    entry.stage = zemo::ZeInstallJournal::Stage::BackedUp;
    entry.backup = QStringLiteral("/var/tmp/zeoverview-interrupted-detail");
    entry.record = own_install("Beta", beta_uuid, "2026-02-01 00:00:00.000", { { "backupsavepath", entry.backup } });
    QVERIFY(zegone::write_entry_of_a_gone_installer(entry));

    Overview view;
    QFile::remove(zemo::ZeInstallJournal().directory() + "/" + entry.id + ".json");
    view.resize(700, 500);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QListWidget *installed = list_of(view, "Overview__installed_list");
    auto *icon = view.findChild<QLabel *>("Overview__icon");
    auto *caption = view.findChild<QWidget *>("Overview__install_caption");
    auto *time = view.findChild<QLabel *>("Overview__install_time");
    auto *whatsnew = view.findChild<QTextEdit *>("Overview__whatsnew");
    QVERIFY(icon && caption && time && whatsnew);
    const auto shown = [](const QString &resource) {
        return QPixmap(resource).scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation).toImage();
    };

    QCOMPARE(installed->currentRow(), 0);
    QVERIFY(!caption->isVisible() && !time->isVisible());
    QCOMPARE(icon->pixmap()->toImage(), shown(":/zemo/resource/icon_warning2.png"));
    // The list's rows are light: the white sign of the pane would not show on them.
    QCOMPARE(installed->item(0)->icon().pixmap(16).toImage(), QIcon(":/zemo/resource/dialog-warning.svg").pixmap(16).toImage());
    const QString note = whatsnew->toPlainText();
    QVERIFY2(note.contains("was interrupted before it finished") && note.contains("Rollback this update")
                 && note.contains("--nogui --restore " + beta_uuid) && note.contains("2026-02-01 00:00:00.000"),
             qPrintable(note));
    // The command stands whole in view on a line of its own, to be selected and copied as it is typed.
    const QString command = zemo::ZeDefine::instance()->app_binary_path() + " --nogui --restore " + beta_uuid;
    const qreal room = whatsnew->viewport()->width() - 2 * whatsnew->document()->documentMargin();
    QCOMPARE(command_layout_fault(whatsnew->document(), command, room), QString());
    QVERIFY(whatsnew->textInteractionFlags() & Qt::TextSelectableByMouse);
    QTextCursor all(whatsnew->document());
    all.select(QTextCursor::Document);
    whatsnew->setTextCursor(all);
    whatsnew->copy();
    QVERIFY2(QGuiApplication::clipboard()->text().contains(command), qPrintable(QGuiApplication::clipboard()->text()));

    installed->setCurrentRow(1);
    QVERIFY(caption->isVisible() && time->isVisible());
    QCOMPARE(time->text(), QStringLiteral("2026-01-02 03:04:05.678"));
    QCOMPARE(icon->pixmap()->toImage(), shown(":/zemo/resource/engine_zemo.png"));
    QVERIFY(!whatsnew->toPlainText().contains("interrupted"));
    QCOMPARE(whatsnew->textInteractionFlags(), Qt::NoTextInteraction);
}

// The installation lock is the rollback's while it runs, not the result box's: a console
// installation may start while the box is still open.
void TestOverviewSandbox::lockIsReleasedWhenTheRollbackEnds()
{
    write_history({ own_install("Gamma", gamma_uuid, "2026-01-20 09:30:00.000",
                                { { "backupsavepath", "/var/tmp/zeoverview-missing" } }) });
    zemo::ZeRuntime *runtime = zemo::ZeRuntime::instance();
    Overview view;
    QList<SeenBox> seen;
    bool free_while_open = false;
    ModalScript script;
    script.answer_box(1, &seen).then([&](QWidget *modal) {
        auto *box = qobject_cast<MessageBox *>(modal);
        if (!box || box->message() != QLatin1String("Error Occurred") || !box->button(0))
            return false;
        free_while_open = runtime->acquire_single_instance();
        if (free_while_open)
            runtime->release_single_instance();
        box->button(0)->click();
        return true;
    });
    button_of(view, "Rollback this update")->click();
    QCOMPARE(script.pending(), 0);
    QVERIFY(free_while_open);
}

void TestOverviewSandbox::failedRollbackKeepsHistoryAndCopiesTheLog()
{
    write_history({ own_install("Gamma", gamma_uuid, "2026-01-20 09:30:00.000",
                                { { "backupsavepath", "/var/tmp/zeoverview-missing" } }) });
    const QByteArray history = file_content(zemo::ZeDefine::instance()->patchinfo_path());
    QFile::remove(reboot_marker);
    // A restart is handed to a shell that waits before it; an earlier case's may still wait.
    const QString restart_shell = "sleep \"$1\"";
    const QStringList earlier_shells = zesandbox::processes_here_running(restart_shell);
    Overview view;
    QList<SeenBox> seen;
    ModalScript script;
    script.answer_box(1, &seen).answer_box_with_buttons(1, &seen).answer_box(0, &seen);
    button_of(view, "Rollback this update")->click();
    QCOMPARE(script.pending(), 0);
    QCOMPARE(seen.size(), 3);
    QCOMPARE(seen[1].type, int(MessageBox::Error));
    QCOMPARE(seen[1].message, QStringLiteral("Error Occurred"));
    QCOMPARE(seen[1].submessage, QStringLiteral("Missing Backup Data."));
    QCOMPARE(seen[1].buttons, (QStringList { "Close", "Copy to Clipboard" }));
    QVERIFY2(seen[1].detail.contains("Error -7:Missing Backup Data."), qPrintable(seen[1].detail));
    QCOMPARE(QGuiApplication::clipboard()->text(), seen[1].detail);
    QCOMPARE(seen[2].type, int(MessageBox::Success));
    QCOMPARE(seen[2].submessage, QStringLiteral("The information has been copied to the clipboard"));
    QCOMPARE(file_content(zemo::ZeDefine::instance()->patchinfo_path()), history);
    QStringList new_shells = zesandbox::processes_here_running(restart_shell);
    for (const QString &pid : earlier_shells)
        new_shells.removeAll(pid);
    QVERIFY2(new_shells.isEmpty(), qPrintable("restart shells: " + new_shells.join(' ')));
}

// An installation killed after its backup is listed above the history's patches, and its
// rollback restores its backup and closes its record without writing one into the history.
void TestOverviewSandbox::interruptedInstallationIsRolledBackFirst()
{
    const QString snapshot = QStringLiteral("/var/tmp/zeoverview-backups/interrupted");
    QVERIFY(write_file(snapshot + "/srv/zeoverview/change.txt", "before"));
    QVERIFY(write_file(snapshot + "/.zemo-manifest", R"({"includes": ["/srv/zeoverview/"], "excludes": []})"));
    QVERIFY(write_file("/srv/zeoverview/change.txt", "after"));
    write_history({ own_install("Alpha", alpha_uuid, "2026-01-02 03:04:05.678", { { "backupsavepath", "/var/tmp/zeoverview-none" } }) });
    const QByteArray history = file_content(zemo::ZeDefine::instance()->patchinfo_path());
    zemo::ZeInstallJournal::Entry entry;
    entry.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    entry.stage = zemo::ZeInstallJournal::Stage::BackedUp;
    entry.backup = snapshot;
    entry.record = own_install("Beta", beta_uuid, "2026-02-01 00:00:00.000", { { "backupsavepath", snapshot } });
    QVERIFY(zegone::write_entry_of_a_gone_installer(entry));

    Overview view;
    QCOMPARE(texts_of(list_of(view, "Overview__installed_list")), (QStringList { "Beta (installation interrupted)", "Alpha" }));
    QCOMPARE(label_text(view, "Overview__name"), QStringLiteral("Beta"));
    QList<SeenBox> seen;
    ModalScript script;
    script.answer_box(1, &seen).then(closing_success_box(&seen));
    button_of(view, "Rollback this update")->click();
    QCOMPARE(script.pending(), 0);
    QCOMPARE(messages_of(seen), (QStringList { "Attention please", "Rollback Successful" }));
    QCOMPARE(file_content("/srv/zeoverview/change.txt"), QByteArray("before"));
    QCOMPARE(zemo::ZeInstallJournal().entries().size(), 0);
    QVERIFY(!QFileInfo::exists(snapshot));
    // The history keeps what it held and says the interrupted installation was rolled back.
    QVERIFY(file_content(zemo::ZeDefine::instance()->patchinfo_path()).startsWith(history));
    zemo::ZeHistory *records = zemo::ZeHistory::instance();
    records->update();
    const zemo::ZeHistoryMimeData units = records->units();
    QCOMPARE(units.size(), 2);
    QCOMPARE(int(units.last().action), int(ZeMetaType::HAT_RestoreByZemo));
    QCOMPARE(units.last().values.value("uuid"), beta_uuid);
    QCOMPARE(units.last().values.value("installdatetime"), QStringLiteral("2026-02-01 00:00:00.000"));
    QCOMPARE(texts_of(list_of(view, "Overview__installed_list")), QStringList { "Alpha" });
    QDir("/srv/zeoverview").removeRecursively();
}

// Its backup gone, the interrupted installation cannot be rolled back: the box says so, and the
// installation no longer keeps the patch from being installed again.
void TestOverviewSandbox::interruptedInstallationWithAGoneBackupNoLongerBlocks()
{
    const QString gone = QStringLiteral("/var/tmp/zeoverview-gone");
    write_history({});
    zemo::ZeInstallJournal::Entry entry;
    entry.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    entry.stage = zemo::ZeInstallJournal::Stage::BackedUp;
    entry.backup = gone;
    entry.record = own_install("Beta", beta_uuid, "2026-02-01 00:00:00.000", { { "backupsavepath", gone } });
    QVERIFY(zegone::write_entry_of_a_gone_installer(entry));

    Overview view;
    QList<SeenBox> seen;
    ModalScript script;
    script.answer_box(1, &seen).answer_box(0, &seen);
    button_of(view, "Rollback this update")->click();
    const QList<zemo::ZeInstallJournal::Entry> entries = zemo::ZeInstallJournal().entries();
    QVERIFY(QFile::remove(zemo::ZeInstallJournal().directory() + "/" + entry.id + ".json"));
    QCOMPARE(script.pending(), 0);
    QCOMPARE(messages_of(seen).last(), QStringLiteral("Error Occurred"));
    QCOMPARE(seen.last().submessage, QStringLiteral("Missing Backup Data."));
    QVERIFY2(seen.last().detail.contains("The system cannot be rolled back from this backup, and nothing was changed. The backup is "
                                     "kept where it is: " + gone),
             qPrintable(seen.last().detail));
    QCOMPARE(entries.size(), 1);
    QVERIFY(entries.first().refused);
}

// The console rolls back the interrupted installation the overview shows, with the command the
// overview names, while the window is open: the overview drops the entry with a line that says
// it was rolled back, when the user clicks "Rollback this update" on it as when the records
// change under it, and never tries to restore from the backup that went with it.
void TestOverviewSandbox::entryRolledBackFromTheConsoleIsDropped_data()
{
    QTest::addColumn<bool>("clicked");
    QTest::newRow("rollback clicked") << true;
    QTest::newRow("records watched") << false;
}

void TestOverviewSandbox::entryRolledBackFromTheConsoleIsDropped()
{
    QFETCH(bool, clicked);
    const QString snapshot = QStringLiteral("/var/tmp/zeoverview-backups/console");
    QVERIFY(write_file(snapshot + "/srv/zeoverview/change.txt", "before"));
    QVERIFY(write_file(snapshot + "/.zemo-manifest", R"({"includes": ["/srv/zeoverview/"], "excludes": []})"));
    QVERIFY(write_file("/srv/zeoverview/change.txt", "after"));
    write_history({ own_install("Alpha", alpha_uuid, "2026-01-02 03:04:05.678") });
    zemo::ZeInstallJournal::Entry entry;
    entry.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    entry.stage = zemo::ZeInstallJournal::Stage::BackedUp;
    entry.backup = snapshot;
    entry.record = own_install("Beta", beta_uuid, "2026-02-01 00:00:00.000", { { "backupsavepath", snapshot } });
    QVERIFY(zegone::write_entry_of_a_gone_installer(entry));
    QFile::remove(reboot_marker);

    Overview view;
    QListWidget *installed = list_of(view, "Overview__installed_list");
    QCOMPARE(texts_of(installed), (QStringList { "Beta (installation interrupted)", "Alpha" }));
    const QString note = view.findChild<QTextEdit *>("Overview__whatsnew")->toPlainText();
    const QString command = zemo::ZeDefine::instance()->app_binary_path() + " --nogui --restore " + beta_uuid;
    QVERIFY2(note.contains(command), qPrintable(note));

    const zesandbox::Run console = zesandbox::run_console({ "--restore", beta_uuid });
    QVERIFY2(console.status == 0, qPrintable(console.describe()));
    QCOMPARE(file_content("/srv/zeoverview/change.txt"), QByteArray("before"));
    QCOMPARE(zemo::ZeInstallJournal().entries().size(), 0);
    QVERIFY(!QFileInfo::exists(snapshot));

    const QString line = QStringLiteral("\"Beta\" has already been rolled back: it is no longer listed.");
    QList<SeenBox> seen;
    ModalScript script;
    if (clicked) {
        script.answer_box(0, &seen);
        button_of(view, "Rollback this update")->click();
        QCOMPARE(script.pending(), 0);
        QCOMPARE(messages_of(seen), QStringList { line });
        QCOMPARE(seen.first().buttons, QStringList { "Back" });
    }
    QTRY_COMPARE(texts_of(installed), QStringList { "Alpha" });
    auto *notice = view.findChild<QLabel *>("Overview__notice");
    QVERIFY(notice && !notice->isHidden());
    QCOMPARE(notice->text(), line);
    QCOMPARE(label_text(view, "Overview__name"), QStringLiteral("Alpha"));
    QCOMPARE(file_content("/srv/zeoverview/change.txt"), QByteArray("before"));
    // The console's restart comes about five seconds on; waited for, so that it falls into no
    // other test.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(reboot_marker), 120000);
    QDir("/srv/zeoverview").removeRecursively();
}

// A legacy installation's backup is its package store alone: the rollback takes the package it
// added back out, and the success box says that what the patch's scripts changed stays.
void TestOverviewSandbox::legacyRollbackSaysWhatStayed()
{
    const QString added = ZePatchBuilder::make_deb(QStringLiteral("/var/tmp/zeoverview-debs"), "zeoverview-added", "1.0");
    QVERIFY(!added.isEmpty());
    int status = -1;
    const QByteArray installed = zesandbox::command("dpkg", { "--install", "--", added }, &status);
    QVERIFY2(status == 0, installed.constData());
    const QString store = QStringLiteral("/var/tmp/zeoverview-backups/legacy");
    QVERIFY(write_file(store + "/" + zemo::ZeDefine::instance()->package_store_name() + "/"
                           + zemo::ZeDefine::instance()->new_package_list_name(),
                       "\nzeoverview-added"));
    QVERIFY(zemo::ZeTask_OsBackup::write_empty_manifest(store));
    write_history({});
    zemo::ZeInstallJournal::Entry entry;
    entry.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    entry.stage = zemo::ZeInstallJournal::Stage::BackedUp;
    entry.backup = store;
    entry.record = own_install("Legacy", beta_uuid, "2026-02-01 00:00:00.000", { { "backupsavepath", store } });
    QVERIFY(zegone::write_entry_of_a_gone_installer(entry));

    Overview view;
    QList<SeenBox> seen;
    ModalScript script;
    script.answer_box(1, &seen).then(closing_success_box(&seen));
    button_of(view, "Rollback this update")->click();
    QCOMPARE(script.pending(), 0);
    QCOMPARE(messages_of(seen), (QStringList { "Attention please", "Rollback Successful" }));
    QVERIFY2(seen.last().detail.contains("The software packages installed or changed by this update were taken back, but no file: the "
                                         "backup holds no files, so the changes made by the update"),
             qPrintable(seen.last().detail));
    QCOMPARE(QString::fromUtf8(zesandbox::standard_output("dpkg-query", { "-W", "-f=${db:Status-Status}", "zeoverview-added" })),
             QString());
    QVERIFY(!QFileInfo::exists(store));
}

int main(int argc, char *argv[])
{
    if (zegone::is_writer())
        return zegone::write_entry(argc, argv);
    QApplication application(argc, argv);
    application.setAttribute(Qt::AA_Use96Dpi, true);
    TestOverviewSandbox test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_overview_sandbox.moc"
