#include "controls/messagebox.h"
#include "controls/textfield.h"
#include "frames/extractinternaldata.h"
#include "frames/technicaldetails.h"
#include "model/zepatch.h"
#include "support/zeloadtestpatch.h"
#include "support/zemodalscript.h"
#include "support/zepatchbuilder.h"
#include "zedefine.h"
#include "zetask.h"
#include "zeutility.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QtTest>

using zemo::ZeAnchorData;
using zemo::ZeMetaType;
using zemo::ZePatch;

// The technical details dialog: its rows and what it copies, the hidden gesture on its header,
// and the extraction it runs through the form and the progress box, on patches built and
// loaded as the installer loads them.
class TestTechnicalDetails : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void rowsShowSnapshotAndPatch_data();
    void rowsShowSnapshotAndPatch();
    void copiesTheFirstEightRows();
    void longValuesWrapInsideTheDialog();
    void uuidBreaksOnlyBetweenItsGroups();
    void opensCentredOnItsWindow();
    void gestureCountsClicksWhileCtrlIsHeld();
    void escapeAndEnterDoNotCloseTheDialog();
    void legacyPatchRefusesExtraction();
    void cancelledFormStartsNothing();
    void extractionSucceedsAndCopiesTheOutputPath();
    void failedExtractionKeepsTheLogAndCopiesIt();
    void closingTheProgressBoxStopsTheExtraction();

private:
    QSharedPointer<ZePatch> build_patch(const QString &key);

    QTemporaryDir m_dir;
    QString m_deb;
    int m_count = 0;
};

namespace {

const QString patch_key = QStringLiteral("tech:key");

ZeAnchorData snapshot()
{
    ZeAnchorData data;
    data.name = "Dravi OS";
    data.arch = ZeMetaType::AT_Amd64;
    data.buildid = "build-7";
    data.distid = "dravi";
    data.kernel = "6.1.0-13-amd64";
    return data;
}

QSharedPointer<ZePatch> patch_record(bool legacy)
{
    QSharedPointer<ZePatch> patch(new ZePatch);
    patch->data().unlocked = true;
    patch->data().legacy_format = legacy;
    patch->data().full_part.uuid = QUuid("{0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0}");
    patch->data().full_part.version = "2.4.1";
    patch->data().full_part.rollback_support = false;
    patch->data().full_part.install_mode = ZeMetaType::IM_UpgradeOnly;
    return patch;
}

QMap<QString, QLabel *> value_labels(TechnicalDetails &dialog)
{
    QWidget *container = dialog.findChild<QWidget *>("TechnicalDetails__ptr_widget_info_container");
    auto *grid = qobject_cast<QGridLayout *>(container->layout());
    QMap<QString, QLabel *> values;
    for (int row = 0; row < grid->rowCount(); ++row) {
        auto *caption = qobject_cast<QLabel *>(grid->itemAtPosition(row, 0)->widget());
        values.insert(caption->text(), qobject_cast<QLabel *>(grid->itemAtPosition(row, 1)->widget()));
    }
    return values;
}

// What a value label shows, without the invisible marks where a long word may break.
QString shown(const QLabel *label)
{
    return label->text().remove(QChar(0x200B));
}

QWidget *header_of(TechnicalDetails &dialog)
{
    return dialog.layout()->itemAt(0)->widget();
}

void click_header(TechnicalDetails &dialog, int times)
{
    for (int i = 0; i < times; ++i)
        QTest::mouseClick(header_of(dialog), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
}

// The form's part: checks the preset values, then fills it and starts.
ModalScript::Step fill_form(const QString &savepath, ZeMetaType::ExtractTargetType target, const QString &key)
{
    return [=](QWidget *modal) {
        auto *form = qobject_cast<ExtractInternalData *>(modal);
        if (!form)
            return false;
        form->set_savepath(savepath);
        form->set_target(target);
        form->set_password(key);
        form->findChild<QAbstractButton *>("ExtractInternalData__start")->click();
        return true;
    };
}

}

void TestTechnicalDetails::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_deb = ZePatchBuilder::make_deb(m_dir.filePath("debs"), "hello", "1.0-1", "all");
    QVERIFY(!m_deb.isEmpty());
}

