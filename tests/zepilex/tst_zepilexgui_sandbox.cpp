#include <QtTest>

#include <QApplication>

#include "controls/messagebox.h"
#include "support/zemodalscript.h"
#include "zepilexcommandline.h"
#include "zepilexgui.h"

using namespace zemo;

namespace {

// The windowed start makes its own application object; once it exists, every message box that
// asks the user is closed as a user would close it, and seen.
QList<SeenBox> closed_boxes;
// The runtime directory the program had once its application object existed.
QString runtime_dir_seen;

void close_modal_boxes()
{
    runtime_dir_seen = qEnvironmentVariable("XDG_RUNTIME_DIR");
    ModalScript *script = new ModalScript;
    script->setParent(qApp);
    // The busy box (no buttons) is left to the loading it waits for; one more box than
    // expected would be closed and seen as well.
    for (int i = 0; i < 3; ++i)
        script->answer_box_with_buttons(MessageBox::closed_result, &closed_boxes);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(close_modal_boxes)

namespace {

// What Qt said while the windowed start ran.
QStringList messages;
QtMessageHandler test_handler = nullptr;

void record_message(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    messages << text;
    test_handler(type, context, text);
}

} // namespace

class TestZePilexGuiSandbox : public QObject
{
    Q_OBJECT

private slots:
    void rootInstanceStartsQuietlyAndAnUnloadablePatchEndsWithOne();
};

// The relaunch through pkexec passes no XDG_RUNTIME_DIR: the root instance starts without Qt's
// warning about it, on a private directory of its own that goes at the end.
void TestZePilexGuiSandbox::rootInstanceStartsQuietlyAndAnUnloadablePatchEndsWithOne()
{
    qunsetenv("XDG_RUNTIME_DIR");
    QByteArray arguments[] = { "zepilex", "--install", "/nowhere/patch", "--jumpout" };
    char *argv[] = { arguments[0].data(), arguments[1].data(), arguments[2].data(), arguments[3].data(), nullptr };
    int argc = 4;
    ZePilexCommandLine::instance()->set_arguments(argc, argv);
    QVERIFY(ZePilexCommandLine::instance()->parse());

    // The root instance loads the patch, shows the error box and then the copy confirmation
    // (closing the error box counts as asking for the copy), and never runs the event loop.
    test_handler = qInstallMessageHandler(record_message);
    const int status = run_gui(argc, argv);
    qInstallMessageHandler(test_handler);
    QCOMPARE(status, 1);
    QVERIFY2(messages.filter("XDG_RUNTIME_DIR").isEmpty(), qPrintable(messages.join('\n')));
    QVERIFY2(runtime_dir_seen.startsWith(QDir::tempPath() + "/zemo-gvfs-root-"), qPrintable(runtime_dir_seen));
    QVERIFY(!QFileInfo::exists(runtime_dir_seen));
    QCOMPARE(closed_boxes.size(), 2);
    QCOMPARE(closed_boxes.at(0).message, QString("File Open Failed"));
    QCOMPARE(closed_boxes.at(1).message, QString("Successful"));
}

QTEST_APPLESS_MAIN(TestZePilexGuiSandbox)
#include "tst_zepilexgui_sandbox.moc"
