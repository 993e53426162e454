#include <QtTest>

#include <QApplication>
#include <QTimer>

#include "controls/messagebox.h"
#include "zepilexcommandline.h"
#include "zepilexgui.h"

using namespace zemo;

namespace {

// The windowed start makes its own application object; once it exists, every message box that
// asks the user is closed as a user would close it, and counted.
int closed_boxes = 0;

void close_modal_boxes()
{
    QTimer *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] {
        // The busy box (no buttons) is left to the loading it waits for.
        MessageBox *box = qobject_cast<MessageBox *>(QApplication::activeModalWidget());
        if (box && box->isVisible() && box->button(0)) {
            ++closed_boxes;
            box->close();
        }
    });
    timer->start(50);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(close_modal_boxes)

class TestZePilexGuiSandbox : public QObject
{
    Q_OBJECT

private slots:
    void unloadablePatchEndsWithOne();
};

void TestZePilexGuiSandbox::unloadablePatchEndsWithOne()
{
    QByteArray arguments[] = { "zepilex", "--install", "/nowhere/patch", "--jumpout" };
    char *argv[] = { arguments[0].data(), arguments[1].data(), arguments[2].data(), arguments[3].data(), nullptr };
    int argc = 4;
    ZePilexCommandLine::instance()->set_arguments(argc, argv);
    QVERIFY(ZePilexCommandLine::instance()->parse());

    // The root instance loads the patch, shows the error box and then the copy confirmation
    // (closing the error box counts as asking for the copy), and never runs the event loop.
    QCOMPARE(run_gui(argc, argv), 1);
    QCOMPARE(closed_boxes, 2);
}

QTEST_APPLESS_MAIN(TestZePilexGuiSandbox)
#include "tst_zepilexgui_sandbox.moc"