QSharedPointer<ZePatch> TestTechnicalDetails::build_patch(const QString &key)
{
    ZePatchBuilder builder;
    builder.project().name = "Tech fix";
    builder.project().version = "3.2";
    builder.project().arch = ZeMetaType::AT_Any;
    builder.project().passwd = key;
    builder.add_package(m_deb);
    const QString root = m_dir.filePath(QStringLiteral("patch-%1").arg(++m_count));
    if (!builder.build(root))
        return {};
    // Loaded without its key, as the installer holds a protected patch until it installs.
    return load_test_patch(root);
}

void TestTechnicalDetails::rowsShowSnapshotAndPatch_data()
{
    QTest::addColumn<bool>("emptySnapshot");
    QTest::addColumn<bool>("legacy");
    QTest::newRow("full snapshot, native patch") << false << false;
    QTest::newRow("empty snapshot texts, legacy patch") << true << true;
}

void TestTechnicalDetails::rowsShowSnapshotAndPatch()
{
    QFETCH(bool, emptySnapshot);
    QFETCH(bool, legacy);
    ZeAnchorData data = snapshot();
    if (emptySnapshot)
        data = ZeAnchorData();
    TechnicalDetails dialog(data, patch_record(legacy));
    const QMap<QString, QLabel *> values = value_labels(dialog);
    const zemo::ZeDefine *define = zemo::ZeDefine::instance();
    QCOMPARE(values.size(), 10);
    QCOMPARE(shown(values["OS"]), emptySnapshot ? "--" : "Dravi OS");
    QCOMPARE(shown(values["Arch"]), define->arch_type_text(data.arch));
    QCOMPARE(shown(values["Build ID"]), emptySnapshot ? "--" : "build-7");
    QCOMPARE(shown(values["Dist ID"]), emptySnapshot ? "--" : "dravi");
    QCOMPARE(shown(values["Kernel"]), emptySnapshot ? "--" : "6.1.0-13-amd64");
    QCOMPARE(shown(values["Zemo Pilex"]), define->app_version());
    QCOMPARE(shown(values["UUID"]), QStringLiteral("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"));
    QCOMPARE(values["UUID"]->isHidden(), legacy);
    QCOMPARE(shown(values["File Version"]), QStringLiteral("2.4.1"));
    QCOMPARE(shown(values["Rollback Support"]), QStringLiteral("Not Support"));
    QCOMPARE(shown(values["Install Mode"]), define->install_mode_text(ZeMetaType::IM_UpgradeOnly));
    QCOMPARE(dialog.size(), QSize(400, 460));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Technical Details"));
}

void TestTechnicalDetails::longValuesWrapInsideTheDialog()
{
    ZeAnchorData data = snapshot();
    data.kernel = "Linux version 6.1.0-18-amd64 (debian-kernel@lists.debian.org) (gcc-12 (Debian 12.2.0-14) 12.2.0, GNU "
                  "ld (GNU Binutils for Debian) 2.40) #1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1 (2024-02-01)";
    data.name = QString("Dravi-OS-with-a-very-long-unbroken-product-name-") + QString(40, QLatin1Char('x'));
    TechnicalDetails dialog(data, patch_record(false));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QMap<QString, QLabel *> values = value_labels(dialog);
    auto *scroll = dialog.findChild<QScrollArea *>();
    QVERIFY(scroll);
    const int visible_right = scroll->viewport()->width();
    for (const QString &caption : { QString("OS"), QString("Kernel"), QString("UUID") }) {
        QLabel *value = values[caption];
        QTRY_VERIFY2(value->geometry().right() < visible_right,
                     qPrintable(QString("%1 reaches %2 of %3").arg(caption).arg(value->geometry().right()).arg(visible_right)));
        // The whole text is there, over as many lines as it takes.
        QVERIFY(value->height() >= value->heightForWidth(value->width()));
        QVERIFY2(value->fontMetrics().horizontalAdvance(shown(value)) > value->width() || caption == "UUID",
                 qPrintable(caption));
    }
    QCOMPARE(shown(values["Kernel"]), data.kernel);
    QCOMPARE(shown(values["OS"]), data.name);

    // The copy holds the values as they are.
    ModalScript script;
    script.answer_box(0);
    dialog.copy_to_clipboard();
    const QStringList lines = QGuiApplication::clipboard()->text().split('\n');
    QCOMPARE(lines.at(0), "OS: " + data.name);
    QCOMPARE(lines.at(4), "Kernel: " + data.kernel);
}

