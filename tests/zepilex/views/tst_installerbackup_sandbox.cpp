#include "views/installer.h"
#include "views/installer_p.h"

#include "controls/flatbutton.h"
#include "controls/messagebox.h"
#include "controls/radiobutton.h"
#include "controls/textfield.h"
#include "model/zepatch.h"
#include "support/zebackupdisk.h"
#include "support/zefaketool.h"
#include "support/zemodalscript.h"
#include "support/zepatchbuilder.h"
#include "task/backup/zetask_osbackup.h"

#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QProcess>
#include <QStackedWidget>
#include <QTranslator>
#include <QtTest>

#include <cerrno>
#include <csignal>

using zemo::ZeMetaType;

namespace {

const QString backup_disk = QStringLiteral("/media/zewizard-backup");

// Waits for the probe box to have become its error box (the busy box has its Cancel), then
// records it and clicks the button.
ModalScript::Step answer_probe_error(int button, QList<SeenBox> *seen)
{
    return [button, seen](QWidget *modal) {
        auto *box = qobject_cast<MessageBox *>(modal);
        if (!box || box->message_type() != MessageBox::Error || !box->button(button))
            return false;
        *seen << seen_box(box);
        box->button(button)->click();
        return true;
    };
}

}

// The backup page's check and directory choice and the power page's state, with the real
// probe task against a real mounted disk in the throwaway root.
class TestInstallerBackupSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void noBackupNeedsContinue_data();
    void noBackupNeedsContinue();
    void noBackupRisksNameTheKindInTheSentence_data();
    void noBackupRisksNameTheKindInTheSentence();
    void customChoiceWithoutDirectoryAsksForOne();
    void probeFollowsTheStrategy_data();
    void probeFollowsTheStrategy();
    void probeOfTheChosenLocation_data();
    void probeOfTheChosenLocation();
    void closingTheRunningProbeStopsItQuietly();
    void cancellingTheRunningProbeKillsItsDryRun_data();
    void cancellingTheRunningProbeKillsItsDryRun();
    void chosenDirectoryMustBeOnAWritableLocalDisk_data();
    void chosenDirectoryMustBeOnAWritableLocalDisk();
    void powerPageShowsTheAdapterState();

private:
    void load(const std::function<void(zemo::ZeProjectData &)> &edit,
              zemo::ZeMetaType::BuildAsType kind = zemo::ZeMetaType::BAT_SecurityFixPatch);

    QTemporaryDir m_dir;
    QScopedPointer<ZeBackupDisk> m_disk;
    QString m_hello;
    Installer *m_view = nullptr;
};

void TestInstallerBackupSandbox::initTestCase()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QFAIL("mounts a disk image: run it through tests/sandbox.sh");
    QVERIFY(m_dir.isValid());
    m_hello = ZePatchBuilder::make_deb(m_dir.filePath("debs"), "zemo-backup-probe", "1.0-1", "all");
    QVERIFY(!m_hello.isEmpty());

    m_disk.reset(new ZeBackupDisk(backup_disk, m_dir.path()));
    QCOMPARE(m_disk->set_up(), QString());
    QVERIFY(QDir().mkpath("/opt/zewizard-extra"));
    m_view = Installer::instance();
}

void TestInstallerBackupSandbox::init()
{
    QVERIFY(m_disk->describe(false, false));
}

void TestInstallerBackupSandbox::load(const std::function<void(zemo::ZeProjectData &)> &edit, zemo::ZeMetaType::BuildAsType kind)
{
    ZePatchBuilder builder;
    builder.set_build_as(kind);
    builder.project().name = "Backup choice";
    builder.project().arch = ZeMetaType::AT_Any;
    builder.project().need_os_backup = true;
    builder.project().backup_config.default_savepath = backup_disk;
    builder.project().backup_config.strategy = ZeMetaType::BS_ExtraOnly;
    builder.project().backup_config.extra_filepath.insert("/opt/zewizard-extra", true);
    builder.project().backup_config.allow_user_change_backup_location = true;
    builder.project().backup_config.allow_user_skip_backup_process = true;
    QVERIFY(builder.add_package(m_hello));
    if (edit)
        edit(builder.project());
    const QString root = m_dir.filePath(QUuid::createUuid().toString(QUuid::WithoutBraces));
    QString error;
    QVERIFY2(builder.build(root, &error), qPrintable(error));
    QVERIFY(Installer::load_patch(root));
    m_view->page_stack->setCurrentWidget(m_view->page_backup);
}

void TestInstallerBackupSandbox::noBackupNeedsContinue_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("checked");
    QTest::newRow("continue") << 1 << true;
    QTest::newRow("cancel") << 0 << false;
    QTest::newRow("close request") << int(MessageBox::closed_result) << false;
}

