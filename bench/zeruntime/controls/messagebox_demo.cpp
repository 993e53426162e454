// Shows one message box for a look under Xvfb; run by hand, never installed.
// messagebox_demo TYPE [busy] [PNG]: TYPE is a MessageBox::MessageType name; "busy" gives the
// box of a running task (no buttons, progress bar, growing detail); with PNG the whole screen
// is saved there after a moment and the program ends.
#include <QApplication>
#include <QMetaEnum>
#include <QScreen>
#include <QTimer>

#include "controls/messagebox.h"
#include "controls/textfield.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QMetaEnum types = QMetaEnum::fromType<MessageBox::MessageType>();
    const QByteArray name = arguments.value(1, QStringLiteral("Info")).toLatin1();
    const auto type = MessageBox::MessageType(types.keyToValue(name.constData()));
    const bool busy = arguments.contains(QStringLiteral("busy"));
    const QString png = arguments.size() > 2 && arguments.last().endsWith(QLatin1String(".png")) ? arguments.last() : QString();

    MessageBox box;
    box.set_message_type(type);
    box.set_message(QStringLiteral("%1: the patch could not be installed").arg(QString::fromLatin1(name)));
    box.set_submessage(QStringLiteral("A second line that tells a little more."));
    if (busy) {
        box.set_buttons({});
        box.set_progress(42.9);
        box.set_progress_visiable(true);
        for (int i = 1; i <= 12; ++i)
            box.add_detail(QStringLiteral("[Info] step %1 of the installation is running").arg(i));
    } else {
        box.set_detail(type == MessageBox::Error ? QStringLiteral("dpkg: error processing package foo (--install):\n"
                                                                "dependency problems - leaving unconfigured")
                                                 : QString());
        box.set_buttons({{QStringLiteral("Close"), 0, true}, {QStringLiteral("Copy"), 3, true}});
        if (type == MessageBox::Question) {
            box.set_input_visiable(true);
            box.input()->setPlaceholderText(QStringLiteral("Patch key"));
            box.set_warning(QStringLiteral("The key does not open this patch."));
        }
    }
    box.show();
    if (!png.isEmpty()) {
        QTimer::singleShot(800, [&] {
            QApplication::primaryScreen()->grabWindow(0).save(png);
            app.quit();
        });
    }
    return app.exec();
}