void TestTechnicalDetails::uuidBreaksOnlyBetweenItsGroups()
{
    TechnicalDetails dialog(snapshot(), patch_record(false));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QLabel *value = value_labels(dialog)["UUID"];
    const QString uuid = QStringLiteral("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");
    QTRY_VERIFY2(value->fontMetrics().horizontalAdvance(uuid) > value->width(),
                 qPrintable(QString("the uuid fits in %1 pixels: nothing to break").arg(value->width())));
    const QString text = value->text();
    QCOMPARE(shown(value), uuid);
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QChar(0x200B))
            QVERIFY2(i > 0 && text.at(i - 1) == QLatin1Char('-'), qPrintable(QString("break before position %1").arg(i)));
    }
    QVERIFY(text.count(QChar(0x200B)) > 0);
}

void TestTechnicalDetails::opensCentredOnItsWindow()
{
    QWidget window;
    // Within the offscreen screen of 800 x 600, away from its middle.
    window.setGeometry(30, 20, 720, 560);
    auto *view = new QWidget(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TechnicalDetails dialog(snapshot(), patch_record(false), view);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QPoint offset = dialog.frameGeometry().center() - window.frameGeometry().center();
    QVERIFY2(offset.manhattanLength() <= 2,
             qPrintable(QString("dialog at %1,%2, window at %3,%4")
                            .arg(dialog.frameGeometry().x()).arg(dialog.frameGeometry().y())
                            .arg(window.frameGeometry().x()).arg(window.frameGeometry().y())));
}

void TestTechnicalDetails::copiesTheFirstEightRows()
{
    ZeAnchorData data = snapshot();
    data.kernel.clear();
    TechnicalDetails dialog(data, patch_record(true));
    QList<SeenBox> seen;
    ModalScript script;
    script.answer_box(0, &seen);
    dialog.findChild<QAbstractButton *>("TechnicalDetails__copy")->click();
    QCOMPARE(script.pending(), 0);
    const QString expected = QStringList { "OS: Dravi OS",
                                           "Arch: " + zemo::ZeDefine::instance()->arch_type_text(ZeMetaType::AT_Amd64),
                                           "Build ID: build-7",
                                           "Dist ID: dravi",
                                           "Kernel: --",
                                           "Zemo Pilex: " + zemo::ZeDefine::instance()->app_version(),
                                           "UUID: 0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0",
                                           "File Version: 2.4.1" }
                                 .join('\n');
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].type, int(MessageBox::Success));
    QCOMPARE(seen[0].message, QStringLiteral("Successful"));
    QCOMPARE(seen[0].submessage, QStringLiteral("The information has been copied to the clipboard"));
    QCOMPARE(seen[0].buttons, QStringList { "OK" });
}