void TestInstallerBackupSandbox::noBackupNeedsContinue()
{
    QFETCH(int, answer);
    QFETCH(bool, checked);
    load(nullptr);
    m_view->no_backup_radio->setChecked(true);
    QList<SeenBox> seen;
    ModalScript script;
    script.answer_box(answer, &seen);
    m_view->next_page();
    QCOMPARE(script.pending(), 0);
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().message, QString("Attention Please"));
    QCOMPARE(seen.first().detail,
             QString("Direct installation without backup may involve the following risks: \nIf the patch is installed "
                     "abnormally, it cannot be automatically restored to the system state before the patch is installed; \nIf "
                     "the system runs abnormally after the patch is installed, it cannot be manually restored to the system "
                     "state before the patch is installed."));
    QCOMPARE(m_view->d->backup_checked, checked);
    QCOMPARE(m_view->page_stack->currentWidget() == m_view->page_backup, !checked);

    // Once passed, the page is passed again without asking, until the choice changes.
    if (checked) {
        m_view->page_stack->setCurrentWidget(m_view->page_backup);
        script.answer_box(0, &seen);
        m_view->next_page();
        QCOMPARE(seen.size(), 1);
        QVERIFY(m_view->page_stack->currentWidget() != m_view->page_backup);
        m_view->default_backup_radio->setChecked(true);
        QVERIFY(!m_view->d->backup_checked);
    }
}

// Each language words the whole warning for each kind of patch: French puts the kind in lower
// case, with its own article, inside the sentence.
void TestInstallerBackupSandbox::noBackupRisksNameTheKindInTheSentence_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("capital");
    QTest::newRow("patch, French") << int(ZeMetaType::BAT_SecurityFixPatch) << "fr_FR" << "l’installation du correctif" << "Correctif";
    QTest::newRow("expansion CD-ROM, French")
        << int(ZeMetaType::BAT_FeatureExtensionPacks) << "fr_FR" << "l’installation du CD-ROM d’extension" << "de CD-ROM";
    QTest::newRow("expansion CD-ROM, English")
        << int(ZeMetaType::BAT_FeatureExtensionPacks) << "en_US" << "after the expansion CD-ROM is installed" << "Expansion";
}

void TestInstallerBackupSandbox::noBackupRisksNameTheKindInTheSentence()
{
    QFETCH(int, kind);
    QFETCH(QString, locale);
    QFETCH(QString, named);
    QFETCH(QString, capital);
    QTranslator translator;
    if (locale != QLatin1String("en_US")) {
        QVERIFY(translator.load(":/zemo/resource/zepilex_" + locale + ".qm"));
        QVERIFY(QCoreApplication::installTranslator(&translator));
    }
    load(nullptr, ZeMetaType::BuildAsType(kind));
    m_view->no_backup_radio->setChecked(true);
    QList<SeenBox> seen;
    ModalScript script;
    script.answer_box(0, &seen);
    m_view->next_page();
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(script.pending(), 0);
    QCOMPARE(seen.size(), 1);
    QVERIFY2(seen.first().detail.contains(named), qPrintable(seen.first().detail));
    QVERIFY2(!seen.first().detail.contains(capital), qPrintable(seen.first().detail));
}

void TestInstallerBackupSandbox::customChoiceWithoutDirectoryAsksForOne()
{
    load(nullptr);
    m_view->custom_backup_radio->setChecked(true);
    m_view->backup_path_field->clear();
    QList<SeenBox> seen;
    ModalScript script;
    script.answer_box(0, &seen);
    m_view->next_page();
    QCOMPARE(script.pending(), 0);
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().message, QString("Missing Backup Save Location"));
    QCOMPARE(seen.first().buttons, QStringList({ "Cancel", "Select Backup Save Location" }));
    QVERIFY(!m_view->d->backup_checked);
    QCOMPARE(m_view->page_stack->currentWidget(), m_view->page_backup);
}

void TestInstallerBackupSandbox::probeFollowsTheStrategy_data()
{
    QTest::addColumn<int>("strategy");
    QTest::addColumn<bool>("extra_only");
    QTest::addColumn<bool>("reserves");
    QTest::newRow("full") << int(ZeMetaType::BS_Full) << false << false;
    QTest::newRow("minimum") << int(ZeMetaType::BS_Minimum) << true << true;
    QTest::newRow("extra only") << int(ZeMetaType::BS_ExtraOnly) << true << false;
}