void TestTechnicalDetails::gestureCountsClicksWhileCtrlIsHeld()
{
    // A legacy patch, so that every request ends in the refusal box at once.
    TechnicalDetails dialog(snapshot(), patch_record(true));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QSignalSpy requests(&dialog, &TechnicalDetails::unpack_requested);
    QList<SeenBox> seen;
    ModalScript script;
    script.answer_box(0, &seen).answer_box(0, &seen);

    click_header(dialog, TechnicalDetails::gesture_clicks + 2);
    QCOMPARE(requests.count(), 0);

    QTest::keyPress(&dialog, TechnicalDetails::gesture_key);
    click_header(dialog, TechnicalDetails::gesture_clicks - 1);
    QCOMPARE(requests.count(), 0);
    // Letting go of the key starts the count again.
    QTest::keyRelease(&dialog, TechnicalDetails::gesture_key);
    QTest::keyPress(&dialog, TechnicalDetails::gesture_key);
    click_header(dialog, TechnicalDetails::gesture_clicks - 1);
    QCOMPARE(requests.count(), 0);
    click_header(dialog, 1);
    QCOMPARE(requests.count(), 1);
    // The count is back at zero after a request.
    click_header(dialog, TechnicalDetails::gesture_clicks);
    QCOMPARE(requests.count(), 2);
    QCOMPARE(script.pending(), 0);
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[0].type, int(MessageBox::Info));
    QCOMPARE(seen[0].message, QStringLiteral("The pp/pprom format does not support extraction of internal data"));
    QCOMPARE(seen[0].buttons, QStringList { "Close" });
}

void TestTechnicalDetails::escapeAndEnterDoNotCloseTheDialog()
{
    TechnicalDetails dialog(snapshot(), patch_record(false));
    ModalScript script;
    script.then([](QWidget *modal) {
        QTest::keyClick(modal, Qt::Key_Escape);
        QTest::keyClick(modal, Qt::Key_Return);
        QTest::keyClick(modal, Qt::Key_Enter);
        return true;
    }).then([](QWidget *modal) {
        if (!modal->isVisible())
            return false;
        modal->findChild<QAbstractButton *>("TechnicalDetails__close")->click();
        return true;
    });
    QCOMPARE(dialog.exec(), 0);
    QCOMPARE(script.pending(), 0);
}

void TestTechnicalDetails::legacyPatchRefusesExtraction()
{
    TechnicalDetails dialog(snapshot(), patch_record(true));
    QList<SeenBox> seen;
    ModalScript script;
    script.answer_box(0, &seen);
    dialog.unpack_patch(m_dir.path(), ZeMetaType::ETT_Project, QString());
    QCOMPARE(script.pending(), 0);
    QCOMPARE(seen.size(), 1);
    QVERIFY(!dialog.findChild<ExtractInternalData *>());
}