void TestInstallerBackupSandbox::probeFollowsTheStrategy()
{
    QFETCH(int, strategy);
    QFETCH(bool, extra_only);
    QFETCH(bool, reserves);
    load([strategy](zemo::ZeProjectData &project) { project.backup_config.strategy = ZeMetaType::BackupStrategy(strategy); });
    const QSharedPointer<zemo::ZeTask_OsBackup> probe = m_view->make_backup_probe(QString());
    QCOMPARE(probe->extra_only(), extra_only);
    QCOMPARE(probe->extra_filepaths(), (QMap<QString, bool> { { "/opt/zewizard-extra", true } }));
    const double kib = m_view->d->patch->total_size(false);
    QVERIFY(kib > 0);
    QCOMPARE(probe->reserved_space(), reserves ? quint64(kib * 1024) : quint64(0));
}

void TestInstallerBackupSandbox::probeOfTheChosenLocation_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("passes");
    // The default option probes the patch's location whatever the field holds.
    QTest::newRow("default") << "default" << "/nowhere/at/all" << true;
    QTest::newRow("custom on the disk") << "custom" << backup_disk << true;
    QTest::newRow("custom nowhere") << "custom" << "/nowhere/at/all" << false;
}

void TestInstallerBackupSandbox::probeOfTheChosenLocation()
{
    QFETCH(QString, option);
    QFETCH(QString, field);
    QFETCH(bool, passes);
    load(nullptr);
    (option == "default" ? m_view->default_backup_radio : m_view->custom_backup_radio)->setChecked(true);
    m_view->backup_path_field->setText(field);
    QList<SeenBox> seen;
    ModalScript script;
    script.then(answer_probe_error(1, &seen)).answer_box(0, &seen); // "Copy Detail" on a failure, then "OK"
    QGuiApplication::clipboard()->clear();
    m_view->next_page();
    QCOMPARE(m_view->d->backup_checked, passes);
    if (passes) {
        QCOMPARE(seen.size(), 0);
        QVERIFY(m_view->page_stack->currentWidget() != m_view->page_backup);
        return;
    }
    QCOMPARE(script.pending(), 0);
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen.at(0).message, QString("Catalog does not exist or device is not ready"));
    QCOMPARE(seen.at(0).buttons, QStringList({ "Back", "Copy Detail" }));
    QCOMPARE(seen.at(1).message, QString("Successful"));
    QCOMPARE(seen.at(1).submessage, QString("The information has been copied to the clipboard"));
    QVERIFY(QGuiApplication::clipboard()->text().contains("Info Initializing the capacity probing process..."));
    QCOMPARE(m_view->page_stack->currentWidget(), m_view->page_backup);
}

void TestInstallerBackupSandbox::closingTheRunningProbeStopsItQuietly()
{
    load(nullptr);
    m_view->custom_backup_radio->setChecked(true);
    m_view->backup_path_field->setText(backup_disk);
    QFile hold(m_disk->hold_file());
    QVERIFY(hold.open(QIODevice::WriteOnly));
    hold.close();
    QGuiApplication::clipboard()->setText("untouched");

    bool closed = false;
    QList<SeenBox> seen;
    ModalScript script;
    script
        .then([&](QWidget *modal) {
            auto *box = qobject_cast<MessageBox *>(modal);
            if (!box || box->message() != QLatin1String("Checking Backup Save Loaction Status"))
                return false;
            closed = box->message_type() == MessageBox::Loading;
            box->close();
            hold.remove();
            return true;
        })
        .answer_box(0, &seen);
    m_view->next_page();

    QVERIFY(closed);
    // No error box was shown, so nothing was copied and nothing claims so.
    QVERIFY2(seen.isEmpty(), qPrintable(seen.isEmpty() ? QString() : seen.first().message + " / " + seen.first().submessage));
    QCOMPARE(script.pending(), 1);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("untouched"));
    QVERIFY(!m_view->d->backup_checked);
    QCOMPARE(m_view->page_stack->currentWidget(), m_view->page_backup);
}

void TestInstallerBackupSandbox::cancellingTheRunningProbeKillsItsDryRun_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel") << false;
    QTest::newRow("Escape") << true;
}