void TestTechnicalDetails::cancelledFormStartsNothing()
{
    QSharedPointer<ZePatch> patch = build_patch(patch_key);
    QVERIFY(patch);
    TechnicalDetails dialog(snapshot(), patch);
    const QString save = m_dir.filePath("cancelled");
    QVERIFY(QDir().mkpath(save));
    bool form_seen = false;
    QString preset_savepath;
    int preset_target = -1;
    int form_height = 0;
    ModalScript script;
    script.then([&](QWidget *modal) {
        auto *form = qobject_cast<ExtractInternalData *>(modal);
        if (!form)
            return false;
        form_seen = true;
        preset_savepath = form->savepath();
        preset_target = form->target();
        form_height = form->height();
        form->reject();
        return true;
    });
    dialog.unpack_patch(save);
    QVERIFY(form_seen);
    // The unpack request's presets, and the key field of a protected patch.
    QCOMPARE(preset_savepath, save);
    QCOMPARE(preset_target, int(ZeMetaType::ETT_Package));
    QCOMPARE(form_height, 315);
    QVERIFY(!dialog.findChild<MessageBox *>());
    QVERIFY(!dialog.findChild<zemo::ZeTask *>());
    QCOMPARE(QDir(save).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestTechnicalDetails::extractionSucceedsAndCopiesTheOutputPath()
{
    QSharedPointer<ZePatch> patch = build_patch(QString());
    QVERIFY(patch);
    TechnicalDetails dialog(snapshot(), patch);
    const QString save = m_dir.filePath("out-ok");
    QVERIFY(QDir().mkpath(save));
    QList<SeenBox> seen;
    bool busy_seen = false;
    ModalScript script;
    script.then(fill_form(save, ZeMetaType::ETT_Package, QString()))
        .then([&](QWidget *modal) {
            auto *box = qobject_cast<MessageBox *>(modal);
            if (!box)
                return false;
            busy_seen = box->message() == QLatin1String("Extracting Internal Data");
            return true;
        })
        .answer_box_with_buttons(0, &seen)
        .answer_box(0, &seen);
    dialog.unpack_patch();
    QCOMPARE(script.pending(), 0);
    QVERIFY(busy_seen);
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[0].type, int(MessageBox::Success));
    QCOMPARE(seen[0].message, QStringLiteral("Extract Internal Data"));
    QCOMPARE(seen[0].submessage, QStringLiteral("Extracted Successfully"));
    QCOMPARE(seen[0].buttons, (QStringList { "Copy Path", "Close" }));
    QCOMPARE(seen[1].submessage, QStringLiteral("The output path has been copied to the clipboard"));
    const QString output = QGuiApplication::clipboard()->text();
    QVERIFY2(output.startsWith(QFileInfo(save).canonicalFilePath() + "/package_Tech fix_3.2_"), qPrintable(output));
    QVERIFY(QFileInfo::exists(output + "/hello_1.0-1_all.deb"));
    QVERIFY(!dialog.findChild<zemo::ZeTask *>());
}

void TestTechnicalDetails::failedExtractionKeepsTheLogAndCopiesIt()
{
    QSharedPointer<ZePatch> patch = build_patch(patch_key);
    QVERIFY(patch);
    TechnicalDetails dialog(snapshot(), patch);
    const QString save = m_dir.filePath("out-wrong-key");
    QVERIFY(QDir().mkpath(save));
    QList<SeenBox> seen;
    ModalScript script;
    script.then(fill_form(save, ZeMetaType::ETT_Project, "not the key")).answer_box_with_buttons(0, &seen).answer_box(0, &seen);
    dialog.unpack_patch();
    QCOMPARE(script.pending(), 0);
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[0].type, int(MessageBox::Error));
    QCOMPARE(seen[0].submessage, QStringLiteral("Error Occurred"));
    QCOMPARE(seen[0].buttons, (QStringList { "Copy Detail", "Back" }));
    QVERIFY2(seen[0].detail.contains("Error -2:Incorrect extraction key or corrupted file"), qPrintable(seen[0].detail));
    QVERIFY(!seen[0].detail.contains(patch_key));
    QCOMPARE(QGuiApplication::clipboard()->text(), seen[0].detail);
    QCOMPARE(seen[1].submessage, QStringLiteral("The information has been copied to the clipboard"));
    QCOMPARE(QDir(save).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestTechnicalDetails::closingTheProgressBoxStopsTheExtraction()
{
    QSharedPointer<ZePatch> patch = build_patch(QString());
    QVERIFY(patch);
    TechnicalDetails dialog(snapshot(), patch);
    const QString save = m_dir.filePath("out-closed");
    QVERIFY(QDir().mkpath(save));
    QGuiApplication::clipboard()->clear();
    bool closed_while_busy = false;
    ModalScript script;
    script.then(fill_form(save, ZeMetaType::ETT_Package, QString())).then([&](QWidget *modal) {
        auto *box = qobject_cast<MessageBox *>(modal);
        if (!box)
            return false;
        closed_while_busy = !box->button(0);
        box->close();
        return true;
    });
    dialog.unpack_patch();
    QCOMPARE(script.pending(), 0);
    // The task pauses between its steps, so the box is still busy when it is closed.
    QVERIFY(closed_while_busy);
    QVERIFY(!dialog.findChild<zemo::ZeTask *>());
    QCOMPARE(QDir(save).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());
}

QTEST_MAIN(TestTechnicalDetails)
#include "tst_technicaldetails.moc"