// The dry run may take minutes on a real system: the one here would take half a minute.
void TestInstallerBackupSandbox::cancellingTheRunningProbeKillsItsDryRun()
{
    QFETCH(bool, escape);
    QTemporaryDir tools;
    QVERIFY(tools.isValid());
    const QString pid_file = tools.filePath("rsync.pid");
    QVERIFY(!write_fake_tool(tools.path(), "rsync", QString("echo $$ > '%1'\nexec sleep 30").arg(pid_file)).isEmpty());
    const QByteArray path = qgetenv("PATH");
    prepend_to_path(tools.path());
    load(nullptr);
    m_view->custom_backup_radio->setChecked(true);
    m_view->backup_path_field->setText(backup_disk);

    QString offered;
    QList<SeenBox> seen;
    ModalScript script;
    script
        .then([&](QWidget *modal) {
            auto *box = qobject_cast<MessageBox *>(modal);
            if (!box || !QFileInfo::exists(pid_file) || QFileInfo(pid_file).size() == 0)
                return false;
            offered = box->button(0) ? box->button(0)->text() : QString();
            if (escape)
                QTest::keyClick(box, Qt::Key_Escape);
            else if (box->button(0))
                box->button(0)->click();
            else
                box->close();
            return true;
        })
        .answer_box(0, &seen);
    QElapsedTimer clock;
    clock.start();
    m_view->next_page();
    const qint64 waited = clock.elapsed();
    qputenv("PATH", path);

    QCOMPARE(offered, QString("Cancel"));
    QVERIFY2(seen.isEmpty(), qPrintable(seen.isEmpty() ? QString() : seen.first().message + " / " + seen.first().submessage));
    QFile pid(pid_file);
    QVERIFY(pid.open(QIODevice::ReadOnly));
    const int rsync = pid.readAll().trimmed().toInt();
    QVERIFY(rsync > 0);
    QVERIFY2(::kill(rsync, 0) == -1 && errno == ESRCH, "the dry run still runs");
    QVERIFY2(waited < 20000, qPrintable(QString("the page waited %1 ms for the dry run").arg(waited)));
    QVERIFY(!m_view->d->backup_checked);
    QCOMPARE(m_view->page_stack->currentWidget(), m_view->page_backup);
}

void TestInstallerBackupSandbox::chosenDirectoryMustBeOnAWritableLocalDisk_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<bool>("read_only");
    QTest::addColumn<bool>("hotplug");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("local disk") << backup_disk << false << false << QString();
    QTest::newRow("read-only") << backup_disk << true << false << "The selected catalog is read-only";
    QTest::newRow("external") << backup_disk << false << true << "The selected path is located on an external device";
    QTest::newRow("external and read-only") << backup_disk << true << true
                                            << "The selected path is located on an external device";
    QTest::newRow("no block device") << "/opt/zewizard-extra" << false << false
                                     << "Catalog does not exist or device is not ready";
}

void TestInstallerBackupSandbox::chosenDirectoryMustBeOnAWritableLocalDisk()
{
    QFETCH(QString, directory);
    QFETCH(bool, read_only);
    QFETCH(bool, hotplug);
    QFETCH(QString, refusal);
    load(nullptr);
    QVERIFY(m_disk->describe(read_only, hotplug));
    m_view->backup_path_field->setText("/before");
    m_view->d->backup_checked = true;

    QTimer chooser;
    bool read_only_dialog = false;
    connect(&chooser, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            // Run as root, a dialog that could rename, delete or create would do so anywhere.
            read_only_dialog = dialog->testOption(QFileDialog::ReadOnly) && dialog->testOption(QFileDialog::DontUseNativeDialog);
            // With nothing selected, a directory dialog answers the directory it shows; a
            // selection would depend on its file model having loaded in time.
            dialog->setDirectory(directory);
            QMetaObject::invokeMethod(dialog, "accept");
        }
    });
    chooser.start(20);
    QList<SeenBox> seen;
    bool over_the_window = false;
    ModalScript script;
    script.then([&](QWidget *modal) {
        auto *box = qobject_cast<MessageBox *>(modal);
        if (!box)
            return false;
        seen << seen_box(box);
        // A box is centred on its parent's window, one without a parent on the screen.
        over_the_window = box->parentWidget() == m_view;
        box->button(0)->click(); // "Back"
        return true;
    });
    const bool accepted = m_view->select_backup_savepath();

    QVERIFY(read_only_dialog);
    QCOMPARE(accepted, refusal.isEmpty());
    QCOMPARE(messages_of(seen), refusal.isEmpty() ? QStringList() : QStringList { refusal });
    QCOMPARE(over_the_window, !refusal.isEmpty());
    QCOMPARE(m_view->backup_path_field->text(), accepted ? directory : QString("/before"));
    QCOMPARE(m_view->d->backup_checked, !accepted);
}

void TestInstallerBackupSandbox::powerPageShowsTheAdapterState()
{
    // Without a power service the machine counts as on AC power.
    m_view->d->ac_online = false;
    m_view->check_power_adapter();
    QVERIFY(m_view->d->ac_online);
    QCOMPARE(m_view->ac_status_label->text(), QString("Power adapter is connected."));
    QVERIFY(!m_view->ac_status_icon->pixmap(Qt::ReturnByValue).isNull());
}

QTEST_MAIN(TestInstallerBackupSandbox)
#include "tst_installerbackup_sandbox.moc"
